/*
 * Rewrites a dump of the top-level windows at every timer tick, provided the environment names a
 * path.
 */
#include "app/WindowDumpWriter.h"

#include "ui/WindowTreeDump.h"

#include <wx/utils.h>

namespace {

const int INTERVAL_MS = 100;

} // namespace

std::unique_ptr<WindowDumpWriter> WindowDumpWriter::StartFromEnvironment()
{
    wxString path;
    if (!wxGetEnv(wxS("ZM_WINDOW_DUMP"), &path) || path.empty())
        return nullptr;
    std::unique_ptr<WindowDumpWriter> writer(new WindowDumpWriter(path));
    writer->Start(INTERVAL_MS);
    return writer;
}

void WindowDumpWriter::Notify()
{
    // The rising count lets a reader tell successive dumps apart.
    WindowTreeDump::AllTopLevelWindows().Save(m_path, wxString::Format(wxS("dump %ld\n"), ++m_count));
}
