/*
 * Builds a panel with one text line centred above an animation and keeps both in step with the
 * panel's state. A derived class calls Create, which makes the window, its sizers and its
 * children. Create has to come first, because ShowEventMessage writes straight to the text line it
 * makes.
 */
#include "devices/import/MessageProgressPanel.h"

#include "devices/import/ProgressPanelLook.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>

wxIMPLEMENT_ABSTRACT_CLASS(MessageProgressPanel, wxPanel);

namespace {

const int CREATED_HEIGHT = 90;

} // namespace

bool MessageProgressPanel::Create(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& messageKey)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxSize(-1, CREATED_HEIGHT), wxTAB_TRAVERSAL, name))
        return false;
    VDBitmapSizer* frame = CreateProgressFrame(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_message = CreateProgressText(this, messageKey);
    box->Add(m_message, 0, wxALIGN_CENTER_HORIZONTAL);
    m_animation = CreateProgressAnimation(this, GetProgressAnimationPath());
    // A null animation is left out of the sizer, so the panel then shows its text alone.
    if (m_animation)
        box->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);
    frame->Add(box, 1, wxEXPAND | wxALL, 10);
    PushBitmapSizerHandlers(this);
    return true;
}

bool MessageProgressPanel::Show(bool show)
{
    const bool changed = wxPanel::Show(show);
    RunProgressAnimation(m_animation, show);
    return changed;
}

void MessageProgressPanel::ShowEventMessage(const wxString& format, const wxCommandEvent& event)
{
    // The untranslated format is the lookup key, and the event's string is filled in after
    // translation, so a translation has to keep the one %s.
    m_message->SetLabel(wxString::Format(wxGetTranslation(format), event.GetString()));
    Layout();
}
