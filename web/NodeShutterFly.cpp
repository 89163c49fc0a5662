/*
 * Signs a user in through a web page, reads the account's albums and photos from XML feeds,
 * uploads pictures as hand-built multipart forms and turns selected photos into a print order
 * page. Login opens the token page, OnBeforeNavigate picks the token out of the callback address,
 * and the feed, upload and order requests then send m_authToken. LoadUserInfo must have stored
 * m_userName before LoadAlbumList runs, because the album path is built from it. LoadAlbumList
 * fills m_albums, and LoadAlbumsAndPhotos fetches one feed per album and adds the pictures to
 * m_photoList. Signed requests compute their signature from the same timestamp string they send.
 */
#include "web/NodeShutterFly.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/Sha1.h"
#include "core/TextEncoding.h"
#include "core/UserInterface.h"
#include "web/NodeOauth.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/xml/xml.h>


namespace {

// First choice of separator for the upload form; UploadPhoto appends a number when this text
// occurs in what it sends.
const char kBoundary[] = "DATA--BOUNDARY";
const int kThumbnailSize = 320;
// Below this on either side a picture is the small one.
const long kLargeSide = 100;

// Of an album's Atom id, the path of its feed below the service's base
// address: the id's own host says nothing about where the feed is served.
wxString FeedPathOfId(const wxString& id)
{
    wxString path = id;
    const int scheme = path.Find(wxS("://"));
    if (scheme != wxNOT_FOUND) {
        path = path.Mid(scheme + 3);
        const int slash = path.Find('/');
        path = slash == wxNOT_FOUND ? wxString() : path.Mid(slash);
    }
    // GetServiceBase ends in a slash, so a leading one here would double it in the joined address.
    while (path.StartsWith(wxS("/")))
        path.Remove(0, 1);
    return path;
}

// What a picture element says: its address, its type, and whether it is the
// large picture (both sides at least 100; a missing side reads as 0).
struct MediaContent
{
    wxString url;
    wxString type;
    bool large = false;
};

MediaContent ReadMediaContent(const wxXmlNode* node)
{
    // The sides are parsed as whole numbers, so a value such as "320px" fails and counts as 0,
    // which makes the picture the small one. 320 by 240 is large; 320 by 96 is not, since one
    // short side is enough.
    MediaContent content;
    content.url = node->GetAttribute(wxS("url"));
    content.type = node->GetAttribute(wxS("type"));
    long width = 0, height = 0;
    if (!node->GetAttribute(wxS("width")).ToLong(&width))
        width = 0;
    if (!node->GetAttribute(wxS("height")).ToLong(&height))
        height = 0;
    content.large = width >= kLargeSide && height >= kLargeSide;
    return content;
}

// A name that goes into the hand-built form: no line breaks.
wxString FormText(wxString text)
{
    // A line break inside a file name would end its Content-Disposition line early and turn the
    // rest into further part headers or content.
    text.Replace(wxS("\r"), wxString());
    text.Replace(wxS("\n"), wxString());
    return text;
}

std::string Header(const char* name, const std::string& value)
{
    return std::string(name) + ": " + value;
}

// Returns the new head, which differs from the list passed in when that was null.
// curl_slist_append copies the text, so the strings in lines may be temporaries; the caller frees
// the list.
curl_slist* AppendHeaders(curl_slist* list, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        list = curl_slist_append(list, line.c_str());
    return list;
}

} // namespace

// --- Node ---

NodeShutterFly::NodeShutterFly()
{
    AddKindBits(KIND_SHUTTERFLY);
    SetIconName(wxS("icon_shutterfly.png"));
    // The keys and the callback address are read once, here, and kept in members, while the
    // service hosts are asked for again at each use.
    m_appId = std::string(GetApiKey(wxS("SFAppID")).utf8_str());
    m_secret = std::string(GetApiKey(wxS("SFSecret")).utf8_str());
    m_callbackUrl = GetBrandCallbackUrl();
}

std::string NodeShutterFly::MakeTimestamp(std::time_t now)
{
    // The service's clock: UTC-7 all year round.
    const std::time_t shifted = now - 7 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[32];
    if (!std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts))
        return std::string();
    // The milliseconds are a constant, because time_t counts whole seconds.
    return std::string(text) + ".000-0700";
}

std::string NodeShutterFly::MakeTimestamp()
{
    return MakeTimestamp(std::time(nullptr));
}

std::string NodeShutterFly::ComputeSignature(const std::string& path, const std::string& timestamp) const
{
    // The parameters stand in this fixed order whatever order the request itself uses. With secret
    // "s", application id "a" and path "/images" the hashed text is
    // "s/images?oflyAppId=a&oflyHashMeth=SHA1&oflyTimestamp=" followed by the timestamp. The path
    // starts with a slash and the timestamp is in its unencoded form.
    const std::string text =
        m_secret + path + "?oflyAppId=" + m_appId + "&oflyHashMeth=SHA1&oflyTimestamp=" + timestamp;
    return Sha1Hex(text.data(), text.size());
}

wxString NodeShutterFly::GetServiceBase()
{
    const wxString host = GetServiceUrl(wxS("ShutterflyWS"));
    // The host alone would turn into "/" when unset; keeping it empty lets RunRequest and
    // OrderPrints recognise a missing setting.
    return host.empty() ? wxString() : host + wxS("/");
}

std::vector<ShutterFlyAlbum> NodeShutterFly::GetAlbums()
{
    // Hands out a copy made under the lock, so a caller can walk the albums while requests run or
    // the table is replaced.
    auto lock = LockRequests();
    return m_albums;
}

bool NodeShutterFly::HasVideos()
{
    return false;
}

bool NodeShutterFly::HasMusic()
{
    return false;
}

bool NodeShutterFly::SupportsPhotoAlbums()
{
    return true;
}

// --- Sign-in ---

bool NodeShutterFly::Login(wxWindow* parent, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    const wxString tokenPage = GetApiKey(wxS("SFLoginURL"));
    // A configured page is needed at both ends: the token page to start from and the callback page
    // to recognise the end. Only an interactive call logs the missing configuration.
    if (!interactive || tokenPage.empty() || m_appId.empty() || m_callbackUrl.empty()) {
        if (interactive)
            wxLogDebug("%s: no token page, application id or callback page is configured", GetName());
        NotifyProgressEnd();
        return false;
    }
    {
        // The old token goes first, so that a token found after the browser returns must have come
        // from this sign-in and a cancelled one counts as failure.
        auto lock = LockRequests();
        m_authToken.clear();
    }
    // One timestamp serves both the signature and the oflyTimestamp parameter; two separate calls
    // could fall into different seconds and no longer match.
    const std::string timestamp = MakeTimestamp();
    const std::string address = std::string(tokenPage.utf8_str()) + "oflyAppId=" + m_appId + "&oflyApiSig=" +
                                ComputeSignature("/oflyuser/createToken.sfly", timestamp) +
                                "&oflyTimestamp=" + timestamp + "&oflyHashMeth=SHA1";
    // The token is tested as soon as this returns. It arrives meanwhile through OnBeforeNavigate
    // and OnNavigated, for which this object is passed along.
    ShowLoginBrowser(wxString::FromUTF8(address.c_str()), this, parent);
    NotifyProgressEnd();
    {
        auto lock = LockRequests();
        if (m_authToken.empty())
            return false;
    }
    // Comes after the token test because the request sends the token. Its result is not looked at:
    // the token alone decides whether the sign-in succeeded.
    LoadUserInfo();
    SetReady(true);
    return true;
}

bool NodeShutterFly::OnBeforeNavigate(const wxString& url)
{
    // An empty prefix matches every address, so an unset callback page is ruled out before
    // StartsWith. Addresses outside the callback page leave the token as it is.
    if (m_callbackUrl.empty() || !url.StartsWith(m_callbackUrl))
        return true;
    std::string value;
    const bool found = GetUrlParameter(url.Mid(m_callbackUrl.length()), wxS("oflyUserAuthToken"), value);
    auto lock = LockRequests();
    // A callback address without the parameter empties the token, which Login then reads as a
    // sign-in that failed. Both outcomes return true, so the page still loads.
    m_authToken = found ? UrlDecodeStd(value) : std::string();
    return true;
}

bool NodeShutterFly::OnNavigated(const wxString& url)
{
    // Reads the token from this address too, so the test below does not depend on OnBeforeNavigate
    // having seen it earlier.
    OnBeforeNavigate(url);
    // Remote pages cannot close the window: the callback page with a token
    // is the end of the sign-in.
    auto lock = LockRequests();
    // False needs all three: a configured callback page, an address that begins with it, and a
    // token. A callback page without a token therefore leaves the window open.
    return m_callbackUrl.empty() || !url.StartsWith(m_callbackUrl) || m_authToken.empty();
}

// --- Feeds ---

bool NodeShutterFly::RunRequest(const std::string& path, const wxString& baseUrl, wxString& response)
{
    // Held to the end of the method: it covers the read of m_authToken and the use of the handle
    // until its header list has been taken off again.
    auto lock = LockRequests();
    CURL* handle = PrepareCurl();
    if (!handle || baseUrl.empty())
        return false;
    curl_slist* headers =
        curl_slist_append(nullptr, Header("X-OPENFLY-Authorization", "SFLY user-auth=" + m_authToken).c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    const bool ok = PerformRequest(handle, "GET", baseUrl + wxString::FromUTF8(path.c_str()), &response);
    // curl keeps only the pointer to the list, and the handle lives on after this call. Without
    // the reset the next request on it could read freed headers.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return ok;
}

bool NodeShutterFly::LoadUserInfo()
{
    wxString answer;
    wxXmlDocument document;
    // The root is looked at only after ParseXmlAnswer has succeeded, and an answer with any root
    // other than "feed" is refused.
    if (!RunRequest("user", GetServiceBase(), answer) || !ParseXmlAnswer(answer, document) ||
        document.GetRoot()->GetName() != wxS("feed"))
        return false;
    wxString title, userId;
    for (wxXmlNode* entry = document.GetRoot()->GetChildren(); entry; entry = entry->GetNext()) {
        if (entry->GetName() != wxS("entry"))
            continue;
        for (wxXmlNode* field = entry->GetChildren(); field; field = field->GetNext()) {
            if (field->GetName() == wxS("title"))
                title = field->GetNodeContent();
            else if (field->GetName() == wxS("openfly:userid"))
                userId = field->GetNodeContent();
        }
    }
    // One of the two is enough. With neither, the name and id from an earlier load stay in place,
    // since the members are written only after this test.
    if (title.empty() && userId.empty())
        return false;
    auto lock = LockRequests();
    m_userName = std::string(title.utf8_str());
    m_userId = std::string(userId.utf8_str());
    return true;
}

bool NodeShutterFly::LoadAlbumList()
{
    std::string user;
    {
        // The table is emptied before the request, so a failed load leaves no albums behind from
        // an earlier one. The name is copied in the same step, to be used without the lock.
        auto lock = LockRequests();
        m_albums.clear();
        user = m_userName;
    }
    wxString answer;
    // The name is one segment of the path, so it is encoded to keep a slash or a space in it from
    // changing the address.
    if (!RunRequest("user/" + UrlEncodeStd(user) + "/album", GetServiceBase(), answer)) {
        NotifyProgressEnd();
        return false;
    }
    wxXmlDocument document;
    if (!ParseXmlAnswer(answer, document))
        return false;
    // Collected in a local list and stored in one step under the lock, so GetAlbums sees either no
    // albums or the whole new list.
    std::vector<ShutterFlyAlbum> albums;
    for (wxXmlNode* entry = document.GetRoot()->GetChildren(); entry; entry = entry->GetNext()) {
        if (entry->GetName() != wxS("entry"))
            continue;
        ShutterFlyAlbum album;
        for (wxXmlNode* field = entry->GetChildren(); field; field = field->GetNext()) {
            if (field->GetName() == wxS("title"))
                album.title = field->GetNodeContent();
            else if (field->GetName() == wxS("id"))
                album.id = field->GetNodeContent();
        }
        albums.push_back(album);
    }
    auto lock = LockRequests();
    m_albums = albums;
    return true;
}

bool NodeShutterFly::LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list)
{
    NotifyLoadingStart();
    if (!LoadAlbumList())
        return false;
    const wxString base = GetServiceBase();
    // Walks the copy from GetAlbums, so the album table is not locked across the whole series of
    // requests. The first feed that fails ends the load; photos added from earlier albums stay in
    // the photo list.
    for (const ShutterFlyAlbum& album : GetAlbums()) {
        wxString answer;
        if (!RunRequest(std::string(FeedPathOfId(album.id).utf8_str()), base, answer)) {
            NotifyProgressEnd();
            return false;
        }
        wxXmlDocument document;
        if (!ParseXmlAnswer(answer, document))
            return false;
        wxString title, description;
        for (wxXmlNode* entry = document.GetRoot()->GetChildren(); entry; entry = entry->GetNext()) {
            if (entry->GetName() != wxS("entry"))
                continue;
            for (wxXmlNode* field = entry->GetChildren(); field; field = field->GetNext()) {
                if (field->GetName() == wxS("title")) {
                    title = field->GetNodeContent();
                } else if (field->GetName() == wxS("summary")) {
                    description = field->GetNodeContent();
                } else if (field->GetName() == wxS("media:group")) {
                    // The photo is made as soon as its group is met, so an entry's title and
                    // summary have to stand before the group to reach it.
                    wxString large, small, type;
                    for (wxXmlNode* media = field->GetChildren(); media; media = media->GetNext()) {
                        if (media->GetName() != wxS("media:content"))
                            continue;
                        // Each content fills one of two slots by size, and a later one of the same
                        // size replaces the earlier. A 600 by 400 picture followed by a 96 by 72
                        // one gives the first address as large and the second as small.
                        const MediaContent content = ReadMediaContent(media);
                        type = content.type;
                        (content.large ? large : small) = content.url;
                    }
                    auto* photo = new CIPhoto(large);
                    photo->SetTargetAlbum(album.title);
                    photo->SetMimeType(type);
                    photo->SetTitle(title);
                    photo->SetDescription(description);
                    photo->SetThumbnailSource(small);
                    // A photo the list refuses still belongs to this code and is deleted here; an
                    // accepted one is left to the list.
                    if (!m_photoList->Add(photo, true))
                        delete photo;
                }
            }
        }
    }
    // Thumbnails are started only for a caller that gave both a list and a sink. LoadPhotoAlbums
    // passes null for both and just wants the tables filled.
    if (list && sink)
        (*list)->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    NotifyProgressEnd();
    return true;
}

ContentList* NodeShutterFly::LoadPhotos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_PHOTO);
}

ContentList* NodeShutterFly::LoadVideos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_VIDEO);
}

bool NodeShutterFly::LoadPhotoAlbums()
{
    // The test is made under the lock but the load runs after it is released. An account without
    // albums is asked again on each call, as its table stays empty.
    bool empty = false;
    {
        auto lock = LockRequests();
        empty = m_albums.empty();
    }
    if (empty)
        LoadAlbumsAndPhotos(nullptr, nullptr);
    auto lock = LockRequests();
    // Puts the walk of GetNextPhotoAlbumName back to the first album, so call this before reading
    // names.
    m_albumCursor = 0;
    return true;
}

bool NodeShutterFly::LoadVideoAlbums()
{
    return LoadPhotoAlbums();
}

bool NodeShutterFly::GetNextPhotoAlbumName(wxString& name)
{
    return ReadNextAlbumName(m_albums, &ShutterFlyAlbum::title, m_albumCursor, name);
}

bool NodeShutterFly::GetNextVideoAlbumName(wxString& name)
{
    // Shares m_albumCursor with the photo albums, so the two kinds of walk cannot be interleaved.
    return GetNextPhotoAlbumName(name);
}

ContentList* NodeShutterFly::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumByTarget(this, name);
}

ContentList* NodeShutterFly::SelectVideoAlbum(const wxString& name)
{
    return SelectVideoAlbumByTarget(this, name);
}

bool NodeShutterFly::CreatePhotoAlbum(const wxString&)
{
    // Nothing is sent here: UploadPhoto names the album in the Image.AlbumName field of each
    // picture.
    return true;
}

// --- Upload ---

bool NodeShutterFly::UploadPhoto(ContentItem* item, wxXmlDocument& reply)
{
    const wxString host = GetServiceUrl(wxS("ShutterflyUpload"));
    if (!item || host.empty())
        return false;
    // The whole file is read into memory before anything is sent, because the boundary has to be
    // checked against its bytes. An item that cannot be opened or read ends the upload without a
    // request.
    UploadSource file(this, item);
    std::string bytes;
    if (!file.IsOk() || !file.ReadAll(bytes))
        return false;
    std::string token;
    {
        // The token is copied so that the upload itself can run without the lock, on a handle of
        // its own.
        auto lock = LockRequests();
        token = m_authToken;
    }
    wxString fileName = FormText(file.GetName());
    // The name stands between quotes in the form, so a quote inside it is escaped: my "cat".jpg is
    // sent as my \"cat\".jpg.
    fileName.Replace(wxS("\""), wxS("\\\""));
    const std::string album(FormText(item->GetTargetAlbum()).utf8_str());
    const std::string type(file.GetMimeType().utf8_str());
    const std::string name(fileName.utf8_str());
    // A boundary must not occur in what it separates.
    std::string boundary = kBoundary;
    // Tries "DATA--BOUNDARY", then "DATA--BOUNDARY-1", "DATA--BOUNDARY-2" and so on until neither
    // the picture, the album, the token nor the file name contains it. The loop ends because
    // finite data can hold only finitely many of these.
    for (int n = 1; bytes.find(boundary) != std::string::npos || album.find(boundary) != std::string::npos ||
                    token.find(boundary) != std::string::npos || name.find(boundary) != std::string::npos;
         ++n)
        boundary = std::string(kBoundary) + "-" + std::to_string(n);
    // Three parts in one string: the token, the album name and the head of the picture part. The
    // empty line after each part's headers marks where its content starts, so the picture's bytes
    // must follow this text directly.
    const std::string text = "--" + boundary + "\r\n" +
                             "Content-Disposition: form-data; name=\"AuthenticationID\"\r\n\r\n" + token + "\r\n--" +
                             boundary + "\r\n" + "Content-Disposition: form-data; name=\"Image.AlbumName\"\r\n\r\n" +
                             album + "\r\n--" + boundary + "\r\n" +
                             "Content-Disposition: form-data; name=\"Image.Data\"; filename=\"" + name + "\"\r\n" +
                             "Content-Type: " + type + "\r\n\r\n";
    std::string body = text;
    body += bytes;
    bytes.clear();
    // The line break before the boundary belongs to the separator and not to the picture; the two
    // dashes after it mark the end of the form.
    body += "\r\n--" + boundary + "--";

    CURL* handle = NewCurl();
    if (!handle)
        return false;
    const std::string timestamp = MakeTimestamp();
    // The signature covers "/images", the path of the address below, with the same timestamp that
    // goes into its own header.
    curl_slist* headers = AppendHeaders(nullptr, {"Content-Type: multipart/form-data; boundary=\"" + boundary + "\"",
                                                  Header("oflyApiSig", ComputeSignature("/images", timestamp)),
                                                  Header("oflyTimestamp", timestamp), "oflyHashMeth: SHA1"});
    const wxString address = host + wxS("/images?oflyAppId=") + wxString::FromUTF8(m_appId.c_str());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // curl does not copy this data, so body must stay alive and unchanged until PerformRequest
    // returns.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    // The size is given because picture data may contain zero bytes, at which a length taken from
    // the text would stop.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    wxString answer;
    const bool sent = PerformRequest(handle, "POST", address, &answer, nullptr, true);
    curl_slist_free_all(headers);
    // This handle was made for one upload and is destroyed here, whereas RunRequest leaves its
    // handle in use and only takes the headers off.
    curl_easy_cleanup(handle);
    return sent && ParseXmlAnswer(answer, reply);
}

ContentItem* NodeShutterFly::Upload(ContentItem* item)
{
    // The null test comes first because the item is used right after. Login is interactive by
    // default, so an upload may open the sign-in browser; items this node already owns are turned
    // away.
    if (!item || !Login(nullptr) || item->GetOwner() == this)
        return nullptr;
    wxXmlDocument reply;
    if (!UploadPhoto(item, reply))
        return nullptr;
    wxString large, small, type;
    for (wxXmlNode* entry = reply.GetRoot()->GetChildren(); entry; entry = entry->GetNext()) {
        if (entry->GetName() != wxS("entry"))
            continue;
        for (wxXmlNode* group = entry->GetChildren(); group; group = group->GetNext()) {
            if (group->GetName() != wxS("media:group"))
                continue;
            for (wxXmlNode* media = group->GetChildren(); media; media = media->GetNext()) {
                if (media->GetName() != wxS("media:content"))
                    continue;
                const MediaContent content = ReadMediaContent(media);
                type = content.type;
                (content.large ? large : small) = content.url;
            }
        }
    }
    // The small picture's address is the sign of success: an answer that parses but brings none is
    // reported to the user as a failed upload.
    if (small.empty()) {
        ShowMessageBox(wxS("Error uploading photo. Please try again."), wxS("Message"), wxOK | wxCENTRE);
        return nullptr;
    }
    // The item passed in is changed as well: from here on its thumbnail and path are the service's
    // addresses. The node then gets its own copy, and a null copy makes TransferItem report
    // failure.
    item->SetThumbnailSource(small);
    item->SetPath(large, false);
    ContentItem* copy = AddItemCopy(item, large);
    if (copy)
        copy->SetMimeType(type);
    return copy;
}

bool NodeShutterFly::TransferItem(ContentItem* item)
{
    ContentItem* copy = Upload(item);
    // A failed photo of a print order counts as well.
    CountPrintUpload(copy);
    return copy != nullptr;
}

// --- Print orders ---

int NodeShutterFly::CountSelectedPhotos(ContentList* list)
{
    if (!list || !m_photoList)
        return 0;
    // The argument gives only the number of positions; the items come from m_photoList, and the
    // first null item ends the count.
    int selected = 0;
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        ContentItem* item = m_photoList->GetItem(i);
        if (!item)
            break;
        selected += item->IsSelected();
    }
    return selected;
}

wxString NodeShutterFly::MakeResourceLine(const wxString& path)
{
    // The address becomes an attribute value, so it is escaped; a bare "&" between its parameters
    // would make the order's XML invalid.
    return wxS("<go2ue:resource category-term=\"image\" href=\"") + EscapeHtml(path) + wxS("\" />\r\n");
}

wxString NodeShutterFly::BuildSelectionResources()
{
    wxString lines;
    // A missing photo list counts as empty, and the empty result makes OrderPrints ask for a
    // selection.
    for (int i = 0, n = m_photoList ? m_photoList->GetCount() : 0; i < n; ++i) {
        ContentItem* item = m_photoList->GetItem(i);
        if (item && item->IsSelected())
            lines += MakeResourceLine(item->GetPath());
    }
    return lines;
}

wxString NodeShutterFly::BuildPrintListResources()
{
    ContentList& printList = GetPrintList();
    wxString lines;
    for (int i = 0, n = printList.GetCount(); i < n; ++i) {
        if (ContentItem* item = printList.GetItem(i))
            lines += MakeResourceLine(item->GetPath());
    }
    return lines;
}

wxString NodeShutterFly::MakeOrderPageUrl(const wxString& answer)
{
    wxXmlDocument document;
    if (!ParseXmlAnswer(answer, document) || document.GetRoot()->GetName() != wxS("entry"))
        return wxString();
    wxString candidate;
    bool found = false;
    // The outer loop stops after the link marked "alternate", but all attributes of that link are
    // still read, so its href counts whether it stands before or after rel.
    for (wxXmlNode* link = document.GetRoot()->GetChildren(); link && !found; link = link->GetNext()) {
        if (link->GetName() != wxS("link"))
            continue;
        for (wxXmlAttribute* attribute = link->GetAttributes(); attribute; attribute = attribute->GetNext()) {
            if (attribute->GetName() == wxS("rel") && attribute->GetValue() == wxS("alternate"))
                found = true;
            else if (attribute->GetName() == wxS("href"))
                candidate = attribute->GetValue();
        }
    }
    if (!found)
        return wxString();
    const std::string page(candidate.utf8_str());
    // Splits "page?x=1" into "page" and "x=1". Without a question mark npos makes substr take the
    // whole address as base, and the query stays empty.
    const size_t question = page.find('?');
    const std::string base = page.substr(0, question);
    const std::string query = question == std::string::npos ? std::string() : page.substr(question + 1);
    std::string token;
    {
        auto lock = LockRequests();
        token = m_authToken;
    }
    const std::string timestamp = MakeTimestamp();
    const std::string tail = "&oflyAppId=" + m_appId;
    // ComputeSignature does not fit here, since the authorization and the page's own query come
    // before the application id. The text signed holds the plain values, "SFLY user-auth=" and the
    // raw token.
    const std::string signedText = m_secret + "/go2ue/start.sfly?X-OPENFLY-Authorization=SFLY user-auth=" + token +
                                   "&" + query + tail + "&oflyHashMeth=SHA1&oflyTimestamp=" + timestamp;
    const std::string signature = Sha1Hex(signedText.data(), signedText.size());
    // The same values as in the signed text, now encoded for an address: the space becomes "+",
    // "=" becomes "%3D", and the token and timestamp are encoded too. A parameter changed here has
    // to change in the signed text as well.
    const std::string address = base + "?X-OPENFLY-Authorization=SFLY+user-auth%3D" + UrlEncodeStd(token) + "&" +
                                query + tail + "&oflyApiSig=" + signature + "&oflyHashMeth=SHA1" +
                                "&oflyTimestamp=" + UrlEncodeStd(timestamp);
    return wxString::FromUTF8(address.c_str());
}

bool NodeShutterFly::OrderPrints(bool fromUpload)
{
    wxString resources;
    // Photos come either from the last print order or from the current selection; an empty text
    // from either branch leads to the same message and no request.
    if (fromUpload) {
        if (GetPrintList().GetCount() > 0)
            resources = BuildPrintListResources();
    } else if (CountSelectedPhotos(m_photoList) > 0) {
        resources = BuildSelectionResources();
    }
    if (resources.empty()) {
        ShowMessageBox(wxS("To order prints you have to select at least one photo. Please select photos you want to "
                           "order."),
                       wxS("Message"), wxOK | wxCENTRE);
        return false;
    }
    const wxString base = GetServiceBase();
    const wxString go2ue = GetServiceUrl(wxS("ShutterflyGo2ue"));
    const wxString openFly = GetServiceUrl(wxS("ShutterflyOpenFly"));
    if (base.empty() || go2ue.empty() || openFly.empty()) {
        wxLogDebug("%s: the print order's addresses are not configured", GetName());
        return false;
    }
    // The resource lines go in as they are, because MakeResourceLine has already escaped their
    // addresses; escaping them again would spoil the markup.
    const wxString entry = wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<entry xmlns=\"http://www.w3.org/2005/Atom\" xmlns:go2ue=\"") +
                           EscapeHtml(go2ue) + wxS("/v1.0\">\r\n<category term=\"go2ue\" scheme=\"") +
                           EscapeHtml(openFly) +
                           wxS("/v1.0\" />\r\n<go2ue:target>OP</go2ue:target>\r\n<go2ue:resources>\r\n") + resources +
                           wxS("</go2ue:resources>\r\n</entry>\r\n\r\n");
    // A named buffer, because curl is given only its pointer and the bytes must last until the
    // request is done.
    const wxScopedCharBuffer body = entry.utf8_str();
    wxString answer;
    {
        // Covers the token and the handle for the request; the block ends before the answer is
        // turned into a page.
        auto lock = LockRequests();
        CURL* handle = PrepareCurl();
        if (!handle)
            return false;
        const std::string timestamp = MakeTimestamp();
        // The path is signed as "/go2ue" with its slash, while the address adds "go2ue" to a base
        // that already ends in one.
        curl_slist* headers =
            AppendHeaders(nullptr, {"Content-Type: text/xml", Header("oflyApiSig", ComputeSignature("/go2ue", timestamp)),
                                    Header("oflyTimestamp", timestamp), "oflyHashMeth: SHA1",
                                    Header("X-OPENFLY-Authorization", "SFLY user-auth=" + m_authToken)});
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.length()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        const bool ok = PerformRequest(handle, "POST", base + wxS("go2ue?oflyAppId=") + wxString::FromUTF8(m_appId.c_str()),
                                       &answer);
        // As in RunRequest, the list is taken off the handle before it is freed, because the
        // handle is not destroyed here.
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headers);
        if (!ok)
            return false;
    }
    const wxString page = MakeOrderPageUrl(answer);
    if (page.empty())
        return false;
    ShowLoginBrowser(page, this, nullptr);
    return true;
}

std::vector<wxString> NodeShutterFly::GetRequiredSettings() const
{
    // The upload and print order hosts are not listed; UploadPhoto and OrderPrints test for them
    // when they are used.
    return {wxS("/APIKeys/SFLoginURL"), wxS("/APIKeys/SFAppID"), wxS("/ServiceURLs/BrandSite"),
            wxS("/ServiceURLs/ShutterflyWS")};
}
