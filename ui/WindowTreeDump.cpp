#include "ui/WindowTreeDump.h"

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/toplevel.h>

WindowTreeDump::WindowTreeDump(wxWindow* top)
{
    if (top)
        Add(top, 0);
}

WindowTreeDump WindowTreeDump::AllTopLevelWindows()
{
    WindowTreeDump dump;
    for (wxWindow* window : wxTopLevelWindows)
        dump.Add(window, 0);
    return dump;
}

void WindowTreeDump::Add(wxWindow* window, int depth)
{
    int value = -1;
    if (auto* box = wxDynamicCast(window, wxCheckBox))
        value = box->GetValue() ? 1 : 0;
    else if (auto* radio = wxDynamicCast(window, wxRadioButton))
        value = radio->GetValue() ? 1 : 0;
    m_records.push_back({depth, window->GetClassInfo()->GetClassName(), window->GetName(), window->GetId(),
                         window->GetLabel(), window->IsShown(), window->GetScreenRect(), value});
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
    for (const Record& record : m_records) {
        wxString label = record.label;
        label.Replace(wxS("\n"), wxS(" "));
        text << wxString(' ', 2 * record.depth) << record.className << " name=\"" << record.name << "\" id="
             << record.id << " label=\"" << label << "\" " << (record.shown ? "shown" : "hidden");
        const wxRect& rect = record.screenRect;
        text << wxString::Format(wxS(" rect=%d,%d,%d,%d"), rect.x, rect.y, rect.width, rect.height);
        if (record.value >= 0)
            text << " value=" << record.value;
        text << "\n";
    }
    return text;
}

bool WindowTreeDump::Save(const wxString& path) const
{
    const wxString temporary = path + wxS(".part");
    {
        wxFFile file(temporary, "w");
        if (!file.IsOpened() || !file.Write(ToString(), wxConvUTF8) || !file.Close())
            return false;
    }
    return wxRenameFile(temporary, path, true);
}
