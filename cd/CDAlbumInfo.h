#pragma once
// What is known of an audio CD's album: filled from the unknown-CD tables,
// the defaults or the recognition service, and read by the scan, the rips
// and the album window. Tracks are counted from 0 here and kept sorted by
// their index.

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct CDTrackInfo
{
    wxString title;
    wxString artist;
    wxString genre;
    wxString composer;
    int index = 0;  // position on the disc, from 0
};

// Orders tracks by index: negative, 0 or positive as qsort wants.
int CompareTrackIndex(const CDTrackInfo* first, const CDTrackInfo* second);

class CDAlbumInfo
{
public:
    CDAlbumInfo() = default;
    CDAlbumInfo(const CDAlbumInfo&) = delete;
    CDAlbumInfo& operator=(const CDAlbumInfo&) = delete;

    // The recognition service's album match; empty for none.
    const std::vector<uint8_t>& GetMatchId() const { return m_matchId; }
    void SetMatchId(const void* bytes, uint32_t length);

    // Takes the track and keeps the list sorted by index (after tracks of
    // the same index).
    void AddTrack(std::unique_ptr<CDTrackInfo> track);
    const std::vector<std::unique_ptr<CDTrackInfo>>& GetTracks() const { return m_tracks; }
    // The track of that index; null when there is none.
    CDTrackInfo* FindTrack(int index) const;
    void ClearTracks() { m_tracks.clear(); }

    wxString albumTitle;
    wxString artist;
    wxString genre;
    // 1: from the unknown-CD tables or the defaults; else the match's number.
    int sourceNumber = 0;
    wxString year;
    wxString coverPath;
    wxImage cover;

private:
    std::vector<uint8_t> m_matchId;
    std::vector<std::unique_ptr<CDTrackInfo>> m_tracks;
};
