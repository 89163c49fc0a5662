/*
 * Pairs each caller's item taken for editing with a clone, and carries tags from the clones back
 * on save. SetItems fills both lists; SaveTags walks the clones and looks up the source of each
 * checked one again. Both consult m_progress, whose cancelled state can end either loop early.
 * m_thread gates the rest: while it is set, SetItems does nothing, CancelLookup has something to
 * cancel and CanSave refuses in clean mode. It is cleared by OnLookupFinished, StopLookupThread or
 * Reset.
 */
#include "properties/PropertiesManagerBase.h"

#include "core/CISong.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "core/WriteFailure.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "properties/FingerprintThread.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/AppState.h"

#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/window.h>

PropertiesManagerBase::PropertiesManagerBase(wxWindow* parent, ContentList* items, ProgressCallback* progress,
                                             bool skipCleaned)
    : m_lookup(std::make_unique<RoviSongLookup>()),
      m_parent(parent), m_skipCleaned(skipCleaned), m_progress(progress), m_cancelSemaphore(new wxSemaphore(0, 0))
{
    if (AppState* state = GetAppState())
        state->AddToolWindow();
    ResetProgress();
}

PropertiesManagerBase::~PropertiesManagerBase()
{
    if (AppState* state = GetAppState())
        state->RemoveToolWindow();
    // The thread has to end before the lists and the semaphore are freed, since StartLookup handed
    // it that semaphore and it may still be using them.
    StopLookupThread();
    delete m_editedItems;
    delete m_sourceItems;
    delete m_cancelSemaphore;
}

void PropertiesManagerBase::SetLookup(std::unique_ptr<RoviSongLookup> lookup)
{
    m_lookup = std::move(lookup);
}

void PropertiesManagerBase::StopLookupThread()
{
    if (!m_thread)
        return;
    // A stop request alone would wait out an exchange the service never
    // answers.
    m_lookup->Cancel();
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(m_thread);
    m_thread = nullptr;
}

void PropertiesManagerBase::ResetProgress()
{
    if (m_progress) {
        // A cancelled flag left over from an earlier run would end the loop in SetItems before its
        // first item.
        m_progress->m_cancelled = false;
        m_progress->SetOffset(0);
    }
}

void PropertiesManagerBase::Reset()
{
    m_thread = nullptr;
    m_editedItems = nullptr;
    m_sourceItems = nullptr;
    m_panel = nullptr;
    m_modified = false;
    m_autoMode = false;
    m_cleanMode = true;
    ResetProgress();
}

void PropertiesManagerBase::Show(bool show)
{
    if (m_panel)
        m_panel->Show(show);
}

void PropertiesManagerBase::SetItems(ContentList* items, bool reloadDetails)
{
    if (m_thread || !items || items->GetCount() == 0)
        return;
    m_modified = false;
    delete m_editedItems;
    delete m_sourceItems;
    m_sourceItems = new ContentList(items->GetOwner());
    // This list only borrows the caller's items: with ownership off, deleting it leaves them
    // alive.
    m_sourceItems->SetOwnsItems(false);
    m_editedItems = new ContentList(items->GetOwner());

    auto take = [this](ContentItem* item) {
        m_sourceItems->Append(item, false);
        m_editedItems->Append(item->Clone(), false);
    };
    // Lists of a node's items need not carry their media type.
    if (items->CountSelected(items->GetItem(0)->GetMediaType()) <= 1) {
        // An index out of range falls back to the first item: with 3 items, a current of -1 or of
        // 3 gives item 0. If that item is then skipped as already cleaned, both lists stay empty
        // but are not null.
        const int current = items->GetCurrent();
        ContentItem* item = items->GetItem(current >= 0 && current < items->GetCount() ? current : 0);
        if (!item || (m_skipCleaned && item->AreTagsCleaned()))
            return;
        if (reloadDetails && item->ShouldReloadDetails())
            item->LoadDetails();
        take(item);
        return;
    }
    for (int i = 0; i < items->GetCount(); ++i) {
        // A cancel keeps the pairs taken so far, so the lists may hold only part of the selection.
        if (ProgressCallback::IsCancelled(m_progress))
            break;
        ContentItem* item = items->GetItem(i);
        if (!item->IsSelected() || (m_skipCleaned && item->AreTagsCleaned()))
            continue;
        // An item that is not editable is still taken when its tags can be saved to the node. The
        // single-item path above makes no such test.
        if (!item->IsEditable() && !item->CanSaveTagsToNode())
            continue;
        take(item);
    }
}

void PropertiesManagerBase::StartLookup()
{
    if (m_thread)
        m_thread->SetCancelSemaphore(m_cancelSemaphore);
}

bool PropertiesManagerBase::SaveTags(bool apply)
{
    if (!apply)
        return true;
    if (!m_editedItems || !m_sourceItems)
        return true;
    for (int i = 0; i < m_editedItems->GetCount(); ++i) {
        ContentItem* edited = m_editedItems->GetItem(i);
        if (!edited->IsChecked())
            continue;
        ContentItem* source = m_sourceItems->FindDuplicate(edited);
        if (!source)
            continue;
        edited->CopyTo(source);
        source->SetChecked(edited->IsChecked());
        // Tested after the copy, so the item just copied stays changed. A cancel seen on the last
        // item gives false although nothing was left to copy.
        if (ProgressCallback::IsCancelled(m_progress))
            return false;
    }
    return true;
}

wxString PropertiesManagerBase::DescribeSaveFailure(CISong& song, const WriteFailureWatch& watch)
{
    if (song.IsPlaying())
        return _("the song is currently in use");
    return watch.DescribeCause(song.GetPath());
}

bool PropertiesManagerBase::CancelLookup()
{
    // m_thread stays set here, so in clean mode CanSave keeps refusing until OnLookupFinished
    // clears it.
    if (m_thread) {
        BusyScope busy;
        m_lookup->Cancel();
        if (m_progress)
            m_progress->Cancel();
    }
    // The base's answer: nothing is written when a lookup is cancelled.
    return PropertiesManagerBase::SaveTags(false);
}

bool PropertiesManagerBase::CanSave()
{
    if (m_editedItems && m_editedItems->GetOwner() && m_editedItems->GetOwner()->IsReadOnly())
        return false;
    return !m_cleanMode || !m_thread;
}
