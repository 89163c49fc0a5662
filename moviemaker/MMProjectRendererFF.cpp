/*
 * Writes a project's items as one movie and runs the preview of a single item. A render goes from
 * the item list to a timeline, then through two encoders into a stream that is committed last. The
 * preview branches on m_preview, which SetItem sets: a still runs on a clock with an offset, a
 * clip on the libvlc player, and Play does nothing before the first item. Both kinds finish in
 * SendEnded, whose target and armed flag are shared with libvlc's thread under m_endMutex.
 */
#include "moviemaker/MMProjectRendererFF.h"

#include "core/ReplacingFileStream.h"
#include "moviemaker/MMContentItemBase.h"
#include "moviemaker/MMContentItemList.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMRenderItem.h"

#include "platform/AnsiFilePath.h"
#include "platform/X11VideoSurface.h"
#include "ui/VLCPlayer.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <vlc/vlc.h>

#include <algorithm>
#include <chrono>

using platform::EditCategory;
using platform::EditRenderResult;
using platform::EditSource;
using platform::EditTimeline;

namespace {

// The timeline takes item times in whole seconds.
double WholeSeconds(const wxTimeSpan& span)
{
    // The division is between integers, so a fraction is dropped and not rounded: 2999 ms gives
    // 2.0.
    return static_cast<double>((span.GetMilliseconds() / 1000).GetValue());
}

// Being noreturn lets FindCompressor end without a return value and the failing cases in
// RenderProject do without a break.
[[noreturn]] void Fail(const char* message)
{
    throw MMProjectRenderer::MMProjectRendererException(wxString::FromUTF8(message));
}

} // namespace

MMProjectRendererFF::MMProjectRendererFF(std::unique_ptr<platform::EditPlatform> platform, Clock clock)
    : m_platform(std::move(platform)), m_clock(std::move(clock))
{
}

EditTimeline MMProjectRendererFF::CreateTimeline()
{
    EditTimeline timeline;
    // The order matters: AddItemSource addresses the groups by index, video as 0 and audio as 1.
    AddGroup(timeline, true);
    AddGroup(timeline, false);
    return timeline;
}

int MMProjectRendererFF::AddGroup(EditTimeline& timeline, bool video)
{
    return timeline.AddGroup(video);
}

// Probes the item's file and adds its tracks at position. The times of a clip are cut to what its
// file really holds; a file that cannot be probed ends the whole render with an exception.
void MMProjectRendererFF::AddItemSource(EditTimeline& timeline, MMRenderItem& item, const wxTimeSpan& position)
{
    EditSource source;
    source.file = item.GetSourceFile();
    source.still = item.IsStill();
    platform::EditMediaInfo info;
    if (!m_platform->ProbeMedia(source.file, source.still, info))
        Fail("Could not get information about a media file");
    // A still counts as one stream whatever the probe reports, so it gets a picture track and no
    // sound. A clip with one stream goes on the video group only, one with two or more on both.
    const int streams = item.IsVideo() ? info.streams : 1;

    double start = WholeSeconds(item.GetMediaStart());
    double stop = WholeSeconds(item.GetMediaStop());
    // With an in point of 2, an out point of 10 and a file of 7.5 seconds, the clip runs from 2 to
    // 7.5. A still is left alone, because its stop is the time it is shown and no place in a file.
    if (item.IsVideo()) {
        start = std::min(start, info.length);
        stop = std::min(stop, info.length);
    }
    // An out point before the in point gives an empty source, not one of negative length: 8 to 5
    // becomes 5 to 5.
    if (stop < start)
        start = stop;
    source.mediaStart = start;
    source.mediaStop = stop;
    source.timelineStart = WholeSeconds(position);
    source.timelineStop = source.timelineStart + (stop - start);

    if (streams >= 1)
        timeline.AddTrack(VIDEO_GROUP, source);
    if (streams >= 2)
        timeline.AddTrack(AUDIO_GROUP, source);
}

EditTimeline MMProjectRendererFF::BuildTimeline(const MMContentItemList& items)
{
    EditTimeline timeline = CreateTimeline();
    wxTimeSpan position;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        MMContentItemBase* item = items.GetItem(static_cast<int>(i));
        if (item->GetItemType() == MMContentItemBase::TYPE_TRANSITION)
            continue;
        // Lives for this item only, so the values it remembers are read anew at the next render.
        // Asking it for the file of an outdated text slide writes that slide's picture.
        MMRenderItem renderItem(item);
        AddItemSource(timeline, renderItem, position);
        // The unclamped length: a clip whose file ends before its out point
        // leaves a gap. A negative length never moves the next item back.
        const wxTimeSpan length = renderItem.GetMediaStop() - renderItem.GetMediaStart();
        if (length.IsPositive())
            position += length;
    }
    return timeline;
}

// Takes the first exact match and returns its encoder, which is what RenderAvi is given; no match
// throws.
wxString MMProjectRendererFF::FindCompressor(EditCategory category, const wxString& name)
{
    for (const platform::EditCompressor& compressor : m_platform->ListCompressors(category))
        if (compressor.name == name)
            return compressor.encoder;
    Fail("Compressor is not found");
}

void MMProjectRendererFF::RenderProject(MMProject* project, wxString path, const Progress& progress)
{
    // These three steps can throw, so they come before the stream is opened; a missing encoder or
    // media file then leaves nothing begun at path.
    const EditTimeline timeline = BuildTimeline(project->GetItems());
    const wxString video = FindCompressor(EditCategory::VIDEO, wxS("Microsoft Video 1"));
    const wxString audio = FindCompressor(EditCategory::AUDIO, wxS("WMAudio Encoder DMO"));

    // The movie appears under its name only once it is complete; a render
    // killed meanwhile leaves its part for the next start to remove.
    ReplacingFileStream out(path, true);
    if (!out.IsOk())
        Fail("Could not create output filter");
    // Only DONE goes on to Commit. The other results leave by exception, so the stream is dropped
    // uncommitted.
    switch (m_platform->RenderAvi(timeline, out, video, audio, wxSize(project->dimensionX, project->dimensionY),
                                  progress)) {
    case EditRenderResult::DONE:
        break;
    case EditRenderResult::VIDEO_ENCODER_FAILED:
        Fail("Failed to build the video recompression graph");
    case EditRenderResult::AUDIO_ENCODER_FAILED:
        Fail("Failed to build the video recompression graph step 2");
    case EditRenderResult::HEADER_FAILED:
        Fail("Could not run media control");
    case EditRenderResult::STREAM_FAILED:
        Fail("The events object has returned an error");
    case EditRenderResult::TRAILER_FAILED:
        Fail("Could not stop media control");
    }
    if (!out.Commit())
        Fail("Could not stop media control");
}

namespace {

// Runs the still clock's end check while a still plays.
class StillTimer : public wxTimer
{
public:
    // The renderer owns this timer and drops it in its destructor, so the plain pointer stays good
    // for as long as the timer can fire.
    explicit StillTimer(MMProjectRendererFF* renderer) : m_renderer(renderer) {}
    void Notify() override { m_renderer->CheckStillEnd(); }

private:
    MMProjectRendererFF* m_renderer;
};

// The clock decides when a still is over and the tick only looks, so the end is noticed up to
// about this many milliseconds late.
const int STILL_TICK_MS = 100;

std::string SecondsOption(const char* name, long long milliseconds)
{
    return wxString::Format(wxS(":%s=%.3f"), name, milliseconds / 1000.0).ToStdString();
}

} // namespace

// The order keeps late callbacks harmless: first the end click is disarmed and its target cleared,
// then the timer and the player go, and the window that the player draws into goes last.
MMProjectRendererFF::~MMProjectRendererFF()
{
    ArmEnded(false);
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_endTarget = nullptr;
    }
    m_stillTimer.reset();
    // Detaches libvlc's callback before the renderer goes.
    m_player.reset();
    DestroyVideoWindow();
}

// A clock given to the constructor takes precedence. Only differences between two readings are
// used, so its zero point does not matter, and the steady clock used otherwise does not jump when
// the system time is changed.
long long MMProjectRendererFF::Now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Play arms the click; Stop, a change of owner and a seek in a clip that is not running disarm it.
void MMProjectRendererFF::ArmEnded(bool armed)
{
    std::lock_guard<std::mutex> lock(m_endMutex);
    m_endArmed = armed;
}

// Reached from the GUI thread for a still and from libvlc's thread for a clip. The lock is held
// until the event is queued, so SetOwnerWindow cannot swap the target in between.
void MMProjectRendererFF::SendEnded()
{
    std::lock_guard<std::mutex> lock(m_endMutex);
    if (!m_endArmed || !m_endTarget)
        return;
    m_endArmed = false;
    // Queuing is allowed from another thread and hands the event over; the owner's handler runs
    // later, in the GUI event loop.
    wxQueueEvent(m_endTarget->GetEventHandler(), new wxCommandEvent(wxEVT_BUTTON, ID_PLAYBACK_ENDED));
}

void MMProjectRendererFF::OnClipEnded(const libvlc_event_t*, void* renderer)
{
    // libvlc's thread.
    static_cast<MMProjectRendererFF*>(renderer)->SendEnded();
}

// Moves the preview to another owner: everything tied to the old window is stopped and taken down
// first, then a new video window is made. The item and its points stay as they are.
void MMProjectRendererFF::SetOwnerWindow(wxWindow* window)
{
    if (window == GetOwnerWindow())
        return;
    // Leaving full screen puts the video window back into GetOwnerWindow, so this has to run while
    // that is still the old owner.
    if (m_fullScreenFrame)
        SetFullScreen(false);
    if (m_player)
        m_player->Stop();
    ArmEnded(false);
    DestroyVideoWindow();
    MMProjectRenderer::SetOwnerWindow(window);
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        // A second copy of the owner, kept for SendEnded, since the base class's pointer is not
        // guarded by the mutex.
        m_endTarget = window;
    }
    if (!window)
        return;
    m_videoWindow = new wxWindow(window, wxID_ANY, wxPoint(0, 0), m_windowSize, wxBORDER_NONE,
                                 wxS("MMPreviewVideo"));
    m_videoWindow->SetBackgroundColour(*wxBLACK);
    // An item may have been set before there was an owner, so a clip's window has to appear right
    // away.
    m_videoWindow->Show(m_preview == Preview::CLIP);
    m_videoWindow->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (IsFullScreen())
            LeaveFullScreenLater();
        else
            event.Skip();
    });
    // The player and the surface can come in either order. Whichever is made second connects them,
    // here or in SetItem.
    m_surface = std::make_unique<platform::X11VideoSurface>(m_videoWindow);
    if (m_player)
        m_player->SetWindow(m_surface->GetId());
}

void MMProjectRendererFF::DestroyVideoWindow()
{
    // The surface was built on the video window, so it goes before that window does.
    m_surface.reset();
    // In full screen the frame is the video window's parent, but a frame's Destroy waits for idle
    // time, so the video window can still be destroyed on its own below.
    if (m_fullScreenFrame) {
        m_fullScreenFrame->Destroy();
        m_fullScreenFrame = nullptr;
    }
    if (m_videoWindow) {
        m_videoWindow->Destroy();
        m_videoWindow = nullptr;
    }
}

// In full screen the frame's sizer decides the size, so a new m_windowSize is applied only after
// the return.
void MMProjectRendererFF::PlaceVideoWindow()
{
    if (m_videoWindow && !m_fullScreenFrame)
        m_videoWindow->SetSize(0, 0, m_windowSize.x, m_windowSize.y);
}

void MMProjectRendererFF::StopClip()
{
    // There is no player until the first clip has been set.
    if (m_player)
        m_player->Stop();
}

// Chooses the kind of preview and copies what Play needs: the file, the points or the duration.
// Later changes to the item have no effect on the preview until it is set again.
void MMProjectRendererFF::SetItem(MMContentItemBase* item)
{
    if (!item) {
        Stop();
        StopClip();
        m_preview = Preview::NONE;
        if (m_videoWindow)
            m_videoWindow->Hide();
        MMProjectRenderer::SetItem(nullptr);
        return;
    }
    MMProjectRenderer::SetItem(item);
    // Besides halting the old preview this clears both offsets, so the new item starts at its
    // beginning.
    Stop();
    if (item->GetItemType() == MMContentItemBase::TYPE_TRANSITION)
        return;

    MMRenderItem renderItem(item);
    if (!renderItem.IsVideo()) {
        StopClip();
        m_preview = Preview::STILL;
        // A duration of 0 or less becomes 0, and such a still ends at its first tick.
        m_stillDuration = std::max<long long>(0, renderItem.GetDuration().GetMilliseconds().GetValue());
        if (m_videoWindow)
            m_videoWindow->Hide();
        return;
    }
    const wxString file = renderItem.GetSourceFile();
    platform::EditMediaInfo info;
    // Probing now makes an unreadable clip fail when it is chosen and not only when it is played.
    if (file.empty() || !m_platform->ProbeMedia(file, false, info))
        Fail("Could not get information about a media file");
    // Made for the first clip and then kept, so a project of photos and slides never needs libvlc
    // for its preview.
    if (!m_player) {
        m_player = std::make_unique<VLCPlayer>();
        if (!m_player->AttachEvent(&MMProjectRendererFF::OnClipEnded, libvlc_MediaPlayerEndReached, this))
            Fail("Could not get events object");
        if (m_surface)
            m_player->SetWindow(m_surface->GetId());
    }
    m_preview = Preview::CLIP;
    m_clipFile = file;
    // The preview keeps milliseconds, while a render cuts the same points to whole seconds.
    m_inPoint = renderItem.GetMediaStart().GetMilliseconds().GetValue();
    m_outPoint = renderItem.GetMediaStop().GetMilliseconds().GetValue();
    if (m_videoWindow) {
        PlaceVideoWindow();
        m_videoWindow->Show();
    }
}

void MMProjectRendererFF::Play()
{
    switch (m_preview) {
    case Preview::NONE:
        return;
    case Preview::STILL:
        if (m_stillState == STATE_RUNNING)
            return;
        // m_stillOffset is left as it is, so the still goes on from where it was paused or moved
        // to.
        m_stillStarted = Now();
        m_stillState = STATE_RUNNING;
        ArmEnded(true);
        if (!m_stillTimer)
            m_stillTimer = std::make_unique<StillTimer>(this);
        m_stillTimer->Start(STILL_TICK_MS);
        return;
    case Preview::CLIP:
        break;
    }
    const int state = GetState();
    if (state == STATE_RUNNING)
        return;
    // A clip that ran to its end counts as stopped too and is loaded again. With an in point of
    // 2000 and an offset of 3000 it starts 5 seconds into the file. A paused clip skips this and
    // simply resumes.
    if (state == STATE_STOPPED) {
        const std::vector<std::string> options = {SecondsOption("start-time", m_inPoint + m_startOffset),
                                                  SecondsOption("stop-time", m_outPoint)};
        if (!m_player->Load(AnsiFilePath(m_clipFile).GetName(), options))
            Fail("Could not run media control");
    }
    // Armed before playing, because the end arrives on another thread and could otherwise come too
    // early to be sent.
    ArmEnded(true);
    if (!m_player->Play())
        Fail("Could not run media control");
}

void MMProjectRendererFF::Pause()
{
    if (m_preview == Preview::STILL) {
        if (m_stillState == STATE_RUNNING) {
            // Read while the state is still running; after the change GetStillPosition would leave
            // out the time since the last start.
            m_stillOffset = GetStillPosition();
            m_stillState = STATE_PAUSED;
            m_stillTimer->Stop();
        }
    } else if (m_preview == Preview::CLIP && GetState() == STATE_RUNNING) {
        m_player->Pause();
    }
}

// Halts either kind of preview and goes back to the start of the item. Disarming comes first, so
// an end reported while the player stops finds the flag off.
void MMProjectRendererFF::Stop()
{
    // A stopped preview tells nobody.
    ArmEnded(false);
    if (m_stillTimer)
        m_stillTimer->Stop();
    m_stillState = STATE_STOPPED;
    m_stillOffset = 0;
    m_startOffset = 0;
    StopClip();
}

int MMProjectRendererFF::GetState()
{
    switch (m_preview) {
    case Preview::NONE:
        return STATE_STOPPED;
    case Preview::STILL:
        return m_stillState;
    case Preview::CLIP:
        break;
    }
    // The player exists here, since m_preview becomes CLIP only after it was made. Opening and
    // buffering count as running, so a clip that is still loading is not taken for a finished one;
    // an ended or failed clip counts as stopped.
    switch (m_player->GetState()) {
    case libvlc_Opening:
    case libvlc_Buffering:
    case libvlc_Playing:
        return STATE_RUNNING;
    case libvlc_Paused:
        return STATE_PAUSED;
    default:
        return STATE_STOPPED;
    }
}

// With an offset of 2000, a start at clock 10000 and a reading of 10500, the position is 2500.
// While the still is not running the offset alone is the answer.
long long MMProjectRendererFF::GetStillPosition() const
{
    if (m_stillState != STATE_RUNNING)
        return m_stillOffset;
    return m_stillOffset + std::max<long long>(0, Now() - m_stillStarted);
}

void MMProjectRendererFF::CheckStillEnd()
{
    if (m_preview != Preview::STILL || m_stillState != STATE_RUNNING || GetStillPosition() < m_stillDuration)
        return;
    m_stillTimer->Stop();
    m_stillState = STATE_STOPPED;
    // Keeps GetPosition at the full length until Stop or SetPosition changes it. The state is set
    // before the click is sent, so the owner finds the preview stopped.
    m_stillOffset = m_stillDuration;
    SendEnded();
}

// Takes a position within the item, with negative ones read as 0. Something running continues from
// there; something paused becomes stopped with the position kept for the next Play.
void MMProjectRendererFF::SetPosition(const wxTimeSpan& position)
{
    const long long milliseconds = std::max<long long>(0, position.GetMilliseconds().GetValue());
    const int state = GetState();
    if (m_preview == Preview::STILL) {
        // The offset and the start time change together, otherwise a running still would add the
        // time it ran before the move.
        m_stillOffset = milliseconds;
        m_stillStarted = Now();
        if (state == STATE_PAUSED)
            m_stillState = STATE_STOPPED;
        return;
    }
    if (m_preview != Preview::CLIP)
        return;
    if (state == STATE_RUNNING) {
        // The player counts from the start of the file: with an in point of 2000, position 3000 in
        // the item is 5000 there.
        if (!m_player->SetTime(m_inPoint + milliseconds))
            Fail("Could not set position");
        return;
    }
    // A paused clip ends stopped there; the next Play starts from it.
    ArmEnded(false);
    StopClip();
    m_startOffset = milliseconds;
}

wxTimeSpan MMProjectRendererFF::GetPosition()
{
    switch (m_preview) {
    case Preview::NONE:
        return wxTimeSpan();
    case Preview::STILL:
        return wxTimeSpan::Milliseconds(GetStillPosition());
    case Preview::CLIP:
        break;
    }
    // A stopped clip reports where the next Play will start, not what the player says.
    if (GetState() == STATE_STOPPED)
        return wxTimeSpan::Milliseconds(m_startOffset);
    // Turns file time back into item time, 5000 with an in point of 2000 being 3000; a time before
    // the in point reads as 0.
    return wxTimeSpan::Milliseconds(std::max<long long>(0, m_player->GetTime() - m_inPoint));
}

void MMProjectRendererFF::SetWindowSize(const wxSize& size)
{
    m_windowSize = size;
    PlaceVideoWindow();
}

wxSize MMProjectRendererFF::GetWindowSize()
{
    return m_windowSize;
}

bool MMProjectRendererFF::IsFullScreen()
{
    return m_fullScreenFrame != nullptr;
}

// A key and a click may queue this twice; the second call finds full screen already off and does
// nothing.
void MMProjectRendererFF::LeaveFullScreenLater()
{
    // Not inside the handler of a window that the change moves.
    if (m_videoWindow)
        m_videoWindow->CallAfter([this] { SetFullScreen(false); });
}

// Moves the one video window between the owner and a borderless frame of its own, without touching
// the playback state. Without an owner there is no such window and the call does nothing.
void MMProjectRendererFF::SetFullScreen(bool on)
{
    if (!m_videoWindow || on == IsFullScreen())
        return;
    if (on) {
        m_fullScreenFrame = new wxFrame(nullptr, wxID_ANY, wxS("Movie Maker"), wxDefaultPosition, wxDefaultSize,
                                        wxBORDER_NONE, wxS("MMPreviewFullScreen"));
        m_fullScreenFrame->SetBackgroundColour(*wxBLACK);
        m_videoWindow->Reparent(m_fullScreenFrame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_videoWindow, 1, wxEXPAND);
        m_fullScreenFrame->SetSizer(sizer);
        // Any key, a click or closing goes back.
        m_fullScreenFrame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent&) { LeaveFullScreenLater(); });
        // The event is not skipped, so closing does not destroy the frame while the video window
        // is still inside it.
        m_fullScreenFrame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { LeaveFullScreenLater(); });
        m_fullScreenFrame->ShowFullScreen(true);
        return;
    }
    m_fullScreenFrame->SetSizer(nullptr, false);
    // Has to come before the frame is destroyed, because a window takes its children with it.
    m_videoWindow->Reparent(GetOwnerWindow());
    m_fullScreenFrame->Destroy();
    m_fullScreenFrame = nullptr;
    // Works only after m_fullScreenFrame is null again, and restores the size last set with
    // SetWindowSize.
    PlaceVideoWindow();
}
