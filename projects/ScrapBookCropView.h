#pragma once
// The picture of the open-and-crop dialog, already scaled by the dialog's
// zoom, with a cut-out template over it that the user moves and sizes with
// the mouse. The template keeps its place in the window while the picture
// scrolls under it. SaveCropped writes the part of the shown picture under
// the template, transparent where the template is opaque. GUI thread.

#include "ui/wxScrolledBitmap.h"

#include <wx/image.h>

class ScrapBookCropView : public wxScrolledBitmap
{
public:
    // Where a press landed: edge bits, a move, or outside the template.
    enum Hit
    {
        HIT_NONE = 0,
        HIT_LEFT = 1,
        HIT_RIGHT = 2,
        HIT_TOP = 4,
        HIT_BOTTOM = 8,
        HIT_MOVE = 22,
        HIT_OUTSIDE = 50
    };
    // No template is sized below this many shown pixels.
    static const int MIN_TEMPLATE = 10;

    ScrapBookCropView() = default;  // for creation by class name
    ScrapBookCropView(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap = wxNullBitmap,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // A template file that cannot be read leaves the shown one as it was.
    bool SetTemplate(const wxString& path);
    bool HasTemplate() const { return m_templateBitmap.IsOk(); }
    // The template's place and shown size, in picture coordinates.
    wxRect GetTemplateRect() const;
    // The hit of a window point from which the centring margins are taken.
    int HitTestTemplate(const wxPoint& point);
    // False without template or picture, when the template lies wholly right
    // of or below the picture, or when the file cannot be written.
    bool SaveCropped(const wxString& path) const;

protected:
    void DrawOverlay(wxDC& dc, const wxPoint& origin) override;
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    void OnMotion(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxBitmap m_templateBitmap;
    wxImage m_templateImage;
    wxPoint m_templatePosition;
    wxPoint m_lastMouse;
    int m_dragMode = HIT_NONE;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ScrapBookCropView);
    wxDECLARE_EVENT_TABLE();
};
