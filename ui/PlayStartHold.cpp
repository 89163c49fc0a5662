/*
 * Compares the position the engine reports with the time elapsed since Hold.
 */
#include "ui/PlayStartHold.h"

#include "ui/wxMultiMediaCtrl.h"

void PlayStartHold::Hold()
{
    m_held = true;
    m_since = std::chrono::steady_clock::now();
}

bool PlayStartHold::IsHeld(wxMultiMediaCtrl* media)
{
    if (!m_held || !media)
        return false;
    const auto playedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_since).count();
    // 300 ms after Hold, a position of 1301 keeps the hold and 1300 ends it.
    if (media->Tell() > playedMs + SLACK_MS)
        return true;
    m_held = false;
    return false;
}
