#pragma once
// The node controller's receiver of the drive watcher's reports. It owns the
// watcher from Start until it dies.
//
// GUI thread.

#include "devices/disk/VDDeviceListener.h"

#include <memory>

class DeviceWatcher;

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

private:
    std::unique_ptr<DeviceWatcher> m_watcher;
};
