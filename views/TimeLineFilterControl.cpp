#include "views/TimeLineFilterControl.h"

#include <algorithm>

TimeLineFilterControl::TimeLineFilterControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, position, size, style, name)
{
}

void TimeLineFilterControl::SetContentList(ContentList*)
{
    m_entries.clear();
    m_rebuild = true;
}

bool TimeLineFilterControl::Matches(const ContentItem*) const
{
    return true;
}

void TimeLineFilterControl::AddEntry(int index, ContentItem*)
{
    m_entries.push_back(index);
}

int TimeLineFilterControl::GetFilteredIndex(int position) const
{
    if (position < 0 || position >= GetEntryCount())
        return -1;
    return m_entries[position];
}

int TimeLineFilterControl::IndexToPosition(int index) const
{
    const auto found = std::find(m_entries.begin(), m_entries.end(), index);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

wxString TimeLineFilterControl::GetFilterText() const
{
    return wxString();
}

int TimeLineFilterControl::GetPreferredHeight() const
{
    return 0;
}

void TimeLineFilterControl::Retranslate() {}
