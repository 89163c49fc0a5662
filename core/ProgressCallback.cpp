/*
 * Keeps the cancelled flag and message of a run, which workers poll through IsCancelled.
 */
#include "core/ProgressCallback.h"

bool ProgressCallback::IsCancelled(const ProgressCallback* callback)
{
    return callback && callback->m_cancelled;
}

void ProgressCallback::Cancel()
{
    m_cancelled = true;
}

void ProgressCallback::Start(int total, const wxChar* message)
{
    // A Cancel that came before Start is forgotten here.
    m_cancelled = false;
    m_message = message ? wxString(message) : wxString();
}

void ProgressCallback::Fail(const wxChar* message)
{
    Finish();
}

int ProgressCallback::GetOffset() const
{
    return 0;
}
