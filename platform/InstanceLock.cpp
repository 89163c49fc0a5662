#include "platform/InstanceLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::Result InstanceLock::Take(const wxString& path)
{
    Release();
    const int fd = ::open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return LOCK_UNAVAILABLE;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        m_fd = fd;
        return LOCK_TAKEN;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? LOCK_HELD_ELSEWHERE : LOCK_UNAVAILABLE;
}

void InstanceLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
