/*
 * Shows a list of photos full screen one after another, loading the next while the current one is
 * visible. The constructor calls Start at once, or leaves that to the music's play event or a
 * two-second timer. Each tick or left click moves m_prepared into m_shown through ShowPrepared,
 * which then prepares the following photo. When HasMore fails, or on a key or right click, End
 * queues a closing event to m_sink, whose handler disposes of the player. One timer serves both
 * waiting and pacing, told apart by its id.
 */
#include "phototools/SlideShowPlayer.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/PictureSizing.h"
#include "core/UserInterface.h"
#include "ui/wxMultiMediaCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(SlideShowPlayer, wxFrame)
    EVT_TIMER(SlideShowPlayer::ID_TICK, SlideShowPlayer::OnTick)
    EVT_TIMER(SlideShowPlayer::ID_START, SlideShowPlayer::OnStartTimer)
    EVT_LEFT_DOWN(SlideShowPlayer::OnLeftDown)
    EVT_KEY_UP(SlideShowPlayer::OnKeyUp)
    EVT_RIGHT_UP(SlideShowPlayer::OnRightUp)
    EVT_MEDIA_PLAY(wxID_ANY, SlideShowPlayer::OnMusicPlay)
    EVT_MEDIA_LOADED(wxID_ANY, SlideShowPlayer::OnMusicLoaded)
    EVT_MEDIA_STOP(wxID_ANY, SlideShowPlayer::OnMusicStop)
wxEND_EVENT_TABLE()

SlideShowPlayer::SlideShowPlayer(ContentList* items, wxWindow* parent, wxEvtHandler* sink, int seconds,
                                 const wxString& music)
    : wxFrame(parent, ID_PLAYER, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, wxS("frame")),
      m_items(items), m_timer(this, ID_TICK), m_seconds(seconds), m_sink(sink ? sink : this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A frame never takes the keyboard itself: the picture is drawn on a
    // child that does, and hears the keys and clicks for the frame.
    m_canvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    // wxAutoBufferedPaintDC in OnPaint requires this style on the window it paints.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &SlideShowPlayer::OnPaint, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, &SlideShowPlayer::OnLeftDown, this);
    m_canvas->Bind(wxEVT_RIGHT_UP, &SlideShowPlayer::OnRightUp, this);
    m_canvas->Bind(wxEVT_KEY_UP, &SlideShowPlayer::OnKeyUp, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    SetSizer(sizer);
    if (!music.empty()) {
        m_music = new wxMultiMediaCtrl(this, ID_MUSIC, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, wxS("mediaCtrl"));
        m_music->Hide();
        // When loading fails at once, the show starts below without music.
        if (m_music->Load(music)) {
            // The show starts with the music, or at the latest on this tick.
            m_timer.SetOwner(this, ID_START);
            m_timer.Start(2000);
            return;
        }
    }
    Start();
}

SlideShowPlayer::~SlideShowPlayer()
{
    m_timer.Stop();
}

SlideShowPlayer* SlideShowPlayer::StartDetached(const ContentList& items, wxWindow* parent, int seconds,
                                                const wxString& music)
{
    std::unique_ptr<ContentList> own(items.Clone(false));
    // With no sink given the player is its own sink, which is why OnEnded is bound to the player
    // itself.
    auto* player = new SlideShowPlayer(own.get(), parent, nullptr, seconds, music);
    // Moving the pointer does not move the list, so the address the player already holds in
    // m_items stays valid.
    player->m_ownItems = std::move(own);
    player->Bind(wxEVT_SLIDESHOW_CLOSED, &SlideShowPlayer::OnEnded, player);
    return player;
}

void SlideShowPlayer::Start()
{
    // The waiting timer, the play event and a failed playback can each call this; only the first
    // call counts.
    if (m_started)
        return;
    m_started = true;
    SetBackgroundColour(*wxBLACK);
    ShowFullScreen(true, wxFULLSCREEN_ALL);
    Show();
    m_canvas->SetFocus();
    // From here on the timer's events go to OnTick instead of OnStartTimer.
    m_timer.SetOwner(this, ID_TICK);
    m_timer.Start(m_seconds * 1000);
    // The first call loads the opening photo; ShowPrepared displays it and prepares the second.
    Prepare();
    ShowPrepared();
}

void SlideShowPlayer::Prepare()
{
    m_prepared.reset();
    // A photo that does not load (gone, cut short) gets no turn of its own:
    // the next one that loads is prepared in its place.
    while (m_items && m_next < m_items->GetCount()) {
        ContentItem* item = m_items->GetItem(m_next++);
        if (!item)
            continue;
        // The full image is loaded into a clone, so it is released with the clone and does not
        // pile up in the list.
        m_prepared.reset(item->Clone());
        if (LoadPhoto(m_prepared.get()))
            return;
        m_prepared.reset();
    }
    // Marks the end. With three photos m_next is 3 once the last is prepared, and HasMore still
    // allows its turn. The Prepare after that finds nothing and makes it 4, so the following tick
    // ends the show. If the third photo fails to load, m_next reaches 4 at once and the show ends
    // after the second.
    ++m_next;
}

bool SlideShowPlayer::LoadPhoto(ContentItem* item)
{
    auto* photo = dynamic_cast<CIPhoto*>(item);
    // An item that is not a photo counts as loaded and gets a turn with a black screen. An image
    // already present is not read again.
    if (!photo || photo->GetFullImage())
        return true;
    BusyScope busy;
    // Loading time does not count: the restart below gives the photo on screen a full interval
    // from the end of the load.
    m_timer.Stop();
    // Without a word: a message box would cover the show and take its keys.
    wxLogNull quiet;
    const bool loaded = photo->LoadFullImage();
    m_timer.Start(m_seconds * 1000);
    return loaded;
}

void SlideShowPlayer::ShowPrepared()
{
    m_shown = std::move(m_prepared);
    m_canvas->Refresh();
    // Paints immediately, because Prepare may block the GUI thread while it reads the next file.
    m_canvas->Update();
    Prepare();
}

bool SlideShowPlayer::HasMore() const
{
    return m_items && m_next <= m_items->GetCount();
}

void SlideShowPlayer::End()
{
    m_timer.Stop();
    wxCommandEvent* ended = new wxCommandEvent(wxEVT_SLIDESHOW_CLOSED, 0);
    ended->SetInt(0);
    // Queued, not handled on the spot: the receiver deletes or destroys this player, whose own
    // handler is still running here. The queue takes ownership of the event.
    wxQueueEvent(m_sink, ended);
}

void SlideShowPlayer::Draw(wxDC& dc, const wxSize& area) const
{
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    const auto* photo = dynamic_cast<const CIPhoto*>(m_shown.get());
    const wxImage* image = photo ? photo->GetFullImage() : nullptr;
    // Without an image the area simply stays black.
    if (!m_items || m_items->GetCount() == 0 || !image || !image->IsOk())
        return;
    const wxSize fit = FitSizeToBox(image->GetWidth(), image->GetHeight(), area.x, area.y, true);
    if (fit.x <= 0 || fit.y <= 0)
        return;
    const wxBitmap bitmap(fit == image->GetSize() ? *image : image->Scale(fit.x, fit.y, wxIMAGE_QUALITY_BILINEAR));
    // Centres the picture: 1440 by 1080 in an area of 1920 by 1080 is drawn at x 240, y 0.
    dc.DrawBitmap(bitmap, (area.x - fit.x) / 2, (area.y - fit.y) / 2);
}

void SlideShowPlayer::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(m_canvas);
    Draw(dc, m_canvas->GetClientSize());
}

void SlideShowPlayer::OnTick(wxTimerEvent&)
{
    if (HasMore())
        ShowPrepared();
    else
        End();
}

void SlideShowPlayer::OnStartTimer(wxTimerEvent&)
{
    Start();
}

void SlideShowPlayer::OnLeftDown(wxMouseEvent&)
{
    if (!HasMore()) {
        End();
        return;
    }
    ShowPrepared();
    // Gives the photo just clicked to its full time. Prepare restarts the timer only when it has
    // to load something.
    m_timer.Start(m_seconds * 1000);
}

void SlideShowPlayer::OnKeyUp(wxKeyEvent&)
{
    End();
}

void SlideShowPlayer::OnRightUp(wxMouseEvent&)
{
    End();
}

void SlideShowPlayer::OnMusicPlay(wxMediaEvent&)
{
    if (m_started)
        return;
    // Ends the two-second wait, since the music is now playing.
    m_timer.Stop();
    Start();
}

void SlideShowPlayer::OnMusicLoaded(wxMediaEvent&)
{
    if (m_music && m_music->Play()) {
        // Once the show runs, the timer paces the photos and must not be turned back into the
        // waiting timer. Before that, the wait for the play event begins anew.
        if (!m_started) {
            m_timer.SetOwner(this, ID_START);
            m_timer.Start(2000);
        }
    } else {
        Start();
    }
}

void SlideShowPlayer::OnMusicStop(wxMediaEvent&)
{
    // The engine finishes its own stop after this event; play again after it.
    CallAfter([this] {
        // Repeats the music from its beginning for as long as the show lasts.
        if (m_music) {
            m_music->Seek(0);
            m_music->Play();
        }
    });
}

void SlideShowPlayer::OnEnded(wxCommandEvent&)
{
    // Bound only for a detached player, which has no owner to delete it; its own list goes with
    // it.
    Destroy();
}
