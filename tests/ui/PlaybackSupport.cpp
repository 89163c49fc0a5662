/*
 * Makes test media with shell commands and watches how it plays. Sound and video files go through
 * one check that the command succeeded and left a file. An event log appends to its lists from
 * handlers bound on the window, and waiting on it pumps events until enough entries are there.
 */
#include "tests/ui/PlaybackSupport.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/mediactrl.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

namespace test {

namespace {

wxString Made(const wxString& path, const wxString& command)
{
    if (RunShell(command) != 0 || !wxFileExists(path)) {
        ADD_FAILURE() << "failed: " << command;
        // The failure is not fatal, so the test runs on with an empty path.
        return wxString();
    }
    return path;
}

} // namespace

wxString MakeTone(const TempDir& dir, const wxString& name, int seconds)
{
    const wxString path = dir.File(name);
    return Made(path, wxString::Format("sox -V1 -n -r 44100 -c 2 '%s' synth %d sine 440", path, seconds));
}

wxString MakeTestVideo(const TempDir& dir, const wxString& name, int seconds, const wxString& codec)
{
    const wxString path = dir.File(name);
    return Made(path, wxString::Format("ffmpeg -hide_banner -nostdin -loglevel error -f lavfi "
                                       "-i testsrc=duration=%d:size=320x240:rate=25 -c:v %s '%s'",
                                       seconds, codec, path));
}

void UseSilentVLC()
{
    setenv("ZM_VLC_TEST_ARGS", "--aout=alsa --alsa-audio-device=null", 1);
}

MediaEventLog::MediaEventLog(wxWindow* window)
{
    // The handlers keep a pointer to this log and nothing unbinds them, so the log must outlive
    // the window's events.
    for (const wxEventType type : {wxEVT_MEDIA_LOADED, wxEVT_MEDIA_STATECHANGED, wxEVT_MEDIA_PLAY, wxEVT_MEDIA_PAUSE,
                                   wxEVT_MEDIA_STOP, wxEVT_MEDIA_FINISHED})
        window->Bind(wxEventTypeTag<wxMediaEvent>(type), [this](wxMediaEvent& event) {
            types.push_back(event.GetEventType());
            ids.push_back(event.GetId());
            onGuiThread = onGuiThread && wxIsMainThread();
            // Without this the window's own handlers would no longer see the event.
            event.Skip();
        });
}

size_t MediaEventLog::Count(wxEventType type) const
{
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

bool MediaEventLog::WaitFor(wxEventType type, size_t count, int timeoutMs) const
{
    // Counts from the log's start, so a second event needs count 2.
    return PumpUntil([&] { return Count(type) >= count; }, timeoutMs);
}

double ColouredShare(const wxImage& image)
{
    if (!image.IsOk())
        return 0;
    const unsigned char* rgb = image.GetData();
    const int pixels = image.GetWidth() * image.GetHeight();
    // A pixel of (200, 100, 100) spreads 100 and counts; grey spreads 0.
    int coloured = 0;
    for (int i = 0; i < pixels; ++i, rgb += 3)
        if (std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]}) > 64)
            ++coloured;
    return pixels ? double(coloured) / pixels : 0;
}

} // namespace test
