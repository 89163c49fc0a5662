// Reading songs: every tag, the cover and the audio properties through the
// tag facade, beside the plain read of the same files' bytes.

#include "bench/BenchCorpus.h"
#include "metadata/AudioMetaData.h"
#include "metadata/TagField.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// What the library asks of a song when it takes it in.
void ReadEverything(AudioMetaData& song, benchmark::State& state)
{
    if (!song.Read(true)) {
        state.SkipWithError("a song of the corpus did not read");
        return;
    }
    for (auto get : {&AudioMetaData::GetAlbumArtist, &AudioMetaData::GetAlbum, &AudioMetaData::GetTitle,
                     &AudioMetaData::GetArtist, &AudioMetaData::GetComposer, &AudioMetaData::GetGenre,
                     &AudioMetaData::GetYear, &AudioMetaData::GetComment})
        benchmark::DoNotOptimize((song.*get)());
    benchmark::DoNotOptimize(song.GetTrackNumber());
    benchmark::DoNotOptimize(song.GetBitrate());
    benchmark::DoNotOptimize(song.GetDuration());
    const AlbumArt* cover = song.GetAlbumArt();
    benchmark::DoNotOptimize(cover ? cover->ByteSize() : 0);
}

void BM_AudioMetaDataRead(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("audio"));
    for (auto _ : state) {
        for (const wxString& path : files) {
            AudioMetaData song(path.wc_str());
            ReadEverything(song, state);
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_AudioMetaDataRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The I/O floor: each file read whole with plain system calls.
void BM_AudioPlainRead(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("audio"));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        for (const wxString& path : files) {
            const int fd = open(path.fn_str(), O_RDONLY);
            if (fd < 0) {
                state.SkipWithError("a song of the corpus did not open");
                break;
            }
            while (read(fd, buffer.data(), buffer.size()) > 0)
                benchmark::DoNotOptimize(buffer.data());
            close(fd);
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_AudioPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
