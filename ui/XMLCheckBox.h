#pragma once
// The skinned check box: a native box without text and a separate clickable
// label styled from a skin container. It is a sizer, placed by its owner. A
// click on the label toggles the box as a click on the box would; hovering
// over the label repaints the box. GUI thread.

#include "ui/LabelledControl.h"

class VDCheckBox;

class CBClickEvtHandler : public LabelClickHandler
{
public:
    void Attach(VDCheckBox* box, wxTrnspStaticText* label);

protected:
    void OnLabelClick() override;

private:
    void OnEnterOrLeave(wxMouseEvent& event);

    VDCheckBox* m_box = nullptr;
};

class XMLCheckBox : public LabelledControl
{
public:
    // Position and size are not used: the owner places the sizer.
    XMLCheckBox(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                const wxString& container, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetValue(bool value);
    bool GetValue() const;
    // Box and label.
    void Enable(bool enable = true);
    void Show(bool show = true);
    void Hide() { Show(false); }
    bool IsShown() const;

    VDCheckBox* GetBox() const { return m_box; }

private:
    VDCheckBox* m_box;
    CBClickEvtHandler m_clickHandler;

    wxDECLARE_NO_COPY_CLASS(XMLCheckBox);
    wxDECLARE_CLASS(XMLCheckBox);
};
