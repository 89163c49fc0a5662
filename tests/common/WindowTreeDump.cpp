/*
 * Keeps screenshots of test windows in one folder beside the test executables, created on demand,
 * and reads the screen only once the window's latest paint has run.
 */
#include "tests/common/WindowTreeDump.h"

#include "tests/common/TestSupport.h"

#include <wx/filename.h>
#include <wx/window.h>

namespace test {

wxString ArtefactFolder()
{
    const wxString folder = RuntimeDir() + wxS("/artefacts");
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

bool SaveScreenshot(wxWindow* window, const wxString& name)
{
    if (!RepaintOnScreen(window))
        return false;
    return CaptureScreen(window->GetScreenRect()).SaveFile(ArtefactFolder() + wxS("/") + name, wxBITMAP_TYPE_PNG);
}

} // namespace test
