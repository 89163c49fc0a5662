// The modal browser dialog: its callback, the words of the program's own
// pages, and the same words on a remote page served by a loopback server.
// The browser window, which reads no words at all.

#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/ReloadEventCallbackClass.h"
#include "ui/WebBrowserDialog.h"
#include "ui/WebBrowserFrame.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/intl.h>

#include <memory>

namespace {

// Runs the modal browser dialog on small pages and records what its callback hears.
// RecordingCallback keeps addresses and titles in order, refuses addresses that begin with VDGO:
// in either case, and answers a loaded page with keepOpen, where false ends the dialog. ShowModal
// blocks, so a RepeatUntil timer made beforehand does the clicking from inside the modal loop, one
// step at a time, and a ModalGuard ends a run that hangs. The last two tests run no modal loop:
// one reads the defaults of a dialog made by class name, the other drives the browser frame.
class RecordingCallback : public ReloadEventCallbackClass
{
public:
    bool OnBeforeNavigate(const wxString& url) override
    {
        navigations.push_back(url);
        return !url.Upper().StartsWith(wxS("VDGO:"));
    }
    bool OnNavigated(const wxString& url) override
    {
        loaded.push_back(url);
        return keepOpen;
    }
    void OnTitleChange(const wxString& title, const wxString& url) override
    {
        titles.push_back(title);
        titleUrls.push_back(url);
    }

    WebBrowserDialog* Owner() const { return m_ownerDialog; }

    bool keepOpen = true;
    std::vector<wxString> navigations;
    std::vector<wxString> loaded;
    std::vector<wxString> titles;
    std::vector<wxString> titleUrls;
};

class WebBrowserDialogGui : public ::testing::Test
{
protected:
    std::unique_ptr<WebBrowserDialog> MakeDialog()
    {
        return std::make_unique<WebBrowserDialog>(nullptr, WebBrowserDialog::ID_DIALOG, wxS("Test"),
                                                  wxDefaultPosition, wxSize(500, 400),
                                                  WebBrowserDialog::DEFAULT_STYLE);
    }

    wxString Page(const wxString& name, const wxString& body)
    {
        return test::WritePage(m_dir.Path(), name, name, body);
    }

    test::ActiveEventLoop m_loop;
    test::ScopedConfig m_config;
    test::TempDir m_dir;
};

TEST_F(WebBrowserDialogGui, ACallbackThatAnswersFalseForALoadedPageEndsItWith5100)
{
    const wxString url = Page(wxS("signin.html"), wxS("<p>Sign in</p>"));
    auto dialog = MakeDialog();
    RecordingCallback callback;
    callback.keepOpen = false;
    callback.SetOwnerDialog(dialog.get());
    // Set before LoadUrl, so that the callback also hears of the first navigation.
    dialog->m_callback = &callback;
    ASSERT_TRUE(dialog->LoadUrl(url));
    // Should the dialog stay open, the guard ends it with -1, and the check for 5100 fails instead
    // of the run hanging.
    test::ModalGuard guard(dialog.get());
    EXPECT_EQ(dialog->ShowModal(), 5100);
    EXPECT_EQ(callback.loaded, std::vector<wxString>{url});
    EXPECT_EQ(callback.navigations, std::vector<wxString>{url});
    EXPECT_EQ(callback.Owner(), dialog.get());
    // The title can arrive after the loaded page has already ended the dialog, so events are
    // pumped for it here.
    EXPECT_TRUE(test::PumpUntil([&] { return !callback.titles.empty(); }, test::PAGE_TIMEOUT_MS));
    EXPECT_EQ(callback.titles.back(), wxS("signin.html"));
    // With the address of the page that shows it.
    EXPECT_EQ(callback.titleUrls.back(), url);
}

TEST_F(WebBrowserDialogGui, TheCloseWordOfARemotePageGoesToTheCallbackAndClosesNothing)
{
    test::LoopbackServer server(m_dir.Path());
    ASSERT_TRUE(server.IsRunning());
    Page(wxS("remote.html"), wxS("<a id=\"close\" href=\"VDGO:CLOSE\">close</a>"));
    const wxString url = server.Url("/file/remote.html");
    auto dialog = MakeDialog();
    RecordingCallback callback;
    dialog->m_callback = &callback;
    dialog->LoadUrl(url);
    WebBrowserDialog* shown = dialog.get();
    int step = 0;
    test::RepeatUntil script([&] {
        // Step 0 waits for the page and clicks once; step 1 waits for the second navigation, the
        // page itself being the first. Raising step keeps the timer, which fires every 20 ms, from
        // clicking again.
        if (step == 0 && callback.loaded.size() == 1) {
            test::ClickElement(shown->GetBrowser()->GetView(), wxS("close"));
            step = 1;
        } else if (step == 1 && callback.navigations.size() == 2) {
            // Still open: the test ends it.
            shown->EndModal(5101);
            return true;
        }
        return false;
    });
    test::ModalGuard guard(dialog.get());
    // 5101 comes only from the script; 5100 would mean the word had closed the dialog by itself.
    EXPECT_EQ(dialog->ShowModal(), 5101);
    ASSERT_EQ(callback.navigations.size(), 2u);
    EXPECT_EQ(callback.navigations[0], url);
    // The engine writes the scheme in lower case.
    EXPECT_EQ(callback.navigations[1].Upper(), wxS("VDGO:CLOSE"));
}

TEST_F(WebBrowserDialogGui, TheProgramsOwnPagesCloseItAndSwitchTheTutorial)
{
    // The links aim at the iframe, so the words are asked for there and the page with the links
    // stays in place for the next click.
    const wxString url =
        Page(wxS("words.html"), wxS("<iframe name=\"command\"></iframe>"
                                    "<a id=\"off\" href=\"VDGO:TUTORIALDONTSHOW\" target=\"command\">off</a>"
                                    "<a id=\"on\" href=\"vdgo:tutorialshow\" target=\"command\">on</a>"
                                    "<a id=\"close\" href=\"vdgo:close\" target=\"command\">close</a>"));
    for (bool withCallback : {false, true}) {
        // With an empty configuration the read of /ShowTutorial fails until a word has written it,
        // which is the signal step 1 waits for.
        m_config->DeleteAll();
        auto dialog = MakeDialog();
        RecordingCallback callback;
        if (withCallback)
            dialog->m_callback = &callback;
        // Watches the view itself, because the first pass has no callback that could tell of the
        // loaded page.
        test::LoadWatcher pages(dialog->GetBrowser()->GetView());
        dialog->LoadUrl(url);
        WebBrowserDialog* shown = dialog.get();
        wxString written[2];
        int step = 0;
        test::RepeatUntil script([&] {
            wxConfigBase* config = wxConfigBase::Get();
            if (step == 0 && pages.HasLoaded(url)) {
                test::ClickElement(shown->GetBrowser()->GetView(), wxS("off"));
                step = 1;
            } else if (step == 1 && config->Read(wxS("/ShowTutorial"), &written[0])) {
                test::ClickElement(shown->GetBrowser()->GetView(), wxS("on"));
                step = 2;
            } else if (step == 2 && config->Read(wxS("/ShowTutorial"), &written[1]) && written[1] == wxS("yes")) {
                // The entry already holds no from step 1, so a successful read is not enough; only
                // yes shows that the second word has been carried out.
                test::ClickElement(shown->GetBrowser()->GetView(), wxS("close"));
                return true;
            }
            return false;
        });
        test::ModalGuard guard(dialog.get());
        EXPECT_EQ(dialog->ShowModal(), 5100) << withCallback;
        EXPECT_EQ(written[0], wxS("no")) << withCallback;
        EXPECT_EQ(written[1], wxS("yes")) << withCallback;
        if (withCallback) {
            // The tutorial words reach it; the close word does not.
            ASSERT_EQ(callback.navigations.size(), 3u);
            // Entry 0 is the page, 1 and 2 are the tutorial words; a size of 3 leaves no room for
            // the close word.
            EXPECT_EQ(callback.navigations[1].Upper(), wxS("VDGO:TUTORIALDONTSHOW"));
            EXPECT_EQ(callback.navigations[2].Upper(), wxS("VDGO:TUTORIALSHOW"));
        }
    }
}

TEST_F(WebBrowserDialogGui, MadeByClassNameItIsTheDefaultBrowserDialog)
{
    std::unique_ptr<wxObject> made(wxCreateDynamicObject(wxS("WebBrowserDialog")));
    // Both an unknown class name and a wrong type end as null here, so the assertion covers the
    // two.
    auto* dialog = dynamic_cast<WebBrowserDialog*>(made.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetId(), 10028);
    EXPECT_EQ(dialog->GetTitle(), wxS("WebBrowserDialog"));
    EXPECT_EQ(dialog->GetSize(), wxSize(1024, 640));
    EXPECT_EQ(dialog->GetName(), wxS("dialog"));
    EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ(dialog->GetBrowser()->GetId(), 6139);
    EXPECT_EQ(dialog->m_callback, nullptr);
}

TEST_F(WebBrowserDialogGui, TheBrowserWindowFollowsCommandWordsLikeAnyLink)
{
    const wxString url = Page(wxS("frame.html"), wxS("<a id=\"word\" href=\"vdgo:close\">close</a>"));
    auto* frame = new WebBrowserFrame(nullptr, wxID_ANY, wxS("Help"), wxDefaultPosition, wxSize(400, 300),
                                      wxDEFAULT_FRAME_STYLE);
    frame->Show();
    wxWebView* view = frame->GetBrowser()->GetView();
    test::LoadWatcher pages(view);
    frame->LoadUrl(url);
    ASSERT_TRUE(pages.WaitFor(url));
    // Asked directly, the frame lets the word through, whereas the dialog acts on it.
    EXPECT_TRUE(frame->OnBeforeNavigate(wxS("VDGO:CLOSE")));
    wxString asked;
    // Bound last, this handler runs before the view's earlier ones, and Skip hands the event on to
    // them; without it they would not see the navigation.
    view->Bind(wxEVT_WEBVIEW_NAVIGATING, [&](wxWebViewEvent& event) {
        asked = event.GetURL();
        event.Skip();
    });
    test::ClickElement(view, wxS("word"));
    EXPECT_TRUE(test::PumpUntil([&] { return !asked.empty(); }, test::PAGE_TIMEOUT_MS));
    EXPECT_EQ(asked.Upper(), wxS("VDGO:CLOSE"));
    EXPECT_TRUE(frame->IsShown());
    frame->Destroy();
    test::PumpEventsOnce();
}

} // namespace
