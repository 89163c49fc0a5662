#pragma once
// What a server says about one photo, video or song, gathered from the
// property and resource callbacks of DlnaBrowseMetadata before it goes into
// the item. Each record's OnProperty and OnResource take one callback each;
// the static adapters fit DlnaPropertyCallback and DlnaResourceCallback with
// the record as context.

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

// Seconds of "hours:minutes:seconds.fraction"; a field that is no number
// counts as 0.
int ParseDlnaDuration(const wxString& text);

struct DlnaPhotoInfo
{
    int size = 0;
    wxString mimeType;
    // Set by the first of "pv:modificationTime" and "dc:date" reported.
    wxDateTime date;
    wxString title;
    wxString fullUrl;
    wxString thumbnailUrl;
    int thumbnailWidth = -1;
    int thumbnailHeight = -1;
    int fullWidth = -1;
    int fullHeight = -1;

    void OnProperty(const wxString& name, const wxString& value);
    // A resource with a resolution becomes the thumbnail when none is chosen,
    // when it is narrower and lower than the chosen one, or when the chosen
    // one is under 160 wide and it is under 400; and the full-size picture
    // when none is chosen or it is wider and higher.
    void OnResource(const wxString& url, const wxString& name, const wxString& value);

    static void Property(const char* name, const char* value, void* info);
    static void Resource(int32_t index, const char* url, const char* name, const char* value, void* info);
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

    void OnProperty(const wxString& name, const wxString& value);
    void OnResource(const wxString& name, const wxString& value);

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

    void OnProperty(const wxString& name, const wxString& value);
    void OnResource(const wxString& name, const wxString& value);

    static void Property(const char* name, const char* value, void* info);
    static void Resource(int32_t index, const char* url, const char* name, const char* value, void* info);
};
