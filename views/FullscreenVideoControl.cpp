#include "views/FullscreenVideoControl.h"

#include "ui/VDBitmapButton.h"
#include "views/VideoPlayer.h"

#include <wx/intl.h>

FullscreenVideoControl::FullscreenVideoControl(VideoPlayer* player, wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& pos, const wxSize& size,
                                               long style, const wxString& name)
{
    Create(player, parent, id, title, pos, size, style, name);
}

FullscreenVideoControl::~FullscreenVideoControl()
{
    ShowFullScreen(false, wxFULLSCREEN_ALL);
}

bool FullscreenVideoControl::Create(VideoPlayer* player, wxWindow* parent, wxWindowID id, const wxString& title,
                                    const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    // Window managers fill the screen only with a window they may resize.
    if (!wxDialog::Create(parent, id, wxGetTranslation(title), pos, size, style | wxRESIZE_BORDER, name))
        return false;
    SetBackgroundColour(*wxBLACK);
    m_player = player;
    if (!m_player || !m_player->Reparent(this))
        return false;
    // The player fills the screen with the dialog while it is there.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (m_player && m_player->GetParent() == this)
            m_player->SetSize(GetClientSize());
        event.Skip();
    });
    for (int toolId : {int(VideoPlayer::ID_FIT), int(VideoPlayer::ID_NATURAL_SIZE), int(VideoPlayer::ID_FULL_SCREEN)}) {
        if (auto* tool = dynamic_cast<VDBitmapButton*>(m_player->FindWindow(toolId)))
            tool->SetDisabled(false);
    }
    ShowFullScreen(true, wxFULLSCREEN_ALL);
    // Once the dialog is up; a yield here would let half-built windows run.
    CallAfter([this] {
        if (m_player && m_player->GetParent() == this)
            m_player->SetFocusIgnoringChildren();
    });
    return true;
}

int FullscreenVideoControl::ShowModal()
{
    if (m_player)
        m_player->SetFocusIgnoringChildren();
    return wxDialog::ShowModal();
}
