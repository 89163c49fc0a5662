/*
 * Sets up the shared message panel with the title "Sending Email", and on a sending-started event
 * hands it to the base class with an "Emailing to" pattern, then repaints.
 */
#include "devices/import/MailProgress.h"

#include "core/AppEvents.h"

wxIMPLEMENT_DYNAMIC_CLASS(MailProgress, MessageProgressPanel);

wxBEGIN_EVENT_TABLE(MailProgress, MessageProgressPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_MAIL_SENDING_STARTED, MailProgress::OnSendingStarted)
wxEND_EVENT_TABLE()

MailProgress::MailProgress(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxS("MailProgress"), wxS("Sending Email"));
}

void MailProgress::OnSendingStarted(wxCommandEvent& event)
{
    ShowEventMessage(wxS("Emailing to: %s"), event);
    Refresh();
}
