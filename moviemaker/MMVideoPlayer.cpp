/*
 * Runs the preview panel: a video area above a strip of skin buttons and sliders, with the time
 * and file name painted onto the strip. Buttons, the space key and the panel itself share the same
 * button handlers, the latter two through Click. The handlers reach the renderer through Guard,
 * which turns its exceptions into a text shown in place of the file name. While a preview plays, a
 * timer polls the renderer, moves the slider and resets the controls once playback has stopped.
 * Create has to succeed first, since the other methods use the video control and the tool sizer
 * unchecked.
 */
#include "moviemaker/MMVideoPlayer.h"

#include "core/GraphicsFolder.h"
#include "moviemaker/MMContentItemBase.h"
#include "moviemaker/MMProjectRenderer.h"
#include "moviemaker/ScrolledMMVideoPlayerControl.h"
#include "ui/BitmapFrame.h"
#include "ui/ControlsDocument.h"
#include "ui/FontSpec.h"
#include "ui/SkinGraphics.h"
#include "ui/TextFitting.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "views/ViewFunctions.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(MMVideoPlayer, wxPanel)
    EVT_SIZE(MMVideoPlayer::OnSize)
    EVT_PAINT(MMVideoPlayer::OnPaint)
    EVT_ERASE_BACKGROUND(MMVideoPlayer::OnEraseBackground)
    EVT_TIMER(MMVideoPlayer::TIMER_ID, MMVideoPlayer::OnTimer)
    EVT_KEY_DOWN(MMVideoPlayer::OnKeyDown)
    EVT_LEFT_DOWN(MMVideoPlayer::OnLeftDown)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Keys pressed anywhere in the player reach it.
void ConnectKeysDeep(wxWindow* window, MMVideoPlayer* sink, wxObjectEventFunction handler)
{
    // Key events go to the focused window and do not travel up to its parent, so each window needs
    // its own connection. Children added after this call are not covered.
    window->Connect(wxID_ANY, wxEVT_KEY_DOWN, handler, nullptr, sink);
    for (wxWindow* child : window->GetChildren())
        ConnectKeysDeep(child, sink, handler);
}

// An empty name gives an invalid bitmap, so users of the result test IsOk before drawing or
// measuring.
wxBitmap LoadFrameBitmap(const wxString& name)
{
    if (name.empty())
        return wxBitmap();
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    const wxString path = graphics ? graphics->FindGraphicsFile(name) : GetGraphicsFolder() + name;
    wxBitmap bitmap;
    LoadSkinBitmap(bitmap, path);
    return bitmap;
}

} // namespace

MMVideoPlayer::MMVideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void MMVideoPlayer::Init()
{
    m_emptyAreaColour = *wxWHITE;
    m_textColour = wxColour(128, 128, 128);
    m_textFont = wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    // Only collects the handlers. Create connects the list later, once the controls exist.
    const auto add = [this](int id, wxEventType type, wxObjectEventFunction handler) {
        m_notifyItems.push_back(std::make_unique<NotifyEventItem>(id, type, handler));
    };
    add(ID_PLAY, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnPlay));
    add(ID_PAUSE, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnPause));
    add(ID_STOP, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnStop));
    add(ID_FULL_SCREEN, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnFullScreen));
    add(ID_ACTUAL_SIZE, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnActualSize));
    add(ID_FIT, wxEVT_BUTTON, wxCommandEventHandler(MMVideoPlayer::OnFitToWindow));
    add(ID_POSITION, wxEVT_VDSLIDER_CHANGED, wxCommandEventHandler(MMVideoPlayer::OnPositionChanged));
    add(ID_SECOND_SLIDER, wxEVT_VDSLIDER_CHANGED, wxCommandEventHandler(MMVideoPlayer::OnSecondSlider));
}

// Builds the video area and the strip, then takes pictures, colours and font from the skin.
// Whatever the skin does not supply keeps the value from Init.
bool MMVideoPlayer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    // OnPaint draws the strip itself, so the system must not clear the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_videoControl = new ScrolledMMVideoPlayerControl;
    m_videoControl->Create(this, 1, pos, size, 0, wxS("ScrolledMMVideoPlayerControl"));
    sizer->Add(m_videoControl, 1, wxEXPAND);

    m_toolSizer = new wxBoxSizer(wxHORIZONTAL);
    ToolItemList tools;
    const ControlsDocument* skin = GetControlsDocument();
    if (skin)
        skin->BuildToolSizer(this, tools, m_toolSizer, GetName(), wxS("Tools"));
    // The strip is hidden while there is no item; keeping its space stops the video area from
    // changing size, and OnPaint fills the gap.
    sizer->Add(m_toolSizer, 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    // A skin may leave out any of these controls, and a control of another type gives null as
    // well. That is why each pointer is tested before use.
    m_playButton = dynamic_cast<VDBitmapButton*>(FindToolWindowInEither(tools, tools, ID_PLAY));
    m_pauseButton = dynamic_cast<VDBitmapButton*>(FindToolWindowInEither(tools, tools, ID_PAUSE));
    m_fitButton = dynamic_cast<VDBitmapButton*>(FindToolWindowInEither(tools, tools, ID_FIT));
    m_actualSizeButton = dynamic_cast<VDBitmapButton*>(FindToolWindowInEither(tools, tools, ID_ACTUAL_SIZE));
    m_fullScreenButton = dynamic_cast<VDBitmapButton*>(FindToolWindowInEither(tools, tools, ID_FULL_SCREEN));
    m_secondSlider = dynamic_cast<VDSlider*>(FindToolWindowInEither(tools, tools, ID_SECOND_SLIDER));
    m_positionSlider = dynamic_cast<VDSlider*>(FindToolWindowInEither(tools, tools, ID_POSITION));
    // Play and pause take turns in the strip, beginning with play.
    if (m_pauseButton)
        m_toolSizer->Show(m_pauseButton, false);
    if (m_positionSlider)
        m_positionSlider->SetValue(0);

    if (skin) {
        FrameGraphics names;
        // The four names of a frame serve a strip here: left and right are its ends, the top
        // picture is repeated between them and the bottom one separates groups of controls.
        if (skin->GetBitmapFrame(GetName(), names)) {
            m_leftBitmap = LoadFrameBitmap(names[FRAME_LEFT]);
            m_rightBitmap = LoadFrameBitmap(names[FRAME_RIGHT]);
            m_middleBitmap = LoadFrameBitmap(names[FRAME_TOP]);
            m_separatorBitmap = LoadFrameBitmap(names[FRAME_BOTTOM]);
        }
        // Makes the strip at least as tall as its end picture, which would be cut off otherwise.
        if (m_leftBitmap.IsOk())
            m_toolSizer->SetMinSize(wxSize(0, m_leftBitmap.GetHeight()));
        const wxColour empty = skin->GetColour(GetName(), wxS("EmptyControlAreaBackgroundColor"));
        if (empty.IsOk())
            m_emptyAreaColour = empty;
        const wxColour video = skin->GetColour(GetName(), wxS("VideoPanelBackgroundColor"));
        if (video.IsOk())
            m_videoControl->SetBackgroundColour(video);
        FontSpec spec;
        if (wxXmlNode* container = skin->FindContainer(GetName());
            container && ControlsDocument::ReadFontSpec(container, spec, wxS("Font"))) {
            m_textFont = spec.MakeFont();
            if (spec.textColour1.IsOk())
                m_textColour = spec.textColour1;
        }
    }

    ConnectNotifyEvents(this, m_notifyItems);
    // Needs the handlers connected just above; it sets the fitted view and the matching button
    // states.
    Click(ID_FIT);
    m_timer.SetOwner(this, TIMER_ID);
    // Comes last, when all the controls of the strip exist.
    ConnectKeysDeep(this, this, wxKeyEventHandler(MMVideoPlayer::OnKeyDown));
    return true;
}

// Runs one call on the renderer. False means either that there is no renderer or that the call
// threw; only a throw leaves a message, which stays on show until SetItem clears it.
template <typename Call>
bool MMVideoPlayer::Guard(Call call)
{
    if (!m_renderer)
        return false;
    try {
        call(*m_renderer);
        return true;
    } catch (const MMProjectRenderer::MMProjectRendererException& failure) {
        wxLogWarning("Movie preview: %s", failure.GetMessage());
        m_failure = failure.GetMessage();
        RefreshTimeBand();
        return false;
    }
}

// The event is handled before this returns, so callers can rely on its effects at once.
void MMVideoPlayer::Click(int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
}

void MMVideoPlayer::ShowPlayButton(bool play)
{
    if (m_pauseButton)
        m_toolSizer->Show(m_pauseButton, !play);
    if (m_playButton)
        m_toolSizer->Show(m_playButton, play);
    // Showing or hiding in a sizer does not move anything until it is laid out again.
    m_toolSizer->Layout();
}

// Resets the controls, hands the item to the renderer and the video area, then takes over its
// texts. Null empties the panel and hides the strip.
void MMVideoPlayer::SetItem(MMContentItemBase* item)
{
    // Stopped first, so that no tick asks for a position while the items change.
    m_timer.Stop();
    if (m_positionSlider)
        m_positionSlider->SetValue(0);
    RefreshTimeBand();
    ShowPlayButton(true);
    // Cleared before the renderer gets the item, because that call may set a new failure.
    m_failure.clear();
    Guard([item](MMProjectRenderer& renderer) { renderer.SetItem(item); });
    m_videoControl->m_item = item;

    const bool hasItem = item != nullptr;
    // Showing the strip shows everything inside it, the pause button included, so that one has to
    // be hidden again afterwards.
    GetSizer()->Show(m_toolSizer, hasItem, true);
    if (hasItem && m_pauseButton)
        m_toolSizer->Show(m_pauseButton, false);
    m_hasItem = hasItem;
    Layout();
    Refresh(true);
    m_videoControl->Refresh();

    if (item) {
        // In seconds. A negative duration becomes 0, which GetPositionPercent then treats as
        // having no position.
        m_duration = std::max(0, item->GetDuration());
        m_durationText = wxS(" / ") + FormatSecondsAsHms(m_duration);
        m_fileName = wxFileName(item->GetFileName()).GetFullName();
    } else {
        m_duration = 0;
        m_fileName.clear();
        m_durationText.clear();
    }
    RefreshTimeBand();
}

void MMVideoPlayer::SetVideoSize(const wxSize& size)
{
    m_videoSize = size;
    m_videoControl->m_videoSize = size;
    // The scrolled area follows the picture only at actual size; in the fitted view the size is
    // just stored.
    if (!m_videoControl->IsFitToWindow()) {
        m_videoControl->SetVirtualSize(size);
        m_videoControl->Refresh();
    }
}

// Repaints only the band above the position slider, where the time and the name stand. With the
// strip at 40 and the slider at 60 that is 20 pixels high, and it is at least 1.
void MMVideoPlayer::RefreshTimeBand()
{
    if (!m_positionSlider)
        return;
    const wxRect slider = m_positionSlider->GetRect();
    const int top = m_toolSizer->GetPosition().y;
    RefreshRect(wxRect(slider.x, top, slider.width, std::max(1, slider.y - top)), true);
}

void MMVideoPlayer::OnPlay(wxCommandEvent&)
{
    // A hidden play button means that the preview is playing, so a second play command pauses it.
    if (m_playButton && !m_playButton->IsShown()) {
        Click(ID_PAUSE);
        return;
    }
    // After a failure the timer stays off and the play button stays visible, so the user can try
    // again.
    if (!Guard([](MMProjectRenderer& renderer) { renderer.Play(); }))
        return;
    m_timer.Start(TICK_MS);
    if (m_playButton)
        m_playButton->Enable();
    ShowPlayButton(false);
}

// The timer and the buttons change even if the renderer fails, which leaves the panel ready for
// another play.
void MMVideoPlayer::OnPause(wxCommandEvent&)
{
    Guard([](MMProjectRenderer& renderer) { renderer.Pause(); });
    m_timer.Stop();
    RefreshTimeBand();
    ShowPlayButton(true);
}

// Also reached through Click when a tick finds that the renderer has stopped by itself.
void MMVideoPlayer::OnStop(wxCommandEvent&)
{
    Guard([](MMProjectRenderer& renderer) { renderer.Stop(); });
    m_timer.Stop();
    if (m_positionSlider)
        m_positionSlider->SetValue(0);
    RefreshTimeBand();
    ShowPlayButton(true);
}

// Gives the position as a percentage of the item and, on the way, notices the end of a playback.
int MMVideoPlayer::GetPositionPercent()
{
    int state = 0;
    if (!Guard([&state](MMProjectRenderer& renderer) { state = renderer.GetState(); }))
        return 0;
    // The click is carried out right here, so the position read next is the one after the stop,
    // back at the start.
    if (state == MMProjectRenderer::STATE_STOPPED)
        Click(ID_STOP);
    long long position = 0;
    Guard([&position](MMProjectRenderer& renderer) { position = renderer.GetPosition().GetMilliseconds().GetValue(); });
    if (m_duration <= 0)
        return 0;
    // At 2000 ms of an 8 second item this is 200000 / 8000, so 25. The test above keeps a zero
    // duration out of the division.
    return static_cast<int>((position * 100.0) / (m_duration * 1000.0));
}

void MMVideoPlayer::UpdatePosition()
{
    // Asked for before the slider is set, because it may stop the preview and put the slider to 0
    // itself.
    const int percent = GetPositionPercent();
    if (m_positionSlider)
        m_positionSlider->SetValue(percent);
    RefreshTimeBand();
}

void MMVideoPlayer::OnTimer(wxTimerEvent&)
{
    UpdatePosition();
}

void MMVideoPlayer::OnPositionChanged(wxCommandEvent&)
{
    if (!m_positionSlider)
        return;
    // The slider holds percent and the result is cut to whole seconds: 50 with a duration of 7
    // gives 350 / 100, so 3.
    const int seconds = m_positionSlider->GetValue() * m_duration / 100;
    Guard([seconds](MMProjectRenderer& renderer) { renderer.SetPosition(wxTimeSpan(0, 0, seconds, 0)); });
}

// The second slider has no task in the preview.
void MMVideoPlayer::OnSecondSlider(wxCommandEvent&) {}

// The button of the view in use is disabled, so fitted and actual size each enable the other's
// button.
void MMVideoPlayer::OnFitToWindow(wxCommandEvent&)
{
    m_videoControl->FitToWindow();
    if (m_fitButton)
        m_fitButton->Enable(false);
    if (m_fullScreenButton)
        m_fullScreenButton->Enable(true);
    if (m_actualSizeButton)
        m_actualSizeButton->Enable(true);
}

void MMVideoPlayer::OnActualSize(wxCommandEvent&)
{
    m_videoControl->ShowActualSize();
    if (m_fitButton)
        m_fitButton->Enable(true);
    if (m_fullScreenButton)
        m_fullScreenButton->Enable(true);
    if (m_actualSizeButton)
        m_actualSizeButton->Enable(false);
}

void MMVideoPlayer::OnFullScreen(wxCommandEvent&)
{
    Guard([](MMProjectRenderer& renderer) { renderer.SetFullScreen(true); });
}

void MMVideoPlayer::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE)
        Click(m_playButton && m_playButton->IsShown() ? ID_PLAY : ID_PAUSE);
}

void MMVideoPlayer::OnLeftDown(wxMouseEvent&)
{
    // Takes the focus for the panel itself; a plain SetFocus on a panel could pass it on to a
    // child.
    SetFocusIgnoringChildren();
}

void MMVideoPlayer::OnSize(wxSizeEvent& event)
{
    // The end pictures and the texts move with the width, so the newly uncovered part alone would
    // not be enough.
    Refresh(true);
    // Lets the panel go on to lay out its sizer.
    event.Skip();
}

// Does nothing on purpose, as clearing before OnPaint would make the strip flicker.
void MMVideoPlayer::OnEraseBackground(wxEraseEvent&) {}

wxRect MMVideoPlayer::GetToolArea() const
{
    return wxRect(m_toolSizer->GetPosition(), m_toolSizer->GetSize());
}

// Catches the exception itself, because Guard would record a failure and request another repaint
// in the middle of painting. On failure the time reads as 0.
wxString MMVideoPlayer::GetTimeText() const
{
    long long position = 0;
    if (m_renderer) {
        try {
            position = m_renderer->GetPosition().GetMilliseconds().GetValue();
        } catch (const MMProjectRenderer::MMProjectRendererException&) {
        }
    }
    return FormatSecondsAsHms(static_cast<int>(position / 1000)) + m_durationText;
}

// The space above the slider that the time leaves free: a slider of 300 and a time text of 90 give
// 300 - 90 - 10, so 200. The result depends on the font selected in dc.
wxRect MMVideoPlayer::GetFileNameRect(wxDC& dc) const
{
    if (!m_positionSlider)
        return wxRect();
    const wxRect slider = m_positionSlider->GetRect();
    const wxString name = m_failure.empty() ? m_fileName : m_failure;
    // An empty name has no height of its own, so a letter stands in for it.
    const wxSize nameSize = dc.GetTextExtent(name.empty() ? wxString(wxS("X")) : name);
    const wxSize timeSize = dc.GetTextExtent(GetTimeText());
    return wxRect(slider.x, slider.y - (nameSize.y + 1), slider.width - timeSize.x - 10, nameSize.y + 1);
}

// Draws the strip from back to front: end pictures and tiles, separators, then the time and the
// name. Without an item it only fills the reserved space with one colour.
void MMVideoPlayer::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area = GetToolArea();
    if (!m_hasItem) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_emptyAreaColour));
        dc.DrawRectangle(area);
        return;
    }
    int x = area.x;
    if (m_leftBitmap.IsOk()) {
        dc.DrawBitmap(m_leftBitmap, area.x, area.y, false);
        x += m_leftBitmap.GetWidth();
    }
    const int rightWidth = m_rightBitmap.IsOk() ? m_rightBitmap.GetWidth() : 0;
    if (m_middleBitmap.IsOk() && m_middleBitmap.GetWidth() > 0) {
        // GetRight is the last pixel inside the area. For a strip from 0 to 499 and a right
        // picture of 20 the tiles run up to 480, where that picture begins.
        const int last = m_rightBitmap.IsOk() ? area.GetRight() - rightWidth + 1 : area.GetRight();
        for (; x <= last; x += m_middleBitmap.GetWidth())
            dc.DrawBitmap(m_middleBitmap, x, area.y, false);
    }
    // Drawn after the tiles, so it covers the part of the last one that runs under it.
    if (m_rightBitmap.IsOk())
        dc.DrawBitmap(m_rightBitmap, area.GetRight() - rightWidth + 1, area.y, false);

    if (m_separatorBitmap.IsOk()) {
        const auto separate = [&](wxWindow* left, wxWindow* right) {
            if (!left || !right)
                return;
            // Puts the separator's left edge in the middle of the gap: controls ending at 100 and
            // starting at 111 leave 11, so it is drawn at 111 - 6, which is 105.
            const int gap = right->GetPosition().x - (left->GetPosition().x + left->GetSize().x);
            dc.DrawBitmap(m_separatorBitmap, right->GetPosition().x - (gap + 1) / 2, area.y, false);
        };
        separate(m_fullScreenButton, m_secondSlider);
        separate(m_positionSlider, m_fitButton);
    }
    if (!m_positionSlider)
        return;
    // Selected before anything is measured, since the time and the name rectangle both depend on
    // it.
    dc.SetFont(m_textFont);
    dc.SetTextForeground(m_failure.empty() ? m_textColour : *wxRED);
    const wxRect slider = m_positionSlider->GetRect();
    const wxString time = GetTimeText();
    const wxSize timeSize = dc.GetTextExtent(time);
    dc.DrawText(time, slider.x + slider.width - timeSize.x - 1, slider.y - timeSize.y - 1);
    const wxRect name = GetFileNameRect(dc);
    // A failure takes the place of the file name; a text too long for the rectangle is shortened,
    // so it does not run into the time.
    DrawEllipsizedText(dc, name.x, name.y, name.width, name.height, m_failure.empty() ? m_fileName : m_failure,
                       false, false);
}
