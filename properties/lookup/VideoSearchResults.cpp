/*
 * Finds movie releases by title through a web service and keeps what is known about each.
 * LookupDvdByTitle downloads the answer, cuts the JSON out of it with ValueAt, turns its records
 * into results with ReadRelease and lets MergeFound pick one release per movie. SetFromAnswer adds
 * what the recognition service knows to such a record, and LoadCover fetches its picture on
 * demand. Each record guards its cover with its own lock, while found owns the records that chosen
 * only points to.
 */
#include "properties/lookup/VideoSearchResults.h"

#include "core/ApiKeys.h"
#include "core/DownloadBuffer.h"
#include "core/JsonValue.h"
#include "core/ProgressCallback.h"
#include "core/TextEncoding.h"
#include "platform/LassoKit.h"
#include "properties/lookup/RoviClient.h"

#include <wx/intl.h>

#include <memory>

namespace {

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

void AppendAll(wxArrayString& to, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        to.Add(FromUtf8(name));
}

void AppendChapters(std::vector<VideoChapter>& to, const std::vector<lasso::VideoChapterAnswer>& chapters)
{
    for (const lasso::VideoChapterAnswer& answer : chapters)
        to.push_back(VideoChapter{answer.number, answer.extra1, FromUtf8(answer.title), answer.extra2});
}

// The JSON value that starts at start: up to its closing bracket, strings
// skipped; the rest of the text when it never closes.
wxString ValueAt(const wxString& text, size_t start)
{
    // Counts both kinds of bracket together without checking that they pair up. From [{"a":"]"}] x
    // it returns [{"a":"]"}], as the bracket inside the string does not count.
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return text.Mid(start, i - start + 1);
        }
    }
    return text.Mid(start);
}

// A missing member gives an empty string, and a number is written with a decimal point whatever
// the locale.
wxString Member(const JsonValue::Object& record, const wxString& key)
{
    const JsonValue* value = FindJsonMember(record, key);
    if (!value)
        return wxString();
    if (value->GetType() == JsonValue::TypeNumber)
        return wxString::FromCDouble(value->GetNumber());
    return value->GetString();
}

// A release of the web search's answer, or null when it is not relevant
// enough or has no id.
std::unique_ptr<VideoSearchResult> ReadRelease(const JsonValue& record, int minRelevance)
{
    const JsonValue::Object& members = record.GetObject();
    const JsonValue* relevance = FindJsonMember(members, wxS("relevance"));
    if (!relevance)
        return nullptr;
    // A relevance that is not a number counts as 0, so such a record passes only when minRelevance
    // is 0 or less.
    const double score = relevance->GetType() == JsonValue::TypeNumber ? relevance->GetNumber() : 0.0;
    if (score < minRelevance)
        return nullptr;
    auto result = std::make_unique<VideoSearchResult>();
    result->id = Member(members, wxS("id")).utf8_string();
    if (result->id.empty())
        return nullptr;
    result->title = Member(members, wxS("text"));
    const wxString videoId = Member(members, wxS("v_id"));
    // A release marked "SET" keeps an empty videoId, and MergeFound then never merges it with
    // another.
    if (videoId != wxS("SET"))
        result->videoId = videoId.utf8_string();
    result->image = Member(members, wxS("image"));
    return result;
}

} // namespace

void VideoSearchResult::SetFromAnswer(const lasso::VideoAnswer& answer, bool brief)
{
    if (!answer.title.empty()) {
        const wxString answerTitle = FromUtf8(answer.title);
        // Tested before anything is written, so an answer about another title leaves the record
        // untouched.
        if (!title.empty() && title != answerTitle)
            return;
        title = answerTitle;
    }
    if (!answer.imagePath.empty())
        coverPath = FromUtf8(answer.imagePath);
    extra = answer.number;
    // Filled only when empty: an id that came from the web search is kept. The same goes for
    // videoId below.
    if (id.empty())
        id.assign(answer.id.begin(), answer.id.end());
    if (!answer.hasDetails)
        return;
    const lasso::VideoDetailsAnswer& details = answer.details;
    if (videoId.empty())
        videoId.assign(details.id.begin(), details.id.end());
    if (brief)
        return;
    durationSeconds = details.seconds;
    mpaaRating = FromUtf8(details.mpaa);
    year = FromUtf8(details.year);
    // The lists are appended to while the plain fields are overwritten, so a second full answer
    // would add its entries behind the first's.
    AppendChapters(side1Chapters, details.side1);
    AppendChapters(side2Chapters, details.side2);
    for (const lasso::CastAnswer& member : details.cast)
        cast.push_back(CastMember{FromUtf8(member.name), FromUtf8(member.role)});
    AppendAll(genres, details.genres);
    AppendAll(directors, details.directors);
    AppendAll(producers, details.producers);
    description = FromUtf8(details.description);
    preferredDescription = FromUtf8(details.preferredDescription);
}

VideoSearchResult::Cover VideoSearchResult::LoadCover(int size, wxImage* copy, bool wait)
{
    // Created unlocked, so that wait decides between blocking and giving up at once.
    std::unique_lock<std::mutex> lock(m_coverLock, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return Cover::Busy;
    // A cover fetched for 200 pixels also serves a request for 150, but one for 300 downloads
    // again. A failed download is retried at the next call, since m_cover is then not valid.
    if (!m_cover.IsOk() || m_coverSize < size) {
        m_cover = wxImage();
        m_coverSize = size;
        RoviClient::DownloadCoverImage(coverPath, m_cover, size);
    }
    if (!m_cover.IsOk())
        return Cover::Failed;
    // Copy() duplicates the pixels; a plain assignment would share wxImage's reference-counted
    // data between two threads.
    if (copy)
        *copy = m_cover.Copy();
    return Cover::Loaded;
}

// Never blocks, unlike GetCoverSize(), which waits for a download in progress to end.
bool VideoSearchResult::HasCover()
{
    std::unique_lock<std::mutex> lock(m_coverLock, std::try_to_lock);
    return lock.owns_lock() && m_cover.IsOk();
}

int VideoSearchResult::GetCoverSize()
{
    std::lock_guard<std::mutex> lock(m_coverLock);
    return m_coverSize;
}

// Builds chosen anew from all of found. A better release takes its rival's place in the list, so
// movies stay in the order in which they were first found.
void VideoSearchResults::MergeFound(bool byImage)
{
    chosen.clear();
    const auto hasArt = [byImage](const VideoSearchResult* result) {
        return !(byImage ? result->image : result->coverPath).empty();
    };
    for (const auto& owned : found) {
        VideoSearchResult* release = owned.get();
        // Without a movie id there is nothing to compare, so the release stands as its own entry.
        if (release->videoId.empty()) {
            chosen.push_back(release);
            continue;
        }
        bool sameMovie = false;
        for (VideoSearchResult*& entry : chosen) {
            if (entry->videoId != release->videoId)
                continue;
            sameMovie = true;
            const bool entryArt = hasArt(entry), releaseArt = hasArt(release);
            // Art comes first, then the shorter title: a release with art replaces one without
            // whatever the titles, and a shorter title wins only if no art is lost by it. On equal
            // length the earlier one stays.
            const bool beats = (!entryArt && releaseArt) ||
                               (entry->title.length() > release->title.length() && (!entryArt || releaseArt));
            if (beats) {
                entry = release;
                break;
            }
        }
        if (!sameMovie)
            chosen.push_back(release);
    }
}

bool LookupDvdByTitle(int minRelevance, VideoSearchResults* results, const wxString& title,
                      ProgressCallback* progress, int count, wxString* problem)
{
    const wxString service = _("The movie search service");
    const wxString base = GetServiceUrl(wxS("MovieSearch"));
    if (!results)
        return false;
    if (base.empty()) {
        if (problem) {
            wxArrayString setting;
            setting.Add(wxS("/ServiceURLs/MovieSearch"));
            *problem = DescribeServiceNotSetUp(service, setting);
        }
        return false;
    }
    wxString query = title;
    query.Trim(true).Trim(false);
    // The separators become plus signs one for one: "Star Wars - IV" gives "Star+Wars+++IV".
    // Trimming comes first, so that outer spaces leave no plus signs.
    for (wxString::iterator c = query.begin(); c != query.end(); ++c)
        if (*c == ' ' || *c == '.' || *c == '-' || *c == '_')
            *c = '+';
    const wxString url = wxString::Format(wxS("%s/production/search/movie/dvd/count:%d/format:json?%s"), base, count,
                                          UrlEncodeWx(query));

    DownloadBuffer download;
    const std::string user = GetApiKey(wxS("MovieSearchUser")).utf8_string();
    const std::string password = GetApiKey(wxS("MovieSearchPassword")).utf8_string();
    if (!download.Download(url, user.c_str(), password.c_str())) {
        if (problem)
            *problem = DescribeServiceUnreachable(service, wxS("MovieSearch"));
        return false;
    }
    const wxString answer = wxString::FromUTF8(download.GetData(), download.GetSize());
    // An array is preferred even when an object encloses it; an object is read only if the answer
    // has no '[' at all.
    size_t start = answer.find('[');
    if (start == wxString::npos)
        start = answer.find('{');
    if (start == wxString::npos)
        return false;
    std::unique_ptr<JsonValue> value(JsonValue::Parse(ValueAt(answer, start)));
    if (!value)
        return false;
    std::vector<const JsonValue*> records;
    // A lone object counts as a list of one record.
    if (value->IsObject())
        records.push_back(value.get());
    for (const JsonValue* element : value->GetArray())
        records.push_back(element);
    for (const JsonValue* record : records) {
        // The releases read so far stay in found, but chosen is not rebuilt.
        if (ProgressCallback::IsCancelled(progress))
            return false;
        if (std::unique_ptr<VideoSearchResult> release = ReadRelease(*record, minRelevance))
            results->found.push_back(std::move(release));
    }
    // Compared by image, as ReadRelease fills that and not coverPath.
    results->MergeFound(true);
    return true;
}
