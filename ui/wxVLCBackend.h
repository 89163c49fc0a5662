#pragma once
// The toolkit's media control (wxMediaCtrl) playing through libvlc: create a
// wxMediaCtrl with the back-end class name "wxVLCBackend". One VLCPlayer per
// control, drawing video into an X window of its own inside the control's
// (platform::X11VideoSurface), which follows the control through Reparent
// and is given to libvlc before anything plays. libvlc's threads
// only queue the toolkit's media events on the control; they arrive on the
// GUI thread. libvlc errors go to the debug log only.
//
// A window name ending in "_NoVLC" makes the back-end refuse the control; one
// ending in "_NoCreate" leaves the control's window to the caller.

#include <wx/mediactrl.h>

#include <memory>

class VLCPlayer;
struct libvlc_event_t;

namespace platform {
class X11VideoSurface;
}

class wxVLCBackend : public wxMediaBackendCommonBase
{
public:
    wxVLCBackend();
    ~wxVLCBackend() override;

    bool CreateControl(wxControl* control, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxValidator& validator, const wxString& name) override;

    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    // An empty path fails without reaching libvlc.
    bool Load(const wxString& fileName) override;
    bool Load(const wxURI& location) override;
    // The proxy is not used.
    bool Load(const wxURI& location, const wxURI& proxy) override;

    bool SetPosition(wxLongLong where) override;
    wxLongLong GetPosition() override;
    wxLongLong GetDuration() override;
    void Move(int x, int y, int w, int h) override {}
    wxSize GetVideoSize() const override;
    double GetPlaybackRate() override { return 0.0; }
    bool SetPlaybackRate(double rate) override { return false; }
    wxMediaState GetState() override;
    // The toolkit's 1.0 is libvlc's 100.
    double GetVolume() override;
    bool SetVolume(double volume) override;

    // Null before the control is created.
    VLCPlayer* GetPlayer() const { return m_player.get(); }

    // The toolkit's state for a libvlc state: only playing and paused are
    // told apart, opening and buffering count as stopped.
    static wxMediaState MediaStateOf(int vlcState);

private:
    // Set media, then queue the loaded notification.
    bool Loaded(bool ok);

    static void OnVLCEvent(const libvlc_event_t* event, void* backend);
    static void LogVLCError(const char* message);

    // Declared first, so that it goes after the player that draws into it.
    std::unique_ptr<platform::X11VideoSurface> m_surface;
    std::unique_ptr<VLCPlayer> m_player;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxVLCBackend);
};
