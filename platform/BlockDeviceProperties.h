#pragma once
// What the system knows of a block device beyond sysfs: udev's properties
// (the file system's label, the disc in an optical drive) and, for a drive
// udev has not looked at, the drive's own answer about its disc.
//
// Callers may rely on: answers by kernel name ("sdb1", "sr0"); an unknown
// device, or a system without udev's database, gives no properties. The
// udev source is used from one thread at a time.

#include <wx/string.h>

#include <map>

struct udev;

namespace platform {

typedef std::map<wxString, wxString> DeviceProperties;

class BlockDeviceProperties
{
public:
    virtual ~BlockDeviceProperties() = default;
    virtual DeviceProperties Find(const wxString& kernelName) const = 0;
};

// udev's database.
class UdevBlockDeviceProperties : public BlockDeviceProperties
{
public:
    UdevBlockDeviceProperties();
    ~UdevBlockDeviceProperties() override;
    UdevBlockDeviceProperties(const UdevBlockDeviceProperties&) = delete;
    UdevBlockDeviceProperties& operator=(const UdevBlockDeviceProperties&) = delete;

    DeviceProperties Find(const wxString& kernelName) const override;

private:
    struct udev* m_udev;
};

enum DiscStatus
{
    DISC_NONE,   // no disc, no drive, or it cannot be opened
    DISC_AUDIO,  // audio tracks only
    DISC_DATA,   // a data track, alone or beside audio
    DISC_BLANK
};

// Asks the drive (CDROM_DRIVE_STATUS, CDROM_DISC_STATUS) without waiting
// for a disc to spin up.
DiscStatus ReadDiscStatus(const wxString& deviceNode);

} // namespace platform
