/*
 * Turns genre numbers into names and back through one fixed table. The two number-to-name lookups
 * return a null value for a number out of range and otherwise build the string one character at a
 * time, while the reverse lookup scans the table and gives a number. M4A codes index the table
 * directly; ID3v1 indexes sit one place lower, so that side adds 1.
 */
#include "metadata/GenreTable.h"

#include "metadata/TagCodecs.h"

#include <cwctype>

namespace {

// An entry's position is its code, so inserting, removing or sorting names would change what
// stored numbers mean.
const char* const kGenres[149] = {
    "None", "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative",
    "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "Alternative Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk/Rock",
    "National Folk", "Swing", "Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
    "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony",
    "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House",
    "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Negerpunk",
    "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover",
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "Jpop",
    "Synthpop",
};

} // namespace

Utf16String GenreNameFromCode(uint32_t code)
{
    if (code >= sizeof kGenres / sizeof kGenres[0])
        return Utf16String(kNullValue16);
    // Widening each char by a cast is enough because the names are plain ASCII.
    Utf16String name(u"");
    for (const char* c = kGenres[code]; *c; ++c) {
        const char16_t unit = char16_t(*c);
        name.Append(&unit, 1);
    }
    return name;
}

WideString GenreName(int index)
{
    // The limit is one less than the table size: 147 reads entry 148, "Synthpop".
    if (index < 0 || index >= 148)
        return WideString(kNullValue);
    WideString name(L"");
    for (const char* c = kGenres[index + 1]; *c; ++c) {
        const wchar_t unit = wchar_t(*c);
        name.Append(&unit, 1);
    }
    return name;
}

int GenreIndex(const wchar_t* name)
{
    // A null or empty name skips the loop and gives -1, as does "None", since entry 0 is not
    // compared. "Fusion" stands at both 30 and 84, and the first match returns 30.
    for (int index = 0; name && *name && index < 148; ++index) {
        const char* c = kGenres[index + 1];
        const wchar_t* n = name;
        while (*c && *n && std::towlower(wchar_t(*c)) == std::towlower(*n))
            ++c, ++n;
        // Both strings must end together, so "Rock" does not match "Rock & Roll".
        if (!*c && !*n)
            return index;
    }
    return -1;
}
