/*
 * Walks the window tree depth first, letting the controls that hold their own label key translate
 * themselves and descending into the others. A frame or dialog has its event queued rather than
 * handled at once, so its handler runs after the walk.
 */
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
    if (auto* label = dynamic_cast<VDTrnspStaticText*>(child))
        label->Retranslate();
    else if (auto* button = dynamic_cast<VDBitmapButton*>(child))
        button->Retranslate();
    else if (auto* radio = dynamic_cast<VDRadioButton*>(child))
        radio->Retranslate();
    else if (auto* check = dynamic_cast<VDCheckBox*>(child))
        check->Retranslate();
    else if (auto* slider = dynamic_cast<VDSlider*>(child))
        slider->Retranslate();
    else
        return false;
    return true;
}

} // namespace

void RetranslateWindowTree(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        // A control that translated itself ends the descent here.
        if (RetranslateControl(child))
            continue;
        RetranslateWindowTree(child);
        if (dynamic_cast<wxFrame*>(child) || dynamic_cast<wxDialog*>(child))
            child->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_LANGUAGE_CHANGED, child->GetId()));
    }
    // Comes after the children, since their new texts may need other widths; nested windows have
    // laid out their own sizers by then.
    if (wxSizer* sizer = window->GetSizer())
        sizer->Layout();
}
