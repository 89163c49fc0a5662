/*
 * Compares a scanned device's identification with the listed optical drives until one matches,
 * then stores that drive's node and writer flag in the device. A drive is first asked directly
 * with an INQUIRY command; the text from the drive list is used only when no answer comes.
 */
#include "cd/MapScsiAddressToDrive.h"

#include "cd/CDDevice.h"
#include "cd/ScsiPassThrough.h"
#include "platform/OpticalDrives.h"

#include <cstring>
#include <string>

namespace {

// Compares by length because INQUIRY fields carry no terminator: "ABC" matches a field that is
// padded with blanks after it, and an empty text matches any field.
bool StartsWith(const char* field, size_t fieldLength, const std::string& text)
{
    return text.size() <= fieldLength && std::memcmp(field, text.data(), text.size()) == 0;
}

} // namespace

void MapScsiAddressToDrive(CDDevice& device, const platform::OpticalDrives& drives)
{
    const std::string vendor(device.vendor.utf8_str());
    const std::string product(device.product.utf8_str());
    const std::string revision(device.revision.utf8_str());

    for (const platform::OpticalDrive& drive : drives.List()) {
        unsigned char reply[192] = {};
        const unsigned char inquiry[6] = {0x12, 0, 0, 0, sizeof reply, 0};
        const int handle = drives.Open(drive.node);
        bool answered = false;
        if (handle >= 0) {
            answered = ScsiPassThrough(drives, handle, inquiry, sizeof inquiry, reply, sizeof reply);
            if (!drives.Close(handle))
                return;
        }
        bool matches;
        if (answered) {
            const char* text = reinterpret_cast<const char*>(reply);
            // Standard INQUIRY data holds the vendor in bytes 8 to 15, the product in 16 to 31 and
            // the revision in 32 to 35.
            matches = StartsWith(text + 8, 8, vendor) && StartsWith(text + 16, 16, product) &&
                      StartsWith(text + 32, 4, revision);
        } else {
            const std::string sysVendor(drive.vendor.utf8_str());
            const std::string sysModel(drive.model.utf8_str());
            const std::string sysRevision(drive.revision.utf8_str());
            matches = StartsWith(sysVendor.data(), sysVendor.size(), vendor) &&
                      StartsWith(sysModel.data(), sysModel.size(), product) &&
                      StartsWith(sysRevision.data(), sysRevision.size(), revision);
        }
        if (matches) {
            device.drive = drive.node;
            device.writer = drive.writesCD;
            return;
        }
    }
}
