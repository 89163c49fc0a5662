#pragma once
// The languages the tag lookups can search in: English, Japanese and Korean.
// A language code packs two ASCII letters, first * 256 + second ("en" is
// 0x656E).

#include <wx/arrstr.h>
#include <wx/dynarray.h>

// The code of a toolkit language id (wxLANGUAGE_...) in the table, by its
// two-letter language; "en" for any language the table lacks.
int GetLanguageCode(int language);

// Refills names with the display names of the table's languages and codes with
// their codes, skipping an entry that repeats the code or the language of the
// one before it. Answers the index of the entry with currentCode, else of the
// first "en" entry, else -1.
int FillLanguageChoices(wxArrayString& names, wxArrayInt& codes, int currentCode);
