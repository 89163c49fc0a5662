#pragma once
// The players' position bar: a three-piece VDSlider whose track is drawn in a
// "played" look from its left end up to the thumb and in the ordinary look
// after it. GUI thread.

#include "ui/VDSlider.h"

class VDProgressSlider : public VDSlider
{
public:
    VDProgressSlider() = default;
    VDProgressSlider(wxWindow* parent, wxWindowID id, const wxString& leftPath, const wxString& middlePath,
                     const wxString& rightPath, const wxString& progressLeftPath,
                     const wxString& progressMiddlePath, const wxString& progressRightPath,
                     const wxString& thumbPath, int width, int minimum, int maximum,
                     const wxPoint& position = wxDefaultPosition);

    // The slider's three-piece form, then the played pieces; false at the
    // first picture that does not load (the window exists all the same).
    bool Create(wxWindow* parent, wxWindowID id, const wxString& leftPath, const wxString& middlePath,
                const wxString& rightPath, const wxString& progressLeftPath, const wxString& progressMiddlePath,
                const wxString& progressRightPath, const wxString& thumbPath, int width, int minimum, int maximum,
                const wxPoint& position = wxDefaultPosition);

    // The paint handler's work: both looks of the track, then the thumb when
    // shown.
    void DrawProgress(wxDC& dc) const;

    bool m_showThumb = true;

private:
    void OnPaint(wxPaintEvent& event);

    std::unique_ptr<wxBitmap> m_progressLeft;
    std::unique_ptr<wxBitmap> m_progressMiddle;
    std::unique_ptr<wxBitmap> m_progressRight;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDProgressSlider);
    wxDECLARE_EVENT_TABLE();
};
