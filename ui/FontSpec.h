#pragma once
// One font of the skin as ControlsDocument reads it: face, the toolkit's
// family and style codes, the skin's weight code, point size, seven text
// colours (each may be unset), the shadow flag and the justification. Every
// skinned control makes its font from one.

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

// The skin's weight codes (the toolkit's former ones); the toolkit now
// counts weights in hundreds, so MakeFont maps them.
enum SkinFontWeight
{
    SKIN_WEIGHT_NORMAL = 90,
    SKIN_WEIGHT_LIGHT = 91,
    SKIN_WEIGHT_BOLD = 92
};

enum SkinJustification
{
    SKIN_JUSTIFY_NONE = 0,
    SKIN_JUSTIFY_LEFT = 1,
    SKIN_JUSTIFY_CENTRE = 2,
    SKIN_JUSTIFY_RIGHT = 3
};

struct FontSpec
{
    wxString face = wxS("Arial");
    int family = wxFONTFAMILY_DEFAULT;  // 70 to 75
    int style = wxFONTSTYLE_NORMAL;     // 90, 93 italic, 94 slant
    int weight = SKIN_WEIGHT_NORMAL;
    int size = 9;
    // Unset colours are invalid; users apply only valid ones.
    wxColour textColour1;
    wxColour textColour2;
    wxColour disabledColour1;
    wxColour disabledColour2;
    wxColour selectedColour1;
    wxColour selectedColour2;
    wxColour textBackColour;
    bool useShadow = false;
    int justification = SKIN_JUSTIFY_NONE;

    // Point size (at least 1), family, style, weight, not underlined, face,
    // default encoding.
    wxFont MakeFont() const;
};

// The toolkit's weight for a skin weight code; unknown codes are normal.
wxFontWeight GetToolkitFontWeight(int skinWeight);
