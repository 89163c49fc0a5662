/*
 * Looks up the edited songs in batches on a worker thread and keeps in step with the GUI through a
 * semaphore. Each round of Entry prepares the paths, waits until the previous results are on
 * screen, asks the service and posts a results event with the number of songs done. The batch path
 * vector belongs to the panel and is refilled every round. Cancelling is checked between these
 * steps and during the wait.
 */
#include "properties/ManualMultiFingerprintThread.h"

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/AppState.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// Bounds how long a cancel can go unnoticed while the thread waits for the GUI.
constexpr unsigned long kCancelPollMs = 100;

} // namespace

ManualMultiFingerprintThread::ManualMultiFingerprintThread(wxWindow* sink, ContentList* items,
                                                           RoviSongLookup* lookup, ProgressCallback* progress,
                                                           std::vector<wxString>* batchPaths,
                                                           wxSemaphore* batchSemaphore, int batchSize)
    : FingerprintThread(sink, items, progress, lookup),
      m_batchPaths(batchPaths), m_batchSemaphore(batchSemaphore), m_batchSize(batchSize)
{
    if (AppState* state = GetAppState())
        m_language = state->GetSearchLanguage();
}

ManualMultiFingerprintThread::ExitCode ManualMultiFingerprintThread::Entry()
{
    const int count = m_items ? m_items->GetCount() : 0;
    if (count < 1 || !m_lookup)
        return nullptr;
    SortItemsByAlbum();
    int start = 0;
    int end = std::min(count, m_batchSize);
    bool first = true;
    while (start < count) {
        if (ProgressCallback::IsCancelled(m_progress) || TestDestroy())
            break;
        if (!PrepareBatch(*m_batchPaths, count, start, end, m_batchSize))
            break;
        // The GUI has finished showing the previous batch. A cancelled run
        // gets no more results shown, so the wait gives way to the cancel.
        if (!WaitForGui())
            break;
        // The number of groups before the lookup is the index the first new group will get; the
        // run's first lookup starts at 0.
        const int firstGroup = first ? 0 : static_cast<int>(m_lookup->GetAlbumGroups().size());
        const bool ok = m_lookup->LookupSongs(*m_batchPaths, m_language, start, m_progress, false, first);
        first = false;
        if (m_lookup->GetServiceState() != RoviClient::SERVICE_ANSWERED) {
            // Asking again would fail again: every song left shows with its
            // album as the library has it, and the run ends.
            m_lookup->KeepUnmatchedAlbums(firstGroup, end, count, [this](int index) { return AlbumOf(index); });
            // Reports the whole list, not just this batch, as done, since no further event with
            // results follows.
            PostResults(count);
            break;
        }
        // A failed batch is reported as 0 but does not end the run: ShowResults then only releases
        // the semaphore and the next batch follows.
        PostResults(ok ? end : 0);
        if (m_progress) {
            if (m_progress->m_cancelled)
                break;
            m_progress->SetOffset(end);
        }
        // Continues from the end PrepareBatch may have moved: a batch of 50 grown to 61 songs
        // makes the next one start at 61.
        start = end;
        end = std::min(start + m_batchSize, count);
    }
    return nullptr;
}

wxString ManualMultiFingerprintThread::AlbumOf(int index) const
{
    const auto* song = dynamic_cast<const CISong*>(m_items->GetItem(index));
    return song ? song->GetAlbum() : wxString();
}

bool ManualMultiFingerprintThread::WaitForGui()
{
    // Waits in short slices, because a GUI that no longer shows results would never release the
    // semaphore. The first wait passes at once, as StartLookup posts one count in advance.
    while (m_batchSemaphore->WaitTimeout(kCancelPollMs) == wxSEMA_TIMEOUT) {
        if (ProgressCallback::IsCancelled(m_progress) || TestDestroy())
            return false;
    }
    return true;
}

void ManualMultiFingerprintThread::PostResults(int count)
{
    if (!m_sink)
        return;
    wxCommandEvent results(wxEVT_MANUAL_TAG_LOOKUP_RESULTS, 0);
    results.SetInt(count);
    wxPostEvent(m_sink, results);
}

void ManualMultiFingerprintThread::OnExit()
{
    if (m_sink) {
        wxCommandEvent done(wxEVT_MANUAL_TAG_LOOKUP_DONE, 0);
        wxPostEvent(m_sink, done);
    }
    LeaveRegistry();
}
