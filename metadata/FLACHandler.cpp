/*
 * Reads and rewrites the metadata of a FLAC file. ScanFile walks the chain of blocks and records
 * offsets only; the stream information, comments and pictures are then read through those records,
 * in that order, because the picture may have to come from the comments. Save builds the new
 * comment and picture blocks, joins them with the untouched blocks in memory and writes the result
 * in front of the copied audio. The recorded offsets and indexes hold for one state of the file,
 * so a save in place scans again.
 */
#include "metadata/FLACHandler.h"

#include <algorithm>
#include <cstring>

namespace {

// Comment names under which a cover may be stored as Base64 text, with its MIME type beside it.
const char16_t kCoverArt[] = u"COVERART";
const char16_t kCoverArtMime[] = u"COVERARTMIME";

// Stays 777215 bytes below the block limit of 16777215, which leaves room for the MIME type,
// description and numbers of a picture block.
const uint32_t kPictureLimit = 16000000;
// A block header has 24 bits for the length.
const uint32_t kMaxBlockLength = 0xFFFFFF;
const uint32_t kFrontCover = 3;
// The vendor of a comment block this program adds to a file that had none.
const char kOwnVendor[] = "ZoltManager";

enum BlockType : uint8_t
{
    kStreamInfo = 0,
    kVorbisComment = 4,
    kPicture = 6,
    kInvalidBlock = 127,
};
// The top bit of a header's first byte marks the final metadata block; the other seven bits are
// the type.
const uint8_t kLastBlock = 0x80;

// FLAC picture fields are big-endian, so ByteHolder's little-endian AppendU32 does not serve here.
void AppendBE32(ByteHolder& out, uint32_t value)
{
    uint8_t bytes[4];
    WriteBE32(bytes, value);
    out.Append(bytes, 4);
}

// A length above kMaxBlockLength would lose its top bits; BuildMetadata checks the new blocks
// before they get here. The last-block flag is left out, as only BuildMetadata knows which block
// ends up last. A length of 66000 is written as 01 01 D0.
void AppendBlock(ByteHolder& out, uint8_t type, const uint8_t* body, uint32_t length)
{
    const uint8_t header[4] = {type, uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    out.Append(header, 4);
    out.Append(body, length);
}

} // namespace

FLACHandler::FLACHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : VorbisCommentHandler(path, std::move(input))
{
}

// ---- reading ----

bool FLACHandler::Read(bool withAudioProperties)
{
    m_isRead = false;
    m_writable = false;
    if (!ScanFile())
        return false;
    // The stream information decides whether the file reads. A comment block
    // that does not parse whole gives the entries it holds whole, and keeps
    // the file from being written: a save would lose the rest.
    const bool properties = !withAudioProperties || ReadStreamInfo();
    // ReadComments also answers false when the file has no comment block. That is no parse
    // failure, and such a file stays writable.
    const bool comments = ReadComments() || m_commentBlockIndex < 0;
    ReadPicture();
    m_writable = comments;
    m_isRead = properties;
    return m_isRead;
}

// Works on local variables and sets the members only after the whole chain was walked, so a
// malformed file does not leave half a block list behind.
bool FLACHandler::ScanFile()
{
    if (!OpenInput())
        return false;
    auto fail = [this] {
        CloseInput();
        return false;
    };
    const int64_t fileLength = InputLength();
    if (fileLength < 0)
        return fail();

    int64_t streamOffset = 0;
    bool hasId3v1 = false;
    uint8_t head[10];
    // An ID3v2 tag may stand before the FLAC marker. Its four size bytes carry seven bits each; a
    // set top bit means this is no valid tag.
    if (ReadInput(10, head) == 10 && std::memcmp(head, "ID3", 3) == 0 &&
        (head[6] | head[7] | head[8] | head[9]) < 0x80) {
        const bool footer = head[5] & 0x10;
        // The stored size leaves out the ten-byte header and the optional footer. Size bytes 00 00
        // 02 01 mean 2 * 128 + 1 = 257, so the stream starts at 267, or at 277 with a footer.
        streamOffset = 10 + int64_t(SyncsafeDecode(ReadBE32(head + 6))) + (footer ? 10 : 0);
        char tag[3];
        // An ID3v1 tag is looked for only behind a leading ID3v2 tag. Otherwise the last 128 bytes
        // count as audio and are copied on a save.
        hasId3v1 = fileLength >= 128 && SeekInput(fileLength - 128) && ReadInput(3, tag) == 3 &&
                   std::memcmp(tag, "TAG", 3) == 0;
    }
    char marker[4];
    if (fileLength - streamOffset < 4 || !SeekInput(streamOffset) || ReadInput(4, marker) != 4 ||
        std::memcmp(marker, "fLaC", 4) != 0)
        return fail();

    std::vector<Block> blocks;
    int streamInfo = -1, comment = -1;
    int64_t offset = streamOffset + 4;
    // Ends at the block flagged as last. A chain without that flag runs into the end of the file
    // and fails; each turn advances at least four bytes.
    for (bool last = false; !last;) {
        uint8_t header[4];
        if (fileLength - offset < 4 || !SeekInput(offset) || ReadInput(4, header) != 4)
            return fail();
        Block block;
        block.type = header[0] & 0x7F;
        block.offset = offset;
        block.length = ReadBE24(header + 1);
        last = header[0] & kLastBlock;
        if (block.type == kInvalidBlock || block.length > fileLength - offset - 4)
            return fail();
        // The type is noted now, while the input stands at the body's start, so that
        // ReplacedPictureBlock can later find a front cover without reading pictures.
        uint8_t pictureType[4];
        if (block.type == kPicture && block.length >= 4 && ReadInput(4, pictureType) == 4)
            block.pictureType = ReadBE32(pictureType);
        const int index = int(blocks.size());
        // The first block of each kind counts. A further comment block is treated like an unknown
        // one and copied unchanged by BuildMetadata.
        if (block.type == kStreamInfo && streamInfo < 0)
            streamInfo = index;
        else if (block.type == kVorbisComment && comment < 0)
            comment = index;
        blocks.push_back(block);
        offset += 4 + int64_t(block.length);
    }
    // The audio follows the metadata at once; whatever lies there is kept.
    if (hasId3v1 && fileLength - 128 < offset)
        hasId3v1 = false;

    m_blocks = std::move(blocks);
    m_streamInfoBlock = streamInfo;
    m_commentBlockIndex = comment;
    m_fileLength = fileLength;
    m_audioOffset = offset;
    m_hasId3v1 = hasId3v1;
    return CloseInput();
}

// The input must be open. A short read leaves body as it was.
bool FLACHandler::ReadBlockBody(const Block& block, ByteHolder& body)
{
    // Copied once, from where the input holds it, into the buffer that keeps
    // it: a picture, or the comments, then share that buffer.
    uint32_t got = 0;
    const uint8_t* bytes = InputBytes(block.offset + 4, block.length, got);
    if (got != block.length)
        return false;
    body = ByteHolder(bytes, block.length);
    return true;
}

bool FLACHandler::ReadStreamInfo()
{
    if (m_streamInfoBlock < 0 || m_blocks[m_streamInfoBlock].length < 18 || !OpenInput())
        return false;
    uint8_t bytes[8];
    // Skips the 4-byte block header and 10 bytes of block and frame sizes. The next 8 bytes pack
    // the rate (20 bits), channels less one (3), sample bits less one (5) and sample count (36);
    // hence the minimum length of 18.
    if (!SeekInput(m_blocks[m_streamInfoBlock].offset + 4 + 10) || ReadInput(8, bytes) != 8) {
        CloseInput();
        return false;
    }
    // Bytes 0A C4 42 F0 give 40960 + 3136 + 4 = 44100 Hz, then 2 channels and 16 bits per sample.
    const uint32_t sampleRate = uint32_t(bytes[0]) << 12 | uint32_t(bytes[1]) << 4 | bytes[2] >> 4;
    // The rate is the divisor below.
    if (sampleRate == 0) {
        CloseInput();
        return false;
    }
    m_sampleRate = sampleRate;
    m_channels = ((bytes[2] >> 1) & 0x07) + 1;
    m_bitsPerSample = ((bytes[2] & 0x01) << 4 | bytes[3] >> 4) + 1;
    const uint64_t samples = uint64_t(bytes[3] & 0x0F) << 32 | ReadBE32(bytes + 4);
    m_duration = uint32_t(samples / sampleRate);
    // The audio bytes over the exact length: whole seconds would overstate short files.
    const int64_t audioBytes = m_fileLength - m_audioOffset - (m_hasId3v1 ? 128 : 0);
    // 150000 audio bytes and 66150 samples at 44100 Hz last 1.5 seconds, giving 800000 bits per
    // second. A sample count of 0 gives 0.
    const double bitrate = samples && audioBytes > 0 ? double(audioBytes) * 8 * sampleRate / double(samples) : 0.0;
    // Converting a double beyond the range of uint32_t is undefined, so it is capped first.
    m_bitrate = uint32_t(std::min(bitrate, double(UINT32_MAX)));
    return CloseInput();
}

bool FLACHandler::ReadComments()
{
    if (m_commentBlockIndex < 0) {
        m_vendor = ByteHolder(kOwnVendor, sizeof kOwnVendor - 1);
        return false;
    }
    if (!OpenInput())
        return false;
    ByteHolder body;
    const bool parsed = ReadBlockBody(m_blocks[m_commentBlockIndex], body) && ParseComments(body, 0);
    // CloseInput stands first so that the input is closed after a failed parse too.
    return CloseInput() && parsed;
}

void FLACHandler::ReadPicture()
{
    m_hasEmbeddedArt = false;
    m_pictureBlockIndex = -1;
    const bool hasPictureBlock =
        std::any_of(m_blocks.begin(), m_blocks.end(), [](const Block& block) { return block.type == kPicture; });
    if (!hasPictureBlock) {
        LoadCoverArtComments();
        return;
    }
    // With PICTURE blocks, the comments are no cover, even when no block
    // parses: taken as one, they would be written over the blocks.
    if (!OpenInput())
        return;
    AlbumArt chosen;
    int index = -1;
    // The first front cover that parses wins; without one, the last picture that parses is taken.
    // Types 4, 3, 0 choose the 3, types 4, 0 the 0. A block that does not parse is passed over
    // here but stays in m_blocks, so a save still copies it.
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        ByteHolder body;
        AlbumArt art;
        uint32_t type = 0;
        if (m_blocks[i].type != kPicture || !ReadBlockBody(m_blocks[i], body) || !ParsePictureBlock(body, art, &type))
            continue;
        chosen = std::move(art);
        index = int(i);
        if (type == kFrontCover)
            break;
    }
    if (!CloseInput() || index < 0)
        return;
    // The PICTURE block is the picture; copies in the comments go.
    RemoveComment(kCoverArt);
    RemoveComment(kCoverArtMime);
    m_embeddedArt = std::move(chosen);
    m_pictureBlockIndex = index;
    m_hasEmbeddedArt = true;
}

// Turns a cover held in the comments into the embedded picture. m_pictureBlockIndex stays -1, as
// no block holds this picture yet.
void FLACHandler::LoadCoverArtComments()
{
    const int cover = FindComment(kCoverArt);
    if (cover < 0)
        return;
    const int mime = FindComment(kCoverArtMime);
    if (mime >= 0) {
        const ByteHolder& value = m_comments[mime].data;
        m_embeddedArt.mimeType = TextFrom8Bit(value.Data(), value.Length());
        RemoveComment(kCoverArtMime);
    } else {
        m_embeddedArt.mimeType = u"image/jpeg";
    }
    m_embeddedArt.description = u"Front Cover";
    // Looked up again, since removing the MIME comment may have moved the cover's index. The text
    // is decoded before its comment is removed.
    const ByteHolder& text = m_comments[FindComment(kCoverArt)].data;
    m_embeddedArt.data = DecodeBase64Bytes(reinterpret_cast<const char*>(text.Data()), text.Length());
    RemoveComment(kCoverArt);
    // The next save writes it as a PICTURE block.
    m_hasEmbeddedArt = true;
    m_artChanged = true;
}

// ---- pictures ----

uint32_t FLACHandler::GetPictureLimit() const
{
    return kPictureLimit;
}

// ---- saving ----

void FLACHandler::BuildPictureBlock()
{
    // An empty m_pictureBlock tells BuildMetadata that there is no new picture to place.
    m_pictureBlock = ByteHolder();
    if (!m_artChanged || m_removePicture)
        return;
    const ByteHolder mime = Utf16ToUtf8Bytes(m_embeddedArt.mimeType.Data());
    const ByteHolder description = Utf16ToUtf8Bytes(m_embeddedArt.description.Data());
    const ByteHolder& data = m_embeddedArt.data;
    // 32 is the room for eight 4-byte numbers: type, three lengths and the four zeros below. The
    // buffer therefore never has to grow.
    ByteHolder body(32 + mime.Length() + description.Length() + data.Length());
    AppendBE32(body, kFrontCover);
    AppendBE32(body, mime.Length());
    body.Append(mime.Data(), mime.Length());
    AppendBE32(body, description.Length());
    body.Append(description.Data(), description.Length());
    for (int i = 0; i < 4; ++i) // width, height, colour depth, colours: unknown
        AppendBE32(body, 0);
    AppendBE32(body, data.Length());
    body.Append(data.Data(), data.Length());
    m_pictureBlock = std::move(body);
    m_artChanged = false;
}

void FLACHandler::BuildCommentBlock()
{
    m_commentBlock = BuildCommentList();
}

// Chooses the block a new cover takes over: the current picture if it is a front cover, else the
// first front cover, even one that did not parse, else the current picture. With -1 the new block
// is appended.
int FLACHandler::ReplacedPictureBlock() const
{
    if (m_pictureBlockIndex >= 0 && m_blocks[m_pictureBlockIndex].pictureType == kFrontCover)
        return m_pictureBlockIndex;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i].type == kPicture && m_blocks[i].pictureType == kFrontCover)
            return int(i);
    return m_pictureBlockIndex;
}

// Lays out the marker and all blocks in their old order, so the stream information keeps its
// place. Any block that cannot be read fails the whole build, as leaving it out would lose the
// file's data.
bool FLACHandler::BuildMetadata()
{
    m_metadata = ByteHolder();
    if (m_commentBlock.Length() > kMaxBlockLength || m_pictureBlock.Length() > kMaxBlockLength || !OpenInput())
        return false;
    // Only the picture the user changed is replaced or dropped; every other
    // picture is the file's own and stays as it was.
    const int replaced = m_pictureBlock.Length() ? ReplacedPictureBlock() : -1;
    const int removed = m_removePicture ? m_pictureBlockIndex : -1;
    ByteHolder metadata;
    metadata.Append("fLaC", 4);
    uint32_t lastHeader = 0;
    int placed = 0, savedPicture = -1;
    bool commentPlaced = false;
    auto place = [&](uint8_t type, const ByteHolder& body) {
        lastHeader = metadata.Length();
        AppendBlock(metadata, type, body.Data(), body.Length());
        return placed++;
    };
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& block = m_blocks[i];
        if (int(i) == m_commentBlockIndex) {
            place(kVorbisComment, m_commentBlock);
            commentPlaced = true;
        } else if (int(i) == removed) {
            continue;
        } else if (int(i) == replaced) {
            savedPicture = place(kPicture, m_pictureBlock);
        } else {
            ByteHolder body;
            if (!ReadBlockBody(block, body)) {
                CloseInput();
                return false;
            }
            const int at = place(block.type, body);
            if (int(i) == m_pictureBlockIndex)
                savedPicture = at;
        }
    }
    if (!commentPlaced)
        place(kVorbisComment, m_commentBlock);
    if (m_pictureBlock.Length() && replaced < 0)
        savedPicture = place(kPicture, m_pictureBlock);
    // Blocks were placed without the flag, and the last one may differ from before. A comment
    // block is placed in every case, so lastHeader points at a real header and not at the marker.
    metadata.Data()[lastHeader] |= kLastBlock;
    if (!CloseInput())
        return false;
    m_metadata = std::move(metadata);
    m_savedPictureBlockIndex = savedPicture;
    return true;
}

// The order matters: the changed fields must be stored before the comment list is built, and
// BuildMetadata needs both finished blocks.
bool FLACHandler::ApplyChanges()
{
    BuildPictureBlock();
    StoreChangedFields();
    BuildCommentBlock();
    return BuildMetadata();
}

bool FLACHandler::Save(const wchar_t* target)
{
    if (!m_writable)
        return false;
    // A save elsewhere, or one that fails, leaves the handler describing its
    // own file with the changes still pending.
    PendingState state = KeepPendingState();
    const bool inPlace = SavesInPlace(target);
    // A trailing ID3v1 tag goes with the leading ID3v2 tag.
    const int64_t audioEnd = m_hasId3v1 ? m_fileLength - 128 : -1;
    // The output starts with the FLAC marker, so a leading ID3v2 tag is not carried over.
    const bool saved = ApplyChanges() && WriteTagFile(target, "fla", [this, audioEnd] {
        return OpenInput() && WriteOutput(m_metadata.Data(), m_metadata.Length()) == m_metadata.Length() &&
               CopyInput(m_audioOffset, audioEnd);
    });
    if (saved && inPlace) {
        // The offsets must describe the new file for the next save.
        m_writable = ScanFile();
        // ScanFile does not set the picture's index, and blocks may have moved, so the index noted
        // while building is taken over.
        m_pictureBlockIndex = m_savedPictureBlockIndex;
    } else {
        RestorePendingState(std::move(state));
    }
    // Both are rebuilt by each save; keeping them would hold further copies of the pictures in
    // memory.
    m_metadata = ByteHolder();
    m_pictureBlock = ByteHolder();
    return saved;
}
