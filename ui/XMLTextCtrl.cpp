#include "ui/XMLTextCtrl.h"

#include "ui/SkinEditFont.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(XMLTextCtrl, wxTextCtrl);

namespace {

// A font of its own makes the toolkit size a one-line field by the theme's
// entry, half as tall again as a field in the desktop's font: the skinned
// field keeps the plain field's height, grown only as far as a larger font
// needs.
void KeepPlainHeight(wxTextCtrl* field)
{
    // Measured once: the theme does not change while the program runs.
    static int plainHeight = 0;
    static int plainCharHeight = 0;
    if (plainHeight == 0) {
        auto* plain = new wxTextCtrl(field->GetParent(), wxID_ANY);
        plainHeight = plain->GetBestSize().y;
        plainCharHeight = plain->GetCharHeight();
        plain->Destroy();
    }
    field->SetMinSize(
        wxSize(field->GetMinSize().x, std::max(plainHeight, plainHeight - plainCharHeight + field->GetCharHeight())));
}

} // namespace

XMLTextCtrl::XMLTextCtrl() : m_container(wxS("Dialogs")) {}

XMLTextCtrl::XMLTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& container,
                         const wxPoint& position, const wxSize& size, long style, const wxValidator& validator,
                         const wxString& name)
    : m_container(container)
{
    Create(parent, id, value, position, size, style, validator, name);
}

bool XMLTextCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!wxTextCtrl::Create(parent, id, value, position, size, style, validator, name))
        return false;
    // A height the caller gives stands.
    if (ApplySkinEditFont(this, m_container, {wxS("EditFont")}) && !IsMultiLine() && size.y == wxDefaultCoord)
        KeepPlainHeight(this);
    return true;
}
