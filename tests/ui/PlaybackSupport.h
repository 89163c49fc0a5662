#pragma once
// Helpers of the playback tests: media made by sox and ffmpeg, silent libvlc
// outputs, a record of the toolkit's media events that reach a window, and how
// much of a picture a played video fills.

#include "tests/common/TestSupport.h"

#include <wx/event.h>
#include <wx/image.h>

#include <vector>

class wxWindow;

namespace test {

// A stereo 440 Hz tone of that length, in the format of the name's extension
// (sox); empty, with the test failed, when sox fails.
wxString MakeTone(const TempDir& dir, const wxString& name, int seconds);
// ffmpeg's 320x240 test picture for that many seconds, encoded with the codec.
wxString MakeTestVideo(const TempDir& dir, const wxString& name, int seconds, const wxString& codec);

// The share of the picture's pixels in strong colour (0 to 1): the test
// video's bars, where a missing video leaves grey or black.
double ColouredShare(const wxImage& image);

// libvlc of this process sends its sound to ALSA's null device: silent, and
// its volume still works. Call before the first player is made.
void UseSilentVLC();

// The media events that reach a window, in order of arrival.
class MediaEventLog
{
public:
    explicit MediaEventLog(wxWindow* window);

    size_t Count(wxEventType type) const;
    // Waits until an event of that type has arrived count times.
    bool WaitFor(wxEventType type, size_t count = 1, int timeoutMs = 10000) const;

    std::vector<wxEventType> types;
    std::vector<int> ids;
    // Whether every event was handled on the GUI thread.
    bool onGuiThread = true;
};

} // namespace test
