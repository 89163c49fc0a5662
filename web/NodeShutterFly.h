#pragma once
// A Shutterfly account. Kind bit 0x800 besides the web bit; not ready until
// signed in on the service's own pages in the sign-in browser, which end on
// the brand site's callback page with the user's token. Photos only: the
// albums of the account and all their photos, uploads into named albums, and
// prints ordered on the service's pages.
//
// Hosts are settings ("/ServiceURLs"): "ShutterflyWS" (the feeds and the
// print order), "ShutterflyUpload", "BrandSite" (the callback page), and
// "ShutterflyGo2ue" and "ShutterflyOpenFly", whose "/v1.0" name the print
// order's vocabulary. "/APIKeys": "SFAppID", "SFSecret" and "SFLoginURL" (the
// token page, up to and including its "?").
//
// Requests are signed with the application's secret over the path and a
// timestamp made for each request; the token goes in a header or a form
// field. Neither the token nor a signed address reaches the log.

#include "core/ContentItem.h"
#include "ui/ReloadEventCallbackClass.h"
#include "web/NodePrintService.h"

#include <ctime>
#include <string>
#include <vector>

class wxXmlDocument;

struct ShutterFlyAlbum
{
    wxString title;
    // The album's Atom id: an address whose path is the album's feed.
    wxString id;
};

class NodeShutterFly : public NodePrintService, public ReloadEventCallbackClass
{
public:
    NodeShutterFly();

    // "YYYY-MM-DDTHH:MM:SS.000-0700": the time at the fixed offset UTC-7,
    // whatever the local zone.
    static std::string MakeTimestamp(std::time_t now);
    static std::string MakeTimestamp();
    // The "oflyApiSig" of a request of path signed at timestamp.
    std::string ComputeSignature(const std::string& path, const std::string& timestamp) const;

    // "<ShutterflyWS>/"; empty when not configured.
    static wxString GetServiceBase();
    // GET of baseUrl + path with the user's token; the text is appended.
    bool RunRequest(const std::string& path, const wxString& baseUrl, wxString& response);
    // The user entry: name and id.
    bool LoadUserInfo();
    // The account's albums into the album table.
    bool LoadAlbumList();
    // The album list, then every album's photos into the photo list.
    bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list) override;
    // Sends one item to the service; its answer goes to reply.
    bool UploadPhoto(ContentItem* item, wxXmlDocument& reply);

    // Photos of the node's photo list, from the first, whose selection is
    // set; list gives how many to look at.
    int CountSelectedPhotos(ContentList* list);
    // One resource line per selected photo of the photo list, in order.
    wxString BuildSelectionResources();
    // One resource line per photo of the last print order, in order.
    wxString BuildPrintListResources();
    // Hands the selected photos (fromUpload: those of the last print order)
    // to the service's print shop and shows its order page in the sign-in
    // browser. False when nothing was shown.
    virtual bool OrderPrints(bool fromUpload);

    const std::string& GetAuthToken() const { return m_authToken; }
    const std::string& GetUserName() const { return m_userName; }
    const std::string& GetUserId() const { return m_userId; }
    std::vector<ShutterFlyAlbum> GetAlbums();
    // The brand site's callback page; empty when the site is not set.
    const wxString& GetCallbackUrl() const { return m_callbackUrl; }

    // --- ZoltNode ---
    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    // Albums come into being with their first upload.
    bool CreatePhotoAlbum(const wxString& name) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    bool LoadVideoAlbums() override;
    bool GetNextVideoAlbumName(wxString& name) override;
    ContentList* SelectVideoAlbum(const wxString& name) override;
    // Only on the service's pages: without interactive nobody signs in.
    bool Login(wxWindow* parent, bool interactive = true) override;

    // --- ReloadEventCallbackClass ---
    // Takes the token from the callback page's address.
    bool OnBeforeNavigate(const wxString& url) override;
    // Ends the sign-in window once the callback page brought a token.
    bool OnNavigated(const wxString& url) override;

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    // The upload of one item; the node's copy of it, or null.
    ContentItem* Upload(ContentItem* item);
    // The resource line of a photo address.
    static wxString MakeResourceLine(const wxString& path);
    // The order page of the print shop's answer, signed for the user;
    // empty when the answer names none.
    wxString MakeOrderPageUrl(const wxString& answer);

    std::string m_authToken;
    std::string m_userName;
    std::string m_userId;
    std::string m_secret;
    std::string m_appId;
    std::vector<ShutterFlyAlbum> m_albums;
    size_t m_albumCursor = 0;
    wxString m_callbackUrl;
};
