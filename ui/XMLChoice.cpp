/*
 * Creates the native choice from either a counted array or a wxArrayString, then styles it. Both
 * constructors store the container's name before they call ApplySkin, which reads it and needs the
 * finished control.
 */
#include "ui/XMLChoice.h"

#include "ui/SkinEditFont.h"

wxIMPLEMENT_DYNAMIC_CLASS(XMLChoice, wxChoice);

XMLChoice::XMLChoice(wxWindow* parent, wxWindowID id, const wxString& container, const wxPoint& position,
                     const wxSize& size, int count, const wxString choices[], long style,
                     const wxValidator& validator, const wxString& name)
    : wxChoice(parent, id, position, size, count, choices, style, validator, name), m_container(container)
{
    ApplySkin();
}

XMLChoice::XMLChoice(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     const wxArrayString& choices, const wxString& container, long style,
                     const wxValidator& validator, const wxString& name)
    : wxChoice(parent, id, position, size, choices, style, validator, name), m_container(container)
{
    ApplySkin();
}

void XMLChoice::ApplySkin()
{
    // The names stand in order of preference.
    ApplySkinEditFont(this, m_container, {wxS("ChoiceFont"), wxS("EditFont")});
}
