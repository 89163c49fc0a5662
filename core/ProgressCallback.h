#pragma once
// Receiver of progress reports from long operations (decoding, ripping,
// transcoding, burning, lookups). Workers call it from their own thread and
// poll the cancelled flag between units of work; a plain instance is a silent
// cancel token. Windows that show progress derive from it and must not touch
// GTK from the worker thread.
//
// Calling order: Start, then optionally SetTotal and SetOffset, then any
// number of SetProgress and SetItemName, then Finish or Fail. Cancel may come
// at any time from the GUI thread. A null text stands for the empty text.

#include <wx/string.h>

#include <atomic>

class ProgressCallback
{
public:
    ProgressCallback() = default;
    virtual ~ProgressCallback() = default;

    // False for a null callback.
    static bool IsCancelled(const ProgressCallback* callback);

    // Called on the GUI thread when the user asks to stop.
    virtual void Cancel();
    // Begins counted work: clears the cancelled flag and keeps the message
    // (null stands for the empty text); the total is not kept here.
    virtual void Start(int total, const wxChar* message);
    virtual void SetTotal(int total) {}
    virtual void SetProgress(int position) {}
    virtual void Finish() {}
    virtual void SetItemName(const wxChar* name) {}
    // Ends the work as Finish does; the base ignores the message.
    virtual void Fail(const wxChar* message);
    // Where the counted positions start within a larger run; the base keeps
    // no offset and answers 0.
    virtual void SetOffset(int offset) {}
    virtual int GetOffset() const;

    const wxString& GetMessage() const { return m_message; }

    // Written on the GUI thread and read by the worker between units of
    // work. Users that reuse a callback may clear it themselves.
    std::atomic<bool> m_cancelled{false};

protected:
    wxString m_message;
};
