#pragma once
// The music library of a media player (iTunes or Windows Media Player) as a
// node: kind bit 0x20000 besides the player's own. Its songs come from a
// library scan on the player bridge's own thread, its playlists are the
// player's, and songs transferred onto it join the player's library. The
// node factory given to the registry for a player deletes its node again,
// answering null, when IsPlayerInstalled says the player is missing.
//
// Threads: the scan callback runs on the scan thread, the transfer
// operations on the transfer thread; the flags are atomic and the playlist
// names locked. Boxes go through ShowMessageBox, which the GUI thread shows.

#include "core/ZoltNode.h"

#include <atomic>
#include <mutex>

class CISong;
class MediaPlayerInterface;

class NodeMediaPlayer : public ZoltNode
{
public:
    NodeMediaPlayer();
    // Marks the node closing first, so a scan still delivering keeps no
    // more songs; ends the player interface (joining its scan) next.
    ~NodeMediaPlayer() override;

    // Whether the player bridge reports this node's player as installed.
    bool IsPlayerInstalled();
    // The node maker's answer: the node when its player is installed, else
    // null (the node deleted).
    static ZoltNode* KeepIfInstalled(NodeMediaPlayer* node);
    // The player's name; empty in the base.
    virtual wxString GetPlayerName();

    // The scan's callback (userData is the node).
    static bool OnScanTrack(int playerType, int message, int value, CISong* song, void* userData);
    // The title of the list's first item of exactly that path; empty for none.
    static wxString FindTitleByPath(const wxString& path, const ContentList* list);
    // Where an organising player files the song after its tags changed:
    // when the file is there, the item, the library's item and its database
    // row take that path. False when nothing moved.
    bool FollowMovedSongFile(ContentItem* item);

    bool HasPhotos() override { return false; }
    bool HasVideos() override { return false; }
    bool SupportsPhotoAlbums() override { return false; }
    bool SupportsVideoAlbums() override { return false; }
    bool SupportsPlaylists() override { return true; }
    bool CanCreateAlbums() override { return true; }
    bool CanCreatePlaylists() override { return true; }
    // The library is read only when the node is opened.
    bool IsLoadOnDemand() override { return true; }
    bool IsReadOnly() override { return false; }
    bool CanOpenItem(ContentItem*) override { return true; }
    bool CanCopyVideosOut() override { return true; }
    bool VideoFileExists(ContentItem*) override { return true; }
    bool NeedsDownload(ContentItem*) override { return false; }
    bool CanSaveTagsToNode(ContentItem*) override { return false; }
    bool AddSongFile(const wxString&) override { return false; }
    bool HasSongFile(const wxString&) override { return false; }
    // The player decides where files go.
    wxString GetTargetPath(ContentItem*) override { return wxString(); }
    std::int64_t GetFileSize(const wxString&) override { return -1; }
    wxString GetDeleteConfirmText() override;
    bool PhotoFileExists(ContentItem* item) override;
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    void CloseItemStream(ItemStreamHandle handle) override;
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override;

    // First call: connects, lists the playlists and starts the scan.
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    // A scan cut short starts again here, and so does a read library whose
    // player no longer answers: its songs are not shown as if it did.
    bool IsContentLoaded(int mediaType) override;
    // While the scan runs.
    bool IsLoading() override;
    bool IsListFilling(int mediaType) override;
    // The last scan was cut short (the player did not answer), and it is
    // not being read again; the views say so in their caption.
    bool IsContentIncomplete() override;
    wxString GetIncompleteReason() override;
    bool LoadPlaylists() override;
    bool GetNextPlaylistName(wxString& name) override;
    ContentList* SelectPlaylist(const wxString& name) override;
    bool CreatePlaylist(const wxString& name) override;
    bool DeletePlaylist(const wxString& name) override;
    bool AddToPlaylist(const wxString& name, const wxString& path) override;
    bool RemoveFromPlaylist(const wxString& name, const wxString& path) override;
    bool DeleteSong(const wxString& path) override;
    bool ReadSongInfo(ContentItem* item) override;
    bool WriteSongInfo(ContentItem* item, bool intoFile) override;
    // Refused until the node was opened once.
    bool IsReadyForTransfer() override;
    bool TransferItem(ContentItem* item) override;
    // Tells the user of the songs the player refused.
    void FinishTransferBatch() override;

protected:
    void SetPlayerType(int playerType) { m_playerType = playerType; }

private:
    void StartScan();
    void AddScannedSong(CISong* song);
    void PostMusicListUpdated();
    // Tells the user when the result says a scan still runs.
    bool CheckScanBusy(int result);
    bool AddToTargetPlaylist(ContentItem* item);

    MediaPlayerInterface* m_player;
    int m_playerType = 0;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_rescan{false};
    std::atomic<bool> m_scanning{false};
    std::atomic<int> m_scanCounter{0};
    // Guards the playlist names, their cursor and the failed titles.
    std::mutex m_namesLock;
    wxArrayString m_playlistNames;
    size_t m_playlistCursor = 0;
    wxArrayString m_failedTitles;
};
