#pragma once
// The video envelope's table view: one row per video with its icon or
// thumbnail, title, size, type, date and path. A double click or Enter opens
// the video in the single-video view (through the envelope). GUI thread.

#include "views/DetailsGridView.h"

class DetailsVideoControl : public DetailsGridView
{
public:
    DetailsVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                        const wxString& name = wxS("DetailsVideoControl"));

    void SetContentList(ContentList* list) override;
    void Refresh() override;
    bool UpdateMenus() override;
    void ActivateRow(int row) override;

private:
    void UpdateStatusText();
    void OnThumbnailsLoaded(wxCommandEvent& event);
    void OnTransferFinished(wxCommandEvent& event);

    wxDECLARE_CLASS(DetailsVideoControl);
};
