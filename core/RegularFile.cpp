#include "core/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const wxString& path)
{
    const wxCharBuffer native = path.fn_str();
    if (path.empty() || !native.data()) {
        errno = ENOENT;
        return -1;
    }
    // Without O_NONBLOCK, opening a FIFO waits for its writer.
    const int fd = ::open(native.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info;
    const int error = ::fstat(fd, &info) != 0 ? errno
                      : S_ISREG(info.st_mode) ? 0
                      : S_ISDIR(info.st_mode) ? EISDIR
                                              : EINVAL;
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads of the file wait for the disk as any others.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
