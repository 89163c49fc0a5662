/*
 * Puts a run's media mask and counts back to zero.
 */
#include "core/ProgressData.h"

void ProgressData::Reset()
{
    m_mediaTypes = 0;
    m_videos = 0;
    m_photos = 0;
    m_songs = 0;
}
