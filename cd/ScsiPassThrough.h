#pragma once
// One SCSI command with data in, sent to an opened optical drive.

#include <cstddef>

namespace platform { class OpticalDrives; }

// Refuses a missing handle or command block and a block longer than 16
// bytes; true when the drive carried the command out (status 0).
bool ScsiPassThrough(const platform::OpticalDrives& drives, int handle, const unsigned char* command,
                     size_t commandLength, unsigned char* buffer, size_t length);
