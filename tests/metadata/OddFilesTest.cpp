// Real files with the quirks a large collection holds (tests/fixtures: the
// odd_* files, song_alac.m4a, song_368.wma), each read and saved here and
// checked against an independent reader.

#include "metadata/AsfHeader.h"
#include "metadata/AudioMetaData.h"
#include "metadata/FLACHandler.h"
#include "metadata/M4AHandler.h"
#include "metadata/MP3Handler.h"
#include "metadata/OGGHandler.h"
#include "metadata/WMAHandler.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<MultiMediaFile> Handler(const wxString& path)
{
    const wchar_t* name = path.wc_str();
    if (path.EndsWith(".m4a"))
        return std::unique_ptr<MultiMediaFile>(new M4AHandler(name));
    if (path.EndsWith(".mp3"))
        return std::unique_ptr<MultiMediaFile>(new MP3Handler(name));
    if (path.EndsWith(".ogg"))
        return std::unique_ptr<MultiMediaFile>(new OGGHandler(name));
    if (path.EndsWith(".flac"))
        return std::unique_ptr<MultiMediaFile>(new FLACHandler(name));
    return std::unique_ptr<MultiMediaFile>(new WMAHandler(name));
}

std::string Answer(MultiMediaFile& file, void (MultiMediaFile::*get)())
{
    (file.*get)();
    return file.GetValueBuffer().Equals(kNullValue) ? std::string("(absent)") : media::Utf8(file.GetValueBuffer().Data());
}

// What mutagen makes of the file: expression is evaluated with the file opened as song.
std::string Mutagen(const wxString& path, const std::string& opener, const std::string& expression)
{
    return std::string(media::Python("import sys\n" + opener + "\nsong = Open(sys.argv[1])\nprint(" + expression + ")", path)
                           .utf8_str());
}

const char kMp4[] = "from mutagen.mp4 import MP4 as Open";
const char kOgg[] = "from mutagen.oggvorbis import OggVorbis as Open";
const char kFlac[] = "from mutagen.flac import FLAC as Open";
const char kId3[] = "from mutagen.id3 import ID3 as Open";
const char kAsf[] = "from mutagen.asf import ASF as Open";
const char kApe[] = "from mutagen.apev2 import APEv2 as Open";

double Ffprobe(const wxString& path, const char* entry)
{
    return std::atof(test::CaptureShell("ffprobe -v error -select_streams a:0 -show_entries " + wxString(entry) +
                                        " -of default=nw=1:nk=1 " + test::ShellQuote(path))
                         .utf8_str());
}

TEST(OddFiles, TagsReadAsTheIndependentReaderReadsThem)
{
    using Get = void (MultiMediaFile::*)();
    const Get title = &MultiMediaFile::GetTitle, artist = &MultiMediaFile::GetArtist,
              album = &MultiMediaFile::GetAlbum, year = &MultiMediaFile::GetYear,
              comment = &MultiMediaFile::GetComment, genre = &MultiMediaFile::GetGenre;
    const struct
    {
        const char* file;
        Get get;
        const char* opener;
        const char* expression; // mutagen's value, or "(absent)"
    } cases[] = {
        // An atom after moov that claims more than the file holds: the walk stops at moov.
        {"odd_trailing_atom.m4a", title, kMp4, "song['\\xa9nam'][0]"},
        {"odd_trailing_atom.m4a", artist, kMp4, "song['\\xa9ART'][0]"},
        {"odd_trailing_atom.m4a", album, kMp4, "song['\\xa9alb'][0]"},
        {"odd_trailing_atom.m4a", year, kMp4, "song['\\xa9day'][0]"},
        {"odd_trailing_atom.m4a", comment, kMp4, "song['\\xa9cmt'][0]"},
        // A gnre item with a data atom of size 0 is passed over, the others read.
        {"odd_zero_gnre.m4a", genre, kMp4, "song.get('\\xa9gen', ['(absent)'])[0]"},
        {"odd_zero_gnre.m4a", title, kMp4, "song['\\xa9nam'][0]"},
        {"odd_zero_gnre.m4a", comment, kMp4, "song['\\xa9cmt'][0]"},
        // A meta without version and flags holds no tags.
        {"odd_meta_no_version.m4a", title, kMp4, "song.get('\\xa9nam', ['(absent)'])[0]"},
        // A sample-size table that is too short loses only the bit rate.
        {"odd_short_stsz.m4a", title, kMp4, "song['\\xa9nam'][0]"},
        {"odd_short_stsz.m4a", album, kMp4, "song['\\xa9alb'][0]"},
        // A comment page whose checksum does not match.
        {"odd_bad_checksum.ogg", title, kOgg, "song['title'][0]"},
        {"odd_bad_checksum.ogg", artist, kOgg, "song['artist'][0]"},
        // A comment header over several pages.
        {"odd_big_picture.ogg", title, kOgg, "song['title'][0]"},
        {"odd_big_picture.ogg", album, kOgg, "song['album'][0]"},
        // A bare genre number in ID3v2.4.
        {"odd_tcon_number.mp3", genre, kId3, "song['TCON'].genres[0]"},
        // The ID3v1 genre byte.
        {"song_id3v1.mp3", genre, kId3, "song['TCON'].genres[0]"},
    };
    // One run of the reader per file: its values one per line, in the order of the cases.
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& c : cases) {
        if (expected.count(c.file))
            continue;
        std::string expressions;
        for (const auto& same : cases)
            if (std::string(same.file) == c.file)
                expressions += std::string(expressions.empty() ? "" : ", ") + same.expression;
        const std::string values = Mutagen(media::Made(c.file), c.opener, "*(" + expressions + ",), sep='\\n'");
        for (size_t at = 0; at <= values.size();) {
            const size_t end = std::min(values.find('\n', at), values.size());
            expected[c.file].push_back(values.substr(at, end - at));
            at = end + 1;
        }
    }
    std::map<std::string, size_t> next;
    for (const auto& c : cases) {
        const wxString path = media::Made(c.file);
        std::unique_ptr<MultiMediaFile> file = Handler(path);
        ASSERT_TRUE(file->Read(true)) << c.file;
        const std::vector<std::string>& values = expected[c.file];
        const size_t index = next[c.file]++;
        ASSERT_LT(index, values.size()) << c.file;
        EXPECT_EQ(values[index], Answer(*file, c.get)) << c.file << " " << c.expression;
    }
}

TEST(OddFiles, AudioPropertiesAgreeWithFfprobe)
{
    const struct
    {
        const char* file;
        int64_t duration;  // whole seconds
        double bitrateTolerance; // relative to ffprobe's stream bit rate; < 0: no bit rate
    } cases[] = {
        {"odd_trailing_atom.m4a", 3, 0.05},
        {"odd_meta_no_version.m4a", 3, 0.05},
        {"odd_short_stsz.m4a", 3, -1},
        // Sizes that sum to 350 Mbit/s, far above what two channels at 44100 Hz carry.
        {"huge_stsz.m4a", 3, -1},
        {"song_alac.m4a", 3, 0.05}, // an ALAC sample entry
        {"odd_big_picture.ogg", 3, 0.2}, // the nominal rate
        {"song_368.wma", 3, 0.05},
    };
    for (const auto& c : cases) {
        const wxString path = media::Made(c.file);
        std::unique_ptr<MultiMediaFile> file = Handler(path);
        ASSERT_TRUE(file->Read(true)) << c.file;
        EXPECT_EQ(c.duration, file->GetDuration()) << c.file;
        EXPECT_EQ(2, file->GetChannels()) << c.file;
        EXPECT_EQ(44100, file->GetSampleRate()) << c.file;
        if (c.bitrateTolerance < 0) {
            EXPECT_EQ(0, file->GetBitrate()) << c.file;
            continue;
        }
        const double expected = Ffprobe(path, "stream=bit_rate");
        ASSERT_GT(expected, 0.0) << c.file;
        EXPECT_NEAR(expected, file->GetBitrate(), expected * c.bitrateTolerance) << c.file;
    }

    // WMA: the play duration less the preroll, not the send duration.
    const Bytes bytes = test::ReadBytes(media::Made("song_368.wma"));
    ASSERT_GT(bytes.size(), 24u);
    uint64_t headerSize = 0;
    for (int i = 7; i >= 0; --i)
        headerSize = headerSize << 8 | bytes[16 + i];
    ASSERT_LE(headerSize, bytes.size());
    AsfHeader header;
    std::vector<TagField> fields;
    ASSERT_TRUE(header.Parse(bytes.data(), headerSize, fields));
    EXPECT_NEAR(Ffprobe(media::Made("song_368.wma"), "format=duration"), double(header.GetDuration()) / 1e7, 0.1);
}

TEST(OddFiles, SavesKeepEveryValue)
{
    const struct
    {
        const char* file;
        std::function<void(MultiMediaFile&)> change;
        const char* opener;
        const char* expression; // what mutagen reads after the save
        const char* expected;
    } cases[] = {
        // A track number goes into trkn too, with its total, also where there was none.
        {"song_plain.m4a", [](MultiMediaFile& f) { f.SetTrackNumber(7); }, kMp4, "song['trkn']", "[(7, 0)]"},
        // A file that keeps its number in trkn alone gains no text item.
        {"song_tagged.m4a", [](MultiMediaFile& f) { f.SetTrackNumber(9); }, kMp4,
         "song['trkn'], '\\xa9trk' in song", "[(9, 12)] False"},
        {"atomic.m4a", [](MultiMediaFile& f) { f.SetTitle(L"T"), f.SetTrackNumber(7); }, kMp4,
         "song['trkn'], '\\xa9trk' in song", "[(7, 12)] False"},
        // The total after the number stays, in every format that keeps it there.
        {"song_id3v23.mp3", [](MultiMediaFile& f) { f.SetTrackNumber(5); }, kId3, "song['TRCK']", "5/12"},
        {"mid3v2.mp3", [](MultiMediaFile& f) { f.SetTitle(L"T"), f.SetTrackNumber(7); }, kId3,
         "song['TRCK'], song.version[1]", "07/12 4"},
        {"id3v2tool.mp3", [](MultiMediaFile& f) { f.SetTrackNumber(6); }, kId3, "song['TRCK']", "6/9"},
        {"track_total.ogg", [](MultiMediaFile& f) { f.SetTrackNumber(4); }, kOgg, "song['tracknumber']", "['4/8']"},
        {"track_total.flac", [](MultiMediaFile& f) { f.SetTrackNumber(4); }, kFlac, "song['tracknumber']",
         "['4/8']"},
        {"track_total.wma", [](MultiMediaFile& f) { f.SetTrackNumber(4); }, kAsf, "song['WM/TrackNumber'][0]",
         "4/12"},
        // A total of its own stays as it is.
        {"song_tagged.ogg", [](MultiMediaFile& f) { f.SetTrackNumber(4); }, kOgg,
         "song['tracknumber'], song['tracktotal']", "['4'] ['12']"},
        // The ID3v1 genre and track bytes move into the ID3v2 tag with the other values.
        {"song_id3v1.mp3", [](MultiMediaFile& f) { f.SetTitle(L"New Title"); }, kId3,
         "song['TIT2'], song['TCON'].genres, song['TRCK'], song['TPE1'], song.version[1]",
         "New Title ['Jazz'] 3 Test Artist 3"},
        // An APEv2 tag before the ID3v1 tag stays findable.
        {"odd_ape.mp3", [](MultiMediaFile& f) { f.SetTitle(L"New Title"); }, kApe,
         "sorted((k, str(v)) for k, v in song.items())", "[('Catalog', 'APE-42'), ('Conductor', 'Ape Conductor')]"},
        // The Ogg comment header over several pages is written back over several pages.
        {"odd_big_picture.ogg", [](MultiMediaFile& f) { f.SetTitle(L"New Title"); }, kOgg,
         "song['title'], len(song['METADATA_BLOCK_PICTURE'][0]), song['album']", "['New Title'] 282804 ['Fixture Album']"},
        // The album artist differs from the artist: it stays.
        {"song_tagged.wma", [](MultiMediaFile& f) { f.SetArtist(L"New Artist"); }, kAsf,
         "song['WM/AlbumArtist'][0], song['Author'][0]", "Various Fixtures New Artist"},
        // Without an album artist the artist takes its place.
        {"song_plain.wma", [](MultiMediaFile& f) { f.SetArtist(L"New Artist"); }, kAsf,
         "song['WM/AlbumArtist'][0], song['WM/Author'][0]", "New Artist New Artist"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const wxString path = media::CopyTo(dir, c.file);
        std::unique_ptr<MultiMediaFile> file = Handler(path);
        ASSERT_TRUE(file->Read(true)) << c.file;
        c.change(*file);
        ASSERT_TRUE(file->Save(nullptr)) << c.file;
        EXPECT_EQ(c.expected, Mutagen(path, c.opener, "*(" + std::string(c.expression) + ",)")) << c.file;
    }
}

TEST(OddFiles, MoreAboutTheSaves)
{
    test::TempDir dir;
    // The ID3v1 tag after the APEv2 tag holds the new title.
    const wxString ape = media::CopyTo(dir, "odd_ape.mp3");
    {
        AudioMetaData song(ape.wc_str());
        ASSERT_TRUE(song.Read(true));
        song.SetTitle(L"New Title");
        song.SetTrackNumber(5);
        ASSERT_TRUE(song.Save(nullptr));
    }
    const Bytes bytes = test::ReadBytes(ape);
    const std::string id3v1(bytes.end() - 128, bytes.end());
    EXPECT_EQ(std::string("TAGNew Title\0", 13), id3v1.substr(0, 13));
    EXPECT_EQ(5, id3v1[126]);
    EXPECT_EQ(std::string("APETAGEX"), std::string(bytes.end() - 160, bytes.end() - 152));
    EXPECT_EQ("5", test::CaptureShell("id3v2 -l " + test::ShellQuote(ape) + " | sed -n 's/^TRCK.*: //p' | head -1"));

    // The new Ogg pages pass the format checker; vorbiscomment, which checks every checksum, reads the title.
    const wxString ogg = media::CopyTo(dir, "odd_big_picture.ogg");
    {
        AudioMetaData song(ogg.wc_str());
        ASSERT_TRUE(song.Read(true));
        song.SetTitle(L"New Title");
        ASSERT_TRUE(song.Save(nullptr));
    }
    EXPECT_EQ("TITLE=New Title", test::CaptureShell("vorbiscomment -l " + test::ShellQuote(ogg) + " | grep -i '^title='"));
    EXPECT_EQ("rc=0", test::CaptureShell("ogginfo " + test::ShellQuote(ogg) + " > /dev/null 2>&1; echo rc=$?"));

    // A file that reads but would be written from damage is refused, untouched.
    const wxString meta = media::CopyTo(dir, "odd_meta_no_version.m4a");
    const Bytes before = test::ReadBytes(meta);
    AudioMetaData song(meta.wc_str());
    ASSERT_TRUE(song.Read(true));
    song.SetTitle(L"Never written");
    EXPECT_FALSE(song.Save(nullptr));
    EXPECT_EQ(before, test::ReadBytes(meta));
}

} // namespace
