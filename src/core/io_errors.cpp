/*
 * Turns an errno value into an InOutError whose text depends on the kind of failure;
 * OutputErrorFor uses the same mapping and adds the path.
 */
#include "core/io_errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zelk {

namespace {
// A missing file and a missing directory give the same errno; the system tells them apart.
bool DirectoryOfPathExists(const std::string& path) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare name such as "data.txt" has no parent part and lies in the current directory, so it
    // counts as existing.
    if (dir.empty())
        return true;
    // With ec given, a failed check returns false instead of throwing, so the name is then
    // reported as invalid.
    return std::filesystem::is_directory(dir, ec);
}
} // namespace

InOutError InOutErrorFor(int code, const std::string& path) {
    switch (code) {
    case ENOENT:
        return InOutError(DirectoryOfPathExists(path) ? FileNotFoundText : InvalidFilenameText);
    case ENOTDIR:
    case ENAMETOOLONG:
        return InOutError(InvalidFilenameText);
    case EMFILE:
    case ENFILE:
        return InOutError(TooManyOpenFilesText);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return InOutError(FileAccessDeniedText);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return InOutError(DiskFullText);
    default:
        return InOutError("I/O error " + std::to_string(code));
    }
}

InOutError OutputErrorFor(int code, const std::string& path) {
    InOutError error = InOutErrorFor(code, path);
    error.File = path;
    return error;
}

} // namespace zelk
