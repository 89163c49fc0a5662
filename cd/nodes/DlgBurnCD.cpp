/*
 * Shows the last confirmation before a burn and then starts it. The constructor settles whether
 * this is an audio burn before Create runs, because Create picks the message and the presence of
 * the name field by that flag. ShowAndBurn runs the modal loop, finds the blank-CD node afresh and
 * passes it the disc name.
 */
#include "cd/nodes/DlgBurnCD.h"

#include "cd/nodes/NodeBlankCD.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgBurnCD, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgBurnCD, VDDialogBase)
    EVT_BUTTON(wxID_OK, DlgBurnCD::OnBurn)
    EVT_PAINT(DlgBurnCD::OnPaint)
wxEND_EVENT_TABLE()

DlgBurnCD::DlgBurnCD(wxWindow* parent)
{
    Create(parent, wxID_ANY, _("Burn a CD"));
}

// A null node counts as a data burn, so the name field is then shown.
DlgBurnCD::DlgBurnCD(NodeBlankCD* node, wxWindow* parent)
    : m_node(node), m_audio(node && node->GetBurnMode() == BlankDiscCapacity::BURN_AUDIO)
{
    Create(parent, wxID_ANY, _("Burn a CD"));
}

DlgBurnCD::~DlgBurnCD() = default;

bool DlgBurnCD::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
{
    if (!VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    const wxString buttonBitmap = wxS("dlg_btn_bottom.png");
    // The untranslated text is the lookup key for the translation, so a change of wording here
    // must be matched in the catalogues.
    const wxString key =
        m_audio ? wxS("You are about to record media added to Blank CD project. \n\nPress button \"Burn\" to start.")
                : wxS("You are about to record media added to Blank CD project. \n\nEnter the optional CD name and "
                      "press button \"Burn\" to start.");
    const wxString message = wxGetTranslation(key);
    auto* label = new wxTrnspStaticText(this, 5105, message, message, wxDefaultPosition, wxDefaultSize, 0,
                                        wxS("staticText"));
    if (!m_audio) {
        m_discName = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                    wxDefaultValidator, wxS("text"));
    }
    auto* burn = new XMLBitmapButton(this, wxID_OK, buttonBitmap, wxS("Burn"), _("Burn"), wxS("Dialogs"));
    auto* cancel = new XMLBitmapButton(this, wxID_CANCEL, buttonBitmap, wxS("Cancel"), _("Cancel"), wxS("Dialogs"));

    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    inner->Add(label, 0, wxTOP | wxBOTTOM, 10);
    // The field exists only for a data burn; an audio dialog has just the label here.
    if (m_discName)
        inner->Add(m_discName, 0, wxEXPAND | wxBOTTOM, 10);
    frame->Add(inner, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(100, 0);
    row->Add(burn, 0, wxRIGHT, 5);
    row->Add(cancel, 0, wxRIGHT, 5);
    frame->Add(0, 20, 1, wxEXPAND);
    frame->Add(row, 0, wxALIGN_RIGHT | wxTOP, 5);

    SetSizer(frame);
    frame->SetSizeHints(this);
    Centre(wxBOTH);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
    return true;
}

// Skipping passes the click on to the base dialog's own handling. ShowAndBurn needs the modal loop
// to end with wxID_OK.
void DlgBurnCD::OnBurn(wxCommandEvent& event)
{
    event.Skip();
}

void DlgBurnCD::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

bool DlgBurnCD::ShowAndBurn()
{
    if (ShowModal() != wxID_OK)
        return false;
    NodeRegistry* registry = GetNodeRegistry();
    if (!registry)
        return false;
    // The node given to the constructor is replaced, not reused: it may have been destroyed while
    // the dialog was open. The cast also turns a failed lookup into null.
    m_node = dynamic_cast<NodeBlankCD*>(registry->FindNodeByKind(ZoltNode::KIND_BLANK_CD));
    if (!m_node) {
        ShowMessageBox(wxS("There is no blank CD in the drive."), wxS("Message"), wxOK);
        return false;
    }
    // An audio burn, or a dialog without the field, passes an empty name. The result is the node's
    // own answer on whether the burn started.
    return m_node->Burn(m_audio || !m_discName ? wxString() : m_discName->GetValue());
}
