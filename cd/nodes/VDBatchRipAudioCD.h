#pragma once
// Rips the checked tracks of an audio CD into the library in one pass: the
// ripper tool reads the whole disc once as one WAV stream, which is cut into
// tracks by the lengths of the table of contents; each checked track goes to
// its own encoder (an MP3 at 160 kbit/s), whose receiver tags the file. When
// the last checked track's encoder has ended, wxEVT_RIP_FINISHED goes to the
// top window, which then lets the node add the songs to the library and a
// playlist, and deletes the ripper. Progress goes there as wxEVT_RIP_PROGRESS
// with the same RipProgressCounts every time.
//
// The stream's first 44 bytes are its header wherever the reads cut it; a
// header found exactly at a track boundary (tools that send one per track)
// is skipped. Stream calls come on the tool's thread, encoder ends on the
// encoders' threads, everything else on the GUI thread.

#include "cd/LaunchCommandLineListener.h"
#include "core/ProgressCallback.h"

#include <wx/event.h>
#include <wx/string.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CDAlbumInfo;
class CISong;
class ContentList;
class LaunchCommandLineThread;
class RipTranscodeThread;
class VDAudioCDManager;
class VDBatchRipAudioCD;
class WaveBuffer;
class ZoltNode;

// What the rip progress panel shows: the track being read, the tracks
// encoded and all tracks to rip, each counted among the checked tracks.
struct RipProgressCounts
{
    std::atomic<int> ripping{0};
    std::atomic<int> encoded{-1};
    std::atomic<int> total{0};
};

// The receiver of one track's encoder: tags the written file as the song.
class BatchRipProgressCallback : public ProgressCallback
{
public:
    BatchRipProgressCallback(int position, const wxString& target, VDBatchRipAudioCD* ripper)
        : m_position(position), m_target(target), m_ripper(ripper)
    {
    }

    void Start(int, const wxChar*) override {}
    void Finish() override;
    void Fail(const wxChar* message) override;

private:
    int m_position;
    wxString m_target;
    VDBatchRipAudioCD* m_ripper;
};

class VDBatchRipAudioCD : public wxEvtHandler, public LaunchCommandLineListener
{
public:
    VDBatchRipAudioCD();
    // Stops the tool, drops encoders not yet started and waits for the
    // running ones.
    ~VDBatchRipAudioCD() override;
    VDBatchRipAudioCD(const VDBatchRipAudioCD&) = delete;
    VDBatchRipAudioCD& operator=(const VDBatchRipAudioCD&) = delete;

    // Copies the tracks with their checks and the table of contents, then
    // starts the tool. False with no track checked, when the node cannot rip
    // or the tool does not start. The playlist name may be empty: the first
    // song's album is used then.
    bool Start(ContentList* tracks, VDAudioCDManager* manager, CDAlbumInfo* album, const wxString& playlistName);
    // Ends the stream early; tracks already read are still encoded. False
    // when a stop was already asked for.
    bool Cancel();
    // The ripped songs, registered with the library and put in the playlist;
    // then wxEVT_REFRESH_MUSIC_NODE to the top window. Shows the first
    // encoder failure of the rip, once. GUI thread.
    void AddRippedSongsToLibrary();

    void OnOutputData(const char* data, int size) override;
    void OnCommandFinished() override;
    void OnThreadExit() override;
    wxString GetExitRefusalMessage() override;

protected:
    // Runs the encoder of a track whose PCM is complete; the default posts
    // it to this handler, which starts it on the GUI thread. Tests take the
    // PCM here; whoever takes the encoder reports its end (EncoderEnded).
    virtual void EncodeTrack(RipTranscodeThread* encoder, int position);
    // The end of the encoder of the track at the position; the message is
    // empty for a written file.
    void EncoderEnded(int position, const wxString& failure);

private:
    friend class BatchRipProgressCallback;

    void OnEncodeNext(wxCommandEvent& event);
    // Appends to the current track, which may complete it and start the next.
    void ReceivePcm(const char* data, int size);
    bool StartTrack(int position);
    // The current track's PCM is complete: encoded when checked, else dropped.
    void EndTrack();
    void Append(const char* data, int size);
    void StopStream();
    void PostProgress();
    wxString MakeTargetPath(CISong* song);
    // Posts wxEVT_RIP_FINISHED once when nothing is left to wait for.
    void FinishIfDone();
    // The tags of the track's song written into its file.
    void TagFile(int position, const wxString& target);

    std::unique_ptr<ContentList> m_tracks;
    VDAudioCDManager* m_manager = nullptr;
    CDAlbumInfo* m_album = nullptr;
    ZoltNode* m_library = nullptr;
    std::atomic<LaunchCommandLineThread*> m_command{nullptr};
    // PCM bytes of each track by the table of contents.
    std::vector<int64_t> m_trackBytes;
    RipProgressCounts m_progress;
    std::array<unsigned char, 44> m_header{};
    wxString m_playlistName;
    wxString m_extension = wxS("mp3");
    wxString m_suffix;
    enum Launch { LAUNCH_PENDING, LAUNCH_STARTED, LAUNCH_FAILED };
    std::atomic<int> m_launch{LAUNCH_PENDING};
    // Stream state, written on the command thread only.
    size_t m_headerBytes = 0;
    std::atomic<int> m_currentTrack{-1};
    int64_t m_received = 0;
    // Bytes at the start of a track that may be a header of its own.
    std::vector<unsigned char> m_probe;
    bool m_probing = false;
    std::unique_ptr<RipTranscodeThread> m_pending;
    WaveBuffer* m_wave = nullptr;

    std::atomic<bool> m_cancelled{false};
    // Nothing more is read: the last checked track is complete, or a stop.
    std::atomic<bool> m_streamDone{false};
    int m_lastChecked = -1;

    std::mutex m_lock;
    std::condition_variable m_encodersIdle;
    // Encoders handed over and not ended yet, and those posted but not run.
    int m_encodersRunning = 0;
    std::vector<std::pair<RipTranscodeThread*, int>> m_queued;
    std::vector<bool> m_ripped;
    bool m_lastCheckedEnded = false;
    bool m_streamEnded = false;
    bool m_finishPosted = false;
    wxString m_failure;
    bool m_failureShown = false;

    wxDECLARE_EVENT_TABLE();
};
