#pragma once
// The locale of the user interface and the program's message catalog.

#include <wx/intl.h>

// A locale for a name such as "fr_FR" with the toolkit's catalog and the
// catalog of that name added; catalogs are looked up as
// <prefix>/<language>/LC_MESSAGES/<catalog>.mo under the lookup prefixes.
// A locale the system lacks still gives the translations, without a word to
// the user. The caller owns the result.
wxLocale* CreateLocale(const wxString& name, const wxString& catalog);

// Makes the program's locale the one for name, with the catalog of the
// setting "Catalog", in place of the one installed before, and picks the
// graphics of that language; an empty name only releases the locale.
void InstallProgramLocale(const wxString& name);
