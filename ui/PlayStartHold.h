#pragma once
// The start of a play shown as the start. Asked to play a new item, or one
// rewound, an engine keeps reporting the position it had before (the item
// before's, or where the last play ended) for a while. A play from the start
// cannot be further in than the time since it was asked for: until the
// engine reports such a position, the player shows the start. GUI thread.

#include <chrono>

class wxMultiMediaCtrl;

class PlayStartHold
{
public:
    // A play from the start is asked for now.
    void Hold();
    // The user moved the position: what the engine reports is true.
    void Release() { m_held = false; }
    // Whether the engine's position is still one from before the play; the
    // first that is not ends the hold.
    bool IsHeld(wxMultiMediaCtrl* media);

private:
    bool m_held = false;
    // When the play was asked for.
    std::chrono::steady_clock::time_point m_since;

    // What a play may be ahead of the clock (buffers, rounding).
    static const int SLACK_MS = 1000;
};
