#include "phototools/email/ComoposeEmailPanel.h"

#include "core/AppEvents.h"
#include "core/TextUtils.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "phototools/email/SmtpSendThread.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

// The top window hears of sends (the main frame shows them under its tree).
void TellTopWindow(const wxEventType& type, const wxString& text = wxString())
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    wxCommandEvent event(type, 0);
    event.SetString(text);
    top->GetEventHandler()->ProcessEvent(event);
}

} // namespace

wxBEGIN_EVENT_TABLE(ComoposeEmailPanel, wxPanel)
    EVT_BUTTON(ComoposeEmailPanel::ID_BACK, ComoposeEmailPanel::OnBack)
    EVT_BUTTON(ComoposeEmailPanel::ID_SEND, ComoposeEmailPanel::OnSend)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_DONE, ComoposeEmailPanel::OnResizeDone)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_PROGRESS, ComoposeEmailPanel::OnResizeProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_SMTP_SEND_DONE, ComoposeEmailPanel::OnSendDone)
wxEND_EVENT_TABLE()

ComoposeEmailPanel::ComoposeEmailPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard), m_provider(wizard->GetPreferences().provider)
{
    CreateControls();
}

ComoposeEmailPanel::~ComoposeEmailPanel()
{
    if (m_sender) {
        if (ThreadRegistry* registry = GetThreadRegistry())
            registry->StopThread(m_sender);
        m_resize.DeleteCopies();
    }
}

void ComoposeEmailPanel::CreateControls()
{
    const wxString dialogs = wxS("Dialogs");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Compose email"), _("Compose email"), wxS("DialogsTitle"));
    outer->Add(m_title, 0, wxLEFT, 20);

    auto* panel = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    outer->Add(panel, 1, wxEXPAND | wxALL, 18);
    auto* toRow = new wxBoxSizer(wxHORIZONTAL);
    toRow->Add(5, 5, 0, wxLEFT, 24);
    m_toLabel = new wxTrnspStaticText(this, 5105, wxS("To:"), _("To:"), dialogs);
    toRow->Add(m_toLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_to = new XMLTextCtrl(this, ID_TO, wxString(), dialogs);
    toRow->Add(m_to, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panel->Add(toRow, 0, wxEXPAND | wxALL, 5);
    auto* subjectRow = new wxBoxSizer(wxHORIZONTAL);
    m_subjectLabel = new wxTrnspStaticText(this, 5105, wxS("Subject:"), _("Subject:"), dialogs);
    subjectRow->Add(m_subjectLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_subject = new XMLTextCtrl(this, ID_SUBJECT, wxString(), dialogs);
    subjectRow->Add(m_subject, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panel->Add(subjectRow, 0, wxEXPAND | wxALL, 5);
    m_message = new XMLTextCtrl(this, ID_MESSAGE, wxString(), dialogs, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE);
    panel->Add(m_message, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(0, 0, 1, wxTOP, 35);
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), dialogs);
    m_send = new XMLBitmapButton(this, ID_SEND, wxS("wiz_btn_bottom.png"), wxS("Send"), _("Send"), dialogs);
    buttons->Add(m_back, 0, wxALIGN_BOTTOM | wxRIGHT, 18);
    buttons->Add(m_send, 0, wxALIGN_BOTTOM | wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

void ComoposeEmailPanel::SetProvider(const EmailProvider& provider)
{
    m_provider = provider;
    UpdateTitle();
}

void ComoposeEmailPanel::UpdateTitle()
{
    const wxString from = m_provider.login.empty() ? m_provider.smtpServer : m_provider.login;
    m_title->SetLabel(wxString::Format(_("Compose email from %s"), from));
    Layout();
}

void ComoposeEmailPanel::Retranslate()
{
    UpdateTitle();
}

void ComoposeEmailPanel::CancelResize()
{
    m_resize.Cancel();
}

void ComoposeEmailPanel::OnBack(wxCommandEvent&)
{
    m_wizard->SetPage(m_wizard->GetPreviousPageState());
}

void ComoposeEmailPanel::OnSend(wxCommandEvent&)
{
    if (m_sender || m_wizard->CheckPhotos())
        return;
    if (!IsValidEmailAddress(FirstLineOf(*m_to))) {
        ShowMessageBox(_("Email address is not valid. Please enter a valid email address and try again."),
                       _("Error!"), wxOK | wxICON_ERROR, this);
        return;
    }
    m_wizard->StartResize(m_resize, this);
}

void ComoposeEmailPanel::OnResizeDone(wxCommandEvent& event)
{
    if (!m_resize.IsCurrent(event) || !m_wizard->FinishResize(m_resize))
        return;
    const wxString to = FirstLineOf(*m_to);
    // Told at once, before the server can hear of the send.
    TellTopWindow(wxEVT_MAIL_SENDING_STARTED, to);
    m_wizard->Hide();
    m_sender = new SmtpSendThread(this, to, FirstLineOf(*m_subject), m_resize.GetFiles(), m_message->GetValue(),
                                  m_provider);
    if (!m_sender->Start()) {
        m_sender = nullptr;
        wxCommandEvent failed(wxEVT_SMTP_SEND_DONE);
        failed.SetInt(0);
        OnSendDone(failed);
    }
}

void ComoposeEmailPanel::OnResizeProgress(wxCommandEvent& event)
{
    if (m_resize.IsCurrent(event))
        m_wizard->UpdateProgress();
}

void ComoposeEmailPanel::OnSendDone(wxCommandEvent& event)
{
    m_sender = nullptr;
    TellTopWindow(wxEVT_MAIL_SENDING_FINISHED);
    m_resize.DeleteCopies();
    if (event.GetInt()) {
        ShowMessageBox(_("Email sent successfully."), _("Done"), wxOK | wxICON_INFORMATION);
        m_wizard->Close(true);
        return;
    }
    // What was typed stays for another try.
    m_wizard->Show();
    m_wizard->Raise();
    ShowMessageBox(_("Sending message failed. Check your account settings and your internet connection."),
                   _("Email Error"), wxOK | wxICON_ERROR, m_wizard);
}
