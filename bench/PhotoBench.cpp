// Photos: the 320x320 thumbnail as the nodes make it, beside libvips' own
// thumbnail of the same files in this process, and the metadata read.

#include "bench/BenchCorpus.h"
#include "core/JPEGFile.h"
#include "metadata/PhotoMetadata.h"

#include <vips/vips.h>

#include <wx/image.h>

#include <vector>

namespace {

const int kThumbnailSide = 320;

// The thumbnail loading of every node (ZoltNode::LoadThumbnail).
void BM_PhotoThumbnail(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    for (auto _ : state) {
        for (const wxString& path : files) {
            wxImage image;
            wxSize wanted(kThumbnailSide, kThumbnailSide);
            wxSize full;
            if (!LoadImageThumbnail(image, path, wanted, full)) {
                state.SkipWithError("a photo of the corpus did not load");
                break;
            }
            benchmark::DoNotOptimize(image.GetData());
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_PhotoThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// libvips' thumbnail, shrunk on load as ours is, its pixels made in memory;
// on one thread and without its operation cache, so that each file is
// really read every iteration.
void BM_VipsThumbnail(benchmark::State& state)
{
    static const bool started = VIPS_INIT("zm_bench") == 0;
    if (!started) {
        state.SkipWithError("libvips did not start");
        return;
    }
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    for (auto _ : state) {
        for (const wxString& path : files) {
            VipsImage* thumbnail = nullptr;
            size_t size = 0;
            void* pixels = nullptr;
            if (vips_thumbnail(path.fn_str(), &thumbnail, kThumbnailSide, "height", kThumbnailSide, nullptr) == 0)
                pixels = vips_image_write_to_memory(thumbnail, &size);
            if (thumbnail)
                g_object_unref(thumbnail);
            if (!pixels) {
                state.SkipWithError("libvips did not make a thumbnail");
                return;
            }
            benchmark::DoNotOptimize(pixels);
            g_free(pixels);
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoMetadataRead(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    for (auto _ : state) {
        for (const wxString& path : files) {
            PhotoMetadata record(path);
            if (!record.Read()) {
                state.SkipWithError("a photo of the corpus has no metadata");
                break;
            }
            benchmark::DoNotOptimize(record.keywords.data());
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_PhotoMetadataRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
