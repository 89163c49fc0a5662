/*
 * Builds a frame from two nested skinned sizers, the inner one with the animation and message, the
 * outer one with the button row below it. The constructor leaves the window sized and centred but
 * does not show it. SetMessage changes the text later, and a click on Cancel reaches the parent as
 * a queued event while this window stays open.
 */
#include "ui/ProgressDialog.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(ProgressDialog, wxFrame);

wxBEGIN_EVENT_TABLE(ProgressDialog, wxFrame)
    EVT_BUTTON(wxID_CANCEL, ProgressDialog::OnCancel)
    EVT_PAINT(ProgressDialog::OnPaint)
wxEND_EVENT_TABLE()

ProgressDialog::ProgressDialog(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                               long style)
{
    // Keeps command events from travelling on to the parent window, which a frame would otherwise
    // allow.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID, title, position, size, style, wxS("frame"));

    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    frame->Add(inner, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    // Without its picture the window still opens, only without the animation.
    m_animation = new VDAnimateCtl;
    if (m_animation->Create(this, wxID_ANY, GetGraphicsFolder() + wxS("animation_progress_16.png"), 16)) {
        inner->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        m_animation->Play(50);
    } else {
        delete m_animation;
        m_animation = nullptr;
    }
    const wxString working = wxS("Working...");
    m_message = new wxTrnspStaticText(this, wxID_STATIC, working, wxGetTranslation(working), wxDefaultPosition,
                                      wxDefaultSize, 0, wxS("staticText"));
    inner->Add(m_message, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(100);
    row->Add(new XMLBitmapButton(this, wxID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                 wxS("Dialogs")),
             0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    frame->Add(0, 20, 1, wxEXPAND);
    frame->Add(row, 0, wxALIGN_RIGHT | wxTOP, 10);

    PushBitmapSizerHandlers(this);
    SetSizer(frame);
    // Fits the window to its content and makes that the minimum, so it comes after every Add and
    // before the centring; the size passed in does not last.
    frame->SetSizeHints(this);
    Centre(wxBOTH);
    Refresh();
}

void ProgressDialog::SetMessage(const wxString& key)
{
    m_message->SetLabel(key);
    // The new text may have another width, so the message has to be centred again.
    Layout();
}

wxString ProgressDialog::GetMessageText() const
{
    return m_message->GetShownLabel();
}

void ProgressDialog::OnCancel(wxCommandEvent&)
{
    // The event is copied into the parent's queue, so the parent acts on it after this click
    // handler has returned.
    if (wxWindow* parent = GetParent())
        wxPostEvent(parent, wxCommandEvent(wxEVT_PROGRESS_CANCELLED, wxID_ANY));
}
