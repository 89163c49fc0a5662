// A transfer between two drives: every song of the corpus brought from one
// disk node into another (its artist and album folders made, the file copied,
// the new item's tags read and registered), in bytes per second; the peer is
// cp on the same files. Each iteration starts from an empty target drive.

#include "bench/BenchCorpus.h"
#include "core/CISong.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <wx/filename.h>

#include <memory>
#include <vector>

namespace {

void BM_DiskTransfer(benchmark::State& state)
{
    test::HomeSandbox home;
    ThreadRegistry threads;
    NodeRegistry registry;
    auto* source = new NodeDisk;
    source->SetRootPath(BenchCorpus::GetFolder(wxS("audio")));
    registry.AddNode(source);

    // The songs as the source drive lists them, with their tags.
    std::vector<std::unique_ptr<CISong>> songs;
    std::int64_t bytes = 0;
    for (const wxString& path : BenchCorpus::GetFiles(wxS("audio"))) {
        auto song = std::make_unique<CISong>(path);
        song->SetOwner(source);
        if (!source->ReadSongInfo(song.get()))
            continue;
        bytes += source->GetFileSize(path);
        songs.push_back(std::move(song));
    }

    for (auto _ : state) {
        state.PauseTiming();
        auto drive = std::make_unique<test::TempDir>();
        auto* target = new NodeDisk;
        target->SetRootPath(drive->Path());
        registry.AddNode(target);
        state.ResumeTiming();
        for (const auto& song : songs) {
            if (!target->TransferItem(song.get())) {
                state.SkipWithError("a song did not arrive");
                break;
            }
        }
        state.PauseTiming();
        registry.DeleteNode(target);
        drive.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    BenchCorpus::SetFileCounters(state, songs.size());
}
BENCHMARK(BM_DiskTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
