#include "app/ZoltDeviceListener.h"

#include "devices/disk/DeviceWatcher.h"

ZoltDeviceListener::ZoltDeviceListener() = default;

ZoltDeviceListener::~ZoltDeviceListener() = default;

int ZoltDeviceListener::Start()
{
    m_watcher.reset(new DeviceWatcher(this));
    return m_watcher->Start();
}
