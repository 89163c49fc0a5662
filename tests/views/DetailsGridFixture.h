#pragma once
// A details grid's surroundings: a frame of the test's own to hold the view,
// the loop its events run in, and the toolkit's asserts, reported as failures
// once the frame has gone.

#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"

#include <wx/frame.h>

namespace test {

class DetailsGridFixture : public SkinFixture
{
protected:
    void TearDown() override
    {
        m_frame->Destroy();
        PumpEventsOnce();
        AssertRecorder::ReportFailures();
    }

    ActiveEventLoop m_loop;
    AssertRecorder m_asserts;
    wxFrame* m_frame = nullptr;
};

} // namespace test
