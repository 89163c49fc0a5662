#pragma once
// Finds the CD drives and burns on them. The bus scan asks wodim for the
// devices of every bus, keeps the CD/DVD ones and finds each one's drive
// node (MapScsiAddressToDrive); when wodim lists none (it needs /dev/sg
// access for that), the records come from the system's drive list. The
// manager owns the burner and passes its reports on to the listener.
//
// GUI thread, except the burn reports forwarded from the burner's tools.

#include "cd/VDBurnProgressListener.h"
#include "platform/OpticalDrives.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

struct CDDevice;
class VDBurnCD;
class VDCDManagerListener;

class VDCDManager : public VDBurnProgressListener
{
public:
    explicit VDCDManager(VDCDManagerListener* listener,
                         const platform::OpticalDrives& drives = platform::OpticalDrives());
    ~VDCDManager() override;
    VDCDManager(const VDCDManager&) = delete;
    VDCDManager& operator=(const VDCDManager&) = delete;

    // Runs "wodim -scanbus" to its end and reports OnDevicesFound before it
    // returns; the previous scan's records are gone.
    void ScanBus();
    const std::vector<CDDevice*>& GetDevices() const { return m_devices; }

    // device: the drive node, such as "/dev/sr0".
    void BurnDataCD(const wxArrayString& localFiles, const wxArrayString& discPaths, const wxString& device,
                    const wxString& discName);
    void BurnAudioCD(const wxArrayString& waveFiles, const wxArrayString& discPaths, const wxString& device,
                     const wxString& discName);
    // Stops a burn while wodim burns (see VDBurnCD::Cancel).
    void Cancel();
    VDBurnCD* GetBurner() const { return m_burner.get(); }

    void OnBurnProgress(int stage, int percent) override;
    void OnBurnFinished() override;

private:
    // Parses the scan output, one device line at a time, then reports.
    void ParseScanBusOutput();
    void AddDrivesOfTheSystem();
    void ClearDevices();

    wxString m_outputText;
    std::vector<CDDevice*> m_devices;
    VDCDManagerListener* m_listener;
    platform::OpticalDrives m_drives;
    std::unique_ptr<VDBurnCD> m_burner;
};
