#pragma once
// The photo envelope's table view: one row per photo with its thumbnail,
// title, dimensions, size, type, date and path. The table is made for the
// first list and given every later one. Newly loaded thumbnails repaint only
// the picture column. A double click or Enter opens the photo in the single
// view (through the envelope). GUI thread.

#include "views/DetailsGridView.h"

class PhotoDetailsControl : public DetailsGridView
{
public:
    PhotoDetailsControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                        const wxString& name = wxS("PhotoDetailsControl"));

    void SetContentList(ContentList* list) override;
    void Refresh() override;
    bool UpdateMenus() override;
    void ActivateRow(int row) override;

    // Makes the table for the first list, gives it every later one.
    void SetupTable();
    void UpdateStatusText();

private:
    void OnThumbnailsLoaded(wxCommandEvent& event);
    void OnTransferFinished(wxCommandEvent& event);
    void OnRotateLeft(wxCommandEvent& event);
    void OnRotateRight(wxCommandEvent& event);

    wxDECLARE_CLASS(PhotoDetailsControl);
};
