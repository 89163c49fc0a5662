/*
 * Drives a real main frame over the shipped skin by handing it the commands that menus, tools and
 * home page words send, then checks modes, visible parts, opened windows and messages. The fixture
 * owns the config, the skin and the node controller, so entries read while the frame is built have
 * to be changed before the test opens it. Commands go straight to an event handler and have run
 * when the call returns; posted events, window deletion and resizing need the event loop pumped
 * first. Stub web nodes replace the sign-in, and a recording user interface collects messages,
 * choices, links and folders.
 */
#include "app/HomePage.h"
#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltFrame.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/CameraList.h"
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
#include "ui/Toolbar.h"
#include "views/EnvelopeBase.h"
#include "web/NodeInternet.h"
#include "web/NodeShutterFly.h"
#include "web/NodeWalmart.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

#include <map>
#include <vector>

namespace {

using test::ZoltFrameGui;

TEST_F(ZoltFrameGui, ShippedSkinBuildsTheTitledFrameWithTreeHomePageAndLogo)
{
    // Without a stored geometry the frame opens maximised; a fixed one keeps the screenshots and
    // the logo's place independent of the display's size.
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
    // The tree, the logo and the three envelopes exist from the start and are merely hidden at
    // home, so a missing record is a failure of its own, apart from a wrong shown flag.
    const Expected expected[] = {{ZoltFrame::ID_NODE_TREE, "NodeTree", "NodeTree", false},
                                 {ZoltFrame::ID_HOME_PAGE, "HomePage", "HomePage", true},
                                 {ZoltFrame::ID_LOGO, "wxStaticBitmap", "staticBitmap", false},
                                 {ZoltFrame::ID_PHOTO_ENVELOPE, "PhotoEnvelope", "PhotoEnvelope", false},
                                 {ZoltFrame::ID_VIDEO_ENVELOPE, "VideoEnvelope", "VideoEnvelope", false},
                                 {ZoltFrame::ID_MUSIC_ENVELOPE, "MusicEnvelope", "MusicEnvelope", false}};
    for (const Expected& e : expected) {
        const test::WindowTreeDump::Record* record = dump.FindById(e.id);
        // Stops here because the record is dereferenced below; the whole dump goes into the
        // message so that the failure can be read without the saved file.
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

    // The logo is hidden at home, so its place can be judged only after a change to a mode that
    // shows the top bar.
    m_frame->SetMode(ZoltFrame::ID_SHARE);
    m_frame->Refresh();
    m_frame->Update();
    test::PumpEventsOnce();
    wxWindow* logo = m_frame->FindWindow(ZoltFrame::ID_LOGO);
    ASSERT_TRUE(logo->IsShownOnScreen());
    const wxRect rect = logo->GetRect();
    // wxRect::GetRight gives the last column inside the rectangle, not the one after it: in a
    // client area 1100 wide, a logo flush with the edge ends at 1099.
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
    // The library stands first and last, so the table covers entering it from home at the start
    // and coming back to it after the home page modes have hidden the tree.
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
        // The address is checked even where the home page is hidden: the library replaces the menu
        // page with Empty.html, and going back to a home mode has to load the right menu again.
        EXPECT_TRUE(m_frame->GetHomePage()->GetAddress().EndsWith(wxString(c.page))) << c.mode;
        EXPECT_EQ(IsShown(m_frame->GetNodeTree()), c.mainRow) << c.mode;
        // There is a current envelope in the home modes too; what changes with the main row is
        // whether it is active.
        EXPECT_EQ(m_controller.GetCurrentEnvelope()->IsActive(), c.mainRow) << c.mode;
    }
}

TEST_F(ZoltFrameGui, RepeatingTheModeChangesNothing)
{
    Open();
    m_frame->SetMode(ZoltFrame::ID_SHARE);
    // Hides the top bar behind the frame's back. If the second SetMode did its work again, it
    // would show the bar, as share mode does, and the expectation below would fail.
    m_frame->GetSizer()->Show(m_frame->GetTopBarSizer(), false);
    m_frame->SetMode(ZoltFrame::ID_SHARE);
    EXPECT_FALSE(IsShown(m_frame->GetTopBarSizer()));
}

TEST_F(ZoltFrameGui, LibraryModeWithoutAMediaTypeShowsPhotos)
{
    // The skin's first media-type entry is no media-type tool, so the frame
    // starts at home without a media type.
    wxXmlNode* tools = m_skin.FindContainer(wxS("Frame"), wxS("MediaTypeTool"));
    // The skin has to be changed before Open, since the frame picks its first media type from it
    // while starting.
    auto* other = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Spacer"));
    other->AddAttribute(wxS("ID"), wxS("999"));
    // InsertChild puts the new node before the one given, here the present first entry, and the
    // XML tree takes over its ownership.
    tools->InsertChild(other, tools->GetChildren());
    Open();
    EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME);
    // Without a media type the controller has no view yet, so GetCurrentEnvelope has nothing to
    // offer until the library is entered below.
    EXPECT_FALSE(m_controller.HasCurrentView());
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    EXPECT_EQ(m_controller.GetMediaType(), ContentItem::MEDIA_PHOTO);
    EXPECT_TRUE(IsShown(m_frame->FindWindow(ZoltFrame::ID_PHOTO_ENVELOPE)));
}

TEST_F(ZoltFrameGui, MediaTypeToolsSwitchToTheLibraryFirst)
{
    Open();
    ASSERT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME);
    // Photos come last because they are what the library shows by default: pressed first, they
    // could pass without the tool having done anything. In this order each press asks for a
    // different media type from the one before.
    const std::pair<int, int> tools[] = {{ZoltFrame::ID_VIDEOS, ContentItem::MEDIA_VIDEO},
                                         {ZoltFrame::ID_MUSIC, ContentItem::MEDIA_MUSIC},
                                         {ZoltFrame::ID_PHOTOS, ContentItem::MEDIA_PHOTO}};
    const std::pair<int, int> envelopes[] = {{ContentItem::MEDIA_PHOTO, ZoltFrame::ID_PHOTO_ENVELOPE},
                                             {ContentItem::MEDIA_VIDEO, ZoltFrame::ID_VIDEO_ENVELOPE},
                                             {ContentItem::MEDIA_MUSIC, ZoltFrame::ID_MUSIC_ENVELOPE}};
    for (const auto& tool : tools) {
        // Goes home before each press, so that the tool has to bring the library back itself and
        // does not profit from the round before.
        m_frame->SetMode(ZoltFrame::ID_HOME);
        wxCommandEvent press(wxEVT_BUTTON, tool.first);
        m_frame->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_LIBRARY);
        EXPECT_EQ(m_controller.GetMediaType(), tool.second);
        // Looks at the three envelopes after each press: the chosen one has to be shown and the
        // other two hidden, so an envelope left over from the round before is caught.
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
        // The menu is added for the envelope, which makes its commands ones that the frame passes
        // on to that view.
        m_menus.AddMenu(menu, wxS("Test"), envelope);
        int reached = 0;
        auto count = [&reached](wxCommandEvent& event) {
            ++reached;
            // Skipping leaves the command unhandled, so it goes on up the parent windows and comes
            // back to the frame. If the frame passed it to the view again, this would repeat
            // without end; a count of one shows that it stops.
            event.Skip();
        };
        envelope->Bind(wxEVT_MENU, count, id);
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(reached, 1) << mediaType;
        // Unbind has to get the very functor object that Bind got, which is why the lambda has a
        // name. It also has to go before the round ends, as it refers to that round's counter.
        envelope->Unbind(wxEVT_MENU, count, id);
        m_menus.RemoveMenu(wxS("Test"), true);
    }
}

TEST_F(ZoltFrameGui, HomePageWordsLeadIntoTheLibraryInAnyCase)
{
    // The words differ in case, and the media type changes from one to the next, so a word that
    // was ignored would leave the wrong type behind.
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
    // Words of no tool change nothing.
    m_frame->SetMode(ZoltFrame::ID_HOME);
    // The last entry is the bare prefix with no word after it; like an unknown word it has to
    // leave the frame at home.
    for (const char* word : {"VDGO:MOVIEMAKER", "VDGO:NOSUCHWORD", "VDGO:"}) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_HOME) << word;
    }
}

// A web node of the given kinds that signs in at once.
class StubSiteNode : public NodeInternet
{
public:
    // The kind bits are what the frame's upload words look for, so a node with the right bit is
    // found without being a node of the real service's class.
    explicit StubSiteNode(unsigned kind) { AddKindBits(kind); }
    bool Login(wxWindow*, bool) override
    {
        // The ready state is set along with the successful result, so that code asking the node
        // later sees it as signed in too.
        SetReady(true);
        return true;
    }
};

TEST_F(ZoltFrameGui, UploadWordsOpenOneUploadWindowAtATime)
{
    test::RecordingUserInterface ui;
    Open();
    auto* twitter = new StubSiteNode(ZoltNode::KIND_TWITTER);
    twitter->SetName(wxS("Twitter"));
    // The node is handed to the controller and not deleted here; the pointer is kept because the
    // notice further down has to name it.
    m_controller.AddNode(twitter);
    auto send = [this](const char* text) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
    };
    // Closes the upload window if there is one and waits until it is really gone. Close merely
    // schedules the deletion, which happens at idle time, so without the loop the next search by
    // name could still find the dying window.
    auto closeWindow = [this] {
        wxWindow* window = wxWindow::FindWindowByName(wxS("Upload Media"));
        if (window)
            window->Close();
        EXPECT_TRUE(test::PumpUntil([] {
            test::PumpEventsOnce();
            wxTheApp->ProcessIdle();
            return !wxWindow::FindWindowByName(wxS("Upload Media"));
        }));
    };
    // The three words of the Twitter wizard open the same window.
    for (const char* word : {"VDGO:WIZTWITTER", "vdgo:twitpic", "VDGO:TWITGOO"}) {
        send(word);
        wxWindow* window = wxWindow::FindWindowByName(wxS("Upload Media"));
        ASSERT_NE(window, nullptr) << word;
        EXPECT_TRUE(window->GetLabel().StartsWith(wxS("Upload to Twitter"))) << window->GetLabel();
        closeWindow();
    }
    // None of the three rounds was refused, which also shows that closing a window frees the frame
    // for the next one.
    EXPECT_TRUE(ui.messages.empty());

    // This window stays open while the word is sent again, so the second attempt has to be refused
    // with a message.
    send("VDGO:WIZTWITTER");
    wxWindow* first = wxWindow::FindWindowByName(wxS("Upload Media"));
    ASSERT_NE(first, nullptr);
    send("VDGO:WIZTWITTER");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Another upload dialog is running"));
    // A notice with a count keeps the window the frame's.
    wxCommandEvent queued(wxEVT_UPLOAD_FINISHED);
    // A finished notice carrying a count other than zero must not release the window. The next
    // word is therefore refused as well, and the messages go from one to two.
    queued.SetInt(3);
    queued.SetClientData(twitter);
    m_frame->GetEventHandler()->ProcessEvent(queued);
    send("VDGO:WIZTWITTER");
    EXPECT_EQ(ui.messages.size(), 2u);
    closeWindow();
    send("VDGO:WIZTWITTER");
    EXPECT_EQ(ui.messages.size(), 2u) << "the closed window's notice freed the frame";
    EXPECT_NE(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);
    closeWindow();

    // A service without a node opens nothing.
    send("VDGO:WIZKODAK");
    // A missing node is passed over in silence: there is no window, and the messages stay at the
    // two from before.
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);
    EXPECT_EQ(ui.messages.size(), 2u);
}

// A site whose sign-in ends as the case says, and whose settings may lack an
// entry.
class UnsignedSiteNode : public NodeInternet
{
public:
    // Takes the outcome of the sign-in and the list of settings the service needs, so that one
    // class serves the three ways an upload can be stopped.
    UnsignedSiteNode(bool cancelled, std::vector<wxString> required)
        : m_cancelled(cancelled), m_required(std::move(required))
    {
        AddKindBits(ZoltNode::KIND_FACEBOOK);
        SetName(wxS("Facebook"));
    }
    bool Login(wxWindow*, bool) override
    {
        ++logins;
        // The result is false either way; this flag is the difference. It is set when the user
        // cancelled, and the frame then stays silent; when it is clear the frame reports that it
        // could not connect.
        SetLoginFailed(m_cancelled);
        return false;
    }
    // The frame checks these entries before it signs in. If one is missing from the config, the
    // upload ends with a message and Login is not called.
    std::vector<wxString> GetRequiredSettings() const override { return m_required; }
    int logins = 0;

private:
    bool m_cancelled;
    std::vector<wxString> m_required;
};

TEST_F(ZoltFrameGui, AnUploadThatCannotSignInSaysWhyOrNothingWhenCancelled)
{
    struct Case
    {
        const char* what;
        bool cancelled;
        std::vector<wxString> required;
        int logins;
        const char* message;
    };
    // A null message stands for silence. The expected texts are beginnings, compared with
    // StartsWith. The first case expects no sign-in at all, since the missing setting is noticed
    // earlier; the other two expect one.
    const Case cases[] = {
        {"no address", false, {wxS("/ServiceURLs/ZmTestNoSuchEntry")}, 0,
         "Facebook is not set up: the setting \"/ServiceURLs/ZmTestNoSuchEntry\" in "},
        {"cancelled", true, {}, 1, nullptr},
        {"no answer", false, {}, 1, "Cannot connect to Facebook. Please check that you have a connection to the "},
    };
    Open();
    for (const Case& c : cases) {
        // A new recorder for each case starts with no messages, so the count below belongs to this
        // case alone.
        test::RecordingUserInterface ui;
        auto* node = new UnsignedSiteNode(c.cancelled, c.required);
        m_controller.AddNode(node);
        wxCommandEvent word(wxEVT_VDGO_COMMAND);
        word.SetString(wxS("VDGO:WIZFACEBOOK"));
        m_frame->GetEventHandler()->ProcessEvent(word);
        EXPECT_EQ(node->logins, c.logins) << c.what;
        EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr) << c.what;
        if (!c.message) {
            // GoogleTest evaluates the streamed part only when the check fails, so messages[0] is
            // read just when there is a message to show.
            EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << ui.messages[0].text;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_TRUE(ui.messages[0].text.StartsWith(c.message)) << c.what << ": " << ui.messages[0].text;
        }
        // The node has to go before the next case adds its own of the same kind, or the word could
        // find this one again. The pointer is not to be used after this.
        m_controller.DeleteNode(node);
    }
}

TEST_F(ZoltFrameGui, ToolWordsOpenTheirToolsOverTheLibrarysPhotos)
{
    struct Recorder : PhotoToolServices
    {
        // Opens nothing: it notes which tool was asked for and whether a list came with it, then
        // returns true as a tool that opened would.
        bool OpenTool(Tool tool, ContentList* list, wxWindow*) override
        {
            opened.push_back({tool, list != nullptr});
            return true;
        }
        std::vector<std::pair<Tool, bool>> opened;
    } tools;
    SetPhotoToolServices(&tools);
    Open();
    const std::pair<const char*, PhotoToolServices::Tool> words[] = {
        {"VDGO:EMAIL", PhotoToolServices::TOOL_EMAIL},         {"vdgo:print", PhotoToolServices::TOOL_PRINT},
        {"VDGO:FRAMEMAKER", PhotoToolServices::TOOL_FRAME_MAKER}, {"VDGO:SLIDESHOW", PhotoToolServices::TOOL_SLIDESHOW},
        {"VDGO:SCRAPBOOK", PhotoToolServices::TOOL_SCRAPBOOK},  {"VDGO:MYDIARY", PhotoToolServices::TOOL_DIARY},
        {"VDGO:MYBOOKS", PhotoToolServices::TOOL_STORY_BOOK},   {"vdgo:stickers", PhotoToolServices::TOOL_STICKERS}};
    for (const auto& word : words) {
        m_frame->SetMode(ZoltFrame::ID_HOME);
        // Cleared for each word, so that the size check below also catches a word that opens its
        // tool twice.
        tools.opened.clear();
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word.first);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_LIBRARY) << word.first;
        EXPECT_EQ(m_controller.GetMediaType(), ContentItem::MEDIA_PHOTO) << word.first;
        ASSERT_EQ(tools.opened.size(), 1u) << word.first;
        EXPECT_EQ(tools.opened[0].first, word.second);
        // E-mail and printing start empty, as from the home page.
        const bool empty = word.second == PhotoToolServices::TOOL_EMAIL || word.second == PhotoToolServices::TOOL_PRINT;
        // For the other tools nothing is checked here: the test leaves open whether a list comes
        // with them.
        if (empty) {
            EXPECT_FALSE(tools.opened[0].second) << word.first;
        }
    }
    SetPhotoToolServices(nullptr);
}

TEST_F(ZoltFrameGui, PrintAndUpdateWordsSayWhatStopsThem)
{
    test::RecordingUserInterface ui;
    Open();
    struct Case
    {
        const char* word;
        const char* provider;
        const char* message;
        const char* caption;
    };
    // A null provider means that no entry is configured, and a null message that nothing may be
    // said. The update word shows its own text, with its case kept although the word itself is
    // matched in any case; without a text it stays silent.
    const Case cases[] = {
        {"VDGO:WIZPHOTOBUCKET", nullptr, "PhotoBucket is no longer available for this product", "PhotoBucket"},
        {"VDGO:WIZORDERPRINTS", nullptr, "Error: No printing providers specified.", "Message"},
        {"VDGO:WIZORDERPRINTS", "Walmart", "Error: Walmart is not enabled in this product.", "Message"},
        {"VDGO:WIZORDERPRINTS", "Kodak", "Error: Unsupported printing provider: Kodak", "Message"},
        {"VDGO:CHECKUPDATE:A new version is ready", nullptr, "A new version is ready", "Update"},
        {"VDGO:CHECKUPDATE", nullptr, nullptr, nullptr},
        {"VDGO:GIFTGENERATOR", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // The config lasts for the whole test, so the provider of the case before is removed
        // first. Otherwise a case without a provider could meet the one left by an earlier case.
        m_config->DeleteEntry(wxS("/PrintingProviders/provider1"));
        if (c.provider)
            m_config->Write(wxS("/PrintingProviders/provider1"), c.provider);
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(c.word);
        m_frame->GetEventHandler()->ProcessEvent(event);
        if (!c.message) {
            EXPECT_TRUE(ui.messages.empty()) << c.word;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << c.word;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].caption, c.caption);
    }
}

TEST_F(ZoltFrameGui, HtmlWordOpensThePageOfTheHtmlFolderOnly)
{
    Open();
    // Collects the open browser windows. The main frame is in the list of top-level windows as
    // well, so the class decides which ones count.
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
        // The first word leads to a page that exists, yet is refused because its name contains a
        // path. The others try an absolute path, the parent folder, an unknown page and no name at
        // all.
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(word);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(pageWindows().empty()) << word;
    }
    wxCommandEvent event(wxEVT_VDGO_COMMAND);
    // After the page's name come width and height, so 300:200 asks for a window 300 wide and 200
    // high. The capital letter shows that the page is found whatever the case.
    event.SetString(wxS("vdgo:html:Credits.html:300:200"));
    m_frame->GetEventHandler()->ProcessEvent(event);
    const auto pages = pageWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->GetSize(), wxSize(300, 200));
    pages[0]->Destroy();
}

// The browser windows the frame opened, oldest first; each is destroyed.
std::vector<std::pair<wxString, wxSize>> TakeBrowserWindows()
{
    // The windows are gathered first and deleted in a second loop, because deleting one takes it
    // out of wxTopLevelWindows while that list would still be walked.
    std::vector<WebBrowserFrame*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* page = dynamic_cast<WebBrowserFrame*>(window))
            windows.push_back(page);
    std::vector<std::pair<wxString, wxSize>> pages;
    for (WebBrowserFrame* page : windows) {
        pages.push_back({page->GetAddress(), page->GetSize()});
        // Deleted directly and not through Destroy, which would leave the window in place until
        // idle time, where the next call could count it again. Address and size have been copied
        // by now.
        delete page;
    }
    return pages;
}

TEST_F(ZoltFrameGui, HelpCommandsOpenTheirPagesWithTheLocale)
{
    m_config->Write(wxS("/Locale"), wxS("de_DE"));
    m_config->Write(wxS("/WebHelp/Help"), wxS("%%HTMLFOLDER%%/DefaultHelp.html"));
    m_config->Write(wxS("/WebHelp/TechSupport"), wxS("%%HTMLFOLDER%%/DefaultHelp.html#support"));
    m_config->Write(wxS("/WebHelp/Tour"), wxS("%%HTMLFOLDER%%/DefaultHelp.html?tour=1"));
    m_config->Write(wxS("/WebHelp/License"), wxString());
    Open();
    // This is what the %%HTMLFOLDER%% placeholder has to become. The graphics folder ends with its
    // separator, so the html folder's name is simply appended.
    const wxString html = wxS("file://") + GetGraphicsFolder() + wxS("html/DefaultHelp.html");
    struct Case
    {
        int command;
        const char* word;
        wxString expected;
    };
    // The locale joins the address as a query: with "?" when there is none yet, with "&" after an
    // existing one, and before a "#" fragment. So "DefaultHelp.html#support" becomes
    // "DefaultHelp.html?locale=de_DE#support". A case with a word is sent as a home page word, the
    // others as menu commands.
    const Case cases[] = {
        {ZoltFrame::ID_HELP, nullptr, html + wxS("?locale=de_DE")},
        {ZoltFrame::ID_TECH_SUPPORT, nullptr, html + wxS("?locale=de_DE#support")},
        {ZoltFrame::ID_TOUR, nullptr, html + wxS("?tour=1&locale=de_DE")},
        {0, "vdgo:tour", html + wxS("?tour=1&locale=de_DE")},
        {ZoltFrame::ID_LICENSE, nullptr, wxString()},  // no address: nothing
    };
    for (const Case& c : cases) {
        if (c.word) {
            wxCommandEvent event(wxEVT_VDGO_COMMAND);
            event.SetString(c.word);
            m_frame->GetEventHandler()->ProcessEvent(event);
        } else {
            wxCommandEvent event(wxEVT_MENU, c.command);
            m_frame->GetEventHandler()->ProcessEvent(event);
        }
        // Taking the windows also closes them, so each case starts without pages and finds just
        // its own.
        const auto pages = TakeBrowserWindows();
        if (c.expected.empty()) {
            EXPECT_TRUE(pages.empty()) << c.command;
            continue;
        }
        ASSERT_EQ(pages.size(), 1u) << c.command;
        EXPECT_EQ(pages[0].first, c.expected);
        EXPECT_EQ(pages[0].second, wxSize(800, 600));
    }
}

// The menu's item and the window it opens name the agreement alike.
TEST_F(ZoltFrameGui, TheLicenseItemAndItsWindowSpellItAlike)
{
    // Some address has to be set, because the command opens no window without one and there would
    // be no title to compare.
    m_config->Write(wxS("/WebHelp/License"), wxS("%%HTMLFOLDER%%/DefaultHelp.html"));
    Open();
    ASSERT_NE(m_frame->GetMenuBar(), nullptr);
    // The label of a menu item may contain a mnemonic sign and an accelerator; these are stripped,
    // as a window title has neither.
    const wxString item = wxStripMenuCodes(m_frame->GetMenuBar()->GetLabel(ZoltFrame::ID_LICENSE));
    wxCommandEvent event(wxEVT_MENU, ZoltFrame::ID_LICENSE);
    m_frame->GetEventHandler()->ProcessEvent(event);
    wxString title;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* page = dynamic_cast<WebBrowserFrame*>(window))
            title = page->GetTitle();
    // Called for its clean-up alone. The title has to be read before, since this deletes the page.
    TakeBrowserWindows();
    EXPECT_EQ(item, wxS("License agreement"));
    EXPECT_EQ(title, item);
}

TEST_F(ZoltFrameGui, CameraManualsOpenByCommandOrByTheUsersChoice)
{
    // The camera list is written to the user data folder, so the home folder is replaced before
    // anything is written there.
    test::HomeSandbox home;
    test::RecordingUserInterface ui;
    Open();
    const wxString list = JoinPath(GetUserDataFolder(), wxS("camera.txt"));
    const wxString manual = wxS("%%HTMLFOLDER%%/DefaultHelp.html");
    // The third section has an address but no display name. It can be reached by its menu command,
    // while the choice offered further down consists of the two named cameras.
    ASSERT_TRUE(test::WriteTextFile(list, wxS("[Model1]\nCameraDisplayName=Alpha\nCameraManualURL=") + manual +
                                              wxS("#alpha\n[Model2]\nCameraDisplayName=Beta\nCameraManualURL=") +
                                              manual + wxS("#beta\n[Model51]\nCameraManualURL=") + manual +
                                              wxS("#last\n")));
    auto word = [this](const char* text) {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
    };
    // Commands count from zero and the sections of the list from one, so the offset 50 belongs to
    // Model51.
    wxCommandEvent last(wxEVT_MENU, ID_CAMERA_MODEL_FIRST + 50);
    m_frame->GetEventHandler()->ProcessEvent(last);
    auto pages = TakeBrowserWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].first.EndsWith(wxS("#last"))) << pages[0].first;

    // Two cameras: the user is asked once, and the second is chosen.
    ui.choiceReply = 1;
    word("VDGO:CAMERAMANUALS");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, wxS("Camera manuals"));
    pages = TakeBrowserWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].first.EndsWith(wxS("#beta"))) << pages[0].first;
    // A reply of -1 stands for a choice the user cancelled, after which no page may open.
    ui.choiceReply = -1;
    word("VDGO:CAMERAMANUALS");
    EXPECT_TRUE(TakeBrowserWindows().empty());

    // One camera: no question.
    ui.messages.clear();
    // The list is replaced while the frame is open, so the word has to read the file again and
    // must not rely on what it read before.
    ASSERT_TRUE(test::WriteTextFile(list, wxS("[Model1]\nCameraDisplayName=Alpha\nCameraManualURL=") + manual +
                                              wxS("#alpha\n")));
    word("VDGO:CAMERAMANUALS");
    EXPECT_TRUE(ui.messages.empty());
    pages = TakeBrowserWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].first.EndsWith(wxS("#alpha"))) << pages[0].first;
}

TEST_F(ZoltFrameGui, RecordingsOpenTheMusicFolderWhenTheirsCannotBeMade)
{
    test::HomeSandbox home;
    // Points the desktop's music folder into the sandbox. The entry is written before the folder
    // is asked for, so that GetMyMusicFolder finds it.
    ASSERT_TRUE(test::WriteTextFile(home.File(wxS(".config/user-dirs.dirs")), wxS("XDG_MUSIC_DIR=\"$HOME/Music\"\n")));
    test::RecordingUserInterface ui;
    Open();
    ASSERT_TRUE(wxFileName::Mkdir(home.File(wxS("Music"))));
    const wxString music = GetMyMusicFolder();
    ASSERT_EQ(music, home.File(wxS("Music")));
    {
        // While this guard lives, nothing can be created in the music folder, so the recordings
        // folder cannot be made there. The block ends its effect before the sandbox is removed.
        test::ReadOnlyFolder readOnly(music);
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(wxS("VDGO:RECORDINGS"));
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    // Comparing the whole list shows that one folder was opened, and that it was the music folder
    // itself.
    EXPECT_EQ(ui.folders, std::vector<wxString>{music});
}

// A print service that signs in at once.
class StubPrintNode : public NodeShutterFly
{
public:
    bool Login(wxWindow*, bool) override
    {
        SetReady(true);
        return true;
    }
    // Notes the argument and orders nothing. The argument tells an order of photos already in the
    // account (false) from one that follows an upload (true).
    bool OrderPrints(bool fromUpload) override
    {
        orders.push_back(fromUpload);
        return true;
    }
    std::vector<bool> orders;
};

TEST_F(ZoltFrameGui, OrderPrintsTakesPicturesOnlyAndOpensTheOrderWindowOfTheProvider)
{
    test::RecordingUserInterface ui;
    // The provider is read when the word arrives, and its name here has to match that of the node
    // added below.
    m_config->Write(wxS("/PrintingProviders/provider1"), wxS("Shutterfly"));
    Open();
    auto* shutterfly = new StubPrintNode;
    shutterfly->SetName(wxS("Shutterfly"));
    m_controller.AddNode(shutterfly);
    auto orderPrints = [this] {
        wxCommandEvent event(wxEVT_VDGO_COMMAND);
        event.SetString(wxS("VDGO:WIZORDERPRINTS"));
        m_frame->GetEventHandler()->ProcessEvent(event);
    };
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    EnvelopeBase* envelope = m_controller.GetCurrentEnvelope();
    ASSERT_NE(envelope, nullptr);
    ContentList local;
    local.Append(new CIPhoto(wxS("/photos/a.jpg")), false);
    local.Append(new CIVideo(wxS("/videos/b.avi")), false);
    local.GetItem(0)->SetSelected(true);
    // The envelope works on this very list and not on a copy: the video removed further down is
    // gone for the next order without the list being set again.
    envelope->SetContentList(&local);
    orderPrints();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("You can order prints of pictures only. You have a video selected."));
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);

    // Local photos: the print window of the provider, over the selected one.
    // The photo area keeps its own order: the video is found, not counted on.
    for (int i = local.GetCount() - 1; i >= 0; --i)
        if (local.GetItem(i)->GetMediaType() == ContentItem::MEDIA_VIDEO)
            local.RemoveAt(i);
    // What is left has to be the photo alone, or the order below would be refused for the video
    // once more.
    ASSERT_EQ(local.GetCount(), 1);
    ui.messages.clear();
    orderPrints();
    EXPECT_TRUE(ui.messages.empty());
    auto* window = dynamic_cast<wxFrame*>(wxWindow::FindWindowByName(wxS("Upload Media")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetTitle().StartsWith(wxS("Order prints on Shutterfly"))) << window->GetTitle();
    // With the print window still open, a second order is refused with the same message as a
    // second upload.
    orderPrints();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Another upload dialog is running"));
    window->Close();
    // The window has to be gone before the next part, which expects that ordering from the account
    // opens no window.
    EXPECT_TRUE(test::PumpUntil([] {
        test::PumpEventsOnce();
        wxTheApp->ProcessIdle();
        return !wxWindow::FindWindowByName(wxS("Upload Media"));
    }));

    // Photos of the service's own account: the service orders them itself.
    ContentList own(shutterfly);
    own.Append(new CIPhoto(wxS("https://prints.test/1.jpg")), true);
    envelope->SetContentList(&own);
    orderPrints();
    // Ordered once, directly and without an upload, hence the single false.
    EXPECT_EQ(shutterfly->orders, std::vector<bool>{false});
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);
    // The lists are local to this function, so the envelope is made to let go of them before they
    // end.
    envelope->SetContentList(nullptr);

    // The uploads of an order are up: the service's ordering step.
    wxCommandEvent done(wxEVT_ORDER_PRINTS_UPLOAD_DONE);
    // The notice carries the node as its client data, which tells the frame whose ordering step
    // comes next.
    done.SetClientData(shutterfly);
    m_frame->GetEventHandler()->ProcessEvent(done);
    // The first order's false is still there; the finished upload adds a true behind it.
    EXPECT_EQ(shutterfly->orders, (std::vector<bool>{false, true}));
}

TEST_F(ZoltFrameGui, PhotoCentreOrdersOpenItsPrintSelectionPage)
{
    test::RecordingUserInterface ui;
    m_config->Write(wxS("/ServiceURLs/WalmartPhotoSite"), wxS("https://photos.test/"));
    Open();
    auto* centre = new NodeWalmart;
    m_controller.AddNode(centre);
    // The page is reached in two ways: by the notice that an order's uploads are done, sent here
    // while the frame is at home, and by the order word over photos of the service's own account,
    // sent from the library.
    wxCommandEvent done(wxEVT_ORDER_PRINTS_UPLOAD_DONE);
    done.SetClientData(centre);
    m_frame->GetEventHandler()->ProcessEvent(done);
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    ContentList own(centre);
    own.Append(new CIPhoto(wxS("https://photos.test/1.jpg")), true);
    m_controller.GetCurrentEnvelope()->SetContentList(&own);
    wxCommandEvent event(wxEVT_VDGO_COMMAND);
    event.SetString(wxS("VDGO:WIZORDERPRINTS"));
    m_frame->GetEventHandler()->ProcessEvent(event);
    m_controller.GetCurrentEnvelope()->SetContentList(nullptr);
    // One link for each of the two ways, both made from the configured site address with the
    // page's path appended.
    EXPECT_EQ(ui.links, (std::vector<wxString>{wxS("https://photos.test/reprintsphotoselector/"),
                                               wxS("https://photos.test/reprintsphotoselector/")}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ZoltFrameGui, ShopToolPostsTheShopWordAndOpensItsSetting)
{
    test::RecordingUserInterface ui;
    m_config->Write(wxS("/WebHelp/Shop"), wxS("https://shop.test/"));
    Open();
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    wxWindow* photos = m_frame->FindWindow(ZoltFrame::ID_PHOTO_ENVELOPE);
    ASSERT_NE(photos, nullptr);
    // The tool's command goes to the photo envelope, where its button sits, and not to the frame,
    // so the way from view to frame is tested too.
    wxCommandEvent tool(wxEVT_BUTTON, 6174);
    photos->GetEventHandler()->ProcessEvent(tool);
    // The envelope posts the word instead of handling it at once, so the link appears only after
    // the loop has run.
    EXPECT_TRUE(test::PumpUntil([&ui] {
        test::PumpEventsOnce();
        return !ui.links.empty();
    }));
    EXPECT_EQ(ui.links, std::vector<wxString>{wxS("https://shop.test/")});
}

TEST_F(ZoltFrameGui, FullViewHidesTheTreeColumnAndUnchecksItsMenuItem)
{
    Open();
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    // The same command serves for both directions: sent once it enters full view, sent again it
    // leaves it.
    wxCommandEvent toggle(wxEVT_MENU, ZoltFrame::ID_FULL_VIEW);
    m_frame->GetEventHandler()->ProcessEvent(toggle);
    // The result is not needed, as the expectation below reports the failure if the switch does
    // not come within the time given.
    test::PumpUntil([this] { return m_controller.IsFullView(); }, 3000);
    EXPECT_TRUE(m_controller.IsFullView());
    EXPECT_FALSE(IsShown(m_frame->GetNodeTree()));
    // Asks the frame's handler for the item's state at this moment, without waiting for the update
    // events that come at idle time.
    wxUpdateUIEvent update(ZoltFrame::ID_FULL_VIEW);
    update.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetChecked());

    m_frame->GetEventHandler()->ProcessEvent(toggle);
    test::PumpUntil([this] { return !m_controller.IsFullView(); }, 3000);
    EXPECT_TRUE(IsShown(m_frame->GetNodeTree()));
}

TEST_F(ZoltFrameGui, ThePhotoToolBarsToolsStayApartAtTheSmallestSize)
{
    WriteGeometry(0, 0, 1000, 700, false);
    Open();
    m_frame->SetMode(ZoltFrame::ID_LIBRARY);
    // At the smallest size the tools have the least room, so this is where they would overlap or
    // run out of the bar.
    m_frame->SetSize(m_frame->GetMinSize());
    auto* envelope = dynamic_cast<EnvelopeBase*>(m_frame->FindWindow(ZoltFrame::ID_PHOTO_ENVELOPE));
    ASSERT_TRUE(envelope);
    ASSERT_TRUE(test::PumpUntil([envelope] { return envelope->IsShownOnScreen(); }));
    Toolbar* bar = envelope->GetTopToolbar();
    // A check on the test itself: if the bar were wider than this, the tools could fit without any
    // care and the rest would show little.
    ASSERT_LT(bar->GetSize().x, 720);
    // The thumbnails, timeline, single photo, details and map views, each
    // with its tools, and then the thumbnails again, a few times over, as a
    // user goes from view to view.
    std::map<int, wxRect> firstPlaces;
    // The first round records where the tools are; the next two compare, which brings out places
    // that drift as views are left and entered again.
    for (int round = 0; round < 3; ++round) {
        for (int view : {6101, 6106, 6100, 6134, 6107}) {
            // Adds the view and the round to the failures reported in this pass, which tool ids
            // alone could not tell apart.
            SCOPED_TRACE(wxString::Format(wxS("view %d, round %d"), view, round).ToStdString());
            wxCommandEvent show(wxEVT_BUTTON, view);
            envelope->GetEventHandler()->ProcessEvent(show);
            std::vector<wxWindow*> tools;
            // Tools of other views stay children of the bar while hidden, so just the shown ones
            // are taken.
            for (wxWindow* tool : bar->GetChildren())
                if (tool->IsShown())
                    tools.push_back(tool);
            // Child rectangles are given in the bar's client coordinates, so the area to stay
            // within starts at 0,0.
            const wxRect inside(bar->GetClientSize());
            for (size_t i = 0; i < tools.size(); ++i) {
                const wxRect rect = tools[i]->GetRect();
                EXPECT_TRUE(inside.Contains(rect)) << tools[i]->GetId() << " at " << rect.x << " of " << inside.width;
                // Starting after i compares each pair once and keeps a tool from being compared
                // with itself.
                for (size_t j = i + 1; j < tools.size(); ++j)
                    EXPECT_FALSE(rect.Intersects(tools[j]->GetRect()))
                        << tools[i]->GetId() << " and " << tools[j]->GetId();
                // Every view's tools come back where they were.
                const auto first = firstPlaces.emplace(view * 100000 + tools[i]->GetId(), rect).first;
                // The key joins view and tool id, so view 6101 and an id of 6158 would give
                // 610106158. Emplace leaves an existing entry alone: the first visit stores the
                // place and later visits get that one back for comparison.
                EXPECT_EQ(first->second, rect) << tools[i]->GetId();
            }
        }
    }
    // The search field (6158) was among the thumbnails' tools.
    ASSERT_TRUE(bar->FindWindow(6158));
    // Places were recorded for the bar's direct children. The search field sits inside one of
    // them, so it is its parent that is looked up.
    EXPECT_TRUE(firstPlaces.count(6101 * 100000 + bar->FindWindow(6158)->GetParent()->GetId()));
}

TEST_F(ZoltFrameGui, StoredGeometryIsRestoredOrFallsBack)
{
    struct Case
    {
        int x, y, w, h;
        bool positionKept, sizeKept;
    };
    // The screen's edges are places like any other; a place on no display
    // is not.
    const Case cases[] = {{120, 80, 1000, 700, true, true},
                          {0, 300, 1000, 700, true, true},
                          {0, 0, 1000, 700, true, true},
                          {120, 80, 200, 700, true, false},
                          {120, 80, 1001, 701, true, true},
                          {-40, -40, 1000, 700, false, true},
                          {90000, 90000, 1000, 700, false, true}};
    for (const Case& c : cases) {
        WriteGeometry(c.x, c.y, c.w, c.h, false);
        Open();
        EXPECT_FALSE(m_frame->IsMaximized());
        if (c.positionKept)
            EXPECT_EQ(m_frame->GetPosition(), wxPoint(c.x, c.y)) << c.x << "," << c.y;
        else
            EXPECT_TRUE(wxRect(wxGetDisplaySize()).Contains(m_frame->GetPosition())) << c.x << "," << c.y;
        // The stored width and height are those of the client area, without the window's borders
        // and title.
        if (c.sizeKept)
            EXPECT_EQ(m_frame->GetClientSize(), wxSize(c.w, c.h)) << c.w << "x" << c.h;
        else
            EXPECT_NE(m_frame->GetClientSize(), wxSize(c.w, c.h)) << c.w << "x" << c.h;
        // Destroy does not go through the close event, so the geometry is not stored by a closing
        // frame between the cases.
        m_frame->Destroy();
        // Open reuses the frame as long as the weak reference holds one, so the next case's
        // geometry would not be read before this one is gone.
        ASSERT_TRUE(WaitUntilFrameGone());
    }
}

TEST_F(ZoltFrameGui, ClosingStoresTheGeometryTheNextFrameRestores)
{
    // Differs from the place and size set below in all four values, so the entries read after
    // closing cannot be the ones written here.
    WriteGeometry(60, 70, 800, 600, false);
    Open();
    m_frame->Move(120, 80);
    m_frame->SetClientSize(1000, 700);
    // The window system may apply a new size later than the call returns; closing before that
    // would store the old one.
    test::PumpUntil([this] { return m_frame->GetClientSize() == wxSize(1000, 700); }, 3000);
    EXPECT_TRUE(m_frame->Close());
    ASSERT_TRUE(WaitUntilFrameGone());
    // The defaults in these reads differ from the expected values, so a missing entry fails as
    // well as a wrong one.
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/x"), 0), 120);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/y"), 0), 80);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/w"), 0), 1000);
    EXPECT_EQ(m_config->ReadLong(wxS("/FramePosition/h"), 0), 700);
    EXPECT_FALSE(m_config->ReadBool(wxS("/FramePosition/Maximized"), true));
    EXPECT_EQ(m_controller.GetMediaType(), 0);

    // The first frame is gone, so this builds a second one from the same config, which now holds
    // what the first one stored.
    Open();
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(120, 80));
    EXPECT_EQ(m_frame->GetClientSize(), wxSize(1000, 700));
}

TEST_F(ZoltFrameGui, WithoutStoredGeometryTheFrameOpensMaximised)
{
    Open();
    // Either sign is enough: the state depends on the window system having maximised the window,
    // while the style shows that the frame asked for it.
    EXPECT_TRUE(m_frame->HasFlag(wxMAXIMIZE) || m_frame->IsMaximized());
    // Merely opening the frame must not write a geometry; that belongs to closing.
    EXPECT_FALSE(m_config->HasGroup(wxS("/FramePosition")));
}

TEST_F(ZoltFrameGui, ARefusingWorkerKeepsTheFrameOpenEvenOnQuit)
{
    Open();
    auto* thread = new test::BusyThread;
    ASSERT_TRUE(thread->Start());
    // A running thread that refuses to end vetoes the close, which Close reports by returning
    // false.
    EXPECT_FALSE(m_frame->Close());
    wxCommandEvent quit(wxEVT_MENU, ZoltFrame::ID_QUIT);
    m_frame->GetEventHandler()->ProcessEvent(quit);
    test::PumpEventsOnce();
    ASSERT_TRUE(m_frame);
    EXPECT_TRUE(m_frame->IsShown());
    // The refused attempts must not leave the controller marked as closing, because the frame goes
    // on being used.
    EXPECT_FALSE(m_controller.IsClosing());

    // From here the worker agrees to end, so the very command that was refused before now closes
    // the frame.
    thread->allowExit = true;
    m_frame->GetEventHandler()->ProcessEvent(quit);
    EXPECT_TRUE(WaitUntilFrameGone());
    EXPECT_TRUE(m_controller.IsClosing());
}

TEST_F(ZoltFrameGui, FirstRunScansWhatTheImportItemOffers)
{
    wxXmlNode* types = ImportItem()->GetChildren();
    ASSERT_EQ(types->GetName(), wxS("MediaTypes"));
    // AddAttribute appends without looking for the same name, and reading finds the first match.
    // The old value therefore has to be deleted, or it would hide the new one.
    types->DeleteAttribute(wxS("Videos"));
    types->AddAttribute(wxS("Videos"), wxS("0"));
    // The scan goes through the standard folders, so the home folder is replaced before the frame
    // opens and the user's own files stay out of it.
    test::HomeSandbox home;
    Open();
    m_frame->StartFirstRunImport();
    ASSERT_NE(m_controller.GetImportRequest(), nullptr);
    // The videos were switched off in the skin's item above, so the request has to leave them out.
    EXPECT_EQ(m_controller.GetImportRequest()->m_mediaTypes, 5);
    EXPECT_EQ(m_controller.GetImportRequest()->m_scanMode, MediaImportData::SCAN_STANDARD_FOLDERS);
    EXPECT_TRUE(m_controller.GetImportRequest()->m_firstImport);
    // The run shows the tree's import panel until its end reaches the frame.
    ImportProgress* panel = m_frame->GetNodeTree()->GetImportProgress();
    EXPECT_TRUE(panel->IsShown());
    // Kept because the panel forgets its thread when the run ends. Afterwards the pointer is only
    // compared with the registry's entries and not dereferenced, as the thread may be deleted by
    // then.
    VDThread* run = panel->GetThread();
    EXPECT_NE(run, nullptr);
    // The request exists as long as the import runs; its disappearance shows that the end of the
    // run has reached the frame.
    EXPECT_TRUE(test::PumpUntil([this] { return !m_controller.GetImportRequest(); }, 10000));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->GetThread(), nullptr);
    // The thread may leave the registry later than the panel lets go of it, so its end is waited
    // for separately, before the sandbox folder is removed.
    EXPECT_TRUE(test::PumpUntil([run] { return !GetThreadRegistry()->HasThread(run); }, 10000));
}

TEST_F(ZoltFrameGui, FirstRunWithTheDialogItemQueuesTheImportCommand)
{
    // The mere presence of this child switches the first start from scanning at once to the import
    // command.
    ImportItem()->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StartupScanWithDlg")));
    Open();
    int imports = 0;
    // Handlers bound at run time come before those of the event table. As this one does not skip
    // the event, the frame's own import handler is not reached and the command is merely counted.
    m_frame->Bind(wxEVT_BUTTON, [&imports](wxCommandEvent&) { ++imports; }, ZoltFrame::ID_IMPORT_MEDIA);
    m_frame->StartFirstRunImport();
    // Still zero right after the call: the command is queued and runs when the event loop does.
    EXPECT_EQ(imports, 0);
    test::PumpUntil([&imports] { return imports > 0; }, 3000);
    EXPECT_EQ(imports, 1);
    // With the dialog item present, the start itself must not create a request.
    EXPECT_EQ(m_controller.GetImportRequest(), nullptr);
}

} // namespace
