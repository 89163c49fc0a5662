/*
 * Places tool records in sizers and finds their windows by command id. AddToSizer passes the
 * stored flags through FitFlagsToSizer, so a record may carry alignments that suit only one
 * direction of row.
 */
#include "ui/ToolItem.h"

#include <wx/sizer.h>
#include <wx/window.h>

wxIMPLEMENT_ABSTRACT_CLASS(ToolItem, wxObject);

ToolItem::ToolItem(wxWindow* window, int id, int proportion, int flags, int border)
    : m_window(window), m_id(id), m_proportion(proportion), m_flags(flags), m_border(border)
{
}

int ToolItem::FitFlagsToSizer(const wxSizer* sizer, int flags)
{
    const auto* box = dynamic_cast<const wxBoxSizer*>(sizer);
    if (!box)
        return flags;
    const int horizontal = wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL;
    const int vertical = wxALIGN_BOTTOM | wxALIGN_CENTER_VERTICAL;
    // wxSHAPED keeps the item's proportions, so such an item need not fill the row's breadth and
    // its alignment across the row still counts.
    const bool expands = (flags & wxEXPAND) && !(flags & wxSHAPED);
    if (box->GetOrientation() == wxHORIZONTAL)
        return flags & ~(horizontal | (expands ? vertical : 0));
    return flags & ~(vertical | (expands ? horizontal : 0));
}

wxSizerItem* ToolItem::AddToSizer(wxSizer* sizer) const
{
    if (!m_window)
        return sizer->Add(m_border, m_border);
    // A sizer reserves no room for a hidden window.
    m_window->Show();
    return sizer->Add(m_window, m_proportion, FitFlagsToSizer(sizer, m_flags), m_border);
}

wxWindow* FindToolWindow(const ToolItemList& tools, int id)
{
    for (const auto& tool : tools) {
        if (tool->GetId() == id)
            return tool->GetWindow();
    }
    return nullptr;
}
