/*
 * Builds the list of CD drives and hands burns to the one burner it owns. ScanBus runs wodim to
 * its end, turns the matching output lines into device records and falls back on the system's
 * drive list when none match; the listener gets the result before ScanBus returns. Burn reports
 * take the opposite way, from the burner through this object to the same listener, on whichever
 * thread the burner calls.
 */
#include "cd/VDCDManager.h"

#include "cd/CDDevice.h"
#include "cd/CDTools.h"
#include "cd/LaunchCommandLineThread.h"
#include "cd/MapScsiAddressToDrive.h"
#include "cd/VDBurnCD.h"
#include "cd/VDCDManagerListener.h"

#include <wx/regex.h>

VDCDManager::VDCDManager(VDCDManagerListener* listener, const platform::OpticalDrives& drives)
    : m_listener(listener), m_drives(drives), m_burner(std::make_unique<VDBurnCD>(this))
{
}

// The burner goes first, while the manager it reports to is still whole; its destructor stops a
// tool that still runs.
VDCDManager::~VDCDManager()
{
    m_burner.reset();
    ClearDevices();
}

// Deletes the records, so pointers taken from GetDevices or OnDevicesFound do not outlive the next
// scan.
void VDCDManager::ClearDevices()
{
    for (CDDevice* device : m_devices)
        delete device;
    m_devices.clear();
}

void VDCDManager::ScanBus()
{
    ClearDevices();
    LaunchCommandLineThread runner(FindCDTool(CD_RECORDER_TOOL), wxArrayString(1, wxS("-scanbus")), nullptr, false);
    m_outputText = runner.RunAndCapture(true);
    ParseScanBusOutput();
}

void VDCDManager::ParseScanBusOutput()
{
    // "\t1,0,0\t100) 'VENDOR  ' 'PRODUCT         ' 'REV ' Removable CD-ROM"
    static const wxRegEx address(wxS("^[[:space:]]*([0-9]+),([0-9]+),([0-9]+)[[:space:]]*[0-9]+\\)[[:space:]]*(.+)$"),
                                 wxRE_EXTENDED);
    static const wxRegEx identity(wxS("^'([^']+)' '([^']+)' '([^']+)' ([^']*)"), wxRE_EXTENDED);
    const wxArrayString lines = wxSplit(m_outputText, wxS('\n'), 0);
    for (const wxString& line : lines) {
        // Skips lines without a "bus,target,lun number)" start, such as the bus headings.
        if (!address.Matches(line))
            continue;
        const wxString rest = address.GetMatch(line, 4);
        // An empty address shows "*" and the adapter its own label; neither has the three quoted
        // fields of a drive.
        if (rest == wxS("*") || rest == wxS("HOST ADAPTOR") || !identity.Matches(rest))
            continue;
        const wxString kind = identity.GetMatch(rest, 4);
        // Other devices on the bus, such as hard disks, are listed in the same form and differ
        // only in this last text.
        if (!kind.Contains(wxS("CD-ROM")))
            continue;
        auto* device = new CDDevice;
        long number = 0;
        address.GetMatch(line, 1).ToLong(&number);
        device->bus = static_cast<int>(number);
        address.GetMatch(line, 2).ToLong(&number);
        device->target = static_cast<int>(number);
        address.GetMatch(line, 3).ToLong(&number);
        device->lun = static_cast<int>(number);
        // The quoted fields are kept with their padding: 'VENDOR  ' keeps its two blanks.
        device->vendor = identity.GetMatch(rest, 1);
        device->product = identity.GetMatch(rest, 2);
        device->revision = identity.GetMatch(rest, 3);
        device->kind = kind;
        // Comes after the address and identity are filled in, since the lookup works on this
        // record.
        MapScsiAddressToDrive(*device, m_drives);
        m_devices.push_back(device);
    }
    // The fallback only applies when the scan gave no drive at all, so the two sources never mix.
    // The listener is called even if both are empty.
    if (m_devices.empty())
        AddDrivesOfTheSystem();
    if (m_listener)
        m_listener->OnDevicesFound(m_devices);
}

// These records already carry their drive node, so they need no address lookup. The kind repeats
// wodim's wording, so they look like scanned ones.
void VDCDManager::AddDrivesOfTheSystem()
{
    for (const platform::OpticalDrive& drive : m_drives.List()) {
        auto* device = new CDDevice;
        device->bus = drive.host;
        device->target = drive.target;
        device->lun = drive.lun;
        device->vendor = drive.vendor;
        device->product = drive.model;
        device->revision = drive.revision;
        device->kind = wxS("Removable CD-ROM");
        device->drive = drive.node;
        device->writer = drive.writesCD;
        m_devices.push_back(device);
    }
}

void VDCDManager::BurnDataCD(const wxArrayString& localFiles, const wxArrayString& discPaths, const wxString& device,
                             const wxString& discName)
{
    m_burner->Burn(localFiles, discPaths, device, discName, VDBurnCD::DATA_CD);
}

// The burner deletes the wave files when the burn ends, so pass temporary copies.
void VDCDManager::BurnAudioCD(const wxArrayString& waveFiles, const wxArrayString& discPaths, const wxString& device,
                              const wxString& discName)
{
    m_burner->Burn(waveFiles, discPaths, device, discName, VDBurnCD::AUDIO_CD);
}

void VDCDManager::Cancel()
{
    m_burner->Cancel();
}

void VDCDManager::OnBurnProgress(int stage, int percent)
{
    if (m_listener)
        m_listener->OnBurnProgress(stage, percent);
}

void VDCDManager::OnBurnFinished()
{
    if (m_listener)
        m_listener->OnBurnFinished();
}
