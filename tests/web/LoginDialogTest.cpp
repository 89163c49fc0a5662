// The sign-in dialog and the saved logins, each on a Config.txt of the
// test's own: the stored form, a save onto a full disk, the groups Twitgoo and Twitpic share, the
// refusals, the keys, both forms on screen, and a dialog asked for by a
// worker.

#include "core/PasswordCipher.h"
#include "core/SettingsFile.h"
#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/VDBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "web/LoginDialog.h"
#include "web/NodeInternet.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <regex>

namespace {

// Exercises LoginDialog and its saved logins against a settings file that each test installs as
// the process-wide wxConfig. ConfigFile owns that swap: a test saves through the dialog or its
// static functions, looks at the raw text of the file, and calls Reopen so that the next read
// comes from disk. Tests with windows go through Run, which queues a step to act on the dialog
// inside its modal loop. The last test reverses the roles: a worker thread asks for the login
// while a repeated check on the main thread answers the dialog.
const int STILL_OPEN = -1;

// A file that cannot be opened or read gives the text "<missing>", so a failed search prints
// something telling and an empty file stays distinct from an absent one.
std::string ReadFile(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
        return "<missing>";
    return std::string(text.utf8_str());
}

// A Config.txt of the test's own, private to the user like the real one,
// installed as the process configuration.
class ConfigFile
{
public:
    // The Security group is written first and text follows it directly, so text has to open with a
    // group header of its own or its entries would land under Security.
    explicit ConfigFile(const wxString& folder, const wxString& text = wxString()) : m_path(folder + "/Config.txt")
    {
        // The temporary wxFFile closes at the end of this statement, so the text is on disk before
        // Reopen reads it.
        wxFFile(m_path, "w").Write(wxS("[Security]\nWebLoginKey=QNVPSHGBZ\n") + text);
        chmod(m_path.fn_str(), 0600);
        Reopen();
    }
    // Set returns the configuration being replaced, here the last one Reopen installed, and that
    // one is deleted. When two ConfigFile objects overlap, the later one has to go first, since
    // its m_previous is the configuration of the earlier.
    ~ConfigFile() { delete wxConfigBase::Set(m_previous); }

    // Read afresh from the file, as the next start would.
    void Reopen()
    {
        auto* config = new SettingsFile(m_path);
        // The new configuration is installed before an old one is deleted, so wxConfigBase::Get
        // does not return a deleted object in between.
        wxConfigBase* old = wxConfigBase::Set(config);
        if (!m_previous)
            m_previous = old;
        else
            delete old;
    }

    const wxString& Path() const { return m_path; }
    std::string Text() const { return ReadFile(m_path); }

private:
    wxString m_path;
    wxConfigBase* m_previous = nullptr;
};

// FindWindow searches the whole tree below the dialog. The result is null for an unknown id or a
// control of another class, and callers use it unchecked, so pass only ids of text fields.
wxTextCtrl* Field(wxWindow* dialog, int id)
{
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
}

} // namespace

TEST(SavedLogins, SavedThenLoadedInTheStoredForm)
{
    test::TempDir dir;
    ConfigFile config(dir.Path());
    ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("Kodak Gallery"), wxString(), wxS("ann"), wxS("pa55word")));
    const std::string text = config.Text();
    // The settings file escapes the space in a group name with a backslash; the C++ literal
    // doubles that backslash.
    EXPECT_NE(text.find("[Kodak\\ Gallery]"), std::string::npos) << text;
    EXPECT_NE(text.find("Login=ann"), std::string::npos);
    // The 44 hex digits are 22 bytes, although the password has 8 characters. The line breaks in
    // the pattern make it match the whole line, so a longer value would fail.
    EXPECT_TRUE(std::regex_search(text, std::regex("\nPassword=[0-9a-f]{44}\n"))) << text;
    EXPECT_EQ(text.find("pa55word"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(config.Path().fn_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. The file began as 0600, and a
    // save must not open it to other users.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Without this the login could come from the configuration still in memory and would say
    // nothing about what reached the file.
    config.Reopen();
    wxString login, password;
    ASSERT_TRUE(LoginDialog::ReadSavedLogin(wxS("Kodak Gallery"), login, password));
    EXPECT_EQ(login, wxS("ann"));
    EXPECT_EQ(password, wxS("pa55word"));

    // Long passwords come back whole.
    const wxString longPassword = wxString::FromUTF8("\xC3\xA9t\xC3\xA9-\xE2\x82\xAC-0123456789-abcdefghijklmnopqrs");
    // The text has 36 characters but 40 bytes in UTF-8: each accented letter takes 2 bytes and the
    // euro sign 3. The count makes sure that the literal really tests a long, non-ASCII password.
    ASSERT_EQ(longPassword.utf8_str().length(), 40u);
    ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("TinyPic"), wxString(), wxS("bo"), longPassword));
    config.Reopen();
    ASSERT_TRUE(LoginDialog::ReadSavedLogin(wxS("TinyPic"), login, password));
    EXPECT_EQ(password, longPassword);
}

// A login saved onto a full disk: the settings file keeps what it held, and
// the user is told, once, which file could not be saved and why.
TEST(SavedLogins, ALoginSavedOntoAFullDiskIsToldWithItsCause)
{
    test::TempDir dir;
    const wxString folder = dir.File(wxS("small"));
    // The body reports through its return value and stderr instead of EXPECT; the test outside
    // sees only the status, where 0 stands for true.
    const int status = test::RunOnSmallDisk(folder, [&] {
        test::RecordingUserInterface ui;
        ConfigFile config(folder, wxS("[Walmart]\nLogin=carl\n"));
        // The file is created and read before FillDisk, because both its first writing and the
        // text to compare with need a disk that still has room.
        const std::string before = config.Text();
        if (!test::FillDisk(folder))
            return false;
        const bool refused =
            !LoginDialog::WriteSavedLogin(wxS("Kodak Gallery"), wxString(), wxS("ann"), wxS("pa55word"));
        const wxString wanted = wxS("The settings could not be saved in ") + config.Path() +
                                wxS(": the disk holding the folder ") + folder + wxS(" is full.");
        // The size is checked first, which keeps messages[0] valid when nothing was reported, and
        // it also rejects a second message about the same failure.
        const bool told = ui.messages.size() == 1 && ui.messages[0].text == wanted;
        for (const auto& message : ui.messages)
            if (!told)
                std::fprintf(stderr, "message: %s\n", static_cast<const char*>(message.text.utf8_str()));
        if (config.Text() != before)
            std::fprintf(stderr, "the file changed: %s\n", config.Text().c_str());
        // All three must hold: the save returns false, the user is told once with the full
        // sentence, and the old text is still there byte for byte.
        return refused && told && config.Text() == before;
    });
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST(SavedLogins, KnownValuesAndValuesThatDoNotDecipher)
{
    test::TempDir dir;
    // Stored under the web login key QNVPSHGBZ (its first 7 letters count).
    ConfigFile config(dir.Path(), wxS("[Walmart]\nLogin=carl\nPassword=4839582e25513438244e2c4e50343624594444253030\n"
                                      "[Other]\nLogin=dora\nPassword=6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a\n"
                                      "[NoPassword]\nLogin=eve\n"));
    wxString login, password;
    ASSERT_TRUE(LoginDialog::ReadSavedLogin(wxS("Walmart"), login, password));
    EXPECT_EQ(login, wxS("carl"));
    EXPECT_EQ(password, wxS("secret1"));
    // Both strings still hold carl and secret1 from the read above, so finding them empty
    // afterwards shows that a failed read clears its outputs.
    EXPECT_FALSE(LoginDialog::ReadSavedLogin(wxS("Other"), login, password));
    EXPECT_TRUE(login.empty());
    EXPECT_TRUE(password.empty());
    // A group with a login but no password counts as no saved login; so does an empty group name
    // in the next check.
    EXPECT_FALSE(LoginDialog::ReadSavedLogin(wxS("NoPassword"), login, password));
    EXPECT_FALSE(LoginDialog::ReadSavedLogin(wxString(), login, password));
    // The mail passwords' key is another one.
    wxConfigBase::Get()->Write(kPasswordKeyEntry, wxS("CFLUIPMKCFBTUAUZ"));
    wxString mail;
    // The plain text is the same secret1 as in the Walmart group, so the two stored values can
    // differ only through the key or the way it is applied.
    ASSERT_TRUE(EncodeSavedPassword(wxS("secret1"), mail));
    EXPECT_NE(mail, wxS("4839582e25513438244e2c4e50343624594444253030"));
}

// Keeps what the windowed tests share: the recorded messages, the folder for Config.txt and the
// path of the skin's pictures.
class LoginDialogGui : public test::PanelFixture
{
protected:
    LoginDialogGui()
    {
        // This has to be read before MakeConfig, which replaces the process configuration;
        // afterwards Get would return the test's own file.
        m_graphics = wxConfigBase::Get()->Read(wxS("/Paths/Graphics"));
    }

    // A Config.txt of the test's own that still finds the skin's pictures.
    std::unique_ptr<ConfigFile> MakeConfig(const wxString& text = wxString())
    {
        // Each call writes the same Config.txt in m_files, so a second call in one test replaces
        // the text that the first one wrote.
        auto config = std::make_unique<ConfigFile>(m_files.Path(), wxS("[Paths]\nGraphics=") + m_graphics + wxS("\n") + text);
        return config;
    }

    // Runs the dialog; step acts on it once it shows. A run that step does
    // not end is ended with STILL_OPEN.
    int Run(LoginDialog& dialog, std::function<void(LoginDialog&)> step)
    {
        // The call is queued now and delivered by the event loop that ShowModal starts. Capturing
        // the dialog by reference holds because ShowModal returns only when the dialog has ended.
        dialog.CallAfter([&dialog, step] {
            step(dialog);
            // An accepted click has already ended the dialog with its own result, and ending it
            // again would be wrong. A refused click leaves it modal, and only then is STILL_OPEN
            // returned.
            if (dialog.IsModal())
                dialog.EndModal(STILL_OPEN);
        });
        return dialog.ShowModal();
    }

    // ChangeValue fills a field without sending a text event. With save false the option is left
    // as it stands, not cleared.
    static void Type(LoginDialog& dialog, const wxString& login, const wxString& password, bool save)
    {
        Field(&dialog, LoginDialog::ID_LOGIN)->ChangeValue(login);
        Field(&dialog, LoginDialog::ID_PASSWORD)->ChangeValue(password);
        if (save)
            Save(dialog)->SetValue(true);
    }

    // Returns null when no direct child with that id sits in an XMLCheckBox, which is why some
    // tests assert on it before use.
    static XMLCheckBox* Save(LoginDialog& dialog)
    {
        // The option is a sizer; its box carries the id.
        for (wxWindow* child : dialog.GetChildren()) {
            if (child->GetId() == LoginDialog::ID_SAVE)
                if (auto* sizer = dynamic_cast<XMLCheckBox*>(child->GetContainingSizer()))
                    return sizer;
        }
        return nullptr;
    }

    test::RecordingUserInterface m_ui;
    test::TempDir m_files;
    wxString m_graphics;
};

TEST_F(LoginDialogGui, TwitgooAndTwitpicShareTheTwitterLogin)
{
    auto config = MakeConfig();
    {
        // The dialog gets two groups, Twitter and Twitgoo, and a save with the option ticked
        // writes both. Twitpic can then start from the shared Twitter group although it has none
        // of its own.
        LoginDialog twitgoo(nullptr, false, wxImage(), wxS("Twitter"), wxS("Twitgoo"), wxS("Activate first."));
        EXPECT_EQ(Run(twitgoo, [](LoginDialog& d) {
                      Type(d, wxS("tw"), wxS("pw1"), true);
                      Click(&d, wxID_OK);
                  }),
                  wxID_OK);
    }
    std::string text = config->Text();
    EXPECT_NE(text.find("[Twitter]"), std::string::npos);
    EXPECT_NE(text.find("[Twitgoo]"), std::string::npos);
    EXPECT_EQ(text.find("[Twitpic]"), std::string::npos);

    config->Reopen();
    LoginDialog twitpic(nullptr, false, wxImage(), wxS("Twitter"), wxS("Twitpic"), wxString());
    EXPECT_EQ(twitpic.GetTitle(), wxS("Twitter Login"));
    EXPECT_EQ(Field(&twitpic, LoginDialog::ID_LOGIN)->GetValue(), wxS("tw"));
    EXPECT_EQ(Field(&twitpic, LoginDialog::ID_PASSWORD)->GetValue(), wxS("pw1"));
    EXPECT_TRUE(twitpic.HasSavedLogin());
    ASSERT_NE(Save(twitpic), nullptr);
    // The option starts unticked even though a saved login was found, so confirming the dialog
    // does not write again unless the user asks for it.
    EXPECT_FALSE(Save(twitpic)->GetValue());
    // Nothing is typed here: the loaded login is saved as it stands, and that adds the Twitpic
    // group.
    EXPECT_EQ(Run(twitpic, [](LoginDialog& d) {
                  Save(d)->SetValue(true);
                  Click(&d, wxID_OK);
              }),
              wxID_OK);
    text = config->Text();
    EXPECT_NE(text.find("[Twitpic]"), std::string::npos);

    // No Twitter group: the dialog falls back to the second group.
    auto other = MakeConfig(wxS("[Twitpic]\nLogin=onlypic\nPassword=4839582e25513438244e2c4e50343624594444253030\n"
                                "[Login]\n"));
    LoginDialog fallback(nullptr, false, wxImage(), wxS("Twitter"), wxS("Twitpic"), wxString());
    EXPECT_EQ(Field(&fallback, LoginDialog::ID_LOGIN)->GetValue(), wxS("onlypic"));
    EXPECT_EQ(Field(&fallback, LoginDialog::ID_PASSWORD)->GetValue(), wxS("secret1"));
    // A login found only in the second group fills the fields but does not count as saved.
    EXPECT_FALSE(fallback.HasSavedLogin());
}

TEST_F(LoginDialogGui, ARootLevelLoginIsNoSavedLogin)
{
    auto config = MakeConfig();
    wxConfigBase::Get()->Write(wxS("/Login"), wxS("root"));
    // This value deciphers to secret1 when it stands in a group, so the empty fields below come
    // from its place at the root and not from a bad password.
    wxConfigBase::Get()->Write(wxS("/Password"), wxS("4839582e25513438244e2c4e50343624594444253030"));
    LoginDialog dialog(wxS("TinyPic"), nullptr);
    EXPECT_TRUE(Field(&dialog, LoginDialog::ID_LOGIN)->GetValue().empty());
    EXPECT_TRUE(Field(&dialog, LoginDialog::ID_PASSWORD)->GetValue().empty());
    EXPECT_FALSE(dialog.HasSavedLogin());
}

TEST_F(LoginDialogGui, RefusalsConfirmationsAndCancels)
{
    auto config = MakeConfig(wxS("[Walmart]\nLogin=carl\nPassword=4839582e25513438244e2c4e50343624594444253030\n"
                                 "[Kodak Gallery]\nLogin=halfway\n"));
    const std::string before = config->Text();

    LoginDialog half(wxS("Kodak Gallery"), nullptr);
    EXPECT_TRUE(Field(&half, LoginDialog::ID_LOGIN)->GetValue().empty()) << "a login without password is none";
    // An empty name is refused and the dialog stays open.
    EXPECT_EQ(Run(half, [](LoginDialog& d) { Click(&d, wxID_OK); }), STILL_OPEN);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please enter login name."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Missing login name"));

    LoginDialog saved(wxS("Walmart"), nullptr);
    EXPECT_EQ(saved.GetTitle(), wxS("Walmart Login"));
    EXPECT_EQ(Field(&saved, LoginDialog::ID_LOGIN)->GetValue(), wxS("carl"));
    EXPECT_EQ(Field(&saved, LoginDialog::ID_PASSWORD)->GetValue(), wxS("secret1"));
    EXPECT_FALSE(Save(saved)->GetValue());
    // The typed values reach the getters although they are not saved; the file is compared with
    // its first text afterwards.
    EXPECT_EQ(Run(saved, [](LoginDialog& d) {
                  Type(d, wxS("new name"), wxS("new pass"), false);
                  Click(&d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(saved.GetLogin(), wxS("new name"));
    EXPECT_EQ(saved.GetPassword(), wxS("new pass"));
    EXPECT_TRUE(saved.GetCaptchaText().empty());
    EXPECT_EQ(config->Text(), before) << "nothing is written without the option";

    LoginDialog cancelled(wxS("Walmart"), nullptr);
    EXPECT_EQ(Run(cancelled, [](LoginDialog& d) {
                  Type(d, wxS("x"), wxS("y"), true);
                  Click(&d, wxID_CANCEL);
              }),
              wxID_CANCEL);
    // The getter still gives carl, loaded when the dialog was built, and not the typed x.
    EXPECT_EQ(cancelled.GetLogin(), wxS("carl")) << "nothing is read at Cancel";

    // Escape cancels and Enter in the password field confirms.
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
        LoginDialog keyed(wxS("Walmart"), nullptr);
        const int result = Run(keyed, [key](LoginDialog& d) {
            wxTextCtrl* field = Field(&d, LoginDialog::ID_PASSWORD);
            test::TypeKey(field, key);
            // The key press has to be handled by the event loop first. Returning at once would let
            // Run find the dialog still modal and end it with STILL_OPEN.
            test::PumpUntil([&d] { return !d.IsModal(); }, 5000);
        });
        EXPECT_EQ(result, key == WXK_RETURN ? wxID_OK : wxID_CANCEL);
    }
    EXPECT_EQ(config->Text(), before);
}

TEST_F(LoginDialogGui, BothFormsOnScreen)
{
    auto config = MakeConfig();
    LoginDialog shortForm(wxS("TinyPic"), nullptr);
    wxImage captcha(120, 40);
    captcha.SetRGB(wxRect(0, 0, 120, 40), 40, 160, 60);
    LoginDialog fullForm(nullptr, true, captcha, wxS("Kodak Gallery"), wxString(), wxS("Your account must be activated."));
    const wxString captchaTexts[] = {wxS("Type the characters you see in the picture below."),
                                     wxS("Letters are not case-sensitive")};
    for (LoginDialog* dialog : {&shortForm, &fullForm}) {
        // The expected state of everything that only the full form shows; comparing with it checks
        // presence in one form and absence in the other.
        const bool full = dialog == &fullForm;
        dialog->Show();
        EXPECT_TRUE(test::SaveScreenshot(dialog, full ? wxS("login-dialog-full.png") : wxS("login-dialog-short.png")));
        std::vector<wxString> shown;
        for (wxTrnspStaticText* text : ShownTexts(dialog))
            shown.push_back(text->GetShownLabel());
        auto has = [&shown](const wxString& text) {
            return std::find(shown.begin(), shown.end(), text) != shown.end();
        };
        EXPECT_TRUE(has(wxS("Login:")));
        EXPECT_TRUE(has(wxS("Password:")));
        for (const wxString& text : captchaTexts)
            EXPECT_EQ(has(text), full) << text;
        EXPECT_EQ(has(wxS("Your account must be activated.")), full);
        // The short form has the captcha field too, only hidden, so Field finds it in both.
        EXPECT_EQ(Field(dialog, LoginDialog::ID_CAPTCHA)->IsShown(), full);
        EXPECT_TRUE(dialog->FindWindow(wxID_OK)->IsShown());
        EXPECT_TRUE(dialog->FindWindow(wxID_CANCEL)->IsShown());
        ASSERT_NE(Save(*dialog), nullptr);
        EXPECT_TRUE(Save(*dialog)->IsShown());
        // Hidden again because Run shows both dialogs modally further down.
        dialog->Hide();
    }
    EXPECT_EQ(fullForm.GetTitle(), wxS("Kodak Gallery Login"));
    EXPECT_EQ(Run(fullForm, [](LoginDialog& d) {
                  Type(d, wxS("kim"), wxString(), false);
                  Field(&d, LoginDialog::ID_CAPTCHA)->ChangeValue(wxS("x7Yq"));
                  Click(&d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(fullForm.GetCaptchaText(), wxS("x7Yq"));
    EXPECT_TRUE(fullForm.GetPassword().empty()) << "an empty password is accepted";
    EXPECT_EQ(Run(shortForm, [](LoginDialog& d) {
                  Type(d, wxS("lee"), wxS("p"), false);
                  // The hidden field is filled on purpose: the short form must return an empty
                  // captcha text whatever the field holds.
                  Field(&d, LoginDialog::ID_CAPTCHA)->ChangeValue(wxS("ignored"));
                  Click(&d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(shortForm.GetCaptchaText().empty());
}

namespace {

// A node whose sign-in asks for the login in the dialog, from any thread.
class DialogNode : public NodeInternet
{
public:
    DialogNode() { SetName(wxS("TinyPic")); }
    bool Login(wxWindow*, bool) override
    {
        // Shared ownership keeps the string alive for both the closure on the GUI thread and this
        // method on the calling thread.
        auto typed = std::make_shared<wxString>();
        RunOnGuiThread([typed] {
            LoginDialog dialog(wxS("TinyPic"), nullptr);
            // Going through c_str copies the characters, so the two threads do not share one
            // string buffer. Any result but OK leaves the string empty, and Login then returns
            // false.
            if (dialog.ShowModal() == wxID_OK)
                *typed = dialog.GetLogin().c_str();
        });
        login = *typed;
        return !login.empty();
    }
    wxString login;
};

// Holds references only, so the node and the flag must outlive the thread.
class LoginWorker : public VDThread
{
public:
    LoginWorker(DialogNode& node, std::atomic<bool>& done) : m_node(node), m_done(done) {}

protected:
    ExitCode Entry() override
    {
        m_node.Login(nullptr, true);
        // Set after Login has stored the name, so a main thread that sees true can read node.login
        // without a race.
        m_done = true;
        return 0;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    DialogNode& m_node;
    std::atomic<bool>& m_done;
};

} // namespace

TEST_F(LoginDialogGui, AWorkerGetsTheLoginTypedInTheDialogOnTheGuiThread)
{
    auto config = MakeConfig();
    ThreadRegistry threads;
    DialogNode node;
    std::atomic<bool> done{false};
    auto* worker = new LoginWorker(node, done);
    bool answered = false;
    test::RepeatUntil answer([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<LoginDialog*>(window);
            // A dialog that exists but is not modal yet is passed over and met again on a later
            // round, since clicking OK has to end a running modal loop.
            if (!dialog || !dialog->IsModal())
                continue;
            EXPECT_TRUE(wxThread::IsMain());
            Type(*dialog, wxS("from worker"), wxS("pw"), false);
            Click(dialog, wxID_OK);
            answered = true;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(worker->Start());
    // The main thread must keep handling events here: the worker waits for a dialog that only this
    // thread can show, so a plain wait for the worker would never finish.
    ASSERT_TRUE(test::PumpUntil([&] { return answered && done.load(); }, 20000));
    EXPECT_EQ(node.login, wxS("from worker"));
    // Stops the threads while the node and the flag still exist, as the worker refers to both.
    threads.StopAllThreads();
}
