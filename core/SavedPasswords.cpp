/*
 * Keeps remembered passwords in the desktop's secret store, with an enciphered settings value as
 * the fallback. Saving and reading both work on that settings value, which is either the marker or
 * the cipher text, and the caller writes it to the settings. Kind and account together form the
 * key in the store, so all calls for a password must pass the same pair.
 */
#include "core/SavedPasswords.h"

#include "core/PasswordCipher.h"
#include "platform/SecretStore.h"

#include <wx/intl.h>

#include <string>

const wxString kSecretStoreMarker = wxS("secret-service");
const wxString kWebPasswords = wxS("web");
const wxString kSmtpPasswords = wxS("smtp");

namespace {

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// What the desktop's key manager shows for the password.
std::string Label(const wxString& kind, const wxString& account)
{
    return Utf8(wxString::Format(kind == kSmtpPasswords ? _("ZoltManager: e-mail password for %s")
                                                        : _("ZoltManager: password for %s"),
                                 account));
}

bool KeepInStore(const wxString& kind, const wxString& account, const wxString& password)
{
    return platform::SecretStore::Store(Utf8(kind), Utf8(account), Label(kind, account), Utf8(password));
}

} // namespace

bool StoreSavedPassword(const wxString& kind, const wxString& account, const wxString& password,
                        const wxString& keyEntry, wxString& stored)
{
    // Cleared before password is looked at, so the two must not be the same string.
    stored.clear();
    if (password.empty()) {
        ForgetSavedPassword(kind, account);
        return true;
    }
    if (KeepInStore(kind, account, password)) {
        stored = kSecretStoreMarker;
        return true;
    }
    return EncodeSavedPassword(password, stored, keyEntry);
}

bool ReadSavedPassword(const wxString& kind, const wxString& account, const wxString& stored,
                       const wxString& keyEntry, wxString& password, wxString* moved)
{
    // The settings value is read after this, so neither password nor moved may be the string
    // passed as stored.
    password.clear();
    if (moved)
        moved->clear();
    if (stored == kSecretStoreMarker) {
        std::string secret;
        if (!platform::SecretStore::Lookup(Utf8(kind), Utf8(account), secret))
            return false;
        password = wxString::FromUTF8(secret.data(), secret.size());
        // An empty result counts as none; text that is not valid UTF-8 also ends up empty.
        return !password.empty();
    }
    if (!DecodeSavedPassword(stored, password, keyEntry))
        return false;
    // Moves only for a caller that can write the marker back. If the store refuses, the password
    // is still returned and the settings value stays in use.
    if (moved && !password.empty() && KeepInStore(kind, account, password))
        *moved = kSecretStoreMarker;
    return true;
}

void ForgetSavedPassword(const wxString& kind, const wxString& account)
{
    platform::SecretStore::Remove(Utf8(kind), Utf8(account));
}
