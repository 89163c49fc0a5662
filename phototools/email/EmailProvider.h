#pragma once
// The SMTP providers the user sends photos through, kept in Config.txt: one
// group "/EmailProviders/<description>" per provider with the entries "SMTP"
// (the server), "port", "SSL", "authentication", "login" and "password"
// (never in the clear: the password is kept in the desktop's secret store
// when there is one, else enciphered; see core/SavedPasswords.h).

#include <wx/string.h>

#include <vector>

struct EmailProvider
{
    wxString smtpServer;
    wxString description;  // names the provider and its group
    int port = 0;
    bool authentication = false;
    wxString login;        // the address, and the SMTP user name
    wxString password;     // plain text in memory only
    bool ssl = false;
};

class EmailProviderArray
{
public:
    // Replaces the content with the configured providers, in the
    // configuration's order. A group without "SMTP" ends the loading with
    // false; the providers before it stay.
    bool Load();
    // Replaces the login and password of one provider, in memory.
    void SetLogin(size_t index, const wxString& login, const wxString& password);

    size_t GetCount() const { return m_providers.size(); }
    const EmailProvider& Item(size_t index) const { return m_providers[index]; }
    void Add(const EmailProvider& provider) { m_providers.push_back(provider); }
    void Clear() { m_providers.clear(); }

private:
    std::vector<EmailProvider> m_providers;
};

// Whether a description can name a provider's group: not empty, no "/" or
// "\\", not starting with "." (it must not reach another group).
bool IsValidProviderDescription(const wxString& description);

// Writes the provider's group; the login and password only when both are
// given. False, with nothing written, for an invalid description or a
// password that can be kept nowhere.
bool SaveEmailProvider(EmailProvider provider);
// Stores a login and password for a provider and saves the settings; false
// when either failed (a failed save is told to the user).
bool SaveProviderLogin(const wxString& description, const wxString& login, const wxString& password);
