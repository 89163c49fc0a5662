#pragma once
// The recognition client's song operations: fingerprints audio files, asks
// which track each one is and on which albums those tracks appear, and
// groups a batch of songs into their albums.
//
// The lookups run on a panel's worker; the panel reads the results on the
// GUI thread, also while the next batch appends to them. Every change of the
// results happens under GetResultsLock(), and readers on other threads take
// it while they look (the worker itself reads without it).

#include "properties/lookup/RoviClient.h"
#include "properties/lookup/RoviMatches.h"

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ProgressCallback;

// One album of a batch lookup.
class AlbumGroup
{
public:
    lasso::Bytes id;  // empty for the unmatched group
    wxString title;   // the best candidate's
    // Batch indices of the songs on this album, in the order they were grouped.
    std::vector<int> trackIndices;
    // The songs that found no album or could not be fingerprinted.
    bool unmatched = false;
    // Unmatched songs holding too little audio for a fingerprint: the
    // service was not asked about them.
    bool tooShort = false;
};

class RoviSongLookup : public RoviClient
{
public:
    RoviSongLookup();
    ~RoviSongLookup() override;

    // One song: its track and that track's album candidates, those titled
    // closest to the file's album tag first. False when the song was not
    // recognised.
    bool LookupSong(const wxString& path, int language, int maxResults, ProgressCallback* progress);
    // A batch of songs whose batch indices start at startIndex: tracks,
    // candidates and the batch's album groups, appended to the results (which
    // clearFirst empties first). False when the progress callback was
    // already cancelled, or when the candidates query failed and no song was
    // left unmatched; a cancel between songs answers true and makes no group.
    virtual bool LookupSongs(const std::vector<wxString>& paths, int language, int startIndex,
                             ProgressCallback* progress, bool showNames, bool clearFirst);

    // Fingerprints the file and reads its track answer into track; albumTag
    // gets the file's album tag.
    bool FingerprintTrack(TrackMatch* track, const wxString& path, int language, wxString& albumTag,
                          ProgressCallback* progress);
    // The song of the last single lookup holds too little audio for a
    // fingerprint: the service was not asked.
    bool IsTooShort() const { return m_tooShort; }
    // Asks for the album candidates of the tracks from firstTrack on (of kind
    // 75 only those without candidates yet); with similarityText the scores
    // become the titles' similarity to it (0 to 10).
    bool QueryAlbumCandidates(int kind, int firstTrack, int maxResults, int language,
                              const wxString& similarityText);
    // The next track from cursor with that id (cursor then points past it).
    TrackMatch* FindTrackById(const lasso::Bytes& id, int& cursor);
    // The first group from startIndex with that id; -1 when none.
    int FindAlbumGroup(const lasso::Bytes& id, int startIndex) const;
    void ClearResults();
    // For a run the service could not answer: the songs of batch indices
    // first to end - 1 join the unmatched, and the unmatched groups from
    // firstGroup on (but those too short) become one unmatched group per
    // album (albumOf a batch index, also the group's title), in the order the
    // albums first come, so that the songs stay with the albums they had.
    void KeepUnmatchedAlbums(int firstGroup, int first, int end, const std::function<wxString(int)>& albumOf);

    std::mutex& GetResultsLock() { return m_resultsLock; }
    // Readers on other threads hold GetResultsLock() while they use these.
    const std::vector<std::unique_ptr<TrackMatch>>& GetTracks() const { return m_tracks; }
    const std::vector<std::unique_ptr<AlbumGroup>>& GetAlbumGroups() const { return m_albumGroups; }

protected:
    // Each under the results lock.
    void AppendTrack(std::unique_ptr<TrackMatch> track);
    void AppendGroup(std::unique_ptr<AlbumGroup> group);
    void AppendUnmatchedGroup(const std::vector<int>& indices, bool tooShort = false);
    // The batch's unmatched songs, then those too short, each a group when any.
    void AppendUnmatchedGroups(const std::vector<int>& unmatched, const std::vector<int>& tooShort);

private:
    std::atomic<bool> m_tooShort{false};
    std::mutex m_resultsLock;
    std::vector<std::unique_ptr<TrackMatch>> m_tracks;
    std::vector<std::unique_ptr<AlbumGroup>> m_albumGroups;
};

// False with reason 1 for a copy-protected file; otherwise true with 0.
bool CanFingerprintFile(const wxString& path, int& reason);
