#pragma once
// A Kodak Gallery account: its albums and their photos, albums made and
// removed, photos uploaded into them. Kind bit 0x1000 besides the web bit;
// not ready until signed in with the user id and password of the sign-in
// dialog ("Kodak Gallery Login", saved logins in group "/Kodak Gallery").
// After the album list, ScanKodakThread fetches the photos of every album on
// a thread of its own. Photos are listed by the service's photo id; their
// pictures are asked for by id.
//
// The album records are guarded by the node's request lock: the scan reads
// them while uploads and album commands change them.

#include "devices/disk/ScanThreadSlot.h"
#include "web/NodePartnerSite.h"
#include "web/ScanWebThread.h"

#include <vector>

class NodeKodakGallery;

struct KodakAlbum
{
    wxString collectionId;
    wxString title;
    int photoCount = 0;
};

// Fetches the photos of the node's albums into the list it was given.
class ScanKodakThread : public ScanWebThread
{
public:
    ScanKodakThread(NodeKodakGallery* node, ContentList* list);

    // The photos of each album, in order, at most its count of them; stops
    // at the first unreadable answer.
    void LoadAlbumPhotos();
    // wxEVT_CONTENT_LIST_UPDATED for the node's photos, unless stopping.
    void PostListUpdated();

protected:
    ExitCode Entry() override;

private:
    NodeKodakGallery* m_node;
    ContentList* m_list;
};

class NodeKodakGallery : public NodePartnerSite
{
public:
    NodeKodakGallery();
    // Stops a running scan first.
    ~NodeKodakGallery() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    // A photo id is first turned into its picture's address.
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override;
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    // A record is appended only when the service made the album.
    bool CreatePhotoAlbum(const wxString& name) override;
    bool DeletePhotoAlbum(const wxString& name) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // The number of albums: 0 when unreadable, -1 when empty.
    int GetAlbumCount();
    // The album list, once per node; creates "My Photos" when missing.
    bool LoadAlbumList();
    // Starts the photo scan after the album list.
    bool LoadAlbumsAndPhotos(wxEvtHandler* sink, ContentList** list) override;
    wxString GetPhotoUrl(const wxString& photoId) override;
    // Whether a photo path is a photo id: an optional sign and digits only
    // (an empty path and a lone sign count).
    static bool IsPhotoId(const wxString& path);
    // The MIME type of a thumbnail address: ".jpeg" is "image/jpeg", an
    // extension of one to three characters the system's type, else
    // "image/jpeg".
    static wxString GetThumbnailMimeType(const wxString& thumbUrl);

    // A copy of the album records.
    std::vector<KodakAlbum> GetAlbums();
    bool IsScanning();
    // The photos request of an album, for the scan.
    std::string BuildPhotosRequest(const KodakAlbum& album);

protected:
    std::string GetUploadSession() override;
    std::string GetUploadType(ContentItem* item) override;
    void ChooseUploadAlbum(ContentItem* item, std::string& collectionId) override;
    void OnPhotoUploaded(ContentItem* item) override;

    std::vector<wxString> GetRequiredSettings() const override;

private:
    friend class ScanKodakThread;

    std::vector<KodakAlbum> m_albums;
    std::string m_sessionId;
    std::string m_userId;
    std::string m_password;
    size_t m_albumCursor = 0;
    bool m_albumsLoaded = false;
    ScanThreadSlot m_scan;
};
