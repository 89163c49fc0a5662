/*
 * Binds effect names to PhotoEditEngine operations and picks the rows the editor offers. Both
 * functions walk the table up to its end row and give out pointers into it, so callers have
 * nothing to free.
 */
#include "phototools/ImageEffect.h"

#include "phototools/PhotoEditEngine.h"
#include "ui/ControlsDocument.h"

// "Texturize" is the library's emboss and "Emboss" its shade, by design.
const ImageEffect ImageEffectTable[] = {
    {nullptr, wxS("None"), false},
    {&PhotoEditEngine::ApplyCharcoal, wxS("Charcoal"), true},
    {&PhotoEditEngine::ApplyNegate, wxS("Negate"), true},
    {&PhotoEditEngine::ApplyOilPaint, wxS("Oil Paint"), true},
    {&PhotoEditEngine::ApplyWave, wxS("Wave"), true},
    {&PhotoEditEngine::ApplyEmboss, wxS("Texturize"), true},
    {&PhotoEditEngine::ApplyShade, wxS("Emboss"), true},
    {&PhotoEditEngine::ApplyGrayscale, wxS("Grayscale"), true},
    {&PhotoEditEngine::ApplySepia, wxS("Sepia"), true},
    {&PhotoEditEngine::ApplyEdge, wxS("Edge"), false},
    {&PhotoEditEngine::ApplyRaise, wxS("Raise"), false},
    {&PhotoEditEngine::ApplyLargeWave, wxS("LargeWave"), false},
    {nullptr, wxS(""), false},
};

// The "None" row is found like the others but has a null function, which a caller must test before
// calling through it.
const ImageEffect* FindImageEffect(const wxString& name)
{
    for (const ImageEffect* row = ImageEffectTable; row->name[0]; ++row) {
        if (name == row->name)
            return row;
    }
    return nullptr;
}

// Rows are appended to effects, which is not cleared first. If the skin names effects but the
// table knows none of them, nothing is added, as the default rows, Charcoal to Sepia, serve only a
// skin without names.
void FillEffectsList(const ControlsDocument& skin, VDListEffects& effects)
{
    wxArrayString names;
    if (skin.GetEditEffects(names) && !names.empty()) {
        for (const wxString& name : names) {
            if (const ImageEffect* effect = FindImageEffect(name))
                effects.push_back(effect);
        }
        return;
    }
    for (const ImageEffect* row = ImageEffectTable; row->name[0]; ++row) {
        if (row->listedByDefault)
            effects.push_back(row);
    }
}
