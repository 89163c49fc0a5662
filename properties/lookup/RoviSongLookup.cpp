/*
 * Each song is decoded, fingerprinted and asked about in a track query, whose answer fills a
 * TrackMatch; a later candidates query hangs AlbumMatch objects on the stored tracks. LookupSong
 * does this for one file, while LookupSongs repeats the first part per file, asks for candidates
 * once for the batch and groups the songs by their best candidate. Tracks must be stored before
 * QueryAlbumCandidates runs, because it takes its ids from m_tracks and matches the answers back
 * to them. m_tooShort carries the outcome of the latest fingerprint attempt to the caller.
 */
#include "properties/lookup/RoviSongLookup.h"

#include "cd/AudioDecoder.h"
#include "core/ProgressCallback.h"
#include "core/TextUtils.h"
#include "metadata/AudioMetaData.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// Also the least audio that must remain after the skipped start: FingerprintTrack gives up on
// less.
constexpr size_t kFeedChunk = 8192;
// Seconds decoded after the skipped start.
constexpr int kDecodedSeconds = 30;

std::string ToUtf8(const wxString& text)
{
    // The buffer may point into text rather than own its bytes, so they are copied while text is
    // alive.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Null becomes an empty string, so a missing tag enters the query as empty text.
wxString Text(const wchar_t* text)
{
    return text ? wxString(text) : wxString();
}

} // namespace

RoviSongLookup::RoviSongLookup() = default;

RoviSongLookup::~RoviSongLookup()
{
    ClearResults();
}

// The tracks hold their candidates as raw pointers, so these are deleted before the tracks that
// list them go. Pointers taken earlier from the tracks, candidates or groups are invalid
// afterwards.
void RoviSongLookup::ClearResults()
{
    std::lock_guard<std::mutex> lock(m_resultsLock);
    for (auto& track : m_tracks)
        for (AlbumMatch* candidate : track->candidates)
            delete candidate;
    m_tracks.clear();
    m_albumGroups.clear();
}

void RoviSongLookup::AppendTrack(std::unique_ptr<TrackMatch> track)
{
    std::lock_guard<std::mutex> lock(m_resultsLock);
    m_tracks.push_back(std::move(track));
}

void RoviSongLookup::AppendGroup(std::unique_ptr<AlbumGroup> group)
{
    std::lock_guard<std::mutex> lock(m_resultsLock);
    m_albumGroups.push_back(std::move(group));
}

void RoviSongLookup::AppendUnmatchedGroup(const std::vector<int>& indices, bool tooShort)
{
    auto group = std::make_unique<AlbumGroup>();
    group->unmatched = true;
    group->tooShort = tooShort;
    group->trackIndices = indices;
    AppendGroup(std::move(group));
}

bool RoviSongLookup::FingerprintTrack(TrackMatch* track, const wxString& path, int language, wxString& albumTag,
                                      ProgressCallback* progress)
{
    // Reset before the first possible return, so that a file that does not open does not keep the
    // previous song's verdict.
    m_tooShort = false;
    AudioDecoder decoder;
    if (!track || !decoder.Open(path))
        return false;
    // The tag reader knows every format's tags; the decoder not those of FLAC.
    AudioMetaData tags(path.wc_str());
    tags.Read(true);
    lasso::TrackDescription description;
    description.path = ToUtf8(path);
    description.artist = ToUtf8(Text(tags.GetArtist()));
    description.album = ToUtf8(Text(tags.GetAlbum()));
    description.title = ToUtf8(Text(tags.GetTitle()));
    description.comment = ToUtf8(Text(tags.GetComment()));
    description.bitRate = tags.GetBitrate();
    description.trackNumber = tags.GetTrackNumber();
    // Set before any fingerprinting, so the caller has the tag even when the song is not
    // recognised.
    albumTag = Text(tags.GetAlbum());

    lasso::Session& session = GetSession();
    // The answer is either the milliseconds to skip at the start or a negative code.
    const int skipMs = session.BeginFingerprint(decoder.GetChannels(), decoder.GetSampleRate(),
                                                decoder.GetDuration() * 1000);
    if (skipMs < 0) {
        m_tooShort = skipMs == lasso::kFingerprintTooShort;
        return false;
    }
    // Whole seconds only: 15500 ms gives 15, so 45 seconds are decoded and feeding starts half a
    // second early.
    const int skip = skipMs / 1000;
    if (!decoder.DecodeToWave(skip + kDecodedSeconds, progress, false))
        return false;

    WaveBuffer& wave = decoder.GetWave();
    const size_t used = wave.GetUsed();
    // Byte offset of the first sample to feed: 10 seconds at 176400 bytes per second start at
    // 1764000.
    size_t at = static_cast<size_t>(skip) * wave.GetBytesPerSecond();
    // used < at is tested before the subtraction, which is unsigned and would wrap to a huge
    // value.
    if (used == 0 || used < at || used - at < kFeedChunk)
        return false;
    int answer = lasso::kFingerprintWantsMore;
    // Stops at the first answer other than "wants more". The last chunk may be short: 20000 bytes
    // left go in as 8192, 8192 and 3616.
    while (answer == lasso::kFingerprintWantsMore && at < used) {
        const size_t chunk = std::min(kFeedChunk, used - at);
        answer = session.FeedFingerprint(wave.GetData() + at, chunk);
        at += chunk;
    }
    // All the song's audio fed and the kit still wants more.
    m_tooShort = answer == lasso::kFingerprintWantsMore;
    if (answer != lasso::kFingerprintComplete)
        return false;

    lasso::Bytes request = session.BuildTrackQuery(description, 1, language);
    if (request.empty())
        return false;
    SetRequest(std::move(request));
    const int count = Exchange();
    lasso::TrackAnswer answerTrack;
    // The tests depend on their order: records count from 1, the kind is checked before the record
    // is read, and the id is known only once GetTrackAnswer has filled answerTrack.
    if (count < 1 || session.GetAnswerKind(1) != lasso::kAnswerTrack || !session.GetTrackAnswer(1, answerTrack) ||
        answerTrack.id.empty())
        return false;
    // The first write to track, so a failed call leaves it as it was.
    track->SetFromAnswer(answerTrack);
    return true;
}

// Repeated calls with the same cursor visit every track of that id, as when a batch holds one song
// twice. With ids A, B, A and cursor 0, a search for A gives index 0 (cursor 1), index 2 (cursor
// 3), then null.
TrackMatch* RoviSongLookup::FindTrackById(const lasso::Bytes& id, int& cursor)
{
    for (int i = std::max(cursor, 0); i < static_cast<int>(m_tracks.size()); ++i) {
        if (m_tracks[i]->id == id) {
            cursor = i + 1;
            return m_tracks[i].get();
        }
    }
    cursor = static_cast<int>(m_tracks.size());
    return nullptr;
}

// Unmatched groups are passed over because their id is empty and stands for no album. Takes no
// lock itself.
int RoviSongLookup::FindAlbumGroup(const lasso::Bytes& id, int startIndex) const
{
    for (int i = std::max(startIndex, 0); i < static_cast<int>(m_albumGroups.size()); ++i)
        if (!m_albumGroups[i]->unmatched && m_albumGroups[i]->id == id)
            return i;
    return -1;
}

// True means that the service answered without an error record, even if no album came with it. The
// candidates of each track stay sorted by falling score, so front() is the best.
bool RoviSongLookup::QueryAlbumCandidates(int kind, int firstTrack, int maxResults, int language,
                                          const wxString& similarityText)
{
    if (m_tracks.empty() || firstTrack >= static_cast<int>(m_tracks.size()))
        return false;
    std::vector<lasso::Bytes> ids;
    // For kAnswerCandidates, tracks that already have candidates are not asked about again; any
    // other kind asks for all from firstTrack on.
    for (size_t i = firstTrack; i < m_tracks.size(); ++i)
        if (kind != lasso::kAnswerCandidates || m_tracks[i]->candidates.empty())
            ids.push_back(m_tracks[i]->id);
    lasso::Session& session = GetSession();
    SetRequest(session.BuildIdQuery(kind, ids, maxResults, language));
    const int count = Exchange();
    if (count < 1)
        return false;
    // The service refused the query: no candidates rather than a partial list.
    for (int record = 1; record <= count; ++record)
        if (session.GetAnswerKind(record) == lasso::kAnswerError)
            return false;

    for (int record = 1; record <= count; ++record) {
        lasso::CandidatesAnswer answer;
        // A record of another kind or without an album id is skipped and does not fail the query.
        if (session.GetAnswerKind(record) != lasso::kAnswerCandidates ||
            !session.GetCandidatesAnswer(record, answer) || answer.album.id.empty())
            continue;
        for (const lasso::CandidateMatch& match : answer.matches) {
            int cursor = 0;
            while (TrackMatch* track = FindTrackById(match.trackId, cursor)) {
                // Each matching track gets its own object, since ClearResults() deletes per track
                // and a shared one would be deleted twice.
                auto* candidate = new AlbumMatch;
                candidate->SetFromAnswer(answer.album);
                // The cast drops the fraction: a similarity of 0.87 scores 8. Without a text the
                // score stays as SetFromAnswer left it.
                if (!similarityText.empty())
                    candidate->score = static_cast<int>(GetStringSimilarity(similarityText, candidate->title) * 10);
                candidate->trackNumber = match.trackNumber;
                candidate->extra = match.extra;
                // Locked per insertion, so that a reader waits for one candidate and not for the
                // whole answer.
                std::lock_guard<std::mutex> lock(m_resultsLock);
                auto& candidates = track->candidates;
                // After the equal scores: the service's order stays among them.
                auto at = std::upper_bound(candidates.begin(), candidates.end(), candidate,
                                           [](const AlbumMatch* a, const AlbumMatch* b) { return a->score > b->score; });
                // With scores 9, 7 and 5 held, a new 7 goes in at index 2, behind the older 7.
                candidates.insert(at, candidate);
            }
        }
    }
    return true;
}

bool RoviSongLookup::LookupSong(const wxString& path, int language, int maxResults, ProgressCallback* progress)
{
    ClearResults();
    // Nothing is decoded for a service that cannot be asked.
    if (!CheckServiceSetUp())
        return false;
    auto track = std::make_unique<TrackMatch>();
    wxString albumTag;
    if (!FingerprintTrack(track.get(), path, language, albumTag, progress))
        return false;
    AppendTrack(std::move(track));
    // The result is not looked at: the song counts as recognised even when no candidates come, and
    // its list is then empty.
    QueryAlbumCandidates(lasso::kAnswerAlbum, 0, maxResults, language, albumTag);
    return true;
}

bool RoviSongLookup::LookupSongs(const std::vector<wxString>& paths, int language, int startIndex,
                                 ProgressCallback* progress, bool showNames, bool clearFirst)
{
    if (clearFirst)
        ClearResults();
    // Where this batch starts in both lists; the query and the grouping below leave out what
    // earlier batches stored before these points.
    const int firstGroup = static_cast<int>(m_albumGroups.size());
    const int firstNew = static_cast<int>(m_tracks.size());
    if (progress) {
        if (progress->m_cancelled)
            return false;
        progress->Start(static_cast<int>(paths.size()), _("Retrieving tags from Rovi").wx_str());
        progress->SetItemName(wxS(""));
    }

    std::vector<int> unmatched;
    // Their own group: they say why nothing was found.
    std::vector<int> tooShort;
    // Songs are neither decoded nor sent once the service proved out of reach.
    bool reachable = CheckServiceSetUp();
    for (size_t i = 0; i < paths.size(); ++i) {
        const int batchIndex = startIndex + static_cast<int>(i);
        auto track = std::make_unique<TrackMatch>();
        if (progress) {
            progress->SetProgress(static_cast<int>(i) + 1);
            if (showNames)
                progress->SetItemName(paths[i].wx_str());
        }
        int reason = 0;
        wxString albumTag;
        // tried guards IsTooShort() below, which would otherwise still speak of an earlier song.
        const bool tried = reachable && !paths[i].empty() && CanFingerprintFile(paths[i], reason);
        const bool found = tried && FingerprintTrack(track.get(), paths[i], language, albumTag, progress);
        // Once false it stays false, and the songs that follow go straight to unmatched.
        reachable = reachable && GetServiceState() == SERVICE_ANSWERED;
        if (found) {
            track->batchIndex = batchIndex;
            AppendTrack(std::move(track));
        } else if (tried && IsTooShort()) {
            tooShort.push_back(batchIndex);
        } else {
            unmatched.push_back(batchIndex);
        }
        if (ProgressCallback::IsCancelled(progress))
            return true;
    }

    if (progress)
        progress->SetItemName(_("Grouping tracks into albums.").wx_str());
    // Asks for up to five results per song, 60 for a batch of 12. This also fails when no song was
    // recognised, as there is then no track from firstNew on.
    if (!QueryAlbumCandidates(lasso::kAnswerCandidates, firstNew, static_cast<int>(paths.size()) * 5, language,
                              wxString())) {
        if (progress)
            progress->Finish();
        if (unmatched.empty() && tooShort.empty())
            return false;
        AppendUnmatchedGroups(unmatched, tooShort);
        return true;
    }

    for (size_t i = firstNew; i < m_tracks.size(); ++i) {
        if (ProgressCallback::IsCancelled(progress))
            return true;
        TrackMatch& track = *m_tracks[i];
        if (track.candidates.empty()) {
            // Recognised, but on no album: it joins the songs that were not recognised.
            unmatched.push_back(track.batchIndex);
            continue;
        }
        const AlbumMatch& best = *track.candidates.front();
        // Searching from firstGroup keeps batches apart: an album already grouped by an earlier
        // batch gets a new group here.
        const int group = FindAlbumGroup(best.id, firstGroup);
        std::lock_guard<std::mutex> lock(m_resultsLock);
        if (group >= 0) {
            m_albumGroups[group]->trackIndices.push_back(track.batchIndex);
        } else {
            auto added = std::make_unique<AlbumGroup>();
            added->id = best.id;
            added->title = best.title;
            added->trackIndices.push_back(track.batchIndex);
            m_albumGroups.push_back(std::move(added));
        }
    }
    // Must run without the results lock held: AppendGroup takes it, and a std::mutex cannot be
    // locked twice by one thread.
    AppendUnmatchedGroups(unmatched, tooShort);
    if (progress)
        progress->Finish();
    return true;
}

void RoviSongLookup::AppendUnmatchedGroups(const std::vector<int>& unmatched, const std::vector<int>& tooShort)
{
    if (!unmatched.empty())
        AppendUnmatchedGroup(unmatched);
    if (!tooShort.empty())
        AppendUnmatchedGroup(tooShort, true);
}

// Gathers the batch indices, then regroups them by title. Indices 4, 7, 8 with albums A, B, A
// become A with 4 and 8, then B with 7, placed after the groups that stay.
void RoviSongLookup::KeepUnmatchedAlbums(int firstGroup, int first, int end,
                                         const std::function<wxString(int)>& albumOf)
{
    // Held through the calls of albumOf too, so that function must not take the results lock.
    std::lock_guard<std::mutex> lock(m_resultsLock);
    std::vector<int> indices;
    for (auto group = m_albumGroups.begin() + std::clamp(firstGroup, 0, static_cast<int>(m_albumGroups.size()));
         group != m_albumGroups.end();) {
        // The songs too short to be asked about keep their group and its word.
        if (!(*group)->unmatched || (*group)->tooShort) {
            ++group;
            continue;
        }
        // Copied out before erase destroys the group; erase then gives the next position, so there
        // is no increment.
        indices.insert(indices.end(), (*group)->trackIndices.begin(), (*group)->trackIndices.end());
        group = m_albumGroups.erase(group);
    }
    for (int index = first; index < end; ++index)
        indices.push_back(index);
    std::vector<std::unique_ptr<AlbumGroup>> albums;
    for (const int index : indices) {
        const wxString album = albumOf(index);
        auto same = std::find_if(albums.begin(), albums.end(),
                                 [&album](const std::unique_ptr<AlbumGroup>& group) { return group->title == album; });
        if (same == albums.end()) {
            albums.push_back(std::make_unique<AlbumGroup>());
            albums.back()->unmatched = true;
            albums.back()->title = album;
            // push_back may have moved the vector's storage, so the iterator is taken anew.
            same = albums.end() - 1;
        }
        (*same)->trackIndices.push_back(index);
    }
    for (auto& album : albums)
        m_albumGroups.push_back(std::move(album));
}

bool CanFingerprintFile(const wxString& path, int& reason)
{
    reason = AudioMetaData::IsProtected(path.wc_str()) ? 1 : 0;
    return reason == 0;
}
