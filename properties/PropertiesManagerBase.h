#pragma once
// Base of the tag panels of the song and video properties windows. A panel
// edits working copies (clones) of the items it is given and, on save, copies
// the changed copies back onto the caller's items with the same path; the
// caller's items are never edited directly. The owner window builds the
// panel (CreateControls), hands it the items (SetItems), starts a lookup
// (StartLookup), shows each batch of results (ShowResults), tells it when the
// lookup thread ended (OnLookupFinished), saves (SaveTags) or stops it
// (CancelLookup). While a lookup thread runs the panel touches neither its
// lists nor its lookup client. GUI thread.

#include <wx/string.h>

#include <memory>

class CISong;
class ContentItem;
class ContentList;
class FingerprintThread;
class ProgressCallback;
class RoviSongLookup;
class WriteFailureWatch;
class wxSemaphore;
class wxWindow;

class PropertiesManagerBase
{
public:
    // items are not taken here: they arrive through SetItems. progress is not
    // owned and may be null.
    PropertiesManagerBase(wxWindow* parent, ContentList* items, ProgressCallback* progress, bool skipCleaned);
    // Stops a running lookup thread and waits for it before freeing the lists.
    virtual ~PropertiesManagerBase();
    PropertiesManagerBase(const PropertiesManagerBase&) = delete;
    PropertiesManagerBase& operator=(const PropertiesManagerBase&) = delete;

    // Forgets (without deleting) the lists, the panel window and the thread.
    virtual void Reset();
    // Builds the panel window into the parent's sizer and sets it.
    virtual void CreateControls() {}
    virtual void Show(bool show);
    // Copies the selected items (or the current one) into the working
    // copies; nothing while a lookup runs or for an empty list.
    virtual void SetItems(ContentList* items, bool reloadDetails);
    // Hands the cancel semaphore to the thread a subclass has set.
    virtual void StartLookup();
    virtual void ShowResults(int count) {}
    // With apply, copies every checked working copy back onto the source
    // item with the same path; false when the progress callback was found
    // cancelled after a copy. Without apply, true at once.
    virtual bool SaveTags(bool apply);
    virtual bool IsLookupRunning() const { return m_thread != nullptr; }
    virtual void OnLookupFinished() { m_thread = nullptr; }
    // Cancels the running exchange and the progress callback under the busy
    // cursor; the thread then ends on its own.
    virtual bool CancelLookup();
    virtual bool CheckItem(ContentItem* item) { return true; }
    // False for the items of a read-only node; else false only while a
    // lookup runs in clean mode.
    virtual bool CanSave();
    virtual void UpdateControls() {}
    virtual void AutoClean(bool conservative) {}
    virtual void ApplyAll(bool conservative) {}

    // Why the song's tags were not written, for "Reason: %s": the song is
    // playing, else what the watch, made before the save, saw fail.
    static wxString DescribeSaveFailure(CISong& song, const WriteFailureWatch& watch);

    ContentList* GetEditedItems() const { return m_editedItems; }
    ContentList* GetSourceItems() const { return m_sourceItems; }
    wxWindow* GetPanel() const { return m_panel; }
    wxWindow* GetParent() const { return m_parent; }
    void SetParent(wxWindow* parent) { m_parent = parent; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsCleanMode() const { return m_cleanMode; }
    void SetCleanMode(bool cleanMode) { m_cleanMode = cleanMode; }
    bool IsAutoMode() const { return m_autoMode; }
    void SetAutoMode(bool autoMode) { m_autoMode = autoMode; }
    ProgressCallback* GetProgress() const { return m_progress; }
    wxSemaphore* GetCancelSemaphore() const { return m_cancelSemaphore; }
    FingerprintThread* GetThread() const { return m_thread; }
    // The panel's recognition client; the running thread's alone while a
    // lookup runs.
    RoviSongLookup* GetLookup() const { return m_lookup.get(); }

protected:
    // Subclasses set the thread they start, before StartLookup's base part.
    void SetThread(FingerprintThread* thread) { m_thread = thread; }
    void SetPanel(wxWindow* panel) { m_panel = panel; }
    // Stops a running lookup thread and waits for its end; subclasses whose
    // members the thread uses call it first in their destructor.
    void StopLookupThread();
    // Another recognition client in place of the panel's own; only while
    // no lookup runs.
    void SetLookup(std::unique_ptr<RoviSongLookup> lookup);

private:
    // Clears the progress callback's cancelled flag and offset.
    void ResetProgress();

    std::unique_ptr<RoviSongLookup> m_lookup;
    FingerprintThread* m_thread = nullptr;
    wxWindow* m_parent = nullptr;
    ContentList* m_editedItems = nullptr;
    ContentList* m_sourceItems = nullptr;
    wxWindow* m_panel = nullptr;
    bool m_modified = false;
    bool m_cleanMode = true;
    bool m_skipCleaned = false;
    ProgressCallback* m_progress = nullptr;
    bool m_autoMode = false;
    wxSemaphore* m_cancelSemaphore = nullptr;
};
