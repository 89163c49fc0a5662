/*
 * Builds a skinned panel with a title, a status line, a stop button beside an animation and a grid
 * of counts, then keeps it current from events a worker thread posts. Start picks the rows for a
 * run; scanning events then replace the status line and count events rewrite the visible rows. The
 * handlers take over the heap payloads and free them, while view refreshes are merged and passed
 * to the node controller. The stop button works only while a thread is attached.
 */
#include "devices/import/ImportProgress.h"

#include "core/AppEvents.h"
#include "core/NodeControllerServices.h"
#include "core/ProgressData.h"
#include "core/ThreadRegistry.h"
#include "core/ImportCounts.h"
#include "devices/import/ProgressPanelLook.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(ImportProgress, wxWindow);

wxBEGIN_EVENT_TABLE(ImportProgress, wxWindow)
    EVT_BUTTON(PROGRESS_STOP_ID, ImportProgress::OnStop)
    EVT_COMMAND(wxID_ANY, wxEVT_IMPORT_SCANNING, ImportProgress::OnScanning)
    EVT_COMMAND(wxID_ANY, wxEVT_IMPORT_COUNTS, ImportProgress::OnCounts)
    EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_CURRENT_VIEW, ImportProgress::OnRefreshView)
    EVT_SIZE(ImportProgress::OnSize)
wxEND_EVENT_TABLE()

namespace {

const int CREATED_HEIGHT = 110;
const int HEIGHT_BELOW_STOP_BUTTON = 115;

wxString FormatCount(int count)
{
    // Pads to five characters, so 42 becomes three spaces and "42"; a longer number is not cut.
    return wxString::Format(wxS("%5d"), count);
}

} // namespace

ImportProgress::ImportProgress(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(-1, CREATED_HEIGHT), 0, wxS("ImportProgress"))
{
    VDBitmapSizer* frame = CreateProgressFrame(this);
    auto* box = new wxBoxSizer(wxVERTICAL);

    m_title = CreateProgressText(this, wxS("Scanning:"));
    box->Add(m_title);
    m_status = CreateProgressText(this, wxS("  "));
    box->Add(m_status, 0, wxEXPAND | wxTOP, 5);

    box->Add(CreateStopRow(this, m_stopButton, m_animation), 0, wxTOP, 5);

    static const wxChar* const LABELS[ROW_COUNT] = {wxS("Photos Imported:"), wxS("Videos Imported:"),
                                                    wxS("Audio Imported:")};
    // Two columns with a 5 pixel gap between them; the number of rows follows from the pairs
    // AddRow puts in.
    m_grid = new wxFlexGridSizer(2, 0, 5);
    for (int row = 0; row < ROW_COUNT; ++row) {
        m_labels[row] = CreateProgressText(this, LABELS[row]);
        m_counts[row] = CreateProgressText(this, FormatCount(0));
        AddRow(static_cast<Row>(row));
    }
    box->Add(m_grid);
    box->AddStretchSpacer();

    frame->Add(box, 1, wxEXPAND | wxALL, 10);
    PushBitmapSizerHandlers(this);
}

void ImportProgress::AddRow(Row row)
{
    m_grid->Add(m_labels[row]);
    m_grid->Add(m_counts[row], 0, wxALIGN_RIGHT);
}

void ImportProgress::SetStatusText(const wxString& text)
{
    m_title->SetLabel(text);
}

void ImportProgress::Start(const ProgressData* data)
{
    for (wxTrnspStaticText* count : m_counts)
        count->SetLabel(wxString());
    if (!data)
        return;

    // Clear(false) detaches the labels without destroying them, so the same windows can be added
    // again below.
    m_grid->Clear(false);
    // Indexed by Row, so the bits must stay in enum order: photos 1, videos 2, audio 4.
    const bool shown[ROW_COUNT] = {(data->m_mediaTypes & 1) != 0, (data->m_mediaTypes & 2) != 0,
                                   (data->m_mediaTypes & 4) != 0};
    // Display order differs from the enum. A mask of 5 adds photos, then audio, and hides the
    // video pair, which stays out of the grid.
    for (Row row : {ROW_PHOTOS, ROW_AUDIO, ROW_VIDEOS}) {
        m_labels[row]->Show(shown[row]);
        m_counts[row]->Show(shown[row]);
        if (shown[row])
            AddRow(row);
    }
    // The cached best size still reflects the previous set of rows.
    InvalidateBestSize();
    Layout();
}

bool ImportProgress::Show(bool show)
{
    const bool changed = wxWindow::Show(show);
    RunProgressAnimation(m_animation, show);
    return changed;
}

wxSize ImportProgress::DoGetBestSize() const
{
    // Lettering taller than the skin was drawn for gets the room its rows need.
    const wxSize rows = wxWindow::DoGetBestSize();
    // A stop button 30 high gives at least 145; rows that need 160 win over that.
    return wxSize(rows.x, std::max(rows.y, m_stopButton->GetSize().y + HEIGHT_BELOW_STOP_BUTTON));
}

void ImportProgress::OnStop(wxCommandEvent&)
{
    ThreadRegistry* registry = GetThreadRegistry();
    if (!m_thread || !registry)
        return;
    // The thread deletes itself when it ends, possibly before the node tree
    // detaches it, so it is asked only through the registry.
    if (registry->ConfirmAndStopThread(m_thread))
        m_thread = nullptr;
}

void ImportProgress::OnScanning(wxCommandEvent& event)
{
    std::unique_ptr<wxString> folder(static_cast<wxString*>(event.GetClientData()));
    if (!folder)
        return;
    m_status->Freeze();
    m_status->SetLabel(*folder);
    m_status->Thaw();
}

void ImportProgress::OnCounts(wxCommandEvent& event)
{
    // Owns the payload on every return path. The event is not skipped, so no parent window's
    // handler receives the same pointer after it is freed.
    std::unique_ptr<ImportCounts> counts(static_cast<ImportCounts*>(event.GetClientData()));
    if (!counts)
        return;
    const int totals[ROW_COUNT] = {counts->m_photos, counts->m_videos, counts->m_songs};
    for (int row = 0; row < ROW_COUNT; ++row) {
        // IsShown looks at the label's own flag, not its parents', so counts keep advancing while
        // the whole panel is hidden.
        if (m_counts[row]->IsShown())
            m_counts[row]->SetLabel(FormatCount(totals[row]));
    }
    Refresh();
}

void ImportProgress::OnRefreshView(wxCommandEvent&)
{
    // The refreshes that pile up while the window is busy run once, after
    // the events queued before them: a fast import posts more than a large
    // view can take, and the window would neither paint nor hear an end
    // request meanwhile.
    if (m_refreshQueued)
        return;
    // Set before queuing and cleared before the refresh runs, so five waiting events cause one
    // refresh, yet an event handled during that refresh can queue another.
    m_refreshQueued = true;
    CallAfter([this] {
        m_refreshQueued = false;
        if (NodeControllerServices* controller = GetNodeControllerServices())
            controller->RefreshCurrentView(0, nullptr);
    });
}

void ImportProgress::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}
