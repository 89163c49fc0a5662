// Saving the tags of a song whose comment header carries a 20 MB cover (the
// corpus's save folder): read, a new title, saved in place. The processor
// time of the whole and the resident memory it adds at its peak.

#include "bench/BenchCorpus.h"
#include "metadata/AudioMetaData.h"
#include "platform/HeapThresholds.h"

#include "tests/common/TestSupport.h"

#include <wx/filefn.h>

#include <algorithm>

namespace {

void BM_SongSaveLargeCover(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("save"));
    if (files.empty()) {
        state.SkipWithError("the corpus has no song with a large cover");
        return;
    }
    test::TempDir folder;
    const wxString path = folder.File(files.front().AfterLast(wxS('/')));
    double peak = 0, processor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!wxCopyFile(files.front(), path, true)) {
            state.SkipWithError("the song could not be copied");
            break;
        }
        // What earlier runs freed goes back first, or this run would reuse it unseen.
        platform::ReleaseFreeHeap();
        const long residentBefore = BenchCorpus::GetResidentBytes();
        BenchCorpus::ResetPeakResident();
        const double processorBefore = BenchCorpus::GetProcessorSeconds();
        state.ResumeTiming();

        AudioMetaData song(path.wc_str());
        if (!song.Read(true)) {
            state.SkipWithError("the song did not read");
            break;
        }
        song.SetTitle(L"Saved Title");
        if (!song.Save()) {
            state.SkipWithError("the song was not saved");
            break;
        }

        state.PauseTiming();
        processor = std::max(processor, BenchCorpus::GetProcessorSeconds() - processorBefore);
        peak = std::max(peak, double(BenchCorpus::GetPeakResidentBytes() - residentBefore));
        state.ResumeTiming();
    }
    state.counters["processor_ms"] = processor * 1e3;
    state.counters["peak_added_mib"] = peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_SongSaveLargeCover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
