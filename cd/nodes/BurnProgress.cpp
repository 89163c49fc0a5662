/*
 * Shows a running burn in a panel with a status line, an animation and a stop button. Progress
 * arrives as wxEVT_BURN_PROGRESS events, each bringing a heap-allocated BurnProgressInfo that
 * OnBurnProgress takes over and SetProgress turns into text. The stop button asks first, then
 * cancels through the blank-CD node found in the registry and posts wxEVT_BURN_FINISHED to the top
 * window.
 */
#include "cd/nodes/BurnProgress.h"

#include "cd/nodes/BurnProgressInfo.h"
#include "cd/nodes/NodeBlankCD.h"
#include "core/AppEvents.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "devices/import/ProgressPanelLook.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(BurnProgress, CDProgressPanel);

wxBEGIN_EVENT_TABLE(BurnProgress, CDProgressPanel)
    EVT_BUTTON(PROGRESS_STOP_ID, BurnProgress::OnStop)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_PROGRESS, BurnProgress::OnBurnProgress)
wxEND_EVENT_TABLE()

namespace {

const int CREATED_HEIGHT = 60;
const int HEIGHT_BELOW_STOP_BUTTON = 65;
const wxChar BLANK_COUNTER[] = wxS("     ");

} // namespace

BurnProgress::BurnProgress(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

// Builds the panel's children; when CreatePanel gives no sizer it returns false before any exist,
// and the panel must then not be shown or updated.
bool BurnProgress::Create(wxWindow* parent, wxWindowID id)
{
    wxSizer* column = CreatePanel(parent, id, CREATED_HEIGHT, HEIGHT_BELOW_STOP_BUTTON, wxS("BurnProgress"));
    if (!column)
        return false;

    wxTrnspStaticText* title = CreateProgressText(this, wxS("Burning CD:"));
    m_status = CreateProgressText(this, wxS("Preparing:"));
    m_leftCounter = CreateProgressText(this, BLANK_COUNTER);
    m_rightCounter = CreateProgressText(this, BLANK_COUNTER);

    column->Add(title);
    column->Add(CreateStopRow(this, m_stopButton, m_animation), 0, wxBOTTOM, 5);
    column->Add(m_status, 0, wxEXPAND);
    m_grid = new wxGridSizer(2);
    m_grid->Add(m_leftCounter, 0, wxEXPAND);
    m_grid->Add(m_rightCounter);
    column->Add(m_grid, 1, wxEXPAND);
    // An empty stretching item that takes up spare height below the counters.
    column->Add(0, 1, 1);
    FinishPanel();
    return true;
}

// Ties the animation to visibility, so it runs only while the panel is shown.
bool BurnProgress::Show(bool show)
{
    RunProgressAnimation(m_animation, show);
    return wxWindow::Show(show);
}

wxString BurnProgress::GetStatusText() const
{
    return m_status->GetLabel();
}

// Writes the stage text and a counter into the one status label; null is ignored.
void BurnProgress::SetProgress(const BurnProgressInfo* info)
{
    if (!info)
        return;
    wxString counter;
    if (info->burnMode == BlankDiscCapacity::BURN_AUDIO) {
        // The value counts from 0 and the display from 1, capped at the total: with 12 songs, 2
        // shows as 3/12 and 12 stays 12/12.
        const int shown = std::min(info->value + 1, info->songCount);
        counter = wxString::Format(wxS(" %5d/%d"), shown, info->songCount) + wxString(wxS(' '), 10);
    } else if (info->value >= 0) {
        // The percent sign is appended outside the format string, where it would need doubling. A
        // value of 42 gives "42 %".
        counter = wxString::Format(wxS(" %5d "), info->value) + wxS("%") + wxString(wxS(' '), 9);
    } else {
        // A negative value means there is nothing to count, so blanks take the counter's place.
        counter = wxString(wxS(' '), 19);
    }
    m_status->Freeze();
    m_status->SetLabel(info->stage + counter);
    m_status->Thaw();
    Layout();
    Refresh();
}

void BurnProgress::OnStop(wxCommandEvent&)
{
    NodeRegistry* registry = GetNodeRegistry();
    // Without a blank-CD node there is nothing to cancel, and the question is not even asked.
    auto* node = registry ? dynamic_cast<NodeBlankCD*>(registry->FindNodeByKind(ZoltNode::KIND_BLANK_CD)) : nullptr;
    if (!node)
        return;
    const int answer = ShowMessageBox(_("Stopping in the middle of burn could damage your CD. It is higly "
                                        "recommended to let it finish.\nDo you still want to stop?"),
                                      _("Confirm"), wxYES_NO);
    if (answer == wxNO)
        return;
    node->CancelBurn();
    wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    // The event is queued, so its handler runs only after this one has returned.
    if (wxWindow* top = app ? app->GetTopWindow() : nullptr)
        wxPostEvent(top, wxCommandEvent(wxEVT_BURN_FINISHED, 0));
}

void BurnProgress::OnBurnProgress(wxCommandEvent& event)
{
    // Takes ownership, so the info is freed here; a sender must allocate a new one for each event.
    std::unique_ptr<BurnProgressInfo> info(static_cast<BurnProgressInfo*>(event.GetClientData()));
    SetProgress(info.get());
}
