/*
 * Moves SMTP providers between memory and their groups in the shared configuration. Passwords take
 * a way of their own: they pass through the saved-password functions, and the group's entry holds
 * only what those hand back. The functions that enter a group set the configuration's path to it
 * and return it to the root before they end, since other code uses the same object.
 */
#include "phototools/email/EmailProvider.h"

#include "core/PasswordCipher.h"
#include "core/SavedPasswords.h"
#include "core/SettingsFile.h"

#include <wx/config.h>

namespace {

const wxString kProvidersGroup = wxS("/EmailProviders");

wxString GroupOf(const wxString& description)
{
    return kProvidersGroup + wxS("/") + description;
}

// Writes the login, the enciphered password and the saved flag into the
// current group.
void WriteLogin(wxConfigBase& config, const wxString& login, const wxString& storedPassword)
{
    config.Write(wxS("login"), login);
    config.Write(wxS("password"), storedPassword);
    config.Write(wxS("LoginPasswordSaved"), true);
}

} // namespace

bool IsValidProviderDescription(const wxString& description)
{
    // A "/" separates groups in a path: "a/b" would name a group b inside a, and ".." would lead
    // out of "/EmailProviders".
    return !description.empty() && !description.StartsWith(wxS(".")) &&
           description.find_first_of(wxS("/\\")) == wxString::npos;
}

bool EmailProviderArray::Load()
{
    m_providers.clear();
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return false;
    config->SetPath(kProvidersGroup);
    wxArrayString groups;
    wxString group;
    long cookie = 0;
    // The names are collected before any group is read, because the enumeration works on the
    // current path and the loop below changes that path.
    for (bool more = config->GetFirstGroup(group, cookie); more; more = config->GetNextGroup(group, cookie))
        groups.Add(group);

    for (const wxString& name : groups) {
        config->SetPath(GroupOf(name));
        EmailProvider provider;
        provider.description = name;
        if (!config->Read(wxS("SMTP"), &provider.smtpServer)) {
            config->SetPath(wxS("/"));
            return false;
        }
        // Only the server is required; a missing port becomes 25, the standard SMTP port, and
        // missing flags become false.
        provider.port = static_cast<int>(config->ReadLong(wxS("port"), 25));
        provider.ssl = config->ReadBool(wxS("SSL"), false);
        provider.authentication = config->ReadBool(wxS("authentication"), false);
        provider.login = config->Read(wxS("login"), wxString());
        const wxString stored = config->Read(wxS("password"), wxString());
        wxString moved;
        // A password that cannot be read does not end the loading: the provider stays in the list
        // with an empty one.
        if (!stored.empty() &&
            !ReadSavedPassword(kSmtpPasswords, name, stored, kPasswordKeyEntry, provider.password, &moved))
            provider.password.clear();
        // Only the secret store keeps it from now on.
        if (!moved.empty())
            config->Write(wxS("password"), moved);
        m_providers.push_back(provider);
    }
    config->SetPath(wxS("/"));
    return true;
}

void EmailProviderArray::SetLogin(size_t index, const wxString& login, const wxString& password)
{
    if (index >= m_providers.size())
        return;
    m_providers[index].login = login;
    m_providers[index].password = password;
}

bool SaveEmailProvider(EmailProvider provider)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !IsValidProviderDescription(provider.description))
        return false;
    wxString stored;
    const bool withLogin = !provider.login.empty() && !provider.password.empty();
    // The password is stored before the first write to the group, so a failure here leaves the
    // provider's entries as they were.
    if (withLogin &&
        !StoreSavedPassword(kSmtpPasswords, provider.description, provider.password, kPasswordKeyEntry, stored))
        return false;
    config->SetPath(GroupOf(provider.description));
    config->Write(wxS("SMTP"), provider.smtpServer);
    config->Write(wxS("port"), static_cast<long>(provider.port));
    config->Write(wxS("SSL"), provider.ssl);
    config->Write(wxS("authentication"), provider.authentication);
    // Without a full login, the login entries an existing group already has stay untouched.
    // SaveSettings is not called here, unlike in SaveProviderLogin.
    if (withLogin)
        WriteLogin(*config, provider.login, stored);
    config->SetPath(wxS("/"));
    return true;
}

bool SaveProviderLogin(const wxString& description, const wxString& login, const wxString& password)
{
    wxConfigBase* config = wxConfigBase::Get();
    wxString stored;
    if (!config || !IsValidProviderDescription(description) ||
        !StoreSavedPassword(kSmtpPasswords, description, password, kPasswordKeyEntry, stored))
        return false;
    // Reached only once the password is kept. If SaveSettings then fails, the new entries remain
    // in the configuration object although the result is false.
    config->SetPath(GroupOf(description));
    WriteLogin(*config, login, stored);
    config->SetPath(wxS("/"));
    return SaveSettings();
}
