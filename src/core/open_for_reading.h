// Opening a named file for reading, with the operating system's failures in the system's terms.
#pragma once

#include <string>

namespace zelk {

/// Opens `path` read-only and returns its descriptor, which the caller closes. Raises the
/// InOutError of InOutErrorFor when it cannot be opened, and "File access denied" for a
/// directory, which would open and fail only at the first read.
int OpenForReading(const std::string& path);

} // namespace zelk
