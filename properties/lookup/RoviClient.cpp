/*
 * Sends requests built by the kit session over one blocking TCP exchange and parses the answer
 * back into the same session, whose records are numbered from 1. A lookup sets the answer switches
 * where it needs them, builds m_request, calls Exchange and copies what it wants out of the
 * session before the next exchange. CheckServiceSetUp stops a lookup short of the network when the
 * client id or the address is missing, and m_serviceState keeps the reason. Cover downloads bypass
 * the session but share the failure message that is shown once.
 */
#include "properties/lookup/RoviClient.h"

#include "cd/CDAlbumInfo.h"
#include "cd/CDToc.h"
#include "core/ApiKeys.h"
#include "core/DownloadBuffer.h"
#include "core/ProgressCallback.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/SharedSettings.h"
#include "core/UserInterface.h"
#include "properties/lookup/CDAlbumSubmission.h"
#include "properties/lookup/RoviMatches.h"
#include "properties/lookup/VideoSearchResults.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int kServicePort = 80;
// The album answers' switches for their track lists and the tracks' credits.
constexpr int kTrackListSwitch = 10;
// Both values are indexes into the album switch bytes, while the video values below count how many
// leading switches are on.
constexpr int kCreditsSwitch = 14;
// The video answers' switches: a search's fields, briefly or not, and every
// field of the details.
constexpr size_t kBriefVideoSwitches = 5;
constexpr size_t kVideoSwitches = 20;
constexpr size_t kAllVideoSwitches = 41;

// The user was told of an exchange that took too much; again only after
// one succeeded.
std::atomic<bool> g_failureShown{false};

// Tells the user once that the service timed out or answered too much.
void ReportFailure(ExchangeFailure failure)
{
    const wxString message = DescribeExchangeFailure(failure, _("The recognition service"));
    if (message.empty()) {
        // Only a real success arms the message again. A failure without a text of its own leaves
        // the flag alone, so timeout, other failure, timeout shows one box, while timeout,
        // success, timeout shows two.
        if (failure == ExchangeFailure::None)
            g_failureShown = false;
        return;
    }
    // exchange() tests and sets in one step, so clients failing on two threads at once still show
    // a single box.
    if (!g_failureShown.exchange(true))
        ShowMessageBox(message, _("Connection Error"), wxOK | wxICON_ERROR);
}

ExchangeFailure FailureOf(platform::TcpExchange::Failure failure)
{
    switch (failure) {
    case platform::TcpExchange::Failure::None:
        return ExchangeFailure::None;
    case platform::TcpExchange::Failure::TimedOut:
        return ExchangeFailure::TimedOut;
    case platform::TcpExchange::Failure::TooLarge:
        return ExchangeFailure::TooLarge;
    default:
        return ExchangeFailure::Other;
    }
}

std::string ToUtf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Pieces of text between ";" and ",", kept as they stand; none after a final
// separator.
std::vector<std::string> SplitNames(const wxString& text)
{
    // "A; B" gives "A" and " B" with its space, "A,,B" gives an empty middle piece, and "A;" gives
    // just "A".
    std::vector<std::string> names;
    wxString piece;
    for (wxUniChar c : text) {
        if (c == ';' || c == ',') {
            names.push_back(ToUtf8(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        names.push_back(ToUtf8(piece));
    return names;
}

// Writes the 16 bytes beside the final name, private to the user, then puts
// them in its place.
void WriteDeviceId(const wxString& path, const std::array<uint8_t, lasso::kDeviceIdBytes>& id)
{
    wxString temp;
    const int fd = CreateReplacementFile(path, wxS(".new"), 0600, &temp);
    if (fd < 0)
        return;
    // The bytes must be complete and on disk before the rename, so that a crash cannot leave a
    // short file under the final name. The descriptor is closed whether or not the write
    // succeeded. A failure is silent: the id lasts for this session, and a later client that finds
    // no file registers again.
    const bool written = write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temp.fn_str(), path.fn_str()) != 0)
        RemoveFile(temp);
}

// Switches the album answers' track lists and credits on while it lives.
class FullAlbumAnswers
{
public:
    explicit FullAlbumAnswers(lasso::Session& session)
        : m_session(session), m_saved(session.GetAnswerFields(lasso::Switches::Album))
    {
        // The saved copy stays untouched for the destructor, and switches other than these two
        // keep their values. The session must outlive this object.
        lasso::Bytes switches = m_saved;
        switches[kTrackListSwitch] = 1;
        switches[kCreditsSwitch] = 1;
        m_session.SetAnswerFields(lasso::Switches::Album, switches);
    }
    ~FullAlbumAnswers() { m_session.SetAnswerFields(lasso::Switches::Album, m_saved); }
    FullAlbumAnswers(const FullAlbumAnswers&) = delete;
    FullAlbumAnswers& operator=(const FullAlbumAnswers&) = delete;

private:
    lasso::Session& m_session;
    lasso::Bytes m_saved;
};

void AddTracks(CDAlbumInfo& album, const lasso::DiscAnswer& disc, int firstIndex)
{
    // Callers choose the numbering: a disc looked up by its contents starts at 0, a text search at
    // 1. TrackMatch does the conversion from UTF-8 and joins several performers or composers into
    // one text.
    int index = firstIndex;
    for (const lasso::TrackAnswer& answer : disc.tracks) {
        TrackMatch match;
        match.SetFromAnswer(answer);
        auto track = std::make_unique<CDTrackInfo>();
        track->title = match.title;
        track->artist = match.artists;
        track->genre = match.genre;
        track->composer = match.composers;
        track->index = index++;
        album.AddTrack(std::move(track));
    }
}

} // namespace

// Reads the settings first, because the host and the client id name are needed by the registration
// exchange at the end. If the session does not open, m_open stays false and later exchanges stop
// in CheckServiceSetUp.
RoviClient::RoviClient()
{
    // Made on the workers that look discs and videos up.
    m_developmentServer = SharedSettings::ReadLong(wxS("/Lasso/DevelopmentServer"), 0) > 0;
    const wxString product = SharedSettings::Read(wxS("/Lasso/Product"), wxString()).Upper();
    m_clientKeyName = wxS("RecognitionClient");
    if (product == wxS("LC") || product == wxS("PR"))
        m_clientKeyName += product;

    uint8_t deviceId[lasso::kDeviceIdBytes] = {};
    const bool haveDeviceId = ReadDeviceId(deviceId);
    char maker[lasso::kMakerBytes] = {};
    std::memcpy(maker, "Vemdaro", 7);
    if (!m_session.Open(ToUtf8(GetApiKey(m_clientKeyName)), deviceId, maker))
        return;
    // Must be set before RegisterDevice, whose Exchange is refused while m_open is false.
    m_open = true;
    if (!haveDeviceId)
        RegisterDevice();
}

RoviClient::~RoviClient() = default;

wxString RoviClient::GetDeviceIdPath()
{
    return JoinPath(GetUserDataFolder(), wxS("DeviceID"));
}

bool RoviClient::ReadDeviceId(uint8_t (&id)[lasso::kDeviceIdBytes])
{
    const wxString path = GetDeviceIdPath();
    // Tested first because wxFFile logs an error for a file it cannot open, and a missing file is
    // expected before the first registration.
    if (!wxFileName::FileExists(path))
        return false;
    wxFFile file(path, wxS("rb"));
    if (!file.IsOpened())
        return false;
    file.Read(id, sizeof id);
    return true;
}

void RoviClient::RegisterDevice()
{
    m_request = m_session.BuildRegistrationRequest();
    const int count = Exchange();
    // The tests run in this order: without a record there is no kind to ask for, and the new id
    // can be read from the session only after ApplyRegistration took it over. The last record is
    // the one examined. On failure nothing is written.
    if (count > 0 && m_session.GetAnswerKind(count) == lasso::kAnswerRegistration && m_session.ApplyRegistration())
        WriteDeviceId(GetDeviceIdPath(), m_session.GetDeviceId());
}

wxString RoviClient::GetHostEntry() const
{
    return m_developmentServer ? wxS("RecognitionDevelopment") : wxS("RecognitionLookup");
}

bool RoviClient::CheckServiceSetUp()
{
    // Also clears an earlier SERVICE_UNREACHABLE, so an old failure is not reported for a new
    // lookup. Exchange calls this again, which covers callers that did not.
    const bool setUp = m_open && !GetServiceUrl(GetHostEntry()).empty();
    m_serviceState = setUp ? SERVICE_ANSWERED : SERVICE_NOT_SET_UP;
    return setUp;
}

wxString RoviClient::DescribeServiceState() const
{
    const wxString service = _("The tag look-up service");
    switch (m_serviceState) {
    case SERVICE_NOT_SET_UP: {
        wxArrayString setting;
        // m_open tells which of the two conditions failed. When both the client id and the address
        // are missing, the client id is named.
        setting.Add(m_open ? wxS("/ServiceURLs/") + GetHostEntry() : wxS("/APIKeys/") + m_clientKeyName);
        return DescribeServiceNotSetUp(service, setting);
    }
    case SERVICE_UNREACHABLE:
        return DescribeServiceUnreachable(service, GetHostEntry());
    default:
        return wxString();
    }
}

// Consumes m_request even when nothing can be sent, so a request goes out at most once and has to
// be built anew for each call.
int RoviClient::Exchange()
{
    const lasso::Bytes request = std::move(m_request);
    // A moved-from vector has no guaranteed content, hence the explicit clear.
    m_request.clear();
    if (!CheckServiceSetUp())
        return 0;
    // The flag belongs to one exchange. Left over from an earlier cancel, it would hide that the
    // service is unreachable now.
    m_cancelRequested = false;
    lasso::Bytes response;
    const ExchangeLimits limits = ExchangeLimits::Read();
    platform::TcpExchangeLimits bounds;
    // Capped before multiplying so that the milliseconds fit an int: 30 seconds give 30000, and
    // anything above 2147483 seconds gives 2147483000.
    bounds.totalMs = int(std::min<long>(limits.timeoutSeconds, INT_MAX / 1000) * 1000);
    bounds.maxAnswerBytes = size_t(limits.answerMaxBytes);
    if (m_exchange.Run(ToUtf8(GetServiceUrl(GetHostEntry())), kServicePort, request, response, bounds)) {
        m_serviceState = SERVICE_ANSWERED;
    } else {
        // Drops a partly received answer, so the parser below sees an empty one. After a cancel
        // the state stays SERVICE_ANSWERED, as CheckServiceSetUp left it.
        response.clear();
        if (!m_cancelRequested)
            m_serviceState = SERVICE_UNREACHABLE;
    }
    // Called after a success too, since that is what arms the message again.
    ReportFailure(FailureOf(m_exchange.GetFailure()));
    return m_session.ParseAnswers(response.data(), response.size());
}

int RoviClient::SendTextQuery(int kind, int kind2, const wxString& text, int maxResults, int language)
{
    if (!CheckServiceSetUp())
        return 0;
    m_request = m_session.BuildTextQuery(kind, kind2, ToUtf8(text), maxResults, language);
    return Exchange();
}

void RoviClient::Cancel()
{
    // Set before the exchange is stopped: Exchange reads the flag as soon as Run returns, and in
    // the other order it could record a cancel as an unreachable service.
    m_cancelRequested = true;
    m_exchange.Cancel();
}

bool RoviClient::DownloadCoverImage(const wxString& imagePath, wxImage& image, int size)
{
    const wxString base = GetServiceUrl(wxS("CoverImages"));
    if (imagePath.empty() || base.empty())
        return false;
    wxString url = base + wxS("/02/") + imagePath;
    // The path names the 75 pixel picture, and the size is swapped in: with size 220,
    // "a/cov75/b.jpg" is fetched as "a/cov220/b.jpg". A path without "cov75" is requested
    // unchanged, whatever the size.
    url.Replace(wxS("cov75"), wxString::Format(wxS("cov%d"), size));
    DownloadBuffer download;
    const bool loaded = download.DownloadJpeg(url, image);
    ReportFailure(download.GetFailure());
    return loaded;
}

bool RoviClient::ReadFirstAlbum(int count, lasso::AlbumAnswer& album)
{
    // Callers use discs.front() without a test of their own and rely on the last condition.
    return count > 0 && m_session.GetAlbumAnswer(1, album) && !album.discs.empty();
}

bool RoviClient::LookupAlbumByToc(CDAlbumInfo* album, const CDToc* toc, int language, int coverSize)
{
    if (!album || !toc || toc->tracks.empty() || !CheckServiceSetUp())
        return false;
    std::vector<int> lengths;
    for (const auto& track : toc->tracks)
        lengths.push_back(track->length);
    lasso::AlbumAnswer answer;
    {
        // The block keeps the switches on while the request is built and the answer parsed, and
        // restores them on the early return as well as before the cover download. Until the answer
        // has been read, album is not touched.
        FullAlbumAnswers full(m_session);
        m_request = m_session.BuildTocQuery(lengths, toc->tracks.front()->start, toc->leadout, 1, language);
        if (!ReadFirstAlbum(Exchange(), answer))
            return false;
    }
    AlbumMatch match;
    match.SetFromAnswer(answer);
    album->albumTitle = match.title;
    album->artist = match.artist;
    album->genre = match.genre;
    album->year = match.year;
    album->sourceNumber = match.extra;
    // The result is ignored on purpose of the return value: a disc without a cover still counts as
    // identified. A picture already in album->cover is kept.
    match.LoadCover(&album->cover, coverSize);
    AddTracks(*album, answer.discs.front(), 0);
    return true;
}

// Works in two passes, because an exchange replaces the answers of the one before. The first
// copies the matches out of the text search, the second asks for the tracks by match id, so five
// matches cost six exchanges.
bool RoviClient::SearchAlbums(std::vector<std::unique_ptr<CDAlbumInfo>>& albums, const wxString& text,
                              int language, int maxResults)
{
    const int count = SendTextQuery(lasso::kAnswerAlbum, lasso::kAnswerAlbum, text, maxResults, language);
    // Entries the caller already had are left alone: with 3 present and 2 found, the second pass
    // handles indexes 3 and 4.
    const size_t first = albums.size();
    for (int record = 1; record <= count; ++record) {
        lasso::AlbumAnswer answer;
        if (m_session.GetAnswerKind(record) != lasso::kAnswerAlbum || !m_session.GetAlbumAnswer(record, answer))
            continue;
        AlbumMatch match;
        match.SetFromAnswer(answer);
        auto album = std::make_unique<CDAlbumInfo>();
        album->albumTitle = match.title;
        album->artist = match.artist;
        album->year = match.year;
        album->sourceNumber = match.extra;
        album->coverPath = match.coverPath;
        album->genre = match.genre;
        album->SetMatchId(match.id.data(), static_cast<uint32_t>(match.id.size()));
        albums.push_back(std::move(album));
    }
    if (albums.size() == first)
        return false;

    FullAlbumAnswers full(m_session);
    for (size_t i = first; i < albums.size(); ++i) {
        CDAlbumInfo& album = *albums[i];
        m_request = m_session.BuildIdQuery(lasso::kAnswerAlbum, {album.GetMatchId()}, 1, language);
        lasso::AlbumAnswer answer;
        // An album whose second lookup fails stays in the list without tracks, and the search
        // still succeeds.
        if (ReadFirstAlbum(Exchange(), answer))
            AddTracks(album, answer.discs.front(), 1);
    }
    return true;
}

bool RoviClient::SubmitAlbum(const CDAlbumSubmission& album)
{
    // The loop below reads both lists with one index, so their lengths must agree. The address is
    // checked later, by Exchange.
    if (!m_open || album.trackNumbers.size() != album.tracks.size())
        return false;
    lasso::AlbumDescription description;
    description.title = ToUtf8(album.albumTitle);
    description.artist = ToUtf8(album.artist);
    description.genre = ToUtf8(album.genre);
    for (size_t i = 0; i < album.tracks.size(); ++i) {
        lasso::SubmittedTrack track;
        track.number = album.trackNumbers[i];
        track.title = ToUtf8(album.tracks[i].title);
        track.performers = SplitNames(album.tracks[i].artist);
        track.composers = SplitNames(album.tracks[i].composer);
        description.tracks.push_back(std::move(track));
    }
    m_request = m_session.BuildAlbumSubmission(album.trackNumbers, album.firstStart, album.leadout, description);
    const int count = Exchange();
    // A single error record anywhere in the answer makes the submission fail, and so does an
    // answer without records.
    for (int record = 1; record <= count; ++record)
        if (m_session.GetAnswerKind(record) == lasso::kAnswerError)
            return false;
    return count > 0;
}

void RoviClient::SetVideoSwitches(size_t on)
{
    // Starts from zeros, so nothing remains from the previous lookup, and the count is capped at
    // the number of switches the session has. With 5 the first five are on. The setting is not
    // restored afterwards, so each video lookup sets its own.
    lasso::Bytes switches(m_session.GetAnswerFields(lasso::Switches::Video).size(), 0);
    std::fill(switches.begin(), switches.begin() + std::min(on, switches.size()), 1);
    m_session.SetAnswerFields(lasso::Switches::Video, switches);
}

bool RoviClient::SearchVideos(VideoSearchResults* results, const wxString& title, bool brief, int language,
                              ProgressCallback* progress, int count)
{
    if (!results)
        return false;
    SetVideoSwitches(brief ? kBriefVideoSwitches : kVideoSwitches);
    const int answers = SendTextQuery(lasso::kAnswerVideo, lasso::kAnswerVideo, title, count, language);
    // Only the first record decides whether this is a video answer. Later ones that do not read
    // are skipped.
    if (answers == 0 || m_session.GetAnswerKind(1) != lasso::kAnswerVideo)
        return false;
    for (int record = 1; record <= answers; ++record) {
        // Releases appended before the cancel stay in results->found, unmerged.
        if (ProgressCallback::IsCancelled(progress))
            return false;
        lasso::VideoAnswer answer;
        if (!m_session.GetVideoAnswer(record, answer))
            continue;
        auto release = std::make_unique<VideoSearchResult>();
        release->SetFromAnswer(answer, true);
        results->found.push_back(std::move(release));
    }
    results->MergeFound(false);
    return true;
}

bool RoviClient::LookupVideoDetails(VideoSearchResults* results, bool fromFound, int index, int language,
                                    ProgressCallback* progress)
{
    if (!results || index < 0)
        return false;
    // Negative indexes are refused above, so the casts below cannot turn one into a huge value. An
    // index past the end leaves result null.
    VideoSearchResult* result = nullptr;
    if (fromFound && static_cast<size_t>(index) < results->found.size())
        result = results->found[index].get();
    else if (!fromFound && static_cast<size_t>(index) < results->chosen.size())
        result = results->chosen[index];
    if (!result)
        return false;
    if (result->IsDetailsLoaded())
        return true;
    // The entry's own id is preferred, with videoId as the fallback. This refers to a string
    // inside the entry, so it is copied into the request before SetFromAnswer changes the entry.
    const std::string& id = result->id.empty() ? result->videoId : result->id;
    if (id.empty() || !CheckServiceSetUp())
        return false;
    SetVideoSwitches(kAllVideoSwitches);
    m_request = m_session.BuildIdQuery(lasso::kAnswerVideo, {lasso::Bytes(id.begin(), id.end())}, 1, language);
    const int answers = Exchange();
    // A cancel noticed here leaves the entry unchanged and not marked as loaded, so a later call
    // asks the service again.
    if (answers == 0 || m_session.GetAnswerKind(1) != lasso::kAnswerVideo || ProgressCallback::IsCancelled(progress))
        return false;
    // An answer that does not read is a failed lookup, not a loaded one.
    lasso::VideoAnswer answer;
    if (!m_session.GetVideoAnswer(1, answer))
        return false;
    result->SetFromAnswer(answer, false);
    result->SetDetailsLoaded();
    return true;
}
