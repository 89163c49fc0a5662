// The e-mail wizard's SMTP pages under a display: adding a provider and the
// configuration it writes, choosing the sending method and what is stored
// of a login, the checks before a send, and composing and sending to a real
// SMTP server (aiosmtpd with STARTTLS) on a worker thread while the top
// window hears of the send.

#include "core/AppEvents.h"
#include "core/DownloadBuffer.h"
#include "phototools/email/EmailPhotosPanel.h"
#include "phototools/email/SelectSendingMethodPanel.h"
#include "tests/phototools/email/EmailWizardFixture.h"
#include "tests/phototools/email/SmtpTestServer.h"
#include "ui/VDCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLChoice.h"
#include "ui/XMLRadioButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/timer.h>

namespace {

// Typed into the login, given to the test server as the accepted password and searched for in the
// configuration text, so all three must use this one constant.
const wxString PASSWORD = wxS("a-24-character-password!");

// Steps shared by the page tests and, through EmailSendGui, by the tests that really send. Apart
// from OpenAddProvider, the helpers work on a wizard or page that is already there, so one wizard
// can go through several visits.
class EmailPagesGui : public test::EmailWizardFixture
{
protected:
    // The wizard over count photos, on the add-provider page reached from
    // the sending-method page in settings mode.
    EmailPhotoWizard* OpenAddProvider(int count = 1)
    {
        // The wizard gets a raw pointer, so the list is kept in the fixture, where it outlives
        // this call.
        m_photos = MakePhotos(count);
        EmailPhotoWizard* wizard = Open(m_photos.get());
        ToAddProvider(wizard);
        return wizard;
    }
    // Advanced on the sending-method page in settings mode.
    static void ToAddProvider(EmailPhotoWizard* wizard)
    {
        // Jumps straight to the page instead of clicking through the wizard, so it can be called
        // again from whatever page a test has reached.
        wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SETTINGS);
        Click(wizard->GetMethodPage(), SelectSendingMethodPanel::ID_ADVANCED);
        EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_ADD_PROVIDER);
    }

    // ChangeValue sends no text event, unlike SetValue. A login or password left out clears its
    // field, so nothing typed for an earlier case slips into the next save. The port is not
    // touched and is up to the caller.
    static void Fill(AdvancedSettingsPanel* page, const wxString& description, const wxString& server,
                     const wxString& login = wxString(), const wxString& password = wxString())
    {
        page->GetField(AdvancedSettingsPanel::ID_DESCRIPTION)->ChangeValue(description);
        page->GetField(AdvancedSettingsPanel::ID_SERVER)->ChangeValue(server);
        page->GetField(AdvancedSettingsPanel::ID_LOGIN)->ChangeValue(login);
        page->GetField(AdvancedSettingsPanel::ID_PASSWORD)->ChangeValue(password);
    }

    static void Toggle(wxWindow* page, XMLCheckBox* box)
    {
        box->SetValue(!box->GetValue());
        // Setting the value from code is not a click, so the event is sent to the page by hand,
        // with the inner box's id and the new state as its integer, as a real click would carry
        // them.
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetBox()->GetId());
        click.SetInt(box->GetValue());
        page->GetEventHandler()->ProcessEvent(click);
    }

    // The default sets a key that was never written apart from one stored as an empty string.
    wxString Entry(const wxString& key) { return m_fileConfig->Read(key, wxS("<missing>")); }

    // A provider "Loop" of the test server, stored in the configuration.
    void StoreLoopProvider(int port, const wxString& login, const wxString& password)
    {
        EmailProvider provider;
        provider.description = wxS("Loop");
        provider.smtpServer = wxS("127.0.0.1");
        provider.port = port;
        // Authentication is required even when the login passed in is empty, which is how a test
        // gets a provider that must still ask for one.
        provider.authentication = true;
        provider.login = login;
        provider.password = password;
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(SaveEmailProvider(provider));
    }

    std::unique_ptr<ContentList> m_photos;
};

TEST_F(EmailPagesGui, TheAddProviderPageStoresWhatWasTyped)
{
    EmailPhotoWizard* wizard = OpenAddProvider();
    AdvancedSettingsPanel* page = wizard->GetAddProviderPage();
    // Fetched once and used for every later visit, since all of them go through the same wizard
    // and page.
    XMLTextCtrl* port = page->GetField(AdvancedSettingsPanel::ID_PORT);
    EXPECT_EQ(port->GetValue(), wxS("25"));
    EXPECT_FALSE(port->IsEnabled());

    // Missing description: nothing stored, the page stays.
    Fill(page, wxString(), wxS("smtp.example.test"));
    Click(page, AdvancedSettingsPanel::ID_SAVE);
    // An ASSERT, because the next lines index the first message.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please, provide the SMTP server description and details"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Email Error"));
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_ADD_PROVIDER);
    // The whole text is searched because, without a description, there is no group name to look
    // under.
    EXPECT_FALSE(ConfigText().Contains(wxS("smtp.example.test")));

    // The port of a disabled field is its 25; a custom one its leading digits.
    const struct
    {
        bool custom;
        const char* text;
        // "587x" is cut to 587, while "abc" has no leading digit and is stored as 0 rather than
        // refused.
        const char* stored;
    } ports[] = {{false, "25", "25"}, {true, "587x", "587"}, {true, "abc", "0"}};
    for (const auto& c : ports) {
        ToAddProvider(wizard);
        // Clicks only when the field is not yet in the state the row wants. The third row
        // therefore works whether the page kept the box ticked from the second or cleared it on
        // opening.
        if (c.custom != port->IsEnabled())
            Toggle(page, page->GetCustomPortBox());
        EXPECT_EQ(port->IsEnabled(), c.custom);
        port->ChangeValue(c.text);
        Fill(page, wxS("Example"), wxS("smtp.example.test"));
        Click(page, AdvancedSettingsPanel::ID_SAVE);
        EXPECT_EQ(Entry(wxS("/EmailProviders/Example/port")), wxString(c.stored)) << c.text;
        EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SETTINGS) << "Save goes back";
    }

    // Saved again under its description: replaced, listed once.
    ToAddProvider(wizard);
    // The server differs from the one saved in the loop, so the new value proves the replacement.
    // The login comes without a password, and neither is stored, though authentication still is.
    Fill(page, wxS("Example"), wxS("mail.example.test"), wxS("me@example.test"));
    Click(page, AdvancedSettingsPanel::ID_SAVE);
    EXPECT_EQ(Entry(wxS("/EmailProviders/Example/SMTP")), wxS("mail.example.test"));
    EXPECT_EQ(Entry(wxS("/EmailProviders/Example/authentication")), wxS("1"));
    EXPECT_EQ(Entry(wxS("/EmailProviders/Example/login")), wxS("<missing>")) << "no password, no login";
    EXPECT_EQ(Entry(wxS("/EmailProviders/Example/password")), wxS("<missing>"));
    XMLChoice* choice = wizard->GetMethodPage()->GetProviderChoice();
    // Four saves under "Example", three in the loop and one here, still give a single entry.
    ASSERT_EQ(choice->GetCount(), 1u);
    EXPECT_EQ(choice->GetString(0), wxS("Example"));
    EXPECT_TRUE(wizard->GetMethodPage()->GetWebmailButton()->GetRadioButton()->IsEnabled());

    // Back stores nothing.
    ToAddProvider(wizard);
    Fill(page, wxS("Other"), wxS("other.example.test"));
    Click(page, AdvancedSettingsPanel::ID_BACK);
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SETTINGS);
    EXPECT_EQ(Entry(wxS("/EmailProviders/Other/SMTP")), wxS("<missing>"));

    // A description that would reach another group is refused.
    ToAddProvider(wizard);
    // The description becomes part of the configuration path: /EmailProviders/../Paths would
    // resolve to /Paths, outside the providers.
    Fill(page, wxS("../Paths"), wxS("other.example.test"));
    Click(page, AdvancedSettingsPanel::ID_SAVE);
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Email Error"));
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_ADD_PROVIDER);
}

TEST_F(EmailPagesGui, TheMethodPageStoresTheDefaultAndALoginOnlyWhenAsked)
{
    m_photos = MakePhotos(1);
    EmailPhotoWizard* wizard = Open(m_photos.get());
    SelectSendingMethodPanel* page = wizard->GetMethodPage();
    // Without a provider only the mail program can be chosen.
    EXPECT_TRUE(page->GetClientButton()->GetValue());
    EXPECT_FALSE(page->GetWebmailButton()->GetRadioButton()->IsEnabled());
    // SetValue sends the text event, so the page reacts as it does to typing. With no provider
    // stored, that must not switch the choice to webmail.
    page->GetEmailField()->SetValue(wxS("typed"));
    EXPECT_TRUE(page->GetClientButton()->GetValue());

    Click(wizard->GetPhotosPage(), EmailPhotosPanel::ID_SETTINGS);
    // In settings mode the main button stores the choice and returns to the photos; in send mode
    // the same button leads on to the compose page.
    Click(page, SelectSendingMethodPanel::ID_MAIN);
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_PHOTOS);
    EXPECT_EQ(Entry(wxS("/EmailPreferences/EmailDefaultsSet")), wxS("1"));
    EXPECT_EQ(Entry(wxS("/EmailPreferences/IsWebmail")), wxS("0"));
    EXPECT_EQ(m_stub.Calls(), 0);
    // Deleted at once rather than closed, so the next wizard is built afresh and finds the
    // provider stored in between.
    delete wizard;

    // With no login stored there is nothing to fill in, so the next wizard still starts on the
    // mail program.
    StoreLoopProvider(2525, wxString(), wxString());
    wizard = Open(m_photos.get());
    page = wizard->GetMethodPage();
    EXPECT_TRUE(page->GetClientButton()->GetValue());
    // Typing the address chooses webmail.
    page->GetEmailField()->SetValue(wxS("me@example.test"));
    EXPECT_TRUE(page->GetWebmailButton()->GetValue());
    EXPECT_FALSE(page->GetClientButton()->GetValue());
    page->GetPasswordField()->SetValue(PASSWORD);

    // Not remembered: used for this e-mail only.
    wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SETTINGS);
    Click(page, SelectSendingMethodPanel::ID_MAIN);
    EXPECT_EQ(Entry(wxS("/EmailPreferences/IsWebmail")), wxS("1"));
    EXPECT_EQ(Entry(wxS("/EmailPreferences/WebmailProvider")), wxS("Loop"));
    EXPECT_EQ(Entry(wxS("/EmailProviders/Loop/login")), wxS("<missing>"));
    // The compose page holds the login in memory although the configuration has none, so a send
    // can still log in.
    EXPECT_EQ(wizard->GetComposePage()->GetProvider().login, wxS("me@example.test"));
    EXPECT_EQ(wizard->GetComposePage()->GetProvider().password, PASSWORD);

    // Remembered: the login, and the password enciphered.
    wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SETTINGS);
    // The address and password typed before are still in the fields of this same wizard, so only
    // the box changes between the two saves.
    page->GetRememberBox()->SetValue(true);
    Click(page, SelectSendingMethodPanel::ID_MAIN);
    EXPECT_EQ(Entry(wxS("/EmailProviders/Loop/login")), wxS("me@example.test"));
    EXPECT_NE(Entry(wxS("/EmailProviders/Loop/password")), wxS("<missing>"));
    // The check above shows that something was stored; this one shows that the plain password is
    // nowhere in the configuration.
    EXPECT_FALSE(ConfigText().Contains(PASSWORD));
    delete wizard;

    // The next wizard fills the stored login in, which chooses webmail.
    wizard = Open(m_photos.get());
    page = wizard->GetMethodPage();
    EXPECT_EQ(page->GetEmailField()->GetValue(), wxS("me@example.test"));
    // Getting the typed text back shows that the stored form can be deciphered again by a new
    // wizard.
    EXPECT_EQ(page->GetPasswordField()->GetValue(), PASSWORD);
    EXPECT_TRUE(page->GetWebmailButton()->GetValue());
}

TEST_F(EmailPagesGui, ALoginIsNeededAndTheRecipientMustLookLikeAnAddress)
{
    StoreLoopProvider(2525, wxS("me@example.test"), wxString());
    m_photos = MakePhotos(2);
    EmailPhotoWizard* wizard = Open(m_photos.get());
    SelectSendingMethodPanel* page = wizard->GetMethodPage();
    wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SEND);
    page->GetEmailField()->SetValue(wxS("me@example.test"));
    // The address alone is not enough: with authentication required, an empty password keeps the
    // wizard on this page.
    page->GetPasswordField()->SetValue(wxString());
    Click(page, SelectSendingMethodPanel::ID_MAIN);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("This email provider requires authentication"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_METHOD_SEND);

    page->GetPasswordField()->SetValue(PASSWORD);
    Click(page, SelectSendingMethodPanel::ID_MAIN);
    ASSERT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_COMPOSE);
    ComoposeEmailPanel* compose = wizard->GetComposePage();
    EXPECT_EQ(compose->GetTitleLabel()->GetShownLabel(), wxS("Compose email from me@example.test"));

    compose->GetToField()->ChangeValue(wxS("a@b.c"));
    Click(compose, ComoposeEmailPanel::ID_SEND);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text,
              wxS("Email address is not valid. Please enter a valid email address and try again."));
    EXPECT_EQ(m_ui.messages[1].caption, wxS("Error!"));
    EXPECT_FALSE(compose->GetResize().IsRunning());

    compose->GetToField()->ChangeValue(wxS("ab@c.de"));
    Click(compose, ComoposeEmailPanel::ID_SEND);
    // The count stays at two, so the address was accepted without a further message.
    EXPECT_EQ(m_ui.messages.size(), 2u);
    // The send goes on by itself after the click, so its stage here is not fixed: resizing,
    // sending or already finished with the wizard gone all count as started.
    EXPECT_TRUE(compose->GetResize().IsRunning() || compose->IsSending() || Find() == nullptr);

    // A provider without a login is named by its server.
    EmailProvider open;
    // Only the server is set; the empty login is what makes the title fall back to the server
    // name.
    open.smtpServer = wxS("smtp.example.test");
    compose->SetProvider(open);
    EXPECT_EQ(compose->GetTitleLabel()->GetShownLabel(), wxS("Compose email from smtp.example.test"));
}

// Records the mail events at the top window and, with each, what the server
// had seen so far; counts the ticks of a GUI timer meanwhile.
class MailEventRecorder : public wxFrame
{
public:
    // The server is kept by reference and asked again at each event, so it must be created before
    // the recorder and outlive it.
    MailEventRecorder(const test::SmtpTestServer& server) : wxFrame(nullptr, wxID_ANY, wxS("top")), m_server(server)
    {
        Bind(wxEVT_MAIL_SENDING_STARTED, [this](wxCommandEvent& event) {
            started = event.GetString();
            startedSeen = Seen();
            // Ticks arrive only while the event loop runs, so a send that blocked the GUI thread
            // would leave the count at 0.
            m_timer.Start(5);
        });
        Bind(wxEVT_MAIL_SENDING_FINISHED, [this](wxCommandEvent&) {
            ++finished;
            finishedSeen = Seen();
            // Copied when the send ends, so that later ticks could not change the figure the test
            // checks.
            ticksDuringSend = ticks;
            m_timer.Stop();
        });
        // A timer without an owner sends its events to itself, so the handler is bound to the
        // timer and not to the frame.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++ticks; });
    }

    wxString started;
    size_t startedSeen = 0;
    int finished = 0;
    size_t finishedSeen = 0;
    int ticks = 0;
    int ticksDuringSend = 0;

private:
    // One login and one message make 2, the figure expected after a successful send; 0 means the
    // server has seen neither.
    size_t Seen() const { return m_server.Events(wxS("auth")).size() + m_server.Events(wxS("mail")).size(); }

    const test::SmtpTestServer& m_server;
    wxTimer m_timer;
};

class EmailSendGui : public EmailPagesGui
{
protected:
    void SetUp() override
    {
        EmailPagesGui::SetUp();
        ASSERT_TRUE(m_certificates.made);
        // Names the test's own certificate authority in the configuration, so that the server's
        // certificate can be accepted under STARTTLS.
        m_fileConfig->Write(kCertificateAuthorityEntry, m_certificates.authority);
    }

    // The wizard on the compose page for the provider, the three fields filled.
    ComoposeEmailPanel* Compose(int port, const wxString& password, int photos = 3)
    {
        // The stored login and password fill the sending-method page, so its main button can be
        // clicked without typing. A wrong password gets past that page too, as only the server can
        // refuse it.
        StoreLoopProvider(port, wxS("me@example.test"), password);
        m_photos = MakePhotos(photos);
        EmailPhotoWizard* wizard = Open(m_photos.get());
        wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SEND);
        Click(wizard->GetMethodPage(), SelectSendingMethodPanel::ID_MAIN);
        EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_COMPOSE);
        ComoposeEmailPanel* page = wizard->GetComposePage();
        page->GetToField()->ChangeValue(wxS("to@example.test"));
        page->GetSubjectField()->ChangeValue(wxS("Holiday"));
        page->GetMessageField()->ChangeValue(wxS("line one\nline two\nline three"));
        return page;
    }

    // A flat list in which each option name is followed by its value. The server accepts just this
    // login with PASSWORD, so any other password given to Compose is refused.
    wxArrayString ServerOptions(double delay = 0) const
    {
        wxArrayString options;
        for (const wxString& option : std::initializer_list<wxString>{
                 wxS("--cert"), m_certificates.certificate, wxS("--key"), m_certificates.key, wxS("--login"),
                 wxS("me@example.test"), wxS("--password"), PASSWORD, wxS("--delay"),
                 wxString::Format(wxS("%g"), delay)})
            options.Add(option);
        return options;
    }

    test::TempDir m_serverDir;
    // Built from the directory above, so it must stay declared after it. Both exist before SetUp
    // runs, which is why SetUp can already check the result.
    test::Certificates m_certificates{m_serverDir};
};

// A missing member gives an empty string, so a comparison fails with a readable message instead of
// following a null pointer.
wxString Member(const JsonValue& object, const wxString& key)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), key);
    return value ? value->GetString() : wxString();
}

TEST_F(EmailSendGui, TheMessageGoesOutWithThePhotosWhileTheProgramGoesOn)
{
    // The delay stretches the send so that the 5 ms timer has time to tick during it.
    test::SmtpTestServer server(m_serverDir, ServerOptions(0.5));
    ASSERT_GT(server.GetPort(), 0);
    MailEventRecorder top(server);
    // Set before the click, because the mail events go to whatever window is on top when they are
    // sent.
    wxTheApp->SetTopWindow(&top);
    ComoposeEmailPanel* page = Compose(server.GetPort(), PASSWORD);
    Click(page, ComoposeEmailPanel::ID_SEND);
    // Read now, since the page goes away with the wizard once the send succeeds.
    const wxString folder = page->GetResize().GetFolder();
    ASSERT_TRUE(WaitClosed());
    // The recorder lives on the stack, so the program gets its usual top window back before the
    // recorder is destroyed.
    wxTheApp->SetTopWindow(m_parent);

    EXPECT_EQ(top.started, wxS("to@example.test"));
    EXPECT_EQ(top.startedSeen, 0u) << "told before the server heard of the send";
    EXPECT_EQ(top.finished, 1);
    EXPECT_EQ(top.finishedSeen, 2u);
    EXPECT_GT(top.ticksDuringSend, 0) << "the GUI went on during the send";
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Email sent successfully."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Done"));
    EXPECT_FALSE(wxDirExists(folder));

    const auto mails = server.Events(wxS("mail"));
    ASSERT_EQ(mails.size(), 1u);
    const JsonValue& headers = *FindJsonMember(mails[0]->GetObject(), wxS("headers"));
    EXPECT_EQ(Member(headers, wxS("Subject")), wxS("Holiday"));
    EXPECT_EQ(Member(headers, wxS("To")), wxS("to@example.test"));
    const JsonValue::Array& parts = FindJsonMember(mails[0]->GetObject(), wxS("parts"))->GetArray();
    // The text and three photos make four parts.
    ASSERT_EQ(parts.size(), 4u);
    // The line feeds typed in the message field arrive as CR LF, the line ending that mail uses.
    EXPECT_EQ(Member(*parts[0], wxS("text")), wxS("line one\r\nline two\r\nline three"));
    // Part 0 is the text, so photo number i is part i; this checks the order as well as the names.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Member(*parts[i], wxS("file")), wxString::Format(wxS("Photo %d.jpg"), i));
}

TEST_F(EmailSendGui, ARefusedLoginBringsTheWizardBackWithTheMessage)
{
    test::SmtpTestServer server(m_serverDir, ServerOptions());
    ASSERT_GT(server.GetPort(), 0);
    MailEventRecorder top(server);
    wxTheApp->SetTopWindow(&top);
    ComoposeEmailPanel* page = Compose(server.GetPort(), wxS("wrong"));
    Click(page, ComoposeEmailPanel::ID_SEND);
    const wxString folder = page->GetResize().GetFolder();
    // Waits for the finished event, not for the wizard to close, because after a refusal the
    // wizard stays.
    ASSERT_TRUE(test::PumpUntil([&] { return top.finished == 1; }, 60000));
    wxTheApp->SetTopWindow(m_parent);
    // The condition is never true, so events are handled for the full 50 ms. That lets whatever
    // follows the finished event, such as the message and the wizard's return, happen before the
    // checks.
    test::PumpUntil([] { return false; }, 50);

    EmailPhotoWizard* wizard = Find();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->IsShown());
    EXPECT_EQ(wizard->GetPageState(), EmailPhotoWizard::PAGE_COMPOSE);
    // What was typed must survive the failure, so that the user can send again without writing it
    // anew.
    EXPECT_EQ(page->GetToField()->GetValue(), wxS("to@example.test"));
    EXPECT_EQ(page->GetSubjectField()->GetValue(), wxS("Holiday"));
    EXPECT_EQ(page->GetMessageField()->GetValue(), wxS("line one\nline two\nline three"));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Sending message failed. Check your account settings and your internet connection."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Email Error"));
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_TRUE(server.Events(wxS("mail")).empty());
    EXPECT_FALSE(page->IsSending());
}

TEST_F(EmailSendGui, ACancelledResizeAndASecondSendAttachEachPhotoOnce)
{
    test::SmtpTestServer server(m_serverDir, ServerOptions());
    ASSERT_GT(server.GetPort(), 0);
    ComoposeEmailPanel* page = Compose(server.GetPort(), PASSWORD, 4);
    // Holds the third photo, as the index starts at 0. It must be set before the click, which
    // starts the resize.
    m_gated.heldPaths = {m_photos->GetItem(2)->GetPath()};
    Click(page, ComoposeEmailPanel::ID_SEND);
    // Waits until the held photo is reached, so the cancel surely falls in the middle of the
    // resize and not before or after it.
    ASSERT_TRUE(test::PumpUntil([&] { return m_gated.entered.load() == 1; }, 60000));
    Click(Find()->GetProgress(), wxID_CANCEL);
    // The progress going away marks the end of the cancelled run; the checks and the second send
    // must wait for it.
    ASSERT_TRUE(test::PumpUntil([&] { return Find()->GetProgress() == nullptr; }));
    EXPECT_FALSE(page->GetResize().IsRunning());
    EXPECT_EQ(Find()->GetPageState(), EmailPhotoWizard::PAGE_COMPOSE);

    // Released before the second send, which would otherwise be held at the same photo again.
    m_gated.heldPaths.clear();
    Click(page, ComoposeEmailPanel::ID_SEND);
    ASSERT_TRUE(WaitClosed());
    const auto mails = server.Events(wxS("mail"));
    // A single mail shows that the cancelled attempt sent nothing.
    ASSERT_EQ(mails.size(), 1u);
    const JsonValue::Array& parts = FindJsonMember(mails[0]->GetObject(), wxS("parts"))->GetArray();
    // The text and four photos make five; copies left from the cancelled run and attached again
    // would give more.
    ASSERT_EQ(parts.size(), 5u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Member(*parts[i], wxS("file")), wxString::Format(wxS("Photo %d.jpg"), i));
}

} // namespace
