// Saved passwords with and without the desktop's secret store: a real
// Secret Service (the keyring daemon on a private session bus, read back by
// secret-tool) keeps them and takes over the ones still enciphered in the
// settings file; without one the file keeps the enciphered form.

#include "core/PasswordCipher.h"
#include "core/SavedPasswords.h"
#include "platform/SecretStore.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const wxString kKey = wxS("QWERTYUIOP");

// What the store keeps for the account, as another program reads it.
wxString StoredOutside(const wxString& kind, const wxString& account)
{
    return test::CaptureShell(wxS("secret-tool lookup kind ") + test::ShellQuote(kind) + wxS(" account ") +
                              test::ShellQuote(account) + wxS(" 2>/dev/null"));
}

bool IsServiceRunning()
{
    return test::RunShell(wxS("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                              "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets "
                              "| grep -q 'boolean true'")) == 0;
}

} // namespace

TEST(SavedPasswords, WithoutASessionBusTheFileKeepsTheEncipheredForm)
{
    // No bus is set up, and none is launched for the question.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    test::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().utf8_str(), 1);
    test::ScopedTestConfig config;
    config.Get().Write(kPasswordKeyEntry, kKey);
    EXPECT_FALSE(platform::SecretStore::IsAvailable());

    wxString stored, password, moved;
    ASSERT_TRUE(StoreSavedPassword(kSmtpPasswords, wxS("Mail"), wxS("pa55word"), kPasswordKeyEntry, stored));
    EXPECT_EQ(stored.length(), 44u) << stored;
    wxString direct;
    ASSERT_TRUE(DecodeSavedPassword(stored, direct, kPasswordKeyEntry));
    EXPECT_EQ(direct, wxS("pa55word"));
    ASSERT_TRUE(ReadSavedPassword(kSmtpPasswords, wxS("Mail"), stored, kPasswordKeyEntry, password, &moved));
    EXPECT_EQ(password, wxS("pa55word"));
    EXPECT_TRUE(moved.empty());
    // A password kept in a store that is not here now cannot be had.
    EXPECT_FALSE(ReadSavedPassword(kSmtpPasswords, wxS("Mail"), kSecretStoreMarker, kPasswordKeyEntry, password));
    EXPECT_TRUE(password.empty());
}

TEST(SavedPasswords, ASessionBusWithoutTheServiceStartsNone)
{
    if (!test::EnterPrivateSession(false))
        return;
    test::ScopedTestConfig config;
    config.Get().Write(kPasswordKeyEntry, kKey);
    // The keyring daemon could be started by the bus on demand: asking for
    // the store must not do that.
    EXPECT_FALSE(platform::SecretStore::IsAvailable());
    EXPECT_FALSE(IsServiceRunning());
    wxString stored;
    ASSERT_TRUE(StoreSavedPassword(kWebPasswords, wxS("Flickr"), wxS("letmein"), kPasswordKeyEntry, stored));
    EXPECT_EQ(stored.length(), 44u) << stored;
    EXPECT_FALSE(IsServiceRunning());
}

TEST(SavedPasswords, ASecretServiceKeepsThemAndTakesOverTheEncipheredOnes)
{
    if (!test::EnterPrivateSession(true))
        return;
    test::ScopedTestConfig config;
    config.Get().Write(kPasswordKeyEntry, kKey);
    ASSERT_TRUE(platform::SecretStore::IsAvailable());

    // Kept in the store; the file holds only the marker.
    wxString stored, password, moved;
    ASSERT_TRUE(StoreSavedPassword(kSmtpPasswords, wxS("Mail"), wxS("pa55word"), kPasswordKeyEntry, stored));
    EXPECT_EQ(stored, kSecretStoreMarker);
    EXPECT_EQ(StoredOutside(wxS("smtp"), wxS("Mail")), wxS("pa55word"));
    ASSERT_TRUE(ReadSavedPassword(kSmtpPasswords, wxS("Mail"), stored, kPasswordKeyEntry, password, &moved));
    EXPECT_EQ(password, wxS("pa55word"));
    EXPECT_TRUE(moved.empty());
    // Accounts and kinds are apart.
    EXPECT_FALSE(ReadSavedPassword(kWebPasswords, wxS("Mail"), stored, kPasswordKeyEntry, password));
    EXPECT_FALSE(ReadSavedPassword(kSmtpPasswords, wxS("Other"), stored, kPasswordKeyEntry, password));

    // A login saved before, enciphered in the file, still reads and moves
    // into the store.
    wxString old;
    ASSERT_TRUE(EncodeSavedPassword(wxString::FromUTF8("caf\xC3\xA9 2"), old, kPasswordKeyEntry));
    ASSERT_TRUE(ReadSavedPassword(kWebPasswords, wxS("Flickr"), old, kPasswordKeyEntry, password, &moved));
    EXPECT_EQ(password, wxString::FromUTF8("caf\xC3\xA9 2"));
    EXPECT_EQ(moved, kSecretStoreMarker);
    EXPECT_EQ(StoredOutside(wxS("web"), wxS("Flickr")), wxString::FromUTF8("caf\xC3\xA9 2"));
    ASSERT_TRUE(ReadSavedPassword(kWebPasswords, wxS("Flickr"), moved, kPasswordKeyEntry, password));
    EXPECT_EQ(password, wxString::FromUTF8("caf\xC3\xA9 2"));

    // A new password replaces the kept one; the empty one and forgetting
    // leave none.
    ASSERT_TRUE(StoreSavedPassword(kWebPasswords, wxS("Flickr"), wxS("second"), kPasswordKeyEntry, stored));
    EXPECT_EQ(StoredOutside(wxS("web"), wxS("Flickr")), wxS("second"));
    ASSERT_TRUE(StoreSavedPassword(kWebPasswords, wxS("Flickr"), wxString(), kPasswordKeyEntry, stored));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(StoredOutside(wxS("web"), wxS("Flickr")), wxString());
    ForgetSavedPassword(kSmtpPasswords, wxS("Mail"));
    EXPECT_EQ(StoredOutside(wxS("smtp"), wxS("Mail")), wxString());
    EXPECT_FALSE(ReadSavedPassword(kSmtpPasswords, wxS("Mail"), kSecretStoreMarker, kPasswordKeyEntry, password));
}
