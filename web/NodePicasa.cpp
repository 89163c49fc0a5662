/*
 * Reads a photo account's Atom feeds into albums and photo items, creates albums and uploads
 * photos. LoadPhotos signs in, has LoadPhotoAlbums fill m_albums if it is empty, then starts
 * ScanPicasaThread, which takes a copy of the albums and fetches one feed for each. Listed photos
 * carry their album's id as target album, while an item to be uploaded names its album by title;
 * FindAlbumId translates from title to id. Uploads send the file's bytes and read the new
 * picture's address from the entry that comes back.
 */
#include "web/NodePicasa.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/TextEncoding.h"
#include "core/XmlFunctions.h"
#include "web/UploadSource.h"

#include <wx/crt.h>
#include <wx/datetime.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace PicasaNamespaces {
// XML namespaces are compared as exact text and not fetched, so these strings must stay as they
// are, scheme included.
const char kAtom[] = "http://www.w3.org/2005/Atom";
const char kMedia[] = "http://search.yahoo.com/mrss/";
const char kPhoto[] = "http://schemas.google.com/photos/2007";
const char kKindScheme[] = "http://schemas.google.com/g/2005#kind";
const char kAlbumKind[] = "http://schemas.google.com/photos/2007#album";
} // namespace PicasaNamespaces

namespace {

const int kThumbnailSize = 320;
// Spaces out the notices during a scan: they go out when the list's count reaches 10, 20 and so
// on, and Entry sends a last one for the remainder.
const int kNoticeEvery = 10;

// The count of "openSearch:totalResults" among the feed's children, and the
// element itself; 0 without one.
int TotalResults(wxXmlNode* feed, wxXmlNode** found)
{
    *found = FindXmlChild(feed, wxS("openSearch:totalResults"));
    long count = 0;
    // ToLong accepts a text that is a number to its end, hence the strip. "12 photos" or "-3"
    // gives 0, and the callers' loops then read no entries.
    if (!*found || !(*found)->GetNodeContent().Strip(wxString::both).ToLong(&count) || count < 0)
        return 0;
    return int(count);
}

wxString Encode(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return wxString::FromUTF8(UrlEncodeStd(std::string(utf8.data(), utf8.length())).c_str());
}

// Latitude and longitude of a "gml:pos" text: two numbers within range.
bool ReadPosition(const wxString& text, double& latitude, double& longitude)
{
    // With wxTOKEN_STRTOK a run of separators counts as one, so extra blanks or line breaks do not
    // produce empty parts.
    wxArrayString parts = wxStringTokenize(text, wxS(" \t\r\n"), wxTOKEN_STRTOK);
    // ToCDouble expects a decimal point whatever the user's locale. "48.2 16.4" passes; "91 10"
    // fails on the latitude. The outputs may have been written even when the result is false.
    return parts.size() == 2 && parts[0].ToCDouble(&latitude) && parts[1].ToCDouble(&longitude) &&
           std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180;
}

} // namespace

// --- Scan ---

ScanPicasaThread::ScanPicasaThread(NodePicasa* node, ContentList* photos)
    : ScanWebThread(node, node->m_scan), m_node(node), m_photos(photos)
{
}

wxThread::ExitCode ScanPicasaThread::Entry()
{
    ListPhotos();
    // Sent after a listing that broke off early too, but not when the thread is being stopped.
    if (!TestDestroy())
        m_node->PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    return 0;
}

void ScanPicasaThread::ListPhotos()
{
    // GetAlbums returns a copy, so the request lock is not held by this loop while feeds are
    // fetched, and an album added meanwhile does not disturb it.
    for (const PicasaAlbum& album : m_node->GetAlbums()) {
        if (TestDestroy())
            return;
        wxXmlDocument document;
        wxXmlNode* feed = nullptr;
        // A broken feed ends the listing; what was listed stays.
        if (!m_node->GetFeed(NodePicasa::GetFeedBase() + wxS("/albumid/") + Encode(album.albumId), &document) ||
            !(feed = document.GetRoot()) || feed->GetName() != wxS("feed") || !feed->GetChildren())
            break;
        wxXmlNode* total = nullptr;
        int remaining = TotalResults(feed, &total);
        // Entries are looked for among the siblings after the count element; a feed without that
        // element lists nothing.
        for (wxXmlNode* entry = total ? total->GetNext() : nullptr; entry && remaining > 0; entry = entry->GetNext()) {
            if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != wxS("entry"))
                continue;
            // Lowered before the item is built, so an entry without a picture address uses up its
            // share: a total of 3 with one such entry gives at most 2 photos.
            --remaining;
            std::unique_ptr<CIPhoto> photo(NodePicasa::MakePhotoItem(entry, album.albumId));
            if (!photo || !m_photos->Add(photo.get(), true))
                continue;
            // The list has accepted the photo and owns it from here. When Add refuses, the
            // unique_ptr deletes it instead.
            photo.release();
            if (m_photos->GetCount() % kNoticeEvery == 0 && !TestDestroy())
                m_node->PostContentListUpdated(ContentItem::MEDIA_PHOTO);
        }
    }
    // A broken feed leaves the loop by break and still gets here; a requested stop returns earlier
    // and skips this.
    m_node->PruneImageCache();
}

// --- Node ---

NodePicasa::NodePicasa()
{
    AddKindBits(KIND_PICASA);
    SetIconName(wxS("icon_picasa.png"));
}

NodePicasa::~NodePicasa()
{
    // The scan goes first, because its thread uses this node, its albums and its photo list.
    m_scan.Stop();
    StopLoaders();
    ClearAlbums();
}

bool NodePicasa::HasVideos()
{
    return false;
}

bool NodePicasa::HasMusic()
{
    return false;
}

bool NodePicasa::SupportsPhotoAlbums()
{
    return true;
}

bool NodePicasa::IsListFilling(int)
{
    // The media type is ignored, since the node lists nothing but photos.
    return m_scan.IsRunning();
}

wxString NodePicasa::GetFeedBase()
{
    const wxString host = GetServiceUrl(wxS("PicasaData"));
    // Stays empty without a host, which GetFeed refuses; otherwise a bare path would be requested.
    return host.empty() ? wxString() : host + wxS("/data/feed/api/user/default");
}

bool NodePicasa::Login(wxWindow* parent, bool interactive)
{
    const wxString host = GetServiceUrl(wxS("PicasaData"));
    return SignIn(host.empty() ? wxString() : host + wxS("/data/"), parent, interactive);
}

bool NodePicasa::GetFeed(const wxString& url, wxXmlDocument* document)
{
    wxString text;
    if (url.empty() || !SendGetRequest(url, text))
        return false;
    // Without a document, a successful GET is enough and the answer is not parsed.
    return !document || ParseXmlAnswer(text, *document);
}

void NodePicasa::ClearAlbums()
{
    auto lock = LockRequests();
    m_albums.clear();
}

std::vector<PicasaAlbum> NodePicasa::GetAlbums()
{
    auto lock = LockRequests();
    return m_albums;
}

// Titles are compared exactly, and the first match wins among duplicates. An album stored without
// an id gives the same empty result as an unknown title.
wxString NodePicasa::FindAlbumId(const wxString& title)
{
    auto lock = LockRequests();
    for (const PicasaAlbum& album : m_albums) {
        if (album.title == title)
            return album.albumId;
    }
    return wxString();
}

bool NodePicasa::LoadPhotoAlbums()
{
    {
        auto lock = LockRequests();
        // Reset before the early return, so the names start again even when the feed is not read
        // anew. The block ends before Login, which keeps this lock from being held through the
        // sign-in.
        m_albumIterator = 0;
        if (!m_albums.empty())
            return true;
    }
    if (!Login(nullptr))
        return false;
    NotifyLoadingStart();
    ClearAlbums();
    wxXmlDocument document;
    wxXmlNode* feed = nullptr;
    wxXmlNode* total = nullptr;
    int remaining = 0;
    // On any failure total stays null and remaining 0, so the loop below is skipped and the album
    // list ends up empty.
    if (GetFeed(GetFeedBase(), &document) && (feed = document.GetRoot()) && feed->GetName() == wxS("feed"))
        remaining = TotalResults(feed, &total);
    std::vector<PicasaAlbum> albums;
    for (wxXmlNode* entry = total ? total->GetNext() : nullptr; entry && remaining > 0; entry = entry->GetNext()) {
        if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != wxS("entry"))
            continue;
        // As in the photo scan, the announced total limits how many entries are read.
        --remaining;
        PicasaAlbum album;
        for (wxXmlNode* field = entry->GetChildren(); field; field = field->GetNext()) {
            const wxString name = field->GetName();
            const wxString text = field->GetNodeContent();
            if (name == wxS("id"))
                album.entryId = text;
            else if (name == wxS("title"))
                album.title = text;
            else if (name == wxS("summary"))
                album.summary = text;
            else if (name == wxS("gphoto:id"))
                album.albumId = text;
            else if (name == wxS("gphoto:numphotos"))
                album.photoCount = wxAtoi(text);
        }
        albums.push_back(album);
    }
    {
        // The records are collected in a local vector and put in place in one step, so a reader on
        // another thread that takes the lock does not meet a half-filled list.
        auto lock = LockRequests();
        m_albums = albums;
    }
    NotifyProgressEnd();
    // False for an account without albums as well; m_albums is then empty, and the next call asks
    // the service again.
    return !albums.empty();
}

bool NodePicasa::GetNextPhotoAlbumName(wxString& name)
{
    // Continues from m_albumIterator, which LoadPhotoAlbums sets back to 0, so that call has to
    // come first.
    return ReadNextAlbumName(m_albums, &PicasaAlbum::title, m_albumIterator, name);
}

ContentList* NodePicasa::SelectPhotoAlbum(const wxString& name)
{
    const wxString id = FindAlbumId(name);
    if (id.empty()) {
        m_albumList->Clear();
        return nullptr;
    }
    // Photos are matched by album id, because that is what MakePhotoItem stores as their target
    // album; the resulting list is then labelled with the title.
    ContentList* album = SelectAlbumByTarget(this, id);
    if (album)
        album->SetName(name);
    return album;
}

ContentList* NodePicasa::LoadPhotos(wxEvtHandler* sink)
{
    if (!PrepareContentList(m_photoList))
        return m_photoList;
    // Null while a scan runs, so a second scan is not started on the same list.
    if (!Login(nullptr) || m_scan.IsRunning())
        return nullptr;
    if (sink)
        m_albumList->SetSink(sink);
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    // Must finish before the scan starts, since the thread copies the albums once. The result is
    // not needed: with no albums the scan lists nothing and still posts its closing notice.
    LoadPhotoAlbums();
    m_albumList->SetSink(sink);
    if (sink)
        m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    m_scan.Start(new ScanPicasaThread(this, m_photoList));
    return m_photoList;
}

CIPhoto* NodePicasa::MakePhotoItem(wxXmlNode* entry, const wxString& albumId)
{
    wxString path, title, summary, thumbnail, stamp;
    double latitude = 0, longitude = 0;
    bool placed = false;
    for (wxXmlNode* field = entry->GetChildren(); field; field = field->GetNext()) {
        const wxString name = field->GetName();
        if (name == wxS("title")) {
            title = field->GetNodeContent();
        } else if (name == wxS("summary")) {
            summary = field->GetNodeContent();
        } else if (name == wxS("gphoto:timestamp")) {
            stamp = field->GetNodeContent().Strip(wxString::both);
        } else if (name == wxS("content")) {
            path = field->GetAttribute(wxS("src"));
        } else if (name == wxS("georss:where")) {
            wxXmlNode* position = FindXmlChild(FindXmlChild(field, wxS("gml:Point")), wxS("gml:pos"));
            // ReadPosition may fill the numbers and still fail, as with "48.2 200", so placed
            // decides whether they are used.
            placed = position && ReadPosition(position->GetNodeContent(), latitude, longitude);
        } else if (name == wxS("media:group")) {
            // With several thumbnails in the group, the last one's address is kept.
            for (wxXmlNode* media = field->GetChildren(); media; media = media->GetNext()) {
                if (media->GetName() == wxS("media:thumbnail"))
                    thumbnail = media->GetAttribute(wxS("url"));
            }
        }
    }
    // The address is the one required field; title, date, position and the rest may be missing.
    if (path.empty())
        return nullptr;
    auto* photo = new CIPhoto(path);
    photo->SetTargetAlbum(albumId);
    photo->SetTitle(title);
    photo->SetDescription(summary);
    photo->SetThumbnailSource(thumbnail);
    // Milliseconds since 1970.
    long long milliseconds = 0;
    // An empty or non-numeric stamp leaves the date unset. 1700000000500 becomes 1700000000
    // seconds, the fraction being dropped.
    if (stamp.ToLongLong(&milliseconds) && milliseconds >= 0)
        photo->SetDateTaken(wxDateTime(time_t(milliseconds / 1000)));
    if (placed) {
        photo->SetLatitude(latitude);
        photo->SetLongitude(longitude);
    }
    // The caller owns the new item.
    return photo;
}

wxString NodePicasa::MakeAlbumEntry(const wxString& name, long seconds)
{
    using namespace PicasaNamespaces;
    // The title is the one free text in the entry and is escaped, since a name such as "A & B"
    // would otherwise make the XML malformed.
    return wxString::Format(wxS("<entry xmlns='%s' xmlns:media='%s' xmlns:gphoto='%s'>"), kAtom, kMedia, kPhoto) +
           wxS("<title type='text'>") + EscapeHtml(name) + wxS("</title>") + wxS("<summary type='text'></summary>") +
           wxS("<gphoto:access>public</gphoto:access>") +
           wxS("<gphoto:commentingEnabled>true</gphoto:commentingEnabled>") +
           wxString::Format(wxS("<gphoto:timestamp>%ld</gphoto:timestamp>"), seconds) +
           wxS("<media:group><media:keywords>video</media:keywords></media:group>") +
           wxString::Format(wxS("<category scheme='%s' term='%s'></category>"), kKindScheme, kAlbumKind) +
           wxS("</entry>\r\n");
}

bool NodePicasa::CreatePhotoAlbum(const wxString& name)
{
    {
        // Compares with the albums read so far. The lock ends with this block, so it is not held
        // by this function during the POST, and is taken again to add the record.
        auto lock = LockRequests();
        for (const PicasaAlbum& album : m_albums) {
            if (album.title == name)
                return false;
        }
    }
    wxXmlDocument document;
    if (!PostAtomEntry(GetFeedBase(), MakeAlbumEntry(name, long(std::time(nullptr))), &document) ||
        document.GetRoot()->GetName() != wxS("entry"))
        return false;
    PicasaAlbum album;
    album.title = name;
    wxXmlNode* id = FindXmlChild(document.GetRoot(), wxS("gphoto:id"));
    // An answer without an id still adds the album, but FindAlbumId then returns empty for it and
    // uploads naming it go to the default album.
    if (id)
        album.albumId = id->GetNodeContent();
    auto lock = LockRequests();
    m_albums.push_back(album);
    return true;
}

// --- Upload ---

wxString NodePicasa::GetUploadUrl(ContentItem* item)
{
    wxString id = FindAlbumId(item->GetTargetAlbum());
    if (id.empty())
        id = wxS("default");
    return GetFeedBase() + wxS("/albumid/") + Encode(id);
}

bool NodePicasa::UploadPhoto(ContentItem* item, wxXmlDocument* document, const wxString& url)
{
    UploadSource file(this, item);
    std::string bytes;
    // The whole file is read into memory, so Content-Length is the exact size of the body that is
    // sent.
    if (!file.IsOk() || !document || !file.ReadAll(bytes))
        return false;
    // A name may hold line breaks, which would start headers of their own.
    wxString slug = file.GetName();
    slug.Replace(wxS("\r"), wxString());
    slug.Replace(wxS("\n"), wxString());
    // Slug is the Atom publishing header that suggests a name for the new entry; here it carries
    // the file's name.
    const std::vector<std::string> headers = {
        "Content-Type: " + std::string(file.GetMimeType().utf8_str()),
        "Content-Length: " + std::to_string(bytes.size()), "Slug: " + std::string(slug.utf8_str())};
    wxString answer;
    long status = 0;
    if (!SendAuthorized(url, &bytes, headers, &answer, &status, nullptr, true) || (status != 200 && status != 201))
        return false;
    return ParseXmlAnswer(answer, *document);
}

bool NodePicasa::TransferItem(ContentItem* item)
{
    // Login comes last, so an item that is refused anyway does not cause a sign-in.
    if (!item || item->GetMediaType() != ContentItem::MEDIA_PHOTO || item->GetOwner() == this || !Login(nullptr))
        return false;
    wxXmlDocument document;
    if (!UploadPhoto(item, &document, GetUploadUrl(item)) || document.GetRoot()->GetName() != wxS("entry"))
        return false;
    wxString content, thumbnail;
    for (wxXmlNode* group = document.GetRoot()->GetChildren(); group; group = group->GetNext()) {
        if (group->GetName() != wxS("media:group"))
            continue;
        for (wxXmlNode* media = group->GetChildren(); media; media = media->GetNext()) {
            if (media->GetName() == wxS("media:content"))
                content = media->GetAttribute(wxS("url"));
            else if (media->GetName() == wxS("media:thumbnail"))
                thumbnail = media->GetAttribute(wxS("url"));
        }
    }
    // The upload may have succeeded, but without a picture address no copy can be listed, so the
    // result is false.
    if (content.empty())
        return false;
    item->SetThumbnailSource(thumbnail);
    ContentItem* copy = AddItemCopy(item, content);
    if (!copy)
        return false;
    // The copy shows in its album, which the photos name by id.
    copy->SetTargetAlbum(FindAlbumId(copy->GetTargetAlbum()));
    return true;
}

std::vector<wxString> NodePicasa::GetRequiredSettings() const
{
    // Adds to the base class's settings instead of replacing them, because the sign-in needs those
    // as well.
    std::vector<wxString> settings = NodeGoogle::GetRequiredSettings();
    settings.push_back(wxS("/ServiceURLs/PicasaData"));
    return settings;
}
