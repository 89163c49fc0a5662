#pragma once
// A small dark panel with "Cancel" and "Apply" that floats over a picture
// while the user adjusts something on it; it can be dragged out of the way
// but not out of its parent. Each button has the parent process
// wxEVT_APPLY_DIALOG_CANCEL or wxEVT_APPLY_DIALOG_APPLY (id 0) at once; the
// parent decides and destroys the panel. GUI thread.

#include <wx/dialog.h>

class VDApplyDlg : public wxDialog
{
public:
    VDApplyDlg() = default;  // for creation by class name
    VDApplyDlg(wxWindow* parent, wxWindowID id, const wxString& title = wxString(),
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxBORDER_NONE);

    // Where a drag to screen position `to` leaves the panel: clamped inside
    // the parent's rectangle, one pixel short of its right and bottom edges.
    wxPoint DragTarget(const wxPoint& to) const;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void SendToParent(wxEventType type);

    wxPoint m_dragStart;
    wxPoint m_windowStart;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDApplyDlg);
    wxDECLARE_EVENT_TABLE();
};
