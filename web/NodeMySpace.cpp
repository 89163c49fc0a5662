/*
 * Connects an account through a permission page, loads its albums and photos page by page, and
 * creates albums and uploads photos with signed requests. Login must come first: it obtains the
 * token pair and the user id from which the request addresses are built. LoadAlbumsAndPhotos fills
 * the album records, makes sure of a default album and then reads each album's photos in the
 * calling thread. TransferItem uploads an item, asks for the new photo's addresses and adds a copy
 * to the node. Tokens, user id and album records are shared state, guarded by the request lock.
 */
#include "web/NodeMySpace.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/TextEncoding.h"
#include "core/XmlFunctions.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

const int kThumbnailSize = 320;
// Upper limit for the tries in DeletePhotoAlbum, the first one included.
const int kDeleteAttempts = 5;

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString MyPhotos()
{
    return wxGetTranslation(wxS("My Photos"));
}

// The value of the element's first attribute when it is named name.
bool FirstAttribute(const wxXmlNode* element, const wxChar* name, int& value)
{
    // Only the first attribute is looked at. If count="12" stands first, value becomes 12; if
    // another attribute precedes it, the result is false and value keeps what it held.
    const wxXmlAttribute* attribute = element->GetAttributes();
    if (!attribute || attribute->GetName() != name)
        return false;
    value = wxAtoi(attribute->GetValue());
    return true;
}

// text as a JSON string, quotes included.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // Taken as unsigned, since the bytes of a UTF-8 character above 0x7F could otherwise be
    // negative and land in the branch for control characters. They are copied unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The host of an address or of "host[:port]", in lower case, without port.
wxString HostOf(const wxString& address)
{
    wxString host = address.AfterFirst('/').AfterFirst('/');
    // AfterFirst returns an empty string when there is no slash, so an address without a scheme is
    // started over from the full text.
    if (!address.Contains(wxS("://")))
        host = address;
    host = host.BeforeFirst('/').AfterLast('@');
    // A host in brackets is a numeric address with colons of its own, so it must not be cut at the
    // first one.
    if (!host.StartsWith(wxS("[")))
        host = host.BeforeFirst(':');
    return host.Lower();
}

} // namespace

NodeMySpace::NodeMySpace() : m_refreshUrl(Utf8(GetApiKey(wxS("MySpaceRefreshURL"))))
{
    AddKindBits(KIND_MYSPACE);
    SetIconName(wxS("icon_myspace.png"));
    m_consumerKey = Utf8(GetApiKey(wxS("MySpaceConsumerKey")));
    m_consumerSecret = Utf8(GetApiKey(wxS("MySpaceSecret")));
}

NodeMySpace::~NodeMySpace() = default;

bool NodeMySpace::HasVideos()
{
    return false;
}

bool NodeMySpace::HasMusic()
{
    return false;
}

bool NodeMySpace::SupportsPhotoAlbums()
{
    return true;
}

std::vector<MySpaceAlbum> NodeMySpace::GetAlbums()
{
    auto lock = LockRequests();
    // Returns a copy, so callers can go through the albums, and even add new ones to the node,
    // without holding the lock.
    return m_albums;
}

wxString NodeMySpace::ReadAnswerId(const wxString& answer)
{
    // The id is what follows the last dot, up to a quote. An answer ending in .album.123"} is
    // first cut to 123"} and then to 123.
    return answer.AfterLast('.').BeforeFirst('"');
}

bool NodeMySpace::Login(wxWindow*, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    // Each failure after NotifyLoginStart has to go through here, so that the progress it began is
    // also ended.
    auto fail = [this] {
        NotifyProgressEnd();
        return false;
    };
    const std::string api = Utf8(GetServiceUrl(wxS("MySpaceApi")));
    // The permission page is the only way in.
    if (api.empty() || m_consumerKey.empty() || !interactive)
        return fail();
    {
        auto lock = LockRequests();
        // The earlier token pair is dropped before a new one is asked for, so a failed attempt
        // does not leave the old one in place.
        m_token.clear();
        m_tokenSecret.clear();
    }
    wxString answer;
    if (!RunSignedRequest("POST", api + "/request_token", ParameterList(), &answer))
        return fail();
    std::string token, secret;
    GetUrlParameter(answer, wxS("oauth_token"), token);
    GetUrlParameter(answer, wxS("oauth_token_secret"), secret);
    {
        auto lock = LockRequests();
        // The values come out of the answer still URL-encoded, so they are decoded before being
        // stored.
        m_token = UrlDecodeStd(token);
        m_tokenSecret = UrlDecodeStd(secret);
    }
    // This first token only identifies the request for permission. It is decoded and then encoded
    // again, which gives the address the RFC 3986 form whatever encoding the answer used.
    const std::string authorize = api + "/authorize?oauth_token=" + EncodeRfc3986(UrlDecodeStd(token)) +
                                  "&myspaceid.permissions=AddPhotosAlbums&oauth_callback=" +
                                  EncodeRfc3986(m_refreshUrl);
    // What the user decided is not read here; it shows in whether the next request yields an
    // access token.
    ShowPermissionBrowser(wxString::FromUTF8(authorize.c_str()), true);

    answer.clear();
    if (!RunSignedRequest("POST", api + "/access_token", ParameterList(), &answer))
        return fail();
    std::string userName, subdomain;
    // Emptied so that the first pair cannot pass for the access token. From here on both values
    // must be present, or the sign-in fails.
    token.clear();
    secret.clear();
    if (!GetUrlParameter(answer, wxS("oauth_token"), token) || !GetUrlParameter(answer, wxS("oauth_token_secret"), secret))
        return fail();
    GetUrlParameter(answer, wxS("username"), userName);
    GetUrlParameter(answer, wxS("subdomain"), subdomain);
    {
        auto lock = LockRequests();
        m_token = UrlDecodeStd(token);
        m_tokenSecret = UrlDecodeStd(secret);
        // Provisional: the name is replaced by the numeric or other id from the user answer below,
        // without which the sign-in fails.
        m_userId = UrlDecodeStd(userName);
        m_subdomain = UrlDecodeStd(subdomain);
    }
    answer.clear();
    // The result is not tested, because the parsed answer decides: its root must be a user element
    // whose first child element is userid.
    RunSignedRequest("POST", api + "/v1/user", ParameterList(), &answer);
    std::unique_ptr<wxXmlDocument> user = ParseXmlAnswer(answer);
    wxXmlNode* id = user && user->GetRoot()->GetName() == wxS("user") ? FirstXmlElement(user->GetRoot()) : nullptr;
    if (!id || id->GetName() != wxS("userid"))
        return fail();
    {
        auto lock = LockRequests();
        m_userId = Utf8(id->GetNodeContent());
    }
    // Comes last, when both the token pair and the user id are in place, since album and upload
    // addresses are built from that id.
    SetReady(true);
    NotifyProgressEnd();
    return true;
}

void NodeMySpace::SplitNext(const wxString& next, std::string& url, ParameterList& params)
{
    // Searches from the end, so the query starts at the last question mark.
    // "a/photos?page=2&size=10" gives the address "a/photos" and the parameters "page=2" and
    // "size=10". They are passed on separately because the signed requests take them as a list.
    const int query = next.Find('?', true);
    url = Utf8(query == wxNOT_FOUND ? next : next.Left(query));
    if (query == wxNOT_FOUND)
        return;
    // The null character as third argument switches off wxSplit's escape character, which is a
    // backslash by default and would keep an ampersand after it from separating.
    const wxArrayString pieces = wxSplit(next.Mid(query + 1), '&', '\0');
    for (const wxString& piece : pieces) {
        // Doubled or trailing ampersands leave empty pieces, which are dropped. The others are
        // appended, so the caller should pass an empty list.
        if (!piece.empty())
            params.push_back(Utf8(piece));
    }
}

bool NodeMySpace::LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list)
{
    NotifyLoadingStart();
    auto fail = [this] {
        NotifyProgressEnd();
        return false;
    };
    {
        auto lock = LockRequests();
        // Emptied first, so that loading again does not list albums twice. If a later page fails,
        // the albums of the pages before it remain.
        m_albums.clear();
    }
    const wxString api = GetServiceUrl(wxS("MySpaceApi"));
    if (api.empty())
        return fail();
    wxString next;
    // Runs once for the first page and then for as long as the page just read named a following
    // one.
    for (bool first = true; first || !next.empty(); first = false) {
        std::string url;
        ParameterList params;
        if (first)
            url = Utf8(api) + "/v1/users/" + EncodeRfc3986(m_userId) + "/albums";
        else
            SplitNext(next, url, params);
        wxString answer;
        if (!RunSignedRequest("GET", url, params, &answer))
            return fail();
        // Has to be cleared after its address was used and before the new page is read; otherwise
        // the last page, which names no successor, would be requested over and over.
        next.clear();
        std::unique_ptr<wxXmlDocument> page = ParseXmlAnswer(answer);
        wxXmlNode* albums = nullptr;
        for (wxXmlNode* child = page ? FirstXmlElement(page->GetRoot()) : nullptr; child;
             child = NextXmlElement(child)) {
            if (child->GetName() == wxS("albums"))
                albums = child;
            else if (child->GetName() == wxS("next"))
                next = child->GetNodeContent();
        }
        int count = 0;
        if (!albums || !FirstAttribute(albums, wxS("count"), count))
            return fail();
        wxXmlNode* album = FirstXmlElement(albums);
        // A page without albums ends the load with false, before any photos are read, but the
        // default album is still created if it is missing.
        if (!album || album->GetName() != wxS("album") || count == 0) {
            EnsureDefaultAlbum();
            return fail();
        }
        for (; album; album = NextXmlElement(album)) {
            if (album->GetName() != wxS("album"))
                continue;
            // An album element with no fields is taken as a broken answer and ends the whole load,
            // not just this album.
            if (!FirstXmlElement(album))
                return fail();
            MySpaceAlbum record;
            // The fields may come in any order, and one that is absent leaves its member at the
            // initial value. Within photos, however, the count must be the first attribute and
            // photosuri the first child element.
            for (wxXmlNode* field = FirstXmlElement(album); field; field = NextXmlElement(field)) {
                if (field->GetName() == wxS("albumid")) {
                    record.albumId = field->GetNodeContent();
                } else if (field->GetName() == wxS("title")) {
                    record.name = field->GetNodeContent();
                } else if (field->GetName() == wxS("photos")) {
                    FirstAttribute(field, wxS("count"), record.photoCount);
                    wxXmlNode* uri = FirstXmlElement(field);
                    if (uri && uri->GetName() == wxS("photosuri"))
                        record.photosUrl = uri->GetNodeContent();
                }
            }
            // Locked for each record only, so the lock is free again during the page requests.
            auto lock = LockRequests();
            m_albums.push_back(record);
        }
    }
    // Comes before the photos are read, so an album made here is part of the copy that the loop
    // below goes through.
    EnsureDefaultAlbum();
    for (const MySpaceAlbum& album : GetAlbums())
        LoadAlbumPhotos(album);
    // Here the loader runs on the list the caller passed in, so the pointer behind list must be
    // valid whenever a sink is given as well.
    if (list && sink)
        (*list)->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    NotifyProgressEnd();
    return true;
}

bool NodeMySpace::LoadAlbumPhotos(const MySpaceAlbum& album)
{
    NotifyLoadingStart();
    wxString next;
    for (bool first = true; first || !next.empty(); first = false) {
        std::string url;
        ParameterList params;
        // The album's own address is split too, as it may already carry a query. The following
        // page's address must be used here before the next line empties it.
        SplitNext(first ? album.photosUrl : next, url, params);
        next.clear();
        wxString answer;
        std::unique_ptr<wxXmlDocument> page;
        // The order of the tests matters: the request needs an address, the parsing needs the
        // answer, and the last test needs the parsed page. On failure the photos of earlier pages
        // stay in the list.
        if (url.empty() || !RunSignedRequest("GET", url, params, &answer) || !(page = ParseXmlAnswer(answer)) ||
            !FirstXmlElement(page->GetRoot())) {
            NotifyProgressEnd();
            return false;
        }
        for (wxXmlNode* entry = FirstXmlElement(page->GetRoot()); entry; entry = NextXmlElement(entry)) {
            wxXmlNode* title = FirstXmlElement(entry);
            // Only album elements that begin with a title are read; the walk below starts at that
            // title and covers its siblings, where the next address and the photos are found.
            if (entry->GetName() != wxS("album") || !title || title->GetName() != wxS("title"))
                continue;
            for (wxXmlNode* field = title; field; field = NextXmlElement(field)) {
                if (field->GetName() == wxS("next")) {
                    next = field->GetNodeContent();
                    continue;
                }
                int count = 0;
                wxXmlNode* photo = FirstXmlElement(field);
                // The photos element must state its count and begin with a photo; an empty one is
                // passed over and the next field is tried.
                if (field->GetName() != wxS("photos") || !FirstAttribute(field, wxS("count"), count) || !photo ||
                    photo->GetName() != wxS("photo"))
                    continue;
                // Takes no more photos than the stated count, even if more elements follow.
                for (int taken = 0; photo && taken < count; photo = NextXmlElement(photo), ++taken) {
                    wxXmlNode* id = FirstXmlElement(photo);
                    // A photo that does not begin with its id ends this group, and the photos
                    // after it are not read.
                    if (!id || id->GetName() != wxS("photoid"))
                        break;
                    wxString image, small, uploaded, caption;
                    for (wxXmlNode* value = id; value; value = NextXmlElement(value)) {
                        const wxString name = value->GetName();
                        if (name == wxS("imageuri"))
                            image = value->GetNodeContent();
                        else if (name == wxS("smallimageuri"))
                            small = value->GetNodeContent();
                        else if (name == wxS("uploaddate"))
                            uploaded = value->GetNodeContent();
                        else if (name == wxS("caption"))
                            caption = value->GetNodeContent();
                    }
                    // The item's path is the picture's address itself, so it can be opened without
                    // asking the service again.
                    auto* item = new CIPhoto(image);
                    item->SetThumbnailSource(small);
                    item->SetTitle(caption);
                    wxDateTime date;
                    // A missing or unreadable date leaves the item's date untouched, and the photo
                    // is listed all the same.
                    if (!uploaded.empty() && date.ParseDateTime(uploaded))
                        item->SetDateTaken(date);
                    item->SetTargetAlbum(album.name);
                    // The item belongs to the list only once it has been accepted; without a list,
                    // or when refused, it is deleted here.
                    if (!m_photoList || !m_photoList->Add(item, true))
                        delete item;
                }
            }
        }
    }
    NotifyProgressEnd();
    return true;
}

void NodeMySpace::EnsureDefaultAlbum()
{
    // Goes through a copy, so the lock is free when CreatePhotoAlbum takes it. The name must match
    // the translated title exactly, including case.
    for (const MySpaceAlbum& album : GetAlbums()) {
        if (album.name == MyPhotos())
            return;
    }
    CreatePhotoAlbum(MyPhotos());
}

// Gives an empty string for an unknown name; when several albums share it, the first one counts.
wxString NodeMySpace::FindAlbumId(const wxString& name)
{
    auto lock = LockRequests();
    for (const MySpaceAlbum& album : m_albums) {
        if (album.name == name)
            return album.albumId;
    }
    return wxString();
}

wxString NodeMySpace::OpenSocialAlbum(const wxString& albumId) const
{
    // Joins the parts with dots: a domain "d" and the album 42 give "d.album.42". ReadAnswerId
    // takes the last part of ids in this form.
    return GetServiceUrl(wxS("MySpaceDomain")) + wxS(".album.") + albumId;
}

bool NodeMySpace::PostSignedBody(CURL* handle, const std::string& url, const ParameterList& params,
                                 const std::string& body, const char* contentType, bool stoppable,
                                 wxString& response)
{
    // The signed parameters go into the query because the body holds JSON or image bytes. The
    // question mark is added here, so url must come without a query.
    const std::string address = url + "?" + BuildSignedParameters("POST", url, params, true);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must stay unchanged until the request is over. The
    // size is set explicitly because image data can contain null bytes, at which libcurl would
    // otherwise stop counting.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_slist* headers = curl_slist_append(nullptr, (std::string("Content-Type: ") + contentType).c_str());
    headers = curl_slist_append(headers, "Accept: */*");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    long status = 0;
    const bool sent =
        PerformRequest(handle, "POST", wxString::FromUTF8(address.c_str()), &response, &status, stoppable);
    // The handle can be used again by the caller, and libcurl does not copy the header list, so
    // the option is reset before the list is freed.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return sent && (status == 200 || status == 201);
}

bool NodeMySpace::CreatePhotoAlbum(const wxString& name)
{
    const wxString openSocial = GetServiceUrl(wxS("MySpaceOpenSocial"));
    const wxString api = GetServiceUrl(wxS("MySpaceApi"));
    if (openSocial.empty() || api.empty())
        return false;
    // Held until the record has been added, so the user id and the album list cannot change under
    // the request.
    auto lock = LockRequests();
    const std::string url = Utf8(openSocial) + "/roa/09/albums/" + EncodeRfc3986(m_userId) + "/@self";
    const std::string body = "{ \"caption\":" + JsonString(Utf8(name)) + ",\"mediaItemCount\":0}";
    CURL* handle = PrepareCurl();
    wxString answer;
    // An empty answer counts as a failure even with a good status, since the new album's id is
    // read from it.
    if (!handle || !PostSignedBody(handle, url, ParameterList(), body, "application/json", false, answer) ||
        answer.empty())
        return false;
    const wxString id = ReadAnswerId(answer);
    // The service's answer supplies only the id, so the photos address is composed here;
    // LoadAlbumPhotos needs one for each record.
    m_albums.push_back({name, id, 0,
                        api + wxS("/v1/users/") + wxString::FromUTF8(EncodeRfc3986(m_userId).c_str()) +
                            wxS("/albums/") + id + wxS("/photos")});
    return true;
}

bool NodeMySpace::DeletePhotoAlbum(const wxString& name)
{
    const wxString domain = GetServiceUrl(wxS("MySpaceDomain")).Lower();
    const wxString api = GetServiceUrl(wxS("MySpaceApi"));
    std::string subdomain, user;
    {
        auto lock = LockRequests();
        // Copied under the lock and used after it, as the requests below can take a while.
        subdomain = m_subdomain;
        user = m_userId;
    }
    // The answer names the host: only one of the service's own gets a signed request.
    const wxString host = HostOf(wxString::FromUTF8(subdomain.c_str()));
    // The dot in front of the domain matters: for the domain "d.net" the host "me.d.net" matches,
    // while "bad.net" ends in the same letters and does not.
    if (domain.empty() || api.empty() || host.empty() || (host != domain && !host.EndsWith(wxS(".") + domain)))
        return false;
    // The scheme is the one of the API address. The album name is encoded together with its
    // leading slash, so a slash inside the name is treated just like that one.
    const std::string url = Utf8(api.BeforeFirst(':')) + "://" + subdomain + "/album/" + EncodeRfc3986(user) +
                            UrlEncodeStd("/" + Utf8(name));
    bool deleted = false;
    // Repeats the request without a pause until one succeeds, five times at most.
    for (int attempt = 0; attempt < kDeleteAttempts && !deleted; ++attempt) {
        wxString answer;
        deleted = RunSignedRequest("DELETE", url, ParameterList(), &answer);
    }
    return deleted;
}

bool NodeMySpace::UploadPhoto(ContentItem* item, wxString& response)
{
    const wxString openSocial = GetServiceUrl(wxS("MySpaceOpenSocial"));
    if (openSocial.empty())
        return false;
    if (item->GetTargetAlbum().empty())
        item->SetTargetAlbum(MyPhotos());
    wxString albumId = FindAlbumId(item->GetTargetAlbum());
    // An album the node does not know is replaced by the default one. The change is made on the
    // item, so TransferItem later looks up the same album that the upload used.
    if (albumId.empty()) {
        item->SetTargetAlbum(MyPhotos());
        albumId = FindAlbumId(item->GetTargetAlbum());
    }
    // The description comes first, then the title, then a fixed text, so the caption is not empty.
    wxString caption = item->GetDescription();
    if (caption.empty())
        caption = item->GetTitle();
    if (caption.empty())
        caption = wxS("Uploaded photo");
    // The whole file is read into memory, and the block closes the source before the request
    // starts. The bytes must outlive PostSignedBody, which hands libcurl only a pointer to them.
    std::string bytes;
    {
        UploadSource file(this, item);
        if (!file.IsOk() || !file.ReadAll(bytes))
            return false;
    }
    const std::string url = Utf8(openSocial) + "/roa/09/mediaitems/@me/@self/" + Utf8(OpenSocialAlbum(albumId));
    std::string user;
    {
        auto lock = LockRequests();
        user = m_userId;
    }
    // The values are encoded here because the list takes finished name=value pieces.
    const ParameterList params = {"caption=" + EncodeRfc3986(Utf8(caption)), "type=image",
                                  "xoauth_requestor_id=" + EncodeRfc3986(user)};
    // A handle of its own lets the upload, which may be long, run without holding the request
    // lock.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return false;
    return PostSignedBody(handle.get(), url, params, bytes, GetUploadMimeType(item, "image/jpeg").c_str(), true, response);
}

bool NodeMySpace::GetPhotoUrls(const wxString& photoId, const wxString& albumId, wxString& imageUrl,
                               wxString& thumbnailUrl)
{
    const wxString openSocial = GetServiceUrl(wxS("MySpaceOpenSocial"));
    if (openSocial.empty())
        return false;
    const std::string url = Utf8(openSocial + wxS("/roa/09/mediaItems/@me/@self/") + OpenSocialAlbum(albumId) +
                                 wxS("/") + GetServiceUrl(wxS("MySpaceDomain")) + wxS(".mediaItem.image.") + photoId);
    wxString answer;
    if (!RunSignedRequest("GET", url, {"format=xml"}, &answer))
        return false;
    std::string image, thumbnail;
    GetUrlParameter(answer, wxS("url"), image);
    GetUrlParameter(answer, wxS("thumbnailUrl"), thumbnail);
    // The answer is searched as text rather than parsed, so a value can run on into the closing
    // tag; "a.jpg" followed by one is cut at the angle bracket. Entities are decoded after that,
    // as a decoded bracket would otherwise be taken for the cut.
    imageUrl = DecodeHtmlEntities(wxString::FromUTF8(image.c_str()).BeforeFirst('<'));
    thumbnailUrl = DecodeHtmlEntities(wxString::FromUTF8(thumbnail.c_str()).BeforeFirst('<'));
    // Only the picture's address is required; the thumbnail's may come back empty.
    return !imageUrl.empty();
}

bool NodeMySpace::TransferItem(ContentItem* item)
{
    // Items that already belong to this node are refused, so a photo is not uploaded to the
    // account it came from.
    if (!item || !Login(nullptr) || item->GetOwner() == this)
        return false;
    wxString answer;
    if (!UploadPhoto(item, answer))
        return false;
    // The photo is on the service by now. A false from here on means only that it was not added to
    // this node's list, not that the upload failed.
    const wxString albumId = FindAlbumId(item->GetTargetAlbum());
    if (albumId.empty())
        return false;
    wxString image, thumbnail;
    if (!GetPhotoUrls(ReadAnswerId(answer), albumId, image, thumbnail))
        return false;
    // The item is pointed at the service's addresses before it is copied, so the copy refers to
    // the uploaded picture. The item passed in keeps these changes.
    item->SetThumbnailSource(thumbnail);
    item->SetPath(image, false);
    if (!AddItemCopy(item, image))
        return false;
    PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    return true;
}

ContentList* NodeMySpace::LoadPhotos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_PHOTO);
}

ContentList* NodeMySpace::LoadVideos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_VIDEO);
}

bool NodeMySpace::LoadPhotoAlbums()
{
    // Loads only if no album is known yet; null for sink and list means that no thumbnails are
    // loaded. The result is true even if the load fails.
    if (GetAlbums().empty())
        LoadAlbumsAndPhotos(nullptr, nullptr);
    auto lock = LockRequests();
    m_albumIterator = 0;
    return true;
}

bool NodeMySpace::GetNextPhotoAlbumName(wxString& name)
{
    // Uses the cursor that LoadPhotoAlbums sets to the first album, so that call has to come
    // before the walk.
    return ReadNextAlbumName(m_albums, &MySpaceAlbum::name, m_albumIterator, name);
}

ContentList* NodeMySpace::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumByTarget(this, name);
}

bool NodeMySpace::LoadVideoAlbums()
{
    // Video albums are the photo albums under another name and share one cursor, so starting
    // either walk restarts the other.
    return LoadPhotoAlbums();
}

bool NodeMySpace::GetNextVideoAlbumName(wxString& name)
{
    return GetNextPhotoAlbumName(name);
}

ContentList* NodeMySpace::SelectVideoAlbum(const wxString& name)
{
    return SelectVideoAlbumByTarget(this, name);
}

std::vector<wxString> NodeMySpace::GetRequiredSettings() const
{
    std::vector<wxString> settings = {wxS("/ServiceURLs/MySpaceApi"), wxS("/ServiceURLs/MySpaceOpenSocial")};
    // The key was read in the constructor, so it is listed as required only if it was not found
    // then.
    if (m_consumerKey.empty())
        settings.push_back(wxS("/APIKeys/MySpaceConsumerKey"));
    return settings;
}
