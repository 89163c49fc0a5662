#pragma once
// Decodes the songs of an audio-CD burn, one at a time, into WAV files of
// the one format wodim burns (44.1 kHz, 16-bit, stereo): "Track00.wav",
// "Track01.wav"... in the burn's private folder. Reports each song done as
// the "Preparing:" stage and, when it ends, hands the files to the node on
// the GUI thread. A stop ends it before the next song; a song that cannot
// be prepared ends it with that song's name. Refuses the application's
// close while it runs.

#include "core/VDThread.h"

#include <wx/arrstr.h>

#include <atomic>
#include <memory>

class BurnProgressListener;
class NodeBlankCD;
class ProgressCallback;

class SaveSongsAsWaveThread : public VDThread
{
public:
    // songs: the files to decode, in order; names: what a failure message
    // calls each; progress: the ProgressCallback part of the node's burn
    // listener; folder: where the WAV files go; stop: set to end the
    // preparation before its next song.
    SaveSongsAsWaveThread(const wxArrayString& songs, const wxArrayString& names, ProgressCallback* progress,
                          const wxString& folder, std::shared_ptr<std::atomic<bool>> stop);

    bool ConfirmExit() override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    wxArrayString m_songs;
    wxArrayString m_names;
    wxArrayString m_waveFiles;
    BurnProgressListener* m_listener;
    wxString m_folder;
    wxString m_failedSong;
    std::shared_ptr<std::atomic<bool>> m_stop;
    // The node, called on the GUI thread after the end while it is alive.
    NodeBlankCD* m_node;
    std::weak_ptr<bool> m_nodeAlive;
};
