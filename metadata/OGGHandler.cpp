#include "metadata/OGGHandler.h"

#include <cstring>

namespace {

const char16_t kCoverArt[] = u"COVERART";
const char16_t kCoverArtMime[] = u"COVERARTMIME";

// Raw picture bytes a comment page may carry besides what follows the comment header.
const uint32_t kPictureBudget = 56000;

const uint32_t kPageHeaderSize = 27;
const uint32_t kMaxLacingValues = 255;
// Header type flag: the page's first packet continues one from the page before.
const uint8_t kContinuedPacket = 0x01;

// Vorbis packet types.
const uint8_t kIdentificationHeader = 1;
const uint8_t kCommentHeader = 3;
const uint32_t kIdentificationSize = 30;

void WriteLE32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value), p[1] = uint8_t(value >> 8), p[2] = uint8_t(value >> 16), p[3] = uint8_t(value >> 24);
}

bool IsVorbisPacket(const uint8_t* packet, uint8_t type)
{
    return packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

// The CRC-32 of an Ogg page: polynomial 0x04C11DB7, initial value 0, no
// reflection, no final inversion; the checksum field must hold zeros.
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
        crc = (crc << 8) ^ table.values[((crc >> 24) ^ page[i]) & 0xFF];
    return crc;
}

} // namespace

OGGHandler::OGGHandler(const wchar_t* path) : VorbisCommentHandler(path)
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
    // end of the file still tells its granule position. Granule positions
    // count samples: a negative one (-1 on a page where no packet ends) tells none.
    int64_t lastGranule = first.Granule();
    for (int64_t offset = 0;;) {
        Page page;
        if (!ReadPageHeader(offset, fileLength, page))
            break;
        if (page.Serial() == first.Serial() && page.Granule() >= 0)
            lastGranule = page.Granule();
        if (page.size >= uint64_t(fileLength - offset))
            break;
        offset += int64_t(page.size);
    }
    if (!CloseInput())
        return false;

    const int64_t samples = first.Granule() < 0 ? 0 : lastGranule - first.Granule();
    if (m_sampleRate == 0 || samples <= 0)
        return false;
    m_duration = uint32_t(uint64_t(samples) / m_sampleRate);
    m_bitsPerSample = uint32_t(uint64_t(fileLength) * 8 / uint64_t(samples));
    return true;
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
    Page first, second;
    uint8_t identification[kIdentificationSize];
    if (!ReadIdentificationPage(fileLength, first, identification))
        return fail();
    const int64_t offset = int64_t(first.size);
    // The comment header starts the second page of the same stream.
    if (!ReadPageHeader(offset, fileLength, second) || second.size > uint64_t(fileLength - offset) ||
        second.Serial() != first.Serial() || (second.header[5] & kContinuedPacket))
        return fail();
    ByteHolder page{uint32_t(second.size)};
    if (!SeekInput(offset) || ReadInput(uint32_t(second.size), page.Data()) != second.size)
        return fail();
    page.SetLength(uint32_t(second.size));
    // A damaged page is not rewritten with a fresh checksum.
    const uint32_t stored = ReadLE32(page.Data() + 22);
    std::memset(page.Data() + 22, 0, 4);
    if (PageChecksum(page.Data(), page.Length()) != stored)
        return fail();
    WriteLE32(page.Data() + 22, stored);

    // The comment packet ends at the first lacing value below 255; it must end on this page.
    const std::vector<uint8_t>& lacing = second.lacing;
    uint32_t packetLength = 0;
    size_t ending = 0;
    while (ending < lacing.size() && lacing[ending] == 255)
        packetLength += lacing[ending++];
    if (ending == lacing.size())
        return fail();
    packetLength += lacing[ending];
    const uint8_t* packet = page.Data() + kPageHeaderSize + lacing.size();
    if (packetLength < 7 || !IsVorbisPacket(packet, kCommentHeader) || !ParseComments(packet + 7, packetLength - 7))
        return fail();

    const uint32_t dataLength = uint32_t(second.size) - kPageHeaderSize - uint32_t(lacing.size());
    m_setupLacing.assign(lacing.begin() + long(ending) + 1, lacing.end());
    m_setupPart = ByteHolder(packet + packetLength, dataLength - packetLength);
    m_commentPage = std::move(page);
    m_commentPageOffset = offset;
    m_commentPageEnd = offset + int64_t(second.size);
    if (!CloseInput())
        return false;
    m_commentsRead = true;
    return true;
}

void OGGHandler::LoadCoverArt()
{
    const int cover = FindComment(kCoverArt);
    if (cover < 0) {
        m_hasEmbeddedArt = false;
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

// ---- pictures ----

uint32_t OGGHandler::GetPictureLimit() const
{
    return m_setupPart.Length() < kPictureBudget ? kPictureBudget - m_setupPart.Length() : 0;
}

bool OGGHandler::StoreCoverArt()
{
    if (m_removePicture) {
        const size_t before = m_comments.size();
        RemoveComment(kCoverArt);
        RemoveComment(kCoverArtMime);
        m_artChanged = false;
        return m_comments.size() != before;
    }
    if (!m_artChanged)
        return false;
    PutComment(kCoverArtMime, Utf16ToUtf8Bytes(m_embeddedArt.mimeType.Data()));
    PutComment(kCoverArt, EncodeBase64Bytes(m_embeddedArt.data.Data(), m_embeddedArt.data.Length()));
    m_artChanged = false;
    return true;
}

// ---- saving ----

bool OGGHandler::ApplyChanges()
{
    const bool pictureChanged = StoreCoverArt();
    const bool fieldsChanged = StoreChangedFields();
    // Without a change the page stays as read, byte for byte.
    return !(pictureChanged || fieldsChanged) || BuildCommentPage();
}

bool OGGHandler::BuildCommentPage()
{
    const ByteHolder list = BuildCommentList();
    const uint64_t packetLength = 7 + uint64_t(list.Length()) + 1;
    const uint64_t lacingCount = packetLength / 255 + 1 + m_setupLacing.size();
    if (lacingCount > kMaxLacingValues)
        return false;

    const uint64_t size = kPageHeaderSize + lacingCount + packetLength + m_setupPart.Length();
    ByteHolder page{uint32_t(size)};
    page.Append(m_commentPage.Data(), 22); // capture pattern to sequence number
    page.AppendU32(0);                     // checksum, computed below
    page.AppendByte(uint8_t(lacingCount));
    for (uint64_t i = 0; i < packetLength / 255; ++i)
        page.AppendByte(255);
    page.AppendByte(uint8_t(packetLength % 255));
    page.Append(m_setupLacing.data(), uint32_t(m_setupLacing.size()));
    page.AppendByte(kCommentHeader);
    page.Append("vorbis", 6);
    page.Append(list.Data(), list.Length());
    page.AppendByte(1); // framing bit
    page.Append(m_setupPart.Data(), m_setupPart.Length());

    WriteLE32(page.Data() + 22, PageChecksum(page.Data(), page.Length()));
    m_commentPage = std::move(page);
    return true;
}

bool OGGHandler::Save(const wchar_t* target)
{
    if (!m_commentsRead)
        return false;
    // A save elsewhere, or one that fails, leaves the handler describing its
    // own file with the changes still pending.
    const PendingState state = KeepPendingState();
    const ByteHolder page = m_commentPage;
    const bool inPlace = SavesInPlace(target);
    const bool saved = ApplyChanges() && WriteTagFile(target, "ogg", [this] {
        return OpenInput() && CopyInput(0, m_commentPageOffset) &&
               WriteOutput(m_commentPage.Data(), m_commentPage.Length()) == m_commentPage.Length() &&
               CopyInput(m_commentPageEnd, -1);
    });
    if (saved && inPlace) {
        m_commentPageEnd = m_commentPageOffset + m_commentPage.Length();
    } else {
        RestorePendingState(state);
        m_commentPage = page;
    }
    return saved;
}
