#pragma once
// Tells a playback engine that gave up on its media from one that played it
// to the end or was stopped by its player. The toolkit's GStreamer engine
// says nothing else of a clip it cannot play (a file it cannot read, a
// server it cannot seek in): it reports a stop, without the finish an end
// brings, and stays stopped. At times it does not even stop: the error of a
// file it cannot read can be lost inside it (an element still being tried
// when it fails), and it then waits to begin for good. A player feeds it the
// engine's stops and, while it plays, its timer's ticks. GUI thread.

#include <wx/string.h>

class wxMultiMediaCtrl;

class PlaybackWatch
{
public:
    // The engine reported a stop; it counts only while the player plays.
    void NoteEngineStop(bool playing);
    // The player showed play or pause, or the media finished: what came
    // before is over.
    void Reset();
    // On a tick of a player playing the media at path: whether the engine,
    // after a stop of its own, has stood stopped for a whole tick with no
    // finish since, or, asked to play a file, has not begun within
    // START_TICKS. A stream is given its time: a live server may be slow
    // to start.
    bool HasGivenUp(wxMultiMediaCtrl* media, const wxString& path);

    // What the player says of an item the engine gave up on, with "%s" for
    // the item's name.
    static wxString GetNoteFormat();

    // Half-second ticks a file may take to begin: far more than a loaded
    // machine needs.
    static const int START_TICKS = 20;

private:
    void ForgetStop();

    bool m_stopped = false;
    int m_stoppedTicks = 0;
    bool m_started = false;
    int m_waitedTicks = 0;

    // The finish of an end may come a little after its stop.
    static const int GIVE_UP_TICKS = 2;
};
