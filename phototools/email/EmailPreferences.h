#pragma once
// The user's default way of sending photos, under "/EmailPreferences": the
// desktop's mail program, or one of the SMTP providers.

#include "phototools/email/EmailProvider.h"

class EmailPreferences
{
public:
    // Reads the preferences; fields it cannot read keep their empty values,
    // and provider is the configured one named by webmailProvider.
    void Load();
    // The mail program becomes the default; the settings are saved (false
    // when that failed, and the user was told why).
    bool SaveClientDefault();
    // The named provider becomes the default; saved the same way.
    bool SaveWebmailDefault(const wxString& description);

    bool defaultsSet = false;
    bool loginSaved = false;
    bool webmail = false;
    wxString webmailProvider;
    EmailProvider provider;

private:
    bool SaveDefault(bool isWebmail, const wxString& description);
};
