/*
 * Drives AudioMetaData over real media files and compares its answers with what independent tools
 * see: mutagen for tags and pictures, ffmpeg for the decoded audio, strace for file opens. A table
 * pairs the text getters and setters with a key of the Python script, so the same loop can check
 * an item through the object and through mutagen. Tests that write copy a fixture into a temporary
 * directory, call Read, the setters and Save in that order, then read the copy again with a new
 * object. One test body is only the child half of the last test, which starts this same executable
 * again with the song's path in the environment.
 */
#include "metadata/AudioMetaData.h"
#include "metadata/TagField.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/utils.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::map<std::string, std::string>;

// What mutagen reads of a file, format by format: the eight texts, the track
// number and the md5 of the first picture, one "key=value" line each; absent
// items are left out.
const char kMutagenScript[] = R"(
import sys, base64, hashlib, struct
import mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
kind = type(f).__name__
t = f.tags or {}
out = {}
def put(key, value):
    if value is not None and str(value) != '':
        out[key] = str(value)
def first(name):
    values = t.get(name) if name in t else None
    return values[0] if values else None
picture = None
if kind == 'MP3':
    for key, frame in (('title', 'TIT2'), ('artist', 'TPE1'), ('album', 'TALB'), ('albumartist', 'TPE2'),
                       ('composer', 'TCOM'), ('genre', 'TCON'), ('year', 'TDRC'), ('track', 'TRCK')):
        put(key, t[frame].text[0] if frame in t else None)
    comments = [c for c in t.getall('COMM') if not c.desc.startswith('iTun')]
    put('comment', comments[0].text[0] if comments else None)
    pictures = t.getall('APIC')
    picture = pictures[0].data if pictures else None
elif kind == 'ASF':
    # The Content Description strings, or their extended twins when the file has no such object.
    for key, names in (('title', ('Title', 'WM/Title')), ('artist', ('Author', 'WM/Author')),
                       ('album', ('WM/AlbumTitle',)), ('albumartist', ('WM/AlbumArtist',)),
                       ('composer', ('WM/Composer',)), ('genre', ('WM/Genre',)), ('year', ('WM/Year',)),
                       ('comment', ('Description', 'WM/Description')), ('track', ('WM/TrackNumber',))):
        put(key, next((first(n) for n in names if first(n) not in (None, '')), None))
    value = first('WM/Picture')
    if value is not None:
        data = value.value
        at = 5
        for _ in range(2):
            while data[at:at + 2] != b'\0\0':
                at += 2
            at += 2
        picture = data[at:]
elif kind == 'MP4':
    for key, name in (('title', '\xa9nam'), ('artist', '\xa9ART'), ('album', '\xa9alb'), ('albumartist', 'aART'),
                      ('composer', '\xa9wrt'), ('genre', '\xa9gen'), ('year', '\xa9day'), ('comment', '\xa9cmt')):
        put(key, first(name))
    # A file without a track pair gets the text item.
    track = first('trkn')
    put('track', track[0] if track else first('\xa9trk'))
    cover = first('covr')
    picture = bytes(cover) if cover is not None else None
else:
    for key, name in (('title', 'title'), ('artist', 'artist'), ('album', 'album'), ('albumartist', 'albumartist'),
                      ('composer', 'composer'), ('genre', 'genre'), ('year', 'date'), ('comment', 'comment'),
                      ('track', 'tracknumber')):
        put(key, first(name))
    if kind == 'FLAC':
        picture = f.pictures[0].data if f.pictures else None
    elif first('coverart'):
        picture = base64.b64decode(first('coverart'))
    elif first('metadata_block_picture'):
        picture = Picture(base64.b64decode(first('metadata_block_picture'))).data
put('picture', hashlib.md5(picture).hexdigest() if picture else None)
for key in sorted(out):
    print(key + '=' + out[key])
)";

// Turns the script's output into a map by cutting each line at its first equals sign, so
// "title=a=b" gives the key title and the value "a=b".
Values Mutagen(const wxString& path)
{
    Values values;
    // The 0 switches off wxSplit's escape character, which is otherwise the backslash; a backslash
    // in a tag value must come through as it is.
    for (const wxString& line : wxSplit(media::Python(kMutagenScript, path), '\n', 0)) {
        const int equals = line.Find('=');
        // Find gives -1 when there is no equals sign, so this skips such lines, for example the
        // further lines of a comment with line breaks, and lines whose key is empty.
        if (equals > 0)
            values[std::string(line.Left(equals).utf8_str())] = std::string(line.Mid(equals + 1).utf8_str());
    }
    return values;
}

// Cut to the 32 hex digits, dropping the file name md5sum prints after them, which makes it
// comparable with the hexdigest the script prints under "picture".
std::string Md5(const wxString& path)
{
    return std::string(test::CaptureShell("md5sum " + test::ShellQuote(path) + " | cut -c1-32").utf8_str());
}

// The md5 of the decoded audio.
std::string AudioMd5(const wxString& path)
{
    // Mapping 0:a takes the audio streams alone, because ffmpeg shows an embedded cover as a video
    // stream and a new cover would change the digest. The result has the form "MD5=" and digits.
    return std::string(
        test::CaptureShell("ffmpeg -v error -nostdin -i " + test::ShellQuote(path) + " -map 0:a -f md5 -").utf8_str());
}

// A null pointer becomes a readable word, since building a std::string from null is undefined; a
// failed comparison then prints "(null)" instead of crashing the test program.
std::string Text(const wchar_t* text)
{
    return text ? media::Utf8(text) : std::string("(null)");
}

using Getter = const wchar_t* (AudioMetaData::*)();
using Setter = void (AudioMetaData::*)(const wchar_t*);

// The eight texts, in the order they are set: the artist before the album
// artist, since a WMA artist also stands in for the album artist.
const struct Item
{
    // Must match the key the Python script prints for this item, as the tests look up mutagen's
    // value by it.
    const char* key;
    Getter get;
    Setter set;
    // The values all differ, so a setter that wrote into another item's field would show. The
    // title has accented letters and a dash beyond Latin-1, which a one-byte encoding would lose.
    const wchar_t* value;
} kItems[] = {
    {"title", &AudioMetaData::GetTitle, &AudioMetaData::SetTitle, L"\u00C7a va \u2014 \u00DCn\u00EFcode"},
    {"artist", &AudioMetaData::GetArtist, &AudioMetaData::SetArtist, L"Facade Artist"},
    {"albumartist", &AudioMetaData::GetAlbumArtist, &AudioMetaData::SetAlbumArtist, L"Facade Band"},
    {"album", &AudioMetaData::GetAlbum, &AudioMetaData::SetAlbum, L"Facade Album"},
    {"composer", &AudioMetaData::GetComposer, &AudioMetaData::SetComposer, L"Facade Composer"},
    {"genre", &AudioMetaData::GetGenre, &AudioMetaData::SetGenre, L"Bossa Nova"},
    {"year", &AudioMetaData::GetYear, &AudioMetaData::SetYear, L"2011"},
    {"comment", &AudioMetaData::GetComment, &AudioMetaData::SetComment, L"Set through the facade"},
};

// Before Read the object must be inert: setters are ignored, getters give null or 0, and Save
// returns false without touching the file.
TEST(AudioMetaData, NothingBeforeARead)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_id3v23.mp3");
    // Snapshot for the comparison after Save, which shows that a refused save leaves the bytes
    // alone.
    const Bytes before = test::ReadBytes(path);
    AudioMetaData file(path.wc_str());
    for (const Item& item : kItems) {
        (file.*item.set)(L"Too early");
        EXPECT_EQ(nullptr, (file.*item.get)()) << item.key;
    }
    file.SetTrackNumber(9);
    EXPECT_FALSE(file.SetAlbumArtFromFile(media::Made("photo_small.jpg").wc_str()));
    EXPECT_EQ(0, file.GetTrackNumber());
    EXPECT_EQ(0, file.GetBitrate());
    EXPECT_EQ(0, file.GetDuration());
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_EQ(nullptr, file.GetAlbumArt());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(before, test::ReadBytes(path));

    // The early setters changed nothing.
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ("Sine Song", Text(file.GetTitle()));
    EXPECT_EQ(3, file.GetTrackNumber());
    EXPECT_EQ(128000, file.GetBitrate());
    // Whole seconds, while the bit rate above is in bits per second: 128000 is 128 kbit/s.
    EXPECT_EQ(3, file.GetDuration());
    EXPECT_TRUE(file.HasAlbumArt());

    // A second read starts afresh.
    file.SetTitle(L"Unsaved");
    ASSERT_TRUE(file.Read(false));
    // The title set a moment ago is gone because Read replaces pending edits by what the file
    // holds.
    EXPECT_EQ("Sine Song", Text(file.GetTitle()));
}

TEST(AudioMetaData, FilesThatDoNotRead)
{
    test::TempDir dir;
    const wxString text = dir.File("x.mp3");
    ASSERT_TRUE(test::WriteBytes(text, Bytes(3000, 'x')));
    const wxString broken = dir.File("broken.m4a");
    // Twelve bytes of a box whose size field says 0x20, that is 32, so the box runs past the end
    // of the file.
    ASSERT_TRUE(test::WriteBytes(broken, {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '}));
    for (const wxString& path : {text, broken, dir.File("missing.flac")}) {
        AudioMetaData file(path.wc_str());
        EXPECT_FALSE(file.Read(true)) << path;
        EXPECT_EQ(nullptr, file.GetAlbum()) << path;
        // A setter after a failed Read must have no effect either, so the getter still gives null
        // and there is nothing for Save to write.
        file.SetAlbum(L"Nothing");
        EXPECT_EQ(nullptr, file.GetAlbum()) << path;
        EXPECT_EQ(0, file.GetTrackNumber()) << path;
        EXPECT_FALSE(file.Save()) << path;
    }
    EXPECT_EQ(Bytes(3000, 'x'), test::ReadBytes(text));
}

// A playlist entry may name a FIFO, as a song or as its cover: neither is
// read, nor waited for.
TEST(AudioMetaData, AFifoIsNeitherReadNorWaitedFor)
{
    test::TempDir dir;
    const wxString fifo = dir.File("song.mp3");
    // Starts as true so that the check below passes only if the callback ran and Read returned
    // false.
    bool read = true;
    EXPECT_TRUE(test::ReturnsOnAFifo(fifo, [&] { read = AudioMetaData(fifo.wc_str()).Read(true); }));
    EXPECT_FALSE(read);

    const wxString path = media::CopyTo(dir, "song_id3v23.mp3");
    const wxString cover = dir.File("cover.jpg");
    AudioMetaData song(path.wc_str());
    // The song has to be read first: without a read SetAlbumArtFromFile returns false for any
    // cover, and the check on the FIFO would prove nothing.
    ASSERT_TRUE(song.Read(false));
    EXPECT_TRUE(test::ReturnsOnAFifo(cover, [&] { read = song.SetAlbumArtFromFile(cover.wc_str()); }));
    EXPECT_FALSE(read);
}

// A file whose tags were found but whose Read returned false must count as not read, so that Save
// cannot rewrite it from half the information.
TEST(AudioMetaData, NoSaveAfterAReadThatFailedHalfWay)
{
    // The fixture's two header pages whole, its audio pages gone: the comments
    // read, the audio properties do not.
    Bytes bytes = test::ReadBytes(media::Made("song_tagged.ogg"));
    const std::string page = "OggS";
    // The first page starts at offset 0. Each turn searches from one byte further on, so the first
    // finds page two and the second finds page three, where the audio begins.
    auto audio = bytes.begin();
    for (int headerPages = 0; headerPages < 2; ++headerPages)
        audio = std::search(audio + 1, bytes.end(), page.begin(), page.end());
    // Without a third page the erase below would remove nothing, and the file would not be the
    // damaged one the test needs.
    ASSERT_NE(bytes.end(), audio);
    bytes.erase(audio, bytes.end());
    test::TempDir dir;
    const wxString path = dir.File("headers.ogg");
    ASSERT_TRUE(test::WriteBytes(path, bytes));

    AudioMetaData file(path.wc_str());
    EXPECT_FALSE(file.Read(true));
    file.SetTitle(L"Never written");
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(bytes, test::ReadBytes(path));
}

TEST(AudioMetaData, WavHasPropertiesAndNoTags)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song.wav");
    const Bytes before = test::ReadBytes(path);
    AudioMetaData file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ(3, file.GetDuration());
    // Equal to 44100 samples times 2 channels times 16 bits, the rate of uncompressed audio.
    EXPECT_EQ(1411200, file.GetBitrate());
    for (const Item& item : kItems) {
        (file.*item.set)(item.value);
        // Here Read succeeded, yet the setters still change nothing, and Save below returns false
        // because this format has no tags to write.
        EXPECT_EQ(nullptr, (file.*item.get)()) << item.key;
    }
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(before, test::ReadBytes(path));
}

// Every tag format: set everything, save, and read it back through the
// facade and through mutagen; the audio itself stays as it was.
TEST(AudioMetaData, WriteAndReadBackEveryFormat)
{
    const wxString cover = media::Made("photo_small.jpg");
    const Bytes coverBytes = test::ReadBytes(cover);
    for (const char* name : {"song_cbr128.mp3", "song_id3v23.mp3", "song_id3v1.mp3", "song_plain.wma",
                             "song_tagged.wma", "song_plain.m4a", "song_tagged.m4a", "song_plain.ogg",
                             "song_tagged.ogg", "song_plain.flac", "song_tagged.flac"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const wxString path = media::CopyTo(dir, name);
        const std::string audio = AudioMd5(path);
        // Guards the later comparisons: if ffmpeg failed both times, two empty outputs would be
        // equal and pass for unchanged audio.
        ASSERT_EQ(0u, audio.find("MD5=")) << audio;
        // Marks the fixtures expected to start without tags; song_cbr128.mp3 is one of them
        // although its name lacks the word plain.
        const bool plain = wxString(name).Contains("plain") || wxString(name).Contains("cbr");
        // Vorbis comments carry no album artist for this program: it reads as
        // absent and the file keeps what it had.
        const bool vorbis = wxString(name).EndsWith(".ogg") || wxString(name).EndsWith(".flac");
        // Taken before the save, because the album artist of a Vorbis file is compared with what
        // the file held at the start.
        const Values source = Mutagen(path);
        {
            // The inner scope ends this object before the file is examined, so the checks further
            // down see what is on disk and not values kept in memory.
            AudioMetaData file(path.wc_str());
            ASSERT_TRUE(file.Read(true));
            if (plain) {
                for (const Item& item : kItems)
                    EXPECT_EQ(nullptr, (file.*item.get)()) << item.key;
                EXPECT_EQ(0, file.GetTrackNumber());
                EXPECT_FALSE(file.HasAlbumArt());
            }
            for (const Item& item : kItems)
                (file.*item.set)(item.value);
            file.SetTrackNumber(7);
            ASSERT_TRUE(file.SetAlbumArtFromFile(cover.wc_str()));
            ASSERT_TRUE(file.Save());
        }
        wxArrayString files;
        EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &files)); // no temporary file left

        AudioMetaData file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        const Values read = Mutagen(path);
        // Gives a missing key a visible word. For a Vorbis file without an album artist both sides
        // become "(absent)" and compare equal.
        auto value = [](const Values& values, const char* key) {
            const auto found = values.find(key);
            return found == values.end() ? std::string("(absent)") : found->second;
        };
        for (const Item& item : kItems) {
            // The member pointer identifies the item. Its setter was called above like the others,
            // so a null getter and an unchanged file show that the call was ignored.
            if (vorbis && item.get == &AudioMetaData::GetAlbumArtist) {
                EXPECT_EQ(nullptr, (file.*item.get)());
                EXPECT_EQ(value(source, item.key), value(read, item.key));
                continue;
            }
            EXPECT_EQ(media::Utf8(item.value), Text((file.*item.get)())) << item.key;
            EXPECT_EQ(media::Utf8(item.value), value(read, item.key)) << item.key;
        }
        EXPECT_EQ(7, file.GetTrackNumber());
        // Drops a track total if there is one: "7/12" gives "7". Without a slash find returns npos
        // and substr keeps the whole text.
        EXPECT_EQ("7", value(read, "track").substr(0, value(read, "track").find('/')));
        ASSERT_TRUE(file.HasAlbumArt());
        const AlbumArt* art = file.GetAlbumArt();
        ASSERT_NE(nullptr, art);
        // Compares the picture byte for byte with the source image, so the cover must be stored
        // without being encoded again.
        EXPECT_EQ(coverBytes, Bytes(art->data.Data(), art->data.Data() + art->ByteSize()));
        EXPECT_EQ(Md5(cover), value(read, "picture"));
        EXPECT_EQ(audio, AudioMd5(path));
        // Loose bounds that hold for all the formats in the list; exact figures are checked for
        // single files in other tests.
        EXPECT_GT(file.GetDuration(), 1);
        EXPECT_GT(file.GetBitrate(), 0);

        // An emptied item reads as absent.
        file.SetComposer(L"");
        ASSERT_TRUE(file.Save());
        AudioMetaData again(path.wc_str());
        ASSERT_TRUE(again.Read(false));
        EXPECT_EQ(nullptr, again.GetComposer());
        // Emptying one item must leave its neighbours in the tag as they were.
        EXPECT_EQ("Facade Album", Text(again.GetAlbum()));
        EXPECT_EQ(0u, Mutagen(path).count("composer"));
        EXPECT_EQ(audio, AudioMd5(path));
    }
}

TEST(AudioMetaData, ProtectionByFormat)
{
    test::TempDir dir;
    for (const char* name : {"song_id3v23.mp3", "song.wav", "song_tagged.ogg", "song_tagged.flac", "song_tagged.m4a",
                             "song_tagged.wma"})
        EXPECT_FALSE(AudioMetaData::IsProtected(media::Made(name).wc_str())) << name;
    // A file that cannot be opened counts as not protected; the caller gets false and no separate
    // error.
    EXPECT_FALSE(AudioMetaData::IsProtected(dir.File("missing.wma").wc_str()));

    // An encrypted sample entry, and an ASF stream marked as encrypted.
    Bytes m4a = test::ReadBytes(media::Made("song_plain.m4a"));
    const std::string bytes(m4a.begin(), m4a.end());
    // The string is a byte copy of the file, so an offset found in it is valid in the vector too.
    const size_t entry = bytes.find("mp4a");
    ASSERT_NE(std::string::npos, entry);
    // Both codes have four letters, so overwriting in place leaves the box sizes and offsets of
    // the file valid.
    std::copy_n("drms", 4, m4a.begin() + entry);
    const wxString drm = dir.File("drm.m4a");
    ASSERT_TRUE(test::WriteBytes(drm, m4a));
    EXPECT_TRUE(AudioMetaData::IsProtected(drm.wc_str()));

    Bytes wma = test::ReadBytes(media::Made("song_plain.wma"));
    const uint8_t streamProperties[] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    const auto stream = std::search(wma.begin(), wma.end(), std::begin(streamProperties), std::end(streamProperties));
    ASSERT_NE(wma.end(), stream);
    // In an ASF stream properties object the flags follow 72 bytes: 16 identifier, 8 size, 16 and
    // 16 for two type identifiers, 8 time offset, 4 and 4 lengths. They are a little-endian 16-bit
    // number, so its top bit is 0x80 of byte 73.
    stream[73] |= 0x80; // the encrypted-content flag
    const wxString locked = dir.File("locked.wma");
    ASSERT_TRUE(test::WriteBytes(locked, wma));
    EXPECT_TRUE(AudioMetaData::IsProtected(locked.wc_str()));
}

// A song read, as the library's import makes it: every getter, the picture
// and the audio properties. Run by SongReadOpensItsFileOnce in a child
// process under strace; skipped in a normal run.
TEST(AudioMetaData, ReadOfTheFileNamedByTheEnvironment)
{
    wxString path;
    // The variable is set by the parent's command line alone, so a normal run of the whole suite
    // skips here.
    if (!wxGetEnv("ZM_SONG_READ", &path))
        GTEST_SKIP() << "run by SongReadOpensItsFileOnce";
    AudioMetaData song(path.wc_str());
    ASSERT_TRUE(song.Read(true));
    // The results are thrown away: the calls matter because a getter that opened the file again
    // would add a line to the parent's trace.
    for (auto get : {&AudioMetaData::GetAlbumArtist, &AudioMetaData::GetAlbum, &AudioMetaData::GetTitle,
                     &AudioMetaData::GetArtist, &AudioMetaData::GetComposer, &AudioMetaData::GetGenre,
                     &AudioMetaData::GetYear, &AudioMetaData::GetComment})
        (song.*get)();
    song.GetTrackNumber();
    song.GetBitrate();
    song.GetDuration();
    if (song.HasAlbumArt()) {
        EXPECT_NE(nullptr, song.GetAlbumArt());
    }
}

TEST(AudioMetaData, SongReadOpensItsFileOnce)
{
    // Detection, tags, picture and audio properties share one open of the file.
    test::TempDir dir;
    // Names this test executable by process id. The link /proc/self would not do, since it is
    // resolved in the shell's child processes and would point to another program.
    const wxString self = wxString::Format("/proc/%d/exe", int(getpid()));
    for (const char* name : {"song_id3v23.mp3", "song_vbr.mp3", "song_id3v1.mp3", "song_tagged.flac",
                             "song_tagged.ogg", "song_tagged.m4a", "song_plain.m4a", "song_cover.wma", "song.wav"}) {
        const wxString path = media::Made(name);
        const wxString trace = dir.File("trace.txt");
        // A leak checker cannot run under strace: a sanitizer build's child goes without it.
        const int status = test::RunShell("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ZM_SONG_READ=" +
                                          test::ShellQuote(path) + " strace -f -e trace=openat -o " +
                                          test::ShellQuote(trace) + " " + self +
                                          " --gtest_filter=AudioMetaData.ReadOfTheFileNamedByTheEnvironment > /dev/null");
        // strace exits with the status of the program it ran, so this also fails when an assertion
        // in the child does.
        EXPECT_EQ(0, status) << name;
        // Counts the trace lines naming the song. With -F the dots in the path are plain
        // characters, and since openat alone is traced, a line with the path is an attempt to open
        // it.
        EXPECT_EQ("1", test::CaptureShell("grep -cF " + test::ShellQuote(path) + " " + test::ShellQuote(trace))) << name;
    }
}

} // namespace
