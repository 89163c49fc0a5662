#pragma once
// A Walmart Photo Center account. Kind bit 0x400000 besides the web bit; not
// ready until signed in with the retail login of the sign-in dialog
// ("Walmart Login", saved logins in group "/Walmart"), which two SOAP calls
// turn into a customer id and the auth code every later request carries.
// After the album list, ScanWalmartThread fetches every album's pictures on
// a thread of its own. Uploads go to the upload host the sign-in names; an
// upload of a print order ends on the print-selection page.
//
// Addresses are "/ServiceURLs" entries: "WalmartMainSite" (the sign-in
// service), "WalmartPhotoSite" (albums, pictures, the print page),
// "HitCounter" (statistics; none are sent without it) and the namespaces
// "WalmartServiceNamespace" and "WalmartApiNamespace", which default to the
// service's own address and the photo site's "/externalapi/". Every value a
// request carries is escaped; neither the password nor the auth code reaches
// the log.
//
// Sign-in values and the album cache are guarded by the node's request lock;
// one album fill runs at a time, so the scan and the GUI thread never fill
// the cache twice.

#include "devices/disk/ScanThreadSlot.h"
#include "web/NodePrintService.h"
#include "web/ScanWebThread.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

class NodeWalmart;

// One album of the account.
struct WalmartAlbum
{
    wxString name;
    wxString id;
    wxString firstThumbnailUrl;
    wxString access;
    int imageCount = 0;
};

// Fetches the pictures of the node's albums into the node's photo list.
class ScanWalmartThread : public ScanWebThread
{
public:
    explicit ScanWalmartThread(NodeWalmart* node);

    // The pictures of every album, in order; a failing album is left out.
    void ScanAlbums();
    // wxEVT_CONTENT_LIST_UPDATED for the node's photos, unless stopping.
    void PostListUpdated();

protected:
    ExitCode Entry() override;

private:
    NodeWalmart* m_node;
};

// Statistics ping to "/ServiceURLs/HitCounter" with the hit type (1 print
// page opened, 2 photo uploaded, 3 signed in) and count. Nothing without the
// entry; from the GUI thread it goes out on a worker of its own.
void ReportHitCount(int hitType, int count);

class NodeWalmart : public NodePrintService
{
public:
    NodeWalmart();
    // Stops a running scan first.
    ~NodeWalmart() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool CanCreateAlbums() override;
    // Uploads one photo of another node into the album its target album
    // names (else the upload album); true when the service took it.
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Starts the album and photo scan, unless one runs.
    bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list) override;
    // Addresses (http and https) are fetched; a local path is read only for
    // a photo this node uploaded itself.
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override;
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;
    // The album list, fetched once per node; restarts the album names.
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    // The sign-in dialog (or without interactive the saved login), then the
    // two sign-in calls. Every failure closes the progress panel.
    bool Login(wxWindow* parent, bool interactive = true) override;

    // Announces every album of the account to the top window.
    bool RefreshAlbums() override;
    // The print-selection page in the desktop's browser (the argument is
    // not used); nothing without a photo site.
    virtual void OpenPrintSelector(int unused);

    // A SOAP 1.1 POST of body with the action; the answer's text in reply.
    // True only for a completed request with status 200. On a worker thread
    // stopping the thread aborts it.
    static bool PostSoapRequest(const std::string& url, const std::string& body, const std::string& action,
                                wxString& reply);
    // The sign-in calls: the customer id, then the auth code and upload host.
    bool CallAuthenticateCustomer();
    bool CallWMLogin();
    // Fills the album cache (once per node; type 1 for the account's albums).
    bool CallGetAlbums(short type);
    // Adds the album's pictures to the photo list.
    bool CallGetAlbumInfo(const wxString& albumId);

    // An upload session into albumId (empty: the upload album, made by the
    // service when missing): the album and session the upload goes into.
    bool StartUploadSession(const wxString& albumId, wxString* sessionAlbumId, wxString* sessionId);
    bool UploadImage(ContentItem* item, const wxString& albumId, const wxString& sessionId);

    // A copy of the album cache.
    std::vector<WalmartAlbum> GetAlbums();
    bool AreAlbumsLoaded();
    bool IsScanning();

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    friend class ScanWalmartThread;

    // The "/ServiceURLs" entry without a trailing "/".
    static std::string ReadSite(const wxChar* entry);
    // A request to the external API of the photo site: method with its
    // parameters (name, value), each value escaped.
    std::string BuildApiRequest(const char* method,
                                const std::vector<std::pair<const char*, std::string>>& parameters);
    // The id of the first cached album named name, or the name of the first
    // with the id (byId); empty when none has it.
    wxString FindAlbum(const wxString& key, bool byId);

    std::vector<WalmartAlbum> m_albums;
    size_t m_albumCursor = 0;
    bool m_albumsLoaded = false;
    std::mutex m_albumFill;
    std::string m_login;
    std::string m_password;
    std::string m_customerId;
    std::string m_authCode;
    std::string m_uploadHost;
    std::string m_photoSite;
    std::string m_mainSite;
    // Local paths of the photos this node uploaded: the only files it reads.
    std::set<wxString> m_uploadedFiles;
    ScanThreadSlot m_scan;
};
