// The listing tells a shown child the toolkit has not laid out yet from one
// input reaches: a click at the place the listing gives goes by the
// toolkit's layout, which comes at its next frame after a Show or a resize.
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "platform/X11Window.h"
#include "ui/WindowTreeDump.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

const WindowTreeDump::Record& RecordOf(const WindowTreeDump& dump, int id)
{
    const WindowTreeDump::Record* record = dump.FindById(id);
    EXPECT_NE(record, nullptr) << id;
    static const WindowTreeDump::Record none{};
    return record ? *record : none;
}

bool LaidOut(wxFrame& frame, int id)
{
    return test::PumpUntil([&] { return RecordOf(WindowTreeDump(&frame), id).placed; }, 5000);
}

TEST(WindowTreeDumpGui, AShownChildIsUnplacedUntilTheToolkitLaysItOut)
{
    test::ActiveEventLoop loop;
    wxFrame frame(nullptr, wxID_ANY, wxS("listing"), wxPoint(20, 20), wxSize(600, 400));
    auto* panel = new wxPanel(&frame, 100, wxPoint(0, 0), wxSize(40, 30));
    // Keeps the frame from sizing the panel to its whole client area.
    new wxPanel(&frame, 101, wxPoint(300, 300), wxSize(10, 10));
    frame.Show();
    ASSERT_TRUE(test::PumpUntil([&] { return platform::IsShownOnX11Screen(&frame); }));
    ASSERT_TRUE(LaidOut(frame, 100));

    struct Step
    {
        const char* what;
        wxSize size;
        bool shown;
    };
    const Step steps[] = {{"grown", wxSize(200, 120), true}, {"shrunk", wxSize(50, 60), true},
                          {"emptied", wxSize(0, 60), true}, {"hidden", wxSize(90, 90), false}};
    for (const Step& step : steps) {
        panel->SetSize(step.size);
        panel->Show(step.shown);
        const WindowTreeDump now(&frame);
        const WindowTreeDump::Record& record = RecordOf(now, 100);
        // Only a shown window of some size waits for the toolkit.
        const bool waits = step.shown && step.size.x > 0;
        EXPECT_EQ(record.placed, !waits) << step.what;
        EXPECT_EQ(now.ToString().Contains(wxS(" unplaced")), waits) << step.what;
        EXPECT_EQ(record.screenRect.GetSize(), step.size) << step.what;
        EXPECT_TRUE(LaidOut(frame, 100)) << step.what;
        EXPECT_FALSE(WindowTreeDump(&frame).ToString().Contains(wxS(" unplaced"))) << step.what;
    }
    frame.Hide();
}

} // namespace
