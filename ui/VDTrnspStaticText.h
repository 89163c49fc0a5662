#pragma once
// A label the program paints itself with its own font, colours and enabled
// look, keeping the untranslated text beside the shown translation so that a
// language change can translate it again. GTK windows cannot show their
// parent through them, so the label fills its area with the parent's
// background colour, then draws the optional background picture and the text.
// Disabling it changes only its look and makes it swallow mouse input; the
// window itself stays enabled. GUI thread.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/generic/stattextg.h>

// Style bits of the label besides the toolkit's wxST_NO_AUTORESIZE and
// alignment bits: long labels of a fixed-size label are shortened with "..."
// in the middle (before the last path separator when there is one) or at the
// end.
enum
{
    VDST_DOTS_MIDDLE = 0x0002,
    VDST_DOTS_END = 0x0004
};

// The toolkit's generic static text is the base: the native GTK label has no
// window of its own to paint.
class VDTrnspStaticText : public wxGenericStaticText
{
public:
    VDTrnspStaticText() = default;
    VDTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = wxASCII_STR(wxStaticTextNameStr));

    // Creates the window with the text, sets the default font (bold 8-point
    // Arial) and colour (70, 70, 70), then shows the key's translation.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = wxASCII_STR(wxStaticTextNameStr));

    // Takes the text as the key and shows its translation; without
    // wxST_NO_AUTORESIZE the client size becomes the text's extent.
    void SetLabel(const wxString& key) override;
    void Retranslate();
    const wxString& GetLabelKey() const { return m_labelKey; }
    const wxString& GetShownLabel() const { return m_label; }

    // Changes the look only; always true.
    bool Enable(bool enable = true) override;
    bool GetEnabled() const { return m_enabled; }
    wxSize GetLabelSize() const { return wxSize(m_labelWidth, m_labelHeight); }

    wxFont GetTextFont() const { return m_font; }
    void SetTextFont(const wxString& face, int pointSize, bool bold, bool italic, const wxColour& colour);
    bool SetFont(const wxFont& font) override;
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    void SetDisabledColour(const wxColour& colour) { m_disabledColour = colour; }

    // The label as shown: for a wxST_NO_AUTORESIZE label with a dots style,
    // shortened to the client width; atEnd puts the dots at the end.
    wxString EllipsizeLabel(bool atEnd) const;
    // The paint handler's work: the parent's colour, the background picture,
    // then the text aligned by the style.
    void PaintLabel(wxDC& dc);

    // Drawn at the top left before the text when valid.
    wxBitmap m_backgroundBitmap;
    // Also give the translated label to the window's own label; owners that
    // draw over a background picture turn this off.
    bool m_nativeLabel = true;

private:
    void SetWindowLabel(const wxString& text);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    bool m_enabled = true;
    wxString m_labelKey;
    wxString m_label;
    int m_labelWidth = 0;
    int m_labelHeight = 0;
    wxString m_fontFace;
    int m_fontSize = 8;
    wxColour m_textColour;
    wxColour m_disabledColour{245, 245, 245};
    bool m_bold = true;
    bool m_italic = false;
    wxFont m_font;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDTrnspStaticText);
    wxDECLARE_EVENT_TABLE();
};
