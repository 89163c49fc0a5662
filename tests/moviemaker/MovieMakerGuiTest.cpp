// The movie-maker window on a library made from the template, with projects
// written by the store: its controls and tabs, the settings handlers driven by
// the window's own events, the project commands read back with the sqlite3
// tool (failures injected by triggers), and movies rendered and read back by
// ffprobe.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/LibraryDatabase.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "core/AppEvents.h"
#include "library/NodeDB.h"
#include "moviemaker/DBProjectTable.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMProjectRenderer.h"
#include "moviemaker/MMVideoPlayer.h"
#include "moviemaker/MovieMaker.h"
#include "moviemaker/MovieMakerThumbnailStrip.h"
#include "moviemaker/ScrolledMMVideoPlayerControl.h"
#include "moviemaker/wxTimeSpanCtrl.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/LibraryFixture.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxTrnspStaticText.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/progdlg.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

using test::ShellQuote;

// Answers from fields and counts the calls; may fail a render.
class FakeRenderer : public MMProjectRenderer
{
public:
    // The counter belongs to the fixture and has to outlive the renderer, which adds to it when
    // destroyed.
    explicit FakeRenderer(int* deleted = nullptr) : m_deleted(deleted) {}
    ~FakeRenderer() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void RenderProject(MMProject*, wxString path, const Progress& progress) override
    {
        // The path is recorded before a failure can be thrown, so a failed render counts as asked
        // for.
        rendered.push_back(path);
        // What a render halfway through shows: a progress window at 50.
        if (progress) {
            progress(0.5);
            // This runs inside the window's own progress callback, the one moment at which its
            // dialog can be seen in mid-render. The dialog is looked up among the top-level
            // windows, and 0.5 is expected to show there as 50.
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<wxGenericProgressDialog*>(window); shown && shown->IsShown())
                    progressShown.push_back(shown->GetValue());
            progress(1.0);
        }
        // The failure comes after progress has reached 1.0, so the window has to clean up its
        // dialog on this path as well.
        if (!failure.empty())
            throw MMProjectRendererException(failure);
    }
    // Without an item the state stays as it is, so a running state also proves that the window had
    // given one.
    void Play() override
    {
        if (GetItem())
            state = STATE_RUNNING;
    }
    void Stop() override { state = STATE_STOPPED; }
    void Pause() override { state = STATE_PAUSED; }
    int GetState() override { return state; }
    void SetPosition(const wxTimeSpan&) override {}
    wxTimeSpan GetPosition() override { return wxTimeSpan(); }
    void SetWindowSize(const wxSize&) override {}
    wxSize GetWindowSize() override { return wxSize(); }
    bool IsFullScreen() override { return false; }
    void SetFullScreen(bool) override {}
    // The base class is called first so that GetItem, which Play asks, knows the new item. A null
    // item is counted too, and a change of item leaves the player stopped.
    void SetItem(MMContentItemBase* item) override
    {
        MMProjectRenderer::SetItem(item);
        ++items;
        state = STATE_STOPPED;
    }

    int state = STATE_STOPPED;
    // Tests compare this before and after a change to see that the preview was given its item
    // again.
    int items = 0;
    // An empty string lets renders succeed; other text is thrown by each render until it is
    // changed.
    wxString failure;
    std::vector<wxString> rendered;
    // One value for each progress window visible at the halfway point, so a second dialog would
    // show as a second entry.
    std::vector<int> progressShown;

private:
    int* m_deleted;
};

// Tests drive the window by sending its handler the events that its controls would send, and check
// the outcome in the project, in the controls, in the database file and in what the recording user
// interface was asked. Projects are stored before Open, because the window reads its list when it
// is built; the renderer then belongs to the window.
class MovieMakerGui : public test::LibraryFixture
{
protected:
    MovieMakerGui()
    {
        // The settings are written before the skin is loaded and before a window exists. The
        // program name turns up in the message about unsupported sizes.
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        m_config->Write(wxS("/AppName"), wxS("Zolt Test"));
        EXPECT_TRUE(m_skin.Load());
        // The library is made with a plain new and handed to the registry here; nothing in this
        // fixture deletes it.
        m_registry.AddNode(m_library);
    }
    // The window goes first, because its destructor still saves a modified project into the
    // library. The threads are stopped after that.
    ~MovieMakerGui() override
    {
        Close();
        m_threads.StopAllThreads();
    }

    LibraryDatabase* Database() { return m_library->GetDatabase(); }
    // A separate process reads the database file, so the answer shows what was really written and
    // not what the window or its connection holds in memory.
    wxString Cli(const wxString& query)
    {
        return test::CaptureShell(wxS("sqlite3 ") + ShellQuote(UserPath()) + wxS(" ") + ShellQuote(query));
    }
    // Runs on the library's own connection. Tests use it to create triggers that make the window's
    // next write fail with a true database error.
    void Sql(const wxString& statement) { Database()->GetConnection()->ExecuteUpdate(statement); }

    // A stored project; its id moved to id when given.
    int Store(const wxString& name, int id = 0, const std::function<void(MMProject&)>& fill = {})
    {
        DBProjectTable table(Database());
        MMProject project;
        project.name = name;
        // The callback runs before both writes, so the name, the settings and the items are all in
        // the project by then.
        if (fill)
            fill(project);
        EXPECT_TRUE(table.InsertProject(project));
        EXPECT_TRUE(table.UpdateProject(project));
        // The frames refer to their project by ProjectID, so they are moved along with it;
        // otherwise the project would be opened without its items.
        if (id > 0) {
            Sql(wxString::Format("UPDATE MMProjects SET ID = %d WHERE ID = %d", id, project.id));
            Sql(wxString::Format("UPDATE MMFrames SET ProjectID = %d WHERE ProjectID = %d", id, project.id));
            return id;
        }
        return project.id;
    }

    // ImageMagick makes a plain 320 by 240 picture in the fixture's own media folder.
    wxString MakeJpeg(const wxString& name, const wxString& colour = wxS("orange"))
    {
        const wxString path = m_media.File(name);
        EXPECT_EQ(test::RunShell(wxS("convert -size 320x240 xc:") + colour + wxS(" ") + ShellQuote(path)), 0);
        return path;
    }
    MMCIPhoto* LibraryPhoto(const wxString& name, const wxString& colour = wxS("orange"))
    {
        CIPhoto* photo = m_library->AddPhotoFile(MakeJpeg(name, colour), false);
        // An id above 0 shows that the library has stored the photo.
        EXPECT_TRUE(photo && photo->GetId() > 0);
        // The item gets a clone, so the project and the library do not share one photo object.
        return new MMCIPhoto(photo->Clone());
    }
    static MMCIText* Slide(const wxString& text)
    {
        auto* slide = new MMCIText(wxSize(640, 480));
        slide->SetText(text);
        return slide;
    }
    // Content and transitions alternate: each slide, photo or clip is followed by its transition,
    // so content sits at even indexes and transitions at odd ones. An index of -1 appends. Tests
    // that select by number rely on this order.
    static void AddPair(MMProject& project, MMContentItemBase* item)
    {
        project.GetItems().Insert(item, -1);
        project.GetItems().Insert(new MMCITransition, -1);
    }

    // The window over an owned fake renderer, or the program's own.
    void Open(bool realRenderer = false)
    {
        // A null renderer makes the window use the program's own. The fake is deleted by the
        // window, so m_renderer must not be used once the window is gone.
        m_renderer = realRenderer ? nullptr : new FakeRenderer(&m_rendererDeleted);
        m_window = new MovieMaker(nullptr, nullptr, 0, wxS("Movie Maker"), wxDefaultPosition, wxSize(1000, 720),
                                  wxDEFAULT_FRAME_STYLE, wxS("MovieMaker"), m_renderer);
        m_window->Show();
        // A window appears on the screen only after events have been handled, so tests start from
        // one that is really visible.
        EXPECT_TRUE(test::PumpUntil([&] { return m_window->IsShownOnScreen(); }));
    }
    // This deletes the window without a close event, so no question is asked. A test that calls
    // the window's own Close has to set m_window to null, because that window is destroyed later
    // by itself and must not be deleted twice.
    void Close()
    {
        delete m_window;
        m_window = nullptr;
    }

    wxWindow* Window(int id) { return m_window->FindWindow(id); }
    // A control that is absent or of another type is reported with its id before null is returned.
    template <typename T>
    T* Control(int id)
    {
        auto* control = dynamic_cast<T*>(Window(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // wxWidgets also reports a window as disabled when one of its parents is, so a disabled panel
    // answers for the controls on it.
    bool Enabled(int id)
    {
        wxWindow* window = Window(id);
        EXPECT_NE(window, nullptr) << id;
        return window && window->IsEnabled();
    }
    // This is the window's own flag and not whether it can be seen: a control on a hidden panel
    // can still count as shown.
    bool Shown(int id) { return Window(id)->IsShown(); }
    bool Selected(int id) { return Control<VDBitmapButton>(id)->IsSelected(); }
    wxString Label(int id) { return Control<wxTrnspStaticText>(id)->GetLabel(); }
    // The event is handled before the call returns, so the result can be checked on the next line
    // without pumping.
    void Send(wxEvent& event) { m_window->GetEventHandler()->ProcessEvent(event); }
    // The button's event goes straight to the window and the button itself is not pressed, so
    // whether it is enabled plays no part. Tests check that apart with Enabled.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        Send(click);
    }
    void Choose(int id, const wxString& text)
    {
        auto* choice = Control<wxChoice>(id);
        ASSERT_NE(choice->FindString(text), wxNOT_FOUND) << text;
        // Selecting from code sends no event in wxWidgets, so the control is set first and the
        // event is sent by hand. Check and SelectProject work the same way.
        choice->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(choice->GetSelection());
        Send(event);
    }
    void Check(int id, bool on)
    {
        Control<wxCheckBox>(id)->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetInt(on);
        Send(event);
    }
    void MoveSlider(int id, int value)
    {
        Control<VDSlider>(id)->SetValue(value);
        // The release of the thumb is the event sent, as at the end of a drag; the value has to be
        // in the control and in the event alike.
        wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, id, value);
        Send(event);
    }
    void SpanTo(int id, int seconds)
    {
        Control<wxTimeSpanCtrl>(id)->SetValue(seconds);
        // The time controls announce a change as a spin event of the thumb-track type, and the id
        // tells the in point's control from the out point's.
        wxSpinEvent event(wxEVT_SCROLL_THUMBTRACK, id);
        Send(event);
    }
    void SelectItem(int index)
    {
        // The event carries no index, so the list's current index has to be set before it is sent.
        m_window->GetProject()->GetItems().SetCurrentIndex(index);
        wxCommandEvent event(wxEVT_MMSTRIP_SEL_CHANGED, 0);
        Send(event);
    }
    void SelectProject(int index)
    {
        Control<wxListBox>(MovieMaker::ID_PROJECT_LIST)->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, MovieMaker::ID_PROJECT_LIST);
        event.SetInt(index);
        Send(event);
    }
    wxArrayString ListNames() { return Control<wxListBox>(MovieMaker::ID_PROJECT_LIST)->GetStrings(); }
    // This needs an open project; with an empty library GetProject returns null.
    MMContentItemList& Items() { return m_window->GetProject()->GetItems(); }
    // Pending deletions happen when the loop is idle.
    bool WaitClosed()
    {
        return test::PumpUntil([&] {
            wxTheApp->ProcessIdle();
            return MovieMakerWindows() == 0;
        });
    }
    // A window that is closed but not yet deleted is still in the list of top-level windows, so
    // those being deleted or waiting for it are left out of the count.
    int MovieMakerWindows()
    {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetName() == wxS("MovieMaker") && !window->IsBeingDeleted() &&
                !wxPendingDelete.Member(window))
                ++count;
        return count;
    }

    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    NodeDB* m_library = new NodeDB;
    ControlsDocument m_skin;
    test::ActiveEventLoop m_loop;
    test::TempDir m_media;
    // Takes the place of real dialogs: it answers from queued replies, or from the standing
    // messageReply, and records the text and caption of each question for the checks.
    test::RecordingUserInterface m_ui;
    // Null when the window was opened with the program's own renderer.
    FakeRenderer* m_renderer = nullptr;
    int m_rendererDeleted = 0;
    MovieMaker* m_window = nullptr;
};

// ---------------------------------------------------------------- the window

TEST_F(MovieMakerGui, EmptyLibraryLeavesOnlyNewProjectCloseAndTheList)
{
    Open();
    EXPECT_EQ(m_window->GetProject(), nullptr);
    // The numbers are control ids: 3 adds a text slide, 7 deletes a slide with its transition, 14
    // to 16 are the tabs, 18 renames the project, 19 saves the movie. 17 is the project list and 8
    // to 13 are the panels, of which the tabs show at most one at a time.
    for (int id : {5003, 2, 18, 5038, 19, 20, 21, 3, 4, 5, 6, 7, 14, 15, 16})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(m_window->GetStrip()->IsEnabled());
    EXPECT_TRUE(Enabled(5101));
    EXPECT_TRUE(Enabled(17));
    // Both "New Project" buttons: the projects panel's and the bottom bar's.
    int newButtons = 0;
    // Both buttons have the same id and FindWindow would stop at the first, so the whole tree of
    // child windows is walked with a stack.
    std::vector<wxWindow*> pending = {m_window};
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        newButtons += window->GetId() == wxID_NEW && window->IsEnabled();
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
    EXPECT_EQ(newButtons, 2);
    EXPECT_TRUE(Shown(8));
    for (int id : {9, 10, 11, 12, 13})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Selected(14));
    EXPECT_FALSE(Selected(15));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(MovieMakerGui, StoredProjectsAreListedByIdAndTheFirstIsOpened)
{
    // The projects are stored as 5, 2, 9, so a list in the order of storing would differ from one
    // in the order of ids.
    Store(wxS("Five"), 5);
    Store(wxS("Two"), 2);
    Store(wxS("Nine"), 9);
    Open();
    const wxArrayString names = ListNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], wxS("Two"));
    EXPECT_EQ(names[1], wxS("Five"));
    EXPECT_EQ(names[2], wxS("Nine"));
    ASSERT_NE(m_window->GetProject(), nullptr);
    EXPECT_EQ(m_window->GetProject()->id, 2);
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(Control<wxListBox>(17)->GetSelection(), 0);
    for (int id : {5003, 2, 18, 5038, 19, 20, 21, 3, 14, 15})
        EXPECT_TRUE(Enabled(id)) << id;
    // These tools work on items, so they stay disabled for an open project that has none, unlike
    // the project commands above.
    for (int id : {4, 5, 6, 7, 16})
        EXPECT_FALSE(Enabled(id)) << id << " (no items)";
}

TEST_F(MovieMakerGui, UnsupportedSizeIsToldAndChangedTo640x480)
{
    Store(wxS("Big"), 0, [](MMProject& project) {
        // 1024 x 768 is not among the four sizes that choice 22 offers.
        project.dimensionX = 1024;
        project.dimensionY = 768;
    });
    Open();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Video size specified in project settings (H x W) is not supported by this version of Zolt Test "
                  "and will be changed to default size (640 x 480)."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    EXPECT_EQ(m_window->GetProject()->dimensionX, 640);
    EXPECT_EQ(m_window->GetProject()->dimensionY, 480);
    // The corrected size counts as a change, so it is saved with the project, while opening a
    // project of a supported size leaves it unmodified.
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_EQ(Control<wxChoice>(22)->GetStringSelection(), wxS("640 x 480"));
}

TEST_F(MovieMakerGui, ChoicesAndLabelsStartWithTheirFixedContents)
{
    Open();
    auto* sizes = Control<wxChoice>(22);
    ASSERT_EQ(sizes->GetCount(), 4u);
    const std::pair<const char*, wxSize> expected[] = {
        {"480 x 320", {480, 320}}, {"640 x 480", {640, 480}}, {"800 x 600", {800, 600}}, {"1920 x 1080", {1920, 1080}}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(sizes->GetString(i), wxString(expected[i].first));
        // Each entry carries its width and height as client data, so its size can be had without
        // reading the text, and the two have to agree.
        auto* data = dynamic_cast<MovieMaker::MovieSizeData*>(sizes->GetClientObject(i));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(wxSize(data->GetWidth(), data->GetHeight()), expected[i].second);
    }
    EXPECT_EQ(sizes->GetStringSelection(), wxS("640 x 480"));
    auto* transitions = Control<wxListBox>(37);
    ASSERT_EQ(transitions->GetCount(), 8u);
    EXPECT_EQ(transitions->GetString(0), wxS("None (simple cut)"));
    EXPECT_EQ(transitions->GetString(7), wxS("Wipe out"));
    // In the style lists 32 and 61 the position of an entry is the stored font style: Bold Italic
    // at position 3 is style 3. Reordering them would change what stored projects mean.
    const std::pair<int, std::vector<const char*>> choices[] = {
        {46, {"None", "Yess"}},
        {58, {"Black & White", "Color & Sound"}},
        {32, {"Regular", "Bold", "Italic", "Bold Italic"}},
        {61, {"Regular", "Bold", "Italic", "Bold Italic"}},
        {33, {"8", "10", "12", "14", "16", "20"}},
        {62, {"8", "10", "12", "14", "16", "20"}}};
    for (const auto& [id, texts] : choices) {
        auto* choice = Control<wxChoice>(id);
        ASSERT_EQ(choice->GetCount(), texts.size()) << id;
        for (unsigned i = 0; i < texts.size(); ++i)
            EXPECT_EQ(choice->GetString(i), wxString(texts[i])) << id;
    }
    EXPECT_GT(Control<wxChoice>(31)->GetCount(), 0u);
    // These are the labels before an item is loaded. A label set from a value has a blank before
    // the percent sign, as in "40 %", so the two forms can be told apart.
    const std::pair<int, const char*> labels[] = {{28, "100%"}, {43, "36%"}, {52, "63%"}, {56, "50%"}, {41, "10"},
                                                  {38, "0"},    {68, "0"}};
    for (const auto& [id, text] : labels)
        EXPECT_EQ(Label(id), wxString(text)) << id;
    // Before a clip is loaded both time controls run from zero to 24 hours; a loaded clip narrows
    // them to its own length.
    for (int id : {48, 49}) {
        auto* span = Control<wxTimeSpanCtrl>(id);
        EXPECT_EQ(span->GetMinimum(), wxTimeSpan());
        EXPECT_EQ(span->GetMaximum(), wxTimeSpan::Hours(24));
        EXPECT_FALSE(span->m_sizeToContent);
    }
}

TEST_F(MovieMakerGui, TabsShowThePanelOfTheCurrentItem)
{
    Store(wxS("Mixed"), 0, [](MMProject& project) {
        AddPair(project, Slide(wxS("Hello")));
        AddPair(project, Slide(wxS("World")));
    });
    Open();
    // The footage tab has no fixed panel: it shows the one that suits the type of the current
    // item, here 13 for text and below 10 for a transition.
    Click(16);
    EXPECT_TRUE(m_window->IsFootageShown());
    EXPECT_TRUE(Shown(13)) << "a text slide";
    EXPECT_FALSE(Shown(8));
    EXPECT_TRUE(Selected(16));
    EXPECT_FALSE(Selected(14));
    SelectItem(1);
    EXPECT_TRUE(Shown(10)) << "a transition";
    EXPECT_FALSE(Shown(13));
    // Without a current item the tab has nothing to edit, and all four item panels stay hidden.
    Items().SetCurrentIndex(-1);
    m_window->ShowItemPanel(true);
    for (int id : {10, 11, 12, 13})
        EXPECT_FALSE(Shown(id)) << id;

    Click(15);
    EXPECT_TRUE(Shown(9));
    for (int id : {8, 10, 11, 12, 13})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Selected(15));
    Click(14);
    EXPECT_TRUE(Shown(8));
    for (int id : {9, 10, 11, 12, 13})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(m_window->IsFootageShown());
}

TEST_F(MovieMakerGui, ProjectWithoutItemsReturnsToProjectsOnlyFromFootage)
{
    Store(wxS("One"), 0, [](MMProject& project) { AddPair(project, Slide(wxS("Only"))); });
    Open();
    Click(15);
    // The items are cleared behind the window's back, so UpdateItemTools has to be called for it
    // to notice.
    Items().Clear();
    m_window->UpdateItemTools();
    for (int id : {4, 5, 6, 7, 16})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Shown(9)) << "Settings stays";

    // The same again with the footage tab open. Its panel has nothing left to show, so this time
    // the window goes back to the projects tab.
    AddPair(*m_window->GetProject(), Slide(wxS("Again")));
    Items().SetCurrentIndex(0);
    m_window->UpdateItemTools();
    Click(16);
    Items().Clear();
    m_window->UpdateItemTools();
    EXPECT_TRUE(Shown(8));
    EXPECT_TRUE(Selected(14));
    EXPECT_FALSE(m_window->GetPlayer()->HasItem());
}

TEST_F(MovieMakerGui, RightClickOpensNoMenu)
{
    Open();
    const size_t windows = wxTopLevelWindows.size();
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, m_window->GetId(), wxPoint(100, 100));
    // True means that the window took the event itself, so it is not passed on for a default menu.
    EXPECT_TRUE(m_window->GetEventHandler()->ProcessEvent(menu));
    wxContextMenuEvent onPanel(wxEVT_CONTEXT_MENU, 8, wxPoint(900, 100));
    Window(8)->GetEventHandler()->ProcessEvent(onPanel);
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
}

TEST_F(MovieMakerGui, SecondOpenRaisesTheWindowInstead)
{
    ASSERT_TRUE(OpenMovieMaker(nullptr, nullptr));
    // The second call reports success too, although it opens no window.
    ASSERT_TRUE(OpenMovieMaker(nullptr, nullptr));
    EXPECT_EQ(MovieMakerWindows(), 1);
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetName() == wxS("MovieMaker"))
            window->Destroy();
    // Destroy leaves the deletion to idle time, so the test waits until the window is gone.
    EXPECT_TRUE(WaitClosed());
}

TEST_F(MovieMakerGui, FloatsOnTheMainWindowAndOpensOnTheScreen)
{
    // The video area opens it: a child of the main window, here one low on
    // the right, over which the movie maker would run off the screen.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // The main window fills the bottom right corner, 400 by 300, and the movie maker is larger, so
    // a position taken from its parent would reach past the screen's edge.
    auto* main = new wxFrame(nullptr, wxID_ANY, wxS("Main"), wxPoint(screen.GetRight() - 400, screen.GetBottom() - 300),
                             wxSize(400, 300));
    auto* area = new wxPanel(main);
    main->Show();
    ASSERT_TRUE(OpenMovieMaker(nullptr, area));
    wxWindow* maker = wxWindow::FindWindowByName(wxS("MovieMaker"));
    ASSERT_NE(maker, nullptr);
    EXPECT_TRUE(maker->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    // The panel was given as parent, so the check looks for the top-level window that it belongs
    // to.
    EXPECT_EQ(wxGetTopLevelParent(maker->GetParent()), main);
    const wxRect placed = maker->GetScreenRect();
    EXPECT_TRUE(screen.Contains(placed)) << placed.x << "," << placed.y;
    // The window is centred vertically on the screen; two pixels are allowed for rounding.
    EXPECT_NEAR(placed.y + placed.height / 2, screen.y + screen.height / 2, 2);
    // The movie maker goes first, because destroying the main window would take its children with
    // it.
    maker->Destroy();
    EXPECT_TRUE(WaitClosed());
    main->Destroy();
}

TEST_F(MovieMakerGui, ShareButtonsShowTheirCaptionsWholeBesideTheirIcons)
{
    Open();
    for (int id : {MovieMaker::ID_SAVE_MOVIE, MovieMaker::ID_EMAIL_MOVIE, MovieMaker::ID_UPLOAD_MOVIE}) {
        auto* button = Control<VDBitmapButton>(id);
        ASSERT_TRUE(button && button->HasStrip());
        // The caption is added to failure messages, which otherwise would not tell the three
        // buttons apart.
        SCOPED_TRACE(button->GetText());
        const wxSize size = button->GetSize();
        wxBitmap drawn(size);
        wxBitmap bare(size);
        {
            // The block ends the device context, which lets go of the bitmap before it is turned
            // into an image below.
            wxMemoryDC dc(drawn);
            // FitCaption gives back the text that has room on the button, so an equal text means
            // that nothing was cut.
            EXPECT_EQ(button->FitCaption(dc), button->GetText()) << "the caption is cut";
            button->DrawButton(dc);
        }
        // The picture alone: the same state without a caption.
        const wxString caption = button->GetText();
        // The button is drawn a second time without its caption. Pixels that differ between the
        // two drawings then belong to the caption alone.
        button->SetText(wxString());
        {
            wxMemoryDC dc(bare);
            button->DrawButton(dc);
        }
        button->SetText(caption);
        const wxImage withCaption = drawn.ConvertToImage();
        const wxImage picture = bare.ConvertToImage();
        // The icon: the picture's pixels unlike its fill, in its left part;
        // the caption: the pixels it changed.
        auto colour = [](const wxImage& image, int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        // A pixel near the upper right corner gives the fill, away from the icon on the left.
        const wxColour fill = colour(picture, size.x - 8, 4);
        // -1 means that no icon pixel was found. The search keeps 4 pixels from the top, left and
        // bottom edges so that the border is not taken for the icon.
        int iconRight = -1;
        for (int y = 4; y < size.y - 4; ++y)
            for (int x = 4; x < size.x / 3; ++x)
                if (colour(picture, x, y) != fill)
                    iconRight = std::max(iconRight, x);
        // It starts at the full width and shrinks to the leftmost changed pixel, so with no
        // caption drawn it stays at the width and the check below reports that.
        int captionLeft = size.x;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (colour(withCaption, x, y) != colour(picture, x, y))
                    captionLeft = std::min(captionLeft, x);
        ASSERT_GT(iconRight, 0) << "no icon";
        ASSERT_LT(captionLeft, size.x) << "no caption";
        // At least two free pixels have to lie between them: an icon that ends at 25 allows a
        // caption from 28 on.
        EXPECT_GT(captionLeft, iconRight + 2) << "the caption runs over the icon";
    }
}

TEST_F(MovieMakerGui, ClosingDestroysTheRenderer)
{
    Open();
    m_window->Close();
    // The window now deletes itself, and the fixture's destructor must not do it again.
    m_window = nullptr;
    ASSERT_TRUE(WaitClosed());
    // Exactly one deletion shows that the window owns the renderer and that it is neither leaked
    // nor deleted twice.
    EXPECT_EQ(m_rendererDeleted, 1);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(MovieMakerGui, ScreenshotOfAProjectWithTwoItems)
{
    Store(wxS("Holiday"), 0, [this](MMProject& project) {
        AddPair(project, LibraryPhoto(wxS("beach.jpg"), wxS("skyblue")));
        AddPair(project, LibraryPhoto(wxS("sunset.jpg"), wxS("orange")));
    });
    Open(true);
    EXPECT_TRUE(m_window->GetPlayer()->HasItem());
    EXPECT_TRUE(test::SaveScreenshot(m_window, wxS("movie_maker.png")));
}

// ---------------------------------------------------------------- item and project settings

class MovieMakerClipGui : public MovieMakerGui
{
protected:
    // Opens a project and puts a clip of 95 seconds in front of its photo, so the list is clip,
    // transition, photo, transition. For the clip only a file name and a length are set. It is
    // inserted after the window has opened, so SelectItem is needed to load it into the controls.
    void OpenWithClip()
    {
        Store(wxS("Clip"), 0, [this](MMProject& project) {
            AddPair(project, LibraryPhoto(wxS("a.jpg")));
        });
        Open();
        auto* library = new CIVideo(m_media.File(wxS("long.avi")));
        library->SetDuration(95);
        m_clip = new MMCIVideo(library);
        // Both go in at index 0, so the transition has to come first to end up behind the clip.
        Items().Insert(new MMCITransition, 0);
        Items().Insert(m_clip, 0);
        SelectItem(0);
    }
    // Also held by the project's item list, so it is valid only while that project stays open.
    MMCIVideo* m_clip = nullptr;
};

TEST_F(MovieMakerClipGui, InAndOutLimitEachOther)
{
    OpenWithClip();
    auto* in = Control<wxTimeSpanCtrl>(48);
    auto* out = Control<wxTimeSpanCtrl>(49);
    // A clip that was never cut ends at its full length.
    EXPECT_EQ(out->GetValue(), wxTimeSpan::Seconds(95));
    SpanTo(48, 10);
    EXPECT_EQ(m_clip->GetInPoint().GetMilliseconds(), 10000);
    // The in point becomes the lowest value for the out point, and below the out point the highest
    // for the in point, so the two cannot cross.
    EXPECT_EQ(out->GetMinimum(), wxTimeSpan::Seconds(10));
    SpanTo(49, 30);
    EXPECT_EQ(m_clip->GetOutPoint().GetMilliseconds(), 30000);
    EXPECT_EQ(in->GetMaximum(), wxTimeSpan::Seconds(30));
    EXPECT_TRUE(m_window->IsModified());

    // Button 51 puts the out point back to the clip's end, and 50 further down puts the in point
    // back to its start.
    Click(51);
    EXPECT_EQ(m_clip->GetOutPoint().GetMilliseconds(), 95000);
    EXPECT_EQ(out->GetValue(), wxTimeSpan::Seconds(95));

    // With the out point at 40, resetting the in point can be seen to leave it alone: its minimum
    // falls from 10 to 0, and its maximum stays at the clip's 95.
    SpanTo(49, 40);
    Click(50);
    EXPECT_EQ(m_clip->GetInPoint().GetMilliseconds(), 0);
    EXPECT_EQ(out->GetValue(), wxTimeSpan::Seconds(40));
    EXPECT_EQ(out->GetMinimum(), wxTimeSpan());
    EXPECT_EQ(out->GetMaximum(), wxTimeSpan::Seconds(95));
}

TEST_F(MovieMakerClipGui, TimeEventsOfOtherWindowsAndOtherItemsChangeNothing)
{
    OpenWithClip();
    // 99 is the id of neither time control, so the event must not be taken for one of them.
    wxSpinEvent other(wxEVT_SCROLL_THUMBTRACK, 99);
    Send(other);
    EXPECT_EQ(m_clip->GetInPoint(), wxTimeSpan());
    EXPECT_EQ(m_clip->GetOutPoint(), wxTimeSpan::Seconds(95));

    // Index 2 is the photo, which has no in and out points. Moving the control must reach neither
    // the photo nor the clip selected before.
    SelectItem(2);
    const wxString before = Items().GetCurrent()->GetProperties();
    SpanTo(48, 10);
    EXPECT_EQ(m_clip->GetInPoint(), wxTimeSpan());
    EXPECT_EQ(Items().GetCurrent()->GetProperties(), before);
}

TEST_F(MovieMakerGui, DeletingPairsKeepsAValidCurrentItem)
{
    Store(wxS("Three"), 0, [](MMProject& project) {
        for (const char* text : {"one", "two", "three"})
            AddPair(project, Slide(text));
    });
    Open();
    // Every question from here on is answered with yes until the reply is changed.
    m_ui.messageReply = wxYES;
    Click(7);
    // A slide goes together with its transition, so six items become four. The index stays at 0,
    // which is now the second slide.
    ASSERT_EQ(Items().GetCount(), 4u);
    EXPECT_EQ(Items().GetCurrentIndex(), 0);
    EXPECT_EQ(static_cast<MMCIText*>(Items().GetCurrent())->GetText(), wxS("two"));
    EXPECT_EQ(m_ui.messages.back().text, wxS("Are you sure you want to Delete this Frame from project?"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Confirm delete"));

    // This is the last pair. Once it is gone index 2 would lie past the two items left, so the
    // window steps back to the slide before.
    SelectItem(2);
    Click(7);
    ASSERT_EQ(Items().GetCount(), 2u);
    EXPECT_EQ(Items().GetCurrentIndex(), 0) << "the item before";

    SelectItem(1);
    const size_t asked = m_ui.messages.size();
    Click(7);
    EXPECT_EQ(m_ui.messages.size(), asked) << "a transition asks nothing";
    EXPECT_EQ(Items().GetCount(), 2u);

    SelectItem(0);
    m_ui.messageReply = wxNO;
    Click(7);
    EXPECT_EQ(Items().GetCount(), 2u);

    // With the footage tab open, deleting the last slide also has to bring back the projects
    // panel.
    Click(16);
    m_ui.messageReply = wxYES;
    Click(7);
    EXPECT_EQ(Items().GetCount(), 0u);
    for (int id : {4, 5, 6, 7, 16})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Shown(8));
    EXPECT_FALSE(m_window->GetPlayer()->HasItem());
    EXPECT_TRUE(m_window->IsModified());
}

TEST_F(MovieMakerGui, AddingATextSlideOpensItsPanel)
{
    Store(wxS("Empty"), 0, [](MMProject& project) {
        project.dimensionX = 800;
        project.dimensionY = 600;
    });
    Open();
    Click(3);
    ASSERT_EQ(Items().GetCount(), 2u);
    EXPECT_EQ(Items().GetItem(0)->GetItemType(), MMContentItemBase::TYPE_TEXT);
    // A slide comes with a transition behind it, as AddPair does for stored projects, and the
    // slide becomes the current item and not the transition.
    EXPECT_EQ(Items().GetItem(1)->GetItemType(), MMContentItemBase::TYPE_TRANSITION);
    EXPECT_EQ(Items().GetCurrentIndex(), 0);
    // The slide takes its frame size from the project, here 800 by 600, and not a fixed default.
    EXPECT_EQ(static_cast<MMCIText*>(Items().GetItem(0))->GetFrameSize(), wxSize(800, 600));
    EXPECT_TRUE(Shown(13));
    EXPECT_TRUE(Selected(16));
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_TRUE(m_window->GetPlayer()->HasItem());
}

// A project with no room for a slide and its transition keeps its items and says why.
TEST_F(MovieMakerGui, NoTextSlidePastTheBound)
{
    Store(wxS("Full"), 0, [](MMProject&) {});
    Open();
    const size_t most = MMContentItemList::MAX_ITEMS;
    // This fills the list to one below the limit. The one free place would take a slide but not
    // its transition, so nothing may be added, not even half a pair.
    for (size_t i = 0; i + 1 < most; ++i)
        Items().Insert(new MMCITransition, -1);
    Click(3);
    ASSERT_EQ(Items().GetCount(), most - 1);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxString::Format("A movie project holds at most %d items: there is no room for another slide.", int(most)));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Movie Maker"));
}

TEST_F(MovieMakerGui, ProjectSettingsGoIntoTheProject)
{
    Store(wxS("Settings"), 0, [](MMProject& project) {
        project.musicFile = wxS("/music/old.mp3");
        AddPair(project, Slide(wxS("x")));
    });
    Open();
    MMProject* project = m_window->GetProject();
    EXPECT_TRUE(Control<wxCheckBox>(24)->GetValue());
    // The text box shows the file's name alone, while the project keeps the full path.
    EXPECT_EQ(Control<wxTextCtrl>(23)->GetValue(), wxS("old.mp3"));

    // Each change: modified, and the preview given the item again.
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> holds;
    } cases[] = {
        {"music off",
         [&] { Check(24, false); },
         [&] {
             // Turning the music off clears the file and does not just disable its controls, which
             // is why the next case finds no file after turning it on again.
             return project->musicFile.empty() && !Enabled(23) && !Enabled(25) && !Enabled(29);
         }},
        {"music on again",
         [&] { Check(24, true); },
         [&] { return project->musicFile.empty() && Enabled(23) && Enabled(25) && Enabled(29); }},
        {"music file",
         [&] {
             // The reply has to be queued before the click, because the handler asks for the file
             // at once.
             m_ui.fileReplies.push_back(wxS("/home/user/Music/song.mp3"));
             Click(25);
         },
         [&] {
             return project->musicFile == wxS("/home/user/Music/song.mp3") &&
                    Control<wxTextCtrl>(23)->GetValue() == wxS("song.mp3");
         }},
        {"overlay style", [&] { Choose(32, wxS("Bold Italic")); }, [&] { return project->GetFontStyle() == 3; }},
        {"overlay size", [&] { Choose(33, wxS("14")); }, [&] { return project->font.GetPointSize() == 14; }},
        {"overlay centre",
         [&] { Click(35); },
         [&] { return project->textAlignment == 1 && Selected(35) && !Selected(34) && !Selected(36); }},
        {"movie size",
         [&] { Choose(22, wxS("800 x 600")); },
         [&] {
             // The size has to reach the preview as well as the project.
             return project->dimensionX == 800 && project->dimensionY == 600 &&
                    m_window->GetPlayer()->GetVideoControl()->m_videoSize == wxSize(800, 600);
         }},
        {"music volume", [&] { MoveSlider(29, 40); }, [&] { return project->musicVolume == 40 && Label(28) == "40 %"; }},
        {"overlay text",
         [&] { Control<wxTextCtrl>(30)->SetValue(wxS("The end")); },
         [&] { return project->overlayText == wxS("The end"); }},
    };
    for (const auto& c : cases) {
        // Saving clears the modified mark left by the case before, so the mark seen after the
        // change is due to that change.
        wxCommandEvent save(wxEVT_BUTTON, wxID_SAVE);
        Send(save);
        ASSERT_FALSE(m_window->IsModified()) << c.what;
        const int given = m_renderer->items;
        c.act();
        EXPECT_TRUE(c.holds()) << c.what;
        EXPECT_TRUE(m_window->IsModified()) << c.what;
        // Greater and not one more, because how often a handler gives the item again is left open.
        EXPECT_GT(m_renderer->items, given) << c.what;
    }
    EXPECT_EQ(m_ui.fileQuestions.back().text, wxS("Choose a music file to open"));
}

TEST_F(MovieMakerGui, LoadingItemsShowsThemAndChangesNothing)
{
    Store(wxS("Load"), 0, [this](MMProject& project) {
        MMCIPhoto* photo = LibraryPhoto(wxS("long.jpg"));
        // 30 is above the slider's highest value, so loading the photo holds it at 20. The test
        // expects this without the project counting as modified.
        photo->SetDuration(30);
        AddPair(project, photo);
        MMCIText* slide = Slide(wxS("Title\nline two"));
        slide->SetFontSize(14);
        slide->SetFontStyle(2);
        slide->SetAlignment(2);
        slide->SetTextColour(*wxRED);
        slide->SetBackgroundColour(*wxBLUE);
        AddPair(project, slide);
    });
    Open();
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(Control<VDSlider>(42)->GetValue(), 20);
    EXPECT_EQ(Label(41), wxS("20"));
    EXPECT_EQ(static_cast<MMCIPhoto*>(Items().GetItem(0))->GetDuration(), 20) << "held in the slider's range";
    EXPECT_EQ(Label(40), wxS("long.jpg"));

    // The slide follows the photo and its transition, hence index 2.
    SelectItem(2);
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(Control<wxTextCtrl>(59)->GetValue(), wxS("Title\nline two"));
    EXPECT_EQ(Control<wxChoice>(62)->GetStringSelection(), wxS("14"));
    EXPECT_EQ(Control<wxChoice>(61)->GetSelection(), 2);
    // Buttons 63, 64 and 65 are alignments 0, 1 and 2, so the slide's 2 selects the third.
    EXPECT_TRUE(Selected(65));
    EXPECT_FALSE(Selected(63));
    EXPECT_FALSE(Selected(64));
    EXPECT_EQ(Control<wxColourPickerCtrl>(66)->GetColour(), *wxRED);
    EXPECT_EQ(Control<wxColourPickerCtrl>(67)->GetColour(), *wxBLUE);

    auto* slide = static_cast<MMCIText*>(Items().GetCurrent());
    // The picture is brought up to date first, so the mark found further down can come only from
    // the new text.
    slide->LoadThumbnail();
    ASSERT_FALSE(slide->IsPictureOutOfDate());
    Control<wxTextCtrl>(59)->SetValue(wxS("Changed"));
    EXPECT_EQ(slide->GetText(), wxS("Changed"));
    // This has to be checked before events are pumped, because the strip's redraw clears the mark.
    EXPECT_TRUE(slide->IsPictureOutOfDate());
    EXPECT_TRUE(slide->IsFileOutOfDate());
    EXPECT_TRUE(m_window->IsModified());
    // The strip draws it again.
    EXPECT_TRUE(test::PumpUntil([&] { return !slide->IsPictureOutOfDate(); }));
}

TEST_F(MovieMakerClipGui, ClipVolumeOfAHundredShowsAsSuch)
{
    OpenWithClip();
    // The clip's own volume replaces the "50%" that the label starts with.
    EXPECT_EQ(Label(56), wxS("100 %"));
    EXPECT_EQ(m_clip->GetVolume(), 100);
    EXPECT_EQ(Label(47), wxS("long.avi"));
}

// ---------------------------------------------------------------- project commands

TEST_F(MovieMakerGui, NewProjectNamesAndItsFirstSave)
{
    Open();
    const struct
    {
        const char* typed;
        // An empty or blank name becomes the default one, while blanks in front of a real name are
        // kept. The default occurs twice, so names need not be unique.
        const char* stored;
    } names[] = {{"", "New Movie Maker Project"}, {"   ", "New Movie Maker Project"}, {"  Trip", "  Trip"}};
    for (const auto& n : names) {
        m_ui.textReplies.push_back(n.typed);
        Click(wxID_NEW);
        ASSERT_NE(m_window->GetProject(), nullptr);
        EXPECT_EQ(m_window->GetProject()->name, wxString(n.stored));
        EXPECT_TRUE(m_window->IsModified());
        EXPECT_EQ(ListNames().Last(), wxString(n.stored));
        Click(wxID_SAVE);
    }
    EXPECT_EQ(m_ui.textQuestions.back().text, wxS("Enter Project Name"));
    EXPECT_EQ(m_ui.textQuestions.back().caption, wxS("Create New Movie Maker Project"));
    EXPECT_EQ(Cli(wxS("SELECT Name FROM MMProjects ORDER BY ID")),
              wxS("New Movie Maker Project\nNew Movie Maker Project\n  Trip"));

    // Cancel does nothing.
    Click(wxID_NEW);
    // All queued replies have been used, which counts as a cancelled question.
    EXPECT_EQ(ListNames().size(), 3u);

    // The first save of a new project writes its frames.
    m_ui.textReplies.push_back(wxS("Frames"));
    Click(wxID_NEW);
    Click(3);
    // The row is inserted when the project is created, so its id is known before the first save.
    const int id = m_window->GetProject()->id;
    Click(wxID_SAVE);
    EXPECT_FALSE(m_window->IsModified());
    // The slide is stored as type 3 and its transition as 4, in the order of the list.
    EXPECT_EQ(Cli(wxString::Format("SELECT Type FROM MMFrames WHERE ProjectID = %d ORDER BY Position", id)),
              wxS("3\n4"));
}

TEST_F(MovieMakerGui, FailingInsertShowsTheStoreErrorThenOurs)
{
    Open();
    // The trigger aborts each insert into the table, so the error comes out of the database itself
    // and passes through the store's own handling before the window sees it.
    Sql(wxS("CREATE TRIGGER refuse BEFORE INSERT ON MMProjects BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_ui.textReplies.push_back(wxS("Never"));
    Click(wxID_NEW);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Database Error"));
    EXPECT_EQ(m_ui.messages[1].text, wxS("Can't write new project to database"));
    EXPECT_EQ(m_ui.messages[1].caption, wxS("Database Error"));
    EXPECT_TRUE(ListNames().empty());
    EXPECT_EQ(m_window->GetProject(), nullptr);
}

TEST_F(MovieMakerGui, SwitchingSavesFirstAndStaysWhenThatFails)
{
    const int first = Store(wxS("First"));
    const int second = Store(wxS("Second"));
    Open();
    // The added slide leaves the first project modified, so there is something to save when the
    // selection moves.
    Click(3);
    SelectProject(1);
    EXPECT_EQ(m_window->GetProject()->id, second);
    // Two frames, the slide and its transition, show that the first project was written before the
    // second was opened.
    EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM MMFrames WHERE ProjectID = %d", first)), wxS("2"));

    // Selecting the current entry reloads nothing.
    MMProject* current = m_window->GetProject();
    SelectProject(1);
    // Loading again would build a new project object and lose unsaved changes, so the pointer
    // itself is compared.
    EXPECT_EQ(m_window->GetProject(), current);

    Click(3);
    Sql(wxS("CREATE TRIGGER refuse BEFORE UPDATE ON MMProjects BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_ui.messages.clear();
    SelectProject(0);
    EXPECT_EQ(m_window->GetProject()->id, second);
    // The click had already moved the selection to entry 0, so the window has to put it back on
    // the project that is still open.
    EXPECT_EQ(Control<wxListBox>(17)->GetSelection(), 1);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Database Error"));
    EXPECT_TRUE(m_window->IsModified());
    // The project is still modified and is saved when the fixture deletes the window, so the
    // trigger has to go before that.
    Sql(wxS("DROP TRIGGER refuse"));
}

TEST_F(MovieMakerGui, RenameStoresTheNameAsEntered)
{
    const int id = Store(wxS("Old"));
    Open();
    m_ui.textReplies.push_back(wxS("New name  "));
    Click(18);
    // The brackets keep the blanks at the end of the name visible in the tool's output.
    EXPECT_EQ(Cli(wxString::Format("SELECT '[' || Name || ']' FROM MMProjects WHERE ID = %d", id)),
              wxS("[New name  ]"));
    EXPECT_EQ(ListNames()[0], wxS("New name  "));
    EXPECT_EQ(m_ui.textQuestions.back().caption, wxS("Rename Movie Maker Project"));
    // A name of blanks alone is refused here and the old one stays, while a new project would get
    // the default name.
    m_ui.textReplies.push_back(wxS("   "));
    Click(18);
    EXPECT_EQ(ListNames()[0], wxS("New name  "));
}

TEST_F(MovieMakerGui, DeleteAsksFirstAndOpensTheNextEntry)
{
    Store(wxS("A"));
    Store(wxS("B"));
    const int last = Store(wxS("C"));
    Open();
    // The last entry has none after it, so deleting it opens the one before: B at index 1.
    SelectProject(2);
    m_ui.messageReply = wxNO;
    Click(wxID_DELETE);
    EXPECT_EQ(m_ui.messages.back().text, wxS("Do you really want to delete C project?"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Confirm delete"));
    EXPECT_EQ(ListNames().size(), 3u);

    m_ui.messageReply = wxYES;
    Click(wxID_DELETE);
    EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM MMProjects WHERE ID = %d", last)), wxS("0"));
    ASSERT_EQ(ListNames().size(), 2u);
    EXPECT_EQ(m_window->GetProject()->name, wxS("B"));
    EXPECT_EQ(Control<wxListBox>(17)->GetSelection(), 1);

    // The standing yes deletes B and then A. With no project left, the window has to let go of the
    // project and of the strip's items, and disable its tools.
    Click(wxID_DELETE);
    Click(wxID_DELETE);
    EXPECT_TRUE(ListNames().empty());
    EXPECT_EQ(m_window->GetProject(), nullptr);
    EXPECT_EQ(m_window->GetStrip()->GetItems(), nullptr);
    EXPECT_FALSE(Enabled(5003));
}

TEST_F(MovieMakerGui, ClosingAsksOnlyWhenTheSaveFails)
{
    Store(wxS("Keep"));
    Open();
    EXPECT_TRUE(m_window->Close());
    m_window = nullptr;
    EXPECT_TRUE(m_ui.messages.empty());
    ASSERT_TRUE(WaitClosed());

    Open();
    Click(3);
    Sql(wxS("CREATE TRIGGER refuse BEFORE UPDATE ON MMProjects BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The replies are taken in order: OK to the store's own error message, then no to leaving
    // without saving, which stops the close and keeps the window.
    m_ui.messageReplies = {wxOK, wxNO};
    EXPECT_FALSE(m_window->Close());
    EXPECT_EQ(m_ui.messages.back().text, wxS("Can't save project, exit without saving?"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Error"));
    EXPECT_EQ(MovieMakerWindows(), 1);
    // Deleting the window in the fixture saves once more, which the trigger would refuse.
    Sql(wxS("DROP TRIGGER refuse"));
}

TEST_F(MovieMakerGui, DestroyedWithoutCloseSavesAModifiedProject)
{
    const int id = Store(wxS("Unsaved"));
    Open();
    Click(3);
    // No close event is sent here, so saving is up to the window's destructor.
    delete m_window;
    m_window = nullptr;
    EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM MMFrames WHERE ProjectID = %d", id)), wxS("2"));
}

TEST_F(MovieMakerGui, SaveMovieRefusesAnEmptyProjectAndShowsRendererErrors)
{
    Store(wxS("Movie"));
    Open();
    // The empty project is refused before a file is asked for: the single file question counted
    // below comes from the later click.
    Click(19);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The current project is empty"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));

    Click(3);
    // The desktop's folder settings in the sandbox home name the Videos folder, which has to exist
    // as well for the dialog to start there.
    ASSERT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")),
                                    wxS("XDG_VIDEOS_DIR=\"$HOME/Videos\"\n")));
    ASSERT_TRUE(wxFileName::Mkdir(m_sandbox.File(wxS("Videos"))));
    m_renderer->failure = wxS("Compressor is not found");
    m_ui.fileReplies.push_back(m_media.File(wxS("out")));
    Click(19);
    EXPECT_EQ(m_ui.messages.back().text, wxS("Compressor is not found"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Error"));
    ASSERT_EQ(m_ui.fileQuestions.size(), 1u);
    EXPECT_EQ(m_ui.fileQuestions[0].text, wxS("Choose a movie file to save"));
    EXPECT_TRUE(m_ui.fileQuestions[0].style & wxFD_SAVE);
    EXPECT_TRUE(m_ui.fileQuestions[0].style & wxFD_OVERWRITE_PROMPT);
    // In the user's Videos folder, where movies belong.
    ASSERT_EQ(m_ui.fileFolders.size(), 1u);
    EXPECT_EQ(m_ui.fileFolders[0], m_sandbox.File(wxS("Videos")));
    // The busy state was entered once and left again, although the renderer ended with an
    // exception.
    EXPECT_EQ(m_ui.m_busyCount, 1);
    EXPECT_EQ(m_ui.m_busyDepth, 0);

    // Cancelled: nothing rendered.
    Click(19);
    // The one render is the failed attempt before; without a file name the renderer is not called
    // again.
    EXPECT_EQ(m_renderer->rendered.size(), 1u);
}

TEST_F(MovieMakerGui, SaveMovieShowsTheRendersProgressUntilItEnds)
{
    Store(wxS("Progress"), 0, [](MMProject& project) { AddPair(project, Slide(wxS("Go"))); });
    Open();
    m_ui.fileReplies.push_back(m_media.File(wxS("out.avi")));
    Click(19);
    EXPECT_TRUE(m_ui.messages.empty());
    // The fake reports 0.5 while rendering, and exactly one window showed it, as 50.
    EXPECT_EQ(m_renderer->progressShown, std::vector<int>{50});
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<wxGenericProgressDialog*>(window) && window->IsShown()) << "left open";
}

TEST_F(MovieMakerGui, SaveMovieWritesTheNamedFileAsAnAvi)
{
    Store(wxS("Holiday"), 0, [this](MMProject& project) { AddPair(project, LibraryPhoto(wxS("beach.jpg"))); });
    // The program's own renderer is used here, so a real file is written and m_renderer is null.
    Open(true);
    EXPECT_FALSE(m_window->IsModified());
    const wxString path = m_media.File(wxS("movie"));
    m_ui.fileReplies.push_back(path);
    Click(19);
    // A failed render says why in a message. Each is reported before the check for the file ends
    // the test, so the cause is not lost.
    for (const auto& message : m_ui.messages)
        ADD_FAILURE() << message.text;
    ASSERT_TRUE(wxFileExists(path)) << "no extension added";
    EXPECT_EQ(test::CaptureShell(wxS("ffprobe -v error -show_entries format=format_name -of csv=p=0 ") +
                                 ShellQuote(path)),
              wxS("avi"));
    // ffprobe prints one line for each stream, so this asks for a video and a sound stream in that
    // order and for no others.
    EXPECT_EQ(test::CaptureShell(wxS("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 ") +
                                 ShellQuote(path)),
              wxS("msvideo1\nwmav2"));
    // Saving a movie reads the project and must not leave it marked as changed.
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(MovieMakerGui, ActivatingAStripItemPlaysAndPauses)
{
    Store(wxS("Play"), 0, [](MMProject& project) { AddPair(project, Slide(wxS("Go"))); });
    Open();
    wxCommandEvent activate(wxEVT_CONTENT_ITEM_ACTIVATED, m_window->GetStrip()->GetId());
    // The same event plays when the player is stopped and pauses when it is running.
    Send(activate);
    EXPECT_EQ(m_renderer->GetState(), MMProjectRenderer::STATE_RUNNING);
    Send(activate);
    EXPECT_EQ(m_renderer->GetState(), MMProjectRenderer::STATE_PAUSED);
}

// Tab, pressed for real, reaches each choice the settings show, and the
// toolkit names it as the window with the keyboard.
TEST_F(MovieMakerGui, TabReachesTheShownChoices)
{
    Store(wxS("Trip"));
    Open();
    Click(MovieMaker::ID_SETTINGS_TAB);
    m_window->Raise();
    // Simulated keys go to whichever window has the keyboard, so the movie maker has to be the
    // active one before the first is sent.
    ASSERT_TRUE(test::PumpUntil([this] { return m_window->IsActive(); }));
    std::set<wxWindow*> shown;
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        // Hidden or disabled choices cannot take the focus, so they are left out of what has to be
        // reached.
        if (wxDynamicCast(window, wxChoice) && window->IsShownOnScreen() && window->IsEnabled())
            shown.insert(window);
        for (wxWindow* child : window->GetChildren())
            collect(child);
    };
    collect(m_window);
    ASSERT_FALSE(shown.empty());
    std::set<wxWindow*> reached;
    wxUIActionSimulator keys;
    // The bound ends the test when Tab runs in a circle or gets stuck; it stops early once as many
    // choices were reached as are shown.
    for (int i = 0; i < 80 && reached.size() < shown.size(); ++i) {
        wxWindow* before = wxWindow::FindFocus();
        keys.Char(WXK_TAB);
        // The key arrives through the display and not within the call, so the loop waits for the
        // focus to move. A press that moves nothing just uses up one of the 80 tries.
        test::PumpUntil([before] { return wxWindow::FindFocus() && wxWindow::FindFocus() != before; }, 500);
        if (shown.count(wxWindow::FindFocus()))
            reached.insert(wxWindow::FindFocus());
    }
    // Comparing the sets also catches a focus window that is not the choice itself, such as an
    // inner part of it, because that would not be among those shown.
    EXPECT_EQ(reached, shown) << reached.size() << " of " << shown.size() << " reached";
}

} // namespace
