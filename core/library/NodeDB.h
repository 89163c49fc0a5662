#pragma once
// The user's media library as a source node ("My Computer"): a disk node
// whose items come from the library database instead of a folder walk. It
// keeps the rows in step with what it changes: new items get a row, deleted
// items lose theirs, and its albums are those of the database.
//
// Photos, usually the largest table, are read by a ScanDBThread so the view
// opens at once and fills in steps; the top window hears of them every 500
// photos or so and at the end.

#include "devices/disk/NodeDisk.h"
#include "devices/disk/ScanThreadSlot.h"

#include <memory>

class CIPhoto;
class DBAlbums;
class DBMusicColumns;
class LibraryDatabase;
struct PictureRecord;

class NodeDB : public NodeDisk
{
public:
    // Opens the library at once; a library that cannot be opened has been
    // reported, and the table operations then fail quietly.
    NodeDB();
    // Stops the photo scan before the database closes.
    ~NodeDB() override;

    // The user's copy of the library was made from the template in this run.
    bool IsNewDatabase() const;
    LibraryDatabase* GetDatabase() const { return m_database.get(); }

    // The photo's fields from its row: stored date, size, rating, position,
    // id, title, description and keywords (split on commas and semicolons).
    static void ApplyPictureRecord(CIPhoto& photo, const PictureRecord& record);

    // A row and a registered photo for the file; null when the row exists,
    // the file cannot be read, or (while keepMinimum) it is under 10240 bytes.
    CIPhoto* AddPhotoFile(const wxString& path, bool keepMinimum);
    // The library holds a row for the file (a row whose file is gone is
    // dropped on the way and does not count).
    bool HasPhotoFile(const wxString& path);
    // Removes the photo's row and memberships; the file stays.
    bool DeletePhotoRecord(const wxString& path);

    // From the photo scan thread, once it touches the node no more.
    void OnPhotoScanEnded(VDThread* thread) { m_photoScan.Release(thread); }

    // Never while the photos are read: the library's own lists are not a scan
    // of the disk.
    bool IsLoading() override;
    bool SupportsPhotoAlbums() override;
    bool SupportsPlaylists() override;
    bool SupportsVideoAlbums() override;
    bool CanCreateAlbums() override;
    bool CanCreatePlaylists() override;
    bool CanSaveTagsToNode(ContentItem* item) override;
    wxString GetDeleteConfirmText() override;

    // Starts the photo scan the first time; the list at once, still filling.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Sends the file to the trash, then drops its row. When the trash refuses
    // the file, nothing changes and the answer is false.
    bool DeletePhoto(const wxString& path) override;
    // The details come from the row.
    bool ReadPhotoMetadata(ContentItem* item) override;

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
    // The album list with the album's photos that the photo list holds;
    // null when the album is unknown.
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    bool AddToPhotoAlbum(const wxString& name, const wxString& path) override;
    bool RemoveFromPhotoAlbum(const wxString& name, const wxString& path) override;

    // The user's pictures, videos and music folders.
    wxString GetDefaultPhotoFolder() override;
    wxString GetDefaultVideoFolder() override;
    wxString GetDefaultMusicFolder() override;

    bool AddMusicColumn(const MusicColumnRecord& record) override;
    bool BeginMusicColumns(int nodeKind = -1) override;
    bool GetNextMusicColumn(MusicColumnRecord& record) override;
    bool DeleteMusicColumn(const MusicColumnRecord& record) override;

    // The base registration, then the item's row (made when missing) and the
    // item's fields from it.
    bool RegisterItem(ContentItem* item) override;

private:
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
};
