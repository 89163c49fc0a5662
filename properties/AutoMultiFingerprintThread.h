#pragma once
// The batch panel's lookup thread in auto mode (AutoClean): looks the
// working copies up batch by batch, applies the best album of every group
// of a batch at once (the panel's AutoCleanBatch, on this thread) and, when
// the last lookup succeeded and nobody cancelled, saves the songs. Its end
// posts wxEVT_AUTO_TAG_LOOKUP_DONE to the sink.

#include "properties/FingerprintThread.h"

#include <wx/string.h>

#include <vector>

class MultiFingerprintManager;

class AutoMultiFingerprintThread : public FingerprintThread
{
public:
    // panel and batchPaths outlive the thread.
    AutoMultiFingerprintThread(wxWindow* sink, ContentList* items, RoviSongLookup* lookup, ProgressCallback* progress,
                               MultiFingerprintManager* panel, std::vector<wxString>* batchPaths, int batchSize);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    MultiFingerprintManager* m_panel;
    std::vector<wxString>* m_batchPaths;
    int m_batchSize;
    int m_language = 0;
};
