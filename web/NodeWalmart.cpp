/*
 * Signs in to a photo account over SOAP, keeps its album list, reads each album's pictures on a
 * scan thread and uploads photos one at a time. CallAuthenticateCustomer has to run before
 * CallWMLogin, whose auth code and upload host the album and upload requests depend on.
 * CallGetAlbums fills m_albums, and the scan then hands each album id to CallGetAlbumInfo.
 * TransferItem opens a session through StartUploadSession and passes the returned album and
 * session ids to UploadImage. Requests read the shared sign-in values under LockRequests and
 * release it before they touch the network, so a slow server does not block other threads.
 */
#include "web/NodeWalmart.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/CurlSetup.h"
#include "core/JPEGFile.h"
#include "core/SharedSettings.h"
#include "core/TextEncoding.h"
#include "core/UserInterface.h"
#include "web/NodePartnerSite.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

const int kThumbnailSize = 320;
const char kSourceId[] = "WXG";
const wxChar kUploadCaption[] = wxS("Uploaded by Calvorin");
// A statistics ping must never hold up what it counts.
const long kHitTimeoutSeconds = 5;

const char kSoapEnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";
const char kSchemaNs[] = "http://www.w3.org/2001/XMLSchema";
const char kSchemaInstanceNs[] = "http://www.w3.org/2001/XMLSchema-instance";

std::string Utf8(const wxString& text)
{
    // The named buffer keeps the converted bytes alive until they are copied, and the explicit
    // length avoids a second scan for the terminator.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string Escape(const std::string& text)
{
    return Utf8(EscapeHtml(wxString::FromUTF8(text.c_str())));
}

std::string Encode(const std::string& text)
{
    return UrlEncodeStd(text);
}

// An entry that is missing and one that is present but empty both give the fallback.
std::string ReadNamespace(const wxChar* entry, const std::string& fallback)
{
    const wxString value = SharedSettings::Read(wxString(wxS("/ServiceURLs/")) + entry, wxString());
    return value.empty() ? fallback : Utf8(value);
}

// The element children of a reply, by the path rules: each step's first
// element child, or a following sibling, compared by exact name.
wxXmlNode* FirstElement(wxXmlNode* node)
{
    for (; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE)
            return node;
    }
    return nullptr;
}

wxXmlNode* FirstChild(wxXmlNode* parent)
{
    return parent ? FirstElement(parent->GetChildren()) : nullptr;
}

// Accepts null and returns null for it, so callers can chain several steps and test only the
// results with Is, which is false for null.
wxXmlNode* NextSibling(wxXmlNode* node)
{
    return node ? FirstElement(node->GetNext()) : nullptr;
}

// The comparison is exact and includes any namespace prefix as written in the reply, so
// "m:WMLoginResponse" matches only with that "m:".
bool Is(const wxXmlNode* node, const wxChar* name)
{
    return node && node->GetName() == name;
}

// From node on, the first sibling named name.
wxXmlNode* FindSibling(wxXmlNode* node, const wxChar* name)
{
    for (; node; node = NextSibling(node)) {
        if (Is(node, name))
            return node;
    }
    return nullptr;
}

// The element at the end of a path of first children from the root; null
// when a name differs.
wxXmlNode* FollowPath(const wxXmlDocument& reply, std::initializer_list<const wxChar*> path)
{
    wxXmlNode* node = nullptr;
    bool root = true;
    for (const wxChar* name : path) {
        // Only the first element child is looked at on each step. A reply with another element
        // ahead of the expected one, such as a SOAP header before the body, therefore ends in
        // null. The node found belongs to reply and must not be used after that document is gone.
        node = root ? reply.GetRoot() : FirstChild(node);
        root = false;
        if (!Is(node, name))
            return nullptr;
    }
    return node;
}

wxString Text(const wxXmlNode* node)
{
    return NodePartnerSite::NodeText(node);
}

// The texts of the element's children named in names, by position.
std::vector<wxString> ChildTexts(wxXmlNode* element, std::initializer_list<const wxChar*> names)
{
    // Has one slot for each name, so callers can index it without a size check. A name without a
    // matching child leaves its slot empty, and when a child occurs twice the later one wins.
    std::vector<wxString> texts(names.size());
    for (wxXmlNode* child = FirstChild(element); child; child = NextSibling(child)) {
        size_t index = 0;
        for (const wxChar* name : names) {
            if (child->GetName() == name)
                texts[index] = Text(child);
            ++index;
        }
    }
    return texts;
}

// The leading decimal digits of text; 0 without any.
int LeadingNumber(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text) {
        // The size test comes before the multiplication: value is at most 100000000 when it is
        // multiplied, so the result stays at or below 1000000009 and fits a 32-bit long. "42
        // photos" gives 42, while "-5" gives 0 because the sign is not a digit.
        if (c < '0' || c > '9' || value > 100000000)
            break;
        value = value * 10 + (c - '0');
    }
    return int(value);
}

// Case matters here: anything without a lower-case scheme counts as a local path. LoadThumbnail
// and LoadFullImage use this to choose between fetching and reading a file, and UploadImage uses
// it to decide which paths to remember.
bool IsAddress(const wxString& path)
{
    return path.StartsWith(wxS("http://")) || path.StartsWith(wxS("https://"));
}

// A request made on a worker thread ends once the worker is asked to stop.
int AbortOnThreadStop(void* thread, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero result makes libcurl end the transfer with an error. The cast is valid only
    // because the callers pass a VDThread pointer, not a pointer to its wxThread base.
    return static_cast<VDThread*>(thread)->IsStopRequested() ? 1 : 0;
}

void SendHit(const std::string& url)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle)
        return;
    ApplyCurlDefaults(handle.get());
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, kHitTimeoutSeconds);
    // Without a write function libcurl would print the answer to standard output. Returning the
    // full byte count matters, since a smaller number is taken as a write error. The plus sign
    // turns the lambda into a plain function pointer, which the variadic curl_easy_setopt needs.
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION,
                     +[](char*, size_t size, size_t count, void*) { return size * count; });
    // On the GUI thread wxThread::This() is null, so the cast gives null and no stop check is
    // installed. libcurl calls the progress function only when CURLOPT_NOPROGRESS is 0.
    if (auto* worker = dynamic_cast<VDThread*>(wxThread::This())) {
        curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, &AbortOnThreadStop);
        curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, worker);
        curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_perform(handle.get());
}

// Sends one hit away from the GUI thread.
class HitCountThread : public VDThread
{
public:
    explicit HitCountThread(const std::string& url) : m_url(url) {}

protected:
    ExitCode Entry() override
    {
        SendHit(m_url);
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    std::string m_url;
};

} // namespace

// --- Hits ---

void ReportHitCount(int hitType, int count)
{
    wxString counter = SharedSettings::Read(wxS("/ServiceURLs/HitCounter"), wxString());
    if (counter.empty())
        return;
    if (counter.EndsWith(wxS("/")))
        counter.RemoveLast();
    // A finished sign-in calls this with 3 and 1, which gives a query of ht=3&hc=1. Both values
    // are integers, so they need no URL encoding.
    const std::string url =
        Utf8(counter) + "/callback/hit.php?ht=" + std::to_string(hitType) + "&hc=" + std::to_string(count);
    // The request blocks until it is answered or times out. The GUI thread hands it to a thread of
    // its own, while a worker sends it in place and waits.
    if (wxThread::IsMain())
        (new HitCountThread(url))->Start();
    else
        SendHit(url);
}

// --- Scan ---

ScanWalmartThread::ScanWalmartThread(NodeWalmart* node) : ScanWebThread(node, node->m_scan), m_node(node)
{
}

wxThread::ExitCode ScanWalmartThread::Entry()
{
    ScanAlbums();
    // Posted even when the album list could not be read, so a scan that was not asked to stop ends
    // with at least one update.
    PostListUpdated();
    return nullptr;
}

void ScanWalmartThread::ScanAlbums()
{
    if (!m_node->LoadPhotoAlbums())
        return;
    // The loop runs over a copy of the album list, so the request lock is free while the pictures
    // of each album are fetched.
    for (const WalmartAlbum& album : m_node->GetAlbums()) {
        if (TestDestroy())
            return;
        // The result is ignored on purpose of the loop: one album that fails must not keep the
        // following ones from being read.
        m_node->CallGetAlbumInfo(album.id);
        PostListUpdated();
    }
}

void ScanWalmartThread::PostListUpdated()
{
    if (!TestDestroy())
        m_node->PostContentListUpdated(ContentItem::MEDIA_PHOTO);
}

// --- Node ---

NodeWalmart::NodeWalmart()
    : m_photoSite(ReadSite(wxS("WalmartPhotoSite"))), m_mainSite(ReadSite(wxS("WalmartMainSite")))
{
    AddKindBits(KIND_WALMART);
    SetIconName(wxS("icon_walmart.png"));
}

NodeWalmart::~NodeWalmart()
{
    // The scan thread works through a plain pointer to this node, so it has to end before the
    // members it uses are destroyed.
    m_scan.Stop();
}

std::string NodeWalmart::ReadSite(const wxChar* entry)
{
    wxString site = SharedSettings::Read(wxString(wxS("/ServiceURLs/")) + entry, wxString());
    // Removes all trailing slashes, because the callers append paths that start with one. An entry
    // made of slashes alone ends up empty, like a missing one.
    while (site.EndsWith(wxS("/")))
        site.RemoveLast();
    return Utf8(site);
}

bool NodeWalmart::HasVideos()
{
    return false;
}

bool NodeWalmart::HasMusic()
{
    return false;
}

bool NodeWalmart::SupportsPhotoAlbums()
{
    return true;
}

bool NodeWalmart::CanCreateAlbums()
{
    return false;
}

// --- Requests ---

bool NodeWalmart::PostSoapRequest(const std::string& url, const std::string& body, const std::string& action,
                                  wxString& reply)
{
    if (url.empty())
        return false;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return false;
    // SOAP 1.1 expects the action URI inside double quotes, so they are part of the header value.
    const std::string soapAction = "SOAPAction: \"" + action + "\"";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: text/xml"), &curl_slist_free_all);
    // Appending to an existing list returns the same head, so headers goes on owning both entries.
    // On failure the result is null and the first entry is still freed by headers.
    if (!headers || !curl_slist_append(headers.get(), soapAction.c_str()))
        return false;
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer and does not copy the data, so body has to stay unchanged
    // until curl_easy_perform returns. The size is set explicitly on the next line, so the length
    // does not depend on a terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    CurlTextTarget target(&reply);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlWriteToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    if (auto* worker = dynamic_cast<VDThread*>(wxThread::This())) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortOnThreadStop);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, worker);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode result = curl_easy_perform(curl);
    target.Finish();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK && status == 200)
        return true;
    // The body holds the login and the auth code: the address only.
    wxLogDebug("SOAP %s failed: %s, status %ld", DescribeUrlForLog(wxString::FromUTF8(url.c_str())),
               curl_easy_strerror(result), status);
    return false;
}

std::string NodeWalmart::BuildApiRequest(const char* method,
                                         const std::vector<std::pair<const char*, std::string>>& parameters)
{
    // The namespace goes into an attribute, so it is escaped like the parameter values. Method and
    // parameter names are inserted as they are and must be valid XML names; the callers pass
    // literals.
    const std::string apiNs = ReadNamespace(wxS("WalmartApiNamespace"), m_photoSite + "/externalapi/");
    std::string body = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
                       kSoapEnvelopeNs + "\" xmlns:xsi=\"" + kSchemaInstanceNs + "\" xmlns:xsd=\"" + kSchemaNs +
                       "\"><soap:Body><" + method + " xmlns=\"" + Escape(apiNs) + "\">";
    // The empty xmlns on each parameter cancels the default namespace declared on the method
    // element, so the parameters belong to no namespace. For the pair "type" and "1" this adds a
    // type element with the text 1.
    for (const auto& parameter : parameters)
        body += std::string("<") + parameter.first + " xmlns=\"\">" + Escape(parameter.second) + "</" +
                parameter.first + ">";
    return body + "</" + method + "></soap:Body></soap:Envelope>";
}

bool NodeWalmart::CallAuthenticateCustomer()
{
    std::string login, password;
    {
        // Copies the login so that the lock is held only for this block and not during the
        // request.
        auto lock = LockRequests();
        login = m_login;
        password = m_password;
    }
    const std::string url = m_mainSite + "/services/WalmartHostedIntegrationService";
    const std::string serviceNs = Escape(ReadNamespace(wxS("WalmartServiceNamespace"), url));
    const std::string body =
        std::string("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"") + kSoapEnvelopeNs +
        "\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
        "xmlns:apachesoap=\"http://xml.apache.org/xml-soap\" xmlns:impl=\"" +
        serviceNs + "\" xmlns:intf=\"" + serviceNs +
        "\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:wsdlsoap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
        "xmlns:xsd=\"" +
        kSchemaNs + "\" xmlns:xsi=\"" + kSchemaInstanceNs + "\"><SOAP-ENV:Body><ns1:authenticateCustomer xmlns:ns1=\"" +
        serviceNs + "\"><ns1:username xsi:type='xsd:string'>" + Escape(login) +
        "</ns1:username><ns1:password xsi:type='xsd:string'>" + Escape(password) +
        "</ns1:password></ns1:authenticateCustomer></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    wxString text;
    wxXmlDocument reply;
    wxXmlNode* id = nullptr;
    if (PostSoapRequest(url, body, url + "/authenticateCustomer", text) && ParseXmlAnswer(text, reply))
        id = FollowPath(reply, {wxS("soapenv:Envelope"), wxS("soapenv:Body"), wxS("authenticateCustomerResponse"),
                                wxS("authenticateCustomerReturn"), wxS("customer"), wxS("walmartCustomerId")});
    const wxString customerId = Text(id);
    if (customerId.empty()) {
        NotifyProgressEnd();
        return false;
    }
    auto lock = LockRequests();
    // CallWMLogin sends this id as wmcustomerid, which is why this call comes first in Login.
    m_customerId = Utf8(customerId);
    return true;
}

bool NodeWalmart::CallWMLogin()
{
    std::string body;
    {
        auto lock = LockRequests();
        body = BuildApiRequest("WMLogin", {{"username", m_login},
                                           {"password", m_password},
                                           {"fname", "Vemdaro"},
                                           {"lname", "Test"},
                                           {"wmcustomerid", m_customerId}});
    }
    // The two client fields are sent as nil.
    const std::string nil = "<clientname xmlns=\"\" xsi:nil=\"true\" /><clientpassword xmlns=\"\" xsi:nil=\"true\" />";
    // The fields go in just before the closing tag of the method. Searching for that tag is
    // reliable because the values are escaped, so a login that contains the same text cannot match
    // earlier. The xsi prefix used here is declared on the envelope by BuildApiRequest.
    body.insert(body.find("</WMLogin>"), nil);
    wxString text;
    wxXmlDocument reply;
    bool signedIn = false;
    if (PostSoapRequest(m_photoSite + "/externalapi/v2", body, m_photoSite + "/externalapi/WMLogin", text) &&
        ParseXmlAnswer(text, reply)) {
        wxXmlNode* code = FirstChild(
            FollowPath(reply, {wxS("SOAP-ENV:Envelope"), wxS("SOAP-ENV:Body"), wxS("m:WMLoginResponse")}));
        if (Is(code, wxS("authcode")) && !Text(code).empty()) {
            {
                auto lock = LockRequests();
                m_authCode = Utf8(Text(code));
            }
            // The three hosts must follow the auth code directly and in this order, each with
            // text, or the sign-in fails. A missing element turns the rest of the chain into null,
            // which the Is tests below reject. Only the smarthost value is kept.
            wxXmlNode* podHost = NextSibling(code);
            wxXmlNode* adHost = NextSibling(podHost);
            wxXmlNode* smartHost = NextSibling(adHost);
            if (Is(podHost, wxS("podhost")) && !Text(podHost).empty() && Is(adHost, wxS("adhost")) &&
                !Text(adHost).empty() && Is(smartHost, wxS("smarthost")) && !Text(smartHost).empty()) {
                wxString host = Text(smartHost);
                // StartUploadSession and UploadImage append paths that begin with a slash, so the
                // host is stored without one.
                while (host.EndsWith(wxS("/")))
                    host.RemoveLast();
                auto lock = LockRequests();
                m_uploadHost = Utf8(host);
                signedIn = true;
            }
        }
    }
    if (!signedIn)
        NotifyProgressEnd();
    return signedIn;
}

bool NodeWalmart::CallGetAlbums(short type)
{
    // One fill at a time: the scan and the GUI thread may both get here.
    std::lock_guard<std::mutex> filling(m_albumFill);
    std::string body;
    {
        // The loaded flag is tested after m_albumFill is taken. A second caller that waited for a
        // running fill therefore sees the finished cache here and returns without another request.
        // Both locks are taken in this order, the fill lock first.
        auto lock = LockRequests();
        if (m_albumsLoaded)
            return true;
        body = BuildApiRequest("GetAlbums", {{"authcode", m_authCode}, {"type", std::to_string(type)}});
    }
    wxString text;
    wxXmlDocument reply;
    if (!PostSoapRequest(m_photoSite + "/externalapi/v2", body, m_photoSite + "/externalapi/GetAlbums", text) ||
        !ParseXmlAnswer(text, reply)) {
        NotifyProgressEnd();
        return false;
    }
    wxXmlNode* total = FirstChild(
        FollowPath(reply, {wxS("SOAP-ENV:Envelope"), wxS("SOAP-ENV:Body"), wxS("m:GetAlbumsResponse")}));
    // The total has to be the first element of the response and must have text, but other elements
    // may stand between it and the album list.
    wxXmlNode* albums = Is(total, wxS("total")) && !Text(total).empty() ? FindSibling(total, wxS("albums")) : nullptr;
    if (!albums) {
        NotifyProgressEnd();
        return false;
    }
    wxXmlNode* album = FirstChild(albums);
    // An empty list is asked for again next time.
    if (!album)
        return true;
    if (!Is(album, wxS("album"))) {
        NotifyProgressEnd();
        return false;
    }
    std::vector<WalmartAlbum> read;
    // Stops at the announced total or at the last element, whichever comes first: a total of 2
    // with three albums reads two, and a total of 5 with three albums reads three.
    for (const int count = LeadingNumber(Text(total)); album && int(read.size()) < count;
         album = NextSibling(album)) {
        const std::vector<wxString> texts =
            ChildTexts(album, {wxS("id"), wxS("name"), wxS("acl"), wxS("firsttnurl"), wxS("numberImages")});
        WalmartAlbum entry;
        entry.id = texts[0];
        entry.name = texts[1];
        entry.access = texts[2];
        entry.firstThumbnailUrl = texts[3];
        entry.imageCount = LeadingNumber(texts[4]);
        read.push_back(entry);
    }
    auto lock = LockRequests();
    // The cache changes only after the whole reply has been read, so a failure above leaves it as
    // it was. The flag is set under the same lock, so no reader sees it without the albums.
    m_albums.insert(m_albums.end(), read.begin(), read.end());
    m_albumsLoaded = true;
    return true;
}

bool NodeWalmart::CallGetAlbumInfo(const wxString& albumId)
{
    std::string body;
    {
        auto lock = LockRequests();
        body = BuildApiRequest("GetAlbumInfo", {{"authcode", m_authCode}, {"AlbumId", Utf8(albumId)}});
    }
    wxString text;
    wxXmlDocument reply;
    wxXmlNode* picture = nullptr;
    if (PostSoapRequest(m_photoSite + "/externalapi/v2", body, m_photoSite + "/externalapi/GetAlbumInfo", text) &&
        ParseXmlAnswer(text, reply)) {
        wxXmlNode* info =
            FollowPath(reply, {wxS("SOAP-ENV:Envelope"), wxS("SOAP-ENV:Body"), wxS("m:GetAlbumInfoResponse")});
        picture = FirstChild(FindSibling(FirstChild(info), wxS("pictures")));
    }
    // An album without any picture ends here too and is reported as a failure, just like a request
    // that did not succeed.
    if (!Is(picture, wxS("picture"))) {
        NotifyProgressEnd();
        return false;
    }
    // Looked up once, as it is the same for each picture. The items carry the album's name and not
    // its id, because SelectPhotoAlbum is given a name.
    const wxString albumName = FindAlbum(albumId, true);
    for (; picture; picture = NextSibling(picture)) {
        const std::vector<wxString> texts =
            ChildTexts(picture, {wxS("tnurl"), wxS("srurl"), wxS("id"), wxS("caption")});
        auto* item = new CIPhoto(texts[1]);
        item->SetThumbnailSource(texts[0]);
        item->SetMimeType(wxS("image/jpeg"));
        item->SetId(LeadingNumber(texts[2]));
        item->SetTitle(texts[3]);
        item->SetTargetAlbum(albumName);
        // A true result passes the item on to the list. When the list refuses it, the item still
        // belongs to this method and has to be deleted here.
        if (!m_photoList->Add(item, true))
            delete item;
    }
    return true;
}

// --- Sign-in ---

bool NodeWalmart::Login(wxWindow*, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    // An interactive attempt clears an earlier failure mark, and only a cancelled dialog sets it
    // again below. Other failures leave the mark alone.
    if (interactive)
        SetLoginFailed(false);
    wxString login, password;
    bool cancelled = false;
    // The dialog belongs to no window: it is asked for from transfers too.
    if (!AskForLogin(nullptr, interactive, wxS("Walmart"), wxString(), wxString(), login, password, &cancelled)) {
        if (cancelled)
            SetLoginFailed(true);
        NotifyProgressEnd();
        return false;
    }
    {
        auto lock = LockRequests();
        m_login = Utf8(login);
        m_password = Utf8(password);
    }
    // Each call closes the panel when it fails.
    if (!CallAuthenticateCustomer() || !CallWMLogin())
        return false;
    // Set only after both calls have succeeded, so that the auth code and upload host are in place
    // before the node counts as ready.
    SetReady(true);
    NotifyProgressEnd();
    ReportHitCount(3, 1);
    return true;
}

// --- Albums and photos ---

std::vector<WalmartAlbum> NodeWalmart::GetAlbums()
{
    auto lock = LockRequests();
    // The copy is made while the lock is held, so callers can walk it freely, even during slow
    // requests, while the cache changes.
    return m_albums;
}

bool NodeWalmart::AreAlbumsLoaded()
{
    auto lock = LockRequests();
    return m_albumsLoaded;
}

bool NodeWalmart::IsScanning()
{
    return m_scan.IsRunning();
}

wxString NodeWalmart::FindAlbum(const wxString& key, bool byId)
{
    auto lock = LockRequests();
    for (const WalmartAlbum& album : m_albums) {
        // The lookup works in both directions: with byId the key is an id and the result a name,
        // otherwise the key is a name and the result an id. When two albums share a name, the
        // first in the cache is found.
        if ((byId ? album.id : album.name) == key)
            return byId ? album.name : album.id;
    }
    return wxString();
}

bool NodeWalmart::LoadPhotoAlbums()
{
    if (!CallGetAlbums(1))
        return false;
    auto lock = LockRequests();
    m_albumCursor = 0;
    return true;
}

bool NodeWalmart::GetNextPhotoAlbumName(wxString& name)
{
    return ReadNextAlbumName(m_albums, &WalmartAlbum::name, m_albumCursor, name);
}

ContentList* NodeWalmart::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumByTarget(this, name);
}

ContentList* NodeWalmart::LoadPhotos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_PHOTO);
}

bool NodeWalmart::LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list)
{
    // A second call during a scan succeeds without starting another thread or loader, so the
    // running scan is left to finish.
    if (m_scan.IsRunning())
        return true;
    m_scan.Start(new ScanWalmartThread(this));
    if (list && sink)
        (*list)->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    return true;
}

bool NodeWalmart::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item)
{
    if (IsAddress(path))
        return NodeInternet::LoadThumbnail(image, path, size, item);
    {
        // The lock covers only the lookup and is released before the image file is decoded.
        auto lock = LockRequests();
        if (!m_uploadedFiles.count(path))
            return false;
    }
    wxSize wanted = size, full;
    // Keeps wxWidgets from reporting an unreadable or missing image to the user, since the caller
    // learns of it from the return value.
    wxLogNull quiet;
    if (!LoadImageThumbnail(image, path, wanted, full))
        return false;
    // The cast is null both for a null item and for an item that is not a photo, and then the size
    // is simply not stored.
    if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
        photo->SetWidth(full.x);
        photo->SetHeight(full.y);
    }
    return true;
}

bool NodeWalmart::LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType)
{
    if (IsAddress(path))
        return NodeInternet::LoadFullImage(holder, path, mimeType);
    {
        auto lock = LockRequests();
        if (!m_uploadedFiles.count(path))
            return false;
    }
    return holder && holder->Load(path);
}

// --- Uploads ---

bool NodeWalmart::TransferItem(ContentItem* item)
{
    if (!Login(nullptr))
        return false;
    // A photo that already belongs to this node is not uploaded to it again.
    if (!item || item->GetOwner() == this)
        return false;
    wxString sessionAlbum, session;
    // A target album that is unknown to the cache gives an empty id, which makes
    // StartUploadSession fall back to the upload album.
    if (!StartUploadSession(FindAlbum(item->GetTargetAlbum(), false), &sessionAlbum, &session))
        return false;
    return UploadImage(item, sessionAlbum, session);
}

bool NodeWalmart::StartUploadSession(const wxString& albumId, wxString* sessionAlbumId, wxString* sessionId)
{
    const wxString caption = wxGetTranslation(kUploadCaption);
    // Without an album id the cached albums are searched for the upload caption. If one has it,
    // for instance with id 17, the request carries AlbumID=17; if none has it, AlbumCaption is
    // sent with the caption instead. The caption is translated first, so the lookup depends on the
    // language in use.
    const wxString album = albumId.empty() ? FindAlbum(caption, false) : albumId;
    std::string url;
    {
        auto lock = LockRequests();
        if (m_uploadHost.empty())
            return false;
        // Each session is opened for a single image, which fits TransferItem handling one item and
        // UploadImage sending sequence number 0.
        url = m_uploadHost + "/startsession.suup?authcode=" + Encode(m_authCode) + "&ExpectedImages=1";
    }
    url += album.empty() ? "&AlbumCaption=" + Encode(Utf8(caption)) : "&AlbumID=" + Encode(Utf8(album));
    url += std::string("&Src=") + kSourceId;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return false;
    wxString text;
    long status = 0;
    if (!PerformRequest(handle.get(), "GET", wxString::FromUTF8(url.c_str()), &text, &status) || status != 200 ||
        text.empty())
        return false;
    wxXmlDocument reply;
    if (!ParseXmlAnswer(text, reply))
        return false;
    wxXmlNode* code = FirstChild(FollowPath(reply, {wxS("SOAP-ENV:Envelope"), wxS("SOAP-ENV:Body"),
                                                    wxS("m:StartSessionResults"), wxS("SessionParams")}));
    // The session id and the album id must directly follow the auth code. Missing elements become
    // null and are caught by the single test below.
    wxXmlNode* session = NextSibling(code);
    wxXmlNode* sessionAlbum = NextSibling(session);
    if (!Is(code, wxS("authcode")) || !Is(session, wxS("SessionId")) || !Is(sessionAlbum, wxS("AlbumId")))
        return false;
    if (sessionId)
        *sessionId = Text(session);
    if (sessionAlbumId)
        *sessionAlbumId = Text(sessionAlbum);
    return true;
}

bool NodeWalmart::UploadImage(ContentItem* item, const wxString& albumId, const wxString& sessionId)
{
    std::string url;
    {
        auto lock = LockRequests();
        if (m_uploadHost.empty())
            return false;
        url = m_uploadHost + "/uploadimage.suup?authcode=" + Encode(m_authCode) + "&Src=" + kSourceId +
              "&SequenceNumber=0&SessionId=" + Encode(Utf8(sessionId)) + "&AlbumID=" + Encode(Utf8(albumId));
    }
    wxString text;
    {
        // The inner block releases the source file and the curl handle before the reply is
        // examined, while text outlives it.
        UploadSource file(this, item);
        if (!file.IsOk())
            return false;
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
        if (!handle)
            return false;
        // Starts at 0 so that a transfer that fails before any response falls under the check for
        // values below 400. A failed result with status 500 goes on, because its body may still
        // hold the service's error report.
        long status = 0;
        const bool sent = PostForm(handle.get(), wxString::FromUTF8(url.c_str()),
                                   {{"filename", std::string(), file.GetPath(), Utf8(file.GetMimeType())}}, nullptr,
                                   true, &text, &status);
        // The answer counts whatever its status; only a transfer that did not
        // complete fails here.
        if (!sent && status < 400)
            return false;
    }
    wxXmlDocument reply;
    if (!ParseXmlAnswer(text, reply))
        return false;
    wxXmlNode* params = FollowPath(reply, {wxS("SOAP-ENV:Envelope"), wxS("SOAP-ENV:Body"),
                                           wxS("m:UploadImageResults"), wxS("SessionParams")});
    wxXmlNode* list = FindSibling(FirstChild(params), wxS("SuccessfulImageNames"));
    if (!list)
        return false;
    // An empty success list means that the next element tells what happened. If that is the
    // failure list, its first entry is shown to the user and the upload ends; any other element is
    // read below like a success list.
    if (!FirstChild(list)) {
        list = NextSibling(list);
        if (!list)
            return false;
        if (Is(list, wxS("FailedImageNames"))) {
            wxXmlNode* name = FirstChild(list);
            wxXmlNode* caption = Is(name, wxS("Name")) ? FirstChild(name) : nullptr;
            if (!Is(caption, wxS("caption")))
                return false;
            wxXmlNode* code = NextSibling(caption);
            wxXmlNode* description = NextSibling(code);
            CountPrintUpload(nullptr);
            ShowMessageBox(wxGetTranslation(wxS("Error uploading to Walmart, code ")) + Text(code) +
                               wxGetTranslation(wxS(" on file ")) + Text(caption) + wxS("\n") + Text(description),
                           wxGetTranslation(wxS("Error uploading to Walmart")), wxOK | wxCENTRE);
            return false;
        }
    }
    wxXmlNode* name = FirstChild(list);
    wxXmlNode* caption = Is(name, wxS("Name")) ? FirstChild(name) : nullptr;
    wxXmlNode* pictureId = NextSibling(caption);
    if (!Is(caption, wxS("caption")) || !Is(pictureId, wxS("pictureid")))
        return false;
    // The uploaded item itself takes over the id, caption and album name from the service, and
    // this is done before AddItemCopy receives it.
    item->SetId(LeadingNumber(Text(pictureId)));
    item->SetTitle(Text(caption));
    item->SetTargetAlbum(FindAlbum(albumId, true));
    const wxString path = item->GetPath();
    if (!IsAddress(path)) {
        // The path has to be recorded before the copy is added and the update is posted. Otherwise
        // a thumbnail request that follows the update could be refused by LoadThumbnail.
        auto lock = LockRequests();
        m_uploadedFiles.insert(path);
    }
    AddItemCopy(item, path);
    CountPrintUpload(item);
    PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    if (!CallGetAlbums(1))
        return false;
    ReportHitCount(2, 1);
    return true;
}

// --- Print orders ---

bool NodeWalmart::RefreshAlbums()
{
    // The scan may not have read the album list yet.
    if (IsReady())
        CallGetAlbums(1);
    // The result of the fill is not checked, so after a failure this announces whatever the cache
    // holds, possibly nothing.
    for (const WalmartAlbum& album : GetAlbums())
        AnnounceAlbum(album.name);
    return true;
}

void NodeWalmart::OpenPrintSelector(int)
{
    // Reads the setting again instead of using m_photoSite, which was fixed when the node was
    // created.
    const std::string site = ReadSite(wxS("WalmartPhotoSite"));
    if (site.empty())
        return;
    OpenLink(wxString::FromUTF8(site.c_str()) + wxS("/reprintsphotoselector/"));
    ReportHitCount(1, 1);
}

std::vector<wxString> NodeWalmart::GetRequiredSettings() const
{
    // Only these two addresses have no default. The namespaces fall back to values derived from
    // them, and without a hit counter no statistics are sent.
    return {wxS("/ServiceURLs/WalmartPhotoSite"), wxS("/ServiceURLs/WalmartMainSite")};
}
