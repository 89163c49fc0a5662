// The music library of the Windows player's node: loading its library file
// of one fifth as many entries as the library rows (20,000 at full scale),
// with the resident memory the loaded library holds per entry.

#include "bench/BenchCorpus.h"
#include "platform/RhythmboxLibrary.h"

#include "tests/common/TestSupport.h"

#include <wx/ffile.h>

#include <memory>

namespace {

// Measures the time and memory needed to load a generated Rhythmbox library. WriteLibrary() writes
// the XML file into a temporary folder, and BM_PlayerLibraryLoad() points a RhythmboxLibrary at
// that folder and loads it in the timed loop. Writing comes before the loop, so it costs the
// result nothing.
void WriteLibrary(const wxString& path, int entries)
{
    wxString text = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n";
    // Ten songs make an album and ten albums an artist: entry 1234 is track 5 of Album 123 by
    // Artist 12. The doubled percent signs leave a literal %20 in the location.
    for (int i = 0; i < entries; ++i)
        text += wxString::Format(
            "  <entry type=\"song\">\n    <title>Song number %d</title>\n    <genre>Rock</genre>\n"
            "    <artist>Artist %d</artist>\n    <album>Album %d</album>\n    <track-number>%d</track-number>\n"
            "    <duration>215</duration>\n    <file-size>5123456</file-size>\n"
            "    <location>file:///home/user/Music/Artist%%20%d/Album%%20%d/%02d%%20Song%%20number%%20%d.mp3</location>\n"
            "    <mtime>1700000000</mtime>\n    <first-seen>1700000000</first-seen>\n"
            "    <last-seen>1700000000</last-seen>\n    <bitrate>192</bitrate>\n    <date>733773</date>\n"
            "    <media-type>audio/mpeg</media-type>\n  </entry>\n",
            i, i / 100, i / 10, i % 10 + 1, i / 100, i / 10, i % 10 + 1, i);
    text += "</rhythmdb>\n";
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
}

void BM_PlayerLibraryLoad(benchmark::State& state)
{
    const int entries = BenchCorpus::GetRowCount() / 5;
    test::TempDir folder;
    WriteLibrary(folder.File("rhythmdb.xml"), entries);
    for (auto _ : state) {
        // Taken before the library object exists, so the growth covers the object and all it
        // loads.
        const long residentBefore = BenchCorpus::GetResidentBytes();
        auto library = std::make_unique<platform::RhythmboxLibrary>(folder.Path());
        wxString error;
        if (!library->Load(error)) {
            state.SkipWithError(error.utf8_str());
            break;
        }
        state.counters["entries"] = entries;
        state.counters["resident_bytes_per_entry"] =
            static_cast<double>(BenchCorpus::GetResidentBytes() - residentBefore) / entries;
        // Freeing the library is kept out of the load time.
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
// One iteration, because a second load could reuse heap freed by the first and show too little
// growth.
BENCHMARK(BM_PlayerLibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
