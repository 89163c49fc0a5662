/*
 * Works through the items in windows from start up to end, each one prepared, looked up and
 * cleaned before the next, with a single save after the loop. The items are sorted by album first,
 * so songs of one album stand next to each other when the windows are cut. Cancelling and thread
 * deletion are tested between the slow steps, and either one also keeps the save from running.
 */
#include "properties/AutoMultiFingerprintThread.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/AppState.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>

AutoMultiFingerprintThread::AutoMultiFingerprintThread(wxWindow* sink, ContentList* items, RoviSongLookup* lookup,
                                                       ProgressCallback* progress, MultiFingerprintManager* panel,
                                                       std::vector<wxString>* batchPaths, int batchSize)
    : FingerprintThread(sink, items, progress, lookup),
      m_panel(panel), m_batchPaths(batchPaths), m_batchSize(batchSize)
{
    if (AppState* state = GetAppState())
        m_language = state->GetSearchLanguage();
}

AutoMultiFingerprintThread::ExitCode AutoMultiFingerprintThread::Entry()
{
    const int count = m_items ? m_items->GetCount() : 0;
    if (count < 1 || !m_lookup || !m_panel)
        return nullptr;
    SortItemsByAlbum();
    int start = 0;
    // The end is cut to the item count: with 25 items and a batch size of 10, a batch starting at
    // 20 ends at 25, not 30.
    int end = std::min(count, m_batchSize);
    bool ok = true;
    while (start < count) {
        if (ProgressCallback::IsCancelled(m_progress))
            break;
        if (!PrepareBatch(*m_batchPaths, count, start, end, m_batchSize))
            break;
        // Every batch starts afresh: its results count from its first song.
        ok = m_lookup->LookupSongs(*m_batchPaths, m_language, 0, m_progress, false, true);
        if (ProgressCallback::IsCancelled(m_progress) || TestDestroy())
            break;
        // A service that cannot be asked cleans nothing: nothing is saved.
        if (m_lookup->GetServiceState() != RoviClient::SERVICE_ANSWERED) {
            ok = false;
            break;
        }
        if (m_progress)
            m_progress->SetOffset(end);
        m_panel->AutoCleanBatch(start);
        start = end;
        end = std::min(start + m_batchSize, count);
    }
    // ok holds the result of the latest lookup alone, since each batch overwrites it.
    if (!TestDestroy() && ok) {
        if (m_progress)
            m_progress->SetOffset(0);
        if (!ProgressCallback::IsCancelled(m_progress))
            m_panel->SaveTags(true);
    }
    return nullptr;
}

void AutoMultiFingerprintThread::OnExit()
{
    // wxThread calls OnExit after Entry's early returns too, so the sink hears of the end even
    // when nothing was looked up. wxPostEvent queues a copy, which makes the local event enough.
    if (m_sink) {
        wxCommandEvent done(wxEVT_AUTO_TAG_LOOKUP_DONE, 0);
        wxPostEvent(m_sink, done);
    }
    LeaveRegistry();
}
