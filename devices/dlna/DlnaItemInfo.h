#pragma once
// What a server says about one photo, video or song, gathered from the
// property and resource callbacks of DlnaBrowseMetadata before it goes into
// the item. Each record's OnProperty and OnResource take one callback each;
// the static adapters fit DlnaPropertyCallback and DlnaResourceCallback with
// the record as context.

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// Seconds of "hours:minutes:seconds.fraction"; a field that is no number
// counts as 0.
int ParseDlnaDuration(const wxString& text);

struct DlnaPhotoInfo
{
    // What ChooseResources makes of the resources reported.
    int size = 0;
    wxString mimeType;
    // Set by the first of "pv:modificationTime" and "dc:date" reported; a
    // date before 1800 is a server's way of saying it has none.
    wxDateTime date;
    wxString title;
    wxString fullUrl;
    wxString thumbnailUrl;
    int thumbnailWidth = -1;
    int thumbnailHeight = -1;
    int fullWidth = -1;
    int fullHeight = -1;

    // One resource as reported; its sizes -1 while unknown.
    struct Rendition
    {
        wxString url;
        wxString protocolInfo;
        int size = -1;
        int width = -1;
        int height = -1;
    };
    std::vector<Rendition> resources;
    wxString albumArtUri;

    void OnProperty(const wxString& name, const wxString& value);
    // Resources are told apart by their URLs, in the order reported.
    void OnResource(const wxString& url, const wxString& name, const wxString& value);
    // The full-size picture: the first resource that is no thumbnail when
    // it reports no resolution (the server's original, its size unknown),
    // else of those that report one the first that no later one is wider
    // and higher than. The thumbnail, of those that report a resolution (a
    // thumbnail of the DLNA profiles, JPEG_TN or PNG_TN, counting as
    // 160x160): the first, replaced by one narrower and lower than it, or
    // by one under 400 wide while it is under 160; the album art rather
    // than the full-size picture itself; else the full-size picture. Size
    // and MIME type are the full-size picture's.
    void ChooseResources();

    static void Property(const char* name, const char* value, void* info);
    static void Resource(int32_t index, const char* url, const char* name, const char* value, void* info);
};

// Which resource's attributes a song or clip takes: those of the resource it
// plays (by URL), else those of the first one reported; a server may offer
// an original and copies made for other players.
class DlnaPlayedResource
{
public:
    enum Answer
    {
        SKIP,
        TAKE,
        // The played one after the first: what the first gave is dropped.
        TAKE_ANEW
    };

    void SetPlayedUrl(const wxString& url) { m_played = url; }
    Answer Check(const wxString& url);

private:
    wxString m_played;
    wxString m_first;
    bool m_onPlayed = false;
    bool m_tookOther = false;
};

struct DlnaVideoInfo
{
    int size = 0;
    int duration = 0;
    wxString mimeType;
    // As the server gave it.
    wxString date;
    wxString title;
    wxString genre;
    wxString description;
    wxString director;
    wxString albumArtUri;
    DlnaPlayedResource played;

    void OnProperty(const wxString& name, const wxString& value);
    void OnResource(const wxString& url, const wxString& name, const wxString& value);

    static void Property(const char* name, const char* value, void* info);
    static void Resource(int32_t index, const char* url, const char* name, const char* value, void* info);
};

struct DlnaSongInfo
{
    bool musicTrack = false;
    wxString album;
    wxString artist;
    wxString genre;
    wxString duration;
    wxString size;
    wxString title;
    wxString track;
    wxString mimeType;
    wxString annotation;
    DlnaPlayedResource played;

    void OnProperty(const wxString& name, const wxString& value);
    void OnResource(const wxString& url, const wxString& name, const wxString& value);

    static void Property(const char* name, const char* value, void* info);
    static void Resource(int32_t index, const char* url, const char* name, const char* value, void* info);
};
