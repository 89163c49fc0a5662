/*
 * Lays skin tools out in two box sizers side by side and paints a background of up to three
 * pictures behind them. RowFor picks the row from the alignment flags. AddItems remembers the
 * sizer item of each record without a window, since RemoveItems has nothing else by which to find
 * that spacer again. Adding or removing records and clearing the bar end with a new layout;
 * AddItem and AddSpacer leave that to the caller. SetBackground also sets the default height,
 * which DoGetBestSize uses as the least height.
 */
#include "ui/Toolbar.h"

#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

wxIMPLEMENT_ABSTRACT_CLASS(Toolbar, wxWindow);

wxBEGIN_EVENT_TABLE(Toolbar, wxWindow)
    EVT_ERASE_BACKGROUND(Toolbar::OnEraseBackground)
wxEND_EVENT_TABLE()

Toolbar::Toolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : m_mainSizer(new wxGridSizer(2, 0, 0)),
      m_leftRow(new wxBoxSizer(wxHORIZONTAL)),
      m_rightRow(new wxBoxSizer(wxHORIZONTAL))
{
    // DoGetBestSize reads m_mainSizer, so the sizers are made in the initialiser list, before the
    // window exists and its size can be asked for.
    Create(parent, id, pos, wxDefaultSize, style, name);
    m_container.DisableSelfFocus();
    // The grid's two columns are equally wide, so the bar's minimum width is twice that of the
    // wider row: rows of 100 and 60 pixels ask for 200.
    m_mainSizer->Add(m_leftRow, 1, 0, 0);
    m_mainSizer->Add(m_rightRow, 1, wxALIGN_RIGHT, 0);
    // Neither the given size nor the still empty rows become the bar's
    // minimum: its best size, which follows the tools and the background,
    // is what the owner's sizer should see.
    SetSizer(m_mainSizer, false);
    SetSize(size.x > 0 && size.y > 0 ? size : GetBestSize());
}

wxSize Toolbar::DoGetBestSize() const
{
    wxSize best = m_mainSizer->GetMinSize();
    best.y = std::max(best.y, m_defaultHeight);
    return best;
}

wxBoxSizer* Toolbar::RowFor(int flags) const
{
    return (flags & wxALIGN_RIGHT) ? m_rightRow : m_leftRow;
}

void Toolbar::AddItems(const ToolItemList& items)
{
    for (const auto& item : items) {
        wxSizerItem* added = item->AddToSizer(RowFor(item->GetFlags()));
        if (!item->GetWindow())
            m_spacers[item.get()] = added;
    }
    InvalidateBestSize();
    Layout();
}

void Toolbar::RemoveItems(const ToolItemList& items)
{
    for (const auto& item : items) {
        wxWindow* window = item->GetWindow();
        if (!window) {
            RemoveSpacer(item.get());
            continue;
        }
        window->Hide();
        // Detach keeps the window alive and returns false when the row does not hold it; the right
        // row is tried only then.
        if (!m_leftRow->Detach(window))
            m_rightRow->Detach(window);
    }
    InvalidateBestSize();
    Layout();
}

void Toolbar::RemoveSpacer(const ToolItem* item)
{
    const auto found = m_spacers.find(item);
    // A record whose spacer is not in a row, for example one removed before, is passed over.
    if (found == m_spacers.end())
        return;
    const wxSizerItem* spacer = found->second;
    // The item pointer is copied out first, because erasing the entry ends the iterator's use.
    m_spacers.erase(found);
    for (wxBoxSizer* row : {m_leftRow, m_rightRow})
        for (size_t index = 0; index < row->GetItemCount(); ++index)
            if (row->GetItem(index) == spacer) {
                // The sizer takes a spacer out by its position and deletes the item. Returning at
                // once keeps both loops off the shortened row.
                row->Remove(static_cast<int>(index));
                return;
            }
}

void Toolbar::ClearItems()
{
    for (wxBoxSizer* row : {m_rightRow, m_leftRow}) {
        row->ShowItems(false);
        // This deletes the windows as well, so records that still point to them must not be handed
        // to AddItems or RemoveItems afterwards.
        row->Clear(true);
    }
    // The sizer items these entries point to were deleted with the rows' contents.
    m_spacers.clear();
    InvalidateBestSize();
    Layout();
}

void Toolbar::AddItem(wxWindow* window, int proportion, int flags, int border)
{
    wxBoxSizer* row = RowFor(flags);
    row->Add(window, proportion, ToolItem::FitFlagsToSizer(row, flags), border);
}

void Toolbar::AddSpacer(int size)
{
    m_leftRow->Add(size, size);
}

void Toolbar::SetBackground(const wxString& left, const wxString& right, const wxString& middle)
{
    const std::pair<wxBitmap*, const wxString*> pieces[] = {{&m_leftEnd, &left}, {&m_rightEnd, &right},
                                                            {&m_middle, &middle}};
    for (const auto& [bitmap, name] : pieces) {
        // An empty name leaves a piece loaded earlier in place.
        if (!name->empty())
            LoadSkinBitmap(*bitmap, FindSkinGraphic(*name));
    }
    m_hasBackground = m_leftEnd.IsOk() || m_rightEnd.IsOk() || m_middle.IsOk();
    if (!m_hasBackground)
        return;
    // This port sends erase events only to windows that ask for them.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    // With end pieces but no middle one the default height drops to 0, and the tools alone decide
    // how high the bar is.
    m_defaultHeight = m_middle.IsOk() ? m_middle.GetHeight() : 0;
    InvalidateBestSize();
}

void Toolbar::DrawBackground(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const int left = m_leftEnd.IsOk() ? m_leftEnd.GetWidth() : 0;
    const int right = m_rightEnd.IsOk() ? m_rightEnd.GetWidth() : 0;
    if (m_leftEnd.IsOk())
        dc.DrawBitmap(m_leftEnd, 0, 0, true);
    if (m_rightEnd.IsOk())
        dc.DrawBitmap(m_rightEnd, size.x - right, 0, true);
    const int middleWidth = size.x - left - right;
    if (!m_middle.IsOk() || middleWidth <= 0 || size.y <= 0)
        return;
    // Whole tiles; the last one is cut where the right end begins.
    wxDCClipper clip(dc, left, 0, middleWidth, size.y);
    // In a bar 300 wide with ends of 20 and 30, tiles 100 wide start at x 20, 120 and 220, and the
    // clip cuts the last one at 270.
    for (int y = 0; y < size.y; y += m_middle.GetHeight())
        for (int x = left; x < size.x - right; x += m_middle.GetWidth())
            dc.DrawBitmap(m_middle, x, y, true);
}

void Toolbar::OnEraseBackground(wxEraseEvent& event)
{
    if (!m_hasBackground) {
        event.Skip();
        return;
    }
    if (wxDC* dc = event.GetDC()) {
        DrawBackground(*dc);
    } else {
        // The event may come without a device context; the bar then paints through one of its own.
        wxClientDC client(this);
        DrawBackground(client);
    }
}
