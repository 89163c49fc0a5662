#include "app/ProgramLocale.h"

#include <wx/log.h>

wxLocale* CreateLocale(const wxString& name, const wxString& catalog)
{
    // The toolkit complains when the C library has no such locale; the
    // translations are set up all the same.
    wxLogNull quiet;
    auto* locale = new wxLocale;
    // A known language also tries the system's ".UTF-8" variants of the name.
    if (const wxLanguageInfo* info = wxLocale::FindLanguageInfo(name))
        locale->Init(info->Language, wxLOCALE_LOAD_DEFAULT);
    else
        locale->Init(name, name, wxString(), true);
    locale->AddCatalog(catalog);
    return locale;
}
