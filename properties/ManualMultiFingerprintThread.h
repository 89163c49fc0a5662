#pragma once
// The batch panel's lookup thread in manual mode: sorts the working copies
// by album and looks them up batch by batch, keeping an album's songs in one
// batch where it can. After every batch it posts
// wxEVT_MANUAL_TAG_LOOKUP_RESULTS to the sink (int: the songs done so far,
// 0 when the batch failed) and, before the next one, waits until the GUI
// has shown those results (the panel's batch semaphore). Its end posts
// wxEVT_MANUAL_TAG_LOOKUP_DONE. The results accumulate in the lookup over
// the whole run; their song indexes are positions in the edited list. When
// the service cannot be asked (not set up, no answer) the run ends with one
// last report of all songs, each album's unmatched songs a group of their
// own.

#include "properties/FingerprintThread.h"

#include <wx/string.h>

#include <vector>

class ManualMultiFingerprintThread : public FingerprintThread
{
public:
    // batchPaths and batchSemaphore are the panel's and outlive the thread.
    ManualMultiFingerprintThread(wxWindow* sink, ContentList* items, RoviSongLookup* lookup,
                                 ProgressCallback* progress, std::vector<wxString>* batchPaths,
                                 wxSemaphore* batchSemaphore, int batchSize);

    void PostResults(int count);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // False when the run was cancelled or stopped meanwhile.
    bool WaitForGui();
    // The album of the edited song at index.
    wxString AlbumOf(int index) const;

    std::vector<wxString>* m_batchPaths;
    wxSemaphore* m_batchSemaphore;
    int m_batchSize;
    int m_language = 0;
};
