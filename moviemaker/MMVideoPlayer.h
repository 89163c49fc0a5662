#pragma once
// The movie maker's preview of the current item: the picture area, a skinned
// row of playback tools (play, pause, position, fit, actual size, full
// screen), the item's file name and its time. It hands the item to the
// movie maker's renderer and drives the renderer's playback. A failing
// preview operation is logged and its message shown instead of the file
// name until the next item. GUI thread.

#include "views/NotifyEventItem.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

class MMContentItemBase;
class MMProjectRenderer;
class ScrolledMMVideoPlayerControl;
class VDBitmapButton;
class VDSlider;
class wxBoxSizer;

class MMVideoPlayer : public wxPanel
{
public:
    enum
    {
        ID_PLAY = 6269,
        ID_PAUSE = 6270,
        ID_POSITION = 6271,
        ID_FIT = 6272,
        ID_ACTUAL_SIZE = 6273,
        ID_FULL_SCREEN = 6274,
        ID_SECOND_SLIDER = 6275,
        ID_STOP = 6276,
        TIMER_ID = 2,
        TICK_MS = 500
    };

    MMVideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("MMVideoPlayer"));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    // Null shows nothing. Stops playback.
    void SetItem(MMContentItemBase* item);
    void SetVideoSize(const wxSize& size);

    ScrolledMMVideoPlayerControl* GetVideoControl() const { return m_videoControl; }
    bool HasItem() const { return m_hasItem; }
    bool IsPlaying() const { return m_timer.IsRunning(); }
    // The texts drawn above the position slider.
    wxString GetTimeText() const;
    const wxString& GetFileName() const { return m_fileName; }
    // Where the tool row and the file name are drawn.
    wxRect GetToolArea() const;
    wxRect GetFileNameRect(wxDC& dc) const;
    // What a tick does: the slider follows the renderer.
    void UpdatePosition();

    // The movie maker's renderer; not owned.
    MMProjectRenderer* m_renderer = nullptr;

private:
    void Init();
    // Runs a renderer call; a failure is logged and shown. False then.
    template <typename Call>
    bool Guard(Call call);
    void Click(int id);
    void ShowPlayButton(bool play);
    void RefreshTimeBand();
    int GetPositionPercent();

    void OnPlay(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnActualSize(wxCommandEvent& event);
    void OnFitToWindow(wxCommandEvent& event);
    void OnPositionChanged(wxCommandEvent& event);
    void OnSecondSlider(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    NotifyEventList m_notifyItems;
    ScrolledMMVideoPlayerControl* m_videoControl = nullptr;
    wxSize m_videoSize;
    wxBoxSizer* m_toolSizer = nullptr;
    VDBitmapButton* m_playButton = nullptr;
    VDBitmapButton* m_pauseButton = nullptr;
    VDBitmapButton* m_fitButton = nullptr;
    VDBitmapButton* m_actualSizeButton = nullptr;
    VDBitmapButton* m_fullScreenButton = nullptr;
    VDSlider* m_secondSlider = nullptr;
    VDSlider* m_positionSlider = nullptr;
    wxColour m_emptyAreaColour;
    wxColour m_textColour;
    wxFont m_textFont;
    wxTimer m_timer;
    wxString m_fileName;
    wxString m_durationText;
    // The last failure's message, shown until the next item.
    wxString m_failure;
    wxBitmap m_leftBitmap;
    wxBitmap m_rightBitmap;
    wxBitmap m_middleBitmap;
    wxBitmap m_separatorBitmap;
    bool m_hasItem = true;
    int m_duration = 0;

    wxDECLARE_EVENT_TABLE();
};
