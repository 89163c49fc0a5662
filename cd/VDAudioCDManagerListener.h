#pragma once
// The audio-CD node's view of its CD engine (VDAudioCDManager). GUI thread.

struct CDToc;

class VDAudioCDManagerListener
{
public:
    virtual ~VDAudioCDManagerListener() = default;

    // A table of contents was read, also an empty one; the manager keeps it
    // until its next read.
    virtual void OnTocRead(CDToc* toc) = 0;
    virtual void OnRipProgress(int track, int percent) = 0;
    // A rip ended early; the client calls it on itself when it cancels.
    virtual void OnRipStopped() = 0;
    // The bus scan has given the drive its device.
    virtual void OnDrivesReady() {}
};
