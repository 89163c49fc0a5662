#pragma once
// The photo effects: a fixed table binding each name to an operation of the
// edit engine, and the list of effects the editor offers, which the skin's
// "EditEffects" element chooses (every row listed by default without it).

#include <wx/string.h>

#include <vector>

class ControlsDocument;
class PhotoEditEngine;

struct ImageEffect
{
    void (PhotoEditEngine::*function)();  // null for "None"
    const wxChar* name;                   // untranslated; the skin's key
    bool listedByDefault;
};

// Ends with a row whose name is empty.
extern const ImageEffect ImageEffectTable[];

// The row named exactly name (letter case counts), or null.
const ImageEffect* FindImageEffect(const wxString& name);

// Points into ImageEffectTable.
using VDListEffects = std::vector<const ImageEffect*>;

// The effects the editor offers: the skin's names in its order (names not in
// the table skipped), or every row listed by default when the skin names none.
void FillEffectsList(const ControlsDocument& skin, VDListEffects& effects);
