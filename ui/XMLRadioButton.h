#pragma once
// The skinned radio button: a native radio button without text and a
// separate transparent label styled from a skin container. It is a sizer,
// placed by its owner; the button and the label are children of the parent
// window. A click on the label selects an unselected button as a click on
// the button would, unless the label is disabled. GUI thread.

#include <wx/event.h>
#include <wx/sizer.h>

class VDRadioButton;
class wxTrnspStaticText;

// Passes clicks on the label on to the radio button.
class ClickEvtHandler : public wxEvtHandler
{
public:
    void Attach(VDRadioButton* radio, wxTrnspStaticText* label);

private:
    void OnLeftUp(wxMouseEvent& event);

    VDRadioButton* m_radio = nullptr;
    wxTrnspStaticText* m_label = nullptr;
};

class XMLRadioButton : public wxBoxSizer
{
public:
    // Position and size are not used: the owner places the sizer. The style
    // may hold wxRB_GROUP to start a group.
    XMLRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                   const wxString& container, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);
    XMLRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                   long style, const wxString& container);

    void SetValue(bool value);
    bool GetValue() const;
    // The radio button only; the label keeps its look.
    void Enable(bool enable = true);
    // The radio button, and the label greyed.
    void Disable();
    void SetLabel(const wxString& labelKey);
    void SetFont(const wxFont& font);

    VDRadioButton* GetRadioButton() const { return m_radio; }
    wxTrnspStaticText* GetLabel() const { return m_label; }

private:
    wxTrnspStaticText* m_label;
    VDRadioButton* m_radio;
    ClickEvtHandler m_clickHandler;

    wxDECLARE_NO_COPY_CLASS(XMLRadioButton);
    wxDECLARE_CLASS(XMLRadioButton);
};
