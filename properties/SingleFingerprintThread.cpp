/*
 * Runs one song lookup off the GUI thread: the constructor gathers the inputs, Entry does the
 * lookup and notes whether it failed, and OnExit reports that.
 */
#include "properties/SingleFingerprintThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/AppState.h"

#include <wx/event.h>
#include <wx/window.h>

namespace {

constexpr int kMaxResults = 99;

} // namespace

SingleFingerprintThread::SingleFingerprintThread(wxWindow* sink, ContentList* items, RoviSongLookup* lookup,
                                                 ProgressCallback* progress)
    : FingerprintThread(sink, items, progress, lookup)
{
    if (items && items->GetCount() > 0)
        m_path = items->GetItem(0)->GetLocalPath();
    if (AppState* state = GetAppState())
        m_language = state->GetSearchLanguage();
}

SingleFingerprintThread::ExitCode SingleFingerprintThread::Entry()
{
    // The tests run left to right, so an empty path or a missing lookup counts as a failure
    // without any call.
    m_failed = m_path.empty() || !m_lookup || !m_lookup->LookupSong(m_path, m_language, kMaxResults, m_progress);
    return nullptr;
}

void SingleFingerprintThread::OnExit()
{
    if (m_sink) {
        wxCommandEvent done(wxEVT_SONG_LOOKUP_DONE, wxID_ANY);
        done.SetInt(m_failed ? 0 : 1);
        // wxPostEvent queues a copy, so the local event may go out of scope.
        wxPostEvent(m_sink, done);
    }
    LeaveRegistry();
}
