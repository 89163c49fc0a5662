// E-mail copies: the resizing thread making 1024 x 768 JPEG copies without
// metadata of the corpus's 12-megapixel photos (a sample of the first
// ZM_BENCH_CONVERT_FILES, 40 by default), as the e-mail wizard's Send does;
// the peer is convert -resize -strip on the same files (run_bench.py).

#include "bench/BenchCorpus.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "phototools/email/ResizePicturesThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <wx/memconf.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Ten minutes for one whole iteration, not for one photo.
const int kWaitMs = 600 * 1000;

void BM_EmailResize(benchmark::State& state)
{
    test::HomeSandbox home;
    ThreadRegistry threads;
    // Set puts this configuration in place and returns the previous one. The last line of the
    // function swaps them back and deletes this one, so the break exits of the loop must keep
    // leading there.
    wxMemoryConfig* config = new wxMemoryConfig;
    wxConfigBase* previous = wxConfigBase::Set(config);
    config->Write(wxS("/PictureScaling/MediumWidth"), 1024);
    config->Write(wxS("/PictureScaling/MediumHeight"), 768);
    NodeDisk node;
    node.SetRootPath(BenchCorpus::GetFolder(wxS("photos")));

    const char* sampleText = std::getenv("ZM_BENCH_CONVERT_FILES");
    const size_t sample = sampleText ? static_cast<size_t>(std::atoi(sampleText)) : 40;
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    ContentList photos(&node);
    photos.SetOwnsItems(true);
    // Stops at the sample size or at the end of the files, whichever comes first. The list is told
    // to own the photos, as nothing else here deletes them.
    for (size_t i = 0; i < files.size() && i < sample; ++i)
        photos.Append(new CIPhoto(files[i]), true);

    for (auto _ : state) {
        PictureResize resize;
        wxEvtHandler sink;
        bool done = false;
        // A completion notice that the resize does not recognise as its own leaves done false, so
        // the wait goes on.
        sink.Bind(wxEVT_RESIZE_PICTURES_DONE, [&](wxCommandEvent& event) { done = resize.IsCurrent(event); });
        if (!resize.Start(photos, ResizePicturesThread::SIZE_MEDIUM, &sink)) {
            state.SkipWithError("the resize did not start");
            break;
        }
        if (!test::PumpUntil([&] { return done; }, kWaitMs)) {
            state.SkipWithError("the resize did not end");
            break;
        }
        // Fewer files than photos means that some copy failed; the time would then stand for less
        // work, so the run is reported as an error.
        if (resize.GetFiles().size() != static_cast<size_t>(photos.GetCount())) {
            state.SkipWithError("a copy was not written");
            break;
        }
        // Removing the copies is not part of the measured work, and the next iteration then starts
        // without them.
        state.PauseTiming();
        resize.Finish();
        resize.DeleteCopies();
        state.ResumeTiming();
    }
    BenchCorpus::SetFileCounters(state, static_cast<size_t>(photos.GetCount()));
    delete wxConfigBase::Set(previous);
}
BENCHMARK(BM_EmailResize)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
