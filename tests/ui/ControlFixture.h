#pragma once
// A skin of the test's own with a shown frame to hold the controls under
// test, and mouse input delivered straight to a control's handler.

#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <wx/frame.h>

namespace test {

class ControlFixture : public SkinFixture
{
protected:
    ControlFixture() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("controls"), wxDefaultPosition, wxSize(400, 300)))
    {
        m_frame->Show();
    }
    ~ControlFixture() override
    {
        m_frame->Destroy();
        PumpEventsOnce();
    }

    // A mouse event of that type at (x, y), the left button held or not.
    static bool Mouse(wxWindow* window, wxEventType type, int x = 1, int y = 1, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = leftDown;
        event.SetEventObject(window);
        return window->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame;
};

} // namespace test
