// The "Clean video tags" window over a library video, searching the
// recognition service's stand-in: the result groups filling as the lookup
// reports, the details of one result, browsing, copying into the current
// tags, the window's searches and closes while a lookup runs, and its keys.

#include "core/ProgressCallback.h"
#include "platform/TcpExchange.h"
#include "properties/VideoFingerprintManager.h"
#include "properties/VideoProperties.h"
#include "properties/lookup/VideoSearchResults.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/PropertiesFixture.h"
#include "tests/properties/VideoPlans.h"
#include "tests/properties/lookup/FakeRecognitionService.h"

#include "core/ThreadRegistry.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <iterator>

namespace {

using test::FakeRecognitionService;
using Manager = VideoFingerprintManager;

// Opens the window in lookup mode over a library video and lets it talk to a local service whose
// answers each test plans. Tests follow the lookup through the panel's state and through the
// requests the service has counted: "X" for searches, "I" for details and "HTTP" for covers.
class VideoLookupGui : public test::PropertiesWindowFixture<VideoProperties>
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        // The small cover is red and the large one blue, so a test can tell from a pixel which of
        // the two was used.
        wxImage small(75, 75), large(250, 250);
        small.SetRGB(wxRect(0, 0, 75, 75), 200, 30, 30);
        large.SetRGB(wxRect(0, 0, 250, 250), 30, 30, 200);
        m_service.SetCovers(small, large);
        // Pictures of the size of a cover box, written under the names of the loading and blank
        // covers before any window is opened.
        for (const char* name : {"loading_amg_cover_group.png", "blank_amg_cover_group.png", "blank_amg_cover.png"})
            WritePicture(name, 92, 120, *wxLIGHT_GREY);
        AddVideo(wxS("Film.avi"));
    }

    void TearDown() override
    {
        // The window is deleted before the service's device id and the shared waits are reset, so
        // no window is left that could start another search in between.
        DeleteWindow();
        m_service.RemoveDeviceId();
        platform::TcpExchange::SetWaits(platform::TcpExchangeWaits());
        PropertiesFixture::TearDown();
    }

    // Opens the window in lookup mode: it searches for "Film" at once.
    Manager* Open(const wxString& plan)
    {
        // The plan has to be in place before the window exists, because the search starts as the
        // window opens.
        m_service.SetPlan(plan);
        auto* window = new VideoProperties(Items(2), m_parent, true);
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window->GetPanel();
    }

    bool LookupEnded(Manager* panel)
    {
        return test::PumpUntil([panel] { return !panel->IsLookupRunning(); }, 60000);
    }

    // The search answered and the list is shown.
    bool Listed(Manager* panel)
    {
        // The list appears as soon as the search has answered, while the details may still be
        // loading; LookupEnded waits for those too.
        return test::PumpUntil([panel] { return panel->GetResultsPane()->IsShown(); }, 60000);
    }

    wxTextCtrl* Box(int id) const { return dynamic_cast<wxTextCtrl*>(m_window->FindWindow(id)); }

    // The search pane and the results pane each have a field with this id, so the lookup starts at
    // the pane; started at the window, it could return the field of the other pane.
    wxTextCtrl* SearchField(Manager* panel, wxPanel* pane) const
    {
        return dynamic_cast<wxTextCtrl*>(pane->FindWindow(Manager::ID_SEARCH_FIELD));
    }

    size_t Searches() const { return m_service.RequestsOfType(wxS("X")).size(); }

    // The window as the display shows it once the tag area and the pane
    // have repainted: moved windows repaint one by one, after the frame.
    void Shoot(Manager* panel, wxWindow* pane, const wxString& name)
    {
        EXPECT_TRUE(test::RepaintOnScreen(panel->GetPanel()));
        EXPECT_TRUE(test::RepaintOnScreen(pane));
        test::SaveScreenshot(m_window, name);
    }

    ThreadRegistry m_threads;
    FakeRecognitionService m_service;
};

TEST_F(VideoLookupGui, GroupsFillAsTheLookupReports)
{
    // Movie 4's details are held back until the window is closed.
    Manager* panel = Open(test::VideoPlan(7, 3, 4, wxS("silent")));
    ASSERT_TRUE(Listed(panel));
    // Seven movies and three further releases make the ten in the heading, while the list itself
    // starts with the movies only.
    EXPECT_EQ(panel->GetResultsHeading(), wxS("Rovi search results: 7 movies (10 releases)"));
    EXPECT_EQ(panel->GetShownCount(), 7);
    // Five requests are those for movies 0 to 4, and the last of them stays unanswered.
    ASSERT_TRUE(test::PumpUntil([this] { return m_service.RequestsOfType(wxS("I")).size() == 5; }, 30000));
    // The report after the third movie has filled the first three.
    ASSERT_TRUE(test::PumpUntil([panel] { return panel->GetGroupTexts(2)[1] == wxS("Drama; Genre 2"); }, 30000));
    // A group's texts are, in order, the title, the genre, the year and the duration with its
    // leading comma.
    const wxArrayString first = panel->GetGroupTexts(0);
    EXPECT_EQ(first[0], wxS("Film 0"));
    EXPECT_EQ(first[2], wxS("2000"));
    EXPECT_EQ(first[3], wxS(", Duration: 01:00:00"));
    EXPECT_FALSE(panel->IsGroupCoverLoading(0));
    EXPECT_EQ(panel->GetGroupTexts(4)[1], wxS("Loading..."));
    EXPECT_TRUE(panel->IsGroupCoverLoading(4));
    Shoot(panel, panel->GetResultsPane(), wxS("video_lookup_results.png"));

    // Closed from the title bar: it waits for the cancelled lookup.
    m_window->Close();
    EXPECT_TRUE(m_window->IsClosePending());
    // A second close while the first is pending must neither force the window shut nor upset the
    // wait.
    m_window->Close();
    EXPECT_TRUE(test::PumpUntil(
        [this] {
            // wxWidgets deletes a destroyed top-level window in idle time, so idle processing is
            // run by hand until m_window turns null.
            wxTheApp->ProcessIdle();
            return !m_window;
        },
        30000));
}

TEST_F(VideoLookupGui, EveryGroupIsFilledAtTheEndAndAFailureShows)
{
    // Here the answer for movie 4 is broken off instead of held back, so the lookup goes on to the
    // others and comes to its end.
    Manager* panel = Open(test::VideoPlan(7, 3, 4, wxS("close")));
    ASSERT_TRUE(LookupEnded(panel));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const wxArrayString texts = panel->GetGroupTexts(i);
        EXPECT_EQ(texts[0], wxString::Format(wxS("Film %d"), i));
        // One failure must not disturb its neighbours: only group 4 shows the error, and groups 5
        // and 6 are filled as usual.
        EXPECT_EQ(texts[1], i == 4 ? wxString(wxS("Failed to load")) : wxString::Format(wxS("Drama; Genre %d"), i));
    }
    // The buttons of the groups have consecutive ids, so the base id plus 4 opens the fifth group.
    Press(Manager::ID_GROUP_DETAILS + 4);
    EXPECT_TRUE(panel->GetDetailsPane()->IsShown());
    EXPECT_EQ(panel->GetDetailsGenre(), wxS("Failed to load DVD details"));
    // A failed result is not copied.
    Press(Manager::ID_COPY_TAGS);
    // The panel uses the same message for a failed result as for one still loading.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Information is currently being loaded from Rovi. Please try again in a few seconds."));
}

TEST_F(VideoLookupGui, DetailsAreBrowsedBetweenTheFirstAndTheLast)
{
    Manager* panel = Open(test::VideoPlan(7, 3));
    ASSERT_TRUE(LookupEnded(panel));
    Press(Manager::ID_GROUP_DETAILS + 2);
    ASSERT_TRUE(panel->GetDetailsPane()->IsShown());
    EXPECT_FALSE(panel->GetResultsPane()->IsShown());
    EXPECT_TRUE(m_window->FindWindow(VideoProperties::ID_BACK)->IsShown());
    // Positions are shown from 1, so group 2 reads as the third of seven.
    EXPECT_EQ(panel->GetPositionText(), wxS("3 of 7"));
    EXPECT_EQ(panel->GetDetailsGenre(), wxS("Drama; Genre 2"));
    EXPECT_EQ(panel->GetDetailsText(Manager::ID_DIRECTORS_EXPAND), wxS("Director 2"));
    EXPECT_EQ(panel->GetDetailsText(Manager::ID_PRODUCERS_EXPAND), wxS("Producer 2; Aid"));
    EXPECT_EQ(panel->GetDetailsText(Manager::ID_DESCRIPTION_EXPAND), wxS("Story 2."));
    // An actor without a role keeps the empty brackets, as FormatCast writes them.
    EXPECT_EQ(panel->GetDetailsText(Manager::ID_CAST_EXPAND), wxS("Actor 2 (Lead); Extra ()"));
    EXPECT_EQ(panel->GetDetailsText(Manager::ID_CHAPTERS_EXPAND), wxS("Side 1: Start 2; End"));
    EXPECT_TRUE(panel->GetDetailsCover()->GetBitmap().IsOk());
    Shoot(panel, panel->GetDetailsPane(), wxS("video_lookup_details.png"));

    // Two steps back from the third result reach the first, where the button for going back has to
    // be disabled.
    Press(Manager::ID_PREVIOUS_RESULT);
    Press(Manager::ID_PREVIOUS_RESULT);
    EXPECT_EQ(panel->GetPositionText(), wxS("1 of 7"));
    EXPECT_FALSE(m_window->FindWindow(Manager::ID_PREVIOUS_RESULT)->IsEnabled());
    EXPECT_TRUE(m_window->FindWindow(Manager::ID_NEXT_RESULT)->IsEnabled());
    // Press sends the event directly, so a group's button works here although the results pane is
    // hidden. Group 6 is the last, which disables the other direction.
    Press(Manager::ID_GROUP_DETAILS + 6);
    EXPECT_EQ(panel->GetPositionText(), wxS("7 of 7"));
    EXPECT_FALSE(m_window->FindWindow(Manager::ID_NEXT_RESULT)->IsEnabled());
    EXPECT_TRUE(m_window->FindWindow(Manager::ID_PREVIOUS_RESULT)->IsEnabled());

    // The title choice moves too.
    auto* choice = dynamic_cast<wxChoice*>(m_window->FindWindow(Manager::ID_RESULT_CHOICE));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), 7u);
    // SetSelection sends no event of its own, so the choice event is built and sent by hand. Index
    // 3 then shows as "4 of 7".
    choice->SetSelection(3);
    wxCommandEvent chosen(wxEVT_CHOICE, Manager::ID_RESULT_CHOICE);
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(panel->GetPositionText(), wxS("4 of 7"));

    Press(VideoProperties::ID_BACK);
    EXPECT_TRUE(panel->GetResultsPane()->IsShown());
    EXPECT_FALSE(panel->GetDetailsPane()->IsShown());
}

TEST_F(VideoLookupGui, ShowAllReleasesListsTheLoadedReleasesAtOnce)
{
    Manager* panel = Open(test::VideoPlan(7, 3));
    ASSERT_TRUE(LookupEnded(panel));
    Press(Manager::ID_GROUP_DETAILS + 1);
    ASSERT_TRUE(panel->GetDetailsPane()->IsShown());
    wxCommandEvent check(wxEVT_CHECKBOX, Manager::ID_SHOW_ALL);
    // The handler reads the new state from the event, so the check box itself is not touched.
    check.SetInt(1);
    m_window->GetEventHandler()->ProcessEvent(check);
    EXPECT_TRUE(panel->IsShowingAllReleases());
    EXPECT_TRUE(panel->GetResultsPane()->IsShown());
    EXPECT_FALSE(panel->GetDetailsPane()->IsShown());
    // The seven movies plus the three further releases.
    EXPECT_EQ(panel->GetShownCount(), 10);
    // Groups 0 to 6 are taken by the movies, so index 8 is the second further release, that of
    // Film 1. Its genre is there at once because the lookup had already loaded it.
    EXPECT_EQ(panel->GetGroupTexts(8)[0], wxS("Film 1 (Special Edition)"));
    EXPECT_EQ(panel->GetGroupTexts(8)[1], wxS("Drama; Genre 1"));
    EXPECT_FALSE(panel->IsGroupCoverLoading(0));

    check.SetInt(0);
    m_window->GetEventHandler()->ProcessEvent(check);
    // Back to the movies alone, with their loaded texts still in place.
    EXPECT_EQ(panel->GetShownCount(), 7);
    EXPECT_EQ(panel->GetGroupTexts(6)[1], wxS("Drama; Genre 6"));
}

TEST_F(VideoLookupGui, CopyTagsTakesEveryTagButTheDurationAndTheLargeCover)
{
    Manager* panel = Open(test::VideoPlan(7, 3));
    ASSERT_TRUE(LookupEnded(panel));
    // Noted before the copy, because the duration describes the file and must survive it.
    const wxString duration = panel->GetDurationBox()->GetValue();
    const bool cleanedBefore = panel->IsModified();
    EXPECT_FALSE(cleanedBefore);
    Press(Manager::ID_GROUP_COPY + 3);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(Box(Manager::ID_TITLE)->GetValue(), wxS("Film 3"));
    // The one-line and the grown box of a field are both filled, so growing or shrinking it later
    // shows the same text.
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_DIRECTORS_EXPAND, false)->GetValue(), wxS("Director 3"));
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_DIRECTORS_EXPAND, true)->GetValue(), wxS("Director 3"));
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_PRODUCERS_EXPAND, false)->GetValue(), wxS("Producer 3; Aid"));
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_DESCRIPTION_EXPAND, true)->GetValue(), wxS("Story 3."));
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_CAST_EXPAND, false)->GetValue(), wxS("Actor 3 (Lead); Extra ()"));
    EXPECT_EQ(panel->GetFieldBox(Manager::ID_CHAPTERS_EXPAND, false)->GetValue(), wxS("Side 1: Start 3; End"));
    EXPECT_EQ(panel->GetDurationBox()->GetValue(), duration);
    EXPECT_TRUE(panel->IsModified());
    EXPECT_TRUE(panel->IsCoverChanged());
    ASSERT_TRUE(panel->GetNewCover().IsOk());
    EXPECT_EQ(panel->GetNewCover().GetWidth(), 250);
    // The large cover was painted with a blue of 200. JPEG compression may shift it a little, so
    // the check leaves room, while the small cover's blue of 30 would still fail.
    EXPECT_GT(panel->GetNewCover().GetBlue(125, 125), 150);
    // The list also holds the small covers of the lookup. The large one is fetched by the copy
    // itself, which makes it the last request.
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    EXPECT_TRUE(FakeRecognitionService::Path(*covers.back()).EndsWith(wxS("/v/cov250/f3.jpg")));

    // OK stores them in the library.
    Press(wxID_OK);
    EXPECT_TRUE(test::PumpUntil(
        [this] {
            wxTheApp->ProcessIdle();
            return !m_window;
        },
        10000));
    // The list is asked for again after the window has gone, so the values come from what OK saved
    // and not from the panel.
    CIVideo* video = dynamic_cast<CIVideo*>(Items(2)->GetItem(0));
    EXPECT_EQ(video->GetTitle(), wxS("Film 3"));
    EXPECT_EQ(video->GetMPAA(), wxS("PG-3"));
    EXPECT_TRUE(video->AreTagsCleaned());
}

TEST_F(VideoLookupGui, CopyTagsWaitsForTheDetails)
{
    // The very first movie is held back, so the results are listed but no details can have arrived
    // when the copy is asked for.
    Manager* panel = Open(test::VideoPlan(7, 0, 0, wxS("silent")));
    ASSERT_TRUE(Listed(panel));
    const wxString title = Box(Manager::ID_TITLE)->GetValue();
    Press(Manager::ID_GROUP_COPY + 0);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Information is currently being loaded from Rovi. Please try again in a few seconds."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    // A refused copy must leave everything as it was, the title as well as the modified flags.
    EXPECT_EQ(Box(Manager::ID_TITLE)->GetValue(), title);
    EXPECT_FALSE(panel->IsModified());
    EXPECT_FALSE(panel->IsCoverChanged());
}

TEST_F(VideoLookupGui, SearchesWhileALookupRunsWaitForItsEnd)
{
    Manager* panel = Open(test::VideoPlan(7, 0, 0, wxS("silent")));
    ASSERT_TRUE(Listed(panel));
    // Waits until the lookup is blocked on a details request, so that the next press surely meets
    // a running lookup.
    ASSERT_TRUE(test::PumpUntil([this] { return m_service.RequestsOfType(wxS("I")).size() == 1; }, 30000));
    // The second press cancels, the third does nothing meanwhile.
    Press(Manager::ID_SEARCH);
    EXPECT_TRUE(m_window->IsSearchPending());
    Press(Manager::ID_SEARCH);
    // The count includes the search made on opening. Two means that the pending search started
    // once the cancelled lookup had ended.
    EXPECT_TRUE(test::PumpUntil([this] { return Searches() == 2; }, 30000));
    ASSERT_TRUE(test::PumpUntil([this] { return m_service.RequestsOfType(wxS("I")).size() == 2; }, 30000));
    EXPECT_FALSE(m_window->IsSearchPending());
    EXPECT_TRUE(panel->IsLookupRunning());
    // A third search here would mean that the extra press had been queued as well.
    EXPECT_EQ(Searches(), 2u);

    // OK during the lookup saves at once and closes after its end.
    Box(Manager::ID_TITLE)->ChangeValue(wxS("Kept"));
    Press(wxID_OK);
    EXPECT_TRUE(m_window->IsClosePending());
    // Read while the close is still pending, which shows that saving does not wait for the lookup.
    EXPECT_EQ(dynamic_cast<CIVideo*>(Items(2)->GetItem(0))->GetTitle(), wxS("Kept"));
    EXPECT_TRUE(test::PumpUntil(
        [this] {
            wxTheApp->ProcessIdle();
            return !m_window;
        },
        30000));
    // Closing cancels the lookup but must not start another search.
    EXPECT_EQ(Searches(), 2u);
}

TEST_F(VideoLookupGui, ShortTitlesEmptyResultsAndTheEnterKey)
{
    Manager* panel = Open(wxS(R"({"X": {"records": [{"kind": 69, "error": "none"}]}})"));
    ASSERT_TRUE(LookupEnded(panel));
    EXPECT_TRUE(panel->GetSearchPane()->IsShown());
    // A search without results stays on the search pane, with a hint in place of a list, and the
    // heading then carries no counts.
    EXPECT_EQ(panel->GetSearchHint(), wxS("No results found"));
    EXPECT_EQ(panel->GetResultsHeading(), wxS("Rovi search results"));
    EXPECT_EQ(Searches(), 1u);

    wxTextCtrl* field = SearchField(panel, panel->GetSearchPane());
    ASSERT_NE(field, nullptr);
    // One letter is too short to search for: the press must end in a message and start no lookup.
    field->ChangeValue(wxS("F"));
    Press(Manager::ID_SEARCH);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Missing video title to search for. Please enter the video title and try again."));
    EXPECT_FALSE(panel->IsLookupRunning());

    // Enter searches; other keys are the field's.
    m_service.SetPlan(test::VideoPlan(1, 0));
    field->ChangeValue(wxS("Film"));
    wxKeyEvent other(wxEVT_CHAR);
    other.m_keyCode = 'x';
    other.SetEventObject(field);
    // ProcessEvent returns false when no handler has kept the event, which is how an ordinary key
    // gets on to the text box.
    EXPECT_FALSE(field->GetEventHandler()->ProcessEvent(other));
    wxKeyEvent enter(wxEVT_CHAR);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(test::PumpUntil([this] { return Searches() == 2; }, 30000));
    ASSERT_TRUE(LookupEnded(panel));
    // Counts of one are written as words and in the singular.
    EXPECT_EQ(panel->GetResultsHeading(), wxS("Rovi search results: one movie (one release)"));
    // The results pane has a search field of its own, and it must show the title that was just
    // searched.
    EXPECT_EQ(SearchField(panel, panel->GetResultsPane())->GetValue(), wxS("Film"));
}

// Keys pressed for real in the search field: Return searches and keeps the
// window, Escape closes it as Cancel does, saving nothing.
TEST_F(VideoLookupGui, ReturnInTheSearchFieldSearchesAndEscapeCancels)
{
    Manager* panel = Open(wxS(R"({"X": {"records": [{"kind": 69, "error": "none"}]}})"));
    ASSERT_TRUE(LookupEnded(panel));
    // Counts the list updates that reach the parent. A save would announce itself there, so zero
    // at the end shows that Escape stored nothing.
    int updates = 0;
    m_parent->Bind(wxEVT_CONTENT_LIST_UPDATED, [&updates](wxCommandEvent& event) {
        ++updates;
        // Lets the parent's other handlers see the event too, as if this one were not there.
        event.Skip();
    });
    m_window->Raise();
    // The simulator types into whatever window has the focus, so the key is sent only once the
    // window is active and the field has it. The focus is asked for again on each try, because a
    // window manager may activate the window late.
    auto typeInto = [this](wxTextCtrl* field, int key) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(test::PumpUntil([this, field] {
            if (!field->HasFocus())
                field->SetFocus();
            return m_window->IsActive() && field->HasFocus();
        }));
        wxUIActionSimulator().Char(key);
    };
    m_service.SetPlan(test::VideoPlan(1, 0));
    wxTextCtrl* field = SearchField(panel, panel->GetSearchPane());
    ASSERT_NE(field, nullptr);
    field->ChangeValue(wxS("Film"));
    typeInto(field, WXK_RETURN);
    EXPECT_TRUE(test::PumpUntil([this] { return Searches() == 2; }, 30000));
    ASSERT_TRUE(LookupEnded(panel));
    ASSERT_TRUE(m_window) << "Return closed the window";

    // The search pane was replaced by the results pane after the search, so the key has to go to
    // the field that is now visible.
    typeInto(SearchField(panel, panel->GetResultsPane()), WXK_ESCAPE);
    EXPECT_TRUE(WindowGone(5000));
    EXPECT_EQ(updates, 0);
}

// The windows shown under window where the display has them: the toolkit
// moves them some time after the layout placed them. Empty when all are.
wxString Unsettled(wxWindow* window)
{
    wxString moving;
    for (wxWindow* child : window->GetChildren()) {
        // Hidden children need not be placed at all, and a top-level child gives its position in
        // screen coordinates, so neither can be compared with the parent's layout.
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        // Compares where the display has the child with where the layout put it. For a parent
        // whose client area starts at 100,100, a child laid out at 10,20 has to be at 110,120.
        if (child->GetScreenPosition() != window->ClientToScreen(child->GetPosition()))
            moving += wxString::Format(wxS("%s id %d; "), child->GetClassInfo()->GetClassName(), child->GetId());
        // Children are searched even when their parent has settled, as each window moves on its
        // own.
        moving += Unsettled(child);
    }
    return moving;
}

// Where the tag column reaches into the right-hand pane shown, or the pane
// beyond the visible area, as the display shows them; empty when they sit
// side by side.
wxString ColumnOverlaps(Manager* panel)
{
    wxWindow* area = panel->GetPanel();
    wxPanel* panes[] = {panel->GetSearchPane(), panel->GetResultsPane(), panel->GetDetailsPane(),
                        panel->GetProgressPane()};
    // The panes take turns, so at most one is expected to be shown; if there were more, the last
    // in the array would be measured.
    wxPanel* shown = nullptr;
    for (wxPanel* pane : panes)
        if (pane->IsShown())
            shown = pane;
    if (!shown)
        return wxS("no pane shown");
    const wxRect right = shown->GetScreenRect();
    // The client size leaves out any scroll bar, so a pane reaching under the bar counts as
    // outside the visible area.
    const wxRect visible(area->GetScreenPosition(), area->GetClientSize());
    wxString faults;
    if (right.GetRight() > visible.GetRight())
        faults += wxString::Format(wxS("pane ends at %d beyond %d; "), right.GetRight(), visible.GetRight());
    for (wxWindow* child : area->GetChildren()) {
        // The panes take turns in a holder of their own.
        if (!child->IsShown() || child == shown->GetParent() ||
            std::find(std::begin(panes), std::end(panes), child) != std::end(panes))
            continue;
        const wxRect left = child->GetScreenRect();
        // GetRight is the last column inside a rectangle, not the one after it. A control at 100
        // with a width of 300 ends at 399: a pane starting at 400 is clear of it, and one starting
        // at 399 shares a column.
        if (left.GetRight() >= right.GetLeft())
            faults += wxString::Format(wxS("%s id %d at %d-%d over the pane at %d; "),
                                       child->GetClassInfo()->GetClassName(), child->GetId(), left.GetLeft(),
                                       left.GetRight(), right.GetLeft());
    }
    // The pane can lie in the right place while one of its own controls sticks out on the right,
    // so its direct children are measured too.
    for (wxWindow* child : shown->GetChildren()) {
        if (child->IsShown() && child->GetScreenRect().GetRight() > right.GetRight())
            faults += wxString::Format(wxS("pane's id %d ends at %d beyond %d; "), child->GetId(),
                                       child->GetScreenRect().GetRight(), right.GetRight());
    }
    return faults;
}

// Goes through the results, the details, the details with grown fields and the search pane,
// resizing the window in each state. A layout that fits in one state can fail in another, as grown
// fields need more room.
TEST_F(VideoLookupGui, TheColumnsSitSideBySideAtEverySize)
{
    Manager* panel = Open(test::VideoPlan(3, 1));
    ASSERT_TRUE(LookupEnded(panel));
    auto check = [this, panel](const char* state) {
        // The smallest size is the window's minimum; a smaller request is
        // held at it.
        for (const wxSize& size : {wxSize(600, 400), wxSize(900, 500), wxSize(1180, 760), wxSize(940, 900)}) {
            SCOPED_TRACE(wxString::Format(wxS("%s at %dx%d"), state, size.x, size.y).ToStdString());
            m_window->SetSize(size);
            // A request below the minimum ends at the minimum in that direction only. With a
            // minimum of 700x300, for example, 600x400 would become 700x400.
            wxSize expected = size;
            expected.IncTo(m_window->GetMinSize());
            ASSERT_TRUE(test::PumpUntil([this, expected] { return m_window->GetSize() == expected; }, 30000))
                << m_window->GetSize().x << "x" << m_window->GetSize().y;
            // The window can have its new size while its children are still being moved, so
            // overlaps are measured only after everything has settled.
            EXPECT_TRUE(test::PumpUntil([this] { return Unsettled(m_window).empty(); }, 30000))
                << Unsettled(m_window);
            // Comparing with an empty text, rather than asking whether it is empty, makes a
            // failure print each overlap with its coordinates.
            EXPECT_EQ(ColumnOverlaps(panel), wxString());
        }
    };
    ASSERT_TRUE(panel->GetResultsPane()->IsShown());
    check("results");
    Shoot(panel, panel->GetResultsPane(), wxS("video_lookup_columns.png"));
    Press(Manager::ID_GROUP_DETAILS + 1);
    ASSERT_TRUE(panel->GetDetailsPane()->IsShown());
    check("details");
    Shoot(panel, panel->GetDetailsPane(), wxS("video_lookup_columns_details.png"));
    // Every field grown.
    for (int id = Manager::ID_DIRECTORS_EXPAND; id <= Manager::ID_CHAPTERS_EXPAND; id += 2)
        Press(id);
    check("details, grown");
    // A search without results is the way back to the search pane, which could not be reached from
    // here by the back button, as that returns to the results.
    m_service.SetPlan(wxS(R"({"X": {"records": [{"kind": 69, "error": "none"}]}})"));
    Press(VideoProperties::ID_BACK);
    Press(Manager::ID_SEARCH);
    ASSERT_TRUE(LookupEnded(panel));
    ASSERT_TRUE(panel->GetSearchPane()->IsShown());
    check("search");
    Shoot(panel, panel->GetSearchPane(), wxS("video_lookup_columns_search.png"));
}

// These functions work on a plain result and need no window, so the test has no fixture.
TEST(VideoResultText, Formats)
{
    VideoSearchResult result;
    EXPECT_EQ(Manager::FormatCast(result), wxString());
    EXPECT_EQ(Manager::FormatChapters(result), wxString());
    wxArrayString names;
    for (const char* name : {"a", "", "b"})
        names.Add(name);
    // An empty name keeps its place between the separators instead of being dropped.
    EXPECT_EQ(Manager::JoinNames(names), wxS("a; ; b"));
    result.cast = {{wxS("A"), wxS("r1")}, {wxS("B"), wxString()}};
    EXPECT_EQ(Manager::FormatCast(result), wxS("A (r1); B ()"));
    result.side2Chapters = {{1, 0, wxS("x"), 0}, {2, 0, wxS("y"), 0}};
    // The space before "Side 2" is there even without a first side. It is the same space that
    // separates the two sides in the last check below.
    EXPECT_EQ(Manager::FormatChapters(result), wxS(" Side 2: x; y"));
    result.side1Chapters = {{1, 0, wxS("w"), 0}};
    EXPECT_EQ(Manager::FormatChapters(result), wxS("Side 1: w Side 2: x; y"));
}

} // namespace
