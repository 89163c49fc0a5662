#pragma once
// The picture area of the movie preview: the owner window of the renderer's
// video, which it keeps at the area's size (fit to window) or at the movie's
// size with scroll bars (actual size), and under which it paints the item's
// picture. It reaches the renderer through its parent, an MMVideoPlayer.
// GUI thread.

#include <wx/scrolwin.h>

class MMContentItemBase;
class MMProjectRenderer;

class ScrolledMMVideoPlayerControl : public wxScrolledWindow
{
public:
    ScrolledMMVideoPlayerControl() = default;
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name);

    void FitToWindow();
    void ShowActualSize();
    bool IsFitToWindow() const { return m_fitToWindow; }
    // Where the picture is drawn, in client coordinates; empty without one.
    wxRect GetPictureRect();

    // Written by the player.
    wxSize m_videoSize;
    // Not owned; null for none.
    MMContentItemBase* m_item = nullptr;

private:
    MMProjectRenderer* GetRenderer() const;
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    bool m_fitToWindow = true;

    wxDECLARE_EVENT_TABLE();
};
