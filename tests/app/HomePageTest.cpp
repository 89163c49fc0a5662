// The home page over a skin and graphics folder of the test's own: command
// words of the program's pages reach the frame, those of a remote site
// (served by a loopback server) do not; the site browser's back and forward
// tools; a missing page.

#include "app/HomePage.h"
#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "platform/X11Window.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/Toolbar.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

namespace {

// Tests write their pages with HtmlPage, call Open once, then ask the page to show something and
// wait for its address with WaitForPage. Words that reach the frame collect in m_words.
class HomePageGui : public test::SkinFixture
{
protected:
    HomePageGui()
    {
        // The folder is a member, so the destructor takes the pointer back before the member is
        // destroyed.
        SetGraphicsFolderInstance(&m_folder);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Home"), wxPoint(0, 0), wxSize(640, 480));
        // The handler sits on the frame, not on the page, so a word counts only if its event
        // travels up to the top window. Both vectors grow together, one entry for each event.
        m_frame->Bind(wxEVT_VDGO_COMMAND, [this](wxCommandEvent& event) {
            m_words.push_back(event.GetString());
            m_wordIds.push_back(event.GetId());
        });
    }

    ~HomePageGui() override
    {
        // Destroy() only queues a top-level window for deletion. Pumping the events deletes it
        // here, while the graphics folder and the vectors its handler writes to still exist.
        m_frame->Destroy();
        test::PumpEventsOnce();
        SetGraphicsFolderInstance(nullptr);
    }

    // The skin, with the site-browser tools and address when site is given.
    HomePage* Open(const wxString& site = wxString())
    {
        wxString skin = wxS("<?xml version=\"1.0\"?><Skin>");
        // The pictures are written before the skin is loaded, because the skin's tools name them.
        if (!site.empty()) {
            WritePicture(wxS("back.png"), 24, 24, *wxBLUE);
            WritePicture(wxS("next.png"), 24, 24, *wxGREEN);
            skin += wxS("<SiteBrowser><URL Value=\"") + site +
                    wxS("\"/><Tools>"
                        "<Item Type=\"BITMAPBUTTON\" ID=\"119\" Toolbar=\"TOP\" Graphic=\"back.png\"/>"
                        "<Item Type=\"BITMAPBUTTON\" ID=\"118\" Toolbar=\"TOP\" Graphic=\"next.png\"/>"
                        "</Tools></SiteBrowser>");
        }
        skin += wxS("</Skin>");
        EXPECT_TRUE(LoadSkin(skin));
        // The page's window id comes back as the id of its command events, which the command word
        // test checks.
        auto* page = new HomePage(m_frame, 6009);
        // The watcher is attached before any page is asked for, so even a load that ends quickly
        // is seen.
        m_pages = std::make_unique<test::LoadWatcher>(page->GetBrowser()->GetView());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        test::PumpUntil([this] { return platform::IsShownOnX11Screen(m_frame); });
        // As a window manager gives a new window the keys.
        test::SetX11Focus(m_frame);
        test::PumpUntil([this] { return m_frame->IsActive(); });
        return page;
    }

    // Writes a page into the html folder with its name as title too, and returns the address the
    // view reports once it is loaded. A page has to be written before it is shown, or the home
    // page reports it missing.
    wxString HtmlPage(const wxString& name, const wxString& body)
    {
        return test::WritePage(m_dir.File(wxS("html")), name, name, body);
    }

    bool WaitForPage(HomePage* page, const wxString& url)
    {
        // The watcher belongs to the view made by the last Open(), so Open() has to come first.
        return m_pages->WaitFor(url);
    }

    test::ActiveEventLoop m_loop;
    GraphicsFolder m_folder;
    // Records message boxes instead of showing them, so a test can read their text and is not held
    // up by a modal box.
    test::RecordingUserInterface m_ui;
    // Released with Destroy() in the destructor. The page is its child and goes with it.
    wxFrame* m_frame;
    std::unique_ptr<test::LoadWatcher> m_pages;
    std::vector<wxString> m_words;
    // The sender's id for each entry of m_words, at the same index.
    std::vector<int> m_wordIds;
};

// The first link is a command word and the second an ordinary relative link that merely begins
// with the same letters.
TEST_F(HomePageGui, CommandWordsOfTheProgramsPagesReachTheFrameAndThePageStays)
{
    // VDGOX has no colon, so it is a file name relative to the menu page. The file has to exist in
    // the html folder for that link to load.
    const wxString other = HtmlPage(wxS("VDGOX"), wxS("<p>not a word</p>"));
    const wxString url = HtmlPage(wxS("main_menu.html"), wxS("<a id=\"word\" href=\"vdgo:managephotos\">photos</a>"
                                                             "<a id=\"other\" href=\"VDGOX\">other</a>"));
    HomePage* page = Open();
    // The skin has no site browser tools, so the page reports no tool bar.
    EXPECT_EQ(page->GetToolbar(), nullptr);
    page->ShowPage(6135);
    ASSERT_TRUE(WaitForPage(page, url));
    EXPECT_TRUE(page->GetBrowser()->IsShown());
    wxWebView* view = page->GetBrowser()->GetView();
    test::ClickElement(view, wxS("word"));
    ASSERT_TRUE(test::PumpUntil([this] { return !m_words.empty(); }, test::PAGE_TIMEOUT_MS));
    EXPECT_EQ(m_words, std::vector<wxString>{wxS("vdgo:managephotos")});
    EXPECT_EQ(m_wordIds, std::vector<int>{6009});
    // The word was taken out of the navigation: the view is still on the menu page.
    EXPECT_EQ(view->GetCurrentURL(), url);
    test::ClickElement(view, wxS("other"));
    EXPECT_TRUE(WaitForPage(page, other));
    // Following the ordinary link added no second word.
    EXPECT_EQ(m_words.size(), 1u);
}

// No control of the home takes the keys but its page: the page takes them
// when it shows, without a click into it.
TEST_F(HomePageGui, ThePageShownTakesTheKeys)
{
    const wxString url = HtmlPage(wxS("main_menu.html"), wxS("<a href=\"vdgo:managephotos\">photos</a>"));
    HomePage* page = Open();
    page->ShowPage(6135);
    ASSERT_TRUE(WaitForPage(page, url));
    wxWebView* view = page->GetBrowser()->GetView();
    // The focus arrives some time after the load is reported, so it is waited for and not read at
    // once.
    EXPECT_TRUE(test::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 3000));
}

// A page that loads while the user is in another window leaves the keyboard
// there, and has the keys once the user comes back to the home's window.
TEST_F(HomePageGui, APageLoadedWhileTheUserIsElsewhereTakesNoKeyboard)
{
    const wxString url = HtmlPage(wxS("main_menu.html"), wxS("<a href=\"vdgo:managephotos\">photos</a>"));
    HomePage* page = Open();
    auto* other = new wxFrame(nullptr, wxID_ANY, wxS("Elsewhere"), wxPoint(100, 100), wxSize(200, 150));
    other->Show();
    // An X11 window can take the focus only once it is on the screen, so the wait comes before the
    // focus is set.
    ASSERT_TRUE(test::PumpUntil([other] { return platform::IsShownOnX11Screen(other); }));
    test::SetX11Focus(other);
    ASSERT_TRUE(test::PumpUntil([other] { return test::HasX11Focus(other) && other->IsActive(); }));
    page->ShowPage(6135);
    ASSERT_TRUE(WaitForPage(page, url));
    wxWebView* view = page->GetBrowser()->GetView();
    // The load's handlers run once the page is told loaded.
    test::PumpUntil([] { return false; }, 300);
    // Both windows are checked, so a focus that went to neither would fail as well.
    EXPECT_TRUE(test::HasX11Focus(other));
    EXPECT_FALSE(test::HasX11Focus(m_frame));
    // No page is loaded from here on, so the view can get the keys only from the window becoming
    // active again.
    test::SetX11Focus(m_frame);
    EXPECT_TRUE(test::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 3000));
    other->Destroy();
}

// The keyboard handed to the home (as the frame does when a window over it
// closes) goes on to its page.
TEST_F(HomePageGui, TheKeyboardGivenToTheHomeIsThePages)
{
    const wxString url = HtmlPage(wxS("main_menu.html"), wxS("<a href=\"vdgo:managephotos\">photos</a>"));
    HomePage* page = Open();
    page->ShowPage(6135);
    ASSERT_TRUE(WaitForPage(page, url));
    wxWebView* view = page->GetBrowser()->GetView();
    // The focus the load brings is waited for first, so that it cannot arrive later and pass for
    // the result of SetFocus().
    ASSERT_TRUE(test::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 3000));
    page->SetFocus();
    EXPECT_TRUE(test::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 3000));
    // The home's own window must hand the focus on and not keep it.
    EXPECT_NE(wxWindow::FindFocus(), page);
}

TEST_F(HomePageGui, TheSiteBrowserDropsCommandWordsAndWalksItsHistoryWithItsTools)
{
    // The server hands out the files of the test's folder under /file/, which makes the pages
    // remote ones for the browser although they lie on the same disk.
    test::LoopbackServer server(m_dir.Path());
    ASSERT_TRUE(server.IsRunning());
    const wxString first = server.Url("/file/site1.html");
    const wxString second = server.Url("/file/site2.html");
    test::WritePage(m_dir.Path(), wxS("site2.html"), wxS("Two"), wxS("<p>two</p>"));
    test::WritePage(m_dir.Path(), wxS("site1.html"), wxS("One"),
                    wxS("<a id=\"word\" href=\"VDGO:MANAGEPHOTOS\">photos</a>"
                        "<a id=\"next\" href=\"/file/site2.html\">next</a>"));
    HomePage* page = Open(first);
    Toolbar* toolbar = page->GetToolbar();
    ASSERT_TRUE(toolbar);
    // The bar exists from the start when the skin has tools, but stays hidden until the site
    // browser is shown.
    EXPECT_FALSE(toolbar->IsShown());
    page->ShowSiteBrowser();
    EXPECT_TRUE(toolbar->IsShown());
    ASSERT_TRUE(WaitForPage(page, first));
    wxWebView* view = page->GetBrowser()->GetView();
    // The word is decided before the next link is followed.
    test::ClickElement(view, wxS("word"));
    test::ClickElement(view, wxS("next"));
    ASSERT_TRUE(WaitForPage(page, second));
    test::PumpEventsOnce();
    // The second page has loaded by now, so an event for the word clicked before it would have
    // arrived. The second page also shows that a dropped word does not stop the links after it.
    EXPECT_TRUE(m_words.empty());

    // The order matters: the view stands on the second page, so back leads to the first, and only
    // then is there a page to go forward to.
    const std::pair<int, wxString> steps[] = {{HomePage::ID_BACK, first}, {HomePage::ID_FORWARD, second}};
    for (const auto& step : steps) {
        wxWindow* tool = toolbar->FindWindow(step.first);
        ASSERT_TRUE(tool) << step.first;
        // The click is made by hand and sent to the tool's own handler. As a command event it
        // travels up the parents, as a real one would.
        wxCommandEvent click(wxEVT_BUTTON, step.first);
        click.SetEventObject(tool);
        tool->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(WaitForPage(page, step.second)) << step.first;
    }

    // A menu page hides the tools again.
    HtmlPage(wxS("share_menu.html"), wxString());
    // The page was written just above, so showing it brings no message about a missing file.
    page->ShowPage(6137);
    EXPECT_FALSE(toolbar->IsShown());
}

TEST_F(HomePageGui, WithoutSiteToolsTheToolBarNeverShows)
{
    HomePage* page = Open();
    // Looked up by window name, since GetToolbar() gives null when the skin has no site tools.
    wxWindow* toolbar = page->FindWindow(wxS("Toolbar"));
    ASSERT_TRUE(toolbar);
    page->ShowSiteBrowser();
    EXPECT_FALSE(toolbar->IsShown());
    // The skin names no site either, so there is no address to open.
    EXPECT_EQ(page->GetAddress(), wxString());
}

TEST_F(HomePageGui, AMissingPageIsNamedAndTheBlankPageComesBackOnReload)
{
    HomePage* page = Open();
    page->ShowPage(6135);
    const wxString missing = m_dir.File(wxS("html")) + wxS("/main_menu.html");
    // The message comes during ShowPage itself, so no events are pumped before it is read.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Graphics file not found:\n") + missing);
    // Nothing follows the scheme: the view was not sent to the missing file.
    EXPECT_EQ(page->GetAddress(), wxS("file://"));

    const wxString empty = HtmlPage(wxS("Empty.html"), wxString());
    page->ShowEmptyPage();
    ASSERT_TRUE(WaitForPage(page, empty));
    page->ReloadPage();
    // The reload stays on the blank page and does not go back to the menu page asked for earlier.
    EXPECT_EQ(page->GetMode(), -1);
    EXPECT_EQ(page->GetAddress(), empty);
}

// This test needs no window: it sets the graphics folder through the configuration and asks the
// static IsProgramPage about plain addresses.
TEST(HomePageAddresses, OnlyFilesOfTheHtmlFolderAreTheProgramsPages)
{
    test::ScopedConfig config;
    config->Write(wxS("/Paths/Graphics"), wxS("/opt/zm/graphics"));
    const wxString folder = GetGraphicsFolder();
    struct Case
    {
        wxString url;
        bool program;
    };
    // Beginning with the folder's text is not enough. html/../secret.html starts inside the folder
    // and leads out of it, htmlx only shares its first letters, and the http address holds the
    // right path under the wrong scheme. Folders below html, such as html/de, do count.
    const Case cases[] = {{wxS("file://") + folder + wxS("html/main_menu.html"), true},
                          {wxS("file://") + folder + wxS("html/de/main_menu.html"), true},
                          {wxS("file://") + folder + wxS("html/../secret.html"), false},
                          {wxS("file://") + folder + wxS("htmlx/page.html"), false},
                          {wxS("file:///tmp/main_menu.html"), false},
                          {wxS("http://127.0.0.1/") + folder + wxS("html/main_menu.html"), false},
                          {wxString(), false}};
    for (const Case& c : cases)
        EXPECT_EQ(HomePage::IsProgramPage(c.url), c.program) << c.url;
}

} // namespace
