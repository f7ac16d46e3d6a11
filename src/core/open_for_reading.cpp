/*
 * Opens a file read-only and examines the open descriptor, so that a directory is refused before
 * the caller gets it.
 */
#include "core/open_for_reading.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io_errors.h"

namespace zelk {

int OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutErrorFor(errno, path);
    struct stat info {};
    // Holds the errno of fstat, since the close below may overwrite errno.
    int code = 0;
    if (::fstat(fd, &info) != 0)
        code = errno;
    else if (S_ISDIR(info.st_mode))
        code = EISDIR;
    if (code != 0) {
        ::close(fd);
        throw InOutErrorFor(code, path);
    }
    return fd;
}

} // namespace zelk
