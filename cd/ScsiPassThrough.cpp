/*
 * Guards OpticalDrives::SendCommand: arguments that fail the check return false before anything is
 * sent, and otherwise its result is passed on unchanged.
 */
#include "cd/ScsiPassThrough.h"

#include "platform/OpticalDrives.h"

bool ScsiPassThrough(const platform::OpticalDrives& drives, int handle, const unsigned char* command,
                     size_t commandLength, unsigned char* buffer, size_t length)
{
    if (handle < 0 || !command || commandLength > 16)
        return false;
    return drives.SendCommand(handle, command, commandLength, buffer, length);
}
