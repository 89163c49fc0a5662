#pragma once
// The skinned player bar: play, pause, a progress slider in percent and a
// volume slider in tenths from the skin container named after the window,
// over a three-piece background, with the item's title and "elapsed / total"
// drawn above the progress slider. It drives a wxMultiMediaCtrl that its
// owner attaches together with two cells of the owner's (the load state and
// the item being played), so the owner always sees what the bar does; the
// bar owns none of the three. The media control must be a child of the bar
// (directly or deeper) while the bar holds it: its media events reach the bar
// by travelling up the window chain. Without a media control only the null
// item is taken. Subclasses say how long an item lasts and what happens when
// playback starts and when the media ends. GUI thread.

#include "ui/BitmapFrame.h"
#include "ui/PlayStartHold.h"
#include "ui/PlaybackWatch.h"
#include "ui/ToolItem.h"
#include "ui/WindowTreeDump.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

class ContentItem;
class VDBitmapButton;
class VDSlider;
class VDSliderEvent;
class wxBoxSizer;
class wxDC;
class wxMediaEvent;
class wxMultiMediaCtrl;

// The listing of windows (WindowTreeDump) holds the time text as the panel
// last drew it, one record of class "VDMediaPlayerTime" below the panel, and
// the title line the same way ("VDMediaPlayerTitle").
class VDMediaPlayer : public wxPanel, public WindowDumpItems
{
public:
    enum
    {
        ID_PLAY = 6249,
        ID_PAUSE = 6250,
        ID_PROGRESS = 6251,
        ID_VOLUME = 6255
    };

    // Values of the load-state cell.
    enum
    {
        LOAD_NONE = 0,  // nothing loaded, or the load was refused
        LOAD_LOADING = 1,
        LOAD_LOADED = 2
    };

    VDMediaPlayer();
    ~VDMediaPlayer() override;

    // Builds the bar from the skin container of the window's name.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("VDMediaPlayer"));

    // Null stops and resets the bar. The item held already resumes the right
    // button state (and loads when nothing is loaded); another item pauses the
    // old one and loads. Non-null items need an attached media control.
    virtual void SetCurrentItem(ContentItem* item);
    // Loads the current item (a "http://" or "mms://" path as a stream);
    // playback starts when the media reports loaded.
    virtual bool LoadCurrent();
    bool LoadURI(const wxString& address);
    // Called when the media has finished: the progress goes to 0 and the bar
    // pauses.
    virtual void StopAndRewind();

    wxMultiMediaCtrl* GetMediaCtrl() const { return m_media; }
    ContentItem* GetCurrentItem() const { return m_currentItem ? *m_currentItem : nullptr; }
    int GetLoadState() const { return m_loadState ? *m_loadState : LOAD_NONE; }
    VDBitmapButton* GetPlayButton() const { return m_playButton; }
    VDBitmapButton* GetPauseButton() const { return m_pauseButton; }
    VDSlider* GetProgressSlider() const { return m_progressSlider; }
    VDSlider* GetVolumeSlider() const { return m_volumeSlider; }
    // Whether play is the button shown (else pause is).
    bool IsPlayShown() const;
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    const wxString& GetItemTitle() const { return m_title; }
    // The item's drive or server went: says so in the title's place until
    // another item is set.
    void ShowSourceGone(const ContentItem* item);
    // The time text as the bar draws it now, and where it was drawn last.
    virtual wxString GetTimeText();
    const wxRect& GetTimeRect() const { return m_timeRect; }
    // Elapsed share of the media, 0 to 100.
    int GetProgressPercent();
    // The bar takes the focus itself, not its first tool, which play and
    // pause hide in turns: a toolkit panel holding windows that can take the
    // focus stops taking it itself.
    void SetCanFocus(bool canFocus) override;

protected:
    // The media control and the owner's cells; all must outlive the bar or be
    // attached again.
    void AttachMedia(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem);

    virtual bool LoadSkin();
    virtual bool CreateTools();
    // The current item's length in seconds.
    virtual int GetItemDuration() = 0;
    // Playback has started.
    virtual void OnMediaPlay() {}
    // Runs on a click of play before the bar's own reaction, which only
    // follows when this answers true.
    virtual bool BeforePlay() { return true; }
    // Whether releasing the progress slider may seek now (the media being
    // loaded).
    virtual bool CanSeek() { return true; }
    // The three-piece background under the tools.
    virtual void DrawBackground(wxDC& dc);

    void SetLoadState(int state);
    // Rewound at the end of the media (here or in another player of it) and
    // not played since.
    bool IsRewound() const { return m_rewound; }
    void StopTimer() { m_timer.Stop(); }
    const ToolItemList& GetTools() const { return m_tools; }
    const wxBitmap& GetBackgroundPiece(FrameSlot slot) const { return m_background[slot]; }
    wxBoxSizer* GetMainSizer() const { return m_mainSizer; }
    wxBoxSizer* GetToolSizer() const { return m_toolSizer; }

    void ShowPlaying();
    void ShowPaused();
    void RefreshTimeText();
    void PostClick(int id);
    // A key the bar does not take: the view around it has it first (its
    // arrows step), and what the view leaves goes on to the toolkit, for the
    // menus' shortcuts and mnemonics and Tab to the next control.
    void PassKeyOn(wxKeyEvent& event);

    bool m_autoPlay = false;

private:
    void ApplyVolume();
    // Stops a streamed item whose position has stood still for a while
    // when its server takes no connection: the engines report nothing of a
    // server that stops answering.
    void WatchStream();
    // Rewound, or played from the start while the engine still reports the
    // position of before: the time and the progress show the start.
    bool IsAtStart();
    // Whether the item comes from an http server that takes no connection.
    static bool IsServerUnreachable(const ContentItem* item);
    static wxString GetUnreachableFormat();
    // Stops the media at its start, shows play and says why in the title's
    // place.
    void GiveUp(const wxString& format, const ContentItem* item);
    void ShowTitleNote(const wxString& format, const ContentItem* item);

    void OnPlayClick(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnProgressChanged(VDSliderEvent& event);
    void OnProgressTrack(VDSliderEvent& event);
    void OnVolume(VDSliderEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const override;
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMediaPlayEvent(wxMediaEvent& event);
    void OnMediaLoaded(wxMediaEvent& event);
    void OnMediaFinished(wxMediaEvent& event);
    void OnMediaStop(wxMediaEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    bool m_dragging = false;
    ToolItemList m_tools;
    wxBoxSizer* m_toolSizer = nullptr;
    wxMultiMediaCtrl* m_media = nullptr;
    int* m_loadState = nullptr;
    ContentItem** m_currentItem = nullptr;
    VDBitmapButton* m_playButton = nullptr;
    VDBitmapButton* m_pauseButton = nullptr;
    VDSlider* m_progressSlider = nullptr;
    VDSlider* m_volumeSlider = nullptr;
    wxColour m_backgroundColour = *wxBLACK;
    wxColour m_textColour = wxColour(128, 128, 128);
    wxFont m_font;
    wxTimer m_timer;
    wxString m_title;
    wxString m_durationText;
    wxRect m_timeRect;
    // The time text and the title as last drawn.
    wxString m_drawnTime;
    wxString m_drawnTitle;
    // Rewound at the end of the media and not played since.
    bool m_rewound = false;
    // A streamed item's position at the last tick, and since how many ticks.
    wxFileOffset m_stillPosition = -1;
    int m_stillTicks = 0;
    PlaybackWatch m_watch;
    PlayStartHold m_startHold;
    FrameBitmaps m_background;

    static const int TIMER_ID = 1;
    static const int TIMER_MS = 500;
    // How long a stream may stand still before its server is tried, and how
    // long the try may take.
    static const int STALL_MS = 3000;
    static const int PROBE_MS = 1000;

    wxDECLARE_ABSTRACT_CLASS(VDMediaPlayer);
    wxDECLARE_EVENT_TABLE();
};
