#pragma once
// Finds the drive node of a scanned device: the first optical drive whose
// INQUIRY identification (or, when it does not answer, its sysfs text)
// starts with the scan's vendor, product and revision. A device that
// matches none keeps an empty drive.

struct CDDevice;
namespace platform { class OpticalDrives; }

void MapScsiAddressToDrive(CDDevice& device, const platform::OpticalDrives& drives);
