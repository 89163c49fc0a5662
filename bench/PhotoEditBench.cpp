// The photo editor's sliders: every adjustment recomputed on the full-size
// engine (a 12-megapixel photo of the corpus) and on the 800 x 600 quick-
// preview engine that a dragged slider drives (goal: under 50 ms), beside
// convert running the same operations on the same photo.

#include "bench/BenchCorpus.h"
#include "phototools/PhotoEditEngine.h"

#include <wx/image.h>

#include <cstdlib>

namespace {

// Brightness, contrast, sharpness and temperature all set, as a user's
// editing session leaves them.
void SetSliders(PhotoEditEngine& engine)
{
    engine.SetBrightness(20);
    engine.SetContrast(10);
    engine.SetSharpness(3);
    engine.SetTemperature(2);
}

bool LoadFirstPhoto(wxImage& image, benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    if (files.empty() || !image.LoadFile(files.front(), wxBITMAP_TYPE_JPEG)) {
        state.SkipWithError("the corpus has no photo");
        return false;
    }
    return true;
}

void BM_PhotoEditFullSize(benchmark::State& state)
{
    PhotoEditEngine::InitLibrary();
    wxImage photo;
    if (!LoadFirstPhoto(photo, state))
        return;
    PhotoEditEngine engine;
    engine.LoadFromImage(photo);
    SetSliders(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.ApplyAdjustments());
}
BENCHMARK(BM_PhotoEditFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoEditQuickPreview(benchmark::State& state)
{
    PhotoEditEngine::InitLibrary();
    wxImage photo;
    if (!LoadFirstPhoto(photo, state))
        return;
    PhotoEditEngine full;
    full.LoadFromImage(photo);
    SetSliders(full);
    PhotoEditEngine preview;
    full.CopyViewTo(preview, 800, 600, wxRect(0, 0, 800, 600));
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.ApplyAdjustments());
}
BENCHMARK(BM_PhotoEditQuickPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: one convert process with the same operations on the same photo,
// its JPEG decode included, written to a throw-away raw file.
void BM_PhotoEditPeerConvert(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    if (files.empty()) {
        state.SkipWithError("the corpus has no photo");
        return;
    }
    const wxString command = wxS("convert '") + files.front() +
        wxS("' -modulate 120,100,100 -sigmoidal-contrast 10x50% -unsharp 8x6.67+3+0 -gamma 0.84,1,1.16 "
            "-depth 8 rgb:/dev/null");
    for (auto _ : state) {
        if (std::system(command.utf8_str()) != 0) {
            state.SkipWithError("convert failed");
            break;
        }
    }
}
BENCHMARK(BM_PhotoEditPeerConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
