#include "core/ApiKeys.h"

#include <wx/config.h>

wxString GetApiKey(const wxString& name)
{
    // Never create a configuration here: that would make a file of its own.
    wxConfigBase* config = wxConfigBase::Get(false);
    wxString value;
    // A read without default records nothing, and an absolute entry name
    // leaves the current group alone.
    if (!config || !config->Read(wxS("/APIKeys/") + name, &value))
        return wxString();
    return value.Trim(true).Trim(false);
}
