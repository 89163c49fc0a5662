#pragma once
// Named HTML character entities that web services put into titles and
// descriptions. Numeric entities are decoded by DecodeHtmlEntity itself.

#include <wx/string.h>

struct HtmlEntity
{
    wxString name;  // without "&" and ";"
    int code;
};

// The table in lookup order; it ends with an entry whose name is empty.
extern const HtmlEntity HtmlEntityTable[];

// The character code of the named entity (exact, case-sensitive), or 0 when
// the table has no such name.
int FindHtmlEntity(const wxString& name);
