#pragma once
// The date bar of the photo envelope's timeline view: it decides which list
// items the thumbnail grid shows, and in which order. The thumbnail view adds
// the entries (the items that Matches lets through) when the bar flags them
// for rebuilding; positions in the grid map to list indices through it.
//
// The bar's date choice and its drawing come later: until then it offers
// "all dates", has no height of its own and no filter text. GUI thread.

#include <wx/window.h>

#include <vector>

class ContentItem;
class ContentList;

class TimeLineFilterControl : public wxWindow
{
public:
    TimeLineFilterControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = wxS("TimelineControl"));

    // Forgets the entries and flags them for rebuilding from the list.
    void SetContentList(ContentList* list);
    // Whether the item passes the bar's date choice.
    virtual bool Matches(const ContentItem* item) const;
    void AddEntry(int index, ContentItem* item);
    // The list index shown at the position; -1 beyond the entries.
    int GetFilteredIndex(int position) const;
    // The position of the list index among the entries; -1 when absent.
    int IndexToPosition(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

    bool NeedsRebuild() const { return m_rebuild; }
    void SetRebuild(bool rebuild) { m_rebuild = rebuild; }
    // The date choice as text for the status bar; empty for all dates.
    wxString GetFilterText() const;
    int GetPreferredHeight() const;
    void Retranslate();

private:
    std::vector<int> m_entries;
    bool m_rebuild = true;
};
