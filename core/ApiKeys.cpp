/*
 * Looks up service keys and addresses in the shared settings and words the messages shown when a
 * service cannot be used. Both lookups go through one trimming reader, so an entry of blanks
 * counts as empty. The unreachable message reads the address again, so it shows the configured
 * value at that moment.
 */
#include "core/ApiKeys.h"

#include "core/ProgramFolders.h"
#include "core/SharedSettings.h"

#include <wx/intl.h>

namespace {

wxString ReadTrimmed(const wxString& entry)
{
    wxString value;
    SharedSettings::Read(entry, &value);
    return value.Trim(true).Trim(false);
}

} // namespace

wxString GetApiKey(const wxString& name)
{
    return ReadTrimmed(wxS("/APIKeys/") + name);
}

wxString GetServiceUrl(const wxString& name)
{
    wxString url = ReadTrimmed(wxS("/ServiceURLs/") + name);
    // Strips every trailing slash, so "host/api//" becomes "host/api" and a value of slashes alone
    // ends up empty.
    while (url.EndsWith(wxS("/")))
        url.RemoveLast();
    return url;
}

wxString GetSettingsFilePath()
{
    return JoinPath(GetUserDataFolder(), wxS("Config.txt"));
}

wxString DescribeServiceNotSetUp(const wxString& service, const wxArrayString& settings)
{
    // Only a single address entry gets this wording; a single key takes the list form below.
    if (settings.size() == 1 && settings[0].StartsWith(wxS("/ServiceURLs/")))
        return wxString::Format(_("%s is not set up: the setting \"%s\" in %s, which names its address, is empty."),
                                service, settings[0], GetSettingsFilePath());
    wxString names;
    for (const wxString& setting : settings)
        names += (names.empty() ? wxS("\"") : wxS(", \"")) + setting + wxS("\"");
    return wxString::Format(_("%s is not set up: it needs the settings %s in %s."), service, names,
                            GetSettingsFilePath());
}

wxString DescribeServiceUnreachable(const wxString& service, const wxString& urlName)
{
    return wxString::Format(_("%s did not answer at %s. Check the internet connection and the setting "
                              "\"/ServiceURLs/%s\" in %s."),
                            service, GetServiceUrl(urlName), urlName, GetSettingsFilePath());
}
