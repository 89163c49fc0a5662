#pragma once
// The panel under the node tree shown while e-mail is being sent.

#include "devices/import/MessageProgressPanel.h"

class MailProgress : public MessageProgressPanel
{
public:
    MailProgress() = default;
    MailProgress(wxWindow* parent, wxWindowID id);

private:
    void OnSendingStarted(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MailProgress);
    wxDECLARE_EVENT_TABLE();
};
