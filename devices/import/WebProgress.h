#pragma once
// The panel under the node tree shown while a web service signs in or
// loads its content. Hidden until the main frame shows it.

#include "devices/import/MessageProgressPanel.h"

class WebProgress : public MessageProgressPanel
{
public:
    WebProgress() = default;
    WebProgress(wxWindow* parent, wxWindowID id);

    bool Show(bool show = true) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnLoginStarted(wxCommandEvent& event);
    void OnLoadingStarted(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(WebProgress);
    wxDECLARE_EVENT_TABLE();
};
