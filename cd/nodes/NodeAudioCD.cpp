/*
 * Runs an audio CD as a source of songs: reads its table of contents, scans for album data, and
 * rips either a batch to the library or one track for a stream. OpenItemStream drives the single
 * rip: it fills m_rip, posts a request event and blocks on a semaphore, StartRip does the work
 * from that record, and OnRipStopped wakes the waiter. m_ripLock guards m_rip, the count of
 * waiting requests and the map of open temporary files. The destructor wakes and waits out a
 * blocked request before the manager goes.
 */
#include "cd/nodes/NodeAudioCD.h"

#include "cd/CDToc.h"
#include "cd/VDAudioCDManager.h"
#include "cd/nodes/ScanCDThread.h"
#include "cd/nodes/VDBatchRipAudioCD.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/DBCDUnknown.h"
#include "core/LibraryDatabase.h"
#include "core/ProgramFolders.h"
#include "devices/disk/NodeDisk.h"
#include "metadata/AudioMetaData.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/window.h>

// The event carries the node pointer as client data, which tells the receiver whose rip ended.
void RipTranscodeProgressCallback::Finish()
{
    NodeAudioCD::PostToTopWindow(wxEVT_SINGLE_RIP_ENDED, m_node);
}

NodeAudioCD::NodeAudioCD(const DeviceInfo& drive, const platform::OpticalDrives& drives)
    : m_manager(std::make_unique<VDAudioCDManager>(this)),
      m_drive(drive),
      m_drivesReady(std::make_unique<wxSemaphore>(0, 0))
{
    AddKindBits(KIND_AUDIO_CD);
    SetIconName(wxS("icon_cd.png"));
    SetRootPath(drive.m_rootPath);
    // The engine writes the drive's device here.
    m_drive.m_spareText.clear();
    m_drive.m_usbVendorId.clear();
    m_drive.m_usbProductId.clear();
    m_drive.m_dlnaServer = nullptr;
    // The manager gets a pointer to the node's own copy of the drive, so the fields above are
    // cleared first. OnDrivesReady posts on m_drivesReady, which therefore has to exist by now.
    m_manager->Open(&m_drive, drives);
    LibraryDatabase* library = GetLibraryDatabase();
    if (library)
        library->Open();
    m_unknownAlbums = std::make_unique<DBCDUnknown>(library);
    m_unknownTracks = std::make_unique<DBUnknownCDSongs>(library);
}

NodeAudioCD::~NodeAudioCD()
{
    // The scan is stopped first, with CancelLookup to break off its lookup. The batch ripper goes
    // before the manager, because StartBatchRip gave it a raw pointer to that manager.
    m_scan.Stop([](VDThread& thread) { static_cast<ScanCDThread&>(thread).CancelLookup(); });
    m_manager->CancelRip();
    m_batchRipper.reset();
    // A stream request still waiting gets nothing, and is left before we go.
    std::unique_lock<std::mutex> lock(m_ripLock);
    if (m_rip.ended) {
        m_rip.cancelled = true;
        m_rip.ended->Post();
    }
    // The wait releases m_ripLock while it sleeps, so the woken OpenItemStream can take it, clear
    // the slot and count itself out. With cancelled set, that request touches no member of the
    // node afterwards.
    m_ripIdle.wait(lock, [this] { return m_streamWaiters == 0; });
    lock.unlock();
    m_drivesReady->Post();
    m_manager.reset();
}

void NodeAudioCD::PostToTopWindow(wxEventType type, NodeAudioCD* node)
{
    auto* event = new wxCommandEvent(type, 0);
    event->SetClientData(node);
    ::PostToTopWindow(event);
}

ContentList* NodeAudioCD::LoadMusic(wxEvtHandler*)
{
    // False means there is nothing to load now, and the list is returned as it stands.
    if (!PrepareContentList(m_musicList))
        return m_musicList;
    m_musicList->SetMediaType(ContentItem::MEDIA_MUSIC);
    // The discovery ran in the constructor; the count stays for later waits.
    m_drivesReady->Wait();
    m_drivesReady->Post();
    if (!GetRootPath().empty())
        m_manager->ReadToc(&m_drive, true);
    return m_musicList;
}

// An empty table is ignored and any earlier one kept. Only the pointer is stored, so the table
// must stay alive as long as the node uses it.
void NodeAudioCD::OnTocRead(CDToc* toc)
{
    if (!toc || toc->tracks.empty())
        return;
    m_toc = toc;
    PostToTopWindow(wxEVT_AUDIO_CD_TOC_READ, this);
}

void NodeAudioCD::OnDrivesReady()
{
    m_drivesReady->Post();
}

void NodeAudioCD::StartScan()
{
    // Needs the table from OnTocRead, and a second call during a scan does nothing. The list is
    // made here when LoadMusic has not done so yet.
    if (!m_toc || m_scan.IsRunning())
        return;
    if (!m_musicList && PrepareContentList(m_musicList))
        m_musicList->SetMediaType(ContentItem::MEDIA_MUSIC);
    m_scan.Start(new ScanCDThread(this));
}

// Both ids joined form the key for the stored albums and tracks; it is empty until a table has
// been read.
wxString NodeAudioCD::GetDiscId() const
{
    return m_toc ? m_toc->cddbId + m_toc->cdIndexId : wxString();
}

bool NodeAudioCD::LoadUnknownCDInfo(CDAlbumInfo* info, int trackCount)
{
    // Cleared before any early return, so the flag is true only after a stored album was found and
    // filled in.
    m_albumFromDatabase = false;
    if (!info)
        return false;
    const wxString discId = GetDiscId();
    wxString album, artist, composer, year, genre;
    if (!m_unknownAlbums->GetAlbum(discId, album, artist, composer, year, genre))
        return false;
    info->albumTitle = album;
    info->sourceNumber = 1;
    info->year = year;
    info->genre = genre;
    info->artist = artist;
    for (int i = 0; i < trackCount; ++i) {
        auto track = std::make_unique<CDTrackInfo>();
        // Tracks are looked up by index from 0. One without a stored entry gets a placeholder
        // counted from 1: index 0 becomes Track01, index 11 Track12. It still takes the album's
        // genre.
        if (!m_unknownTracks->GetTrack(discId, i, track->title, track->artist, track->composer)) {
            track->title = wxString::Format(wxS("Track%02d"), i + 1);
            track->artist = _("unknown");
            track->composer = _("unknown");
        }
        track->genre = genre;
        track->index = i;
        info->AddTrack(std::move(track));
    }
    m_albumFromDatabase = true;
    return true;
}

// Fills in a disc nothing is known about. Unlike LoadUnknownCDInfo it leaves m_albumFromDatabase
// as it was, and it fails only for a null info.
bool NodeAudioCD::SetDefaultAlbumInfo(CDAlbumInfo* info, int trackCount)
{
    if (!info)
        return false;
    info->albumTitle = _("unknown");
    info->sourceNumber = 1;
    info->year = _("0000 00 00");
    for (int i = 0; i < trackCount; ++i) {
        auto track = std::make_unique<CDTrackInfo>();
        track->title = wxString::Format(wxS("Track%02d"), i + 1);
        track->artist = _("unknown");
        track->genre = _("unknown");
        track->composer = _("unknown");
        track->index = i;
        info->AddTrack(std::move(track));
    }
    return true;
}

// Playback does not refuse the rip: it is told to stop, and the answer then depends only on
// m_busy. A missing or empty list gives false before that.
bool NodeAudioCD::CanRip()
{
    if (!m_musicList || m_musicList->GetCount() == 0)
        return false;
    bool playing = false;
    for (int i = 0; i < m_musicList->GetCount() && !playing; ++i)
        playing = m_musicList->GetItem(i)->IsPlaying();
    if (playing) {
        const auto stop = [] {
            wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
            if (wxWindow* top = app ? app->GetTopWindow() : nullptr) {
                wxCommandEvent event(wxEVT_STOP_MUSIC_PLAYBACK, 0);
                // ProcessEvent runs the handlers before it returns, so the stop has been handled
                // when this function ends.
                top->GetEventHandler()->ProcessEvent(event);
            }
        };
        if (wxThread::IsMain()) {
            stop();
        } else if (wxAppConsole* console = wxAppConsole::GetInstance()) {
            // The player is the GUI thread's: the stop runs there, and the
            // rip waits for it.
            wxSemaphore stopped(0, 0);
            console->CallAfter([&stopped, stop] {
                stop();
                stopped.Post();
            });
            // The queued call refers to the semaphore on this stack, so this thread must not leave
            // before the post. The GUI thread has to keep handling its queue, or the wait does not
            // end.
            stopped.Wait();
        }
    }
    return !m_busy;
}

void NodeAudioCD::CancelOperation()
{
    {
        // Marked before OnRipStopped wakes the request, which reads the flag on waking and then
        // discards its file.
        std::lock_guard<std::mutex> lock(m_ripLock);
        m_rip.cancelled = true;
    }
    m_manager->CancelRip();
    OnRipStopped();
}

// Leaves m_rip.cancelled alone: a caller that wants the waiting request to get nothing must set it
// first. Without a request there is no semaphore and nothing is posted.
void NodeAudioCD::OnRipStopped()
{
    m_busy = false;
    m_batchRipper.reset();
    std::lock_guard<std::mutex> lock(m_ripLock);
    if (m_rip.ended)
        m_rip.ended->Post();
}

bool NodeAudioCD::StartBatchRip(const wxString& playlistName, ContentList* tracks)
{
    if (m_batchRipper)
        return false;
    m_batchRipper = std::make_unique<VDBatchRipAudioCD>();
    // A ripper that fails to start is dropped at once, since its mere presence refuses the next
    // batch. The node turns busy only after a successful start.
    if (!m_batchRipper->Start(tracks, m_manager.get(), &m_album, playlistName)) {
        m_batchRipper.reset();
        return false;
    }
    m_busy = true;
    return true;
}

// Only adds the songs; the ripper and the busy flag stay until OnRipStopped.
void NodeAudioCD::OnRipFinished()
{
    if (m_batchRipper)
        m_batchRipper->AddRippedSongsToLibrary();
}

// Frees the busy flag but keeps the ripper object, which OnRipStopped releases.
void NodeAudioCD::OnRipCancelled()
{
    m_busy = false;
    if (m_batchRipper)
        m_batchRipper->Cancel();
}

void NodeAudioCD::StartRip()
{
    int track;
    wxString file;
    {
        // The request may have been cancelled or withdrawn before this call. Track and file are
        // copied so that the rip itself runs without the lock.
        std::lock_guard<std::mutex> lock(m_ripLock);
        if (!m_rip.ended || m_rip.cancelled)
            return;
        track = m_rip.track;
        file = m_rip.file;
    }
    m_busy = true;
    if (!m_manager->RipTrack(track, file, &m_album, new RipTranscodeProgressCallback(this))) {
        // No ripper: the waiting request gets nothing rather than waiting on.
        {
            std::lock_guard<std::mutex> lock(m_ripLock);
            m_rip.cancelled = true;
        }
        OnRipStopped();
    }
}

// Blocks the calling thread until the track is ripped or cancelled, then returns a stream on a
// tagged temporary file. Each failure after that file is made removes it again.
ItemStreamHandle NodeAudioCD::OpenItemStream(const wxString& path)
{
    if (!CanRip()) {
        StopTransfer();
        return nullptr;
    }
    // The list is not null here, as CanRip has just found tracks in it. An unknown path, or an
    // item that is not a song, gives null.
    CISong* found = dynamic_cast<CISong*>(m_musicList->FindByPath(path));
    if (!found)
        return nullptr;
    // What the file gets, read now: the node may go while the rip runs.
    std::unique_ptr<CISong> song(static_cast<CISong*>(found->Clone()));
    const wxImage cover = found->GetCoverPath().empty() ? wxImage() : found->GetCoverImage();
    const wxString file = MakeTempFilePath(wxS("track.mp3"), wxS("trck"));
    if (file.empty())
        return nullptr;
    wxSemaphore* ended;
    {
        std::lock_guard<std::mutex> lock(m_ripLock);
        if (m_rip.ended) {
            // One track at a time.
            RemoveFile(file);
            return nullptr;
        }
        m_rip.track = song->GetTrack();
        m_rip.file = file;
        m_rip.cancelled = false;
        // A non-null semaphore also marks the single slot as taken. The raw pointer stays good
        // during the wait, because only this method resets it, after waking.
        m_rip.ended = std::make_unique<wxSemaphore>(0, 0);
        ended = m_rip.ended.get();
        ++m_streamWaiters;
    }
    PostToTopWindow(wxEVT_RIP_TRACK_REQUESTED, this);
    ended->Wait();
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(m_ripLock);
        cancelled = m_rip.cancelled;
        m_rip.ended.reset();
        m_rip.file.clear();
        --m_streamWaiters;
        m_ripIdle.notify_all();
    }
    ItemStreamHandle handle = nullptr;
    // The file is opened only once its tags are saved; a failed save counts as a failed rip.
    if (!cancelled && TagRippedFile(file, *song, cover))
        handle = NodeDisk::OpenFileStream(file);
    if (!handle) {
        RemoveFile(file);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_ripLock);
    // Remembered so that CloseItemStream can delete the file belonging to this handle.
    m_openFiles[handle] = file;
    return handle;
}

int NodeAudioCD::ReadItemStream(ItemStreamHandle handle, void* buffer, int size)
{
    return NodeDisk::ReadFileStream(handle, buffer, size);
}

void NodeAudioCD::CloseItemStream(ItemStreamHandle handle)
{
    if (!handle)
        return;
    // The stream is closed before its file is removed, since Windows normally refuses to delete an
    // open file. A handle missing from the map is closed, but nothing is deleted.
    NodeDisk::CloseFileStream(handle);
    wxString file;
    {
        std::lock_guard<std::mutex> lock(m_ripLock);
        const auto open = m_openFiles.find(handle);
        if (open == m_openFiles.end())
            return;
        file = open->second;
        m_openFiles.erase(open);
    }
    RemoveFile(file);
}

bool NodeAudioCD::TagRippedFile(const wxString& path, const CISong& song, const wxImage& cover)
{
    AudioMetaData tags(path.wc_str());
    if (!tags.Read(true))
        return false;
    tags.SetAlbum(song.GetAlbum().wc_str());
    tags.SetArtist(song.GetArtist().wc_str());
    tags.SetComposer(song.GetComposer().wc_str());
    // The marker is left out of the song's comment and the label is appended only when its tags
    // count as cleaned.
    wxString comment = song.GetCommentWithoutMarker();
    if (song.AreTagsCleaned())
        comment += kCleanedLabel;
    tags.SetComment(comment.wc_str());
    tags.SetTitle(song.GetTitle().wc_str());
    tags.SetGenre(song.GetGenre().wc_str());
    tags.SetYear(song.GetYear().wc_str());
    tags.SetTrackNumber(song.GetTrack());
    tags.SetAlbumArtist(song.GetAlbumArtist().wc_str());
    // The cover is optional: without a temporary path, or when the JPEG cannot be written, the
    // other tags are still saved.
    if (cover.IsOk()) {
        const wxString picture = MakeTempFilePath(wxS("cover.jpg"));
        if (!picture.empty()) {
            if (cover.SaveFile(picture, wxBITMAP_TYPE_JPEG))
                tags.SetAlbumArtFromFile(picture.wc_str());
            RemoveFile(picture);
        }
    }
    return tags.Save();
}
