#pragma once
// Drives as the drive watcher reads them, made in a temporary folder: a sysfs
// tree with the device chains of disks, a mount table in the mountinfo
// format, udev properties, and a listener that records every report.

#include "devices/disk/DeviceInfo.h"
#include "devices/disk/VDDeviceListener.h"
#include "platform/BlockDeviceProperties.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <map>
#include <vector>

#include <unistd.h>

namespace test {

// A sysfs tree under root: class/block/<name> links into devices/.
class SysfsTree
{
public:
    explicit SysfsTree(const wxString& root) : m_root(root) {}
    const wxString& Root() const { return m_root; }

    // A whole disk at the end of chain (a path below devices/), with its
    // partitions; returns the disk's folder.
    wxString AddDisk(const wxString& chain, const wxString& disk, bool removable,
                     const std::vector<wxString>& partitions = {})
    {
        const wxString folder = wxS("devices/") + chain + wxS("/block/") + disk;
        WriteTextFile(m_root + wxS("/") + folder + wxS("/removable"), removable ? wxS("1\n") : wxS("0\n"));
        Link(disk, folder);
        for (const wxString& partition : partitions) {
            WriteTextFile(m_root + wxS("/") + folder + wxS("/") + partition + wxS("/partition"), wxS("1\n"));
            Link(partition, folder + wxS("/") + partition);
        }
        return m_root + wxS("/") + folder;
    }
    // A USB device's ids on a folder of a chain (a path below devices/).
    void SetUsbIds(const wxString& device, const wxString& vendor, const wxString& product)
    {
        WriteTextFile(m_root + wxS("/devices/") + device + wxS("/idVendor"), vendor + wxS("\n"));
        WriteTextFile(m_root + wxS("/devices/") + device + wxS("/idProduct"), product + wxS("\n"));
    }

private:
    void Link(const wxString& name, const wxString& target)
    {
        const wxString classFolder = m_root + wxS("/class/block");
        wxFileName::Mkdir(classFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString link = classFolder + wxS("/") + name;
        unlink(link.fn_str());
        if (symlink((wxS("../../") + target).fn_str(), link.fn_str()) != 0)
            ADD_FAILURE() << "cannot link " << link;
    }

    wxString m_root;
};

// A stick's chain on the USB bus: its device folder holds the ids.
inline const wxString USB_STICK_DEVICE = wxS("pci0000:00/0000:00:14.0/usb1/1-2");
inline const wxString USB_STICK_CHAIN = USB_STICK_DEVICE + wxS("/1-2:1.0/host6/target6:0:0/6:0:0:0");

// One mountinfo line of a whole volume; spaces in the mount point escaped.
inline wxString MountLine(int id, const wxString& device, const wxString& mountPoint, const wxString& fsType,
                          const wxString& source)
{
    wxString escaped = mountPoint;
    escaped.Replace(wxS(" "), wxS("\\040"));
    return wxString::Format(wxS("%d 1 %s / %s rw,relatime shared:%d - %s %s rw\n"), id, device, escaped, id, fsType,
                            source);
}

class FixtureProperties : public platform::BlockDeviceProperties
{
public:
    platform::DeviceProperties Find(const wxString& kernelName) const override
    {
        const auto found = devices.find(kernelName);
        return found == devices.end() ? platform::DeviceProperties() : found->second;
    }
    std::map<wxString, platform::DeviceProperties> devices;
};

class RecordingListener : public VDDeviceListener
{
public:
    struct Report
    {
        wxString operation;
        int driveIndex;
        int kind;
        wxString rootPath;
        wxString label;
        DeviceInfo* device;  // arrivals only
    };

    void OnRemovableDiskArrived(DeviceInfo* device) override { Arrived(wxS("RemovableDisk"), device); }
    void OnAudioCdArrived(DeviceInfo* device) override { Arrived(wxS("AudioCd"), device); }
    void OnDataCd5Arrived(DeviceInfo* device) override { Arrived(wxS("DataCd5"), device); }
    void OnDataCdArrived(DeviceInfo* device) override { Arrived(wxS("DataCd"), device); }
    void OnNetworkDriveArrived(DeviceInfo* device) override { Arrived(wxS("NetworkDrive"), device); }
    void OnBlankCdArrived(DeviceInfo* device) override { Arrived(wxS("BlankCd"), device); }
    void OnOtherDriveArrived(DeviceInfo* device) override { Arrived(wxS("OtherDrive"), device); }

    void OnRemovableDiskRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("RemovableDisk"), index, kind, root, label);
    }
    void OnAudioCdRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("AudioCd"), index, kind, root, label);
    }
    void OnDataCd5Removed(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("DataCd5"), index, kind, root, label);
    }
    void OnDataCdRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("DataCd"), index, kind, root, label);
    }
    void OnNetworkDriveRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("NetworkDrive"), index, kind, root, label);
    }
    void OnBlankCdRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("BlankCd"), index, kind, root, label);
    }
    void OnOtherDriveRemoved(int index, int kind, wxString root, wxString label) override
    {
        Removed(wxS("OtherDrive"), index, kind, root, label);
    }

    std::vector<Report> reports;

private:
    void Removed(const wxString& operation, int index, int kind, const wxString& root, const wxString& label)
    {
        reports.push_back({operation + wxS("Removed"), index, kind, root, label, nullptr});
    }
    void Arrived(const wxString& operation, DeviceInfo* device)
    {
        reports.push_back({operation + wxS("Arrived"), device->m_driveIndex, device->m_kind, device->m_rootPath, device->m_label,
                           device});
    }
};

} // namespace test
