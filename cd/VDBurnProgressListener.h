#pragma once
// What the burner (VDBurnCD) reports. Calls come on the GUI thread or on a
// tool runner's worker thread.

class VDBurnProgressListener
{
public:
    virtual ~VDBurnProgressListener() = default;

    // Stage 2 while the image is made (percent done), 3 while burning (a
    // data disc's percent, an audio disc's track number), 4 with -1 while a
    // data disc is fixated.
    virtual void OnBurnProgress(int stage, int percent) = 0;
    // The burn has ended (finished, failed or stopped); its temporary files
    // are gone.
    virtual void OnBurnFinished() = 0;
};
