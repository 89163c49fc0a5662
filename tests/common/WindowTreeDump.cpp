#include "tests/common/WindowTreeDump.h"

#include "tests/common/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/window.h>

namespace test {

WindowTreeDump::WindowTreeDump(wxWindow* top)
{
    if (top)
        Add(top, 0);
}

void WindowTreeDump::Add(wxWindow* window, int depth)
{
    m_records.push_back({depth, window->GetClassInfo()->GetClassName(), window->GetName(), window->GetId(),
                         window->GetLabel(), window->IsShown()});
    for (wxWindow* child : window->GetChildren())
        Add(child, depth + 1);
}

const WindowTreeDump::Record* WindowTreeDump::FindById(int id) const
{
    for (const Record& record : m_records)
        if (record.id == id)
            return &record;
    return nullptr;
}

wxString WindowTreeDump::ToString() const
{
    wxString text;
    for (const Record& record : m_records)
        text << wxString(' ', 2 * record.depth) << record.className << " name=\"" << record.name << "\" id="
             << record.id << " label=\"" << record.label << "\" " << (record.shown ? "shown" : "hidden") << "\n";
    return text;
}

bool WindowTreeDump::Save(const wxString& path) const
{
    wxFFile file(path, "w");
    return file.IsOpened() && file.Write(ToString(), wxConvUTF8) && file.Close();
}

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
