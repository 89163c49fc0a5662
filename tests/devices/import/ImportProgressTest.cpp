// The import panel under the node tree: count rows chosen by the run's media
// types, the counts and folder posted by the worker, the view refresh, and
// the stop button stopping the attached thread through the registry.

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "core/MediaImportData.h"
#include "core/ThreadRegistry.h"
#include "core/ImportCounts.h"
#include "devices/import/ImportProgress.h"
#include "devices/import/ProgressPanelLook.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/devices/import/RecordingController.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include <atomic>
#include <utility>
#include <vector>

namespace {

// Labels and counts of the shown count rows, top to bottom.
using Rows = std::vector<std::pair<wxString, wxString>>;

class ImportProgressFixture : public test::PanelFixture
{
protected:
    ImportProgressFixture()
    {
        m_panel = new ImportProgress(m_frame, 6014);
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->GetSizer()->Add(m_panel, 1, wxEXPAND);
        m_frame->Layout();
    }

    Rows ShownRows() const
    {
        Rows rows;
        const std::vector<wxTrnspStaticText*> texts = ShownTexts(m_panel);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i]->GetLabelKey().EndsWith(wxS("Imported:")))
                continue;
            const bool counted = i + 1 < texts.size() && texts[i + 1]->GetPosition().y == texts[i]->GetPosition().y;
            rows.emplace_back(texts[i]->GetShownLabel(), counted ? texts[i + 1]->GetShownLabel() : wxString("?"));
        }
        return rows;
    }

    // Posted the way the worker posts, then handled.
    void Post(const wxEventType& type, void* payload)
    {
        wxCommandEvent event(type, -1);
        event.SetClientData(payload);
        event.SetEventObject(m_panel);
        m_panel->GetEventHandler()->AddPendingEvent(event);
        m_panel->GetEventHandler()->ProcessPendingEvents();
    }

    void PostCounts(int photos, int videos, int songs)
    {
        auto* counts = new ImportCounts;
        counts->m_photos = photos;
        counts->m_videos = videos;
        counts->m_songs = songs;
        Post(wxEVT_IMPORT_COUNTS, counts);
    }

    ImportProgress* m_panel = nullptr;
};

using ImportProgressScreenGui = ImportProgressFixture;
using ImportProgressGui = ImportProgressFixture;

TEST_F(ImportProgressScreenGui, RowsFollowTheMediaTypesInTheOrderPhotosAudioVideos)
{
    const wxString photos = wxS("Photos Imported:");
    const wxString videos = wxS("Videos Imported:");
    const wxString audio = wxS("Audio Imported:");
    EXPECT_EQ(ShownRows(), (Rows{{photos, wxS("    0")}, {videos, wxS("    0")}, {audio, wxS("    0")}}));

    struct Case
    {
        int mediaTypes;
        std::vector<wxString> labels;
    };
    // One panel serves every run, so each case re-arranges the last one's rows.
    const Case cases[] = {
        {1, {photos}},
        {5, {photos, audio}},
        {4, {audio}},
        {1, {photos}},
        {7, {photos, audio, videos}},
        {2, {videos}},
        {0, {}},
    };
    for (const Case& c : cases) {
        MediaImportData data;
        data.m_mediaTypes = c.mediaTypes;
        m_panel->Start(&data);
        Rows expected;
        for (const wxString& label : c.labels)
            expected.emplace_back(label, wxString());
        EXPECT_EQ(ShownRows(), expected) << "media types " << c.mediaTypes;

        m_panel->SetStatusText(wxS("Scanning..."));
        PostCounts(12, 3, 145);
        EXPECT_TRUE(test::SaveScreenshot(m_panel, wxString::Format(wxS("import_progress_types_%d.png"), c.mediaTypes)));
    }
}

TEST_F(ImportProgressGui, CountsAreRunningTotalsInFiveCharacterFields)
{
    MediaImportData data;
    data.m_mediaTypes = 1 | 4;
    m_panel->Start(&data);

    PostCounts(1, 9, 0);
    EXPECT_EQ(ShownRows(), (Rows{{wxS("Photos Imported:"), wxS("    1")}, {wxS("Audio Imported:"), wxS("    0")}}));
    PostCounts(2, 9, 12345);
    EXPECT_EQ(ShownRows(),
              (Rows{{wxS("Photos Imported:"), wxS("    2")}, {wxS("Audio Imported:"), wxS("12345")}}));

    // The hidden videos row stays empty for the next run that shows it.
    data.m_mediaTypes = 2;
    m_panel->Start(&data);
    EXPECT_EQ(ShownRows(), (Rows{{wxS("Videos Imported:"), wxString()}}));

    // Ending the run empties the counts and keeps the rows.
    m_panel->Start(nullptr);
    EXPECT_EQ(ShownRows(), (Rows{{wxS("Videos Imported:"), wxString()}}));
}

TEST_F(ImportProgressGui, ScanningRefreshAndTitleEventsAndDoneEventsTravelOnToTheFrame)
{
    test::RecordingController controller;
    int doneSeen = 0;
    m_frame->Bind(wxEVT_MEDIA_IMPORT_DONE, [&doneSeen](wxCommandEvent&) { ++doneSeen; });

    m_panel->SetStatusText(wxS("Scanning..."));
    Post(wxEVT_IMPORT_SCANNING, new wxString(wxS("/home/user/Pictures/2019 Summer")));
    const std::vector<wxTrnspStaticText*> texts = ShownTexts(m_panel);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetShownLabel(), wxS("Scanning..."));
    EXPECT_EQ(texts[1]->GetShownLabel(), wxS("/home/user/Pictures/2019 Summer"));

    Post(wxEVT_REFRESH_CURRENT_VIEW, nullptr);
    ASSERT_TRUE(test::PumpUntil([&controller] { return !controller.refreshes.empty(); }));
    EXPECT_EQ(controller.refreshes, (std::vector<std::pair<int, ZoltNode*>>{{0, nullptr}}));

    Post(wxEVT_MEDIA_IMPORT_DONE, nullptr);
    EXPECT_EQ(doneSeen, 1);
}

// A worker posts refreshes faster than a large view takes them: those that
// pile up in the queue run once, so the window goes on painting and hears an
// end request; a later one runs again.
TEST_F(ImportProgressGui, RefreshesThatPileUpRunOnce)
{
    test::RecordingController controller;
    const auto queue = [this](const wxEventType& type, void* payload) {
        wxCommandEvent event(type, -1);
        event.SetClientData(payload);
        event.SetEventObject(m_panel);
        m_panel->GetEventHandler()->AddPendingEvent(event);
    };
    for (int i = 1; i <= 5; ++i) {
        queue(wxEVT_REFRESH_CURRENT_VIEW, nullptr);
        auto* counts = new ImportCounts;
        counts->m_photos = i;
        queue(wxEVT_IMPORT_COUNTS, counts);
    }
    ASSERT_TRUE(test::PumpUntil([&controller] { return !controller.refreshes.empty(); }));
    for (int i = 0; i < 10; ++i)
        test::PumpEventsOnce();
    EXPECT_EQ(controller.refreshes.size(), 1u);

    queue(wxEVT_REFRESH_CURRENT_VIEW, nullptr);
    ASSERT_TRUE(test::PumpUntil([&controller] { return controller.refreshes.size() == 2; }));
    for (int i = 0; i < 10; ++i)
        test::PumpEventsOnce();
    EXPECT_EQ(controller.refreshes.size(), 2u);
}

// Runs until it is stopped, or at once when told to; answers the exit
// question as told. What it reports outlives it.
struct LoopState
{
    std::atomic<bool> agree{true};
    std::atomic<bool> endAtOnce{false};
    std::atomic<int> asked{0};
    std::atomic<bool> stopSeen{false};
};

class LoopThread : public VDThread
{
public:
    explicit LoopThread(LoopState& state) : m_state(state) {}

    ExitCode Entry() override
    {
        while (!m_state.endAtOnce) {
            if (TestDestroy()) {
                m_state.stopSeen = true;
                break;
            }
            wxMilliSleep(1);
        }
        return nullptr;
    }
    bool ConfirmExit() override
    {
        ++m_state.asked;
        return m_state.agree;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    LoopState& m_state;
};

TEST_F(ImportProgressGui, StopButtonStopsTheAttachedThreadOnlyWhenItAgrees)
{
    ThreadRegistry registry;
    Click(m_panel, PROGRESS_STOP_ID);  // nothing attached: nothing happens

    LoopState state;
    state.agree = false;
    auto* thread = new LoopThread(state);
    ASSERT_TRUE(thread->Start());
    m_panel->SetThread(thread);

    Click(m_panel, PROGRESS_STOP_ID);
    EXPECT_EQ(state.asked, 1);
    EXPECT_TRUE(registry.HasThread(thread));
    EXPECT_EQ(m_panel->GetThread(), thread);

    state.agree = true;
    Click(m_panel, PROGRESS_STOP_ID);
    EXPECT_TRUE(state.stopSeen);
    EXPECT_FALSE(registry.HasThread(thread));
    EXPECT_EQ(m_panel->GetThread(), nullptr);
    EXPECT_TRUE(registry.StopAllThreads());  // nothing left
}

TEST_F(ImportProgressGui, StopAfterTheThreadEndedByItselfAsksNothing)
{
    ThreadRegistry registry;
    LoopState state;
    state.endAtOnce = true;
    auto* thread = new LoopThread(state);
    ASSERT_TRUE(thread->Start());
    m_panel->SetThread(thread);
    ASSERT_TRUE(test::PumpUntil([&] { return !registry.HasThread(thread); }));
    registry.StopThread(thread);  // waits for the rest of its end

    Click(m_panel, PROGRESS_STOP_ID);
    EXPECT_EQ(state.asked, 0);
    EXPECT_FALSE(state.stopSeen);
}

TEST_F(ImportProgressGui, PicturesOfTheLanguageSubFolderWin)
{
    EXPECT_EQ(GetProgressAnimationPath(), m_dir.File(wxS("animation_progress_16.png")));
    const wxString french = m_dir.Path() + wxS("/fr/animation_progress_16.png");
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxS("fr"))));
    ASSERT_TRUE(wxCopyFile(m_dir.File(wxS("animation_progress_16.png")), french));
    GraphicsFolder folder;
    folder.SetLanguage(wxS("fr_FR"));
    SetGraphicsFolderInstance(&folder);
    EXPECT_EQ(GetProgressAnimationPath(), french);
    SetGraphicsFolderInstance(nullptr);
}

TEST_F(ImportProgressGui, BestHeightLeavesRoomBelowTheStopButtonAndHoldsEveryRow)
{
    EXPECT_GE(m_panel->GetBestSize().y, 22 + 115);
    EXPECT_EQ(m_panel->GetName(), wxS("ImportProgress"));
    // At its best height, with all three rows, none is cut off.
    ProgressData data;
    data.m_mediaTypes = 1 | 2 | 4;
    m_panel->Start(&data);
    m_panel->SetSize(m_panel->GetBestSize());
    m_panel->Layout();
    for (wxTrnspStaticText* text : ShownTexts(m_panel))
        EXPECT_LE(text->GetRect().GetBottom(), m_panel->GetClientSize().y) << text->GetShownLabel();
}

} // namespace
