#pragma once
// Where the program's log goes besides the toolkit's default: the log file in
// the user folder, and failed assertions, which are logged instead of being
// put in front of the user.

#include <wx/log.h>

#include <cstdio>

// A log target writing to a file: one line per message after a time stamp,
// "Error: " and "Warning: " before messages of those levels. Debug messages
// go to the file as well.
class LogFileTarget : public wxLogStderr
{
public:
    // Opens the file for writing, dropping any earlier content; null when it
    // cannot be opened.
    static LogFileTarget* Open(const wxString& path);
    ~LogFileTarget() override;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override;

private:
    explicit LogFileTarget(FILE* file);

    FILE* m_file;
};

// A wxAssertHandler_t: logs the failed assertion at debug level, which never
// opens a window (standard error, or the log file when that is the target).
void LogAssertFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg);
