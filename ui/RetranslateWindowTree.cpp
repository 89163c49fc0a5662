#include "ui/RetranslateWindowTree.h"

#include "core/AppEvents.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/VDSlider.h"
#include "ui/VDTrnspStaticText.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// True when the child is one of the controls that translate themselves.
bool RetranslateControl(wxWindow* child)
{
    if (auto* label = wxDynamicCast(child, VDTrnspStaticText))
        label->Retranslate();
    else if (auto* button = wxDynamicCast(child, VDBitmapButton))
        button->Retranslate();
    else if (auto* radio = wxDynamicCast(child, VDRadioButton))
        radio->Retranslate();
    else if (auto* check = wxDynamicCast(child, VDCheckBox))
        check->Retranslate();
    else if (auto* slider = wxDynamicCast(child, VDSlider))
        slider->Retranslate();
    else
        return false;
    return true;
}

} // namespace

void RetranslateWindowTree(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (RetranslateControl(child))
            continue;
        RetranslateWindowTree(child);
        if (wxDynamicCast(child, wxFrame) || wxDynamicCast(child, wxDialog))
            child->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_LANGUAGE_CHANGED, child->GetId()));
    }
    if (wxSizer* sizer = window->GetSizer())
        sizer->Layout();
}
