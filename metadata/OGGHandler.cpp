#include "metadata/OGGHandler.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const char16_t kCoverArt[] = u"COVERART";
const char16_t kCoverArtMime[] = u"COVERARTMIME";
const uint32_t kFrontCover = 3;

// Raw picture bytes a comment page may carry besides what follows the comment header.
const uint32_t kPictureBudget = 56000;

const uint32_t kPageHeaderSize = 27;
const uint32_t kMaxLacingValues = 255;
// Header type flag: the page's first packet continues one from the page before.
const uint8_t kContinuedPacket = 0x01;
// The end of the file read to find the last page.
const int64_t kTailBlock = 65536;
// The longest comment header read: larger ones are not a tag but damage.
const uint64_t kMaxCommentPacket = 64u << 20;

// Vorbis packet types.
const uint8_t kIdentificationHeader = 1;
const uint8_t kCommentHeader = 3;
const uint8_t kSetupHeader = 5;
const uint32_t kIdentificationSize = 30;

void WriteLE32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value), p[1] = uint8_t(value >> 8), p[2] = uint8_t(value >> 16), p[3] = uint8_t(value >> 24);
}

bool IsVorbisPacket(const uint8_t* packet, uint8_t type)
{
    return packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

// Whether the count bytes at the end of the file are a page cut short inside
// its header or lacing table.
bool IsCutPageHeader(const uint8_t* bytes, uint64_t count)
{
    return bytes && count > 0 && std::memcmp(bytes, "OggS", size_t(std::min<uint64_t>(count, 4))) == 0 &&
           (count < kPageHeaderSize || bytes[26] > count - kPageHeaderSize);
}

// The CRC-32 of an Ogg page: polynomial 0x04C11DB7, initial value 0, no
// reflection, no final inversion, over the page with its checksum field
// taken as zeros.
uint32_t PageChecksum(const uint8_t* page, uint32_t size)
{
    static const struct Table
    {
        uint32_t values[256];
        Table()
        {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t r = i << 24;
                for (int bit = 0; bit < 8; ++bit)
                    r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
                values[i] = r;
            }
        }
    } table;
    uint32_t crc = 0;
    for (uint32_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table.values[((crc >> 24) ^ (i >= 22 && i < 26 ? 0 : page[i])) & 0xFF];
    return crc;
}

} // namespace

OGGHandler::OGGHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : VorbisCommentHandler(path, std::move(input))
{
}

int64_t OGGHandler::Page::Granule() const
{
    return int64_t(ReadLE64(header + 6));
}

uint32_t OGGHandler::Page::Serial() const
{
    return ReadLE32(header + 14);
}

bool OGGHandler::ReadPageHeader(int64_t offset, int64_t fileLength, Page& page)
{
    if (offset < 0 || fileLength - offset < kPageHeaderSize || !SeekInput(offset) ||
        ReadInput(kPageHeaderSize, page.header) != kPageHeaderSize || std::memcmp(page.header, "OggS", 4) != 0)
        return false;
    const uint32_t count = page.header[26];
    page.lacing.assign(count, 0);
    if (count && ReadInput(count, page.lacing.data()) != count)
        return false;
    page.offset = offset;
    page.size = kPageHeaderSize + count;
    for (uint8_t value : page.lacing)
        page.size += value;
    return true;
}

// ---- reading ----

bool OGGHandler::Read(bool withAudioProperties)
{
    const bool properties = !withAudioProperties || ReadAudioProperties();
    const bool comments = ReadComments();
    if (comments)
        LoadCoverArt();
    m_isRead = properties && comments;
    return m_isRead;
}

bool OGGHandler::ReadIdentificationPage(int64_t fileLength, Page& first, uint8_t* packet)
{
    return ReadPageHeader(0, fileLength, first) && first.size <= uint64_t(fileLength) && !first.lacing.empty() &&
           first.lacing[0] >= kIdentificationSize &&
           ReadInput(kIdentificationSize, packet) == kIdentificationSize &&
           IsVorbisPacket(packet, kIdentificationHeader);
}

bool OGGHandler::ReadAudioProperties()
{
    if (!OpenInput())
        return false;
    const int64_t fileLength = InputLength();
    Page first;
    uint8_t packet[kIdentificationSize];
    if (!ReadIdentificationPage(fileLength, first, packet)) {
        CloseInput();
        return false;
    }
    ParseIdentificationHeader(packet + 7);

    // The last page of this stream that ends a packet; a page cut off by the
    // end of the file inside its data still tells its granule position, one
    // cut inside its header or lacing table does not. Granule positions
    // count samples: a negative one (-1 on a page where no packet ends) tells none.
    int64_t lastGranule = first.Granule();
    bool cut = false;
    if (FindLastGranule(fileLength, int64_t(first.size), first.Serial(), lastGranule, cut))
        return SetProperties(fileLength, first.Granule(), lastGranule, cut);
    for (int64_t offset = 0;;) {
        Page page;
        if (!ReadPageHeader(offset, fileLength, page)) {
            cut = EndsInCutPageHeader(offset);
            break;
        }
        if (page.Serial() == first.Serial() && page.Granule() >= 0)
            lastGranule = page.Granule();
        if (page.size >= uint64_t(fileLength - offset))
            break;
        offset += int64_t(page.size);
    }
    return CloseInput() && SetProperties(fileLength, first.Granule(), lastGranule, cut);
}

bool OGGHandler::EndsInCutPageHeader(int64_t offset)
{
    uint32_t got = 0;
    const uint8_t* rest = InputBytes(offset, kPageHeaderSize + kMaxLacingValues, got);
    return IsCutPageHeader(rest, got);
}

bool OGGHandler::SetProperties(int64_t fileLength, int64_t firstGranule, int64_t lastGranule, bool cut)
{
    // A whole stream without samples is damage; a file cut short in its
    // first audio page still holds its tags, with no length to tell.
    const int64_t samples = firstGranule < 0 ? 0 : lastGranule - firstGranule;
    if (m_sampleRate == 0 || samples < 0 || (samples == 0 && !cut))
        return false;
    m_duration = uint32_t(uint64_t(samples) / m_sampleRate);
    m_bitsPerSample = samples ? uint32_t(uint64_t(fileLength) * 8 / uint64_t(samples)) : 0;
    return true;
}

bool OGGHandler::FindLastGranule(int64_t fileLength, int64_t from, uint32_t serial, int64_t& granule, bool& cut)
{
    // The end of the file in one block. A page starts at an "OggS" from which
    // whole page headers lead, page by page, to the end of the file (a last
    // header cut short ends the chain, as it ends a walk from the start).
    const int64_t start = std::max(from, fileLength - kTailBlock);
    uint32_t size = 0;
    const uint8_t* tail = start < fileLength ? InputBytes(start, uint32_t(fileLength - start), size) : nullptr;
    if (!tail || size != fileLength - start)
        return false;
    for (uint32_t candidate = size >= kPageHeaderSize ? size - kPageHeaderSize + 1 : 0; candidate-- > 0;) {
        if (std::memcmp(tail + candidate, "OggS", 4) != 0)
            continue;
        bool found = false, chained = true;
        for (uint64_t at = candidate; at < size;) {
            if (size - at < kPageHeaderSize || tail[at + 26] > size - at - kPageHeaderSize) {
                cut = IsCutPageHeader(tail + at, size - at);
                break;
            }
            if (std::memcmp(tail + at, "OggS", 4) != 0) {
                chained = false;
                break;
            }
            const uint8_t* page = tail + at;
            uint64_t pageSize = kPageHeaderSize + page[26];
            for (uint32_t i = 0; i < page[26]; ++i)
                pageSize += page[kPageHeaderSize + i];
            if (ReadLE32(page + 14) == serial && int64_t(ReadLE64(page + 6)) >= 0) {
                granule = int64_t(ReadLE64(page + 6));
                found = true;
            }
            at += pageSize;
        }
        // A chain without a page of the stream that ends a packet leaves the walk to look further back.
        if (chained)
            return found;
    }
    return false;
}

void OGGHandler::ParseIdentificationHeader(const uint8_t* bytes)
{
    m_channels = bytes[4];
    m_sampleRate = ReadLE32(bytes + 5);
    // The nominal rate; an encoder that sets none stores 0 or -1.
    const int32_t nominal = int32_t(ReadLE32(bytes + 13));
    m_bitrate = nominal > 0 ? uint32_t(nominal) : 0;
}

bool OGGHandler::ReadComments()
{
    m_commentsRead = false;
    if (!OpenInput())
        return false;
    auto fail = [this] {
        CloseInput();
        return false;
    };
    const int64_t fileLength = InputLength();
    Page first;
    uint8_t identification[kIdentificationSize];
    if (!ReadIdentificationPage(fileLength, first, identification))
        return fail();

    // The comment header starts the second page of the stream and may go on
    // over several pages (large pictures); each later one continues it. The
    // page headers come first, so that the packet is copied once, into a
    // buffer of its size.
    const int64_t commentOffset = int64_t(first.size);
    struct Piece
    {
        int64_t offset;
        uint32_t length;
    };
    std::vector<Piece> pieces;
    uint64_t packetLength = 0;
    bool ended = false;
    int64_t offset = commentOffset;
    Page page;
    size_t ending = 0;
    while (!ended) {
        if (!ReadPageHeader(offset, fileLength, page) || page.size > uint64_t(fileLength - offset) ||
            page.Serial() != first.Serial() || bool(page.header[5] & kContinuedPacket) != !pieces.empty() ||
            packetLength + page.size > kMaxCommentPacket)
            return fail();
        uint32_t length = 0;
        for (ending = 0; ending < page.lacing.size() && !ended; ++ending) {
            length += page.lacing[ending];
            ended = page.lacing[ending] < 255;
        }
        pieces.push_back({offset + int64_t(kPageHeaderSize + page.lacing.size()), length});
        packetLength += length;
        if (pieces.size() == 1)
            std::memcpy(m_firstHeaderPage, page.header, kPageHeaderSize);
        if (!ended)
            offset += int64_t(page.size);
    }
    ByteHolder packet{uint32_t(packetLength)};
    for (const Piece& piece : pieces) {
        uint32_t got = 0;
        const uint8_t* data = piece.length ? InputBytes(piece.offset, piece.length, got) : nullptr;
        if (got != piece.length || (piece.length && !packet.Append(data, piece.length)))
            return fail();
    }
    uint32_t listLength = 0;
    if (packet.Length() < 7 || !IsVorbisPacket(packet.Data(), kCommentHeader) || !ParseComments(packet, 7, &listLength))
        return fail();

    // What follows the comment header on its last page (the setup header, or
    // its start) is kept with its lacing values.
    const int64_t setupOffset = pieces.back().offset + pieces.back().length;
    const uint32_t setupLength = uint32_t(offset + int64_t(page.size) - setupOffset);
    uint32_t got = 0;
    const uint8_t* setup = setupLength ? InputBytes(setupOffset, setupLength, got) : nullptr;
    if (got != setupLength)
        return fail();
    m_setupLacing.assign(page.lacing.begin() + long(ending), page.lacing.end());
    m_setupPart = ByteHolder(setup, setupLength);
    std::memcpy(m_lastHeaderPage, page.header, kPageHeaderSize);
    m_commentPages = ByteHolder();
    m_commentPageOffset = commentOffset;
    m_commentPageEnd = offset + int64_t(page.size);
    m_commentPageCount = uint32_t(pieces.size());
    // Whole: the comment list and its framing bit end the packet, save for
    // zeros some writers pad it with, and what follows on the page starts the
    // setup header.
    const uint8_t* framing = std::as_const(packet).Data() + 7 + listLength;
    const uint8_t* packetEnd = std::as_const(packet).Data() + packet.Length();
    const bool listWhole = framing < packetEnd && (*framing & 1) &&
                           std::all_of(framing + 1, packetEnd, [](uint8_t byte) { return byte == 0; });
    const bool setupWhole = m_setupPart.Length() == 0 ||
                            (m_setupPart.Length() >= 7 && IsVorbisPacket(m_setupPart.Data(), kSetupHeader));
    m_wholeHeader = listWhole && setupWhole;
    if (!CloseInput())
        return false;
    m_commentsRead = true;
    return true;
}

void OGGHandler::LoadCoverArt()
{
    const int cover = FindComment(kCoverArt);
    if (cover < 0) {
        m_hasEmbeddedArt = LoadPictureBlock();
        return;
    }
    const int mime = FindComment(kCoverArtMime);
    if (mime >= 0) {
        const ByteHolder& value = m_comments[mime].data;
        m_embeddedArt.mimeType = TextFrom8Bit(value.Data(), value.Length());
    } else {
        // Readers that find no type take JPEG; the next save says so in the file.
        PutComment(kCoverArtMime, ByteHolder("image/jpeg", 10));
        m_embeddedArt.mimeType = u"image/jpeg";
    }
    m_embeddedArt.description = u"Front Cover";
    const ByteHolder& text = m_comments[cover].data;
    m_embeddedArt.data = DecodeBase64Bytes(reinterpret_cast<const char*>(text.Data()), text.Length());
    m_hasEmbeddedArt = true;
}

bool OGGHandler::LoadPictureBlock()
{
    // The front cover, or else the first picture that reads.
    bool found = false;
    for (const NamedBlock& record : m_comments) {
        if (!record.name.Equals(kPictureBlockComment))
            continue;
        const ByteHolder block = DecodeBase64Bytes(reinterpret_cast<const char*>(record.data.Data()), record.data.Length());
        AlbumArt art;
        uint32_t type = 0;
        if (!ParsePictureBlock(block, art, &type) || (found && type != kFrontCover))
            continue;
        m_embeddedArt = std::move(art);
        found = true;
        if (type == kFrontCover)
            break;
    }
    return found;
}

// ---- pictures ----

uint32_t OGGHandler::GetPictureLimit() const
{
    return m_setupPart.Length() < kPictureBudget ? kPictureBudget - m_setupPart.Length() : 0;
}

bool OGGHandler::StoreCoverArt()
{
    // A picture removed or replaced takes the picture blocks with it, so
    // that no reader goes on showing the old one.
    const size_t before = m_comments.size();
    auto removePictureBlocks = [this] {
        while (FindComment(kPictureBlockComment) >= 0)
            RemoveComment(kPictureBlockComment);
    };
    if (m_removePicture) {
        RemoveComment(kCoverArt);
        RemoveComment(kCoverArtMime);
        removePictureBlocks();
        m_artChanged = false;
        return m_comments.size() != before;
    }
    if (!m_artChanged)
        return false;
    removePictureBlocks();
    PutComment(kCoverArtMime, Utf16ToUtf8Bytes(m_embeddedArt.mimeType.Data()));
    PutComment(kCoverArt, EncodeBase64Bytes(m_embeddedArt.data.Data(), m_embeddedArt.data.Length()));
    m_artChanged = false;
    return true;
}

// ---- saving ----

bool OGGHandler::HasDamagedCommentPage()
{
    for (int64_t offset = m_commentPageOffset; offset < m_commentPageEnd;) {
        Page page;
        uint32_t got = 0;
        const uint8_t* bytes =
            ReadPageHeader(offset, m_commentPageEnd, page) ? InputBytes(offset, uint32_t(page.size), got) : nullptr;
        if (!bytes || got != page.size || PageChecksum(bytes, got) != ReadLE32(bytes + 22))
            return true;
        offset += int64_t(page.size);
    }
    return false;
}

bool OGGHandler::ApplyChanges()
{
    const bool pictureChanged = StoreCoverArt();
    const bool fieldsChanged = StoreChangedFields();
    const bool changed = pictureChanged || fieldsChanged;
    // Readers do not check the checksums, nor does a read here. A header
    // page whose checksum is wrong is rebuilt with a fresh one only when what
    // it holds parses whole; otherwise no one can tell where the damage lies.
    // A whole header that changed is rebuilt anyway: its old checksums do not
    // matter.
    const bool damaged = !(changed && m_wholeHeader) && HasDamagedCommentPage();
    if (damaged && !m_wholeHeader)
        return false;
    // Without a change the pages stay as read, byte for byte; damaged ones get fresh checksums.
    if (changed || damaged)
        BuildCommentPages();
    return true;
}

void OGGHandler::BuildCommentPages()
{
    const ByteHolder list = BuildCommentList();
    ByteHolder data(8 + list.Length() + m_setupPart.Length());
    data.AppendByte(kCommentHeader);
    data.Append("vorbis", 6);
    data.Append(list.Data(), list.Length());
    data.AppendByte(1); // framing bit
    const uint32_t packetLength = data.Length();
    data.Append(m_setupPart.Data(), m_setupPart.Length());
    std::vector<uint8_t> lacing(packetLength / 255, 255);
    lacing.push_back(uint8_t(packetLength % 255));
    lacing.insert(lacing.end(), m_setupLacing.begin(), m_setupLacing.end());

    // As many pages as the lacing values need; the last one keeps the granule
    // position of the last page read, the others end no packet or only the comment header.
    ByteHolder pages;
    uint32_t dataAt = 0;
    uint32_t sequence = ReadLE32(m_firstHeaderPage + 18);
    bool continued = false;
    uint32_t count = 0;
    for (size_t at = 0; at < lacing.size(); at += kMaxLacingValues, ++count) {
        const size_t values = std::min<size_t>(kMaxLacingValues, lacing.size() - at);
        const bool last = at + values == lacing.size();
        uint32_t length = 0;
        bool endsPacket = false;
        for (size_t i = at; i < at + values; ++i) {
            length += lacing[i];
            endsPacket = endsPacket || lacing[i] < 255;
        }
        const uint32_t pageStart = pages.Length();
        pages.Append(m_firstHeaderPage, 6); // capture pattern, version, header type
        pages.Data()[pageStart + 5] = uint8_t((m_firstHeaderPage[5] & ~kContinuedPacket) | (continued ? kContinuedPacket : 0));
        if (last)
            pages.Append(m_lastHeaderPage + 6, 8);
        else
            pages.AppendU64(endsPacket ? 0 : UINT64_MAX);
        pages.Append(m_firstHeaderPage + 14, 4); // serial number
        pages.AppendU32(sequence + count);
        pages.AppendU32(0); // checksum, set below
        pages.AppendByte(uint8_t(values));
        pages.Append(lacing.data() + at, uint32_t(values));
        pages.Append(data.Data() + dataAt, length);
        dataAt += length;
        WriteLE32(pages.Data() + pageStart + 22, PageChecksum(pages.Data() + pageStart, pages.Length() - pageStart));
        continued = lacing[at + values - 1] == 255;
    }
    m_commentPages = std::move(pages);
    m_newPageCount = count;
}

bool OGGHandler::CopyCheckedPages(int64_t from, int64_t to, int32_t shift)
{
    const int64_t end = to < 0 ? InputLength() : to;
    const uint32_t serial = ReadLE32(m_firstHeaderPage + 14);
    for (int64_t offset = from; offset < end;) {
        Page page;
        // An unreadable tail, or a page cut inside its data, goes as it is,
        // with nothing made to look whole. A file that ends inside a page's
        // header or lacing table is not written: no one can tell what it lost.
        if (!ReadPageHeader(offset, end, page))
            return !EndsInCutPageHeader(offset) && CopyInput(offset, to);
        if (page.size > uint64_t(end - offset))
            return CopyInput(offset, to);
        ByteHolder bytes{uint32_t(page.size)};
        if (!SeekInput(offset) || ReadInput(uint32_t(page.size), bytes.Data()) != page.size)
            return false;
        bytes.SetLength(uint32_t(page.size));
        // A whole page whose checksum does not match is damage no reader can
        // place: the file is not written, least of all with a fresh checksum.
        if (PageChecksum(bytes.Data(), bytes.Length()) != ReadLE32(bytes.Data() + 22))
            return false;
        // Every later page of the stream moves by the change in the number of header pages.
        if (shift != 0 && page.Serial() == serial) {
            WriteLE32(bytes.Data() + 18, ReadLE32(bytes.Data() + 18) + uint32_t(shift));
            WriteLE32(bytes.Data() + 22, PageChecksum(bytes.Data(), bytes.Length()));
        }
        if (WriteOutput(bytes.Data(), bytes.Length()) != bytes.Length())
            return false;
        offset += int64_t(page.size);
    }
    return true;
}

bool OGGHandler::Save(const wchar_t* target)
{
    if (!m_commentsRead || !OpenInput())
        return false;
    // A save elsewhere, or one that fails, leaves the handler describing its
    // own file with the changes still pending.
    PendingState state = KeepPendingState();
    const bool inPlace = SavesInPlace(target);
    m_commentPages = ByteHolder();
    m_newPageCount = m_commentPageCount;
    const bool saved = ApplyChanges() && WriteTagFile(target, "ogg", [this] {
        if (!OpenInput() || !CopyCheckedPages(0, m_commentPageOffset, 0))
            return false;
        // The header's pages are new, or were checked as they are: not checked again.
        const bool header = m_commentPages.Length()
                                ? WriteOutput(m_commentPages.Data(), m_commentPages.Length()) == m_commentPages.Length()
                                : CopyInput(m_commentPageOffset, m_commentPageEnd);
        return header && CopyCheckedPages(m_commentPageEnd, -1, int32_t(m_newPageCount) - int32_t(m_commentPageCount));
    });
    if (saved && inPlace && m_commentPages.Length()) {
        m_commentPageEnd = m_commentPageOffset + m_commentPages.Length();
        m_commentPageCount = m_newPageCount;
    } else if (!saved || !inPlace) {
        RestorePendingState(std::move(state));
    }
    return saved;
}
