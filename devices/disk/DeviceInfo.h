#pragma once
// The description of one drive: a mounted volume (a USB stick, a memory
// card, a disk, a data CD, a network share), a disc in an optical drive that
// is never mounted (an audio or blank CD), or a DLNA media server. The drive
// watcher builds them from the mount table, sysfs and udev; the DLNA manager
// builds those of kind DEVICE_DLNA_SERVER.
//
// BuildDeviceInfo and its helpers read the system through DeviceSources, so
// a test can hand them a mount table, a sysfs tree and udev properties of
// its own.

#include <wx/string.h>

#include <cstdint>

namespace platform {
class BlockDeviceProperties;
struct MountEntry;
}
struct DlnaServerRecord;

enum DeviceKind
{
    DEVICE_REMOVABLE_DISK = 0,  // removable, or any disk on the USB bus
    DEVICE_FIXED_DISK = 1,
    DEVICE_AUDIO_CD = 2,
    DEVICE_DATA_CD = 3,
    DEVICE_BLANK_CD = 4,
    DEVICE_DATA_CD5 = 5,  // never built here; treated like DEVICE_DATA_CD
    DEVICE_NETWORK_DRIVE = 6,
    DEVICE_DLNA_SERVER = 7
};

enum DeviceClass
{
    DEVICE_CLASS_DISK = 9,  // also network drives
    DEVICE_CLASS_DATA_CD = 10,
    DEVICE_CLASS_AUDIO_CD = 11,
    DEVICE_CLASS_DLNA = 14,
    DEVICE_CLASS_BLANK_CD = 15
};

struct DeviceInfo
{
    // A slot number the watcher gives each volume, kept while it is listed
    // and unique among the listed drives.
    int m_driveIndex = 0;
    int m_kind = DEVICE_FIXED_DISK;
    int m_classCode = 0;
    // No free bytes: a finished CD, a full card.
    bool m_full = false;
    bool m_removable = false;
    bool m_dlna = false;
    uint64_t m_totalBytes = 0;
    uint64_t m_freeBytes = 0;
    // The mount point; the device node ("/dev/sr0") of an audio or blank CD;
    // a DLNA server's id.
    wxString m_rootPath;
    wxString m_label;
    // Empty in a new record; the audio-CD engine writes the drive node it
    // reads from here once the bus scan has found the drive.
    wxString m_spareText;
    // Cleared by the node controller for the drives present at start-up.
    bool m_newArrival = true;
    // Four upper-case hexadecimal digits each, empty when not a USB device.
    wxString m_usbVendorId;
    wxString m_usbProductId;
    // A DLNA server's record; the node made from this record takes it over.
    DlnaServerRecord* m_dlnaServer = nullptr;
    // What makes two records the same volume: device numbers and mount point
    // of a mount, device node and disc kind of an unmounted disc.
    wxString m_volume;
};

// Where the drives are read from; the defaults are the running system's.
struct DeviceSources
{
    wxString mountTable = wxS("/proc/self/mountinfo");
    wxString sysfsRoot = wxS("/sys");
    // Null: udev's database.
    const platform::BlockDeviceProperties* properties = nullptr;
};

// A new record for a volume of the mount table, or for an optical drive given
// as an entry with its device node as source and no mount point; null for
// pseudo file systems, unknown sources and drives without an audio or blank
// disc. The drive index is left to the caller.
DeviceInfo* BuildDeviceInfo(const platform::MountEntry& volume, const DeviceSources& sources);

// The kernel name of a "/dev/..." source ("sdb1"), links resolved; empty for
// other sources.
wxString GetKernelName(const wxString& source);

// Whether the whole disk holding the block device hangs off a USB bus.
bool IsUsbBusDrive(const wxString& sysfsRoot, const wxString& kernelName);

// The ids of the USB device holding the block device (those of its nearest
// ancestor that has them), in upper case; both left empty when none.
void GetUsbDeviceIds(const wxString& sysfsRoot, const wxString& kernelName, wxString& productId,
                     wxString& vendorId);
