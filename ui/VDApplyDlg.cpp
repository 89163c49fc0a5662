/*
 * Shows a translucent black dialog that the user can drag by its surface and whose two buttons
 * report to the parent. A left press stores the pointer and window positions in screen coordinates
 * and captures the mouse; each move places the window from these two points through DragTarget,
 * and the release gives the mouse back. A button click reaches the parent as a new command event
 * first, then goes on to wxDialog's own handling.
 */
#include "ui/VDApplyDlg.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "ui/VDBitmapButton.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VDApplyDlg, wxDialog);

wxBEGIN_EVENT_TABLE(VDApplyDlg, wxDialog)
    EVT_LEFT_DOWN(VDApplyDlg::OnLeftDown)
    EVT_LEFT_UP(VDApplyDlg::OnLeftUp)
    EVT_MOTION(VDApplyDlg::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(VDApplyDlg::OnCaptureLost)
    EVT_BUTTON(wxID_CANCEL, VDApplyDlg::OnCancel)
    EVT_BUTTON(wxID_OK, VDApplyDlg::OnApply)
wxEND_EVENT_TABLE()

VDApplyDlg::VDApplyDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, wxS("dialog"))
{
    SetBackgroundColour(*wxBLACK);
    SetTransparent(200);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    const wxString picture = GetGraphicsFolder() + wxS("wiz_overlay_btn.png");
    const std::pair<wxWindowID, const wxChar*> buttons[] = {{wxID_CANCEL, wxS("Cancel")}, {wxID_OK, wxS("Apply")}};
    for (const auto& [buttonId, key] : buttons) {
        auto* button = new VDBitmapButton(this, buttonId, picture, key, wxGetTranslation(key));
        // The invalid second colour leaves the button's shadow colour unchanged.
        button->SetTextColours(*wxWHITE, wxNullColour);
        row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    SetSizerAndFit(column);
    Centre();
    // The keyboard comes with the panel: Return or Space applies, Tab goes
    // to "Cancel".
    FindWindow(wxID_OK)->SetFocus();
}

wxPoint VDApplyDlg::DragTarget(const wxPoint& to) const
{
    wxWindow* parent = GetParent();
    if (!parent)
        return to;
    const wxRect area = parent->GetScreenRect();
    const wxSize size = GetSize();
    // With a parent at x 100, 800 wide, and a panel 200 wide, a drag to 750 ends at 699. The outer
    // max wins when the panel is larger than the parent, which puts it at the parent's left and
    // top edges.
    return wxPoint(std::max(area.x, std::min(to.x, area.x + area.width - size.x - 1)),
                   std::max(area.y, std::min(to.y, area.y + area.height - size.y - 1)));
}

void VDApplyDlg::OnLeftDown(wxMouseEvent& event)
{
    m_dragStart = ClientToScreen(event.GetPosition());
    m_windowStart = GetPosition();
    // With the capture, moves keep arriving when the pointer runs ahead of the panel.
    if (!HasCapture())
        CaptureMouse();
}

void VDApplyDlg::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void VDApplyDlg::OnMotion(wxMouseEvent& event)
{
    if (!event.ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    // The offset counts from the start of the drag, not from the last move, so clamping adds up no
    // error and the panel meets the pointer again when it comes back.
    const wxPoint moved = m_windowStart + (ClientToScreen(event.GetPosition()) - m_dragStart);
    Move(DragTarget(moved));
}

// wxWidgets expects a window that captures the mouse to handle this event. Nothing has to be
// undone, as OnMotion checks the buttons itself.
void VDApplyDlg::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void VDApplyDlg::SendToParent(wxEventType type)
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent notice(type, 0);
        // The parent's handler runs inside this call and the button handler continues after it, so
        // the panel must not be deleted on the spot; Destroy puts the deletion off.
        parent->GetEventHandler()->ProcessEvent(notice);
    }
}

void VDApplyDlg::OnCancel(wxCommandEvent& event)
{
    SendToParent(wxEVT_APPLY_DIALOG_CANCEL);
    event.Skip();
}

void VDApplyDlg::OnApply(wxCommandEvent& event)
{
    SendToParent(wxEVT_APPLY_DIALOG_APPLY);
    event.Skip();
}
