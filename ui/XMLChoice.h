/*
 * Declares a native choice that remembers its skin container and takes its font while it is
 * constructed.
 */
#pragma once
// The choice styled from a skin container's "ChoiceFont", or its "EditFont"
// when it has no "ChoiceFont". GUI thread.

#include <wx/choice.h>

class XMLChoice : public wxChoice
{
public:
    // Used for creation by class name. The container stays empty and ApplySkin does not run, nor
    // does the inherited Create call it.
    XMLChoice() = default;
    XMLChoice(wxWindow* parent, wxWindowID id, const wxString& container, const wxPoint& position,
              const wxSize& size, int count, const wxString choices[], long style = 0,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxASCII_STR(wxChoiceNameStr));
    XMLChoice(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
              const wxArrayString& choices, const wxString& container, long style = 0,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxASCII_STR(wxChoiceNameStr));

    const wxString& GetContainer() const { return m_container; }

private:
    // Called at the end of the other two constructors only.
    void ApplySkin();

    wxString m_container;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(XMLChoice);
};
