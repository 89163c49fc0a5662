#pragma once
// The lock that lets one process at a time use the user's library: a kernel
// lock (flock) on a file beside it, held for as long as the object lives.
// The kernel lets go when the process ends, however it ends, so a file left
// by a crash, a kill or a reboot never stops a start, whatever it holds. The
// holder removes the file as it lets go; a taker that locked a file no longer
// at the path (removed by the holder it waited behind) takes the path anew,
// so two processes never hold locks on two files of the same name.

#include <wx/string.h>

namespace platform {

class InstanceLock
{
public:
    enum Result
    {
        // This object holds the lock.
        LOCK_TAKEN,
        // A live process holds it.
        LOCK_HELD_ELSEWHERE,
        // The file cannot be made, opened or locked (a folder that cannot
        // be written, a file of another user, a symbolic link, a file system
        // without locks): nobody can be told apart. GetError says why.
        LOCK_UNAVAILABLE
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on the file at path, made (0600) when missing; never
    // waits. Any lock this object held before is let go first.
    Result Take(const wxString& path);
    // The system's error number of the last LOCK_UNAVAILABLE; 0 otherwise.
    int GetError() const { return m_error; }

private:
    void Release();

    int m_fd = -1;
    int m_error = 0;
    wxString m_path;
};

} // namespace platform
