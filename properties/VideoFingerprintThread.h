#pragma once
// The video tag panel's lookup: searches the movie search for a title, then
// loads the details and a 75-pixel cover of every movie and every release
// found, reporting to the properties window by application events:
// wxEVT_VIDEO_SEARCH_DONE (int 1 when the search worked; string: when the
// service could not be asked, what the user is told instead), then
// wxEVT_VIDEO_MOVIE_DETAILS after every third movie and the last, and
// wxEVT_VIDEO_RELEASE_DETAILS after every third release (int: the index,
// string: the title searched), and at its end wxEVT_VIDEO_LOOKUP_DONE (int 1
// unless the search failed).
//
// Settings, read and never written: "/VideoSearch/Server" ("Lasso"; "All
// movies", in any letter case, for the DVD search) and
// "/VideoSearch/Relevance" (60, the DVD search's minimum).

#include "properties/FingerprintThread.h"

#include <wx/event.h>
#include <wx/string.h>

#include <memory>
#include <mutex>

class RoviClient;
class VideoSearchResults;

// The recognition client of one panel's lookups. It is made by the first
// lookup that needs it, on that lookup's thread, since a first use may
// register the device over the network; Cancel reaches an exchange running
// on it from the GUI thread.
class VideoLookupClient
{
public:
    VideoLookupClient();
    ~VideoLookupClient();

    // The lookup thread's.
    RoviClient& Get();
    void Cancel();

private:
    std::mutex m_lock;
    std::unique_ptr<RoviClient> m_client;
};

class VideoFingerprintThread : public FingerprintThread
{
public:
    // results, client and progress belong to the panel, which outlives the
    // thread.
    VideoFingerprintThread(wxWindow* sink, ContentList* items, const wxString& title, VideoLookupClient* client,
                           VideoSearchResults* results, ProgressCallback* progress);

    static const int kMaxResults = 99;
    static const int kCoverSize = 75;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    bool Stopping();
    void Post(const wxEventType& type, int value, const wxString& text);
    // Details and cover of entry i of one list; false when the lookup must end.
    bool LoadEntry(bool releases, size_t i);

    VideoSearchResults* m_results;
    const wxString m_title;
    VideoLookupClient* m_client;
    int m_language = 0;
    bool m_dvdSearch = false;
    int m_relevance = 60;
    bool m_failed = false;
};
