#include "app/ModalWindows.h"

#include "platform/NativeDialog.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <algorithm>

void ModalWindows::CancelAll()
{
    // Ending one may open or close others.
    const std::vector<wxDialog*> open = m_open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (std::find(m_open.begin(), m_open.end(), *it) == m_open.end())
            continue;
        if ((*it)->IsModal())
            (*it)->EndModal(wxID_CANCEL);
        else
            platform::CancelNativeDialog(*it);
    }
}

int ModalWindows::Enter(wxDialog* dialog)
{
    m_open.push_back(dialog);
    // The toolkit takes the caption "Message" for its default and leaves the
    // desktop's box untitled; once the box is up it gets its caption.
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog); box && box->GetCaption() == wxMessageBoxCaptionStr)
        box->CallAfter([box] { platform::SetNativeDialogTitle(box, box->GetCaption()); });
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog)
{
    const auto it = std::find(m_open.rbegin(), m_open.rend(), dialog);
    if (it != m_open.rend())
        m_open.erase(std::next(it).base());
}
