/*
 * Connects the program to a Facebook account: sign-in through a browser page, listing of albums,
 * photos and videos, and uploads. The sign-in callback picks the access token out of the address
 * the service ends on, and GraphRequest adds that token to its calls. Answers are JSON and come in
 * pages, so the listing methods follow the "next" address until there is none. Uploads go from
 * StartTransfer through TransferItem to UploadPhoto or UploadVideo, after which the new object is
 * read back and put into the node's list. The token and the album table are shared between threads
 * and are used under LockRequests.
 */
#include "web/NodeFacebook.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/CurlSetup.h"
#include "core/JsonValue.h"
#include "core/MediaFileTypes.h"
#include "core/TextEncoding.h"
#include "web/NodeOauth.h"
#include "web/UploadSource.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <memory>

namespace {

const int kThumbnailSize = 320;
const wxChar kGraphVersion[] = wxS("/v2.12/");
// %7B and %7D are the encoded braces around the fields wanted of each photo. The text is appended
// to an album id, and since it holds a "?", GraphRequest joins the token with "&".
const wxChar kPhotoFields[] = wxS("/?fields=photos%7Bwidth,height,picture,images,name,id,link%7D");
const wxChar kVideoPath[] = wxS("me/videos/uploaded?fields=source,picture,description,name,created_time");
const char kLoginScope[] = "user_photos,user_videos,publish_actions";
const char kPermissionScope[] = "user_photos,user_videos,publish_actions,publish_stream";
// The service reads the photo body exactly so.
const char kBoundary[] = "MOG7MFVNjoTQgH5NsgutxM2LciuJs7E9eT_V";

// A missing member reads as an empty string, so callers test for empty and need no null check. The
// value passed in must be a JSON object.
wxString Member(const JsonValue& object, const wxChar* name)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), name);
    return value ? value->GetString() : wxString();
}

int NumberMember(const JsonValue& object, const wxChar* name)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), name);
    return value ? int(value->GetNumber()) : 0;
}

// The date of a Graph time ("2026-12-12T08:30:00+0000"); invalid when it is none.
wxDateTime GraphDate(const wxString& text)
{
    wxDateTime date;
    wxString::const_iterator end;
    // "2026-12-12T08:30:00+0000" is cut to "2026-12-12", so the time of day and the offset are
    // dropped. The parse must use up the whole of that text; "2026-12-12x" gives an invalid date.
    const wxString day = text.BeforeFirst('T');
    if (!date.ParseFormat(day, wxS("%Y-%m-%d"), wxDateTime(1, wxDateTime::Jan, 2000), &end) || end != day.end())
        return wxDateTime();
    return date;
}

// Takes null and non-objects, so a failed parse can be passed in directly. The array still belongs
// to answer and must not be used after it is gone.
const JsonValue* DataArray(const JsonValue* answer)
{
    if (!answer || !answer->IsObject())
        return nullptr;
    const JsonValue* data = FindJsonMember(answer->GetObject(), wxS("data"));
    return data && data->GetType() == JsonValue::TypeArray ? data : nullptr;
}

// Encodes the UTF-8 bytes, so that a "&" or "=" inside a value, such as an album name, cannot be
// read as the start of another field.
std::string Encode(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return UrlEncodeStd(std::string(utf8.data(), utf8.length()));
}

} // namespace

// --- Sign-in pages ---

bool FacebookLoadCallback::OnBeforeNavigate(const wxString& url)
{
    TakeTokenFromUrl(url);
    return true;
}

bool FacebookLoadCallback::OnNavigated(const wxString& url)
{
    TakeTokenFromUrl(url);
    const wxString success = m_node ? m_node->GetLoginSuccessUrl() : wxString();
    // False once the browser stands on the success page, true on other pages. Without a configured
    // success address it is true throughout.
    return success.empty() || !url.StartsWith(success);
}

void FacebookLoadCallback::TakeTokenFromUrl(const wxString& url)
{
    const wxString success = m_node ? m_node->GetLoginSuccessUrl() : wxString();
    // Another page may carry the same words in its address: only the
    // service's answer counts.
    if (success.empty() || !url.StartsWith(success) || m_node->HasAccessToken())
        return;
    // The fragment is tried first, then the query without its fragment. For an address ending in
    // "#access_token=abc&expires_in=60" the first part is "access_token=abc&expires_in=60", which
    // yields "abc".
    const wxString rest = url.Mid(success.length());
    std::string token;
    for (const wxString& part : {rest.AfterFirst('#'), rest.AfterFirst('?').BeforeFirst('#')}) {
        if (GetUrlParameter(part, wxS("access_token"), token) && !token.empty())
            break;
    }
    // Kept in decoded form, because GraphRequest and UploadPhoto encode it again for their
    // addresses. An empty token changes nothing, as none is held at this point.
    m_node->SetAccessToken(wxString::FromUTF8(UrlDecodeStd(token).c_str()));
}

// --- Node ---

NodeFacebook::NodeFacebook()
{
    AddKindBits(KIND_FACEBOOK);
    SetIconName(wxS("icon_facebook.png"));
    m_applicationId = GetApiKey(wxS("FBApiKey"));
    m_applicationSecret = GetApiKey(wxS("FBSecret"));
}

NodeFacebook::~NodeFacebook() = default;

bool NodeFacebook::HasVideos()
{
    return true;
}

bool NodeFacebook::HasMusic()
{
    return false;
}

bool NodeFacebook::SupportsPhotoAlbums()
{
    return true;
}

bool NodeFacebook::UsesImageCache()
{
    return true;
}

wxString NodeFacebook::GetLoginSuccessUrl() const
{
    // The same text is sent as redirect_uri and compared by the callback with the address reached,
    // so both must come from here. Empty means the web host is not configured, and the callback
    // then matches no page.
    const wxString web = GetServiceUrl(wxS("FacebookWeb"));
    return web.empty() ? wxString() : web + wxS("/connect/login_success.html");
}

wxString NodeFacebook::GetLoginUrl() const
{
    return MakeLoginUrl(kLoginScope);
}

wxString NodeFacebook::GetPermissionUrl() const
{
    return MakeLoginUrl(kPermissionScope);
}

wxString NodeFacebook::MakeLoginUrl(const char* scope) const
{
    const wxString web = GetServiceUrl(wxS("FacebookWeb"));
    // An empty result tells the callers that there is no page to show: Login then signs nobody in,
    // and StartTransfer skips the permission page.
    if (web.empty() || m_applicationId.empty())
        return wxString();
    // The secret stays out: the token flow needs none, and an address ends up
    // in histories and logs.
    const std::string query = "client_id=" + Encode(m_applicationId) + "&redirect_uri=" +
                              Encode(GetLoginSuccessUrl()) + "&response_type=token&scope=" + scope +
                              "&display=popup";
    return web + wxS("/dialog/oauth?") + wxString::FromUTF8(query.c_str());
}

void NodeFacebook::SetAccessToken(const wxString& token)
{
    auto lock = LockRequests();
    // The first token stays. A later pass through the service's pages, such as the permission page
    // in StartTransfer, does not replace it.
    if (m_accessToken.empty())
        m_accessToken = std::string(token.utf8_str());
}

bool NodeFacebook::HasAccessToken()
{
    auto lock = LockRequests();
    return !m_accessToken.empty();
}

// A true from NotifyLoginStart ends the call at once as a success. Otherwise the node becomes
// ready only if a token is held; without interactive no browser opens, so such a call succeeds
// just with a token from earlier.
bool NodeFacebook::Login(wxWindow* parent, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    const wxString url = GetLoginUrl();
    if (url.empty() || GetServiceUrl(wxS("FacebookGraph")).empty()) {
        wxLogDebug("%s: no login page, Graph host or application id is configured", GetName());
    } else if (interactive) {
        // The callback lives on this stack and the token is checked right after the call, so
        // ShowLoginBrowser has to last until the browser is finished.
        FacebookLoadCallback callback(this);
        ShowLoginBrowser(url, &callback, parent);
        // Closed before the service handed a token: the user cancelled, and
        // is not sent to check the connection.
        SetLoginFailed(!HasAccessToken());
    }
    SetReady(HasAccessToken());
    NotifyProgressEnd();
    return IsReady();
}

// With graph, path is relative: "me/albums" becomes host, version, "me/albums" and
// "?access_token=...", or "&access_token=..." when the path already has a query. Without graph,
// path is a complete "next" address and is used as it stands. On failure answer is empty, and some
// callers rely on that instead of the return value.
bool NodeFacebook::GraphRequest(const wxString& path, bool post, const std::string& postFields, bool graph,
                                wxString& answer)
{
    answer.clear();
    const wxString host = GetServiceUrl(wxS("FacebookGraph"));
    if (host.empty())
        return false;
    // Held until the request is done, as it covers both the reading of the token and the use of
    // the curl handle.
    auto lock = LockRequests();
    wxString url;
    if (graph) {
        url = host + kGraphVersion + path + (path.Contains(wxS("?")) ? wxS("&") : wxS("?")) +
              wxS("access_token=") + wxString::FromUTF8(UrlEncodeStd(m_accessToken).c_str());
    } else {
        // A "next" address elsewhere would take the token there.
        if (!path.StartsWith(host + wxS("/")))
            return false;
        url = path;
    }
    CURL* handle = PrepareCurl();
    if (!handle)
        return false;
    if (post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // curl makes its own copy here, so the caller's string need not outlive this call. The
        // length is found by the terminating zero, which suits encoded form text.
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, postFields.c_str());
    }
    if (!PerformRequest(handle, post ? "POST" : "GET", url, &answer)) {
        answer.clear();
        return false;
    }
    return true;
}

// Empty when the answer has no "paging" object or no "next" in it, which is what ends the page
// loops.
wxString NodeFacebook::NextPage(const JsonValue& answer)
{
    const JsonValue* paging = FindJsonMember(answer.GetObject(), wxS("paging"));
    return paging && paging->IsObject() ? Member(*paging, wxS("next")) : wxString();
}

bool NodeFacebook::LoadPhotoAlbums()
{
    {
        auto lock = LockRequests();
        // Reset before the early returns, so that GetNextPhotoAlbumName starts from the first
        // album again even when the table is already loaded.
        m_albumIterator = 0;
    }
    if (!Login(nullptr))
        return false;
    {
        auto lock = LockRequests();
        // A filled table is used as it is. An account whose table is empty is asked again at the
        // next call.
        if (!m_albums.empty())
            return true;
    }
    NotifyLoadingStart();
    bool listed = false;
    wxString next;
    // first does two jobs: it picks the starting path over the "next" address, and it is the graph
    // flag that tells GraphRequest which of the two it gets. A page that fails ends the loop but
    // keeps the albums read so far, and the result is true once one page was read.
    for (bool first = true; first || !next.empty(); first = false) {
        wxString text;
        if (!GraphRequest(first ? wxString(wxS("me/albums")) : next, false, std::string(), first, text))
            break;
        std::unique_ptr<JsonValue> answer(JsonValue::Parse(text));
        const JsonValue* data = DataArray(answer.get());
        if (!data)
            break;
        listed = true;
        // Released at the end of each round, before GraphRequest takes the lock for the next page.
        auto lock = LockRequests();
        for (const JsonValue* album : data->GetArray()) {
            if (album && album->IsObject())
                m_albums.push_back({Member(*album, wxS("name")), Member(*album, wxS("id"))});
        }
        next = NextPage(*answer);
    }
    NotifyProgressEnd();
    return listed;
}

bool NodeFacebook::GetNextPhotoAlbumName(wxString& name)
{
    return ReadNextAlbumName(m_albums, &FacebookAlbum::name, m_albumIterator, name);
}

// The match is exact, case included, and the first of several albums with the same name wins. It
// looks only in the table already loaded, and id is left alone when nothing matches.
bool NodeFacebook::FindAlbumId(const wxString& name, wxString& id)
{
    auto lock = LockRequests();
    for (const FacebookAlbum& album : m_albums) {
        if (album.name == name) {
            id = album.albumId;
            return true;
        }
    }
    return false;
}

// Null when the photo has no address to load from. Otherwise the caller owns the item until a list
// accepts it.
CIPhoto* NodeFacebook::MakePhotoItem(const JsonValue& photo, const wxString& albumId)
{
    wxString source = Member(photo, wxS("source"));
    // The album listing does not ask for "source", so there the address comes from the first entry
    // of "images".
    if (source.empty()) {
        const JsonValue* images = FindJsonMember(photo.GetObject(), wxS("images"));
        if (images && !images->GetArray().empty() && images->GetArray()[0] && images->GetArray()[0]->IsObject())
            source = Member(*images->GetArray()[0], wxS("source"));
    }
    if (source.empty())
        return nullptr;
    auto* item = new CIPhoto(source);
    item->SetThumbnailSource(Member(photo, wxS("picture")));
    const wxString name = Member(photo, wxS("name"));
    if (!name.empty())
        item->SetTitle(name);
    item->SetWidth(NumberMember(photo, wxS("width")));
    item->SetHeight(NumberMember(photo, wxS("height")));
    const wxDateTime date = GraphDate(Member(photo, wxS("created_time")));
    if (date.IsValid())
        item->SetDateTaken(date);
    // The service's id, whole; the numeric id stays the library's.
    item->SetRemoteId(Member(photo, wxS("id")));
    // On a listed photo the target album is the album's id, which SelectPhotoAlbum searches by. On
    // an item waiting for upload it is the album's name, which UploadPhoto looks up; the two must
    // not be mixed.
    item->SetTargetAlbum(albumId);
    return item;
}

CIVideo* NodeFacebook::MakeVideoItem(const JsonValue& video)
{
    const wxString source = Member(video, wxS("source"));
    if (source.empty())
        return nullptr;
    auto* item = new CIVideo(source);
    wxString title = Member(video, wxS("name"));
    // An unnamed video takes its description as the title, and the resulting title then serves as
    // the description too.
    if (title.empty())
        title = Member(video, wxS("description"));
    item->SetTitle(title);
    item->SetDescription(title);
    item->SetThumbnailSource(Member(video, wxS("picture")));
    const wxDateTime date = GraphDate(Member(video, wxS("created_time")));
    if (date.IsValid())
        item->SetDateAdded(date);
    item->SetRemoteId(Member(video, wxS("id")));
    return item;
}

bool NodeFacebook::LoadAlbumPhotos(const wxString& albumId)
{
    wxString next;
    for (bool first = true; first || !next.empty(); first = false) {
        wxString text;
        if (!GraphRequest(first ? albumId + kPhotoFields : next, false, std::string(), first, text))
            return false;
        std::unique_ptr<JsonValue> answer(JsonValue::Parse(text));
        if (!answer || !answer->IsObject())
            return false;
        const JsonValue* photos = FindJsonMember(answer->GetObject(), wxS("photos"));
        // The first page has the form {"photos":{"data":[...],"paging":{...}}}, later ones
        // {"data":[...],"paging":{...}}. An album without photos has no data array, which is a
        // normal end and not a failure.
        const JsonValue* data = photos ? DataArray(photos) : DataArray(answer.get());
        if (!data)
            return true;
        for (const JsonValue* photo : data->GetArray()) {
            CIPhoto* item = photo && photo->IsObject() ? MakePhotoItem(*photo, albumId) : nullptr;
            if (!item)
                continue;
            // An accepted item belongs to the list. One that is refused is still owned here and
            // must be deleted.
            if (m_photoList->Add(item, true))
                PostContentListUpdated(ContentItem::MEDIA_PHOTO);
            else
                delete item;
        }
        // A later page of the photos comes without the "photos" wrapper.
        next = photos && photos->IsObject() ? NextPage(*photos) : NextPage(*answer);
    }
    return true;
}

ContentList* NodeFacebook::LoadPhotos(wxEvtHandler* sink)
{
    if (!Login(nullptr))
        return nullptr;
    // False means there is nothing to load now, and the list is returned as it stands.
    if (!PrepareContentList(m_photoList))
        return m_photoList;
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    LoadPhotoAlbums();
    std::vector<wxString> ids;
    {
        // The ids are copied out so that the lock is not held during the requests below, and so
        // that an album added meanwhile by CreatePhotoAlbum cannot upset a loop over the table.
        auto lock = LockRequests();
        for (const FacebookAlbum& album : m_albums)
            ids.push_back(album.albumId);
    }
    NotifyLoadingStart();
    // An album that fails to load is passed over, and the others are still read.
    for (const wxString& id : ids)
        LoadAlbumPhotos(id);
    NotifyProgressEnd();
    if (sink)
        m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    PruneImageCache();
    return m_photoList;
}

ContentList* NodeFacebook::SelectPhotoAlbum(const wxString& name)
{
    wxString id;
    // The table turns the name into the id that the photos carry. For an unknown name the album
    // list is emptied, so the photos of the previous choice do not stay in it.
    if (!FindAlbumId(name, id)) {
        m_albumList->Clear();
        return nullptr;
    }
    ContentList* album = SelectAlbumByTarget(this, id);
    if (album)
        album->SetName(name);
    return album;
}

bool NodeFacebook::CreatePhotoAlbum(const wxString& name)
{
    wxString text;
    if (!GraphRequest(wxS("me/albums"), true, "name=" + Encode(name), true, text))
        return false;
    std::unique_ptr<JsonValue> answer(JsonValue::Parse(text));
    const wxString id = answer && answer->IsObject() ? Member(*answer, wxS("id")) : wxString();
    if (id.empty())
        return false;
    auto lock = LockRequests();
    // Entered under the name asked for, so FindAlbumId finds the album right away without loading
    // the table again. UploadPhoto counts on this.
    m_albums.push_back({name, id});
    return true;
}

ContentList* NodeFacebook::LoadVideos(wxEvtHandler* sink)
{
    if (!Login(nullptr))
        return nullptr;
    if (!PrepareContentList(m_videoList))
        return m_videoList;
    m_videoList->SetMediaType(ContentItem::MEDIA_VIDEO);
    if (sink)
        m_videoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    wxString next;
    for (bool first = true; first || !next.empty(); first = false) {
        wxString text;
        if (!GraphRequest(first ? wxString(kVideoPath) : next, false, std::string(), first, text))
            break;
        std::unique_ptr<JsonValue> answer(JsonValue::Parse(text));
        const JsonValue* data = DataArray(answer.get());
        // An unreadable page ends the listing, and the videos added so far stay in the list.
        if (!data)
            break;
        for (const JsonValue* video : data->GetArray()) {
            CIVideo* item = video && video->IsObject() ? MakeVideoItem(*video) : nullptr;
            if (!item)
                continue;
            if (m_videoList->Add(item, true))
                PostContentListUpdated(ContentItem::MEDIA_VIDEO);
            else
                delete item;
        }
        next = NextPage(*answer);
    }
    return m_videoList;
}

// --- Uploads ---

bool NodeFacebook::GrantsUploads(const wxString& permissions)
{
    // One granted entry of the two names is enough:
    // {"data":[{"permission":"user_photos","status":"granted"}]} gives true, the same entry with
    // another status false. Empty or unreadable text gives false as well.
    std::unique_ptr<JsonValue> answer(JsonValue::Parse(permissions));
    const JsonValue* data = DataArray(answer.get());
    if (!data)
        return false;
    for (const JsonValue* entry : data->GetArray()) {
        if (!entry || !entry->IsObject() || Member(*entry, wxS("status")) != wxS("granted"))
            continue;
        const wxString permission = Member(*entry, wxS("permission"));
        if (permission == wxS("publish_stream") || permission == wxS("user_photos"))
            return true;
    }
    return false;
}

void NodeFacebook::StartTransfer()
{
    // A running transfer takes the new items as they come.
    if (!HasQueuedItems() && Login(nullptr)) {
        wxString permissions;
        // The result is not checked, because a failed request leaves permissions empty;
        // GrantsUploads then says no and the permission page is shown. The transfer starts
        // afterwards whatever the user did there.
        GraphRequest(wxS("me/permissions"), false, std::string(), true, permissions);
        const wxString url = GetPermissionUrl();
        if (!GrantsUploads(permissions) && !url.empty()) {
            FacebookLoadCallback callback(this);
            ShowLoginBrowser(url, &callback, nullptr);
        }
    }
    NodeInternet::StartTransfer();
}

bool NodeFacebook::TransferItem(ContentItem* item)
{
    // An item that already belongs to this node is refused, so it is not uploaded to the account
    // it came from.
    if (!item || !Login(nullptr) || item->GetOwner() == this)
        return false;
    const int mediaType = item->GetMediaType();
    // Stays empty for an item that is neither photo nor video, and for a failed photo upload. The
    // missing id below then makes the method return false.
    wxString answer;
    if (mediaType == ContentItem::MEDIA_PHOTO)
        answer = UploadPhoto(item);
    else if (mediaType == ContentItem::MEDIA_VIDEO && !UploadVideo(item, &answer))
        return false;
    std::unique_ptr<JsonValue> stored(JsonValue::Parse(answer));
    const wxString id = stored && stored->IsObject() ? Member(*stored, wxS("id")) : wxString();
    if (id.empty())
        return false;
    // The id goes into the path as one segment, whatever it holds.
    wxString text;
    GraphRequest(wxString::FromUTF8(Encode(id).c_str()), false, std::string(), true, text);
    std::unique_ptr<JsonValue> object(JsonValue::Parse(text));
    if (!object || !object->IsObject())
        return false;
    ContentItem* listed = nullptr;
    ContentList* list = nullptr;
    if (mediaType == ContentItem::MEDIA_PHOTO) {
        wxString albumId;
        if (!item->GetTargetAlbum().empty())
            FindAlbumId(item->GetTargetAlbum(), albumId);
        // The list shows the service's own version of the photo. If that has no address yet, a
        // copy of the local item stands in, with the album's id in place of its name.
        listed = MakePhotoItem(*object, albumId);
        if (!listed) {
            listed = item->Clone();
            listed->SetTargetAlbum(albumId);
        }
        list = m_photoList;
    } else if (mediaType == ContentItem::MEDIA_VIDEO) {
        listed = MakeVideoItem(*object);
        list = m_videoList;
    }
    // A list never loaded gets the item with the account's others.
    if (listed && list && list->Add(listed, true))
        PostContentListUpdated(mediaType);
    else
        delete listed;
    // True even when the list refused the item, since the upload itself is done by then.
    return true;
}

wxString NodeFacebook::UploadPhoto(ContentItem* item)
{
    const wxString host = GetServiceUrl(wxS("FacebookGraph"));
    if (!item || host.empty())
        return wxString();
    // Without a target album the photo goes to the account's own photos.
    wxString album = wxS("me");
    const wxString target = item->GetTargetAlbum();
    if (!target.empty()) {
        wxString id;
        // An album the table does not know is created first and then looked up again for its id.
        // If either step fails, nothing is uploaded.
        if (!FindAlbumId(target, id) && !(CreatePhotoAlbum(target) && FindAlbumId(target, id)))
            return wxString();
        album = wxString::FromUTF8(Encode(id).c_str());
    }
    UploadSource source(this, item);
    std::string bytes;
    if (!source.IsOk() || !source.ReadAll(bytes))
        return wxString();

    wxString message = item->GetTitle();
    if (message.empty())
        message = wxFileName(item->GetPath()).GetName();
    const wxString boundary = wxString::FromAscii(kBoundary);
    // Opens the multipart body: the "message" part with the title, then the headers of the
    // "source" part, whose content follows. A part starts with "--" and the boundary, and an empty
    // line separates its headers from its content.
    const wxString header =
        wxS("--") + boundary + wxS("\r\nContent-Disposition: form-data; name=\"message\"\r\n") +
        wxS("Content-Type: text/plain; charset=US-ASCII\r\nContent-Transfer-Encoding: 8bit\r\n\r\n") + message +
        wxS("\r\n--") + boundary +
        wxS("\r\nContent-Disposition: form-data; name=\"source\"; filename=\"@stream.body\"\r\n") +
        wxS("Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n");
    const wxScopedCharBuffer headerUtf8 = header.utf8_str();
    std::string body(headerUtf8.data(), headerUtf8.length());
    // Appended by length and not as C text, because image data may contain zero bytes. The closing
    // boundary has a further "--" at its end.
    body += bytes;
    body += std::string("\r\n--") + kBoundary + "--";

    std::string token;
    {
        // The token is copied so that the lock is not held for the length of the upload. For the
        // same reason the upload uses a curl handle of its own and not the one from PrepareCurl.
        auto lock = LockRequests();
        token = m_accessToken;
    }
    const wxString url = host + wxS("/") + album + wxS("/photos?access_token=") +
                         wxString::FromUTF8(UrlEncodeStd(token).c_str());
    CURL* handle = curl_easy_init();
    if (!handle)
        return wxString();
    ApplyCurlDefaults(handle);
    const std::string contentType = std::string("Content-Type: multipart/form-data; boundary=\"") + kBoundary + "\"";
    curl_slist* headers = curl_slist_append(nullptr, contentType.c_str());
    // A header name without a value removes that header, so curl does not send "Expect:
    // 100-continue" and wait for a reply before the body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS keeps just the pointer, so body must live until the request is over. The
    // size is given separately because the data may hold zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    wxString answer;
    // Success is not judged here: TransferItem looks for an "id" in the answer, and an error text
    // without one counts as a failure.
    PerformRequest(handle, "POST", url, &answer, nullptr, true);
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    return answer;
}

bool NodeFacebook::UploadVideo(ContentItem* item, wxString* answer)
{
    const wxString host = GetServiceUrl(wxS("FacebookVideo"));
    if (!item || !answer || host.empty())
        return false;
    wxString title = item->GetTitle();
    if (title.empty())
        title = wxFileName(item->GetPath()).GetName();
    UploadSource source(this, item);
    if (!source.IsOk())
        return false;
    std::string token;
    {
        auto lock = LockRequests();
        token = m_accessToken;
    }
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    ApplyCurlDefaults(handle);
    curl_mime* form = curl_mime_init(handle);
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, "access_token");
    curl_mime_data(part, token.c_str(), CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(form);
    curl_mime_name(part, "title");
    curl_mime_data(part, title.utf8_str().data(), CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(form);
    curl_mime_name(part, "source");
    // Fails when the file cannot be read. The rest of the form is still built, but no request is
    // sent, and the cleanup at the end runs in both cases.
    bool ok = curl_mime_filedata(part, source.GetPath().fn_str()) == CURLE_OK;
    // The file's own type, by its name.
    const wxString type = GetVideoMimeType(item->GetPath());
    curl_mime_type(part, type.empty() ? "application/octet-stream" : static_cast<const char*>(type.utf8_str()));
    // Must come after curl_mime_filedata, which sets the part's file name from the path it reads.
    // This puts the item's own name there, as the source may be another file.
    curl_mime_filename(part, wxFileName(item->GetPath()).GetFullName().utf8_str().data());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    long status = 0;
    answer->clear();
    if (ok) {
        PerformRequest(handle, "POST", host + wxS("/v2.3/me/videos"), answer, &status, true);
        // status starts at 0, so a request that brought no HTTP answer counts as failed too.
        ok = status == 200 || status == 201;
    }
    curl_mime_free(form);
    curl_easy_cleanup(handle);
    return ok;
}

std::vector<wxString> NodeFacebook::GetRequiredSettings() const
{
    // The host for video uploads is not among them: without it UploadVideo returns false, while
    // sign-in, listing and photo uploads do not use it.
    return {wxS("/ServiceURLs/FacebookWeb"), wxS("/ServiceURLs/FacebookGraph"), wxS("/APIKeys/FBApiKey")};
}
