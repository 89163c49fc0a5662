/*
 * Joins a native check box without text and a separate label so that they act as one control. The
 * constructor makes both and attaches the handler, which answers a click on the label by toggling
 * the box and sending the box's own event, so an owner needs to handle only that.
 */
#include "ui/XMLCheckBox.h"

#include "ui/VDCheckBox.h"
#include "ui/wxTrnspStaticText.h"

wxIMPLEMENT_CLASS(XMLCheckBox, wxBoxSizer);

namespace {

const int LABEL_BORDER = 2;

} // namespace

void CBClickEvtHandler::Attach(VDCheckBox* box, wxTrnspStaticText* label)
{
    m_box = box;
    LabelClickHandler::Attach(label);
    label->Bind(wxEVT_ENTER_WINDOW, &CBClickEvtHandler::OnEnterOrLeave, this);
    label->Bind(wxEVT_LEAVE_WINDOW, &CBClickEvtHandler::OnEnterOrLeave, this);
}

void CBClickEvtHandler::OnLabelClick()
{
    m_box->SetValue(!m_box->GetValue());
    // SetValue sends no event, so one is made here with the box's id and its new state: 1 after a
    // click that checked it.
    wxCommandEvent click(wxEVT_CHECKBOX, m_box->GetId());
    click.SetInt(m_box->GetValue() ? 1 : 0);
    click.SetEventObject(m_box);
    m_box->GetEventHandler()->ProcessEvent(click);
}

void CBClickEvtHandler::OnEnterOrLeave(wxMouseEvent& event)
{
    event.Skip();
    if (!IsLabelEnabled())
        return;
    const bool value = m_box->GetValue();
    // Flipping the value and putting it back makes the box repaint; its state ends unchanged and
    // no event goes out.
    m_box->SetValue(!value);
    m_box->SetValue(value);
}

XMLCheckBox::XMLCheckBox(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                         const wxString& container, const wxPoint&, const wxSize&, long style)
{
    m_box = new VDCheckBox(parent, id, wxString(), wxString(), wxDefaultPosition, wxDefaultSize,
                           style | wxTRANSPARENT_WINDOW);
    AddControlAndLabel(m_box, labelKey, labelText, container, LABEL_BORDER);
    m_clickHandler.Attach(m_box, m_label);
}

void XMLCheckBox::SetValue(bool value)
{
    m_box->SetValue(value);
}

bool XMLCheckBox::GetValue() const
{
    return m_box->GetValue();
}

void XMLCheckBox::Enable(bool enable)
{
    m_box->Enable(enable);
    m_label->Enable(enable);
}

void XMLCheckBox::Show(bool show)
{
    m_label->Show(show);
    m_box->Show(show);
}

bool XMLCheckBox::IsShown() const
{
    return m_box->IsShown();
}
