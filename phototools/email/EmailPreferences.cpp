/*
 * Loads and stores the user's default way of sending in the shared configuration. Loading also
 * looks up the named provider among the configured ones; both public save methods go through one
 * writer.
 */
#include "phototools/email/EmailPreferences.h"
#include "core/SettingsFile.h"

#include <wx/config.h>

namespace {

const wxString kPreferencesGroup = wxS("/EmailPreferences");

} // namespace

void EmailPreferences::Load()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return;
    // Reading stops at the first missing entry; what was read stays.
    config->SetPath(kPreferencesGroup);
    // SaveClientDefault writes no "WebmailProvider", so complete can be false for a valid default.
    // By then defaultsSet and webmail are set, and only the saved-login flag and the provider
    // lookup are skipped.
    const bool complete = config->Read(wxS("EmailDefaultsSet"), &defaultsSet) && defaultsSet &&
                          config->Read(wxS("IsWebmail"), &webmail) &&
                          config->Read(wxS("WebmailProvider"), &webmailProvider);
    if (complete)
        loginSaved = config->ReadBool(wxS("LoginPasswordSaved"), false);
    // The configuration object is shared, so its path goes back to the root before the early
    // return.
    config->SetPath(wxS("/"));
    if (!complete)
        return;

    EmailProviderArray providers;
    if (!providers.Load())
        return;
    for (size_t i = 0; i < providers.GetCount(); ++i) {
        if (providers.Item(i).description == webmailProvider) {
            provider = providers.Item(i);
            break;
        }
    }
}

bool EmailPreferences::SaveDefault(bool isWebmail, const wxString& description)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->Write(kPreferencesGroup + wxS("/EmailDefaultsSet"), true) ||
        !config->Write(kPreferencesGroup + wxS("/IsWebmail"), isWebmail) ||
        (isWebmail && !config->Write(kPreferencesGroup + wxS("/WebmailProvider"), description)))
        return false;
    // The fields change only after the writes succeeded, but a failing SaveSettings does not
    // change them back.
    defaultsSet = true;
    webmail = isWebmail;
    return SaveSettings();
}

bool EmailPreferences::SaveClientDefault()
{
    return SaveDefault(false, wxString());
}

bool EmailPreferences::SaveWebmailDefault(const wxString& description)
{
    return SaveDefault(true, description);
}
