#pragma once
// The worker of one ripped track: it owns the PCM the ripper fills, encodes
// it into a temporary MP3 once the ripper has finished, puts the file in
// place at the target and reports the end to the rip's receiver (Finish, or
// Fail with the encoder's message; a failed encode leaves no file). While it
// runs the application may not close.
//
// The ripper fills GetWave before Start; the thread deletes itself, its
// buffer and its receiver when it ends.

#include "core/VDThread.h"

#include <wx/string.h>

#include <memory>

class CDAlbumInfo;
class ProgressCallback;
class WaveBuffer;

class RipTranscodeThread : public VDThread
{
public:
    // Takes the receiver. The track and album are the ripper's and not read.
    RipTranscodeThread(const wxString& targetPath, int bitRate, int track, CDAlbumInfo* album,
                       ProgressCallback* progress);
    ~RipTranscodeThread() override;

    WaveBuffer* GetWave() { return m_pcm.get(); }

    bool ConfirmExit() override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    wxString m_targetPath;
    wxString m_tempPath;
    int m_bitRate;
    std::unique_ptr<ProgressCallback> m_progress;
    std::unique_ptr<WaveBuffer> m_pcm;
    bool m_encoded = false;
    wxString m_failure;
};
