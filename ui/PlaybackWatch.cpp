/*
 * Counts ticks separately for a file that has not begun and for an engine stop that lasts; when
 * either runs out, both are reset.
 */
#include "ui/PlaybackWatch.h"

#include "ui/wxMultiMediaCtrl.h"

#include <wx/intl.h>

void PlaybackWatch::NoteEngineStop(bool playing)
{
    if (playing)
        m_stopped = true;
}

void PlaybackWatch::ForgetStop()
{
    m_stopped = false;
    m_stoppedTicks = 0;
}

void PlaybackWatch::Reset()
{
    ForgetStop();
    m_started = false;
    m_waitedTicks = 0;
}

bool PlaybackWatch::HasGivenUp(wxMultiMediaCtrl* media, const wxString& path)
{
    if (!media)
        return false;
    const wxMediaState state = media->GetState();
    if (state == wxMEDIASTATE_PLAYING)
        m_started = true;
    // The counter comes last in the test, so streams and media that have already played do not
    // advance it.
    if (!m_started && !wxMultiMediaCtrl::IsStreamPath(path) && ++m_waitedTicks >= START_TICKS) {
        Reset();
        return true;
    }
    if (!m_stopped)
        return false;
    // Playing or buffering again: the stop was a passing one.
    if (state != wxMEDIASTATE_STOPPED) {
        ForgetStop();
        return false;
    }
    // The first tick after a stop counts 1 and waits; the second gives up.
    if (++m_stoppedTicks < GIVE_UP_TICKS)
        return false;
    Reset();
    return true;
}

wxString PlaybackWatch::GetNoteFormat()
{
    return _("%s: it cannot be played");
}
