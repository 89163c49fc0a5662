#pragma once
// Payload of wxEVT_IMPORT_COUNTS: the running totals of the current run, all
// three always filled whatever media types the run handles. The poster
// allocates it and attaches it as the event's client data; the handler
// deletes it.

#include <cstdint>

struct ImportCounts
{
    int32_t m_photos = 0;
    int32_t m_videos = 0;
    int32_t m_songs = 0;
};
