/*
 * Checks WMAHandler on ASF files: fixtures, files edited through mutagen, and files whose header
 * bytes the tests change themselves. The byte helpers find header objects by GUID and size, while
 * Attributes, Attribute and MutagenPicture show what mutagen sees in a file. A typical saving test
 * copies a fixture to a temporary folder, calls Read, then setters, then Save, and compares
 * mutagen's view, the raw bytes and the answers of a second handler. Text getters answer through
 * the handler's value buffer, which Answer turns into a string.
 */
#include "metadata/WMAHandler.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Upper case and without braces, the form GetCollectionId answers in. The names of the side files
// put braces around it.
const char kGuid[] = "6E8D7A1B-3C2F-4B5A-9D0E-1F2A3B4C5D6E";

uint32_t LE32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// The low half comes first. Like LE32 it checks no bounds, so at + 8 must lie within the bytes.
uint64_t LE64(const Bytes& bytes, size_t at)
{
    return LE32(bytes, at) | uint64_t(LE32(bytes, at + 4)) << 32;
}

// Overwrites in place and never changes the length of the file. Only the low size bytes of value
// are kept, and size may be at most 8, the width of value.
void PutLE(Bytes& bytes, size_t at, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// 37 is the 36 characters of a GUID's text and its terminator, so the whole text has to match. The
// bounds test comes first because GuidToText needs 16 bytes.
bool IsObject(const Bytes& bytes, size_t at, const char* guid)
{
    return at + 16 <= bytes.size() && std::memcmp(GuidToText(&bytes[at]).Data(), guid, 37) == 0;
}

// Offset of the first object with this GUID among the objects from first to
// end (the top-level header objects by default); 0 when there is none.
size_t FindObject(const Bytes& file, const char* guid, size_t first = 30, size_t end = 0)
{
    // The header object starts the file, so its size at offset 16 is also the offset where the
    // header ends.
    if (!end)
        end = size_t(LE64(file, 16));
    // An object starts with a 16-byte GUID and a 64-bit size that counts these 24 bytes too, so
    // adding the size leads to the next object. A size of 0 would keep the loop in place, so this
    // is for intact headers. The default start of 30 is the header's own GUID, size, object count
    // and two reserved bytes: 16 + 8 + 4 + 2. No object can start at 0, which leaves 0 free for
    // "none".
    for (size_t at = first; at + 24 <= end; at += size_t(LE64(file, at + 16)))
        if (IsObject(file, at, guid))
            return at;
    return 0;
}

size_t HeaderSize(const Bytes& file)
{
    return size_t(LE64(file, 16));
}

// The audio data and whatever follows it. Saving tags has to carry these bytes over unchanged,
// which the tests check by comparing this part before and after.
Bytes AfterHeader(const Bytes& file)
{
    return Bytes(file.begin() + HeaderSize(file), file.end());
}

// The 16-bit count follows the object's 24-byte head. A file without the object gives 0, the same
// as an object without descriptors.
uint16_t DescriptorCount(const Bytes& file)
{
    const size_t at = FindObject(file, kAsfExtendedContentDescription);
    return at ? uint16_t(file[at + 24] | file[at + 25] << 8) : 0;
}

// The getters return nothing, so the text is taken from the value buffer right after the call,
// before another getter can replace it. An absent field becomes "(null)", which lets the tests
// compare it like any other text.
std::string Answer(MultiMediaFile& file, void (MultiMediaFile::*getter)())
{
    (file.*getter)();
    const WideString& value = file.GetValueBuffer();
    return value.Equals(kNullValue) ? "(null)" : media::Utf8(value.Data());
}

std::string Utf8(const Utf16String& text)
{
    const WideString wide = Utf16ToWide(text.Data(), text.Length());
    return media::Utf8(wide.Data());
}

// No picture gives no bytes, so a missing picture fails a comparison instead of crashing the test.
Bytes DataOf(const AlbumArt* art)
{
    return art ? Bytes(art->data.Data(), art->data.Data() + art->ByteSize()) : Bytes();
}

// The same seed gives the same bytes on every run, as the standard fixes the sequence of mt19937.
// The result is no real image, so tests using it also show that picture bytes are stored without
// being decoded.
Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    std::mt19937 random(seed);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// ---- mutagen, the independent reader and writer ----

// Every attribute as "name=Type:value", one a line; byte values as hex (long
// ones as their length and SHA-1).
std::map<std::string, std::string> Attributes(const wxString& path)
{
    // The slice [3:-9] cuts "ASF" and "Attribute" off mutagen's class name, so ASFDWordAttribute
    // prints as "DWord". Byte values of up to 32 bytes are printed in full.
    static const char script[] = R"(
import sys, hashlib
from mutagen.asf import ASF
f = ASF(sys.argv[1])
for k in sorted(f.tags.keys()):
    for v in f.tags[k]:
        t = type(v).__name__[3:-9]
        val = v.value
        if isinstance(val, bytes):
            val = val.hex() if len(val) <= 32 else '%d:%s' % (len(val), hashlib.sha1(val).hexdigest())
        print('%s=%s:%s' % (k, t, val))
)";
    std::map<std::string, std::string> attributes;
    const wxString out = media::Python(script, path);
    for (const wxString& line : wxSplit(out, '\n', 0)) {
        const std::string text(line.utf8_str());
        const size_t equals = text.find('=');
        // Skips the empty line at the end and the further lines of a value that has line breaks in
        // it.
        if (equals == std::string::npos)
            continue;
        std::string& value = attributes[text.substr(0, equals)];
        // Several values of one name are joined with '|', as in "Unicode:A|Unicode:B". Only the
        // first '=' of a line splits, so values may contain that character.
        value += (value.empty() ? "" : "|") + text.substr(equals + 1);
    }
    return attributes;
}

// The first of the values of an attribute.
std::string First(const std::string& values)
{
    // With a single value find gives npos and the whole text is returned.
    return values.substr(0, values.find('|'));
}

// Runs mutagen again on each call, so the answer is what is on disk at that moment and not what a
// handler still holds in memory.
std::string Attribute(const wxString& path, const std::string& name)
{
    const auto attributes = Attributes(path);
    const auto found = attributes.find(name);
    return found == attributes.end() ? "(none)" : found->second;
}

// Runs a mutagen script on the file with f = ASF(path) open and saves it.
void MutagenEdit(const wxString& path, const std::string& body)
{
    // The body is pasted in as Python statements and may use the modules and classes imported
    // here. The file is rewritten, so call this before a handler reads it.
    const std::string script = "import sys, struct, uuid\n"
                               "from mutagen.asf import ASF, ASFByteArrayAttribute, ASFDWordAttribute, ASFGUIDAttribute, "
                               "ASFUnicodeAttribute\n"
                               "f = ASF(sys.argv[1])\n" +
                               body + "\nf.save()\nprint('saved')\n";
    // "saved" is printed last, so an exception in the body or in f.save() makes this fail.
    // ASSERT_EQ leaves only this helper; the calling test goes on.
    ASSERT_EQ("saved", media::Python(script, path)) << body;
}

// The first "WM/Picture" as mutagen holds it: "type|mime|description", its data written to dataFile.
std::string MutagenPicture(const wxString& path, const wxString& dataFile)
{
    // The value is a type byte, the 32-bit length of the data, two UTF-16 texts each ended by a
    // zero unit, and the data. Stepping by two bytes keeps the search on character borders. For
    // "image/jpeg" and "Cover" the texts start at 5 and 5 + 22 = 27, and the data at 27 + 12 = 39.
    // Without a picture the result is "(none)" and dataFile is not written, so it keeps what an
    // earlier call put there.
    const std::string script = R"(
import sys, struct
from mutagen.asf import ASF
f = ASF(sys.argv[1])
if 'WM/Picture' not in f.tags:
    print('(none)'); sys.exit()
v = f.tags['WM/Picture'][0].value
n = struct.unpack_from('<I', v, 1)[0]
texts, at = [], 5
for i in range(2):
    end = at
    while v[end:end + 2] != b'\0\0': end += 2
    texts.append(v[at:end].decode('utf-16-le')); at = end + 2
open(')" + std::string(dataFile.utf8_str()) + R"(', 'wb').write(v[at:at + n])
print('%d|%s|%s' % (v[0], texts[0], texts[1]))
)";
    return std::string(media::Python(script, path).utf8_str());
}

// A picture value as mutagen's users build it.
std::string PictureValue(const wxString& imagePath, const char* description)
{
    // Gives Python statements that leave the value in v; the caller appends the line that assigns
    // v to the attribute. They rely on the struct import of MutagenEdit. The description goes into
    // a quoted Python string, so it must not contain a quote or a backslash.
    return "d = open('" + std::string(imagePath.utf8_str()) +
           "', 'rb').read()\n"
           "v = bytes([3]) + struct.pack('<I', len(d)) + 'image/jpeg\\0'.encode('utf-16-le') + '" +
           description + "\\0'.encode('utf-16-le') + d\n";
}

double ProbeDuration(const wxString& path)
{
    const wxString out = test::CaptureShell("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                            test::ShellQuote(path));
    // ToCDouble expects a decimal point whatever the locale is. Output that is no number gives -1,
    // which no real duration can equal.
    double seconds = -1;
    return out.ToCDouble(&seconds) ? seconds : -1;
}

// Decodes the whole file and throws the sound away. At this log level ffmpeg prints errors only,
// and 2>&1 brings them into the captured output, so empty output means that decoding met none.
bool DecodesCleanly(const wxString& path)
{
    return test::CaptureShell("ffmpeg -nostdin -v error -i " + test::ShellQuote(path) + " -f null - 2>&1").empty();
}

bool NoTemporaryLeft(const test::TempDir& dir)
{
    return media::NoSaveLeftovers(dir.File("any"));
}

// An empty string means that the copy failed. The copy keeps the fixture's name unless as gives
// another.
wxString CopyFixture(const test::TempDir& dir, const wxString& name, const wxString& as = wxString())
{
    const wxString target = dir.File(as.empty() ? name : as);
    return wxCopyFile(test::FixturePath(name), target) ? target : wxString();
}

// ---- reading ----

TEST(WMARead, AgreesWithMutagenOnAnFfmpegFileWithTrackAndPicture)
{
    test::TempDir dir;
    const wxString path = dir.File("made.wma");
    ASSERT_EQ(0, test::RunShell("ffmpeg -nostdin -v error -i " + test::ShellQuote(test::FixturePath("song.wav")) +
                                " -c:a wmav2 -metadata title=T -metadata artist=A -metadata album=Al " +
                                test::ShellQuote(path)));
    // PictureValue has to come first, since the last line of the script uses the v it sets. The
    // track number is stored as a DWord, so this also covers a number that is not text.
    MutagenEdit(path, PictureValue(test::FixturePath("cover.jpg"), "Cover") +
                          "f['WM/TrackNumber'] = [ASFDWordAttribute(7)]\n"
                          "f['WM/Picture'] = [ASFByteArrayAttribute(v)]");

    WMAHandler file(path.wc_str());
    ASSERT_EQ(kFormatWma, file.GetFormatCode());
    ASSERT_TRUE(file.Read(true));
    EXPECT_TRUE(file.IsRead());
    const auto attributes = Attributes(path);
    EXPECT_EQ("Unicode:" + Answer(file, &MultiMediaFile::GetTitle), attributes.at("Title"));
    // mutagen can list several authors; the handler's artist is held against the first.
    EXPECT_EQ("Unicode:" + Answer(file, &MultiMediaFile::GetArtist), First(attributes.at("Author")));
    EXPECT_EQ("Unicode:" + Answer(file, &MultiMediaFile::GetAlbum), attributes.at("WM/AlbumTitle"));
    // The fixed texts are needed as well: the comparisons with mutagen alone would not show that
    // the tags given to ffmpeg arrived.
    EXPECT_EQ("T", Answer(file, &MultiMediaFile::GetTitle));
    EXPECT_EQ("A", Answer(file, &MultiMediaFile::GetArtist));
    EXPECT_EQ("Al", Answer(file, &MultiMediaFile::GetAlbum));
    EXPECT_EQ("DWord:7", attributes.at("WM/TrackNumber"));
    EXPECT_EQ(7, file.GetTrackNumber());
    EXPECT_EQ("(null)", Answer(file, &MultiMediaFile::GetComposer));
    EXPECT_EQ("(null)", Answer(file, &MultiMediaFile::GetGenre));

    ASSERT_TRUE(file.HasAlbumArt());
    ASSERT_TRUE(file.HasEmbeddedAlbumArt());
    const AlbumArt* art = file.GetAlbumArt();
    ASSERT_NE(nullptr, art);
    // This call also writes the picture's bytes to the file that the next line reads, so it must
    // stay before it.
    EXPECT_EQ("3|image/jpeg|Cover", MutagenPicture(path, dir.File("picture")));
    EXPECT_EQ(test::ReadBytes(dir.File("picture")), DataOf(art));
    EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), DataOf(art));
    EXPECT_EQ("image/jpeg", Utf8(art->mimeType));
    EXPECT_EQ("Cover", Utf8(art->description));

    const wxString info = media::Python("import sys\nfrom mutagen.asf import ASF\ni = ASF(sys.argv[1]).info\n"
                                        "print('%d %d %d %d' % (int(i.length), i.bitrate, i.sample_rate, i.channels))",
                                        path);
    // Length, bit rate, sample rate and channels are compared as one line of text. mutagen's
    // length is cut to whole seconds by int(), and the handler's duration has to agree with that.
    EXPECT_EQ(info, wxString::Format("%lld %d %d %d", (long long)file.GetDuration(), file.GetBitrate(),
                                     file.GetSampleRate(), int(file.GetChannels())));
    EXPECT_EQ(16, file.GetBitsPerSample());
    EXPECT_FALSE(file.IsProtected());
}

TEST(WMARead, FixtureAttributes)
{
    struct Case
    {
        // "(null)" stands for an absent field and a pictureSize of 0 for no picture. A track other
        // than 0 also marks the tagged files, and genre, year and composer are expected from that.
        const char* name;
        const char* title;
        const char* artist;
        const char* albumArtist;
        const char* album;
        const char* comment;
        int track;
        size_t pictureSize;
    };
    const Case cases[] = {
        {"song_plain.wma", "(null)", "(null)", "(null)", "(null)", "(null)", 0, 0},
        {"song_tagged.wma", "Sine Song", "Test Artist", "Various Fixtures", "Fixture Album", "Generated fixture", 3, 0},
        {"song_cover.wma", "Sine Song", "Test Artist", "Various Fixtures", "Fixture Album", "Generated fixture", 3,
         2661},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WMAHandler file(test::FixturePath(c.name).wc_str());
        // Read(false) still has to deliver the tags and, for song_cover.wma, the picture.
        ASSERT_TRUE(file.Read(false));
        EXPECT_EQ(c.title, Answer(file, &MultiMediaFile::GetTitle));
        EXPECT_EQ(c.artist, Answer(file, &MultiMediaFile::GetArtist));
        EXPECT_EQ(c.albumArtist, Answer(file, &MultiMediaFile::GetAlbumArtist));
        EXPECT_EQ(c.album, Answer(file, &MultiMediaFile::GetAlbum));
        EXPECT_EQ(c.comment, Answer(file, &MultiMediaFile::GetComment));
        EXPECT_EQ(c.track, file.GetTrackNumber());
        EXPECT_EQ(c.track ? "Jazz" : "(null)", Answer(file, &MultiMediaFile::GetGenre));
        EXPECT_EQ(c.track ? "2009" : "(null)", Answer(file, &MultiMediaFile::GetYear));
        EXPECT_EQ(c.track ? "Jane Composer" : "(null)", Answer(file, &MultiMediaFile::GetComposer));
        EXPECT_EQ("(null)", Answer(file, &MultiMediaFile::GetCollectionId));
        EXPECT_EQ(c.pictureSize != 0, file.HasAlbumArt());
        const AlbumArt* art = file.GetAlbumArt();
        EXPECT_EQ(c.pictureSize, art ? art->ByteSize() : 0u);
        if (art) {
            EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), DataOf(art));
            EXPECT_EQ("Front Cover", Utf8(art->description));
        }
        // Send duration 30180000 × 100 ns.
        EXPECT_EQ(3, file.GetDuration());
        EXPECT_EQ(44100, file.GetSampleRate());
        EXPECT_EQ(2, file.GetChannels());
        EXPECT_EQ(64000, file.GetBitrate());
    }
}

// A video file's header: two Stream Properties Objects, the audio one second.
TEST(WMARead, VideoFileHeader)
{
    WMAHandler file(test::FixturePath("video.wmv").wc_str());
    ASSERT_EQ(kFormatWma, file.GetFormatCode());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ("Test Clip", Answer(file, &MultiMediaFile::GetTitle));
    EXPECT_EQ(1, file.GetDuration());
    EXPECT_EQ(1, file.GetChannels());
    EXPECT_EQ(44100, file.GetSampleRate());
    // The flag is clear in this file although it has more than one stream.
    EXPECT_FALSE(file.IsEncryptedOnDisk());
}

// Copies of song_cover.wma with one length or marker broken, each of which
// must read as false without reading past what the file holds.
TEST(WMARead, MalformedHeadersReadFalse)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(test::FixturePath("song_cover.wma"));
    // These offsets are taken once from the intact file. The corruptions below capture them and
    // apply them to a copy with the same layout.
    const size_t header = HeaderSize(good);
    const size_t content = FindObject(good, kAsfContentDescription);
    const size_t extended = FindObject(good, kAsfExtendedContentDescription);
    const size_t extension = FindObject(good, kAsfHeaderExtension);
    const size_t stream = FindObject(good, kAsfStreamProperties);
    // The nested objects start 46 bytes into the Header Extension Object: the 24-byte head, a
    // 16-byte GUID, a 16-bit field and the 32-bit size of the nested data at offset 42. The search
    // ends where the extension ends.
    const size_t library = FindObject(good, kAsfMetadataLibrary, extension + 46, extension + size_t(LE64(good, extension + 16)));
    ASSERT_TRUE(content && extended && extension && stream && library);
    // The picture is the last descriptor: its value starts after its name and the two u16 fields.
    const size_t extendedEnd = extended + size_t(LE64(good, extended + 16));
    // 2712 is the length of the whole picture value: the type byte, 4 bytes of length, 22 for
    // "image/jpeg" and 24 for "Front Cover" with their terminators, and 2661 bytes of image. The
    // two assertions below confirm the offset by the type and the length found there.
    const size_t pictureValue = extendedEnd - 2712;
    ASSERT_EQ(3, good[pictureValue]);
    ASSERT_EQ(2661u, LE32(good, pictureValue + 1));

    struct Case
    {
        const char* what;
        // Takes the whole vector, as some corruptions shorten the file and others only overwrite a
        // field.
        std::function<void(Bytes&)> corrupt;
    };
    // The file's first object is at 30, so 30 + 16 is its size field. A size of 2^64 - 11 added to
    // 30 wraps round to 19, which a plain comparison of offset plus size with the end would let
    // through. In the extended object the first descriptor's name length is at 26 and its name at
    // 28, followed by the value's type and length, 16 bits each. LE32 reads four bytes there, and
    // % 65536 keeps the two that are the name length. 2662 is one byte more than the picture has.
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"cut inside the header object", [](Bytes& b) { b.resize(29); }},
        {"cut inside the header", [&](Bytes& b) { b.resize(header - 1); }},
        {"header size below its own head", [](Bytes& b) { PutLE(b, 16, 29, 8); }},
        {"header size past the end of the file", [&](Bytes& b) { PutLE(b, 16, b.size() + 1, 8); }},
        {"header size cutting an object", [&](Bytes& b) { PutLE(b, 16, header - 10, 8); }},
        {"reserved byte", [](Bytes& b) { b[28] = 0; }},
        {"object size zero", [](Bytes& b) { PutLE(b, 30 + 16, 0, 8); }},
        {"object size past the header", [&](Bytes& b) { PutLE(b, 30 + 16, header, 8); }},
        {"object size wrapping", [](Bytes& b) { PutLE(b, 30 + 16, ~uint64_t(0) - 10, 8); }},
        {"content string past its object", [&](Bytes& b) { PutLE(b, content + 24, 0xFFFF, 2); }},
        {"descriptor name past its object", [&](Bytes& b) { PutLE(b, extended + 26, 0xFFFF, 2); }},
        {"descriptor name empty", [&](Bytes& b) { PutLE(b, extended + 26, 0, 2); }},
        {"descriptor value past its object",
         [&](Bytes& b) { PutLE(b, extended + 28 + LE32(b, extended + 26) % 65536 + 2, 0xFFFF, 2); }},
        {"descriptor value type unknown",
         [&](Bytes& b) { PutLE(b, extended + 28 + LE32(b, extended + 26) % 65536, 9, 2); }},
        {"picture data past its value", [&](Bytes& b) { PutLE(b, pictureValue + 1, 2662, 4); }},
        {"picture data length huge", [&](Bytes& b) { PutLE(b, pictureValue + 1, 0xFFFFFFF0u, 4); }},
        {"picture texts without terminator", [&](Bytes& b) { std::fill(b.begin() + long(pictureValue) + 5, b.begin() + long(extendedEnd), 0x41); }},
        {"extension data size", [&](Bytes& b) { PutLE(b, extension + 42, LE32(b, extension + 42) + 1, 4); }},
        {"nested object past the extension", [&](Bytes& b) { PutLE(b, extension + 46 + 16, 0x10000, 8); }},
        {"library record past its object", [&](Bytes& b) { PutLE(b, library + 26 + 8, 0xFFFFFFFFu, 4); }},
        {"library record name empty", [&](Bytes& b) { PutLE(b, library + 26 + 4, 0, 2); }},
        {"stream data past its object", [&](Bytes& b) { PutLE(b, stream + 64, 0x7FFFFFFF, 4); }},
        {"file properties too short", [](Bytes& b) { PutLE(b, 30 + 16, 60, 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact bytes, so exactly one kind of damage is tested at a
        // time.
        Bytes bad = good;
        c.corrupt(bad);
        const wxString path = dir.File("bad.wma");
        ASSERT_TRUE(test::WriteBytes(path, bad));
        WMAHandler file(path.wc_str());
        EXPECT_FALSE(file.Read(true));
        EXPECT_FALSE(file.IsRead());
        EXPECT_FALSE(file.HasAlbumArt());
        EXPECT_EQ(nullptr, file.GetAlbumArt());
        EXPECT_EQ(0, file.GetTrackNumber());
        // A setter after a failed read must not make the file savable. Save has to refuse, and the
        // damaged file has to stay byte for byte as it was.
        file.SetTitle(L"x");
        EXPECT_FALSE(file.Save(nullptr));
        EXPECT_EQ(bad, test::ReadBytes(path));
    }

    // The same checks pass the file as it is.
    WMAHandler file(test::FixturePath("song_cover.wma").wc_str());
    EXPECT_TRUE(file.Read(true));
}

// Random damage to the header never makes reading, the getters or saving read
// or write out of bounds (run under a sanitizer to see it).
TEST(WMARead, RandomlyDamagedHeadersAreSafe)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(test::FixturePath("song_cover.wma"));
    const size_t header = HeaderSize(good);
    // A fixed seed makes the 300 damaged files the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(15);
    int readable = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        // One to four bytes inside the header are overwritten. The data after the header stays
        // intact.
        const int hits = 1 + int(random() % 4);
        for (int i = 0; i < hits; ++i)
            bad[random() % header] = uint8_t(random());
        const wxString path = dir.File("fuzz.wma");
        ASSERT_TRUE(test::WriteBytes(path, bad));
        WMAHandler file(path.wc_str());
        // Both outcomes are allowed here. Only files that still read go through the getters, the
        // setters and saving.
        if (!file.Read(true))
            continue;
        ++readable;
        Answer(file, &MultiMediaFile::GetTitle);
        Answer(file, &MultiMediaFile::GetArtist);
        file.GetTrackNumber();
        file.GetAlbumArt();
        file.SetTitle(L"Fuzzed");
        file.SetAlbum(L"Fuzzed");
        file.SetAlbumArtFromFile(nullptr);
        // Save may refuse a damaged file. When it succeeds and the result can be read again, the
        // new album has to be in it.
        if (file.Save(dir.File("saved.wma").wc_str())) {
            WMAHandler saved(dir.File("saved.wma").wc_str());
            if (saved.Read(true)) {
                EXPECT_EQ("Fuzzed", Answer(saved, &MultiMediaFile::GetAlbum));
            }
        }
    }
    // Most damage lands in the picture and the text, which still read.
    EXPECT_GT(readable, 50);
}

// Attributes without a value are legal; they give no field and do not stop the read.
TEST(WMARead, EmptyValuesArePassedOver)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    MutagenEdit(path, "f['WM/Empty'] = [ASFByteArrayAttribute(b'')]\n"
                      "f['WM/Lyrics'] = [ASFUnicodeAttribute('')]");
    // "ByteArray:" with nothing after it shows that mutagen did store the empty value. The same
    // check after saving shows that an attribute the handler has no field for survives the
    // rewrite.
    ASSERT_EQ("ByteArray:", Attribute(path, "WM/Empty"));

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ("Jazz", Answer(file, &MultiMediaFile::GetGenre));
    file.SetGenre(L"Soul");
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("Unicode:Soul", Attribute(path, "WM/Genre"));
    EXPECT_EQ("ByteArray:", Attribute(path, "WM/Empty"));
}

TEST(WMARead, EncryptedContentFlag)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    {
        // The handler lives in its own block, so it is gone before the file is changed under the
        // same path.
        WMAHandler file(path.wc_str());
        EXPECT_FALSE(file.IsEncryptedOnDisk());
        ASSERT_TRUE(file.Read(true));
        EXPECT_FALSE(file.IsProtected());
    }
    Bytes bytes = test::ReadBytes(path);
    const size_t stream = FindObject(bytes, kAsfStreamProperties);
    ASSERT_NE(0u, stream);
    // The 16-bit flags of the Stream Properties Object are at offset 72, and their top bit marks
    // encrypted content. Stored low byte first, that is bit 0x80 of byte 73.
    bytes[stream + 73] |= 0x80;
    ASSERT_TRUE(test::WriteBytes(path, bytes));
    WMAHandler file(path.wc_str());
    // IsEncryptedOnDisk answers before Read, from the file itself, whereas IsProtected is asked
    // after it.
    EXPECT_TRUE(file.IsEncryptedOnDisk());
    ASSERT_TRUE(file.Read(true));
    EXPECT_TRUE(file.IsProtected());

    // Not an ASF file at all.
    WMAHandler other(test::FixturePath("song.wav").wc_str());
    EXPECT_FALSE(other.IsEncryptedOnDisk());
    EXPECT_FALSE(other.Read(true));
}

// ---- saving ----

TEST(WMASave, LongerTitleRewritesOnlyTheHeader)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    const Bytes before = test::ReadBytes(path);
    const auto attributesBefore = Attributes(path);
    const double duration = ProbeDuration(path);
    // Also catches a failed probe, which gives -1 and would otherwise compare equal to a second
    // failure at the end.
    ASSERT_GT(duration, 2.9);

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // The accents and the character beyond U+FFFF, which takes two UTF-16 units, would show a
    // length counted in characters instead of units.
    const wchar_t title[] = L"A much longer title: Été à Paris \U0001D11E";
    file.SetTitle(title);
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_TRUE(NoTemporaryLeft(dir));

    const Bytes after = test::ReadBytes(path);
    // The header grows, so the audio data moves within the file, yet its bytes must stay the same.
    // The 32-bit number at offset 24 is the count of header objects, which a changed title leaves
    // alone.
    EXPECT_GT(HeaderSize(after), HeaderSize(before));
    EXPECT_EQ(AfterHeader(before), AfterHeader(after));
    EXPECT_EQ(LE32(before, 24) , LE32(after, 24));
    const std::string expected = "Unicode:" + media::Utf8(title);
    auto attributesAfter = Attributes(path);
    EXPECT_EQ(expected, attributesAfter["WM/Title"]);
    EXPECT_EQ(expected, attributesAfter["Title"]);
    // The title is the one expected difference. With the new WM/Title taken out and the old Title
    // put back, the maps have to be equal, so any other attribute that was lost or altered by the
    // save fails here.
    attributesAfter.erase("WM/Title");
    attributesAfter["Title"] = attributesBefore.at("Title");
    EXPECT_EQ(attributesBefore, attributesAfter);
    EXPECT_DOUBLE_EQ(duration, ProbeDuration(path));
    EXPECT_TRUE(DecodesCleanly(path));

    // The same object saves again from the file it wrote.
    file.SetAlbum(L"Second Album");
    ASSERT_TRUE(file.Save(nullptr));
    const Bytes again = test::ReadBytes(path);
    // The second save works on a header whose size the first one changed. Comparing with the
    // original bytes shows that two rewrites in a row still leave the data alone.
    EXPECT_EQ(AfterHeader(before), AfterHeader(again));
    EXPECT_EQ("Unicode:Second Album", Attribute(path, "WM/AlbumTitle"));
    EXPECT_EQ(expected, Attribute(path, "WM/Title"));

    WMAHandler reread(path.wc_str());
    ASSERT_TRUE(reread.Read(true));
    EXPECT_EQ(media::Utf8(title), Answer(reread, &MultiMediaFile::GetTitle));
    EXPECT_EQ("Second Album", Answer(reread, &MultiMediaFile::GetAlbum));
}

TEST(WMASave, SettersWriteTheirAttributes)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetAlbumArtist(L"Compilers");
    file.SetArtist(L"New Artist"); // not the album artist, which differs from the old artist
    file.SetComment(L"New comment");
    file.SetComposer(L"New Composer");
    file.SetGenre(L"Blues");
    file.SetYear(L"2011");
    file.SetTrackNumber(7);
    file.SetCopyright(L"(c) Us");
    file.SetPublisher(L"Label");
    file.SetUniqueFileId(L"id-1");
    ASSERT_TRUE(file.Save(nullptr));

    const auto attributes = Attributes(path);
    const std::pair<const char*, const char*> expected[] = {
        {"WM/Author", "Unicode:New Artist"},
        {"WM/AlbumArtist", "Unicode:Compilers"},
        {"WM/Description", "Unicode:New comment"},
        {"WM/Composer", "Unicode:New Composer"},
        {"WM/Genre", "Unicode:Blues"},
        {"WM/Year", "Unicode:2011"},
        {"WM/TrackNumber", "DWord:7"},
        {"WM/Copyright", "Unicode:(c) Us"},
        {"Copyright", "Unicode:(c) Us"},
        {"WM/ContentDistributor", "Unicode:Label"},
        {"WM/UniqueFileIdentifier", "Unicode:id-1"},
        {"WM/AlbumTitle", "Unicode:Fixture Album"},
    };
    // count is asked first because at throws for a missing name; this way the failure names the
    // attribute and the loop goes on.
    for (const auto& e : expected)
        EXPECT_EQ(e.second, attributes.count(e.first) ? attributes.at(e.first) : "(none)") << e.first;
    // The Content Description strings hold the new texts too.
    EXPECT_NE(std::string::npos, attributes.at("Author").find("Unicode:New Artist"));
    // A search and not a comparison, as mutagen may join further values of the same name to this
    // one.
    EXPECT_NE(std::string::npos, attributes.at("Description").find("Unicode:New comment"));

    WMAHandler reread(path.wc_str());
    ASSERT_TRUE(reread.Read(true));
    EXPECT_EQ("New Artist", Answer(reread, &MultiMediaFile::GetArtist));
    EXPECT_EQ("New comment", Answer(reread, &MultiMediaFile::GetComment));
    EXPECT_EQ("(c) Us", Answer(reread, &MultiMediaFile::GetCopyright));
    EXPECT_EQ(7, reread.GetTrackNumber());
    EXPECT_TRUE(DecodesCleanly(path));
}

TEST(WMASave, FileWithoutTagObjectsGetsTheExtendedContentDescription)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_plain.wma");
    const Bytes before = test::ReadBytes(path);
    // Makes sure that the fixture has no such object, so that saving has to create it.
    ASSERT_EQ(0u, FindObject(before, kAsfExtendedContentDescription));

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"Plain Title"); // no Content Description Object: only WM/Title
    file.SetAlbum(L"Plain Album");
    file.SetTrackNumber(12);
    ASSERT_TRUE(file.Save(nullptr));

    const Bytes after = test::ReadBytes(path);
    // One more header object, holding one descriptor for each of the three fields set. The count
    // in the header has to grow with it, or readers would miss an object.
    EXPECT_EQ(LE32(before, 24) + 1, LE32(after, 24));
    EXPECT_EQ(3, DescriptorCount(after));
    EXPECT_EQ(AfterHeader(before), AfterHeader(after));
    const auto attributes = Attributes(path);
    EXPECT_EQ("Unicode:Plain Title", attributes.at("WM/Title"));
    EXPECT_EQ("Unicode:Plain Album", attributes.at("WM/AlbumTitle"));
    EXPECT_EQ("DWord:12", attributes.at("WM/TrackNumber"));
    // mutagen shows the Content Description's title as "Title", so its absence means that no such
    // object was added.
    EXPECT_EQ(0u, attributes.count("Title"));
    EXPECT_TRUE(DecodesCleanly(path));
}

TEST(WMASave, ToAnotherTargetLeavesTheFileAlone)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    const Bytes before = test::ReadBytes(path);
    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetGenre(L"Rock");
    // The change goes to the copy only. It stays pending in the handler, so the later
    // Save(nullptr) writes the same bytes to the file itself.
    ASSERT_TRUE(file.Save(dir.File("copy.wma").wc_str()));
    EXPECT_EQ(before, test::ReadBytes(path));
    EXPECT_EQ("Unicode:Rock", Attribute(dir.File("copy.wma"), "WM/Genre"));
    EXPECT_TRUE(NoTemporaryLeft(dir));

    // The file itself can still be saved from the same object.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(test::ReadBytes(dir.File("copy.wma")), test::ReadBytes(path));
}

TEST(WMASave, ChangeNeedingAHeaderExtensionFailsWithoutTouchingTheFile)
{
    test::TempDir dir;
    // song_tagged.wma without its (empty) Header Extension Object.
    Bytes bytes = test::ReadBytes(test::FixturePath("song_tagged.wma"));
    const size_t extension = FindObject(bytes, kAsfHeaderExtension);
    ASSERT_NE(0u, extension);
    const size_t size = size_t(LE64(bytes, extension + 16));
    // Taking the object out by hand means correcting the header's size at 16 and its object count
    // at 24. Otherwise the header would be malformed and Read would fail before the save could be
    // tested.
    bytes.erase(bytes.begin() + long(extension), bytes.begin() + long(extension + size));
    PutLE(bytes, 16, LE64(bytes, 16) - size, 8);
    PutLE(bytes, 24, LE32(bytes, 24) - 1, 4);
    const wxString path = dir.File("noext.wma");
    ASSERT_TRUE(test::WriteBytes(path, bytes));

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ("Sine Song", Answer(file, &MultiMediaFile::GetTitle));
    file.SetTitle(L"Changed");
    // The Extended Content Description has no GUID value type, so the ID needs the header
    // extension that was just removed. The new title could be stored without it, but the save must
    // fail as a whole and not write half of the changes.
    file.SetCollectionId(wxString(kGuid).wc_str());
    EXPECT_FALSE(file.Save(nullptr));
    EXPECT_EQ(bytes, test::ReadBytes(path));
    EXPECT_TRUE(NoTemporaryLeft(dir));
}

// ---- pictures ----

TEST(WMAPicture, SizeLimitReplacementAndRemoval)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_cover.wma");
    const uint16_t descriptors = DescriptorCount(test::ReadBytes(path));
    // Exactly the largest size allowed and one byte more, so a limit that is off by one is noticed
    // either way.
    const Bytes largest = Pattern(WMAHandler::kMaxPictureSize, 1);
    const Bytes tooLarge = Pattern(WMAHandler::kMaxPictureSize + 1, 2);

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // A refused picture has to leave the present one in place, whether it comes from memory or
    // from a file.
    EXPECT_FALSE(file.SetAlbumArt(tooLarge.data(), uint32_t(tooLarge.size()), kImageJpeg));
    EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), DataOf(file.GetAlbumArt()));
    ASSERT_TRUE(test::WriteBytes(dir.File("big.jpg"), tooLarge));
    EXPECT_FALSE(file.SetAlbumArtFromFile(dir.File("big.jpg").wc_str()));
    EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), DataOf(file.GetAlbumArt()));

    // The bytes are no GIF. The MIME type follows the constant passed in, not the content.
    ASSERT_TRUE(file.SetAlbumArt(largest.data(), uint32_t(largest.size()), kImageGif));
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("3|image/gif|Front Cover", MutagenPicture(path, dir.File("picture")));
    EXPECT_EQ(largest, test::ReadBytes(dir.File("picture")));
    // The new picture takes the place of the old descriptor, so the count stays. Removing it below
    // lowers the count by one, and adding one again brings it back.
    EXPECT_EQ(descriptors, DescriptorCount(test::ReadBytes(path)));
    {
        WMAHandler reread(path.wc_str());
        ASSERT_TRUE(reread.Read(true));
        EXPECT_EQ(largest, DataOf(reread.GetAlbumArt()));
    }

    // A null path removes the picture. It is gone for the handler at once, and from the file after
    // Save.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    EXPECT_FALSE(file.HasAlbumArt());
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("(none)", Attribute(path, "WM/Picture"));
    EXPECT_EQ(descriptors - 1, DescriptorCount(test::ReadBytes(path)));
    EXPECT_EQ("Unicode:Jazz", Attribute(path, "WM/Genre"));
    EXPECT_TRUE(DecodesCleanly(path));

    // Saving again changes nothing; a new picture then comes back as a new descriptor.
    const Bytes removed = test::ReadBytes(path);
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(removed, test::ReadBytes(path));
    ASSERT_TRUE(file.SetAlbumArtFromFile(test::FixturePath("cover.jpg").wc_str()));
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("3|image/jpeg|Front Cover", MutagenPicture(path, dir.File("picture")));
    EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), test::ReadBytes(dir.File("picture")));
    EXPECT_EQ(descriptors, DescriptorCount(test::ReadBytes(path)));
}

TEST(WMAPicture, FromFileTakesTheTypeFromTheName)
{
    test::TempDir dir;
    WMAHandler file(CopyFixture(dir, "song_tagged.wma").wc_str());
    ASSERT_TRUE(file.Read(true));
    // All four files hold the same bytes, so a difference in type can come only from the name.
    // "a.GIF" also checks that the case of the extension does not matter.
    const Bytes image = Pattern(300, 3);
    for (const char* name : {"a.GIF", "b.png", "c.jpeg", "d.bmp"})
        ASSERT_TRUE(test::WriteBytes(dir.File(name), image));

    EXPECT_TRUE(file.SetAlbumArtFromFile(dir.File("a.GIF").wc_str()));
    EXPECT_EQ("image/gif", Utf8(file.GetAlbumArt()->mimeType));
    EXPECT_TRUE(file.SetAlbumArtFromFile(dir.File("b.png").wc_str()));
    EXPECT_EQ("image/gif", Utf8(file.GetAlbumArt()->mimeType)); // unknown types keep the previous one
    EXPECT_TRUE(file.SetAlbumArtFromFile(dir.File("c.jpeg").wc_str()));
    EXPECT_EQ("image/jpeg", Utf8(file.GetAlbumArt()->mimeType));
    EXPECT_TRUE(file.SetAlbumArtFromFile(dir.File("d.bmp").wc_str()));
    EXPECT_EQ("image/bmp", Utf8(file.GetAlbumArt()->mimeType));
    EXPECT_EQ(image, DataOf(file.GetAlbumArt()));
    EXPECT_EQ("Front Cover", Utf8(file.GetAlbumArt()->description));

    // A missing file keeps the picture, and a pending removal stays pending.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    EXPECT_FALSE(file.SetAlbumArtFromFile(dir.File("missing.jpg").wc_str()));
    // The failed call must not bring back the picture that the null path removed.
    EXPECT_FALSE(file.HasEmbeddedAlbumArt());
}

// mutagen keeps pictures too large for an extended attribute in the Metadata Library.
TEST(WMAPicture, LargePictureInTheMetadataLibrary)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    // 70000 bytes do not fit an extended descriptor, whose 16-bit length ends at 65535.
    const Bytes large = Pattern(70000, 4);
    ASSERT_TRUE(test::WriteBytes(dir.File("large.jpg"), large));
    MutagenEdit(path, PictureValue(dir.File("large.jpg"), "Large") + "f['WM/Picture'] = [ASFByteArrayAttribute(v)]");
    const Bytes bytes = test::ReadBytes(path);
    const size_t extension = FindObject(bytes, kAsfHeaderExtension);
    // Shows that mutagen did create a library object; without it the test would not reach the code
    // it is meant for.
    ASSERT_NE(0u, FindObject(bytes, kAsfMetadataLibrary, extension + 46, extension + size_t(LE64(bytes, extension + 16))));

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ(large, DataOf(file.GetAlbumArt()));
    EXPECT_EQ("Large", Utf8(file.GetAlbumArt()->description));

    const Bytes small = Pattern(500, 5);
    ASSERT_TRUE(file.SetAlbumArt(small.data(), uint32_t(small.size()), kImageJpeg));
    ASSERT_TRUE(file.Save(nullptr));
    // mutagen has to find the small picture as the first one, so the large one in the library must
    // not stay in front of it.
    EXPECT_EQ("3|image/jpeg|Front Cover", MutagenPicture(path, dir.File("picture")));
    EXPECT_EQ(small, test::ReadBytes(dir.File("picture")));

    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    ASSERT_TRUE(file.Save(nullptr));
    // Attribute sees extended descriptors and library records alike, so "(none)" means that no
    // picture is left in either place.
    EXPECT_EQ("(none)", Attribute(path, "WM/Picture"));
    EXPECT_TRUE(DecodesCleanly(path));
}

// ---- album-art side files ----

TEST(WMASideFile, CollectionIdNamesTheAlbumArt)
{
    const Bytes cover = test::ReadBytes(test::FixturePath("cover.jpg"));
    const Bytes other = Pattern(1000, 6);
    struct Case
    {
        const char* what;
        bool large;
        bool small;
        bool readOnly;
    };
    for (const Case& c : {Case{"small", false, true, false}, Case{"large before small", true, true, false},
                          Case{"read-only small", false, true, true}}) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const wxString path = CopyFixture(dir, "song_tagged.wma");
        // bytes_le is the order in which ASF stores a GUID: the first three groups low byte first,
        // the rest as written. The handler has to undo this to answer kGuid.
        MutagenEdit(path, std::string("f['WM/WMCollectionID'] = [ASFGUIDAttribute(uuid.UUID('") + kGuid +
                              "').bytes_le)]");
        const wxString small = dir.File(wxString("AlbumArt_{") + kGuid + "}_Small.jpg");
        const wxString large = dir.File(wxString("AlbumArt_{") + kGuid + "}_Large.jpg");
        if (c.small) {
            // With both files present the small one gets other bytes. The comparison with cover
            // then passes only if the large file was chosen.
            ASSERT_TRUE(test::WriteBytes(small, c.large ? other : cover));
        }
        if (c.large) {
            ASSERT_TRUE(test::WriteBytes(large, cover));
        }
        // Declared after dir and therefore destroyed before it, so the file is released while the
        // folder still exists.
        std::unique_ptr<test::ReadOnlyFile> readOnly(c.readOnly ? new test::ReadOnlyFile(small) : nullptr);
        if (readOnly) {
            EXPECT_FALSE(readOnly->IsWritable());
        }

        WMAHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        EXPECT_EQ(kGuid, Answer(file, &MultiMediaFile::GetCollectionId));
        // HasAlbumArt counts a picture beside the file, whereas HasEmbeddedAlbumArt counts only
        // one in the tag. The two differ until EmbedSideFileArt has taken the side file over.
        EXPECT_TRUE(file.HasAlbumArt());
        EXPECT_FALSE(file.HasEmbeddedAlbumArt());
        const AlbumArt* art = file.GetAlbumArt();
        ASSERT_NE(nullptr, art);
        EXPECT_EQ(cover, DataOf(art));
        EXPECT_EQ("image/jpeg", Utf8(art->mimeType));
        EXPECT_EQ("Front Cover", Utf8(art->description));

        ASSERT_TRUE(file.EmbedSideFileArt());
        EXPECT_TRUE(file.HasEmbeddedAlbumArt());
        EXPECT_FALSE(file.EmbedSideFileArt()); // there is a picture now
        ASSERT_TRUE(file.Save(nullptr));
        // The picture is now inside the file itself, where mutagen finds it without the side file.
        EXPECT_EQ("3|image/jpeg|Front Cover", MutagenPicture(path, dir.File("picture")));
        EXPECT_EQ(cover, test::ReadBytes(dir.File("picture")));
    }
}

TEST(WMASideFile, SettingTheCollectionIdFindsTheSideFile)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    ASSERT_TRUE(wxCopyFile(test::FixturePath("cover.jpg"), dir.File(wxString("AlbumArt_{") + kGuid + "}_Small.jpg")));
    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // The side file is already there, but without a collection ID in the tag nothing leads to it,
    // so there is also nothing to embed.
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_FALSE(file.EmbedSideFileArt());

    file.SetCollectionId(wxString(kGuid).wc_str());
    // The new ID counts at once, before any save. The picture still belongs to the side file, so
    // saving stores the ID only.
    EXPECT_TRUE(file.HasAlbumArt());
    EXPECT_FALSE(file.HasEmbeddedAlbumArt());
    ASSERT_TRUE(file.Save(nullptr));
    // Turns the 16 stored bytes back into text and into upper case, so that it can be compared
    // with kGuid.
    const std::string script = "import sys, uuid\nfrom mutagen.asf import ASF\n"
                               "print(str(uuid.UUID(bytes_le=ASF(sys.argv[1]).tags['WM/WMCollectionID'][0].value)).upper())";
    EXPECT_EQ(kGuid, media::Python(script, path));
    EXPECT_TRUE(DecodesCleanly(path));

    WMAHandler reread(path.wc_str());
    ASSERT_TRUE(reread.Read(true));
    EXPECT_EQ(kGuid, Answer(reread, &MultiMediaFile::GetCollectionId));
    EXPECT_EQ(test::ReadBytes(test::FixturePath("cover.jpg")), DataOf(reread.GetAlbumArt()));
}

TEST(WMASideFile, IdsThatLeaveTheFolderAreNotFollowed)
{
    test::TempDir dir;
    const wxString path = CopyFixture(dir, "song_tagged.wma");
    // A text attribute can hold any characters, which a GUID value could not.
    MutagenEdit(path, "f['WM/WMCollectionID'] = [ASFUnicodeAttribute('../x')]");
    // The slash in the ID splits the name into the folder "AlbumArt_{.." and the file
    // "x}_Small.jpg". Both are created, so a picture does exist at the path that simply inserting
    // the ID would give. The handler still has to answer the ID as it stands but report no
    // picture.
    ASSERT_TRUE(wxMkdir(dir.File("AlbumArt_{..")));
    ASSERT_TRUE(wxCopyFile(test::FixturePath("cover.jpg"), dir.Path() + "/AlbumArt_{../x}_Small.jpg"));

    WMAHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ("../x", Answer(file, &MultiMediaFile::GetCollectionId));
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_EQ(nullptr, file.GetAlbumArt());
}

} // namespace
