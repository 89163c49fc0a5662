#pragma once
// Receives the drive watcher's reports, on the GUI thread, one operation per
// kind of drive. Every operation does nothing unless overridden.
//
// An arrival's record stays the watcher's and stays valid until the drive's
// removal is reported; a removal gives what identified the drive, the record
// being gone by then.

#include <wx/string.h>

struct DeviceInfo;

class VDDeviceListener
{
public:
    virtual ~VDDeviceListener() = default;

    virtual void OnRemovableDiskArrived(DeviceInfo* device) {}
    virtual void OnAudioCdArrived(DeviceInfo* device) {}
    virtual void OnDataCd5Arrived(DeviceInfo* device) {}
    virtual void OnDataCdArrived(DeviceInfo* device) {}
    virtual void OnNetworkDriveArrived(DeviceInfo* device) {}
    virtual void OnBlankCdArrived(DeviceInfo* device) {}
    // Fixed disks and any other kind.
    virtual void OnOtherDriveArrived(DeviceInfo* device) {}

    virtual void OnRemovableDiskRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnAudioCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnDataCd5Removed(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnDataCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnNetworkDriveRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnBlankCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
    virtual void OnOtherDriveRemoved(int driveIndex, int kind, wxString rootPath, wxString label) {}
};
