#pragma once
// The side files of a video on a drive: "<base>.xml", the details the program
// knows of it (root element "Data", one child element per field), and
// "<base>.jpg", its thumbnail, both beside the video. They travel with the
// video between drives and are cheaper to read than the video itself.
//
// A user may keep files of those names for other reasons, so the pair counts
// as ours only while "<base>.xml" parses with the root "Data": only then are
// they read, replaced or deleted with the video. Any thread; one object per
// use.

#include <wx/string.h>

class CIVideo;
class wxImage;

class VideoSideFile
{
public:
    explicit VideoSideFile(const wxString& videoPath);

    const wxString& GetXmlPath() const { return m_xmlPath; }
    const wxString& GetThumbnailPath() const { return m_thumbnailPath; }

    // "<base>.xml" parses with the root "Data".
    bool IsOurs() const;
    // Fills the video's fields from a side file of ours; false (the video
    // unchanged) when there is none. Elements are found by name in any order,
    // unknown ones ignored, a repeated one's last value wins; width and height
    // become 0 when missing, other fields keep their values.
    bool Read(CIVideo& video) const;
    // The thumbnail file as an image (any type); false when missing or
    // unreadable.
    bool LoadThumbnail(wxImage& image) const;
    // Writes the details (and the held thumbnail as JPEG) each through a
    // temporary file renamed into place. Refuses, writing nothing, when
    // "<base>.xml" is a file not ours or "<base>.jpg" exists without a side
    // file of ours. True when everything was written.
    bool Write(CIVideo& video) const;
    // Removes both files when they are ours; nothing otherwise.
    void Remove() const;

private:
    wxString m_xmlPath;
    wxString m_thumbnailPath;
};
