#pragma once
// A worker's events as the panel that started it receives them: one short
// word per event in order of arrival, the totals of its counts events as
// "photos/videos/songs", and whether its end came. Payloads are deleted
// here, as the receiver's duty.

#include "core/ImportCounts.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

namespace test {

class ImportEventTrace : public wxEvtHandler
{
public:
    void Clear()
    {
        m_text.clear();
        m_counts.clear();
        m_done = false;
    }

    wxString m_text;
    std::vector<wxString> m_counts;
    bool m_done = false;

protected:
    void Add(const wxString& word) { m_text << (m_text.empty() ? wxS("") : wxS(" ")) << word; }

    // "C", its totals kept.
    void AddCounts(wxCommandEvent& event)
    {
        auto* counts = static_cast<ImportCounts*>(event.GetClientData());
        m_counts.push_back(wxString::Format("%d/%d/%d", counts->m_photos, counts->m_videos, counts->m_songs));
        delete counts;
        Add(wxS("C"));
    }

    // "D", the end.
    void AddEnd()
    {
        Add(wxS("D"));
        m_done = true;
    }
};

} // namespace test
