#pragma once
// Payload of wxEVT_IMPORT_COUNTS: the running totals of the current run, all
// three always filled whatever media types the run handles. The poster
// allocates it and attaches it as the event's client data; the handler
// deletes it.

#include <wx/event.h>

#include <cstdint>

struct ImportCounts
{
    int32_t m_photos = 0;
    int32_t m_videos = 0;
    int32_t m_songs = 0;
};

// Posts an event of a media run (import, copy to a device, getting media)
// to its sink with id -1 and the payload as client data; the counts and the
// get-media items events name the sink as their object. Nothing without a
// sink, so payloads are only made for one.
void PostMediaRunEvent(wxEvtHandler* sink, const wxEventType& type, void* clientData = nullptr);
