/*
 * Joins the user's photo, video and music lists to the tables of the library database. Loading
 * runs from table to list: photos through a background scan, videos and songs row by row before
 * the call returns. New items go through RegisterItem or ImportFile, which keep row and listed
 * item in step. Rows of vanished files are deleted at once, while their listed items wait in
 * m_droppedRows until TakeDroppedItems detaches them. m_albumList borrows its items from the three
 * lists and has to let go of an item before that item goes. Names of albums and music columns are
 * read through cursors kept between calls, so each reading starts with its Load or Begin method.
 */
#include "library/NodeDB.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DBMusicArt.h"
#include "core/DBMusicColumns.h"
#include "core/DBSystemTable.h"
#include "core/LibraryDatabase.h"
#include "core/MediaFileTypes.h"
#include "core/ProgramFolders.h"
#include "core/TextUtils.h"
#include "core/WriteFailure.h"
#include "library/ScanDBThread.h"
#include "library/DBAlbums.h"
#include "library/DBMusicTable.h"
#include "library/DBPictureTable.h"
#include "library/DBVideoTable.h"
#include "library/TableFiles.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <vector>

namespace {

// Only the video loader uses this constant. RecordPictureInAlbum spells out its own 320, so a
// change here does not reach it.
const int kThumbnailSide = 320;

// Two overloads let ReadMemberId treat a plain picture record and a ContentItem alike.
int IdOf(const PictureRecord& record)
{
    return record.id;
}

int IdOf(const ContentItem& item)
{
    return item.GetId();
}

// The row id of the album's next member; false at the end.
template <class Member>
bool ReadMemberId(DBAlbums& albums, bool (DBAlbums::*next)(Member&), int& id)
{
    // Member is deduced from the method pointer, and a new one is made for each call. At the end
    // of the album id keeps its former value, so only the return value tells.
    Member member;
    if (!(albums.*next)(member))
        return false;
    id = IdOf(member);
    return true;
}

} // namespace

// The kind bits set here also serve BeginMusicColumns, as the key of this node's own columns.
NodeDB::NodeDB() : m_database(std::make_unique<LibraryDatabase>())
{
    m_database->Open();
    AddKindBits(KIND_LIBRARY);
    SetIconName(wxS("icon_pc.png"));
}

NodeDB::~NodeDB()
{
    // The scan and the thumbnail loaders (a video's thumbnail is its row's)
    // read through the database, which goes before the lists do.
    m_photoScan.Stop();
    StopLoaders();
}

bool NodeDB::IsNewDatabase() const
{
    return m_database->IsNewlyCreated();
}

bool NodeDB::IsFirstImportDone() const
{
    DBSystemTable system(m_database->GetConnection());
    return system.IsFirstImportDone();
}

bool NodeDB::RecordFirstImportDone()
{
    DBSystemTable system(m_database->GetConnection());
    return system.SetFirstImportDone();
}

// Copies the row's fields and id but not its path, so the photo must already stand for the same
// file as the record.
void NodeDB::ApplyPictureRecord(CIPhoto& photo, const PictureRecord& record)
{
    photo.SetDateTaken(record.storedDate);
    photo.SetFileSize(record.fileSize);
    photo.SetRating(record.rating);
    photo.SetLatitude(record.latitude);
    photo.SetLongitude(record.longitude);
    photo.SetId(record.id);
    photo.SetTitle(record.title);
    photo.SetDescription(record.description);
    photo.GetKeywords().SetFromString(record.keywords);
}

// --- Photos ---

ContentItem* NodeDB::RecordPictureInAlbum(ZoltNode* library, const wxString& path, const wxString& album)
{
    ContentItem* photo = library->FindPhotoByPath(path);
    if (photo) {
        // The photo is already listed and its file may have new contents, so the thumbnail held is
        // dropped before one is loaded again.
        photo->FreeThumbnail();
        photo->LoadThumbnail(320, 320);
    } else if (auto* database = dynamic_cast<NodeDB*>(library)) {
        // False turns the small-file minimum off: a picture recorded on purpose is taken whatever
        // its size.
        photo = database->AddPhotoFile(path, false);
    }
    // This comes last so that a new picture has its row before the album refers to its path. It is
    // also called when photo is null, as with a library that is not a NodeDB and does not know the
    // path.
    library->AddToPhotoAlbum(album, path);
    return photo;
}

// Goes from row to list: the table makes the record, the record fills the photo, and the photo is
// then listed. Null comes back for a path outside the library, when the table adds no row, or when
// the listing refuses the photo.
CIPhoto* NodeDB::AddPhotoFile(const wxString& path, bool keepMinimum)
{
    if (!IsLibraryFilePath(path))
        return nullptr;
    DBPictureTable pictures(m_database.get());
    pictures.SetSkipSmallFiles(keepMinimum);
    PictureRecord record;
    if (!pictures.AddPicture(path, record))
        return nullptr;
    // The record is the new row: the base registration is all that is left.
    auto* photo = new CIPhoto(record.path);
    ApplyPictureRecord(*photo, record);
    // The qualified call passes by NodeDB::RegisterItem, which would go to the table again for a
    // row just made. A refused photo still belongs to this method, hence the delete.
    if (ZoltNode::RegisterItem(photo))
        return photo;
    delete photo;
    return nullptr;
}

// Returns the id of the new row, or -1 when the file is refused, already known or not stored. The
// order differs by type: photos and videos get their row before they are listed, songs after it,
// because listing is what reads their tags.
int NodeDB::ImportFile(int mediaType, const wxString& path)
{
    if (!IsLibraryFilePath(path))
        return -1;
    ContentItem* item = nullptr;
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        // Pictures under the 10240-byte minimum are icons and thumbnails.
        item = AddPhotoFile(path, true);
        return item ? item->GetId() : -1;
    case ContentItem::MEDIA_VIDEO:
        if (HasVideoFile(path))
            return -1;
        item = new CIVideo(path);
        // True is right here because HasVideoFile has just found no row, which saves a second
        // lookup. The insert also sets the id returned further down.
        StoreBeforeListing(item, true);
        break;
    case ContentItem::MEDIA_MUSIC:
        // Looked up before its tags are read.
        if (HasSongFile(path))
            return -1;
        item = new CISong(path);
        break;
    default:
        return -1;
    }
    if (!ZoltNode::RegisterItem(item)) {
        delete item;
        return -1;
    }
    // The video's row was written before the listing, so going on to InsertItemRow would store it
    // twice.
    if (mediaType == ContentItem::MEDIA_VIDEO)
        return item->GetId();
    return InsertItemRow(item, true) ? item->GetId() : -1;
}

// Takes over the item: it ends up listed or deleted, so callers may pass a fresh one and forget
// it.
bool NodeDB::RegisterNewItem(ContentItem* item)
{
    if (RegisterItem(item))
        return true;
    delete item;
    return false;
}

bool NodeDB::AddVideoFile(const wxString& path)
{
    return RegisterNewItem(new CIVideo(path));
}

bool NodeDB::AddSongFile(const wxString& path)
{
    return RegisterNewItem(new CISong(path));
}

bool NodeDB::HasPhotoFile(const wxString& path)
{
    DBPictureTable pictures(m_database.get());
    PictureRecord record;
    // A row marked as removed counts as no photo, although the path is still in the table.
    return pictures.GetPictureByPath(path, record) && !record.removed;
}

bool NodeDB::HasVideoFile(const wxString& path)
{
    DBVideoTable videos(m_database.get());
    // Without the whole row only the id is copied into the scratch item. The check thus stays a
    // plain lookup and does not drop the row of a vanished file, as a whole-row read would.
    CIVideo scratch;
    return videos.GetVideoByPath(path, &scratch, false);
}

bool NodeDB::HasSongFile(const wxString& path)
{
    DBMusicTable songs(m_database.get());
    CISong scratch;
    return songs.GetSongByPath(path, &scratch, false);
}

// The album list borrows its items, one of which may be the deleted one's:
// each record delete empties it first.

int NodeDB::DropGoneFilesUnder(const wxString& folder)
{
    // With the folder itself missing, as on a drive that is not mounted, every file below it would
    // look gone and all its rows would be deleted.
    if (folder.empty() || !wxDirExists(folder))
        return 0;
    // The closing slash keeps sibling folders out: "/pics" becomes "/pics/", which matches
    // "/pics/a.jpg" but not "/pics2/a.jpg".
    const wxString prefix = folder.EndsWith(wxS("/")) ? folder : folder + wxS("/");
    DBPictureTable pictures(m_database.get());
    DBVideoTable videos(m_database.get());
    DBMusicTable songs(m_database.get());
    // One entry per table lets a single loop serve all three. The entries hold references to the
    // tables above, and the column names are constants, since SQL cannot bind an identifier as a
    // parameter.
    const struct
    {
        int mediaType;
        DBTable& table;
        const wchar_t* column;
        std::function<bool(const wxString&)> drop;
    } kinds[] = {
        {ContentItem::MEDIA_PHOTO, pictures, L"PictureFilePath",
         [&](const wxString& path) { return pictures.DeletePictureByPath(path); }},
        {ContentItem::MEDIA_VIDEO, videos, L"VideoFilePath",
         [&](const wxString& path) { return videos.DeleteVideoByPath(path); }},
        {ContentItem::MEDIA_MUSIC, songs, L"SongFilePath",
         [&](const wxString& path) { return songs.DeleteSongByPath(path); }},
    };
    int dropped = 0;
    for (const auto& kind : kinds) {
        // Read whole before any row goes.
        std::vector<wxString> gone;
        const wxString column(kind.column);
        // Comparing the first characters takes the folder name literally, where LIKE would read
        // "%" and "_" in it as wildcards. For "/pics/" the bound values are 6 and "/pics/". A
        // failed query skips this table and the others are still checked.
        if (!kind.table.Query(wxS("SELECT ") + column + wxS(" FROM ") + kind.table.GetTableName() +
                                  wxS(" WHERE substr(") + column + wxS(", 1, ?) = ?"),
                              {static_cast<int>(prefix.length()), prefix}))
            continue;
        while (wxSQLite3ResultSet* row = kind.table.NextRow()) {
            const wxString path = row->GetAsString(0);
            if (!wxFileExists(path))
                gone.push_back(path);
        }
        for (const wxString& path : gone) {
            // A row that could not be deleted is neither counted nor noted, so its item stays in
            // the list.
            if (!kind.drop(path))
                continue;
            NoteDroppedRow(kind.mediaType, path);
            ++dropped;
        }
    }
    return dropped;
}

// Only leaves a note and touches no list, so code that finds a file gone while a list is in use
// can call it. As the notes are a set, a path noted twice for one type is kept once.
void NodeDB::NoteDroppedRow(int mediaType, const wxString& path)
{
    wxMutexLocker lock(m_droppedLock);
    m_droppedRows.emplace(mediaType, path);
}

// Turns the notes into items taken out of their lists, which the caller then owns. Views that
// still point to these items must let go of them before the result is destroyed.
std::vector<std::unique_ptr<ContentItem>> NodeDB::TakeDroppedItems()
{
    std::set<std::pair<int, wxString>> rows;
    {
        wxMutexLocker lock(m_droppedLock);
        // Swapping empties the shared set in one step, so the lock is not held during the list
        // work. Rows noted from here on wait for the next call.
        rows.swap(m_droppedRows);
    }
    std::vector<std::unique_ptr<ContentItem>> items;
    for (const auto& [mediaType, path] : rows) {
        ContentList* list = GetContentList(mediaType);
        ContentItem* item = list ? list->FindByPath(path) : nullptr;
        // The row's file may never have been listed, or its list not loaded. Such a note is used
        // up without giving an item.
        if (!item)
            continue;
        // Out of the album list that borrows it, then out of its own.
        m_albumList->Remove(item);
        // Only a detached item may be wrapped in a unique_ptr. One the list did not release is
        // still the list's to delete.
        if (list->Detach(item))
            items.emplace_back(item);
    }
    return items;
}

bool NodeDB::DeletePhotoRecord(const wxString& path)
{
    m_albumList->Clear();
    DBPictureTable pictures(m_database.get());
    return pictures.DeletePictureByPath(path);
}

bool NodeDB::DeleteVideoRecord(const wxString& path)
{
    m_albumList->Clear();
    DBVideoTable videos(m_database.get());
    return videos.DeleteVideoByPath(path);
}

bool NodeDB::DeleteSongRecord(const wxString& path)
{
    m_albumList->Clear();
    DBMusicTable songs(m_database.get());
    return songs.DeleteSongByPath(path);
}

bool NodeDB::IsLoading()
{
    return false;
}

// Only photos are filled in the background. LoadVideos and LoadMusic have read all their rows by
// the time they return.
bool NodeDB::IsListFilling(int mediaType)
{
    return mediaType == ContentItem::MEDIA_PHOTO && m_photoScan.IsRunning();
}

bool NodeDB::SupportsPhotoAlbums()
{
    return true;
}

bool NodeDB::SupportsPlaylists()
{
    return true;
}

bool NodeDB::SupportsVideoAlbums()
{
    return true;
}

bool NodeDB::CanCreateAlbums()
{
    return true;
}

bool NodeDB::CanCreatePlaylists()
{
    return true;
}

bool NodeDB::CanSaveTagsToNode(ContentItem*)
{
    return true;
}

// The %d is left in the text for the caller to fill with the number of items.
wxString NodeDB::GetDeleteConfirmText()
{
    return _("Are you sure you want to send %d selected item(s) to the Recycle Bin?");
}

bool NodeDB::TransferItem(ContentItem* item)
{
    // The owner's kind decides how the item is transferred, so an item without an owner is turned
    // down.
    ZoltNode* source = item ? item->GetOwner() : nullptr;
    if (!source)
        return false;
    if (!(source->GetKindBits() & KIND_MEDIA_PLAYER))
        return NodeDisk::TransferItem(item);
    // A player's song is already a file of the user's: the library points at it.
    if (ContentItem* added = AddItemCopy(item, wxString()))
        AddItemToAlbum(added);
    return true;
}

ContentList* NodeDB::LoadPhotos(wxEvtHandler* sink)
{
    if (!PrepareContentList(m_photoList))
        return m_photoList;
    m_albumList->SetSink(sink);
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    m_photoList->Clear();
    if (m_photoScan.IsRunning())
        return m_photoList;
    // The scan fills the list after this method has returned, so the caller gets a list that may
    // still be empty. IsListFilling tells whether more is to come.
    m_photoScan.Start(new ScanDBThread(m_photoList, this, m_database.get()));
    // No loader yet: one started now would find the list empty or already
    // filling, depending on the scan, and in the latter case load the first
    // 700 thumbnails for no view. The views start it for what they show.
    m_photoList->SetSink(sink);
    return m_photoList;
}

// Tries the stored picture first for videos, then the file itself. Only when both fail is a photo
// checked for a missing file.
bool NodeDB::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item)
{
    // A stored video's thumbnail is its row's, as it was stored.
    if (item && item->GetMediaType() == ContentItem::MEDIA_VIDEO) {
        DBVideoTable videos(m_database.get());
        if (videos.LoadThumbnail(item->GetPath(), image))
            return true;
    }
    // Also reached by a video whose row has no usable thumbnail, which is then made from its file.
    if (NodeDisk::LoadThumbnail(image, path, size, item))
        return true;
    // A failed load may just mean an unreadable picture. The row goes only if the file is really
    // missing.
    if (item && item->GetMediaType() == ContentItem::MEDIA_PHOTO)
        DropPhotoRowIfGone(*item);
    return false;
}

bool NodeDB::SaveImage(JPEGFile* holder, const wxString& path)
{
    if (!NodeDisk::SaveImage(holder, path))
        return false;
    DBPictureTable pictures(m_database.get());
    PictureRecord record;
    // A file without a live row is saved all the same: the result speaks of the file alone, not of
    // the row.
    if (pictures.GetPictureByPath(path, record) && !record.removed)
        pictures.UpdatePicture(record);
    return true;
}

bool NodeDB::ReadChangedItem(ContentItem* item)
{
    if (!NodeDisk::ReadChangedItem(item))
        return false;
    auto* photo = dynamic_cast<CIPhoto*>(item);
    DBPictureTable pictures(m_database.get());
    PictureRecord record;
    // The tests run from left to right, so a video or song stops at the null photo before its path
    // is asked for. The photo takes the new values only if the reread worked; otherwise it keeps
    // what the disk read gave it.
    if (photo && pictures.GetPictureByPath(photo->GetPath(), record) && !record.removed &&
        pictures.RereadPicture(record))
        ApplyPictureRecord(*photo, record);
    return true;
}

// More than a question: when the file is gone, asking also deletes the photo's row and notes it
// for TakeDroppedItems.
bool NodeDB::PhotoFileExists(ContentItem* item)
{
    return item && !DropPhotoRowIfGone(*item);
}

// The result says whether the file is gone, not whether a row was deleted.
bool NodeDB::DropPhotoRowIfGone(const ContentItem& photo)
{
    if (LibraryFileExists(photo.GetPath()))
        return false;
    // An id of -1 means the photo has no row, so there is nothing to delete or note.
    if (photo.GetId() != -1) {
        PictureRecord record;
        record.id = photo.GetId();
        DBPictureTable pictures(m_database.get());
        if (pictures.DeletePictureById(record))
            NoteDroppedRow(ContentItem::MEDIA_PHOTO, photo.GetPath());
    }
    return true;
}

// False has two meanings: the file is still in place, or it is in the trash but its row was not
// deleted. Only the first is reported through NoteRemovalFailure.
bool NodeDB::DeleteToTrash(const wxString& path, bool (NodeDB::*dropRecord)(const wxString&))
{
    // A file the trash refuses stays, and so does its row: it is never
    // deleted for good in its place.
    if (!MoveToRecycleBin(path)) {
        NoteRemovalFailure(path);
        return false;
    }
    return (this->*dropRecord)(path);
}

bool NodeDB::DeletePhoto(const wxString& path)
{
    return DeleteToTrash(path, &NodeDB::DeletePhotoRecord);
}

// Nothing is read here, since a library photo has its fields from its row through
// ApplyPictureRecord.
bool NodeDB::ReadPhotoMetadata(ContentItem*)
{
    return true;
}

bool NodeDB::WritePhotoMetadata(ContentItem* item)
{
    auto* photo = dynamic_cast<CIPhoto*>(item);
    if (!photo)
        return false;
    // A JPEG that refuses the fields is a failed save, and its row keeps
    // what the file holds; other pictures keep their fields in the row alone.
    if (GetPhotoFileType(photo->GetPath()) == wxBITMAP_TYPE_JPEG && !NodeDisk::WritePhotoMetadata(item))
        return false;
    DBPictureTable pictures(m_database.get());
    PictureRecord record(*photo);
    return pictures.UpdatePicture(record);
}

// --- Videos and music ---

ContentList* NodeDB::LoadTableList(ContentList*& list, int mediaType, DBTable& table, const wxString& clause,
                                   const std::function<ContentItem*()>& readRow)
{
    // When no load is called for, the list is returned as it stands and the table is not queried.
    if (!PrepareContentList(list))
        return list;
    list->SetMediaType(mediaType);
    list->Clear();
    // A failed query gives an empty list, not null.
    if (!table.Select(clause))
        return list;
    // Each item belongs to this loop until it is appended or deleted, and null ends the rows. Of
    // three rows with one file gone, two items are listed and the third is deleted.
    while (ContentItem* item = readRow()) {
        // An empty path: the file was gone and the row has been dropped.
        if (item->GetPath().empty())
            delete item;
        else
            list->Append(item, true);
    }
    return list;
}

ContentList* NodeDB::LoadVideos(wxEvtHandler* sink)
{
    // Tested here as well as in LoadTableList, so that a list needing no load leaves before the
    // loader is started again.
    if (!PrepareContentList(m_videoList))
        return m_videoList;
    DBVideoTable videos(m_database.get());
    // The lambda steps through the query that LoadTableList runs on this same table object, so
    // both must be given the same one.
    LoadTableList(m_videoList, ContentItem::MEDIA_VIDEO, videos, wxString(),
                  [&videos]() -> ContentItem* { return videos.ReadVideo(nullptr, true); });
    // The rows came without their thumbnails: the loader reads them as the views ask.
    m_videoList->StartLoader(kThumbnailSide, kThumbnailSide, sink);
    return m_videoList;
}

// The sort order keeps an album's songs together and in track order.
ContentList* NodeDB::LoadMusic(wxEvtHandler*)
{
    DBMusicTable songs(m_database.get());
    return LoadTableList(m_musicList, ContentItem::MEDIA_MUSIC, songs, wxS("ORDER BY Album, Track"),
                         [&songs]() -> ContentItem* { return songs.ReadSong(nullptr, true); });
}

bool NodeDB::DeleteVideo(const wxString& path)
{
    return DeleteToTrash(path, &NodeDB::DeleteVideoRecord);
}

bool NodeDB::DeleteSong(const wxString& path)
{
    return DeleteToTrash(path, &NodeDB::DeleteSongRecord);
}

bool NodeDB::WriteVideoInfo(ContentItem* item)
{
    auto* video = dynamic_cast<CIVideo*>(item);
    if (!video)
        return false;
    DBVideoTable videos(m_database.get());
    return videos.UpdateVideo(video);
}

// With intoFile the tags are written first, and a file that refuses them leaves the row unchanged,
// so the two do not drift apart. Without it only the row changes.
bool NodeDB::WriteSongInfo(ContentItem* item, bool intoFile)
{
    auto* song = dynamic_cast<CISong*>(item);
    if (!song)
        return false;
    if (intoFile && !NodeDisk::WriteSongInfo(item, true))
        return false;
    DBMusicTable songs(m_database.get());
    return songs.UpdateSong(song);
}

// --- Albums, video albums and playlists ---

bool NodeDB::LoadAlbumNames(int kind)
{
    // The three album kinds share this one cursor: loading another kind ends the reading in
    // progress, so finish one before starting the next.
    m_albumNames = std::make_unique<DBAlbums>(m_database.get());
    m_albumNames->SetKind(kind);
    return m_albumNames->LoadAlbumNames(true);
}

bool NodeDB::GetNextAlbumName(wxString& name)
{
    if (!m_albumNames)
        return false;
    AlbumRecord record;
    if (m_albumNames->GetNextAlbum(record)) {
        name = record.name;
        return true;
    }
    // Releasing the cursor at the end makes further calls return false until names are loaded
    // again.
    m_albumNames.reset();
    return false;
}

// Works through a DBAlbums of its own, so the cursor in m_albumNames keeps its kind and place.
bool NodeDB::CreateAlbumOfKind(int kind, const wxString& name)
{
    DBAlbums albums(m_database.get());
    albums.SetKind(kind);
    return albums.CreateAlbum(name);
}

bool NodeDB::DeleteAlbumOfKind(int kind, const wxString& name)
{
    DBAlbums albums(m_database.get());
    albums.SetKind(kind);
    return albums.DeleteAlbum(name);
}

bool NodeDB::LoadPhotoAlbums()
{
    return LoadAlbumNames(DBAlbums::KindPhoto);
}

bool NodeDB::LoadVideoAlbums()
{
    return LoadAlbumNames(DBAlbums::KindVideo);
}

bool NodeDB::LoadPlaylists()
{
    return LoadAlbumNames(DBAlbums::KindPlaylist);
}

// Reads the shared cursor without checking its kind: after LoadPlaylists it would return playlist
// names.
bool NodeDB::GetNextPhotoAlbumName(wxString& name)
{
    return GetNextAlbumName(name);
}

bool NodeDB::GetNextVideoAlbumName(wxString& name)
{
    return GetNextAlbumName(name);
}

bool NodeDB::GetNextPlaylistName(wxString& name)
{
    return GetNextAlbumName(name);
}

bool NodeDB::CreatePhotoAlbum(const wxString& name)
{
    return CreateAlbumOfKind(DBAlbums::KindPhoto, name);
}

bool NodeDB::CreateVideoAlbum(const wxString& name)
{
    return CreateAlbumOfKind(DBAlbums::KindVideo, name);
}

bool NodeDB::CreatePlaylist(const wxString& name)
{
    return CreateAlbumOfKind(DBAlbums::KindPlaylist, name);
}

bool NodeDB::DeletePhotoAlbum(const wxString& name)
{
    return DeleteAlbumOfKind(DBAlbums::KindPhoto, name);
}

bool NodeDB::DeleteVideoAlbum(const wxString& name)
{
    return DeleteAlbumOfKind(DBAlbums::KindVideo, name);
}

bool NodeDB::DeletePlaylist(const wxString& name)
{
    return DeleteAlbumOfKind(DBAlbums::KindPlaylist, name);
}

// Fills the one shared m_albumList, so a list returned earlier changes its contents with the next
// selection of any kind.
ContentList* NodeDB::SelectAlbumOfKind(int kind, const ContentList* list, const wxString& name,
                                       const std::function<bool(DBAlbums&, int&)>& nextMemberId)
{
    if (!list)
        return nullptr;
    DBAlbums albums(m_database.get());
    albums.SetKind(kind);
    // Leaving before the Clear keeps the previous selection when the album cannot be read.
    if (!albums.SelectAlbumMembers(name))
        return nullptr;
    m_albumList->Clear();
    // The items belong to the photo, video or music list. If this list owned them too, they would
    // be deleted twice.
    m_albumList->SetOwnsItems(false);
    int id = -1;
    // The album gives row ids, which are matched against the loaded list. With members 4, 9 and 12
    // and a list holding 4 and 12, two items are shown.
    while (nextMemberId(albums, id)) {
        // Members the list does not hold (yet) are left out.
        if (ContentItem* item = list->FindById(id))
            m_albumList->Add(item, true);
    }
    m_albumList->SetName(name);
    return m_albumList;
}

// Looks members up in m_photoList, so LoadPhotos must come first. While its scan runs, the album
// can come out short and needs selecting again afterwards.
ContentList* NodeDB::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumOfKind(DBAlbums::KindPhoto, m_photoList, name, [](DBAlbums& albums, int& id) {
        return ReadMemberId(albums, &DBAlbums::GetNextPhotoMember, id);
    });
}

ContentList* NodeDB::SelectVideoAlbum(const wxString& name)
{
    return SelectAlbumOfKind(DBAlbums::KindVideo, m_videoList, name, [](DBAlbums& albums, int& id) {
        return ReadMemberId(albums, &DBAlbums::GetNextVideoMember, id);
    });
}

ContentList* NodeDB::SelectPlaylist(const wxString& name)
{
    return SelectAlbumOfKind(DBAlbums::KindPlaylist, m_musicList, name, [](DBAlbums& albums, int& id) {
        return ReadMemberId(albums, &DBAlbums::GetNextSongMember, id);
    });
}

// Callers pass name then path, but the DBAlbums methods take path then name. Both are strings, so
// the compiler would not notice a swap.
bool NodeDB::ChangeMembership(bool (DBAlbums::*change)(const wxString&, const wxString&), const wxString& name,
                              const wxString& path)
{
    DBAlbums albums(m_database.get());
    return (albums.*change)(path, name);
}

bool NodeDB::AddToPhotoAlbum(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::AddToPhotoAlbum, name, path);
}

bool NodeDB::AddToVideoAlbum(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::AddToVideoAlbum, name, path);
}

bool NodeDB::AddToPlaylist(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::AddToPlaylist, name, path);
}

bool NodeDB::RemoveFromPhotoAlbum(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::RemoveFromPhotoAlbum, name, path);
}

bool NodeDB::RemoveFromVideoAlbum(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::RemoveFromVideoAlbum, name, path);
}

bool NodeDB::RemoveFromPlaylist(const wxString& name, const wxString& path)
{
    return ChangeMembership(&DBAlbums::RemoveFromPlaylist, name, path);
}

// --- Folders ---

wxString NodeDB::GetDefaultPhotoFolder()
{
    return GetMyPicturesFolder();
}

wxString NodeDB::GetDefaultVideoFolder()
{
    return GetMyVideosFolder();
}

wxString NodeDB::GetDefaultMusicFolder()
{
    return GetMyMusicFolder();
}

// --- Music view columns ---

bool NodeDB::AddMusicColumn(const MusicColumnRecord& record)
{
    DBMusicColumns columns(m_database.get());
    return columns.SaveColumn(record);
}

bool NodeDB::BeginMusicColumns(int nodeKind)
{
    // -1 stands for this node's own columns.
    if (nodeKind == -1)
        nodeKind = static_cast<int>(GetKindBits());
    // The cursor stays open for GetNextMusicColumn and DeleteMusicColumn, both of which return
    // false until this method has been called.
    m_musicColumns = std::make_unique<DBMusicColumns>(m_database.get());
    return m_musicColumns->SelectColumns(nodeKind);
}

bool NodeDB::GetNextMusicColumn(MusicColumnRecord& record)
{
    return m_musicColumns && m_musicColumns->GetNextColumn(record);
}

bool NodeDB::DeleteMusicColumn(const MusicColumnRecord& record)
{
    return m_musicColumns && m_musicColumns->DeleteColumn(record);
}

// --- Registration ---

bool NodeDB::RegisterItem(ContentItem* item)
{
    // A row by any other path would name no file: it is never made.
    if (!IsLibraryFilePath(item->GetPath()))
        return false;
    // Videos are stored before they are listed, the other types after. On false the item is still
    // the caller's to delete.
    const bool video = item->GetMediaType() == ContentItem::MEDIA_VIDEO;
    if (video)
        StoreBeforeListing(item, false);
    if (!ZoltNode::RegisterItem(item))
        return false;
    // The result is not needed: false can also mean that a row existed already and has filled the
    // item.
    if (!video)
        InsertItemRow(item, false);
    return true;
}

bool NodeDB::StoreBeforeListing(ContentItem* item, bool knownNew)
{
    // No other thread sees the item yet, so its thumbnail may go here: once
    // the row holds it, the listed item holds none until a view loads it.
    item->SetOwner(this);
    // An item that is already listed gets no second row. The registration that follows is left to
    // refuse it.
    if (FindMatchingItem(item))
        return false;
    const bool inserted = InsertItemRow(item, knownNew);
    auto* video = dynamic_cast<CIVideo*>(item);
    // If the item got no row, it keeps the thumbnail it has.
    if (video && video->AreDetailsFromRow())
        video->FreeThumbnail();
    return inserted;
}

// With knownNew the lookup is skipped and a row is simply inserted, so the caller must have
// checked the path. True means a new row; false covers both a row already there and a failure.
bool NodeDB::InsertItemRow(ContentItem* item, bool knownNew)
{
    // Either way the item ends holding its row: the new one it was written
    // to, or the one found (which then fills it).
    const wxString path = item->GetPath();
    if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
        DBPictureTable pictures(m_database.get());
        PictureRecord record;
        record.path = path;
        const bool inserted = knownNew ? pictures.InsertPicture(record) : pictures.AddPicture(path, record);
        // AddPicture can return false and still have found a row, which the id shows. The values
        // of a row marked as removed are not brought back.
        if (inserted || (record.id != -1 && !record.removed))
            ApplyPictureRecord(*photo, record);
        return inserted;
    }
    if (auto* video = dynamic_cast<CIVideo*>(item)) {
        // The details are loaded before the insert, so that the new row contains them.
        video->LoadDetails();
        DBVideoTable videos(m_database.get());
        return knownNew ? videos.InsertVideo(video) : videos.AddVideo(path, video);
    }
    if (auto* song = dynamic_cast<CISong*>(item)) {
        // The base registration has read the song's tags.
        DBMusicTable songs(m_database.get());
        return knownNew ? songs.InsertSong(song) : songs.AddSong(path, song);
    }
    return false;
}

bool NodeDB::PrepareImportAlbum(int mediaType, const wxString& name, int& albumId, bool& created)
{
    DBAlbums albums(m_database.get());
    // The media type is used directly as the album kind, so the numbers of ContentItem's media
    // types and DBAlbums' kinds must agree.
    albums.SetKind(mediaType);
    created = albums.CreateAlbum(name);
    AlbumRecord record;
    // The album is looked up whether or not it was just created, so an import into an existing
    // album gets its id too, with created false.
    if (!albums.FindAlbum(name, record))
        return false;
    albumId = record.id;
    return true;
}

// Takes the album id from PrepareImportAlbum and the row id from ImportFile. The -1 of a failed
// import is not filtered here, so the caller has to skip it.
bool NodeDB::AddImportedToAlbum(int mediaType, int albumId, int contentId)
{
    DBAlbums albums(m_database.get());
    albums.SetKind(mediaType);
    return albums.AddMemberById(albumId, contentId);
}

// --- Album covers and genre pictures, for every node ---

bool NodeDB::GetAlbumCoverPath(const wxString& key, wxString& path)
{
    // Cleared first, so that no path from an earlier call survives a failed lookup.
    path.clear();
    if (key.empty())
        return false;
    DBMusicAlbumCovers covers(m_database.get());
    return covers.FindImage(key, path);
}

bool NodeDB::AddAlbumCover(const wxString& key, const wxString& imagePath)
{
    DBMusicAlbumCovers covers(m_database.get());
    return covers.AddImage(key, imagePath);
}

bool NodeDB::DeleteAlbumCover(const wxString& key)
{
    DBMusicAlbumCovers covers(m_database.get());
    return covers.DeleteImage(key);
}

// Adds to the array without emptying it and leaves out blank genres. True with nothing added means
// that the songs name no genre; false means the query failed.
bool NodeDB::GetGenres(wxArrayString& genres)
{
    DBMusicTable songs(m_database.get());
    if (!songs.QueryGenres())
        return false;
    wxString genre;
    while (songs.GetNextGenre(genre)) {
        if (!genre.empty())
            genres.Add(genre);
    }
    return true;
}

wxString NodeDB::GetGenreImagePath(const wxString& genre)
{
    DBMusicGenre pictures(m_database.get());
    wxString path;
    if (pictures.FindImage(genre, path) && !path.empty())
        return path;
    // With no stored picture the result is a bare file name made from the genre, not a full path:
    // "Rock" is lowered to "rock" before characters unfit for a file name are dealt with.
    return MakeValidFileName(genre.Lower());
}
