/*
 * Serves the library's photos, albums, playlists and music columns by turning node operations into
 * calls on table objects over one shared database. Most operations make a table object for a
 * single call; the album-name and column listings keep theirs in members, because their Begin or
 * Load call must come before the GetNext calls that step through it. Photos reach the photo list
 * through a background scan or through registration, which also copies the row's fields into the
 * item. Selecting an album matches its database members against that photo list, so it shows just
 * what the list holds by then.
 */
#include "core/library/NodeDB.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/DBMusicColumns.h"
#include "core/LibraryDatabase.h"
#include "core/ProgramFolders.h"
#include "core/library/ScanDBThread.h"
#include "core/tables/DBAlbums.h"
#include "core/tables/DBPictureTable.h"

#include <wx/intl.h>

namespace {

const int kThumbnailSide = 320;

} // namespace

NodeDB::NodeDB() : m_database(std::make_unique<LibraryDatabase>())
{
    m_database->Open();
    // Bits are added to those the base classes set, and BeginMusicColumns uses the sum as its
    // default key.
    AddKindBits(KIND_LIBRARY);
    SetIconName(wxS("icon_pc.png"));
}

// This body runs before members and base parts are destroyed, so the database and the lists still
// exist while the scan is being stopped.
NodeDB::~NodeDB()
{
    // The scan reads through the database.
    m_photoScan.Stop();
}

bool NodeDB::IsNewDatabase() const
{
    return m_database->IsNewlyCreated();
}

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
    photo.GetKeywords().SetFromString(record.keywords, wxS(",;"));
}

// --- Photos ---

CIPhoto* NodeDB::AddPhotoFile(const wxString& path, bool keepMinimum)
{
    DBPictureTable pictures(m_database.get());
    pictures.SetSkipSmallFiles(keepMinimum);
    PictureRecord record;
    if (!pictures.AddPicture(path, record))
        return nullptr;
    // The item takes the path from the record, so it agrees with the row just made.
    auto* photo = new CIPhoto(record.path);
    if (RegisterItem(photo))
        return photo;
    // A refused item still belongs to the caller, so it is deleted here.
    delete photo;
    return nullptr;
}

bool NodeDB::HasPhotoFile(const wxString& path)
{
    DBPictureTable pictures(m_database.get());
    PictureRecord record;
    // A row can be found and still not count: it is marked removed when its file is gone.
    return pictures.GetPictureByPath(path, record) && !record.removed;
}

bool NodeDB::DeletePhotoRecord(const wxString& path)
{
    // The album list borrows its items, one of which may be the photo's.
    m_albumList->Clear();
    // Only the row goes here; the item itself stays in the photo list.
    DBPictureTable pictures(m_database.get());
    return pictures.DeletePictureByPath(path);
}

bool NodeDB::IsLoading()
{
    return false;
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

wxString NodeDB::GetDeleteConfirmText()
{
    return _("Are you sure you want to send %d selected item(s) to the Recycle Bin?");
}

ContentList* NodeDB::LoadPhotos(wxEvtHandler* sink)
{
    if (!PrepareContentList(m_photoList))
        return m_photoList;
    m_albumList->SetSink(sink);
    // PrepareContentList answers true only while the media type is 0, so setting it here makes
    // later calls return the same list instead of scanning again.
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    m_photoList->Clear();
    if (m_photoScan.IsRunning())
        return m_photoList;
    m_photoScan.Start(new ScanDBThread(m_photoList, this, m_database.get()));
    m_photoList->StartLoader(kThumbnailSide, kThumbnailSide, sink);
    return m_photoList;
}

bool NodeDB::DeletePhoto(const wxString& path)
{
    // A file the trash refuses stays, and so does its row: it is never
    // deleted for good in its place.
    if (!MoveToRecycleBin(path))
        return false;
    // The file is already in the trash at this point, so false from here means the row was not
    // deleted.
    return DeletePhotoRecord(path);
}

bool NodeDB::ReadPhotoMetadata(ContentItem*)
{
    return true;
}

// --- Albums, video albums and playlists ---

bool NodeDB::LoadAlbumNames(int kind)
{
    // Photo albums, video albums and playlists share this one listing, and a new one replaces a
    // listing still running. After LoadPhotoAlbums and then LoadVideoAlbums, GetNextPhotoAlbumName
    // would give video album names, so finish one listing before starting the next.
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
    // Once the names run out, further calls answer false until another listing is loaded; name
    // keeps its last value.
    m_albumNames.reset();
    return false;
}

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

ContentList* NodeDB::SelectPhotoAlbum(const wxString& name)
{
    if (!m_photoList)
        return nullptr;
    DBAlbums albums(m_database.get());
    albums.SetKind(DBAlbums::KindPhoto);
    // Tested before the album list is cleared, so an unknown name leaves the album shown so far
    // intact.
    if (!albums.SelectAlbumMembers(name))
        return nullptr;
    m_albumList->Clear();
    m_albumList->SetOwnsItems(false);
    PictureRecord member;
    while (albums.GetNextPhotoMember(member)) {
        // Members without an item in the photo list are skipped: with members 4, 9 and 12 and only
        // 4 and 12 loaded, the album shows two photos. During a scan it can therefore come out
        // short.
        if (ContentItem* photo = m_photoList->FindById(member.id))
            m_albumList->Add(photo, true);
    }
    m_albumList->SetName(name);
    return m_albumList;
}

bool NodeDB::AddToPhotoAlbum(const wxString& name, const wxString& path)
{
    DBAlbums albums(m_database.get());
    // The table takes the path first and the name second, the reverse of this method; both are
    // strings, so the compiler would not notice a swap.
    return albums.AddToPhotoAlbum(path, name);
}

bool NodeDB::RemoveFromPhotoAlbum(const wxString& name, const wxString& path)
{
    DBAlbums albums(m_database.get());
    return albums.RemoveFromPhotoAlbum(path, name);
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
    // A node with just the library bit 0x1 and the disk bit 0x2 would look up columns under 3.
    if (nodeKind == -1)
        nodeKind = static_cast<int>(GetKindBits());
    m_musicColumns = std::make_unique<DBMusicColumns>(m_database.get());
    return m_musicColumns->SelectColumns(nodeKind);
}

bool NodeDB::GetNextMusicColumn(MusicColumnRecord& record)
{
    return m_musicColumns && m_musicColumns->GetNextColumn(record);
}

bool NodeDB::DeleteMusicColumn(const MusicColumnRecord& record)
{
    // Works through the object BeginMusicColumns made, so without that call it answers false;
    // AddMusicColumn has no such need.
    return m_musicColumns && m_musicColumns->DeleteColumn(record);
}

// --- Registration ---

bool NodeDB::RegisterItem(ContentItem* item)
{
    // The base goes first, so a duplicate it refuses gets no row and stays the caller's.
    if (!ZoltNode::RegisterItem(item))
        return false;
    if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
        DBPictureTable pictures(m_database.get());
        PictureRecord record;
        // The answer is ignored because a row that exists already also gives false; the lookup
        // below decides whether there are fields to copy.
        pictures.AddPicture(photo->GetPath(), record);
        if (pictures.GetPictureByPath(photo->GetPath(), record))
            ApplyPictureRecord(*photo, record);
    }
    // True even when no row was found: the node owns the item by now, and a false would make
    // AddPhotoFile delete it while the list still holds it.
    return true;
}
