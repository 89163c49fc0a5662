// The lookup progress panel as a progress callback: texts posted from the
// worker thread and shown on the GUI thread, the counted second line with
// its offset, file names, the end of a run, and cancelling for good.

#include "devices/import/ProgressPanelLook.h"
#include "devices/import/VDAMGProgressWnd.h"
#include "tests/devices/import/PanelFixture.h"

#include <thread>
#include <utility>

namespace {

class VDAMGProgressWndGui : public test::PanelFixture
{
protected:
    VDAMGProgressWndGui() : m_panel(new VDAMGProgressWnd(m_frame, wxID_ANY)) {}

    using LinePair = std::pair<wxString, wxString>;

    // Lets the posted texts arrive, then reads both lines.
    LinePair Lines()
    {
        test::PumpUntil([] { return false; }, 50);
        return {m_panel->GetMessageLine()->GetShownLabel(), m_panel->GetDetailLine()->GetShownLabel()};
    }

    // Runs the calls on a worker thread, as a lookup does.
    template <typename Calls>
    void OnWorker(Calls calls)
    {
        std::thread worker(calls);
        worker.join();
    }

    VDAMGProgressWnd* m_panel;
};

TEST_F(VDAMGProgressWndGui, StartsHiddenWithBlankLines)
{
    EXPECT_FALSE(m_panel->IsShown());
    EXPECT_EQ(m_panel->GetName(), wxS("panel"));
    EXPECT_EQ(m_panel->GetBestSize().y, 90);
    EXPECT_EQ(Lines(), LinePair(wxS(" "), wxS(" ")));
}

TEST_F(VDAMGProgressWndGui, CountedProgressAddsTheOffsetAndANewTotalResetsIt)
{
    OnWorker([this] {
        m_panel->Start(0, wxS("Looking up album details"));
        m_panel->SetTotal(30);
        m_panel->SetOffset(20);
        m_panel->SetProgress(3);
    });
    EXPECT_EQ(Lines(), LinePair(wxS("Looking up album details"), wxS("23 of 30")));
    EXPECT_EQ(m_panel->GetOffset(), 20);

    OnWorker([this] {
        m_panel->SetTotal(40);
        m_panel->SetProgress(5);
    });
    EXPECT_EQ(m_panel->GetOffset(), 0);
    EXPECT_EQ(Lines(), LinePair(wxS("Looking up album details"), wxS("5 of 40")));
}

TEST_F(VDAMGProgressWndGui, ItemNameShowsTheFileNameOnly)
{
    struct Case
    {
        const wxChar* name;
        wxString shown;
    };
    const Case cases[] = {
        {wxS("/home/user/Music/Artist/Album/01 Song.flac"), wxS("01 Song.flac")},
        {wxS("Song.mp3"), wxS("Song.mp3")},
        {wxS("/home/user/Music/"), wxS("/home/user/Music/")},  // no file name: as given
        {nullptr, wxString()},
    };
    for (const Case& c : cases) {
        OnWorker([this, &c] { m_panel->SetItemName(c.name); });
        EXPECT_EQ(Lines().second, c.shown) << (c.name ? c.name : wxS("(null)"));
    }
}

TEST_F(VDAMGProgressWndGui, FinishAndFailShowProcessingOnlyWhileShown)
{
    m_panel->Start(0, wxS("Looking up"));
    m_panel->SetTotal(2);
    m_panel->SetProgress(1);
    const LinePair before = Lines();
    OnWorker([this] { m_panel->Finish(); });
    EXPECT_EQ(Lines(), before);

    m_panel->Show();
    OnWorker([this] { m_panel->Finish(); });
    EXPECT_EQ(Lines(), LinePair(wxS("Processing..."), wxString()));

    m_panel->SetProgress(2);
    EXPECT_EQ(Lines(), LinePair(wxS("Looking up"), wxS("2 of 2")));
    OnWorker([this] { m_panel->Fail(wxS("lookup failed")); });
    EXPECT_EQ(Lines(), LinePair(wxS("Processing..."), wxString()));
}

TEST_F(VDAMGProgressWndGui, StopButtonCancelsForGood)
{
    m_panel->Show();
    m_panel->Start(0, wxS("Looking up"));
    EXPECT_FALSE(ProgressCallback::IsCancelled(m_panel));

    Click(m_panel, PROGRESS_STOP_ID);
    EXPECT_EQ(Lines(), LinePair(wxS("Cancelling..."), wxString()));
    EXPECT_TRUE(ProgressCallback::IsCancelled(m_panel));

    // A later run neither shows its message nor clears the flag...
    OnWorker([this] { m_panel->Start(0, wxS("Next lookup")); });
    EXPECT_EQ(Lines(), LinePair(wxS("Cancelling..."), wxString()));
    EXPECT_TRUE(ProgressCallback::IsCancelled(m_panel));

    // ...until its user clears it.
    m_panel->m_cancelled = false;
    OnWorker([this] { m_panel->Start(0, wxS("Next lookup")); });
    EXPECT_EQ(Lines().first, wxS("Next lookup"));
}

} // namespace
