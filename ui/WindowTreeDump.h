#pragma once
// A listing of a window and all its descendants, parents before children:
// class, name, id, label, shown (for a top-level window: shown by the X
// server; for a shown child, "unplaced" while the toolkit has not laid it
// out yet) and enabled state, place on the screen and,
// for check boxes and radio buttons, the value of each, and for texts and
// choices the size their label needs (so a reader sees a label cut); a
// frame's menu bar
// follows the frame as wxMenu and wxMenuItem records (id = the menu's index,
// label = its title; the items' value is their check mark). GUI tests check what a window
// built with it and keep the listing as an artefact; the program writes it
// for its end-to-end tests (WindowDumpWriter). GUI thread.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxMenu;
class wxWindow;

namespace platform {
class ScreenOrigins;
}

class WindowTreeDump
{
public:
    struct Record
    {
        int depth;
        wxString className;
        wxString name;
        int id;
        wxString label;
        bool shown;
        bool enabled;
        wxRect screenRect;
        // Where the client area starts on the screen; top-level windows only.
        wxPoint clientOrigin;
        // -1 for a window without a value.
        int value;
        // What a text or a choice needs to show its label whole;
        // wxDefaultSize for other windows.
        wxSize bestSize = wxDefaultSize;
        // The window has the program's keyboard focus.
        bool focused = false;
        // The toolkit has laid the shown window out where the record says:
        // input goes by that layout, which follows a Show or a resize at
        // the toolkit's next frame.
        bool placed = true;
    };

    explicit WindowTreeDump(wxWindow* top);
    // Every top-level window of the program, one tree after the other.
    static WindowTreeDump AllTopLevelWindows();

    const std::vector<Record>& GetRecords() const { return m_records; }
    // The first window of that id, or null.
    const Record* FindById(int id) const;
    // One indented line per window.
    wxString ToString() const;
    // Writes the heading and ToString to the file through a temporary beside
    // it, so that a reader never sees half a listing; false when it cannot.
    bool Save(const wxString& path, const wxString& heading = wxString()) const;

private:
    WindowTreeDump() = default;
    void Add(wxWindow* window, int depth, platform::ScreenOrigins& origins);
    void AddMenu(wxMenu* menu, int depth);

    std::vector<Record> m_records;
};

// A window that draws items of its own (the rows of a tree) lists them in the
// listing, one level below itself, as records of its choosing.
class WindowDumpItems
{
public:
    virtual ~WindowDumpItems() = default;
    virtual void AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const = 0;
};
