#pragma once
// The modal dialog that shows a VideoPlayer over the whole screen: it takes
// the player as its only child (so the player fills it) for its life; the
// player's owner moves it back after the modal loop. GUI thread.

#include <wx/dialog.h>

class VideoPlayer;

class FullscreenVideoControl : public wxDialog
{
public:
    FullscreenVideoControl(VideoPlayer* player, wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDIALOG_NO_PARENT, const wxString& name = wxS("FullscreenVideoControl"));
    // Leaves full-screen display.
    ~FullscreenVideoControl() override;

    // Takes the player, enables its zoom tools and fills the screen; false
    // when the player cannot be moved in.
    bool Create(VideoPlayer* player, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDIALOG_NO_PARENT, const wxString& name = wxS("FullscreenVideoControl"));
    // The player has the keys, then the modal loop.
    int ShowModal() override;

    VideoPlayer* GetPlayer() const { return m_player; }

private:
    VideoPlayer* m_player = nullptr;
};
