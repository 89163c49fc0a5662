#pragma once
// Looks the first working copy of a song panel up in the recognition
// service, then posts wxEVT_SONG_LOOKUP_DONE to the panel's parent: int 1
// when the song was recognised, else 0. The results stay in the lookup for
// the GUI thread to read after that event.

#include "properties/FingerprintThread.h"

#include <wx/string.h>

class SingleFingerprintThread : public FingerprintThread
{
public:
    // Reads the song's local file and the search language here, on the GUI
    // thread.
    SingleFingerprintThread(wxWindow* sink, ContentList* items, RoviSongLookup* lookup, ProgressCallback* progress);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    wxString m_path;
    int m_language = 0;
    bool m_failed = false;
};
