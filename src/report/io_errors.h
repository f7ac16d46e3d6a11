// The system's texts for the failures of the text-file layer.
#pragma once

#include <string>

#include "thermo/zelk_error.h"

namespace zelk {

inline constexpr const char* FileNotFoundText = "File not found";
inline constexpr const char* InvalidFilenameText = "Invalid filename";
inline constexpr const char* TooManyOpenFilesText = "Too many open files";
inline constexpr const char* FileAccessDeniedText = "File access denied";
inline constexpr const char* DiskFullText = "Disk full";
inline constexpr const char* InvalidNumericInputText = "Invalid numeric input";

/// The system's error for the operating-system error `code` (an errno value) met on the file
/// `path`: "File not found", "Invalid filename" (a directory of the path does not exist),
/// "Too many open files", "File access denied", "Disk full", or "I/O error n".
InOutError InOutErrorFor(int code, const std::string& path);

} // namespace zelk
