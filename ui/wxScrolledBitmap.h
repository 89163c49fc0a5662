#pragma once
// One bitmap in a scrolled window: centred when it is smaller than the
// window, scrollable pixel by pixel when it is larger. The owner learns which
// part is visible and where it is drawn, may write an edited copy of that
// part back, and may lock scrolling while it works on it. GUI thread.

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class wxDC;

class wxScrolledBitmap : public wxScrolledWindow
{
public:
    wxScrolledBitmap() = default;  // for creation by class name
    wxScrolledBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap = wxNullBitmap,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // resetPosition returns the view to the origin; otherwise it stays.
    void SetBitmap(const wxBitmap& bitmap, bool resetPosition);
    void AdjustScrollbars(bool resetPosition);
    wxSize GetBitmapSize() const;
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // The shown part of the bitmap, in bitmap coordinates.
    wxRect GetVisibleRect();
    // Where that part is drawn, in window coordinates.
    wxRect GetDisplayRect();
    // The margins that centre a bitmap smaller than the window.
    wxPoint GetMargins();
    // Draws image into the shown bitmap at the visible part's origin.
    void PutVisiblePart(const wxBitmap& image);
    // Locking keeps the view where it is now; scroll bar moves snap back.
    void SetScrollAllowed(bool allowed);

protected:
    wxSize DoGetBestSize() const override { return wxSize(320, 320); }
    // Draws over the bitmap, which lies at origin in dc; nothing here.
    virtual void DrawOverlay(wxDC& WXUNUSED(dc), const wxPoint& WXUNUSED(origin)) {}

private:
    void UpdateOffsets();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);

    wxBitmap m_bitmap;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_savedScrollX = 0;
    int m_savedScrollY = 0;
    bool m_scrollAllowed = true;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxScrolledBitmap);
    wxDECLARE_EVENT_TABLE();
};
