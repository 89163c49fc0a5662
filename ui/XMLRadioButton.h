#pragma once
// The skinned radio button: a native radio button without text and a
// separate clickable label styled from a skin container. It is a sizer,
// placed by its owner. A click on the label selects an unselected button as
// a click on the button would. GUI thread.

#include "ui/LabelledControl.h"

class VDRadioButton;

class ClickEvtHandler : public LabelClickHandler
{
public:
    void Attach(VDRadioButton* radio, wxTrnspStaticText* label);

protected:
    void OnLabelClick() override;

private:
    VDRadioButton* m_radio = nullptr;
};

class XMLRadioButton : public LabelledControl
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

    VDRadioButton* GetRadioButton() const { return m_radio; }

private:
    VDRadioButton* m_radio;
    ClickEvtHandler m_clickHandler;

    wxDECLARE_NO_COPY_CLASS(XMLRadioButton);
    wxDECLARE_CLASS(XMLRadioButton);
};
