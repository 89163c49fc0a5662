/*
 * Creates a label and then styles it from a skin container in the controls document. Create runs
 * the base creation first, then sets the colour, the font and finally the label, each step
 * building on the one before. The font lookup is a free function, so other code can read the same
 * style without a label.
 */
#include "ui/wxTrnspStaticText.h"

#include "ui/ControlsDocument.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxTrnspStaticText, VDTrnspStaticText);

namespace {

const wxChar* const DEFAULT_CONTAINER = wxS("Dialogs");

} // namespace

wxTrnspStaticText::wxTrnspStaticText() : m_container(DEFAULT_CONTAINER) {}

wxTrnspStaticText::wxTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                                     const wxString& labelText, const wxPoint& position, const wxSize& size,
                                     long style, const wxString& name)
    : wxTrnspStaticText(parent, id, labelKey, labelText, DEFAULT_CONTAINER, position, size, style, name)
{
}

wxTrnspStaticText::wxTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                                     const wxString& labelText, const wxString& container,
                                     const wxPoint& position, const wxSize& size, long style,
                                     const wxString& name)
    : m_container(container)
{
    // Create reads m_container, which the initialiser has therefore set already.
    Create(parent, id, labelKey, labelText, position, size, style, name);
}

bool wxTrnspStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                               const wxString& labelText, const wxPoint& position, const wxSize& size, long style,
                               const wxString& name)
{
    if (!VDTrnspStaticText::Create(parent, id, labelKey, labelText, position, size, style, name))
        return false;
    // Set before the skin is applied, so that a skin font without a valid colour leaves the
    // parent's colour in place.
    SetForegroundColour(parent->GetForegroundColour());
    ApplySkinFont(m_container);
    // Sized again in the skin's font.
    SetLabel(labelKey);
    return true;
}

// Leaves m_container alone: GetContainer still names the container given at construction.
void wxTrnspStaticText::ApplySkinFont(const wxString& container)
{
    wxFont font;
    wxColour colour;
    if (!GetSkinTextFont(font, colour, container)) {
        SetTextFont(wxS("Arial"), 8, true, false, wxColour(70, 70, 70));
        return;
    }
    SetFont(font);
    if (colour.IsOk()) {
        SetForegroundColour(colour);
        SetTextColour(colour);
    }
}

bool GetSkinTextFont(wxFont& font, wxColour& colour, const wxString& container)
{
    const ControlsDocument* document = GetControlsDocument();
    FontSpec spec;
    // A missing document counts as a missing font, and on failure font and colour keep the
    // caller's values.
    if (!document || !document->GetFont(container, wxString(), spec, wxS("TextFont")))
        return false;
    font = spec.MakeFont();
    colour = spec.textColour1;
    return true;
}
