// The library node: its photo scan over a large PICTURES table, the import
// of the corpus tree into a fresh library beside a plain walk of it, and the
// import of 100 videos alone at three sizes.
// Each iteration starts from a library of its own in a sandboxed home.

#include "bench/BenchCorpus.h"
#include "core/ContentList.h"
#include "core/LibraryDatabase.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "core/ImportCounts.h"
#include "devices/import/MediaImportThread.h"
#include "platform/HeapThresholds.h"
#include "tests/core/Sandbox.h"
#include "tests/devices/disk/TopWindowNotices.h"

#include <wx/wxsqlite3.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace {

typedef std::chrono::steady_clock Clock;

const int kWaitMs = 3600 * 1000;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A row per photo, each naming an empty file of its own (the scan drops rows
// whose files are gone).
void AddPictureRows(NodeDB& node, const test::TempDir& folder, int count)
{
    wxSQLite3Database* db = node.GetDatabase()->GetConnection();
    db->Begin();
    wxSQLite3Statement insert = db->PrepareStatement(
        "INSERT INTO PICTURES (PictureFilePath, FileSize, Title, Keywords, PictureDate, PictureDateYear, "
        "PictureDateMonth, PictureDateDay) VALUES (?, ?, ?, ?, '2012-05-01 12:00:00', 2012, 4, 1)");
    for (int i = 0; i < count; ++i) {
        const wxString path = folder.File(wxString::Format("photo%06d.jpg", i));
        close(open(path.fn_str(), O_WRONLY | O_CREAT, 0644));
        insert.Bind(1, path);
        insert.Bind(2, 2000000 + i);
        insert.Bind(3, wxString::Format("Photo %d", i));
        insert.Bind(4, wxS("Paris, Summer; Old Tower"));
        insert.ExecuteUpdate();
        insert.Reset();
    }
    db->Commit();
}

// Time from the request of the photo list to the last list-updated notice
// the top window hears, and the resident memory the list adds per photo.
void BM_LibraryPhotoScan(benchmark::State& state)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance())) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const int rows = BenchCorpus::GetRowCount();
    for (auto _ : state) {
        test::HomeSandbox home;
        test::ScopedConfig config;
        test::TempDir media;
        ThreadRegistry threads;
        test::TopWindowNotices notices;
        NodeDB node;
        AddPictureRows(node, media, rows);
        const long residentBefore = BenchCorpus::GetResidentBytes();

        const Clock::time_point start = Clock::now();
        ContentList* photos = node.LoadPhotos(nullptr);
        double lastNotice = 0;
        size_t noticesSeen = 0;
        // Pumps until every photo is listed and no notice has come for a while.
        const bool ended = test::PumpUntil(
            [&] {
                if (notices.mediaTypes.size() != noticesSeen) {
                    noticesSeen = notices.mediaTypes.size();
                    lastNotice = SecondsSince(start);
                }
                return photos->GetCount() == rows && noticesSeen > 0 && SecondsSince(start) - lastNotice > 0.25;
            },
            kWaitMs);
        if (!ended) {
            state.SkipWithError("the photo scan did not end");
            break;
        }
        state.SetIterationTime(lastNotice);
        state.counters["rows"] = rows;
        state.counters["notices"] = static_cast<double>(noticesSeen);
        state.counters["resident_bytes_per_item"] =
            static_cast<double>(BenchCorpus::GetResidentBytes() - residentBefore) / rows;
    }
}
BENCHMARK(BM_LibraryPhotoScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Hears the import's reports, freeing their payloads, until the run ends.
class ImportSink : public wxEvtHandler
{
public:
    ImportSink()
    {
        Bind(wxEVT_IMPORT_SCANNING, [](wxCommandEvent& event) { delete static_cast<wxString*>(event.GetClientData()); });
        Bind(wxEVT_IMPORT_COUNTS, [this](wxCommandEvent& event) {
            auto* counts = static_cast<ImportCounts*>(event.GetClientData());
            m_imported = counts->m_photos + counts->m_videos + counts->m_songs;
            delete counts;
        });
        Bind(wxEVT_REFRESH_CURRENT_VIEW, [](wxCommandEvent&) {});
        Bind(wxEVT_MEDIA_IMPORT_DONE, [this](wxCommandEvent&) { m_done = true; });
    }

    bool m_done = false;
    int m_imported = 0;
};

// Imports the folder's media of the given types (1 photos, 2 videos, 4
// songs) into a fresh library; the iteration's time is the import's. While
// the library node still holds what it took in, the counters tell the
// resident memory that the import added at its peak and kept at its end.
void ImportFolder(benchmark::State& state, const wxString& folder, int mediaTypes)
{
    test::HomeSandbox home;
    test::ScopedConfig config;
    ThreadRegistry threads;
    NodeRegistry nodes;
    nodes.AddNode(new NodeDB);
    ImportSink sink;
    MediaImportData data;
    data.m_mediaTypes = mediaTypes;
    data.m_scanMode = MediaImportData::SCAN_ONE_FOLDER;
    data.m_folder = folder;
    auto* thread = new MediaImportThread;
    thread->SetImportData(data);
    thread->SetEventSink(&sink);

    // What earlier runs freed goes back first, or this run would reuse it unseen.
    platform::ReleaseFreeHeap();
    const long residentBefore = BenchCorpus::GetResidentBytes();
    BenchCorpus::ResetPeakResident();
    const double processorBefore = BenchCorpus::GetProcessorSeconds();
    const Clock::time_point start = Clock::now();
    if (!thread->Start() || !test::PumpUntil([&] { return sink.m_done; }, kWaitMs)) {
        state.SkipWithError("the import did not end");
        return;
    }
    state.SetIterationTime(SecondsSince(start));
    state.counters["imported"] = sink.m_imported;
    state.counters["processor_ms"] = (BenchCorpus::GetProcessorSeconds() - processorBefore) * 1e3;
    const double mib = 1024.0 * 1024.0;
    state.counters["peak_added_mib"] = (BenchCorpus::GetPeakResidentBytes() - residentBefore) / mib;
    state.counters["held_added_mib"] = (BenchCorpus::GetResidentBytes() - residentBefore) / mib;
}

// The argument picks the media types: 7 all, 1 photos, 2 videos, 4 songs.
void BM_ImportTree(benchmark::State& state)
{
    const int files = BenchCorpus::CountTreeFiles(wxS("tree"));
    for (auto _ : state)
        ImportFolder(state, BenchCorpus::GetFolder(wxS("tree")), int(state.range(0)));
    BenchCorpus::SetFileCounters(state, static_cast<size_t>(files));
}
BENCHMARK(BM_ImportTree)
    ->Arg(7)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// 100 videos alone, of the tree's clip (320x240) and of a camera-like H.264
// clip at 720p and at 1080p: the argument is the clips' height.
void BM_ImportVideos(benchmark::State& state)
{
    const wxString part = wxString::Format("videos%d", int(state.range(0)));
    for (auto _ : state)
        ImportFolder(state, BenchCorpus::GetFolder(part), 2);
    BenchCorpus::SetFileCounters(state, static_cast<size_t>(BenchCorpus::CountTreeFiles(part)));
}
BENCHMARK(BM_ImportVideos)->Arg(240)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int CountEntry(const char*, const struct stat*, int, struct FTW*)
{
    return 0;
}

// The floor of the import: the same tree walked with a stat of every entry.
void BM_WalkAndStatTree(benchmark::State& state)
{
    const wxString tree = BenchCorpus::GetFolder(wxS("tree"));
    for (auto _ : state) {
        if (nftw(tree.fn_str(), CountEntry, 32, FTW_PHYS) != 0) {
            state.SkipWithError("the tree did not walk");
            break;
        }
    }
    BenchCorpus::SetFileCounters(state, static_cast<size_t>(BenchCorpus::CountTreeFiles(wxS("tree"))));
}
BENCHMARK(BM_WalkAndStatTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
