#include "projects/ProjectControls.h"

#include "ui/ControlsDocument.h"
#include "ui/XMLBitmapButton.h"

#include <wx/colordlg.h>
#include <wx/intl.h>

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
