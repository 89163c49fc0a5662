// The embedded browser over the toolkit's web view: what its listener is
// told and what its answers do, on pages written by the tests and served by
// a loopback server.

#include "tests/app/RecordingLog.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/ProcessStat.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/WebBrowser.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <csignal>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <glib-object.h>
#include <unistd.h>

namespace {

using test::RecordingBrowserEvents;

// The engine's page processes this test process started.
std::vector<pid_t> OwnWebProcesses()
{
    std::vector<pid_t> found;
    // Linux keeps 15 characters of a process name, and WebKitWebProces is exactly those; the
    // parent test leaves out the page processes of other programs on the desktop.
    for (const test::ProcessStat& process : test::ListProcesses())
        if (process.parent == getpid() && process.name.rfind("WebKitWebProces", 0) == 0)
            found.push_back(process.pid);
    return found;
}

// Gives each test a frame, a folder for its pages and a listener that records what the browser
// tells. MakeBrowser puts one browser into the frame; the test then writes pages, loads them and
// pumps events until the listener or a LoadWatcher has what it waits for. Results of a load arrive
// through the event loop, so a check right after LoadUrl would come too early.
class WebBrowserGui : public ::testing::Test
{
protected:
    WebBrowserGui()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Browser"), wxPoint(0, 0), wxSize(640, 480));
    }

    ~WebBrowserGui() override
    {
        // Destroy puts the deletion off to the event loop, so one pump is needed for the frame and
        // its browser to go while the listener they report to still lives.
        m_frame->Destroy();
        test::PumpEventsOnce();
    }

    WebBrowser* MakeBrowser(BrowserEvents* listener)
    {
        // The frame owns the browser as its child window, so no test deletes it; listener may be
        // null and otherwise must outlive the browser.
        auto* browser = new WebBrowser(m_frame, 6139, listener);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(browser, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        test::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
        return browser;
    }

    wxString Page(const wxString& name, const wxString& title, const wxString& body)
    {
        return test::WritePage(m_dir.Path(), name, title, body);
    }

    test::ActiveEventLoop m_loop;
    test::TempDir m_dir;
    // Takes the addresses meant for the desktop's browser into links, where the new-window test
    // counts them.
    test::RecordingUserInterface m_ui;
    wxFrame* m_frame;
    RecordingBrowserEvents m_events;
};

TEST_F(WebBrowserGui, FillsItsControlWithTheViewNamedPanel)
{
    WebBrowser* browser = MakeBrowser(&m_events);
    ASSERT_TRUE(browser->GetView());
    EXPECT_EQ(browser->GetName(), wxS("control"));
    EXPECT_EQ(browser->GetView()->GetName(), wxS("panel"));
    EXPECT_EQ(browser->GetView()->GetId(), 6139);
    m_frame->SetSize(wxSize(500, 400));
    test::PumpUntil([&] { return browser->GetView()->GetSize() == browser->GetClientSize(); });
    EXPECT_EQ(browser->GetView()->GetSize(), browser->GetClientSize());
    EXPECT_GT(browser->GetClientSize().x, 400);
}

TEST_F(WebBrowserGui, ListenerHearsOfTheNavigationTheLoadedPageAndItsTitle)
{
    const wxString url = Page(wxS("a.html"), wxS("Page A"), wxS("<p>A</p>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_events.titles.empty(); }, test::PAGE_TIMEOUT_MS));
    EXPECT_EQ(m_events.navigations, std::vector<wxString>{url});
    EXPECT_EQ(m_events.titles.back(), wxS("Page A"));
    test::SaveScreenshot(m_frame, wxS("web_browser_page.png"));
}

TEST_F(WebBrowserGui, AnEmptyAddressShowsTheBlankPageUntold)
{
    WebBrowser* browser = MakeBrowser(&m_events);
    // The listener is not told of the blank page, so only the view's own event can show that it
    // came up.
    test::LoadWatcher pages(browser->GetView());
    browser->LoadUrl(wxString());
    ASSERT_TRUE(pages.WaitFor(wxS("about:blank")));
    // A page loaded afterwards shows the blank one was all that came before.
    const wxString url = Page(wxS("a.html"), wxS("A"), wxString());
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    EXPECT_EQ(m_events.navigations, std::vector<wxString>{url});
    EXPECT_EQ(m_events.completed, std::vector<wxString>{url});
}

// Each page that comes up is logged, for the log file, without its query;
// the blank page is not.
TEST_F(WebBrowserGui, EachLoadedPageIsLoggedWithoutItsQuery)
{
    test::RecordingLog log;
    WebBrowser* browser = MakeBrowser(&m_events);
    test::LoadWatcher pages(browser->GetView());
    browser->LoadUrl(wxString());
    ASSERT_TRUE(pages.WaitFor(wxS("about:blank")));
    const wxString page = Page(wxS("a.html"), wxS("A"), wxString());
    // The listener is still given the whole address with its query; only the log line stops before
    // the question mark.
    const wxString url = page + wxS("?code=secret");
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    // Joining the matching records makes one comparison enough: a second line, for the blank page
    // or a repeat, would make the text differ.
    wxString loaded;
    for (const test::RecordingLog::Record& record : log.records)
        if (record.text.StartsWith(wxS("Page loaded: ")))
            loaded += record.text + wxS("\n");
    EXPECT_EQ(loaded, wxS("Page loaded: ") + page + wxS("\n"));
}

TEST_F(WebBrowserGui, ARefusedNavigationKeepsThePageInEveryFrame)
{
    m_events.allowNavigation = [](const wxString& url) { return !url.Upper().StartsWith(wxS("VDGO:")); };
    const wxString next = Page(wxS("next.html"), wxS("Next"), wxString());
    const wxString url = Page(wxS("links.html"), wxS("Links"),
                              wxS("<iframe name=\"inner\"></iframe>"
                                  "<a id=\"top\" href=\"VDGO:CLOSE\">close</a>"
                                  "<a id=\"inner\" href=\"vdgo:close\" target=\"inner\">close inside</a>"
                                  "<a id=\"next\" href=\"next.html\">next</a>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    wxWebView* view = browser->GetView();
    for (const char* id : {"top", "inner"}) {
        // A refused navigation does not complete, so the growth of this list is the sign that the
        // click has been dealt with.
        const size_t before = m_events.navigations.size();
        test::ClickElement(view, id);
        ASSERT_TRUE(test::PumpUntil([&] { return m_events.navigations.size() > before; }, test::PAGE_TIMEOUT_MS))
            << id;
        // The engine writes the scheme in lower case.
        EXPECT_EQ(m_events.navigations.back().Upper(), wxS("VDGO:CLOSE")) << id;
    }
    // The link can be followed only if the page is still there after both refusals, and the
    // completed list shows that nothing else loaded in between.
    test::ClickElement(view, wxS("next"));
    ASSERT_TRUE(m_events.WaitForComplete(next));
    EXPECT_EQ(m_events.completed, (std::vector<wxString>{url, next}));
}

TEST_F(WebBrowserGui, WithoutAListenerEveryNavigationGoesAhead)
{
    const wxString next = Page(wxS("next.html"), wxS("Next"), wxString());
    const wxString url = Page(wxS("a.html"), wxS("A"), wxS("<a id=\"next\" href=\"next.html\">next</a>"));
    WebBrowser* browser = MakeBrowser(nullptr);
    test::LoadWatcher pages(browser->GetView());
    browser->LoadUrl(url);
    ASSERT_TRUE(pages.WaitFor(url));
    test::ClickElement(browser->GetView(), wxS("next"));
    EXPECT_TRUE(pages.WaitFor(next));
}

TEST_F(WebBrowserGui, BackAndForwardWalkTheHistory)
{
    const wxString first = Page(wxS("first.html"), wxS("First"), wxString());
    const wxString second = Page(wxS("second.html"), wxS("Second"), wxString());
    WebBrowser* browser = MakeBrowser(&m_events);
    EXPECT_FALSE(browser->GoBack());
    EXPECT_FALSE(browser->GoForward());
    browser->LoadUrl(first);
    ASSERT_TRUE(m_events.WaitForComplete(first));
    browser->LoadUrl(second);
    ASSERT_TRUE(m_events.WaitForComplete(second));
    EXPECT_TRUE(browser->GoBack());
    // The first completion came from LoadUrl, so waiting for one would return at once; the second
    // is the one that GoBack brings.
    EXPECT_TRUE(m_events.WaitForComplete(first, 2));
    EXPECT_TRUE(browser->GoForward());
    EXPECT_TRUE(m_events.WaitForComplete(second, 2));
    EXPECT_TRUE(browser->Stop());
}

TEST_F(WebBrowserGui, AnAllowedNewWindowOpensInTheDesktopsBrowserForWebAddressesOnly)
{
    test::LoopbackServer server(m_dir.Path());
    ASSERT_TRUE(server.IsRunning());
    const wxString remote = server.Url("/file/remote.html");
    Page(wxS("remote.html"), wxS("Remote"), wxString());
    // The first link carries the server's web address, while the relative one resolves to a file:
    // address beside the page.
    const wxString url =
        Page(wxS("new.html"), wxS("New"),
             wxS("<a id=\"web\" href=\"") + remote + wxS("\" target=\"_blank\">web</a>") +
                 wxS("<a id=\"local\" href=\"remote.html\" target=\"_blank\">local</a>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));

    struct Case
    {
        const char* id;
        bool allow;
        size_t links;
    };
    // links is the running total, not the number per click: 0 after the refusal, 1 once the web
    // link is allowed, and still 1 after the local link, which is allowed but is no web address.
    const Case cases[] = {{"web", false, 0}, {"web", true, 1}, {"local", true, 1}};
    size_t asked = 0;
    for (const Case& c : cases) {
        m_events.allowNewWindow = c.allow;
        test::ClickElement(browser->GetView(), c.id);
        ASSERT_TRUE(test::PumpUntil([&] { return m_events.newWindows.size() > asked; }, test::PAGE_TIMEOUT_MS))
            << c.id;
        ++asked;
        // The listener is asked with an empty address, so it can decide on new windows in general
        // but not by their target.
        EXPECT_EQ(m_events.newWindows.back(), wxString()) << c.id;
        EXPECT_EQ(m_ui.links.size(), c.links) << c.id << " " << c.allow;
    }
    EXPECT_EQ(m_ui.links, std::vector<wxString>{remote});
    // The page itself stays.
    EXPECT_EQ(browser->GetView()->GetCurrentURL(), url);
}

TEST_F(WebBrowserGui, TheLinkUnderTheMouseIsTheStatusText)
{
    const wxString target = Page(wxS("target.html"), wxS("Target"), wxString());
    const wxString url = Page(wxS("hover.html"), wxS("Hover"),
                              wxS("<a href=\"target.html\" style=\"position:absolute;left:0;top:0;"
                                  "width:200px;height:150px;display:block;background:#ccc\">link</a>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    ASSERT_TRUE(test::RepaintOnScreen(m_frame));
    wxUIActionSimulator mouse;
    // Starts outside the link, which covers 0 to 200 by 0 to 150, so that the move to 60, 60
    // counts as entering it wherever the pointer was before.
    mouse.MouseMove(browser->ClientToScreen(wxPoint(400, 300)));
    mouse.MouseMove(browser->ClientToScreen(wxPoint(60, 60)));
    ASSERT_TRUE(test::PumpUntil([&] { return RecordingBrowserEvents::Contains(m_events.statusTexts, target); },
                                test::PAGE_TIMEOUT_MS));
    mouse.MouseMove(browser->ClientToScreen(wxPoint(400, 300)));
    ASSERT_TRUE(test::PumpUntil([&] { return m_events.statusTexts.back().empty(); }, test::PAGE_TIMEOUT_MS));
}

TEST_F(WebBrowserGui, APageWhoseProcessDiedIsShownAgain)
{
    const wxString url = Page(wxS("home.html"), wxS("Home"), wxS("<p>home</p>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    const std::vector<pid_t> processes = OwnWebProcesses();
    ASSERT_FALSE(processes.empty());
    for (pid_t pid : processes)
        kill(pid, SIGKILL);
    // Nobody calls LoadUrl again, so the second completion can only come from the browser
    // reloading the page by itself.
    EXPECT_TRUE(m_events.WaitForComplete(url, 2));
}

TEST_F(WebBrowserGui, AFailedPageOfOursIsLoadedOnceMoreAndAMissingOneNot)
{
    const wxString url = Page(wxS("home.html"), wxS("Home"), wxS("<p>home</p>"));
    const wxString other = Page(wxS("other.html"), wxS("Other"), wxString());
    const wxString missing = wxFileName::FileNameToURL(wxFileName(m_dir.Path(), wxS("missing.html")));
    WebBrowser* browser = MakeBrowser(&m_events);
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    // Hands the view a made-up error event directly, which runs the handlers at once inside the
    // call and needs no page that really fails.
    auto fail = [&](const wxString& page) {
        wxWebViewEvent failed(wxEVT_WEBVIEW_ERROR, browser->GetView()->GetId(), page, wxString());
        failed.SetEventObject(browser->GetView());
        browser->GetView()->HandleWindowEvent(failed);
    };
    fail(url);
    ASSERT_TRUE(m_events.WaitForComplete(url, 2));
    // Loaded again, a page that fails later is given its second chance anew;
    // a second failure before it loaded is not retried.
    fail(url);
    // No events are pumped between the two calls, so this failure arrives while the reload is
    // still under way and must not start another.
    fail(url);
    ASSERT_TRUE(m_events.WaitForComplete(url, 3));
    fail(missing);
    // Loading another page to its end gives a retry of the missing page time to show up in the
    // navigations, if there were one.
    browser->LoadUrl(other);
    ASSERT_TRUE(m_events.WaitForComplete(other));
    // One from LoadUrl, one from the first failure and one from the pair of failures: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(std::count(m_events.navigations.begin(), m_events.navigations.end(), url), 3);
    EXPECT_FALSE(RecordingBrowserEvents::Contains(m_events.navigations, missing));
}

} // namespace

namespace {

bool AllowsFileAccessFromFileUrls(WebBrowser* browser)
{
    using GetSettings = GObject* (*)(GObject*);
    // Looked up by name among the libraries already loaded, so the test needs no WebKit header;
    // the static keeps the answer for later calls.
    static const auto getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    // Stays FALSE when the function is not found, which the one check that expects true would then
    // report.
    gboolean allowed = FALSE;
    if (getSettings)
        g_object_get(getSettings(static_cast<GObject*>(browser->GetView()->GetNativeBackend())),
                     "allow-file-access-from-file-urls", &allowed, nullptr);
    return allowed;
}

} // namespace

TEST_F(WebBrowserGui, EveryBrowserSharesOneWebProcessAndKeepsItsOwnSettings)
{
    // The home page, a dialog over it and a map: three windows, three views.
    WebBrowser* first = MakeBrowser(&m_events);
    std::vector<wxFrame*> frames;
    // Sized once at the start: the browsers are given pointers to these elements, and growing the
    // vector would move them.
    std::vector<RecordingBrowserEvents> listeners(2);
    std::vector<WebBrowser*> browsers{first};
    for (RecordingBrowserEvents& listener : listeners) {
        frames.push_back(new wxFrame(nullptr, wxID_ANY, wxS("Other"), wxPoint(40, 40), wxSize(320, 240)));
        browsers.push_back(new WebBrowser(frames.back(), wxID_ANY, &listener));
        frames.back()->Show();
    }
    // Only the third browser gets the permission; were the settings shared by the views, the
    // checks on the other two would fail.
    browsers[2]->AllowFileAccessFromFileUrls();
    std::vector<wxString> pages;
    for (size_t i = 0; i < browsers.size(); ++i) {
        pages.push_back(Page(wxString::Format(wxS("p%zu.html"), i), wxString::Format(wxS("Page %zu"), i), wxS("<p>x</p>")));
        browsers[i]->LoadUrl(pages.back());
    }
    ASSERT_TRUE(m_events.WaitForComplete(pages[0]));
    ASSERT_TRUE(listeners[0].WaitForComplete(pages[1]));
    ASSERT_TRUE(listeners[1].WaitForComplete(pages[2]));
    EXPECT_EQ(OwnWebProcesses().size(), 1u);
    EXPECT_EQ(listeners[0].completed, std::vector<wxString>{pages[1]}) << "each view tells its own listener";
    EXPECT_FALSE(AllowsFileAccessFromFileUrls(first));
    EXPECT_FALSE(AllowsFileAccessFromFileUrls(browsers[1]));
    EXPECT_TRUE(AllowsFileAccessFromFileUrls(browsers[2]));

    // The first view gone, a new one joins the views still alive.
    m_frame->Destroy();
    // The fixture's pointer is given the new frame, so its destructor destroys this one and not
    // the frame already gone.
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Browser"), wxPoint(0, 0), wxSize(640, 480));
    // Emptied because pages[0] is already in the completed list, and the wait below would
    // otherwise return before anything loaded.
    m_events = RecordingBrowserEvents();
    WebBrowser* later = MakeBrowser(&m_events);
    later->LoadUrl(pages[0]);
    ASSERT_TRUE(m_events.WaitForComplete(pages[0]));
    EXPECT_EQ(OwnWebProcesses().size(), 1u);
    // These frames are not the fixture's; they are destroyed and pumped away here while the
    // listeners they report to are still in scope.
    for (wxFrame* frame : frames)
        frame->Destroy();
    test::PumpEventsOnce();
}

namespace {

// The id of the element that has the page's focus; empty for none.
wxString ActiveElementId(wxWebView* view)
{
    wxString id;
    // RunScript waits for the script's result. With nothing focused the active element is the
    // body, which has no id on these pages, so the answer is empty.
    view->RunScript(wxS("document.activeElement ? document.activeElement.id : ''"), &id);
    return id;
}

} // namespace

// Tab and Shift+Tab walk the page's links as in any browser, with a control
// beside the page the keyboard could leave for, and Return follows the
// focused link.
TEST_F(WebBrowserGui, TabWalksThePagesLinksAndReturnFollowsOne)
{
    const wxString next = Page(wxS("next.html"), wxS("Next"), wxString());
    const wxString url = Page(wxS("links.html"), wxS("Links"),
                              wxS("<a id=\"one\" href=\"next.html\">one</a> <a id=\"two\" href=\"next.html\">two</a> "
                                  "<a id=\"three\" href=\"next.html\">three</a>"));
    WebBrowser* browser = MakeBrowser(&m_events);
    auto* beside = new wxButton(m_frame, wxID_ANY, wxS("Beside"));
    // MakeBrowser has already set this sizer; the button joins it with proportion 0 and gives the
    // toolkit somewhere else to move the focus.
    m_frame->GetSizer()->Add(beside);
    m_frame->Layout();
    browser->LoadUrl(url);
    ASSERT_TRUE(m_events.WaitForComplete(url));
    wxWebView* view = browser->GetView();
    m_frame->Raise();
    browser->FocusPage();
    ASSERT_TRUE(test::PumpUntil([view] { return wxWindow::FindFocus() == view; }));
    ASSERT_TRUE(test::RepaintOnScreen(m_frame));

    wxUIActionSimulator keys;
    struct Step
    {
        int modifiers;
        const char* focused;
    };
    // Three Tabs go from one to three, and Shift+Tab goes back from three to two, so Return below
    // acts on two.
    for (const Step& step : {Step{wxMOD_NONE, "one"}, Step{wxMOD_NONE, "two"}, Step{wxMOD_NONE, "three"},
                             Step{wxMOD_SHIFT, "two"}}) {
        keys.Char(WXK_TAB, step.modifiers);
        EXPECT_TRUE(test::PumpUntil([&] { return ActiveElementId(view) == step.focused; }, 5000))
            << step.focused << ": the page's focus is on '" << ActiveElementId(view) << "'";
        // The button must not have taken the focus; the id alone would not show it, as a page can
        // keep its active element.
        EXPECT_EQ(wxWindow::FindFocus(), view) << step.focused;
    }
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(m_events.WaitForComplete(next));
}
