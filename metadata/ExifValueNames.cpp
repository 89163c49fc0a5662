/*
 * Maps numeric EXIF codes to display texts through constant tables and one linear search.
 * wxTRANSLATE only marks a text for the message catalogue and leaves it unchanged, because the
 * tables are set up without regard to the user's language. GetValueName does the translation at
 * each call, so a change of language needs no change here. A new row also needs the array size
 * raised here and in the header.
 */
#include "metadata/ExifValueNames.h"

#include <wx/intl.h>
#include <wx/translation.h>

// The first word is the side of the scene where the stored row 0 lies, the second that of column
// 0. Code 1 is upright; code 6 has row 0 on the right, so it is shown turned 90 degrees clockwise.
const ValueName OrientationNames[8] = {
    {1, wxTRANSLATE("top, left")},
    {2, wxTRANSLATE("top, right")},
    {3, wxTRANSLATE("bottom, right")},
    {4, wxTRANSLATE("bottom, left")},
    {5, wxTRANSLATE("left, top")},
    {6, wxTRANSLATE("right, top")},
    {7, wxTRANSLATE("right, bottom")},
    {8, wxTRANSLATE("left, bottom")},
};

// The codes are bit sums, matched whole: 93 is 64 (red-eye) + 24 (auto) + 4 (return light not
// detected) + 1 (fired). A combination without a row gets no text.
const ValueName FlashNames[27] = {
    {0, wxTRANSLATE("No flash")},
    {1, wxTRANSLATE("Fired")},
    {5, wxTRANSLATE("Fired, strobe return light not detected")},
    {7, wxTRANSLATE("Fired, strobe return light detected")},
    {8, wxTRANSLATE("Yes, did not fire")},
    {9, wxTRANSLATE("Yes, compulsory")},
    {13, wxTRANSLATE("Yes, compulsory, return light not detected")},
    {15, wxTRANSLATE("Yes, compulsory, return light detected")},
    {16, wxTRANSLATE("No, compulsory")},
    {20, wxTRANSLATE("No, did not fire, return not detected")},
    {24, wxTRANSLATE("No, auto")},
    {25, wxTRANSLATE("Yes, auto")},
    {29, wxTRANSLATE("Yes, auto, return light not detected")},
    {31, wxTRANSLATE("Yes, auto, return light detected")},
    {32, wxTRANSLATE("No flash function")},
    {48, wxTRANSLATE("No, no flash function")},
    {65, wxTRANSLATE("Yes, red-eye reduction")},
    {69, wxTRANSLATE("Yes, red-eye reduction, return light not detected")},
    {71, wxTRANSLATE("Yes, red-eye reduction, return light detected")},
    {73, wxTRANSLATE("Yes, compulsory, red-eye reduction")},
    {77, wxTRANSLATE("Yes, compulsory, red-eye reduction, return light not detected")},
    {79, wxTRANSLATE("Yes, compulsory, red-eye reduction, return light detected")},
    {80, wxTRANSLATE("No, red-eye reduction")},
    {88, wxTRANSLATE("No, auto, red-eye reduction")},
    {89, wxTRANSLATE("Yes, auto, red-eye reduction")},
    {93, wxTRANSLATE("Yes, auto, red-eye reduction, return light not detected")},
    {95, wxTRANSLATE("Yes, auto, red-eye reduction, return light detected")},
};

const ValueName ExposureProgramNames[9] = {
    {0, wxTRANSLATE("Not defined")},
    {1, wxTRANSLATE("Manual")},
    {2, wxTRANSLATE("Auto")},
    {3, wxTRANSLATE("Aperture priority")},
    {4, wxTRANSLATE("Shutter priority")},
    {5, wxTRANSLATE("Creative program")},
    {6, wxTRANSLATE("Action program")},
    {7, wxTRANSLATE("Portrait mode")},
    {8, wxTRANSLATE("Landscape mode")},
};

// The jump from 6 to 255 is why rows are found by code and not by index.
const ValueName MeteringModeNames[8] = {
    {0, wxTRANSLATE("Unknown")},
    {1, wxTRANSLATE("Average")},
    {2, wxTRANSLATE("Center weighted average")},
    {3, wxTRANSLATE("Spot")},
    {4, wxTRANSLATE("Multi-spot")},
    {5, wxTRANSLATE("Multi-segment")},
    {6, wxTRANSLATE("Partial")},
    {255, wxTRANSLATE("Other")},
};

const ValueName LightSourceNames[21] = {
    {0, wxTRANSLATE("Unknown")},
    {1, wxTRANSLATE("Daylight")},
    {2, wxTRANSLATE("Fluorescent")},
    {3, wxTRANSLATE("Tungsten (incandescent light)")},
    {4, wxTRANSLATE("Flash")},
    {9, wxTRANSLATE("Fine weather")},
    {10, wxTRANSLATE("Cloudy weather")},
    {11, wxTRANSLATE("Shade")},
    {12, wxTRANSLATE("Daylight fluorescent (D 5700 - 7100K)")},
    {13, wxTRANSLATE("Day white fluorescent (N 4600 - 5400K)")},
    {14, wxTRANSLATE("Cool white fluorescent (W 3900 - 4500K)")},
    {15, wxTRANSLATE("White fluorescent (WW 3200 - 3700K)")},
    {17, wxTRANSLATE("Standard light A")},
    {18, wxTRANSLATE("Standard light B")},
    {19, wxTRANSLATE("Standard light C")},
    {20, wxTRANSLATE("D55")},
    {21, wxTRANSLATE("D65")},
    {22, wxTRANSLATE("D75")},
    {23, wxTRANSLATE("D50")},
    {24, wxTRANSLATE("ISO studio tungsten")},
    {255, wxTRANSLATE("Other light source")},
};

// 65535 must arrive as an unsigned 16-bit value; read as signed it would be -1 and match no row.
const ValueName ColorSpaceNames[3] = {
    {1, wxTRANSLATE("sRGB")},
    {2, wxTRANSLATE("Adobe RGB")},
    {65535, wxTRANSLATE("Uncalibrated")},
};

// count must not exceed the rows of table. An empty result means an unknown code, which callers
// can tell from a row that says "Unknown".
wxString GetValueName(int code, const ValueName* table, int count)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].code == code)
            return wxGetTranslation(wxString::FromUTF8(table[i].text));
    }
    return wxString();
}
