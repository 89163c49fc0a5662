/*
 * Encodes ripped PCM to a temporary file on the worker thread, then copies the result to the
 * target. Entry does the encoding and leaves its outcome in m_encoded and m_failure; OnExit reads
 * both, places the file, removes the temporary one and tells the receiver. The wave buffer must be
 * filled before the thread starts, since Entry ends at once on an empty one.
 */
#include "cd/RipTranscodeThread.h"

#include "cd/AudioTranscoder.h"
#include "core/ProgramFolders.h"
#include "core/ProgressCallback.h"
#include "core/ReplacingFileStream.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "metadata/WaveBuffer.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// Learns the encoder's failure message, which the rip's receiver gets.
class FailureRecorder : public ProgressCallback
{
public:
    void Fail(const wxChar* message) override { failure = message ? message : wxS(""); }

    wxString failure;
};

// Commit comes only after all bytes were written, so a read or write error returns with the
// replacement not committed.
bool CopyIntoPlace(const wxString& source, const wxString& target)
{
    wxFFile input(source, wxS("rb"));
    ReplacingFileStream output(target);
    if (!input.IsOpened() || !output.IsOk())
        return false;
    char buffer[65536];
    while (!input.Eof()) {
        const size_t count = input.Read(buffer, sizeof buffer);
        if (input.Error() || output.Write(buffer, count).LastWrite() != count)
            return false;
    }
    return output.Commit();
}

} // namespace

RipTranscodeThread::RipTranscodeThread(const wxString& targetPath, int bitRate, int, CDAlbumInfo*,
                                       ProgressCallback* progress)
    : m_targetPath(targetPath),
      m_tempPath(MakeTempFilePath(wxS("rip.mp3"))),
      m_bitRate(bitRate),
      m_progress(progress),
      m_pcm(std::make_unique<WaveBuffer>())
{
}

RipTranscodeThread::~RipTranscodeThread()
{
    // A rip cancelled before it was encoded leaves no reserved file behind.
    if (!m_tempPath.empty() && wxFileExists(m_tempPath))
        wxRemoveFile(m_tempPath);
}

bool RipTranscodeThread::ConfirmExit()
{
    ShowMessageBox(_("Cannot exit application while ripping."), _("Message"), wxOK);
    return false;
}

wxThread::ExitCode RipTranscodeThread::Entry()
{
    if (!m_pcm->GetUsed() || m_tempPath.empty())
        return nullptr;
    AudioTranscoder transcoder;
    transcoder.SetCancelSource(this);
    FailureRecorder failures;
    m_encoded = transcoder.TranscodeTrack(m_pcm.get(), m_tempPath, m_bitRate, &failures);
    m_failure = failures.failure;
    return nullptr;
}

void RipTranscodeThread::OnExit()
{
    bool placed = false;
    if (m_encoded) {
        placed = CopyIntoPlace(m_tempPath, m_targetPath);
        if (!placed)
            m_failure = wxString::Format(_("Could not open file:\n%s"), m_targetPath);
    }
    // Removed once the copy has been tried, whether or not it succeeded; the check in the
    // destructor covers a thread that was never started.
    if (!m_tempPath.empty())
        wxRemoveFile(m_tempPath);
    LeaveRegistry();
    if (m_progress) {
        // Without a message the end is reported as Finish, which is also the case when Entry had
        // nothing to encode.
        if (!placed && !m_failure.empty())
            m_progress->Fail(m_failure.wc_str());
        else
            m_progress->Finish();
    }
}
