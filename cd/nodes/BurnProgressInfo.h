#pragma once
// One report of a burn, posted with wxEVT_BURN_PROGRESS as the event's client
// data; a new record per report, deleted by the burn progress panel.

#include <wx/string.h>

struct BurnProgressInfo
{
    // The stage's percentage; the songs done while WAV files are prepared;
    // the track being written during an audio burn; negative when there is
    // nothing to count.
    int value = 0;
    // Songs in the blank CD's project.
    int songCount = 0;
    // Translated: "Preparing:", "Burning:" or "Finishing...".
    wxString stage;
    // The node's burn mode (1 audio CD).
    int burnMode = 0;
};
