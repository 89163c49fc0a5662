/*
 * Checks reading and saving of Ogg Vorbis tags against outside witnesses: vorbiscomment, ogginfo,
 * mutagen, ffmpeg and a page walk in Python that shares no code with the handler. A save test
 * copies a fixture, reads it, sets something, saves, and compares comments, pages and decoded
 * audio. The damage tests change bytes in memory and reseal checksums, so that the handler meets
 * just the intended fault. They then require a refused save to leave the file and its folder as
 * they were.
 */
#include "metadata/OGGHandler.h"

#include "tests/metadata/MediaFiles.h"
#include "tests/metadata/VorbisTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::string>;

// One page as an independent walk over the file sees it.
struct Page
{
    // Includes the sequence number, so a page that was merely renumbered compares unequal even if
    // its audio is the same.
    std::string header; // sequence number, granule position, serial number, header type
    bool checksumOk = false;
    std::string lacing; // the lacing values, comma-separated
    // An MD5 digest keeps failure messages short while still showing any changed byte.
    std::string payload; // digest of the packet data

    bool operator==(const Page& other) const
    {
        return header == other.header && checksumOk == other.checksumOk && lacing == other.lacing &&
               payload == other.payload;
    }
};

std::vector<Page> Pages(const wxString& path)
{
    // Prints one line per page, its four parts split by bars. Byte 26 holds the number of lacing
    // values, which follow from byte 27 and add up to the data length. The checksum is computed
    // with its own four bytes set to zero, as Ogg defines it. A page that does not start with OggS
    // stops the script, so only the pages before it are listed.
    static const char script[] = R"(
import hashlib, struct, sys
data = open(sys.argv[1], 'rb').read()
table = []
for i in range(256):
    r = i << 24
    for _ in range(8):
        r = ((r << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if r & 0x80000000 else (r << 1) & 0xFFFFFFFF
    table.append(r)
def crc(page):
    c = 0
    for b in page:
        c = ((c << 8) & 0xFFFFFFFF) ^ table[((c >> 24) ^ b) & 0xFF]
    return c
at = 0
while at < len(data):
    assert data[at:at + 4] == b'OggS'
    n = data[at + 26]
    lacing = data[at + 27:at + 27 + n]
    size = 27 + n + sum(lacing)
    page = bytearray(data[at:at + size])
    stored = struct.unpack_from('<I', page, 22)[0]
    page[22:26] = b'\0\0\0\0'
    granule, serial, sequence = struct.unpack_from('<qII', page, 6)
    print('%d %d %d %d|%d|%s|%s' % (sequence, granule, serial, page[5], stored == crc(page),
                                    ','.join(map(str, lacing)), hashlib.md5(page[27 + n:]).hexdigest()))
    at += size
)";
    std::vector<Page> pages;
    for (const std::string& line : vorbis::Lines(media::Python(script, path))) {
        const wxArrayString parts = wxSplit(wxString::FromUTF8(line), '|', 0);
        // Skips blank lines and others that do not describe a page.
        if (parts.size() != 4)
            continue;
        pages.push_back({std::string(parts[0].utf8_str()), parts[1] == "1", std::string(parts[2].utf8_str()),
                         std::string(parts[3].utf8_str())});
    }
    return pages;
}

// The entries come in file order, so tests can use the index of an entry as its position in the
// file.
Entries Comments(const wxString& path)
{
    return vorbis::Lines(test::CaptureShell("vorbiscomment -l " + test::ShellQuote(path)));
}

// What ogginfo finds wrong with a file; empty when it finds nothing.
std::string OgginfoProblems(const wxString& path)
{
    // The exit status is printed behind the output because the captured text is all that comes
    // back; a line such as rc=1 then counts as a problem like any warning.
    const wxString output = test::CaptureShell("ogginfo " + test::ShellQuote(path) + " 2>&1; echo rc=$?");
    std::string problems;
    for (const std::string& line : vorbis::Lines(output))
        if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos ||
            (line.rfind("rc=", 0) == 0 && line != "rc=0"))
            problems += line + "\n";
    return problems;
}

// Hashes the decoded samples, so equal digests show that the audio survived even where pages were
// rebuilt. The map option keeps a cover picture stream out of the digest.
std::string PcmDigest(const wxString& path)
{
    return std::string(
        test::CaptureShell("ffmpeg -v error -nostdin -i " + test::ShellQuote(path) + " -map 0:a -f md5 -").utf8_str());
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes in every
// run.
Bytes RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// Leaves bytes.bin in dir and overwrites it at the next call, so it does not suit a folder whose
// files a test counts.
std::string Base64(const Bytes& bytes, const test::TempDir& dir)
{
    const wxString path = dir.File("bytes.bin");
    test::WriteBytes(path, bytes);
    return vorbis::Base64Of(path);
}

// No picture becomes an empty vector, so tests can compare with and without a cover in the same
// way.
Bytes PictureBytes(const AlbumArt* art)
{
    return art ? Bytes(art->data.Data(), art->data.Data() + art->ByteSize()) : Bytes();
}

std::string Mime(const AlbumArt* art)
{
    std::string text;
    // Tests art in the loop condition, so a null picture gives an empty text. Each unit is cut to
    // one byte, which is enough for the ASCII of a MIME type.
    for (uint32_t i = 0; art && i < art->mimeType.Length(); ++i)
        text += char(art->mimeType.At(i));
    return text;
}

// Appends comments to a file with the real tool.
void AppendComments(const wxString& path, const std::vector<std::string>& entries)
{
    // With -a the new entries go behind the old ones: after the ten of song_tagged.ogg the first
    // added one has index 10.
    wxString command = "vorbiscomment -a";
    for (const std::string& entry : entries)
        command += " -t " + test::ShellQuote(wxString::FromUTF8(entry));
    // A fatal assertion leaves only this helper, not the calling test.
    ASSERT_EQ(0, test::RunShell(command + " " + test::ShellQuote(path)));
}

// A FLAC picture block as METADATA_BLOCK_PICTURE carries it.
Bytes PictureBlock(uint32_t type, const std::string& mime, const Bytes& data)
{
    Bytes block;
    // The block stores its numbers high byte first, unlike the comment packet around it, whose
    // lengths are low byte first.
    auto be32 = [&block](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(uint8_t(v >> shift));
    };
    // The order of the parts is fixed, and each length precedes its data. For image/jpeg the
    // picture starts at byte 4 + 4 + 10 + 4 + 16 + 4 = 42.
    be32(type);
    be32(uint32_t(mime.size()));
    block.insert(block.end(), mime.begin(), mime.end());
    be32(0); // no description
    for (int i = 0; i < 4; ++i) // width, height, depth, colours
        be32(0);
    be32(uint32_t(data.size()));
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

// Each METADATA_BLOCK_PICTURE as mutagen decodes it: "type mime md5", or "unreadable".
std::vector<std::string> MutagenPictureBlocks(const wxString& path)
{
    // The script catches errors for each value separately, so a damaged block gives its own line
    // and the blocks behind it are still listed in order.
    std::vector<std::string> blocks;
    for (const std::string& line : vorbis::Lines(media::Python(R"(
import base64, hashlib, sys
from mutagen.oggvorbis import OggVorbis
from mutagen.flac import Picture
for value in OggVorbis(sys.argv[1]).get('metadata_block_picture', []):
    try:
        p = Picture(base64.b64decode(value))
        print('%d %s %s' % (p.type, p.mime, hashlib.md5(p.data).hexdigest()))
    except Exception:
        print('unreadable')
)", path)))
        if (!line.empty())
            blocks.push_back(line);
    return blocks;
}

std::string Md5(const Bytes& bytes)
{
    // Works in a folder of its own, so the caller's file counts are not disturbed.
    const test::TempDir dir;
    const wxString path = dir.File("md5.bin");
    test::WriteBytes(path, bytes);
    // md5sum prints the file name after the digest; the first 32 characters are the digest alone.
    return std::string(test::CaptureShell("md5sum " + test::ShellQuote(path) + " | cut -c1-32").utf8_str());
}

// Gives the page at offset page a valid checksum again.
// The size of the page at that offset: its header, lacing table and data.
size_t PageSize(const Bytes& bytes, size_t page)
{
    // A page with the two lacing values 255 and 10 has 27 + 2 + 265 = 294 bytes. The header and
    // the lacing table must lie within bytes, as the indexes are not checked; the data may be cut
    // off.
    const size_t count = bytes[page + 26];
    size_t size = 27 + count;
    for (size_t i = 0; i < count; ++i)
        size += bytes[page + 27 + i];
    return size;
}

// The offsets of the pages whose headers the bytes hold whole.
std::vector<size_t> PageOffsets(const Bytes& bytes)
{
    std::vector<size_t> pages;
    // Each step is at least 27 bytes, so the loop ends. It trusts the lacing tables and does not
    // look for the capture pattern.
    for (size_t at = 0; at + 27 <= bytes.size(); at += PageSize(bytes, at))
        pages.push_back(at);
    return pages;
}

// Computes the page checksum as Ogg does: polynomial 0x04C11DB7, start value 0, highest bit first.
// Call it after the last change to the page, since any later change makes the checksum wrong
// again.
void Reseal(Bytes& bytes, size_t page)
{
    const size_t end = page + PageSize(bytes, page);
    // The old checksum must not enter the new one, so its field counts as zeros.
    std::fill(bytes.begin() + long(page) + 22, bytes.begin() + long(page) + 26, 0);
    uint32_t crc = 0;
    // The second bound matters when the lacing table promises more data than the bytes hold.
    for (size_t i = page; i < end && i < bytes.size(); ++i) {
        crc ^= uint32_t(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // Stored low byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes[page + 22 + i] = uint8_t(crc >> (8 * i));
}

// How many files the folder holds.
size_t FilesIn(const test::TempDir& dir)
{
    wxArrayString files;
    // The default flags include hidden files and subfolders, so a hidden temporary file left by a
    // save would raise the count.
    wxDir::GetAllFiles(dir.Path(), &files);
    return files.size();
}

// Provides a new folder for each test, so files of one test never meet those of another.
class OggSave : public testing::Test
{
protected:
    test::TempDir dir;
};

TEST(OggRead, GettersAndPropertiesMatchTheReaders)
{
    for (const char* name : {"song_tagged.ogg", "song_plain.ogg", "song_coverart.ogg", "song_picture.ogg"}) {
        SCOPED_TRACE(name);
        const wxString path = media::Made(name);
        OGGHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        vorbis::ExpectGettersMatch(file, Comments(path));
        EXPECT_FALSE(file.IsProtected());

        const std::string info = std::string(media::Python(R"(
import sys
from mutagen.oggvorbis import OggVorbis
f = OggVorbis(sys.argv[1])
print('%d %d %d' % (f.info.sample_rate, f.info.channels, f.info.bitrate))
)", path).utf8_str());
        int rate = 0, channels = 0, bitrate = 0;
        // If the script failed, its output does not give three numbers, and the message shows what
        // it printed instead.
        ASSERT_EQ(3, std::sscanf(info.c_str(), "%d %d %d", &rate, &channels, &bitrate)) << info;
        EXPECT_EQ(rate, file.GetSampleRate());
        EXPECT_EQ(channels, file.GetChannels());
        EXPECT_EQ(bitrate, file.GetBitrate());
        EXPECT_EQ(3, file.GetDuration()); // 132300 samples at 44100 Hz
        // The expected value is the average of stored bits per sample over the whole file, rounded
        // down: a file of 40000 bytes gives 320000 / 132300, so 2.
        EXPECT_EQ(int(test::ReadBytes(path).size() * 8 / 132300), file.GetBitsPerSample());
    }
}

TEST_F(OggSave, NewTitleKeepsItsPlaceAndEveryOtherPage)
{
    const wxString path = dir.File("old.ogg");
    // The title stands between two other comments, so a handler that removed and appended it would
    // be caught. The -s option fixes the stream's serial number.
    ASSERT_EQ(0, test::RunShell("oggenc -Q -s 4242 -c ARTIST=First -c TITLE=Old -c ALBUM=Last -o " +
                                test::ShellQuote(path) + " " + test::ShellQuote(media::Made("song.wav"))));
    const std::vector<Page> before = Pages(path);
    const std::string pcm = PcmDigest(path);
    // Two header pages and at least two audio pages are needed for the comparison below to mean
    // something.
    ASSERT_GT(before.size(), 3u);

    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.GetTitle();
    EXPECT_EQ("Old", media::Utf8(file.GetValueBuffer().Data()));
    file.SetTitle(L"New");
    ASSERT_TRUE(file.Save(nullptr));

    EXPECT_EQ((Entries{"ARTIST=First", "TITLE=New", "ALBUM=Last"}), Comments(path));
    EXPECT_EQ("", OgginfoProblems(path));
    EXPECT_EQ(pcm, PcmDigest(path));
    const std::vector<Page> after = Pages(path);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(before[0], after[0]);
    // The second page keeps its number, granule position, serial number and type; only its content
    // and therefore its checksum may differ.
    EXPECT_EQ(before[1].header, after[1].header);
    EXPECT_TRUE(after[1].checksumOk);
    EXPECT_NE(before[1].payload, after[1].payload);
    // The comments still fit on the second page, so no later page needs a new number and all must
    // match exactly.
    for (size_t i = 2; i < after.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "page " << i;

    // The handler follows its file: a second change is saved over the first.
    file.SetAlbum(L"");
    file.SetArtist(L"Ünïcödé");
    ASSERT_TRUE(file.Save(nullptr));
    // An empty album removes its entry instead of leaving ALBUM= behind, and the title from the
    // first save is still there.
    EXPECT_EQ((Entries{"ARTIST=Ünïcödé", "TITLE=New"}), Comments(path));
    EXPECT_EQ("", OgginfoProblems(path));
    EXPECT_EQ(pcm, PcmDigest(path));
}

TEST_F(OggSave, UnchangedFileIsWrittenBackByteForByte)
{
    const wxString path = media::CopyTo(dir, "song_tagged.ogg");
    const Bytes original = test::ReadBytes(path);
    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    // Nothing was set, so the save must not reorder, recase or repack anything.
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(original, test::ReadBytes(path));

    // Rewriting the comments keeps the entries and their order; names come out upper-case.
    file.SetComment(L"Changed");
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ((Entries{"ALBUMARTIST=Various Fixtures", "TRACKTOTAL=12", "COMPOSER=Jane Composer",
                       "COMMENT=Changed", "TITLE=Sine Song", "ARTIST=Test Artist", "GENRE=Jazz", "DATE=2009",
                       "ALBUM=Fixture Album", "TRACKNUMBER=3"}),
              Comments(path));
    EXPECT_EQ("", OgginfoProblems(path));
}

TEST_F(OggSave, ToAnotherTarget)
{
    const wxString path = media::CopyTo(dir, "song_tagged.ogg");
    const Bytes original = test::ReadBytes(path);
    const wxString target = dir.File("other.ogg");
    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    file.SetGenre(L"Blues");
    ASSERT_TRUE(file.Save(target.wc_str()));
    EXPECT_EQ(original, test::ReadBytes(path));
    // Index 6 is the place GENRE already had, so the entry was changed where it stood.
    EXPECT_EQ("GENRE=Blues", Comments(target)[6]);

    // Still pending for the handler's own file.
    ASSERT_TRUE(file.Save(nullptr));
    // Saving to another path must not mark the change as done, or this second save would write the
    // old genre.
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(path));
}

// Comment packets whose length is a multiple of 255 need a final lacing value of 0.
TEST_F(OggSave, CommentPacketOnALacingBoundary)
{
    for (const uint32_t packetLength : {254u, 255u, 256u, 510u}) {
        SCOPED_TRACE(packetLength);
        const wxString path = media::CopyTo(dir, "song_plain.ogg");
        const Bytes bytes = test::ReadBytes(path);
        // The page has one lacing value, so its size is 27 header bytes, the table of bytes[26]
        // entries and bytes[27] bytes of data.
        const size_t second = 27 + bytes[26] + bytes[27]; // the first page holds one packet
        const size_t packet = second + 27 + bytes[second + 26];
        // Reads the low two bytes of the vendor length, which follows the seven bytes of type and
        // name; this holds for vendor texts below 65536 bytes.
        const uint32_t vendor = bytes[packet + 7] | bytes[packet + 8] << 8;
        // type and "vorbis", vendor, count, one entry "TITLE=..." and the framing byte
        const uint32_t fixed = 7 + 4 + vendor + 4 + 4 + 6 + 1;
        ASSERT_GT(packetLength, fixed);
        // Fills the packet to the exact length wanted. With a vendor text of 40 bytes the fixed
        // part is 66, so a packet of 255 bytes takes a title of 189 letters.
        const std::wstring title(packetLength - fixed, L'a');

        OGGHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        file.SetTitle(title.c_str());
        ASSERT_TRUE(file.Save(nullptr));

        const std::vector<Page> pages = Pages(path);
        ASSERT_GT(pages.size(), 1u);
        std::string lacing;
        // Builds the expected lacing: 254 gives "254,", 255 gives "255,0,", 256 gives "255,1," and
        // 510 gives "255,255,0,".
        for (uint32_t left = packetLength; left >= 255; left -= 255)
            lacing += "255,";
        lacing += std::to_string(packetLength % 255) + ",";
        // Only the start is compared because the setup header's values follow on the same page.
        // The closing comma keeps a value such as 25 from matching the start of 255.
        EXPECT_EQ(lacing, pages[1].lacing.substr(0, lacing.size()));
        EXPECT_EQ("", OgginfoProblems(path));
        EXPECT_EQ(Entries{"TITLE=" + std::string(title.begin(), title.end())}, Comments(path));
    }
}

// A large comment header pushes the setup header over onto the third page.
TEST_F(OggSave, SetupHeaderContinuingOnTheNextPage)
{
    const wxString path = media::CopyTo(dir, "song_tagged.ogg");
    // In base64 this becomes 61336 characters. A page holds at most 255 * 255 = 65025 bytes, so
    // little room is left for the setup header behind it.
    const Bytes picture = RandomBytes(46000, 7);
    AppendComments(path, {"COVERART=" + Base64(picture, dir), "COVERARTMIME=application/octet-stream"});
    std::vector<Page> before = Pages(path);
    ASSERT_GT(before.size(), 2u);
    // A final lacing value of 255 means that the packet goes on; without it the file would not
    // test what the name says.
    ASSERT_EQ("255", before[1].lacing.substr(before[1].lacing.size() - 3)); // continues
    const std::string pcm = PcmDigest(path);

    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ(picture, PictureBytes(file.GetAlbumArt()));
    EXPECT_EQ("application/octet-stream", Mime(file.GetAlbumArt()));
    file.SetTitle(L"Still on one page");
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", OgginfoProblems(path));
    std::vector<Page> after = Pages(path);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 2; i < after.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "page " << i;

    // Without the picture the page shrinks; the continued setup header stays whole.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", OgginfoProblems(path));
    EXPECT_EQ(pcm, PcmDigest(path));
    const Entries comments = Comments(path);
    // The ten comments of the fixture remain; COVERART and COVERARTMIME are both gone.
    EXPECT_EQ(10u, comments.size());
    EXPECT_EQ("TITLE=Still on one page", comments[4]);
    after = Pages(path);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 2; i < after.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "page " << i;
}

TEST_F(OggSave, CoverArtWithoutMimeTypeIsJpegAndGainsOne)
{
    const wxString path = media::CopyTo(dir, "song_tagged.ogg");
    const wxString cover = media::Made("cover.jpg");
    AppendComments(path, {"COVERART=" + vorbis::Base64Of(cover)});

    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    ASSERT_TRUE(file.HasAlbumArt());
    // The file names no type, so the handler has to supply this one itself.
    EXPECT_EQ("image/jpeg", Mime(file.GetAlbumArt()));
    EXPECT_TRUE(file.GetAlbumArt()->description.Equals(u"Front Cover"));
    EXPECT_EQ(test::ReadBytes(cover), PictureBytes(file.GetAlbumArt()));

    file.SetTitle(L"With its type");
    ASSERT_TRUE(file.Save(nullptr));
    const Entries comments = Comments(path);
    // The ten entries of the fixture, the cover, and the type that the save added even though only
    // the title was changed.
    ASSERT_EQ(12u, comments.size());
    EXPECT_EQ("COVERART=" + vorbis::Base64Of(cover), comments[10]);
    EXPECT_EQ("COVERARTMIME=image/jpeg", comments[11]);
    EXPECT_EQ("", OgginfoProblems(path));
}

TEST_F(OggSave, CoverIsReplacedAndRemoved)
{
    const wxString path = media::CopyTo(dir, "song_coverart.ogg");
    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    EXPECT_EQ(test::ReadBytes(media::Made("cover.jpg")), PictureBytes(file.GetAlbumArt()));

    const wxString gif = media::Made("photo.gif");
    ASSERT_TRUE(file.SetAlbumArtFromFile(gif.wc_str()));
    ASSERT_TRUE(file.Save(nullptr));
    Entries comments = Comments(path);
    ASSERT_EQ(12u, comments.size());
    // The new cover takes the place of the old one behind the other ten comments, in both of its
    // entries.
    EXPECT_EQ("COVERART=" + vorbis::Base64Of(gif), comments[10]);
    EXPECT_EQ("COVERARTMIME=image/gif", comments[11]);
    EXPECT_EQ("", OgginfoProblems(path));
    // A second handler reads the file anew, so the check does not depend on what the first still
    // holds in memory.
    OGGHandler again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    EXPECT_EQ(test::ReadBytes(gif), PictureBytes(again.GetAlbumArt()));
    EXPECT_EQ("image/gif", Mime(again.GetAlbumArt()));

    // A null path means removal; the same handler goes on working after its own save.
    ASSERT_TRUE(file.SetAlbumArtFromFile(nullptr));
    EXPECT_FALSE(file.HasAlbumArt());
    ASSERT_TRUE(file.Save(nullptr));
    comments = Comments(path);
    EXPECT_EQ(10u, comments.size());
    for (const std::string& entry : comments)
        EXPECT_EQ(std::string::npos, entry.find("COVERART")) << entry;
    EXPECT_EQ("", OgginfoProblems(path));
}

TEST_F(OggSave, CoverOverSeveralPagesRenumbersTheLaterOnes)
{
    const wxString path = media::CopyTo(dir, "song_plain.ogg");
    OGGHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));

    // The setters refuse what cannot fit even before base64.
    const Bytes huge = RandomBytes(56001, 1);
    EXPECT_FALSE(file.SetAlbumArt(huge.data(), uint32_t(huge.size()), kImageJpeg));
    // A refused picture must leave nothing behind, not even part of it.
    EXPECT_FALSE(file.HasAlbumArt());
    const wxString hugeFile = dir.File("huge.jpg");
    ASSERT_TRUE(test::WriteBytes(hugeFile, huge));
    EXPECT_FALSE(file.SetAlbumArtFromFile(hugeFile.wc_str()));

    // 50000 bytes: their base64 text needs a second page, and every later page a new number.
    const size_t pagesBefore = Pages(path).size();
    // 50000 bytes become 66668 base64 characters, more than the 65025 bytes one page can hold.
    const Bytes large = RandomBytes(50000, 2);
    ASSERT_TRUE(file.SetAlbumArt(large.data(), uint32_t(large.size()), kImageGif));
    file.SetTitle(L"Over two pages");
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ("", OgginfoProblems(path));
    EXPECT_EQ(pagesBefore + 1, Pages(path).size());
    OGGHandler again(path.wc_str());
    ASSERT_TRUE(again.Read(true));
    EXPECT_EQ(large, PictureBytes(again.GetAlbumArt()));
    EXPECT_EQ("image/gif", Mime(again.GetAlbumArt()));
    again.GetTitle();
    EXPECT_EQ("Over two pages", media::Utf8(again.GetValueBuffer().Data()));
    // The length comes from the audio pages, so the added page and the new numbers must not change
    // it.
    EXPECT_EQ(file.GetDuration(), again.GetDuration());

    // Back to one page: the audio pages are as they were, numbers and checksums included.
    again.SetAlbumArtFromFile(nullptr);
    ASSERT_TRUE(again.Save(nullptr));
    EXPECT_EQ("", OgginfoProblems(path));
    const std::vector<Page> before = Pages(media::Made("song_plain.ogg")), after = Pages(path);
    ASSERT_EQ(before.size(), after.size());
    // The first two pages are left out because the second now carries the new title.
    EXPECT_EQ(std::vector<Page>(before.begin() + 2, before.end()), std::vector<Page>(after.begin() + 2, after.end()));
}

// Without COVERART the cover is the front cover of the METADATA_BLOCK_PICTURE
// comments, or else the first of them that reads.
TEST(OggRead, PictureBlocksAreTheCoverWithoutCoverArt)
{
    test::TempDir dir;
    const Bytes jpeg = test::ReadBytes(media::Made("cover.jpg"));
    const Bytes png = test::ReadBytes(media::Made("photo.png"));
    const Bytes gif = test::ReadBytes(media::Made("photo.gif"));
    const std::string front = "METADATA_BLOCK_PICTURE=" + Base64(PictureBlock(3, "image/jpeg", jpeg), dir);
    const std::string back = "METADATA_BLOCK_PICTURE=" + Base64(PictureBlock(4, "image/png", png), dir);
    Bytes cut = PictureBlock(3, "image/gif", gif);
    // The block still announces the full picture length, but ten bytes of it are gone, so a reader
    // has to notice that the data ends early.
    cut.resize(cut.size() - 10);
    const std::string damaged = "METADATA_BLOCK_PICTURE=" + Base64(cut, dir);
    const struct
    {
        const char* name;
        std::vector<std::string> entries; // appended by vorbiscomment
        // Null skips the comparison with mutagen's blocks, as the cover then comes from another
        // comment.
        const char* block; // the picture block the cover comes from, as mutagen reads it; null: COVERART
        Bytes cover;       // empty: none
        const char* mime;
    } cases[] = {
        {"a front cover", {front}, "3 image/jpeg", jpeg, "image/jpeg"},
        {"a back cover before the front cover", {back, front}, "3 image/jpeg", jpeg, "image/jpeg"},
        {"a back cover alone", {back}, "4 image/png", png, "image/png"},
        {"a picture that does not read, then one that does", {damaged, back}, "4 image/png", png, "image/png"},
        {"a picture that does not read", {damaged}, "", {}, ""},
        {"COVERART beside a picture block", {front, "COVERART=" + Base64(gif, dir), "COVERARTMIME=image/gif"},
         nullptr, gif, "image/gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = media::CopyTo(dir, "song_tagged.ogg", "pictures.ogg");
        AppendComments(path, c.entries);
        // The blocks as mutagen reads them, and the one the rule picks among them.
        std::string picked;
        // Takes the first readable block and gives it up only for the first front cover, type 3.
        // With a back cover before a front cover, "4 image/png" is picked first and then replaced
        // by "3 image/jpeg".
        for (const std::string& block : MutagenPictureBlocks(path))
            if (block != "unreadable" && (picked.empty() || (block[0] == '3' && picked[0] != '3')))
                picked = block;
        if (c.block) {
            // Checks the table's own expectation against mutagen before the handler is judged by
            // it.
            EXPECT_EQ(c.cover.empty() ? std::string() : std::string(c.block) + " " + Md5(c.cover), picked);
        }

        OGGHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        EXPECT_EQ(!c.cover.empty(), file.HasAlbumArt());
        EXPECT_EQ(c.cover, PictureBytes(file.GetAlbumArt()));
        EXPECT_EQ(c.mime, Mime(file.GetAlbumArt()));
        vorbis::ExpectGettersMatch(file, Comments(path));
        wxRemoveFile(path);
    }
}

// Reaches the fields and comment records a read leaves.
class OggFieldProbe : public OGGHandler
{
public:
    using OGGHandler::OGGHandler;
    using OGGHandler::GetFieldText;

    // Returns null for an unknown name. The pointer leads into the handler's own list, so use it
    // only until the fields change.
    const TagField* Field(const char16_t* name) const
    {
        const int index = FindField(name);
        return index < 0 ? nullptr : &m_fields[size_t(index)];
    }
    // The same lookup among the comment records, so a test can compare a field with the record it
    // was made from.
    const NamedBlock* Record(const char16_t* name) const
    {
        const int index = FindComment(name);
        return index < 0 ? nullptr : &m_comments[size_t(index)];
    }
};

// A picture block's comment stays a field, whose text is the comment's, but a
// read leaves its base64 as the file holds it: no wide copy of hundreds of
// kilobytes that no getter asks for.
TEST(OggRead, PictureBlockFieldIsWidenedOnlyWhenAskedFor)
{
    const wxString path = media::Made("odd_big_picture.ogg");
    std::string listed;
    for (const std::string& line : Comments(path))
        if (line.rfind("METADATA_BLOCK_PICTURE=", 0) == 0)
            listed = line.substr(23);
    // Makes sure that the fixture really holds a large picture, for which a second copy would
    // matter.
    ASSERT_GT(listed.size(), 200000u);

    OggFieldProbe file(path.wc_str());
    ASSERT_TRUE(file.Read(true));
    const TagField* field = file.Field(u"METADATA_BLOCK_PICTURE");
    const NamedBlock* record = file.Record(u"METADATA_BLOCK_PICTURE");
    ASSERT_NE(nullptr, field);
    ASSERT_NE(nullptr, record);
    // The field holds the record's own bytes.
    EXPECT_EQ(record->data.Data(), field->value.Data());
    EXPECT_EQ(record->data.Length(), field->value.Length());
    // This call asks for the wide text, and it must equal what the tool lists, though the field
    // itself still held the file's bytes.
    EXPECT_EQ(listed, media::Utf8(file.GetFieldText(u"METADATA_BLOCK_PICTURE").Data()));
    // Far larger than what the setters accept: a picture of 56001 bytes is refused in
    // CoverOverSeveralPagesRenumbersTheLaterOnes, but one found in a file is still read.
    EXPECT_EQ(212050u, file.GetAlbumArt() ? file.GetAlbumArt()->ByteSize() : 0u);
    vorbis::ExpectGettersMatch(file, Comments(path));
}

// The picture blocks are kept as they are until the picture changes; a new
// cover is written as COVERART and takes their place, as does its removal.
TEST_F(OggSave, PictureBlocksStayUntilTheCoverChanges)
{
    const Bytes png = test::ReadBytes(media::Made("photo.png"));
    const std::string back = "METADATA_BLOCK_PICTURE=" + Base64(PictureBlock(4, "image/png", png), dir);
    const wxString gif = media::Made("photo.gif");
    const struct
    {
        const char* name;
        // An assertion inside such a function leaves only that function, so the save below is
        // still tried.
        std::function<void(OGGHandler&)> change;
        size_t blocks; // METADATA_BLOCK_PICTURE comments after the save
        Bytes cover;   // as read again; empty: none
    } cases[] = {
        {"a new title", [](OGGHandler& f) { f.SetTitle(L"New Title"); }, 2, test::ReadBytes(media::Made("cover.jpg"))},
        {"a new cover", [&](OGGHandler& f) { ASSERT_TRUE(f.SetAlbumArtFromFile(gif.wc_str())); }, 0,
         test::ReadBytes(gif)},
        {"no cover", [](OGGHandler& f) { ASSERT_TRUE(f.SetAlbumArtFromFile(nullptr)); }, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = media::CopyTo(dir, "song_picture.ogg", "saved.ogg");
        AppendComments(path, {back});
        Entries pictures;
        for (const std::string& entry : Comments(path))
            if (entry.rfind("METADATA_BLOCK_PICTURE=", 0) == 0)
                pictures.push_back(entry);
        // One block from the fixture and the back cover added above; fewer would make the later
        // comparison meaningless.
        ASSERT_EQ(2u, pictures.size());
        {
            // The inner block ends the handler's life before other readers open the saved file.
            OGGHandler file(path.wc_str());
            ASSERT_TRUE(file.Read(true));
            c.change(file);
            ASSERT_TRUE(file.Save(nullptr));
        }
        EXPECT_EQ("", OgginfoProblems(path));
        Entries after;
        for (const std::string& entry : Comments(path))
            if (entry.rfind("METADATA_BLOCK_PICTURE=", 0) == 0)
                after.push_back(entry);
        // When blocks stay, they must be the same texts in the same order, not merely as many.
        EXPECT_EQ(c.blocks ? pictures : Entries(), after);
        EXPECT_EQ(c.blocks, MutagenPictureBlocks(path).size());
        OGGHandler again(path.wc_str());
        ASSERT_TRUE(again.Read(true));
        EXPECT_EQ(c.cover, PictureBytes(again.GetAlbumArt()));
        wxRemoveFile(path);
    }
}

// A comment page whose checksum does not match is rebuilt with a fresh one
// when what it holds parses whole, and refused when it does not; a file with
// any other damaged page is never written.
TEST(OggMalformed, BadChecksumsAreMendedOnlyOnAWholeCommentPage)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(media::Made("song_tagged.ogg"));
    // The pages' offsets, and where the comment packet and what follows it lie on the second.
    const std::vector<size_t> pages = PageOffsets(good);
    ASSERT_GE(pages.size(), 4u); // identification, comments and setup, audio, the last audio
    const size_t second = pages[1];
    const size_t packet = second + 27 + good[second + 26];
    // Adds lacing values up to and including the first below 255, where the packet ends: 255 and
    // 20 mean 275 bytes. The setup header's values behind it are not counted.
    size_t commentLength = 0;
    for (size_t i = 0; i < good[second + 26]; ++i) {
        commentLength += good[second + 27 + i];
        if (good[second + 27 + i] < 255)
            break;
    }
    // The framing byte is the last of the comment packet, and the setup header starts right after
    // it on the same page.
    const size_t framing = packet + commentLength - 1, setup = packet + commentLength;
    ASSERT_EQ(1, good[framing]);
    // Type 5 marks the setup header; this confirms the offsets before any damage is placed by
    // them.
    ASSERT_EQ(5, good[setup]);
    // A changed byte, and a checksum broken on the pages listed (the others are resealed).
    auto damage = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes, std::initializer_list<size_t> broken) {
        Bytes out = good;
        for (const auto& byte : bytes)
            out[byte.first] = byte.second;
        // Reseals every page first and spoils the listed ones afterwards; the other way round,
        // resealing would mend the very checksums that should be wrong.
        for (size_t page : pages)
            Reseal(out, page);
        // Flipping one bit of a correct checksum is certain to make it wrong.
        for (size_t page : broken)
            out[page + 22] ^= 0x01;
        return out;
    };
    const struct
    {
        const char* name;
        Bytes bytes;
        bool saved;
    } cases[] = {
        {"the fixture whose comment page checksum is off", test::ReadBytes(media::Made("odd_bad_checksum.ogg")), true},
        {"a comment packet padded with zeros after its framing bit (mutagen), its page checksum off",
         test::ReadBytes(media::Made("odd_padded_bad_checksum.ogg")), true},
        {"comment page checksum off", damage({}, {second}), true},
        {"comment page checksum off, framing bit gone", damage({{framing, 0}}, {second}), false},
        {"comment page checksum off, setup header start gone", damage({{setup, 7}}, {second}), false},
        {"first page checksum off", damage({}, {pages[0]}), false},
        {"an audio page checksum off", damage({}, {pages[2]}), false},
        {"the last page checksum off", damage({}, {pages.back()}), false},
        {"comment and audio page checksums off", damage({}, {second, pages[2]}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("damaged.ogg");
        ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        const std::vector<Page> before = Pages(path);
        OGGHandler file(path.wc_str());
        ASSERT_TRUE(file.Read(true));
        file.GetArtist();
        // Reading works in all of these cases; a bad checksum matters only when the file is to be
        // written.
        EXPECT_EQ("Test Artist", media::Utf8(file.GetValueBuffer().Data()));
        file.SetTitle(L"Mended");
        EXPECT_EQ(c.saved, file.Save(nullptr));
        // Holds for accepted and refused saves alike: no temporary file may remain beside the
        // song.
        EXPECT_EQ(1u, FilesIn(dir));
        if (!c.saved) {
            // A refusal must not have touched the file, not even to correct a checksum.
            EXPECT_EQ(c.bytes, test::ReadBytes(path));
            continue;
        }
        // vorbiscomment checks every checksum; the audio pages are as they were.
        EXPECT_EQ("", OgginfoProblems(path));
        const Entries comments = Comments(path);
        EXPECT_NE(comments.end(), std::find(comments.begin(), comments.end(), "TITLE=Mended"));
        const std::vector<Page> after = Pages(path);
        ASSERT_EQ(before.size(), after.size());
        // The rebuilt page gets a valid checksum although the one it was read with was wrong.
        EXPECT_TRUE(after[1].checksumOk);
        for (size_t i = 2; i < after.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << "page " << i;
    }
}

// A file cut short inside a page's header or lacing table reads its tags,
// with the length the last page before the cut tells (none when that is a
// header page), and is never written; one cut inside a page's data keeps
// that page's granule position, and its save copies the cut page as it is.
TEST(OggMalformed, CutInsideAPageHeaderReadsButIsNeverWritten)
{
    test::TempDir dir;
    const Bytes whole = test::ReadBytes(media::Made("song_plain.ogg"));
    const std::vector<size_t> pages = PageOffsets(whole);
    ASSERT_EQ(4u, pages.size()); // identification, comments and setup, audio, the last audio
    const size_t firstAudio = pages[2], last = pages[3];
    // Bytes 6 to 13 of a page hold its granule position, for Vorbis the number of samples up to
    // the end of the page, so dividing by 44100 gives seconds.
    const int64_t firstAudioSeconds = int64_t(ReadLE64(whole.data() + firstAudio + 6) / 44100);
    // The cases below need this to differ from both 0 and the full 3 seconds, so that each result
    // tells which page was used.
    ASSERT_EQ(1, firstAudioSeconds);
    const struct
    {
        const char* name;
        size_t length;
        int64_t seconds;
        bool saved;
    } cases[] = {
        {"in the first audio page's header", firstAudio + 10, 0, false},
        {"in the first audio page's lacing table", firstAudio + 27 + 5, 0, false},
        {"in the last page's capture pattern", last + 2, firstAudioSeconds, false},
        {"in the last page's header", last + 20, firstAudioSeconds, false},
        {"in the last page's lacing table", last + 27 + 5, firstAudioSeconds, false},
        {"in the last page's data", last + 27 + whole[last + 26] + 5, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes cut(whole.begin(), whole.begin() + long(c.length));
        const wxString path = dir.File("cut.ogg");
        ASSERT_TRUE(test::WriteBytes(path, cut));
        // mutagen's length, from the last page it reads whole.
        if (!c.saved) {
            const wxString length = media::Python("import sys\nfrom mutagen.oggvorbis import OggVorbis\n"
                                                  "print(int(OggVorbis(sys.argv[1]).info.length))\n", path);
            EXPECT_EQ(wxString::Format("%lld", (long long)c.seconds), length);
        }
        // The save has to refuse the cut file even if the read was not asked for the audio
        // properties.
        for (bool withAudioProperties : {true, false}) {
            OGGHandler file(path.wc_str());
            ASSERT_TRUE(file.Read(withAudioProperties));
            if (withAudioProperties) {
                EXPECT_EQ(c.seconds, file.GetDuration());
                EXPECT_EQ(44100, file.GetSampleRate());
            }
            file.SetTitle(L"After the cut");
            EXPECT_EQ(c.saved, file.Save(nullptr));
            EXPECT_EQ(1u, FilesIn(dir));
            if (c.saved) {
                OGGHandler again(path.wc_str());
                ASSERT_TRUE(again.Read(false));
                again.GetTitle();
                EXPECT_EQ("After the cut", media::Utf8(again.GetValueBuffer().Data()));
            } else {
                EXPECT_EQ(cut, test::ReadBytes(path));
            }
            // Puts the cut file back, since a successful save has changed it and the second round
            // must start from the same bytes.
            ASSERT_TRUE(test::WriteBytes(path, cut));
        }
    }
}

TEST(OggMalformed, DamagedCopiesReadFalseAndAreNeverWritten)
{
    test::TempDir dir;
    const Bytes good = test::ReadBytes(media::Made("song_tagged.ogg"));
    // As in CommentPacketOnALacingBoundary, the first page has a single lacing value, so its data
    // length is the byte at 27.
    const size_t second = 27 + good[26] + good[27];
    const size_t packet = second + 27 + good[second + 26];
    // The vendor length is needed to find the comment count at packet + 11 + vendor and the first
    // entry's length four bytes later.
    const uint32_t vendor = good[packet + 7] | good[packet + 8] << 8;
    // Damage in the comment page gets a valid checksum, so that the damage itself is what is found.
    auto with = [&](size_t at, std::initializer_list<uint8_t> values) {
        // Each case starts from the good bytes again, so damage never adds up.
        Bytes bytes = good;
        std::copy(values.begin(), values.end(), bytes.begin() + long(at));
        if (at >= second)
            Reseal(bytes, second);
        return bytes;
    };

    // Within the second page, byte 5 holds the flags, where 1 means a continued packet, and byte
    // 14 starts the serial number. The false lengths are stored low byte first: the entry length
    // reads as 0xFFFFFF00, so adding it to a position of 256 or more in 32 bits would wrap round
    // and seem to fit.
    const std::vector<std::pair<std::string, Bytes>> damaged = {
        {"empty", Bytes()},
        {"cut in the first page", Bytes(good.begin(), good.begin() + 40)},
        {"cut after the first page", Bytes(good.begin(), good.begin() + long(second))},
        {"cut in the comment page", Bytes(good.begin(), good.begin() + long(packet) + 100)},
        {"second capture pattern broken", with(second, {'X'})},
        {"second page of another stream", with(second + 14, {0x55})},
        {"second page continues a packet", with(second + 5, {1})},
        {"not a comment header", with(packet, {5})},
        {"vendor length past the packet", with(packet + 7, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"comment count past the packet", with(packet + 11 + vendor, {0, 0, 0, 0x10})},
        {"entry length past the packet", with(packet + 15 + vendor, {0x00, 0xFF, 0xFF, 0xFF})},
        {"not a Vorbis stream", with(28, {'o', 'p', 'u', 's'})},
    };
    for (const auto& damage : damaged) {
        const wxString path = dir.File("damaged.ogg");
        ASSERT_TRUE(test::WriteBytes(path, damage.second));
        OGGHandler file(path.wc_str());
        EXPECT_FALSE(file.Read(true)) << damage.first;
        // Setting a title after a failed read is allowed; the save is where the refusal has to
        // come.
        file.SetTitle(L"Never written");
        EXPECT_FALSE(file.Save(nullptr)) << damage.first;
        EXPECT_EQ(damage.second, test::ReadBytes(path)) << damage.first;
        // The refused save must not leave a temporary file either.
        EXPECT_EQ(1u, FilesIn(dir)) << damage.first;
    }
}

} // namespace
