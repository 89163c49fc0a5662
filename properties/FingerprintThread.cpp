#include "properties/FingerprintThread.h"

#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "properties/lookup/RoviSongLookup.h"

#include <wx/intl.h>

FingerprintThread::FingerprintThread(wxWindow* sink, ContentList* items, ProgressCallback* progress,
                                     RoviSongLookup* lookup)
    : m_items(items), m_sink(sink), m_progress(progress), m_lookup(lookup)
{
    if (m_progress) {
        m_progress->m_cancelled = false;
        m_progress->SetOffset(0);
    }
}

bool FingerprintThread::ConfirmExit()
{
    if (ShowMessageBox(_("Tag cleaning is not done. Are you sure you want to terminate the application?"),
                       _("Confirm Exit"), wxYES_NO) != wxYES)
        return false;
    if (m_progress)
        m_progress->Cancel();
    if (m_lookup)
        m_lookup->Cancel();
    return true;
}
