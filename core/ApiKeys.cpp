#include "core/ApiKeys.h"

#include <wx/config.h>

namespace {

wxString ReadTrimmed(const wxString& entry)
{
    // Never create a configuration here: that would make a file of its own.
    wxConfigBase* config = wxConfigBase::Get(false);
    wxString value;
    // A read without default records nothing, and an absolute entry name
    // leaves the current group alone.
    if (!config || !config->Read(entry, &value))
        return wxString();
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
    while (url.EndsWith(wxS("/")))
        url.RemoveLast();
    return url;
}
