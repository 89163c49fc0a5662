/*
 * Tests how FLACHandler reads and rewrites FLAC files, with metaflac, flac, ffprobe, mutagen and
 * small Python walks over the raw blocks as the reference. One group of helpers looks at a file
 * without the handler and returns block layouts, raw comment entries or picture digests; another
 * builds input files byte by byte. A typical test records the layout, calls Read, setters and Save
 * on one handler, and compares the layout and the digest of the audio afterwards. For files that
 * do not read, or whose comments do not parse whole, Save must refuse and the bytes on disk must
 * stay the same.
 */
#include "metadata/FLACHandler.h"

#include "core/Md5Digest.h"

#include "tests/metadata/MediaFiles.h"
#include "tests/metadata/VorbisTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::string>;

// One metadata block as an independent walk over the file sees it.
struct Block
{
    // The default of -1 cannot come from a file, since a block header has seven bits for the type.
    int type = -1;
    // Counts the body alone, without the four bytes of the header.
    long length = 0;
    bool last = false;
    std::string body; // digest

    // Includes the last flag, so a block with the same content that gained or lost its place at
    // the end counts as different.
    bool operator==(const Block& other) const
    {
        return type == other.type && length == other.length && last == other.last && body == other.body;
    }
};

struct Layout
{
    // Stays -1 when the marker is not found; above 0 it equals the size of whatever precedes the
    // marker, such as an ID3v2 tag.
    long start = -1; // offset of "fLaC"
    std::vector<Block> blocks;
    std::string audio; // digest of everything after the metadata
};

// Runs the script and parses its lines back into a Layout. The audio line carries three zeros as
// fillers, so that one sscanf pattern fits it and the block lines alike.
Layout FlacLayout(const wxString& path)
{
    // A header is one byte with the last flag on top and the type below, then a 24-bit big-endian
    // length. The bytes 84 00 00 28 mean the last block, type 4, 40 bytes of body. After the
    // flagged block the position stands at the first audio byte.
    static const char script[] = R"(
import hashlib, sys
data = open(sys.argv[1], 'rb').read()
start = data.find(b'fLaC')
print('start %d' % start)
at = start + 4
while True:
    kind, length = data[at] & 0x7F, int.from_bytes(data[at + 1:at + 4], 'big')
    print('block %d %d %d %s' % (kind, length, data[at] >> 7, hashlib.md5(data[at + 4:at + 4 + length]).hexdigest()))
    at += 4 + length
    if data[at - 4 - length] & 0x80:
        break
print('audio 0 0 0 %s' % hashlib.md5(data[at:]).hexdigest())
)";
    Layout layout;
    for (const std::string& line : vorbis::Lines(media::Python(script, path))) {
        // Sized for the widths in the pattern below plus the closing zero; an MD5 in hex needs 32
        // characters.
        char word[16] = {}, digest[40] = {};
        Block block;
        int last = 0;
        if (std::sscanf(line.c_str(), "start %ld", &layout.start) == 1)
            continue;
        if (std::sscanf(line.c_str(), "%15s %d %ld %d %39s", word, &block.type, &block.length, &last, digest) != 5)
            continue;
        block.last = last;
        block.body = digest;
        if (std::string(word) == "audio")
            layout.audio = digest;
        else
            layout.blocks.push_back(block);
    }
    return layout;
}

// metaflac lists the comments as NAME=value in file order, and tests rely on that order when they
// pick a tag by its index.
Entries Tags(const wxString& path)
{
    return vorbis::Lines(test::CaptureShell("metaflac --export-tags-to=- " + test::ShellQuote(path)));
}

// What "flac -t" says about a file; empty when it passes.
std::string FlacTest(const wxString& path)
{
    // The word failed is added on a nonzero exit status, so a failure that prints nothing still
    // differs from the empty text of a pass.
    const wxString output = test::CaptureShell("flac -t -s " + test::ShellQuote(path) + " 2>&1 || echo failed");
    return std::string(output.utf8_str());
}

// The comments as ffprobe reads them, NAME=value, the track number under its comment name.
Entries FfprobeTags(const wxString& path)
{
    Entries entries;
    const wxString output = test::CaptureShell("ffprobe -v error -show_entries format_tags -of default=nw=1 " +
                                               test::ShellQuote(path));
    for (std::string line : vorbis::Lines(output)) {
        // Tag lines start with TAG:, so this drops everything else, including the further lines of
        // a value with line breaks.
        if (line.rfind("TAG:", 0) != 0)
            continue;
        line.erase(0, 4);
        // Replaces just the five letters of the name: "track=2/8" becomes "TRACKNUMBER=2/8", the
        // form ExpectGettersMatch also gets from Tags.
        if (line.rfind("track=", 0) == 0)
            line.replace(0, 5, "TRACKNUMBER");
        entries.push_back(line);
    }
    return entries;
}

// The options go into the command line as they stand, so a caller must quote any part the shell
// would change. Edits print nothing when they succeed, which is why tests compare their result
// with an empty text.
std::string Metaflac(const wxString& options, const wxString& path)
{
    return std::string(test::CaptureShell("metaflac " + options + " " + test::ShellQuote(path)).utf8_str());
}

// The picture blocks as metaflac lists them: type and MIME type of each.
std::string PictureList(const wxString& path)
{
    // Two lines called type come out for a picture: first the block type, then the type of the
    // picture itself, followed by the MIME type. The sed call strips the indentation.
    return std::string(test::CaptureShell("metaflac --list --block-type=PICTURE " + test::ShellQuote(path) +
                                          " | grep -E '^  (type|MIME type):' | sed 's/^ *//'")
                           .utf8_str());
}

Bytes ExportedPicture(const wxString& path, const test::TempDir& dir)
{
    const wxString out = dir.File("exported.bin");
    // The message is dropped because a file without a picture is an ordinary case here, in which
    // no output file appears.
    test::RunShell("metaflac --export-picture-to=" + test::ShellQuote(out) + " " + test::ShellQuote(path) + " 2>/dev/null");
    Bytes bytes = test::ReadBytes(out);
    // Removed at once so that a later call, on a file without a picture, cannot read the export of
    // an earlier one.
    if (wxFileExists(out))
        wxRemoveFile(out);
    return bytes;
}

// No picture gives empty bytes, the same value the tests expect from ExportedPicture in that case,
// so the two can be compared without a special case.
Bytes PictureBytes(const AlbumArt* art)
{
    return art ? Bytes(art->data.Data(), art->data.Data() + art->ByteSize()) : Bytes();
}

// Each picture as mutagen reads it: its type, MIME type and the MD5 of its data.
Entries MutagenPictures(const wxString& path)
{
    return vorbis::Lines(media::Python("import hashlib, sys\n"
                                       "from mutagen.flac import FLAC\n"
                                       "for p in FLAC(sys.argv[1]).pictures:\n"
                                       "    print(p.type, p.mime, hashlib.md5(p.data).hexdigest())",
                                       path));
}

std::string Mime(const AlbumArt* art)
{
    std::string text;
    // The test of art comes first in the condition, so a null picture gives an empty text and is
    // never dereferenced.
    for (uint32_t i = 0; art && i < art->mimeType.Length(); ++i)
        text += char(art->mimeType.At(i));
    return text;
}

// Used after a refused save: a count of 1 means that neither a temporary file nor a new target was
// left behind.
size_t FilesIn(const test::TempDir& dir)
{
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files);
    return files.size();
}

// A FLAC file made by the encoder with tags, and a picture added by metaflac.
wxString MakeTaggedFlac(const test::TempDir& dir)
{
    // The tags are chosen for their edge cases: two artists, one under a lower-case name, a track
    // with a total, a full date and text beyond ASCII.
    const wxString path = dir.File("made.flac");
    const int status = test::RunShell(
        "flac -s -f -T TITLE='Made Title' -T ARTIST='Made Artist' -T artist='Second Artist' -T ALBUM=Album"
        " -T TRACKNUMBER=5/9 -T DATE=1999-04-01 -T GENRE=Rock -T COMMENT='Ünïcödé text' -T ORGANIZATION=Label"
        " -o " + test::ShellQuote(path) + " " + test::ShellQuote(media::Made("song.wav")) +
        " && metaflac --import-picture-from=" + test::ShellQuote(media::Made("cover.jpg")) + " " + test::ShellQuote(path));
    // EXPECT and not ASSERT, since a fatal googletest assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(0, status);
    return path;
}

// The bytes of a FLAC file whose VORBIS_COMMENT body is replaced by one with these raw entries.
Bytes WithEntries(const Bytes& flac, const std::string& vendor, const std::vector<std::string>& entries)
{
    // The new body is vendor length, vendor, entry count, then each entry with its length in
    // front. Building it by hand allows entries that tools may reject, such as one without an
    // equals sign or with broken UTF-8.
    Bytes body;
    // Numbers inside a comment block are little-endian, unlike the block header's length: 3 is
    // written as 03 00 00 00.
    auto le32 = [&body](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(uint8_t(v >> (8 * i)));
    };
    le32(uint32_t(vendor.size()));
    body.insert(body.end(), vendor.begin(), vendor.end());
    le32(uint32_t(entries.size()));
    for (const std::string& entry : entries) {
        le32(uint32_t(entry.size()));
        body.insert(body.end(), entry.begin(), entry.end());
    }
    Bytes out(flac.begin(), flac.begin() + 4);
    // Walks the blocks from behind the four marker bytes and stops at the one flagged as last, so
    // the input must be a whole FLAC file without a leading tag.
    for (size_t at = 4;;) {
        const uint32_t length = uint32_t(flac[at + 1]) << 16 | flac[at + 2] << 8 | flac[at + 3];
        const bool last = flac[at] & 0x80;
        if ((flac[at] & 0x7F) == 4) {
            // The old first byte is copied, so the last flag stays right if the comment block was
            // the last one.
            out.push_back(flac[at]);
            out.push_back(uint8_t(body.size() >> 16));
            out.push_back(uint8_t(body.size() >> 8));
            out.push_back(uint8_t(body.size()));
            out.insert(out.end(), body.begin(), body.end());
        } else {
            out.insert(out.end(), flac.begin() + long(at), flac.begin() + long(at + 4 + length));
        }
        at += 4 + length;
        if (last) {
            // What follows the metadata is audio and is copied unchanged.
            out.insert(out.end(), flac.begin() + long(at), flac.end());
            return out;
        }
    }
}

// The raw entries of the VORBIS_COMMENT block.
Entries RawEntries(const wxString& path)
{
    // Entries are printed as hex because they may be empty, hold line breaks or not be UTF-8, none
    // of which would survive as plain text lines.
    static const char script[] = R"(
import sys
data = open(sys.argv[1], 'rb').read()
at = 4
while True:
    kind, length = data[at] & 0x7F, int.from_bytes(data[at + 1:at + 4], 'big')
    if kind == 4:
        body = data[at + 4:at + 4 + length]
        p = 4 + int.from_bytes(body[0:4], 'little')
        count = int.from_bytes(body[p:p + 4], 'little')
        p += 4
        for _ in range(count):
            n = int.from_bytes(body[p:p + 4], 'little')
            print(body[p + 4:p + 4 + n].hex())
            p += 4 + n
    if data[at] & 0x80:
        break
    at += 4 + length
)";
    Entries entries;
    for (const std::string& hex : vorbis::Lines(media::Python(script, path))) {
        std::string entry;
        // Two hex digits make one byte: "543d" becomes "T=".
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            entry += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
        entries.push_back(entry);
    }
    return entries;
}

// The offsets of the metadata block headers of a FLAC file without a leading tag.
std::vector<size_t> BlockOffsets(const Bytes& flac)
{
    // The offsets point to the four-byte headers, so a block's body starts at its offset plus 4.
    // The walk ends at the flagged block or when no whole header is left.
    std::vector<size_t> blocks;
    for (size_t at = 4; at + 4 <= flac.size();) {
        blocks.push_back(at);
        const bool last = flac[at] & 0x80;
        at += 4 + (size_t(flac[at + 1]) << 16 | flac[at + 2] << 8 | flac[at + 3]);
        if (last)
            break;
    }
    return blocks;
}

std::vector<Block> PictureBlocks(const wxString& path)
{
    std::vector<Block> pictures;
    // Type 6 is PICTURE; the result keeps the order of the file, so an index in it is the
    // picture's rank among the pictures.
    for (const Block& block : FlacLayout(path).blocks)
        if (block.type == 6)
            pictures.push_back(block);
    return pictures;
}

// The bytes of a FLAC file without a leading tag with a block added after its last one.
Bytes WithLastBlock(const Bytes& flac, uint8_t type, const Bytes& body)
{
    const size_t last = BlockOffsets(flac).back();
    // The end of the last block is its offset, 4 header bytes and its length, which is also where
    // the audio starts and the new block has to go.
    const size_t end = last + 4 + (size_t(flac[last + 1]) << 16 | flac[last + 2] << 8 | flac[last + 3]);
    Bytes out(flac.begin(), flac.begin() + long(end));
    // The flag must move from the old last block to the new one; otherwise a reader would stop
    // early and take the added block for audio.
    out[last] &= 0x7F;
    out.insert(out.end(), {uint8_t(0x80 | type), uint8_t(body.size() >> 16), uint8_t(body.size() >> 8),
                           uint8_t(body.size())});
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), flac.begin() + long(end), flac.end());
    return out;
}

// googletest makes a new fixture object for each test, so every test starts with a temporary
// directory of its own.
class FlacSave : public testing::Test
{
protected:
    test::TempDir dir;
};

TEST(FlacRead, GettersAndStreamInfoMatchMetaflac)
{
    test::TempDir dir;
    const wxString mono = dir.File("mono.flac"), wide = dir.File("wide.flac");
    // Two files away from the usual format: 8000 Hz mono with 8 bits, and 96000 Hz with six
    // channels and 24 bits, so that wrongly split bit fields in the stream information show.
    ASSERT_EQ(0, test::RunShell("cd " + test::ShellQuote(dir.Path()) +
                                " && sox -n -r 8000 -c 1 -b 8 mono.wav synth 2.5 sine 300"
                                " && sox -n -r 96000 -c 6 -b 24 wide.wav synth 1 sine 1000"
                                " && flac -s mono.wav wide.wav 2>/dev/null"));
    const wxString made = MakeTaggedFlac(dir);
    for (const wxString& path : {media::Made("song_tagged.flac"), media::Made("song_plain.flac"), made, mono, wide}) {
        SCOPED_TRACE(std::string(path.utf8_str()));
        FLACHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        vorbis::ExpectGettersMatch(file, Tags(path));
        EXPECT_FALSE(file.IsProtected());

        const long rate = std::atol(Metaflac("--show-sample-rate", path).c_str());
        const long samples = std::atol(Metaflac("--show-total-samples", path).c_str());
        EXPECT_EQ(rate, file.GetSampleRate());
        EXPECT_EQ(std::atol(Metaflac("--show-channels", path).c_str()), file.GetChannels());
        EXPECT_EQ(std::atol(Metaflac("--show-bps", path).c_str()), file.GetBitsPerSample());
        // Whole seconds, rounded down: the mono file has 2.5 times 8000, or 20000 samples, and
        // 20000 / 8000 gives 2.
        EXPECT_EQ(samples / rate, file.GetDuration());
        // The audio bytes over the exact length, as mutagen counts them.
        const wxString bitrate = media::Python("from mutagen.flac import FLAC; import sys; "
                                               "print(FLAC(sys.argv[1]).info.bitrate)", path);
        // A difference of 1 is allowed, as the two sides may round the quotient differently.
        EXPECT_NEAR(std::atol(bitrate.utf8_str()), file.GetBitrate(), 1);

        const Bytes picture = ExportedPicture(path, dir);
        EXPECT_EQ(picture, PictureBytes(file.GetAlbumArt()));
        // Files with and without a picture run through the same lines; for the latter both sides
        // are empty and HasAlbumArt must be false.
        EXPECT_EQ(!picture.empty(), file.HasAlbumArt());
        if (!picture.empty()) {
            EXPECT_EQ("image/jpeg", Mime(file.GetAlbumArt()));
        }
    }
}

// An edit of one comment may change the length of the comment block and nothing else in the file's
// structure. The padding is not used up to absorb the growth, so the file itself gets longer.
TEST_F(FlacSave, TitleChangeKeepsPictureAndPadding)
{
    const wxString path = MakeTaggedFlac(dir);
    const Layout before = FlacLayout(path);
    Entries tags = Tags(path);
    // Pins the position of the title, since the expected list below is made by replacing entries
    // by index.
    ASSERT_EQ("TITLE=Made Title", tags.at(0));

    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"A title somewhat longer than the one before");
    ASSERT_TRUE(file.Save(nullptr));

    EXPECT_EQ("", FlacTest(path));
    tags[0] = "TITLE=A title somewhat longer than the one before";
    tags[2] = "ARTIST=Second Artist"; // names are written upper-case
    EXPECT_EQ(tags, Tags(path));
    const Layout after = FlacLayout(path);
    EXPECT_EQ(0, after.start);
    EXPECT_EQ(before.audio, after.audio);
    ASSERT_EQ(before.blocks.size(), after.blocks.size());
    long grown = 0;
    for (size_t i = 0; i < after.blocks.size(); ++i) {
        if (after.blocks[i].type == 4)
            grown = after.blocks[i].length - before.blocks[i].length;
        else
            EXPECT_EQ(before.blocks[i], after.blocks[i]) << "block " << i; // PICTURE and PADDING included
    }
    // The title grows from the 10 bytes of "Made Title" to 43, so the block grows by 33. Writing
    // artist in upper case changes no length.
    EXPECT_EQ(long(std::string("A title somewhat longer than the one before").size() - 10), grown);
    EXPECT_EQ(1, after.blocks.back().type); // padding last, at its length
    EXPECT_EQ(test::ReadBytes(media::Made("cover.jpg")), ExportedPicture(path, dir));
}

TEST_F(FlacSave, LeadingId3v2TagIsLeftOut)
{
    const wxString tagged = media::Made("song_tagged.flac");
    const wxString path = media::CopyTo(dir, "song_tagged.flac", "id3.flac");
    // Puts an ID3v2 tag before the marker and an ID3v1 tag after the audio.
    ASSERT_EQ(0, test::RunShell("id3v2 -t X " + test::ShellQuote(path)));
    const Bytes withTags = test::ReadBytes(path);
    ASSERT_EQ(0, std::string(withTags.begin(), withTags.begin() + 3).compare("ID3"));
    // The size is stored in four bytes of seven bits each and leaves out the 10-byte header. Bytes
    // 0 0 2 1 mean 2 * 128 + 1 = 257, so such a tag takes 267 bytes.
    const long tagSize = 10 + (withTags[6] << 21 | withTags[7] << 14 | withTags[8] << 7 | withTags[9]);
    EXPECT_EQ(tagSize, FlacLayout(path).start);

    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    vorbis::ExpectGettersMatch(file, Tags(tagged));
    EXPECT_EQ(44100, file.GetSampleRate());
    ASSERT_TRUE(file.Save(nullptr));
    // Both ID3 tags are gone; everything between them is the original file.
    EXPECT_EQ(test::ReadBytes(tagged), test::ReadBytes(path));

    // The handler now describes the new file and saves over it again.
    file.SetArtist(L"Second Save");
    // The first save moved the blocks and the audio forward by the size of the leading tag.
    // Offsets still held from Read would now copy from the wrong places.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", FlacTest(path));
    EXPECT_EQ("ARTIST=Second Save", Tags(path).at(1));
    EXPECT_EQ(FlacLayout(tagged).audio, FlacLayout(path).audio);
}

TEST_F(FlacSave, TrailingId3v1TagAloneStays)
{
    const wxString path = media::CopyTo(dir, "song_plain.flac", "v1.flac");
    ASSERT_EQ(0, test::RunShell("id3v2 -1 -t X " + test::ShellQuote(path)));
    const Bytes original = test::ReadBytes(path);
    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetTitle(L"T");
    ASSERT_TRUE(file.Save(nullptr));
    const Bytes saved = test::ReadBytes(path);
    ASSERT_GT(saved.size(), 128u);
    // An ID3v1 tag is always 128 bytes at the very end. With no ID3v2 tag in front, it is carried
    // along with the audio, in contrast to the test above.
    EXPECT_EQ(Bytes(original.end() - 128, original.end()), Bytes(saved.end() - 128, saved.end()));
    // The title X from the ID3v1 tag does not turn up among the comments; the one set through the
    // handler is alone.
    EXPECT_EQ(Entries{"TITLE=T"}, Tags(path));
}

// A cover kept as base64 in a COVERART comment is read like a picture, and a save without any edit
// already converts it: the comments go and a PICTURE block appears.
TEST_F(FlacSave, CoverArtCommentsBecomeAPictureBlock)
{
    const struct
    {
        const char* picture;
        // With null the file says nothing about the image type, and the handler must still report
        // the right one.
        const char* mimeComment; // null: none
        const char* mime;
    } cases[] = {
        {"photo.png", "image/png", "image/png"},
        {"cover.jpg", nullptr, "image/jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const wxString picture = media::Made(c.picture);
        const wxString path = media::CopyTo(dir, "song_plain.flac", "coverart.flac");
        wxString options = "--set-tag=TITLE=Kept --set-tag=" + test::ShellQuote("COVERART=" + vorbis::Base64Of(picture));
        if (c.mimeComment)
            options += " --set-tag=COVERARTMIME=" + wxString(c.mimeComment);
        ASSERT_EQ("", Metaflac(options, path));
        // Makes sure the cover can come from the comment alone, because no PICTURE block exists
        // yet.
        ASSERT_EQ("", PictureList(path));

        FLACHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        EXPECT_EQ(test::ReadBytes(picture), PictureBytes(file.GetAlbumArt()));
        EXPECT_EQ(c.mime, Mime(file.GetAlbumArt()));
        ASSERT_TRUE(file.Save(nullptr));

        EXPECT_EQ("", FlacTest(path));
        EXPECT_EQ(Entries{"TITLE=Kept"}, Tags(path));
        EXPECT_EQ("type: 6 (PICTURE)\ntype: 3 (Cover (front))\nMIME type: " + std::string(c.mime), PictureList(path));
        EXPECT_EQ(test::ReadBytes(picture), ExportedPicture(path, dir));
        wxRemoveFile(path);
    }
}

TEST_F(FlacSave, PicturesAreRemovedAndAdded)
{
    const wxString path = media::CopyTo(dir, "song_tagged.flac");
    const Layout before = FlacLayout(path);
    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    ASSERT_TRUE(file.HasEmbeddedAlbumArt());
    // A null path asks for removal and returns true. The getter reflects it at once, before
    // anything is saved.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    EXPECT_EQ(nullptr, file.GetAlbumArt());
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", FlacTest(path));
    EXPECT_EQ("", PictureList(path));
    EXPECT_EQ(before.audio, FlacLayout(path).audio);

    const wxString gif = media::Made("photo.gif");
    // The same handler goes on after its own save, so adding a picture has to work on the file as
    // it was just rewritten, without a new Read.
    ASSERT_TRUE(file.SetAlbumArtFromFile(gif.wc_str()));
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", FlacTest(path));
    EXPECT_EQ("type: 6 (PICTURE)\ntype: 3 (Cover (front))\nMIME type: image/gif", PictureList(path));
    EXPECT_EQ(test::ReadBytes(gif), ExportedPicture(path, dir));
    const Layout after = FlacLayout(path);
    ASSERT_FALSE(after.blocks.empty());
    EXPECT_EQ(6, after.blocks.back().type); // appended after the padding, now the last block
    EXPECT_TRUE(after.blocks.back().last);
    EXPECT_FALSE(after.blocks[after.blocks.size() - 2].last);

    // A picture set in memory replaces that block in place.
    const Bytes bmp = test::ReadBytes(media::Made("photo.bmp"));
    ASSERT_TRUE(file.SetAlbumArt(bmp.data(), uint32_t(bmp.size()), kImageBmp));
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("type: 6 (PICTURE)\ntype: 3 (Cover (front))\nMIME type: image/bmp", PictureList(path));
    EXPECT_EQ(bmp, ExportedPicture(path, dir));
    // The same number of blocks as before proves that the new picture took the old one's place
    // instead of being added beside it.
    EXPECT_EQ(after.blocks.size(), FlacLayout(path).blocks.size());
    EXPECT_EQ("", FlacTest(path));

    // This size is refused although the 24-bit length of a block could hold up to 16777215 bytes.
    // The refusal leaves the picture set before in place.
    const Bytes tooLarge(16000001, 0xAB);
    EXPECT_FALSE(file.SetAlbumArt(tooLarge.data(), uint32_t(tooLarge.size()), kImageJpeg));
    EXPECT_EQ(bmp, PictureBytes(file.GetAlbumArt()));
}

// A new cover replaces the front cover, else the picture read, in its place;
// a removal drops the picture read. Every other picture stays byte for byte,
// also through a second save by the same handler.
TEST_F(FlacSave, OnlyTheChangedPictureIsWritten)
{
    const wxString front = media::Made("cover.jpg"), back = media::Made("photo.png"), artist = media::Made("photo.gif");
    const wxString bmp = media::Made("photo.bmp");
    // Has the form of a line from MutagenPictures: picture type 3 for a front cover, the MIME
    // type, the digest of the data.
    const std::string newCover = "3 image/bmp " + Md5Digest().DigestFile(std::string(bmp.utf8_str()));
    // Negative, so neither can be mistaken for an index into the pictures before the save.
    const int kNew = -1, kNone = -2;
    // In the second case the PNG, the JPEG and the GIF are stored in this order and the JPEG,
    // index 1, is the front cover; after the save the list is 0, new, 2. In the third case there
    // is no front cover, the artist picture at index 1 is the one read, and the new cover takes
    // its place.
    const struct
    {
        const char* name;
        std::vector<wxString> imports; // metaflac's picture specifications, in order
        int read;                      // the picture read first
        bool remove;                   // else a new cover is set
        std::vector<int> after;        // each picture saved: the one of the same index before, or kNew
        int readAfter;                 // the picture read from the saved file: as above, or kNone
    } cases[] = {
        {"front, back and artist: a new cover", {"3||||" + front, "4||||" + back, "8||||" + artist}, 0, false,
         {kNew, 1, 2}, kNew},
        {"back, front and artist: a new cover", {"4||||" + back, "3||||" + front, "8||||" + artist}, 1, false,
         {0, kNew, 2}, kNew},
        {"back and artist: the one read is replaced", {"4||||" + back, "8||||" + artist}, 1, false, {0, kNew}, kNew},
        {"front and back: the cover removed", {"3||||" + front, "4||||" + back}, 0, true, {1}, 1},
        {"the cover alone removed", {"3||||" + front}, 0, true, {}, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = media::CopyTo(dir, "song_plain.flac", "pictures.flac");
        wxString options;
        for (const wxString& spec : c.imports)
            options += " --import-picture-from=" + test::ShellQuote(spec);
        ASSERT_EQ("", Metaflac(options, path));
        const std::vector<Block> before = PictureBlocks(path);
        const Entries pictures = MutagenPictures(path);
        ASSERT_EQ(c.imports.size(), before.size());
        ASSERT_EQ(c.imports.size(), pictures.size());

        FLACHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        // A specification such as "3||||path" leaves the fields between type and path empty; the
        // text after the last bar is the image file.
        EXPECT_EQ(test::ReadBytes(c.imports[size_t(c.read)].AfterLast('|')), PictureBytes(file.GetAlbumArt()));
        if (c.remove)
            ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
        else
            ASSERT_TRUE(file.SetAlbumArtFromFile(bmp.wc_str()));
        ASSERT_TRUE(file.Save(nullptr));
        // A second save of the same handler finds the picture where the first put it.
        file.SetTitle(L"Second save");
        // The longer or shorter comment block of this save can shift the pictures, so the handler
        // needs their new offsets and must not insert or remove the cover a second time.
        ASSERT_TRUE(file.Save(nullptr));
        EXPECT_EQ("", FlacTest(path));

        const std::vector<Block> after = PictureBlocks(path);
        const Entries saved = MutagenPictures(path);
        ASSERT_EQ(c.after.size(), after.size());
        ASSERT_EQ(c.after.size(), saved.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.after[i] == kNew) {
                EXPECT_EQ(newCover, saved[i]);
            } else {
                // Bodies are compared and not whole blocks, because the last flag depends on a
                // block's position and may change when a neighbour is replaced or removed.
                EXPECT_EQ(before[size_t(c.after[i])].body, after[i].body);
                EXPECT_EQ(pictures[size_t(c.after[i])], saved[i]);
            }
        }
        // A handler without any history shows which picture the saved file itself yields,
        // independent of the one that wrote it.
        FLACHandler again(path.wc_str());
        ASSERT_TRUE(again.Read(true));
        const Bytes expected = c.readAfter == kNew    ? test::ReadBytes(bmp)
                               : c.readAfter == kNone ? Bytes()
                                                      : test::ReadBytes(c.imports[size_t(c.readAfter)].AfterLast('|'));
        EXPECT_EQ(expected, PictureBytes(again.GetAlbumArt()));
        wxRemoveFile(path);
    }
}

TEST_F(FlacSave, FileWithoutCommentBlockGainsOne)
{
    const wxString path = media::CopyTo(dir, "song_plain.flac");
    ASSERT_EQ("", Metaflac("--remove --block-type=VORBIS_COMMENT", path));
    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.GetTitle();
    // Getters called through the handler leave their answer in the value buffer, and a missing
    // comment shows there as kNullValue.
    EXPECT_TRUE(file.GetValueBuffer().Equals(kNullValue));
    file.SetTitle(L"Fresh");
    // Zero is a value like others here: it is written as TRACKNUMBER=0 and not taken for no track.
    file.SetTrackNumber(0);
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", FlacTest(path));
    EXPECT_EQ((Entries{"TITLE=Fresh", "TRACKNUMBER=0"}), Tags(path));
    // With no block to take a vendor text from, the handler writes its own; a vendor text that
    // exists is kept, as the next test checks.
    EXPECT_EQ("ZoltManager", Metaflac("--show-vendor-tag", path));
}

TEST_F(FlacSave, EntriesTheHandlerDoesNotOwnAreKeptAsRead)
{
    const wxString path = dir.File("raw.flac");
    const std::string vendor = "odd vendor";
    // Mixes ordinary entries with ones that fit no rule: no equals sign, an empty value, an empty
    // name, a byte that is not valid UTF-8, and an entry of length 0.
    ASSERT_TRUE(test::WriteBytes(path, WithEntries(test::ReadBytes(media::Made("song_plain.flac")), vendor,
                                                    {"title=Song", "ARTIST=One", "ARTIST=Two", "TRACKNUMBER=3/12",
                                                     "NoEquals", "EMPTY=", "=novalue", "COMMENT=caf\xE9",
                                                     "DATE=2009", ""})));
    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    const struct
    {
        // These getters return nothing, so the loop calls each one and then looks at the value
        // buffer.
        void (MultiMediaFile::*get)();
        const char* value;
    } answers[] = {
        {&MultiMediaFile::GetTitle, "Song"},
        {&MultiMediaFile::GetArtist, "One"},
        {&MultiMediaFile::GetComment, "café"},
        {&MultiMediaFile::GetYear, "2009"},
    };
    for (const auto& answer : answers) {
        (file.*answer.get)();
        EXPECT_EQ(answer.value, media::Utf8(file.GetValueBuffer().Data()));
    }
    EXPECT_EQ(3, file.GetTrackNumber());

    file.SetArtist(L"Uno");
    // An empty text removes the entry, so the DATE line disappears instead of staying with no
    // value.
    file.SetYear(L"");
    file.SetComposer(L"Neu");
    ASSERT_TRUE(file.Save(nullptr));
    // Ten entries went in and ten come out: the title's name is now upper-case, the first artist
    // alone is replaced, DATE is gone and COMPOSER stands at the end. The byte E9 is written back
    // as it was, although the getter showed it as é.
    EXPECT_EQ((Entries{"TITLE=Song", "ARTIST=Uno", "ARTIST=Two", "TRACKNUMBER=3/12", "NoEquals", "EMPTY=",
                       "=novalue", "COMMENT=caf\xE9", "", "COMPOSER=Neu"}),
              RawEntries(path));
    EXPECT_EQ(vendor, Metaflac("--show-vendor-tag", path));
    EXPECT_EQ("", FlacTest(path));
}

TEST_F(FlacSave, ToAnotherTarget)
{
    const wxString path = media::CopyTo(dir, "song_tagged.flac");
    const Bytes original = test::ReadBytes(path);
    const wxString target = dir.File("other.flac");
    FLACHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetGenre(L"Blues");
    // A save to another path must leave the source untouched, which the next line checks.
    ASSERT_TRUE(file.Save(target.wc_str()));
    EXPECT_EQ(original, test::ReadBytes(path));
    EXPECT_EQ("GENRE=Blues", Tags(target).at(4));

    // The genre edit is still there after the save elsewhere, and null still means the file that
    // was read, so both files end up equal.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(path));
}

TEST(FlacMalformed, DamagedCopiesReadFalseAndAreNeverWritten)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(media::Made("song_tagged.flac"));
    // Blocks of the fixture: STREAMINFO, SEEKTABLE, VORBIS_COMMENT, PICTURE, PADDING.
    const std::vector<size_t> block = BlockOffsets(good);
    // The offsets below pick blocks by index, so a fixture with another layout has to stop the
    // test here.
    ASSERT_EQ(5u, block.size());
    const size_t comment = block[2] + 4;
    // Returns a copy of the good file with bytes overwritten at one offset; the length never
    // changes, so each case damages just one thing.
    auto with = [&](size_t at, std::initializer_list<uint8_t> values) {
        Bytes bytes = good;
        std::copy(values.begin(), values.end(), bytes.begin() + long(at));
        return bytes;
    };
    // The four size bytes are at their largest, 268435455, so the tag claims to reach far past the
    // end of the file.
    Bytes id3 = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
    id3.insert(id3.end(), good.begin(), good.end());

    // The cuts fall in the stream information, in the comments and in the padding. The case of a
    // block past the end changes the three length bytes to 0x7FFFFF, or 8388607, and leaves the
    // byte with flag and type alone.
    const std::vector<std::pair<std::string, Bytes>> damaged = {
        {"empty", Bytes()},
        {"no fLaC", with(0, {'f', 'L', 'a', 'X'})},
        {"cut in STREAMINFO", Bytes(good.begin(), good.begin() + 20)},
        {"cut in the comment block", Bytes(good.begin(), good.begin() + long(comment) + 40)},
        {"cut before the last block ends", Bytes(good.begin(), good.begin() + long(block[4]) + 100)},
        {"block past the end", with(block[4] + 1, {0x7F, 0xFF, 0xFF})},
        {"invalid block type", with(block[1], {127})},
        {"ID3 tag past the end", id3},
    };
    for (const auto& damage : damaged) {
        const wxString path = dir.File("damaged.flac");
        ASSERT_TRUE(test::WriteBytes(path, damage.second));
        FLACHandler file(path.wc_str());
        EXPECT_FALSE(file.Read(true)) << damage.first;
        file.SetTitle(L"Never written");
        // Save is tried after an edit, so its refusal comes from the failed Read and not from
        // having nothing to write.
        EXPECT_FALSE(file.Save(nullptr)) << damage.first;
        EXPECT_EQ(damage.second, test::ReadBytes(path)) << damage.first;
        EXPECT_EQ(1u, FilesIn(dir)) << damage.first;
    }

    // A sample rate of 0 fails the properties part.
    const wxString silent = dir.File("rate0.flac");
    // The sample rate is the 20 bits behind 4 header bytes and 10 bytes of block and frame sizes,
    // hence offset 14. The low half of the third byte belongs to the channels, and its 2 keeps
    // them at two.
    ASSERT_TRUE(test::WriteBytes(silent, with(block[0] + 14, {0, 0, 0x02})));
    FLACHandler zero(silent.wc_str());
    EXPECT_FALSE(zero.Read(true));
    EXPECT_EQ(0, zero.GetSampleRate());
}

// A PICTURE block that does not read is no picture, and is written back as
// it was; a picture beside it that reads is the cover.
TEST(FlacMalformed, PicturesThatDoNotReadAreKeptAsTheyAre)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(media::Made("song_tagged.flac"));
    // Blocks of the fixture: STREAMINFO, SEEKTABLE, VORBIS_COMMENT, PICTURE, PADDING.
    const std::vector<size_t> block = BlockOffsets(good);
    ASSERT_EQ(5u, block.size());
    const size_t picture = block[3] + 4;
    // A picture body starts with the type and the MIME length, 4 bytes each, then the MIME text,
    // the description with its length, 16 bytes of dimensions and the data length. The numbers are
    // big-endian.
    const uint32_t mimeLength = media::BE32(good, picture + 4);
    const uint32_t descriptionLength = media::BE32(good, picture + 8 + mimeLength);
    Bytes pastItsBlock = good;
    // Writes a data length of 65536, more than the block holds. For a 10-byte MIME type and no
    // description the field lies at 12 + 10 + 0 + 16 = 38 in the body.
    std::copy_n(Bytes{0, 1, 0, 0}.begin(), 4, pastItsBlock.begin() + long(picture + 12 + mimeLength + descriptionLength + 16));
    // An empty PICTURE block before the padding.
    Bytes empty(good.begin(), good.begin() + long(block[4]));
    // A bare header: type 6, last flag clear, length 0. The padding behind it still carries the
    // last flag.
    empty.insert(empty.end(), {6, 0, 0, 0});
    empty.insert(empty.end(), good.begin() + long(block[4]), good.end());

    const struct
    {
        const char* name;
        Bytes bytes;
        size_t index; // of the block
        Bytes cover;
    } cases[] = {
        {"a data length past the block", pastItsBlock, 3, Bytes()},
        {"an empty block after the cover", empty, 4, test::ReadBytes(media::Made("cover.jpg"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("picture.flac");
        ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        const Layout before = FlacLayout(path);
        FLACHandler file(path.wc_str());
        // A picture that cannot be read does not make the file unreadable; text and stream
        // information are still served.
        ASSERT_TRUE(file.Read(true));
        EXPECT_EQ(!c.cover.empty(), file.HasAlbumArt());
        EXPECT_EQ(c.cover, PictureBytes(file.GetAlbumArt()));
        EXPECT_EQ(44100, file.GetSampleRate());
        file.GetArtist();
        EXPECT_EQ("Test Artist", media::Utf8(file.GetValueBuffer().Data()));
        file.SetTitle(L"Written");
        ASSERT_TRUE(file.Save(nullptr));
        const Layout after = FlacLayout(path);
        ASSERT_EQ(before.blocks.size(), after.blocks.size());
        // Equality covers type, length, flag and digest, so the damaged block must come back in
        // the same place and not repaired or dropped.
        EXPECT_EQ(before.blocks[c.index], after.blocks[c.index]);
        EXPECT_EQ(before.audio, after.audio);
        EXPECT_EQ("TITLE=Written", RawEntries(path).at(0));
    }
}

// Beside pictures that parse, a cut or empty last PICTURE block and leftover
// COVERART comments: a save with no change, or a title edit, keeps every
// PICTURE block byte for byte, and the comments are never taken for the cover.
TEST(FlacMalformed, PictureBlocksThatDoNotParseLeaveTheOthersAlone)
{
    test::TempDir dir;
    const wxString front = media::Made("cover.jpg"), back = media::Made("photo.png"), leftover = media::Made("photo.gif");
    // Picture type 3 and a MIME length of 10, the number of letters in "image/jpeg".
    Bytes cut = {0, 0, 0, 3, 0, 0, 0, 10};
    for (char letter : std::string("image/jpeg"))
        cut.push_back(uint8_t(letter));
    // Twenty zero bytes: 4 for the length of the description and 16 for the four dimension fields.
    cut.resize(cut.size() + 20, 0); // no description, no dimensions
    cut.insert(cut.end(), {0, 0, 0x0B, 0xB8}); // 3,000 bytes of picture, of which 100 follow
    cut.resize(cut.size() + 100, 0xD8);
    const struct
    {
        const char* name;
        std::vector<wxString> imports;
        Bytes last; // the body of the PICTURE block added last
        Bytes read;
    } cases[] = {
        {"front and back, a cut last block", {"3||||" + front, "4||||" + back}, cut, test::ReadBytes(front)},
        {"front, an empty last block", {"3||||" + front}, Bytes(), test::ReadBytes(front)},
        {"a cut block alone", {}, cut, Bytes()},
    };
    for (const auto& c : cases) {
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (edit ? ", title edited" : ", no change"));
            const wxString path = media::CopyTo(dir, "song_plain.flac", "pictures.flac");
            wxString options = "--set-tag=TITLE=Kept --set-tag=COVERARTMIME=image/gif --set-tag=" +
                               test::ShellQuote("COVERART=" + vorbis::Base64Of(leftover));
            for (const wxString& spec : c.imports)
                options += " --import-picture-from=" + test::ShellQuote(spec);
            ASSERT_EQ("", Metaflac(options, path));
            // Added after metaflac has done its edits, so the odd block reaches the handler
            // exactly as written here.
            ASSERT_TRUE(test::WriteBytes(path, WithLastBlock(test::ReadBytes(path), 6, c.last)));
            const std::string audio = FlacLayout(path).audio;
            const std::vector<Block> pictures = PictureBlocks(path);
            const Entries entries = RawEntries(path);
            // Title, COVERARTMIME and COVERART, in this order; the expected list at the end relies
            // on the title being first.
            ASSERT_EQ(3u, entries.size());

            FLACHandler file(path.wc_str());
            ASSERT_TRUE(file.Read(true));
            // In the case of the cut block alone the COVERART comment holds a whole GIF, yet no
            // cover is reported: a PICTURE block, even one that does not parse, keeps the comments
            // from being used.
            EXPECT_EQ(c.read, PictureBytes(file.GetAlbumArt()));
            EXPECT_EQ(!c.read.empty(), file.HasAlbumArt());
            if (edit)
                file.SetTitle(L"Edited");
            ASSERT_TRUE(file.Save(nullptr));

            EXPECT_EQ(audio, FlacLayout(path).audio);
            // Compares number, order, flags and digests of the picture blocks in one step.
            EXPECT_EQ(pictures, PictureBlocks(path));
            // The comments go with a picture that reads; without one they stay as they were.
            Entries expected = {edit ? "TITLE=Edited" : "TITLE=Kept"};
            // Skips the title, which is in the list already, and adds the two cover comments that
            // have to survive.
            if (c.read.empty())
                expected.insert(expected.end(), entries.begin() + 1, entries.end());
            EXPECT_EQ(expected, RawEntries(path));
            wxRemoveFile(path);
        }
    }
}

// The stream information alone decides whether a file reads: a comment block
// that does not parse whole gives the entries that lie whole inside it, as
// ffprobe reads them, and the file is never written, which would lose the rest.
TEST(FlacMalformed, CommentBlocksThatDoNotParseWholeReadButAreNotWritten)
{
    test::TempDir dir;
    // The encoder's file with its comment block last, whose length is then cut short.
    Bytes encoded;
    {
        // Made in a directory of its own, so that the count of files in the test's directory stays
        // 1.
        test::TempDir making;
        const wxString made = making.File("made.flac");
        // No padding and no seek table, so the comment block comes last and a shortened length
        // cannot hide another block's header.
        ASSERT_EQ(0, test::RunShell("flac -s -f --no-padding -S- -T TITLE='Short Block' -T ARTIST='Some Artist'"
                                    " -T ALBUM='An Album' -T TRACKNUMBER=2/8 -o " + test::ShellQuote(made) + " " +
                                    test::ShellQuote(media::Made("song.wav"))));
        encoded = test::ReadBytes(made);
    }
    const Bytes tagged = test::ReadBytes(media::Made("song_tagged.flac"));
    // The offset of the body of a file's VORBIS_COMMENT block.
    auto commentBody = [](const Bytes& flac) {
        for (size_t at : BlockOffsets(flac))
            if ((flac[at] & 0x7F) == 4)
                return at + 4;
        // Zero stands for no comment block; it can never be a real position, since the file starts
        // with its marker.
        return size_t(0);
    };
    auto with = [](Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + long(at));
        return bytes;
    };
    const size_t encodedBody = commentBody(encoded), taggedBody = commentBody(tagged);
    ASSERT_GT(encodedBody, 0u);
    ASSERT_GT(taggedBody, 0u);
    ASSERT_TRUE(encoded[encodedBody - 4] & 0x80); // the last block
    // The last entry, TRACKNUMBER=2/8, takes 15 bytes and 4 for its length. Cutting 12 of these 19
    // leaves it incomplete, while the title, artist and album before it stay whole, which gives
    // the 3 entries expected.
    const uint32_t shorter =
        (uint32_t(encoded[encodedBody - 3]) << 16 | encoded[encodedBody - 2] << 8 | encoded[encodedBody - 1]) - 12;
    // Reads the two low bytes of the little-endian length, enough for a vendor text under 65536
    // bytes; it is needed to find the fields behind the text.
    const uint32_t vendor = tagged[taggedBody] | tagged[taggedBody + 1] << 8;

    // A vendor length past the block hides everything after it, so no entry reads. A count of
    // 268435455 still gives the 10 entries that are there, as reading ends with the block. A first
    // entry of 16711680 bytes stops the reading before any entry is complete.
    const struct
    {
        const char* name;
        Bytes bytes;
        size_t entries; // that read
    } cases[] = {
        {"block header shorter than its comments",
         with(encoded, encodedBody - 3, {uint8_t(shorter >> 16), uint8_t(shorter >> 8), uint8_t(shorter)}), 3},
        {"vendor length past the block", with(tagged, taggedBody, {0xFF, 0xFF, 0xFF, 0x7F}), 0},
        {"comment count past the block", with(tagged, taggedBody + 4 + vendor, {0xFF, 0xFF, 0xFF, 0x0F}), 10},
        {"entry length past the block", with(tagged, taggedBody + 8 + vendor, {0x00, 0x00, 0xFF, 0x00}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("damaged.flac");
        ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        const Entries entries = FfprobeTags(path);
        // Pins the number ffprobe finds, so that a reference returning nothing cannot make the
        // comparison of the getters pass unnoticed.
        EXPECT_EQ(c.entries, entries.size());
        FLACHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        EXPECT_TRUE(file.IsRead());
        vorbis::ExpectGettersMatch(file, entries);
        EXPECT_EQ(std::atol(Metaflac("--show-sample-rate", path).c_str()), file.GetSampleRate());
        EXPECT_EQ(std::atol(Metaflac("--show-channels", path).c_str()), file.GetChannels());
        // The stream information is intact in all four cases, so the duration follows from the
        // sample count at 44100 Hz.
        EXPECT_EQ(std::atol(Metaflac("--show-total-samples", path).c_str()) / 44100, file.GetDuration());

        file.SetTitle(L"Never written");
        EXPECT_FALSE(file.Save(nullptr));
        // Another target is refused as well: the copy would lack the entries that did not parse,
        // even though the source stayed whole.
        EXPECT_FALSE(file.Save(dir.File("other.flac").wc_str()));
        EXPECT_EQ(c.bytes, test::ReadBytes(path));
        // Just the damaged file is there, so the refused saves created neither other.flac nor a
        // temporary file.
        EXPECT_EQ(1u, FilesIn(dir));
    }
}

} // namespace
