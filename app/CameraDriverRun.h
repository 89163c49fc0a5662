#pragma once
// A camera's driver program, run without blocking the GUI: it copies the
// camera's pictures into the destination folder (deleting them on the
// camera with "-d") and tells by its exit code what it found. Started from
// an argument vector, never through a shell. GUI thread.

#include <wx/process.h>

#include <functional>

class CameraDriverRun : public wxProcess
{
public:
    // Called from the event loop, never before Start has returned, with the
    // driver's exit code (-1 when it died of a signal).
    using Done = std::function<void(int exitCode)>;

    // Starts program with the folder and, when remove, "-d"; the running
    // driver (it deletes itself once it has reported), or null when it could
    // not be started (done is then never called).
    static CameraDriverRun* Start(const wxString& program, const wxString& folder, bool remove, Done done);

    // The receiver of done goes away: the driver runs on, unheard.
    void Forget() { m_done = nullptr; }

protected:
    void OnTerminate(int pid, int status) override;

private:
    explicit CameraDriverRun(Done done) : m_done(std::move(done)) {}

    Done m_done;
};
