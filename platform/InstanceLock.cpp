#include "platform/InstanceLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

InstanceLock::~InstanceLock()
{
    Release();
}

namespace {

// Whether the open file is still the one at the path.
bool IsFileAtPath(int fd, const wxString& path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.fn_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

InstanceLock::Result InstanceLock::Take(const wxString& path)
{
    Release();
    m_error = 0;
    for (;;) {
        const int fd = ::open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            m_error = errno;
            return LOCK_UNAVAILABLE;
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return LOCK_HELD_ELSEWHERE;
            m_error = error;
            return LOCK_UNAVAILABLE;
        }
        if (IsFileAtPath(fd, path)) {
            m_fd = fd;
            m_path = path;
            return LOCK_TAKEN;
        }
        // The holder before removed it between our open and our lock.
        ::close(fd);
    }
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: whoever opened it meanwhile finds it gone.
    ::unlink(m_path.fn_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace platform
