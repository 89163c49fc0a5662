// The single photo view stepping to the next 12-megapixel photo of the
// corpus: what a user waits for after pressing Next, counted in decodes of
// the node (one per step) and timed to the fitted picture being ready.

#include "bench/BenchCorpus.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "views/SinglePhotoControl.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

namespace {

const int kSteppedPhotos = 20;

class CountingDisk : public NodeDisk
{
public:
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override
    {
        ++decodes;
        return NodeDisk::LoadFullImage(holder, path, mimeType);
    }
    int decodes = 0;
};

void BM_SinglePhotoNext(benchmark::State& state)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance())) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("photos"));
    ThreadRegistry threads;
    CountingDisk node;
    ContentList list(&node);
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(kSteppedPhotos); ++i)
        list.Append(new CIPhoto(files[i]), true);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(1024, 768));
    auto* view = new SinglePhotoControl(frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 700));
    frame->Show();
    view->SetContentList(&list);
    list.SetCurrent(0);
    view->Activate();

    int steps = 0;
    node.decodes = 0;
    for (auto _ : state) {
        view->ShowNext();
        // Decoded on a thread of its own, handed back through the event loop.
        while (view->IsLoadingFullImage()) {
            wxMicroSleep(200);
            wxTheApp->ProcessPendingEvents();
        }
        if (view->GetPictureRect().IsEmpty()) {
            state.SkipWithError("a photo of the corpus did not show");
            break;
        }
        ++steps;
    }
    state.counters["decodes_per_step"] = steps ? static_cast<double>(node.decodes) / steps : 0;
    BenchCorpus::SetFileCounters(state, 1);
    view->Deactivate();
    frame->Destroy();
    threads.StopAllThreads(false);
    wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_SinglePhotoNext)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
