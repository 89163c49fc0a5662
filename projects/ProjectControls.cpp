#include "projects/ProjectControls.h"

#include "ui/XMLBitmapButton.h"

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
