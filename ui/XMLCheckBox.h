#pragma once
// The skinned check box: a native box without text and a separate
// transparent label styled from a skin container. It is a sizer, placed by
// its owner; the box and the label are children of the parent window. A
// click on the label toggles the box as a click on the box would, unless the
// label is disabled. GUI thread.

#include <wx/event.h>
#include <wx/sizer.h>

class VDCheckBox;
class wxTrnspStaticText;

// Passes clicks on the label on to the box; hovering repaints the box.
class CBClickEvtHandler : public wxEvtHandler
{
public:
    void Attach(VDCheckBox* box, wxTrnspStaticText* label);

private:
    void OnLeftUp(wxMouseEvent& event);
    void OnEnterOrLeave(wxMouseEvent& event);

    VDCheckBox* m_box = nullptr;
    wxTrnspStaticText* m_label = nullptr;
};

class XMLCheckBox : public wxBoxSizer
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
    void SetLabel(const wxString& labelKey);
    void SetFont(const wxFont& font);
    void Show(bool show = true);
    void Hide() { Show(false); }
    bool IsShown() const;

    VDCheckBox* GetBox() const { return m_box; }
    wxTrnspStaticText* GetLabel() const { return m_label; }

private:
    wxTrnspStaticText* m_label;
    VDCheckBox* m_box;
    CBClickEvtHandler m_clickHandler;

    wxDECLARE_NO_COPY_CLASS(XMLCheckBox);
    wxDECLARE_CLASS(XMLCheckBox);
};
