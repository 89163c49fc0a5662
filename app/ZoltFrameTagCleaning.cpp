// The main frame's tag-cleaning commands: the selected songs of the current
// list, or every song of a node, looked up for the user to review or cleaned
// without asking; and the batch lookup's reports.

#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltFrame.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "devices/import/VDAMGProgressWnd.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/PropertiesToolOpeners.h"
#include "views/EnvelopeBase.h"

#include <wx/intl.h>

namespace {

// Songs only: the commands are in the frame's menus whatever the view shows.
bool ShowsMusic(NodeController* controller)
{
    // A null controller counts as not showing music, so callers can pass GetNodeController's
    // result unchecked.
    return controller && controller->GetMediaType() == ContentItem::MEDIA_MUSIC;
}

ContentList* CurrentList()
{
    NodeController* controller = GetNodeController();
    // The envelope is asked for only when the view is a music view and exists; every other case
    // ends as a null list, which callers take as nothing to do.
    EnvelopeBase* envelope =
        ShowsMusic(controller) && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    return envelope ? envelope->GetContentList() : nullptr;
}

// False, with the message, for a node whose files cannot be written.
bool CanCleanNode(ZoltNode* node, wxWindow* parent)
{
    // A list without an owner node passes, since there is no device to be read-only.
    if (!node || !node->IsReadOnly())
        return true;
    ShowMessageBox(wxString::Format(_("Cannot clean tags from %s.\n\nCannot write to this device"),
                                    wxGetTranslation(node->GetName())),
                   _("Alert"), wxOK, parent);
    return false;
}

} // namespace

ContentList* ZoltFrame::GetTagCleaningList()
{
    ContentList* list = CurrentList();
    // Null can mean no music list or a node that cannot be written. CanCleanNode has already told
    // the user in the second case, so callers just stop.
    return list && CanCleanNode(list->GetOwner(), this) ? list : nullptr;
}

void ZoltFrame::OnCleanTagsManual(wxCommandEvent&)
{
    if (ContentList* list = GetTagCleaningList())
        RunManualTagLookup(list);
}

void ZoltFrame::OnCleanTagsAuto(wxCommandEvent&)
{
    if (ContentList* list = GetTagCleaningList())
        RunAutoTagCleaning(list);
}

void ZoltFrame::OnCleanAllTags(wxCommandEvent& event)
{
    ContentList* list = CurrentList();
    if (!list)
        return;
    // Selecting every row turns the shared lookup into one for the whole list: RunManualTagLookup
    // counts the selection to decide how to run.
    list->SetAllSelected(true);
    if (!GetTagCleaningList())
        return;
    if (event.GetId() == ID_CLEAN_ALL_TAGS_AUTO)
        RunAutoTagCleaning(list);
    else
        RunManualTagLookup(list);
}

void ZoltFrame::OnCleanNodeTags(wxCommandEvent& event)
{
    NodeController* controller = GetNodeController();
    // This takes the list the context command was opened on, which need not be the one in the
    // current view.
    ContentList* list = ShowsMusic(controller) ? controller->GetContextList() : nullptr;
    if (!list)
        return;
    ZoltNode* node = list->GetOwner();
    if (!CanCleanNode(node, this))
        return;
    // The question appears only while the node is loading, and any answer but Yes stops before the
    // selection is changed.
    if (node && node->IsLoading() &&
        ShowMessageBox(wxString::Format(_("%s is still loading Music.\n\nYou can still Clean Music tags for this "
                                          "device, but only the currently loaded list of Music will be "
                                          "cleaned.\n\nContinue?"),
                                        wxGetTranslation(node->GetName())),
                       _("Alert"), wxYES_NO, this) != wxYES)
        return;
    list->SetAllSelected(true);
    if (event.GetId() == ID_CLEAN_NODE_TAGS_AUTO) {
        RunAutoTagCleaning(list);
        return;
    }
    RunManualTagLookup(list);
    list->SetAllSelected(false);
}

bool ZoltFrame::CanStartTagLookup()
{
    // One lookup at a time: a running batch or an open result window blocks a new one. If there is
    // a window it is brought forward, so the user sees what is in the way.
    if ((m_tagManager && m_tagManager->IsLookupRunning()) || m_lookupWindow) {
        if (wxFrame* window = m_lookupWindow.get()) {
            window->Raise();
            window->SetFocus();
        }
        return false;
    }
    if (!IsInternetAvailable()) {
        ShowMessageBox(_("No internet connection!  You must be connected to the internet to use this function, "
                         "please connect and try again"),
                       _("Message"), wxOK, this);
        return false;
    }
    return true;
}

// Any earlier manager must be deleted before this call, because m_tagManager is overwritten. False
// means no song was left to look up; the new manager still exists then.
bool ZoltFrame::StartTagManager(ContentList* list, bool automatic)
{
    VDAMGProgressWnd* panel = m_nodeTree ? m_nodeTree->GetLookupProgress() : nullptr;
    // AutoClean leaves out the songs cleaned before; a review shows them all.
    m_tagManager = new MultiFingerprintManager(this, list, panel, automatic);
    m_tagManager->SetAutoMode(automatic);
    if (panel) {
        // The total is not known until SetItems has built the list, so the panel starts at 0. If 9
        // songs remain in the edited list, SetTotal later receives 9.
        panel->Start(0, wxString(_("Building song list...")).wc_str());
        m_nodeTree->ShowLookupProgress(true);
    }
    m_tagManager->SetItems(list, true);
    const ContentList* edited = m_tagManager->GetEditedItems();
    if (!edited || edited->GetCount() == 0) {
        if (m_nodeTree)
            m_nodeTree->ShowLookupProgress(false);
        return false;
    }
    if (panel) {
        panel->SetTotal(edited->GetCount());
        panel->SetOffset(0);
    }
    // The lookup starts last, once the panel has its total and offset.
    m_tagManager->StartLookup();
    return true;
}

void ZoltFrame::RunAutoTagCleaning(ContentList* list)
{
    if (!list || list->GetCount() == 0 || !CanStartTagLookup())
        return;
    if (!MusicPreferences::AskUnlessDefault(this))
        return;
    // The old manager is deleted only after the user has agreed, so declining leaves the previous
    // lookup's state as it was.
    DeleteTagManager();
    if (!StartTagManager(list, true))
        DeleteTagManager();
}

void ZoltFrame::RunManualTagLookup(ContentList* list)
{
    if (!list || list->GetCount() == 0 || !CanStartTagLookup())
        return;
    DeleteTagManager();
    const int selected = list->CountSelected(ContentItem::MEDIA_MUSIC);
    // Without a selection the current row is enough. Zero selected with a current row, or one
    // selected, opens the single-song window; two or more go to the batch manager.
    if (selected == 0 && list->GetCurrent() < 0) {
        ShowMessageBox(_("No songs are selected. Please select songs and try again."), _("Message"), wxOK, this);
        return;
    }
    if (selected <= 1) {
        m_lookupWindow = OpenSongLookup(list, this);
        return;
    }
    StartTagManager(list, false);
}

void ZoltFrame::DeleteTagManager()
{
    // The pointer is cleared because the handlers test it to tell whether a manager exists.
    // Deleting null is harmless, so this can be called at any time.
    delete m_tagManager;
    m_tagManager = nullptr;
}

void ZoltFrame::CloseLookupWindow()
{
    // Destroy on a frame defers the actual deletion, so the member is cleared at once; otherwise
    // CanStartTagLookup could still count the closing window as open.
    if (wxFrame* window = m_lookupWindow.get())
        window->Destroy();
    m_lookupWindow = nullptr;
}

void ZoltFrame::OnManualTagLookupResults(wxCommandEvent& event)
{
    // A report that arrives after the manager was deleted has no rows to show and is dropped.
    if (!m_tagManager)
        return;
    // The window is made on the first report and reused for later ones. If it cannot be opened,
    // the next report tries again.
    if (!m_lookupWindow) {
        MusicProperties* window = OpenSongLookup(m_tagManager->GetEditedItems(), this, m_tagManager);
        if (!window)
            return;
        m_lookupWindow = window;
    }
    if (VDAMGProgressWnd* panel = m_nodeTree ? m_nodeTree->GetLookupProgress() : nullptr) {
        if (panel->m_cancelled) {
            // Only the window goes here. The manager is kept until OnManualTagLookupDone sees the
            // same cancelled flag and deletes it.
            CloseLookupWindow();
            return;
        }
        panel->SetItemName(wxString(_("Building a result screen...")).wc_str());
    }
    static_cast<MusicProperties*>(m_lookupWindow.get())->ShowResults(event.GetInt());
}

void ZoltFrame::OnManualTagLookupDone(wxCommandEvent&)
{
    if (m_nodeTree)
        m_nodeTree->ShowLookupProgress(false);
    // With a window open, the window is told that the lookup ended; the manager is told directly
    // only when there is none.
    if (m_lookupWindow)
        static_cast<MusicProperties*>(m_lookupWindow.get())->OnLookupFinished();
    else if (m_tagManager)
        m_tagManager->OnLookupFinished();
    const VDAMGProgressWnd* panel = m_nodeTree ? m_nodeTree->GetLookupProgress() : nullptr;
    if (panel && panel->m_cancelled && m_tagManager) {
        // The window shows the manager's rows: it goes first.
        CloseLookupWindow();
        DeleteTagManager();
    }
}

void ZoltFrame::OnAutoTagLookupDone(wxCommandEvent&)
{
    if (m_tagManager) {
        m_tagManager->OnLookupFinished();
        m_tagManager->TellServiceProblem();
    }
    wxCommandEvent changed(wxEVT_ITEM_TAGS_CHANGED, 0);
    changed.SetInt(1);
    // AddPendingEvent queues a copy, so the change is handled after this method has returned and
    // the manager is still valid throughout it.
    GetEventHandler()->AddPendingEvent(changed);
    if (m_nodeTree)
        m_nodeTree->ShowLookupProgress(false);
    if (NodeController* controller = GetNodeController())
        controller->RefreshCurrentView(ContentItem::MEDIA_MUSIC, nullptr);
}

void ZoltFrame::OnItemTagsChanged(wxCommandEvent& event)
{
    // A change reported during a batch is ignored, because the steps below would delete the
    // manager while it is still working.
    if (m_tagManager && m_tagManager->IsLookupRunning())
        return;
    CloseLookupWindow();
    DeleteTagManager();
    SetFocus();
    NodeController* controller = GetNodeController();
    // The event is passed on only if the music envelope is the one on display.
    if (m_musicEnvelope && controller && controller->HasCurrentView() &&
        controller->GetCurrentEnvelope() == m_musicEnvelope)
        m_musicEnvelope->GetEventHandler()->AddPendingEvent(event);
}
