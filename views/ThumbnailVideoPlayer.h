#pragma once
// The small player over the current tile of the video thumbnails: collapsed
// it is a bar (play, pause, progress, time) in the tile's length slot; played,
// it expands over the tile's picture and shows the video in a video area that
// holds the envelope's shared media control (between Bind and Unbind). Its
// loaded media puts the hook on the picture window, reporting to this panel.
// The media control, load state, current item and hook are the envelope's
// cells. The listing of windows (WindowTreeDump) holds the time text as the
// panel last drew it, one record of class "ThumbnailVideoPlayerTime" below
// the panel. GUI thread.

#include "ui/PlayStartHold.h"
#include "ui/PlaybackWatch.h"
#include "ui/ToolItem.h"
#include "ui/WindowTreeDump.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>

class ContentItem;
class MySubclassingwxWindow;
class ScrolledVideoPlayerControl;
class VDBitmapButton;
class VDSlider;
class VDSliderEvent;
class wxBoxSizer;
class wxMediaEvent;
class wxMultiMediaCtrl;

class ThumbnailVideoPlayer : public wxPanel, public WindowDumpItems
{
public:
    ThumbnailVideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                         const wxString& name = wxS("ThumbnailVideoPlayer"));
    ~ThumbnailVideoPlayer() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    void Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem, MySubclassingwxWindow** hookCell);

    using wxEvtHandler::Bind;
    using wxEvtHandler::Unbind;
    // Takes the media control into the video area (fitted) and shows the item.
    void Bind(ContentItem* item);
    // Lets go of the media control (it stays where it is) and the hook.
    void Unbind();
    // Null stops; the item held keeps its load and position; another item
    // collapses the player, stopped, at 0.
    void SetItem(ContentItem* item);
    void SetTimeFont(const wxFont& font, const wxColour& colour);
    bool IsExpanded() const { return m_expanded; }
    // The panel takes the focus itself, not its first tool, which play and
    // pause hide in turns.
    void SetCanFocus(bool canFocus) override;
    // Called when the player expands or collapses, so that its owner places
    // it again.
    void SetPlacer(std::function<void()> placer) { m_placer = std::move(placer); }

    ScrolledVideoPlayerControl* GetVideoArea() const { return m_videoArea; }
    VDBitmapButton* GetPlayTool() const { return m_playTool; }
    VDBitmapButton* GetPauseTool() const { return m_pauseTool; }
    VDSlider* GetProgressSlider() const { return m_progressSlider; }
    ContentItem* GetCurrentItem() const { return m_currentItemCell ? *m_currentItemCell : nullptr; }
    int GetLoadState() const { return m_loadStateCell ? *m_loadStateCell : 0; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    // The time text as painted now, or the note in its place (painted
    // shortened to the bar's width, the name first).
    wxString GetTimeText();
    // The band of the time text above the progress slider.
    wxRect GetTimeArea();

private:
    // The note on the item the engine gave up on, or empty.
    wxString GetNote() const;
    void Expand(bool expand);
    void Load();
    void ShowPlaying();
    void ShowPaused();
    void SetLoadState(int state);
    int GetProgressPercent();
    void RefreshTimeArea();
    void Click(int id);

    void OnPlay(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnSeek(VDSliderEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMediaLoaded(wxMediaEvent& event);
    void OnMediaFinished(wxMediaEvent& event);
    void OnMediaStop(wxMediaEvent& event);
    // Stopped at the start, collapsed to the thumbnail, play shown.
    void Rewind();
    // Rewound, or played from the start while the engine still reports the
    // position of before: the time and the progress show the start.
    bool IsAtStart();
    void OnLeftDown(wxMouseEvent& event);
    void OnVideoDoubleClick(wxCommandEvent& event);
    void ForwardDoubleClick(wxMouseEvent& event);
    void AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const override;

    ScrolledVideoPlayerControl* m_videoArea = nullptr;
    wxBoxSizer* m_toolSizer = nullptr;
    ToolItemList m_tools;
    VDBitmapButton* m_playTool = nullptr;
    VDBitmapButton* m_pauseTool = nullptr;
    VDSlider* m_progressSlider = nullptr;
    wxMultiMediaCtrl* m_media = nullptr;
    int* m_loadStateCell = nullptr;
    ContentItem** m_currentItemCell = nullptr;
    MySubclassingwxWindow** m_hookCell = nullptr;
    bool m_autoPlay = false;
    bool m_expanded = true;
    // Stopped at the clip's end (here or elsewhere) and not played since.
    bool m_rewound = false;
    PlaybackWatch m_watch;
    PlayStartHold m_startHold;
    // The name of the item the engine gave up on: a note says so in the
    // time text's place while the item is current, until it plays again.
    wxString m_noteTitle;
    wxColour m_backgroundColour;
    wxFont m_timeFont;
    wxColour m_timeColour = wxColour(128, 128, 128);
    wxTimer m_timer;
    wxString m_durationText;
    // The time text as last drawn, and where.
    wxString m_drawnTime;
    wxRect m_drawnTimeRect;
    std::function<void()> m_placer;

    static const int TIMER_ID = 2;

    wxDECLARE_EVENT_TABLE();
};

// Processes a click of pause (6250) on the window.
void SendPauseClick(wxWindow* window);
