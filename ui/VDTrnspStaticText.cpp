/*
 * Shows a translated text that it paints itself, over the parent's background colour and an
 * optional bitmap. SetLabel looks up the key, then either fits the window to the text or, with
 * wxST_NO_AUTORESIZE, keeps the size and leaves PaintLabel to shorten the text with dots. The key
 * is kept so that Retranslate can repeat the lookup after a language change. The font must be set
 * before SetLabel, which measures with it.
 */
#include "ui/VDTrnspStaticText.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// Characters kept free of the label before the dots, and dropped per pass.
const int DOTS_RESERVE = 6;
const int DOTS_STEP = 3;
const long ALIGNMENT_BITS = 0x0F00;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VDTrnspStaticText, wxGenericStaticText);

wxBEGIN_EVENT_TABLE(VDTrnspStaticText, wxGenericStaticText)
    EVT_PAINT(VDTrnspStaticText::OnPaint)
    EVT_MOUSE_EVENTS(VDTrnspStaticText::OnMouse)
    EVT_ERASE_BACKGROUND(VDTrnspStaticText::OnEraseBackground)
wxEND_EVENT_TABLE()

VDTrnspStaticText::VDTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                                     const wxString& labelText, const wxPoint& position, const wxSize& size,
                                     long style, const wxString& name)
{
    Create(parent, id, labelKey, labelText, position, size, style, name);
}

bool VDTrnspStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                               const wxString& labelText, const wxPoint& position, const wxSize& size, long style,
                               const wxString& name)
{
    m_labelKey = labelKey;
    m_label = labelText;
    // The generic text's own Create would bind its painting before this
    // class's, so the window is made as a plain control.
    if (!wxControl::Create(parent, id, position, size, style | wxTRANSPARENT_WINDOW, wxDefaultValidator, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetWindowLabel(labelText);
    SetTextFont(wxS("Arial"), 8, true, false, wxColour(70, 70, 70));
    // Replaces the text put into m_label above with the key's translation.
    SetLabel(labelKey);
    return true;
}

void VDTrnspStaticText::SetWindowLabel(const wxString& text)
{
    // The window's label would read "&" as a mnemonic and size itself
    // without it.
    wxGenericStaticText::SetLabel(wxControl::EscapeMnemonics(text));
}

void VDTrnspStaticText::SetLabel(const wxString& key)
{
    m_labelKey = key;
    m_label = wxGetTranslation(key);
    if (HasFlag(wxST_NO_AUTORESIZE)) {
        GetClientSize(&m_labelWidth, &m_labelHeight);
    } else {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        dc.GetMultiLineTextExtent(m_label, &m_labelWidth, &m_labelHeight);
        SetClientSize(m_labelWidth, m_labelHeight);
    }
    // The parent's area under the label is repainted too, because the window is created
    // transparent.
    if (wxWindow* parent = GetParent())
        parent->RefreshRect(wxRect(GetPosition(), wxSize(m_labelWidth, m_labelHeight)), true);
    if (m_nativeLabel)
        SetWindowLabel(m_label);
    else
        Refresh();
}

void VDTrnspStaticText::Retranslate()
{
    SetLabel(m_labelKey);
    // SetLabel passes the text to the window only when m_nativeLabel is set; here it is passed on
    // in either case.
    SetWindowLabel(m_label);
}

// Does not call the base class, so the toolkit still treats the window as enabled. Only the text
// colour and the handling of mouse events change, and the answer is true even when nothing
// changed.
bool VDTrnspStaticText::Enable(bool enable)
{
    if (m_enabled != enable) {
        m_enabled = enable;
        Refresh();
    }
    return true;
}

void VDTrnspStaticText::SetTextFont(const wxString& face, int pointSize, bool bold, bool italic,
                                    const wxColour& colour)
{
    m_fontFace = face;
    m_fontSize = pointSize;
    m_bold = bold;
    m_italic = italic;
    m_textColour = colour;
    SetFont(wxFont(pointSize, wxFONTFAMILY_SWISS, italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                   bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, face));
    SetForegroundColour(colour);
}

bool VDTrnspStaticText::SetFont(const wxFont& font)
{
    // PaintLabel draws with this copy, while measuring uses the window's font, so both must be set
    // together.
    m_font = font;
    return wxGenericStaticText::SetFont(font);
}

wxString VDTrnspStaticText::EllipsizeLabel(bool atEnd) const
{
    const bool middle = HasFlag(VDST_DOTS_MIDDLE) && !atEnd;
    if (!middle && !HasFlag(VDST_DOTS_END) && !atEnd)
        return m_label;
    int split = static_cast<int>(m_label.length());
    if (middle) {
        // A path is cut just before its last separator, which keeps the file name whole; other
        // text is cut at its middle.
        const int separator = m_label.Find(wxFileName::GetPathSeparator(), true);
        split = separator == wxNOT_FOUND ? split / 2 : separator;
    }
    const int clientWidth = GetClientSize().x;
    wxString text = m_label;
    // Each pass keeps less of the text before the split. With the split at 20 it keeps 14, 11, 8,
    // 5 and then 2 characters, followed by the dots and everything from the split on. Text exactly
    // as wide as the window is shortened too.
    for (int kept = split - DOTS_RESERVE, removed = 0; GetTextExtent(text).x >= clientWidth;
         kept -= DOTS_STEP, removed += DOTS_STEP) {
        // When cutting before the split is not enough, the whole label is cut from its end
        // instead; atEnd rules out the middle form, so this recurses only once. A cut at the end
        // that still does not fit returns its last attempt, and a label of six characters or fewer
        // comes back whole.
        if (kept <= 0)
            return middle ? EllipsizeLabel(true) : text;
        text = m_label.Left(split - removed - DOTS_RESERVE) + wxS("...") + m_label.Mid(split);
    }
    return text;
}

void VDTrnspStaticText::PaintLabel(wxDC& dc)
{
    const wxString text = HasFlag(wxST_NO_AUTORESIZE) ? EllipsizeLabel(false) : m_label;
    const wxRect client(GetClientSize());
    if (wxWindow* parent = GetParent()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(parent->GetBackgroundColour()));
        // Clears the previous text, as OnEraseBackground does nothing; it has to come before the
        // bitmap and the label.
        dc.DrawRectangle(client);
    }
    if (m_backgroundBitmap.IsOk())
        dc.DrawBitmap(m_backgroundBitmap, 0, 0, false);
    dc.SetFont(m_font);
    const wxColour& colour = m_enabled ? m_textColour : m_disabledColour;
    if (colour.IsOk())
        dc.SetTextForeground(colour);
    // The window style mixes alignment with other flags, so only the alignment bits are passed on.
    dc.DrawLabel(text, client, static_cast<int>(GetWindowStyle() & ALIGNMENT_BITS));
}

void VDTrnspStaticText::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    PaintLabel(dc);
}

void VDTrnspStaticText::OnMouse(wxMouseEvent& event)
{
    // A disabled label swallows clicks.
    if (m_enabled)
        event.Skip();
}

void VDTrnspStaticText::OnEraseBackground(wxEraseEvent&)
{
}
