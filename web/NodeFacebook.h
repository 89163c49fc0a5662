#pragma once
// A Facebook account: its photo albums with their photos, and the videos the
// user uploaded. Kind bit 0x20 besides the web bit; not ready until signed
// in. The sign-in is the service's login page in the browser, which hands
// the access token back in the address of its login-success page; the token
// lives in memory for the run. Requests go to the Graph API host (settings
// "/ServiceURLs/FacebookGraph", "FacebookWeb" for the login pages; empty:
// no sign-in) under the node's request lock, which also guards the album
// records that the transfer thread reads. Pictures go through the node's
// cache.

#include "ui/ReloadEventCallbackClass.h"
#include "web/NodeInternet.h"

#include <memory>
#include <string>
#include <vector>

class CIPhoto;
class CIVideo;
class JsonValue;
class NodeFacebook;

struct FacebookAlbum
{
    wxString name;
    wxString albumId;
};

// Watches the sign-in pages for the login-success address and its token.
class FacebookLoadCallback : public ReloadEventCallbackClass
{
public:
    explicit FacebookLoadCallback(NodeFacebook* node) : m_node(node) {}
    void SetNode(NodeFacebook* node) { m_node = node; }

    bool OnBeforeNavigate(const wxString& url) override;
    // False (the dialog ends) once the login-success page has loaded.
    bool OnNavigated(const wxString& url) override;
    // The token of an address that begins with the login-success address
    // (from its fragment or query), while the node holds none.
    void TakeTokenFromUrl(const wxString& url);

private:
    NodeFacebook* m_node;
};

class NodeFacebook : public NodeInternet
{
public:
    NodeFacebook();
    ~NodeFacebook() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool UsesImageCache() override;

    bool Login(wxWindow* parent, bool interactive = true) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Fetched once per run; later calls only restart the names.
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    // The photos of the named album; null for an unknown name.
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    bool CreatePhotoAlbum(const wxString& name) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    // Signs in when needed and, unless the account grants uploads already,
    // shows the login page asking for the publishing permissions once; the
    // transfer starts either way. GUI thread.
    void StartTransfer() override;
    // One photo or video of another node into the item's target album (the
    // account's own photos without one), then the stored object read back
    // into the node's list. Transfer thread.
    bool TransferItem(ContentItem* item) override;

    // The photo request; its answer, or empty when none was made.
    wxString UploadPhoto(ContentItem* item);
    // The video request; true when the service answered 200 or 201.
    bool UploadVideo(ContentItem* item, wxString* answer);
    // Whether a permission list grants "publish_stream" or "user_photos".
    static bool GrantsUploads(const wxString& permissions);

    // "<web host>/connect/login_success.html"; empty without a web host.
    wxString GetLoginSuccessUrl() const;
    // The login page's address; empty without a web host or application id.
    wxString GetLoginUrl() const;
    // The login page asking for the publishing permissions as well.
    wxString GetPermissionUrl() const;
    // Kept only while none is held; an empty text keeps none.
    void SetAccessToken(const wxString& token);
    bool HasAccessToken();
    // The album's id; false when no album has exactly that name.
    bool FindAlbumId(const wxString& name, wxString& id);

    // An item of a Graph photo (video) object, or null without an address.
    CIPhoto* MakePhotoItem(const JsonValue& photo, const wxString& albumId);
    static CIVideo* MakeVideoItem(const JsonValue& video);

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    wxString MakeLoginUrl(const char* scope) const;
    // One Graph request: with graph, path lies under the versioned Graph
    // address and gets the token; else path is a whole "next" address, taken
    // only on the Graph host. False (answer empty) on any failure.
    bool GraphRequest(const wxString& path, bool post, const std::string& postFields, bool graph, wxString& answer);
    // The photos of one album, page by page; false when its answer is broken.
    bool LoadAlbumPhotos(const wxString& albumId);
    // The "next" address of a paged answer, or empty.
    static wxString NextPage(const JsonValue& answer);

    wxString m_applicationId;
    wxString m_applicationSecret;
    std::vector<FacebookAlbum> m_albums;
    size_t m_albumIterator = 0;
    std::string m_accessToken;
};
