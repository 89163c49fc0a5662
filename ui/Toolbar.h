#pragma once
// A row of skin tools over a three-piece background: a left end, a right end
// and a middle piece tiled between them. Tools aligned right go to a row of
// their own at the bar's right edge, all others to the row on the left.
// Tab walks through the tools; the bar takes no focus itself. GUI thread
// only.

#include "ui/ToolItem.h"

#include <wx/bitmap.h>
#include <wx/containr.h>
#include <wx/window.h>

#include <map>

class wxBoxSizer;
class wxDC;
class wxEraseEvent;
class wxGridSizer;

class Toolbar : public wxNavigationEnabled<wxWindow>
{
public:
    // Takes the given size when both sides are given, else its best size.
    Toolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("toolbar"));

    // Shows each record's window and adds it, or its spacer, to its row.
    void AddItems(const ToolItemList& items);
    // Hides the records' windows and takes them out of their rows, the
    // windows living on, and removes the spacers the records added: a view
    // whose tools come back often must not push them further each time.
    void RemoveItems(const ToolItemList& items);
    // Destroys every item of both rows together with its window.
    void ClearItems();
    void AddItem(wxWindow* window, int proportion, int flags, int border);
    // A size × size spacer in the left row.
    void AddSpacer(int size);

    // Loads each non-empty graphic name from the graphics folder. With any of
    // them loaded the bar paints them and is as high as the middle piece.
    void SetBackground(const wxString& left, const wxString& right, const wxString& middle);
    bool HasBackground() const { return m_hasBackground; }

protected:
    // The rows' minimum size, at least the default height high.
    wxSize DoGetBestSize() const override;

private:
    wxBoxSizer* RowFor(int flags) const;
    void RemoveSpacer(const ToolItem* item);
    void DrawBackground(wxDC& dc) const;
    void OnEraseBackground(wxEraseEvent& event);

    wxGridSizer* m_mainSizer;
    wxBoxSizer* m_leftRow;
    wxBoxSizer* m_rightRow;
    int m_defaultHeight = 30;
    wxBitmap m_leftEnd;
    wxBitmap m_rightEnd;
    wxBitmap m_middle;
    bool m_hasBackground = false;
    // The spacers of records without a window, by record, while they stand
    // in a row.
    std::map<const ToolItem*, wxSizerItem*> m_spacers;

    wxDECLARE_ABSTRACT_CLASS(Toolbar);
    wxDECLARE_EVENT_TABLE();
};
