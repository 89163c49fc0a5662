#pragma once
// The renderer over the editing layer: the items become a timeline of one
// track per item, end to end, which the layer writes as an AVI file.
// The preview plays a clip through libvlc into a child window of the owner
// window; photos and text slides are not decoded (the owner paints their
// picture), a clock runs for them instead. The end of a playback reaches the
// owner as a queued click with id 6276.

#include "moviemaker/MMProjectRenderer.h"
#include "platform/EditPlatform.h"

#include <functional>
#include <memory>
#include <mutex>

class MMContentItemList;
class MMRenderItem;
class VLCPlayer;
class wxFrame;
class wxTimer;
struct libvlc_event_t;

namespace platform {
class X11VideoSurface;
}

class MMProjectRendererFF : public MMProjectRenderer
{
public:
    // Group indices of the timelines made here.
    static constexpr int VIDEO_GROUP = 0;
    static constexpr int AUDIO_GROUP = 1;

    // The end-of-playback click.
    static constexpr int ID_PLAYBACK_ENDED = 6276;

    // Milliseconds of a steady clock; the preview of stills runs on it.
    using Clock = std::function<long long()>;

    explicit MMProjectRendererFF(std::unique_ptr<platform::EditPlatform> platform, Clock clock = Clock());
    // Stops the preview; no click is sent afterwards.
    ~MMProjectRendererFF() override;

    void RenderProject(MMProject* project, wxString path, const Progress& progress = Progress()) override;
    void SetItem(MMContentItemBase* item) override;
    // The owner must outlive the renderer or be replaced first.
    void SetOwnerWindow(wxWindow* window) override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    int GetState() override;
    void SetPosition(const wxTimeSpan& position) override;
    wxTimeSpan GetPosition() override;
    void SetWindowSize(const wxSize& size) override;
    wxSize GetWindowSize() override;
    bool IsFullScreen() override;
    void SetFullScreen(bool on) override;

    // An empty timeline with its video and its audio group.
    platform::EditTimeline CreateTimeline();
    int AddGroup(platform::EditTimeline& timeline, bool video);
    // The item at position; a clip with sound also on the audio group.
    void AddItemSource(platform::EditTimeline& timeline, MMRenderItem& item, const wxTimeSpan& position);
    // The items end to end, transitions left out.
    platform::EditTimeline BuildTimeline(const MMContentItemList& items);
    // The encoder of the first compressor of the category called exactly name.
    wxString FindCompressor(platform::EditCategory category, const wxString& name);

    // The window libvlc draws into, a child of the owner; null without owner.
    wxWindow* GetVideoWindow() const { return m_videoWindow; }
    // Checks whether a running still has reached its end (a timer does it
    // every 100 ms).
    void CheckStillEnd();

private:
    enum class Preview
    {
        NONE,
        STILL,
        CLIP
    };

    static void OnClipEnded(const libvlc_event_t* event, void* renderer);
    // Queues the end click once per playback, while armed.
    void SendEnded();
    void ArmEnded(bool armed);
    long long Now() const;
    long long GetStillPosition() const;
    void StopClip();
    void DestroyVideoWindow();
    void LeaveFullScreenLater();
    void PlaceVideoWindow();

    std::unique_ptr<platform::EditPlatform> m_platform;
    Clock m_clock;
    wxSize m_windowSize;
    Preview m_preview = Preview::NONE;

    // The clip: file and points in milliseconds; where the next Play starts.
    wxString m_clipFile;
    long long m_inPoint = 0;
    long long m_outPoint = 0;
    long long m_startOffset = 0;
    std::unique_ptr<VLCPlayer> m_player;
    wxWindow* m_videoWindow = nullptr;
    std::unique_ptr<platform::X11VideoSurface> m_surface;
    wxFrame* m_fullScreenFrame = nullptr;

    // The still: its length, the position it was stopped or paused at, and
    // when it last started running.
    long long m_stillDuration = 0;
    long long m_stillOffset = 0;
    long long m_stillStarted = 0;
    int m_stillState = STATE_STOPPED;
    std::unique_ptr<wxTimer> m_stillTimer;

    // Guards the owner and the armed flag against libvlc's thread.
    std::mutex m_endMutex;
    wxWindow* m_endTarget = nullptr;
    bool m_endArmed = false;
};
