#pragma once
// While it lives, the calling thread's log messages are kept here instead of
// shown: its last error message says why something failed, for a caller that
// tells the user in a place of its own (a status line, one box naming the
// cause) rather than in a box per message.

#include <wx/log.h>

class LastErrorLog : public wxLog
{
public:
    LastErrorLog();
    ~LastErrorLog() override;
    LastErrorLog(const LastErrorLog&) = delete;
    LastErrorLog& operator=(const LastErrorLog&) = delete;

    // Empty while no error was logged.
    const wxString& GetLastError() const { return m_last; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    wxString m_last;
    wxLog* m_previous;
};
