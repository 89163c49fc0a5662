/*
 * Walks window trees depth first into a flat list of records, which can then be searched, printed
 * or saved. Add records a window, lets it append the items it draws itself, adds a frame's menus
 * and then recurses into the children, so the order of the records together with their depth gives
 * the tree. One ScreenOrigins object serves a whole walk. Save writes what ToString makes of the
 * records.
 */
#include "ui/WindowTreeDump.h"

#include "core/WriteFailure.h"
#include "platform/ScreenOrigins.h"
#include "platform/X11Window.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

WindowTreeDump::WindowTreeDump(wxWindow* top)
{
    platform::ScreenOrigins origins;
    // A null window gives an empty listing.
    if (top)
        Add(top, 0, origins);
}

WindowTreeDump WindowTreeDump::AllTopLevelWindows()
{
    WindowTreeDump dump;
    platform::ScreenOrigins origins;
    for (wxWindow* window : wxTopLevelWindows)
        dump.Add(window, 0, origins);
    return dump;
}

namespace {

// Input reaches a top-level window only once the screen shows it, which under a
// window manager is some time after Show; a reader of the listing waits for that.
bool IsShownForInput(const wxWindow* window)
{
    // For a child this is its own show flag only, so a child of a hidden window can still count as
    // shown.
    return window->IsTopLevel() ? platform::IsShownOnX11Screen(window) : window->IsShown();
}

// Texts, and choices, which show their chosen entry as a text.
bool NeedsWholeLabel(wxWindow* window)
{
    return dynamic_cast<wxStaticTextBase*>(window) || wxDynamicCast(window, wxChoice);
}

} // namespace

void WindowTreeDump::Add(wxWindow* window, int depth, platform::ScreenOrigins& origins)
{
    // Stays -1 for windows other than check boxes and radio buttons; ToString prints no value
    // below 0.
    int value = -1;
    if (auto* box = wxDynamicCast(window, wxCheckBox))
        value = box->GetValue() ? 1 : 0;
    else if (auto* radio = wxDynamicCast(window, wxRadioButton))
        value = radio->GetValue() ? 1 : 0;
    const bool shown = IsShownForInput(window);
    // The values follow the order of Record's fields. A top-level window gets its outer rectangle
    // and, apart from it, the origin of its client area; a child gets its client origin with its
    // full size, and wxDefaultPosition as the mark for no separate origin. Only shown children are
    // asked whether they are laid out; top-level and hidden windows count as placed.
    m_records.push_back({depth, window->GetClassInfo()->GetClassName(), window->GetName(), window->GetId(),
                         window->GetLabel(), shown, window->IsEnabled(),
                         window->IsTopLevel() ? window->GetScreenRect()
                                              : wxRect(origins.GetClientOrigin(window), window->GetSize()),
                         window->IsTopLevel() ? origins.GetClientOrigin(window) : wxDefaultPosition, value,
                         NeedsWholeLabel(window) ? window->GetBestSize() : wxDefaultSize,
                         window == wxWindow::FindFocus(),
                         window->IsTopLevel() || !shown || platform::IsLaidOutForInput(window)});
    // WindowDumpItems is no relative of wxWindow, so this is a cast across to another base of the
    // same object, which needs dynamic_cast rather than wxDynamicCast.
    if (const auto* items = dynamic_cast<const WindowDumpItems*>(window))
        items->AddDumpRecords(m_records, depth + 1);
    if (auto* frame = wxDynamicCast(window, wxFrame)) {
        if (wxMenuBar* bar = frame->GetMenuBar()) {
            for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                // The fields left out keep their defaults: no best size, not focused, placed. For
                // a frame at depth 0 the menus are at depth 1, their items at 2 and the items of a
                // submenu at 3.
                m_records.push_back({depth + 1, wxS("wxMenu"), wxString(), int(i), bar->GetMenuLabelText(i), true,
                                     bar->IsEnabledTop(i), wxRect(), wxDefaultPosition, -1});
                AddMenu(bar->GetMenu(i), depth + 2);
            }
        }
    }
    for (wxWindow* child : window->GetChildren())
        Add(child, depth + 1, origins);
}

void WindowTreeDump::AddMenu(wxMenu* menu, int depth)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // An item that cannot be checked gets -1, which sets it apart from an unchecked one with
        // 0.
        m_records.push_back({depth, wxS("wxMenuItem"), wxString(), item->GetId(), item->GetItemLabelText(), true,
                             item->IsEnabled(), wxRect(), wxDefaultPosition,
                             item->IsCheckable() ? int(item->IsChecked()) : -1});
        if (wxMenu* sub = item->GetSubMenu())
            AddMenu(sub, depth + 1);
    }
}

const WindowTreeDump::Record* WindowTreeDump::FindById(int id) const
{
    // Goes in listing order through menu records as well, whose id is their index: a frame's
    // second menu answers to 1. The pointer leads into m_records and lasts no longer than the
    // dump.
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
        // A line break in a label would split the record over two lines.
        label.Replace(wxS("\n"), wxS(" "));
        // Two spaces a level: an item at depth 2 with id 7 and label Open starts with four spaces
        // and reads wxMenuItem name="" id=7 label="Open" shown enabled rect=0,0,0,0, followed by
        // value=1 if it is checked.
        text << wxString(' ', 2 * record.depth) << record.className << " name=\"" << record.name << "\" id="
             << record.id << " label=\"" << label << "\" " << (record.shown ? "shown" : "hidden")
             << (record.enabled ? " enabled" : " disabled");
        const wxRect& rect = record.screenRect;
        text << wxString::Format(wxS(" rect=%d,%d,%d,%d"), rect.x, rect.y, rect.width, rect.height);
        if (record.clientOrigin != wxDefaultPosition)
            text << wxString::Format(wxS(" client=%d,%d"), record.clientOrigin.x, record.clientOrigin.y);
        if (record.bestSize != wxDefaultSize)
            text << wxString::Format(wxS(" best=%d,%d"), record.bestSize.x, record.bestSize.y);
        if (record.value >= 0)
            text << " value=" << record.value;
        if (!record.placed)
            text << " unplaced";
        if (record.focused)
            text << " focused";
        text << "\n";
    }
    return text;
}

bool WindowTreeDump::Save(const wxString& path, const wxString& heading) const
{
    const wxString temporary = path + wxS(".part");
    {
        // A listing that cannot be written is skipped; the next one tries again.
        wxLogNull quiet;
        wxFFile file(temporary, "w");
        // The tests run in order and stop at the first failure. The result of closing counts too,
        // so a file that failed to close does not replace the old listing.
        if (!file.IsOpened() || !file.Write(heading + ToString(), wxConvUTF8) ||
            !CloseWrittenFile(file))
            return false;
    }
    // Runs after the block has closed the file and ended the silencing of the log. The last
    // argument lets it replace an existing listing.
    return wxRenameFile(temporary, path, true);
}
