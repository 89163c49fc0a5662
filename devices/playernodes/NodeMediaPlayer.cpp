/*
 * Presents a media player's library as a tree node by passing requests to MediaPlayerInterface
 * with the node's player type. LoadMusic connects, reads the playlist names and starts a scan,
 * whose OnScanTrack callback fills the music list from another thread. The flags m_scanning,
 * m_rescan and m_initialized tell whether the list is filling, has to be read again or was ever
 * opened. Playlists are matched to the music list by path, so they show only songs the scan has
 * delivered. A transfer expects IsReadyForTransfer first, TransferItem for the items and
 * FinishTransferBatch last, to report the collected failures.
 */
#include "devices/playernodes/NodeMediaPlayer.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/LibraryDatabase.h"
#include "core/MediaFileTypes.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "devices/disk/NodeDisk.h"
#include "devices/players/MediaPlayerInterface.h"
#include "devices/players/PlayerSongFiles.h"
#include "library/DBMusicTable.h"
#include "platform/UriList.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

constexpr int kMusic = 3;
// A list-updated notice after every so many scanned songs.
constexpr int kNoticeEvery = 80;
// Titles a failed transfer names before "....".
constexpr size_t kFailedTitlesShown = 5;

} // namespace

NodeMediaPlayer::NodeMediaPlayer() : m_player(new MediaPlayerInterface)
{
    AddKindBits(KIND_MEDIA_PLAYER);
}

NodeMediaPlayer::~NodeMediaPlayer()
{
    // Set before the scan is stopped, so that a callback arriving meanwhile turns its song away
    // instead of adding it to a list about to go.
    m_closing = true;
    // The monitor may live on for another node: this node's scan ends here.
    m_player->StopLibraryScan(m_playerType);
    delete m_player;
}

bool NodeMediaPlayer::IsPlayerInstalled()
{
    // Detect answers with a bit mask of players, so a node whose type is still 0 counts as not
    // installed.
    return (m_player->Detect() & m_playerType) != 0;
}

// The caller must use only the returned pointer, since the node passed in may be gone.
ZoltNode* NodeMediaPlayer::KeepIfInstalled(NodeMediaPlayer* node)
{
    if (node->IsPlayerInstalled())
        return node;
    delete node;
    return nullptr;
}

wxString NodeMediaPlayer::GetPlayerName()
{
    return wxString();
}

wxString NodeMediaPlayer::GetDeleteConfirmText()
{
    return _("Are you sure that you want to remove %d song(s) from your library?");
}

bool NodeMediaPlayer::PhotoFileExists(ContentItem* item)
{
    return item && wxFileName::FileExists(item->GetLocalPath());
}

ItemStreamHandle NodeMediaPlayer::OpenItemStream(const wxString& path)
{
    return NodeDisk::OpenFileStream(path);
}

void NodeMediaPlayer::CloseItemStream(ItemStreamHandle handle)
{
    NodeDisk::CloseFileStream(handle);
}

int NodeMediaPlayer::ReadItemStream(ItemStreamHandle handle, void* buffer, int size)
{
    return NodeDisk::ReadFileStream(handle, buffer, size);
}

// --- The library scan ---

ContentList* NodeMediaPlayer::LoadMusic(wxEvtHandler*)
{
    if (!PrepareContentList(m_musicList))
        return m_musicList;
    m_musicList->SetMediaType(kMusic);
    m_musicList->Clear();
    m_player->Connect(m_playerType, 0, 0);
    // Read before the scan starts, because during a scan the player answers kPlayerScanRunning and
    // the names would not be refreshed.
    LoadPlaylists();
    m_scanCounter = 0;
    m_rescan = false;
    StartScan();
    m_initialized = true;
    return m_musicList;
}

void NodeMediaPlayer::StartScan()
{
    // Raised before the call, since the scan thread may report the end before StartLibraryScan
    // returns; raising it afterwards could leave the node loading for ever.
    m_scanning = true;
    // A scan that did not start (no player yet, or the last one not quite
    // ended) is tried again at the next selection instead of loading for ever.
    if (m_player->StartLibraryScan(&NodeMediaPlayer::OnScanTrack, this, m_playerType) != kPlayerScanStarted) {
        m_scanning = false;
        m_rescan = true;
    }
}

bool NodeMediaPlayer::OnScanTrack(int, int message, int value, CISong* song, void* userData)
{
    auto* node = static_cast<NodeMediaPlayer*>(userData);
    if (node->m_closing || value != 0) {
        // Set before m_scanning drops, so that a view which sees the scan ended also sees the list
        // as incomplete.
        node->m_rescan = true;
        // A scan that ended with an error runs no more: the node is not
        // loading, and the views say why the list is short.
        if (message == kScanEnded) {
            node->m_scanning = false;
            if (!node->m_closing)
                node->PostMusicListUpdated();
        }
        return false;
    }
    if (message == kScanEnded) {
        node->m_scanning = false;
        node->PostMusicListUpdated();
        return false;
    }
    // Entries without a song, or whose path has no known audio type, are passed over and the scan
    // goes on to the rest.
    if (!song || GetAudioFileType(song->GetPath()) < 0)
        return false;
    // File URLs become paths; a plain path is taken as it is ("%41" stays).
    const wxString location = song->GetPath();
    if (location.StartsWith(wxS("file:")))
        song->SetPath(platform::FileUriToPath(location.utf8_string()), false);
    node->AddScannedSong(song);
    return true;
}

void NodeMediaPlayer::AddScannedSong(CISong* song)
{
    m_musicList->Add(song, true);
    // Views are told at the 80th, 160th and so on song, not at each one; the notice at the end of
    // the scan covers the remainder.
    if (++m_scanCounter % kNoticeEvery == 0)
        PostMusicListUpdated();
}

void NodeMediaPlayer::PostMusicListUpdated()
{
    NodeDisk::PostListUpdated(this, kMusic);
}

bool NodeMediaPlayer::IsContentLoaded(int mediaType)
{
    if (!ZoltNode::IsContentLoaded(mediaType))
        return false;
    // A player ended since its library was read: the songs and playlists
    // shown would be of a library that cannot be reached.
    if (!m_scanning && !m_rescan && !IsPlayerInstalled())
        m_rescan = true;
    if (m_rescan) {
        m_musicList->Clear();
        // Cleared before StartScan, which sets it again when the scan does not start; the other
        // order would lose that retry.
        m_rescan = false;
        StartScan();
    }
    return true;
}

bool NodeMediaPlayer::IsLoading()
{
    return m_scanning;
}

bool NodeMediaPlayer::IsListFilling(int mediaType)
{
    return mediaType == kMusic && m_scanning;
}

bool NodeMediaPlayer::IsContentIncomplete()
{
    // All three matter: an unopened node is merely empty, and a running scan may still complete
    // the list.
    return m_initialized && m_rescan && !m_scanning;
}

wxString NodeMediaPlayer::GetIncompleteReason()
{
    return _("the player cannot be reached; choose it again to try again");
}

// --- Playlists ---

bool NodeMediaPlayer::CheckScanBusy(int result)
{
    if (result != kPlayerScanRunning)
        return false;
    ShowMessageBox(_("Still loading the Database. Please try again when complete"), _("Playlist Creation Error"),
                   wxOK | wxCENTRE);
    return true;
}

bool NodeMediaPlayer::LoadPlaylists()
{
    wxArrayString names;
    const int result = m_player->ListPlaylists(names, m_playerType);
    std::lock_guard<std::mutex> lock(m_namesLock);
    m_playlistCursor = 0;
    // While a scan runs the names read earlier stay in use, and the answer is whether there are
    // any. In both cases the cursor is back at the first name.
    if (result == kPlayerScanRunning)
        return !m_playlistNames.empty();
    m_playlistNames = names;
    return result == kPlayerDone;
}

bool NodeMediaPlayer::GetNextPlaylistName(wxString& name)
{
    std::lock_guard<std::mutex> lock(m_namesLock);
    // The cursor moves on by one name a call until false ends the walk; LoadPlaylists rewinds it.
    if (m_playlistCursor >= m_playlistNames.size())
        return false;
    name = m_playlistNames[m_playlistCursor++];
    return true;
}

ContentList* NodeMediaPlayer::SelectPlaylist(const wxString& name)
{
    PrepareContentList(m_albumList);
    // Its songs stay the music list's.
    m_albumList->SetOwnsItems(false);
    m_albumList->Clear();
    m_albumList->SetName(name);
    wxArrayString locations;
    if (m_player->ListPlaylistTracks(name, locations, m_playerType) == kPlayerDone && m_musicList) {
        for (const wxString& location : locations) {
            // Walks the playlist's tracks in their order and takes the first song with the same
            // path, ignoring case. A track that the music list does not hold is left out, so
            // during a scan the playlist may come out short.
            for (int i = 0; i < m_musicList->GetCount(); ++i) {
                ContentItem* song = m_musicList->GetItem(i);
                if (song && song->GetPath().IsSameAs(location, false)) {
                    m_albumList->Add(song, true);
                    break;
                }
            }
        }
    }
    return m_albumList;
}

bool NodeMediaPlayer::CreatePlaylist(const wxString& name)
{
    const int result = m_player->CreatePlaylist(name, m_playerType);
    if (CheckScanBusy(result) || result != kPlayerDone)
        return false;
    std::lock_guard<std::mutex> lock(m_namesLock);
    // Added to the names already read, so the new playlist is listed without asking the player
    // again.
    m_playlistNames.Add(name);
    return true;
}

bool NodeMediaPlayer::DeletePlaylist(const wxString& name)
{
    const int result = m_player->DeletePlaylist(name, m_playerType);
    return !CheckScanBusy(result) && result == kPlayerDone;
}

bool NodeMediaPlayer::AddToPlaylist(const wxString& name, const wxString& path)
{
    const int result = m_player->AddTrackToPlaylist(name, path, m_playerType);
    return !CheckScanBusy(result) && result == kPlayerDone;
}

bool NodeMediaPlayer::RemoveFromPlaylist(const wxString& name, const wxString& path)
{
    const int result =
        m_player->RemoveTrackFromPlaylist(name, FindTitleByPath(path, m_albumList), path, m_playerType);
    return !CheckScanBusy(result) && result == kPlayerDone;
}

wxString NodeMediaPlayer::FindTitleByPath(const wxString& path, const ContentList* list)
{
    if (!list)
        return wxString();
    for (int i = 0; i < list->GetCount(); ++i) {
        const ContentItem* item = list->GetItem(i);
        // Compares with case, unlike SelectPlaylist. An item without a title gives the same empty
        // answer as no item at all.
        if (item && item->GetPath() == path)
            return item->GetTitle();
    }
    return wxString();
}

// --- Songs ---

bool NodeMediaPlayer::DeleteSong(const wxString& path)
{
    if (path.empty())
        return false;
    const int result = m_player->RemoveTrack(FindTitleByPath(path, m_musicList), path, m_playerType);
    return !CheckScanBusy(result) && result == kPlayerDone;
}

bool NodeMediaPlayer::ReadSongInfo(ContentItem* item)
{
    auto* song = dynamic_cast<CISong*>(item);
    return song && m_player->ReadTrackInfo(song->GetTitle(), song->GetPath(), song, m_playerType) == kPlayerDone;
}

bool NodeMediaPlayer::WriteSongInfo(ContentItem* item, bool intoFile)
{
    auto* song = dynamic_cast<CISong*>(item);
    if (!song)
        return false;
    m_player->WriteTrackInfo(song->GetTitle(), song->GetPath(), song, m_playerType);
    // A player that files songs by their tags may have moved the file just now, so a missing file
    // is looked for before the path is used below.
    if (!wxFileName::FileExists(song->GetPath()))
        FollowMovedSongFile(song);
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    // A song the library also holds is written through the library node; otherwise the tags go
    // into the file only when asked for, and with intoFile false the result is true.
    if (library && library->HasSongFile(song->GetPath()))
        return library->WriteSongInfo(song, intoFile);
    return !intoFile || NodeDisk::WriteSongTags(song);
}

bool NodeMediaPlayer::FollowMovedSongFile(ContentItem* item)
{
    auto* song = dynamic_cast<CISong*>(item);
    if (!song)
        return false;
    const wxString oldPath = song->GetPath();
    // Where the player files it: root / artist / album / "07 Title.ext",
    // never outside the root.
    if (!DBMusicTable::RelocateMissingSong(song))
        return false;
    const wxString newPath = song->GetPath();
    // The relocation has already changed the path, so it is put back first; the call with true
    // then starts from the old path and changes it to the new one.
    song->SetPath(oldPath, false);
    song->SetPath(newPath, true);
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    ContentList* songs = library ? library->GetContentList(kMusic) : nullptr;
    // The library's own item is still filed under the old path, so it is looked up by that and
    // taken through the same two steps. CopyTo comes first, and the owner is set to the library
    // again at the end.
    if (ContentItem* held = songs ? songs->FindByPath(oldPath) : nullptr) {
        song->CopyTo(held);
        held->SetPath(oldPath, false);
        held->SetPath(newPath, true);
        held->SetOwner(library);
    }
    if (LibraryDatabase* database = GetLibraryDatabase())
        DBMusicTable(database).RenameSongFile(oldPath, newPath);
    return true;
}

// --- Transfer ---

bool NodeMediaPlayer::IsReadyForTransfer()
{
    {
        // Each batch starts with no failed titles. The lock ends with this block, so it is not
        // held while the message box is up.
        std::lock_guard<std::mutex> lock(m_namesLock);
        m_failedTitles.Clear();
    }
    if (m_initialized)
        return true;
    ShowMessageBox(wxString::Format(_("%s has not been initialized.\n\nYou need to click on the %s node on the left "
                                      "hand side to intialize it before you can add any files to it."),
                                    GetName(), GetName()),
                   _("Transfer error"), wxOK | wxCENTRE);
    return false;
}

bool NodeMediaPlayer::AddToTargetPlaylist(ContentItem* item)
{
    wxString album = item->GetTargetAlbum();
    // An item without a target album has no playlist to join, which counts as not added.
    if (album.empty())
        return false;
    return AddToAlbum(item->GetMediaType(), album, item->GetPath());
}

bool NodeMediaPlayer::TransferItem(ContentItem* item)
{
    // A song the player already has is not added a second time; it only joins the target playlist.
    if (item->GetOwner() == this || !FindTitleByPath(item->GetPath(), m_musicList).empty())
        return AddToTargetPlaylist(item);
    auto* song = dynamic_cast<CISong*>(item);
    // Only a clear "missing" answer lets the file be added. Any other answer, such as a scan still
    // running, ends here without the title being noted as failed.
    if (!song || m_player->FindTrack(song->GetTitle(), song->GetPath(), m_playerType) != kPlayerTrackMissing)
        return false;
    if (m_player->AddFile(song, m_playerType) != kPlayerDone) {
        std::lock_guard<std::mutex> lock(m_namesLock);
        m_failedTitles.Add(song->GetTitle());
        return false;
    }
    // For such a file the tags are read from the file itself, before the copy below is made, so
    // that the copy carries them too.
    if (song->IsOutsideFile()) {
        platform::PlayerSongTags tags;
        if (ReadPlayerSongTags(song->GetPath(), tags)) {
            song->SetTitle(tags.title);
            song->SetAlbum(tags.album.wc_str());
            song->SetGenre(tags.genre.wc_str());
            song->SetArtist(tags.artist.wc_str());
            song->SetDuration(tags.seconds);
            song->SetBitRate(tags.kilobitsPerSecond);
            song->SetComposer(tags.composer.wc_str());
            song->SetTrack(tags.track);
            song->SetAlbumArtist(tags.albumArtist.wc_str());
            song->SetComment(tags.comment);
            const wxULongLong length = wxFileName::GetSize(song->GetPath());
            // A size that cannot be read leaves the song's earlier size in place.
            if (length != wxInvalidSize)
                song->SetFileSize(std::int64_t(length.GetValue()));
        }
    }
    ContentItem* added = AddItemCopy(song, song->GetPath());
    // By now the player has the file, so a missing copy still counts as success; with a copy, the
    // result is that of joining the playlist.
    return !added || AddToTargetPlaylist(added);
}

void NodeMediaPlayer::FinishTransferBatch()
{
    wxArrayString failed;
    {
        std::lock_guard<std::mutex> lock(m_namesLock);
        // Swapping empties the shared list under the lock and leaves the box to work on a private
        // copy, so the lock is free while the user reads it.
        failed.swap(m_failedTitles);
    }
    if (failed.empty())
        return;
    wxString text = wxString::Format(_("Failed to add the following %d file(s) to your library (Try Again Later).\n\n"
                                       "If you closed %s, you will need to restart your application and try "
                                       "again. \n\n"),
                                     int(failed.size()), GetPlayerName());
    for (size_t i = 0; i < failed.size() && i < kFailedTitlesShown; ++i)
        text += failed[i] + wxS("\n");
    // With 7 failures the text gives the count 7, five titles and the dots; with exactly 5 there
    // are no dots.
    if (failed.size() > kFailedTitlesShown)
        text += wxS("....");
    ShowMessageBox(text, _("Transfer errors"), wxOK | wxCENTRE);
}
