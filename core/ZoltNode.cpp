/*
 * Gives a node its default behaviour: neutral answers that a kind of node overrides where it can
 * do more, and shared code for items, albums, transfers and covers. Calls that take a media type
 * are passed on by a switch to the photo, video or music operation. A transfer starts in
 * QueueItems, which clones items into the queue, goes on in StartTransfer, which runs a thread on
 * it, and ends in OnTransferThreadDone; a recursive m_lock covers the queue, thread and window
 * these methods share. CopyFromNode pulls a file's bytes out of the source node block by block.
 * Music columns, covers and genres live in the library node, found through the registry.
 */
#include "core/ZoltNode.h"

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/DBMusicColumns.h"
#include "core/JPEGFile.h"
#include "core/LibraryServices.h"
#include "core/NodeRegistry.h"
#include "core/NodeTransferWindow.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/SmallDialogs.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "core/VDThread.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// Files are copied in blocks of this size, whatever kind of node serves them.
const int kCopyBlockSize = 102400;

// The size the thumbnail loaders ask for.
const int kThumbnailSide = 320;

// The standard genres offered besides the library's, in the order they are added.
const char* const kStandardGenres[] = {
    "Avant-Garde", "Blues", "Children's", "Classical", "Country", "Easy Listening", "Electronic",
    "Folk", "Religious", "Holiday", "Jazz", "Latin", "Stage & Screen", "New Age",
    "R & B", "Rap", "Reggae", "Pop/Rock", "Comedy/Spoken", "Vocal", "International",
};

void MakeFolder(const wxString& folder)
{
    // Keeps wxWidgets from showing an error when the folder can't be made. The failure isn't
    // reported to the caller either; it shows later, when a file is to be created there.
    wxLogNull quiet;
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
}

// Null without a registry, without a library node, or when that node doesn't offer
// LibraryServices, so callers have to test the result.
LibraryServices* FindLibraryServices()
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? dynamic_cast<LibraryServices*>(registry->GetLibraryNode()) : nullptr;
}

// Creates the target, or, when that name is taken, the first free one of
// folder/name1.ext, folder/name2.ext...; the name used, or empty.
wxString CreateUniqueTarget(const wxString& target)
{
    // Creating the file is itself the test for a free name, which leaves no gap between checking
    // and taking it.
    int error = CreateNewFile(target);
    const wxFileName name(target);
    for (int number = 1; error == EEXIST; ++number) {
        // Each try starts from the original name, so the numbers don't pile up: with photo.jpg and
        // photo1.jpg taken, the result is photo2.jpg and not photo12.jpg.
        wxFileName candidate(name);
        candidate.SetName(name.GetName() + wxString::Format("%d", number));
        error = CreateNewFile(candidate.GetFullPath());
        if (error == 0)
            return candidate.GetFullPath();
    }
    // The loop also ends on an error other than a taken name, such as a folder that can't be
    // written; the result is then empty, since another number wouldn't help.
    return error == 0 ? target : wxString();
}

// A new empty "<random>.JPG" file in folder; its path, or empty.
wxString CreateCoverFile(const wxString& folder)
{
    // One generator per thread, seeded on first use there, so threads that create covers at the
    // same time need no lock for it.
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString path =
            wxFileName(folder, wxString::Format("%08x.JPG", static_cast<unsigned>(random()))).GetFullPath();
        const int error = CreateNewFile(path);
        if (error == 0)
            return path;
        // A new random name helps only against a name already taken; any other error would come
        // back on the next attempt.
        if (error != EEXIST)
            break;
    }
    return wxString();
}

// Album covers are shown at most at the size the recognition service sends
// them (the tag panels show 100 pixels, the music strip less): larger ones
// are stored shrunk to it.
const int kAlbumCoverSize = 250;

// Writes the cover as JPEG in place of the file at path, which stays as it
// was on failure.
bool WriteCoverFile(const wxImage& image, const wxString& path)
{
    if (!image.IsOk())
        return false;
    const wxSize fitted = ExactShrunkSize(image, kAlbumCoverSize, kAlbumCoverSize);
    // An image that already fits is encoded at its own size and skips the scaling.
    const wxImage cover =
        fitted == image.GetSize() ? image : image.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_BOX_AVERAGE);
    ReplacingFileStream out(path);
    // The order matters: Commit comes last and is reached only after the whole JPEG was encoded,
    // so a half-written cover never takes the place of the old one.
    return out.IsOk() && cover.SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
}

} // namespace

ZoltNode::ZoltNode()
{
    m_photoList = new ContentList(this);
    m_musicList = new ContentList(this);
    m_videoList = new ContentList(this);
    m_albumList = new ContentList(this);
    m_albumList->SetAlbumFlag(1);
    // The album list holds pointers to items that the photo, music and video lists own; if it
    // owned them too, they would be deleted twice.
    m_albumList->SetOwnsItems(false);

    const wxString music = GetUserDataFolder() + wxS("/Music");
    MakeFolder(music);
    m_albumCoversFolder = music + wxS("/AlbumCovers");
    MakeFolder(m_albumCoversFolder);
    m_artistsFolder = music + wxS("/Artists");
    MakeFolder(m_artistsFolder);
}

ZoltNode::~ZoltNode()
{
    // The threads work on this node's lists and queue: they stop first.
    StopTransfer();
    // The window shows the queue.
    if (m_transferWindow)
        m_transferWindow->DestroyWindow();
    // The album list borrows the others' items: it goes first.
    delete m_albumList;
    delete m_photoList;
    delete m_musicList;
    delete m_videoList;
    // The queue holds clones of its own, so it doesn't depend on the lists deleted before it.
    delete m_transferQueue;
}

// --- Neutral answers of the virtual operations ---

bool ZoltNode::IsCancelRequested()
{
    return false;
}

// A mask of 0 means no restriction. With only MASK_PHOTOS set, this answers true while HasVideos
// and HasMusic answer false.
bool ZoltNode::HasPhotos()
{
    return m_mediaMask == 0 || (m_mediaMask & MASK_PHOTOS);
}

bool ZoltNode::HasVideos()
{
    return m_mediaMask == 0 || (m_mediaMask & MASK_VIDEOS);
}

bool ZoltNode::HasMusic()
{
    return m_mediaMask == 0 || (m_mediaMask & MASK_MUSIC);
}

bool ZoltNode::SupportsPhotoAlbums()
{
    return false;
}

bool ZoltNode::SupportsPlaylists()
{
    return false;
}

bool ZoltNode::SupportsVideoAlbums()
{
    return false;
}

bool ZoltNode::CanCreateAlbums()
{
    return false;
}

bool ZoltNode::CanCreatePlaylists()
{
    return false;
}

// Follows IsReadOnly, so a node that overrides just that one also refuses deletion here, as it
// refuses new items in QueueItems.
bool ZoltNode::CanDeleteItems()
{
    return !IsReadOnly();
}

void ZoltNode::SetExtraText(const wxString& text)
{
    m_extraText = text;
}

// A format string: the %d stands for the number of selected items, and an override has to keep it
// for the same use.
wxString ZoltNode::GetDeleteConfirmText()
{
    return _("Are you sure you want to delete %d selected item(s) from your disk?");
}

bool ZoltNode::IsLoadOnDemand()
{
    return false;
}

void ZoltNode::CancelOperation()
{
}

bool ZoltNode::IsReadyForTransfer()
{
    return true;
}

void ZoltNode::FinishTransferBatch()
{
}

bool ZoltNode::TransferItem(ContentItem*)
{
    return false;
}

wxString ZoltNode::GetTargetPath(ContentItem*)
{
    return wxString();
}

// Null makes CopyFromNode give up before it creates any target file, so a node without streams
// can't be copied from.
ItemStreamHandle ZoltNode::OpenItemStream(const wxString&)
{
    return nullptr;
}

void ZoltNode::CloseItemStream(ItemStreamHandle)
{
}

// A negative result is a read error to CopyFromNode, while 0 means the end of the stream;
// returning 0 here would pass for an empty file when the size is unknown.
int ZoltNode::ReadItemStream(ItemStreamHandle, void*, int)
{
    return -1;
}

bool ZoltNode::IsLoading()
{
    return true;
}

// A media type of 0 marks a list that hasn't been filled yet, the same mark PrepareContentList
// tests. An unknown media type has no list and counts as not loaded.
bool ZoltNode::IsContentLoaded(int mediaType)
{
    if (!m_ready)
        return false;
    const ContentList* list = GetContentList(mediaType);
    return list && list->GetMediaType() != 0;
}

bool ZoltNode::IsListFilling(int)
{
    return false;
}

bool ZoltNode::IsContentIncomplete()
{
    return false;
}

wxString ZoltNode::GetIncompleteReason()
{
    return wxString();
}

wxString ZoltNode::GetOrderKey() const
{
    return wxString();
}

// A negative size means unknown; ReadChangedItem takes it as "no change", so a node that can't
// tell sizes never reports one.
std::int64_t ZoltNode::GetFileSize(const wxString&)
{
    return -1;
}

bool ZoltNode::IsReadOnly()
{
    return false;
}

ContentList* ZoltNode::LoadPhotos(wxEvtHandler*)
{
    return nullptr;
}

// Judges a change by the file size. An item that holds 1000 while the file now has 1200 bytes gets
// 1200 and the answer true; asked again, the sizes agree and the answer is false.
bool ZoltNode::ReadChangedItem(ContentItem* item)
{
    if (!item)
        return false;
    const std::int64_t now = GetFileSize(item->GetPath());
    if (now < 0 || now == item->GetFileSize())
        return false;
    item->SetFileSize(now);
    return true;
}

bool ZoltNode::LoadFullImage(JPEGFile*, const wxString&, const wxString&)
{
    return false;
}

bool ZoltNode::SaveImage(JPEGFile*, const wxString&)
{
    return false;
}

bool ZoltNode::DeletePhoto(const wxString&)
{
    return false;
}

// The loader works on local sizes, so what it leaves in them doesn't reach the caller; only the
// image does.
bool ZoltNode::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem*)
{
    wxSize wanted = size;
    wxSize full;
    return LoadImageThumbnail(image, path, wanted, full);
}

bool ZoltNode::LoadPhotoAlbums()
{
    return false;
}

bool ZoltNode::GetNextPhotoAlbumName(wxString&)
{
    return false;
}

ContentList* ZoltNode::SelectPhotoAlbum(const wxString&)
{
    return nullptr;
}

bool ZoltNode::CreatePhotoAlbum(const wxString&)
{
    return false;
}

bool ZoltNode::DeletePhotoAlbum(const wxString&)
{
    return false;
}

bool ZoltNode::AddToPhotoAlbum(const wxString&, const wxString&)
{
    return false;
}

bool ZoltNode::RemoveFromPhotoAlbum(const wxString&, const wxString&)
{
    return false;
}

// The same m_defaultFolder answers for photos, videos and music until a node overrides one of the
// three.
wxString ZoltNode::GetDefaultPhotoFolder()
{
    return m_defaultFolder;
}

bool ZoltNode::ReadPhotoMetadata(ContentItem*)
{
    return false;
}

bool ZoltNode::WritePhotoMetadata(ContentItem*)
{
    return false;
}

bool ZoltNode::NeedsDetailsReload()
{
    return false;
}

bool ZoltNode::PhotoFileExists(ContentItem*)
{
    return false;
}

bool ZoltNode::WriteSongInfo(ContentItem*, bool)
{
    return false;
}

bool ZoltNode::ReadSongInfo(ContentItem*)
{
    return false;
}

ContentList* ZoltNode::LoadVideos(wxEvtHandler*)
{
    return nullptr;
}

bool ZoltNode::DeleteVideo(const wxString&)
{
    return false;
}

bool ZoltNode::CreateVideoAlbum(const wxString&)
{
    return false;
}

bool ZoltNode::DeleteVideoAlbum(const wxString&)
{
    return false;
}

bool ZoltNode::LoadVideoAlbums()
{
    return false;
}

bool ZoltNode::GetNextVideoAlbumName(wxString&)
{
    return false;
}

bool ZoltNode::AddToVideoAlbum(const wxString&, const wxString&)
{
    return false;
}

ContentList* ZoltNode::SelectVideoAlbum(const wxString&)
{
    return nullptr;
}

bool ZoltNode::RemoveFromVideoAlbum(const wxString&, const wxString&)
{
    return false;
}

wxString ZoltNode::GetDefaultVideoFolder()
{
    return m_defaultFolder;
}

bool ZoltNode::CanCopyVideosOut()
{
    return true;
}

bool ZoltNode::VideoFileExists(ContentItem*)
{
    return true;
}

bool ZoltNode::PlaysVideosInBrowser()
{
    return false;
}

bool ZoltNode::OpensVideosInWebBrowser()
{
    return false;
}

bool ZoltNode::SupportsVideoLookup()
{
    return false;
}

bool ZoltNode::WriteVideoInfo(ContentItem*)
{
    return false;
}

bool ZoltNode::ReadVideoInfo(ContentItem*)
{
    return false;
}

ContentList* ZoltNode::LoadMusic(wxEvtHandler*)
{
    return nullptr;
}

bool ZoltNode::DeleteSong(const wxString&)
{
    return false;
}

wxString ZoltNode::GetDefaultMusicFolder()
{
    return m_defaultFolder;
}

bool ZoltNode::LoadPlaylists()
{
    return false;
}

bool ZoltNode::GetNextPlaylistName(wxString&)
{
    return false;
}

ContentList* ZoltNode::SelectPlaylist(const wxString&)
{
    return nullptr;
}

bool ZoltNode::CreatePlaylist(const wxString&)
{
    return false;
}

bool ZoltNode::DeletePlaylist(const wxString&)
{
    return false;
}

bool ZoltNode::AddToPlaylist(const wxString&, const wxString&)
{
    return false;
}

bool ZoltNode::RemoveFromPlaylist(const wxString&, const wxString&)
{
    return false;
}

bool ZoltNode::AddSongFile(const wxString&)
{
    return false;
}

bool ZoltNode::HasSongFile(const wxString&)
{
    return false;
}

bool ZoltNode::CanOpenItem(ContentItem*)
{
    return true;
}

// Takes the item's path as a local file, which a node with its items elsewhere has to override.
wxString ZoltNode::GetLocalFile(ContentItem* item)
{
    return item ? item->GetPath() : wxString();
}

bool ZoltNode::NeedsDownload(ContentItem*)
{
    return false;
}

bool ZoltNode::CanSaveTagsToNode(ContentItem*)
{
    return false;
}

// --- Music columns, stored by the library ---

ZoltNode* ZoltNode::GetOtherLibraryNode() const
{
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    // A library node that keeps no columns would ask itself forever.
    return library != this ? library : nullptr;
}

// Passed on to the library node, whose own override does the storing. False without a library, or
// when this node is the library and has no override.
bool ZoltNode::AddMusicColumn(const MusicColumnRecord& record)
{
    ZoltNode* library = GetOtherLibraryNode();
    return library && library->AddMusicColumn(record);
}

bool ZoltNode::BeginMusicColumns(int nodeKind)
{
    // -1 stands for this node's own kind. It has to be resolved before the call is passed on,
    // because in the library's method the kind bits would be the library's.
    if (nodeKind == -1)
        nodeKind = static_cast<int>(m_kindBits);
    ZoltNode* library = GetOtherLibraryNode();
    return library && library->BeginMusicColumns(nodeKind);
}

// Continues the listing that BeginMusicColumns opened. The position is kept by the library and not
// here, so the two calls belong together.
bool ZoltNode::GetNextMusicColumn(MusicColumnRecord& record)
{
    ZoltNode* library = GetOtherLibraryNode();
    return library && library->GetNextMusicColumn(record);
}

bool ZoltNode::DeleteMusicColumn(const MusicColumnRecord& record)
{
    ZoltNode* library = GetOtherLibraryNode();
    return library && library->DeleteMusicColumn(record);
}

// --- Items ---

ContentItem* ZoltNode::AddItemCopy(ContentItem* item, const wxString& newPath)
{
    // RegisterItem answers true for other media types without putting them in a list; turned away
    // here, they never become a clone that nobody owns.
    const int mediaType = item->GetMediaType();
    if (mediaType < ContentItem::MEDIA_PHOTO || mediaType > ContentItem::MEDIA_MUSIC)
        return nullptr;
    ContentItem* copy = item->Clone();
    // A library video's thumbnail stays in its row: the copy takes it along
    // from there while its owner is still the source.
    if (auto* video = dynamic_cast<CIVideo*>(copy); video && video->AreDetailsFromRow())
        video->LoadThumbnail(kThumbnailSide, kThumbnailSide);
    // An empty newPath keeps the path of the source item.
    copy->SetPath(newPath.empty() ? item->GetPath() : newPath, false);

    const wxString album = copy->GetTargetAlbum();
    // The album list shows one album: only items of that album belong in it.
    const bool shownAlbum = !album.empty() && album == m_albumList->GetName()
                            && mediaType == m_albumList->GetMediaType();
    // From here the node's list owns the copy. The copy is returned only when it was newly added;
    // null also covers the case that the node already holds the item.
    if (RegisterItem(copy)) {
        if (shownAlbum)
            m_albumList->Add(copy, true);
        return copy;
    }
    // RegisterItem only says no, so the item in the way is looked up again, and before the copy is
    // deleted, because the search reads the copy's id and path. The result is null when the copy
    // was refused for another reason, such as a song whose details didn't load.
    ContentItem* held = FindMatchingItem(copy);
    delete copy;
    if (held && shownAlbum)
        m_albumList->Add(held, true);
    return nullptr;
}

// True means the item was accepted, and for a photo, video or song that its list has it. On false
// the item stays with the caller, who has to delete it, as AddItemCopy does.
bool ZoltNode::RegisterItem(ContentItem* item)
{
    item->SetOwner(this);
    if (ContentItem* held = FindMatchingItem(item)) {
        // A duplicate still reaches its target album, through the path of the item already held.
        // The test for an empty name is needed because AddToAlbum would otherwise open a dialog to
        // ask for one.
        wxString album = item->GetTargetAlbum();
        if (!album.empty())
            AddToAlbum(item->GetMediaType(), album, held->GetPath());
        return false;
    }
    switch (item->GetMediaType()) {
    case ContentItem::MEDIA_PHOTO:
        return m_photoList->Add(item, true);
    case ContentItem::MEDIA_VIDEO:
        return m_videoList->Add(item, true);
    case ContentItem::MEDIA_MUSIC:
        // A song is added only once its details are loaded; the && keeps one that can't be read
        // out of the list.
        return item->LoadDetails() && m_musicList->Add(item, true);
    default:
        return true;
    }
}

ContentItem* ZoltNode::FindPhotoByPath(const wxString& path) const
{
    return m_photoList ? m_photoList->FindByPath(path) : nullptr;
}

ContentItem* ZoltNode::FindMatchingItem(const ContentItem* item) const
{
    const ContentList* list = GetContentList(item->GetMediaType());
    if (!list)
        return nullptr;
    // -1 marks an item without an id. An id decides alone: an item with id 7 matches the held item
    // 7 even under another path, and when no such id is held the path isn't tried.
    return item->GetId() != -1 ? list->FindById(item->GetId()) : list->FindByPath(item->GetPath());
}

// True tells the caller that the list still has to be filled, because it was just made or has
// media type 0. The pointer is taken by reference so that a new list ends up in the caller's own
// variable.
bool ZoltNode::PrepareContentList(ContentList*& list)
{
    if (!list) {
        list = new ContentList(this);
        return true;
    }
    return list->GetMediaType() == 0;
}

void ZoltNode::StopLoaders()
{
    for (ContentList* list : {m_photoList, m_musicList, m_videoList}) {
        if (list)
            list->StopLoader();
    }
}

// --- Dispatchers ---

ContentList* ZoltNode::LoadMedia(int mediaType, wxEvtHandler* sink, bool force)
{
    // A node that loads on demand is left alone by general loading and answers null; only a forced
    // call, such as one for a node the user opens, gets through.
    if (IsLoadOnDemand() && !force)
        return nullptr;
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return LoadPhotos(sink);
    case ContentItem::MEDIA_VIDEO:
        return LoadVideos(sink);
    case ContentItem::MEDIA_MUSIC:
        return LoadMusic(sink);
    default:
        return nullptr;
    }
}

ContentList* ZoltNode::GetContentList(int mediaType) const
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return m_photoList;
    case ContentItem::MEDIA_VIDEO:
        return m_videoList;
    case ContentItem::MEDIA_MUSIC:
        return m_musicList;
    default:
        return nullptr;
    }
}

wxString ZoltNode::GetDefaultFolder(int mediaType)
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return GetDefaultPhotoFolder();
    case ContentItem::MEDIA_VIDEO:
        return GetDefaultVideoFolder();
    case ContentItem::MEDIA_MUSIC:
        return GetDefaultMusicFolder();
    default:
        return wxString();
    }
}

// Opens the listing that GetNextAlbumName then walks through, so it has to come first. The support
// question is asked before the load, which spares nodes without albums the attempt.
bool ZoltNode::LoadAlbums(int mediaType)
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return SupportsPhotoAlbums() && LoadPhotoAlbums();
    case ContentItem::MEDIA_VIDEO:
        return SupportsVideoAlbums() && LoadVideoAlbums();
    case ContentItem::MEDIA_MUSIC:
        return SupportsPlaylists() && LoadPlaylists();
    default:
        return false;
    }
}

bool ZoltNode::GetNextAlbumName(int mediaType, wxString& name)
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return GetNextPhotoAlbumName(name);
    case ContentItem::MEDIA_VIDEO:
        return GetNextVideoAlbumName(name);
    case ContentItem::MEDIA_MUSIC:
        return GetNextPlaylistName(name);
    default:
        return false;
    }
}

ContentList* ZoltNode::SelectAlbum(int mediaType, const wxString& name)
{
    // Set before the node selects the album, and even when it then finds none. AddItemCopy
    // compares this type, together with the list's name, to decide whether a new item belongs in
    // the album on show.
    m_albumList->SetMediaType(mediaType);
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return SelectPhotoAlbum(name);
    case ContentItem::MEDIA_VIDEO:
        return SelectVideoAlbum(name);
    case ContentItem::MEDIA_MUSIC:
        return SelectPlaylist(name);
    default:
        return nullptr;
    }
}

bool ZoltNode::CreateAlbum(int mediaType, const wxString& name)
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return CreatePhotoAlbum(name);
    case ContentItem::MEDIA_VIDEO:
        return CreateVideoAlbum(name);
    case ContentItem::MEDIA_MUSIC:
        return CreatePlaylist(name);
    default:
        return false;
    }
}

bool ZoltNode::DeleteAlbum(int mediaType, const wxString& name)
{
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return DeletePhotoAlbum(name);
    case ContentItem::MEDIA_VIDEO:
        return DeleteVideoAlbum(name);
    case ContentItem::MEDIA_MUSIC:
        return DeletePlaylist(name);
    default:
        return false;
    }
}

// Adds to names without clearing it. False means the albums couldn't be listed, while true with
// nothing added means there are none; AddToAlbum tells the user only about the second case.
bool ZoltNode::ListAlbumNames(int mediaType, wxArrayString& names)
{
    if (!LoadAlbums(mediaType))
        return false;
    wxString next;
    while (GetNextAlbumName(mediaType, next))
        names.Add(next);
    return true;
}

bool ZoltNode::HasAlbum(int mediaType, const wxString& name)
{
    wxArrayString names;
    // The name has to match exactly, including upper and lower case.
    return ListAlbumNames(mediaType, names) && names.Index(name, true) != wxNOT_FOUND;
}

bool ZoltNode::AddToAlbum(int mediaType, wxString& name, const wxString& path)
{
    // An empty name means "ask the user", so such a call belongs on the GUI thread. The choice is
    // written back into name, and a caller with several paths can pass it on without asking again.
    if (name.empty()) {
        wxArrayString names;
        if (!ListAlbumNames(mediaType, names))
            return false;
        // An empty choice would offer nothing to pick.
        if (names.empty()) {
            const bool photos = mediaType == ContentItem::MEDIA_PHOTO;
            ShowMessageBox(photos ? _("There is no album to add to yet.\n\nCreate one first with File > New album...")
                                  : _("There is no playlist to add to yet.\n\nCreate one first with File > New "
                                      "album..."),
                           photos ? _("Albums") : _("Playlists"), wxOK | wxCENTRE);
            return false;
        }
        name = AskSingleChoice(names, mediaType);
        // Still empty when the user picked nothing; the item is then not added.
        if (name.empty())
            return false;
    }
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        return SupportsPhotoAlbums() && AddToPhotoAlbum(name, path);
    case ContentItem::MEDIA_VIDEO:
        return SupportsVideoAlbums() && AddToVideoAlbum(name, path);
    case ContentItem::MEDIA_MUSIC:
        return SupportsPlaylists() && AddToPlaylist(name, path);
    default:
        return false;
    }
}

// --- Transfer ---

void ZoltNode::QueueItems(const ContentList* list, bool start)
{
    if (!list || IsReadOnly())
        return;
    // Held through the call of StartTransfer, which locks again; this works only because the mutex
    // is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_transferQueue)
        m_transferQueue = new ContentList();
    for (int i = 0; i < list->GetCount(); ++i) {
        const ContentItem* item = list->GetItem(i);
        // The queue gets clones, so it doesn't depend on how long the given list lives. An item
        // already queued is skipped: queueing the same three items twice leaves three.
        if (item && !m_transferQueue->FindDuplicate(item))
            m_transferQueue->Append(item->Clone(), false);
    }
    if (m_transferWindow)
        m_transferWindow->RefreshQueue(start);
    if (start)
        StartTransfer();
}

// Tells whether a transfer is at work, not just whether items wait: three queued items without a
// thread give false. ShowTransferWindow picks its button caption by this.
bool ZoltNode::HasQueuedItems()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_transferThread && m_transferQueue && m_transferQueue->GetCount() > 0;
}

// The item stays the queue's and the lock is gone on return, so the pointer holds only until the
// item is removed. CloneFirstQueuedItem gives a copy that the caller owns instead.
ContentItem* ZoltNode::GetFirstQueuedItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_transferQueue ? m_transferQueue->GetItem(0) : nullptr;
}

ContentItem* ZoltNode::CloneFirstQueuedItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const ContentItem* item = m_transferQueue ? m_transferQueue->GetItem(0) : nullptr;
    return item ? item->Clone() : nullptr;
}

void ZoltNode::RemoveFirstQueuedItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_transferQueue && m_transferQueue->GetCount() > 0) {
        m_transferQueue->RemoveAt(0);
        // The window's row goes together with the item, under the same lock, so that the rows and
        // the queue stay in step.
        if (m_transferWindow)
            m_transferWindow->RemoveDoneRow();
    }
    if (m_transferWindow && (!m_transferQueue || m_transferQueue->GetCount() == 0))
        m_transferWindow->SetStartCaption();
}

void ZoltNode::StartTransfer()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // One thread per node: while one runs, starting again does nothing, and items queued meanwhile
    // are left to it.
    if (m_transferThread)
        return;
    NodeRegistry* registry = GetNodeRegistry();
    VDThread* thread = registry ? registry->CreateTransferThread(this) : nullptr;
    if (!thread)
        return;
    // Known before it runs: a thread that ends at once forgets itself in its
    // exit hook, which waits for this lock.
    m_transferThread = thread;
    if (!thread->Start()) {
        m_transferThread = nullptr;
        return;
    }
    if (m_transferWindow)
        m_transferWindow->SetStopCaption();
    // Posted while the lock is still held. OnTransferThreadDone needs the same lock, so the
    // "started" event is queued before the "finished" one even when the thread ends at once.
    PostNodeEvent(0, false);
}

void ZoltNode::StopTransfer()
{
    // Kept in a local variable because the thread's exit hook can clear m_transferThread as soon
    // as the lock is released.
    VDThread* thread;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        thread = m_transferThread;
        if (!thread)
            return;
        // The item in transfer is the first queued one; its node may be in
        // the middle of a download for it.
        if (ContentItem* item = m_transferQueue ? m_transferQueue->GetItem(0) : nullptr) {
            if (ZoltNode* source = item->GetOwner())
                source->CancelOperation();
        }
    }
    // Not under the lock: the thread's exit hook takes it.
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(thread);
    // Taken anew after the thread was stopped; the window may have been closed in the meantime, so
    // its pointer is tested only now.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_transferWindow)
        m_transferWindow->SetStartCaption();
}

// Asked by CopyFromNode around each block it reads. Without a transfer thread the answer is false,
// so a copy made outside a transfer isn't stopped by it.
bool ZoltNode::IsTransferStopRequested()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_transferThread && m_transferThread->IsStopRequested();
}

void ZoltNode::OnTransferThreadDone(int transferred)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // From here StartTransfer can create a new thread.
    m_transferThread = nullptr;
    PostNodeEvent(transferred, true);
    // Covers a transfer that ended with items left over; for a queue that ran empty,
    // RemoveFirstQueuedItem has already set the caption.
    if (m_transferWindow && m_transferQueue && m_transferQueue->GetCount() > 0)
        m_transferWindow->SetStartCaption();
}

void ZoltNode::PostNodeEvent(int transferred, bool finished)
{
    if (!m_sink)
        return;
    wxCommandEvent* event =
        new wxCommandEvent(finished ? wxEVT_NODE_TRANSFER_FINISHED : wxEVT_NODE_TRANSFER_STARTED, -1);
    event->SetEventObject(m_sink);
    event->SetClientData(this);
    if (finished)
        event->SetInt(transferred);
    // wxQueueEvent takes over the event, so it's made with new and not deleted here, and it may be
    // called from the transfer thread; the sink handles the event later on the GUI thread.
    wxQueueEvent(m_sink, event);
}

// Hands out clones, so the caller can go on using its list without the lock while the thread
// shortens the queue. Nothing is added when no queue exists yet.
void ZoltNode::CopyTransferQueue(ContentList& list)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (int i = 0; m_transferQueue && i < m_transferQueue->GetCount(); ++i) {
        if (const ContentItem* item = m_transferQueue->GetItem(i))
            list.Append(item->Clone(), false);
    }
}

int ZoltNode::RemoveQueuedItems(const wxArrayString& paths)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int removed = 0;
    // The thread holds the first item while it runs.
    const int first = m_transferThread ? 1 : 0;
    // Runs from the end, because a removal moves the later items down. With A, B and C queued and
    // a thread running, i goes 2, 1, and A stays even if its path is listed. Without a queue it
    // starts at -1 and ends at once.
    for (int i = m_transferQueue ? m_transferQueue->GetCount() - 1 : -1; i >= first; --i) {
        const ContentItem* item = m_transferQueue->GetItem(i);
        if (item && paths.Index(item->GetPath()) != wxNOT_FOUND) {
            m_transferQueue->RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

void ZoltNode::ForgetTransferWindow(const NodeTransferWindow* window)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A window that reports its end late doesn't clear the pointer to a newer one.
    if (m_transferWindow == window)
        m_transferWindow = nullptr;
}

void ZoltNode::ShowTransferWindow()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // At most one transfer window per node; a further call leaves the open one as it is.
    if (m_transferWindow)
        return;
    NodeRegistry* registry = GetNodeRegistry();
    m_transferWindow = registry ? registry->CreateTransferWindow(this) : nullptr;
    if (!m_transferWindow)
        return;
    m_transferWindow->OpenWindow();
    if (HasQueuedItems())
        m_transferWindow->SetStopCaption();
    else
        m_transferWindow->SetStartCaption();
}

// --- Copying files out of nodes ---

bool ZoltNode::CopyFromNode(ZoltNode* source, const wxString& sourcePath, std::int64_t size, wxString& targetPath,
                            bool makeUnique)
{
    // The source may have left the registry since the item was queued, so its pointer is looked up
    // there before it's used.
    NodeRegistry* registry = GetNodeRegistry();
    if (!registry || !registry->ContainsNode(source))
        return false;
    ItemStreamHandle stream = source->OpenItemStream(sourcePath);
    if (!stream)
        return false;

    // The unique name is taken at once, so that no other copy can take it too.
    const wxString target = makeUnique ? CreateUniqueTarget(targetPath) : targetPath;
    bool copied = false;
    if (!target.empty()) {
        ReplacingFileStream out(target);
        std::vector<char> buffer(kCopyBlockSize);
        std::int64_t done = 0;
        while (out.IsOk()) {
            // A known size ends the copy without waiting for the end of the stream. For 250000
            // bytes the blocks are 102400, 102400 and 45200; the next round finds done equal to
            // size. A size of 0 or less means unknown, and then only the stream's end finishes the
            // copy.
            if (size > 0 && done >= size) {
                copied = true;
                break;
            }
            if (IsTransferStopRequested())
                break;
            const int got = source->ReadItemStream(stream, buffer.data(), kCopyBlockSize);
            // Asked again after the read, which may have taken long or been cut short by
            // CancelOperation; what it brought is then not written.
            if (IsTransferStopRequested() || got < 0)
                break;
            if (got == 0) {
                // A stream that ends before its known size lost the rest (a
                // card pulled out): that copy is not done.
                copied = size <= 0;
                break;
            }
            // Cuts off what a stream delivers beyond the known size: with 204800 of 250000 bytes
            // done, a full block of 102400 is written only up to 45200.
            const std::int64_t wanted = size > 0 ? std::min<std::int64_t>(got, size - done) : got;
            out.Write(buffer.data(), static_cast<size_t>(wanted));
            done += wanted;
        }
        // Commit runs only after a complete copy; on an error or a stop, the file at target isn't
        // replaced.
        copied = copied && out.Commit();
        // With makeUnique the empty file was created here to hold the name, so it's removed again.
        // Without it, a file at the target was there before and has to stay.
        if (!copied && makeUnique)
            RemoveFile(target);
    }
    // Reached from each way out of the loop, and also when no target could be created, so an
    // opened stream is closed in these cases too.
    source->CloseItemStream(stream);
    // The caller learns the unique name actually used, and only on success; otherwise its path is
    // unchanged.
    if (copied)
        targetPath = target;
    return copied;
}

bool ZoltNode::CopyItemToFile(ContentItem* item, wxString& targetPath)
{
    if (!item)
        return false;
    // The size stored in the item is the length the copy must reach, so an outdated larger one
    // makes the copy fail. An existing target is replaced, not renamed.
    return CopyFromNode(item->GetOwner(), item->GetPath(), item->GetFileSize(), targetPath, false);
}

// --- Album covers and genres ---

bool ZoltNode::GetAlbumCoverPath(const wxString& key, wxString& path)
{
    // Cleared first, so that a failed lookup can't leave an earlier path in the caller's variable.
    path.clear();
    if (key.empty())
        return false;
    LibraryServices* library = FindLibraryServices();
    return library && library->GetAlbumCoverPath(key, path);
}

// True also when the key has no cover, since nothing is left to delete. The library's entry goes
// before the file: if that fails, the file stays and the entry still points to something.
bool ZoltNode::DeleteAlbumCover(const wxString& key)
{
    LibraryServices* library = FindLibraryServices();
    if (!library)
        return false;
    wxString path;
    if (GetAlbumCoverPath(key, path)) {
        if (!library->DeleteAlbumCover(key))
            return false;
        RemoveFile(path);
    }
    return true;
}

// Only for a key without a cover; an existing one makes it fail, and SetAlbumCover is the call
// that replaces.
bool ZoltNode::SaveAlbumCover(const wxString& key, const wxImage& image)
{
    LibraryServices* library = FindLibraryServices();
    wxString existing;
    // A cover under an empty key could never be found again.
    if (!library || key.empty() || GetAlbumCoverPath(key, existing) || !image.IsOk())
        return false;
    // Creates the file first to reserve its name, then fills it and enters it in the library. If
    // either later step fails, the file is removed, so none stays behind without an entry.
    const wxString path = CreateCoverFile(m_albumCoversFolder);
    if (path.empty())
        return false;
    if (WriteCoverFile(image, path) && library->AddAlbumCover(key, path))
        return true;
    RemoveFile(path);
    return false;
}

bool ZoltNode::SetAlbumCover(const wxString& key, const wxImage& image)
{
    wxString path;
    // An existing cover is rewritten under its old path, so the library's entry stays valid and
    // isn't touched. A failed write keeps the old picture.
    if (GetAlbumCoverPath(key, path))
        return image.IsOk() && WriteCoverFile(image, path);
    return SaveAlbumCover(key, image);
}

bool ZoltNode::GetGenreList(wxSortedArrayString& genres)
{
    // The library's genres go in first and as they come; the standard ones are added only where
    // the same spelling is missing. The array sorts itself, so the order of adding doesn't show.
    // Without a library the standard genres alone are the answer, which is why the result is true
    // either way.
    if (LibraryServices* library = FindLibraryServices()) {
        wxArrayString found;
        library->GetGenres(found);
        for (const wxString& genre : found)
            genres.Add(genre);
    }
    for (const char* genre : kStandardGenres) {
        if (genres.Index(genre, true) == wxNOT_FOUND)
            genres.Add(genre);
    }
    return true;
}

// Empty when there is no library to ask.
wxString ZoltNode::GetGenreImagePath(const wxString& genre)
{
    LibraryServices* library = FindLibraryServices();
    return library ? library->GetGenreImagePath(genre) : wxString();
}
