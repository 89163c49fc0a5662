/*
 * Presents a media server as a node whose photo, music and video lists are filled by one
 * background scan. The first load makes the lists and starts the scan; the scan thread calls back
 * to drop duplicates and to report its end, and a scan asked for meanwhile is noted for another
 * round. Details and tag saves reach the server through the item's DLNAItemRef, while pictures are
 * fetched by URL. m_scanAskedLock orders scan requests against the scan's end, and m_saveLock lets
 * one tag save run at a time.
 */
#include "devices/NodeDLNA.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DLNAItemRef.h"
#include "core/DownloadBuffer.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/NodeDisk.h"
#include "devices/disk/ScanThreadSlot.h"
#include "devices/dlna/DlnaGlue.h"
#include "devices/dlna/DlnaItemInfo.h"
#include "devices/dlna/DlnaTagChange.h"
#include "devices/dlna/ScanDLNAServerThread.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/numformatter.h>
#include <wx/uri.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

const int kThumbnailSide = 320;
const int kCopyBlock = 2048;
// The server is given time to take a change in before the next save.
const auto kSavePause = std::chrono::milliseconds(500);

bool IsWebUrl(const wxString& url)
{
    return url.StartsWith(wxS("http://")) || url.StartsWith(wxS("https://"));
}

// The extension of the URL's %-decoded path: 1 to 8 letters or digits after
// its last '.', else empty.
wxString ExtensionOfUrl(const wxString& url)
{
    const wxString path = wxURI::Unescape(url);
    // The search runs from the end. A dot in a folder name is harmless: /a.b/c leaves "b/c", which
    // the letter test below refuses because of the slash.
    const int dot = path.Find('.', true);
    if (dot == wxNOT_FOUND)
        return wxString();
    const wxString extension = path.Mid(dot + 1);
    if (extension.empty() || extension.length() > 8)
        return wxString();
    for (wxUniChar c : extension) {
        // IsAscii has to come first, as isalnum is undefined for values beyond an unsigned char.
        if (!c.IsAscii() || !std::isalnum(int(c.GetValue())))
            return wxString();
    }
    return extension;
}

// Strings are only written when they change: the thumbnail loader reads the
// details again while the views read the item.
void Update(ContentItem* item, wxString (ContentItem::*get)() const, void (ContentItem::*set)(const wxString&),
            const wxString& value)
{
    if ((item->*get)() != value)
        (item->*set)(value);
}

// The URL of the resource the item plays, as the scan chose it.
wxString PlayedUrl(const ContentItem* item)
{
    const DLNAItemRef* ref = item ? item->GetDlnaItemRef() : nullptr;
    return ref && ref->GetObject() ? wxString::FromUTF8(ref->GetObject()->resourceUrl) : wxString();
}

// Browses the item's object with info as the context of both callbacks, so info is filled by the
// time this returns true. An item without an object or a server gives false before any request is
// made.
bool BrowseDetails(ContentItem* item, DlnaPropertyCallback properties, DlnaResourceCallback resources,
                   void* info)
{
    const DLNAItemRef* ref = item ? item->GetDlnaItemRef() : nullptr;
    if (!ref || !ref->GetObject() || !ref->GetServer())
        return false;
    return DlnaBrowseMetadata(ref->GetServer(), ref->GetObject(), properties, resources, info) == 0;
}

} // namespace

NodeDLNA::NodeDLNA() : m_scan(new ScanThreadSlot)
{
}

// The node owns the device's server record from here on and deletes it in its destructor.
NodeDLNA::NodeDLNA(const DeviceInfo& device) : m_server(device.m_dlnaServer), m_scan(new ScanThreadSlot)
{
    AddKindBits(KIND_DLNA);
    SetIconName(wxS("icon_dlna.png"));
}

NodeDLNA::~NodeDLNA()
{
    // The scan appends to the lists and reads the server record.
    m_scan->Stop();
    StopLoaders();
    // The record goes last, once neither the scan nor a loader can be using it.
    delete m_server;
}

bool NodeDLNA::IsLoading()
{
    return m_scan->IsRunning();
}

// The kind asked for does not matter, since one scan fills all three lists.
bool NodeDLNA::IsListFilling(int)
{
    return m_scan->IsRunning();
}

wxString NodeDLNA::GetOrderKey() const
{
    if (!m_server)
        return wxString();
    // Lower case makes the order ignore case, and the id parts servers of the same name. The line
    // break sorts before printable characters, so "tv" comes before "tv 2" whatever their ids are.
    return wxString::FromUTF8(m_server->friendlyName).Lower() + wxS("\n") + wxString::FromUTF8(m_server->serverId);
}

bool NodeDLNA::CanDeleteItems()
{
    return false;
}

bool NodeDLNA::IsContentIncomplete()
{
    // The end is judged only while no scan runs, because until then m_scanEnd still tells of the
    // scan before.
    return m_scanEnd != DlnaScanEnd::Whole && !m_scan->IsRunning();
}

wxString NodeDLNA::GetIncompleteReason()
{
    if (m_scanEnd == DlnaScanEnd::PageCeiling)
        return wxString::Format(_("the server lists more than %s entries, the most the program reads"),
                                wxNumberFormatter::ToString(long(kMaxDlnaPagesPerScan) * kDlnaScanPageSize,
                                                            wxNumberFormatter::Style_WithThousandsSep));
    return _("the server stopped answering; choose it again to try again");
}

bool NodeDLNA::IsScanToRepeat()
{
    // A scan that met the page ceiling is not repeated: it would stop after the same number of
    // pages again.
    return m_scanEnd == DlnaScanEnd::Unanswered && !m_scan->IsRunning();
}

bool NodeDLNA::IsContentLoaded(int mediaType)
{
    // After an unanswered scan the node counts as not loaded, although its lists exist; the next
    // load then has PrepareScan start another scan.
    return ZoltNode::IsContentLoaded(mediaType) && !IsScanToRepeat();
}

// Called by the scan thread at the end of each round. True tells it to go round again, with
// onlyWhenChanged set for that round; on false the slot has been released and the thread must
// finish.
bool NodeDLNA::OnScanEnded(VDThread* thread, DlnaScanEnd end, bool stopped, bool& onlyWhenChanged)
{
    // Held across the decision and the release, so a request in StartScan either is seen here or
    // finds the slot released and starts a new thread. Without the lock it could be noted after
    // the last look and be lost.
    std::lock_guard<std::mutex> lock(m_scanAskedLock);
    m_scanEnd = end;
    const bool again = m_scanAsked && !stopped;
    if (again)
        onlyWhenChanged = m_scanAskedWhenChanged;
    else
        m_scan->Release(thread);
    m_scanAsked = false;
    // True is the neutral start for the && in StartScan, which gathers the requests of the next
    // round.
    m_scanAskedWhenChanged = true;
    return again;
}

bool NodeDLNA::NoteScannedObject(const DlnaObjectRecord& record)
{
    // A server may show one item under several ids, so a known URL counts as a duplicate as well.
    // Items without a URL are told apart by id alone, or the second of them would already be
    // dropped.
    if (m_scannedObjects.count(record.objectId) || (record.resourceUrl[0] && m_scannedUrls.count(record.resourceUrl)))
        return false;
    // The scan does not empty these sets when it starts over, so a repeated scan appends just the
    // items not noted before.
    m_scannedObjects.insert(record.objectId);
    if (record.resourceUrl[0])
        m_scannedUrls.insert(record.resourceUrl);
    return true;
}

bool NodeDLNA::TakeUpdateId(uint32_t id)
{
    // The exchange stores the id in the same step as it compares, so a second call with the same
    // id answers false.
    return m_updateId.exchange(id) != int64_t(id);
}

// Needs the three lists to exist, as the thread is handed their pointers; PrepareScan and
// ScanAgain see to that. True means the scan was started or noted for later, not that it has run.
bool NodeDLNA::StartScan(bool onlyWhenChanged)
{
    if (!m_server)
        return false;
    std::lock_guard<std::mutex> lock(m_scanAskedLock);
    if (m_scan->IsRunning()) {
        // The running scan may have passed what changed.
        m_scanAsked = true;
        // One unconditional request is enough to make the next round unconditional: true && false
        // stays false whatever is asked afterwards.
        m_scanAskedWhenChanged = m_scanAskedWhenChanged && onlyWhenChanged;
    } else {
        m_scan->Start(new ScanDLNAServerThread(this, m_photoList, m_musicList, m_videoList, onlyWhenChanged));
    }
    return true;
}

bool NodeDLNA::ScanAgain(bool always)
{
    // The lists are made by the first load; a node never loaded has none.
    return m_photoList && m_musicList && m_videoList && StartScan(!always);
}

bool NodeDLNA::PrepareScan()
{
    if (GetRootPath().empty() || !m_server)
        return false;
    // One scan fills all three lists.
    const std::pair<ContentList**, int> lists[] = {
        {&m_photoList, ContentItem::MEDIA_PHOTO},
        {&m_videoList, ContentItem::MEDIA_VIDEO},
        {&m_musicList, ContentItem::MEDIA_MUSIC},
    };
    bool fresh = false;
    for (const auto& each : lists) {
        // A list for which this answers false keeps its owner and settings and does not call for a
        // scan.
        if (!PrepareContentList(*each.first))
            continue;
        (*each.first)->SetOwner(this);
        (*each.first)->SetMediaType(each.second);
        // Local copies of the server's items go with them.
        (*each.first)->SetRemoveTempCopies(true);
        fresh = true;
    }
    // The first load sets up all three lists and starts their scan, so loads of the other kinds
    // normally find nothing fresh and just return their list.
    if (fresh || IsScanToRepeat())
        StartScan();
    return true;
}

ContentList* NodeDLNA::LoadPhotos(wxEvtHandler* sink)
{
    if (!PrepareScan())
        return nullptr;
    // Photos alone get a loader here; ReadVideoInfo asks for a video's thumbnail itself.
    m_photoList->StartLoader(kThumbnailSide, kThumbnailSide, sink);
    return m_photoList;
}

ContentList* NodeDLNA::LoadVideos(wxEvtHandler*)
{
    return PrepareScan() ? m_videoList : nullptr;
}

ContentList* NodeDLNA::LoadMusic(wxEvtHandler*)
{
    return PrepareScan() ? m_musicList : nullptr;
}

bool NodeDLNA::LoadFullImage(JPEGFile* holder, const wxString& path, const wxString&)
{
    DownloadBuffer buffer;
    if (!holder)
        return false;
    if (!buffer.Download(path)) {
        // A server gone without a word: the cause is worth telling, in a box
        // whatever the log is set to.
        if (buffer.GetFailure() == ExchangeFailure::Unreachable)
            ShowMessageBox(wxString::Format(_("%s cannot be reached: the photo was not fetched."), GetName()),
                           _("Photo"), wxOK | wxCENTRE);
        return false;
    }
    wxMemoryInputStream stream(buffer.GetData(), buffer.GetSize());
    return holder->ReadImage(stream);
}

bool NodeDLNA::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem*)
{
    DownloadBuffer buffer;
    // Keeps wxWidgets from reporting unreadable pictures for as long as this object lives, so it
    // has to stand before the download.
    wxLogNull quiet;
    wxImage picture;
    if (!buffer.DownloadImage(path, picture) || !picture.IsOk())
        return false;
    const wxSize fitted = FitSizeToBox(picture.GetWidth(), picture.GetHeight(), size.GetWidth(), size.GetHeight(), true);
    if (fitted != picture.GetSize())
        picture.Rescale(fitted.GetWidth(), fitted.GetHeight(), wxIMAGE_QUALITY_HIGH);
    // The caller's image is set only on success and keeps its content on the failures above.
    image = picture;
    return true;
}

bool NodeDLNA::ReadPhotoMetadata(ContentItem* item)
{
    DlnaPhotoInfo info;
    auto* photo = dynamic_cast<CIPhoto*>(item);
    if (!photo || !BrowseDetails(item, &DlnaPhotoInfo::Property, &DlnaPhotoInfo::Resource, &info))
        return false;
    // Has to wait until the browse is over, since the choice needs all the resources the callbacks
    // gathered.
    info.ChooseResources();
    Update(photo, &ContentItem::GetThumbnailSource, &ContentItem::SetThumbnailSource, info.thumbnailUrl);
    // The server's name for the photo: its URL's last piece names nothing.
    Update(photo, &ContentItem::GetTitle, &ContentItem::SetTitle, info.title);
    photo->SetDateTaken(info.date);
    photo->SetFileSize(info.size);
    if (photo->GetPath() != info.fullUrl)
        photo->SetPath(info.fullUrl, false);
    photo->SetWidth(info.fullWidth);
    photo->SetHeight(info.fullHeight);
    Update(photo, &ContentItem::GetMimeType, &ContentItem::SetMimeType, info.mimeType);
    return true;
}

bool NodeDLNA::ReadVideoInfo(ContentItem* item)
{
    DlnaVideoInfo info;
    // Set before the browse, because the resource callback works on info while the browse runs.
    info.played.SetPlayedUrl(PlayedUrl(item));
    auto* video = dynamic_cast<CIVideo*>(item);
    if (!video || !BrowseDetails(item, &DlnaVideoInfo::Property, &DlnaVideoInfo::Resource, &info))
        return false;
    if (!info.albumArtUri.empty())
        video->SetThumbnailSource(info.albumArtUri);
    else
        NodeDisk::GiveBlankVideoThumbnail(video);
    video->SetGenres(info.genre);
    video->SetDescription(info.description);
    video->SetDirectors(info.director);
    video->SetDuration(info.duration);
    video->SetTitle(info.title);
    video->SetDate(info.date);
    video->SetFileSize(info.size);
    video->SetMimeType(info.mimeType);
    // Comes after the thumbnail source has been set above, either to the album art or to the blank
    // picture.
    video->LoadThumbnail(kThumbnailSide, kThumbnailSide);
    return true;
}

bool NodeDLNA::ReadSongInfo(ContentItem* item)
{
    DlnaSongInfo info;
    info.played.SetPlayedUrl(PlayedUrl(item));
    auto* song = dynamic_cast<CISong*>(item);
    if (!song || !BrowseDetails(item, &DlnaSongInfo::Property, &DlnaSongInfo::Resource, &info))
        return false;
    song->SetTitle(info.title);
    song->SetArtist(info.artist.wc_str());
    song->SetAlbum(info.album.wc_str());
    // Also forgets the genre's picture.
    song->SetGenre(info.genre.wc_str());
    song->SetDuration(ParseDlnaDuration(info.duration));
    long number = 0;
    // ToLong fails unless the whole text is a number, and a failure gives 0: a track of "7" is 7,
    // but "7/12" is 0.
    song->SetFileSize(info.size.ToLong(&number) ? number : 0);
    song->SetTrack(info.track.ToLong(&number) ? int(number) : 0);
    song->SetMimeType(info.mimeType);
    song->SetComment(info.annotation);
    return true;
}

bool NodeDLNA::WriteSongInfo(ContentItem* item, bool)
{
    return SaveTags(item, false);
}

bool NodeDLNA::WriteVideoInfo(ContentItem* item)
{
    return SaveTags(item, true);
}

// Reads the server's tags afresh, compares them with the item's and sends just the differences.
// UpdateObject wants the current values beside the new ones, so an older copy of them would not
// do.
bool NodeDLNA::SaveTags(ContentItem* item, bool video)
{
    // Held to the end, the pause included, so that two saves are at least kSavePause apart even
    // when they come from different threads.
    std::lock_guard<std::mutex> lock(m_saveLock);
    const DLNAItemRef* ref = item ? item->GetDlnaItemRef() : nullptr;
    if (!ref || !ref->GetObject() || !ref->GetServer())
        return false;
    DlnaTagChangeList list(item);
    const int32_t read = video ? DlnaBrowseMetadata(ref->GetServer(), ref->GetObject(), &CollectVideoTag,
                                                    &CollectVideoDuration, &list)
                               : DlnaBrowseMetadata(ref->GetServer(), ref->GetObject(), &CollectSongTag, nullptr, &list);
    if (read != 0)
        return false;
    // This has to follow the browse, as AddMissing relies on the list to know what the server
    // reported.
    if (const auto* song = dynamic_cast<const CISong*>(item)) {
        list.AddMissing(wxS("upnp:userAnnotation"), song->GetComment());
    } else if (const auto* clip = dynamic_cast<const CIVideo*>(item)) {
        list.AddMissing(wxS("upnp:genre"), clip->GetGenres());
        list.AddMissing(wxS("upnp:longDescription"), clip->GetDescription());
        list.AddMissing(wxS("upnp:director"), clip->GetDirectors());
        // A length of 0 would be written as 0:00:00, which is not empty, so AddMissing would not
        // drop it by itself.
        if (clip->GetDuration() > 0)
            list.AddMissing(wxS("res@duration"), FormatDlnaDuration(clip->GetDuration()));
    }
    std::string current;
    std::string changed;
    // With no tag changed, nothing is sent and the pause is skipped.
    if (!list.BuildArguments(current, changed))
        return false;
    const int32_t status =
        DlnaUpdateObject(ref->GetServer(), ref->GetObject()->objectId, current.c_str(), changed.c_str());
    std::this_thread::sleep_for(kSavePause);
    return status == 0;
}

// Downloads the item into a new file in the user's cache folder and returns its path, or an empty
// string if any step fails. A partial file is removed before returning.
wxString NodeDLNA::GetLocalFile(ContentItem* item)
{
    const DLNAItemRef* ref = item ? item->GetDlnaItemRef() : nullptr;
    if (!ref || !ref->GetObject() || !IsWebUrl(wxString::FromUTF8(ref->GetObject()->resourceUrl)))
        return wxString();
    DlnaStreamHandle* stream = nullptr;
    // The stream is opened before the file is made, so a server that refuses leaves no file
    // behind.
    if (DlnaOpenItemStream(ref->GetObject(), &stream) != 0)
        return wxString();
    const wxString extension = ExtensionOfUrl(item->GetPath());
    const wxString suffix = extension.empty() ? wxString() : wxS(".") + extension;
    std::string name = std::string(JoinPath(GetUserCacheFolder(), wxS("dlna-XXXXXX") + suffix).fn_str());
    // Made new and private: never a name someone else prepared.
    const int file = mkostemps(&name[0], int(suffix.length()), O_CLOEXEC);
    bool whole = file >= 0;
    int64_t total = 0;
    char block[kCopyBlock];
    // A read of 0 is the end of the resource, a negative one an error. A short write, as on a full
    // disk, also ends the copy. Without a file the loop is never entered.
    for (int32_t read; whole && (read = DlnaReadItemStream(stream, block, kCopyBlock)) != 0;) {
        if (read < 0 || ::write(file, block, size_t(read)) != read)
            whole = false;
        else
            total += read;
    }
    // A connection that breaks may look like a normal end, so the total is checked against the
    // announced length; a negative length means none is known. This must be read before the stream
    // is closed.
    whole = whole && (stream->contentLength < 0 || total == stream->contentLength);
    DlnaCloseItemStream(stream);
    // Some write errors show only on close, so its result counts too.
    if (file >= 0 && ::close(file) != 0)
        whole = false;
    if (!whole) {
        if (file >= 0)
            ::unlink(name.c_str());
        return wxString();
    }
    return wxString(name.c_str(), wxConvFile);
}

ItemStreamHandle NodeDLNA::OpenItemStream(const wxString& path)
{
    if (!IsWebUrl(path))
        return nullptr;
    // The stream is opened from an object record, so one is made here with nothing but the URL in
    // it.
    DlnaObjectRecord object = {};
    const wxScopedCharBuffer url = path.utf8_str();
    // An equal length is refused too, because one byte has to remain for the terminator, which the
    // zeroed record supplies.
    if (url.length() >= sizeof object.resourceUrl)
        return nullptr;
    std::memcpy(object.resourceUrl, url.data(), url.length());
    DlnaStreamHandle* stream = nullptr;
    return DlnaOpenItemStream(&object, &stream) == 0 ? stream : nullptr;
}

// Returns the bytes read, 0 at the end of the resource and -1 on an error. With size 4096 and
// pieces of up to 1460 bytes, the third read is asked for the last 1176.
int NodeDLNA::ReadItemStream(ItemStreamHandle handle, void* buffer, int size)
{
    // Blocks are filled as far as the resource goes: the network hands
    // bytes over in pieces of its own.
    int filled = 0;
    while (filled < size) {
        const int32_t read =
            DlnaReadItemStream(static_cast<DlnaStreamHandle*>(handle), static_cast<char*>(buffer) + filled, size - filled);
        // Bytes already in the buffer are handed over first; -1 is returned only when there are
        // none.
        if (read < 0)
            return filled > 0 ? filled : -1;
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

void NodeDLNA::CloseItemStream(ItemStreamHandle handle)
{
    if (handle)
        DlnaCloseItemStream(static_cast<DlnaStreamHandle*>(handle));
}

bool NodeDLNA::DeleteSong(const wxString&)
{
    return false;
}

wxString NodeDLNA::GetDefaultMusicFolder()
{
    return wxString();
}

bool NodeDLNA::NeedsDownload(ContentItem*)
{
    return true;
}

bool NodeDLNA::CanSaveTagsToNode(ContentItem*)
{
    return true;
}
