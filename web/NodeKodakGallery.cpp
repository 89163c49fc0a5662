/*
 * Signs in to the photo service, records the account's albums and fills the photo list from a
 * background scan. Login obtains the session id that the later requests carry; LoadAlbumList then
 * records the albums, and LoadAlbumsAndPhotos starts the scan thread, which works on a copy of
 * those records. Photos are listed by id, and GetPhotoUrl asks for the picture's address when one
 * is opened. The session id and the album records are shared between threads under the request
 * lock; the scan and GetPhotoUrl build their requests under it but send them after releasing it,
 * each on a curl handle of its own.
 */
#include "web/NodeKodakGallery.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"

#include <wx/filename.h>
#include <wx/window.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

const int kThumbnailSize = 320;

// The length is passed along with the data, so a text with an embedded null character is not cut
// short.
std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Translated anew at each call, so the title follows the language in use; the same text serves to
// find the default album and to create it.
wxString MyPhotos()
{
    return wxGetTranslation(wxS("My Photos"));
}

// The texts of the element's children named in names, by position.
std::vector<wxString> ChildTexts(wxXmlNode* element, std::initializer_list<const wxChar*> names)
{
    // Starts with one empty text per name, so a missing child, or a null element, yields an empty
    // string at its position and callers may index without checking. If a child occurs twice, the
    // last one wins.
    std::vector<wxString> texts(names.size());
    for (wxXmlNode* child = element ? element->GetChildren() : nullptr; child; child = child->GetNext()) {
        size_t index = 0;
        for (const wxChar* name : names) {
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
                texts[index] = NodePartnerSite::NodeText(child);
            ++index;
        }
    }
    return texts;
}

// A scan request ends once its thread is asked to stop.
int AbortOnThreadStop(void* thread, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // libcurl aborts the transfer when this callback returns a value other than zero.
    return static_cast<VDThread*>(thread)->IsStopRequested() ? 1 : 0;
}

} // namespace

// --- Scan ---

ScanKodakThread::ScanKodakThread(NodeKodakGallery* node, ContentList* list)
    : ScanWebThread(node, node->m_scan), m_node(node), m_list(list)
{
}

wxThread::ExitCode ScanKodakThread::Entry()
{
    // However the loading ends, even at an unreadable answer, the list is announced once more
    // below, unless the thread is stopping.
    LoadAlbumPhotos();
    PostListUpdated();
    return nullptr;
}

void ScanKodakThread::PostListUpdated()
{
    if (!TestDestroy())
        m_node->PostContentListUpdated(ContentItem::MEDIA_PHOTO);
}

void ScanKodakThread::LoadAlbumPhotos()
{
    // Works on a copy, so the request lock is not held during the downloads. Albums added to the
    // node after this point are not part of this scan.
    const std::vector<KodakAlbum> albums = m_node->GetAlbums();
    for (const KodakAlbum& album : albums) {
        if (TestDestroy())
            return;
        const std::string request = m_node->BuildPhotosRequest(album);
        // Each album gets a fresh handle, closed by the unique_ptr on every way out of the loop
        // body.
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NodeKodakGallery::NewCurl(), &curl_easy_cleanup);
        if (!handle)
            return;
        curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, &AbortOnThreadStop);
        // The pointer is converted to VDThread first because the callback casts the void pointer
        // back to exactly that type; passing a plain this could give a different address.
        curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, static_cast<VDThread*>(this));
        // libcurl leaves the progress callback uncalled unless this option is 0, and a stop
        // request would then have to wait for the transfer to finish.
        curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
        wxString text;
        m_node->PostPartnerRequest(m_node->m_secureUrl, request, text, handle.get());
        // A transfer aborted by the stop request comes out here too, so its partial text is not
        // parsed.
        if (TestDestroy())
            return;
        std::unique_ptr<wxXmlDocument> answer = NodePartnerSite::ParseAnswer(text);
        wxXmlNode* photos = answer ? NodePartnerSite::AnswerChild(*answer, 2) : nullptr;
        // Ends the whole scan, not just this album; photos already added stay in the list.
        if (!photos)
            return;
        int taken = 0;
        // The album's recorded count is the upper limit, and only elements count towards it. With
        // a count of 2 and the children text, photo, photo, photo, the first two photos are taken
        // and the third is left out.
        for (wxXmlNode* photo = photos->GetChildren(); photo && taken < album.photoCount; photo = photo->GetNext()) {
            if (TestDestroy())
                return;
            if (photo->GetType() != wxXML_ELEMENT_NODE)
                continue;
            ++taken;
            const std::vector<wxString> texts = ChildTexts(
                photo, {wxS("photoid"), wxS("thumb_url"), wxS("caption"), wxS("photo_width"), wxS("photo_height")});
            // The photo id becomes the item's path; IsPhotoId recognises it later and has it
            // turned into an address.
            auto* item = new CIPhoto(texts[0]);
            item->SetTargetAlbum(album.title);
            item->SetTitle(texts[2]);
            item->SetMimeType(NodeKodakGallery::GetThumbnailMimeType(texts[1]));
            item->SetThumbnailSource(texts[1]);
            // wxAtoi gives 0 for an empty text, so a photo without a stated size gets width and
            // height 0.
            item->SetWidth(wxAtoi(texts[3]));
            item->SetHeight(wxAtoi(texts[4]));
            // The list owns the item only if it accepts it; a refused one is still ours to delete.
            if (!m_list->Add(item, true))
                delete item;
        }
        // Announced after each album, so photos can appear while the remaining albums are still
        // being fetched.
        PostListUpdated();
    }
}

// --- Node ---

NodeKodakGallery::NodeKodakGallery()
{
    AddKindBits(KIND_KODAK_GALLERY);
    SetIconName(wxS("icon_kodakgallery.png"));
}

NodeKodakGallery::~NodeKodakGallery()
{
    // The scan thread holds a plain pointer to this node and uses its records and session id, so
    // it must have ended before the members are destroyed.
    m_scan.Stop();
}

bool NodeKodakGallery::HasVideos()
{
    return false;
}

bool NodeKodakGallery::HasMusic()
{
    return false;
}

bool NodeKodakGallery::SupportsPhotoAlbums()
{
    return true;
}

bool NodeKodakGallery::IsPhotoId(const wxString& path)
{
    // Skips one leading sign, so "-12" is checked from the 1. An address fails at its first letter
    // and is therefore used as it stands by the methods that open pictures.
    size_t start = !path.empty() && (path[0] == '+' || path[0] == '-') ? 1 : 0;
    for (size_t i = start; i < path.length(); ++i) {
        if (path[i] < '0' || path[i] > '9')
            return false;
    }
    return true;
}

wxString NodeKodakGallery::GetThumbnailMimeType(const wxString& thumbUrl)
{
    // The query is cut off before the extension is read, since it could hold dots of its own:
    // "a.PNG?w=9.5" gives "png", which is then looked up under the made-up file name "x.png".
    const wxString extension = wxFileName(thumbUrl.BeforeFirst('?')).GetExt().Lower();
    if (extension == wxS("jpeg") || extension.empty() || extension.length() > 3)
        return wxS("image/jpeg");
    const wxString type = GetMimeTypeFromPath(wxS("x.") + extension);
    return type.empty() ? wxString(wxS("image/jpeg")) : type;
}

ItemStreamHandle NodeKodakGallery::OpenItemStream(const wxString& path)
{
    // An id costs one more request to the service at each call, as the address is not kept. If
    // none can be had, the base class receives an empty path.
    return NodeInternet::OpenItemStream(IsPhotoId(path) ? GetPhotoUrl(path) : path);
}

bool NodeKodakGallery::LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType)
{
    return NodeInternet::LoadFullImage(holder, IsPhotoId(path) ? GetPhotoUrl(path) : path, mimeType);
}

bool NodeKodakGallery::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item)
{
    return NodeInternet::LoadThumbnail(image, IsPhotoId(path) ? GetPhotoUrl(path) : path, size, item);
}

bool NodeKodakGallery::Login(wxWindow* parent, bool interactive)
{
    // This way out reports success without asking for anything and without NotifyProgressEnd; the
    // later ways out each call it.
    if (NotifyLoginStart())
        return true;
    // A sign-in started by the user clears the mark that an earlier cancelled dialog left behind.
    if (interactive)
        SetLoginFailed(false);
    wxString login, password;
    bool cancelled = false;
    if (!AskForLogin(parent, interactive, wxS("Kodak Gallery"), wxString(), wxString(), login, password,
                     &cancelled)) {
        // Only a cancelled dialog sets the mark; a sign-in that the service refuses does not.
        if (cancelled)
            SetLoginFailed(true);
        NotifyProgressEnd();
        return false;
    }
    bool signedIn = false;
    {
        // Held from storing the user id and password until the session id is set, so other threads
        // do not see the new user with the old session.
        auto lock = LockRequests();
        m_userId = Utf8(login);
        m_password = Utf8(password);
        const std::string request = BuildDocument(
            "partner_login", "ofoto_login", {{"sourceid", m_sourceId}, {"userid", m_userId}, {"password", m_password}});
        wxString text;
        if (PostPartnerRequest(m_secureUrl, request, text)) {
            std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
            m_sessionId = answer ? Utf8(NodeText(AnswerChild(*answer, 1))) : std::string();
            // An answer that can be read but holds no session id counts as a refused sign-in.
            signedIn = !m_sessionId.empty();
        }
    }
    SetReady(signedIn);
    NotifyProgressEnd();
    return signedIn;
}

std::vector<KodakAlbum> NodeKodakGallery::GetAlbums()
{
    auto lock = LockRequests();
    return m_albums;
}

bool NodeKodakGallery::IsScanning()
{
    return m_scan.IsRunning();
}

std::string NodeKodakGallery::BuildPhotosRequest(const KodakAlbum& album)
{
    auto lock = LockRequests();
    // Asks for the range from 0 to the recorded photo count, the same number that limits the
    // scan's loop over the answer.
    return BuildDocument("partner_query", "get_photos",
                         {{"sessionid", m_sessionId},
                          {"collectionid", Utf8(album.collectionId)},
                          {"max_thumb", "96"},
                          {"size", "MAX_IMAGE"},
                          {"start", "0"},
                          {"end", std::to_string(album.photoCount)},
                          {"height", "0"},
                          {"width", "0"}});
}

int NodeKodakGallery::GetAlbumCount()
{
    auto lock = LockRequests();
    wxString text;
    PostPartnerRequest(m_secureUrl, BuildDocument("partner_query", "get_num_albums", {{"sessionid", m_sessionId}}),
                       text);
    std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
    // An unreadable answer and an empty count are told apart as 0 and -1, but LoadAlbumList treats
    // both as a failure because it needs at least 1.
    if (!answer || !AnswerChild(*answer, 0))
        return 0;
    const wxString count = NodeText(AnswerChild(*answer, 1));
    return count.empty() ? -1 : wxAtoi(count);
}

bool NodeKodakGallery::LoadAlbumList()
{
    {
        // The lock is let go at the end of this block, before GetAlbumCount takes it itself.
        auto lock = LockRequests();
        if (m_albumsLoaded)
            return true;
    }
    const int count = GetAlbumCount();
    if (count < 1)
        return false;
    bool needsDefault = true;
    {
        auto lock = LockRequests();
        wxString text;
        PostPartnerRequest(m_secureUrl,
                           BuildDocument("partner_query", "get_albums",
                                         {{"sessionid", m_sessionId},
                                          {"request_type", "0"},
                                          {"include_empty", "true"},
                                          {"max_thumb", "200"},
                                          {"start", "0"},
                                          {"end", std::to_string(count)}}),
                           text);
        std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
        wxXmlNode* albums = answer && AnswerChild(*answer, 1) ? AnswerChild(*answer, 2) : nullptr;
        if (!albums || !albums->GetChildren())
            return false;
        int read = 0;
        for (wxXmlNode* album = albums->GetChildren(); album && read < count; album = album->GetNext()) {
            if (album->GetType() != wxXML_ELEMENT_NODE)
                continue;
            // Counted before the sample check, so skipped samples use up part of the count. With a
            // count of 3 and the albums A, a sample and B, all three are read and two are
            // recorded.
            ++read;
            const std::vector<wxString> texts =
                ChildTexts(album, {wxS("collectionid"), wxS("title"), wxS("size"), wxS("sample")});
            if (texts[3] == wxS("true"))
                continue;
            m_albums.push_back({texts[0], texts[1], wxAtoi(texts[2])});
            // Compared without regard to case, so "my photos" also stands in for the default
            // album.
            if (texts[1].IsSameAs(MyPhotos(), false))
                needsDefault = false;
        }
    }
    // Done after the block above has released the lock, as CreatePhotoAlbum takes it again. Its
    // result is ignored: the list counts as loaded even if the default album could not be made.
    if (needsDefault)
        CreatePhotoAlbum(MyPhotos());
    auto lock = LockRequests();
    // Set only at the end, so a load that failed is tried again by the next call. The failing
    // returns above come before this method records its first album.
    m_albumsLoaded = true;
    return true;
}

bool NodeKodakGallery::LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list)
{
    NotifyLoadingStart();
    if (!LoadAlbumList()) {
        NotifyProgressEnd();
        return false;
    }
    // One scan at a time: a second call while it runs reports success and leaves it going.
    if (m_scan.IsRunning()) {
        NotifyProgressEnd();
        return true;
    }
    // Must follow LoadAlbumList, because the scan copies the album records once, when it begins.
    m_scan.Start(new ScanKodakThread(this, m_photoList));
    // The list argument serves only as a switch here; the thumbnails are loaded for the node's own
    // photo list.
    if (list && sink)
        m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    NotifyProgressEnd();
    return true;
}

ContentList* NodeKodakGallery::LoadPhotos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_PHOTO, dynamic_cast<wxWindow*>(sink));
}

bool NodeKodakGallery::LoadPhotoAlbums()
{
    bool known = false;
    {
        auto lock = LockRequests();
        known = !m_albums.empty();
    }
    // Without a sink the photo scan still starts, but no thumbnail loader does.
    if (!known)
        LoadAlbumsAndPhotos(nullptr, nullptr);
    auto lock = LockRequests();
    // Puts the cursor back to the first album, so this must be called before a walk with
    // GetNextPhotoAlbumName.
    m_albumCursor = 0;
    return true;
}

bool NodeKodakGallery::GetNextPhotoAlbumName(wxString& name)
{
    return ReadNextAlbumName(m_albums, &KodakAlbum::title, m_albumCursor, name);
}

ContentList* NodeKodakGallery::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumByTarget(this, name);
}

bool NodeKodakGallery::CreatePhotoAlbum(const wxString& name)
{
    if (!IsReady())
        return false;
    auto lock = LockRequests();
    wxString text;
    const std::string request = BuildDocument("partner_query", "create_album",
                                              {{"sessionid", m_sessionId},
                                               {"album_name", Utf8(name)},
                                               {"album_description", std::string()},
                                               {"album_date", DateElements(GetRequestDate())}});
    if (!PostPartnerRequest(m_secureUrl, request, text))
        return false;
    std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
    if (!answer)
        return false;
    // The new album starts with 0 photos; OnPhotoUploaded raises the number with each upload.
    m_albums.push_back({NodeText(AnswerChild(*answer, 1)), name, 0});
    return true;
}

bool NodeKodakGallery::DeletePhotoAlbum(const wxString& name)
{
    auto lock = LockRequests();
    // The lock stays held from this search to the erase below, which keeps the iterator valid
    // during the request. The first album with exactly this title is the one meant.
    auto album = m_albums.begin();
    while (album != m_albums.end() && album->title != name)
        ++album;
    const std::string id = album == m_albums.end() ? std::string() : Utf8(album->collectionId);
    wxString text;
    if (!PostPartnerRequest(m_secureUrl,
                            BuildDocument("partner_query", "delete_album", {{"sessionid", m_sessionId}, {"collectionid", id}}),
                            text))
        return false;
    // The record goes only after the request has succeeded, so a failed one leaves the list as it
    // was.
    if (album != m_albums.end())
        m_albums.erase(album);
    return true;
}

wxString NodeKodakGallery::GetPhotoUrl(const wxString& photoId)
{
    std::string request;
    {
        // Only the building needs the session id and hence the lock; the request itself runs
        // without it, so opening a picture does not hold up other users of the node.
        auto lock = LockRequests();
        request = BuildDocument("partner_query", "get_photo",
                                {{"sessionid", m_sessionId},
                                 {"photoid", Utf8(photoId)},
                                 {"size", "MAX_IMAGE"},
                                 {"height", "0"},
                                 {"width", "0"},
                                 {"max_thumb", std::string()}});
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return wxString();
    wxString text;
    PostPartnerRequest(m_secureUrl, request, text, handle.get());
    std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
    wxXmlNode* holder = answer ? AnswerChild(*answer, 1) : nullptr;
    for (wxXmlNode* child = holder ? holder->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("thumb_url"))
            return NodeText(child);
    }
    // Reached when the answer is unreadable or names no address; callers get an empty string.
    return wxString();
}

std::string NodeKodakGallery::GetUploadSession()
{
    auto lock = LockRequests();
    return m_sessionId;
}

std::string NodeKodakGallery::GetUploadType(ContentItem* item)
{
    const wxString type = item->GetMimeType();
    return type.empty() ? GetUploadMimeType(item, "image/jpeg") : Utf8(type);
}

void NodeKodakGallery::ChooseUploadAlbum(ContentItem* item, std::string& collectionId)
{
    // The choice is written to the item itself, because OnPhotoUploaded later finds the album by
    // the same title. If no album has that title, collectionId keeps the value it came with.
    if (item->GetTargetAlbum().empty())
        item->SetTargetAlbum(MyPhotos());
    auto lock = LockRequests();
    for (const KodakAlbum& album : m_albums) {
        if (album.title == item->GetTargetAlbum()) {
            collectionId = Utf8(album.collectionId);
            return;
        }
    }
}

void NodeKodakGallery::OnPhotoUploaded(ContentItem* item)
{
    auto lock = LockRequests();
    for (KodakAlbum& album : m_albums) {
        if (album.title == item->GetTargetAlbum()) {
            // Keeps the record in step with the service: a later scan asks for this many photos
            // and takes no more, so without it the new one could be left out.
            ++album.photoCount;
            return;
        }
    }
}

std::vector<wxString> NodeKodakGallery::GetRequiredSettings() const
{
    // The partner site's address is kept among the keys.
    return {wxS("/APIKeys/KGSecureServer")};
}
