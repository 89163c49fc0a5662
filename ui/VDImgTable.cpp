/*
 * Keeps a scaled picture and a static bitmap control per cell in two parallel vectors, and
 * composes a cell's bitmap anew when its selection or colours change. Folder loads and single
 * additions both end in AddCell; the grid sizer places the controls, and UpdateScrollArea then
 * turns the sizer's minimum size into the scroll range. Selecting from code is silent, while a
 * click also notifies the parent.
 */
#include "ui/VDImgTable.h"

#include "core/AppEvents.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VDImgTable, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(VDImgTable, wxScrolledWindow)
    EVT_LEFT_DOWN(VDImgTable::OnCellClick)
wxEND_EVENT_TABLE()

VDImgTable::VDImgTable(wxWindow* parent, const wxString& folder, wxWindowID id, int columns, int cellSize,
                       const wxString& pattern, const wxPoint& position, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, position, size, style, wxS("panel")),
      m_columns(columns),
      m_cellSize(cellSize),
      m_pattern(pattern)
{
    SetBackgroundColour(m_background);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Zero rows lets the sizer add rows as cells arrive, with the column count fixed.
    m_grid = new wxFlexGridSizer(0, columns, 3, 3);
    column->Add(m_grid, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(column);
    if (!folder.empty())
        LoadFolder(folder, pattern);
    Centre();
}

void VDImgTable::SetColours(const wxColour& background, const wxColour& selection)
{
    m_background = background;
    m_selection = selection;
    SetBackgroundColour(background);
    // The background is painted into the cell bitmaps, so a colour change has to compose them all
    // again.
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->SetBitmap(ComposeCell(static_cast<int>(i), m_cells[i] == m_selectedCell));
    Refresh();
}

void VDImgTable::LoadFolder(const wxString& folder, const wxString& pattern)
{
    Clear();
    m_folder = folder;
    // An empty pattern keeps the one in use, from the constructor or an earlier load.
    if (!pattern.empty())
        m_pattern = pattern;
    if (!folder.empty() && wxDirExists(folder)) {
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, m_pattern, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        files.Sort();  // directory order is arbitrary here
        for (const wxString& path : files)
            AddImageFile(path);
    }
    // Layout and scroll range are worked out once, after the whole folder has been added.
    m_grid->Layout();
    UpdateScrollArea();
    if (!m_cells.empty())
        Select(0);
}

void VDImgTable::AddImageFile(const wxString& path)
{
    wxImage image;  // an unreadable picture still gets its cell
    LoadPicture(image, path, false);
    AddCell(image.IsOk() ? wxBitmap(image) : wxBitmap(), path);
}

void VDImgTable::AddImage(const wxBitmap& bitmap, const wxString& name)
{
    // Unlike LoadFolder, this leaves the selection alone: a picture added to an empty table is not
    // selected.
    AddCell(bitmap, name);
    Layout();
    UpdateScrollArea();
}

void VDImgTable::AddCell(const wxBitmap& picture, const wxString& name)
{
    wxBitmap fitted = picture;
    if (picture.IsOk()) {
        // The box leaves 3 pixels on each side. In a 100 pixel cell it is 94 by 94, and
        // ComposeCell puts a picture 94 wide and 47 high at x 3, y 26.
        const wxSize size = FitSizeToBox(picture.GetWidth(), picture.GetHeight(), m_cellSize - 6, m_cellSize - 6, true);
        if (size != picture.GetSize())
            fitted = wxBitmap(picture.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    }
    // Stored before the control is made, because ComposeCell reads the picture back from
    // m_pictures by index.
    m_pictures.push_back(fitted);
    const int index = static_cast<int>(m_pictures.size()) - 1;
    auto* cell = new wxStaticBitmap(this, wxID_STATIC, ComposeCell(index, false), wxDefaultPosition, wxDefaultSize,
                                    0, name);
    // Mouse events do not travel up to the parent window, so the control needs its own binding;
    // the event table entry only sees clicks on the panel itself.
    cell->Bind(wxEVT_LEFT_DOWN, &VDImgTable::OnCellClick, this);
    m_grid->Add(cell, 0, wxALL | wxALIGN_CENTER, 5);
    m_cells.push_back(cell);
}

wxBitmap VDImgTable::ComposeCell(int index, bool selected) const
{
    wxBitmap cell(m_cellSize, m_cellSize);
    wxMemoryDC dc(cell);
    dc.SetBrush(wxBrush(selected ? m_selection : m_background));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, m_cellSize, m_cellSize);
    const wxBitmap& picture = m_pictures[static_cast<size_t>(index)];
    if (picture.IsOk())
        dc.DrawBitmap(picture, (m_cellSize - picture.GetWidth()) / 2, (m_cellSize - picture.GetHeight()) / 2, true);
    // The bitmap has to leave the DC before it is handed out for use elsewhere.
    dc.SelectObject(wxNullBitmap);
    return cell;
}

// The index must be valid, as it is not checked here. The old cell is redrawn plain first, so
// selecting the same cell again still ends with it highlighted.
void VDImgTable::SelectCell(int index)
{
    if (m_selectedCell) {
        const auto it = std::find(m_cells.begin(), m_cells.end(), m_selectedCell);
        if (it != m_cells.end())
            m_selectedCell->SetBitmap(ComposeCell(static_cast<int>(it - m_cells.begin()), false));
    }
    m_selectedIndex = index;
    m_selectedCell = m_cells[static_cast<size_t>(index)];
    m_selectedCell->SetBitmap(ComposeCell(index, true));
}

void VDImgTable::Select(int index)
{
    if (index >= 0 && index < GetCount())
        SelectCell(index);
}

int VDImgTable::FindItem(const wxString& name)
{
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i]->GetName() == name) {
            SelectCell(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

wxString VDImgTable::GetSelectedName() const
{
    // Without a selection the index reads 0, just as for the first cell; the null pointer is what
    // tells the two apart.
    return m_selectedCell ? m_selectedCell->GetName() : wxString();
}

void VDImgTable::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    wxStaticBitmap* cell = m_cells[static_cast<size_t>(index)];
    // The selection is dropped before its control is destroyed, so no pointer to a dead window
    // remains. No other cell is selected in its place.
    if (index == m_selectedIndex || cell == m_selectedCell) {
        m_selectedIndex = 0;
        m_selectedCell = nullptr;
    }
    // Detach only takes the control out of the sizer; Destroy removes the window. Both vectors
    // then lose the same index and stay parallel.
    m_grid->Detach(cell);
    cell->Destroy();
    m_cells.erase(m_cells.begin() + index);
    m_pictures.erase(m_pictures.begin() + index);
    m_grid->Layout();
    UpdateScrollArea();
}

void VDImgTable::Clear()
{
    for (wxStaticBitmap* cell : m_cells) {
        m_grid->Detach(cell);
        cell->Destroy();
    }
    m_cells.clear();
    m_pictures.clear();
    m_selectedCell = nullptr;
    m_selectedIndex = 0;
}

void VDImgTable::UpdateScrollArea()
{
    const wxSize area = GetSizer()->GetMinSize();
    // One pixel per scroll unit, so the sizer's size serves directly as the unit count: 400 by 900
    // pixels gives 400 and 900 units.
    SetScrollbars(1, 1, area.x, area.y);
    Layout();
}

void VDImgTable::OnCellClick(wxMouseEvent& event)
{
    event.Skip();
    auto* cell = dynamic_cast<wxStaticBitmap*>(event.GetEventObject());
    const auto it = std::find(m_cells.begin(), m_cells.end(), cell);
    if (!cell || it == m_cells.end())
        return;  // a click between the cells
    // Selected before the notice goes out: ProcessEvent runs the parent's handler at once, and
    // that handler can already ask for the new selection.
    SelectCell(static_cast<int>(it - m_cells.begin()));
    wxCommandEvent notice(wxEVT_BITMAP_LIST_SELECTED, GetId());
    notice.SetString(GetSelectedName());
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(notice);
}
