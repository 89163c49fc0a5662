// The music area grouping 20,000 songs by album into its strip, as the
// album tool does (needs a display, as under Xvfb).

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ZoltNode.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "ui/ControlsDocument.h"
#include "views/MusicEnvelope.h"
#include "views/ThumbnailStrip.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <random>

namespace {

// Times how long the music view takes to group a synthetic library by album. The benchmark fills a
// ContentList with songs spread over the albums, hands it to a MusicEnvelope inside a frame and
// sends the albums command. The loop then times RebuildGroups() alone, since the skin, the list
// and the windows are all made before it. The skin must load first, or the run is skipped.
const int kSongs = 20000;
const int kAlbums = 2000;

class SongNode : public ZoltNode
{
};

void BM_MusicGroupByAlbum(benchmark::State& state)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance())) {
        state.SkipWithError("needs a display");
        return;
    }
    test::ScopedConfig config;
    wxFileName graphics = wxFileName::DirName(test::RuntimeDir() + wxS("/graphics"));
    graphics.MakeRelativeTo(GetProgramFolderPath());
    config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    ControlsDocument skin;
    if (!skin.Load()) {
        state.SkipWithError("the shipped skin did not load");
        return;
    }
    test::RecordingUserInterface quiet;
    NodeRegistry registry;
    SongNode node;
    ContentList songs(&node);
    songs.SetMediaType(ContentItem::MEDIA_MUSIC);
    // Albums in mixed case, some with trailing blanks, in a fixed random order.
    std::mt19937 random(53);
    for (int i = 0; i < kSongs; ++i) {
        auto* song = new CISong(wxString::Format(wxS("/music/%05d.mp3"), i));
        const int album = static_cast<int>(random() % kAlbums);
        song->SetTitle(wxString::Format(wxS("Song %d"), i));
        // Each album number has one spelling: 3 gives "ALBUM 3 " and 4 gives "Album 4", so the
        // names make at most 2,000 distinct values.
        song->SetAlbum(wxString::Format(album % 3 ? wxS("Album %d") : wxS("ALBUM %d "), album));
        songs.Append(song, true);
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("music"), wxDefaultPosition, wxSize(1000, 700));
    auto* envelope = new MusicEnvelope(frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 700));
    envelope->SetContent(&songs);
    wxCommandEvent albums(wxEVT_BUTTON, MusicEnvelope::ID_ALBUMS);
    // ProcessEvent() runs the handler before it returns, so the command has been dealt with when
    // timing starts.
    envelope->GetEventHandler()->ProcessEvent(albums);
    for (auto _ : state)
        benchmark::DoNotOptimize(envelope->RebuildGroups());
    state.counters["songs"] = kSongs;
    state.counters["groups"] = envelope->GetGroupStrip()->GetItems()->GetCount();
    // Destroy() queues a top-level window for deletion; the pump gives the event loop a turn while
    // the song list still exists.
    frame->Destroy();
    test::PumpEventsOnce();
}
BENCHMARK(BM_MusicGroupByAlbum)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
