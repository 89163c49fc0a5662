/*
 * Turns the drive watcher's reports into changes of the node tree: every arrival handler ends in
 * Add and every removal handler in Remove, whatever the kind of disk. Start creates the watcher
 * with this object as its receiver. The node controller is looked up at each report, and without
 * one the report is dropped.
 */
#include "app/ZoltDeviceListener.h"

#include "app/NodeController.h"
#include "devices/disk/DeviceWatcher.h"

#include <wx/utils.h>

ZoltDeviceListener::ZoltDeviceListener() = default;

ZoltDeviceListener::~ZoltDeviceListener() = default;

wxString GetDeviceRootFolder()
{
    // The end-to-end tests stand drives in with a mount table and a sysfs
    // tree of their own.
    wxString root;
    return wxGetEnv(wxS("ZM_DEVICE_ROOT"), &root) ? root : wxString();
}

int ZoltDeviceListener::Start()
{
    DeviceSources sources;
    const wxString root = GetDeviceRootFolder();
    // With ZM_DEVICE_ROOT set to /tmp/t the watcher is given /tmp/t/mountinfo and /tmp/t/sys;
    // without it both fields keep their defaults.
    if (!root.empty()) {
        sources.mountTable = root + wxS("/mountinfo");
        sources.sysfsRoot = root + wxS("/sys");
    }
    m_watcher.reset(new DeviceWatcher(this, sources));
    return m_watcher->Start();
}

void ZoltDeviceListener::Add(DeviceInfo* device)
{
    if (NodeController* controller = GetNodeController(); controller && device)
        controller->AddDeviceNode(*device, true);
}

void ZoltDeviceListener::Remove(const wxString& rootPath)
{
    // The root path alone names the node to take away; the handlers leave drive index, kind and
    // label unused.
    if (NodeController* controller = GetNodeController())
        controller->RemoveDeviceNode(rootPath);
}

void ZoltDeviceListener::OnRemovableDiskArrived(DeviceInfo* device)
{
    Add(device);
}

void ZoltDeviceListener::OnAudioCdArrived(DeviceInfo* device)
{
    Add(device);
}

void ZoltDeviceListener::OnDataCd5Arrived(DeviceInfo* device)
{
    Add(device);
}

void ZoltDeviceListener::OnDataCdArrived(DeviceInfo* device)
{
    Add(device);
}

void ZoltDeviceListener::OnBlankCdArrived(DeviceInfo* device)
{
    Add(device);
}

void ZoltDeviceListener::OnRemovableDiskRemoved(int, int, wxString rootPath, wxString)
{
    Remove(rootPath);
}

void ZoltDeviceListener::OnAudioCdRemoved(int, int, wxString rootPath, wxString)
{
    Remove(rootPath);
}

void ZoltDeviceListener::OnDataCd5Removed(int, int, wxString rootPath, wxString)
{
    Remove(rootPath);
}

void ZoltDeviceListener::OnDataCdRemoved(int, int, wxString rootPath, wxString)
{
    Remove(rootPath);
}

void ZoltDeviceListener::OnBlankCdRemoved(int, int, wxString rootPath, wxString)
{
    Remove(rootPath);
}
