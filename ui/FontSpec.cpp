/*
 * Turns the skin's numeric font codes into toolkit enumerators and builds a wxFont from them.
 * Codes outside the known sets fall back to default or normal values, so a bad skin entry still
 * yields a font request.
 */
#include "ui/FontSpec.h"

#include <algorithm>

namespace {

wxFontFamily GetToolkitFamily(int family)
{
    // The skin's codes equal the toolkit's enumerators here, so a listed value is merely cast; the
    // list keeps stray integers out of the enum.
    switch (family) {
    case wxFONTFAMILY_DECORATIVE:
    case wxFONTFAMILY_ROMAN:
    case wxFONTFAMILY_SCRIPT:
    case wxFONTFAMILY_SWISS:
    case wxFONTFAMILY_MODERN:
    case wxFONTFAMILY_TELETYPE:
        return static_cast<wxFontFamily>(family);
    default:
        return wxFONTFAMILY_DEFAULT;
    }
}

wxFontStyle GetToolkitStyle(int style)
{
    switch (style) {
    case wxFONTSTYLE_ITALIC:
    case wxFONTSTYLE_SLANT:
        return static_cast<wxFontStyle>(style);
    default:
        return wxFONTSTYLE_NORMAL;
    }
}

} // namespace

wxFontWeight GetToolkitFontWeight(int skinWeight)
{
    // Weights need real mapping: 92 becomes wxFONTWEIGHT_BOLD, which is 700. Code 90 reaches
    // normal through the default branch.
    switch (skinWeight) {
    case SKIN_WEIGHT_LIGHT:
        return wxFONTWEIGHT_LIGHT;
    case SKIN_WEIGHT_BOLD:
        return wxFONTWEIGHT_BOLD;
    default:
        return wxFONTWEIGHT_NORMAL;
    }
}

wxFont FontSpec::MakeFont() const
{
    // The font map may leave a size of 0, which no font has.
    return wxFont(std::max(size, 1), GetToolkitFamily(family), GetToolkitStyle(style), GetToolkitFontWeight(weight), false, face,
                  wxFONTENCODING_DEFAULT);
}
