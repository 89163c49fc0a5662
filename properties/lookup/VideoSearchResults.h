#pragma once
// The movies and releases one title search found, and the DVD search of the
// movie-search web service that fills them.
//
// A search's worker thread fills the records while the GUI thread shows
// them: a record's details may be read only once IsDetailsLoaded() is true
// (the worker sets it after it filled them), and its cover only through
// LoadCover, which both threads call under the record's cover lock.

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ProgressCallback;
namespace lasso {
struct VideoAnswer;
}

struct VideoChapter
{
    int number = 0;
    int extra1 = 0;
    wxString title;
    int extra2 = 0;
};

struct CastMember
{
    wxString name;
    wxString role;
};

class VideoSearchResult
{
public:
    enum class Cover
    {
        Loaded,
        Failed,
        // Another thread is loading it (only without waiting).
        Busy
    };

    // Takes the answer's title when the record has none; an answer of
    // another title changes nothing. With brief, only the ids, the title,
    // the cover path and the number are taken, not the details.
    void SetFromAnswer(const lasso::VideoAnswer& answer, bool brief);

    // Makes sure the cover is held at size pixels or more, downloading it
    // otherwise, and copies it into copy when given. Without wait a cover
    // that another thread is loading gives Busy at once.
    Cover LoadCover(int size, wxImage* copy = nullptr, bool wait = true);
    int GetCoverSize();
    // Whether a cover is held now; false while another thread loads one.
    bool HasCover();

    bool IsDetailsLoaded() const { return m_detailsLoaded.load(std::memory_order_acquire); }
    void SetDetailsLoaded() { m_detailsLoaded.store(true, std::memory_order_release); }
    bool IsDetailsFailed() const { return m_detailsFailed.load(std::memory_order_acquire); }
    void SetDetailsFailed() { m_detailsFailed.store(true, std::memory_order_release); }

    std::string id;       // the release's
    std::string videoId;  // the movie's, shared by its releases
    wxString title;
    wxString mpaaRating;
    std::vector<VideoChapter> side1Chapters;
    std::vector<VideoChapter> side2Chapters;
    wxArrayString genres;
    wxString image;  // the web search's picture
    wxString coverPath;
    std::vector<CastMember> cast;
    wxArrayString directors;
    wxArrayString producers;
    wxString description;
    wxString preferredDescription;
    wxString year;
    int extra = 0;
    int durationSeconds = 0;

private:
    std::mutex m_coverLock;
    wxImage m_cover;
    int m_coverSize = 0;
    std::atomic<bool> m_detailsLoaded{false};
    std::atomic<bool> m_detailsFailed{false};
};

class VideoSearchResults
{
public:
    // One entry per movie of found: a movie's release with a picture where
    // one has it, among equals the one with the shortest title. byImage
    // compares the web search's pictures, else the cover paths.
    void MergeFound(bool byImage);

    // Every release, in answer order.
    std::vector<std::unique_ptr<VideoSearchResult>> found;
    // The movies; point into found.
    std::vector<VideoSearchResult*> chosen;
};

// Searches the movie-search service ("/ServiceURLs/MovieSearch", signed in
// with "/APIKeys/MovieSearchUser" and "…Password") for title and appends the
// releases of at least minRelevance to results, merged by picture. False
// when nothing was asked (no service), the download failed, the answer holds
// no list of records or the search was cancelled; problem then gets the
// user's text when the service is not set up or gave no answer.
bool LookupDvdByTitle(int minRelevance, VideoSearchResults* results, const wxString& title,
                      ProgressCallback* progress, int count, wxString* problem = nullptr);
