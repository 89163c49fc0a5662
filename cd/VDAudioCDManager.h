#pragma once
// The engine behind one inserted audio CD: finds the drive's device with a
// bus scan, reads the disc's table of contents with the ripper tool, and
// rips one track at a time: the tool writes the track as a WAV stream whose
// PCM the manager collects for a RipTranscodeThread, which encodes it into
// the target file once the tool has finished.
//
// State: idle, ripping, or reading the table of contents. A table without
// tracks is read once more after 5 seconds (on a timer); a second one shows
// "Failed to scan audio CD". GUI thread, except the rip's stream and its end,
// which come on the tool runner's thread.

#include "cd/CDToc.h"
#include "cd/LaunchCommandLineListener.h"
#include "cd/VDCDManagerListener.h"
#include "platform/OpticalDrives.h"

#include <wx/timer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CDAlbumInfo;
class LaunchCommandLineThread;
class ProgressCallback;
class RipTranscodeThread;
class VDAudioCDManagerListener;
class VDCDManager;
class WaveBuffer;
struct DeviceInfo;

class VDAudioCDManager : public LaunchCommandLineListener, public VDCDManagerListener
{
public:
    enum State
    {
        STATE_IDLE = 0,
        STATE_RIPPING = 1,
        STATE_READING_TOC = 2
    };
    static constexpr int TOC_RETRY_MS = 5000;

    explicit VDAudioCDManager(VDAudioCDManagerListener* listener);
    ~VDAudioCDManager() override;
    VDAudioCDManager(const VDAudioCDManager&) = delete;
    VDAudioCDManager& operator=(const VDAudioCDManager&) = delete;

    // Keeps the drive record (not owned) and runs the bus scan at once,
    // which gives the record's spare text the drive's device.
    void Open(DeviceInfo* drive, const platform::OpticalDrives& drives = platform::OpticalDrives());
    // Starts reading the table of contents of the drive's device; false
    // while ripping, when the record has no device, or when the tool does
    // not start. The parse reports to the listener when notify is set.
    bool ReadToc(DeviceInfo* drive, bool notify);
    // Starts ripping the track (from 1) into the target file; the receiver
    // (taken) hears of the stream and of the end. False when the tool does
    // not start; the receiver is then deleted unheard.
    bool RipTrack(int track, const wxString& targetPath, CDAlbumInfo* album, ProgressCallback* progress);
    // Stops the tool; a rip under way ends without encoding anything.
    void CancelRip();

    int GetState() const { return m_state; }
    const wxString& GetDeviceAddress() const { return m_deviceAddress; }
    CDToc* GetToc() const { return m_toc.get(); }
    // A rip whose PCM would pass this many bytes stops as when the buffer
    // cannot grow; for tests.
    void SetRipBufferLimit(uint32_t bytes) { m_bufferLimit = bytes; }

    // Drive discovery.
    void OnDevicesFound(const std::vector<CDDevice*>& devices) override;
    void OnBurnProgress(int stage, int percent) override {}
    void OnBurnFinished() override {}

    // The tool's output.
    void OnOutputData(const char* data, int size) override;
    void OnOutputLine(wxString line) override;
    void OnErrorLine(wxString line) override;
    void OnCommandOutput(wxString text) override;
    void OnCommandFinished() override;
    void OnThreadExit() override;
    wxString GetExitRefusalMessage() override;

private:
    bool StartTocRead();
    void ParseToc();
    void OnRetryTimer(wxTimerEvent& event);
    // The rip's end without encoding: the never-started encoder goes with
    // its buffer and receiver.
    void DropRip();

    VDAudioCDManagerListener* m_listener;
    wxString m_outputText;
    wxString m_errorText;
    std::atomic<LaunchCommandLineThread*> m_command{nullptr};
    std::atomic<int> m_state{STATE_IDLE};
    std::unique_ptr<CDToc> m_toc;
    bool m_notify = true;
    wxString m_deviceAddress;
    DeviceInfo* m_drive = nullptr;
    std::unique_ptr<VDCDManager> m_scanner;

    // The rip under way; its stream is read on the runner's thread. Its
    // encoder goes to whichever comes first under the lock: the tool's end
    // (which starts it) or a cancel or failed start (which drops it).
    enum Launch { LAUNCH_PENDING, LAUNCH_STARTED, LAUNCH_FAILED };
    std::mutex m_ripLock;
    std::atomic<int> m_ripLaunch{LAUNCH_PENDING};
    std::unique_ptr<RipTranscodeThread> m_transcode;
    WaveBuffer* m_wave = nullptr;
    ProgressCallback* m_progress = nullptr;
    uint32_t m_received = 0;
    std::array<uint8_t, 44> m_header{};
    std::atomic<bool> m_ripOverflow{false};
    uint64_t m_bufferLimit = UINT32_MAX;

    int m_tocAttempts = 0;
    DeviceInfo* m_retryDrive = nullptr;
    bool m_retryNotify = true;
    wxTimer m_retryTimer;
};
