/*
 * Carries out web requests through libcurl and turns the answers into text, pictures, cached files
 * and in-memory streams for the service nodes built on it. An API request goes from PostForm or a
 * service's own code to PerformRequest, which sets the callbacks, limits and redirect policy and
 * then judges the result. Pictures and item streams go through DownloadBuffer instead, and both
 * routes end in ReportExchangeFailure, which shares one flag so that a run of failures shows a
 * single message. Sign-in and permission windows go through RunOnGuiThread, so a worker can wait
 * for a dialog and still react to a stop request. The photo, video and album lists of the node are
 * filled and filtered here too, the album list serving as the result of each selection by target.
 */
#include "web/NodeInternet.h"

#include "core/ApiKeys.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/CurlGlobal.h"
#include "core/CurlSetup.h"
#include "core/DownloadBuffer.h"
#include "core/JPEGFile.h"
#include "core/MediaFileTypes.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/RedirectGuard.h"
#include "core/ReplacingFileStream.h"
#include "core/TextUtils.h"
#include "core/UserInterface.h"
#include "core/VDThread.h"
#include "core/XmlFunctions.h"
#include "ui/ReloadEventCallbackClass.h"
#include "ui/WebBrowserDialog.h"
#include "web/LoginDialog.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <vector>

namespace {

// What OpenItemStream hands out: the bytes and a stream over them.
struct MemoryItemStream
{
    // The stream reads straight from bytes, so bytes must not change once the stream exists.
    // Members are destroyed in reverse order, which takes the stream away before its memory; keep
    // stream declared last.
    std::vector<char> bytes;
    std::unique_ptr<wxMemoryInputStream> stream;
};

const size_t kMaxFileNameBytes = 255;

} // namespace

namespace {

// Length of the longest prefix of bytes that ends on a whole UTF-8 sequence.
size_t CompleteUtf8Prefix(const std::string& bytes)
{
    // Example: 'a' E2 82 has size 3. One byte back is a continuation, two back is the lead E2 of a
    // 3-byte sequence, and 3 > 2 means it is cut short, so the answer is 1. With AC added the lead
    // sits three back, 3 > 3 fails, and all 4 bytes count as whole.
    const size_t size = bytes.size();
    // A sequence is at most 4 bytes: look back at most 3 for its lead byte.
    for (size_t back = 1; back <= std::min<size_t>(3, size); ++back) {
        const unsigned char byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead lies further back
        size_t length = 1;
        if ((byte & 0xE0) == 0xC0)
            length = 2;
        else if ((byte & 0xF0) == 0xE0)
            length = 3;
        else if ((byte & 0xF8) == 0xF0)
            length = 4;
        return length > back ? size - back : size;
    }
    // Reached for empty input and when the last three bytes are all continuations. Those either
    // finish a 4-byte sequence or are not valid UTF-8, and waiting for more bytes would help in
    // neither case.
    return size;
}

void AppendUtf8(wxString* text, const char* bytes, size_t size)
{
    // FromUTF8 answers a failed conversion with an empty string. With size 0 ruled out here, an
    // empty result below can only mean invalid bytes.
    if (size == 0)
        return;
    wxString decoded = wxString::FromUTF8(bytes, size);
    // Bytes that are not UTF-8 still arrive, one character each.
    if (decoded.empty())
        decoded = wxString(bytes, wxConvISO8859_1, size);
    *text += decoded;
}

} // namespace

// --- Callbacks ---

void CurlTextTarget::Finish()
{
    // What is pending here is a sequence whose remaining bytes never came, at most 3 bytes.
    // AppendUtf8 cannot decode it and takes each byte as one character. With nothing pending the
    // text pointer is not touched, so a target without text can be finished too.
    AppendUtf8(text, pending.data(), pending.size());
    pending.clear();
}

size_t CurlWriteToString(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<CurlTextTarget*>(target);
    // Keeps size * count from wrapping around, which would make a huge chunk look small to the
    // limit check below.
    if (size && count > std::string::npos / size)
        return 0;
    const size_t n = size * count;
    // Without a target the body is thrown away but reported as taken; a smaller count would make
    // libcurl fail the transfer.
    if (!sink)
        return n;
    // Written as a subtraction so that nothing can overflow, with min keeping it from going below
    // zero. With a limit of 100 and 90 received, a chunk of 10 still fits, while one of 20 is
    // refused whole and none of it reaches the text.
    if (n > sink->limit - std::min(sink->received, sink->limit)) {
        sink->overLimit = true;
        return 0;  // ends the transfer
    }
    sink->received += n;
    if (!sink->text)
        return n;
    // New bytes join the rest of the previous chunk before decoding. If C3 ends one chunk and A9
    // starts the next, C3 waits in pending and the pair is decoded together as one character.
    sink->pending.append(data, n);
    const size_t whole = CompleteUtf8Prefix(sink->pending);
    AppendUtf8(sink->text, sink->pending.data(), whole);
    sink->pending.erase(0, whole);
    return n;
}

int CurlProgressAbort(void* watch, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* upload = static_cast<UploadWatch*>(watch);
    if (!upload)
        return 0;
    // Asked on each call, both while the body goes out and while the answer is awaited, so a stop
    // works in either phase.
    if (upload->node && upload->node->IsUploadStopRequested())
        return 1;
    const auto now = std::chrono::steady_clock::now();
    if (!upload->bodySent) {
        // libcurl reports a total of 0 while the upload size is unknown. The body then never
        // counts as sent and the answer clock does not start.
        if (uploadTotal > 0 && uploaded >= uploadTotal) {
            upload->bodySent = true;
            upload->sentAt = now;
        }
        return 0;
    }
    if (now - upload->sentAt > std::chrono::seconds(upload->answerSeconds)) {
        // libcurl reports the same abort code for a user's stop and for a late answer; this flag
        // lets PerformRequest tell them apart.
        upload->timedOut = true;
        return 1;
    }
    return 0;
}

// --- Node ---

NodeInternet::NodeInternet()
{
    AddKindBits(KIND_INTERNET);
    SetReady(false);
}

NodeInternet::~NodeInternet()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

bool NodeInternet::Login(wxWindow*, bool)
{
    return false;
}

bool NodeInternet::NotifyLoginStart()
{
    if (IsReady())
        return true;
    auto* event = new wxCommandEvent(wxEVT_WEB_LOGIN_STARTED, 0);
    event->SetString(GetName().c_str());
    PostToTopWindow(event);
    return false;
}

void NodeInternet::NotifyLoadingStart()
{
    auto* event = new wxCommandEvent(wxEVT_WEB_LOADING_STARTED, 0);
    event->SetString(GetName().c_str());
    PostToTopWindow(event);
}

void NodeInternet::NotifyProgressEnd()
{
    PostToTopWindow(new wxCommandEvent(wxEVT_WEB_ACTIVITY_FINISHED, 0));
}

void NodeInternet::PostContentListUpdated(int mediaType)
{
    auto* event = new wxCommandEvent(wxEVT_CONTENT_LIST_UPDATED, 0);
    event->SetInt(mediaType);
    // The pointer becomes a ZoltNode* before it loses its type as client data, so a receiver must
    // cast it back to ZoltNode* and to nothing else.
    event->SetClientData(static_cast<ZoltNode*>(this));
    PostToTopWindow(event);
}

wxString NodeInternet::GetUploadNotice()
{
    return wxString();
}

bool NodeInternet::UsesImageCache()
{
    return false;
}

std::string NodeInternet::JoinParameters(std::list<std::string> params, bool separated, bool sorted)
{
    // The list came by value, so sorting leaves the caller's order alone. For a=2, B=3, a=1 the
    // result is B=3&a=1&a=2: upper case sorts before lower case, and equal names are ordered by
    // their values.
    if (sorted)
        params.sort();
    std::string joined;
    for (const std::string& param : params) {
        if (separated && !joined.empty())
            joined += '&';
        joined += param;
    }
    return joined;
}

bool NodeInternet::ParseXmlAnswer(const wxString& text, wxXmlDocument& document)
{
    wxLogNull quiet;
    return LoadXmlText(document, text);
}

std::unique_ptr<wxXmlDocument> NodeInternet::ParseXmlAnswer(const wxString& text)
{
    auto document = std::make_unique<wxXmlDocument>();
    if (!ParseXmlAnswer(text, *document))
        return nullptr;
    return document;
}

wxXmlNode* FirstXmlElement(const wxXmlNode* parent)
{
    wxXmlNode* child = parent ? parent->GetChildren() : nullptr;
    while (child && child->GetType() != wxXML_ELEMENT_NODE)
        child = child->GetNext();
    return child;
}

wxXmlNode* NextXmlElement(const wxXmlNode* node)
{
    wxXmlNode* next = node ? node->GetNext() : nullptr;
    while (next && next->GetType() != wxXML_ELEMENT_NODE)
        next = next->GetNext();
    return next;
}

// --- Capabilities ---

bool NodeInternet::CanCreateAlbums()
{
    return true;
}

bool NodeInternet::CanDeleteItems()
{
    return false;
}

bool NodeInternet::IsLoadOnDemand()
{
    return true;
}

bool NodeInternet::IsLoading()
{
    return false;
}

bool NodeInternet::CanCopyVideosOut()
{
    return false;
}

// --- Albums ---

bool NodeInternet::LoadAlbumsAndPhotos(wxEvtHandler*, ContentList**)
{
    return false;
}

ContentList* NodeInternet::LoadAlbumContent(wxEvtHandler* sink, int mediaType, wxWindow* parent)
{
    if (!Login(parent))
        return nullptr;
    // A reference to the member pointer itself, so that whatever PrepareContentList and
    // LoadAlbumsAndPhotos do to the pointer is seen in m_videoList or m_photoList. Any media type
    // other than video uses the photo list.
    ContentList*& list = mediaType == ContentItem::MEDIA_VIDEO ? m_videoList : m_photoList;
    if (!PrepareContentList(list))
        return list;
    m_albumList->SetSink(sink);
    list->SetMediaType(mediaType);
    LoadAlbumsAndPhotos(sink, &list);
    return list;
}

// --- Browser windows ---

bool NodeInternet::RunOnGuiThread(std::function<void()> work)
{
    // The GUI thread must not queue the work and wait for it: it would block the very event loop
    // that has to run it.
    if (wxThread::IsMain()) {
        work();
        return true;
    }
    struct Call
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        std::function<void()> work;
    };
    // Shared between this frame and the queued closure, because the closure may run after a
    // stopped worker has left this function.
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return false;
    app->CallAfter([call] {
        {
            std::lock_guard<std::mutex> lock(call->mutex);
            // Work that was given up before it started is dropped here. Once past this check it
            // runs to its end, even if the worker leaves meanwhile.
            if (call->abandoned)
                return;
        }
        // Runs without the mutex. A modal dialog can stay open for minutes, and the waiting worker
        // needs the mutex to wake up and look at its stop flag.
        call->work();
        std::lock_guard<std::mutex> lock(call->mutex);
        call->finished = true;
        call->done.notify_all();
    });
    // Null on a thread that is not a VDThread; such a caller has no stop flag and waits until the
    // work is finished.
    auto* worker = dynamic_cast<VDThread*>(wxThread::This());
    std::unique_lock<std::mutex> lock(call->mutex);
    while (!call->finished) {
        if (worker && worker->IsStopRequested()) {
            call->abandoned = true;
            return false;
        }
        // The wait is cut into 50 ms slices because a stop request does not signal this condition;
        // the loop looks at both flags after each slice.
        call->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

bool NodeInternet::ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow*)
{
    // Built from the raw characters, so the closure holds a string of its own when it runs on
    // another thread.
    const wxString page(url.wc_str());
    RunOnGuiThread([this, page, callback] {
        if (!m_loginBrowser) {
            const wxString title = wxString::Format(wxGetTranslation(wxS("Login to %s...")), GetName());
            m_loginBrowser = new WebBrowserDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ID_LOGIN_BROWSER,
                                                  title, wxDefaultPosition, wxSize(800, 600),
                                                  WebBrowserDialog::DEFAULT_STYLE);
        }
        m_loginBrowser->m_callback = callback;
        if (callback)
            callback->SetOwnerDialog(m_loginBrowser);
        m_loginBrowser->LoadUrl(page);
        m_loginBrowser->ShowModal();
        // The dialog is kept for the next sign-in, so it must not go on pointing to a callback
        // that served only this one.
        m_loginBrowser->m_callback = nullptr;
    });
    return false;
}

bool NodeInternet::ShowPermissionBrowser(const wxString& url, bool login)
{
    const wxString page(url.wc_str());
    RunOnGuiThread([this, page, login] {
        // A reference to the member pointer, so that a dialog made below is kept in the right
        // member and reused by the next call. The sign-in browser is the same one ShowLoginBrowser
        // uses.
        WebBrowserDialog*& dialog = login ? m_loginBrowser : m_permissionBrowser;
        if (!dialog) {
            const wxString format = login ? wxS("Login to %s...") : wxS("Grant Permission to %s...");
            dialog = new WebBrowserDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                                          login ? ID_LOGIN_BROWSER : ID_PERMISSION_BROWSER,
                                          wxString::Format(wxGetTranslation(format), GetName()), wxDefaultPosition,
                                          wxSize(800, 570), WebBrowserDialog::DEFAULT_STYLE);
        }
        dialog->m_callback = nullptr;
        dialog->LoadUrl(page);
        dialog->ShowModal();
    });
    return false;
}

// --- Requests ---

bool NodeInternet::AskForLogin(wxWindow* parent, bool interactive, const wxString& service,
                               const wxString& secondGroup, const wxString& message, wxString& login,
                               wxString& password, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!interactive)
        return LoginDialog::ReadSavedLogin(service, login, password) ||
               LoginDialog::ReadSavedLogin(secondGroup, login, password);
    // The answer outlives a worker that stops waiting for the dialog.
    struct Answer
    {
        bool confirmed = false;
        wxString login, password;
    };
    auto answer = std::make_shared<Answer>();
    const wxString serviceName(service.wc_str()), second(secondGroup.wc_str()), text(message.wc_str());
    const bool shown = RunOnGuiThread([answer, parent, serviceName, second, text] {
        LoginDialog dialog(parent, false, wxImage(), serviceName, second, text);
        if (dialog.ShowModal() == wxID_OK) {
            answer->confirmed = true;
            answer->login = dialog.GetLogin();
            answer->password = dialog.GetPassword();
        }
    });
    if (!shown || !answer->confirmed) {
        // Only a dialog that was really shown and not confirmed counts as cancelled. When
        // RunOnGuiThread gave up, cancelled stays false, and login and password are left as they
        // were in both cases.
        if (cancelled)
            *cancelled = shown;
        return false;
    }
    login = answer->login;
    password = answer->password;
    return true;
}

CURL* NodeInternet::PrepareCurl()
{
    if (!CurlGlobal::Ensure())
        return nullptr;
    // A reset drops all options of the previous request but keeps the handle's open connections
    // and cookies. Callers must therefore set everything their request needs after each call.
    if (!m_curl)
        m_curl = curl_easy_init();
    else
        curl_easy_reset(m_curl);
    if (m_curl)
        ApplyCurlDefaults(m_curl);
    return m_curl;
}

CURL* NodeInternet::NewCurl()
{
    if (!CurlGlobal::Ensure())
        return nullptr;
    CURL* handle = curl_easy_init();
    if (handle)
        ApplyCurlDefaults(handle);
    return handle;
}

bool NodeInternet::PerformRequest(CURL* handle, const char* method, const wxString& url, wxString* response,
                                  long* status, bool upload)
{
    const ExchangeLimits limits = ExchangeLimits::Read();
    wxString ignored;
    // The target is needed even when nobody wants the body, because it also enforces the answer
    // limit; the text then goes into a string that is thrown away.
    CurlTextTarget target(response ? response : &ignored, size_t(limits.answerMaxBytes));
    const wxScopedCharBuffer utf8Url = url.utf8_str();
    curl_easy_setopt(handle, CURLOPT_URL, utf8Url.data());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlWriteToString);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &target);
    UploadWatch watch;
    watch.node = this;
    watch.answerSeconds = limits.timeoutSeconds;
    if (upload) {
        // The body's own time is the user's to stop; the watch times the answer.
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlProgressAbort);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
        // libcurl calls the transfer-info function only while NOPROGRESS is 0.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    // Whatever follows redirects follows them only where the policy lets it.
    RedirectGuard redirects;
    redirects.Apply(handle);
    const CURLcode result = curl_easy_perform(handle);
    // The guard is a local object, so the handle is released from it before it goes out of scope.
    RedirectGuard::Release(handle);
    redirects.TellRefusal(url);
    // The handle may outlive this call but the watch does not, so the pointer to it is removed.
    // The normal time-out comes back as well, for a next request that is no upload.
    if (upload) {
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    }
    // Must follow the transfer and precede any reading of response, or bytes still pending would
    // be missing from the text.
    target.Finish();
    // Stays 0 when no response arrived, for example after a failed connection.
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    if (status)
        *status = code;
    // A late upload answer ends as a callback abort and an oversized one as a write error, so the
    // two flags are asked besides the result code. Other errors report nothing and leave the
    // told-once flag alone. A completed exchange clears it even with status 404, although the
    // method then returns false.
    if (result == CURLE_OPERATION_TIMEDOUT || watch.timedOut)
        ReportExchangeFailure(ExchangeFailure::TimedOut);
    else if (target.overLimit)
        ReportExchangeFailure(ExchangeFailure::TooLarge);
    else if (result == CURLE_OK)
        ReportExchangeFailure(ExchangeFailure::None);
    // Nothing of the request's parameters, headers or body: they hold tokens.
    if (result != CURLE_OK || code >= 400) {
        wxLogDebug("%s: %s %s failed: %s, status %ld", GetName(), method, DescribeUrlForLog(url),
                   curl_easy_strerror(result), code);
        return false;
    }
    return true;
}

void NodeInternet::ReportExchangeFailure(ExchangeFailure failure)
{
    const wxString message = DescribeExchangeFailure(failure, GetName());
    if (message.empty()) {
        if (failure == ExchangeFailure::None)
            m_exchangeFailureShown = false;
        return;
    }
    wxLogDebug("%s: %s", GetName(), message);
    // exchange hands back the old value in one atomic step, so of two threads failing together
    // only one opens the message box. The log line above is still written for each failure.
    if (!m_exchangeFailureShown.exchange(true))
        ShowMessageBox(message, wxGetTranslation(wxS("Connection Error")), wxOK | wxICON_ERROR);
}

bool NodeInternet::PostForm(CURL* handle, const wxString& url, const std::vector<FormPart>& parts,
                            curl_slist* headers, bool stoppable, wxString* response, long* status)
{
    curl_mime* form = curl_mime_init(handle);
    if (!form)
        return false;
    for (const FormPart& part : parts) {
        curl_mimepart* field = curl_mime_addpart(form);
        curl_mime_name(field, part.name.c_str());
        CURLcode added = CURLE_OK;
        // An empty file name marks a text part, whose bytes libcurl copies now. A file part is
        // read during the transfer instead, so the file must stay in place until PerformRequest
        // returns.
        if (part.file.empty())
            added = curl_mime_data(field, part.data.data(), part.data.size());
        else
            added = curl_mime_filedata(field, part.file.fn_str());
        if (added == CURLE_OK && !part.type.empty())
            added = curl_mime_type(field, part.type.c_str());
        if (added != CURLE_OK) {
            curl_mime_free(form);
            return false;
        }
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    const bool ok = PerformRequest(handle, "POST", url, response, status, stoppable);
    // The handle must let go of the form before it is freed, since it may serve another request.
    // The header list is detached but not freed: it remains the caller's. Detaching also drops a
    // list the caller had set on the handle itself.
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl_mime_free(form);
    return ok;
}

std::vector<wxString> NodeInternet::GetRequiredSettings() const
{
    return {};
}

wxArrayString NodeInternet::GetMissingSettings() const
{
    wxArrayString missing;
    for (const wxString& setting : GetRequiredSettings()) {
        wxString name;
        // StartsWith leaves the rest of the text in name: "/APIKeys/FBApiKey" looks up "FBApiKey".
        // A setting under neither prefix is never counted as missing.
        const bool empty = setting.StartsWith(wxS("/ServiceURLs/"), &name)
                               ? GetServiceUrl(name).empty()
                               : setting.StartsWith(wxS("/APIKeys/"), &name) && GetApiKey(name).empty();
        if (empty)
            missing.Add(setting);
    }
    return missing;
}

wxString NodeInternet::GetBrandCallbackUrl()
{
    const wxString site = GetServiceUrl(wxS("BrandSite"));
    return site.empty() ? wxString() : site + wxS("/callback/loginsuccessful.php");
}

std::string NodeInternet::GetUploadMimeType(const ContentItem* item, const char* fallback)
{
    // Cuts off a query first, so that "photo.jpg?w=5" is judged as "photo.jpg".
    const wxString type = item ? GetMimeTypeFromPath(item->GetPath().BeforeFirst('?')) : wxString();
    return type.empty() ? std::string(fallback) : std::string(type.utf8_str());
}

// --- Pictures and the cache ---

wxString NodeInternet::GetCacheFolder() const
{
    const wxString name = MakeValidFileName(GetName());
    // These names would lead to the user data folder itself or its parent, and PruneImageCache
    // deletes files in whatever folder is returned here.
    if (name.empty() || name == wxS(".") || name == wxS(".."))
        return wxString();
    return wxFileName(GetUserDataFolder(), wxString()).GetPath(wxPATH_GET_SEPARATOR) + name +
           wxFileName::GetPathSeparator();
}

wxString NodeInternet::GetCacheFileName(const wxString& url)
{
    // Searches from the end: an address ending in "/a/b.jpg?x=1" gives "b.jpg?x=1", and one ending
    // in "/a/" gives an empty name and so no cache file.
    const int slash = url.Find('/', true);
    if (slash == wxNOT_FOUND)
        return wxString();
    const wxString name = url.Mid(slash + 1);
    // The length is counted in UTF-8 bytes, not characters: 200 characters of two bytes each make
    // 400 and are refused.
    if (name.empty() || name == wxS(".") || name == wxS("..") || name.utf8_str().length() > kMaxFileNameBytes)
        return wxString();
    for (wxUniChar c : name) {
        if (c < 0x20 || c == 0x7F)
            return wxString();
    }
    return name;
}

wxString NodeInternet::GetCachedFile(const wxString& url)
{
    const wxString folder = GetCacheFolder();
    const wxString name = GetCacheFileName(url);
    if (folder.empty() || name.empty())
        return wxString();
    // Others on the machine have no business reading what the account holds.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return wxString();
    const wxString file = folder + name;
    // A file already there is served without asking the network, so a changed picture behind the
    // same name is not noticed while the file exists.
    if (wxFileName::FileExists(file))
        return file;
    DownloadBuffer buffer;
    const bool downloaded = buffer.Download(url);
    ReportExchangeFailure(buffer.GetFailure());
    if (!downloaded)
        return wxString();
    // Only a picture is kept: an error page would be served ever after.
    wxMemoryInputStream probe(buffer.GetData(), buffer.GetSize());
    if (!wxImage::CanRead(probe))
        return wxString();
    ReplacingFileStream out(file);
    out.Write(buffer.GetData(), buffer.GetSize());
    // The path is handed out only after both the writing and the Commit succeeded; otherwise the
    // caller loads the picture without the cache.
    if (!out.IsOk() || !out.Commit())
        return wxString();
    return file;
}

bool NodeInternet::LoadImageFromUrl(wxImage& image, const wxString& url)
{
    // The cache is only a shortcut. Whatever goes wrong with it, from a refused name to a file
    // that does not decode, ends in the direct download below, and image is not touched until a
    // picture has been read.
    if (UsesImageCache()) {
        const wxString file = GetCachedFile(url);
        wxImage cached;
        if (!file.empty() && LoadPicture(cached, file, false)) {
            image = cached;
            return true;
        }
    }
    DownloadBuffer buffer;
    const bool loaded = buffer.DownloadImage(url, image);
    ReportExchangeFailure(buffer.GetFailure());
    return loaded;
}

bool NodeInternet::LoadFullImage(JPEGFile* holder, const wxString& path, const wxString&)
{
    if (!holder)
        return false;
    wxImage image;
    if (!LoadImageFromUrl(image, path) || !image.IsOk())
        return false;
    holder->SetImage(image);
    return true;
}

bool NodeInternet::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item)
{
    wxImage loaded;
    wxSize fitted = size;
    wxSize full;
    // Two ways lead to the thumbnail: made from the cached file, or, without a usable one, scaled
    // down here from the whole picture. Both leave the picture's original size in full.
    const wxString cached = UsesImageCache() ? GetCachedFile(path) : wxString();
    bool ok = false;
    if (!cached.empty()) {
        wxLogNull quiet;
        ok = LoadImageThumbnail(loaded, cached, fitted, full);
    }
    if (!ok) {
        if (!LoadImageFromUrl(loaded, path) || !loaded.IsOk())
            return false;
        full = loaded.GetSize();
        fitted = FitSizeToBox(full.x, full.y, size.x, size.y, true);
        // A very long, thin picture can shrink to a side of 0, and Rescale needs both sides to be
        // at least 1.
        if (fitted.x < 1 || fitted.y < 1)
            return false;
        if (loaded.GetSize() != fitted)
            loaded.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
    }
    // Null for a missing item and for items that are not photos, which are then left unchanged.
    // The size stored is that of the original picture, not of the thumbnail.
    if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
        photo->SetWidth(full.x);
        photo->SetHeight(full.y);
        photo->SetFileSize(0);
    }
    image = loaded;
    return true;
}

void NodeInternet::PruneImageCache()
{
    const wxString folder = GetCacheFolder();
    wxLogNull quiet;
    if (folder.empty() || !wxFileName::DirExists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    // The names are collected before anything is deleted, so the folder does not change while
    // wxDir is walking through it.
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxS("*.*"), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    // A file stays when the path or the thumbnail address of an item leads to its name through the
    // same GetCacheFileName that named it. The lists are taken as they stand: while both are empty
    // or null, none of the collected files is kept, so they should be loaded first.
    auto listed = [this](const wxString& file) {
        for (ContentList* list : {GetContentList(ContentItem::MEDIA_PHOTO), GetContentList(ContentItem::MEDIA_VIDEO)}) {
            if (!list)
                continue;
            for (int i = 0, n = list->GetCount(); i < n; ++i) {
                ContentItem* item = list->GetItem(i);
                if (item && (GetCacheFileName(item->GetPath()) == file ||
                             GetCacheFileName(item->GetThumbnailSource()) == file))
                    return true;
            }
        }
        return false;
    };
    for (const wxString& file : names) {
        if (!listed(file))
            wxRemoveFile(folder + file);
    }
}

// --- Streams ---

ItemStreamHandle NodeInternet::OpenItemStream(const wxString& path)
{
    DownloadBuffer buffer;
    const bool downloaded = buffer.Download(path);
    ReportExchangeFailure(buffer.GetFailure());
    if (!downloaded)
        return nullptr;
    auto handle = std::make_unique<MemoryItemStream>();
    // The download buffer ends with this function, so the bytes are copied into the struct that
    // travels with the handle.
    handle->bytes.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    handle->stream = std::make_unique<wxMemoryInputStream>(handle->bytes.data(), handle->bytes.size());
    // Ownership passes to the caller, who must give the handle back to CloseItemStream exactly
    // once.
    return handle.release();
}

void NodeInternet::CloseItemStream(ItemStreamHandle handle)
{
    // The handle carries no type of its own, so the cast must name exactly what OpenItemStream
    // made. A null handle does nothing.
    delete static_cast<MemoryItemStream*>(handle);
}

int NodeInternet::ReadItemStream(ItemStreamHandle handle, void* buffer, int size)
{
    auto* item = static_cast<MemoryItemStream*>(handle);
    // -1 stands for a bad handle or size, 0 for the end of the data.
    if (!item || !item->stream || size < 0)
        return -1;
    if (size == 0 || item->stream->Eof())
        return 0;
    item->stream->Read(buffer, size_t(size));
    // May be less than asked for: with 10 bytes left, a request for 64 returns 10 and the next one
    // 0.
    return int(item->stream->LastRead());
}

// --- Albums by target ---

namespace {

ContentList* SelectByTarget(ZoltNode* node, int mediaType, const wxString& albumName)
{
    ContentList* items = node ? node->GetContentList(mediaType) : nullptr;
    ContentList* album = node ? node->GetAlbumList() : nullptr;
    if (!items || !album)
        return nullptr;
    // The node has one album list for photo and video selections alike, so each selection replaces
    // the one before it, including a list a caller still holds.
    album->Clear();
    // The items go on belonging to the photo or video list they came from; if the album owned them
    // as well, they would be freed twice.
    album->SetOwnsItems(false);
    for (int i = 0, n = items->GetCount(); i < n; ++i) {
        ContentItem* item = items->GetItem(i);
        // An exact comparison that respects case. An empty albumName selects the items that have
        // no target album.
        if (item && item->GetTargetAlbum() == albumName)
            album->Add(item, false);
    }
    album->SetName(albumName);
    return album;
}

} // namespace

ContentList* NodeInternet::SelectAlbumByTarget(ZoltNode* node, const wxString& albumName)
{
    return SelectByTarget(node, ContentItem::MEDIA_PHOTO, albumName);
}

ContentList* NodeInternet::SelectVideoAlbumByTarget(ZoltNode* node, const wxString& albumName)
{
    return SelectByTarget(node, ContentItem::MEDIA_VIDEO, albumName);
}
