#include "phototools/email/AdvancedSettingsPanel.h"

#include "phototools/email/EmailPhotoWizard.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(AdvancedSettingsPanel, wxPanel)
    EVT_BUTTON(AdvancedSettingsPanel::ID_BACK, AdvancedSettingsPanel::OnBack)
wxEND_EVENT_TABLE()

AdvancedSettingsPanel::AdvancedSettingsPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard)
{
    CreateControls();
}

void AdvancedSettingsPanel::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Add new email provider (advanced)"),
                                    _("Add new email provider (advanced)"), wxS("DialogsTitle"));
    outer->Add(m_title, 0, wxLEFT, 20);
    outer->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), wxS("Dialogs"));
    m_save = new XMLBitmapButton(this, ID_SAVE, wxS("wiz_btn_bottom.png"), wxS("Save"), _("Save"), wxS("Dialogs"));
    buttons->Add(m_back, 0, wxRIGHT, 18);
    buttons->Add(m_save, 0, wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

void AdvancedSettingsPanel::Retranslate()
{
    Layout();
}

void AdvancedSettingsPanel::OnBack(wxCommandEvent&)
{
    m_wizard->SetPage(m_wizard->GetPreviousPageState());
}
