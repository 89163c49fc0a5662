#pragma once
// Names of the coded values of the EXIF tags Orientation, Flash,
// ExposureProgram, MeteringMode, LightSource and ColorSpace. The tables hold
// the English texts; GetValueName translates on lookup.

#include <wx/string.h>

#include <cstddef>

struct ValueName
{
    int code;
    const char* text;
};

extern const ValueName OrientationNames[8];
extern const ValueName FlashNames[27];
extern const ValueName ExposureProgramNames[9];
extern const ValueName MeteringModeNames[8];
extern const ValueName LightSourceNames[21];
extern const ValueName ColorSpaceNames[3];

// The translated text of the first row with that code; empty when none has it.
wxString GetValueName(int code, const ValueName* table, int count);

template <std::size_t N>
wxString GetValueName(int code, const ValueName (&table)[N])
{
    return GetValueName(code, table, static_cast<int>(N));
}
