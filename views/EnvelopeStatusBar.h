#pragma once
// The envelope's one-line skinned status bar: the active view's status
// text over a tiled background picture. The text is cut at the window edge.
// It only shows: Tab passes it by. GUI thread.

#include "ui/FontSpec.h"

#include <wx/bitmap.h>
#include <wx/window.h>

class wxDC;
class wxPaintEvent;

class EnvelopeStatusBar : public wxWindow
{
public:
    // The background is the graphics folder's picture of that name; a size
    // with both sides above 0 is taken, else the best size.
    EnvelopeStatusBar(wxWindow* parent, const wxString& graphic, int verticalMargin, int leftMargin,
                      const FontSpec& font, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxS("EnvelopeStatusBar"));

    bool AcceptsFocus() const override { return false; }

    void SetText(const wxString& text);
    // The text shown, so that window listings carry it.
    wxString GetLabel() const override { return m_text; }
    wxString GetText() const { return m_text; }
    // The paint handler's work: the tiled background, then the text.
    void DrawStatusBar(wxDC& dc) const;

protected:
    // The toolkit's, as high as the background picture when there is one.
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_background;
    int m_verticalMargin;
    int m_leftMargin;
    wxFont m_font;
    wxString m_text;
    wxColour m_textColour;

    wxDECLARE_EVENT_TABLE();
};
