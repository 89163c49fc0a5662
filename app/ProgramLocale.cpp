#include "app/ProgramLocale.h"

#include "core/GraphicsFolder.h"

#include <wx/config.h>
#include <wx/log.h>

#include <memory>

namespace {

std::unique_ptr<wxLocale>& ProgramLocale()
{
    static std::unique_ptr<wxLocale> locale;
    return locale;
}

} // namespace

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

void InstallProgramLocale(const wxString& name)
{
    // The old locale goes first, so that the toolkit's current one is the new.
    ProgramLocale().reset();
    if (name.empty())
        return;
    wxConfigBase* config = wxConfigBase::Get();
    ProgramLocale().reset(
        CreateLocale(name, config ? config->Read(wxS("Catalog"), wxS("ZoltManager")) : wxS("ZoltManager")));
    if (GraphicsFolder* folder = GetGraphicsFolderInstance())
        folder->SetLanguage(name);
}
