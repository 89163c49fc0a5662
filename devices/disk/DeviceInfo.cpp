/*
 * Turns one entry of the mount table into a DeviceInfo record, with sysfs, statvfs and udev's
 * properties filling in what the entry lacks. BuildDeviceInfo is the way in: it drops entries that
 * are neither a network share nor a "/dev/" source, hands an unmounted optical drive to
 * DescribeUnmountedDisc and fills the record of a mounted volume itself. The kernel name from
 * GetKernelName is the key to both the properties and the sysfs lookups. Nothing is kept between
 * calls, and the caller owns the record returned.
 */
#include "devices/disk/DeviceInfo.h"

#include "platform/BlockDeviceProperties.h"
#include "platform/MountTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <climits>
#include <cstdlib>

#include <sys/statvfs.h>

namespace {

// realpath fails for a path that does not exist, so an empty result also means "missing", which
// the callers test for.
wxString RealPath(const wxString& path)
{
    char resolved[PATH_MAX];
    return realpath(path.fn_str(), resolved) ? wxString(resolved, *wxConvFileName) : wxString();
}

// The first line of a sysfs attribute, trimmed; empty when missing.
wxString ReadAttribute(const wxString& path)
{
    wxTextFile file;
    // Testing for the file first keeps a missing attribute from being logged as an error, and an
    // empty file has no first line to ask for.
    if (!wxFileName::FileExists(path) || !file.Open(path) || file.GetLineCount() == 0)
        return wxString();
    return file.GetFirstLine().Strip(wxString::both);
}

// The sysfs folder of the whole disk holding the block device.
wxString WholeDiskFolder(const wxString& sysfsRoot, const wxString& kernelName)
{
    // An empty name would resolve to the class/block folder itself and pass for a disk.
    if (kernelName.empty())
        return wxString();
    const wxString folder = RealPath(sysfsRoot + wxS("/class/block/") + kernelName);
    // The resolved folder of a partition lies inside its disk's: "sdb1" gives
    // ".../block/sdb/sdb1", which has a "partition" file, so ".../block/sdb" is the answer. "sdb"
    // has no such file and is returned as it is.
    if (!folder.empty() && wxFileName::FileExists(folder + wxS("/partition")))
        return wxFileName(folder).GetPath();
    return folder;
}

bool IsNetworkFileSystem(const wxString& fsType)
{
    return fsType == wxS("nfs") || fsType == wxS("nfs4") || fsType == wxS("cifs") || fsType == wxS("smb3") ||
           fsType == wxS("fuse.sshfs");
}

// Leaves both sizes at 0 when the volume cannot be asked; the record then counts as full, and the
// watcher does not list it.
void ReadSizes(DeviceInfo& info, const wxString& mountPoint)
{
    struct statvfs sizes;
    if (mountPoint.empty() || statvfs(mountPoint.fn_str(), &sizes) != 0)
        return;
    // The cast comes before the product so that it is worked out in 64 bits: 2,000,000 blocks of
    // 4096 bytes are 8,192,000,000 bytes. The free size uses f_bavail, which leaves out blocks
    // reserved for the superuser.
    info.m_totalBytes = static_cast<uint64_t>(sizes.f_blocks) * sizes.f_frsize;
    info.m_freeBytes = static_cast<uint64_t>(sizes.f_bavail) * sizes.f_frsize;
}

wxString Property(const platform::DeviceProperties& properties, const wxString& name)
{
    const auto found = properties.find(name);
    return found == properties.end() ? wxString() : found->second;
}

// A missing property or one that is not wholly a number gives 0, so "3x" does not count as 3.
long PropertyNumber(const platform::DeviceProperties& properties, const wxString& name)
{
    long number = 0;
    return Property(properties, name).ToLong(&number) ? number : 0;
}

// What is in an optical drive: udev's view when it has looked at the disc,
// else the drive's own.
platform::DiscStatus GetDiscStatus(const platform::DeviceProperties& properties, const wxString& deviceNode)
{
    if (Property(properties, wxS("ID_CDROM_MEDIA")) != wxS("1"))
        return platform::ReadDiscStatus(deviceNode);
    if (Property(properties, wxS("ID_CDROM_MEDIA_STATE")) == wxS("blank"))
        return platform::DISC_BLANK;
    // Only a disc without data tracks is an audio CD: one with 10 audio tracks and 1 data track
    // comes out as a data disc.
    if (PropertyNumber(properties, wxS("ID_CDROM_MEDIA_TRACK_COUNT_AUDIO")) > 0 &&
        PropertyNumber(properties, wxS("ID_CDROM_MEDIA_TRACK_COUNT_DATA")) == 0)
        return platform::DISC_AUDIO;
    return platform::DISC_DATA;
}

// An audio or blank disc in a drive; null for anything else.
DeviceInfo* DescribeUnmountedDisc(const wxString& deviceNode, const platform::DeviceProperties& properties)
{
    const platform::DiscStatus status = GetDiscStatus(properties, deviceNode);
    if (status != platform::DISC_AUDIO && status != platform::DISC_BLANK)
        return nullptr;
    DeviceInfo* info = new DeviceInfo;
    info->m_rootPath = deviceNode;
    info->m_removable = true;
    // The sizes stay 0 for these discs, so the flag is set here and not worked out from the free
    // bytes.
    info->m_full = true;
    if (status == platform::DISC_AUDIO) {
        info->m_kind = DEVICE_AUDIO_CD;
        info->m_classCode = DEVICE_CLASS_AUDIO_CD;
        info->m_label = Property(properties, wxS("ID_FS_LABEL"));
    } else {
        info->m_kind = DEVICE_BLANK_CD;
        info->m_classCode = DEVICE_CLASS_BLANK_CD;
        info->m_label = _("Blank CD");
    }
    // The kind is part of the identity, "/dev/sr0 2" for an audio CD and "/dev/sr0 4" for a blank
    // one, so a rescan takes one replacing the other for a different volume.
    info->m_volume = deviceNode + wxString::Format(wxS(" %d"), info->m_kind);
    return info;
}

} // namespace

wxString GetKernelName(const wxString& source)
{
    if (!source.StartsWith(wxS("/dev/")))
        return wxString();
    const wxString resolved = RealPath(source);
    // A link such as one under "/dev/disk/by-uuid" becomes the name of the node it leads to; a
    // source that does not resolve gives its own last element.
    return wxFileName(resolved.empty() ? source : resolved).GetFullName();
}

bool IsUsbBusDrive(const wxString& sysfsRoot, const wxString& kernelName)
{
    // The disk's folder comes back with its links resolved, so the root must be resolved too or
    // the prefix would not match. The added slash keeps "/sys" from matching "/sys2/...".
    const wxString top = RealPath(sysfsRoot);
    const wxString folder = WholeDiskFolder(sysfsRoot, kernelName);
    if (top.empty() || !folder.StartsWith(top + wxS("/")))
        return false;
    // Only the elements below the root are looked at, so a test tree kept in a folder named
    // "usb..." does not count. In "/devices/pci0000:00/0000:00:14.0/usb1/1-2/..." the element
    // "usb1" decides.
    wxStringTokenizer elements(folder.Mid(top.length()), wxS("/"));
    while (elements.HasMoreTokens()) {
        if (elements.GetNextToken().StartsWith(wxS("usb")))
            return true;
    }
    return false;
}

void GetUsbDeviceIds(const wxString& sysfsRoot, const wxString& kernelName, wxString& productId,
                     wxString& vendorId)
{
    const wxString top = RealPath(sysfsRoot);
    wxString folder = WholeDiskFolder(sysfsRoot, kernelName);
    // Climbs one folder at a time from the disk; each step shortens the path, so the loop ends at
    // the root at the latest. Both ids must be found in the same folder, else the outputs are not
    // touched.
    while (!top.empty() && folder.StartsWith(top + wxS("/"))) {
        const wxString vendor = ReadAttribute(folder + wxS("/idVendor"));
        const wxString product = ReadAttribute(folder + wxS("/idProduct"));
        if (!vendor.empty() && !product.empty()) {
            vendorId = vendor.Upper();
            productId = product.Upper();
            return;
        }
        folder = wxFileName(folder).GetPath();
    }
}

DeviceInfo* BuildDeviceInfo(const platform::MountEntry& volume, const DeviceSources& sources)
{
    const bool network = IsNetworkFileSystem(volume.fsType);
    const wxString name = GetKernelName(volume.source);
    // A share's source is not a device node and has no kernel name, so it must be let through
    // here, while "tmpfs" or "proc" ends at this test.
    if (!network && name.empty())
        return nullptr;
    const platform::DeviceProperties properties =
        network || !sources.properties ? platform::DeviceProperties() : sources.properties->Find(name);
    const bool optical = name.StartsWith(wxS("sr"));
    // This has to come before the test for an empty mount point, which would turn away audio and
    // blank discs.
    if (optical && volume.mountPoint.empty())
        return DescribeUnmountedDisc(wxS("/dev/") + name, properties);
    if (volume.mountPoint.empty())
        return nullptr;

    DeviceInfo* info = new DeviceInfo;
    info->m_rootPath = volume.mountPoint;
    // The same device mounted at another place is another volume to the watcher.
    info->m_volume = volume.device + wxS(" ") + volume.mountPoint;
    info->m_label = Property(properties, wxS("ID_FS_LABEL"));
    if (info->m_label.empty())
        info->m_label = wxFileName(volume.mountPoint).GetFullName();
    ReadSizes(*info, volume.mountPoint);
    info->m_full = info->m_freeBytes == 0;
    info->m_classCode = DEVICE_CLASS_DISK;
    // Holds for shares and discs as well; only the fixed disk branch below takes it back.
    info->m_removable = true;
    if (network) {
        info->m_kind = DEVICE_NETWORK_DRIVE;
    } else if (optical) {
        info->m_kind = DEVICE_DATA_CD;
        info->m_classCode = DEVICE_CLASS_DATA_CD;
    } else if (ReadAttribute(WholeDiskFolder(sources.sysfsRoot, name) + wxS("/removable")) == wxS("1") ||
               IsUsbBusDrive(sources.sysfsRoot, name)) {
        info->m_kind = DEVICE_REMOVABLE_DISK;
        GetUsbDeviceIds(sources.sysfsRoot, name, info->m_usbProductId, info->m_usbVendorId);
    } else {
        info->m_kind = DEVICE_FIXED_DISK;
        info->m_removable = false;
    }
    return info;
}
