#pragma once
// The user's media library as a source node ("My Computer"): a disk node
// whose items come from the library database instead of a folder walk. It
// keeps the rows in step with what it changes: new items get a row, deleted
// items lose theirs, and its albums are those of the database.
//
// Photos, usually the largest table, are read by a ScanDBThread so the view
// opens at once and fills in steps; the top window hears of them every 500
// photos or so and at the end. The scan does not look at the files. Videos and music are read on the caller's
// thread.
//
// It also keeps, for every node, the album covers and genre pictures
// (LibraryServices). Its DeleteAlbumCover is that interface's: it forgets the
// record only, where ZoltNode's also deletes the cover's file.

#include "core/LibraryServices.h"
#include "devices/disk/NodeDisk.h"
#include "devices/disk/ScanThreadSlot.h"

#include <wx/thread.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CIPhoto;
class DBAlbums;
class DBMusicColumns;
class DBTable;
class LibraryDatabase;
struct PictureRecord;

class NodeDB : public NodeDisk, public LibraryServices
{
public:
    // Opens the library at once; a library that cannot be opened has been
    // reported, and the table operations then fail quietly.
    NodeDB();
    // Stops the photo scan before the database closes.
    ~NodeDB() override;

    // The user's copy of the library was made from the template in this run.
    bool IsNewDatabase() const;
    // Whether the import of the library's first start has run to its end.
    bool IsFirstImportDone() const;
    bool RecordFirstImportDone();
    LibraryDatabase* GetDatabase() const { return m_database.get(); }

    // The photo's fields from its row: stored date, size, rating, position,
    // id, title, description and keywords (split on commas and semicolons).
    static void ApplyPictureRecord(CIPhoto& photo, const PictureRecord& record);

    // A row and a registered photo for the file; null when the row exists,
    // the path is not a library path (IsLibraryFilePath), the file cannot be
    // read, or (while keepMinimum) it is under 10240 bytes.
    CIPhoto* AddPhotoFile(const wxString& path, bool keepMinimum);
    // Records a picture the program wrote into an album of the library: a
    // photo the library holds already gets a new thumbnail, another is
    // added. The library's item for it; null when the library did not take it.
    static ContentItem* RecordPictureInAlbum(ZoltNode* library, const wxString& path, const wxString& album);
    // For the import: a row and a registered item of the media type (1, 2 or
    // 3) for a file the library does not hold, its path looked up once;
    // photos under the 10240-byte minimum are left out. The new row's id, or
    // -1 when the library holds the file, cannot read it or left it out (as
    // any path that is not a library path).
    int ImportFile(int mediaType, const wxString& path);
    // For the import: the id of the media type's album (photo album, video
    // album, playlist) of that name, made when missing (created tells).
    bool PrepareImportAlbum(int mediaType, const wxString& name, int& albumId, bool& created);
    // For the import: the row of an imported item into an album by ids.
    bool AddImportedToAlbum(int mediaType, int albumId, int contentId);
    // The library holds a row for the file (a row whose file is gone is
    // dropped on the way and does not count).
    bool HasPhotoFile(const wxString& path);
    // A row and a registered item for the file; false when the node holds
    // the file already (or, for a song, its tags cannot be read).
    bool AddVideoFile(const wxString& path);
    bool AddSongFile(const wxString& path) override;
    // The library holds a row for the file.
    bool HasVideoFile(const wxString& path);
    bool HasSongFile(const wxString& path) override;
    // Drops the rows, and album memberships, of the library's files under
    // folder that are gone from disk (a sub-folder renamed or deleted); the
    // number dropped. Only for a folder that exists: a drive not mounted
    // loses nothing. Any thread.
    int DropGoneFilesUnder(const wxString& folder);
    // The items whose rows went with their files (DropGoneFilesUnder, a
    // photo found missing), out of the node's lists and its album list: the
    // caller makes the views let go of them before they are deleted. GUI
    // thread.
    std::vector<std::unique_ptr<ContentItem>> TakeDroppedItems();
    // Remove the item's row and memberships; the file stays.
    bool DeletePhotoRecord(const wxString& path);
    bool DeleteVideoRecord(const wxString& path);
    bool DeleteSongRecord(const wxString& path);

    // From the photo scan thread, once it touches the node no more.
    void OnPhotoScanEnded(VDThread* thread) { m_photoScan.Release(thread); }

    // Never while the photos are read: the library's own lists are not a scan
    // of the disk.
    bool IsLoading() override;
    // Only the photo list fills on a thread; songs and videos are read at once.
    bool IsListFilling(int mediaType) override;
    bool SupportsPhotoAlbums() override;
    bool SupportsPlaylists() override;
    bool SupportsVideoAlbums() override;
    bool CanCreateAlbums() override;
    bool CanCreatePlaylists() override;
    bool CanSaveTagsToNode(ContentItem* item) override;
    wxString GetDeleteConfirmText() override;

    // A media player's item is registered under its own path, never copied
    // (true); any other node's item is copied in as a disk node takes it,
    // into the user's folders. False for an item without owner.
    bool TransferItem(ContentItem* item) override;

    // Starts the photo scan the first time; the list at once, still filling.
    // Thumbnails are loaded as views ask for them, and reported to sink.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Sends the file to the trash, then drops its row. When the trash refuses
    // the file, nothing changes and the answer is false.
    bool DeletePhoto(const wxString& path) override;
    // The scan does not look at the files: a photo whose file is gone loses
    // its row (and album memberships) when its thumbnail is asked for or its
    // file's existence is.
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;
    bool PhotoFileExists(ContentItem* item) override;
    // A photo's row is read again from its changed file, as an import reads
    // a new one (its rating and albums kept), and the item takes it.
    bool ReadChangedItem(ContentItem* item) override;
    // As a disk node does; then the row takes the file's new size.
    bool SaveImage(JPEGFile* holder, const wxString& path) override;
    // The details come from the row.
    bool ReadPhotoMetadata(ContentItem* item) override;
    // Into the file as a disk node does (whatever that answers), then the row.
    bool WritePhotoMetadata(ContentItem* item) override;

    // The whole table, once; later calls return the list unchanged. Rows
    // whose files are gone are dropped; songs come by album and track.
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    // As DeletePhoto.
    bool DeleteVideo(const wxString& path) override;
    bool DeleteSong(const wxString& path) override;
    // The row only: no side file is written.
    bool WriteVideoInfo(ContentItem* item) override;
    // With intoFile the file's tags first (false when that fails), then the row.
    bool WriteSongInfo(ContentItem* item, bool intoFile) override;

    bool LoadPhotoAlbums() override;
    bool LoadVideoAlbums() override;
    bool LoadPlaylists() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    bool GetNextVideoAlbumName(wxString& name) override;
    bool GetNextPlaylistName(wxString& name) override;
    bool CreatePhotoAlbum(const wxString& name) override;
    bool CreateVideoAlbum(const wxString& name) override;
    bool CreatePlaylist(const wxString& name) override;
    bool DeletePhotoAlbum(const wxString& name) override;
    bool DeleteVideoAlbum(const wxString& name) override;
    bool DeletePlaylist(const wxString& name) override;
    // The album list with the album's members that the media type's list
    // holds; null when the album is unknown or the list was never made.
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    ContentList* SelectVideoAlbum(const wxString& name) override;
    ContentList* SelectPlaylist(const wxString& name) override;
    bool AddToPhotoAlbum(const wxString& name, const wxString& path) override;
    bool AddToVideoAlbum(const wxString& name, const wxString& path) override;
    bool AddToPlaylist(const wxString& name, const wxString& path) override;
    bool RemoveFromPhotoAlbum(const wxString& name, const wxString& path) override;
    bool RemoveFromVideoAlbum(const wxString& name, const wxString& path) override;
    bool RemoveFromPlaylist(const wxString& name, const wxString& path) override;

    // The user's pictures, videos and music folders.
    wxString GetDefaultPhotoFolder() override;
    wxString GetDefaultVideoFolder() override;
    wxString GetDefaultMusicFolder() override;

    bool AddMusicColumn(const MusicColumnRecord& record) override;
    bool BeginMusicColumns(int nodeKind = -1) override;
    bool GetNextMusicColumn(MusicColumnRecord& record) override;
    bool DeleteMusicColumn(const MusicColumnRecord& record) override;

    // The base registration, then the item's row (made when missing) and the
    // item's fields from it; a video's row comes first (StoreBeforeListing).
    // An item whose path is not a library path is refused (false).
    bool RegisterItem(ContentItem* item) override;

    bool GetAlbumCoverPath(const wxString& key, wxString& path) override;
    bool AddAlbumCover(const wxString& key, const wxString& imagePath) override;
    bool DeleteAlbumCover(const wxString& key) override;
    bool GetGenres(wxArrayString& genres) override;
    wxString GetGenreImagePath(const wxString& genre) override;

private:
    // True, with the row deleted, when the photo's file is gone.
    bool DropPhotoRowIfGone(const ContentItem& photo);
    // Any thread: the item of the media type at path lost its row.
    void NoteDroppedRow(int mediaType, const wxString& path);
    // Registers a new item; a refused one is deleted.
    bool RegisterNewItem(ContentItem* item);
    // The item's row, inserted (without looking its path up when knownNew);
    // the item then holds the row's fields. True when a row was inserted.
    bool InsertItemRow(ContentItem* item, bool knownNew);
    // A video's row, written before the item is listed (unless the list holds
    // it already), which then takes the thumbnail from the item.
    bool StoreBeforeListing(ContentItem* item, bool knownNew);
    // The trash takes the file, then dropRecord the row; nothing changes when
    // the trash refuses.
    bool DeleteToTrash(const wxString& path, bool (NodeDB::*dropRecord)(const wxString&));
    // The list read from table (selected with clause) on its first load;
    // readRow gives a new item per row, null at the end.
    ContentList* LoadTableList(ContentList*& list, int mediaType, DBTable& table, const wxString& clause,
                               const std::function<ContentItem*()>& readRow);
    // nextMemberId reads the next member's row id; false at the end.
    ContentList* SelectAlbumOfKind(int kind, const ContentList* list, const wxString& name,
                                   const std::function<bool(DBAlbums&, int&)>& nextMemberId);
    // change adds or removes the file at path in the named group.
    bool ChangeMembership(bool (DBAlbums::*change)(const wxString&, const wxString&), const wxString& name,
                          const wxString& path);
    bool LoadAlbumNames(int kind);
    bool GetNextAlbumName(wxString& name);
    bool CreateAlbumOfKind(int kind, const wxString& name);
    bool DeleteAlbumOfKind(int kind, const wxString& name);

    std::unique_ptr<LibraryDatabase> m_database;
    // The running album-name listing; none between listings.
    std::unique_ptr<DBAlbums> m_albumNames;
    // The running column listing; none until the first BeginMusicColumns.
    std::unique_ptr<DBMusicColumns> m_musicColumns;
    ScanThreadSlot m_photoScan;
    // The media type and path of each row dropped since TakeDroppedItems.
    wxMutex m_droppedLock;
    std::set<std::pair<int, wxString>> m_droppedRows;
};
