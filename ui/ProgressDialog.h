#pragma once
// A small skinned window with a turning animation, a message ("Working..."
// until told otherwise) and Cancel, shown while a tool window works. Cancel
// only tells the parent (wxEVT_PROGRESS_CANCELLED, id -1); the parent decides
// when to stop and destroys the window. GUI thread.

#include <wx/frame.h>

class VDAnimateCtl;
class wxTrnspStaticText;

class ProgressDialog : public wxFrame
{
public:
    enum { ID = 10712 };

    ProgressDialog() = default;  // for creation by class name
    ProgressDialog(wxWindow* parent, const wxString& title, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxFRAME_FLOAT_ON_PARENT);

    // Shows the message's translation; the key stays for a language change.
    void SetMessage(const wxString& key);
    wxString GetMessageText() const;

private:
    void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event) { event.Skip(); }

    VDAnimateCtl* m_animation = nullptr;
    wxTrnspStaticText* m_message = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ProgressDialog);
    wxDECLARE_EVENT_TABLE();
};
