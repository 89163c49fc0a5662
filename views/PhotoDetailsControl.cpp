/*
 * Shows a photo list in a grid and keeps the rows, the status text and the picture column up to
 * date. A list goes to the base first, and then SetupTable either makes the table from it or hands
 * it to the table there is. The constructor subscribes to notices about loaded thumbnails and
 * finished transfers and to the two rotate buttons, and their handlers work on the list last set.
 */
#include "views/PhotoDetailsControl.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "views/PhotoDetailsTable.h"
#include "views/ViewFunctions.h"

#include <wx/intl.h>

namespace {

// Both ids have to equal those in PhotoEnvelope.cpp, which turns its rotate menu commands into
// button events with the same id.
const int ID_ROTATE_LEFT = 6102;
const int ID_ROTATE_RIGHT = 6103;

} // namespace

wxIMPLEMENT_CLASS(PhotoDetailsControl, VDGridControl);

PhotoDetailsControl::PhotoDetailsControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, long style, const wxString& name)
    : DetailsGridView(parent, id, position, size, style, name)
{
    AddNotifyItem(wxID_ANY, wxEVT_THUMBNAILS_LOADED, wxCommandEventHandler(PhotoDetailsControl::OnThumbnailsLoaded));
    AddNotifyItem(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED,
                  wxCommandEventHandler(PhotoDetailsControl::OnTransferFinished));
    AddNotifyItem(ID_ROTATE_LEFT, wxEVT_BUTTON, wxCommandEventHandler(PhotoDetailsControl::OnRotateLeft));
    AddNotifyItem(ID_ROTATE_RIGHT, wxEVT_BUTTON, wxCommandEventHandler(PhotoDetailsControl::OnRotateRight));
    Attach(this);
}

void PhotoDetailsControl::SetContentList(ContentList* list)
{
    ControlBase::SetContentList(list);
    SetupTable();
    UpdateStatusText();
}

void PhotoDetailsControl::Refresh()
{
    if (!GetContentTable())
        return;
    UpdateStatusText();
    SetupTable();
}

bool PhotoDetailsControl::UpdateMenus()
{
    const bool result = ControlBase::UpdateMenus();
    ForceRefresh();
    UpdateStatusText();
    return result;
}

void PhotoDetailsControl::ActivateRow(int row)
{
    SendRowEvent(wxEVT_CONTENT_ITEM_ACTIVATED, row);
}

void PhotoDetailsControl::SetupTable()
{
    // Column setup and widths below run for the first list only, so later lists keep the columns
    // as they are.
    if (ContentListTable* table = GetContentTable()) {
        table->SetContentList(m_contentList, true);
        return;
    }
    auto* table = new PhotoDetailsTable(m_contentList);
    SetContentTable(table);
    table->SetupColumns();
    const wxBitmap& frame = GetThumbnailBackground();
    if (frame.IsOk() && GetNumberCols() > 0) {
        // The grid refuses widths below its smallest: lowered first.
        if (GetColMinimalAcceptableWidth() > frame.GetWidth())
            SetColMinimalAcceptableWidth(frame.GetWidth());
        // A background 120 pixels wide gives a picture column of 122.
        SetColSize(0, frame.GetWidth() + 2);
    }
    FitColumnsToWidth();
}

void PhotoDetailsControl::UpdateStatusText()
{
    // Without a list or its node there is nothing to count, and the old text stays.
    if (!m_contentList || !m_contentList->GetOwner())
        return;
    const int count = m_contentList->GetCount();
    SetStatusText(FormatNodeStatus(m_contentList, wxString(), count, wxPLURAL("photo", "photos", count)));
}

void PhotoDetailsControl::OnThumbnailsLoaded(wxCommandEvent& event)
{
    // Queued before its list went: dropped.
    const ContentList* loaded = ContentList::FindLive(event.GetClientData(), event.GetExtraLong());
    // Owners are compared, not lists, so thumbnails loaded through another list of the same node
    // repaint this grid too.
    if (!loaded || !m_contentList || loaded->GetOwner() != m_contentList->GetOwner() || GetNumberCols() < 1)
        return;
    const wxRect column(0, 0, GetColRight(GetColAt(0)), GetGridWindow()->GetClientSize().y);
    GetGridWindow()->RefreshRect(column, false);
}

void PhotoDetailsControl::OnTransferFinished(wxCommandEvent& event)
{
    // A notice about other nodes leaves the table alone.
    if (!IsOtherNodesNotice(event))
        Refresh();
}

void PhotoDetailsControl::OnRotateLeft(wxCommandEvent&)
{
    RotateSelectedPhotos(m_contentList, false, this);
    ForceRefresh();
}

void PhotoDetailsControl::OnRotateRight(wxCommandEvent&)
{
    RotateSelectedPhotos(m_contentList, true, this);
    ForceRefresh();
}
