#pragma once
// The node controller's receiver of the drive watcher's reports: removable
// disks, audio, data and blank CDs become nodes of the controller when they
// arrive and leave with them. Fixed disks and network drives make no node.
// It owns the watcher from Start until it dies.
//
// GUI thread.

#include "devices/disk/VDDeviceListener.h"

#include <wx/string.h>

#include <memory>

class DeviceWatcher;

// The folder whose "mountinfo" and "sys/" stand for the machine's mount
// table and sysfs tree: the one ZM_DEVICE_ROOT names (the end-to-end tests'
// drives), else empty (the machine's own).
wxString GetDeviceRootFolder();

class ZoltDeviceListener : public VDDeviceListener
{
public:
    ZoltDeviceListener();
    ~ZoltDeviceListener() override;
    ZoltDeviceListener(const ZoltDeviceListener&) = delete;
    ZoltDeviceListener& operator=(const ZoltDeviceListener&) = delete;

    // Creates the drive watcher and starts it: 0, or -1 when it cannot watch
    // (the drives present are listed all the same).
    int Start();
    // Null before Start.
    DeviceWatcher* GetWatcher() const { return m_watcher.get(); }

    void OnRemovableDiskArrived(DeviceInfo* device) override;
    void OnAudioCdArrived(DeviceInfo* device) override;
    void OnDataCd5Arrived(DeviceInfo* device) override;
    void OnDataCdArrived(DeviceInfo* device) override;
    void OnBlankCdArrived(DeviceInfo* device) override;

    void OnRemovableDiskRemoved(int driveIndex, int kind, wxString rootPath, wxString label) override;
    void OnAudioCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) override;
    void OnDataCd5Removed(int driveIndex, int kind, wxString rootPath, wxString label) override;
    void OnDataCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) override;
    void OnBlankCdRemoved(int driveIndex, int kind, wxString rootPath, wxString label) override;

private:
    static void Add(DeviceInfo* device);
    static void Remove(const wxString& rootPath);

    std::unique_ptr<DeviceWatcher> m_watcher;
};
