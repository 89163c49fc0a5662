#pragma once
// Tells the application which drives exist and when they come and go: USB
// sticks, memory cards, disks, CDs and DVDs with their discs, network
// shares. Start lists the drives present; afterwards every change of the
// mount table, and udev's reports of optical drives, restart a one-second
// timer whose end compares the list with the system (Rescan) and reports
// each drive that arrived or left to the listener, by kind.
//
// GUI thread only; the watch thread only posts notices to it. The watcher
// owns its records: a reported record lives until its removal is reported
// or the watcher dies.

#include "devices/disk/DeviceInfo.h"
#include "platform/MountTableWatch.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <memory>
#include <set>
#include <vector>

namespace platform {
class UdevBlockDeviceProperties;
}
class VDDeviceListener;

class DeviceWatcher : public wxEvtHandler
{
public:
    // Milliseconds from the last notice to the rescan.
    static const int RESCAN_DELAY = 1000;

    explicit DeviceWatcher(VDDeviceListener* listener, const DeviceSources& sources = DeviceSources());
    ~DeviceWatcher() override;
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // 0 at once, listing and opening nothing, without a listener. Otherwise
    // lists the drives present and starts watching: 0, or -1 when the watch
    // could not be opened (the drives present are listed all the same).
    int Start();
    bool IsWatching() const { return m_watch.IsRunning(); }

    // The drives listed, in the order they came; the node controller makes
    // the nodes of the drives present at start-up from it.
    const std::vector<DeviceInfo*>& GetDrives() const { return m_drives; }

    // Lists the drives present without telling the listener: removable and
    // fixed disks, data CDs, audio and blank CDs; not network shares, nor
    // volumes without a size.
    void ScanDrives();
    // Something changed: the rescan comes RESCAN_DELAY ms after the last of a
    // burst of notices.
    void OnDeviceChange();
    // Reports the drives that left and those that came since the last pass.
    void Rescan();
    // Lists and reports a new drive; false, taking nothing, when a drive with
    // its index is listed.
    bool OnArrival(DeviceInfo* device);
    // Reports the drive's removal and deletes its record; nothing when no
    // drive has the index.
    void OnRemoval(int driveIndex);

    // Replaces the debounce timer, whose events must come to this watcher
    // (tests use one whose time they control).
    void SetDebounceTimer(wxTimer* timer);

private:
    // The mounted volumes, one mount each, and the optical drives without a
    // mounted disc.
    std::vector<platform::MountEntry> ListVolumes() const;
    // The records of the volumes present, with their slots.
    std::vector<DeviceInfo*> DescribeVolumes() const;
    // The index of the listed record of the volume, else the lowest free one.
    int GetSlot(const wxString& volume) const;
    DeviceInfo* FindDrive(int driveIndex) const;
    void ClearDrives();
    void OnTimer(wxTimerEvent& event);

    VDDeviceListener* m_listener;
    DeviceSources m_sources;
    std::unique_ptr<platform::UdevBlockDeviceProperties> m_udev;
    std::vector<DeviceInfo*> m_drives;
    // Network shares present at start-up, which are not arrivals.
    std::set<wxString> m_sharesAtStart;
    std::unique_ptr<wxTimer> m_timer;
    platform::MountTableWatch m_watch;
};
