/*
 * Creates the native combo box, stores the container's name and then sets the font, in that order
 * because ApplySkinFont reads the name and works on the finished control.
 */
#include "ui/XMLCombo.h"

#include "ui/SkinEditFont.h"

XMLCombo::XMLCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& container,
                   const wxPoint& position, const wxSize& size, int count, const wxString choices[], long style,
                   const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, position, size, count, choices, style, validator, name), m_container(container)
{
    ApplySkinFont();
}

void XMLCombo::ApplySkinFont()
{
    ApplySkinEditFont(this, m_container, {wxS("ChoiceFont"), wxS("EditFont")});
}
