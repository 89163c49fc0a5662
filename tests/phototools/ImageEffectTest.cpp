// Which effects the editor offers: the skin's "EditEffects" names, matched
// exactly, or the rows listed by default.

#include "phototools/ImageEffect.h"
#include "phototools/PhotoEditEngine.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which effect rows can be reached in two ways: through FillEffectsList, given skins that
// the fixture loads, and through FindImageEffect, given a name. The helper turns a filled list
// into plain names, so that a whole offer compares with one expected vector. The second test needs
// no skin and looks at the member function stored in each row.
std::vector<wxString> Names(const VDListEffects& effects)
{
    std::vector<wxString> names{wxS("None")};  // the choice's entry 0
    for (const ImageEffect* effect : effects)
        names.push_back(effect->name);
    return names;
}

} // namespace

using ImageEffectList = test::SkinFixture;

TEST_F(ImageEffectList, TheSkinChoosesTheEffectsElseTheDefaultRows)
{
    // Edge, LargeWave and Raise are missing from the defaults although their rows exist, so a skin
    // has to name them to get them.
    const std::vector<wxString> defaults = {"None", "Charcoal", "Negate", "Oil Paint", "Wave",
                                            "Texturize", "Emboss", "Grayscale", "Sepia"};
    struct Case
    {
        const char* name;
        const char* skin;
        std::vector<wxString> offered;
    };
    const Case cases[] = {
        {"no element", "<Skin><Dialogs/></Skin>", defaults},
        {"element without effects", "<Skin><EditEffects/></Skin>", defaults},
        {"the skin's order", "<Skin><EditEffects><Effect Name='LargeWave'/><Effect Name='Edge'/></EditEffects></Skin>",
         {"None", "LargeWave", "Edge"}},
        {"letter case counts", "<Skin><EditEffects><Effect Name='charcoal'/></EditEffects></Skin>", {"None"}},
        {"a listed None is a second None", "<Skin><EditEffects><Effect Name='None'/><Effect Name='Sepia'/></EditEffects></Skin>",
         {"None", "None", "Sepia"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadSkin(wxString::FromUTF8(c.skin))) << c.name;
        // A fresh list for each case keeps the rows of one skin out of the next comparison.
        VDListEffects effects;
        FillEffectsList(m_document, effects);
        EXPECT_EQ(Names(effects), c.offered) << c.name;
    }
}

TEST(ImageEffect, NamesFindTheirRowsExactly)
{
    ASSERT_NE(FindImageEffect(wxS("Texturize")), nullptr);
    // Names and functions cross over here: "Texturize" runs ApplyEmboss and "Emboss" runs
    // ApplyShade. Pairing them by name would change what both entries do.
    EXPECT_EQ(FindImageEffect(wxS("Texturize"))->function, &PhotoEditEngine::ApplyEmboss);
    EXPECT_EQ(FindImageEffect(wxS("Emboss"))->function, &PhotoEditEngine::ApplyShade);
    EXPECT_EQ(FindImageEffect(wxS("None"))->function, nullptr);
    EXPECT_EQ(FindImageEffect(wxS("Raise"))->function, &PhotoEditEngine::ApplyRaise);
    EXPECT_EQ(FindImageEffect(wxS("OIL PAINT")), nullptr);
    EXPECT_EQ(FindImageEffect(wxString()), nullptr);
}
