#pragma once
// A box sizer that lays a window's children out inside a skin bitmap frame
// and paints that frame behind them: the four edges, the four corners, an
// optional background picture and the container's "BackgroundColor". Once
// PushBitmapSizerHandlers has run, the sizer sits on its window's handler
// chain and paints in the window's paint handler (GTK sends no erase events
// to windows that paint their own background). GUI thread.

#include "ui/BitmapFrame.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/sizer.h>

class wxWindow;

class VDBitmapSizer : public wxEvtHandler, public wxBoxSizer
{
public:
    // Switches the window to painting its own background and loads the
    // frame of the container frameName.
    VDBitmapSizer(int orientation, wxWindow* window, const wxString& frameName);
    ~VDBitmapSizer() override;

    // Reads the frame from the skin again: pictures, margins, background
    // colour and the minimum size the pictures need.
    void LoadFrame();

    wxColour GetBackgroundColour() const { return m_backgroundColour; }
    wxWindow* GetWindow() const { return m_window; }

    // Heights of the LEFT, LEFTTOP and LEFTBOTTOM pictures; 0 for a missing one.
    int GetLeftHeight() const;
    int GetLeftTopHeight() const;
    int GetLeftBottomHeight() const;

    // Joins the window's handler chain (once), so that the frame paints.
    void PushHandler();
    bool IsPushed() const { return m_pushed; }

    // Paints the background and the frame into the rectangle: the colour,
    // the background picture tiled along its long side (or both ways when
    // square), then the edges and corners.
    void DrawFrame(wxDC& dc, const wxRect& rect) const;

    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;

private:
    enum BackgroundShape
    {
        BACKGROUND_NONE,
        BACKGROUND_WIDE,
        BACKGROUND_TALL,
        BACKGROUND_SQUARE
    };

    wxSize GetMarginsSize() const;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnWindowDestroy(wxWindowDestroyEvent& event);

    FrameMargins m_margins;
    wxWindow* m_window;
    wxString m_frameName;
    FrameBitmaps m_pieces;
    wxBitmap m_background;
    wxColour m_backgroundColour;
    BackgroundShape m_backgroundShape = BACKGROUND_NONE;
    bool m_pushed = false;

    wxDECLARE_NO_COPY_CLASS(VDBitmapSizer);
    wxDECLARE_CLASS(VDBitmapSizer);
    wxDECLARE_EVENT_TABLE();
};

// Pushes every VDBitmapSizer in the sizer trees of the window and of all its
// descendants onto the window it decorates. Of the sizers pushed in one call,
// outer frames handle before inner ones on a shared window, so that they paint
// first. Sizers already pushed stay where they are.
void PushBitmapSizerHandlers(wxWindow* window);
