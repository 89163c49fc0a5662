#include "tests/common/WindowTreeDump.h"

#include "tests/common/TestSupport.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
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
    const wxRect rect = window->GetScreenRect();
    wxBitmap shot(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return shot.ConvertToImage().SaveFile(ArtefactFolder() + wxS("/") + name, wxBITMAP_TYPE_PNG);
}

} // namespace test
