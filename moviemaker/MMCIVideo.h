#pragma once
// A video clip of a movie: the part of the file between the in and out
// points, with its zoom, effect and sound settings.

#include "moviemaker/MMCILibraryItem.h"

#include <wx/datetime.h>

class CIVideo;

class MMCIVideo : public MMCILibraryItem
{
public:
    // Takes ownership of item; the clip runs from 0 to the video's length.
    explicit MMCIVideo(CIVideo* item);
    // A clip of a stored project: its properties, then the library video with that id.
    MMCIVideo(const wxString& properties, int uniqueItemId);

    wxString GetProperties() const override;
    // Out point minus in point, in whole seconds.
    int GetDuration() const override;

    // The library node's video with that id, else one made from its VIDEOS
    // row; then the points are brought inside the clip's length.
    void AttachLibraryItem(int id);

    void SetDefaults();
    // The library video's length in seconds, read from the file when the
    // library does not know it yet.
    int GetClipLength() const;
    int GetVolume() const { return m_volume; }
    void SetVolume(int percent) { m_volume = percent; }
    bool IsKeepOriginal() const { return m_keepOriginal; }
    void SetKeepOriginal(bool keep) { m_keepOriginal = keep; }
    wxTimeSpan GetInPoint() const { return m_inPoint; }
    void SetInPoint(const wxTimeSpan& point) { m_inPoint = point; }
    wxTimeSpan GetOutPoint() const { return m_outPoint; }
    void SetOutPoint(const wxTimeSpan& point) { m_outPoint = point; }

protected:
    void ReadProperties(const wxXmlNode& root) override;

private:
    void FitPointsToClip();

    int m_volume = 100;
    bool m_keepOriginal = true;
    wxTimeSpan m_inPoint;
    wxTimeSpan m_outPoint;
};
