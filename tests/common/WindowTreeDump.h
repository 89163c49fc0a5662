#pragma once
// A listing of a window and all its descendants, parents before children:
// class, name, id, label and shown state of each, for GUI tests that check
// what a window built and keep the listing as an artefact.

#include <wx/string.h>

#include <vector>

class wxWindow;

namespace test {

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
    };

    explicit WindowTreeDump(wxWindow* top);

    const std::vector<Record>& GetRecords() const { return m_records; }
    // The first window of that id, or null.
    const Record* FindById(int id) const;
    // One indented line per window.
    wxString ToString() const;
    // Writes ToString to the file; false when it cannot.
    bool Save(const wxString& path) const;

private:
    void Add(wxWindow* window, int depth);

    std::vector<Record> m_records;
};

// The folder of the test artefacts (screenshots, dumps) in the build tree,
// created when missing.
wxString ArtefactFolder();
// Saves what the screen shows of the window, once its latest paint has
// reached the display, as a PNG in the artefact folder; false when it could not.
bool SaveScreenshot(wxWindow* window, const wxString& name);

} // namespace test
