// Photos: the 320x320 thumbnail as the nodes make it, and the metadata read.

#include "bench/BenchCorpus.h"
#include "core/JPEGFile.h"
#include "metadata/PhotoMetadata.h"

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
