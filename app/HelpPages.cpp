/*
 * Turns a help address into one a browser can load. ResolveHelpAddress expands the folder marker
 * first and only then tells local from online by the scheme, so a marked page counts as local and
 * opens without a connection. The locale goes in last, through AddLocaleQuery.
 */
#include "app/HelpPages.h"

#include "core/GraphicsFolder.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/uri.h>

namespace {

const wxChar kHtmlFolderMarker[] = wxS("%%HTMLFOLDER%%");

} // namespace

void AddLocaleQuery(wxString& address, const wxString& locale)
{
    address.Trim(true);
    const size_t hash = address.find(wxS('#'));
    const wxString fragment = hash == wxString::npos ? wxString() : address.substr(hash);
    // Without a "#", hash is npos and this takes the whole address. With de_DE, "a.html?x=1#top"
    // becomes "a.html?x=1&locale=de_DE#top".
    wxString page = address.substr(0, hash);
    page += page.Contains(wxS("?")) ? wxS("&") : wxS("?");
    page += wxS("locale=") + locale;
    address = page + fragment;
}

HelpAddress ResolveHelpAddress(const wxString& address, const wxString& locale, bool online)
{
    HelpAddress result;
    result.url = address;
    const size_t marker = address.find(kHtmlFolderMarker);
    if (marker != wxString::npos) {
        const GraphicsFolder* graphics = GetGraphicsFolderInstance();
        const wxString language = graphics ? graphics->GetLanguage() : wxString();
        wxString html = GetGraphicsFolder() + wxS("html");
        if (!language.empty())
            html += wxS("/") + language;
        // The text after the marker brings its own slash: with language "de",
        // "%%HTMLFOLDER%%/a.html" ends in "html/de/a.html".
        result.url = wxS("file://") + html + address.substr(marker + wxStrlen(kHtmlFolderMarker));
    }
    const bool local = wxURI(result.url).GetScheme().Lower().Contains(wxS("file"));
    if (!local && !online) {
        const GraphicsFolder* graphics = GetGraphicsFolderInstance();
        const wxString page = graphics ? graphics->FindGraphicsFile(wxS("DefaultHelp.html"), wxS("html"))
                                       : GetGraphicsFolder() + wxS("html/DefaultHelp.html");
        result.url = wxS("file://") + page;
        result.offlinePage = true;
        return result;
    }
    AddLocaleQuery(result.url, locale);
    return result;
}

wxString CurrentLocaleName()
{
    if (const wxLocale* locale = wxGetLocale())
        if (!locale->GetCanonicalName().empty())
            return locale->GetCanonicalName();
    wxString name;
    // Get(false) does not create a configuration object when none is set, and the name then stays
    // empty.
    if (wxConfigBase* config = wxConfigBase::Get(false))
        config->Read(wxS("/Locale"), &name);
    return name.empty() ? wxString(wxS("en_US")) : name;
}
