#pragma once
// A MySpace account: its photo albums and their photos through the REST API
// (XML answers, paged with "next"), albums made through the OpenSocial API
// and removed on the profile host, photos uploaded into albums. Kind bit
// 0x4000 besides the web bit; not ready until signed in with OAuth 1.0a
// (request token, the permission page in the sign-in browser, access token,
// then the user's id). Every request is signed by NodeOauth's signer.
//
// Hosts: "/ServiceURLs" "MySpaceApi", "MySpaceOpenSocial" and "MySpaceDomain"
// (the domain inside OpenSocial ids; album deletions go only to profile
// hosts under it). Consumer key and secret: "/APIKeys" "MySpaceConsumerKey"
// and "MySpaceSecret"; the permission page's callback "MySpaceRefreshURL".
// The album records are guarded by the node's request lock.

#include "web/NodeOauth.h"

#include <vector>

struct MySpaceAlbum
{
    wxString name;
    wxString albumId;
    int photoCount = 0;
    wxString photosUrl;
};

class NodeMySpace : public NodeOauth
{
public:
    NodeMySpace();
    ~NodeMySpace() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    bool CreatePhotoAlbum(const wxString& name) override;
    bool DeletePhotoAlbum(const wxString& name) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    bool LoadVideoAlbums() override;
    bool GetNextVideoAlbumName(wxString& name) override;
    ContentList* SelectVideoAlbum(const wxString& name) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // The albums page by page, then the photos of each album.
    bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list) override;
    // The photos of one album, page by page, into the photo list.
    bool LoadAlbumPhotos(const MySpaceAlbum& album);
    // Creates "My Photos" when no album has that name.
    void EnsureDefaultAlbum();
    // The photo's upload request; response receives the answer.
    bool UploadPhoto(ContentItem* item, wxString& response);
    // The picture and thumbnail addresses of an uploaded photo.
    bool GetPhotoUrls(const wxString& photoId, const wxString& albumId, wxString& imageUrl, wxString& thumbnailUrl);

    std::vector<MySpaceAlbum> GetAlbums();
    const std::string& GetUserId() const { return m_userId; }
    // The id of an OpenSocial answer: after its last ".", before a quote.
    static wxString ReadAnswerId(const wxString& answer);

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    // The address of a page: the URL, or "next" with its query among the
    // signed parameters.
    static void SplitNext(const wxString& next, std::string& url, ParameterList& params);
    // The id of the album named exactly name, or empty.
    wxString FindAlbumId(const wxString& name);
    // "<domain>.album.<id>"
    wxString OpenSocialAlbum(const wxString& albumId) const;
    // A signed POST whose query carries the signature and body the bytes.
    bool PostSignedBody(CURL* handle, const std::string& url, const ParameterList& params, const std::string& body,
                        const char* contentType, bool stoppable, wxString& response);

    std::string m_subdomain;
    std::string m_userId;
    std::string m_refreshUrl;
    size_t m_albumIterator = 0;
    std::vector<MySpaceAlbum> m_albums;
};
