#pragma once
// What the renderer reads of one movie item, worked out once per call: the
// file that feeds it and its media times. A text slide out of date gets its
// picture file written when its file is asked for.

#include <wx/datetime.h>
#include <wx/string.h>

class CIPhoto;
class CIVideo;
class MMCIPhoto;
class MMCIText;
class MMCIVideo;
class MMContentItemBase;

class MMRenderItem
{
public:
    explicit MMRenderItem(MMContentItemBase* item);

    MMContentItemBase* GetItem() const { return m_item; }
    bool IsVideo() const { return m_video != nullptr; }
    // A picture rather than a clip.
    bool IsStill() const { return m_photo || m_text; }

    // Empty for a transition.
    wxString GetSourceFile();
    // A clip's in point; 0 otherwise.
    wxTimeSpan GetMediaStart();
    // A clip's out point, a photo's or slide's duration; 0 for a transition.
    wxTimeSpan GetMediaStop();
    // A photo's or slide's duration, a clip's whole length; 0 for a transition.
    wxTimeSpan GetDuration();

private:
    MMContentItemBase* m_item;
    MMCIVideo* m_video = nullptr;
    MMCIPhoto* m_photo = nullptr;
    MMCIText* m_text = nullptr;
    CIVideo* m_libraryVideo = nullptr;
    CIPhoto* m_libraryPhoto = nullptr;
    bool m_sourceKnown = false;
    wxString m_sourceFile;
    // Not worked out yet while negative.
    wxTimeSpan m_duration = wxTimeSpan::Hours(-1);
    wxTimeSpan m_mediaStart = wxTimeSpan::Hours(-1);
    wxTimeSpan m_mediaStop = wxTimeSpan::Hours(-1);
};
