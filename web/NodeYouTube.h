#pragma once
// A YouTube account: the videos of its upload playlists. Kind bit 0x400
// besides the web bit; not ready until signed in (OAuth 2, NodeGoogle).
// ScanYouTubeThread lists them once per run; uploads use the Data API's
// resumable upload on the transfer thread. Hosts: "/ServiceURLs"
// "YouTubeApi" (listings, uploads, scopes) and "YouTubeSite" (watch pages,
// terms).

#include "devices/disk/ScanThreadSlot.h"
#include "web/NodeGoogle.h"
#include "web/ScanWebThread.h"

class CIVideo;
class ContentList;
class JsonValue;
class NodeYouTube;

// Lists the videos of the account's upload playlists.
class ScanYouTubeThread : public ScanWebThread
{
public:
    ScanYouTubeThread(NodeYouTube* node, ContentList* videos);


protected:
    ExitCode Entry() override;

private:
    void ListUploads();

    NodeYouTube* m_node;
    ContentList* m_videos;
};

class NodeYouTube : public NodeGoogle
{
public:
    NodeYouTube();
    ~NodeYouTube() override;

    bool HasPhotos() override;
    bool HasVideos() override;
    bool HasMusic() override;
    bool CanCreateAlbums() override;
    bool IsListFilling(int mediaType) override;
    // Uploads a video file of this computer.
    bool TransferItem(ContentItem* item) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    bool OpensVideosInWebBrowser() override;
    bool Login(wxWindow* parent, bool interactive = true) override;
    wxString GetUploadNotice() override;

    // The three scope addresses, blank-separated; empty without the API host.
    static wxString GetScope();
    // "<site>/watch?v=<id>"; empty for an empty id.
    static wxString GetWatchUrl(const wxString& videoId);
    // One playlist entry's video, or null without a snippet.
    static CIVideo* MakeVideoItem(const JsonValue& entry);
    // The upload's video resource (JSON).
    static wxString MakeVideoResource(ContentItem* item);

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    friend class ScanYouTubeThread;

    ScanThreadSlot m_scan;
};

// libcurl read callback; file is an open wxFile.
size_t CurlReadFromFile(char* buffer, size_t size, size_t count, void* file);
