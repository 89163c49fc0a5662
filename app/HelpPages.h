#pragma once
// The addresses the help windows load: a marker naming the skin's html
// folder, the interface locale as a query parameter, and the offline help
// page in place of an online address while there is no connection.

#include <wx/string.h>

// Trailing blanks go; then "?locale=<locale>", or "&locale=..." when the
// address has a query already, goes before any "#" fragment.
void AddLocaleQuery(wxString& address, const wxString& locale);

// The address to load for a help address: "%%HTMLFOLDER%%" and everything
// before it become the html folder's "file://" address (its language
// sub-folder when the graphics have one); an online address while offline
// gives the offline page "DefaultHelp.html" (offlinePage set), which keeps no
// locale; any other address gets the locale.
struct HelpAddress
{
    wxString url;
    bool offlinePage = false;
};
HelpAddress ResolveHelpAddress(const wxString& address, const wxString& locale, bool online);

// The canonical name of the interface locale; the stored "/Locale" (else
// "en_US") when the program installed none.
wxString CurrentLocaleName();
