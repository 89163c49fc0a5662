/*
 * Runs one thread that sleeps in poll on up to three descriptors: the mount table, a udev monitor
 * and an eventfd for waking it. Start opens them before the thread exists and Stop closes them
 * after it has ended, so Run uses the members without a lock. Stop must not be called from the
 * notice, as the thread would then join itself.
 */
#include "platform/MountTableWatch.h"

#include <libudev.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

MountTableWatch::~MountTableWatch()
{
    Stop();
}

bool MountTableWatch::Start(const wxString& mountTable, bool opticalDrives, std::function<void()> notice)
{
    Stop();
    m_notice = std::move(notice);
    m_tableFd = open(mountTable.fn_str(), O_RDONLY | O_CLOEXEC);
    bool complete = m_tableFd >= 0;
    if (opticalDrives) {
        m_udev = udev_new();
        m_monitor = m_udev ? udev_monitor_new_from_netlink(m_udev, "udev") : nullptr;
        if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", "disk") < 0 ||
            udev_monitor_enable_receiving(m_monitor) < 0) {
            complete = false;
            if (m_monitor)
                m_monitor = udev_monitor_unref(m_monitor);
        }
    }
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without the eventfd the thread could not be stopped, and without any source it would have
    // nothing to watch.
    if (m_wakeFd < 0 || (m_tableFd < 0 && !m_monitor)) {
        Close();
        return false;
    }
    m_thread = std::thread(&MountTableWatch::Run, this);
    return complete;
}

void MountTableWatch::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        if (write(m_wakeFd, &one, sizeof one) != sizeof one) {
            // An eventfd only refuses a write at its counter's limit, which
            // one wake-up never reaches; the thread then still wakes.
        }
        m_thread.join();
    }
    // Has to follow the join: until then the thread still polls these descriptors.
    Close();
}

void MountTableWatch::Close()
{
    if (m_tableFd >= 0)
        close(m_tableFd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    m_tableFd = m_wakeFd = -1;
    if (m_monitor)
        m_monitor = udev_monitor_unref(m_monitor);
    if (m_udev)
        m_udev = udev_unref(m_udev);
}

bool MountTableWatch::ReceiveOpticalDriveChange()
{
    // The report is taken off the socket even if it concerns another drive; left there, it would
    // make poll return at once again.
    struct udev_device* device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return false;
    const char* cdrom = udev_device_get_property_value(device, "ID_CDROM");
    const bool optical = cdrom && std::strcmp(cdrom, "1") == 0;
    udev_device_unref(device);
    return optical;
}

void MountTableWatch::Run()
{
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {m_wakeFd, POLLIN, 0};
    // Slot 0 belongs to the eventfd, so index 0 can stand for a source that is not watched.
    const nfds_t table = m_tableFd >= 0 ? count++ : 0;
    if (table)
        fds[table] = {m_tableFd, POLLPRI, 0};
    const nfds_t monitor = m_monitor ? count++ : 0;
    if (monitor)
        fds[monitor] = {udev_monitor_get_fd(m_monitor), POLLIN, 0};

    for (;;) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents)
            return;
        bool changed = false;
        if (table && fds[table].revents) {
            // poll ignores a negative descriptor; an invalid one would be reported again without
            // end.
            if (fds[table].revents & POLLNVAL)
                fds[table].fd = -1;
            changed = true;
        }
        if (monitor && (fds[monitor].revents & POLLIN) && ReceiveOpticalDriveChange())
            changed = true;
        if (changed)
            m_notice();
    }
}

} // namespace platform
