/*
 * Turns the burner's reports into command events for the top window. Each stage report is packed
 * in a heap record and queued with CallAfter, so the window lookup and the event handlers run on
 * the GUI thread whichever thread reported. The end of a burn takes the same queue twice, as an
 * event and then as a call to the node.
 */
#include "cd/nodes/BurnProgressListener.h"

#include "cd/nodes/BurnProgressInfo.h"
#include "cd/nodes/NodeBlankCD.h"
#include "core/AppEvents.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/window.h>

#include <memory>

namespace {

// The top window is the GUI thread's to look at; a record nobody takes is
// freed.
void PostToTopWindow(wxEventType type, BurnProgressInfo* info)
{
    std::unique_ptr<BurnProgressInfo> record(info);
    wxAppConsole* console = wxAppConsole::GetInstance();
    if (!console)
        return;
    // Ownership leaves the unique_ptr only here, so the early return above still frees the record.
    // The queued call deletes it when there is no top window; otherwise whoever handles the event
    // must.
    console->CallAfter([type, info = record.release()] {
        wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
        wxWindow* top = app ? app->GetTopWindow() : nullptr;
        if (!top) {
            delete info;
            return;
        }
        wxCommandEvent event(type, 0);
        event.SetClientData(info);
        top->GetEventHandler()->ProcessEvent(event);
    });
}

} // namespace

void BurnProgressListener::OnDevicesFound(const std::vector<CDDevice*>& devices)
{
    m_node->OnDevicesFound(devices);
}

wxString BurnProgressListener::GetStageText(int stage)
{
    switch (stage) {
    case 1:
    case 2:
        return _("Preparing:");
    case 3:
        return _("Burning:");
    case 4:
    case 5:
    case 6:
        return _("Finishing...");
    default:
        return wxString();
    }
}

void BurnProgressListener::OnBurnProgress(int stage, int value)
{
    auto* info = new BurnProgressInfo;
    info->value = value;
    info->songCount = m_node->GetSongCount();
    info->stage = GetStageText(stage);
    info->burnMode = m_node->GetBurnMode();
    PostToTopWindow(wxEVT_BURN_PROGRESS, info);
}

void BurnProgressListener::OnBurnFinished()
{
    PostToTopWindow(wxEVT_BURN_FINISHED, nullptr);
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return;
    // Queued after the finish event, so the window's handlers run before the node is told. An
    // expired or never set weak pointer skips the call.
    app->CallAfter([node = m_node, alive = m_nodeAlive] {
        if (alive.lock())
            node->OnBurnEnded();
    });
}
