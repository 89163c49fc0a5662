// SMTP providers and the default sending method in Config.txt: round trips,
// the enciphered password, partial groups and descriptions that would name
// another group.

#include "phototools/email/EmailPreferences.h"
#include "phototools/email/EmailProvider.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

namespace {

// Gives each test a Config.txt of its own in a temporary folder. The saving and loading functions
// take no configuration argument, yet they work on the one held by m_config, so tests can write
// entries directly and read back what the functions stored.
class EmailSettingsTest : public ::testing::Test
{
protected:
    EmailSettingsTest()
    {
        // The temporary wxFFile closes at the end of the statement, so the file is complete before
        // the configuration opens it.
        wxFFile(m_dir.File(wxS("Config.txt")), wxS("w")).Write(wxS("[Security]\nPasswordKey=CFLUIPMKCFBTUAUZ\n"));
        m_config = std::make_unique<test::ScopedTestConfig>(ConfigPath());
    }

    wxString ConfigPath() const { return m_dir.File(wxS("Config.txt")); }

    wxString ConfigText()
    {
        // Changes stay in memory until flushed; without this the file would show an older state.
        m_config->Get().Flush();
        wxString text;
        wxFFile(ConfigPath(), wxS("r")).ReadAll(&text);
        return text;
    }

    // A provider with values that differ from the defaults, such as port 2525 against 25, so a
    // field lost on the way shows up. The ssl field is left alone and must come back false.
    static EmailProvider Loop()
    {
        EmailProvider provider;
        provider.description = wxS("Loop");
        provider.smtpServer = wxS("127.0.0.1");
        provider.port = 2525;
        provider.authentication = true;
        provider.login = wxS("me@example.test");
        provider.password = wxS("a-24-character-password!");
        return provider;
    }

    test::TempDir m_dir;
    // Declared after m_dir and so destroyed before it, while the folder of its file still exists.
    std::unique_ptr<test::ScopedTestConfig> m_config;
};

} // namespace

TEST_F(EmailSettingsTest, AProviderRoundTripsWithItsPasswordEnciphered)
{
    ASSERT_TRUE(SaveEmailProvider(Loop()));
    EmailProviderArray providers;
    ASSERT_TRUE(providers.Load());
    ASSERT_EQ(providers.GetCount(), 1u);
    const EmailProvider& loaded = providers.Item(0);
    EXPECT_EQ(loaded.description, wxS("Loop"));
    EXPECT_EQ(loaded.smtpServer, wxS("127.0.0.1"));
    EXPECT_EQ(loaded.port, 2525);
    EXPECT_TRUE(loaded.authentication);
    EXPECT_FALSE(loaded.ssl);
    EXPECT_EQ(loaded.login, wxS("me@example.test"));
    EXPECT_EQ(loaded.password, wxS("a-24-character-password!")) << "passwords are kept whole";

    const wxString text = ConfigText();
    EXPECT_NE(text.find(wxS("[EmailProviders/Loop]")), wxString::npos);
    EXPECT_NE(text.find(wxS("SMTP=127.0.0.1")), wxString::npos);
    // The password loads back in full above but must not appear as plain text in the file.
    EXPECT_EQ(text.find(wxS("a-24-character-password!")), wxString::npos);
    // Saving and loading must leave the current path at the root, or relative paths used later
    // would point into another group.
    EXPECT_EQ(m_config->Get().GetPath(), wxS(""));
}

TEST_F(EmailSettingsTest, PartialGroupsAndLoginsWithoutPasswords)
{
    wxConfigBase& config = m_config->Get();
    config.Write(wxS("/EmailProviders/First/SMTP"), wxS("smtp.first.test"));
    config.Write(wxS("/EmailProviders/Second/port"), 587L);  // no "SMTP": loading ends here
    config.Write(wxS("/EmailProviders/Third/SMTP"), wxS("smtp.third.test"));
    EmailProviderArray providers;
    // Loading reports failure but keeps what it read before the gap: First stays, and Third is not
    // reached although it is complete.
    EXPECT_FALSE(providers.Load());
    ASSERT_EQ(providers.GetCount(), 1u);
    // First has nothing but its server, so these are the defaults for missing entries.
    EXPECT_EQ(providers.Item(0).port, 25);
    EXPECT_FALSE(providers.Item(0).ssl);
    EXPECT_FALSE(providers.Item(0).authentication);
    EXPECT_TRUE(providers.Item(0).login.empty());

    EmailProvider noPassword = Loop();
    noPassword.description = wxS("NoPassword");
    noPassword.password.clear();
    ASSERT_TRUE(SaveEmailProvider(noPassword));
    // Without a password the login is not stored either, so none of the three entries may exist.
    EXPECT_FALSE(config.HasEntry(wxS("/EmailProviders/NoPassword/login")));
    EXPECT_FALSE(config.HasEntry(wxS("/EmailProviders/NoPassword/password")));
    EXPECT_FALSE(config.HasEntry(wxS("/EmailProviders/NoPassword/LoginPasswordSaved")));
}

TEST_F(EmailSettingsTest, DescriptionsThatWouldNameAnotherGroupAreRefused)
{
    // Compared with the whole file at the end: a refused save must leave no trace, not even an
    // empty group.
    const wxString before = ConfigText();
    // In a configuration path "/" separates groups and ".." goes up one, so "../APIKeys" below
    // /EmailProviders would end in /APIKeys.
    for (const wxString description : {wxS("../APIKeys"), wxS("a/b"), wxS("a\\b"), wxS(".hidden"), wxS("")}) {
        EmailProvider provider = Loop();
        provider.description = description;
        EXPECT_FALSE(SaveEmailProvider(provider)) << description;
        EXPECT_FALSE(SaveProviderLogin(description, wxS("me@example.test"), wxS("secret"))) << description;
    }
    EXPECT_EQ(ConfigText(), before);
}

TEST_F(EmailSettingsTest, SavedLoginsReplaceTheOldOnes)
{
    ASSERT_TRUE(SaveEmailProvider(Loop()));
    // The new password is longer than the old one, so a value cut to the old length would be
    // noticed.
    ASSERT_TRUE(SaveProviderLogin(wxS("Loop"), wxS("other@example.test"), wxS("a password of 30 characters.")));
    EmailProviderArray providers;
    ASSERT_TRUE(providers.Load());
    EXPECT_EQ(providers.Item(0).login, wxS("other@example.test"));
    EXPECT_EQ(providers.Item(0).password, wxS("a password of 30 characters."));
    EXPECT_TRUE(m_config->Get().ReadBool(wxS("/EmailProviders/Loop/LoginPasswordSaved"), false));
}

TEST_F(EmailSettingsTest, TheDefaultSendingMethod)
{
    ASSERT_TRUE(SaveEmailProvider(Loop()));
    EmailPreferences client;
    ASSERT_TRUE(client.SaveClientDefault());
    // Read through a second object, so the values come from the configuration and not from the
    // object that saved them.
    EmailPreferences clientRead;
    clientRead.Load();
    EXPECT_TRUE(clientRead.defaultsSet);
    EXPECT_FALSE(clientRead.webmail);
    // The stored provider Loop is not picked up when the mail client is the default.
    EXPECT_TRUE(clientRead.provider.description.empty());

    EmailPreferences webmail;
    ASSERT_TRUE(webmail.SaveWebmailDefault(wxS("Loop")));
    EmailPreferences webmailRead;
    webmailRead.Load();
    EXPECT_TRUE(webmailRead.defaultsSet);
    EXPECT_TRUE(webmailRead.webmail);
    EXPECT_EQ(webmailRead.webmailProvider, wxS("Loop"));
    // Only the name was passed to the save; loading looks the provider up by it and fills in its
    // server and deciphered password.
    EXPECT_EQ(webmailRead.provider.smtpServer, wxS("127.0.0.1"));
    EXPECT_EQ(webmailRead.provider.password, wxS("a-24-character-password!"));

    EmailPreferences nothing;
    // Removes the preferences but not the provider: a stored provider alone does not count as a
    // default.
    m_config->Get().DeleteGroup(wxS("/EmailPreferences"));
    nothing.Load();
    EXPECT_FALSE(nothing.defaultsSet);
    EXPECT_FALSE(nothing.webmail);
}
