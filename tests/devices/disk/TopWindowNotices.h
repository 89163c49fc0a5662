#pragma once
// A top window of the test's own that records the content-list notices
// posted to it (media type and node of each), in order of arrival.

#include "core/AppEvents.h"
#include "tests/common/TestSupport.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <vector>

namespace test {

class TopWindowNotices
{
public:
    TopWindowNotices() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("top")))
    {
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Bind(wxEVT_CONTENT_LIST_UPDATED, [this](wxCommandEvent& event) {
            mediaTypes.push_back(event.GetInt());
            nodes.push_back(event.GetClientData());
        });
    }
    ~TopWindowNotices()
    {
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        PumpEventsOnce();
    }
    TopWindowNotices(const TopWindowNotices&) = delete;
    TopWindowNotices& operator=(const TopWindowNotices&) = delete;

    void Clear()
    {
        mediaTypes.clear();
        nodes.clear();
    }
    // Handles what is still queued, so that a late notice would show.
    static void Drain()
    {
        for (int i = 0; i < 20; ++i)
            PumpEventsOnce();
    }

    std::vector<int> mediaTypes;
    std::vector<void*> nodes;

private:
    wxFrame* m_frame;
};

} // namespace test
