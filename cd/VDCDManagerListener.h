#pragma once
// The client of drive discovery and burning (VDCDManager).

#include <vector>

struct CDDevice;

class VDCDManagerListener
{
public:
    virtual ~VDCDManagerListener() = default;

    // The scan is complete; the records stay owned by the manager.
    virtual void OnDevicesFound(const std::vector<CDDevice*>& devices) = 0;
    // Forwarded from the burner: see VDBurnProgressListener.
    virtual void OnBurnProgress(int stage, int percent) = 0;
    virtual void OnBurnFinished() = 0;
};
