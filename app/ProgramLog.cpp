#include "app/ProgramLog.h"

#include <wx/time.h>

LogFileTarget* LogFileTarget::Open(const wxString& path)
{
    FILE* file = std::fopen(path.fn_str(), "we");
    return file ? new LogFileTarget(file) : nullptr;
}

LogFileTarget::LogFileTarget(FILE* file)
    : wxLogStderr(file, wxConvUTF8), m_file(file)
{
}

LogFileTarget::~LogFileTarget()
{
    std::fclose(m_file);
}

void LogFileTarget::DoLogTextAtLevel(wxLogLevel, const wxString& msg)
{
    DoLogText(msg);
}

void LogAssertFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg)
{
    wxString text = wxString::Format(wxS("Assertion \"%s\" failed in %s() at %s:%d"), cond, func, file, line);
    if (!msg.empty())
        text << wxS(": ") << msg;
    // Logged past the level filter: debug messages are otherwise dropped. The
    // record may outlive this call (messages of other threads wait for the
    // GUI thread), so it names only static texts; the place is in the message.
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, "assert");
    info.timestampMS = wxGetUTCTimeMillis().GetValue();
#if WXWIN_COMPATIBILITY_3_0
    info.timestamp = static_cast<time_t>(info.timestampMS / 1000);
#endif
    wxLog::OnLog(wxLOG_Debug, text, info);
}
