/*
 * Maps toolkit languages to packed two-letter codes through one fixed table, and fills parallel
 * lists of names and codes from it. English is the fallback of both public functions. An index
 * from FillLanguageChoices is valid in both arrays.
 */
#include "ui/LanguageChoices.h"

#include <wx/intl.h>

namespace {

constexpr int MakeCode(char first, char second)
{
    // 'j' is 106 and 'a' is 97, so "ja" packs to 106 * 256 + 97 = 27233.
    return first * 256 + second;
}

struct LanguageEntry
{
    int language;
    int code;
};

const LanguageEntry LANGUAGES[] = {
    {wxLANGUAGE_ENGLISH, MakeCode('e', 'n')},
    {wxLANGUAGE_JAPANESE, MakeCode('j', 'a')},
    {wxLANGUAGE_KOREAN, MakeCode('k', 'o')},
};

const int ENGLISH = MakeCode('e', 'n');

// The packed code of a language's canonical name ("ja_JP" gives "ja"); 0 when
// the toolkit knows no such language.
int CodeOfLanguage(int language)
{
    const wxString name = wxLocale::GetLanguageCanonicalName(language);
    // A code needs two ASCII letters; the 0 given otherwise matches no table entry, so
    // GetLanguageCode falls back to English.
    if (name.length() < 2 || !name[0].IsAscii() || !name[1].IsAscii())
        return 0;
    return MakeCode(static_cast<char>(name[0].GetValue()), static_cast<char>(name[1].GetValue()));
}

} // namespace

int GetLanguageCode(int language)
{
    // Matched by language rather than by id, so regional variants count.
    const int code = CodeOfLanguage(language);
    for (const LanguageEntry& entry : LANGUAGES) {
        if (entry.code == code)
            return entry.code;
    }
    return ENGLISH;
}

int FillLanguageChoices(wxArrayString& names, wxArrayInt& codes, int currentCode)
{
    names.Clear();
    codes.Clear();
    int current = -1;
    int english = -1;
    const LanguageEntry* previous = nullptr;
    for (const LanguageEntry& entry : LANGUAGES) {
        const bool repeats = previous && (previous->code == entry.code || previous->language == entry.language);
        // Set before the skip, so an entry is compared with its direct neighbour even when that
        // one was left out.
        previous = &entry;
        if (entry.language == wxLANGUAGE_UNKNOWN || repeats)
            continue;
        const int index = static_cast<int>(names.size());
        names.Add(wxLocale::GetLanguageName(entry.language));
        codes.Add(entry.code);
        if (current < 0 && entry.code == currentCode)
            current = index;
        if (english < 0 && entry.code == ENGLISH)
            english = index;
    }
    // With this table 27233 gives 1, and a code not listed gives 0, the English row.
    return current >= 0 ? current : english;
}
