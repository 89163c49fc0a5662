/*
 * Lists a Flickr account's photosets, photos and videos as content items, and uploads items of
 * other nodes into the account. A load signs in, fetches the photosets and then starts one scan
 * thread, which asks for the details of each listed id and fills both the photo and the video
 * list, with the photoset id as target album. REST calls are signed and parsed in one place, with
 * a paging layer on top for long lists. An upload posts a signed multipart form, then reads the
 * stored object back into the same lists. State shared between threads is copied out under the
 * request lock before it is used for a request.
 */
#include "web/NodeFlickr.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/CurlSetup.h"
#include "core/MediaFileTypes.h"
#include "core/TextEncoding.h"
#include "core/XmlFunctions.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

const int kThumbnailSize = 320;
// Entries asked for per page: 1200 photos take three requests, of 500, 500 and 200.
const int kPageSize = 500;
// Tries at finding the address of an uploaded video; with a pause only between tries, that makes
// at most 19 pauses.
const int kVideoTries = 20;

// Parameter lists carry values that are already encoded. The text is turned into UTF-8 first, so
// "é" becomes "%C3%A9".
std::string Encode(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return NodeOauth::EncodeRfc3986(std::string(utf8.data(), utf8.length()));
}

// Steps over text nodes such as the white space between tags. A null node gives null, so the
// result of a failed search can be passed in directly.
wxXmlNode* FirstElementChild(wxXmlNode* node)
{
    wxXmlNode* child = node ? node->GetChildren() : nullptr;
    while (child && child->GetType() != wxXML_ELEMENT_NODE)
        child = child->GetNext();
    return child;
}

// Accepts ASCII digits only and refuses an empty text: "66" passes, "6a" does not.
bool IsDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

// --- Scan ---

ScanFlickrThread::ScanFlickrThread(NodeFlickr* node, int mediaType, ContentList* photos, ContentList* videos)
    : ScanWebThread(node, node->m_scan), m_node(node), m_mediaType(mediaType), m_photos(photos), m_videos(videos)
{
}

// Posts once more after the last photoset, whichever way the listing ended.
wxThread::ExitCode ScanFlickrThread::Entry()
{
    LoadContent();
    PostContentListUpdated();
    return 0;
}

// Says nothing once the thread is told to stop. The media type is the one whose load started the
// scan, although the scan fills both lists.
void ScanFlickrThread::PostContentListUpdated()
{
    if (!TestDestroy())
        m_node->NodeInternet::PostContentListUpdated(m_mediaType);
}

// Costs one request per entry and a second one for a video. The stop test before each entry keeps
// a stop from waiting for the rest of the page.
void ScanFlickrThread::AddPhotos(wxXmlNode* container, const wxString& albumId)
{
    for (wxXmlNode* child = container->GetChildren(); child && !TestDestroy(); child = child->GetNext()) {
        wxString id;
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("photo") ||
            !child->GetAttribute(wxS("id"), &id))
            continue;
        std::unique_ptr<ContentItem> item(m_node->LoadPhotoInfo(id));
        // An entry whose details can't be read is skipped; the scan goes on.
        if (!item)
            continue;
        // Set before the item is added, because SelectPhotoAlbum finds the items of a photoset by
        // this id. It stays empty for photos in no photoset.
        item->SetTargetAlbum(albumId);
        if (item->GetMediaType() == ContentItem::MEDIA_PHOTO) {
            // The list owns the item only when Add returns true; otherwise the unique_ptr still
            // holds it and deletes it. The video branch, which also needs an address first, works
            // the same way.
            if (m_photos->Add(item.get(), true))
                item.release();
        } else if (!TestDestroy() && m_node->GetVideoUrl(item.get(), id) && m_videos->Add(item.get(), true)) {
            item.release();
        }
    }
}

void ScanFlickrThread::LoadContent()
{
    // A copy, so the index loop keeps a fixed size and no lock is held during the requests.
    const std::vector<FlickrPhotoset> albums = m_node->GetAlbums();
    const auto stop = [this] { return TestDestroy(); };
    // Every photoset, then the photos in none.
    for (size_t i = 0; i <= albums.size() && !TestDestroy(); ++i) {
        // With two photosets, i = 0 and 1 list them, and i = 2 asks for the photos in none.
        const bool inSet = i < albums.size();
        const wxString albumId = inSet ? albums[i].id : wxString();
        const ParameterList params =
            inSet ? ParameterList{"photoset_id=" + Encode(albumId)} : ParameterList();
        // The two methods name their container differently, so both names are passed and the first
        // one found is used.
        const bool listed = m_node->CallPagedMethod(
            inSet ? "flickr.photosets.getPhotos" : "flickr.photos.getNotInSet", params,
            {wxS("photoset"), wxS("photos")}, [&](wxXmlNode* container) { AddPhotos(container, albumId); }, stop);
        // Comes before the check below, so that pages taken before a failure are announced too.
        PostContentListUpdated();
        // What was listed stays; a broken answer ends the scan.
        if (!listed)
            return;
    }
}

// --- Node ---

NodeFlickr::NodeFlickr()
{
    AddKindBits(KIND_FLICKR);
    SetIconName(wxS("icon_flickr.png"));
    m_consumerKey = std::string(GetApiKey(wxS("FlickrApiKey")).utf8_str());
    m_consumerSecret = std::string(GetApiKey(wxS("FlickrSecret")).utf8_str());
}

NodeFlickr::~NodeFlickr()
{
    // The scan signs with the node and fills its lists.
    m_scan.Stop();
    StopLoaders();
    ClearAlbums();
}

bool NodeFlickr::HasVideos()
{
    return true;
}

bool NodeFlickr::HasMusic()
{
    return false;
}

bool NodeFlickr::SupportsPhotoAlbums()
{
    return true;
}

bool NodeFlickr::CanCreateAlbums()
{
    return false;
}

// The media type doesn't matter: one scan fills both lists, so both count as filling while it
// runs.
bool NodeFlickr::IsListFilling(int)
{
    return m_scan.IsRunning();
}

bool NodeFlickr::CreatePhotoAlbum(const wxString&)
{
    return false;
}

bool NodeFlickr::Login(wxWindow* parent, bool interactive)
{
    const wxString web = GetServiceUrl(wxS("FlickrWeb"));
    Endpoints endpoints;
    {
        auto lock = LockRequests();
        m_callbackUrl = GetBrandCallbackUrl();
        endpoints.requestTokenParams = {"oauth_callback=" + Encode(m_callbackUrl)};
    }
    // Without a web address the three endpoints stay empty, and SignIn is still called with them.
    // The "%s" in the authorize address is left for the request token.
    if (!web.empty()) {
        const std::string base(web.utf8_str());
        endpoints.requestTokenUrl = base + "/services/oauth/request_token";
        endpoints.authorizeFormat = web + wxS("/services/oauth/authorize?oauth_token=%s");
        endpoints.accessTokenUrl = base + "/services/oauth/access_token";
    }
    return SignIn(endpoints, parent, interactive);
}

void NodeFlickr::ReadAccessAnswer(const wxString& answer)
{
    // The id arrives percent-encoded: "12%40N00" is kept as "12@N00", and LoadPhotoAlbums encodes
    // it again. An answer without the id clears the old one.
    std::string nsid;
    auto lock = LockRequests();
    m_userId = GetUrlParameter(answer, wxS("user_nsid"), nsid) ? UrlDecodeStd(nsid) : std::string();
}

// --- Requests ---

bool NodeFlickr::CallRestMethod(const std::string& method, ParameterList params, wxXmlDocument* document)
{
    // False without an API address, on a failed request, on an empty answer or on one that doesn't
    // parse. A caller passing a null document gets true for any nonempty answer.
    const wxString api = GetServiceUrl(wxS("FlickrApi"));
    if (api.empty())
        return false;
    // The list was passed by value, so these additions don't reach the caller's copy.
    params.push_back("nojsoncallback=1");
    params.push_back("format=xmlrpc");
    params.push_back("method=" + EncodeRfc3986(method));
    wxString response;
    if (!RunSignedRequest("POST", std::string(api.utf8_str()) + "/services/rest", params, &response) ||
        response.empty())
        return false;
    if (!document)
        return true;
    // The XML-RPC answer carries the payload as escaped text.
    return ParseXmlAnswer(DecodeHtmlEntities(response), *document);
}

bool NodeFlickr::CallPagedMethod(const std::string& method, const ParameterList& params,
                                 const std::vector<wxString>& containers,
                                 const std::function<void(wxXmlNode*)>& take, const std::function<bool()>& stop)
{
    // Starting at 1 guarantees the first request; its answer then raises the limit. True means the
    // end of the list was reached. A stop gives false just as a failure does, but pages already
    // handed to take are not undone.
    int pages = 1;
    for (int page = 1; page <= pages; ++page) {
        if (stop && stop())
            return false;
        // A fresh copy for each page, or the page numbers of earlier rounds would pile up in the
        // request.
        ParameterList pageParams = params;
        pageParams.push_back("page=" + std::to_string(page));
        pageParams.push_back("per_page=" + std::to_string(kPageSize));
        wxXmlDocument document;
        if (!CallRestMethod(method, pageParams, &document))
            return false;
        wxXmlNode* container = nullptr;
        for (const wxString& name : containers) {
            if ((container = FindXmlNodeRecursive(document.GetRoot(), name)))
                break;
        }
        if (!container)
            return false;
        // The nodes belong to this round's document and die with it, so take must copy what it
        // wants to keep.
        take(container);
        // A page without entries ends the list whatever the count says.
        if (!FirstElementChild(container))
            break;
        // When the attribute can't be read, the limit known so far stays.
        int count = 1;
        if (ReadXmlAttrInt(container, wxS("pages"), count))
            pages = count;
    }
    return true;
}

// --- Albums ---

void NodeFlickr::ClearAlbums()
{
    // List and flag change under one lock, so no other holder sees an empty list marked as loaded.
    auto lock = LockRequests();
    m_albums.clear();
    m_albumsLoaded = false;
}

std::vector<FlickrPhotoset> NodeFlickr::GetAlbums()
{
    auto lock = LockRequests();
    return m_albums;
}

wxString NodeFlickr::FindAlbumId(const wxString& title)
{
    // Needs an exact match and gives an empty id for an unknown title. Of two photosets titled
    // "Trip", the first listed wins.
    auto lock = LockRequests();
    for (const FlickrPhotoset& album : m_albums) {
        if (album.title == title)
            return album.id;
    }
    return wxString();
}

bool NodeFlickr::LoadPhotoAlbums()
{
    {
        // Done on every call, even when the albums are already loaded, so that
        // GetNextPhotoAlbumName starts again at the first name.
        auto lock = LockRequests();
        m_albumIterator = 0;
    }
    // Must come before the user id is read, since signing in is what fills it through
    // ReadAccessAnswer.
    if (!Login(nullptr))
        return false;
    std::string userId;
    {
        auto lock = LockRequests();
        // Returns before NotifyLoadingStart, which keeps the start and end notices paired.
        if (m_albumsLoaded)
            return true;
        userId = m_userId;
    }
    NotifyLoadingStart();
    ClearAlbums();
    std::vector<FlickrPhotoset> albums;
    const bool listed = CallPagedMethod(
        "flickr.photosets.getlist", {"user_id=" + EncodeRfc3986(userId)}, {wxS("photosets")},
        [&albums](wxXmlNode* container) {
            for (wxXmlNode* set = container->GetChildren(); set; set = set->GetNext()) {
                if (set->GetType() != wxXML_ELEMENT_NODE)
                    continue;
                FlickrPhotoset album;
                album.id = set->GetAttribute(wxS("id"));
                // The title counts only as the first child element; otherwise the photoset is kept
                // with an empty title.
                wxXmlNode* title = FirstElementChild(set);
                if (title && title->GetName() == wxS("title"))
                    album.title = title->GetNodeContent();
                albums.push_back(album);
            }
        });
    {
        auto lock = LockRequests();
        // After a failure the pages that did arrive are kept, but the flag stays false, so the
        // next call clears them and fetches the whole list again.
        m_albums = albums;
        m_albumsLoaded = listed;
    }
    NotifyProgressEnd();
    return listed;
}

bool NodeFlickr::GetNextPhotoAlbumName(wxString& name)
{
    return ReadNextAlbumName(m_albums, &FlickrPhotoset::title, m_albumIterator, name);
}

ContentList* NodeFlickr::SelectPhotoAlbum(const wxString& name)
{
    const wxString id = name.empty() ? wxString() : FindAlbumId(name);
    if (id.empty()) {
        m_albumList->Clear();
        return nullptr;
    }
    // Items carry the photoset's id rather than its title, hence the lookup above. An empty or
    // unknown name empties the album list and gives null.
    ContentList* album = SelectAlbumByTarget(this, id);
    if (album)
        album->SetName(name);
    return album;
}

// --- Content ---

void NodeFlickr::StartScan(int mediaType, wxEvtHandler* sink)
{
    // A running scan is left alone; the caller gets the list it is already filling.
    if (m_scan.IsRunning() || !Login(nullptr))
        return;
    if (!PrepareContentList(m_photoList) && !PrepareContentList(m_videoList))
        return;
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    m_videoList->SetMediaType(ContentItem::MEDIA_VIDEO);
    if (!LoadPhotoAlbums()) {
        // Not listed after all: a later load tries again.
        m_photoList->SetMediaType(0);
        m_videoList->SetMediaType(0);
        return;
    }
    // Only the requested type gets a thumbnail loader here, while the scan fills both lists.
    if (sink) {
        if (mediaType == ContentItem::MEDIA_PHOTO) {
            m_albumList->SetSink(sink);
            m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
        } else {
            m_videoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
        }
    }
    // Comes last because the thread copies the photosets once, at its start; they must be loaded
    // by then.
    m_scan.Start(new ScanFlickrThread(this, mediaType, m_photoList, m_videoList));
}

ContentList* NodeFlickr::LoadPhotos(wxEvtHandler* sink)
{
    // Returns without waiting for the scan, so the list may still be empty and grows in the
    // background.
    StartScan(ContentItem::MEDIA_PHOTO, sink);
    return m_photoList;
}

ContentList* NodeFlickr::LoadVideos(wxEvtHandler* sink)
{
    StartScan(ContentItem::MEDIA_VIDEO, sink);
    return m_videoList;
}

wxString NodeFlickr::StaticImageUrl(const wxString& farm, const wxString& server, const wxString& id,
                                    const wxString& secret, const char* size)
{
    // The farm replaces "%s" in the host setting. Server 12, id 34, secret ab and size m then give
    // the path "/12/34_ab_m.jpg". Empty without a host or with a farm that isn't a number.
    wxString host = GetServiceUrl(wxS("FlickrStatic"));
    if (host.empty() || !IsDigits(farm))
        return wxString();
    host.Replace(wxS("%s"), farm);
    return host + wxS("/") + wxString::FromUTF8(Encode(server).c_str()) + wxS("/") +
           wxString::FromUTF8((Encode(id) + "_" + Encode(secret) + "_" + size + ".jpg").c_str());
}

ContentItem* NodeFlickr::LoadPhotoInfo(const wxString& photoId)
{
    // The caller owns the result. Null when the request fails, the answer has no photo element or
    // media kind, or a photo gets no address.
    wxXmlDocument document;
    if (!CallRestMethod("flickr.photos.getInfo", {"photo_id=" + Encode(photoId)}, &document))
        return nullptr;
    wxXmlNode* photo = FindXmlNodeRecursive(document.GetRoot(), wxS("photo"));
    if (!photo)
        return nullptr;
    const wxString media = photo->GetAttribute(wxS("media"));
    const wxString farm = photo->GetAttribute(wxS("farm"));
    const wxString server = photo->GetAttribute(wxS("server"));
    const wxString format = photo->GetAttribute(wxS("originalformat"));
    if (media.empty())
        return nullptr;
    // Any other media kind is treated as a video. Its playing address isn't in this answer;
    // GetVideoUrl asks for it separately.
    const bool isPhoto = media == wxS("photo");
    std::unique_ptr<ContentItem> item;
    if (isPhoto) {
        // Whatever the original's format, the service serves it as JPEG.
        const wxString original =
            StaticImageUrl(farm, server, photoId, photo->GetAttribute(wxS("originalsecret")), "o");
        if (original.empty())
            return nullptr;
        item = std::make_unique<CIPhoto>(original);
    } else {
        item = std::make_unique<CIVideo>(photoId);
    }
    // The thumbnail is built with the plain secret, the original above with its own one.
    item->SetThumbnailSource(StaticImageUrl(farm, server, photoId, photo->GetAttribute(wxS("secret")), "m"));
    if (!format.empty())
        item->SetMimeType(GetMimeTypeOfExtension(format.Lower()));
    for (wxXmlNode* child = photo->GetChildren(); child; child = child->GetNext()) {
        const wxString name = child->GetName();
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (name == wxS("title")) {
            item->SetTitle(child->GetNodeContent());
            item->SetDisplayTitle(child->GetNodeContent());
        } else if (name == wxS("description")) {
            item->SetDescription(child->GetNodeContent());
        } else if (name == wxS("location") && isPhoto) {
            auto* picture = static_cast<CIPhoto*>(item.get());
            double value = 0;
            // ToCDouble expects a point as decimal separator whatever the locale, so "48.85" reads
            // the same everywhere. A missing attribute fails to convert and leaves the coordinate
            // unset.
            if (child->GetAttribute(wxS("latitude")).ToCDouble(&value))
                picture->SetLatitude(value);
            if (child->GetAttribute(wxS("longitude")).ToCDouble(&value))
                picture->SetLongitude(value);
        } else if (name == wxS("video") && !isPhoto) {
            long seconds = 0;
            if (child->GetAttribute(wxS("duration"), wxS("0")).ToLong(&seconds))
                static_cast<CIVideo*>(item.get())->SetDuration(int(seconds));
        }
    }
    return item.release();
}

bool NodeFlickr::GetVideoUrl(ContentItem* item, const wxString& photoId)
{
    // The cast also turns away a null item and anything that isn't a video.
    auto* video = dynamic_cast<CIVideo*>(item);
    wxXmlDocument document;
    if (!video || !CallRestMethod("flickr.photos.getSizes", {"photo_id=" + Encode(photoId)}, &document))
        return false;
    wxXmlNode* sizes = FindXmlNodeRecursive(document.GetRoot(), wxS("sizes"));
    for (wxXmlNode* size = sizes ? sizes->GetChildren() : nullptr; size; size = size->GetNext()) {
        // Other sizes are passed over. Until the original is listed the result is false, which
        // TransferItem uses as its sign to try again.
        if (size->GetName() != wxS("size") || size->GetAttribute(wxS("label")) != wxS("Video Original"))
            continue;
        video->SetPath(size->GetAttribute(wxS("source")), false);
        int width = 0, height = 0;
        if (ReadXmlAttrInt(size, wxS("width"), width))
            video->SetWidth(width);
        if (ReadXmlAttrInt(size, wxS("height"), height))
            video->SetHeight(height);
        return true;
    }
    return false;
}

// --- Upload ---

bool NodeFlickr::UploadItem(ContentItem* item, wxXmlDocument* answer)
{
    const wxString host = GetServiceUrl(wxS("FlickrUpload"));
    if (host.empty() || !answer)
        return false;
    // Has to live until the transfer is over, because curl reads the file by its path while
    // sending.
    UploadSource file(this, item);
    if (!file.IsOk())
        return false;
    const std::string url = std::string(host.utf8_str()) + "/services/upload/";
    const std::string title(item->GetTitle().utf8_str());
    const std::string description(item->GetDescription().utf8_str());
    // The form's oauth fields are those of this one signature.
    std::vector<std::pair<std::string, std::string>> fields;
    {
        // Signing leaves nonce, timestamp and signature in the node. They are copied under the
        // same lock, or another thread's request could replace them in between. Title and
        // description are encoded for the signature but sent as plain text in the form.
        auto lock = LockRequests();
        BuildSignedParameters("POST", url,
                              {"title=" + EncodeRfc3986(title), "description=" + EncodeRfc3986(description)}, false);
        fields = {{"oauth_consumer_key", m_consumerKey}, {"oauth_nonce", m_nonce},
                  {"oauth_signature", m_signature},      {"oauth_signature_method", "HMAC-SHA1"},
                  {"oauth_timestamp", m_timestamp},      {"oauth_token", m_token},
                  {"oauth_version", "1.0"},              {"title", title},
                  {"description", description}};
    }
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    ApplyCurlDefaults(handle);
    curl_mime* form = curl_mime_init(handle);
    for (const auto& field : fields) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, field.first.c_str());
        curl_mime_data(part, field.second.data(), field.second.size());
    }
    curl_mimepart* photo = curl_mime_addpart(form);
    curl_mime_name(photo, "photo");
    // A failure here doesn't return at once, so that the handle and form are still released below;
    // the request is then skipped.
    const bool attached = curl_mime_filedata(photo, file.GetPath().fn_str()) == CURLE_OK;
    // Follows curl_mime_filedata, which sets a file name of its own taken from the path.
    curl_mime_filename(photo, file.GetName().utf8_str());
    const wxString type = !file.GetMimeType().empty() ? file.GetMimeType()
                          : item->GetMediaType() == ContentItem::MEDIA_VIDEO ? wxString(wxS("video/msvideo"))
                                                                             : wxString(wxS("image/jpg"));
    curl_mime_type(photo, type.utf8_str());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    wxString response;
    long status = 0;
    const bool performed =
        attached && PerformRequest(handle, "POST", host + wxS("/services/upload/"), &response, &status, true);
    // The handle refers to the form, so it goes first.
    curl_easy_cleanup(handle);
    curl_mime_free(form);
    // A failing upload still says why in its answer.
    const bool answered = performed || (attached && status == 500 && !IsUploadStopRequested());
    if (!answered || (status != 200 && status != 500) || response.empty())
        return false;
    if (!ParseXmlAnswer(response, *answer))
        return false;
    // The answer stays filled in when the service reports an error; an "err" as first element
    // under "rsp" makes the result false.
    wxXmlNode* rsp = FindXmlNodeRecursive(answer->GetRoot(), wxS("rsp"));
    wxXmlNode* first = FirstElementChild(rsp);
    return rsp && !(first && first->GetName() == wxS("err"));
}

bool NodeFlickr::AddPhotoToAlbum(const wxString& albumName, const wxString& photoId)
{
    const wxString albumId = FindAlbumId(albumName);
    if (albumId.empty())
        return false;
    return CallRestMethod("flickr.photosets.addPhoto",
                          {"photoset_id=" + Encode(albumId), "photo_id=" + Encode(photoId)}, nullptr);
}

bool NodeFlickr::PauseUnlessStopped(int milliseconds)
{
    // Sleeps in slices of at most 20 ms so that a stop is noticed soon: 50 ms become 20, 20 and
    // 10. True after the full pause, false when stopped.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!IsUploadStopRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now,
                                                                                   std::chrono::milliseconds(20)));
    }
    return false;
}

bool NodeFlickr::TransferItem(ContentItem* item)
{
    // A null item gets type 0 and is refused before its owner is asked for. Items this node
    // already owns are refused too.
    const int type = item ? item->GetMediaType() : 0;
    if ((type != ContentItem::MEDIA_PHOTO && type != ContentItem::MEDIA_VIDEO) || item->GetOwner() == this)
        return false;
    if (!Login(nullptr))
        return false;
    wxXmlDocument answer;
    if (!UploadItem(item, &answer))
        return false;
    wxXmlNode* first = FirstElementChild(FindXmlNodeRecursive(answer.GetRoot(), wxS("rsp")));
    if (!first || first->GetName() != wxS("photoid"))
        return true;
    const wxString photoId = first->GetNodeContent().Strip(wxString::both);
    // Without this the chosen photoset would be ignored while the upload
    // counts as done.
    wxString albumId;
    // An item from another node names its target by title, while items in this node's lists carry
    // the photoset id. The id is set only if the photo was really added to the photoset.
    if (!item->GetTargetAlbum().empty() && AddPhotoToAlbum(item->GetTargetAlbum(), photoId))
        albumId = FindAlbumId(item->GetTargetAlbum());
    if (type == ContentItem::MEDIA_PHOTO) {
        std::unique_ptr<ContentItem> uploaded(LoadPhotoInfo(photoId));
        if (!uploaded)
            return false;
        uploaded->SetTargetAlbum(albumId);
        if (m_photoList->Add(uploaded.get(), true))
            uploaded.release();
        return true;
    }
    // The clone keeps the source's title and other details, but its path belongs to the source and
    // is cleared until the service gives a new one.
    std::unique_ptr<ContentItem> video(item->Clone());
    video->SetPath(wxString(), false);
    video->SetRemoteId(photoId);
    video->SetTargetAlbum(albumId);
    // The service needs a while before the new video plays.
    for (int attempt = 0; attempt < kVideoTries; ++attempt) {
        if (GetVideoUrl(video.get(), photoId))
            break;
        // No pause follows the last try, and a stop during a pause ends the waiting.
        if (attempt + 1 < kVideoTries && !PauseUnlessStopped(m_videoRetryPause))
            break;
    }
    // The video is added even if no address arrived in time; its path is then still empty.
    if (m_videoList->Add(video.get(), true))
        video.release();
    return true;
}

std::vector<wxString> NodeFlickr::GetRequiredSettings() const
{
    // The hosts for static images and uploads aren't listed here; StaticImageUrl and UploadItem
    // check for theirs when called.
    return {wxS("/ServiceURLs/FlickrWeb"), wxS("/ServiceURLs/FlickrApi"), wxS("/ServiceURLs/BrandSite"),
            wxS("/APIKeys/FlickrApiKey")};
}
