#pragma once
// A Flickr account: its photos and videos, photosets as albums. Kind bit 0x80
// besides the web bit; not ready until signed in (OAuth 1.0a with the keys
// "/APIKeys/FlickrApiKey" and "FlickrSecret").
//
// Every API call is a signed POST of the REST method that asks for the
// XML-RPC answer, whose payload comes entity-escaped; lists are read page by
// page. The content is listed once per run by ScanFlickrThread: each
// photoset, then the photos in no set, one detail request per photo. Hosts:
// "/ServiceURLs" "FlickrWeb" (sign-in), "FlickrApi" (REST), "FlickrUpload"
// and "FlickrStatic" (pictures; "%s" stands for the photo's farm number).
//
// The photoset records are read by the scan and the transfer thread while
// the GUI thread lists them: they live under the node's request lock.

#include "devices/disk/ScanThreadSlot.h"
#include "web/NodeOauth.h"
#include "web/ScanWebThread.h"

#include <functional>
#include <vector>

class ContentList;
class NodeFlickr;
class wxXmlDocument;
class wxXmlNode;

struct FlickrPhotoset
{
    wxString title;
    wxString id;
};

// Lists the account's photosets and the photos in none into the node's lists.
class ScanFlickrThread : public ScanWebThread
{
public:
    // mediaType: the type whose load started the scan (1 photos, 2 videos).
    ScanFlickrThread(NodeFlickr* node, int mediaType, ContentList* photos, ContentList* videos);


protected:
    ExitCode Entry() override;

private:
    void LoadContent();
    // wxEVT_CONTENT_LIST_UPDATED unless the scan was asked to stop.
    void PostContentListUpdated();
    // The photos and videos of one listed page.
    void AddPhotos(wxXmlNode* container, const wxString& albumId);

    NodeFlickr* m_node;
    int m_mediaType;
    ContentList* m_photos;
    ContentList* m_videos;
};

class NodeFlickr : public NodeOauth
{
public:
    NodeFlickr();
    ~NodeFlickr() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool SupportsPhotoAlbums() override;
    bool CanCreateAlbums() override;
    bool IsListFilling(int mediaType) override;
    // Uploads a photo or video of another node, into its target photoset
    // when it names one.
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Read once per run; later calls only restart the names.
    bool LoadPhotoAlbums() override;
    bool GetNextPhotoAlbumName(wxString& name) override;
    // The photos found in the photoset of that title; null for an empty or
    // unknown title.
    ContentList* SelectPhotoAlbum(const wxString& name) override;
    bool CreatePhotoAlbum(const wxString& name) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // One signed REST call; the answer's payload parsed into document (when
    // given). params are in wire form (values RFC 3986-encoded).
    virtual bool CallRestMethod(const std::string& method, ParameterList params, wxXmlDocument* document);
    // Calls a listing method page by page (500 a page) and hands each page's
    // container element (the first of containers found) to take; false when
    // a page fails or has none. Stops before a page once stop answers true.
    bool CallPagedMethod(const std::string& method, const ParameterList& params,
                         const std::vector<wxString>& containers, const std::function<void(wxXmlNode*)>& take,
                         const std::function<bool()>& stop = nullptr);

    // Starts the content scan unless it ran or runs.
    void StartScan(int mediaType, wxEvtHandler* sink);
    // A new photo or video item from the photo's details; null when they
    // cannot be read or name no media.
    ContentItem* LoadPhotoInfo(const wxString& photoId);
    // Gives a video its playable address and size ("Video Original").
    bool GetVideoUrl(ContentItem* item, const wxString& photoId);
    // The upload request; its answer in answer.
    bool UploadItem(ContentItem* item, wxXmlDocument* answer);
    // Adds the uploaded photo to the photoset of that title.
    bool AddPhotoToAlbum(const wxString& albumName, const wxString& photoId);
    void ClearAlbums();
    // The photoset id of a title; empty when no set has it.
    wxString FindAlbumId(const wxString& title);
    std::vector<FlickrPhotoset> GetAlbums();

    const std::string& GetUserId() const { return m_userId; }
    // For tests: the pause between the tries for a new video's address.
    void SetVideoRetryPause(int milliseconds) { m_videoRetryPause = milliseconds; }

protected:
    void ReadAccessAnswer(const wxString& answer) override;

    std::vector<wxString> GetRequiredSettings() const override;

private:
    friend class ScanFlickrThread;

    // A picture address on the farm's static host; empty without one.
    static wxString StaticImageUrl(const wxString& farm, const wxString& server, const wxString& id,
                                   const wxString& secret, const char* size);
    // Waits up to milliseconds unless the upload is stopped; false when it was.
    bool PauseUnlessStopped(int milliseconds);

    std::vector<FlickrPhotoset> m_albums;
    std::string m_userId;
    bool m_albumsLoaded = false;
    size_t m_albumIterator = 0;
    int m_videoRetryPause = 1000;
    ScanThreadSlot m_scan;
};
