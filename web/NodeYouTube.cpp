/*
 * Lists a signed-in account's uploaded videos and sends local video files to it over the YouTube
 * Data API. LoadVideos signs in, prepares the list and starts the scan thread, which pages through
 * the account's channels for their upload playlists, then through the playlists, turning entries
 * into items with MakeVideoItem. The thread fills the node's own list through a raw pointer, so
 * the destructor has to stop it first. TransferItem runs to its end in the caller's thread: it
 * posts the metadata, then streams the file to the address the answer names.
 */
#include "web/NodeYouTube.h"

#include "core/ApiKeys.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/MediaFileTypes.h"
#include "core/TextEncoding.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include <memory>
#include <vector>

namespace {

const int kThumbnailSize = 320;

// Null in gives null out, so calls nest along a path of members without a check at each step; a
// value that is not an object ends the path the same way.
const JsonValue* Member(const JsonValue* object, const wxChar* name)
{
    return object && object->IsObject() ? FindJsonMember(object->GetObject(), name) : nullptr;
}

// A member that is missing or no string reads as empty, which is why a page without nextPageToken
// ends the paging loops in ListUploads.
wxString StringMember(const JsonValue* object, const wxChar* name)
{
    const JsonValue* value = Member(object, name);
    return value && value->GetType() == JsonValue::TypeString ? value->GetString() : wxString();
}

wxString Encode(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return wxString::FromUTF8(UrlEncodeStd(std::string(utf8.data(), utf8.length())).c_str());
}

// One page of a listing as a JSON object; null when it failed or is none.
std::unique_ptr<JsonValue> GetPage(NodeYouTube* node, const wxString& url, const wxString& pageToken)
{
    wxString text;
    // The token is appended with "&", so url must already hold a query; an empty token asks for
    // the first page.
    if (!node->SendGetRequest(pageToken.empty() ? url : url + wxS("&pageToken=") + Encode(pageToken), text))
        return nullptr;
    std::unique_ptr<JsonValue> page(JsonValue::Parse(text));
    return page && page->IsObject() ? std::move(page) : nullptr;
}

// The value of a header line, whatever the letter case of its name: HTTP/2
// sends names in lower case.
wxString HeaderValue(const wxString& headers, const wxString& name)
{
    wxStringTokenizer lines(headers, wxS("\r\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        // BeforeFirst returns the whole line when there is no colon, so the Contains test keeps a
        // line equal to the bare name from matching. Cutting at the first colon leaves later ones
        // in the value: "location: a:b" gives "a:b".
        if (line.BeforeFirst(':').Strip(wxString::both).IsSameAs(name, false) && line.Contains(wxS(":")))
            return line.AfterFirst(':').Strip(wxString::both);
    }
    return wxString();
}

} // namespace

// libcurl takes 0 as the end of the data: with 100 bytes left and a buffer of 16384, one call
// returns 100 and the next 0. A null file reads as an empty one. A read error must not come back
// as a count, so it aborts the transfer.
size_t CurlReadFromFile(char* buffer, size_t size, size_t count, void* file)
{
    auto* source = static_cast<wxFile*>(file);
    const ssize_t read = source ? source->Read(buffer, size * count) : 0;
    return read == wxInvalidOffset ? CURL_READFUNC_ABORT : size_t(read);
}

// --- Scan ---

ScanYouTubeThread::ScanYouTubeThread(NodeYouTube* node, ContentList* videos)
    : ScanWebThread(node, node->m_scan), m_node(node), m_videos(videos)
{
}

wxThread::ExitCode ScanYouTubeThread::Entry()
{
    ListUploads();
    if (!TestDestroy())
        m_node->PostContentListUpdated(ContentItem::MEDIA_VIDEO);
    return 0;
}

void ScanYouTubeThread::ListUploads()
{
    const wxString api = GetServiceUrl(wxS("YouTubeApi"));
    if (api.empty())
        return;
    std::vector<wxString> playlists;
    wxString token;
    do {
        if (TestDestroy())
            return;
        std::unique_ptr<JsonValue> page = GetPage(m_node, api + wxS("/youtube/v3/channels?part=contentDetails&mine=true"), token);
        const JsonValue* items = Member(page.get(), wxS("items"));
        if (!items || items->GetType() != JsonValue::TypeArray)
            break;
        token = StringMember(page.get(), wxS("nextPageToken"));
        for (const JsonValue* channel : items->GetArray()) {
            const wxString uploads =
                StringMember(Member(Member(channel, wxS("contentDetails")), wxS("relatedPlaylists")), wxS("uploads"));
            if (!uploads.empty())
                playlists.push_back(uploads);
        }
    } while (!token.empty());

    for (const wxString& playlist : playlists) {
        // The first pass can break off with an earlier page's token still set, and so can the
        // playlist before this one; a leftover must not reach this playlist's first request.
        token.clear();
        do {
            if (TestDestroy())
                return;
            std::unique_ptr<JsonValue> page = GetPage(
                m_node, api + wxS("/youtube/v3/playlistItems?part=snippet&playlistId=") + Encode(playlist) + wxS("&maxResults=10"),
                token);
            // A broken page skips the rest of its playlist.
            if (!page)
                break;
            token = StringMember(page.get(), wxS("nextPageToken"));
            const JsonValue* items = Member(page.get(), wxS("items"));
            // In a do-while, continue jumps to the condition, so a page without an items array is
            // passed over and its next token still followed.
            if (!items || items->GetType() != JsonValue::TypeArray)
                continue;
            for (const JsonValue* entry : items->GetArray()) {
                // The pointer owns the item until the list accepts it: a refused one is deleted
                // here, and release() keeps an accepted one alive.
                std::unique_ptr<CIVideo> video(entry && entry->IsObject() ? NodeYouTube::MakeVideoItem(*entry) : nullptr);
                // Entries without a video share the empty path.
                if (!video || !(video->GetPath().empty() ? m_videos->Append(video.get(), true)
                                                         : m_videos->Add(video.get(), true)))
                    continue;
                video.release();
                if (!TestDestroy())
                    m_node->PostContentListUpdated(ContentItem::MEDIA_VIDEO);
            }
        } while (!token.empty());
    }
}

// --- Node ---

NodeYouTube::NodeYouTube()
{
    AddKindBits(KIND_YOUTUBE);
    SetIconName(wxS("icon_youtube.png"));
}

NodeYouTube::~NodeYouTube()
{
    // The scan thread uses this node, its list and m_scan itself, so it has to end while they
    // still exist.
    m_scan.Stop();
    StopLoaders();
}

bool NodeYouTube::HasPhotos()
{
    return false;
}

bool NodeYouTube::HasVideos()
{
    return true;
}

bool NodeYouTube::HasMusic()
{
    return false;
}

bool NodeYouTube::CanCreateAlbums()
{
    return false;
}

bool NodeYouTube::IsListFilling(int)
{
    return m_scan.IsRunning();
}

bool NodeYouTube::OpensVideosInWebBrowser()
{
    return true;
}

wxString NodeYouTube::GetScope()
{
    const wxString api = GetServiceUrl(wxS("YouTubeApi"));
    if (api.empty())
        return wxString();
    return api + wxS("/auth/youtube ") + api + wxS("/auth/youtube.upload ") + api +
           wxS("/auth/youtubepartner-channel-audit");
}

bool NodeYouTube::Login(wxWindow* parent, bool interactive)
{
    return SignIn(GetScope(), parent, interactive);
}

wxString NodeYouTube::GetWatchUrl(const wxString& videoId)
{
    const wxString site = GetServiceUrl(wxS("YouTubeSite"));
    return videoId.empty() || site.empty() ? wxString() : site + wxS("/watch?v=") + Encode(videoId);
}

wxString NodeYouTube::GetUploadNotice()
{
    return wxString::Format(wxGetTranslation(wxS("By clicking 'upload,' you certify that you own all rights\n"
                                                 "to the content or that you are authorized by the owner to\n"
                                                 "make the content publicly available on YouTube, and that\n"
                                                 "it otherwise complies with the YouTube Terms of Service\n"
                                                 "located at [%s].")),
                            GetServiceUrl(wxS("YouTubeSite")) + wxS("/t/terms"));
}

// The caller owns the result. An entry whose snippet has no videoId still gives an item, with an
// empty path, so ListUploads has to treat that case apart.
CIVideo* NodeYouTube::MakeVideoItem(const JsonValue& entry)
{
    const JsonValue* snippet = Member(&entry, wxS("snippet"));
    if (!snippet || !snippet->IsObject())
        return nullptr;
    const wxString videoId = StringMember(Member(snippet, wxS("resourceId")), wxS("videoId"));
    auto* video = new CIVideo(GetWatchUrl(videoId));
    video->SetRemoteId(videoId);
    video->SetTitle(StringMember(snippet, wxS("title")));
    video->SetDescription(StringMember(snippet, wxS("description")));
    const JsonValue* thumbnails = Member(snippet, wxS("thumbnails"));
    const JsonValue* medium = Member(thumbnails, wxS("medium"));
    video->SetThumbnailSource(StringMember(medium ? medium : Member(thumbnails, wxS("default")), wxS("url")));
    return video;
}

ContentList* NodeYouTube::LoadVideos(wxEvtHandler* sink)
{
    if (!Login(nullptr))
        return nullptr;
    // A call during a scan returns the list being filled and starts no second thread on it.
    if (m_scan.IsRunning() || !PrepareContentList(m_videoList))
        return m_videoList;
    m_videoList->SetMediaType(ContentItem::MEDIA_VIDEO);
    if (sink)
        m_videoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    NotifyLoadingStart();
    m_scan.Start(new ScanYouTubeThread(this, m_videoList));
    NotifyProgressEnd();
    return m_videoList;
}

wxString NodeYouTube::MakeVideoResource(ContentItem* item)
{
    // An untitled item is named after its file, without folder and extension: "clips/trip.mp4"
    // gives "trip".
    wxString title = item->GetTitle();
    if (title.empty())
        wxFileName::SplitPath(item->GetPath(), nullptr, &title, nullptr);
    // Title and description are free text, so they go through QuoteJsonString, which must supply
    // the quotes too, as the literals around them have none.
    return wxS("{\"snippet\":{\"title\":") + QuoteJsonString(title) + wxS(",\"description\":") +
           QuoteJsonString(item->GetDescription()) +
           wxS(",\"tags\":[\"Calvorin\"],\"categoryId\":22},"
               "\"status\":{\"privacyStatus\":\"public\",\"embeddable\":true,\"license\":\"youtube\"}}");
}

bool NodeYouTube::TransferItem(ContentItem* item)
{
    // Only a video from a disk-kind node is taken, since its path is opened below as a local file.
    // Items without an owner or already on this node are refused before anything is sent.
    ZoltNode* owner = item ? item->GetOwner() : nullptr;
    if (!item || item->GetMediaType() != ContentItem::MEDIA_VIDEO || owner == this || !owner ||
        !(owner->GetKindBits() & KIND_DISK))
        return false;
    const wxString api = GetServiceUrl(wxS("YouTubeApi"));
    if (api.empty() || !Login(nullptr))
        return false;
    wxFile file;
    {
        wxLogNull quiet;
        if (!file.Open(item->GetPath()))
            return false;
    }
    const wxFileOffset size = file.Length();
    wxString mimeType = item->GetMimeType();
    if (mimeType.empty())
        mimeType = GetVideoMimeType(item->GetPath());

    const wxString resource = MakeVideoResource(item);
    const wxScopedCharBuffer utf8 = resource.utf8_str();
    const std::string body(utf8.data(), utf8.length());
    wxString headers;
    long status = 0;
    // First step of the resumable upload: only the metadata goes out, with the file's size and
    // type announced in headers. "Expect:" without a value is libcurl's way to drop that header.
    if (!SendAuthorized(api + wxS("/upload/youtube/v3/videos?uploadType=resumable&part=snippet,status,contentDetails"),
                        &body,
                        {"Content-Type: application/json; charset=UTF-8",
                         "x-upload-content-length: " + std::to_string(static_cast<long long>(size)),
                         "X-Upload-Content-Type:" + std::string(mimeType.utf8_str()), "Expect:"},
                        nullptr, &status, &headers) ||
        (status != 200 && status != 201))
        return false;
    // The token goes only to the service's own host.
    const wxString location = HeaderValue(headers, wxS("Location"));
    // The slash closes the host name: for api "H" a plain prefix test would accept "H.other/x" as
    // well. A missing Location is empty and fails here too.
    if (!location.StartsWith(api + wxS("/")))
        return false;

    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    curl_slist* authentication = CreateAuthenticationHeader();
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    // Without this callback libcurl would treat READDATA as a FILE*, but it gets a wxFile.
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &CurlReadFromFile);
    curl_easy_setopt(handle, CURLOPT_READDATA, &file);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    wxString answer;
    // The call reads from file and sends the header list, so both must outlive it and are released
    // only afterwards.
    const bool answered = PerformOn(handle, "PUT", location, authentication, &answer, &status, nullptr, true);
    curl_slist_free_all(authentication);
    curl_easy_cleanup(handle);
    file.Close();
    if (!answered || (status != 200 && status != 201))
        return false;
    // A success status is not enough: the answer must be a JSON object, since the new video's id
    // is taken from it.
    std::unique_ptr<JsonValue> video(JsonValue::Parse(answer));
    if (!video || !video->IsObject())
        return false;
    const wxString videoId = StringMember(video.get(), wxS("id"));
    AddItemCopy(item, GetWatchUrl(videoId));
    return true;
}

// Only the API host is added. Without YouTubeSite the listing still runs, but GetWatchUrl returns
// an empty path for its items.
std::vector<wxString> NodeYouTube::GetRequiredSettings() const
{
    std::vector<wxString> settings = NodeGoogle::GetRequiredSettings();
    settings.push_back(wxS("/ServiceURLs/YouTubeApi"));
    return settings;
}
