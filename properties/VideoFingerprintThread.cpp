/*
 * Runs one video search on a worker thread and reports to the properties window through queued
 * events. Entry searches for the title, posts the outcome, then loads details and covers, first
 * for the chosen movies and then for the releases. The results object is shared with the panel,
 * which reads its lists after the search event. Cancelling works on two levels: Stopping is
 * checked between steps, and VideoLookupClient::Cancel reaches an exchange in progress.
 */
#include "properties/VideoFingerprintThread.h"

#include "core/AppEvents.h"
#include "core/ProgressCallback.h"
#include "properties/lookup/RoviClient.h"
#include "properties/lookup/VideoSearchResults.h"
#include "ui/AppState.h"

#include <wx/config.h>
#include <wx/window.h>

// Defined here and not in the header, where RoviClient is incomplete and unique_ptr could not
// delete it.
VideoLookupClient::VideoLookupClient() = default;
VideoLookupClient::~VideoLookupClient() = default;

// Meant for one lookup thread at a time. Once made, the client is reused by later lookups, so the
// returned reference stays valid without the lock for as long as this object lives.
RoviClient& VideoLookupClient::Get()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_client)
            return *m_client;
    }
    // Made outside the lock: a cancel must not wait for a registration.
    auto client = std::make_unique<RoviClient>();
    std::lock_guard<std::mutex> lock(m_lock);
    m_client = std::move(client);
    return *m_client;
}

// Does nothing while no client exists yet; the thread then stops through its progress flag.
void VideoLookupClient::Cancel()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_client)
        m_client->Cancel();
}

VideoFingerprintThread::VideoFingerprintThread(wxWindow* sink, ContentList* items, const wxString& title,
                                               VideoLookupClient* client, VideoSearchResults* results,
                                               ProgressCallback* progress)
    : FingerprintThread(sink, items, progress), m_results(results), m_title(title.Clone()), m_client(client)
{
    if (AppState* state = GetAppState())
        m_language = state->GetSearchLanguage();
    // Read here, on the GUI thread that owns the configuration.
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        wxString server;
        m_dvdSearch = config->Read(wxS("/VideoSearch/Server"), &server) && server.CmpNoCase(wxS("All movies")) == 0;
        // Read takes a long, so the default passes through one; a missing key leaves it at 60.
        long relevance = m_relevance;
        if (config->Read(wxS("/VideoSearch/Relevance"), &relevance))
            m_relevance = static_cast<int>(relevance);
    }
}

// TestDestroy may be called just from the thread itself, so this must not be used from the GUI
// thread.
bool VideoFingerprintThread::Stopping()
{
    return TestDestroy() || ProgressCallback::IsCancelled(m_progress);
}

// QueueEvent takes ownership of the event. The text is cloned because the two threads must not
// share one string buffer.
void VideoFingerprintThread::Post(const wxEventType& type, int value, const wxString& text)
{
    if (!m_sink)
        return;
    auto* event = new wxCommandEvent(type, wxID_ANY);
    event->SetInt(value);
    event->SetString(text.Clone());
    m_sink->GetEventHandler()->QueueEvent(event);
}

// A result whose details fail is marked and the loop goes on; false means the lookup is to stop.
// Stopping is asked again before the mark is set, so a cancelled request is not recorded as a
// failure.
bool VideoFingerprintThread::LoadEntry(bool releases, size_t i)
{
    if (Stopping())
        return false;
    VideoSearchResult* result = releases ? m_results->found[i].get() : m_results->chosen[i];
    const bool loaded =
        m_client->Get().LookupVideoDetails(m_results, releases, static_cast<int>(i), m_language, m_progress);
    if (Stopping())
        return false;
    if (!loaded)
        result->SetDetailsFailed();
    result->LoadCover(kCoverSize);
    return !Stopping();
}

wxThread::ExitCode VideoFingerprintThread::Entry()
{
    if (!m_results)
        return nullptr;
    wxString problem;
    if (!m_title.empty()) {
        if (m_dvdSearch) {
            m_failed = !LookupDvdByTitle(m_relevance, m_results, m_title, m_progress, kMaxResults, &problem);
        } else {
            RoviClient& client = m_client->Get();
            m_failed = !client.SearchVideos(m_results, m_title, true, m_language, m_progress, kMaxResults);
            if (m_failed)
                problem = client.DescribeServiceState();
        }
    }
    Post(wxEVT_VIDEO_SEARCH_DONE, m_failed ? 0 : 1, problem);
    if (m_failed)
        return nullptr;
    const size_t movies = m_results->chosen.size();
    for (size_t i = 0; i < movies; ++i) {
        if (!LoadEntry(false, i))
            return nullptr;
        // Seven movies are reported at indexes 2, 5 and 6. Seven releases are reported below at 2
        // and 5, and the done event makes the window refresh the remainder.
        if ((i + 1) % 3 == 0 || i + 1 == movies)
            Post(wxEVT_VIDEO_MOVIE_DETAILS, static_cast<int>(i), m_title);
    }
    for (size_t j = 0; j < m_results->found.size(); ++j) {
        if (!LoadEntry(true, j))
            return nullptr;
        if ((j + 1) % 3 == 0)
            Post(wxEVT_VIDEO_RELEASE_DETAILS, static_cast<int>(j), m_title);
    }
    return nullptr;
}

void VideoFingerprintThread::OnExit()
{
    // Posted while registered: the window waits for registered lookups
    // before it goes.
    Post(wxEVT_VIDEO_LOOKUP_DONE, m_failed ? 0 : 1, wxString());
    LeaveRegistry();
}
