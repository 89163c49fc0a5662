/*
 * Drives a media control from a skinned strip of buttons and sliders, and paints the title and
 * time above the progress slider. SetCurrentItem starts a load, the loaded event moves the state
 * to LOAD_LOADED, and button clicks, real or posted by the panel itself, then play and pause.
 * While playing, a timer refreshes the position and looks for playback that no longer advances.
 * The load state and current item live outside the panel, behind the pointers given to
 * AttachMedia, which has to come before an item is set.
 */
#include "ui/VDMediaPlayer.h"

#include "core/ContentItem.h"
#include "core/DownloadBuffer.h"
#include "core/TextUtils.h"
#include "core/UserInterface.h"
#include "ui/ControlsDocument.h"
#include "ui/TextFitting.h"
#include "ui/ToolFocus.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/mediactrl.h>
#include <wx/sizer.h>
#include <wx/uri.h>

wxIMPLEMENT_ABSTRACT_CLASS(VDMediaPlayer, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(VDMediaPlayer, wxPanel)
    EVT_SIZE(VDMediaPlayer::OnSize)
    EVT_PAINT(VDMediaPlayer::OnPaint)
    EVT_ERASE_BACKGROUND(VDMediaPlayer::OnEraseBackground)
    EVT_TIMER(VDMediaPlayer::TIMER_ID, VDMediaPlayer::OnTimer)
    EVT_MEDIA_PLAY(wxID_ANY, VDMediaPlayer::OnMediaPlayEvent)
    EVT_MEDIA_LOADED(wxID_ANY, VDMediaPlayer::OnMediaLoaded)
    EVT_MEDIA_FINISHED(wxID_ANY, VDMediaPlayer::OnMediaFinished)
    EVT_MEDIA_STOP(wxID_ANY, VDMediaPlayer::OnMediaStop)
    EVT_LEFT_DOWN(VDMediaPlayer::OnLeftDown)
    EVT_KEY_DOWN(VDMediaPlayer::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

VDMediaPlayer::VDMediaPlayer()
    : m_font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString)
{
}

VDMediaPlayer::~VDMediaPlayer() = default;

bool VDMediaPlayer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    // Made before LoadSkin, which adds the tool row to it.
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    LoadSkin();

    // Command events travel up from the tools to the panel, so these bindings serve both the real
    // buttons and the clicks PostClick queues.
    Bind(wxEVT_BUTTON, &VDMediaPlayer::OnPlayClick, this, ID_PLAY);
    Bind(wxEVT_BUTTON, &VDMediaPlayer::OnPause, this, ID_PAUSE);
    Bind(wxEVT_VDSLIDER_CHANGED, &VDMediaPlayer::OnProgressChanged, this, ID_PROGRESS);
    Bind(wxEVT_VDSLIDER_THUMBTRACK, &VDMediaPlayer::OnProgressTrack, this, ID_PROGRESS);
    Bind(wxEVT_VDSLIDER_THUMBTRACK, &VDMediaPlayer::OnVolume, this, ID_VOLUME);
    Bind(wxEVT_VDSLIDER_CHANGED, &VDMediaPlayer::OnVolume, this, ID_VOLUME);

    m_timer.SetOwner(this, TIMER_ID);
    Layout();
    if (size.GetWidth() > 0 && size.GetHeight() > 0) {
        SetInitialSize(size);
    } else {
        // Any width; as high as the background's middle piece.
        const wxBitmap& middle = m_background[FRAME_TOP];
        const wxSize best(-1, middle.IsOk() ? middle.GetHeight() : 0);
        SetInitialSize(best);
    }
    return true;
}

bool VDMediaPlayer::LoadSkin()
{
    m_toolSizer = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(m_toolSizer, 0, wxEXPAND, 0);
    CreateTools();
    if (m_progressSlider)
        m_progressSlider->SetValue(0);

    const ControlsDocument* skin = GetControlsDocument();
    if (skin) {
        // Only the first four slots (left, right, middle, separator) are named.
        FrameGraphics names;
        if (skin->GetBitmapFrame(GetName(), names)) {
            for (int slot = FRAME_LEFTTOP; slot < FRAME_SLOT_COUNT; ++slot)
                names[slot].clear();
            LoadFrameBitmaps(names, m_background);
        }
        const wxColour background = skin->GetColour(GetName(), wxS("BackgroundColor"));
        if (background.IsOk())
            m_backgroundColour = background;
        FontSpec font;
        if (skin->GetFont(GetName(), wxString(), font, wxS("Font"))) {
            m_font = font.MakeFont();
            if (font.textColour1.IsOk())
                m_textColour = font.textColour1;
        }
    }
    m_toolSizer->Layout();
    return true;
}

bool VDMediaPlayer::CreateTools()
{
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->BuildToolSizer(this, m_tools, m_toolSizer, GetName(), wxS("Tools"));
    // The skin decides which tools exist. A missing one, or one of another class, leaves a null
    // pointer here, which is why the tools are checked before use.
    m_playButton = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_PLAY));
    m_pauseButton = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_PAUSE));
    m_volumeSlider = dynamic_cast<VDSlider*>(FindToolWindow(m_tools, ID_VOLUME));
    m_progressSlider = dynamic_cast<VDSlider*>(FindToolWindow(m_tools, ID_PROGRESS));
    // One of the two buttons is shown at a time, and IsPlayShown reads that visibility as the sign
    // of whether the panel counts as playing.
    if (m_pauseButton)
        m_toolSizer->Show(m_pauseButton, false);
    if (m_playButton)
        m_toolSizer->Show(m_playButton, true);
    return true;
}

// The last two pointers refer to the caller's variables, so players given the same ones see each
// other's item and load state. The variables must live as long as the panel uses them.
void VDMediaPlayer::AttachMedia(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem)
{
    m_media = media;
    m_loadState = loadState;
    m_currentItem = currentItem;
}

void VDMediaPlayer::SetLoadState(int state)
{
    if (m_loadState)
        *m_loadState = state;
}

void VDMediaPlayer::SetCurrentItem(ContentItem* item)
{
    if (!item) {
        if (m_currentItem)
            *m_currentItem = nullptr;
        // With this state GetTimeText returns an empty string, so the time disappears along with
        // the title.
        SetLoadState(LOAD_NONE);
        if (m_media)
            m_media->Stop();
        m_title.clear();
        m_durationText.clear();
        if (m_progressSlider)
            m_progressSlider->SetValue(0);
        // The slider counts in tenths: 10 matches the full volume of 1.0 set below.
        if (m_volumeSlider)
            m_volumeSlider->SetValue(10);
        if (m_media)
            m_media->SetVolume(1.0);
        m_timer.Stop();
        Refresh();
        return;
    }
    if (!m_media || !m_currentItem || !m_loadState)
        return;

    // The item may already have been loaded or started through another player, so the buttons are
    // only brought in line with the shared state. A load happens here only when none is under way
    // or done.
    if (item == *m_currentItem) {
        switch (*m_loadState) {
        case LOAD_NONE:
            ShowPaused();
            LoadCurrent();
            break;
        case LOAD_LOADING:
            ShowPaused();
            break;
        default:
            if (m_media->GetState() == wxMEDIASTATE_PLAYING) {
                ShowPlaying();
            } else {
                // Stopped away from its start: it ended in another player of
                // the same media, and is rewound as by its end here.
                if (m_media->GetState() == wxMEDIASTATE_STOPPED && m_media->Tell() > 0)
                    m_rewound = true;
                ShowPaused();
            }
            break;
        }
    } else {
        // The old item is paused and the start held before the new load, so that the position of
        // the item before is not shown as the new one's.
        m_media->Pause();
        m_rewound = false;
        m_startHold.Hold();
        ShowPaused();
        *m_currentItem = item;
        SetLoadState(LOAD_NONE);
        LoadCurrent();
    }

    // Reached for the same item as well as a new one, so a note left in the title is replaced
    // here.
    m_title = item->GetDisplayName();
    m_durationText = wxS(" / ") + FormatDuration(GetItemDuration());
    if (m_progressSlider)
        m_progressSlider->SetValue(GetProgressPercent());
    ApplyVolume();
    Refresh();
}

void VDMediaPlayer::ShowSourceGone(const ContentItem* item)
{
    ShowTitleNote(_("%s: its source has gone"), item);
}

void VDMediaPlayer::ShowTitleNote(const wxString& format, const ContentItem* item)
{
    // The format needs exactly one %s, for the item's name. The note stays in m_title until
    // another item is set or playback starts.
    m_title = wxString::Format(format, item->GetDisplayName());
    Refresh();
}

bool VDMediaPlayer::LoadCurrent()
{
    ContentItem* item = GetCurrentItem();
    if (!item || !m_media)
        return false;
    const wxString path = item->GetPath();
    bool loaded;
    if (wxMultiMediaCtrl::IsStreamPath(path))
        loaded = LoadURI(path);
    else
        loaded = m_media->Load(path);
    // Success only means that loading has begun; OnMediaLoaded sets LOAD_LOADED later. After a
    // failure the state is LOAD_NONE, in which a play click does nothing.
    SetLoadState(loaded ? LOAD_LOADING : LOAD_NONE);
    return loaded;
}

bool VDMediaPlayer::LoadURI(const wxString& address)
{
    return m_media && m_media->Load(wxURI(address));
}

void VDMediaPlayer::StopAndRewind()
{
    // Stopping rewinds the media and the engine lets go of the file; the
    // time shows the start whatever position an engine keeps reporting.
    if (m_media)
        m_media->Stop();
    // Makes IsAtStart true, so time and progress read 0, and has the next play click seek to 0
    // first.
    m_rewound = true;
    if (m_progressSlider)
        m_progressSlider->SetValue(0);
    // Queued rather than called, so the switch to the paused look happens after the current media
    // event has been handled.
    PostClick(ID_PAUSE);
}

void VDMediaPlayer::PostClick(int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(this);
    wxPostEvent(this, click);
}

void VDMediaPlayer::SetCanFocus(bool)
{
    // The argument is ignored because the panel must be able to hold the keyboard itself:
    // OnLeftDown focuses it and OnKeyDown takes the space bar there.
    wxPanel::SetCanFocus(true);
}

bool VDMediaPlayer::IsPlayShown() const
{
    return m_playButton && m_toolSizer && m_toolSizer->IsShown(m_playButton);
}

void VDMediaPlayer::ShowPlaying()
{
    m_watch.Reset();
    m_timer.Start(TIMER_MS);
    if (m_playButton) {
        // A click during loading disabled the button; it has to be usable again when it next
        // appears.
        m_playButton->SetDisabled(false);
        // Done before the button is hidden, since hiding the focused window can leave the keyboard
        // nowhere.
        PassFocusFromTool(m_playButton, this);
        m_toolSizer->Show(m_playButton, false);
    }
    if (m_pauseButton)
        m_toolSizer->Show(m_pauseButton, true);
    m_toolSizer->Layout();
}

void VDMediaPlayer::ShowPaused()
{
    m_watch.Reset();
    m_timer.Stop();
    // The timer no longer ticks, so the time needs this last repaint to show where playback
    // stopped.
    RefreshTimeText();
    PassFocusFromTool(m_pauseButton, this);
    if (m_pauseButton)
        m_toolSizer->Show(m_pauseButton, false);
    if (m_playButton)
        m_toolSizer->Show(m_playButton, true);
    m_toolSizer->Layout();
}

void VDMediaPlayer::RefreshTimeText()
{
    RefreshRect(m_timeRect, true);
}

int VDMediaPlayer::GetProgressPercent()
{
    // A media not loaded yet, or rewound, is at its start whatever position
    // the engine still reports (the item before's, or the end).
    if (!m_media || GetLoadState() != LOAD_LOADED || IsAtStart())
        return 0;
    const wxFileOffset length = m_media->Length();
    // An unknown or empty length would otherwise divide by zero.
    if (length < 1)
        return 0;
    // Multiplied in 64 bits before dividing: 90000 of 240000 ms gives 37. In 32 bits the product
    // would overflow for positions past about six hours.
    return static_cast<int>(static_cast<wxInt64>(m_media->Tell()) * 100 / length);
}

void VDMediaPlayer::ApplyVolume()
{
    // Slider steps are tenths, so 7 sets a volume of 0.7.
    if (m_media && m_volumeSlider)
        m_media->SetVolume(m_volumeSlider->GetValue() / 10.0);
}

bool VDMediaPlayer::IsAtStart()
{
    // m_rewound is this panel's own knowledge that it is at the start; the start hold judges by
    // what the media reports.
    return m_rewound || m_startHold.IsHeld(m_media);
}

wxString VDMediaPlayer::GetTimeText()
{
    switch (GetLoadState()) {
    case LOAD_LOADED:
        // Tell counts milliseconds and the text whole seconds, so 83500 is shown as 83 seconds.
        return FormatDuration(static_cast<int>(m_media && !IsAtStart() ? m_media->Tell() / 1000 : 0)) + m_durationText;
    case LOAD_LOADING:
        return _("Loading...") + m_durationText;
    default:
        return wxString();
    }
}

void VDMediaPlayer::OnPlayClick(wxCommandEvent& event)
{
    // A refusal drops the click before any state has changed.
    if (!BeforePlay())
        return;
    ContentItem* item = GetCurrentItem();
    if (!item)
        return;
    if (!item->CanPlay()) {
        ShowMessageBox(_("Unable to play the current track"), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    switch (GetLoadState()) {
    case LOAD_LOADING:
        // The click is remembered: OnMediaLoaded posts it again once there is something to play.
        // Until then the disabled button takes no more clicks.
        m_autoPlay = true;
        if (m_playButton)
            m_playButton->SetDisabled(true);
        break;
    case LOAD_LOADED:
        if (m_media) {
            // A start from the beginning renews the hold before seeking, so the display stays at 0
            // while the engine may still report the old position.
            if (m_rewound || m_startHold.IsHeld(m_media))
                m_startHold.Hold();
            if (m_rewound)
                m_media->Seek(0, wxFromStart);
            m_media->Play();
        }
        // Cleared only now, because both the hold and the seek above depend on it.
        m_rewound = false;
        // A note of an earlier try gives way to the title.
        if (m_title != item->GetDisplayName()) {
            m_title = item->GetDisplayName();
            Refresh();
        }
        ShowPlaying();
        break;
    // With LOAD_NONE there is nothing to start, so the click has no effect.
    default:
        break;
    }
}

void VDMediaPlayer::OnPause(wxCommandEvent&)
{
    if (m_media)
        m_media->Pause();
    ShowPaused();
}

void VDMediaPlayer::OnProgressTrack(VDSliderEvent&)
{
    // While this is set OnTimer returns early, so a tick cannot pull the thumb away from the
    // mouse.
    m_dragging = true;
}

void VDMediaPlayer::OnProgressChanged(VDSliderEvent& event)
{
    m_dragging = false;
    if (GetLoadState() != LOAD_LOADED || !m_media || !CanSeek())
        return;
    // Percent back to milliseconds: 25 on a 240000 ms item seeks to 60000. The cast keeps the
    // product in 64 bits.
    const wxInt64 target = static_cast<wxInt64>(m_media->Length()) * event.GetValue() / 100;
    // Both marks of being at the start go before the seek; otherwise IsAtStart would keep the
    // display at 0 instead of the chosen position.
    m_rewound = false;
    m_startHold.Release();
    m_timer.Stop();
    m_media->Seek(target, wxFromStart);
    RefreshTimeText();
    m_timer.Start(TIMER_MS);
}

void VDMediaPlayer::OnVolume(VDSliderEvent& event)
{
    if (m_media)
        m_media->SetVolume(event.GetValue() / 10.0);
}

void VDMediaPlayer::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}

// OnPaint clears the whole area itself, so erasing beforehand would only add flicker.
void VDMediaPlayer::OnEraseBackground(wxEraseEvent&) {}

void VDMediaPlayer::OnTimer(wxTimerEvent&)
{
    if (m_dragging)
        return;
    if (m_progressSlider)
        m_progressSlider->SetValue(GetProgressPercent());
    RefreshTimeText();
    if (const ContentItem* item = GetCurrentItem(); item && m_watch.HasGivenUp(m_media, item->GetPath())) {
        // The server is probed only once the watch has given up, to choose which note to show.
        // WatchStream is then skipped, as GiveUp has already stopped the media.
        GiveUp(IsServerUnreachable(item) ? GetUnreachableFormat() : PlaybackWatch::GetNoteFormat(), item);
        return;
    }
    WatchStream();
}

void VDMediaPlayer::WatchStream()
{
    const ContentItem* item = GetCurrentItem();
    // Only http servers are tried; mms has no connection check here.
    if (!m_media || !item || IsPlayShown() || !item->GetPath().StartsWith(wxS("http://"))) {
        m_stillTicks = 0;
        return;
    }
    const wxFileOffset position = m_media->Tell();
    if (position != m_stillPosition) {
        m_stillPosition = position;
        m_stillTicks = 0;
        return;
    }
    // The tick count times the interval is the time stood still. If TIMER_MS were 500 and STALL_MS
    // 5000, the tenth still tick would be the first to go on to the probe.
    if (++m_stillTicks * TIMER_MS < STALL_MS)
        return;
    // Reset before the probe, so a server that does answer gets another full stall period before
    // it is tried again.
    m_stillTicks = 0;
    if (!IsServerUnreachable(item))
        return;
    GiveUp(GetUnreachableFormat(), item);
}

bool VDMediaPlayer::IsServerUnreachable(const ContentItem* item)
{
    // A live server answers a connection at once; a dead one refuses it or
    // lets the short wait run out.
    return item->GetPath().StartsWith(wxS("http://")) && !DownloadBuffer::CanConnect(item->GetPath(), PROBE_MS);
}

wxString VDMediaPlayer::GetUnreachableFormat()
{
    return _("%s: the server cannot be reached");
}

void VDMediaPlayer::GiveUp(const wxString& format, const ContentItem* item)
{
    if (m_media)
        m_media->Stop();
    // Set before ShowPaused, whose repaint of the time then shows the start. The note comes last.
    m_rewound = true;
    if (m_progressSlider)
        m_progressSlider->SetValue(0);
    ShowPaused();
    ShowTitleNote(format, item);
}

void VDMediaPlayer::OnMediaPlayEvent(wxMediaEvent&)
{
    OnMediaPlay();
}

void VDMediaPlayer::OnMediaLoaded(wxMediaEvent&)
{
    // The state comes first: GetProgressPercent gives 0 without it, and the click posted below
    // would find the item still loading.
    SetLoadState(LOAD_LOADED);
    if (m_progressSlider)
        m_progressSlider->SetValue(GetProgressPercent());
    RefreshRect(m_timeRect, true);
    // The keyboard stays where the user has it: a song change while they
    // type must not take their letters.
    if (m_autoPlay)
        PostClick(ID_PLAY);
}

void VDMediaPlayer::OnMediaFinished(wxMediaEvent&)
{
    m_watch.Reset();
    StopAndRewind();
}

void VDMediaPlayer::OnMediaStop(wxMediaEvent& event)
{
    // A hidden play button means the panel still counts as playing, so true tells the watch that
    // the engine stopped while playback was on.
    m_watch.NoteEngineStop(!IsPlayShown());
    event.Skip();
}

void VDMediaPlayer::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
}

void VDMediaPlayer::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE) {
        // Space goes through the same handlers as the buttons, so the checks in OnPlayClick apply
        // to it too.
        PostClick(IsPlayShown() ? ID_PLAY : ID_PAUSE);
        return;
    }
    PassKeyOn(event);
}

void VDMediaPlayer::PassKeyOn(wxKeyEvent& event)
{
    wxWindow* parent = GetParent();
    // Key events do not climb to the parent by themselves. The parent gets a copy, so its handling
    // leaves the flags of the original alone; that one is skipped only when the parent did not
    // take the key.
    wxKeyEvent copy(event);
    if (!parent || !parent->GetEventHandler()->ProcessEvent(copy))
        event.Skip();
}

void VDMediaPlayer::AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const
{
    // The painted texts are not windows, so they are reported as records of their own, with the
    // strings last painted. Only the time has a rectangle to report.
    records.push_back({depth, wxS("VDMediaPlayerTime"), wxString(), wxID_ANY, m_drawnTime, IsShownOnScreen(), true,
                       wxRect(ClientToScreen(m_timeRect.GetTopLeft()), m_timeRect.GetSize()), wxDefaultPosition, -1});
    records.push_back({depth, wxS("VDMediaPlayerTitle"), wxString(), wxID_ANY, m_drawnTitle, IsShownOnScreen(), true,
                       wxRect(), wxDefaultPosition, -1});
}

void VDMediaPlayer::DrawBackground(wxDC& dc)
{
    if (!m_toolSizer)
        return;
    const wxPoint origin = m_toolSizer->GetPosition();
    const int width = m_toolSizer->GetSize().GetWidth();
    const wxBitmap& left = m_background[FRAME_LEFT];
    const wxBitmap& middle = m_background[FRAME_TOP];
    const wxBitmap& right = m_background[FRAME_RIGHT];
    if (left.IsOk())
        dc.DrawBitmap(left, origin.x, origin.y, true);
    // A middle piece of zero width would never advance the loop below.
    if (middle.IsOk() && middle.GetWidth() > 0) {
        // With a strip 300 wide at x 0, a left piece of 20, a right piece of 30 and tiles of 50,
        // end is 270 and tiles start at 20, 70 and so on to 270. The last one runs past the end,
        // so the right piece is drawn afterwards, over it.
        const int end = right.IsOk() ? origin.x + width - right.GetWidth() : origin.x + width - 1;
        for (int x = origin.x + (left.IsOk() ? left.GetWidth() : 0); x <= end; x += middle.GetWidth())
            dc.DrawBitmap(middle, x, origin.y, true);
    }
    if (right.IsOk())
        dc.DrawBitmap(right, origin.x + width - right.GetWidth(), origin.y, true);
}

void VDMediaPlayer::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // What the background pieces leave uncovered.
    dc.SetBackground(wxBrush(m_backgroundColour));
    dc.Clear();
    DrawBackground(dc);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetFont(m_font);
    dc.SetTextForeground(m_textColour);
    // Both texts are placed by the progress slider, so without it only the background is painted.
    if (!m_progressSlider)
        return;

    const wxString timeText = GetTimeText();
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(timeText, &tw, &th);
    const wxPoint sliderAt = m_progressSlider->GetPosition();
    const int sliderWidth = m_progressSlider->GetSize().GetWidth();
    // Right-aligned just above the slider: for a slider at 10, 30 that is 200 wide and a text of
    // 60 by 12, the corner is 149, 17. The rectangle is kept because RefreshTimeText repaints only
    // this area.
    m_timeRect = wxRect(sliderAt.x + sliderWidth - 1 - tw, sliderAt.y - th - 1, tw, th);
    if (!timeText.empty())
        dc.DrawText(timeText, m_timeRect.GetTopLeft());
    m_drawnTime = timeText;

    wxCoord titleWidth = 0;
    wxCoord titleHeight = 0;
    dc.GetTextExtent(m_title, &titleWidth, &titleHeight);
    // The title gets what the time leaves, less a gap of 10: with the slider 200 wide and the time
    // 60, that is 130 pixels.
    DrawEllipsizedText(dc, sliderAt.x, sliderAt.y - titleHeight - 1, sliderWidth - tw - 10, titleHeight + 1, m_title,
                       false, false);
    m_drawnTitle = m_title;
}
