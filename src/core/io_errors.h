// The system's error for a failure of the operating system on a file.
#pragma once

#include <string>

#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

/// The system's error for the operating-system error `code` (an errno value) met on the file
/// `path`: "File not found", "Invalid filename" (a directory of the path does not exist),
/// "Too many open files", "File access denied", "Disk full", or "I/O error n".
InOutError InOutErrorFor(int code, const std::string& path);

/// The same for an output file, which the error names (ZelkError::File).
InOutError OutputErrorFor(int code, const std::string& path);

} // namespace zelk
