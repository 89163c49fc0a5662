#pragma once
// Notices that drives came or went: a thread waits for the kernel to flag a
// change of the mount table (POLLPRI on /proc/self/mountinfo, raised on every
// mount and umount) and, optionally, for udev's reports of CD and DVD drives,
// whose audio and blank discs are never mounted.
//
// Callers may rely on:
// - notice runs on the watch thread, once per change seen; it must be quick
//   and thread-safe (post an event). It says only that something changed:
//   the caller reads the table again itself.
// - Start returns true when everything asked for could be watched; the
//   thread runs (IsRunning) when at least one of them could.
// - Stop, and the destructor, end the thread and wait for it: no notice
//   comes afterwards.

#include <wx/string.h>

#include <functional>
#include <thread>

struct udev;
struct udev_monitor;

namespace platform {

class MountTableWatch
{
public:
    MountTableWatch() = default;
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

    bool Start(const wxString& mountTable, bool opticalDrives, std::function<void()> notice);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Run();
    // A report of udev is drained; true when it concerns an optical drive.
    bool ReceiveOpticalDriveChange();
    void Close();

    std::function<void()> m_notice;
    int m_tableFd = -1;
    int m_wakeFd = -1;
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    std::thread m_thread;
};

} // namespace platform
