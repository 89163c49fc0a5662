#include "ui/PlaybackWatch.h"

#include "ui/wxMultiMediaCtrl.h"

#include <wx/intl.h>

void PlaybackWatch::NoteEngineStop(bool playing)
{
    if (playing)
        m_stopped = true;
}

void PlaybackWatch::Reset()
{
    m_stopped = false;
    m_stoppedTicks = 0;
}

bool PlaybackWatch::HasGivenUp(wxMultiMediaCtrl* media)
{
    if (!m_stopped || !media)
        return false;
    // Playing or buffering again: the stop was a passing one.
    if (media->GetState() != wxMEDIASTATE_STOPPED) {
        Reset();
        return false;
    }
    if (++m_stoppedTicks < GIVE_UP_TICKS)
        return false;
    Reset();
    return true;
}

wxString PlaybackWatch::GetNoteFormat()
{
    return _("%s: it cannot be played");
}
