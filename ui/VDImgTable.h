#pragma once
// A scrolled grid of square picture cells (clip art, frames, templates),
// filled from a folder or one picture at a time, with one selected cell.
// A click on a cell selects it and has the parent process
// wxEVT_BITMAP_LIST_SELECTED with the table's id and the cell's name (the
// picture's path, or the name it was added under). GUI thread.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/scrolwin.h>

#include <memory>
#include <vector>

class WheelRowScroll;
class wxFlexGridSizer;
class wxStaticBitmap;

class VDImgTable : public wxScrolledWindow
{
public:
    VDImgTable();  // for creation by class name
    VDImgTable(wxWindow* parent, const wxString& folder, wxWindowID id, int columns, int cellSize,
               const wxString& pattern = wxS("*.*"), const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL);
    ~VDImgTable() override;

    // Replaces the cells with the pictures of a folder and its sub-folders,
    // sorted by path, and selects the first.
    void LoadFolder(const wxString& folder, const wxString& pattern = wxString());
    // A picture in any format the toolkit reads; one it cannot read still
    // gets a cell, which shows only the square.
    void AddImageFile(const wxString& path);
    void AddImage(const wxBitmap& bitmap, const wxString& name);
    // An index outside the cells is ignored.
    void Select(int index);
    // Selects the first cell of that name; -1, selection kept, when none.
    int FindItem(const wxString& name);
    wxString GetSelectedName() const;
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetCount() const { return static_cast<int>(m_pictures.size()); }
    void DeleteItem(int index);
    void Clear();
    void SetColours(const wxColour& background, const wxColour& selection);
    // The picture a cell shows, composed in the cell's colours.
    wxBitmap ComposeCell(int index, bool selected) const;

private:
    void AddCell(const wxBitmap& picture, const wxString& name);
    void SelectCell(int index);
    void UpdateScrollArea();
    void OnCellClick(wxMouseEvent& event);

    wxFlexGridSizer* m_grid = nullptr;
    wxString m_folder;
    int m_columns = 1;
    int m_cellSize = 0;
    wxColour m_background = *wxWHITE;
    wxColour m_selection = wxColour(180, 248, 248);
    wxString m_pattern;
    wxStaticBitmap* m_selectedCell = nullptr;
    int m_selectedIndex = 0;
    std::vector<wxBitmap> m_pictures;
    std::vector<wxStaticBitmap*> m_cells;
    std::unique_ptr<WheelRowScroll> m_wheel;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDImgTable);
    wxDECLARE_EVENT_TABLE();
};
