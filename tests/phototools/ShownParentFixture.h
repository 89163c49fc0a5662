#pragma once
// The strip's skin and a shown frame for the photo tools to open over, as
// the main window is; the frame and its tools go at the end of each test.

#include "tests/views/StripSkinFixture.h"

#include <wx/frame.h>

namespace test {

class ShownParentFixture : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        m_parent = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        m_parent->Show();
    }

    void TearDown() override
    {
        m_parent->Destroy();
        for (int i = 0; i < 3; ++i)
            PumpEventsOnce();
    }

    wxFrame* m_parent = nullptr;
};

} // namespace test
