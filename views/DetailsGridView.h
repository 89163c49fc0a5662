#pragma once
// What the details views (photos, videos, songs) share: a content grid that
// is also a view. Delete only asks the envelope (command 6141), which
// confirms and deletes; a right click on a row shows the view's "Context"
// menu; an activated row goes to the envelope at once. The columns follow
// the width of the cell area. GUI thread.

#include "views/ControlBase.h"
#include "views/VDGridControl.h"

class DetailsGridView : public VDGridControl, public ControlBase
{
public:
    enum
    {
        ID_DELETE = 6141
    };

    DetailsGridView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                    const wxString& name);

    wxSize GetDefaultSize() override { return wxSize(0, 0); }
    // Posts the delete command to the envelope; true.
    bool DeleteSelectedRows() override;
    void OnCellRightClick(wxGridEvent& event) override;

protected:
    wxSize DoGetBestSize() const override { return wxSize(0, 0); }
    // Processes an event of the type for the row at once in the envelope
    // (the int is the row); nothing for the header (row -1).
    void SendRowEvent(wxEventType type, int row);
    // Whether a node's transfer-finished notice is about a node other than
    // the owner of the view's list.
    bool IsOtherNodesNotice(const wxCommandEvent& event) const;

private:
    void OnCellAreaSize(wxSizeEvent& event);
};
