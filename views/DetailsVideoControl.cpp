/*
 * Shows a list of videos by handing it to a table that is created with the first list and reused
 * for later ones. List changes, finished transfers and activation lead to Refresh, which reads the
 * list again, fits the columns and renews the status text. Loaded thumbnails only need a repaint,
 * as the rows stay the same.
 */
#include "views/DetailsVideoControl.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "views/VideoDetailsTable.h"
#include "views/ViewFunctions.h"

#include <wx/intl.h>

#include <algorithm>

wxIMPLEMENT_CLASS(DetailsVideoControl, VDGridControl);

DetailsVideoControl::DetailsVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, long style, const wxString& name)
    : DetailsGridView(parent, id, position, size, style, name)
{
    AddNotifyItem(wxID_ANY, wxEVT_THUMBNAILS_LOADED, wxCommandEventHandler(DetailsVideoControl::OnThumbnailsLoaded));
    AddNotifyItem(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED,
                  wxCommandEventHandler(DetailsVideoControl::OnTransferFinished));
    // Connects the records present at this moment, so the two above have to be added first.
    Attach(this);
}

void DetailsVideoControl::SetContentList(ContentList* list)
{
    // The base calls Refresh, which returns at once while there is no table; that is the case for
    // the first list.
    ControlBase::SetContentList(list);
    if (ContentListTable* existing = GetContentTable()) {
        existing->SetContentList(list, true);
    } else {
        auto* table = new VideoDetailsTable(list);
        SetContentTable(table);
        table->SetupColumns();
        // Wide enough for the icon and for a thumbnail in the skin's frame,
        // which would otherwise be drawn over the next column. The grid
        // refuses widths below its smallest: lowered first.
        const wxBitmap& frame = GetThumbnailBackground();
        // An icon 32 wide and a frame 96 wide give 96, and the column becomes 98. Without a frame
        // the icon alone decides.
        const int pictureWidth = std::max(table->GetIconSize().GetWidth(), frame.IsOk() ? frame.GetWidth() : 0);
        if (GetColMinimalAcceptableWidth() > pictureWidth)
            SetColMinimalAcceptableWidth(pictureWidth);
        if (GetNumberCols() > 0)
            SetColSize(0, pictureWidth + 2);
    }
    UpdateStatusText();
}

void DetailsVideoControl::Refresh()
{
    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    table->SetContentList(m_contentList, true);
    FitColumnsToWidth();
    UpdateStatusText();
}

bool DetailsVideoControl::UpdateMenus()
{
    const bool result = ControlBase::UpdateMenus();
    ForceRefresh();
    UpdateStatusText();
    return result;
}

void DetailsVideoControl::ActivateRow(int row)
{
    SendRowEvent(wxEVT_CONTENT_ITEM_ACTIVATED, row);
}

void DetailsVideoControl::UpdateStatusText()
{
    // A missing list counts as 0 videos, so the status text can be built without one.
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    SetStatusText(FormatNodeStatus(m_contentList, wxString(), count, wxPLURAL("video", "videos", count)));
}

void DetailsVideoControl::OnThumbnailsLoaded(wxCommandEvent&)
{
    ForceRefresh();
}

void DetailsVideoControl::OnTransferFinished(wxCommandEvent& event)
{
    // Skips the costly reload when another node has finished its transfer.
    if (!IsOtherNodesNotice(event))
        Refresh();
}
