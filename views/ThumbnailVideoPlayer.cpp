/*
 * Plays one video inside a tile: an area for the engine's picture above a row of skin tools, with
 * the time painted by the panel itself. The engine, the current item, the load state and the
 * window hook are reached through pointers given to Attach and may be changed by other views, so
 * they are read anew when needed. Choosing an item loads nothing; the first play starts a load,
 * OnMediaLoaded then clicks play again, and that second pass starts the engine. Tools, keys and
 * menus arrive as the same button events. Attach has to precede Bind, and Unbind lets go of the
 * engine.
 */
#include "views/ThumbnailVideoPlayer.h"

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "ui/ControlsDocument.h"
#include "ui/TextFitting.h"
#include "ui/ToolFocus.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/ScrolledVideoPlayerControl.h"
#include "views/VideoWindowHook.h"

#include <wx/dcclient.h>
#include <wx/mediactrl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

// The grid sends button events with the play and pause ids, so these must stay equal to the ones
// it uses.
const int ID_PLAY = 6249;
const int ID_PAUSE = 6250;
const int ID_PROGRESS = 6251;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ThumbnailVideoPlayer, wxPanel)
    EVT_SIZE(ThumbnailVideoPlayer::OnSize)
    EVT_MOVE(ThumbnailVideoPlayer::OnMove)
    EVT_PAINT(ThumbnailVideoPlayer::OnPaint)
    EVT_ERASE_BACKGROUND(ThumbnailVideoPlayer::OnEraseBackground)
    EVT_TIMER(ThumbnailVideoPlayer::TIMER_ID, ThumbnailVideoPlayer::OnTimer)
    EVT_MEDIA_LOADED(wxID_ANY, ThumbnailVideoPlayer::OnMediaLoaded)
    EVT_MEDIA_FINISHED(wxID_ANY, ThumbnailVideoPlayer::OnMediaFinished)
    EVT_MEDIA_STOP(wxID_ANY, ThumbnailVideoPlayer::OnMediaStop)
    EVT_LEFT_DCLICK(ThumbnailVideoPlayer::ForwardDoubleClick)
    EVT_LEFT_DOWN(ThumbnailVideoPlayer::OnLeftDown)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_WINDOW_DCLICK, ThumbnailVideoPlayer::OnVideoDoubleClick)
wxEND_EVENT_TABLE()
// clang-format on

void SendPauseClick(wxWindow* window)
{
    // Sent as a button event so that the window's own pause handler runs and its tools and timer
    // follow the engine.
    wxCommandEvent click(wxEVT_BUTTON, ID_PAUSE);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

ThumbnailVideoPlayer::ThumbnailVideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
    : m_timeFont(6, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD)
{
    // Qualified to tell it from this class's Bind for an item. Clicks on the tools travel up to
    // this panel, so they and the events made by Click meet in the same handlers.
    wxEvtHandler::Bind(wxEVT_BUTTON, &ThumbnailVideoPlayer::OnPlay, this, ID_PLAY);
    wxEvtHandler::Bind(wxEVT_BUTTON, &ThumbnailVideoPlayer::OnPause, this, ID_PAUSE);
    wxEvtHandler::Bind(wxEVT_VDSLIDER_CHANGED, &ThumbnailVideoPlayer::OnSeek, this, ID_PROGRESS);
    Create(parent, id, pos, size, style, name);
}

ThumbnailVideoPlayer::~ThumbnailVideoPlayer() = default;

bool ThumbnailVideoPlayer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style, const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    m_timer.SetOwner(this, TIMER_ID);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_videoArea = new ScrolledVideoPlayerControl(this, wxID_ANY);
    m_videoArea->SetBackgroundColour(*wxBLACK);
    sizer->Add(m_videoArea, 1, wxEXPAND);
    m_toolSizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_toolSizer, 0, wxEXPAND);
    // The tools depend on the skin. Without one the three tool pointers are null, which is why
    // they are tested wherever they are used.
    if (const ControlsDocument* skin = GetControlsDocument()) {
        skin->BuildToolSizer(this, m_tools, m_toolSizer, GetName(), wxS("Tools"));
        m_backgroundColour = skin->GetColour(wxS("ThumbnailVideoControl"), wxS("FocusedBackground"));
    }
    m_playTool = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_PLAY));
    m_pauseTool = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_PAUSE));
    m_progressSlider = dynamic_cast<VDSlider*>(FindToolWindow(m_tools, ID_PROGRESS));
    // One of the two tools is shown at a time; the panel starts out paused.
    if (m_pauseTool)
        m_toolSizer->Show(m_pauseTool, false);
    // Mouse events do not travel up by themselves, so a double click on the area is passed on by
    // hand.
    m_videoArea->Bind(wxEVT_LEFT_DCLICK, &ThumbnailVideoPlayer::ForwardDoubleClick, this);
    Layout();
    return true;
}

void ThumbnailVideoPlayer::Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                                  MySubclassingwxWindow** hookCell)
{
    // Addresses of the owner's cells are stored, so the cells must outlive this panel.
    m_media = media;
    m_loadStateCell = loadState;
    m_currentItemCell = currentItem;
    m_hookCell = hookCell;
}

// The area gets the engine before the item is set, because SetItem may play at once: if the cell
// already holds this item and the engine is playing, the video carries on in the tile. An existing
// hook is pointed at this panel, so that its double clicks arrive here.
void ThumbnailVideoPlayer::Bind(ContentItem* item)
{
    m_videoArea->SetMedia(m_media);
    m_videoArea->SetFitMode();
    if (m_hookCell && *m_hookCell)
        (*m_hookCell)->SetTarget(this);
    SetItem(item);
}

void ThumbnailVideoPlayer::Unbind()
{
    m_videoArea->SetMedia(nullptr);
    m_timer.Stop();
    if (m_hookCell && *m_hookCell)
        (*m_hookCell)->SetTarget(nullptr);
}

void ThumbnailVideoPlayer::SetTimeFont(const wxFont& font, const wxColour& colour)
{
    if (font.IsOk())
        m_timeFont = font;
    if (colour.IsOk())
        m_timeColour = colour;
}

// 0 means nothing is loaded, 1 that a load was accepted and its event is awaited, 2 that the
// engine can play and seek.
void ThumbnailVideoPlayer::SetLoadState(int state)
{
    if (m_loadStateCell)
        *m_loadStateCell = state;
}

// Handles three cases: no item, the item the cell already holds, and a new one. The second arises
// when a view takes over from another, so it adapts the tools to what the engine is doing instead
// of starting over.
void ThumbnailVideoPlayer::SetItem(ContentItem* item)
{
    if (!m_currentItemCell)
        return;
    if (item != *m_currentItemCell)
        m_noteTitle.clear();
    if (!item) {
        *m_currentItemCell = nullptr;
        if (m_media)
            m_media->Stop();
        m_durationText.clear();
        if (m_progressSlider)
            m_progressSlider->SetValue(0);
        m_timer.Stop();
        RefreshTimeArea();
        return;
    }
    if (item == *m_currentItemCell) {
        // A load that has not finished counts as none, so the next play starts it again.
        if (GetLoadState() == 1)
            SetLoadState(0);
        if (GetLoadState() == 0) {
            ShowPaused();
            Expand(false);
        } else if (m_media && m_media->GetState() == wxMEDIASTATE_PLAYING) {
            // The state is 2 here, so the play handler expands the panel and starts the timer for
            // a video already running.
            Click(ID_PLAY);
        } else {
            ShowPaused();
            // A stopped engine draws nothing (a clip that ended elsewhere):
            // the tile shows its thumbnail, at the clip's start.
            if (m_media && m_media->GetState() == wxMEDIASTATE_STOPPED) {
                // Stopped past the beginning means that the next play has to seek back to 0 first.
                m_rewound = m_rewound || m_media->Tell() > 0;
                Expand(false);
            }
        }
        if (m_progressSlider)
            m_progressSlider->SetValue(GetProgressPercent());
    } else {
        *m_currentItemCell = item;
        m_rewound = false;
        // While the hold lasts, IsAtStart keeps the time and the slider at zero whatever position
        // the engine reports.
        m_startHold.Hold();
        ShowPaused();
        SetLoadState(0);
        if (m_media)
            m_media->Stop();
        if (m_progressSlider)
            m_progressSlider->SetValue(0);
        // The cell already holds the new item, so the grid's sync, which Expand calls through the
        // placer, finds no difference and does not enter SetItem again.
        Expand(false);
    }
    const auto* video = dynamic_cast<const CIVideo*>(item);
    // The length comes from the item and not from the engine, so it is known before anything is
    // loaded.
    m_durationText = wxS(" / ") + FormatSecondsAsHms(video ? video->GetDuration() : 0);
    RefreshTimeArea();
}

void ThumbnailVideoPlayer::SetCanFocus(bool)
{
    wxPanel::SetCanFocus(true);
}

void ThumbnailVideoPlayer::Expand(bool expand)
{
    if (m_expanded == expand)
        return;
    // Set before the placer runs, because the grid asks for it to choose the panel's size. The
    // area is shown and laid out after that, within the new size.
    m_expanded = expand;
    if (m_placer)
        m_placer();
    m_videoArea->Show(expand);
    Layout();
}

void ThumbnailVideoPlayer::Load()
{
    // The hook belongs to the engine's video window as it is before the load; OnMediaLoaded sets
    // it up again.
    DestroyVideoWindowHook(m_hookCell);
    ContentItem* item = GetCurrentItem();
    const bool loaded = item && m_media && m_media->Load(item->GetPath());
    SetLoadState(loaded ? 1 : 0);
}

void ThumbnailVideoPlayer::Click(int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
}

// In state 0 this merely starts the load, and the clip begins when OnMediaLoaded clicks again. In
// state 1 the click does nothing more, as the load is still running.
void ThumbnailVideoPlayer::OnPlay(wxCommandEvent&)
{
    if (!GetCurrentItem())
        return;
    m_noteTitle.clear();
    Expand(true);
    switch (GetLoadState()) {
    case 0:
        if (m_playTool)
            m_playTool->SetDisabled(true);
        m_autoPlay = true;
        Load();
        break;
    case 2:
        if (m_media) {
            if (m_rewound || m_startHold.IsHeld(m_media))
                m_startHold.Hold();
            // Seeks before playing, so that a clip that has ended starts over. The flag is cleared
            // afterwards: from then on the engine's own position counts.
            if (m_rewound)
                m_media->Seek(0, wxFromStart);
            m_media->Play();
        }
        m_rewound = false;
        ShowPlaying();
        break;
    default:
        break;
    }
}

void ThumbnailVideoPlayer::OnPause(wxCommandEvent&)
{
    if (m_media)
        m_media->Pause();
    ShowPaused();
}

void ThumbnailVideoPlayer::ShowPlaying()
{
    m_watch.Reset();
    m_timer.Start(500);
    // The play tool is hidden next, so it must give up the focus first. On the panel the focus
    // still serves the grid's key handler.
    PassFocusFromTool(m_playTool, this);
    if (m_playTool) {
        m_playTool->SetDisabled(false);
        m_toolSizer->Show(m_playTool, false);
    }
    if (m_pauseTool)
        m_toolSizer->Show(m_pauseTool, true);
    m_toolSizer->Layout();
}

void ThumbnailVideoPlayer::ShowPaused()
{
    m_watch.Reset();
    m_timer.Stop();
    // The timer no longer repaints the time, so its last state is drawn now.
    RefreshTimeArea();
    if (m_playTool) {
        m_playTool->SetDisabled(false);
        m_toolSizer->Show(m_playTool, true);
    }
    PassFocusFromTool(m_pauseTool, this);
    if (m_pauseTool)
        m_toolSizer->Show(m_pauseTool, false);
    m_toolSizer->Layout();
}


int ThumbnailVideoPlayer::GetProgressPercent()
{
    if (!m_media || IsAtStart())
        return 0;
    const wxFileOffset length = m_media->Length();
    // A length not yet known would otherwise be divided by.
    if (length <= 0)
        return 0;
    // Multiplied in 64 bits before dividing: 30000 of 120000 milliseconds give 25.
    return static_cast<int>(static_cast<wxInt64>(m_media->Tell()) * 100 / length);
}

// The slider counts in percent, so 25 of a clip of 120000 milliseconds seeks to 30000. Before the
// clip is loaded the slider just keeps its value, and OnMediaLoaded applies it.
void ThumbnailVideoPlayer::OnSeek(VDSliderEvent& event)
{
    if (GetLoadState() != 2 || !m_media)
        return;
    m_rewound = false;
    m_startHold.Release();
    m_media->Seek(static_cast<wxInt64>(m_media->Length()) * event.GetValue() / 100, wxFromStart);
    RefreshTimeArea();
}

void ThumbnailVideoPlayer::OnMediaLoaded(wxMediaEvent&)
{
    if (!GetCurrentItem())
        return;
    // Must be 2 before the events sent below: the play handler does nothing in state 1, and the
    // seek handler acts in state 2 alone.
    SetLoadState(2);
    if (m_playTool)
        m_playTool->SetDisabled(false);
    if (m_autoPlay)
        Click(ID_PLAY);
    // A position chosen while the video loaded. At the start there is
    // nothing to seek to, and a network stream that has only begun to
    // buffer is best not disturbed.
    if (m_progressSlider && m_progressSlider->GetValue() > 0) {
        VDSliderEvent seek(wxEVT_VDSLIDER_CHANGED, ID_PROGRESS, m_progressSlider->GetValue());
        seek.SetEventObject(m_progressSlider);
        GetEventHandler()->ProcessEvent(seek);
    }
    HookVideoWindow(m_hookCell, this, m_media);
    Refresh();
    SetFocusIgnoringChildren();
}

void ThumbnailVideoPlayer::OnMediaFinished(wxMediaEvent&)
{
    m_watch.Reset();
    Rewind();
}

void ThumbnailVideoPlayer::OnMediaStop(wxMediaEvent& event)
{
    // The pause tool is shown from ShowPlaying until ShowPaused, so it tells whether this panel
    // still believed the clip to be running when the engine stopped.
    m_watch.NoteEngineStop(m_pauseTool && m_toolSizer->IsShown(m_pauseTool));
    event.Skip();
}

void ThumbnailVideoPlayer::Rewind()
{
    // Stopped and rewound as the bars are at an end: the time and the
    // progress show the start whatever position the engine keeps reporting,
    // also to the single view, which finds the media stopped.
    if (m_media)
        m_media->Stop();
    // Makes OnPlay seek to 0 first. Moving the slider clears it again.
    m_rewound = true;
    if (m_progressSlider)
        m_progressSlider->SetValue(0);
    ShowPaused();
    // An engine that played to the end draws no more: what stays in the area
    // is gone with the next move or full screen. The tile shows its
    // thumbnail again, and play starts the clip over.
    Expand(false);
}

void ThumbnailVideoPlayer::OnTimer(wxTimerEvent&)
{
    if (m_progressSlider)
        m_progressSlider->SetValue(GetProgressPercent());
    if (const ContentItem* item = GetCurrentItem(); item && m_watch.HasGivenUp(m_media, item->GetPath())) {
        // The name is noted before the rewind and outlives it: the note stands in place of the
        // time until play is pressed or another item is set.
        m_noteTitle = item->GetDisplayName();
        Rewind();
    }
    RefreshTimeArea();
}

bool ThumbnailVideoPlayer::IsAtStart()
{
    return m_rewound || m_startHold.IsHeld(m_media);
}

wxString ThumbnailVideoPlayer::GetTimeText()
{
    const wxString note = GetNote();
    if (!note.empty())
        return note;
    // The engine counts in milliseconds, so 83500 shows as 83 seconds. In the other cases the text
    // starts from zero.
    if (GetLoadState() == 2 && m_media && !IsAtStart())
        return FormatSecondsAsHms(static_cast<int>(m_media->Tell() / 1000)) + m_durationText;
    return wxS("00:00:00") + m_durationText;
}

wxString ThumbnailVideoPlayer::GetNote() const
{
    // The shared cell may hold another item by now, chosen in the single
    // view.
    const ContentItem* item = GetCurrentItem();
    // Just the name was kept, not the item, so the names are compared.
    if (m_noteTitle.empty() || !item || item->GetDisplayName() != m_noteTitle)
        return wxString();
    return wxString::Format(PlaybackWatch::GetNoteFormat(), m_noteTitle);
}

wxRect ThumbnailVideoPlayer::GetTimeArea()
{
    wxClientDC dc(this);
    dc.SetFont(m_timeFont);
    const int height = dc.GetCharHeight();
    const int bottom = m_progressSlider ? m_progressSlider->GetPosition().y : GetClientSize().GetHeight();
    return wxRect(0, bottom - height - 1, GetClientSize().GetWidth(), height);
}

void ThumbnailVideoPlayer::RefreshTimeArea()
{
    RefreshRect(GetTimeArea(), true);
}

void ThumbnailVideoPlayer::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(m_backgroundColour.IsOk() ? m_backgroundColour : GetBackgroundColour()));
    dc.Clear();
    if (!m_progressSlider)
        return;
    dc.SetFont(m_timeFont);
    dc.SetTextForeground(m_timeColour);
    const wxRect slider = m_progressSlider->GetRect();
    wxString text = GetTimeText();
    if (text == GetNote() && dc.GetTextExtent(text).GetWidth() > slider.GetWidth()) {
        // The tile shows the name below: the name gives way, the reason
        // stays whole.
        const wxString format = PlaybackWatch::GetNoteFormat();
        // Measures the note without a name; the name gets what is left. With a slider 140 wide and
        // a reason of 90 that is 50 pixels.
        const int reason = dc.GetTextExtent(wxString::Format(format, wxString())).GetWidth();
        text = wxString::Format(format, EllipsizeText(dc, m_noteTitle, slider.GetWidth() - reason, m_timeFont));
    }
    // Also covers a reason that is too wide even without the name.
    text = EllipsizeText(dc, text, slider.GetWidth(), m_timeFont);
    const wxSize extent = dc.GetTextExtent(text);
    // The text ends at the slider's right edge, just above it. Text and place are kept for
    // AddDumpRecords.
    m_drawnTimeRect = wxRect(wxPoint(slider.GetRight() - extent.GetWidth(), slider.GetTop() - extent.GetHeight() - 1),
                             extent);
    dc.DrawText(text, m_drawnTimeRect.GetTopLeft());
    m_drawnTime = text;
}

// The time is painted and is no window of its own, so it needs a record made by hand, holding what
// OnPaint last drew.
void ThumbnailVideoPlayer::AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const
{
    records.push_back({depth, wxS("ThumbnailVideoPlayerTime"), wxString(), wxID_ANY, m_drawnTime, IsShownOnScreen(),
                       true, wxRect(ClientToScreen(m_drawnTimeRect.GetTopLeft()), m_drawnTimeRect.GetSize()),
                       wxDefaultPosition, -1});
}

void ThumbnailVideoPlayer::OnEraseBackground(wxEraseEvent&) {}

void ThumbnailVideoPlayer::OnSize(wxSizeEvent& event)
{
    Refresh();
    // The toolkit's own size handling lays out the sizer, so the event has to go on.
    event.Skip();
}

void ThumbnailVideoPlayer::OnMove(wxMoveEvent& event)
{
    // A move without a change of size, as in scrolling, brings no size event to the area.
    m_videoArea->Relayout();
    event.Skip();
}

void ThumbnailVideoPlayer::OnLeftDown(wxMouseEvent&)
{
    SetFocusIgnoringChildren();
}

void ThumbnailVideoPlayer::OnVideoDoubleClick(wxCommandEvent&)
{
    // The hook's event carries no position, so a mouse event is built from where the pointer is
    // now. Naming the engine as its source lets ForwardDoubleClick convert from the right window.
    wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
    doubleClick.SetEventObject(m_media ? static_cast<wxWindow*>(m_media) : this);
    if (m_media)
        doubleClick.SetPosition(m_media->ScreenToClient(wxGetMousePosition()));
    GetEventHandler()->ProcessEvent(doubleClick);
}

// Passes a double click one window up per call, from the area to this panel and from there to the
// grid. With the panel at (192, 16), a click at (10, 20) arrives as (202, 36), which the grid
// finds in its second tile.
void ThumbnailVideoPlayer::ForwardDoubleClick(wxMouseEvent& event)
{
    auto* from = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!from)
        from = this;
    wxWindow* parent = from->GetParent();
    if (!parent)
        return;
    wxMouseEvent forwarded(event);
    forwarded.SetPosition(parent->ScreenToClient(from->ClientToScreen(event.GetPosition())));
    // The next handler starts from the event's source, so that has to name the window the position
    // now refers to.
    forwarded.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(forwarded);
}
