#include "app/ModalWindows.h"

#include "platform/NativeDialog.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <algorithm>

void ModalWindows::CancelAll()
{
    // Ending one may open or close others.
    const std::vector<Open> open = m_open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        wxDialog* dialog = it->dialog;
        if (std::none_of(m_open.begin(), m_open.end(), [dialog](const Open& o) { return o.dialog == dialog; }))
            continue;
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        else
            platform::CancelNativeDialog(dialog);
    }
}

int ModalWindows::Enter(wxDialog* dialog)
{
    wxWindow* owner = wxGetTopLevelParent(dialog->GetParent() ? dialog->GetParent() : wxGetActiveWindow());
    m_open.push_back({dialog, owner});
    // The desktop's box is made only now, from its own style.
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (box)
        box->SetMessageDialogStyle(box->GetMessageDialogStyle() | wxSTAY_ON_TOP);
    else
        dialog->SetWindowStyleFlag(dialog->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    // The toolkit takes the caption "Message" for its default and leaves the
    // desktop's box untitled; once the box is up it gets its caption, and the
    // keyboard when it is a start's.
    if (box)
        box->CallAfter([box] {
            if (box->GetCaption() == wxMessageBoxCaptionStr)
                platform::SetNativeDialogTitle(box, box->GetCaption());
            platform::FocusNativeDialog(box);
        });
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog)
{
    const auto it =
        std::find_if(m_open.rbegin(), m_open.rend(), [dialog](const Open& o) { return o.dialog == dialog; });
    if (it == m_open.rend())
        return;
    wxWindow* owner = it->owner;
    m_open.erase(std::next(it).base());
    if (owner && owner->IsShown() && !owner->IsBeingDeleted())
        owner->Raise();
}
