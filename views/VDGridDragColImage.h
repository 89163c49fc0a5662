#pragma once
// The picture that follows the pointer while a grid column is dragged: the
// skin's drag bitmap with the column's label on it, in a borderless window
// of its own that stays 10 pixels right of and below the pointer. Paints
// itself in its paint handler. GUI thread.

#include <wx/bitmap.h>
#include <wx/popupwin.h>

class VDGridDragColImage : public wxPopupWindow
{
public:
    static const int POINTER_OFFSET = 10;

    // A drag bitmap that is not valid leaves an image of the label's size.
    VDGridDragColImage(wxWindow* parent, const wxBitmap& bitmap);

    void SetLabel(const wxString& label, const wxColour& colour, const wxFont& font);
    const wxString& GetLabelText() const { return m_label; }
    // Shows the image beside the pointer's screen position.
    void MoveToPointer(const wxPoint& screenPoint);

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;
    wxString m_label;
    wxColour m_labelColour;
    wxFont m_labelFont;
};
