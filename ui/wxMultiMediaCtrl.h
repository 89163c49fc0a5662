#pragma once
// The one playback control of the program's players: a panel holding one of
// the toolkit's media controls per playback engine, all hidden but the one in
// use, that chooses the engine for each file or stream it loads and forwards
// everything else to that engine's control.
//
// Engines: 0 the toolkit's own (GStreamer), 1 libvlc (wxVLCBackend), 2 a
// QuickTime engine when a back-end class of that name is registered (none is
// on this platform; its files then load on libvlc). Every child control
// carries the caller's id, so the toolkit's media events reach the owner
// through this panel. A successful Load does not play: wait for the media
// loaded event, then Play. GUI thread.

#include <wx/mediactrl.h>
#include <wx/panel.h>

class wxURI;

class wxMultiMediaCtrl : public wxPanel
{
public:
    enum
    {
        ENGINE_DEFAULT = 0,
        ENGINE_VLC = 1,
        ENGINE_QUICKTIME = 2,
        ENGINE_COUNT = 3
    };

    // The engine choice asks this whether MP3 streams play on libvlc.
    typedef bool (*PlatformTest)();

    wxMultiMediaCtrl() = default;
    wxMultiMediaCtrl(wxWindow* parent, wxWindowID id, const wxString& fileName = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxS("mediaCtrl"));
    ~wxMultiMediaCtrl() override;

    // Builds the panel and a control for every engine whose back-end agrees;
    // false only when the panel itself fails.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& fileName = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxS("mediaCtrl"));

    // A stream path (IsStreamPath) is loaded as a stream. False
    // when the chosen engine (or libvlc, standing in for QuickTime) fails;
    // a file chosen for a missing engine leaves the current one in place.
    bool Load(const wxString& path);
    bool Load(const wxURI& uri);

    // Forwarded to the current control; false, -1 or stopped without one.
    bool Play();
    bool Pause();
    bool Stop();
    wxFileOffset Seek(wxFileOffset where, wxSeekMode mode = wxFromStart);
    wxFileOffset Tell();
    wxFileOffset Length();
    wxMediaState GetState();
    bool SetVolume(double volume);

    // -1 before any engine is current.
    int GetBackendIndex() const { return m_current; }
    // The window showing the current engine's picture, which receives its
    // mouse and keys; null when there is none.
    wxWindow* GetBackendHandle() const;

    // Whether Load takes the path as a stream.
    static bool IsStreamPath(const wxString& path);

    // Replaces the MP3 stream test (tests); returns the one it replaced.
    static PlatformTest SetMp3StreamTest(PlatformTest test);

private:
    int ChooseBackendForPath(const wxString& path) const;
    int ChooseBackendForURI(const wxURI& uri) const;
    bool SelectBackend(int index);
    template <typename LoadOn>
    bool LoadWith(int engine, LoadOn load);

    wxMediaCtrl* m_controls[ENGINE_COUNT] = {};
    int m_current = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxMultiMediaCtrl);
};
