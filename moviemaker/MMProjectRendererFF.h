#pragma once
// The renderer over the editing layer: the items become a timeline of one
// track per item, end to end, which the layer writes as an AVI file.

#include "moviemaker/MMProjectRenderer.h"
#include "platform/EditPlatform.h"

#include <memory>

class MMContentItemList;
class MMRenderItem;

class MMProjectRendererFF : public MMProjectRenderer
{
public:
    // Group indices of the timelines made here.
    static constexpr int VIDEO_GROUP = 0;
    static constexpr int AUDIO_GROUP = 1;

    explicit MMProjectRendererFF(std::unique_ptr<platform::EditPlatform> platform);

    void RenderProject(MMProject* project, wxString path) override;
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

private:
    std::unique_ptr<platform::EditPlatform> m_platform;
    wxSize m_windowSize;
};
