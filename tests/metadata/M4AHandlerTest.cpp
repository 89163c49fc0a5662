/*
 * Checks how M4AHandler reads, edits and saves M4A files by setting its answers against
 * independent tools: mutagen for tag values, ffmpeg and ffprobe for audio and duration, and a
 * small Python atom walk for the file layout. The helpers run a script or command, turn its
 * printed lines into a map or a Layout, and the tests compare these with the handler. Save tests
 * take the layout and a digest of the decoded audio before the handler writes, then take them
 * again afterwards, so the first measurements must come before Save. Cases that the tools do not
 * write are assembled byte by byte or made by patching a good file. Files that a test saves or
 * damages lie in a temporary directory, while plain read tests use the made files directly.
 */
#include "metadata/M4AHandler.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::map<std::string, std::string>;

// key=value lines into a map.
Values ParseLines(const wxString& text)
{
    Values values;
    // The 0 turns off wxSplit's escape character, which is a backslash by default, so backslashes
    // in tag values survive the split.
    for (const wxString& line : wxSplit(text, '\n', 0)) {
        const int equals = line.Find('=');
        // Find gives -1 when there is no '=', so such lines are dropped, as are lines with an
        // empty key. Only the first '=' splits: "title=a=b" becomes title with the value "a=b".
        if (equals > 0)
            values[std::string(line.Left(equals).utf8_str())] = std::string(line.Mid(equals + 1).utf8_str());
    }
    return values;
}

// What mutagen reads of an M4A file.
Values MutagenTags(const wxString& path)
{
    // The raw string hands \xa9 to Python unchanged, where it becomes the character U+00A9 that
    // begins mutagen's keys. Items that are missing print nothing and so have no entry in the map.
    // The number pair in trkn is split into track and total, and a cover is reported only by its
    // length in bytes.
    static const char script[] = R"(
import sys
from mutagen.mp4 import MP4
f = MP4(sys.argv[1])
t = f.tags or {}
for key, name in (('\xa9nam', 'title'), ('\xa9ART', 'artist'), ('\xa9alb', 'album'), ('\xa9day', 'year'),
                  ('\xa9gen', 'genre'), ('\xa9cmt', 'comment'), ('\xa9wrt', 'composer'), ('aART', 'albumartist')):
    if key in t:
        print('%s=%s' % (name, t[key][0]))
if 'trkn' in t:
    print('track=%d' % t['trkn'][0][0])
    print('total=%d' % t['trkn'][0][1])
if 'covr' in t:
    print('cover=%d' % len(t['covr'][0]))
)";
    return ParseLines(media::Python(script, path));
}

// The atom layout as an independent walk sees it: the moov, every chunk offset
// of every track, a digest of the media data and the atom paths present.
struct Layout
{
    // A moovOffset or moovSize of -1 means that the walk found no moov, and a covrSize of 0 means
    // no cover item. The sizes include the atom's own header.
    long moovOffset = -1, moovSize = -1, covrSize = 0;
    std::vector<unsigned long long> offsets;
    std::string mdat;
    std::string paths;
};

// Walks the atoms in Python rather than with the handler's code, so a mistake in the handler's own
// parsing cannot hide itself. The script prints prefixed lines, which the loop below sorts into
// the fields.
Layout AtomLayout(const wxString& path)
{
    // The containers table gives the bytes to skip before the children: 8 for a plain header, 12
    // for meta, which has four bytes of version and flags as well. A size of 1 means that a 64-bit
    // size follows the type, and 0 means that the atom runs to the end. In a chunk table the count
    // lies at byte 12 and the entries start at byte 16, 4 bytes wide in stco and 8 in co64.
    static const char script[] = R"(
import hashlib, struct, sys
data = open(sys.argv[1], 'rb').read()
containers = {b'moov': 8, b'trak': 8, b'mdia': 8, b'minf': 8, b'stbl': 8, b'udta': 8, b'meta': 12, b'ilst': 8}
paths = []
def walk(start, end, path):
    while start + 8 <= end:
        size, kind = struct.unpack_from('>I4s', data, start)
        if size == 1:
            size = struct.unpack_from('>Q', data, start + 8)[0]
        elif size == 0:
            size = end - start
        here = path + '/' + kind.decode('latin-1')
        paths.append(here)
        if kind == b'moov':
            print('moov=%d %d' % (start, size))
        elif kind == b'mdat':
            print('mdat=%s' % hashlib.md5(data[start:start + size]).hexdigest())
        elif here.endswith('/ilst/covr'):
            print('covr=%d' % size)
        elif kind in (b'stco', b'co64'):
            count = struct.unpack_from('>I', data, start + 12)[0]
            width = 4 if kind == b'stco' else 8
            for i in range(count):
                print('offset=%d' % struct.unpack_from('>I' if width == 4 else '>Q', data, start + 16 + width * i)[0])
        if kind in containers:
            walk(start + containers[kind], start + size, here)
        start += size
walk(0, len(data), '')
print('paths=' + ' '.join(paths))
)";
    Layout layout;
    for (const wxString& line : wxSplit(media::Python(script, path), '\n', 0)) {
        const std::string text(line.utf8_str());
        // Searching backwards from position 0 can match only at the start, so rfind serves as a
        // prefix test. The paths get a closing space so that a search for "/co64 " matches a whole
        // path end, even for the last path.
        if (text.rfind("moov=", 0) == 0)
            std::sscanf(text.c_str() + 5, "%ld %ld", &layout.moovOffset, &layout.moovSize);
        else if (text.rfind("offset=", 0) == 0)
            layout.offsets.push_back(std::strtoull(text.c_str() + 7, nullptr, 10));
        else if (text.rfind("mdat=", 0) == 0)
            layout.mdat = text.substr(5);
        else if (text.rfind("covr=", 0) == 0)
            layout.covrSize = std::atol(text.c_str() + 5);
        else if (text.rfind("paths=", 0) == 0)
            layout.paths = text.substr(6) + " ";
    }
    return layout;
}

// Rewrites every stco table of a file as a co64 table, shifting the offsets
// when the moov lies before the media data.
bool ConvertToCo64(const wxString& path)
{
    // Works in two passes because the shift must be known before an entry is written. The first
    // pass adds 4 bytes for each entry, so a table of 100 entries grows the moov by 400 bytes; the
    // second rebuilds the containers from the inside out with new sizes. The shift is 0 when the
    // moov follows the media data, whose position then stays put. "ok" is printed only after the
    // file is written.
    static const char script[] = R"(
import struct, sys
path = sys.argv[1]
data = open(path, 'rb').read()
containers = {b'moov': 8, b'trak': 8, b'mdia': 8, b'minf': 8, b'stbl': 8}
def top():
    start = 0
    while start < len(data):
        size, kind = struct.unpack_from('>I4s', data, start)
        yield kind, start, size
        start += size
moov = next((s, n) for k, s, n in top() if k == b'moov')
mdat = next(s for k, s, n in top() if k == b'mdat')
def growth(start, end):
    total = 0
    while start < end:
        size, kind = struct.unpack_from('>I4s', data, start)
        if kind == b'stco':
            total += 4 * struct.unpack_from('>I', data, start + 12)[0]
        elif kind in containers:
            total += growth(start + containers[kind], start + size)
        start += size
    return total
shift = growth(moov[0] + 8, moov[0] + moov[1]) if moov[0] < mdat else 0
def rebuild(start, end):
    out = b''
    while start < end:
        size, kind = struct.unpack_from('>I4s', data, start)
        if kind == b'stco':
            count = struct.unpack_from('>I', data, start + 12)[0]
            entries = struct.unpack_from('>%dI' % count, data, start + 16)
            body = data[start + 8:start + 16] + struct.pack('>%dQ' % count, *[e + shift for e in entries])
            out += struct.pack('>I', len(body) + 8) + b'co64' + body
        elif kind in containers:
            body = data[start + 8:start + containers[kind]] + rebuild(start + containers[kind], start + size)
            out += struct.pack('>I', len(body) + 8) + kind + body
        else:
            out += data[start:start + size]
        start += size
    return out
body = rebuild(moov[0] + 8, moov[0] + moov[1])
open(path, 'wb').write(data[:moov[0]] + struct.pack('>I', len(body) + 8) + b'moov' + body + data[moov[0] + moov[1]:])
print('ok')
)";
    return media::Python(script, path) == "ok";
}

// Removes the udta atom from a file whose moov follows its media data.
bool StripUserData(const wxString& path)
{
    // Deletes the first udta directly below the moov and lowers the moov's size by the same
    // amount. Chunk offsets are not touched, which holds only while the media data lies before the
    // moov. Without a udta nothing is written or printed, so the result is false.
    static const char script[] = R"(
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
start = 0
while start < len(data):
    size, kind = struct.unpack_from('>I4s', data, start)
    if kind == b'moov':
        child = start + 8
        while child < start + size:
            csize, ckind = struct.unpack_from('>I4s', data, child)
            if ckind == b'udta':
                del data[child:child + csize]
                struct.pack_into('>I', data, start, size - csize)
                open(path, 'wb').write(data)
                print('ok')
                sys.exit()
            child += csize
    start += size
)";
    return media::Python(script, path) == "ok";
}

// Digests the decoded samples, not the file's bytes. The decoder finds its data through the chunk
// offsets, so an equal digest before and after a save shows that they still point at the same
// audio. Mapping only the audio stream keeps a cover picture out of the digest.
std::string PcmDigest(const wxString& path)
{
    return std::string(test::CaptureShell("ffmpeg -v error -nostdin -i " + test::ShellQuote(path) + " -map 0:a -f md5 -").utf8_str());
}

// Sends ffmpeg's error output into the captured text and discards the decoded result, so an empty
// string means that ffmpeg reported no error.
wxString DecodeErrors(const wxString& path)
{
    return test::CaptureShell("ffmpeg -v error -nostdin -i " + test::ShellQuote(path) + " -f null - 2>&1");
}

// The duration is in seconds with a fraction; atof gives 0 when ffprobe prints no number.
double ProbeDuration(const wxString& path)
{
    return std::atof(test::CaptureShell("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                        test::ShellQuote(path)).utf8_str());
}

// The answer of a text getter as UTF-8, or absent.
struct Getter
{
    const char* key;
    // The text getters return nothing; they leave their answer in the buffer that GetValueBuffer
    // gives, so it has to be read before the next getter is called.
    void (MultiMediaFile::*get)();
};
// The keys must be the names that the MutagenTags script prints. A key spelled differently would
// not be found in the map, and the getter would then be expected to answer kNullValue.
const Getter kGetters[] = {
    {"title", &MultiMediaFile::GetTitle},       {"artist", &MultiMediaFile::GetArtist},
    {"album", &MultiMediaFile::GetAlbum},       {"year", &MultiMediaFile::GetYear},
    {"genre", &MultiMediaFile::GetGenre},       {"comment", &MultiMediaFile::GetComment},
    {"composer", &MultiMediaFile::GetComposer}, {"albumartist", &MultiMediaFile::GetAlbumArtist},
};

// Holds the handler to the expected map in both directions: a key in the map must match as UTF-8,
// and a key that is missing must give kNullValue rather than some leftover text.
void ExpectGettersMatch(MultiMediaFile& file, const Values& expected, const wxString& path)
{
    for (const Getter& getter : kGetters) {
        (file.*getter.get)();
        const WideString& value = file.GetValueBuffer();
        const auto found = expected.find(getter.key);
        if (found == expected.end())
            EXPECT_TRUE(value.Equals(kNullValue)) << getter.key << " of " << path << ": " << media::Utf8(value.Data());
        else
            EXPECT_EQ(found->second, media::Utf8(value.Data())) << getter.key << " of " << path;
    }
    const auto track = expected.find("track");
    // A missing track number is expected to read as 0.
    EXPECT_EQ(track == expected.end() ? 0 : std::atoi(track->second.c_str()), file.GetTrackNumber()) << path;
}

TEST(M4ARead, GettersMatchMutagen)
{
    for (const char* name : {"ffmpeg.m4a", "atomic.m4a", "faststart.m4a", "song_tagged.m4a"}) {
        const wxString path = media::Made(name);
        M4AHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true)) << name;
        const Values tags = MutagenTags(path);
        // With an empty map the getters would be expected to answer nothing, so a tool that
        // printed nothing could pass for agreement.
        ASSERT_FALSE(tags.empty()) << name;
        ExpectGettersMatch(file, tags, path);

        // ffprobe gives fractions of a second, so a tolerance of one second allows for a handler
        // duration in whole seconds.
        EXPECT_NEAR(ProbeDuration(path), double(file.GetDuration()), 1.0) << name;
        EXPECT_EQ(2, file.GetChannels()) << name;
        EXPECT_EQ(44100, file.GetSampleRate()) << name;
        EXPECT_EQ(16, file.GetBitsPerSample()) << name;
        EXPECT_GT(file.GetBitrate(), 60000) << name;
        EXPECT_LT(file.GetBitrate(), 140000) << name;
        EXPECT_FALSE(file.IsProtected()) << name;
    }
}

TEST(M4ARead, ValuesOfTheAtomicParsleyFile)
{
    M4AHandler file(media::Made("atomic.m4a").wc_str());
    ASSERT_TRUE(file.Read(true));
    file.GetGenre();
    EXPECT_EQ("Classic Rock", media::Utf8(file.GetValueBuffer().Data())); // a "gnre" code
    EXPECT_EQ(7, file.GetTrackNumber());
    ASSERT_TRUE(file.HasAlbumArt());
    const AlbumArt* art = file.GetAlbumArt();
    ASSERT_NE(nullptr, art);
    // The picture must be byte for byte the JPEG that was embedded, not a picture encoded again.
    EXPECT_EQ(test::ReadBytes(media::Made("cover.jpg")), Bytes(art->data.Data(), art->data.Data() + art->ByteSize()));
    file.GetPublisher();
    EXPECT_TRUE(file.GetValueBuffer().Equals(kNullValue));
}

// ---- hand-built files for the cases the tools do not write ----

Bytes Be32(uint32_t v)
{
    // Writes the highest byte first, the order of atom sizes and numbers: 600 is 0x258 and becomes
    // 00 00 02 58.
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The size field counts its own four bytes and the four of the type, hence the 8. The type must be
// exactly four bytes long, or the size no longer matches what is written.
Bytes MakeAtom(const std::string& type, const Bytes& body)
{
    return Join({Be32(uint32_t(body.size() + 8)), Bytes(type.begin(), type.end()), body});
}

// Wraps the payload in a data atom whose body starts with a type code and a locale. An 8-byte trkn
// payload gives a data atom of 24 bytes and an item of 32. The code is 1, the one for UTF-8 text,
// even for binary, UTF-16 and ISO-8859-1 payloads, so the handler has to tell these apart by the
// item or its bytes.
Bytes Item(const std::string& type, const Bytes& payload)
{
    return MakeAtom(type, MakeAtom("data", Join({Be32(1), Be32(0), payload})));
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// ftyp, a moov of mvhd (600 units per second, 1800 units), a profile and the items, then media data.
Bytes HandBuiltFile(const Bytes& items)
{
    // A zero first byte makes this a version 0 header with 32-bit times. Its time scale then lies
    // at byte 12 and its duration at byte 16, so 1800 units at 600 a second read as 3 seconds.
    Bytes mvhd(100, 0);
    const Bytes scale = Be32(600), duration = Be32(1800);
    std::copy(scale.begin(), scale.end(), mvhd.begin() + 12);
    std::copy(duration.begin(), duration.end(), mvhd.begin() + 16);
    // A profile of 48 bytes claiming 2 features holds one: 6 channels.
    const Bytes prfl = MakeAtom("prfl", Join({Be32(0), Be32(2), Bytes(8, 0), Text("achc"), Be32(6), Bytes(8, 0)}));
    // The four zero bytes before the ilst are the version and flags that set meta apart from a
    // plain container.
    const Bytes meta = MakeAtom("meta", Join({Be32(0), MakeAtom("ilst", items)}));
    // There is no trak in this moov, so a channel count can come only from the profile, and no
    // chunk offsets need to move on a save.
    const Bytes moov = MakeAtom("moov", Join({MakeAtom("mvhd", mvhd), prfl, MakeAtom("udta", meta)}));
    return Join({MakeAtom("ftyp", Text("M4A \0\0\0\0")), moov, MakeAtom("mdat", Bytes(64, 0x55))});
}

TEST(M4ARead, HandBuiltItemsAndHeaders)
{
    test::TempDir dir;
    const wxString path = dir.File("hand.m4a");
    // Some literals are split after \xA9 because the next letter, as in "alb", is also a hex digit
    // and would be read into the escape. In trkn the track is the second 16-bit number and the
    // total the third, so these bytes say 7 of 12.
    const Bytes items = Join({
        Item("titl", Text("Old Title")),
        Item("gnre", {0x00, 0x95}),                                // code 149: no such genre
        Item("\xA9" "ART", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}),  // UTF-16 after a mark
        Item("\xA9" "alb", {0xE9, 0x74, 0xE9}),                    // not UTF-8: ISO-8859-1
        Item("\xA9" "cmt", {0x00, 0x41}),                          // begins with zero: skipped
        Item("trkn", {0, 0, 0, 7, 0, 12, 0, 0}),
    });
    ASSERT_TRUE(test::WriteBytes(path, HandBuiltFile(items)));
    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.GetTitle();
    // With no \xA9nam item in the list, the title has to come from "titl".
    EXPECT_EQ("Old Title", media::Utf8(file.GetValueBuffer().Data()));
    file.GetGenre();
    EXPECT_TRUE(file.GetValueBuffer().Equals(kNullValue));
    file.GetArtist();
    EXPECT_EQ("AB", media::Utf8(file.GetValueBuffer().Data()));
    file.GetAlbum();
    // The bytes E9 74 E9 are é, t, é in ISO-8859-1, and each é takes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", media::Utf8(file.GetValueBuffer().Data()));
    file.GetComment();
    EXPECT_TRUE(file.GetValueBuffer().Equals(kNullValue));
    EXPECT_EQ(7, file.GetTrackNumber());
    EXPECT_EQ(3, file.GetDuration());
    EXPECT_EQ(6, file.GetChannels());

    // With a title item beside "titl" the item wins, and saving any change drops "titl".
    const Bytes both = Join({Item("titl", Text("Old Title")), Item("\xA9nam", Text("New Title")), Item("gnre", {0, 0})});
    ASSERT_TRUE(test::WriteBytes(path, HandBuiltFile(both)));
    M4AHandler second(path.wc_str());
    ASSERT_TRUE(second.Read(true));
    second.GetTitle();
    EXPECT_EQ("New Title", media::Utf8(second.GetValueBuffer().Data()));
    second.GetGenre();
    // Code 0 in "gnre" reads as the name "None", while code 149 above gives no value at all.
    EXPECT_EQ("None", media::Utf8(second.GetValueBuffer().Data()));
    second.SetYear(L"2001");
    ASSERT_TRUE(second.Save(nullptr));
    const Bytes saved = test::ReadBytes(path);
    // Searches the raw bytes of the whole file, not just the item list. The search is
    // case-sensitive, so the "Titl" within "New Title" does not match.
    EXPECT_EQ(std::string::npos, std::string(saved.begin(), saved.end()).find("titl"));
    EXPECT_EQ("New Title", MutagenTags(path)["title"]);
    EXPECT_EQ("2001", MutagenTags(path)["year"]);
}

class M4ASave : public testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so no test sees files that another one
    // left in its directory.
    test::TempDir dir;
};

TEST_F(M4ASave, FaststartFileShiftsEveryChunkOffset)
{
    const wxString path = media::CopyTo(dir, "faststart.m4a");
    const Layout before = AtomLayout(path);
    const std::string pcm = PcmDigest(path);
    // The test needs the moov ahead of the media data, since only then does a change in its size
    // move the audio, and enough chunk entries to show that the tables are adjusted throughout.
    ASSERT_LT(before.moovOffset, 100);
    ASSERT_GT(before.offsets.size(), 100u);

    {
        M4AHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        file.SetTitle(L"A title long enough to grow the movie atom");
        ASSERT_TRUE(file.Save(nullptr));
    }
    const Layout after = AtomLayout(path);
    const long growth = after.moovSize - before.moovSize;
    EXPECT_GT(growth, 0);
    EXPECT_EQ(before.moovOffset, after.moovOffset);
    ASSERT_EQ(before.offsets.size(), after.offsets.size());
    // The media data moves by as much as the moov grows, so each entry must rise by exactly that:
    // with a growth of 40, an entry of 1000 becomes 1040. ASSERT stops at the first mismatch
    // instead of reporting hundreds.
    for (size_t i = 0; i < before.offsets.size(); ++i)
        ASSERT_EQ(before.offsets[i] + growth, after.offsets[i]) << i;
    EXPECT_EQ("", DecodeErrors(path));
    // The digest of the mdat atom shows only that its bytes were copied. The decoded audio also
    // shows that the offsets lead to them.
    EXPECT_EQ(pcm, PcmDigest(path));
    EXPECT_EQ(before.mdat, after.mdat);
    EXPECT_EQ("A title long enough to grow the movie atom", MutagenTags(path)["title"]);
    EXPECT_TRUE(media::NoSaveLeftovers(path));

    // A shorter title shrinks the moov again and the offsets follow.
    {
        M4AHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        file.SetTitle(L"T");
        ASSERT_TRUE(file.Save(nullptr));
    }
    const Layout shrunk = AtomLayout(path);
    // Measured from the original file, so it may be negative. Adding it to an unsigned offset
    // still works because the sum wraps around: 1000 plus -24 gives 976.
    const long change = shrunk.moovSize - before.moovSize;
    for (size_t i = 0; i < before.offsets.size(); ++i)
        ASSERT_EQ(before.offsets[i] + change, shrunk.offsets[i]) << i;
    EXPECT_EQ(pcm, PcmDigest(path));
}

TEST_F(M4ASave, MoovLastFileKeepsItsOffsets)
{
    const wxString path = media::CopyTo(dir, "ffmpeg.m4a");
    const Layout before = AtomLayout(path);
    const std::string pcm = PcmDigest(path);
    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"A title long enough to grow the movie atom");
    file.SetAlbum(L"");
    ASSERT_TRUE(file.Save(nullptr));

    const Layout after = AtomLayout(path);
    // The media data lies before the moov here, so a moov of another size moves no audio, and
    // adjusting the offsets would break them.
    EXPECT_EQ(before.offsets, after.offsets);
    EXPECT_EQ(before.moovOffset, after.moovOffset);
    EXPECT_EQ(before.mdat, after.mdat);
    EXPECT_EQ("", DecodeErrors(path));
    EXPECT_EQ(pcm, PcmDigest(path));
    Values tags = MutagenTags(path);
    EXPECT_EQ("A title long enough to grow the movie atom", tags["title"]);
    // count comes before any use of tags["album"], because operator[] would itself insert the
    // missing key.
    EXPECT_EQ(0u, tags.count("album")); // an empty text removes the item
    EXPECT_EQ("Sine Artist", tags["artist"]);

    // The same object saves again from the new file.
    file.SetAlbum(L"Second \u00E9dition \U0001F600");
    // After the first save the moov has another size than the one read at the start, so the
    // handler must have taken over the new layout for this save to work. The text goes beyond the
    // 16-bit range with U+1F600, which takes four bytes in UTF-8.
    ASSERT_TRUE(file.Save(nullptr));
    tags = MutagenTags(path);
    EXPECT_EQ("Second \xC3\xA9" "dition \xF0\x9F\x98\x80", tags["album"]);
    EXPECT_EQ("A title long enough to grow the movie atom", tags["title"]);
    EXPECT_EQ(pcm, PcmDigest(path));
}

TEST_F(M4ASave, Co64TablesAreShiftedToo)
{
    const wxString path = media::CopyTo(dir, "faststart.m4a");
    ASSERT_TRUE(ConvertToCo64(path));
    const Layout before = AtomLayout(path);
    ASSERT_NE(std::string::npos, before.paths.find("/co64 "));
    const std::string pcm = PcmDigest(path);
    // The converted file must decode without complaint before the handler sees it, so that a later
    // error can be laid to the save and not to the conversion.
    ASSERT_EQ("", DecodeErrors(path));

    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetArtist(L"Someone with a rather long name");
    ASSERT_TRUE(file.Save(nullptr));
    const Layout after = AtomLayout(path);
    const long growth = after.moovSize - before.moovSize;
    ASSERT_GT(growth, 0);
    ASSERT_EQ(before.offsets.size(), after.offsets.size());
    for (size_t i = 0; i < before.offsets.size(); ++i)
        ASSERT_EQ(before.offsets[i] + growth, after.offsets[i]) << i;
    EXPECT_EQ("", DecodeErrors(path));
    EXPECT_EQ(pcm, PcmDigest(path));
}

TEST_F(M4ASave, FileWithoutUserDataGainsAnItemList)
{
    const wxString path = media::CopyTo(dir, "ffmpeg.m4a", "bare.m4a");
    ASSERT_TRUE(StripUserData(path));
    // Makes sure that the handler starts with no udta, meta or ilst and has to create the whole
    // chain on saving.
    ASSERT_EQ(std::string::npos, AtomLayout(path).paths.find("udta"));
    const std::string pcm = PcmDigest(path);

    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.GetTitle();
    EXPECT_TRUE(file.GetValueBuffer().Equals(kNullValue));
    file.SetTitle(L"Fresh Title");
    file.SetTrackNumber(4);
    ASSERT_TRUE(file.Save(nullptr));

    const Layout after = AtomLayout(path);
    // The walk decodes atom types as Latin-1 and prints UTF-8, so the type's byte A9 shows up as
    // C2 A9 in the path.
    EXPECT_NE(std::string::npos, after.paths.find("/moov/udta/meta/ilst/\xC2\xA9nam "));
    // The format requires a hdlr inside meta, so a new item list alone would not be enough.
    EXPECT_NE(std::string::npos, after.paths.find("/moov/udta/meta/hdlr "));
    EXPECT_EQ("Fresh Title", MutagenTags(path)["title"]);
    EXPECT_EQ("", DecodeErrors(path));
    EXPECT_EQ(pcm, PcmDigest(path));

    M4AHandler again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    again.GetTitle();
    EXPECT_EQ("Fresh Title", media::Utf8(again.GetValueBuffer().Data()));
    EXPECT_EQ(4, again.GetTrackNumber());
}

TEST_F(M4ASave, RemovingTheCoverShrinksTheMoovByTheItem)
{
    const wxString path = media::CopyTo(dir, "atomic.m4a");
    const Layout before = AtomLayout(path);
    ASSERT_GT(before.covrSize, 1000);
    const std::string pcm = PcmDigest(path);

    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // A null path removes the cover and counts as success.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    EXPECT_FALSE(file.HasAlbumArt());
    ASSERT_TRUE(file.Save(nullptr));

    const Layout after = AtomLayout(path);
    // The moov must shrink by exactly the size of the covr atom, header included: no padding may
    // take its place and no other item may change.
    EXPECT_EQ(before.moovSize - before.covrSize, after.moovSize);
    EXPECT_EQ(0, after.covrSize);
    EXPECT_EQ(wxString(), test::CaptureShell("AtomicParsley " + test::ShellQuote(path) + " -t | grep -i covr"));
    EXPECT_EQ(0u, MutagenTags(path).count("cover"));
    EXPECT_EQ(pcm, PcmDigest(path));
    EXPECT_EQ("Atomic Title", MutagenTags(path)["title"]);
}

TEST_F(M4ASave, CoverFromFileAndTrackNumberOverAnExistingPair)
{
    const wxString path = media::CopyTo(dir, "atomic.m4a");
    const wxString picture = dir.File("new.JPEG");
    ASSERT_EQ(0, test::RunShell("convert -size 16x16 xc:red " + test::ShellQuote(dir.File("new.jpg"))));
    // convert picks its output format by the extension, so the picture is made as .jpg and then
    // renamed. The upper-case .JPEG name checks that the MIME type does not depend on case or on
    // the short spelling.
    ASSERT_TRUE(wxRenameFile(dir.File("new.jpg"), picture));

    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    ASSERT_TRUE(file.SetAlbumArtFromFile(picture.wc_str()));
    EXPECT_TRUE(file.GetAlbumArt()->mimeType.Equals(u"image/jpeg"));
    // A failed call must leave the picture set just before in place; the cover size checked after
    // the save confirms it.
    EXPECT_FALSE(file.SetAlbumArtFromFile(dir.File("missing.jpg").wc_str()));
    // 300 is 0x012C and does not fit in one byte, so both bytes of the track field have to be
    // written. The total of 12 beside it must survive.
    file.SetTrackNumber(300);
    // This file stored its genre as a "gnre" number. A free name like this one has no number, so
    // the save has to write text, and readers must no longer see the old genre.
    file.SetGenre(L"Ambient Drone");
    ASSERT_TRUE(file.Save(nullptr));

    Values tags = MutagenTags(path);
    EXPECT_EQ(std::to_string(test::ReadBytes(picture).size()), tags["cover"]);
    EXPECT_EQ("300", tags["track"]); // the pair keeps its total
    EXPECT_EQ("12", tags["total"]);
    EXPECT_EQ("Ambient Drone", tags["genre"]);
    EXPECT_EQ("", DecodeErrors(path));

    M4AHandler again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    EXPECT_EQ(300, again.GetTrackNumber());
    again.GetGenre();
    EXPECT_EQ("Ambient Drone", media::Utf8(again.GetValueBuffer().Data()));
    EXPECT_EQ(test::ReadBytes(picture),
              Bytes(again.GetAlbumArt()->data.Data(), again.GetAlbumArt()->data.Data() + again.GetAlbumArt()->ByteSize()));
}

TEST_F(M4ASave, ToAnotherTarget)
{
    const wxString path = media::CopyTo(dir, "ffmpeg.m4a");
    const Bytes original = test::ReadBytes(path);
    const wxString target = dir.File("other.m4a");
    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetComment(L"Copied");
    ASSERT_TRUE(file.Save(target.wc_str()));
    EXPECT_EQ(original, test::ReadBytes(path));
    EXPECT_EQ("Copied", MutagenTags(target)["comment"]);
    EXPECT_EQ("", DecodeErrors(target));

    // The handler still describes its own file, with the change pending.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("Copied", MutagenTags(path)["comment"]);
    // Two saves of the same pending change, from the same unchanged source, must give the same
    // bytes, which shows that saving elsewhere left the handler's state alone.
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(path));
}

TEST_F(M4ASave, OffsetsThatCannotBeAdjustedAreNotWritten)
{
    const wxString path = media::CopyTo(dir, "faststart.m4a");
    Bytes bytes = test::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // find lands on the type, and the atom starts four bytes earlier at its size. From the stco
    // type, 12 bytes on, past type, version and flags, and count, lies the first chunk offset.
    const size_t moov = text.find("moov") - 4;
    const size_t entry = text.find("stco") + 12;
    const Bytes inside = Be32(uint32_t(moov + 8)); // a chunk inside the moov itself
    std::copy(inside.begin(), inside.end(), bytes.begin() + long(entry));
    ASSERT_TRUE(test::WriteBytes(path, bytes));

    M4AHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // The longer title changes the size of the moov, and an offset into the atom being rewritten
    // has no new value that would be right. The save must refuse and leave the patched file as it
    // was.
    file.SetTitle(L"A longer title than the one there");
    EXPECT_FALSE(file.Save(nullptr));
    EXPECT_EQ(bytes, test::ReadBytes(path));
    EXPECT_TRUE(media::NoSaveLeftovers(path));
}

TEST(M4AProtection, DrmsSampleEntry)
{
    test::TempDir dir;
    const wxString plain = media::CopyTo(dir, "song_plain.m4a");
    Bytes bytes = test::ReadBytes(plain);
    const std::string text(bytes.begin(), bytes.end());
    const size_t stsd = text.find("stsd");
    // Starting at stsd finds the sample entry and not an earlier "mp4a" elsewhere in the file. If
    // stsd is missing, the search starts at npos and fails too, so the one check below covers
    // both.
    const size_t entry = text.find("mp4a", stsd);
    ASSERT_NE(std::string::npos, entry);
    // The new type is as long as the old one, so no size or offset changes and the rest of the
    // sample entry still gives the channel count.
    std::memcpy(&bytes[entry], "drms", 4);
    const wxString locked = dir.File("locked.m4a");
    ASSERT_TRUE(test::WriteBytes(locked, bytes));

    // The handler is asked without a Read before it, so it must look into the file by itself; for
    // a missing file, as at the end of this test, the answer is false.
    EXPECT_TRUE(M4AHandler(locked.wc_str()).IsProtected()); // never read
    EXPECT_FALSE(M4AHandler(plain.wc_str()).IsProtected());
    M4AHandler read(locked.wc_str());
    ASSERT_TRUE(read.Read(true));
    EXPECT_TRUE(read.IsProtected());
    EXPECT_EQ(2, read.GetChannels());
    EXPECT_FALSE(M4AHandler(dir.File("missing.m4a").wc_str()).IsProtected());
}

// A moov cut short by the end of the file reads what it holds whole (the
// tags before the cut, not the cover cut in two) and is never written.
TEST(M4AMalformed, MoovCutByTheEndOfTheFileReadsWhatItHolds)
{
    test::TempDir dir;
    const Bytes whole = test::ReadBytes(media::Made("cover_last.m4a"));
    const std::string text(whole.begin(), whole.end());
    // Searches from the end because the moov is the last atom, so chance matches in the media data
    // before it are passed over. Subtracting 4 gives the start of each atom.
    const size_t moov = text.rfind("moov") - 4, covr = text.rfind("covr") - 4;
    ASSERT_EQ(whole.size(), moov + media::BE32(whole, moov)); // the moov ends the file
    ASSERT_LT(text.rfind("\xA9" "alb"), covr);                 // the cover is the last item
    const Bytes cover = test::ReadBytes(media::Made("cover.jpg"));
    // The lengths count from the start of the file. covr + 6 leaves 6 of the cover's 8 header
    // bytes, and the udta type position minus 2 leaves 2 of that header's 8, so neither atom can
    // be recognised.
    const struct
    {
        const char* name;
        size_t length;
        const char* title; // null: none
        bool hasCover;
    } cases[] = {
        {"whole", whole.size(), "Sine Title", true},
        {"cut inside the cover", covr + 100, "Sine Title", false},
        {"cut inside the cover's header", covr + 6, "Sine Title", false},
        {"cut inside the user data's header", text.rfind("udta") - 2, nullptr, false},
        {"cut inside the track", text.find("trak", moov) + 200, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes cut(whole.begin(), whole.begin() + long(c.length));
        const wxString path = dir.File("cut.m4a");
        ASSERT_TRUE(test::WriteBytes(path, cut));
        M4AHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        // The movie header lies ahead of these cuts, so the duration is known even where the tags
        // are lost.
        EXPECT_EQ(3, file.GetDuration());
        file.GetTitle();
        // "(null)" stands in for a missing title on both sides, so one comparison covers the cases
        // with and without a title.
        EXPECT_EQ(c.title ? c.title : "(null)", file.GetValueBuffer().Equals(kNullValue)
                                                   ? std::string("(null)")
                                                   : media::Utf8(file.GetValueBuffer().Data()));
        if (c.title) {
            file.GetAlbum();
            EXPECT_EQ("Sine Album", media::Utf8(file.GetValueBuffer().Data()));
        }
        ASSERT_EQ(c.hasCover, file.HasAlbumArt());
        if (c.hasCover) {
            const AlbumArt* art = file.GetAlbumArt();
            EXPECT_EQ(cover, Bytes(art->data.Data(), art->data.Data() + art->ByteSize()));
        }
        EXPECT_FALSE(file.IsProtected());
        file.SetTitle(L"Never written");
        // Only the uncut file may be saved. Rewriting a moov whose end is missing would make the
        // loss permanent.
        EXPECT_EQ(c.length == whole.size(), file.Save(nullptr));
        if (c.length != whole.size()) {
            EXPECT_EQ(cut, test::ReadBytes(path));
        }
        // The cases reuse one file name, so a count above 1 means that a save left a temporary
        // file behind.
        wxArrayString left;
        wxDir::GetAllFiles(dir.Path(), &left);
        EXPECT_EQ(1u, left.size());
    }
}

TEST(M4AMalformed, DamagedCopiesReadWhatTheyCanAndSavesAddNoDamage)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(media::Made("atomic.m4a"));
    const std::string text(good.begin(), good.end());
    const size_t moov = text.find("moov") - 4;
    const uint32_t moovSize = media::BE32(good, moov);

    // Each damage: a name and the bytes of the damaged copy.
    auto withSize = [&](const char* type, size_t from, uint32_t size) {
        // Patches only the size field of the first atom of that type at or after the given
        // position; the file's length and the other bytes stay the same.
        Bytes bytes = good;
        const size_t at = text.find(type, from) - 4;
        bytes[at] = uint8_t(size >> 24), bytes[at + 1] = uint8_t(size >> 16);
        bytes[at + 2] = uint8_t(size >> 8), bytes[at + 3] = uint8_t(size);
        return bytes;
    };
    // Searches for items start here so that they match inside the item list and not in some
    // earlier atom.
    const size_t ilst = text.find("ilst");
    // What happens to a damaged copy: it does not read; it reads but a save
    // would have to write into the damage; or the damage lies where a save
    // copies bytes as they are (or skips an item), so it reads and saves.
    enum Outcome { kNoRead, kReadOnly, kReadAndSave };
    // Sizes 0, 4 and 7 are smaller than the 8-byte header, and 1 announces a 64-bit size. A trak
    // or udta given the moov's size must run past the moov's end, because it starts after the moov
    // does. A moov given the file's length overshoots the file by its own offset and is treated
    // like a cut one.
    const struct
    {
        std::string name;
        Bytes bytes;
        Outcome outcome;
    } damaged[] = {
        {"cut inside moov", Bytes(good.begin(), good.begin() + moov + moovSize / 2), kReadOnly},
        {"moov size 0", withSize("moov", 0, 0), kNoRead},
        {"moov size 1", withSize("moov", 0, 1), kNoRead},
        {"moov size 7", withSize("moov", 0, 7), kNoRead},
        {"moov runs past the file", withSize("moov", 0, uint32_t(good.size())), kReadOnly},
        {"trak size 4", withSize("trak", 0, 4), kNoRead},
        {"trak past moov", withSize("trak", 0, moovSize), kNoRead},
        {"udta past moov", withSize("udta", 0, moovSize), kNoRead},
        {"item size 0", withSize("trkn", ilst, 0), kReadOnly},
        {"item past ilst", withSize("trkn", ilst, 100000), kReadOnly},
        {"data atom of 8 bytes", withSize("data", ilst, 8), kReadAndSave},
        {"stsz count too large", [&] {
             Bytes bytes = good;
             // The sample count of stsz lies 12 bytes after the type, past version and flags and
             // the common sample size. Setting its top byte to 0x7F claims more than two billion
             // samples, which the file cannot hold.
             const size_t at = text.find("stsz") + 12;
             bytes[at] = 0x7F;
             return bytes;
         }(), kReadAndSave},
        {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2), kReadAndSave},
        {"last byte gone", Bytes(good.begin(), good.end() - 1), kReadAndSave},
        {"mdat past the end", withSize("mdat", 0, 0x7FFFFFFF), kReadAndSave},
    };
    for (const auto& damage : damaged) {
        const wxString path = dir.File("damaged.m4a");
        ASSERT_TRUE(test::WriteBytes(path, damage.bytes));
        M4AHandler file(path.wc_str());
        EXPECT_EQ(damage.outcome != kNoRead, file.Read(true)) << damage.name;
        if (damage.outcome != kNoRead) {
            EXPECT_EQ(3, file.GetDuration()) << damage.name;
        }
        if (damage.outcome == kReadAndSave) {
            file.GetTitle();
            EXPECT_EQ("Atomic Title", media::Utf8(file.GetValueBuffer().Data())) << damage.name;
        }
        file.SetTitle(L"Written");
        // The title is set even when the read failed, so this also shows that a save after a
        // failed Read is refused.
        EXPECT_EQ(damage.outcome == kReadAndSave, file.Save(nullptr)) << damage.name;
        if (damage.outcome == kReadAndSave) {
            // Only the moov changed: what follows it is the same, damage included.
            const Bytes saved = test::ReadBytes(path);
            // Compares from the end because the new title changes where the moov stops. With a
            // moov at 32 of 1000 bytes in a file of 5000, the last 3968 bytes must match. Using
            // the good file's moovSize is right since the copies that save keep their moov size
            // field.
            EXPECT_EQ(Bytes(damage.bytes.begin() + long(moov + moovSize), damage.bytes.end()),
                      Bytes(saved.end() - long(damage.bytes.size() - moov - moovSize), saved.end()))
                << damage.name;
            M4AHandler again(path.wc_str());
            ASSERT_TRUE(again.Read(true)) << damage.name;
            again.GetTitle();
            EXPECT_EQ("Written", media::Utf8(again.GetValueBuffer().Data())) << damage.name;
        } else {
            // A refused save must leave the damaged file exactly as it was.
            EXPECT_EQ(damage.bytes, test::ReadBytes(path)) << damage.name;
        }
        wxArrayString left;
        wxDir::GetAllFiles(dir.Path(), &left);
        EXPECT_EQ(1u, left.size()) << damage.name;
    }
}

} // namespace
