/*
 * Tries the font elements in the order given and applies the first one found, so callers list the
 * preferred name first.
 */
#include "ui/SkinEditFont.h"

#include "ui/ControlsDocument.h"

#include <wx/window.h>

bool ApplySkinEditFont(wxWindow* control, const wxString& container, std::initializer_list<const wxChar*> elements)
{
    const ControlsDocument* document = GetControlsDocument();
    if (!document)
        return false;
    FontSpec spec;
    for (const wxChar* element : elements) {
        if (!document->GetFont(container, wxString(), spec, element))
            continue;
        // Nothing touches the control before a lookup succeeds, which keeps it unchanged when the
        // answer is false.
        control->SetFont(spec.MakeFont());
        if (spec.textColour1.IsOk())
            control->SetForegroundColour(spec.textColour1);
        if (spec.textBackColour.IsOk())
            control->SetBackgroundColour(spec.textBackColour);
        return true;
    }
    return false;
}
