#pragma once
// A Picasa Web Albums account: its albums and their photos. Kind bit 0x200
// besides the web bit; not ready until signed in (OAuth 2, NodeGoogle, with
// the data host's "/data/" as scope). The album feed is read once per run;
// ScanPicasaThread then lists every album's photos into one photo list.
// Albums are created and photos uploaded with Atom entries on the data host
// ("/ServiceURLs/PicasaData").
//
// The album records are read by the scan and the transfer thread while the
// GUI thread may add one: they live under the node's request lock.

#include "devices/disk/ScanThreadSlot.h"
#include "web/NodeGoogle.h"
#include "web/ScanWebThread.h"

#include <vector>

class CIPhoto;
class ContentList;
class NodePicasa;
class wxXmlDocument;
class wxXmlNode;

// The service's published names, which the answers use.
namespace PicasaNamespaces {
extern const char kAtom[];
extern const char kMedia[];
extern const char kPhoto[];
extern const char kKindScheme[];
extern const char kAlbumKind[];
} // namespace PicasaNamespaces

struct PicasaAlbum
{
    wxString title;
    wxString albumId;
    wxString summary;
    wxString entryId;
    int photoCount = 0;
};

// Lists the photos of every album of the node, album by album.
class ScanPicasaThread : public ScanWebThread
{
public:
    ScanPicasaThread(NodePicasa* node, ContentList* photos);


protected:
    ExitCode Entry() override;

private:
    void ListPhotos();

    NodePicasa* m_node;
    ContentList* m_photos;
};

class NodePicasa : public NodeGoogle
{
public:
    NodePicasa();
    ~NodePicasa() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool IsListFilling(int mediaType) override;
    // Uploads a photo into its target album, or the account's default one.
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // The album feed, read once per run; later calls restart the names.
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    // The photos listed with the album of that title; null when none has it.
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    // A new public album; false for a title the account has already.
    bool CreatePhotoAlbum(const wxString& name) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // "<data host>/data/feed/api/user/default"; empty without the host.
    static wxString GetFeedBase();
    // A GET of url parsed as XML into document (when given).
    bool GetFeed(const wxString& url, wxXmlDocument* document);
    // The id of the first album with exactly that title, else empty.
    wxString FindAlbumId(const wxString& title);
    // The address an upload of item goes to: its target album's, else the
    // default album's.
    wxString GetUploadUrl(ContentItem* item);
    // POSTs the item's file to url; the answer parsed into document.
    bool UploadPhoto(ContentItem* item, wxXmlDocument* document, const wxString& url);
    void ClearAlbums();
    std::vector<PicasaAlbum> GetAlbums();

    // One photo entry of an album feed, or null without a picture address.
    static CIPhoto* MakePhotoItem(wxXmlNode* entry, const wxString& albumId);
    // The Atom entry that creates an album named name at the given time.
    static wxString MakeAlbumEntry(const wxString& name, long seconds);

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    friend class ScanPicasaThread;

    std::vector<PicasaAlbum> m_albums;
    size_t m_albumIterator = 0;
    ScanThreadSlot m_scan;
};
