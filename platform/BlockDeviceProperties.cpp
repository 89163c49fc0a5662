/*
 * Answers questions about block devices from two independent sources. Find copies udev's
 * properties for a kernel name into a map, using the udev context that the object holds from
 * construction to destruction. ReadDiscStatus needs no such context: it opens the device node and
 * asks the drive directly.
 */
#include "platform/BlockDeviceProperties.h"

#include <libudev.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

UdevBlockDeviceProperties::UdevBlockDeviceProperties() : m_udev(udev_new())
{
}

UdevBlockDeviceProperties::~UdevBlockDeviceProperties()
{
    if (m_udev)
        udev_unref(m_udev);
}

DeviceProperties UdevBlockDeviceProperties::Find(const wxString& kernelName) const
{
    DeviceProperties properties;
    // Without a udev context the lookup is skipped, and the result is the same empty map as for an
    // unknown device.
    struct udev_device* device =
        m_udev ? udev_device_new_from_subsystem_sysname(m_udev, "block", kernelName.utf8_str()) : nullptr;
    if (!device)
        return properties;
    for (struct udev_list_entry* entry = udev_device_get_properties_list_entry(device); entry;
         entry = udev_list_entry_get_next(entry)) {
        // The entries belong to the device, so names and values are copied before it is released
        // below; a null value becomes an empty string.
        const char* value = udev_list_entry_get_value(entry);
        properties[wxString::FromUTF8(udev_list_entry_get_name(entry))] = wxString::FromUTF8(value ? value : "");
    }
    udev_device_unref(device);
    return properties;
}

DiscStatus ReadDiscStatus(const wxString& deviceNode)
{
    // O_NONBLOCK lets the open succeed on an optical drive with no disc in it; without it the open
    // would fail or wait for the medium.
    const int fd = open(deviceNode.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DISC_NONE;
    DiscStatus status = DISC_NONE;
    // The disc type is asked for only once the drive reports a readable disc; an open tray or a
    // failed ioctl leaves DISC_NONE.
    if (ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK) {
        switch (ioctl(fd, CDROM_DISC_STATUS, 0)) {
        case CDS_AUDIO:
            status = DISC_AUDIO;
            break;
        case CDS_NO_INFO:
            // A disc without a table of contents.
            status = DISC_BLANK;
            break;
        case CDS_DATA_1:
        case CDS_DATA_2:
        case CDS_XA_2_1:
        case CDS_XA_2_2:
        case CDS_MIXED:
            status = DISC_DATA;
            break;
        default:
            break;
        }
    }
    close(fd);
    return status;
}

} // namespace platform
