#pragma once
// The video area of the players: holds the envelope's shared media control
// as its child while a player has it, and lays it out fitted to the area or
// at the video's natural size, centred, with scroll bars when that size is
// larger than the area. In the media's place it can show a still picture
// (the clip's thumbnail while the clip rests at its start). GUI thread.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

class wxMultiMediaCtrl;

class ScrolledVideoPlayerControl : public wxScrolledWindow
{
public:
    ScrolledVideoPlayerControl() = default;
    ScrolledVideoPlayerControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0,
                               const wxString& name = wxS("ScrolledVideoPlayerControl"));

    // A size with a side not above 0 gives the best size; black background.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxS("ScrolledVideoPlayerControl"));

    // Moves the control into the area; null forgets it without moving it.
    void SetMedia(wxMultiMediaCtrl* media);
    wxMultiMediaCtrl* GetMedia() const { return m_media; }
    bool IsFitMode() const { return m_fitMode; }

    // The control fills the area.
    void SetFitMode();
    // The control at that size, centred; 0 x 0 takes its best size.
    void SetNaturalSize(int width, int height);
    // Whether a video of that size (0 x 0: the control's best size) is wider
    // or taller than the area; true without media or without a width.
    bool ExceedsArea(int width, int height) const;
    // Lays the control out again in the current mode.
    void Relayout();
    // An image hides the media and is drawn in its place, as large as fits
    // (a copy is kept); an image that is not ok shows the media again.
    void ShowStill(const wxImage& image);
    const wxImage& GetStill() const { return m_still; }

private:
    void Centre();
    void UpdateScrollBars();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxMultiMediaCtrl* m_media = nullptr;
    wxImage m_still;
    // The still as last drawn, scaled once for the size it was drawn at.
    wxBitmap m_fitted;
    bool m_fitMode = true;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ScrolledVideoPlayerControl);
    wxDECLARE_EVENT_TABLE();
};
