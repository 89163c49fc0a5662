#include "projects/ProjectControls.h"

#include "ui/ControlsDocument.h"
#include "ui/XMLBitmapButton.h"

#include <wx/arrstr.h>
#include <wx/colordlg.h>
#include <wx/intl.h>

#include <fontconfig/fontconfig.h>

XMLBitmapButton* ImageButton(wxWindow* parent, int id, const wxString& picture, const wxChar* toolTip,
                             const wxString& container)
{
    auto* button = new XMLBitmapButton(parent, id, picture, wxDefaultPosition, container);
    if (toolTip)
        button->SetToolTipKey(toolTip);
    return button;
}

XMLBitmapButton* CaptionButton(wxWindow* parent, int id, const wxString& picture, const wxString& caption,
                               const wxChar* toolTip, const wxString& container)
{
    auto* button = new XMLBitmapButton(parent, id, picture, caption, wxGetTranslation(caption), container);
    if (toolTip)
        button->SetToolTipKey(toolTip);
    return button;
}

void SetEditorBackground(wxWindow* window)
{
    const ControlsDocument* skin = GetControlsDocument();
    if (!skin)
        return;
    const wxColour background = skin->GetColour(wxS("ExtFrame"), wxS("BackgroundColor"));
    if (background.IsOk())
        window->SetBackgroundColour(background);
}

bool RunColourDialog(wxWindow* parent, wxColourData& data)
{
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetColourData();
    return true;
}

namespace {

// The face fontconfig substitutes for a name the system may not have; empty
// when it knows of none.
wxString SubstitutedFace(const wxString& face)
{
    wxString family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(static_cast<const char*>(face.utf8_str())));
    if (!pattern)
        return family;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            family = wxString::FromUTF8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

} // namespace

int FindFaceIndex(const wxArrayString& faces, const wxString& face)
{
    const int index = faces.Index(face, false);
    if (index != wxNOT_FOUND || face.empty())
        return index;
    const wxString substitute = SubstitutedFace(face);
    return substitute.empty() ? wxNOT_FOUND : faces.Index(substitute, false);
}
