/*
 * Shows a content list's songs as grid rows and keeps the columns, status text and table in step
 * with it. Refresh is the centre: it hands the current list to the table, makes the table on first
 * use, and ends by fitting the columns and writing the status text. A finished transfer leads back
 * to Refresh, while loaded thumbnails lead to a repaint.
 */
#include "views/MusicDetailsControl.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "views/MusicDetailsTable.h"
#include "views/ViewFunctions.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(MusicDetailsControl, VDGridControl);

MusicDetailsControl::MusicDetailsControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, long style, const wxString& name)
    : DetailsGridView(parent, id, position, size, style, name)
{
    AddNotifyItem(wxID_ANY, wxEVT_THUMBNAILS_LOADED, wxCommandEventHandler(MusicDetailsControl::OnThumbnailsLoaded));
    AddNotifyItem(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED,
                  wxCommandEventHandler(MusicDetailsControl::OnTransferFinished));
    Attach(this);
    SetColumnsConfigurable(true);
}

void MusicDetailsControl::Refresh()
{
    ContentListTable* table = GetContentTable();
    if (!m_contentList) {
        // The grid keeps no rows of a list that may be deleted next.
        if (table)
            table->SetContentList(nullptr, true);
        return;
    }
    if (!table) {
        // The table goes to the grid before its columns are set up, because SetupColumns asks the
        // table's view for the default column width.
        table = new MusicDetailsTable(m_contentList);
        SetContentTable(table);
        table->SetupColumns();
    } else {
        const ContentList* previous = table->GetContentList();
        // Worked out before SetContentList replaces the previous list. Two lists of one node, such
        // as two album groups, keep the columns as they stand.
        const bool nodeChanged = previous && previous->GetOwner() && previous->GetOwner() != m_contentList->GetOwner();
        table->SetContentList(m_contentList, true);
        // Another node kind may have other stored columns.
        if (nodeChanged)
            table->SetupColumns();
    }
    FitColumnsToWidth();
    UpdateStatusText();
}

bool MusicDetailsControl::UpdateMenus()
{
    const bool result = ControlBase::UpdateMenus();
    // The titles follow the language.
    if (ContentListTable* table = GetContentTable())
        table->SetupColumns();
    FitColumnsToWidth();
    ForceRefresh();
    UpdateStatusText();
    return result;
}

void MusicDetailsControl::ActivateRow(int row)
{
    // Once the click is handled: a song loaded inside a double click's
    // handler leaves the program's other windows deaf to the mouse.
    CallAfter([this, row] { SendRowEvent(wxEVT_PLAY_SONG, row); });
}

void MusicDetailsControl::UpdateStatusText()
{
    wxString lead;
    if (m_contentList && !m_contentList->GetName().empty()) {
        // With prefix "Jazz" and list name "Library" the lead is "Jazz, Library - "; without a
        // prefix it is "Library - ".
        const wxString prefix = m_statusPrefix.empty() ? wxString() : m_statusPrefix + wxS(", ");
        lead = wxString::Format(wxS("%s%s - "), prefix, m_contentList->GetName());
    }
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    SetStatusText(FormatNodeStatus(m_contentList, lead, count, wxPLURAL("song", "songs", count)));
}

void MusicDetailsControl::OnThumbnailsLoaded(wxCommandEvent&)
{
    ForceRefresh();
}

void MusicDetailsControl::OnTransferFinished(wxCommandEvent& event)
{
    if (!IsOtherNodesNotice(event))
        Refresh();
}
