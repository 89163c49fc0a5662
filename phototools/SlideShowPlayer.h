#pragma once
// The full-screen show: the photos of a list one after another on black,
// each for a fixed number of seconds, with optional background music that
// starts over whenever it stops. The next photo is loaded while the current
// one is on screen; a photo that does not load is passed over, so no turn
// shows black.
// A left click moves on at once, a key release or a right click ends the
// show. At the end wxEVT_SLIDESHOW_CLOSED (int 0, id 0) is posted to the
// sink, which closes and deletes the player; a detached player (Detach) is
// its own sink and destroys itself. Deleting the player stops the music.
// GUI thread.

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class ContentItem;
class ContentList;
class wxMultiMediaCtrl;
class wxMediaEvent;

class SlideShowPlayer : public wxFrame
{
public:
    enum
    {
        ID_PLAYER = 6013,
        ID_MUSIC = 6140,
        // The timer's id while the show runs, and while waiting for the music.
        ID_TICK = 1000,
        ID_START = 1001
    };

    // The list is not owned and must outlive the player; an empty music path
    // (or one that does not load) shows the photos without music.
    SlideShowPlayer(ContentList* items, wxWindow* parent, wxEvtHandler* sink, int seconds, const wxString& music);
    ~SlideShowPlayer() override;

    // A show over its own non-owning copy of the list, parented on parent,
    // that deletes itself when it ends.
    static SlideShowPlayer* StartDetached(const ContentList& items, wxWindow* parent, int seconds,
                                          const wxString& music);

    // Draws what the client area shows: the current photo shrunk to fit and
    // centred on black.
    void Draw(wxDC& dc, const wxSize& area) const;

    bool IsStarted() const { return m_started; }
    int GetSeconds() const { return m_seconds; }
    // The show's clock; tests redirect it to drive the show by events.
    wxTimer& GetTimer() { return m_timer; }
    wxMultiMediaCtrl* GetMusic() const { return m_music; }

private:
    void Start();
    // Prepares the next item that loads, passing over those that do not.
    void Prepare();
    // Loads a photo's full image unless it holds one; false when it does not load.
    bool LoadPhoto(ContentItem* item);
    // Puts the prepared photo on screen and prepares the following one.
    void ShowPrepared();
    void End();
    bool HasMore() const;

    void OnTick(wxTimerEvent& event);
    void OnStartTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMusicPlay(wxMediaEvent& event);
    void OnMusicLoaded(wxMediaEvent& event);
    void OnMusicStop(wxMediaEvent& event);
    void OnEnded(wxCommandEvent& event);

    ContentList* m_items;
    wxTimer m_timer;
    int m_next = 0;
    int m_seconds;
    wxMultiMediaCtrl* m_music = nullptr;
    wxWindow* m_canvas = nullptr;
    bool m_started = false;
    wxEvtHandler* m_sink;
    // Clones with their full-size pictures: the one to show next and the one
    // on screen.
    std::unique_ptr<ContentItem> m_prepared;
    std::unique_ptr<ContentItem> m_shown;
    // The detached player's own copy of the list.
    std::unique_ptr<ContentList> m_ownItems;

    wxDECLARE_EVENT_TABLE();
};
