#include "metadata/InputFile.h"
#include "metadata/MP3Handler.h"
#include "metadata/MpegFrameHeader.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::map<std::string, std::string>;

// The handler with its frame list open to the tests.
class FrameProbe : public MP3Handler
{
public:
    using MP3Handler::MP3Handler;
    const std::vector<Id3Frame>& Frames() const { return m_frames; }
    uint32_t AudioStart() const { return m_audioStart; }
    // The frames are walked to the end, whatever the encoder's summary says.
    void WalkEveryFrame() { m_readsStreamSummary = false; }

    const Id3Frame* Frame(const char16_t* id) const
    {
        for (const Id3Frame& frame : m_frames)
            if (frame.id.Equals(id))
                return &frame;
        return nullptr;
    }
};

// What mid3v2 -l lists: the first value of each frame, comments as their text.
Values Mid3v2(const wxString& path)
{
    Values values;
    // Zero bytes (an unset comment language) would cut the text short.
    const wxString listing = test::CaptureShell("mid3v2 -l " + test::ShellQuote(path) + " | tr '\\000' ' '");
    for (const wxString& line : wxSplit(listing, '\n', 0)) {
        const int equals = line.Find('=');
        if (equals != 4)
            continue;
        const std::string key(line.Left(4).utf8_str());
        std::string value(line.Mid(5).utf8_str());
        if (key == "COMM") // description=language=text
            value = value.substr(value.find('=', value.find('=') + 1) + 1);
        values.emplace(key, value);
    }
    return values;
}

std::string Answer(MultiMediaFile& file, void (MultiMediaFile::*get)())
{
    (file.*get)();
    return file.GetValueBuffer().Equals(kNullValue) ? std::string("(absent)") : media::Utf8(file.GetValueBuffer().Data());
}

std::string Expected(const Values& values, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const auto found = values.find(key);
        if (found != values.end())
            return found->second;
    }
    return "(absent)";
}

void ExpectMatchesMid3v2(const wxString& path, bool v1Only = false)
{
    MP3Handler file(path.wc_str());
    ASSERT_TRUE(file.Read(false)) << path;
    const Values tags = Mid3v2(path);
    ASSERT_FALSE(tags.empty()) << path;
    EXPECT_EQ(Expected(tags, {"TIT2"}), Answer(file, &MultiMediaFile::GetTitle)) << path;
    EXPECT_EQ(Expected(tags, {"TPE1"}), Answer(file, &MultiMediaFile::GetArtist)) << path;
    EXPECT_EQ(Expected(tags, {"TALB"}), Answer(file, &MultiMediaFile::GetAlbum)) << path;
    EXPECT_EQ(Expected(tags, {"TYER", "TDRC"}), Answer(file, &MultiMediaFile::GetYear)) << path;
    EXPECT_EQ(Expected(tags, {"COMM"}), Answer(file, &MultiMediaFile::GetComment)) << path;
    // mutagen turns the ID3v1 genre and track bytes into frames too.
    EXPECT_EQ(Expected(tags, {"TCON"}), Answer(file, &MultiMediaFile::GetGenre)) << path;
    EXPECT_EQ(std::atoi(Expected(tags, {"TRCK"}).c_str()), file.GetTrackNumber()) << path;
    if (v1Only)
        return;
    EXPECT_EQ(Expected(tags, {"TPE2"}), Answer(file, &MultiMediaFile::GetAlbumArtist)) << path;
    EXPECT_EQ(Expected(tags, {"TCOM"}), Answer(file, &MultiMediaFile::GetComposer)) << path;
    EXPECT_EQ(Expected(tags, {"TCOP"}), Answer(file, &MultiMediaFile::GetCopyright)) << path;
    EXPECT_EQ(Expected(tags, {"TPUB"}), Answer(file, &MultiMediaFile::GetPublisher)) << path;
}

TEST(MP3Read, GettersMatchMid3v2)
{
    for (const char* name : {"song_id3v23.mp3", "song_id3v24.mp3", "id3v2tool.mp3", "mid3v2.mp3", "ffmpeg.mp3"})
        ExpectMatchesMid3v2(media::Made(name));
    ExpectMatchesMid3v2(media::Made("song_id3v1.mp3"), true);

    // A few values spelled out, so that a reader agreeing with mid3v2 by accident shows.
    MP3Handler file(media::Made("mid3v2.mp3").wc_str());
    ASSERT_TRUE(file.Read(false));
    EXPECT_EQ("Rock", Answer(file, &MultiMediaFile::GetGenre));
    EXPECT_EQ(7, file.GetTrackNumber());
    EXPECT_EQ("(absent)", Answer(file, &MultiMediaFile::GetAuthor));
    MP3Handler v24(media::Made("song_id3v24.mp3").wc_str());
    ASSERT_TRUE(v24.Read(false));
    EXPECT_EQ("\xC3\x89t\xC3\xA9 \xC3\xA0 Paris", Answer(v24, &MultiMediaFile::GetTitle));
    EXPECT_EQ("2009", Answer(v24, &MultiMediaFile::GetYear));
}

TEST(MP3Read, GenreReferences)
{
    test::TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"(17)", "Rock"}, {"(17)Rock", "Rock"}, {"(0)", "Blues"}, {"(147)", "Synthpop"},
        {"(200)", "(absent)"}, {"Rock (live)", "Rock (live)"}, {"Jazz", "Jazz"},
    };
    for (const auto& c : cases) {
        const wxString path = media::CopyTo(dir, "song_cbr128.mp3", "genre.mp3");
        ASSERT_EQ(0, test::RunShell("mid3v2 --TCON " + test::ShellQuote(c.first) + " " + test::ShellQuote(path)));
        MP3Handler file(path.wc_str());
        ASSERT_TRUE(file.Read(false));
        EXPECT_EQ(c.second, Answer(file, &MultiMediaFile::GetGenre)) << c.first;
    }
}

TEST(MP3Read, EmbeddedPictureIsTheSourceJpeg)
{
    const Bytes cover = test::ReadBytes(media::Made("cover.jpg"));
    for (const char* name : {"song_id3v23.mp3", "song_id3v24.mp3"}) {
        MP3Handler file(media::Made(name).wc_str());
        ASSERT_TRUE(file.Read(false));
        ASSERT_TRUE(file.HasAlbumArt()) << name;
        const AlbumArt* art = file.GetAlbumArt();
        EXPECT_EQ(cover, Bytes(art->data.Data(), art->data.Data() + art->ByteSize())) << name;
        EXPECT_TRUE(art->mimeType.Equals(u"image/jpeg")) << name;
        EXPECT_TRUE(art->description.Equals(u"Front Cover")) << name; // the description was empty
    }
    MP3Handler none(media::Made("song_id3v1.mp3").wc_str());
    ASSERT_TRUE(none.Read(false));
    EXPECT_FALSE(none.HasAlbumArt());
    EXPECT_EQ(nullptr, none.GetAlbumArt());
}

double ProbeDuration(const wxString& path)
{
    return std::atof(test::CaptureShell("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                        test::ShellQuote(path)).utf8_str());
}

TEST(MP3Audio, ConstantBitRate)
{
    for (const char* name : {"song_cbr128.mp3", "song_id3v23.mp3", "song_id3v1.mp3"}) {
        const wxString path = media::Made(name);
        MP3Handler file(path.wc_str());
        ASSERT_TRUE(file.Read(true)) << name;
        EXPECT_EQ(128000, file.GetBitrate()) << name;
        EXPECT_EQ(44100, file.GetSampleRate()) << name;
        EXPECT_EQ(2, file.GetChannels()) << name;
        EXPECT_EQ(2, file.GetBitsPerSample()) << name; // 417 or 418 bytes of 1152 samples
        EXPECT_NEAR(ProbeDuration(path), double(file.GetDuration()), 1.0) << name;
    }
    // The audio starts right after the tag and its padding.
    FrameProbe tagged(media::Made("song_id3v23.mp3").wc_str());
    ASSERT_TRUE(tagged.Read(false));
    EXPECT_EQ(3254u, tagged.AudioStart());
    EXPECT_EQ(0, tagged.GetBitrate()); // not measured without the audio properties
}

TEST(MP3Audio, VariableBitRateMonoAndMpeg2)
{
    const wxString vbr = media::Made("song_vbr.mp3");
    MP3Handler variable(vbr.wc_str());
    ASSERT_TRUE(variable.Read(true));
    EXPECT_NEAR(ProbeDuration(vbr), double(variable.GetDuration()), 1.0);
    EXPECT_GT(variable.GetBitrate(), 20000);
    EXPECT_LT(variable.GetBitrate(), 128000);

    MP3Handler mono(media::Made("mono.mp3").wc_str());
    ASSERT_TRUE(mono.Read(true));
    EXPECT_EQ(1, mono.GetChannels());
    EXPECT_EQ(64000, mono.GetBitrate());

    const wxString path = media::Made("mpeg2.mp3");
    MP3Handler mpeg2(path.wc_str());
    ASSERT_TRUE(mpeg2.Read(true));
    EXPECT_EQ(22050, mpeg2.GetSampleRate());
    EXPECT_NEAR(ProbeDuration(path), double(mpeg2.GetDuration()), 1.0);
    const Bytes bytes = test::ReadBytes(path);
    MpegFrameInfo info;
    ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(media::BE32(bytes, 0), info));
    EXPECT_EQ(576, info.samplesPerFrame);
    EXPECT_EQ(22050, info.sampleRate);
}

// A read with the audio properties takes each byte of the file once at most,
// in four reads at most: the tag's first block and its rest, one block at the
// audio's start and the file's last page (ID3v1 and the tags before it),
// however large the cover in the tag. The cover is not copied: it stays in
// the memory the tag was read into.
TEST(MP3Audio, ReadTakesEachByteOnce)
{
    const Bytes cover = test::ReadBytes(media::Made("cover600k.jpg"));
    for (const char* name : {"swell_vbr_cover600k.mp3", "swell_cbr_cover600k.mp3", "swell_vbr_tagged.mp3"}) {
        const wxString path = media::Made(name);
        std::unique_ptr<InputFile> input = InputFile::Open(path.wc_str());
        ASSERT_TRUE(input) << name;
        InputFile* counted = input.get();
        FrameProbe file(path.wc_str(), std::move(input));
        ASSERT_TRUE(file.Read(true)) << name;
        EXPECT_NEAR(ProbeDuration(path), double(file.GetDuration()), 1.0) << name;
        const int64_t length = counted->Length();
        EXPECT_LE(counted->BytesRead(), std::min<int64_t>(length, file.AudioStart() + (32 + 4) * 1024))
            << name << ": " << length << " bytes, the audio from " << file.AudioStart();
        EXPECT_LE(counted->Reads(), 4) << name;

        const AlbumArt* art = file.GetAlbumArt();
        if (!wxString(name).Contains("cover")) {
            EXPECT_EQ(nullptr, art) << name;
            continue;
        }
        ASSERT_NE(nullptr, art) << name;
        const uint8_t* picture = art->data.Data();
        EXPECT_EQ(cover, Bytes(picture, picture + art->ByteSize())) << name;
        // The input's memory from the file's first byte on, which holds the tag.
        uint32_t got = 0;
        const uint8_t* start = counted->Bytes(0, 1, got);
        ASSERT_NE(nullptr, start) << name;
        EXPECT_TRUE(picture > start && picture + art->ByteSize() <= start + file.AudioStart())
            << name << ": the cover is a copy, not the bytes read";
    }
}

// The audio frames ffmpeg's parser finds after the encoder's summary frame.
int ProbeFrames(const wxString& path)
{
    return std::atoi(test::CaptureShell("ffprobe -v error -count_packets -select_streams a:0 -show_entries "
                                        "stream=nb_read_packets -of csv=p=0 " + test::ShellQuote(path)).utf8_str());
}

// A changed copy of a made file (by name) or of any file (by path).
wxString Altered(const test::TempDir& dir, const wxString& source, const wxString& as,
                 const std::function<void(Bytes&)>& change)
{
    Bytes bytes = test::ReadBytes(source.Contains("/") ? source : media::Made(source));
    change(bytes);
    const wxString path = dir.File(as);
    return test::WriteBytes(path, bytes) ? path : wxString();
}

void PutBE32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (24 - 8 * i));
}

size_t FindText(const Bytes& bytes, const std::string& text)
{
    return size_t(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) - bytes.begin());
}

// A variable stream is measured from the encoder's summary (a Xing or VBRI
// header in its first frame) when the summary fits the file, else by the
// walk over every frame: both give the same duration give or take one frame
// and the same average bit rate give or take 1 kbit/s, and agree with what
// ffmpeg counts and mutagen reads. Constant streams are walked as before.
TEST(MP3Audio, StreamSummaryAgreesWithTheFrameWalk)
{
    test::TempDir dir;
    // The Xing header of swell_vbr.mp3: "Xing", flags, frames, bytes.
    auto xingAt = [](const Bytes& bytes) { return FindText(bytes, "Xing"); };
    const wxString wrong = Altered(dir, "swell_vbr.mp3", "wrong_counts.mp3", [&](Bytes& bytes) {
        PutBE32(bytes, xingAt(bytes) + 8, media::BE32(bytes, xingAt(bytes) + 8) * 2);
        PutBE32(bytes, xingAt(bytes) + 12, media::BE32(bytes, xingAt(bytes) + 12) * 2);
    });
    const wxString fewer = Altered(dir, "swell_vbr.mp3", "wrong_frames.mp3", [&](Bytes& bytes) {
        PutBE32(bytes, xingAt(bytes) + 8, media::BE32(bytes, xingAt(bytes) + 8) / 8);
    });
    const wxString truncated = Altered(dir, "swell_vbr.mp3", "truncated.mp3",
                                       [](Bytes& bytes) { bytes.resize(bytes.size() * 3 / 5); });
    // The same counts in a VBRI header, 32 bytes after the frame header.
    const wxString vbri = Altered(dir, "swell_vbr.mp3", "vbri.mp3", [&](Bytes& bytes) {
        const uint32_t frames = media::BE32(bytes, xingAt(bytes) + 8);
        const uint32_t count = media::BE32(bytes, xingAt(bytes) + 12);
        std::fill(bytes.begin() + 4, bytes.begin() + 200, 0);
        const Bytes head = {'V', 'B', 'R', 'I', 0, 1, 0x04, 0x5A, 0, 75};
        std::copy(head.begin(), head.end(), bytes.begin() + 36);
        PutBE32(bytes, 46, count);
        PutBE32(bytes, 50, frames);
    });
    enum Way
    {
        kSummary,   // variable, measured from the summary
        kWalk,      // variable, the summary does not fit: walked to the end
        kConstant,  // constant: the first frames and the file's length
    };
    struct Case
    {
        wxString path;
        Way way;
    } const cases[] = {
        {media::Made("swell_vbr.mp3"), kSummary},       {media::Made("swell_abr.mp3"), kSummary},
        {media::Made("swell_cbr.mp3"), kConstant},      {media::Made("swell_vbr_mono.mp3"), kSummary},
        {media::Made("swell_vbr_mpeg2.mp3"), kSummary}, {media::Made("swell_vbr_tagged.mp3"), kSummary},
        {media::Made("song_vbr.mp3"), kSummary},        {vbri, kSummary},
        {wrong, kWalk},                                 {fewer, kWalk},
        {truncated, kWalk},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.empty());
        const wxString name = c.path.AfterLast('/');
        MP3Handler fast(c.path.wc_str());
        FrameProbe walked(c.path.wc_str());
        walked.WalkEveryFrame();
        ASSERT_TRUE(fast.Read(true)) << name;
        ASSERT_TRUE(walked.Read(true)) << name;
        EXPECT_NEAR(walked.GetDuration(), fast.GetDuration(), 1) << name;
        EXPECT_NEAR(walked.GetBitrate(), fast.GetBitrate(), 1000) << name;
        EXPECT_EQ(walked.GetSampleRate(), fast.GetSampleRate()) << name;
        EXPECT_EQ(walked.GetChannels(), fast.GetChannels()) << name;

        // Which way was taken: frames overwritten in the middle third shorten
        // a walked variable stream, not one the summary measures.
        if (c.way != kConstant) {
            const wxString damaged = Altered(dir, c.path, "damaged_" + name, [](Bytes& bytes) {
                std::fill(bytes.begin() + bytes.size() / 3, bytes.begin() + bytes.size() * 2 / 3, 0x55);
            });
            MP3Handler again(damaged.wc_str());
            ASSERT_TRUE(again.Read(true)) << name;
            if (c.way == kSummary)
                EXPECT_EQ(fast.GetDuration(), again.GetDuration()) << name;
            else
                EXPECT_LT(again.GetDuration(), fast.GetDuration()) << name;
        }

        // ffmpeg's count of the frames after the summary frame, which the walk counts too.
        MpegFrameInfo info;
        const Bytes bytes = test::ReadBytes(c.path);
        const uint32_t first = walked.AudioStart();
        ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(media::BE32(bytes, first), info)) << name;
        const double seconds = double(ProbeFrames(c.path) + 1) * info.samplesPerFrame / info.sampleRate;
        EXPECT_NEAR(seconds, double(fast.GetDuration()), 1.0) << name;
        if (c.path == truncated || c.path == wrong || c.path == fewer || c.path == vbri)
            continue;  // mutagen believes a Xing summary, and reads no VBRI one
        const wxString mutagen = media::Python(
            "import sys, mutagen.mp3\n"
            "i = mutagen.mp3.MP3(sys.argv[1]).info\n"
            "print(int(i.bitrate))\n", c.path);
        EXPECT_NEAR(std::atof(mutagen.utf8_str()), fast.GetBitrate(), 1000) << name;
    }
}

TEST(MP3Audio, FrameHeaderTables)
{
    MpegFrameInfo info;
    // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, padded, joint stereo.
    ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(0xFFFB9244, info));
    EXPECT_EQ(418, info.frameLength);
    EXPECT_EQ(128, info.bitrateKbps);
    EXPECT_EQ(1152, info.samplesPerFrame);
    // MPEG 2.5 Layer III at 8000 Hz, single channel.
    ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(0xFFE388C0, info));
    EXPECT_EQ(8000, info.sampleRate);
    EXPECT_EQ(576, info.samplesPerFrame);
    EXPECT_EQ(1, info.channels);
    // Layer I: a padded frame is four bytes longer.
    MpegFrameInfo padded;
    ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(0xFFFF9000, info));
    ASSERT_TRUE(MpegFrameHeader::DecodeFrameHeader(0xFFFF9200, padded));
    EXPECT_EQ(info.frameLength + 4, padded.frameLength);
    EXPECT_EQ(384, info.samplesPerFrame);

    EXPECT_FALSE(MpegFrameHeader::IsFrameHeader(0xFF1F0000));
    EXPECT_FALSE(MpegFrameHeader::IsFrameHeader(0xFFEB9044)); // reserved version
    EXPECT_FALSE(MpegFrameHeader::IsFrameHeader(0xFFF99044)); // reserved layer
    EXPECT_FALSE(MpegFrameHeader::IsFrameHeader(0xFFFBF044)); // bit-rate index 15
    EXPECT_FALSE(MpegFrameHeader::IsFrameHeader(0xFFFB9C44)); // sample-rate index 3
    EXPECT_TRUE(MpegFrameHeader::IsFrameHeader(0xFFFB0044));  // free format

    EXPECT_EQ(128, MpegFrameHeader::StandardBitrate(128));
    EXPECT_EQ(144, MpegFrameHeader::StandardBitrate(129));
    EXPECT_EQ(8, MpegFrameHeader::StandardBitrate(1));
    EXPECT_EQ(0, MpegFrameHeader::StandardBitrate(0));
    EXPECT_EQ(0, MpegFrameHeader::StandardBitrate(449));
    EXPECT_EQ(0, MpegFrameHeader::StandardBitrate(-5));
}

// ---- hand-built tags ----

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Be(uint32_t value, int width)
{
    Bytes bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

uint32_t Syncsafe(uint32_t value)
{
    return (value & 0x7F) | ((value & 0x3F80) << 1) | ((value & 0x1FC000) << 2) | ((value & 0xFE00000) << 3);
}

Bytes Frame22(const std::string& id, const Bytes& data)
{
    return Join({Text(id), Be(uint32_t(data.size()), 3), data});
}

Bytes Frame23(const std::string& id, const Bytes& data, uint16_t flags = 0)
{
    return Join({Text(id), Be(uint32_t(data.size()), 4), Be(flags, 2), data});
}

Bytes Frame24(const std::string& id, const Bytes& data, uint16_t flags = 0, bool plainSize = false)
{
    const uint32_t size = uint32_t(data.size());
    return Join({Text(id), Be(plainSize ? size : Syncsafe(size), 4), Be(flags, 2), data});
}

// A tag of the given version and flags around the frames and padding, in front of real MP3 audio.
Bytes TaggedFile(int version, uint8_t flags, const Bytes& frames, size_t padding = 0, const Bytes& trailer = {})
{
    const Bytes body = Join({frames, Bytes(padding, 0)});
    const Bytes audio = test::ReadBytes(media::Made("song_cbr128.mp3"));
    return Join({Text("ID3"), {uint8_t(version), 0, flags}, Be(Syncsafe(uint32_t(body.size())), 4), body, audio, trailer});
}

Bytes Id3v1(const std::string& title, const std::string& comment)
{
    Bytes tag = Text("TAG");
    tag.resize(128, 0);
    std::copy(title.begin(), title.end(), tag.begin() + 3);
    std::copy(comment.begin(), comment.end(), tag.begin() + 97);
    return tag;
}

class MP3HandBuilt : public testing::Test
{
protected:
    // Writes the bytes and reads them; mid3v2 gives the independent view.
    void Load(const Bytes& bytes)
    {
        path = dir.File("hand.mp3");
        ASSERT_TRUE(test::WriteBytes(path, bytes));
        file.reset(new FrameProbe(path.wc_str()));
        ASSERT_TRUE(file->Read(true));
    }

    std::string Get(void (MultiMediaFile::*get)()) { return Answer(*file, get); }

    test::TempDir dir;
    wxString path;
    std::unique_ptr<FrameProbe> file;
};

TEST_F(MP3HandBuilt, Id3v22TitleAndPicture)
{
    const Bytes jpeg = test::ReadBytes(media::Made("cover.jpg"));
    const Bytes picture = Join({{0x00}, Text("JPG"), {0x03}, Text("Cover"), {0x00}, jpeg});
    Load(TaggedFile(2, 0, Join({Frame22("TT2", Join({{0x00}, Text("Old Style")})), Frame22("PIC", picture),
                                Frame22("TRK", Join({{0x00}, Text("9/10")}))}), 64));
    EXPECT_EQ("Old Style", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ(9, file->GetTrackNumber());
    ASSERT_TRUE(file->HasAlbumArt());
    const AlbumArt* art = file->GetAlbumArt();
    EXPECT_EQ(jpeg, Bytes(art->data.Data(), art->data.Data() + art->ByteSize()));
    EXPECT_TRUE(art->mimeType.Equals(u"JPG"));
    EXPECT_TRUE(art->description.Equals(u"Cover"));
    EXPECT_EQ("Old Style", Mid3v2(path)["TIT2"]);
    EXPECT_EQ(128000, file->GetBitrate());
}

TEST_F(MP3HandBuilt, UnsynchronisationIsRemoved)
{
    // ID3v2.3 unsynchronises the whole tag: the frame size counts the decoded bytes.
    const Bytes stored = {0x00, 'A', 0xFF, 0x00, 0xE0, 'B'}; // "A", U+00FF, U+00E0, "B"
    const Bytes frame = Join({Text("TIT2"), Be(5, 4), Be(0, 2), stored});
    Load(TaggedFile(3, 0x80, Join({frame, Frame23("TALB", Join({{0x00}, Text("Plain")}))}), 16));
    EXPECT_EQ("A\xC3\xBF\xC3\xA0" "B", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("Plain", Get(&MultiMediaFile::GetAlbum));
    EXPECT_EQ("A\xC3\xBF\xC3\xA0" "B", Mid3v2(path)["TIT2"]);
    const Id3Frame* kept = file->Frame(u"TIT2");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ((Bytes{0x00, 'A', 0xFF, 0xE0, 'B'}), Bytes(kept->data.Data(), kept->data.Data() + kept->size));

    // ID3v2.4 marks it per frame; the kept frame loses the mark with the stuffed bytes.
    Load(TaggedFile(4, 0, Join({Frame24("TIT2", stored, 0x0002), Frame24("TPE1", Join({{0x03}, Text("Who")}))}), 16));
    EXPECT_EQ("A\xC3\xBF\xC3\xA0" "B", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("Who", Get(&MultiMediaFile::GetArtist));
    EXPECT_EQ(0, file->Frame(u"TIT2")->flags);
}

TEST_F(MP3HandBuilt, DamagedFramesKeepWhatCameBefore)
{
    const Bytes title = Frame23("TIT2", Join({{0x00}, Text("Kept")}));
    Bytes runaway = Frame23("TALB", Join({{0x00}, Text("Lost")}));
    runaway[7] = 0x7F; // its size runs past the tag
    Load(TaggedFile(3, 0, Join({title, runaway}), 8, Id3v1("V1 Title", "")));
    EXPECT_EQ("Kept", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("(absent)", Get(&MultiMediaFile::GetAlbum));
    EXPECT_EQ(1u, file->Frames().size());

    // A last frame that ends right at the tag's end, or before a few zero bytes, is whole.
    for (size_t padding : {size_t(0), size_t(3)}) {
        Load(TaggedFile(3, 0, Join({title, Frame23("TPE1", Join({{0x00}, Text("Last")}))}), padding));
        EXPECT_EQ("Last", Get(&MultiMediaFile::GetArtist)) << padding;
    }

    // An odd frame id is kept as a frame without a field.
    Load(TaggedFile(3, 0, Join({title, Frame23("tpe1", Join({{0x00}, Text("Odd")}))}), 0));
    EXPECT_EQ("Kept", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("(absent)", Get(&MultiMediaFile::GetArtist));
    EXPECT_EQ(2u, file->Frames().size());
}

TEST_F(MP3HandBuilt, PlainSizesInVersion24AndFlaggedFrames)
{
    // 300 bytes of comment with its size written as a plain number, then a title.
    const Bytes comment = Join({{0x00}, Text("eng"), {0x00}, Text(std::string(295, 'x'))});
    const Bytes compressed = Join({Be(100, 4), Text("zlib data that is not read")});
    const Bytes grouped = Join({{0x07}, {0x00}, Text("Grouped album")});
    Load(TaggedFile(4, 0, Join({Frame24("COMM", comment, 0, true), Frame24("TIT2", Join({{0x03}, Text("After")})),
                                Frame24("TPE1", compressed, 0x0009), Frame24("TALB", grouped, 0x0040)}), 32));
    EXPECT_EQ(std::string(295, 'x'), Get(&MultiMediaFile::GetComment));
    EXPECT_EQ("After", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("Grouped album", Get(&MultiMediaFile::GetAlbum));
    // The compressed frame gives no text but is kept as it was, flags and all.
    EXPECT_EQ("(absent)", Get(&MultiMediaFile::GetArtist));
    const Id3Frame* kept = file->Frame(u"TPE1");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0x0009, kept->flags);
    EXPECT_EQ(compressed, Bytes(kept->data.Data(), kept->data.Data() + kept->size));
}

TEST_F(MP3HandBuilt, CommentsAndVersion1Fallbacks)
{
    const Bytes itunes = Join({{0x00}, Text("eng"), Text("iTunNORM"), {0x00}, Text(" 0000020C 0000020C")});
    const Bytes user = Join({{0x01}, Text("eng"), {0xFF, 0xFE, 0x00, 0x00}, {0xFF, 0xFE, 'H', 0, 'i', 0}});
    Load(TaggedFile(3, 0, Join({Frame23("COMM", itunes), Frame23("COMM", user)}), 16, Id3v1("T", "V1 comment")));
    EXPECT_EQ("Hi", Get(&MultiMediaFile::GetComment));
    EXPECT_FALSE(file->Frames().at(0).active); // the iTunes data is never overwritten
    EXPECT_EQ("T", Get(&MultiMediaFile::GetTitle)); // a one-letter ID3v1 title

    // With only the iTunes comment, the ID3v1 comment is not taken for the user's.
    Load(TaggedFile(3, 0, Frame23("COMM", itunes), 16, Id3v1("Title", "V1 comment")));
    EXPECT_EQ("(absent)", Get(&MultiMediaFile::GetComment));
    EXPECT_EQ("Title", Get(&MultiMediaFile::GetTitle));

    // An empty title frame gives way to ID3v1; a frame in UTF-16BE without a mark is read.
    Load(TaggedFile(4, 0, Join({Frame24("TIT2", {0x00}), Frame24("TPE1", {0x02, 0x00, 'B', 0x00, 'E'})}), 16,
                    Id3v1("V1 Title  ", "")));
    EXPECT_EQ("V1 Title", Get(&MultiMediaFile::GetTitle));
    EXPECT_EQ("BE", Get(&MultiMediaFile::GetArtist));
    EXPECT_EQ(2u, file->Frames().size()); // the empty frame stays in the tag
}

// ---- writing ----

Bytes Slice(const Bytes& bytes, size_t from, size_t to = size_t(-1))
{
    return Bytes(bytes.begin() + from, to == size_t(-1) ? bytes.end() : bytes.begin() + to);
}

// ID3v2.3 unsynchronisation: a zero after every 0xFF that could be read as a sync, and after a final 0xFF.
Bytes Unsynchronise(const Bytes& bytes)
{
    Bytes out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && (i + 1 == bytes.size() || bytes[i + 1] >= 0xE0 || bytes[i + 1] == 0))
            out.push_back(0x00);
    }
    return out;
}

// The frames of a tag as the bytes show them: id, size field, flags and data, walked by the tag's own size rule.
struct RawFrame
{
    std::string id;
    uint32_t sizeField;
    uint16_t flags;
    Bytes data;
};

std::vector<RawFrame> RawFrames(const Bytes& file)
{
    std::vector<RawFrame> frames;
    const uint32_t end = 10 + (uint32_t(file[6]) << 21 | uint32_t(file[7]) << 14 | uint32_t(file[8]) << 7 | file[9]);
    for (size_t at = 10; at + 10 <= end;) {
        RawFrame frame;
        frame.id.assign(file.begin() + at, file.begin() + at + 4);
        frame.sizeField = media::BE32(file, at + 4);
        frame.flags = uint16_t(file[at + 8] << 8 | file[at + 9]);
        const uint32_t size = file[3] == 4 ? (frame.sizeField & 0x7F) | (frame.sizeField >> 8 & 0x7F) << 7 |
                                                 (frame.sizeField >> 16 & 0x7F) << 14 | (frame.sizeField >> 24) << 21
                                           : frame.sizeField;
        frame.data = Slice(file, at + 10, at + 10 + size);
        frames.push_back(frame);
        at += 10 + size;
        EXPECT_LE(at, end) << frame.id;
    }
    return frames;
}

const RawFrame* FindRaw(const std::vector<RawFrame>& frames, const std::string& id)
{
    for (const RawFrame& frame : frames)
        if (frame.id == id)
            return &frame;
    return nullptr;
}

// The first picture as mutagen reads it: "version mime same-as-cover".
std::string MutagenPicture(const wxString& path)
{
    const std::string script =
        "import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\np = t.getall('APIC')\n"
        "cover = open('" + std::string(media::Made("cover.jpg").utf8_str()) + "', 'rb').read()\n"
        "print(t.version[1], p[0].mime if p else '-', bool(p) and p[0].data == cover)\n";
    return std::string(media::Python(script, path).utf8_str());
}

// What ffmpeg complains of while decoding the whole file: nothing.
std::string DecodeErrors(const wxString& path)
{
    return std::string(test::CaptureShell("ffmpeg -v error -nostdin -i " + test::ShellQuote(path) + " -f null - 2>&1").utf8_str());
}

TEST(MP3Write, UntaggedFileGainsTitleFrameInFront)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_cbr128.mp3");
    const Bytes old = test::ReadBytes(path);
    MP3Handler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"A");
    ASSERT_TRUE(file.Save(nullptr));

    const Bytes expected = Join({Text("ID3"), {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11}, Text("TIT2"),
                                 {0x00, 0x00, 0x00, 0x07, 0x00, 0x00}, {0x01, 0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00}, old});
    EXPECT_EQ(expected, test::ReadBytes(path));
    EXPECT_TRUE(media::NoSaveLeftovers(path));
    EXPECT_EQ("A", Mid3v2(path)["TIT2"]);

    // The handler now describes the new file: a second save writes the same again.
    file.SetTitle(L"A");
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(expected, test::ReadBytes(path));
}

TEST(MP3Write, Id3v1BecomesId3v23)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_id3v1.mp3");
    const Bytes old = test::ReadBytes(path);
    MP3Handler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    ASSERT_TRUE(file.Save(nullptr));

    const Bytes saved = test::ReadBytes(path);
    ASSERT_EQ(3, saved[3]);
    const std::vector<RawFrame> frames = RawFrames(saved);
    std::vector<std::string> ids;
    for (const RawFrame& frame : frames)
        ids.push_back(frame.id);
    EXPECT_EQ((std::vector<std::string>{"COMM", "TALB", "TIT2", "TPE1", "TYER", "TRCK", "TCON"}), ids);
    const size_t audio = 10 + SyncsafeDecode(media::BE32(saved, 6));
    EXPECT_EQ(Slice(old, 0, old.size() - 128), Slice(saved, audio)); // the ID3v1 tag is gone, the audio whole

    const Values tags = Mid3v2(path);
    EXPECT_EQ("Sine Song", tags.at("TIT2"));
    EXPECT_EQ("Test Artist", tags.at("TPE1"));
    EXPECT_EQ("Fixture Album", tags.at("TALB"));
    EXPECT_EQ("2009", tags.count("TYER") ? tags.at("TYER") : tags.at("TDRC"));
    EXPECT_EQ("Generated fixture", tags.at("COMM"));
    EXPECT_EQ("", DecodeErrors(path));
}

TEST(MP3Write, Version24KeepsItsLayoutAndUnchangedFrames)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_id3v24.mp3");
    const Bytes old = test::ReadBytes(path);
    const std::vector<RawFrame> before = RawFrames(old);
    MP3Handler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetArtist(L"Neu K\u00FCnstler");
    file.SetYear(L"2011");
    file.SetUniqueFileId(L"id-42");
    ASSERT_TRUE(file.Save(nullptr));

    const Bytes saved = test::ReadBytes(path);
    EXPECT_EQ(4, saved[3]);
    const std::vector<RawFrame> after = RawFrames(saved); // walked with syncsafe sizes to the tag's end
    for (const RawFrame& frame : after)
        EXPECT_EQ(0u, frame.sizeField & 0x80808080u) << frame.id;
    for (const char* id : {"APIC", "TIT2", "TALB", "TCOM", "TCON", "TPE2", "TRCK", "COMM"}) {
        const RawFrame* was = FindRaw(before, id);
        const RawFrame* is = FindRaw(after, id);
        ASSERT_TRUE(was && is) << id;
        EXPECT_EQ(was->data, is->data) << id;
    }
    EXPECT_EQ(Bytes({0x01, 0xFF, 0xFE}), Slice(FindRaw(after, "TPE1")->data, 0, 3)); // changed texts become UTF-16
    EXPECT_EQ(nullptr, FindRaw(after, "TYER"));
    EXPECT_EQ(Slice(old, 3150), Slice(saved, 10 + SyncsafeDecode(media::BE32(saved, 6))));

    const Values tags = Mid3v2(path);
    EXPECT_EQ("Neu K\xC3\xBCnstler", tags.at("TPE1"));
    EXPECT_EQ("2011", tags.at("TDRC"));
    EXPECT_EQ("\xC3\x89t\xC3\xA9 \xC3\xA0 Paris", tags.at("TIT2"));
    EXPECT_EQ("4 image/jpeg True", MutagenPicture(path));
    EXPECT_EQ("", DecodeErrors(path));
    EXPECT_EQ("z@m b'id-42'", media::Python("import sys\nfrom mutagen.id3 import ID3\n"
                                            "u = ID3(sys.argv[1]).getall('UFID')[0]\nprint(u.owner, u.data)\n", path));
    MP3Handler again(path.wc_str());
    ASSERT_TRUE(again.Read(false));
    EXPECT_EQ("id-42", Answer(again, &MultiMediaFile::GetUniqueFileId));
}

// An ID3v2.3 tag with a recording time beside its year frame: a new year
// reaches both, so that no reader goes on showing the old one; an empty
// year removes both.
TEST(MP3Write, Version23YearReachesTheRecordingTimeToo)
{
    const struct
    {
        const wchar_t* year;
        const char* frames;  // TYER and TDRC as stored, mutagen without its conversions
        const char* shown;   // the year mutagen shows after converting the tag to its ID3v2.4 form
    } cases[] = {
        {L"2015", "TYER=2015 TDRC=2015", "2015"},
        {L"", "TYER=- TDRC=-", "-"},
    };
    static const char script[] = R"(
import sys
from mutagen.id3 import ID3
raw = ID3(sys.argv[1], translate=False)
shown = ID3(sys.argv[1])
frame = lambda tags, id: str(tags[id].text[0]) if id in tags else '-'
print('TYER=%s TDRC=%s|%s|%d' % (frame(raw, 'TYER'), frame(raw, 'TDRC'), frame(shown, 'TDRC'), raw.version[1]))
)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        test::TempDir dir;
        const wxString path = media::CopyTo(dir, "v23_with_tdrc.mp3");
        ASSERT_EQ("TYER=2009 TDRC=2009|2009|3", std::string(media::Python(script, path).utf8_str()));
        MP3Handler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        file.SetYear(c.year);
        ASSERT_TRUE(file.Save(nullptr));
        EXPECT_EQ(std::string(c.frames) + "|" + c.shown + "|3", std::string(media::Python(script, path).utf8_str()));
        MP3Handler again(path.wc_str());
        ASSERT_TRUE(again.Read(false));
        EXPECT_EQ(*c.year ? media::Utf8(c.year) : "(absent)", Answer(again, &MultiMediaFile::GetYear));
        EXPECT_EQ("Dated", Answer(again, &MultiMediaFile::GetTitle));
    }
}

TEST_F(MP3HandBuilt, UnsynchronisedPictureSurvives)
{
    const Bytes jpeg = test::ReadBytes(media::Made("cover.jpg"));
    const Bytes frames = Join({Frame23("TIT2", Join({{0x00}, Text("Old")})),
                               Frame23("APIC", Join({{0x00}, Text("image/jpeg"), {0x00, 0x03, 0x00}, jpeg}))});
    const Bytes stored = Unsynchronise(frames);
    ASSERT_NE(frames.size(), stored.size()); // the JPEG's sync bytes were stuffed
    Load(TaggedFile(3, 0x80, stored, 32));
    ASSERT_EQ("3 image/jpeg True", MutagenPicture(path));
    file->SetTitle(L"New");
    ASSERT_TRUE(file->Save(nullptr));

    const Bytes saved = test::ReadBytes(path);
    EXPECT_EQ(0, saved[5]); // written without unsynchronisation
    EXPECT_EQ("3 image/jpeg True", MutagenPicture(path));
    EXPECT_EQ("New", Mid3v2(path)["TIT2"]);
    FrameProbe again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    ASSERT_TRUE(again.HasAlbumArt());
    EXPECT_EQ(jpeg, Bytes(again.GetAlbumArt()->data.Data(), again.GetAlbumArt()->data.Data() + jpeg.size()));
    EXPECT_EQ(128000, again.GetBitrate());
}

TEST_F(MP3HandBuilt, TagWithoutAudioAfterItIsReplacedNotRepeated)
{
    const Bytes oldBody = Join({Frame23("TIT2", Join({{0x00}, Text("Stale title")})), Bytes(19, 0)});
    const Bytes oldTag = Join({Text("ID3"), {0x03, 0x00, 0x00}, Be(Syncsafe(uint32_t(oldBody.size())), 4), oldBody});
    const Bytes rest(5000, 'a');
    path = dir.File("noaudio.mp3");
    ASSERT_TRUE(test::WriteBytes(path, Join({oldTag, rest})));
    MP3Handler noAudio(path.wc_str());
    ASSERT_TRUE(noAudio.Read(true));
    noAudio.SetArtist(L"Someone");
    ASSERT_TRUE(noAudio.Save(nullptr));

    const Bytes saved = test::ReadBytes(path);
    const size_t tagEnd = 10 + SyncsafeDecode(media::BE32(saved, 6));
    EXPECT_EQ(rest, Slice(saved, tagEnd));
    const std::vector<RawFrame> frames = RawFrames(saved);
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ("TIT2", frames[0].id);
    EXPECT_EQ("TPE1", frames[1].id);
}

// Tags with no audio between them: a save keeps the ID3v1 tag, with the new
// values, so that the file is more than an ID3v2 tag and reads back; a lone
// ID3v2 tag that reads is refused, the file untouched.
TEST_F(MP3HandBuilt, TagsWithoutAudioSaveOnlyWhatReadsBack)
{
    const Bytes footerBody = Frame24("TIT2", Join({{0x03}, Text("Footed")}));
    const Bytes header = Join({{0x04, 0x00, 0x10}, Be(Syncsafe(uint32_t(footerBody.size())), 4)});
    const Bytes footed = Join({Text("ID3"), header, footerBody, Text("3DI"), header});
    const struct
    {
        const char* name;
        const char* tools; // run on an empty file; null: the bytes below
        Bytes bytes;
        bool saved;
    } cases[] = {
        {"an ID3v2.4 tag and an ID3v1 tag",
         "id3v2 -1 -t 'V1 Title' -a 'V1 Artist' -A 'V1 Album' -T 5 tags.mp3 && mid3v2 -t 'V2 Title' -T 1/8 tags.mp3",
         {}, true},
        {"an ID3v2.3 tag and an ID3v1 tag", "id3v2 -t 'Both Title' -a 'Both Artist' -T 4/9 tags.mp3", {}, true},
        {"an ID3v1 tag alone", "id3v2 -1 -t 'V1 Title' -a 'V1 Artist' -A 'V1 Album' -T 5 tags.mp3", {}, true},
        {"an ID3v2.4 tag with its footer alone", nullptr, footed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        path = dir.File("tags.mp3");
        if (c.tools)
            test::MustRun("cd " + test::ShellQuote(dir.Path()) + " && : > tags.mp3 && " + c.tools + " > /dev/null");
        else
            ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        const Bytes before = test::ReadBytes(path);
        Values values = Mid3v2(path);
        ASSERT_FALSE(values.empty());
        {
            MP3Handler song(path.wc_str());
            ASSERT_TRUE(song.Read(true));
            song.SetTitle(L"Saved Title");
            EXPECT_EQ(c.saved, song.Save(nullptr));
        }
        EXPECT_TRUE(media::NoSaveLeftovers(path));
        if (!c.saved) {
            EXPECT_EQ(before, test::ReadBytes(path));
            continue;
        }
        values["TIT2"] = "Saved Title";
        EXPECT_EQ(values, Mid3v2(path));
        ExpectMatchesMid3v2(path, true);
        const Bytes saved = test::ReadBytes(path);
        ASSERT_GT(saved.size(), 128u);
        EXPECT_EQ("TAGSaved Title", std::string(saved.end() - 128, saved.end() - 128 + 14));
    }
}

TEST_F(MP3HandBuilt, FlaggedFramesKeepTheirFlagsUntilChanged)
{
    // A real zlib-compressed artist with its data-length indicator, as mutagen reads it.
    const wxString zipped = dir.File("zipped");
    media::Python("import sys, zlib\nopen(sys.argv[1], 'wb').write(zlib.compress(b'\\x03Zipped Artist'))\n", zipped);
    const Bytes compressed = Join({Be(Syncsafe(14), 4), test::ReadBytes(zipped)});
    const Bytes grouped = Join({{0x07}, {0x03}, Text("Grouped album")});
    Load(TaggedFile(4, 0, Join({Frame24("TIT2", Join({{0x03}, Text("Title")})), Frame24("TPE1", compressed, 0x0009),
                                Frame24("TALB", grouped, 0x0040)}), 16));
    ASSERT_EQ("Zipped Artist", Mid3v2(path)["TPE1"]);

    file->SetTitle(L"Changed");
    ASSERT_TRUE(file->Save(nullptr));
    std::vector<RawFrame> frames = RawFrames(test::ReadBytes(path));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(0x0009, frames[1].flags);
    EXPECT_EQ(compressed, frames[1].data);
    EXPECT_EQ(0x0040, frames[2].flags);
    EXPECT_EQ(grouped, frames[2].data);
    Values tags = Mid3v2(path);
    EXPECT_EQ("Changed", tags["TIT2"]);
    EXPECT_EQ("Zipped Artist", tags["TPE1"]); // mutagen does not read grouped frames

    // A new value replaces the flagged data by plain data.
    FrameProbe again(path.wc_str());
    ASSERT_TRUE(again.Read(false));
    again.SetArtist(L"Plain Artist");
    again.SetAlbum(L"Plain album");
    ASSERT_TRUE(again.Save(nullptr));
    frames = RawFrames(test::ReadBytes(path));
    EXPECT_EQ(0, frames[1].flags);
    EXPECT_EQ(0, frames[2].flags);
    tags = Mid3v2(path);
    EXPECT_EQ("Plain Artist", tags["TPE1"]);
    EXPECT_EQ("Plain album", tags["TALB"]);
}

TEST_F(MP3HandBuilt, CommentsRemovalsAndPictures)
{
    const Bytes itunes = Join({{0x00}, Text("eng"), Text("iTunNORM"), {0x00}, Text(" 0000020C 0000020C")});
    const Bytes jpeg = test::ReadBytes(media::Made("cover.jpg"));
    Load(TaggedFile(3, 0, Join({Frame23("COMM", itunes), Frame23("TIT2", Join({{0x00}, Text("Gone")})),
                                Frame23("APIC", Join({{0x00}, Text("image/jpeg"), {0x00, 0x03, 0x00}, jpeg})),
                                Frame23("TPE1", Join({{0x00}, Text("Stays")}))}), 16));
    file->SetComment(L"Mine");
    file->SetTitle(L"");
    EXPECT_TRUE(file->SetAlbumArtFromFile(nullptr));
    ASSERT_TRUE(file->Save(nullptr));

    std::vector<RawFrame> frames = RawFrames(test::ReadBytes(path));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(itunes, frames[0].data); // iTunes' own comment is never overwritten
    EXPECT_EQ("TPE1", frames[1].id);
    EXPECT_EQ("COMM", frames[2].id);   // the user's comment comes last
    EXPECT_EQ(Join({{0x01}, Text("eng"), {0xFF, 0xFE, 0x00, 0x00, 0xFF, 0xFE, 'M', 0, 'i', 0, 'n', 0, 'e', 0, 0, 0}}),
              frames[2].data);

    // A picture from a file: the MIME type follows the name, and a .PNG name keeps the previous one.
    FrameProbe again(path.wc_str());
    ASSERT_TRUE(again.Read(false));
    EXPECT_EQ("Mine", Answer(again, &MultiMediaFile::GetComment));
    EXPECT_FALSE(again.HasAlbumArt());
    EXPECT_FALSE(again.SetAlbumArtFromFile(dir.File("missing.jpg").wc_str()));
    ASSERT_TRUE(again.SetAlbumArtFromFile(media::Made("cover.jpg").wc_str()));
    ASSERT_TRUE(again.Save(nullptr));
    EXPECT_EQ("3 image/jpeg True", MutagenPicture(path));
    const wxString png = dir.File("COVER.PNG");
    ASSERT_TRUE(wxCopyFile(media::Made("cover.jpg"), png));
    ASSERT_TRUE(again.SetAlbumArtFromFile(png.wc_str()));
    ASSERT_TRUE(again.Save(nullptr));
    EXPECT_EQ("3 image/jpeg True", MutagenPicture(path));
    frames = RawFrames(test::ReadBytes(path));
    EXPECT_EQ(1u, std::count_if(frames.begin(), frames.end(), [](const RawFrame& f) { return f.id == "APIC"; }));
    EXPECT_EQ("", DecodeErrors(path));
}

TEST_F(MP3HandBuilt, Version22WritesVersion22Frames)
{
    const Bytes jpeg = test::ReadBytes(media::Made("cover.jpg"));
    Load(TaggedFile(2, 0, Frame22("TT2", Join({{0x00}, Text("Old Style")})), 16));
    file->SetArtist(L"New Artist");
    file->SetTrackNumber(4);
    file->SetUniqueFileId(L"ignored"); // ID3v2.2 has no identifier frame
    ASSERT_TRUE(file->SetAlbumArt(jpeg.data(), uint32_t(jpeg.size()), kImageJpeg));
    ASSERT_TRUE(file->Save(nullptr));

    const Bytes saved = test::ReadBytes(path);
    EXPECT_EQ(2, saved[3]);
    const Values tags = Mid3v2(path);
    EXPECT_EQ("Old Style", tags.at("TIT2"));
    EXPECT_EQ("New Artist", tags.at("TPE1"));
    EXPECT_EQ("4", tags.at("TRCK"));
    EXPECT_EQ("2 image/jpeg True", MutagenPicture(path));
    EXPECT_EQ(0u, tags.count("UFID"));
    FrameProbe again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    EXPECT_EQ(4, again.GetTrackNumber());
    EXPECT_TRUE(again.GetAlbumArt()->mimeType.Equals(u"JPG"));
    EXPECT_EQ(128000, again.GetBitrate());
}

TEST(MP3Write, SavesElsewhereOrFailedLeaveTheFileAndPendingChanges)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_id3v23.mp3");
    const Bytes old = test::ReadBytes(path);
    MP3Handler unread(path.wc_str());
    unread.SetTitle(L"Never");
    EXPECT_FALSE(unread.Save(nullptr));

    // A tag this reader cannot take apart would be lost by a new one.
    const wxString odd = dir.File("odd.mp3");
    const Bytes oddBytes = TaggedFile(5, 0, Frame24("TIT2", Join({{0x03}, Text("Future")})));
    ASSERT_TRUE(test::WriteBytes(odd, oddBytes));
    MP3Handler future(odd.wc_str());
    ASSERT_TRUE(future.Read(false));
    future.SetTitle(L"Never");
    EXPECT_FALSE(future.Save(nullptr));
    EXPECT_EQ(oddBytes, test::ReadBytes(odd));
    ASSERT_TRUE(wxRemoveFile(odd));

    MP3Handler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"Copy Title");
    EXPECT_FALSE(file.Save((dir.Path() + "/no/such/folder/x.mp3").wc_str()));
    const wxString copy = dir.File("copy.mp3");
    ASSERT_TRUE(file.Save(copy.wc_str()));
    EXPECT_EQ(old, test::ReadBytes(path));
    EXPECT_EQ("Copy Title", Mid3v2(copy)["TIT2"]);
    EXPECT_EQ("3 image/jpeg True", MutagenPicture(copy));

    // The change is still pending for the file itself.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(test::ReadBytes(copy), test::ReadBytes(path));
    wxArrayString left;
    EXPECT_EQ(2u, wxDir::GetAllFiles(dir.Path(), &left)); // no temporary file stays behind
}

TEST(MP3Read, FilesThatAreNotMp3)
{
    test::TempDir dir;
    const wxString text = dir.File("notes.mp3");
    ASSERT_TRUE(test::WriteBytes(text, Bytes(4000, 'a')));
    MP3Handler file(text.wc_str());
    EXPECT_TRUE(file.Read(true)); // no tag and no audio: nothing to say, and no error
    EXPECT_EQ(0, file.GetBitrate());
    EXPECT_EQ(0, file.GetDuration());

    // A tag whose size claims the whole file is refused.
    Bytes all = TaggedFile(3, 0, Frame23("TIT2", Join({{0x00}, Text("T")})));
    const Bytes size = Be(Syncsafe(uint32_t(all.size())), 4);
    std::copy(size.begin(), size.end(), all.begin() + 6);
    ASSERT_TRUE(test::WriteBytes(text, all));
    MP3Handler oversized(text.wc_str());
    EXPECT_FALSE(oversized.Read(true));
    EXPECT_FALSE(MP3Handler(dir.File("missing.mp3").wc_str()).Read(true));
}

} // namespace
