#pragma once
// Base of the tag panels' lookup threads: carries the panel's working copies,
// its event sink and progress callback into the worker, and asks the user
// before the application closes under a running lookup. Subclasses run the
// lookup in Entry and, in their exit hook, post their finished event to the
// sink and leave the registry.

#include "core/VDThread.h"

#include <wx/string.h>

#include <vector>

class ContentList;
class ProgressCallback;
class RoviSongLookup;
class wxSemaphore;
class wxWindow;

class FingerprintThread : public VDThread
{
public:
    // Clears the progress callback's cancelled flag and offset. lookup (the
    // panel's, may be null) is the client whose exchange a cancel stops.
    FingerprintThread(wxWindow* sink, ContentList* items, ProgressCallback* progress,
                      RoviSongLookup* lookup = nullptr);

    // "Tag cleaning is not done..." (caption "Confirm Exit"); yes cancels the
    // progress callback and the exchange and lets the application close.
    bool ConfirmExit() override;

    // Given by the panel's StartLookup before the thread runs.
    void SetCancelSemaphore(wxSemaphore* semaphore) { m_cancelSemaphore = semaphore; }
    wxSemaphore* GetCancelSemaphore() const { return m_cancelSemaphore; }

protected:
    // The batch lookups' steps. SortItemsByAlbum orders the working copies
    // so that an album's songs follow each other. PrepareBatch puts the local
    // files of the songs from start to end into paths and then extends end
    // while the next song is on the same (non-empty) album as the one before,
    // up to twice batchSize from start; false when cancelled or asked to stop.
    void SortItemsByAlbum();
    bool PrepareBatch(std::vector<wxString>& paths, int count, int start, int& end, int batchSize);

    ContentList* m_items;
    wxWindow* m_sink;
    ProgressCallback* m_progress;
    wxSemaphore* m_cancelSemaphore = nullptr;
    RoviSongLookup* m_lookup;
};
