// The views' menus on the main frame's menu bar and the routing of their commands.

#include "core/CameraList.h"
#include "core/MenuManager.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

namespace {

// Records the commands it is handed.
class RecordingHandler : public wxEvtHandler
{
public:
    // Overriding ProcessEvent itself catches every event handed over without any event table, and
    // returning true reports it as handled.
    bool ProcessEvent(wxEvent& event) override
    {
        ids.push_back(event.GetId());
        return true;
    }
    std::vector<int> ids;
};

// The frame's side: every view-menu command comes here and is passed on.
class RoutingFrame : public wxFrame
{
public:
    // Builds a bar with one menu at position 0 before the manager sees it, so tests can tell the
    // frame's own menu from added ones. The manager is held by reference and must outlive its use
    // here.
    explicit RoutingFrame(MenuManager& manager)
        : wxFrame(nullptr, wxID_ANY, wxS("menus")), m_manager(manager)
    {
        auto* bar = new wxMenuBar;
        auto* first = new wxMenu;
        first->Append(6001, wxS("Own"));
        bar->Append(first, wxS("First"));
        SetMenuBar(bar);
    }

    void OnMenuCommand(wxCommandEvent& event)
    {
        // Counted before the lookup, so a command that arrives but has no handler would still show
        // up in the count.
        ++received;
        if (wxEvtHandler* handler = m_manager.GetHandler(event.GetId()))
            handler->ProcessEvent(event);
    }

    int received = 0;

private:
    MenuManager& m_manager;
};

// The menu is on the heap because the menu bar or parent menu it is attached to takes ownership.
wxMenu* MakeMenu(std::initializer_list<int> ids)
{
    auto* menu = new wxMenu;
    for (int id : ids)
        menu->Append(id, wxString::Format("Item %d", id));
    return menu;
}

// Gives each test a fresh manager tied to a fresh frame. m_manager is declared before m_frame
// because the frame's constructor is given a reference to it.
class MenuManagerGui : public ::testing::Test
{
protected:
    MenuManagerGui() : m_frame(new RoutingFrame(m_manager))
    {
        // Position 1 is where the first added menu goes, directly behind the frame's own menu at
        // 0.
        m_manager.Init(m_frame->GetMenuBar(), 1, m_frame, wxCommandEventHandler(RoutingFrame::OnMenuCommand));
    }
    // Top-level windows are closed with Destroy() rather than delete, which lets wxWidgets put off
    // the deletion until pending events are done.
    ~MenuManagerGui() override { m_frame->Destroy(); }

    wxMenuBar* Bar() const { return m_frame->GetMenuBar(); }
    // Sends a menu command the way a click does.
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        // Runs the event through the frame's handlers, so it reaches OnMenuCommand only if that id
        // has been connected.
        m_frame->ProcessWindowEvent(event);
    }

    MenuManager m_manager;
    RoutingFrame* m_frame;
};

// The insert position moves on with each new menu: View lands at 1 and Sort at 2.
TEST_F(MenuManagerGui, NewMenusGoBehindTheFirstInTheOrderAdded)
{
    RecordingHandler view;
    m_manager.AddMenu(MakeMenu({6500, 6501}), wxS("View"), &view);
    m_manager.AddMenu(MakeMenu({6510}), wxS("Sort"), &view);

    ASSERT_EQ(Bar()->GetMenuCount(), 3u);
    EXPECT_EQ(Bar()->GetMenuLabelText(0), wxS("First"));
    EXPECT_EQ(Bar()->GetMenuLabelText(1), wxS("View"));
    EXPECT_EQ(Bar()->GetMenuLabelText(2), wxS("Sort"));
    EXPECT_EQ(m_manager.FindMenu(wxS("Sort")), Bar()->GetMenu(2));
    EXPECT_EQ(m_manager.FindMenu(wxS("Nothing")), nullptr);
}

TEST_F(MenuManagerGui, FileMenuEndsWithQuitWhetherNewOrAlreadyThere)
{
    RecordingHandler view;
    const auto endsWithQuit = [](wxMenu* menu) {
        // The count is unsigned, so the n >= 2 test must come first; with one item, n - 2 would
        // wrap to a huge position.
        const size_t n = menu->GetMenuItemCount();
        return n >= 2 && menu->FindItemByPosition(n - 2)->IsSeparator() &&
               menu->FindItemByPosition(n - 1)->GetId() == 6119 &&
               menu->FindItemByPosition(n - 1)->GetItemLabelText() == wxS("Quit");
    };

    m_manager.AddMenu(MakeMenu({6100}), wxS("File"), &view);
    ASSERT_NE(m_manager.FindMenu(wxS("File")), nullptr);
    EXPECT_TRUE(endsWithQuit(m_manager.FindMenu(wxS("File"))));

    // The first menu of the frame itself is titled "File": it is filled, not doubled.
    MenuManager own;
    // The deleter calls Destroy(), so the frame is also closed if the test leaves early.
    std::unique_ptr<RoutingFrame, void (*)(RoutingFrame*)> frame(new RoutingFrame(own),
                                                                 [](RoutingFrame* f) { f->Destroy(); });
    frame->GetMenuBar()->SetMenuLabel(0, wxS("File"));
    own.Init(frame->GetMenuBar(), 1, frame.get(), wxCommandEventHandler(RoutingFrame::OnMenuCommand));
    wxMenu* existing = own.FindMenu(wxS("File"));
    existing->Append(6101, wxS("Export"));
    // The menu passed in is already on the bar, so it must be filled in place. The bar then holds
    // File and Next, two menus, and Next still gets position 1.
    own.AddMenu(existing, wxS("File"), &view);
    own.AddMenu(MakeMenu({6520}), wxS("Next"), &view);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 2u);
    EXPECT_TRUE(endsWithQuit(existing));
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabelText(1), wxS("Next"));
    // Item 6101 was appended by the test itself; AddMenu still registers it because it goes
    // through the items the menu already has.
    EXPECT_EQ(own.GetHandler(6101), &view);
}

// The Photos menu is three levels deep: 6600 at the top, 6601 under More and 6602 under Deeper. Of
// the five clicks only 6600, 6601 and 6700 are routed, each to the handler given with its menu.
TEST_F(MenuManagerGui, CommandsReachTheHandlerOfTheirMenuOnly)
{
    RecordingHandler photos, music;
    auto* menu = MakeMenu({6600});
    auto* sub = MakeMenu({6601});
    sub->AppendSubMenu(MakeMenu({6602}), wxS("Deeper"));
    menu->AppendSubMenu(sub, wxS("More"));
    m_manager.AddMenu(menu, wxS("Photos"), &photos);
    m_manager.AddMenu(MakeMenu({6700}), wxS("Music"), &music);

    for (int id : {6600, 6601, 6602, 6700, 6001})
        Click(id);
    EXPECT_EQ(photos.ids, (std::vector<int>{6600, 6601}));
    EXPECT_EQ(music.ids, (std::vector<int>{6700}));
    EXPECT_EQ(m_manager.GetHandler(6602), nullptr);  // below the first sub-menu level: not routed
    EXPECT_EQ(m_frame->received, 3);                  // 6602 and the frame's own 6001 never reach it
}

// The second argument of RemoveMenu decides whether the menu leaves the bar (true) or stays there
// without items (false). Either way its ids lose their handler.
TEST_F(MenuManagerGui, RemovingForgetsItemsAndGivesThePositionBack)
{
    RecordingHandler first, second;
    m_manager.AddMenu(MakeMenu({6600, 6601}), wxS("Photos"), &first);
    m_manager.RemoveMenu(wxS("Photos"), false);
    ASSERT_EQ(Bar()->GetMenuCount(), 2u);
    EXPECT_EQ(Bar()->GetMenu(1)->GetMenuItemCount(), 0u);  // stays on the bar, emptied
    EXPECT_EQ(m_manager.GetHandler(6600), nullptr);

    // The insert position went back to 1: the next menu goes in front of the emptied one.
    m_manager.AddMenu(MakeMenu({6600}), wxS("Videos"), &second);
    EXPECT_EQ(Bar()->GetMenuLabelText(1), wxS("Videos"));
    m_manager.RemoveMenu(wxS("Photos"), true);
    ASSERT_EQ(Bar()->GetMenuCount(), 2u);
    EXPECT_EQ(Bar()->FindMenu(wxS("Photos")), wxNOT_FOUND);

    // A view coming back again and again is still routed once per click.
    for (int round = 0; round < 3; ++round) {
        // If removal left the old connection or entry behind, the single click after three rounds
        // would be recorded more than once.
        m_manager.RemoveMenu(wxS("Videos"), true);
        m_manager.AddMenu(MakeMenu({6600}), wxS("Videos"), &second);
    }
    second.ids.clear();
    Click(6600);
    EXPECT_EQ(second.ids, (std::vector<int>{6600}));
    // An unknown title is ignored and leaves the bar as it was.
    m_manager.RemoveMenu(wxS("Not there"), true);
    EXPECT_EQ(Bar()->GetMenuCount(), 2u);
}

// Both menus register 6600 and the entry added first wins. Removing One must drop only that menu's
// entry, not every entry with the same id, or Two would go dead.
TEST_F(MenuManagerGui, SameIdTwiceAnswersTheEarlierHandlerUntilItsMenuGoes)
{
    RecordingHandler first, second;
    m_manager.AddMenu(MakeMenu({6600}), wxS("One"), &first);
    m_manager.AddMenu(MakeMenu({6600}), wxS("Two"), &second);
    EXPECT_EQ(m_manager.GetHandler(6600), &first);
    m_manager.RemoveMenu(wxS("One"), true);
    EXPECT_EQ(m_manager.GetHandler(6600), &second);
}

// wxWidgets asserts on a Thaw without a matching Freeze, so the manager has to check the bar's
// state before passing the call on.
TEST_F(MenuManagerGui, FreezeAndThawTheBar)
{
    m_manager.FreezeMenuBar();
    EXPECT_TRUE(Bar()->IsFrozen());
    m_manager.ThawMenuBar();
    EXPECT_FALSE(Bar()->IsFrozen());
    m_manager.ThawMenuBar();  // not frozen: nothing to do
    EXPECT_FALSE(Bar()->IsFrozen());
}

// Model2 has no CameraModel yet is listed, so only the display name matters. The empty name of
// Model3 ends the list, which is why Delta never appears: one existing item plus two models makes
// three.
TEST(CameraListGui, MenuGetsTheModelsUpToTheFirstWithoutADisplayName)
{
    // The camera list is read from below the home folder, so the sandbox supplies the test's own
    // camera.txt.
    test::HomeSandbox sandbox;
    ASSERT_TRUE(test::WriteTextFile(sandbox.File(wxS(".local/share/ZoltTest/camera.txt")),
                                    wxS("[Model1]\nCameraModel=A1\nCameraDisplayName=Alpha One\n"
                                        "[Model2]\nCameraDisplayName=Beta\n"
                                        "[Model3]\nCameraModel=C3\nCameraDisplayName=\n"
                                        "[Model4]\nCameraDisplayName=Delta\n")));
    wxMenu menu;
    menu.Append(6000, wxS("Already there"));
    ASSERT_TRUE(AppendCameraMenuItems(&menu));
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    // Ids are given out in list order from 6299 upwards, whatever the menu already holds.
    EXPECT_EQ(menu.FindItemByPosition(1)->GetId(), 6299);
    EXPECT_EQ(menu.FindItemByPosition(1)->GetItemLabelText(), wxS("Alpha One"));
    EXPECT_EQ(menu.FindItemByPosition(2)->GetId(), 6300);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabelText(), wxS("Beta"));

    wxRemoveFile(sandbox.File(wxS(".local/share/ZoltTest/camera.txt")));
    // Without the file the call reports failure and leaves the menu untouched, including the items
    // from the earlier call.
    EXPECT_FALSE(AppendCameraMenuItems(&menu));
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
}

} // namespace
