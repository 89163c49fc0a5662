#pragma once
// Burns one CD with the disc tools. A data CD goes in steps: a path list
// mapping each file to its place on the disc, an ISO 9660 image made from it
// by genisoimage, the burn of the image by wodim, the eject. An audio CD of
// WAV files is one wodim run, then the eject.
//
// Each step after the first starts on the GUI thread: the burner posts
// wxEVT_BURN_NEXT_STEP (client data: the burner) to the application's top
// window, whose handler checks IsAlive and calls RunNextStep. The tools'
// output arrives on their runners' worker threads and only updates the
// burner and reports to its listener.

#include "cd/LaunchCommandLineListener.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>

class LaunchCommandLineThread;
class VDBurnProgressListener;

class VDBurnCD : public LaunchCommandLineListener
{
public:
    enum Mode { DATA_CD = 0, AUDIO_CD = 1 };

    explicit VDBurnCD(VDBurnProgressListener* listener);
    // Stops a tool that still runs, without reports.
    ~VDBurnCD() override;
    VDBurnCD(const VDBurnCD&) = delete;
    VDBurnCD& operator=(const VDBurnCD&) = delete;

    // Starts a burn on the GUI thread. localFiles are any files (data CD,
    // each with its path on the disc, such as "/Photos/a.jpg") or WAV files
    // (audio CD; removed once the burn is over). device is what wodim takes
    // as dev=, such as "/dev/sr0".
    void Burn(const wxArrayString& localFiles, const wxArrayString& discPaths, const wxString& device,
              const wxString& discName, int mode);
    // Runs the work of the current step (GUI thread).
    void RunNextStep();
    // Stops a burn while wodim burns: kills it, removes the temporary files
    // and reports the end; ignored in every other step. Blocks until wodim's
    // runner has ended.
    void Cancel();

    // Whether the burner still exists: a step event may outlive it.
    static bool IsAlive(VDBurnCD* burner);

    void OnOutputLine(wxString line) override;
    void OnErrorLine(wxString line) override;
    void OnCommandFinished() override;
    wxString GetExitRefusalMessage() override;

    // The step under way (0 when idle or finished).
    int GetStep() const { return m_step; }

private:
    void EndStep();
    void PostNextStep();
    void WritePathList();
    void MakeImage();
    void BurnDisc();
    void Eject();
    void Finish();
    // Stops the burn before anything is burnt: the message, then eject and finish.
    void Abort(const wxString& message);
    void RemoveTemporaryFiles();
    void ParseProgress(const wxString& line);
    bool StartTool(const wxString& tool, const wxArrayString& arguments, bool mayExit);
    // Each file's path on the disc, equal names numbered: a.jpg, a(1).jpg...
    wxArrayString MakeDiscPaths() const;

    std::atomic<int> m_step{0};
    int m_mode = DATA_CD;
    std::atomic<LaunchCommandLineThread*> m_thread{nullptr};
    VDBurnProgressListener* m_listener;
    wxString m_pathListFile;
    wxArrayString m_localFiles;
    wxArrayString m_discPaths;
    wxString m_stepOutput;
    wxString m_device;
    wxString m_imageFile;
    wxString m_discName;
    std::atomic<bool> m_cancelled{false};
    // wodim's last "wodim:" line when it failed, shown before the eject.
    wxString m_failure;
};
