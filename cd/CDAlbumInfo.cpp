/*
 * Keeps an album's tracks in index order as they are added and looks them up by index.
 */
#include "cd/CDAlbumInfo.h"

#include <algorithm>

int CompareTrackIndex(const CDTrackInfo* first, const CDTrackInfo* second)
{
    // Comparing instead of subtracting cannot overflow for distant indexes.
    return first->index < second->index ? -1 : (first->index > second->index ? 1 : 0);
}

void CDAlbumInfo::SetMatchId(const void* bytes, uint32_t length)
{
    const auto* begin = static_cast<const uint8_t*>(bytes);
    // Null bytes clear the id, whatever the length says.
    m_matchId.assign(begin, begin + (bytes ? length : 0));
}

void CDAlbumInfo::AddTrack(std::unique_ptr<CDTrackInfo> track)
{
    // upper_bound finds the place after equal indexes, so FindTrack returns the one added first.
    const auto place = std::upper_bound(m_tracks.begin(), m_tracks.end(), track,
                                        [](const std::unique_ptr<CDTrackInfo>& a,
                                           const std::unique_ptr<CDTrackInfo>& b) {
                                            return CompareTrackIndex(a.get(), b.get()) < 0;
                                        });
    m_tracks.insert(place, std::move(track));
}

CDTrackInfo* CDAlbumInfo::FindTrack(int index) const
{
    for (const auto& track : m_tracks) {
        if (track->index == index)
            return track.get();
    }
    return nullptr;
}
