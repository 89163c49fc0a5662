#pragma once
// One tool of a skin tool list: the window made for it and how it is placed in
// a row. A record without a window is a spacer of border × border pixels.
// Deleting a record leaves its window alone: the window belongs to its parent.

#include <wx/object.h>

#include <memory>
#include <vector>

class wxSizer;
class wxSizerItem;
class wxWindow;

class ToolItem : public wxObject
{
public:
    ToolItem(wxWindow* window, int id, int proportion, int flags, int border);

    wxWindow* GetWindow() const { return m_window; }
    void SetWindow(wxWindow* window) { m_window = window; }
    int GetId() const { return m_id; }
    int GetProportion() const { return m_proportion; }
    // Sizer alignment flags combined with the sides that get the border.
    int GetFlags() const { return m_flags; }
    int GetBorder() const { return m_border; }

    // Shows the window and adds it to the sizer, or adds the spacer; the
    // item added.
    wxSizerItem* AddToSizer(wxSizer* sizer) const;
    // The flags without the alignments a box sizer ignores along its own
    // direction (and across it for an expanding item), which the toolkit
    // would otherwise report as a fault of the caller.
    static int FitFlagsToSizer(const wxSizer* sizer, int flags);

private:
    wxWindow* m_window;
    int m_id;
    int m_proportion;
    int m_flags;
    int m_border;

    wxDECLARE_ABSTRACT_CLASS(ToolItem);
};

using ToolItemList = std::vector<std::unique_ptr<ToolItem>>;

// The window of the first record with that command id; null when none.
wxWindow* FindToolWindow(const ToolItemList& tools, int id);
