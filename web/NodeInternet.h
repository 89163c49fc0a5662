#pragma once
// Base of every web-service node: one account at one photo or video site.
// Kind bit 0x100 besides the service's own; the ready flag means signed in
// and is false until the user signs in.
//
// What the services share: the sign-in contract (Login, the progress
// notices for the tree's web panel), sign-in pages in the browser dialog,
// one libcurl handle per node behind the node's request lock, pictures and
// thumbnails fetched from addresses (through a per-node disk cache for the
// services that keep one), items read back as streams, the album selections
// by target album, and the joining of request parameters for signatures.
//
// Threads: content loads and browser windows belong to the GUI thread; the
// transfer thread uploads and may call Login, whose windows then open on the
// GUI thread (RunOnGuiThread). Requests on m_curl hold LockRequests.

#include "core/ExchangeLimits.h"
#include "core/ZoltNode.h"

#include <curl/curl.h>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ContentItem;
class ReloadEventCallbackClass;
class WebBrowserDialog;
class wxXmlDocument;
class wxXmlNode;
class wxWindow;

class NodeInternet : public ZoltNode
{
public:
    enum
    {
        ID_LOGIN_BROWSER = 10028,
        ID_PERMISSION_BROWSER = 10029
    };

    // The browser dialogs are top-level windows: the toolkit deletes them.
    ~NodeInternet() override;

    // True when the node is signed in afterwards. parent is the window a
    // sign-in dialog may take as parent (null from transfers); without
    // interactive no window opens (a saved login may still serve). The base
    // signs nobody in.
    virtual bool Login(wxWindow* parent, bool interactive = true);
    // True at once when signed in; otherwise posts wxEVT_WEB_LOGIN_STARTED
    // with the node's name and answers false.
    virtual bool NotifyLoginStart();
    // wxEVT_WEB_LOADING_STARTED with the node's name.
    virtual void NotifyLoadingStart();
    // wxEVT_WEB_ACTIVITY_FINISHED.
    virtual void NotifyProgressEnd();
    // A notice the upload dialog shows; empty for most services.
    virtual wxString GetUploadNotice();
    // Whether pictures are kept in the node's cache folder.
    virtual bool UsesImageCache();
    // The cache file name of an address: what follows its last "/" (a query
    // stays part of it); empty (no cache) without "/", for "." and "..",
    // names with control characters and names over 255 bytes.
    virtual wxString GetCacheFileName(const wxString& url);
    // Deletes the cached files that no photo or video of the node (its path
    // or its thumbnail location) names any more.
    virtual void PruneImageCache();

    // params joined with "&" (separated) after a byte-wise sort of the whole
    // name=value texts (sorted).
    static std::string JoinParameters(std::list<std::string> params, bool separated, bool sorted);

    // Loads an answer's text as UTF-8 XML; false (quietly) when it is none.
    static bool ParseXmlAnswer(const wxString& text, wxXmlDocument& document);
    // The same as a document of its own; null when the text is no XML.
    static std::unique_ptr<wxXmlDocument> ParseXmlAnswer(const wxString& text);

    // The user cancelled the node's sign-in window: the tree then shows no
    // connection error. Cleared when a sign-in window opens.
    bool HasLoginFailed() const { return m_loginFailed; }
    void SetLoginFailed(bool failed) { m_loginFailed = failed; }

    // The settings the service needs to sign in and list its content that
    // are empty, in full ("/ServiceURLs/FacebookGraph", "/APIKeys/FBApiKey");
    // none when it is set up.
    wxArrayString GetMissingSettings() const;

    // "<user data>/<display name as a file name>/"; empty without a name.
    wxString GetCacheFolder() const;

    // The picture of an address, decoded as what its bytes are (see
    // LoadPicture); through the cache when the node keeps one.
    bool LoadImageFromUrl(wxImage& image, const wxString& url);
    // wxEVT_CONTENT_LIST_UPDATED with the media type and this node.
    void PostContentListUpdated(int mediaType);

    // The account's albums, then their photos, into the node's lists; list is
    // the list LoadAlbumContent prepared, whose loader starts when sink is
    // given, null for the albums alone. The base has no albums: false.
    virtual bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list);

    // Shows url in the node's sign-in browser ("Login to <name>...", made
    // once and reused) with callback watching its pages, until the dialog
    // ends; the callback's findings tell whether the sign-in worked. parent
    // is not used: the dialog belongs to the main window. Always false. On a
    // worker the dialog opens on the GUI thread (RunOnGuiThread).
    virtual bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow* parent);
    // url in the sign-in browser (login) or the permission browser ("Grant
    // Permission to <name>..."), without a callback. Always false.
    virtual bool ShowPermissionBrowser(const wxString& url, bool login);
    // The sign-in browser once made, or null.
    WebBrowserDialog* GetLoginBrowser() const { return m_loginBrowser; }

    // Runs work on the GUI thread: at once there, otherwise handed over and
    // waited for. False when the calling worker was asked to stop first; the
    // work may still run later, so it must hold only what outlives the
    // caller (shared pointers, the node).
    bool RunOnGuiThread(std::function<void()> work);

    // The album list filled with the node's photos (videos) whose target
    // album is exactly albumName, named after it; null without a list.
    static ContentList* SelectAlbumByTarget(ZoltNode* node, const wxString& albumName);
    static ContentList* SelectVideoAlbumByTarget(ZoltNode* node, const wxString& albumName);

    // Whether the node's running transfer was asked to stop: what aborts an
    // upload (CurlProgressAbort).
    bool IsUploadStopRequested() { return IsTransferStopRequested(); }

    // --- ZoltNode ---
    bool CanCreateAlbums() override;
    bool CanDeleteItems() override;
    bool IsLoadOnDemand() override;
    bool IsLoading() override;
    bool CanCopyVideosOut() override;
    // The whole body of url in memory; null when the request fails or brings
    // nothing.
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    void CloseItemStream(ItemStreamHandle handle) override;
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override;
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override;
    // Fitted into size, only shrinking; a photo item learns its full size
    // and the file size 0.
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;

protected:
    NodeInternet();

    // The "/ServiceURLs" entries and "/APIKeys" keys, in full, that the
    // service cannot sign in or list its content without; a key with a
    // built-in replacement is named only while neither is there.
    virtual std::vector<wxString> GetRequiredSettings() const;

    // The album names one by one, for GetNextPhotoAlbumName: the field of the
    // album at cursor, which moves on; false after the last. Under the request
    // lock, which guards the album records.
    template <class Album>
    bool ReadNextAlbumName(const std::vector<Album>& albums, wxString Album::*field, size_t& cursor, wxString& name)
    {
        auto lock = LockRequests();
        if (cursor >= albums.size())
            return false;
        name = albums[cursor++].*field;
        return true;
    }

    // The request lock; hold it around every use of m_curl and of what its
    // requests share.
    std::unique_lock<std::recursive_mutex> LockRequests() { return std::unique_lock<std::recursive_mutex>(m_requestLock); }
    // m_curl, made on first use and reset to the program's defaults (see
    // core/CurlSetup.h); null when libcurl cannot start. Under LockRequests.
    CURL* PrepareCurl();
    // The name and password of a service that signs in with them: typed
    // into the sign-in dialog (made on the GUI thread; "<service> Login",
    // the second group and message as LoginDialog takes them), or without
    // interactive the saved login of the service's group, else the second
    // group's. False when the user cancelled or nothing is saved; cancelled
    // tells which.
    bool AskForLogin(wxWindow* parent, bool interactive, const wxString& service, const wxString& secondGroup,
                     const wxString& message, wxString& login, wxString& password, bool* cancelled = nullptr);

    // A handle of its own for one request (uploads, scans), with the
    // program's defaults; the caller cleans it up. Null when libcurl cannot
    // start.
    static CURL* NewCurl();
    // Performs the prepared request on handle, collecting the body as text
    // into response (appended); the status goes to status when given. True
    // for a completed request with a status below 400. A failure logs the
    // method, the address without query, and the status: nothing else.
    // The exchange keeps the limits of core/ExchangeLimits.h: an answer past
    // its size or its time ends the request, and the user is told which
    // service failed (see ReportExchangeFailure). An upload ends when the
    // node's transfer is asked to stop, and its body may take as long as it
    // needs: its time-out counts from the moment the body went out (when its
    // size is known).
    bool PerformRequest(CURL* handle, const char* method, const wxString& url, wxString* response,
                        long* status = nullptr, bool upload = false);
    // Tells the user that the service timed out or answered too much: once,
    // until a request of the node succeeds again; nothing for other failures.
    // Any thread.
    void ReportExchangeFailure(ExchangeFailure failure);

    // One part of a multipart form: text data, or the file at file.
    struct FormPart
    {
        std::string name;
        std::string data;
        wxString file;
        // The part's content type; empty: libcurl's choice.
        std::string type;
    };
    // A multipart/form-data POST of parts to url on handle as the caller set
    // it up, with the header lines when given, an upload as PerformRequest
    // has it when stoppable; the answer as PerformRequest gives it.
    bool PostForm(CURL* handle, const wxString& url, const std::vector<FormPart>& parts, curl_slist* headers,
                  bool stoppable, wxString* response, long* status = nullptr);

    // The load of a service whose content is its albums': signs in (parent:
    // the sign-in dialog's), then a photo (video) list never loaded is made
    // ready for mediaType and filled by LoadAlbumsAndPhotos. The list; null
    // when not signed in.
    ContentList* LoadAlbumContent(wxEvtHandler* sink, int mediaType, wxWindow* parent = nullptr);

    // The brand site's callback page ("/ServiceURLs/BrandSite" +
    // "/callback/loginsuccessful.php"), where the services' sign-in pages
    // end; empty when the site is not set.
    static wxString GetBrandCallbackUrl();

    // The MIME type of an item's file by its name; fallback when unknown.
    static std::string GetUploadMimeType(const ContentItem* item, const char* fallback = "application/octet-stream");

    CURL* m_curl = nullptr;

private:
    // The file of url in the cache, downloaded there first when missing;
    // empty when the cache cannot serve it.
    wxString GetCachedFile(const wxString& url);

    bool m_loginFailed = false;
    // The user was told of a failed exchange (ReportExchangeFailure).
    std::atomic<bool> m_exchangeFailureShown{false};
    WebBrowserDialog* m_loginBrowser = nullptr;
    WebBrowserDialog* m_permissionBrowser = nullptr;
    std::recursive_mutex m_requestLock;
};

// Collects a response's text for CurlWriteToString. UTF-8 sequences split
// between two chunks come out whole; Finish takes what is left. At most
// limit bytes are taken (the answer limit of the settings by default).
struct CurlTextTarget
{
    explicit CurlTextTarget(wxString* target, size_t maxBytes = size_t(ExchangeLimits::Read().answerMaxBytes))
        : text(target), limit(maxBytes)
    {
    }
    // Appends bytes left incomplete at the end (as the decoder reads them).
    void Finish();

    wxString* text;
    std::string pending;
    size_t limit;
    size_t received = 0;
    // More than limit came: the transfer was ended.
    bool overLimit = false;
};

// The first child of parent that is an element; null when none is or
// without a parent.
wxXmlNode* FirstXmlElement(const wxXmlNode* parent);
// The next sibling of node that is an element; null when none is.
wxXmlNode* NextXmlElement(const wxXmlNode* node);

// libcurl write callback; target is a CurlTextTarget.
size_t CurlWriteToString(char* data, size_t size, size_t count, void* target);
// What CurlProgressAbort watches during one upload. The body has gone out once
// libcurl has handed all of it to the network; what the peer's side still
// holds back is not seen.
struct UploadWatch
{
    NodeInternet* node = nullptr;
    long answerSeconds = ExchangeLimits::kDefaultTimeoutSeconds;
    bool bodySent = false;
    std::chrono::steady_clock::time_point sentAt;
    bool timedOut = false;
};

// libcurl transfer-info callback of an upload; watch is an UploadWatch
// (null: never aborts). Non-zero aborts once the node's
// transfer was asked to stop, or once the answer takes longer than the time-out
// after the body went out.
int CurlProgressAbort(void* watch, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                      curl_off_t uploaded);
