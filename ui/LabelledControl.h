#pragma once
// The shared part of the skinned check box and radio button: a sizer holding
// a native control without text and, beside it, a separate transparent label
// styled from a skin container, whose clicks act on the control. The control
// and the label are children of the parent window. GUI thread.

#include <wx/event.h>
#include <wx/sizer.h>

class wxTrnspStaticText;

// Passes left clicks on an enabled label to OnLabelClick. Bound, not
// pushed, so that the label and the handler may go in either order.
class LabelClickHandler : public wxEvtHandler
{
public:
    void Attach(wxTrnspStaticText* label);

protected:
    virtual void OnLabelClick() = 0;
    bool IsLabelEnabled() const;

    wxTrnspStaticText* m_label = nullptr;

private:
    void OnLeftUp(wxMouseEvent& event);
};

class LabelledControl : public wxBoxSizer
{
public:
    void SetLabel(const wxString& labelKey);
    void SetFont(const wxFont& font);
    wxTrnspStaticText* GetLabel() const { return m_label; }

protected:
    LabelledControl() : wxBoxSizer(wxHORIZONTAL) {}

    // Adds the control, and after it the label, styled from the container,
    // with a left border of labelBorder pixels.
    void AddControlAndLabel(wxWindow* control, const wxString& labelKey, const wxString& labelText,
                            const wxString& container, int labelBorder);

    wxTrnspStaticText* m_label = nullptr;
};
