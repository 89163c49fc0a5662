// Reading songs: the tags, the cover and the audio properties through the tag
// facade, and the same through TagLib, group by group, beside the plain read
// of the same files' bytes.

#include "bench/AudioBench.h"

#include "bench/BenchCorpus.h"
#include "metadata/AudioMetaData.h"
#include "metadata/TagField.h"

#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The songs of each group, by group name.
std::map<std::string, std::vector<wxString>> SongGroups()
{
    std::map<std::string, std::vector<wxString>> groups;
    for (const wxString& path : BenchCorpus::GetFiles(wxS("audio"))) {
        const wxString name = path.AfterLast(wxS('/'));
        // The group is the name up to its last hyphen: "mp3-tagged-07.mp3" goes to "mp3-tagged". A
        // name without a hyphen goes to the group with the empty name.
        groups[name.BeforeLast(wxS('-')).ToStdString()].push_back(path);
    }
    return groups;
}

// What the library asks of a song when it takes it in.
bool ReadOurs(const wxString& path)
{
    AudioMetaData song(path.wc_str());
    if (!song.Read(true))
        return false;
    // The getters share one signature, so one loop can call them through member pointers.
    // DoNotOptimize keeps the compiler from dropping results that nothing else uses.
    for (auto get : {&AudioMetaData::GetAlbumArtist, &AudioMetaData::GetAlbum, &AudioMetaData::GetTitle,
                     &AudioMetaData::GetArtist, &AudioMetaData::GetComposer, &AudioMetaData::GetGenre,
                     &AudioMetaData::GetYear, &AudioMetaData::GetComment})
        benchmark::DoNotOptimize((song.*get)());
    benchmark::DoNotOptimize(song.GetTrackNumber());
    benchmark::DoNotOptimize(song.GetBitrate());
    benchmark::DoNotOptimize(song.GetDuration());
    // A song without a cover counts as 0 bytes and still as read.
    const AlbumArt* cover = song.GetAlbumArt();
    benchmark::DoNotOptimize(cover ? cover->ByteSize() : 0);
    return true;
}

// The first attached picture of an ID3v2 tag; 0 bytes without one.
unsigned int Id3v2CoverSize(TagLib::ID3v2::Tag* tag)
{
    // An MPEG file without an ID3v2 tag may give null here.
    if (!tag)
        return 0;
    const TagLib::ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
    if (frames.isEmpty())
        return 0;
    // A frame filed under this id need not be of the picture class, so the cast is checked and a
    // mismatch counts as 0 bytes.
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frames.front());
    return picture ? picture->picture().size() : 0;
}

// The cover's bytes as each format's TagLib class gives them.
unsigned int TagLibCoverSize(TagLib::File* file)
{
    // TagLib's common File and Tag interfaces are not enough here, so the concrete class is found
    // by trying one cast after another. A format not among them falls through to 0 at the end,
    // which does not fail the read.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        return Id3v2CoverSize(mpeg->ID3v2Tag());
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return Id3v2CoverSize(wav->ID3v2Tag());
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        // The list holds plain pointers to pictures that the file keeps, so nothing is freed here.
        const TagLib::List<TagLib::FLAC::Picture*> pictures = flac->pictureList();
        return pictures.isEmpty() ? 0 : pictures.front()->data().size();
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        const TagLib::List<TagLib::FLAC::Picture*> pictures = vorbis->tag()->pictureList();
        return pictures.isEmpty() ? 0 : pictures.front()->data().size();
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        // A tag without the cover entry is sorted out before the item is converted to a cover
        // list; the ASF branch below does the same with its picture attribute.
        if (!mp4->tag() || !mp4->tag()->contains("covr"))
            return 0;
        const TagLib::MP4::CoverArtList covers = mp4->tag()->item("covr").toCoverArtList();
        return covers.isEmpty() ? 0 : covers.front().data().size();
    }
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        if (!asf->tag() || !asf->tag()->contains("WM/Picture"))
            return 0;
        const TagLib::ASF::AttributeList pictures = asf->tag()->attribute("WM/Picture");
        return pictures.isEmpty() ? 0 : pictures.front().toPicture().picture().size();
    }
    return 0;
}

// The same of TagLib: its common tags, the cover, the audio properties; not
// the whole property map, which ours does not read either.
bool ReadTagLib(const wxString& path)
{
    // The second argument has TagLib read the audio properties while it opens the file; with
    // false, audioProperties() below would give null.
    TagLib::FileRef file(path.fn_str(), true, TagLib::AudioProperties::Average);
    // A null reference means that TagLib could not open the file or did not recognise its type.
    if (file.isNull() || !file.tag())
        return false;
    const TagLib::Tag* tag = file.tag();
    for (const TagLib::String& text : {tag->title(), tag->artist(), tag->album(), tag->comment(), tag->genre()})
        benchmark::DoNotOptimize(text.size());
    benchmark::DoNotOptimize(tag->year());
    benchmark::DoNotOptimize(tag->track());
    // Missing audio properties do not fail the read; the two values are just left out.
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
        benchmark::DoNotOptimize(audio->lengthInMilliseconds());
        benchmark::DoNotOptimize(audio->bitrate());
    }
    benchmark::DoNotOptimize(TagLibCoverSize(file.file()));
    return true;
}

// Times one reader over one group. An iteration is a pass over all its files, so a group of 20
// songs reports the time of 20 reads. Taking the reader as a function pointer puts both libraries
// through the same loop. A song that fails ends the run with an error and without file counters,
// since a partial pass would not compare.
void ReadSongs(benchmark::State& state, const std::vector<wxString>& files, bool (*read)(const wxString&))
{
    for (auto _ : state) {
        for (const wxString& path : files) {
            if (!read(path)) {
                state.SkipWithError("a song of the corpus did not read");
                return;
            }
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}

// The I/O floor: each file read whole with plain system calls.
void BM_AudioPlainRead(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("audio"));
    // One buffer of 65536 bytes serves all files and is allocated before the timed loop.
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        for (const wxString& path : files) {
            const int fd = open(path.fn_str(), O_RDONLY);
            if (fd < 0) {
                state.SkipWithError("a song of the corpus did not open");
                break;
            }
            // The loop runs until read returns 0 at the end of the file: 150000 bytes take reads
            // of 65536, 65536 and 18928, then the empty one.
            while (read(fd, buffer.data(), buffer.size()) > 0)
                benchmark::DoNotOptimize(buffer.data());
            close(fd);
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
// Wall-clock time is what counts, since waiting for the disk uses hardly any processor time.
BENCHMARK(BM_AudioPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Registers two benchmarks for each song group, ours and TagLib's, next to each other. The groups
// are known only once the corpus has been listed, so this happens at run time and has to be called
// before the benchmarks are run; the plain read above needs no group and registers itself.
void RegisterSongBenchmarks()
{
    for (const auto& group : SongGroups()) {
        // The map lives only as long as this loop while the benchmarks run later, so each lambda
        // captures its own copy of the paths.
        const std::vector<wxString> files = group.second;
        benchmark::RegisterBenchmark(("BM_SongRead/ours/" + group.first).c_str(),
                                     [files](benchmark::State& state) { ReadSongs(state, files, ReadOurs); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_SongRead/taglib/" + group.first).c_str(),
                                     [files](benchmark::State& state) { ReadSongs(state, files, ReadTagLib); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
