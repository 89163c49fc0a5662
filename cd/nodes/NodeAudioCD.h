#pragma once
// An inserted audio CD as a source node. Its root is the drive's device
// ("/dev/sr0"); its tracks are songs at "file:///dev/sr0/TrackNN.cda", made
// by a scan thread once the table of contents was read, and named from the
// unknown-CD tables, the recognition service or defaults. A track another
// node copies is ripped on demand into a private temporary MP3.
//
// Work that must run on the GUI thread is asked for by events to the top
// window, each carrying the node, which the frame acts on only while the
// node registry still holds the node:
//   wxEVT_AUDIO_CD_TOC_READ      -> StartScan
//   wxEVT_AUDIO_CD_INFO_CHANGED  -> update the tree item, OnScanThreadFinished
//   wxEVT_SHOW_AUDIO_CD_INFO     -> the album window
//   wxEVT_RIP_TRACK_REQUESTED    -> StartRip
//   wxEVT_SINGLE_RIP_ENDED       -> OnRipStopped
// and, without the node, wxEVT_RIP_FINISHED -> OnRipFinished, OnRipStopped
// and wxEVT_STOP_MUSIC_PLAYBACK (no node) before a rip while a track plays.

#include "cd/CDAlbumInfo.h"
#include "cd/VDAudioCDManagerListener.h"
#include "core/ProgressCallback.h"
#include "core/ZoltNode.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/ScanThreadSlot.h"
#include "platform/OpticalDrives.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

class CISong;
class DBCDUnknown;
class DBUnknownCDSongs;
class VDAudioCDManager;
class VDBatchRipAudioCD;
class wxImage;
class wxSemaphore;
struct CDToc;

class NodeAudioCD;

// The receiver of a single-track rip: silent, it only tells the top window
// that the rip ended (wxEVT_SINGLE_RIP_ENDED with the node), also when the
// encoder failed.
class RipTranscodeProgressCallback : public ProgressCallback
{
public:
    explicit RipTranscodeProgressCallback(NodeAudioCD* node) : m_node(node) {}
    void Finish() override;

private:
    NodeAudioCD* m_node;
};

class NodeAudioCD : public ZoltNode, public VDAudioCDManagerListener
{
public:
    // Runs the drive discovery at once (drives: where it looks).
    explicit NodeAudioCD(const DeviceInfo& drive, const platform::OpticalDrives& drives = platform::OpticalDrives());
    // Stops the scan and a rip and waits for them first.
    ~NodeAudioCD() override;

    bool HasPhotos() override { return false; }
    bool HasVideos() override { return false; }
    bool HasMusic() override { return true; }
    void CancelOperation() override;
    // The track ripped to a tagged MP3, open for reading; null when the node
    // cannot rip now, the track is unknown, or the rip failed or was
    // cancelled. Transfer thread; waits for the rip the GUI thread runs.
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    // Closes the handle and deletes the ripped file.
    void CloseItemStream(ItemStreamHandle handle) override;
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override;
    bool IsLoading() override { return false; }
    std::int64_t GetFileSize(const wxString&) override { return 0; }
    bool IsReadOnly() override { return true; }
    // Starts reading the table of contents; the tracks come with the scan.
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    bool CanOpenItem(ContentItem*) override { return !m_busy; }

    void OnTocRead(CDToc* toc) override;
    void OnRipProgress(int, int) override {}
    // The rip ended: idle again, a waiting stream request wakes.
    void OnRipStopped() override;
    void OnDrivesReady() override;

    // The CDDB disc id followed directly by the CDINDEX one; empty before
    // the table of contents was read.
    wxString GetDiscId() const;
    // Whether a rip may start: tracks exist and none is being ripped. A
    // playing track is stopped first (wxEVT_STOP_MUSIC_PLAYBACK, handled on
    // the GUI thread before this returns). Any thread.
    bool CanRip();
    // The pending single-track rip; GUI thread.
    void StartRip();
    // The scan of the table of contents; GUI thread.
    void StartScan();
    void OnScanThreadFinished() {}
    bool IsScanning() const { return m_scan.IsRunning(); }

    // Album information of the unknown-CD tables for this disc; false, with
    // info untouched, when they hold no album for it.
    bool LoadUnknownCDInfo(CDAlbumInfo* info, int trackCount);
    // "unknown", "0000 00 00" and "TrackNN" titles.
    static bool SetDefaultAlbumInfo(CDAlbumInfo* info, int trackCount);

    CDAlbumInfo& GetAlbumInfo() { return m_album; }
    CDToc* GetToc() const { return m_toc; }
    bool IsAlbumFromDatabase() const { return m_albumFromDatabase; }
    // Whether the disc went in while the program ran.
    bool ArrivedWhileRunning() const { return m_drive.m_newArrival; }
    bool IsBusy() const { return m_busy; }

    // Rips the checked tracks of the list into the library and the named
    // playlist; false (and nothing runs) when the rip cannot start. GUI
    // thread, as the three below.
    bool StartBatchRip(const wxString& playlistName, ContentList* tracks);
    // The batch rip ended: its songs go to the library (OnRipStopped then
    // deletes the ripper).
    void OnRipFinished();
    // The stop button of the rip: the tracks already read are still encoded
    // and wxEVT_RIP_FINISHED follows.
    void OnRipCancelled();
    VDBatchRipAudioCD* GetBatchRipper() const { return m_batchRipper.get(); }

    // Tags the ripped file as the song, with the cover when it is valid;
    // false when its tags cannot be read or saved.
    static bool TagRippedFile(const wxString& path, const CISong& song, const wxImage& cover);

    // Posts an event of the type carrying the node to the top window.
    static void PostToTopWindow(wxEventType type, NodeAudioCD* node);

private:
    friend class ScanCDThread;

    // The rip's target and stream, shared by the transfer and GUI threads.
    struct SingleRip
    {
        int track = 0;
        wxString file;
        std::unique_ptr<wxSemaphore> ended;
        bool cancelled = false;
    };

    std::unique_ptr<VDAudioCDManager> m_manager;
    DeviceInfo m_drive;
    std::unique_ptr<wxSemaphore> m_drivesReady;
    CDAlbumInfo m_album;
    CDToc* m_toc = nullptr;
    std::atomic<bool> m_busy{false};
    std::unique_ptr<DBCDUnknown> m_unknownAlbums;
    std::unique_ptr<DBUnknownCDSongs> m_unknownTracks;
    bool m_albumFromDatabase = false;
    ScanThreadSlot m_scan;
    std::mutex m_ripLock;
    SingleRip m_rip;
    // Stream requests inside OpenItemStream; the destructor waits for none.
    int m_streamWaiters = 0;
    std::condition_variable m_ripIdle;
    // The ripped files handed out, deleted when their stream closes.
    std::map<ItemStreamHandle, wxString> m_openFiles;
    std::unique_ptr<VDBatchRipAudioCD> m_batchRipper;
};
