/*
 * Builds the panel that follows a batch rip and turns the rip's counts into one slider position
 * and two counters. Create makes the widgets and has to succeed before Show or SetProgress, which
 * need its counters. Counts come in with wxEVT_RIP_PROGRESS: OnRipProgress passes the event's
 * client data to SetProgress, which only reads the record. A click on the stop button travels the
 * other way, as an event to the top window.
 */
#include "cd/nodes/RipProgress.h"

#include "cd/nodes/VDBatchRipAudioCD.h"
#include "core/AppEvents.h"
#include "core/NodeRegistry.h"
#include "core/ZoltNode.h"
#include "devices/import/ProgressPanelLook.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(RipProgress, CDProgressPanel);

wxBEGIN_EVENT_TABLE(RipProgress, CDProgressPanel)
    EVT_BUTTON(PROGRESS_STOP_ID, RipProgress::OnStop)
    EVT_COMMAND(wxID_ANY, wxEVT_RIP_PROGRESS, RipProgress::OnRipProgress)
wxEND_EVENT_TABLE()

namespace {

const int CREATED_HEIGHT = 90;
const int HEIGHT_BELOW_STOP_BUTTON = 95;
const int ID_RIP_SLIDER = 6704;
const wxChar BLANK_COUNTER[] = wxS("     ");

// Freezing holds back repainting until the new label is in place, so that a change shows as one
// redraw.
void Relabel(wxTrnspStaticText* text, const wxString& label)
{
    text->Freeze();
    text->SetLabel(label);
    text->Thaw();
}

} // namespace

RipProgress::RipProgress(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

bool RipProgress::Create(wxWindow* parent, wxWindowID id)
{
    wxSizer* column = CreatePanel(parent, id, CREATED_HEIGHT, HEIGHT_BELOW_STOP_BUTTON, wxS("RipProgress"));
    if (!column)
        return false;

    wxTrnspStaticText* title = CreateProgressText(this, wxS("Ripping CD..."));
    wxTrnspStaticText* reading = CreateProgressText(this, wxS("Reading:"));
    wxTrnspStaticText* writing = CreateProgressText(this, wxS("Writing:"));
    m_readCounter = CreateProgressText(this, BLANK_COUNTER);
    m_writeCounter = CreateProgressText(this, BLANK_COUNTER);
    m_stopButton = CreateStopButton(this);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_stopButton);
    auto* tools = new wxBoxSizer(wxVERTICAL);
    row->Add(tools, 1, wxEXPAND);
    column->Add(title);
    column->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);

    ToolItemList items;
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->BuildToolSizer(this, items, tools, wxS("RipProgress"), wxS("Tools"));
    // The slider comes from the skin and may be missing; the panel then reports through the
    // counters alone.
    m_slider = dynamic_cast<VDSlider*>(FindToolWindow(items, ID_RIP_SLIDER));
    if (m_slider) {
        // It only shows the progress: the mouse does not move it.
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
            m_slider->Bind(type, [](wxMouseEvent&) {});
    }

    m_grid = new wxGridSizer(2, 2, 0);
    m_grid->Add(reading, 0, wxEXPAND);
    m_grid->Add(m_readCounter, 0, wxEXPAND);
    m_grid->Add(writing, 0, wxEXPAND);
    m_grid->Add(m_writeCounter, 0, wxEXPAND);
    column->Add(m_grid, 1, wxEXPAND);
    column->Add(0, 1, 1);
    Layout();
    FinishPanel();
    return true;
}

// The counters are blanked on hiding as well as on showing, so the numbers of an earlier rip do
// not reappear.
bool RipProgress::Show(bool show)
{
    m_readCounter->SetLabel(BLANK_COUNTER);
    m_writeCounter->SetLabel(BLANK_COUNTER);
    return wxWindow::Show(show);
}

wxString RipProgress::GetReadText() const
{
    return m_readCounter->GetLabel();
}

wxString RipProgress::GetWriteText() const
{
    return m_writeCounter->GetLabel();
}

void RipProgress::SetProgress(const RipProgressCounts* counts)
{
    if (!counts)
        return;
    const int ripping = counts->ripping;
    const int encoded = std::max(0, counts->encoded.load());
    const int total = counts->total;
    // Reading and writing fill one half each: with 4 tracks, 2 read and 1 written give (2 + 1) *
    // 50 / 4 = 37, while 4 and 4 give 100. A total of 0 is divided as 1.
    const int divisor = total == 0 ? 1 : total;
    if (m_slider)
        m_slider->SetValue((ripping + encoded) * 50 / divisor);
    const int read = std::min(ripping, total);
    // Nothing counts as written until a track is being read, and neither number may pass the
    // total.
    const int written = ripping > 0 ? std::min(encoded, total) : 0;
    Relabel(m_readCounter, wxString::Format(wxS("%d of %d"), read, total));
    Relabel(m_writeCounter, wxString::Format(wxS("%d of %d"), written, total));
    Layout();
    Refresh();
}

// This only asks for the stop, and only while an audio CD node is registered. The event is posted,
// so the click handler returns before it is handled.
void RipProgress::OnStop(wxCommandEvent&)
{
    NodeRegistry* registry = GetNodeRegistry();
    if (!registry || !registry->FindNodeByKind(ZoltNode::KIND_AUDIO_CD))
        return;
    wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    if (wxWindow* top = app ? app->GetTopWindow() : nullptr)
        wxPostEvent(top, wxCommandEvent(wxEVT_RIP_STOP_REQUESTED, 0));
}

void RipProgress::OnRipProgress(wxCommandEvent& event)
{
    SetProgress(static_cast<RipProgressCounts*>(event.GetClientData()));
}
