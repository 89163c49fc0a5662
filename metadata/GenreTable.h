#pragma once
// The genre names behind the numeric genres of M4A "gnre" items (code 0 is
// "None", 1 to 148 the ID3v1 genres 0 to 147 with the Winamp extension) and of
// ID3 "(n)" references.

#include "metadata/VDString.h"

#include <cstdint>

// The name of an M4A genre code; kNullValue16 above 148.
Utf16String GenreNameFromCode(uint32_t code);
// The name of an ID3v1 genre index (0 "Blues" to 147 "Synthpop"); kNullValue otherwise.
WideString GenreName(int index);
// The ID3v1 genre index of a name (any case), -1 when it is none of them.
int GenreIndex(const wchar_t* name);
