#include "app/HomePage.h"
#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltFrame.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/GraphicsFolder.h"
#include "core/MediaImportData.h"
#include "core/MenuManager.h"
#include "core/PhotoToolServices.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "devices/import/ImportProgress.h"
#include "tests/app/BusyThread.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"
#include "ui/WebBrowserFrame.h"
#include "views/EnvelopeBase.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

namespace {

using test::ZoltFrameGui;

TEST_F(ZoltFrameGui, ShippedSkinBuildsTheTitledFrameWithTreeHomePageAndLogo)
{
    WriteGeometry(40, 40, 1100, 760, false);
    Open();
    EXPECT_EQ(m_frame->GetTitle(), wxS("Content Zolt"));
    EXPECT_EQ(m_frame->GetName(), wxS("frame"));

    const test::WindowTreeDump dump(m_frame);
    dump.Save(test::ArtefactFolder() + wxS("/main_frame_windows.txt"));
    test::SaveScreenshot(m_frame, wxS("main_frame_home.png"));
    struct Expected
    {
        int id;
        const char* className;
        const char* name;
        bool shown;
    };
    const Expected expected[] = {{ZoltFrame::ID_NODE_TREE, "NodeTree", "NodeTree", false},
                                 {ZoltFrame::ID_HOME_PAGE, "HomePage", "HomePage", true},
                                 {ZoltFrame::ID_LOGO, "wxStaticBitmap", "staticBitmap", false},
                                 {ZoltFrame::ID_PHOTO_ENVELOPE, "PhotoEnvelope", "PhotoEnvelope", false},
                                 {ZoltFrame::ID_VIDEO_ENVELOPE, "VideoEnvelope", "VideoEnvelope", false},
                                 {ZoltFrame::ID_MUSIC_ENVELOPE, "MusicEnvelope", "MusicEnvelope", false}};
    for (const Expected& e : expected) {
        const test::WindowTreeDump::Record* record = dump.FindById(e.id);
        ASSERT_NE(record, nullptr) << e.id << "\n" << dump.ToString();
        EXPECT_EQ(record->className, wxString(e.className)) << e.id;
        EXPECT_EQ(record->name, wxString(e.name)) << e.id;
        EXPECT_EQ(record->shown, e.shown) << e.id;
    }
    // The shipped skin has mode tools with a home tool: the frame opens at
    // home, where even the top bar is hidden.
    EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME);
    EXPECT_EQ(m_frame->GetHomePage()->GetMode(), ZoltFrame::ID_HOME);
    EXPECT_TRUE(m_frame->GetHomePage()->GetAddress().EndsWith(wxS("/html/main_menu.html")));

    m_frame->SetMode(ZoltFrame::ID_SHARE);
    m_frame->Refresh();
    m_frame->Update();
    test::PumpEventsOnce();
    wxWindow* logo = m_frame->FindWindow(ZoltFrame::ID_LOGO);
    ASSERT_TRUE(logo->IsShownOnScreen());
    const wxRect rect = logo->GetRect();
    EXPECT_EQ(rect.GetRight(), m_frame->GetClientSize().x - 1);
    EXPECT_EQ(rect.y, 0);
    test::SaveScreenshot(m_frame, wxS("main_frame_share.png"));
}

TEST_F(ZoltFrameGui, ModesShowTheirPartsOfTheFrame)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    struct Case
    {
        int mode;
        bool topBar, mainRow, homePage;
        const char* page;
    };
    const Case cases[] = {{ZoltFrame::ID_LIBRARY, true, true, false, "Empty.html"},
                          {ZoltFrame::ID_HOME, false, false, true, "main_menu.html"},
                          {ZoltFrame::ID_SHARE, true, false, true, "share_menu.html"},
                          {ZoltFrame::ID_WORKSHOP, true, false, true, "workshop_menu.html"},
                          {ZoltFrame::ID_LIBRARY, true, true, false, "Empty.html"}};
    for (const Case& c : cases) {
        m_frame->SetMode(c.mode);
        EXPECT_EQ(m_frame->GetMode(), c.mode);
        EXPECT_EQ(IsShown(m_frame->GetTopBarSizer()), c.topBar) << c.mode;
        EXPECT_EQ(IsShown(m_frame->GetMainRowSizer()), c.mainRow) << c.mode;
        EXPECT_EQ(IsShown(m_frame->GetHomePage()), c.homePage) << c.mode;
        EXPECT_TRUE(m_frame->GetHomePage()->GetAddress().EndsWith(wxString(c.page))) << c.mode;
        EXPECT_EQ(IsShown(m_frame->GetNodeTree()), c.mainRow) << c.mode;
        EXPECT_EQ(m_controller.GetCurrentEnvelope()->IsActive(), c.mainRow) << c.mode;
    }
}

TEST_F(ZoltFrameGui, RepeatingTheModeChangesNothing)
{
    Open();
    m_frame->SetMode(ZoltFrame::ID_SHARE);
    m_frame->GetSizer()->Show(m_frame->GetTopBarSizer(), false);
    m_frame->SetMode(ZoltFrame::ID_SHARE);
    EXPECT_FALSE(IsShown(m_frame->GetTopBarSizer()));
}

TEST_F(ZoltFrameGui, LibraryModeWithoutAMediaTypeShowsPhotos)
{
    // The skin's first media-type entry is no media-type tool, so the frame
    // starts at home without a media type.
    wxXmlNode* tools = m_skin.FindContainer(wxS("Frame"), wxS("MediaTypeTool"));
    auto* other = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Spacer"));
    other->AddAttribute(wxS("ID"), wxS("999"));
    tools->InsertChild(other, tools->GetChildren());
    Open();
    EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME);
    EXPECT_FALSE(m_controller.HasCurrentView());
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    EXPECT_EQ(m_controller.GetMediaType(), ContentItem::MEDIA_PHOTO);
    EXPECT_TRUE(IsShown(m_frame->FindWindow(ZoltFrame::ID_PHOTO_ENVELOPE)));
}

TEST_F(ZoltFrameGui, MediaTypeToolsSwitchToTheLibraryFirst)
{
    Open();
    ASSERT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME);
    const std::pair<int, int> tools[] = {{ZoltFrame::ID_VIDEOS, ContentItem::MEDIA_VIDEO},
                                         {ZoltFrame::ID_MUSIC, ContentItem::MEDIA_MUSIC},
                                         {ZoltFrame::ID_PHOTOS, ContentItem::MEDIA_PHOTO}};
    const std::pair<int, int> envelopes[] = {{ContentItem::MEDIA_PHOTO, ZoltFrame::ID_PHOTO_ENVELOPE},
                                             {ContentItem::MEDIA_VIDEO, ZoltFrame::ID_VIDEO_ENVELOPE},
                                             {ContentItem::MEDIA_MUSIC, ZoltFrame::ID_MUSIC_ENVELOPE}};
    for (const auto& tool : tools) {
        m_frame->SetMode(ZoltFrame::ID_HOME);
        wxCommandEvent press(wxEVT_BUTTON, tool.first);
        m_frame->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_LIBRARY);
        EXPECT_EQ(m_controller.GetMediaType(), tool.second);
        for (const auto& envelope : envelopes)
            EXPECT_EQ(IsShown(m_frame->FindWindow(envelope.second)), envelope.first == tool.second)
                << tool.first << " " << envelope.second;
    }
}

TEST_F(ZoltFrameGui, AViewMenuCommandNobodyTakesReachesTheViewOnceAndEnds)
{
    Open();
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    for (int mediaType : {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC}) {
        m_controller.SetMediaType(mediaType);
        EnvelopeBase* envelope = m_controller.GetCurrentEnvelope();
        ASSERT_TRUE(envelope);
        const int id = 7999;
        auto* menu = new wxMenu;
        menu->Append(id, wxS("Nothing"));
        m_menus.AddMenu(menu, wxS("Test"), envelope);
        int reached = 0;
        auto count = [&reached](wxCommandEvent& event) {
            ++reached;
            event.Skip();
        };
        envelope->Bind(wxEVT_MENU, count, id);
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(reached, 1) << mediaType;
        envelope->Unbind(wxEVT_MENU, count, id);
        m_menus.RemoveMenu(wxS("Test"), true);
    }
}

TEST_F(ZoltFrameGui, HomePageWordsLeadIntoTheLibraryInAnyCase)
{
    const std::pair<const char*, int> cases[] = {{"VDGO:MANAGEPHOTOS", ContentItem::MEDIA_PHOTO},
                                                 {"vdgo:manageVideos", ContentItem::MEDIA_VIDEO},
                                                 {"Vdgo:ManagePhotos", ContentItem::MEDIA_PHOTO}};
    Open();
    for (const auto& c : cases) {
        m_frame->SetMode(ZoltFrame::ID_HOME);
        wxCommandEvent word(wxEVT_VDGO_COMMAND);
        word.SetString(c.first);
        m_frame->GetEventHandler()->ProcessEvent(word);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_LIBRARY) << c.first;
        EXPECT_EQ(m_controller.GetMediaType(), c.second) << c.first;
    }
    // Words of tools not built yet change nothing.
    m_frame->SetMode(ZoltFrame::ID_HOME);
    for (const char* word : {"VDGO:SLIDESHOW", "VDGO:MOVIEMAKER", "VDGO:NOSUCHWORD", "VDGO:"}) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME) << word;
    }
}

// Records which tool the frame asks for, over which parent.
class RecordingTools : public PhotoToolServices
{
public:
    bool OpenTool(Tool tool, ContentList*, wxWindow* parent) override
    {
        opened.emplace_back(tool, parent);
        return true;
    }
    std::vector<std::pair<Tool, wxWindow*>> opened;
};

TEST_F(ZoltFrameGui, ProjectWordsOpenTheirToolsThroughTheToolServices)
{
    Open();
    RecordingTools tools;
    SetPhotoToolServices(&tools);
    for (const char* word : {"VDGO:SCRAPBOOK", "vdgo:stickers"}) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    SetPhotoToolServices(nullptr);
    ASSERT_EQ(tools.opened.size(), 2u);
    EXPECT_EQ(tools.opened[0].first, PhotoToolServices::TOOL_SCRAPBOOK);
    EXPECT_EQ(tools.opened[1].first, PhotoToolServices::TOOL_STICKERS);
    EXPECT_EQ(tools.opened[0].second, m_frame);
}

TEST_F(ZoltFrameGui, HtmlWordOpensThePageOfTheHtmlFolderOnly)
{
    Open();
    auto pageWindows = [] {
        std::vector<WebBrowserFrame*> pages;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* page = dynamic_cast<WebBrowserFrame*>(window))
                pages.push_back(page);
        return pages;
    };
    // The shipped page is named in lower case; the word arrives upper-cased.
    for (const char* word : {"VDGO:HTML:../html/credits.html:300:200", "VDGO:HTML:/etc/passwd:300:200",
                             "VDGO:HTML:..:300:200", "VDGO:HTML:nosuchpage.html:300:200", "VDGO:HTML"}) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(pageWindows().empty()) << word;
    }
    wxCommandEvent event(wxEVT_VDGO_COMMAND);
    event.SetString(wxS("vdgo:html:Credits.html:300:200"));
    m_frame->GetEventHandler()->ProcessEvent(event);
    const auto pages = pageWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->GetSize(), wxSize(300, 200));
    pages[0]->Destroy();
}

TEST_F(ZoltFrameGui, FullViewHidesTheTreeColumnAndUnchecksItsMenuItem)
{
    Open();
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    wxCommandEvent toggle(wxEVT_MENU, ZoltFrame::ID_FULL_VIEW);
    m_frame->GetEventHandler()->ProcessEvent(toggle);
    test::PumpUntil([this] { return m_controller.IsFullView(); }, 3000);
    EXPECT_TRUE(m_controller.IsFullView());
    EXPECT_FALSE(IsShown(m_frame->GetNodeTree()));
    wxUpdateUIEvent update(ZoltFrame::ID_FULL_VIEW);
    update.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetChecked());

    m_frame->GetEventHandler()->ProcessEvent(toggle);
    test::PumpUntil([this] { return !m_controller.IsFullView(); }, 3000);
    EXPECT_TRUE(IsShown(m_frame->GetNodeTree()));
}

TEST_F(ZoltFrameGui, StoredGeometryIsRestoredOrFallsBack)
{
    struct Case
    {
        int x, y, w, h;
        bool positionKept, sizeKept;
    };
    const Case cases[] = {{120, 80, 1000, 700, true, true},
                          {0, 300, 1000, 700, false, true},
                          {120, 80, 200, 700, true, false},
                          {120, 80, 1001, 701, true, true},
                          {90000, 90000, 1000, 700, false, true}};
    for (const Case& c : cases) {
        WriteGeometry(c.x, c.y, c.w, c.h, false);
        Open();
        EXPECT_FALSE(m_frame->IsMaximized());
        if (c.positionKept)
            EXPECT_EQ(m_frame->GetPosition(), wxPoint(c.x, c.y)) << c.x << "," << c.y;
        else
            EXPECT_TRUE(wxRect(wxGetDisplaySize()).Contains(m_frame->GetPosition())) << c.x << "," << c.y;
        if (c.sizeKept)
            EXPECT_EQ(m_frame->GetClientSize(), wxSize(c.w, c.h)) << c.w << "x" << c.h;
        else
            EXPECT_NE(m_frame->GetClientSize(), wxSize(c.w, c.h)) << c.w << "x" << c.h;
        m_frame->Destroy();
        ASSERT_TRUE(WaitUntilFrameGone());
    }
}

TEST_F(ZoltFrameGui, ClosingStoresTheGeometryTheNextFrameRestores)
{
    WriteGeometry(60, 70, 800, 600, false);
    Open();
    m_frame->Move(120, 80);
    m_frame->SetClientSize(1000, 700);
    test::PumpUntil([this] { return m_frame->GetClientSize() == wxSize(1000, 700); }, 3000);
    EXPECT_TRUE(m_frame->Close());
    ASSERT_TRUE(WaitUntilFrameGone());
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/x"), 0), 120);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/y"), 0), 80);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/w"), 0), 1000);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/h"), 0), 700);
    EXPECT_FALSE(m_config->ReadBool(wxS("/FramePosition/Maximized"), true));
    EXPECT_EQ(m_controller.GetMediaType(), 0);

    Open();
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(120, 80));
    EXPECT_EQ(m_frame->GetClientSize(), wxSize(1000, 700));
}

TEST_F(ZoltFrameGui, WithoutStoredGeometryTheFrameOpensMaximised)
{
    Open();
    EXPECT_TRUE(m_frame->HasFlag(wxMAXIMIZE) || m_frame->IsMaximized());
    EXPECT_FALSE(m_config->HasGroup(wxS("/FramePosition")));
}

TEST_F(ZoltFrameGui, ARefusingWorkerKeepsTheFrameOpenEvenOnQuit)
{
    Open();
    auto* thread = new test::BusyThread;
    ASSERT_TRUE(thread->Start());
    EXPECT_FALSE(m_frame->Close());
    wxCommandEvent quit(wxEVT_MENU, ZoltFrame::ID_QUIT);
    m_frame->GetEventHandler()->ProcessEvent(quit);
    test::PumpEventsOnce();
    ASSERT_TRUE(m_frame);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(m_controller.IsClosing());

    thread->allowExit = true;
    m_frame->GetEventHandler()->ProcessEvent(quit);
    EXPECT_TRUE(WaitUntilFrameGone());
    EXPECT_TRUE(m_controller.IsClosing());
}

TEST_F(ZoltFrameGui, FirstRunScansWhatTheImportItemOffers)
{
    wxXmlNode* types = ImportItem()->GetChildren();
    ASSERT_EQ(types->GetName(), wxS("MediaTypes"));
    types->DeleteAttribute(wxS("Videos"));
    types->AddAttribute(wxS("Videos"), wxS("0"));
    test::HomeSandbox home;
    Open();
    m_frame->StartFirstRunImport();
    ASSERT_NE(m_controller.GetImportRequest(), nullptr);
    EXPECT_EQ(m_controller.GetImportRequest()->m_mediaTypes, 5);
    EXPECT_EQ(m_controller.GetImportRequest()->m_scanMode, MediaImportData::SCAN_STANDARD_FOLDERS);
    // The run shows the tree's import panel until its end reaches the frame.
    ImportProgress* panel = m_frame->GetNodeTree()->GetImportProgress();
    EXPECT_TRUE(panel->IsShown());
    VDThread* run = panel->GetThread();
    EXPECT_NE(run, nullptr);
    EXPECT_TRUE(test::PumpUntil([this] { return !m_controller.GetImportRequest(); }, 10000));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->GetThread(), nullptr);
    EXPECT_TRUE(test::PumpUntil([run] { return !GetThreadRegistry()->HasThread(run); }, 10000));
}

TEST_F(ZoltFrameGui, FirstRunWithTheDialogItemQueuesTheImportCommand)
{
    ImportItem()->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StartupScanWithDlg")));
    Open();
    int imports = 0;
    m_frame->Bind(wxEVT_BUTTON, [&imports](wxCommandEvent&) { ++imports; }, ZoltFrame::ID_IMPORT_MEDIA);
    m_frame->StartFirstRunImport();
    EXPECT_EQ(imports, 0);
    test::PumpUntil([&imports] { return imports > 0; }, 3000);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(m_controller.GetImportRequest(), nullptr);
}

} // namespace
