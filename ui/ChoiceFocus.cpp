#include "ui/ChoiceFocus.h"

#include <wx/choice.h>

#include <glib-object.h>

namespace {

// The native control's child on the way to the focused button changed; null
// when the focus left it.
void OnFocusChild(void*, void* child, void* data)
{
    auto* choice = static_cast<wxChoice*>(data);
    // Once the button has the focus: told while it takes it, the toolkit
    // would give it the focus a second time.
    if (child)
        choice->CallAfter([choice] {
            if (wxWindow::FindFocus() != choice)
                choice->SetFocus();
        });
}

} // namespace

void TrackChoiceFocus(wxChoice* choice)
{
    g_signal_connect(G_OBJECT(choice->GetHandle()), "set-focus-child", G_CALLBACK(&OnFocusChild), choice);
}
