/*
 * Keeps the list of present drives and tells a listener what comes and goes. Start fills the list
 * without a word to the listener; after that each change noticed by the watch restarts a timer,
 * and when it runs out Rescan compares a fresh reading of the system with the list. Volumes are
 * matched by m_volume, and the slot number from GetSlot is what ties arrival, listing and removal
 * together. The watcher owns the records in the list, also those it has handed to the listener.
 */
#include "devices/disk/DeviceWatcher.h"

#include "devices/disk/VDDeviceListener.h"
#include "platform/BlockDeviceProperties.h"
#include "platform/MountTable.h"

#include <wx/dir.h>
#include <wx/log.h>

#include <algorithm>

namespace {

const wxChar* const TRACE_MASK = wxS("OnDeviceChange event");

// A volume without a size is left out, except for audio and blank discs, which never have one.
bool IsListedKind(const DeviceInfo& device)
{
    return device.m_totalBytes > 0 || device.m_kind == DEVICE_AUDIO_CD || device.m_kind == DEVICE_BLANK_CD;
}

} // namespace

DeviceWatcher::DeviceWatcher(VDDeviceListener* listener, const DeviceSources& sources)
    : m_listener(listener), m_sources(sources), m_timer(new wxTimer(this))
{
    // Properties given by the caller are borrowed; otherwise m_udev owns the object and m_sources
    // only points to it. Start also reads m_udev to tell which of the two it was.
    if (!m_sources.properties) {
        m_udev.reset(new platform::UdevBlockDeviceProperties);
        m_sources.properties = m_udev.get();
    }
    wxLog::AddTraceMask(TRACE_MASK);
    Bind(wxEVT_TIMER, &DeviceWatcher::OnTimer, this);
}

DeviceWatcher::~DeviceWatcher()
{
    // The watch goes first because its callback holds this object, then the timer whose events
    // arrive here, and the records last.
    m_watch.Stop();
    m_timer.reset();
    m_listener = nullptr;
    ClearDrives();
}

void DeviceWatcher::SetDebounceTimer(wxTimer* timer)
{
    // The watcher takes the timer over and deletes the one before. OnTimer hears only a timer that
    // sends its events to this object.
    m_timer.reset(timer);
}

int DeviceWatcher::Start()
{
    if (!m_listener)
        return 0;
    ScanDrives();
    // The udev monitor only makes sense beside udev's own database.
    const bool ok = m_watch.Start(m_sources.mountTable, m_udev != nullptr, [this] {
        // CallAfter leaves the work to the event loop, so the timer and the list are not touched
        // from within the watch's callback.
        CallAfter(&DeviceWatcher::OnDeviceChange);
    });
    return ok ? 0 : -1;
}

// The listener is not told, so pointers it received earlier must not be used after this.
void DeviceWatcher::ClearDrives()
{
    for (DeviceInfo* device : m_drives)
        delete device;
    m_drives.clear();
}

std::vector<platform::MountEntry> DeviceWatcher::ListVolumes() const
{
    std::vector<platform::MountEntry> mounts;
    platform::ReadMountTable(m_sources.mountTable, mounts);
    std::vector<platform::MountEntry> volumes;
    std::set<wxString> devices;
    std::set<wxString> sources;
    for (const platform::MountEntry& mount : mounts) {
        // Bind mounts show a volume again, or a part of it.
        if (mount.root != wxS("/") || !devices.insert(mount.device).second)
            continue;
        volumes.push_back(mount);
        sources.insert(GetKernelName(mount.source));
    }
    wxDir blocks(m_sources.sysfsRoot + wxS("/class/block"));
    wxString name;
    for (bool more = blocks.IsOpened() && blocks.GetFirst(&name, wxS("sr*")); more; more = blocks.GetNext(&name)) {
        // A mounted disc is in the list already. For the others only the source is filled in, and
        // the empty mount point is how BuildDeviceInfo knows an unmounted drive.
        if (!sources.count(name))
            volumes.push_back({wxString(), wxString(), wxString(), wxString(), wxS("/dev/") + name});
    }
    return volumes;
}

// The records are new and belong to the caller, which must list or delete each of them.
std::vector<DeviceInfo*> DeviceWatcher::DescribeVolumes() const
{
    std::vector<DeviceInfo*> present;
    for (const platform::MountEntry& volume : ListVolumes()) {
        if (DeviceInfo* device = BuildDeviceInfo(volume, m_sources))
            present.push_back(device);
    }
    return present;
}

// A listed volume gets the slot it has, which is how OnArrival recognises it; a new one gets the
// lowest free number, so with 0, 1 and 3 taken it is 2.
int DeviceWatcher::GetSlot(const wxString& volume) const
{
    for (const DeviceInfo* device : m_drives) {
        if (device->m_volume == volume)
            return device->m_driveIndex;
    }
    int slot = 0;
    while (FindDrive(slot))
        ++slot;
    return slot;
}

DeviceInfo* DeviceWatcher::FindDrive(int driveIndex) const
{
    for (DeviceInfo* device : m_drives) {
        if (device->m_driveIndex == driveIndex)
            return device;
    }
    return nullptr;
}

void DeviceWatcher::ScanDrives()
{
    ClearDrives();
    m_sharesAtStart.clear();
    for (DeviceInfo* device : DescribeVolumes()) {
        // Shares mounted at the start are only remembered, so that Rescan can pass over them
        // without reporting them as new.
        if (device->m_kind == DEVICE_NETWORK_DRIVE)
            m_sharesAtStart.insert(device->m_volume);
        if (device->m_kind == DEVICE_NETWORK_DRIVE || !IsListedKind(*device)) {
            delete device;
            continue;
        }
        // Each record must be in the list before the next one asks for a slot, or two would get
        // the same number.
        device->m_driveIndex = GetSlot(device->m_volume);
        m_drives.push_back(device);
    }
}

void DeviceWatcher::OnDeviceChange()
{
    wxLogTrace(TRACE_MASK, wxS("mount table or optical drive changed"));
    // Starting a running timer begins its delay anew, so a burst of changes ends in a single
    // rescan.
    m_timer->StartOnce(RESCAN_DELAY);
}

void DeviceWatcher::OnTimer(wxTimerEvent&)
{
    Rescan();
}

void DeviceWatcher::Rescan()
{
    std::vector<DeviceInfo*> present = DescribeVolumes();
    const auto isPresent = [&present](const wxString& volume) {
        return std::any_of(present.begin(), present.end(),
                           [&volume](const DeviceInfo* device) { return device->m_volume == volume; });
    };

    // Drives that left without a word, or whose notice this is.
    std::vector<int> gone;
    for (const DeviceInfo* device : m_drives) {
        if (!isPresent(device->m_volume))
            gone.push_back(device->m_driveIndex);
    }
    // Removals come before arrivals, so a slot just given up is free again for a volume found in
    // the same rescan.
    for (const int driveIndex : gone)
        OnRemoval(driveIndex);
    // A share from the start that has been unmounted is forgotten here, and mounting it again then
    // counts as an arrival.
    for (auto share = m_sharesAtStart.begin(); share != m_sharesAtStart.end();)
        share = isPresent(*share) ? std::next(share) : m_sharesAtStart.erase(share);

    for (DeviceInfo* device : present) {
        if (m_sharesAtStart.count(device->m_volume) || !IsListedKind(*device)) {
            delete device;
            continue;
        }
        device->m_driveIndex = GetSlot(device->m_volume);
        // A drive that was listed already is refused, so the older record stays, with the sizes
        // read when it was made, and the new one is deleted.
        if (!OnArrival(device))
            delete device;
    }
}

// Takes the record over when it answers true; on false it stays the caller's. The record is listed
// before the listener is called, so FindDrive already knows it by then.
bool DeviceWatcher::OnArrival(DeviceInfo* device)
{
    if (FindDrive(device->m_driveIndex))
        return false;
    m_drives.push_back(device);
    switch (device->m_kind) {
    case DEVICE_REMOVABLE_DISK:
        m_listener->OnRemovableDiskArrived(device);
        break;
    case DEVICE_AUDIO_CD:
        m_listener->OnAudioCdArrived(device);
        break;
    case DEVICE_DATA_CD:
        m_listener->OnDataCdArrived(device);
        break;
    case DEVICE_BLANK_CD:
        m_listener->OnBlankCdArrived(device);
        break;
    case DEVICE_DATA_CD5:
        m_listener->OnDataCd5Arrived(device);
        break;
    case DEVICE_NETWORK_DRIVE:
        m_listener->OnNetworkDriveArrived(device);
        break;
    // Fixed disks end up here.
    default:
        m_listener->OnOtherDriveArrived(device);
        break;
    }
    return true;
}

void DeviceWatcher::OnRemoval(int driveIndex)
{
    DeviceInfo* device = FindDrive(driveIndex);
    if (!device)
        return;
    // The drive leaves the list and its record is freed before the listener is called, hence the
    // copies: the listener gets values and no pointer to the record. An unknown slot was passed
    // over above.
    m_drives.erase(std::find(m_drives.begin(), m_drives.end(), device));
    const int kind = device->m_kind;
    const wxString root = device->m_rootPath;
    const wxString label = device->m_label;
    delete device;
    switch (kind) {
    case DEVICE_REMOVABLE_DISK:
        m_listener->OnRemovableDiskRemoved(driveIndex, kind, root, label);
        break;
    case DEVICE_AUDIO_CD:
        m_listener->OnAudioCdRemoved(driveIndex, kind, root, label);
        break;
    case DEVICE_DATA_CD:
        m_listener->OnDataCdRemoved(driveIndex, kind, root, label);
        break;
    case DEVICE_BLANK_CD:
        m_listener->OnBlankCdRemoved(driveIndex, kind, root, label);
        break;
    case DEVICE_DATA_CD5:
        m_listener->OnDataCd5Removed(driveIndex, kind, root, label);
        break;
    case DEVICE_NETWORK_DRIVE:
        m_listener->OnNetworkDriveRemoved(driveIndex, kind, root, label);
        break;
    default:
        m_listener->OnOtherDriveRemoved(driveIndex, kind, root, label);
        break;
    }
}
