/*
 * Decodes a list of songs to WAV files on a worker thread and gives the resulting paths to the
 * node that wants to burn them. Entry does the decoding and lets go of the node at its end; OnExit
 * then queues the result for the GUI thread. After a stop or a failure the node gets the files
 * finished so far, in song order.
 */
#include "cd/nodes/SaveSongsAsWaveThread.h"

#include "cd/AudioDecoder.h"
#include "cd/nodes/BurnProgressListener.h"
#include "cd/nodes/NodeBlankCD.h"
#include "core/UserInterface.h"

#include <wx/app.h>
#include <wx/intl.h>

namespace {

// What wodim burns as audio.
const int kCDSampleRate = 44100;
const int kCDChannels = 2;

} // namespace

// The last two initializers build on m_listener and m_node, so the members must stay declared in
// that order.
SaveSongsAsWaveThread::SaveSongsAsWaveThread(const wxArrayString& songs, const wxArrayString& names,
                                             ProgressCallback* progress, const wxString& folder,
                                             std::shared_ptr<std::atomic<bool>> stop)
    : m_songs(songs),
      m_names(names),
      m_listener(dynamic_cast<BurnProgressListener*>(progress)),
      m_folder(folder),
      m_stop(std::move(stop)),
      m_node(m_listener ? m_listener->GetNode() : nullptr),
      m_nodeAlive(m_node ? m_node->m_alive : std::shared_ptr<bool>())
{
}

bool SaveSongsAsWaveThread::ConfirmExit()
{
    ShowMessageBox(_("Can't quit application while burning."), _("Message"), wxOK | wxCENTRE);
    return false;
}

wxThread::ExitCode SaveSongsAsWaveThread::Entry()
{
    if (m_listener)
        m_listener->OnBurnProgress(2, 0);
    for (size_t i = 0; i < m_songs.size(); ++i) {
        if (*m_stop || TestDestroy())
            break;
        AudioDecoder decoder;
        decoder.SetOutputFormat(kCDSampleRate, kCDChannels);
        // Only the node going away cuts a song short; a stop lets it finish.
        decoder.SetCancelSource(this);
        const wxString path = m_folder + wxString::Format(wxS("/Track%02d.wav"), static_cast<int>(i));
        if (!decoder.Open(m_songs[i]) || !decoder.DecodeToWave(-1, m_listener, false) ||
            !decoder.SaveWaveFile(path)) {
            // A decode cut short because the thread is being ended is no failure of the song, so
            // no name is recorded.
            if (!TestDestroy())
                m_failedSong = m_names[i];
            break;
        }
        m_waveFiles.Add(path);
        if (m_listener)
            m_listener->OnBurnProgress(2, static_cast<int>(i) + 1);
    }
    // Nothing of the node is touched from here on.
    if (m_node)
        m_node->m_preparation.Release(this);
    return 0;
}

void SaveSongsAsWaveThread::OnExit()
{
    LeaveRegistry();
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !m_node)
        return;
    // The lambda takes copies, so it does not need this thread object, and the weak pointer is
    // tested on the GUI thread just before the node is used.
    app->CallAfter([node = m_node, alive = m_nodeAlive, files = m_waveFiles, failed = m_failedSong] {
        if (alive.lock())
            node->OnPreparationEnded(files, failed);
    });
}
