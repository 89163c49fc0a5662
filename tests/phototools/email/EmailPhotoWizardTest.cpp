// The e-mail wizard under a display: the photo limit, the size labels and a
// language change, Send through a recording stand-in of the desktop's mail
// program with the progress shown photo by photo, a photo's name kept from
// the mail program, a refusing mail program,
// a cancelled resize and the Send after it, the single window, and the
// page states.

#include "core/AppEvents.h"
#include "phototools/email/EmailPhotosPanel.h"
#include "phototools/email/SelectSendingMethodPanel.h"
#include "tests/phototools/email/EmailWizardFixture.h"
#include "ui/ProgressDialog.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/translation.h>

namespace {

// The tests compare this text whole, line breaks included, and its 10 has to agree with the
// MaxPhotos value that the first test expects in the configuration.
const wxString TOO_MANY = wxS("Too many photos for emailing.\nMaximum allowed is 10.\nPlease remove some before "
                              "proceeding.");
const wxString NO_IMAGES = wxS("No images selected for email. Please add some images and try again.");

// An empty subclass: TEST_F takes the suite name from the class, while the configuration, the
// recorded messages, the mail program stub and the gated node come from the shared fixture.
class EmailPhotoWizardGui : public test::EmailWizardFixture
{
};

// Messages pile up in m_ui.messages across the three wizards: none with ten photos, one on opening
// with eleven, a second after Send, a third for the wizard without a list. The indexes below
// depend on that order, so a step put in between shifts them.
TEST_F(EmailPhotoWizardGui, TheLimitOfPhotosIsCheckedOnOpeningAndOnSend)
{
    auto ten = MakePhotos(11);
    // Index 10 is the last of the eleven, which leaves exactly ten, the largest number that must
    // pass without a message.
    ten->RemoveAt(10);
    EmailPhotoWizard* wizard = Open(ten.get());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(m_ui.messages.empty());
    long written = 0;
    // Read returns true only for an entry that exists, so the limit has to be stored in the
    // configuration and not merely assumed in code.
    EXPECT_TRUE(m_fileConfig->Read(wxS("/EmailPreferences/MaxPhotos"), &written));
    EXPECT_EQ(written, 10);
    // The window has to go before the next one is opened, since a second wizard is refused while
    // one exists.
    delete wizard;

    auto eleven = MakePhotos(11);
    wizard = Open(eleven.get());
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, TOO_MANY);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Email Error"));
    EXPECT_TRUE(m_ui.messages[0].style & wxICON_ERROR);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, TOO_MANY);
    // No running resize and no progress window: the limit stops Send before work on the copies
    // begins.
    EXPECT_FALSE(wizard->GetPhotosPage()->GetResize().IsRunning());
    EXPECT_EQ(wizard->GetProgress(), nullptr);
    delete wizard;

    // A wizard without a list still opens; just one more message has come by the time Send
    // returns.
    wizard = Open(nullptr);
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    ASSERT_EQ(m_ui.messages.size(), 3u);
    EXPECT_EQ(m_ui.messages[2].text, NO_IMAGES);
    EXPECT_EQ(m_ui.messages[2].caption, wxS("Email Error"));
    // Covers all three wizards. The stub creates its call file when it first runs, and a file that
    // does not exist counts as 0.
    EXPECT_EQ(m_stub.Calls(), 0);
}

TEST_F(EmailPhotoWizardGui, SizeLabelsCarryTheConfiguredSizesInEveryLanguage)
{
    auto photos = MakePhotos(1);
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    EmailPhotosPanel* page = wizard->GetPhotosPage();
    // Looks the button up anew on each use, so it sees changed labels, but it must not be called
    // once the wizard owning the page is deleted.
    const auto label = [&](int choice) { return page->GetSizeButton(choice)->GetLabel()->GetShownLabel(); };
    EXPECT_EQ(label(0), wxS("Small (faster download) (640 x 480)"));
    EXPECT_EQ(label(1), wxS("Medium (32 x 24)"));
    EXPECT_EQ(label(2), wxS("Large (1600 x 1200)"));
    EXPECT_EQ(label(3), wxS("Original size"));
    // Choice 0 starts selected, which is why tests that leave the buttons alone get copies of the
    // small size.
    EXPECT_TRUE(page->GetSizeButton(0)->GetValue());

    test::TempDir catalogs;
    // The catalog leaves out "Large" on purpose of the check below: a text without a translation
    // stays English and still carries its size.
    ASSERT_TRUE(test::WriteCatalog(catalogs.Path(), wxS("fr"), wxS("ZoltEmail"),
                                   wxS("msgid \"Small (faster download)\"\nmsgstr \"Petite\"\n\n"
                                       "msgid \"Medium\"\nmsgstr \"Moyenne\"\n\n"
                                       "msgid \"Original size\"\nmsgstr \"Taille d'origine\"\n")));
    // The lookup path has to be registered before AddCatalog, which searches the registered
    // places.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.Path());
    auto* translations = new wxTranslations;
    // Set takes ownership of the object, so the test never deletes it itself.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltEmail")));
    wxCommandEvent changed(wxEVT_LANGUAGE_CHANGED);
    // ProcessEvent runs the handlers before it returns, so the labels can be read at once without
    // pumping events.
    wizard->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(label(0), wxS("Petite (640 x 480)"));
    EXPECT_EQ(label(1), wxS("Moyenne (32 x 24)"));
    EXPECT_EQ(label(2), wxS("Large (1600 x 1200)"));
    // Deletes the French translations, so the wizard opened next has English labels again.
    wxTranslations::Set(nullptr);
    delete wizard;

    // With the height gone and the width untouched, the label drops the whole size instead of
    // showing half of it.
    m_fileConfig->DeleteEntry(wxS("/PictureScaling/SmallHeight"));
    wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetPhotosPage()->GetSizeButton(0)->GetLabel()->GetShownLabel(),
              wxS("Small (faster download)"));
}

TEST_F(EmailPhotoWizardGui, SendShowsEachPhotoAndHandsTheCopiesToTheMailProgram)
{
    auto photos = MakePhotos(3, wxSize(800, 600));
    // Photo 1 loads freely, photos 2 and 3 wait at the gate, so each progress text stays long
    // enough to be seen. The list is filled before Send because the loading thread reads it
    // without a lock.
    m_gated.heldPaths = {photos->GetItem(1)->GetPath(), photos->GetItem(2)->GetPath()};
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    ASSERT_NE(wizard->GetProgress(), nullptr);
    EXPECT_EQ(wizard->GetProgress()->GetTitle(), wxS("Please wait..."));
    // Expected as soon as Click returns; the later texts need the event loop to run, hence
    // PumpUntil.
    EXPECT_EQ(ProgressText(wizard), wxS("Resizing picture (1/3)..."));
    ASSERT_TRUE(test::PumpUntil([&] { return ProgressText(wizard) == wxS("Resizing picture (2/3)..."); }, 60000))
        << ProgressText(wizard);
    // The 1 is the place in heldPaths counted from 1, not the photo's number, which is 2.
    EXPECT_EQ(m_gated.entered.load(), 1);
    // Opens the gate for k = 0 only: photo 3 has k = 1 and keeps waiting while released is at most
    // 1.
    m_gated.released = 1;
    ASSERT_TRUE(test::PumpUntil([&] { return ProgressText(wizard) == wxS("Resizing picture (3/3)..."); }, 60000))
        << ProgressText(wizard);
    m_gated.released = 2;
    // The wizard closes itself after sending, so its pointer is not used from here on; the checks
    // read the recorded calls and the files.
    ASSERT_TRUE(WaitClosed()) << "the wizard closes";

    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(m_stub.Calls(), 1);
    const wxArrayString arguments = m_stub.Arguments();
    // Two arguments for each of the three photos: pair i has its option at 2 * i and its path at 2
    // * i + 1, so the last path is argument 5.
    ASSERT_EQ(arguments.size(), 6u);
    wxString folder;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(arguments[2 * i], wxS("--attach"));
        const wxString copy = arguments[2 * i + 1];
        EXPECT_EQ(test::ImageShape(copy), wxS("JPEG 640x480")) << copy;
        EXPECT_EQ(test::ExifListing(copy), wxString());
        // The first copy sets the folder that the other two must share.
        if (i == 0)
            folder = wxFileName(copy).GetPath();
        EXPECT_EQ(wxFileName(copy).GetPath(), folder);
    }
    // The copies stay for the mail program, which reads them later.
    EXPECT_TRUE(wxDirExists(folder));
}

// The mail program builds its compose fields from the attachments' paths
// without quoting them: a photo's name must never get there.
TEST_F(EmailPhotoWizardGui, APhotosNameNeverReachesTheMailProgram)
{
    // MakeExifJpeg quotes the path for the shell, so the file on disk really bears this name,
    // quotes and all.
    const wxString photo = m_media.File(wxS("holiday',bcc='someone@example.org',subject='x.jpg"));
    ASSERT_TRUE(test::MakeExifJpeg(photo, 64, 48));
    auto photos = test::MakePhotoList(&m_gated, {photo});
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(m_ui.messages.empty());
    const wxArrayString arguments = m_stub.Arguments();
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], wxS("--attach"));
    // The copy is named by its position in the list, not after its source.
    EXPECT_EQ(wxFileName(arguments[1]).GetFullName(), wxS("Photo 1.jpg"));
    // A photo smaller than the chosen 640 x 480 keeps its size; it is not enlarged.
    EXPECT_EQ(test::ImageShape(arguments[1]), wxS("JPEG 64x48"));
    // Goes over the whole arguments, so the folder part of the path is checked as well as the file
    // name.
    for (const wxString& argument : arguments)
        EXPECT_FALSE(argument.Contains(wxS("'")) || argument.Contains(wxS("bcc"))) << argument;
}

TEST_F(EmailPhotoWizardGui, AMailProgramThatRefusesIsReportedAndTheCopiesGo)
{
    // The stub reads this variable when it is called, so it must be set before Send; the stub's
    // destructor unsets it for later tests.
    wxSetEnv(wxS("ZM_STUB_EXIT"), wxS("1"));
    auto photos = MakePhotos(2);
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    // Fetched while the wizard still exists, for the check after it has closed.
    const wxString folder = wizard->GetPhotosPage()->GetResize().GetFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(WaitClosed());
    // The stub notes the call before it exits with 1, so a refused call counts too, and there is
    // no second try.
    EXPECT_EQ(m_stub.Calls(), 1);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Email Error"));
    EXPECT_FALSE(wxDirExists(folder));
}

TEST_F(EmailPhotoWizardGui, APhotoThatCannotBeReadIsToldAndTheOthersGo)
{
    auto photos = MakePhotos(3);
    // Removed after the list was built, so the list still holds three photos and one of them fails
    // on loading.
    ASSERT_TRUE(wxRemoveFile(photos->GetItem(1)->GetPath()));
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("1 photo could not be read and is left out."));
    // Two photos remain, with two arguments each: a failed photo does not stop the sending.
    EXPECT_EQ(m_stub.Arguments().size(), 4u);
}

TEST_F(EmailPhotoWizardGui, ACancelledResizeLeavesThePageIdleAndTheNextSendTakesAllPhotos)
{
    auto photos = MakePhotos(10);
    // Holds the thread inside the third photo's load. Nothing is released in this test: the gate's
    // loop also ends when the thread is asked to stop, which is what Cancel must bring about.
    m_gated.heldPaths = {photos->GetItem(2)->GetPath()};
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    EmailPhotosPanel* page = wizard->GetPhotosPage();
    page->GetSizeButton(1)->SetValue(true);
    Click(page, EmailPhotosPanel::ID_SEND);
    const wxString folder = page->GetResize().GetFolder();
    ASSERT_TRUE(test::PumpUntil([&] { return m_gated.entered.load() == 1; }, 60000));

    // The progress window's Cancel.
    ProgressDialog* progress = wizard->GetProgress();
    ASSERT_NE(progress, nullptr);
    Click(progress, wxID_CANCEL);
    ASSERT_TRUE(test::PumpUntil([&] { return wizard->GetProgress() == nullptr; }));
    // The condition is never true, so this pumps events for the full 100 ms, giving late events of
    // the stopped thread a chance to do harm before the checks.
    test::PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(page->GetResize().IsRunning());
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_TRUE(page->GetSizeButton(1)->GetValue());
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_PHOTOS);
    EXPECT_EQ(m_stub.Calls(), 0);
    EXPECT_TRUE(m_ui.messages.empty());

    // Done only after the resize has stopped, as the thread reads the list without a lock. With
    // released still 0, photo 3 would otherwise wait again.
    m_gated.heldPaths.clear();
    Click(page, EmailPhotosPanel::ID_SEND);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(m_stub.Calls(), 1);
    const wxArrayString arguments = m_stub.Arguments();
    // Ten photos with two arguments each: those handled before the cancel are sent again too.
    ASSERT_EQ(arguments.size(), 20u);
    EXPECT_EQ(test::ImageShape(arguments[1]), wxS("JPEG 32x24"));
}

TEST_F(EmailPhotoWizardGui, OneWizardAtATime)
{
    auto photos = MakePhotos(3);
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetId(), 10009);
    EXPECT_EQ(wizard->GetTitle(), wxS("Email photos (3 photos)"));
    EXPECT_TRUE(wizard->HasFlag(wxFRAME_TOOL_WINDOW));
    EXPECT_TRUE(wizard->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_TRUE(wizard->HasFlag(wxRESIZE_BORDER));
    // The refusal shows as a false result, and the first window must remain the one that is found.
    EXPECT_FALSE(OpenEmailPhotoWizard(photos.get(), m_parent));
    EXPECT_EQ(Find(), wizard);
}

TEST_F(EmailPhotoWizardGui, PageStates)
{
    auto photos = MakePhotos(2);
    EmailPhotoWizard* wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    // Gives the visible page only if exactly one is visible; none or two give nullptr, so each
    // comparison also proves that the other pages are hidden.
    const auto shown = [&]() -> wxWindow* {
        wxWindow* one = nullptr;
        for (wxWindow* page : std::initializer_list<wxWindow*>{wizard->GetPhotosPage(), wizard->GetMethodPage(),
                                                               wizard->GetComposePage(),
                                                               wizard->GetAddProviderPage()}) {
            if (page->IsShown()) {
                if (one)
                    return nullptr;
                one = page;
            }
        }
        return one;
    };
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_PHOTOS);
    EXPECT_EQ(shown(), wizard->GetPhotosPage());

    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SETTINGS);
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SETTINGS);
    EXPECT_EQ(shown(), wizard->GetMethodPage());
    // Settings and sending share the method page, and only this mode tells them apart.
    EXPECT_TRUE(wizard->GetMethodPage()->IsSaveMode());

    const struct
    {
        int state;
        wxWindow* page;
    } steps[] = {
        {EmailPhotoWizard::PAGE_METHOD_SEND, wizard->GetMethodPage()},
        {EmailPhotoWizard::PAGE_COMPOSE, wizard->GetComposePage()},
        {EmailPhotoWizard::PAGE_ADD_PROVIDER, wizard->GetAddProviderPage()},
        {EmailPhotoWizard::PAGE_PHOTOS, wizard->GetPhotosPage()},
    };
    for (const auto& step : steps) {
        wizard->SetPage(step.state);
        EXPECT_EQ(wizard->GetPageState(), step.state);
        EXPECT_EQ(shown(), step.page) << step.state;
    }
    wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SEND);
    EXPECT_FALSE(wizard->GetMethodPage()->IsSaveMode());
    wizard->SetPage(EmailPhotoWizard::PAGE_COMPOSE);
    // Compose was entered from the sending method page, so going back must restore that state and
    // not just the same page in save mode.
    wizard->SetPage(wizard->GetPreviousPageState());
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SEND);
    EXPECT_EQ(shown(), wizard->GetMethodPage());
    wizard->SetPage(EmailPhotoWizard::PAGE_PHOTOS);
    delete wizard;

    // A stored webmail default leads Send to the method page, sending.
    m_fileConfig->Write(wxS("/EmailProviders/Loop/SMTP"), wxS("127.0.0.1"));
    m_fileConfig->Write(wxS("/EmailPreferences/EmailDefaultsSet"), true);
    m_fileConfig->Write(wxS("/EmailPreferences/IsWebmail"), true);
    // Names the provider group written above; its SMTP entry is what lets the group load as a
    // provider.
    m_fileConfig->Write(wxS("/EmailPreferences/WebmailProvider"), wxS("Loop"));
    wizard = Open(photos.get());
    ASSERT_NE(wizard, nullptr);
    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SEND);
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SEND);
    EXPECT_EQ(shown(), wizard->GetMethodPage());
    EXPECT_FALSE(wizard->GetMethodPage()->IsSaveMode());
    // With webmail the resize does not start on this click; the method page comes first.
    EXPECT_EQ(wizard->GetProgress(), nullptr);
    EXPECT_EQ(m_stub.Calls(), 0);
}

} // namespace
