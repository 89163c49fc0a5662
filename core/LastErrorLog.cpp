/*
 * Diverts the calling thread's log to this object; the destructor, which must run on the same
 * thread, puts the earlier target back.
 */
#include "core/LastErrorLog.h"

#include <wx/thread.h>

LastErrorLog::LastErrorLog()
    : m_previous(wxThread::IsMain() ? wxLog::SetActiveTarget(this) : wxLog::SetThreadActiveTarget(this))
{
}

LastErrorLog::~LastErrorLog()
{
    if (wxThread::IsMain())
        wxLog::SetActiveTarget(m_previous);
    else
        wxLog::SetThreadActiveTarget(m_previous);
}

void LastErrorLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&)
{
    // Graver levels have smaller numbers, so fatal errors are kept too.
    if (level <= wxLOG_Error)
        m_last = text;
}
