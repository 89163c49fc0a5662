#pragma once
// Where the passwords the user lets the program remember are kept: in the
// desktop's secret store when it offers one (platform/SecretStore.h), else
// in the settings file, which is private to the user, in the enciphered
// form of core/PasswordCipher.h. For a password in the store the settings
// value is kSecretStoreMarker. A value still enciphered in the file moves
// into the store the first time it is read while the store is available;
// the store's copy is then the only one.
//
// kind names the password's family: kWebPasswords (a web service's login,
// the account being its settings group) or kSmtpPasswords (an e-mail
// provider's, the account being its description). keyEntry is the setting
// that holds the family's cipher key.

#include <wx/string.h>

extern const wxString kSecretStoreMarker;  // "secret-service"
extern const wxString kWebPasswords;       // "web"
extern const wxString kSmtpPasswords;      // "smtp"

// The settings value to write for password: the marker once the store keeps
// it, else the enciphered form; false, with nothing to write, when neither
// can be made. The empty password is the empty value, and leaves the store
// without one for the account.
bool StoreSavedPassword(const wxString& kind, const wxString& account, const wxString& password,
                        const wxString& keyEntry, wxString& stored);

// The password of a settings value: looked up in the store for the marker,
// deciphered otherwise; false when it cannot be had (the store is absent now,
// or keeps none). When an enciphered value moved into the store, moved (when
// given) is the marker to write in its place; otherwise it is left empty.
bool ReadSavedPassword(const wxString& kind, const wxString& account, const wxString& stored,
                       const wxString& keyEntry, wxString& password, wxString* moved = nullptr);

// Takes the account's password out of the store, when the store is there.
void ForgetSavedPassword(const wxString& kind, const wxString& account);
