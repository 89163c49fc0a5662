#include "metadata/MP3Handler.h"

#include "metadata/GenreTable.h"
#include "metadata/MpegFrameHeader.h"
#include "metadata/TagTextConverter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

namespace {

// Frame format flags (the second flag byte).
const uint16_t kV3Compressed = 0x0080;
const uint16_t kV3Encrypted = 0x0040;
const uint16_t kV3Grouped = 0x0020;
const uint16_t kV4Grouped = 0x0040;
const uint16_t kV4Compressed = 0x0008;
const uint16_t kV4Encrypted = 0x0004;
const uint16_t kV4Unsynchronised = 0x0002;
const uint16_t kV4LengthIndicator = 0x0001;

// Tag header flags.
const uint8_t kTagUnsynchronised = 0x80;
const uint8_t kTagExtendedHeader = 0x40; // in ID3v2.2: the tag is compressed

// The largest picture the setters take.
const uint32_t kMaxPictureSize = 254967000;
// The placeholder owner of a unique file identifier the program creates.
const char kUfidOwner[] = "z@m";

bool IsSyncsafe(const uint8_t* bytes)
{
    return bytes[0] < 0x80 && bytes[1] < 0x80 && bytes[2] < 0x80 && bytes[3] < 0x80;
}

// Frame ids are ASCII (capital letters and digits, though not every writer keeps to that).
bool IsFrameId(const uint8_t* id, uint32_t length)
{
    if (id[0] == 0)
        return false;
    for (uint32_t i = 0; i < length; ++i)
        if (id[i] >= 0x80)
            return false;
    return true;
}

// The frame ids of the standard: capital letters and digits.
bool IsStandardFrameId(const uint8_t* id, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        if (!((id[i] >= 'A' && id[i] <= 'Z') || (id[i] >= '0' && id[i] <= '9')))
            return false;
    return true;
}

// Zeros or spaces where a frame would start: the tag's padding.
bool IsPadding(const uint8_t* bytes, uint32_t length)
{
    if (bytes[0] == 0)
        return true;
    for (uint32_t i = 0; i < length; ++i)
        if (bytes[i] != ' ' && bytes[i] != 0)
            return false;
    return true;
}

// Length of an ID3v2 string from start, without its terminator (one zero byte
// for the 8-bit encodings, two on an even offset for UTF-16); -1 when the
// terminator is missing.
int64_t TerminatedLength(const uint8_t* bytes, uint32_t start, uint32_t length, uint8_t encoding)
{
    if (encoding == 1 || encoding == 2) {
        for (uint32_t i = start; i + 1 < length; i += 2)
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                return i - start;
        return -1;
    }
    for (uint32_t i = start; i < length; ++i)
        if (bytes[i] == 0)
            return i - start;
    return -1;
}

// The text of the encoding byte followed by count bytes.
Utf16String DecodeWithEncoding(uint8_t encoding, const uint8_t* bytes, uint32_t count)
{
    ByteHolder payload(count + 1);
    payload.AppendByte(encoding);
    payload.Append(bytes, count);
    return DecodeId3Text(payload.Data(), payload.Length());
}

uint32_t TerminatorLength(uint8_t encoding)
{
    return encoding == 1 || encoding == 2 ? 2 : 1;
}

bool StartsWith(const Utf16String& id, const char16_t* prefix)
{
    for (uint32_t i = 0; prefix[i]; ++i)
        if (i >= id.Length() || id.At(i) != prefix[i])
            return false;
    return true;
}

bool IsPictureId(const Utf16String& id)
{
    return id.Equals(u"APIC") || StartsWith(id, u"PIC");
}

// The 8-bit form of a text for the tag (the locale's encoding); empty when it has none.
NarrowString NarrowText(const WideString& text)
{
    TagTextConverter converter(text.Data() ? text.Data() : L"");
    const char* narrow = converter.GetNarrow();
    return NarrowString(narrow ? narrow : "");
}

// ID3v2.2 names a picture's format with three letters instead of a MIME type.
NarrowString ThreeLetterFormat(const NarrowString& mime)
{
    std::string format(mime.Data() ? mime.Data() : "");
    const size_t slash = format.find('/');
    if (slash != std::string::npos)
        format = format.substr(slash + 1);
    if (format == "jpeg" || format == "pjpeg" || format.empty())
        format = "JPG";
    format.resize(3, ' ');
    for (char& c : format)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return NarrowString(format.c_str());
}

} // namespace

MP3Handler::MP3Handler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : MultiMediaFile(path, std::move(input))
{
}

// ---- reading ----

bool MP3Handler::Read(bool withAudioProperties)
{
    try {
        bool ok = LocateTags() && LoadTags();
        if (ok && m_hasId3v2) {
            m_tagEnd = m_tagSize + (m_hasFooter ? 20 : 10);
            m_audioStart = FindFirstAudioFrame(m_tagEnd);
            ok = ParseFrames();
        } else {
            m_audioStart = 0;
            m_tagEnd = 0;
        }
        if (ok) {
            LoadEmbeddedPicture();
            if (m_hasId3v1)
                ok = ParseId3v1();
        }
        if (withAudioProperties)
            ok = ok && ReadAudioProperties();
        m_isRead = ok;
    } catch (...) {
        CloseInput();
        m_isRead = false;
    }
    return m_isRead;
}

bool MP3Handler::LocateTags()
{
    if (!OpenInput())
        return false;
    auto shortRead = [this](uint32_t got, uint32_t wanted) { return got < wanted && !InputAtEnd(); };

    uint8_t head[10];
    uint32_t got = ReadInput(10, head);
    if (shortRead(got, 10))
        return CloseInput() && false;
    m_hasId3v2 = got == 10 && std::memcmp(head, "ID3", 3) == 0 && IsSyncsafe(head + 6);
    m_hasFooter = false;
    if (m_hasId3v2) {
        uint8_t foot[10];
        if (SeekInput(int64_t(SyncsafeDecode(ReadBE32(head + 6))) + 10)) {
            got = ReadInput(10, foot);
            if (shortRead(got, 10))
                return CloseInput() && false;
            m_hasFooter = got == 10 && std::memcmp(foot, "3DI", 3) == 0 && IsSyncsafe(foot + 6);
        }
    } else {
        m_majorVersion = 4;
    }

    m_hasId3v1 = false;
    const int64_t length = InputLength();
    if (length >= 128 && SeekInputFromEnd(-128)) {
        char tag[3];
        got = ReadInput(3, tag);
        if (shortRead(got, 3))
            return CloseInput() && false;
        m_hasId3v1 = got == 3 && std::memcmp(tag, "TAG", 3) == 0;
    }
    // Readers find an APEv2 or Lyrics3v2 block only just before an ID3v1 tag.
    m_blockBeforeId3v1 = false;
    char before[9];
    if (m_hasId3v1 && length >= 128 + 32 && SeekInputFromEnd(-128 - 32) && ReadInput(8, before) == 8)
        m_blockBeforeId3v1 = std::memcmp(before, "APETAGEX", 8) == 0;
    if (m_hasId3v1 && length >= 128 + 15 && SeekInputFromEnd(-128 - 9) && ReadInput(9, before) == 9)
        m_blockBeforeId3v1 = m_blockBeforeId3v1 || std::memcmp(before, "LYRICS200", 9) == 0;
    return CloseInput();
}

bool MP3Handler::LoadTags()
{
    if (!OpenInput())
        return false;
    const int64_t fileLength = InputLength();
    if (m_hasId3v2) {
        uint8_t head[10];
        if (!SeekInput(0) || ReadInput(10, head) != 10)
            return CloseInput() && false;
        m_majorVersion = head[3];
        m_headerFlags = head[5];
        m_tagSize = SyncsafeDecode(ReadBE32(head + 6));
        if (int64_t(m_tagSize) + 10 >= fileLength)
            return CloseInput() && false;
        // The frames share the memory the input reads the tag into (TagBytes):
        // a large picture is read once and never copied.
        if (TagBytes().Length() == 0)
            return CloseInput() && false;
    }
    if (m_hasId3v1) {
        ByteHolder tag{128};
        if (!SeekInputFromEnd(-128) || ReadInput(128, tag.Data()) != 128)
            return CloseInput() && false;
        tag.SetLength(128);
        m_id3v1Tag = std::move(tag);
    }
    return CloseInput();
}

ByteHolder MP3Handler::TagBytes()
{
    ByteHolder tag = SharedInputBytes(0, m_tagSize + 10);
    if (tag.Length() != m_tagSize + 10)
        return ByteHolder();
    return tag;
}

bool MP3Handler::ParseFrames()
{
    const int version = m_majorVersion;
    if (version < 2 || version > 4 || (version == 2 && (m_headerFlags & kTagExtendedHeader)))
        return true; // a tag this reader does not know how to take apart: no frames

    const ByteHolder tag = TagBytes();
    if (tag.Length() == 0)
        return false;
    // In ID3v2.2 and 2.3 unsynchronisation covers the whole tag, frame headers included.
    const bool unsynchronised = version < 4 && (m_headerFlags & kTagUnsynchronised);
    const ByteHolder body =
        unsynchronised ? RemoveUnsynchronisation(tag.Data() + 10, m_tagSize) : tag.Share(10, m_tagSize);
    const uint8_t* bytes = body.Data();
    const uint32_t end = body.Length();
    const uint32_t idLength = version < 3 ? 3 : 4;
    const uint32_t headerLength = version < 3 ? 6 : 10;

    uint32_t pos = 0;
    if (version >= 3 && (m_headerFlags & kTagExtendedHeader)) {
        if (end < 4)
            return true;
        const uint32_t size = ReadBE32(bytes);
        const uint64_t skip = version == 4 ? SyncsafeDecode(size) : uint64_t(size) + 4;
        if (skip > end)
            return true;
        pos = uint32_t(skip);
    }

    // A frame may end at the tag's end, before padding, or before the next frame
    // (strictly: one whose id keeps to the standard).
    auto endsWell = [&](uint64_t at, bool strict) {
        if (at > end)
            return false;
        if (at == end)
            return true;
        if (end - at < headerLength)
            return std::all_of(bytes + at, bytes + end, [](uint8_t b) { return b == 0; });
        return IsPadding(bytes + at, idLength) ||
               (strict ? IsStandardFrameId(bytes + at, idLength) : IsFrameId(bytes + at, idLength));
    };

    while (end - pos >= headerLength) {
        const uint8_t* frame = bytes + pos;
        if (IsPadding(frame, idLength) || !IsFrameId(frame, idLength))
            break;
        uint64_t size;
        if (version == 2) {
            size = ReadBE24(frame + 3);
        } else if (version == 3) {
            size = ReadBE32(frame + 4);
        } else {
            // Some writers put plain sizes into ID3v2.4 tags; what follows the frame tells which it is.
            const uint32_t plain = ReadBE32(frame + 4);
            const uint64_t syncsafe = IsSyncsafe(frame + 4) ? SyncsafeDecode(plain) : plain;
            const uint64_t start = pos + uint64_t(headerLength);
            size = syncsafe;
            if (syncsafe != plain && !endsWell(start + syncsafe, true) &&
                (endsWell(start + plain, true) || !endsWell(start + syncsafe, false)))
                size = plain;
        }
        if (!endsWell(pos + uint64_t(headerLength) + size, false))
            break;
        char16_t id[5] = {};
        for (uint32_t i = 0; i < idLength; ++i)
            id[i] = frame[i];
        ParseFrame(id, body, pos + headerLength, uint32_t(size), version >= 3 ? ReadBE16(frame + 8) : 0);
        pos += headerLength + uint32_t(size);
    }
    return true;
}

uint32_t MP3Handler::DataOffset(const Id3Frame& frame) const
{
    // Group and length bytes come before the data.
    if (m_majorVersion == 3)
        return (frame.flags & kV3Grouped) ? 1 : 0;
    if (m_majorVersion == 4)
        return ((frame.flags & kV4Grouped) ? 1 : 0) + ((frame.flags & kV4LengthIndicator) ? 4 : 0);
    return 0;
}

bool MP3Handler::IsOpaque(const Id3Frame& frame) const
{
    // Compressed and encrypted data is kept, not read.
    const bool hidden = (m_majorVersion == 3 && (frame.flags & (kV3Compressed | kV3Encrypted))) ||
                        (m_majorVersion == 4 && (frame.flags & (kV4Compressed | kV4Encrypted)));
    return hidden || DataOffset(frame) > frame.size;
}

void MP3Handler::ParseFrame(const char16_t* id, const ByteHolder& tag, uint32_t at, uint32_t size, uint16_t flags)
{
    const int version = m_majorVersion;
    Id3Frame frame;
    frame.id = id;
    frame.flags = flags;
    if (version == 4 && ((m_headerFlags & kTagUnsynchronised) || (flags & kV4Unsynchronised))) {
        frame.data = RemoveUnsynchronisation(tag.Data() + at, size);
        frame.flags &= uint16_t(~kV4Unsynchronised);
    } else {
        frame.data = tag.Share(at, size);
    }
    frame.size = frame.data.Length();

    const bool opaque = IsOpaque(frame);
    const uint32_t skip = opaque ? 0 : DataOffset(frame);
    // Read through the const holder: the writable one would copy the shared bytes.
    const uint8_t* view = std::as_const(frame.data).Data() + skip;
    const uint32_t length = opaque ? 0 : frame.size - skip;

    const Utf16String name(id);
    ByteHolder value;
    uint32_t valueType = kValueText;
    bool hasField = false;
    if (opaque) {
        // no field
    } else if (name.Equals(u"APIC") || (name.At(0) == u'P' && name.At(1) == u'I' && name.At(2) == u'C')) {
        // No field: the picture is taken from the frame, once (LoadEmbeddedPicture).
    } else if (name.Equals(u"UFID")) {
        const uint32_t owner = BoundedLength(view, length);
        value = ByteHolder(view + owner, length - owner);
        valueType = kValueBytes;
        hasField = true;
    } else if (name.At(0) == u'T') {
        const Utf16String text = DecodeId3Text(view, length);
        if (!text.Equals(kNullValue16)) {
            value = Utf16ToLE(text, true);
            hasField = true;
        }
    } else if (name.At(0) == u'C' && name.At(1) == u'O' && name.At(2) == u'M' && length >= 4) {
        // Encoding, language, description, text.
        if (length >= 8 && std::memcmp(view + 1, "engiTun", 7) == 0) {
            // iTunes keeps its own data in such comments: not the user's comment, never overwritten.
            m_iTunesComment = true;
            frame.active = false;
        } else if (length < 6) {
            value = Utf16ToLE(Utf16String(u""), true);
            hasField = true;
        } else {
            const int64_t description = TerminatedLength(view, 4, length, view[0]);
            const uint64_t text = description < 0 ? length : 4 + description + TerminatorLength(view[0]);
            if (text < length) {
                const Utf16String comment = DecodeWithEncoding(view[0], view + text, uint32_t(length - text));
                if (!comment.Equals(kNullValue16)) {
                    value = Utf16ToLE(comment, true);
                    hasField = true;
                }
            }
        }
    }

    m_frames.push_back(std::move(frame));
    if (hasField)
        AddField(id, value.Data(), value.Length(), valueType, kKindId3v2);
}

void MP3Handler::LoadEmbeddedPicture()
{
    const char16_t* id = m_majorVersion < 3 ? u"PIC" : u"APIC";
    m_hasEmbeddedArt = false;
    const int index = FindFrame(id);
    if (index < 0 || IsOpaque(m_frames[index]))
        return;
    const Id3Frame& frame = m_frames[index];
    const uint8_t* b = frame.data.Data() + DataOffset(frame);
    const uint32_t s = frame.size - DataOffset(frame);

    auto missing = [&] {
        // A picture frame without picture bytes is dropped from the tag.
        RemoveFrame(index);
        m_hasEmbeddedArt = false;
    };
    if (s < 2)
        return missing();
    const uint8_t encoding = b[0];
    uint32_t pos;
    if (m_majorVersion < 3 && b[1] != 'i' && b[1] != 'I') {
        // ID3v2.2: a three-letter image format
        if (s < 4)
            return missing();
        m_embeddedArt.mimeType = TextFrom8Bit(b + 1, 3);
        pos = 4;
    } else {
        const uint32_t mime = BoundedLength(b + 1, s - 1);
        m_embeddedArt.mimeType = mime ? TextFrom8Bit(b + 1, mime) : Utf16String(u"image/jpeg");
        pos = 1 + mime + 1;
    }
    ++pos; // the picture type
    if (pos > s)
        return missing();
    const int64_t description = TerminatedLength(b, pos, s, encoding);
    if (description < 0)
        return missing();
    Utf16String text(u"Front Cover");
    if (description > 0) {
        const Utf16String decoded = DecodeWithEncoding(encoding, b + pos, uint32_t(description));
        if (!decoded.Equals(kNullValue16))
            text = decoded;
    }
    const uint32_t picture = pos + uint32_t(description) + TerminatorLength(encoding);
    if (picture >= s || b[picture] == 0)
        return missing();
    m_embeddedArt.description = text;
    // The picture stays in the frame's memory; either is copied only when changed.
    m_embeddedArt.data = frame.data.Share(DataOffset(frame) + picture, s - picture);
    m_hasEmbeddedArt = true;
}

bool MP3Handler::ParseId3v1()
{
    static const struct { const char16_t* name; uint32_t offset, length; } parts[] = {
        {u"Title", 3, 30}, {u"Artist", 33, 30}, {u"Album", 63, 30}, {u"Year", 93, 4}, {u"Comment", 97, 30},
    };
    bool result = true;
    for (const auto& part : parts) {
        const uint8_t* bytes = m_id3v1Tag.Data() + part.offset;
        // The text ends at a zero byte (in a v1.1 comment, before the track byte); padding spaces go.
        uint32_t length = BoundedLength(bytes, part.length);
        while (length > 0 && bytes[length - 1] == ' ')
            --length;
        if (length == 0)
            continue;
        const Utf16String text = TextFrom8Bit(bytes, length);
        if (text.IsEmpty() || text.Equals(kNullValue16))
            continue;
        const ByteHolder value = Utf16ToLE(text, true);
        result = AddField(part.name, value.Data(), value.Length(), kValueText, kKindId3v1) && result;
    }
    // ID3v1.1: a zero byte ends the comment and the track number follows.
    const uint8_t* tag = m_id3v1Tag.Data();
    if (tag[125] == 0 && tag[126] != 0) {
        const ByteHolder value = Utf16ToLE(WideToUtf16(DecimalText(tag[126]).Data()), true);
        result = AddField(u"Track", value.Data(), value.Length(), kValueText, kKindId3v1) && result;
    }
    const WideString genre = GenreName(tag[127]);
    if (!genre.Equals(kNullValue)) {
        const ByteHolder value = Utf16ToLE(WideToUtf16(genre.Data()), true);
        result = AddField(u"Genre", value.Data(), value.Length(), kValueText, kKindId3v1) && result;
    }
    return result;
}

int MP3Handler::FindFrame(const char16_t* id) const
{
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i].active && m_frames[i].id.Equals(id))
            return int(i);
    return -1;
}

void MP3Handler::RemoveFrame(int index)
{
    if (index >= 0 && size_t(index) < m_frames.size())
        m_frames.erase(m_frames.begin() + index);
}

// ---- getters ----

const char16_t* MP3Handler::ItemId(const char16_t* id, const char16_t* oldId) const
{
    return m_majorVersion < 3 ? oldId : id;
}

void MP3Handler::AnswerItem(const char16_t* id, const char16_t* oldId, const char16_t* v1Name)
{
    AnswerNull();
    if (m_hasId3v2)
        AnswerField(ItemId(id, oldId));
    if (v1Name && m_hasId3v1 && ValueIsNull())
        AnswerField(v1Name);
}

void MP3Handler::GetAlbumArtist() { AnswerItem(u"TPE2", u"TP2"); }
void MP3Handler::GetAlbum() { AnswerItem(u"TALB", u"TAL", u"Album"); }
void MP3Handler::GetTitle() { AnswerItem(u"TIT2", u"TT2", u"Title"); }
void MP3Handler::GetArtist() { AnswerItem(u"TPE1", u"TP1", u"Artist"); }
void MP3Handler::GetComposer() { AnswerItem(u"TCOM", u"TCM"); }
void MP3Handler::GetCopyright() { AnswerItem(u"TCOP", u"TCR"); }
void MP3Handler::GetPublisher() { AnswerItem(u"TPUB", u"TPB"); }
void MP3Handler::GetCollectionId() { AnswerNull(); }
void MP3Handler::GetAuthor() { AnswerNull(); }

void MP3Handler::GetYear()
{
    // ID3v2.4 keeps the year in the recording time.
    AnswerItem(u"TYER", u"TYE");
    if (m_hasId3v2 && ValueIsNull() && m_majorVersion >= 3)
        AnswerField(u"TDRC");
    if (m_hasId3v1 && ValueIsNull())
        AnswerField(u"Year");
}

void MP3Handler::GetComment()
{
    AnswerItem(u"COMM", u"COM", m_iTunesComment ? nullptr : u"Comment");
}

void MP3Handler::GetUniqueFileId()
{
    AnswerNull();
    const int index = m_hasId3v2 ? FindField(u"UFID") : -1;
    if (index < 0)
        return;
    const TagField& field = m_fields[index];
    if (field.valueType == kValueText) {
        AnswerField(u"UFID");
    } else if (field.value.Length() > 1) {
        // As read: the owner's terminator, then the identifier's bytes.
        const Utf16String text = TextFrom8Bit(field.value.Data() + 1, field.value.Length() - 1);
        if (!text.IsEmpty())
            m_valueBuffer = Utf16ToWide(text.Data(), text.Length());
    }
}

void MP3Handler::GetGenre()
{
    AnswerItem(u"TCON", u"TCO", u"Genre");
    if (ValueIsNull())
        return;
    // "(17)", "(17)Rock" and a bare "17" (as ID3v2.4 writes it) name ID3v1
    // genre 17; "Rock (live)" is a plain name.
    const wchar_t* text = m_valueBuffer.Data();
    const wchar_t* digits = text;
    if (std::wcsspn(text, L"0123456789") != std::wcslen(text)) {
        const wchar_t* open = std::wcschr(text, L'(');
        if (!open)
            return;
        digits = open + 1;
    }
    const long number = std::wcstol(digits, nullptr, 10);
    if (number == 0 && digits[0] != L'0')
        return;
    m_valueBuffer = GenreName(number < 0 || number > 255 ? -1 : int(number));
}

void MP3Handler::GetTrackText()
{
    AnswerItem(u"TRCK", u"TRK", u"Track");
}

void MP3Handler::SetTrackText(const wchar_t* text)
{
    SetItem(u"TRCK", u"TRK", text, u"Track");
}

int MP3Handler::GetTrackNumber()
{
    GetTrackText();
    return ValueIsNull() ? 0 : int(std::wcstol(m_valueBuffer.Data(), nullptr, 10));
}

int MP3Handler::GetBitrate() { return int(m_bitrate); }
int16_t MP3Handler::GetChannels() { return int16_t(m_channels); }
int MP3Handler::GetSampleRate() { return int(m_sampleRate); }
int64_t MP3Handler::GetDuration() { return int64_t(m_duration); }
int16_t MP3Handler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
const AlbumArt* MP3Handler::GetAlbumArt() { return m_hasEmbeddedArt ? &m_embeddedArt : nullptr; }
bool MP3Handler::HasAlbumArt() { return m_hasEmbeddedArt; }
bool MP3Handler::HasEmbeddedAlbumArt() { return m_hasEmbeddedArt; }

// ---- setters: they change the fields only; Save writes them ----

void MP3Handler::SetItem(const char16_t* id, const char16_t* oldId, const wchar_t* text, const char16_t* v1Name)
{
    SetField(ItemId(id, oldId), text, kValueText, kKindId3v2);
    if (v1Name && m_hasId3v1)
        SetField(v1Name, text, kValueText, kKindId3v1);
}

void MP3Handler::SetAlbumArtist(const wchar_t* text) { SetItem(u"TPE2", u"TP2", text); }
void MP3Handler::SetAlbum(const wchar_t* text) { SetItem(u"TALB", u"TAL", text, u"Album"); }
void MP3Handler::SetTitle(const wchar_t* text) { SetItem(u"TIT2", u"TT2", text, u"Title"); }
void MP3Handler::SetArtist(const wchar_t* text) { SetItem(u"TPE1", u"TP1", text, u"Artist"); }
void MP3Handler::SetComposer(const wchar_t* text) { SetItem(u"TCOM", u"TCM", text); }
void MP3Handler::SetGenre(const wchar_t* text) { SetItem(u"TCON", u"TCO", text, u"Genre"); }
void MP3Handler::SetComment(const wchar_t* text) { SetItem(u"COMM", u"COM", text, u"Comment"); }
void MP3Handler::SetCopyright(const wchar_t* text) { SetItem(u"TCOP", u"TCR", text); }
void MP3Handler::SetPublisher(const wchar_t* text) { SetItem(u"TPUB", u"TPB", text); }

void MP3Handler::SetTrackNumber(int number)
{
    // The total the tag holds after the number ("1/8") stays.
    const WideString old = m_hasId3v2 ? GetFieldText(ItemId(u"TRCK", u"TRK")) : WideString(kNullValue);
    SetTrackText(TrackText(uint32_t(std::max(number, 0)), old.Equals(kNullValue) ? nullptr : old.Data()).Data());
}

void MP3Handler::SetYear(const wchar_t* text)
{
    // ID3v2.4 has no year frame: the year is the recording time, and a year
    // frame left by an older writer would hide the new value. An ID3v2.3 tag
    // may hold a recording time beside its year frame, which other readers
    // show first: it takes the new value too (an empty one removes both).
    const bool recordingTime = m_hasId3v2 && m_majorVersion == 4;
    SetItem(recordingTime ? u"TDRC" : u"TYER", u"TYE", text, u"Year");
    if (recordingTime && FindField(u"TYER") >= 0)
        SetField(u"TYER", L"", kValueText, kKindId3v2);
    else if (m_hasId3v2 && m_majorVersion == 3 && FindField(u"TDRC") >= 0)
        SetField(u"TDRC", text, kValueText, kKindId3v2);
}

void MP3Handler::SetUniqueFileId(const wchar_t* text)
{
    if (m_majorVersion >= 3)
        SetField(u"UFID", text, kValueText, kKindId3v2);
}

uint32_t MP3Handler::GetPictureLimit() const
{
    return kMaxPictureSize;
}

const char16_t* MP3Handler::PictureId() const
{
    return ItemId(u"APIC", u"PIC");
}

// ---- writing ----

bool MP3Handler::Save(const wchar_t* target)
{
    // Without a full read, or with a tag whose frames could not be taken
    // apart, a new tag would lose what the old one held.
    const bool knownTag = !m_hasId3v2 || (m_majorVersion >= 3 && m_majorVersion <= 4) ||
                          (m_majorVersion == 2 && !(m_headerFlags & kTagExtendedHeader));
    if (!m_isRead || !knownTag)
        return false;

    // A save elsewhere, or one that fails, leaves the handler describing its
    // own file, with the changes still pending.
    const std::vector<Id3Frame> frames = m_frames;
    const std::vector<TagField> fields = m_fields;
    const ByteHolder tagBuffer = m_tagBuffer;
    const uint32_t tagSize = m_tagSize;
    const bool hasId3v2 = m_hasId3v2;
    const int majorVersion = m_majorVersion;
    const uint8_t headerFlags = m_headerFlags;
    const bool artChanged = m_artChanged;

    // The audio follows the old tag; when no audio frame was found there, all
    // that follows the tag is kept, the old tag never.
    const uint32_t audioFrom = m_audioStart ? m_audioStart : m_tagEnd;
    if (!OpenInput())
        return false;
    const int64_t audioEnd = InputLength() - (m_hasId3v1 ? 128 : 0);
    // Tags with nothing between them: a new ID3v2 tag alone would not read
    // as an MP3 file, so the ID3v1 tag stays with it; without one the file
    // is not written.
    const bool tagsAlone = audioEnd == int64_t(audioFrom);
    if (tagsAlone && !m_hasId3v1)
        return false;
    // An ID3v1 tag that an APEv2 or Lyrics3 block leans on stays too, with the new values.
    const bool dropId3v1 = m_hasId3v1;
    const bool keepId3v1 = m_hasId3v1 && (m_blockBeforeId3v1 || tagsAlone);
    const bool inPlace = SavesInPlace(target);
    const bool saved = PrepareTagForSave() && WriteTagFile(target, "mp3", [&] {
        if (WriteOutput(m_tagBuffer.Data(), m_tagBuffer.Length()) != m_tagBuffer.Length() || !OpenInput())
            return false;
        int64_t end = -1;
        if (dropId3v1) {
            const int64_t length = InputLength();
            // An ID3v1 tag that starts inside the ID3v2 tag leaves no telling
            // where the audio is: nothing is written rather than a file
            // without it.
            if (length < 128 || length - 128 < int64_t(audioFrom))
                return false;
            end = length - 128;
        }
        if (!CopyInput(audioFrom, end))
            return false;
        const ByteHolder id3v1 = keepId3v1 ? BuildId3v1Tag() : ByteHolder();
        return WriteOutput(id3v1.Data(), id3v1.Length()) == id3v1.Length();
    });

    if (saved && inPlace) {
        m_audioStart = m_tagEnd = m_tagSize + 10;
        m_hasFooter = false;
        m_hasId3v1 = keepId3v1;
        if (keepId3v1)
            m_id3v1Tag = BuildId3v1Tag();
        m_removePicture = false;
    } else {
        m_frames = frames;
        m_fields = fields;
        m_tagBuffer = tagBuffer;
        m_tagSize = tagSize;
        m_hasId3v2 = hasId3v2;
        m_majorVersion = majorVersion;
        m_headerFlags = headerFlags;
        m_artChanged = artChanged;
    }
    return saved;
}

bool MP3Handler::PrepareTagForSave()
{
    StorePictureField();
    if (m_hasId3v1)
        CarryId3v1Values();
    if (!m_hasId3v2) {
        m_hasId3v2 = true;
        m_majorVersion = 3;
        m_headerFlags = 0;
        m_tagSize = 0;
    }
    for (int n = 0, index; n <= FieldCount() && (index = FirstChangedField()) >= 0; ++n) {
        if (m_fields[index].kind == kKindId3v2)
            WriteFieldToFrame(index);
        m_fields[index].changed = false;
    }
    return BuildTag();
}

void MP3Handler::CarryId3v1Values()
{
    // In the order the new frames are to follow each other.
    static const struct
    {
        void (MP3Handler::*get)();
        void (MP3Handler::*set)(const wchar_t*);
    } items[] = {
        {&MP3Handler::GetComment, &MP3Handler::SetComment}, {&MP3Handler::GetAlbum, &MP3Handler::SetAlbum},
        {&MP3Handler::GetTitle, &MP3Handler::SetTitle},     {&MP3Handler::GetArtist, &MP3Handler::SetArtist},
        {&MP3Handler::GetYear, &MP3Handler::SetYear},       {&MP3Handler::GetTrackText, &MP3Handler::SetTrackText},
        {&MP3Handler::GetGenre, &MP3Handler::SetGenre},
    };
    for (const auto& item : items) {
        // What the ID3v2 tag holds stays as it is; the getters answer from
        // ID3v1 only when the flag says there is such a tag.
        m_hasId3v1 = false;
        (this->*item.get)();
        m_hasId3v1 = true;
        if (!ValueIsNull())
            continue;
        (this->*item.get)();
        if (ValueIsNull())
            continue;
        const WideString value = m_valueBuffer;
        (this->*item.set)(value.Data());
    }
}

ByteHolder MP3Handler::BuildId3v1Tag() const
{
    ByteHolder tag(m_id3v1Tag.Data(), m_id3v1Tag.Length());
    uint8_t* bytes = tag.Data();
    // Latin-1, cut to the field and padded with zeros; a v1.1 track byte takes the comment's last two bytes.
    auto put = [&](const char16_t* name, uint32_t offset, uint32_t length) {
        const WideString text = GetFieldText(name);
        std::memset(bytes + offset, 0, length);
        for (uint32_t i = 0; !text.Equals(kNullValue) && i < length && i < text.Length(); ++i)
            bytes[offset + i] = uint8_t(text.At(i) < 256 ? text.At(i) : '?');
    };
    const WideString track = GetFieldText(u"Track");
    const long number = track.Equals(kNullValue) ? 0 : std::wcstol(track.Data(), nullptr, 10);
    put(u"Title", 3, 30);
    put(u"Artist", 33, 30);
    put(u"Album", 63, 30);
    put(u"Year", 93, 4);
    put(u"Comment", 97, number > 0 && number < 256 ? 28 : 30);
    if (number > 0 && number < 256)
        bytes[125] = 0, bytes[126] = uint8_t(number);
    const WideString genre = GetFieldText(u"Genre");
    const int index = genre.Equals(kNullValue) ? -1 : GenreIndex(genre.Data());
    bytes[127] = uint8_t(index < 0 ? 255 : index);
    return tag;
}

void MP3Handler::StorePictureField()
{
    const char16_t* id = PictureId();
    if (m_removePicture) {
        const int frame = FindFrame(id);
        if (frame >= 0)
            RemoveFrame(frame);
        m_artChanged = false;
        return;
    }
    if (!m_artChanged)
        return;

    const NarrowString mime = NarrowText(Utf16ToWide(m_embeddedArt.mimeType.Data(), m_embeddedArt.mimeType.Length()));
    ByteHolder body;
    body.AppendByte(1); // UTF-16 description
    if (m_majorVersion < 3) {
        body.Append(ThreeLetterFormat(mime).Data(), 3);
    } else {
        body.Append(mime.Data(), mime.Length());
        body.AppendByte(0);
    }
    body.AppendByte(3); // front cover
    const Utf16String& description = m_embeddedArt.description;
    const ByteHolder text = BuildId3Utf16Payload(description.Data(), description.Length() * 2);
    body.Append(text.Data() + 1, text.Length() - 1);
    body.AppendU16(0);
    body.Append(m_embeddedArt.data.Data(), m_embeddedArt.data.Length());

    const int index = FindField(id);
    if (index >= 0) {
        m_fields[index].value = std::move(body);
        m_fields[index].valueType = kValueBytes;
        m_fields[index].changed = true;
    } else {
        AddField(id, body.Data(), body.Length(), kValueBytes, kKindId3v2);
        m_fields.back().changed = true;
        m_fields.back().added = true;
    }
    m_artChanged = false;
}

void MP3Handler::WriteFieldToFrame(int fieldIndex)
{
    TagField& field = m_fields[fieldIndex];
    field.changed = false;
    const int index = FindFrame(field.name.Data());
    if (field.value.Length() <= 2) {
        // An emptied item loses its frame.
        if (index >= 0)
            RemoveFrame(index);
        return;
    }

    ByteHolder data;
    if (field.name.Equals(u"UFID")) {
        if (m_majorVersion < 3)
            return;
        const Utf16String units = Utf16FromLE(field.value.Data(), field.value.Length());
        const NarrowString identifier = NarrowText(Utf16ToWide(units.Data(), units.Length()));
        if (identifier.IsEmpty())
            return;
        if (index >= 0) {
            const Id3Frame& old = m_frames[index];
            data.Append(old.data.Data(), BoundedLength(old.data.Data(), old.data.Length()));
        } else {
            data.Append(kUfidOwner, uint32_t(std::strlen(kUfidOwner)));
        }
        data.AppendByte(0);
        data.Append(identifier.Data(), identifier.Length());
    } else if (StartsWith(field.name, u"COM")) {
        // UTF-16, English, an empty description, the text. Every UTF-16
        // string starts with its byte-order mark, the empty one too: strict
        // readers drop the frame otherwise.
        static const uint8_t head[] = {0x01, 'e', 'n', 'g', 0xFF, 0xFE, 0x00, 0x00, 0xFF, 0xFE};
        data.Append(head, sizeof head);
        data.Append(field.value.Data(), field.value.Length());
    } else if (IsPictureId(field.name)) {
        data = field.value;
    } else {
        static const uint8_t head[] = {0x01, 0xFF, 0xFE};
        data.Append(head, sizeof head);
        data.Append(field.value.Data(), field.value.Length());
    }

    if (index < 0) {
        m_frames.emplace_back();
        m_frames.back().id = field.name;
    }
    Id3Frame& frame = m_frames[index < 0 ? m_frames.size() - 1 : size_t(index)];
    // The new data is plain: no compression, encryption or grouping flag applies to it.
    frame.flags = 0;
    frame.size = data.Length();
    frame.data = std::move(data);
}

bool MP3Handler::BuildTag()
{
    const int version = m_majorVersion;
    const uint32_t idLength = version < 3 ? 3 : 4;
    const uint32_t headerLength = version < 3 ? 6 : 10;
    const uint64_t largestFrame = version < 3 ? 0xFFFFFF : version == 4 ? 0x0FFFFFFF : 0xFFFFFFFF;
    uint64_t size = 0;
    for (const Id3Frame& frame : m_frames) {
        if (frame.size > largestFrame)
            return false;
        size += headerLength + uint64_t(frame.size);
    }
    if (size > 0x0FFFFFFF) // the tag's syncsafe size field
        return false;

    ByteHolder tag(uint32_t(size) + 10);
    uint8_t header[10] = {'I', 'D', '3', uint8_t(version), 0, 0};
    WriteBE32(header + 6, SyncsafeEncode(uint32_t(size)));
    tag.Append(header, sizeof header);
    for (const Id3Frame& frame : m_frames) {
        uint8_t head[10] = {};
        for (uint32_t i = 0; i < idLength && i < frame.id.Length(); ++i)
            head[i] = uint8_t(frame.id.At(i));
        if (version < 3) {
            head[3] = uint8_t(frame.size >> 16);
            head[4] = uint8_t(frame.size >> 8);
            head[5] = uint8_t(frame.size);
        } else {
            WriteBE32(head + 4, version == 4 ? SyncsafeEncode(frame.size) : frame.size);
            WriteBE16(head + 8, frame.flags);
        }
        tag.Append(head, headerLength);
        tag.Append(frame.data.Data(), frame.size);
    }
    m_tagBuffer = std::move(tag);
    m_tagSize = uint32_t(size);
    m_headerFlags = 0;
    return true;
}

// ---- MPEG audio ----

uint32_t MP3Handler::FindFirstAudioFrame(uint32_t start)
{
    if (!OpenInput())
        return 0;
    // The bytes of an ID3v1 tag are never audio, whatever they look like.
    const int64_t audioEnd = InputLength() - (m_hasId3v1 ? 128 : 0);
    // Small steps: the first frame mostly follows the tag at once, in bytes
    // the input already holds, and a step past them reads only what is new.
    const uint32_t blockSize = 4096;
    for (int64_t offset = start; offset + 4 <= audioEnd; offset += blockSize - 3) { // a header may straddle two blocks
        uint32_t got = 0;
        const uint8_t* block = InputBytes(offset, uint32_t(std::min<int64_t>(blockSize, audioEnd - offset)), got);
        if (!block)
            return 0;
        for (uint32_t i = 0; i + 4 <= got; ++i)
            if (MpegFrameHeader::IsFrameHeader(ReadBE32(block + i)))
                return uint32_t(offset + i);
    }
    return 0;
}

MP3Handler::Resync MP3Handler::ResyncToFrame(int lastFrameLength, int64_t fileLength)
{
    // Resume 5 bytes after the start of the last frame walked.
    if (!SeekInputBy(1 - int64_t(lastFrameLength)))
        return Resync::kFailed;
    for (int64_t at = TellInput(); at >= 0 && at + 4 <= fileLength; at = TellInput()) {
        uint8_t bytes[4];
        if (ReadInput(4, bytes) != 4)
            return Resync::kFailed;
        const uint32_t h = ReadBE32(bytes);
        MpegFrameInfo info;
        if (MpegFrameHeader::IsFrameHeader(h) && MpegFrameHeader::DecodeFrameHeader(h, info) &&
            info.frameLength > 0) {
            // A candidate counts when the next frame header follows it.
            uint8_t next[4];
            if (SeekInput(at + info.frameLength) && ReadInput(4, next) == 4 &&
                MpegFrameHeader::IsFrameHeader(ReadBE32(next)))
                return SeekInput(at) ? Resync::kFrame : Resync::kFailed;
        } else if (std::memcmp(bytes, "TAG", 3) == 0 || std::memcmp(bytes, "APE", 3) == 0) {
            return Resync::kEndOfAudio;
        }
        if (!SeekInput(at + 1))
            return Resync::kFailed;
    }
    return Resync::kFailed;
}

bool MP3Handler::FitsStreamSummary(uint32_t first, int64_t fileLength, MpegStreamSummary& summary)
{
    uint32_t got = 0;
    const uint8_t* frame = InputBytes(first, 256, got);
    int shortest = 0, longest = 0;
    if (!frame || !MpegFrameHeader::ReadStreamSummary(frame, got, summary) || summary.frames == 0 ||
        !MpegFrameHeader::FrameLengthRange(ReadBE32(frame), shortest, longest))
        return false;
    // The audio ends before an ID3v1 tag and an APEv2 tag in front of it (or at the end).
    int64_t end = fileLength - (m_hasId3v1 ? 128 : 0);
    const uint8_t* ape = end >= 32 ? InputBytes(end - 32, 32, got) : nullptr;
    if (ape && got == 32 && std::memcmp(ape, "APETAGEX", 8) == 0)
        end -= int64_t(ReadLE32(ape + 12)) + ((ReadLE32(ape + 20) & 0x80000000u) ? 32 : 0);
    // The counts of a file cut short, joined or edited since no longer tell.
    const uint64_t frames = uint64_t(summary.frames) + 1;
    return std::llabs(end - first - int64_t(summary.bytes)) <= longest && summary.bytes >= frames * shortest &&
           summary.bytes <= frames * longest;
}

bool MP3Handler::ReadAudioProperties()
{
    const uint32_t first = FindFirstAudioFrame(m_audioStart);
    if (!OpenInput())
        return false;
    auto fail = [this] {
        CloseInput();
        return false;
    };
    const int64_t fileLength = InputLength();
    if (fileLength < 0)
        return fail();
    // A variable stream is walked to its end unless the encoder's summary in
    // its first frame gives its length: then the walk stops once it knows
    // the stream is variable, and the summary counts the rest.
    MpegStreamSummary summary;
    const bool summaryFits = m_readsStreamSummary && FitsStreamSummary(first, fileLength, summary);
    bool fromSummary = false;
    int summarySamples = 0, summaryRate = 0;
    // The walk looks at the headers in memory, 4 bytes at a time; null past the end.
    auto header = [this](int64_t at) {
        uint32_t got = 0;
        const uint8_t* bytes = InputBytes(at, 4, got);
        return got == 4 ? bytes : nullptr;
    };
    int64_t at = first;
    const uint8_t* bytes = header(at);

    int frames = 0, changes = 0, limit = 30, previousKbps = 0, lastLength = 0;
    bool variable = false;
    uint64_t kbpsSum = 0;
    double seconds = 0.0, maxBits = 0.0;
    uint32_t channels = 0, sampleRate = 0;
    // Neighbouring frames mostly share their header: it is decoded once.
    uint32_t decoded = 0;
    bool decodedValid = false;
    MpegFrameInfo info;
    double frameSeconds = 0.0, frameBits = 0.0;
    while (bytes && (frames < limit || variable)) {
        if (at + 4 >= fileLength || std::memcmp(bytes, "TAG", 3) == 0)
            break;
        uint32_t h = ReadBE32(bytes);
        if (!MpegFrameHeader::IsFrameHeader(h)) {
            // The resync goes on from the bytes after this header, as a read of them leaves it.
            if (!SeekInput(at + 4) || ResyncToFrame(lastLength, fileLength) != Resync::kFrame)
                break;
            at = TellInput();
            if (!(bytes = header(at)))
                break;
            h = ReadBE32(bytes);
        }
        if (h != decoded || frames == 0) {
            info = MpegFrameInfo();
            decodedValid = MpegFrameHeader::DecodeFrameHeader(h, info);
            decoded = h;
            if (decodedValid && info.frameLength > 0) {
                frameSeconds = double(info.samplesPerFrame) / info.sampleRate;
                frameBits = double(info.frameLength * 8 / info.samplesPerFrame);
            }
        }
        if (decodedValid && info.frameLength > 0) {
            ++frames;
            if (info.bitrateKbps != previousKbps) {
                ++changes;
                limit += 30;
                variable = variable || changes > 2;
            }
            channels = std::max(channels, uint32_t(info.channels));
            sampleRate = std::max(sampleRate, uint32_t(info.sampleRate));
            kbpsSum += uint32_t(info.bitrateKbps);
            seconds += frameSeconds;
            maxBits = std::max(maxBits, frameBits);
            previousKbps = info.bitrateKbps;
            lastLength = info.frameLength;
            if (frames == 1) { // the frame that holds the summary
                summarySamples = info.samplesPerFrame;
                summaryRate = info.sampleRate;
            }
            if (variable && summaryFits) {
                fromSummary = true;
                break;
            }
        } else {
            lastLength = 5;
        }
        if (at + lastLength >= fileLength)
            break;
        at += lastLength;
        bytes = header(at);
    }
    if (!CloseInput())
        return false;

    uint64_t duration = 0, bitrate = 0;
    if (fromSummary && summaryRate > 0) {
        // As the walk would count: the summary's own frame is one of the stream's.
        const uint64_t count = uint64_t(summary.frames) + 1;
        duration = count * uint64_t(summarySamples) / uint64_t(summaryRate);
        // The average of the frames' bit rates: their bytes over their time.
        bitrate = uint64_t(summary.bytes) * 8 * uint64_t(summaryRate) / (count * uint64_t(summarySamples) * 1000);
        bitrate *= 1000;
    } else if (frames > 0) {
        const uint64_t averageKbps = kbpsSum / uint64_t(frames);
        if (variable) {
            duration = uint64_t(std::floor(seconds));
            bitrate = averageKbps * 1000;
        } else {
            const uint64_t bytes = uint64_t(fileLength) - m_audioStart;
            duration = averageKbps ? bytes * 8 / (averageKbps * 1000) : 0;
            bitrate = uint64_t(MpegFrameHeader::StandardBitrate(int(averageKbps))) * 1000;
        }
    }
    m_duration = uint32_t(duration);
    m_bitrate = uint32_t(bitrate);
    m_channels = channels;
    m_sampleRate = sampleRate;
    m_bitsPerSample = uint32_t(maxBits);
    return true;
}
