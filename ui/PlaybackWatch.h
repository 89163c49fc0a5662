#pragma once
// Tells a playback engine that gave up on its media from one that played it
// to the end or was stopped by its player. The toolkit's GStreamer engine
// says nothing else of a clip it cannot play (a file it cannot read, a
// server it cannot seek in): it reports a stop, without the finish an end
// brings, and stays stopped. A player feeds it the engine's stops and, while
// it plays, its timer's ticks. GUI thread.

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
    // On a tick of a playing player: whether the engine, after a stop of
    // its own, has stood stopped for a whole tick with no finish since.
    bool HasGivenUp(wxMultiMediaCtrl* media);

    // What the player says of an item the engine gave up on, with "%s" for
    // the item's name.
    static wxString GetNoteFormat();

private:
    bool m_stopped = false;
    int m_stoppedTicks = 0;

    // The finish of an end may come a little after its stop.
    static const int GIVE_UP_TICKS = 2;
};
