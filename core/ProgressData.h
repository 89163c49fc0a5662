#pragma once
// The state of a long media run (import, getting media from a device,
// copying to a device): which media types it handles and how many of each
// it has done. The progress panel shows one count row per media type.

class ProgressData
{
public:
    ProgressData() = default;
    virtual ~ProgressData() = default;

    // Zeroes the four fields; records reused for a new run are reset first.
    virtual void Reset();

    int m_mediaTypes = 0;  // mask: photo 1, video 2, music 4
    int m_videos = 0;
    int m_photos = 0;
    int m_songs = 0;
};
