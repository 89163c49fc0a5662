// The frame's browser windows: the tutorial (at start, by its command and in
// a home that cannot be written), the about dialog and the test browser.

#include "app/AboutDialog.h"
#include "app/WebTest.h"
#include "app/ZoltFrame.h"
#include "core/ProgramFolders.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/VDTrnspStaticText.h"
#include "ui/WebBrowserDialog.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

using test::ZoltFrameGui;

// The first top-level window of type T, or null when none is open.
template <typename T>
T* FindTopWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window))
            return found;
    return nullptr;
}

// A file that cannot be opened gives an empty text, which then fails the caller's checks on the
// content.
wxString ReadFile(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Clicks the element of that id once the page holding it has loaded; asked
// again, it clicks again.
void ClickWhenLoaded(wxWebView* view, const wxString& id)
{
    // Does nothing while the element is missing or the page still loads, which is why callers ask
    // repeatedly. The id goes into the script as it is, so it must not hold a quote.
    view->RunScript(wxS("var e = document.getElementById('") + id +
                    wxS("'); if (e && document.readyState == 'complete') e.click(); true;"));
}

// Plays the user at the tutorial: it keeps the page's text, clicks the
// "Show this tour at start" choice when asked until that is stored, then
// "Close" until the dialog ends; the guard ends a dialog that stays.
class TutorialUser
{
public:
    explicit TutorialUser(bool untick) : m_untick(untick) {}

    // One poll of the dialog, true when the user is done. Without a modal tutorial that is the
    // value of seen: false before the dialog came, true after it ended.
    bool Step()
    {
        auto* dialog = FindTopWindow<WebBrowserDialog>();
        if (!dialog || !dialog->IsModal())
            return seen;
        wxWebView* view = dialog->GetBrowser()->GetView();
        if (!seen) {
            seen = true;
            title = dialog->GetTitle();
            size = dialog->GetSize();
            file = wxFileName::URLToFileName(view->GetCurrentURL()).GetFullPath();
            // Read at first sight, because the page's file is gone once the dialog has closed.
            page = ReadFile(file);
            m_guard = std::make_unique<test::ModalGuard>(dialog);
        }
        // A click may come before the page is ready, so the stored setting, not the click, tells
        // when to go on.
        if (m_untick && wxConfigBase::Get()->Read(wxS("/ShowTutorial"), wxString()) != wxS("no")) {
            ClickWhenLoaded(view, wxS("hide-at-start"));
            return false;
        }
        if (!m_shot) {
            m_shot = true;
            test::SaveScreenshot(dialog, wxS("tutorial.png"));
        }
        // Still answers false: only a later call, finding the dialog gone, reports the end.
        ClickWhenLoaded(view, wxS("close"));
        return false;
    }

    bool seen = false;
    // The page shown, as a file.
    wxString file;
    wxString title;
    wxSize size;
    wxString page;

private:
    bool m_untick;
    bool m_shot = false;
    std::unique_ptr<test::ModalGuard> m_guard;
};

TEST_F(ZoltFrameGui, TheTutorialShowsAtStartOverTheFrameWithItsChoiceAndGoesWithItsFile)
{
    m_config->Write(wxS("/ShowTutorial"), wxS("yes"));
    TutorialUser user(true);
    // Only once the frame is built and shown: an end request while the
    // tutorial shows then finds a whole frame to close.
    bool overTheFrame = false;
    // Set up before Open(), so that it is already polling when the tutorial comes up.
    test::RepeatUntil script([&] {
        // Looked at before Step(), which sets seen in this same call.
        if (!user.seen && FindTopWindow<WebBrowserDialog>())
            overTheFrame = m_frame && m_frame->IsShown();
        return user.Step();
    });
    Open();
    // Waits for both the appearance and the end; the absence of a dialog alone would also hold
    // before it opens.
    ASSERT_TRUE(test::PumpUntil([&] { return user.seen && !FindTopWindow<WebBrowserDialog>(); }));
    EXPECT_TRUE(overTheFrame);
    EXPECT_EQ(user.title, wxS("Tutorial"));
    EXPECT_EQ(user.size, wxSize(1100, 620));
    // The placeholder must have been replaced by the real path of the movie file.
    EXPECT_FALSE(user.page.Contains(wxS("<swf_path>")));
    EXPECT_TRUE(user.page.Contains(wxS("html/tutorial.swf?tshow=yes"))) << user.page;
    EXPECT_EQ(wxConfigBase::Get()->Read(wxS("/ShowTutorial"), wxString()), wxS("no"));
    EXPECT_EQ(wxFileName(user.file).GetFullName(), wxS("VDTUTORIAL.html"));
    // The folder that held the page must be gone too, not just the page.
    EXPECT_FALSE(wxFileName::Exists(wxFileName(user.file).GetPath()));
}

TEST_F(ZoltFrameGui, TheTutorialCommandShowsItWhateverTheChoice)
{
    // Only "yes" exactly shows it at start.
    m_config->Write(wxS("/ShowTutorial"), wxS("Yes"));
    TutorialUser atStart(false);
    test::RepeatUntil startScript([&] { return atStart.Step(); });
    Open();
    EXPECT_FALSE(atStart.seen);
    // Stopped so that only the second user acts on the tutorial opened below.
    startScript.Stop();

    TutorialUser user(false);
    test::RepeatUntil script([&] { return user.Step(); });
    wxCommandEvent command(wxEVT_MENU, ZoltFrame::ID_TUTORIAL);
    m_frame->GetEventHandler()->ProcessEvent(command);
    // Needs no pumping: the command returns only after the modal dialog has ended.
    EXPECT_TRUE(user.seen);
    // The setting reaches the page as it is stored, capital letter included.
    EXPECT_TRUE(user.page.Contains(wxS("tutorial.swf?tshow=Yes")));
    EXPECT_EQ(wxConfigBase::Get()->Read(wxS("/ShowTutorial"), wxString()), wxS("Yes"));
    EXPECT_FALSE(wxFileName::Exists(wxFileName(user.file).GetPath()));

    // The page's close ends the run with 5100.
    TutorialUser again(false);
    test::RepeatUntil againScript([&] { return again.Step(); });
    EXPECT_EQ(m_frame->ShowTutorial(), 5100);
}

// A home that cannot be written still shows the tutorial; where not even the
// temporary folder can be written, one message says why.
TEST_F(ZoltFrameGui, TheTutorialShowsInAReadOnlyHomeAndTellsWhyWhenItCannot)
{
    Open();
    {
        // Lasts for this block only, so the second half of the test runs without it.
        test::ReadOnlyFolder home(GetUserDataFolder());
        TutorialUser user(false);
        test::RepeatUntil script([&] { return user.Step(); });
        m_frame->ShowTutorial();
        EXPECT_TRUE(user.seen);
        // No choice was written in this test, so only the parameter's name is checked and not its
        // value.
        EXPECT_TRUE(user.page.Contains(wxS("tutorial.swf?tshow=")));
    }

    test::TempDir temp;
    // Declared after temp and therefore destroyed before it, while the folder still exists.
    test::ReadOnlyFolder closed(temp.Path());
    test::ScopedEnv tmp(wxS("TMPDIR"), temp.Path());
    test::RecordingUserInterface ui;
    // No user is polling here: 0 is expected without any dialog, unlike the 5100 of a page that
    // was closed.
    EXPECT_EQ(m_frame->ShowTutorial(), 0);
    EXPECT_EQ(FindTopWindow<WebBrowserDialog>(), nullptr);
    // An ASSERT, since the lines below index the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              wxString::Format(wxS("The tutorial cannot be shown: the folder %s cannot be written."), temp.Path()));
    EXPECT_EQ(ui.messages[0].caption, wxS("Tutorial"));
}

TEST_F(ZoltFrameGui, AboutShowsTheVersionAboveTheCredits)
{
    m_config->Write(wxS("/AppName"), wxS("Content Zolt"));
    Open();
    wxString title, label, name;
    bool credits = false;
    // The command blocks while the dialog is modal, so the script copies out what is checked later
    // and then ends the dialog.
    test::RepeatUntil script([&] {
        auto* dialog = FindTopWindow<AboutDialog>();
        if (!dialog || !dialog->IsModal())
            return false;
        title = dialog->GetTitle();
        label = dialog->GetVersionText()->GetShownLabel();
        name = dialog->GetVersionText()->GetName();
        // Only the end is compared, since the folder in front depends on where the program's files
        // are.
        credits = dialog->GetBrowser()->GetView()->GetCurrentURL().EndsWith(wxS("/html/credits.html"));
        test::SaveScreenshot(dialog, wxS("about.png"));
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    wxCommandEvent command(wxEVT_MENU, ZoltFrame::ID_ABOUT);
    m_frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(credits);
    EXPECT_EQ(title, wxS("About Content Zolt"));
    EXPECT_EQ(label, wxS("Product version: 1.9 (build 44)"));
    EXPECT_EQ(name, wxS("staticText"));
}

TEST_F(ZoltFrameGui, AboutWithoutCreditsShowsNoMessage)
{
    // An empty folder stands in for the graphics, so the dialog finds no credits page there.
    test::TempDir graphics;
    m_config->Write(wxS("/Paths/Graphics"), graphics.Path());
    test::RecordingUserInterface ui;
    AboutDialog dialog(nullptr, wxS("About"), wxSize(400, 500));
    dialog.Show();
    test::PumpEventsOnce();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(dialog.GetBrowser()->GetView()->GetCurrentURL().Contains(wxS("credits")));
    EXPECT_EQ(dialog.GetVersionText()->GetId(), AboutDialog::ID_VERSION_TEXT);
}

TEST_F(ZoltFrameGui, TheWebTestCommandOpensABrowserWindowTitledByItsPage)
{
    test::TempDir pages;
    // The start page is a static shared by all tests, so its value is kept to be put back.
    const wxString previous = WebTest::s_startPage;
    WebTest::s_startPage = test::WritePage(pages.Path(), wxS("start.html"), wxS("Local start"), wxString());
    Open();
    wxCommandEvent command(wxEVT_MENU, ZoltFrame::ID_WEB_TEST);
    m_frame->GetEventHandler()->ProcessEvent(command);
    // Put back before the first ASSERT, which would leave the test early and keep the local page
    // set for others.
    WebTest::s_startPage = previous;
    auto* window = FindTopWindow<WebTest>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetId(), WebTest::ID_FRAME);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->GetStatusBar());
    // The title follows the page's own and arrives only once that has loaded, hence the wait.
    EXPECT_TRUE(test::PumpUntil([&] { return window->GetTitle() == wxS("Local start"); }, test::PAGE_TIMEOUT_MS));
    window->OnStatusTextChange(wxS("file:///somewhere.html"));
    EXPECT_EQ(window->GetStatusBar()->GetStatusText(0), wxS("file:///somewhere.html"));
    // Destroy() only marks a top-level window for deletion; the events pumped next let it go
    // before the test ends.
    window->Destroy();
    test::PumpEventsOnce();
}

} // namespace
