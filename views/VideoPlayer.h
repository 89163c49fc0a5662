#pragma once
// The player of the single-video view: the bar of VDMediaPlayer under a
// video area that holds the envelope's shared media control while this
// player has it (between Bind and Unbind), with fit-to-window, natural-size
// and full-screen tools. Full screen runs the player in a modal
// FullscreenVideoControl and brings it back in the mode chosen there. The
// media control, the load state, the current item and the picture window's
// hook are the envelope's cells. A clip rewound at its end, here or in
// another player, shows its thumbnail in the video area until it is played:
// a stopped engine draws nothing or its last frame. GUI thread.

#include "ui/VDMediaPlayer.h"

class FullscreenVideoControl;
class MySubclassingwxWindow;
class ScrolledVideoPlayerControl;

class VideoPlayer : public VDMediaPlayer
{
public:
    enum
    {
        ID_FIT = 6252,
        ID_NATURAL_SIZE = 6253,
        ID_FULL_SCREEN = 6254
    };
    // What the full-screen dialog ends with to choose the mode to return in.
    enum
    {
        RETURN_FIT = 10,
        RETURN_NATURAL_SIZE = 11
    };

    VideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                const wxString& name = wxS("VideoPlayer"));
    ~VideoPlayer() override;

    void Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem, MySubclassingwxWindow** hookCell);

    using wxEvtHandler::Bind;
    using wxEvtHandler::Unbind;
    // Takes the media control into the video area and shows the item; the
    // hook, when there is one, now reports to this player.
    void Bind(ContentItem* item);
    // Lets go of the media control (it stays where it is) and the hook.
    void Unbind();
    // Null resets; the item loaded already keeps playing; another loads.
    void SetItem(ContentItem* item);

    // Chooses the zoom, drops the hook and loads the item as a file.
    bool LoadCurrent() override;
    void StopAndRewind() override;

    bool IsFitMode() const { return m_fitMode; }
    bool IsFullScreen() const { return m_fullScreen; }
    ScrolledVideoPlayerControl* GetVideoArea() const { return m_videoArea; }
    FullscreenVideoControl* GetFullScreenDialog() const { return m_fullScreenDialog; }
    wxString GetTimeText() override;

protected:
    bool LoadSkin() override;
    bool CreateTools() override;
    int GetItemDuration() override;
    bool CanSeek() override;
    bool BeforePlay() override;
    void DrawBackground(wxDC& dc) override;

private:
    // Fit when the video is larger than the area, else natural size.
    void ChooseZoom();
    // The current item's thumbnail in the video area while the media rests
    // stopped or rewound, else the media.
    void ShowRestingPicture();
    void Latch(int id);
    void ShowFullScreen();
    void ConnectKeys(wxWindow* window, bool connect);

    void OnFitButton(wxCommandEvent& event);
    void OnNaturalSizeButton(wxCommandEvent& event);
    void OnFullScreenButton(wxCommandEvent& event);
    void OnVideoDoubleClick(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    bool m_fitMode = true;
    bool m_fullScreen = false;
    ScrolledVideoPlayerControl* m_videoArea = nullptr;
    MySubclassingwxWindow** m_hookCell = nullptr;
    wxWindow* m_fitTool = nullptr;
    wxWindow* m_naturalSizeTool = nullptr;
    wxWindow* m_fullScreenTool = nullptr;
    FullscreenVideoControl* m_fullScreenDialog = nullptr;

    wxDECLARE_EVENT_TABLE();
};
