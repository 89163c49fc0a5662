#pragma once
// A TinyPic account. Kind bit 0x2000 besides the web bit; not ready until
// signed in with an e-mail address and password ("TinyPic Login", saved
// logins in group "/TinyPic") through the API's "userauth" action at
// "/ServiceURLs" "TinyPicApi" (the address of its "api.php"), signed with
// "/APIKeys" "TinyPicApiKey" and "TinyPicSecret". It lists nothing: its
// photos are those it uploaded, through the partner upload (NodePartnerSite)
// with the user key as session. No albums of its own.

#include "web/NodePartnerSite.h"

class NodeTinyPic : public NodePartnerSite
{
public:
    NodeTinyPic();
    ~NodeTinyPic() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    // The photos uploaded so far; nothing is fetched.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    // True, and nothing is done.
    bool CreatePhotoAlbum(const wxString& name) override;
    bool DeletePhotoAlbum(const wxString& name) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // MD5 of the action, the API key and the secret, in lower-case hex.
    std::string MakeSignature(const std::string& action);
    // A POST of url (parameters in its query) on handle (m_curl when null):
    // true when the answer is XML; appended to response.
    bool SendApiRequest(const std::string& url, wxString& response, CURL* handle = nullptr);
    // The loading notices only: the service lists no photos.
    bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list) override;
    // No address is known for a photo id.
    wxString GetPhotoUrl(const wxString& photoId) override;

protected:
    std::string GetUploadSession() override;
    std::string GetUploadType(ContentItem* item) override;
    void ChooseUploadAlbum(ContentItem* item, std::string& collectionId) override;

    std::vector<wxString> GetRequiredSettings() const override;

private:
    std::string m_apiKey;
    std::string m_apiSecret;
    std::string m_userKey;
};
