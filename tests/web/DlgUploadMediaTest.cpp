// The upload window over a stub web node: the album choice, the options'
// states, what "Upload" queues and posts, the new album, the sign-in, one
// window at a time, the close notices (Escape as Cancel) and a language
// change.

#include "tests/web/UploadDialogFixture.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

namespace {

using test::StubSite;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DlgUploadMediaGui : public test::UploadDialogFixture
{
};

TEST_F(DlgUploadMediaGui, AlbumChoiceIsSortedOnceAndTheOptionsEnableTheirFields)
{
    // Album "b" exists for photos and for videos. The choice merges both lists, drops the repeat
    // and sorts, so b, a and b become a, b.
    m_site->photoAlbums = {wxS("b"), wxS("a")};
    m_site->videoAlbums = {wxS("b")};
    auto items = MakeList(2);
    DlgUploadMedia* dialog = Open(items.get());
    ASSERT_TRUE(dialog->IsSignedIn());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_EQ(dialog->GetName(), wxS("Upload Media"));
    EXPECT_EQ(dialog->GetId(), DlgUploadMedia::ID_WINDOW);
    EXPECT_EQ(dialog->GetSize(), wxSize(640, 505));

    wxChoice* choice = dialog->GetAlbumChoice();
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), wxS("a"));
    EXPECT_EQ(choice->GetString(1), wxS("b"));
    // The first album is already selected while the field is still disabled, so switching to
    // "Existing Album" gives a usable choice without another click.
    EXPECT_EQ(choice->GetStringSelection(), wxS("a"));
    EXPECT_EQ(choice->GetName(), wxS("choice"));
    EXPECT_EQ(dialog->GetNewAlbumField()->GetName(), wxS("text"));
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    // "No Album" is the option the window starts with, which is why both fields above are
    // disabled.
    EXPECT_TRUE(dialog->GetNoAlbumOption()->GetValue());
    EXPECT_TRUE(dialog->GetNewAlbumOption()->GetRadioButton()->IsEnabled());

    // What the window shows.
    auto* logo = dynamic_cast<wxStaticBitmap*>(dialog->FindWindow(wxS("logo")));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBitmap().GetWidth(), 48);
    std::vector<wxString> texts;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxTrnspStaticText*>(child))
            texts.push_back(text->GetShownLabel());
    // Looks for each text among those shown and does not compare the whole list, so further labels
    // or another order do not fail the test.
    for (const wxChar* expected : {wxS("Upload"), wxS("Your photos stay yours."),
                                   wxS("Select a target album for your uploaded media:"), wxS("No Album"),
                                   wxS("Existing Album"), wxS("New Album")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), wxString(expected)), texts.end()) << expected;
    EXPECT_EQ(dialog->GetUploadButton()->GetText(), wxS("Upload"));
    EXPECT_TRUE(dialog->GetUploadButton()->IsEnabled());

    // Each option enables its own field, disables the other one and moves the keyboard there, so
    // that the user can pick or type at once.
    Choose(dialog, dialog->GetExistingAlbumOption());
    EXPECT_TRUE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), choice);

    Choose(dialog, dialog->GetNewAlbumOption());
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_TRUE(dialog->GetNewAlbumField()->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), dialog->GetNewAlbumField());

    // Going back to "No Album" has to disable the field that the previous option enabled.
    Choose(dialog, dialog->GetNoAlbumOption());
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    delete dialog;
}

TEST_F(DlgUploadMediaGui, WithoutAlbumsUploadQueuesCopiesWithoutAlbumAndTellsTheParentTwice)
{
    // The stub now reports no album support. All three options are then disabled and the choice is
    // empty, yet "Upload" must still work.
    m_site->albums = false;
    auto items = MakeList(2);
    DlgUploadMedia* dialog = Open(items.get());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_FALSE(dialog->GetNoAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetExistingAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_EQ(dialog->GetAlbumChoice()->GetCount(), 0u);

    Click(dialog, wxID_OK);
    // The empty names are the target albums of the two uploaded copies.
    EXPECT_EQ(UploadedAlbums(2), (std::vector<wxString>{wxString(), wxString()}));
    // One transfer serves both items; it is not started once per item.
    EXPECT_EQ(m_transfers, 1);
    EXPECT_EQ(m_windowsOpened, 1);
    // The notices arrive through the event loop, so they have to be pumped before they can be
    // counted.
    PumpNotices(2);
    ASSERT_EQ(m_notices.size(), 2u);
    // The parent can tell the two apart: count 1 with the node means that items were queued, count
    // 0 with a null node that the window closed.
    EXPECT_EQ(m_notices[0].count, 1);
    EXPECT_EQ(m_notices[0].node, m_site);
    EXPECT_EQ(m_notices[1].count, 0);
    EXPECT_EQ(m_notices[1].node, nullptr);
    EXPECT_FALSE(Exists(dialog)) << "the window closed after queueing";
    // The view's own items keep their album.
    for (int i = 0; i < items->GetCount(); ++i)
        EXPECT_TRUE(items->GetItem(i)->GetTargetAlbum().empty());
}

TEST_F(DlgUploadMediaGui, ExistingAlbumGivesEveryCopyTheChosenName)
{
    struct Case
    {
        std::vector<wxString> albums;
        int chosen;
        wxString expected;
    };
    // The index counts in the sorted choice: 0 gives "a" although "b" was added first. In the
    // first case there is no album to select, and the copies go up with an empty target album
    // instead of being held back.
    const Case cases[] = {{{}, -1, wxString()}, {{wxS("b"), wxS("a")}, 0, wxS("a")}, {{wxS("b"), wxS("a")}, 1, wxS("b")}};
    for (const Case& c : cases) {
        m_uploaded.clear();
        m_site->photoAlbums = c.albums;
        auto items = MakeList(2);
        DlgUploadMedia* dialog = Open(items.get());
        ASSERT_TRUE(dialog->IsCreated());
        Choose(dialog, dialog->GetExistingAlbumOption());
        if (c.chosen >= 0)
            dialog->GetAlbumChoice()->SetSelection(c.chosen);
        // m_notices is not cleared in this loop, so the wait below is for a running total: the
        // second case starts at 2 and waits for 4.
        const size_t notices = m_notices.size();
        Click(dialog, wxID_OK);
        EXPECT_EQ(UploadedAlbums(2), (std::vector<wxString>{c.expected, c.expected})) << c.expected;
        // The transfer must be over before the next round clears m_uploaded, or a late upload
        // would be counted there.
        m_threads.StopAllThreads();
        PumpNotices(notices + 2);
    }
}

TEST_F(DlgUploadMediaGui, NewAlbumIsCreatedAndAnnouncedOnlyForANodeSignedInBefore)
{
    // The node counts as signed in before the window opens; the second half of the test turns this
    // round.
    m_site->SetReady(true);
    auto items = MakeList(1);
    DlgUploadMedia* dialog = Open(items.get());
    Choose(dialog, dialog->GetNewAlbumOption());
    // ChangeValue() sets the text without sending a text event, so the window has to read the
    // field when "Upload" is clicked.
    dialog->GetNewAlbumField()->ChangeValue(wxS("Trip"));
    Click(dialog, wxID_OK);
    // Synchronous, on the top window.
    EXPECT_EQ(m_refreshes, std::vector<wxString>{wxS("Trip")});
    EXPECT_EQ(m_site->created, std::vector<wxString>{wxS("Trip")});
    EXPECT_EQ(UploadedAlbums(1), std::vector<wxString>{wxS("Trip")});
    m_threads.StopAllThreads();
    PumpNotices(2);

    // Signed in by the window itself: the tree learns of it with the node.
    m_site->SetReady(false);
    // Only the uploads and the refresh notices are reset. The created albums, the sign-in count
    // and the close notices keep adding up over both windows.
    m_uploaded.clear();
    m_refreshes.clear();
    dialog = Open(items.get());
    // The count covers both windows of this test.
    EXPECT_EQ(m_site->logins, 2);
    Choose(dialog, dialog->GetNewAlbumOption());
    dialog->GetNewAlbumField()->ChangeValue(wxS("Trip"));
    Click(dialog, wxID_OK);
    // The album is made and used as before, but no separate notice is sent for it.
    EXPECT_TRUE(m_refreshes.empty());
    EXPECT_EQ(UploadedAlbums(1), std::vector<wxString>{wxS("Trip")});
    // Two notices from each of the two windows.
    PumpNotices(4);
}

TEST_F(DlgUploadMediaGui, AnAlbumThatCannotBeMadeStopsTheUploadAndSaysSo)
{
    struct Case
    {
        wxString name;
        bool createWorks;
    };
    // In the first case the service refuses a proper name. In the second the service would agree,
    // but the name is blank, so the refusal must come from the blank name itself. Both end in the
    // same message.
    for (const Case& c : {Case{wxS("Trip"), false}, Case{wxS("  "), true}}) {
        m_ui.messages.clear();
        m_site->createWorks = c.createWorks;
        auto items = MakeList(1);
        DlgUploadMedia* dialog = Open(items.get());
        Choose(dialog, dialog->GetNewAlbumOption());
        dialog->GetNewAlbumField()->ChangeValue(c.name);
        Click(dialog, wxID_OK);
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.name;
        EXPECT_NE(m_ui.messages[0].text.Find(wxS("could not be created")), wxNOT_FOUND);
        // A few rounds of events give a wrongly posted close or a started transfer the chance to
        // show up before the checks.
        for (int i = 0; i < 3; ++i)
            test::PumpEventsOnce();
        EXPECT_EQ(m_transfers, 0);
        EXPECT_EQ(m_site->GetFirstQueuedItem(), nullptr);
        EXPECT_TRUE(Exists(dialog)) << "the window stays for another choice";
        EXPECT_TRUE(m_notices.empty());
        // Nothing closed the window, and a second one is refused while it is open, so the next
        // round could not open its own.
        delete dialog;
    }
}

TEST_F(DlgUploadMediaGui, FailedSignInMakesNoWindowAndASecondWindowIsRefused)
{
    m_site->loginWorks = false;
    auto items = MakeList(1);
    // Built directly, since there will be no window to show.
    auto* failed = new DlgUploadMedia(m_parent, items.get(), m_site, wxS("logo.png"), wxS("Upload to "),
                                      wxS("Upload to "), wxString());
    EXPECT_FALSE(failed->IsSignedIn());
    EXPECT_FALSE(failed->IsCreated());
    // The object is there, but no native window was ever made for it.
    EXPECT_EQ(failed->GetHandle(), nullptr);
    delete failed;
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);

    m_site->loginWorks = true;
    DlgUploadMedia* first = Open(items.get());
    ASSERT_TRUE(first->IsCreated());
    DlgUploadMedia* second = Open(items.get());
    // Being signed in and being created are separate answers: the refused window has a working
    // sign-in and still no window.
    EXPECT_TRUE(second->IsSignedIn());
    EXPECT_FALSE(second->IsCreated()) << "one window at a time";
    // Deleting the refused dialog must not take down the one that is open, which the next check
    // confirms.
    delete second;
    EXPECT_TRUE(Exists(first));
    delete first;
}

TEST_F(DlgUploadMediaGui, EmptyListDisablesUploadAndLanguageChangeRelabels)
{
    ContentList empty;
    DlgUploadMedia* dialog = Open(&empty, wxString());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_FALSE(dialog->GetUploadButton()->IsEnabled());
    Click(dialog, wxID_OK);
    // wxWidgets deletes a destroyed top-level window in idle time, so events alone would not
    // reveal a close. With the idle rounds, the Exists() check below means something.
    for (int i = 0; i < 3; ++i) {
        test::PumpEventsOnce();
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(m_transfers, 0);
    EXPECT_TRUE(m_notices.empty());
    EXPECT_TRUE(Exists(dialog));

    // Writes a small French catalog whose msgids are the English labels of the options, then makes
    // its folder known before the catalog is loaded.
    test::TempDir catalogs;
    ASSERT_TRUE(test::WriteCatalog(catalogs.Path(), wxS("fr"), wxS("ZoltUpload"),
                                   wxS("msgid \"No Album\"\nmsgstr \"Aucun album\"\n\n"
                                       "msgid \"Existing Album\"\nmsgstr \"Album existant\"\n\n"
                                       "msgid \"New Album\"\nmsgstr \"Nouvel album\"\n")));
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.Path());
    auto* translations = new wxTranslations;
    // wxTranslations::Set() takes ownership of the object. The language has to be set before
    // AddCatalog(), which picks the file to load by it.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltUpload")));
    wxCommandEvent changed(wxEVT_LANGUAGE_CHANGED);
    // ProcessEvent() handles the event at once, so the labels can be read on the next line. The
    // window stays the same and changes its texts in place.
    dialog->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(dialog->GetNoAlbumOption()->GetLabel()->GetShownLabel(), wxS("Aucun album"));
    EXPECT_EQ(dialog->GetExistingAlbumOption()->GetLabel()->GetShownLabel(), wxS("Album existant"));
    EXPECT_EQ(dialog->GetNewAlbumOption()->GetLabel()->GetShownLabel(), wxS("Nouvel album"));
    // Deletes the French translations again, so that later tests in this process see the
    // untranslated labels.
    wxTranslations::Set(nullptr);
    delete dialog;
}

TEST_F(DlgUploadMediaGui, CloseBoxCancelAndEscapeEachTellTheParentOnce)
{
    auto items = MakeList(1);
    // Buttons without their picture take no click.
    WritePicture(wxS("dlg_btn_bottom.png"), 100, 20, *wxLIGHT_GREY);
    enum How { CLOSE_BOX, CANCEL, ESCAPE };
    for (How how : {CLOSE_BOX, CANCEL, ESCAPE}) {
        SCOPED_TRACE(how);
        // Each way of closing is counted from zero.
        m_notices.clear();
        DlgUploadMedia* dialog = Open(items.get());
        ASSERT_TRUE(dialog->IsCreated());
        if (how == CANCEL) {
            Click(dialog, wxID_CANCEL);
        } else if (how == CLOSE_BOX) {
            // Close() sends the same close event as the window's close box.
            dialog->Close();
        } else {
            // A key pressed for real, wherever the window put the keyboard.
            dialog->Raise();
            // A simulated key goes to whichever window has the system's keyboard focus, so the
            // dialog must be active before Escape is sent.
            ASSERT_TRUE(test::PumpUntil([dialog] { return dialog->IsActive(); }));
            wxUIActionSimulator().Char(WXK_ESCAPE);
        }
        PumpNotices(1);
        ASSERT_EQ(m_notices.size(), 1u);
        EXPECT_EQ(m_notices[0].count, 0);
        EXPECT_EQ(m_notices[0].node, nullptr);
        // The window has to be really gone here, also because the next round's window would
        // otherwise be refused.
        EXPECT_FALSE(Exists(dialog));
    }
    EXPECT_EQ(m_transfers, 0);
}

} // namespace
