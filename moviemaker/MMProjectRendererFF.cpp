#include "moviemaker/MMProjectRendererFF.h"

#include "core/ReplacingFileStream.h"
#include "moviemaker/MMContentItemBase.h"
#include "moviemaker/MMContentItemList.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMRenderItem.h"

#include <algorithm>

using platform::EditCategory;
using platform::EditRenderResult;
using platform::EditSource;
using platform::EditTimeline;

namespace {

// The timeline takes item times in whole seconds.
double WholeSeconds(const wxTimeSpan& span)
{
    return static_cast<double>((span.GetMilliseconds() / 1000).GetValue());
}

[[noreturn]] void Fail(const char* message)
{
    throw MMProjectRenderer::MMProjectRendererException(wxString::FromUTF8(message));
}

} // namespace

MMProjectRendererFF::MMProjectRendererFF(std::unique_ptr<platform::EditPlatform> platform)
    : m_platform(std::move(platform))
{
}

EditTimeline MMProjectRendererFF::CreateTimeline()
{
    EditTimeline timeline;
    AddGroup(timeline, true);
    AddGroup(timeline, false);
    return timeline;
}

int MMProjectRendererFF::AddGroup(EditTimeline& timeline, bool video)
{
    return timeline.AddGroup(video);
}

void MMProjectRendererFF::AddItemSource(EditTimeline& timeline, MMRenderItem& item, const wxTimeSpan& position)
{
    EditSource source;
    source.file = item.GetSourceFile();
    source.still = item.IsStill();
    platform::EditMediaInfo info;
    if (!m_platform->ProbeMedia(source.file, source.still, info))
        Fail("Could not get information about a media file");
    const int streams = item.IsVideo() ? info.streams : 1;

    double start = WholeSeconds(item.GetMediaStart());
    double stop = WholeSeconds(item.GetMediaStop());
    if (item.IsVideo()) {
        start = std::min(start, info.length);
        stop = std::min(stop, info.length);
    }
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

wxString MMProjectRendererFF::FindCompressor(EditCategory category, const wxString& name)
{
    for (const platform::EditCompressor& compressor : m_platform->ListCompressors(category))
        if (compressor.name == name)
            return compressor.encoder;
    Fail("Compressor is not found");
}

void MMProjectRendererFF::RenderProject(MMProject* project, wxString path)
{
    const EditTimeline timeline = BuildTimeline(project->GetItems());
    const wxString video = FindCompressor(EditCategory::VIDEO, wxS("Microsoft Video 1"));
    const wxString audio = FindCompressor(EditCategory::AUDIO, wxS("WMAudio Encoder DMO"));

    // The movie appears under its name only once it is complete.
    ReplacingFileStream out(path);
    if (!out.IsOk())
        Fail("Could not create output filter");
    switch (m_platform->RenderAvi(timeline, out, video, audio, wxSize(project->dimensionX, project->dimensionY))) {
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

// The preview comes with the preview panel; until then there is none.
void MMProjectRendererFF::Play() {}

void MMProjectRendererFF::Stop() {}

void MMProjectRendererFF::Pause() {}

int MMProjectRendererFF::GetState()
{
    return STATE_STOPPED;
}

void MMProjectRendererFF::SetPosition(const wxTimeSpan&) {}

wxTimeSpan MMProjectRendererFF::GetPosition()
{
    return wxTimeSpan();
}

void MMProjectRendererFF::SetWindowSize(const wxSize& size)
{
    m_windowSize = size;
}

wxSize MMProjectRendererFF::GetWindowSize()
{
    return m_windowSize;
}

bool MMProjectRendererFF::IsFullScreen()
{
    return false;
}

void MMProjectRendererFF::SetFullScreen(bool) {}
