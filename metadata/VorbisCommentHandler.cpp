/*
 * Turns a Vorbis comment list into records and fields, and the records back into a list.
 * ParseComments fills m_comments in file order and mirrors readable entries into m_fields; the
 * setters go through the base's SetField and leave the records alone. StoreField or
 * StoreChangedFields therefore has to run before BuildCommentList, which writes from the vendor
 * string and the records. A caller that may need to undo a save takes KeepPendingState before
 * storing and hands the result to RestorePendingState.
 */
#include "metadata/VorbisCommentHandler.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// These names serve both lists: a field takes its name from its record, and StoreField finds the
// record again by the field's name. The year is kept under DATE and the publisher under
// ORGANIZATION; with another name here, entries already in files would not be found.
const char16_t kAlbum[] = u"ALBUM";
const char16_t kTitle[] = u"TITLE";
const char16_t kArtist[] = u"ARTIST";
const char16_t kComposer[] = u"COMPOSER";
const char16_t kGenre[] = u"GENRE";
const char16_t kYear[] = u"DATE";
const char16_t kTrack[] = u"TRACKNUMBER";
const char16_t kComment[] = u"COMMENT";
const char16_t kCopyright[] = u"COPYRIGHT";
const char16_t kPublisher[] = u"ORGANIZATION";
const char16_t kAuthor[] = u"AUTHOR";

// A comment name as the bytes it was read from: names are made one byte per unit.
void AppendName(ByteHolder& out, const Utf16String& name)
{
    for (uint32_t i = 0; i < name.Length(); ++i)
        out.AppendByte(uint8_t(name.At(i)));
}

// Reads length-prefixed fields (big-endian lengths) from a buffer, checking each against what is left.
class BodyReader
{
public:
    BodyReader(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}

    bool U32(uint32_t& value)
    {
        // m_at never exceeds m_size, so the subtraction cannot wrap. A failed read leaves the
        // position where it was.
        if (m_size - m_at < 4)
            return false;
        value = ReadBE32(m_bytes + m_at);
        m_at += 4;
        return true;
    }
    bool Bytes(uint32_t count, const uint8_t*& at)
    {
        // Comparing count with what is left, rather than m_at + count with the size, keeps a huge
        // count from wrapping past the check. A count of 0 succeeds, even at the end of the
        // buffer.
        if (count > m_size - m_at)
            return false;
        at = m_bytes + m_at;
        m_at += count;
        return true;
    }

private:
    const uint8_t* m_bytes;
    uint32_t m_size;
    uint32_t m_at = 0;
};

} // namespace

VorbisCommentHandler::VorbisCommentHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : MultiMediaFile(path, std::move(input))
{
}

// ---- the comment list ----

bool VorbisCommentHandler::ParseComments(const ByteHolder& list, uint32_t from, uint32_t* used)
{
    const uint8_t* bytes = list.Data();
    const uint32_t size = list.Length();
    uint32_t at = from;
    if (at > size)
        return false;
    // Takes a 32-bit length and checks that many bytes are left after it.
    auto length = [&](uint32_t& value) {
        // at never passes size, so size - at cannot wrap. After a true result the caller can take
        // value bytes without another check.
        if (size - at < 4)
            return false;
        value = ReadLE32(bytes + at);
        at += 4;
        return value <= size - at;
    };
    uint32_t vendorLength = 0;
    if (!length(vendorLength))
        return false;
    ByteHolder vendor(bytes + at, vendorLength);
    at += vendorLength;
    if (size - at < 4)
        return false;
    const uint32_t count = ReadLE32(bytes + at);
    at += 4;

    // The entries that lie whole inside the list are taken; one that runs
    // past it ends the list and the list is not whole.
    bool whole = true;
    std::vector<NamedBlock> records;
    // Every entry needs at least its 4-byte length, so a damaged count cannot force a huge
    // allocation: with 40 bytes left, at most 10 records are reserved.
    records.reserve(std::min(count, (size - at) / 4));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryLength = 0;
        if (!length(entryLength)) {
            whole = false;
            break;
        }
        const uint32_t entry = at;
        at += entryLength;
        NamedBlock record;
        uint32_t consumed = 0, valueOffset = 0;
        SplitVorbisComment(bytes + entry, entryLength, record.name, consumed, valueOffset);
        // An entry without a usable name or value is kept whole, to be written back as read.
        if (record.name.Equals(kNullValue16))
            valueOffset = 0;
        // data holds the value alone, while size is the length of the entire entry. For TITLE=Abc
        // with the value at offset 6, data has 3 bytes and size is 9. An entry kept whole has both
        // equal, which is how BuildCommentList tells the two apart.
        record.data = list.Share(entry + valueOffset, entryLength - valueOffset);
        record.size = entryLength;
        records.push_back(std::move(record));
    }

    // The members change only from here on, so a false return for a bad vendor length or a missing
    // count leaves the earlier records and fields in place. The field list is rebuilt from
    // nothing, which drops changes not yet stored.
    m_vendor = std::move(vendor);
    m_comments = std::move(records);
    m_fields.clear();
    for (const NamedBlock& record : m_comments) {
        if (record.name.Equals(kNullValue16) || record.name.Equals(u"COVERART"))
            continue;
        // A picture block's base64, hundreds of kilobytes, is widened only when
        // its field is asked for: the cover itself is decoded from the record.
        if (record.name.Equals(kPictureBlockComment)) {
            // The flag goes on the last field, so it may be set only when AddField has really
            // added one.
            if (record.data.Length() && AddField(record.name.Data(), record.data.Share(0, record.data.Length()),
                                                 kValueText, kKindVorbis))
                m_fields.back().eightBit = true;
            continue;
        }
        // Converted once, into the buffer the field keeps.
        ByteHolder value = Utf16LEFrom8Bit(record.data.Data(), record.data.Length());
        // An entry with an empty value gets no field, but its record stays and is written back.
        if (value.Length() == 0)
            continue;
        AddField(record.name.Data(), std::move(value), kValueText, kKindVorbis);
    }
    if (used)
        *used = at - from;
    return whole;
}

ByteHolder VorbisCommentHandler::BuildCommentList() const
{
    // The 8 bytes are the vendor length and the entry count; each record adds 4 for its own
    // length. Summing in 64 bits keeps the total from wrapping before it is compared with the
    // 32-bit limit.
    uint64_t total = 8 + uint64_t(m_vendor.Length());
    for (const NamedBlock& record : m_comments)
        total += 4 + uint64_t(record.size);
    ByteHolder list(total < UINT32_MAX ? uint32_t(total) : 0);
    list.AppendU32(m_vendor.Length());
    list.Append(m_vendor.Data(), m_vendor.Length());
    list.AppendU32(uint32_t(m_comments.size()));
    for (const NamedBlock& record : m_comments) {
        list.AppendU32(record.size);
        // Equal lengths mark an entry kept whole, with any name still inside its data. Otherwise
        // data is the value only, and the name and '=' are put back in front of it.
        if (record.data.Length() == record.size) {
            list.Append(record.data.Data(), record.data.Length());
        } else {
            AppendName(list, record.name);
            list.AppendByte('=');
            list.Append(record.data.Data(), record.data.Length());
        }
    }
    return list;
}

bool VorbisCommentHandler::ParsePictureBlock(const ByteHolder& block, AlbumArt& art, uint32_t* type)
{
    BodyReader reader(block.Data(), block.Length());
    uint32_t pictureType = 0, mimeLength = 0, descriptionLength = 0, dataLength = 0, number = 0;
    const uint8_t *mime = nullptr, *skipped = nullptr, *data = nullptr;
    // The eight 32-bit numbers alone take 32 bytes, the least a block can have. With a 10-byte
    // MIME type and no description the picture starts at 4 + 4 + 10 + 4 + 16 + 4 = 42. art is not
    // touched until every length has passed.
    if (!reader.U32(pictureType) || !reader.U32(mimeLength) || !reader.Bytes(mimeLength, mime) ||
        !reader.U32(descriptionLength) || !reader.Bytes(descriptionLength, skipped))
        return false;
    for (int i = 0; i < 4; ++i) // width, height, colour depth, colours
        if (!reader.U32(number))
            return false;
    if (!reader.U32(dataLength) || !reader.Bytes(dataLength, data))
        return false;
    art.mimeType = mimeLength ? TextFrom8Bit(mime, mimeLength) : Utf16String(u"image/jpeg");
    art.description = u"Front Cover";
    // The picture stays in the block's memory; either is copied only when changed.
    art.data = block.Share(uint32_t(data - block.Data()), dataLength);
    if (type)
        *type = pictureType;
    return true;
}

int VorbisCommentHandler::FindComment(const char16_t* name) const
{
    // Names are compared unit by unit, so case matters; among records of the same name the first
    // is found.
    for (size_t i = 0; i < m_comments.size(); ++i)
        if (m_comments[i].name.Equals(name))
            return int(i);
    return -1;
}

void VorbisCommentHandler::RemoveComment(const char16_t* name)
{
    const int index = FindComment(name);
    // Erasing moves the later records down, so an index found before this call may no longer fit.
    if (index >= 0)
        m_comments.erase(m_comments.begin() + index);
}

void VorbisCommentHandler::AddComment(const NamedBlock& record)
{
    m_comments.push_back(record);
}

void VorbisCommentHandler::PutComment(const char16_t* name, const ByteHolder& value)
{
    const int index = FindComment(name);
    NamedBlock record;
    record.name = name;
    record.data = value;
    // BuildCommentList writes size as the entry's length, so it must cover name, '=' and value:
    // TITLE with a 3-byte value gives 5 + 1 + 3 = 9.
    record.size = record.name.Length() + 1 + value.Length();
    if (index >= 0)
        m_comments[index] = std::move(record);
    else
        AddComment(record);
}

void VorbisCommentHandler::StoreField(int fieldIndex)
{
    TagField& field = m_fields[fieldIndex];
    // Cleared whether the record is replaced or removed: StoreChangedFields keeps asking for the
    // first changed field and ends only when none is left.
    field.changed = false;
    const Utf16String text = Utf16FromLE(field.value.Data(), field.value.Length());
    const ByteHolder utf8 = text.IsEmpty() ? ByteHolder() : Utf16ToUtf8Bytes(text.Data());
    const Utf16String name = field.name;
    if (utf8.Length() == 0)
        RemoveComment(name.Data());
    else
        PutComment(name.Data(), utf8);
}

bool VorbisCommentHandler::StoreChangedFields()
{
    bool stored = false;
    for (int index; (index = FirstChangedField()) >= 0; stored = true)
        StoreField(index);
    return stored;
}

VorbisCommentHandler::PendingState VorbisCommentHandler::KeepPendingState() const
{
    // Whichever of a holder and its copy changes first takes its own bytes then.
    auto shared = [](const ByteHolder& bytes) { return bytes.Share(0, bytes.Length()); };
    PendingState state;
    state.fields.reserve(m_fields.size());
    // The values follow the order in which TagField declares its members. A member added there
    // must be added here too, or the kept copy silently gets its default.
    for (const TagField& field : m_fields)
        state.fields.push_back(TagField{field.name, shared(field.value), field.valueType, field.changed, field.added,
                                        field.kind, field.eightBit});
    state.comments.reserve(m_comments.size());
    for (const NamedBlock& record : m_comments)
        state.comments.push_back(NamedBlock{record.name, record.size, shared(record.data)});
    // The vendor string is not part of the state, since storing fields does not change it.
    state.artChanged = m_artChanged;
    return state;
}

void VorbisCommentHandler::RestorePendingState(PendingState&& state)
{
    // Fields and records go back together: storing cleared the changed flags while it altered the
    // records, so restoring the records alone would lose the pending edits. The state is moved
    // from and serves for one restore.
    m_fields = std::move(state.fields);
    m_comments = std::move(state.comments);
    m_artChanged = state.artChanged;
}

// ---- getters and setters ----

void VorbisCommentHandler::SetCommentField(const char16_t* name, const wchar_t* text)
{
    SetField(name, text, kValueText, kKindVorbis);
}

// No comment name is assigned to the album artist, so the answer is null, as it is for the file
// and collection ids below.
void VorbisCommentHandler::GetAlbumArtist() { AnswerNull(); }
void VorbisCommentHandler::GetAlbum() { AnswerField(kAlbum); }
void VorbisCommentHandler::SetAlbum(const wchar_t* text) { SetCommentField(kAlbum, text); }
void VorbisCommentHandler::GetTitle() { AnswerField(kTitle); }
void VorbisCommentHandler::SetTitle(const wchar_t* text) { SetCommentField(kTitle, text); }
void VorbisCommentHandler::GetArtist() { AnswerField(kArtist); }
void VorbisCommentHandler::SetArtist(const wchar_t* text) { SetCommentField(kArtist, text); }
void VorbisCommentHandler::GetComposer() { AnswerField(kComposer); }
void VorbisCommentHandler::SetComposer(const wchar_t* text) { SetCommentField(kComposer, text); }
void VorbisCommentHandler::GetGenre() { AnswerField(kGenre); }
void VorbisCommentHandler::SetGenre(const wchar_t* text) { SetCommentField(kGenre, text); }
void VorbisCommentHandler::GetYear() { AnswerField(kYear); }
void VorbisCommentHandler::SetYear(const wchar_t* text) { SetCommentField(kYear, text); }
void VorbisCommentHandler::GetComment() { AnswerField(kComment); }
void VorbisCommentHandler::SetComment(const wchar_t* text) { SetCommentField(kComment, text); }
void VorbisCommentHandler::GetUniqueFileId() { AnswerNull(); }
void VorbisCommentHandler::GetCopyright() { AnswerField(kCopyright); }
void VorbisCommentHandler::SetCopyright(const wchar_t* text) { SetCommentField(kCopyright, text); }
void VorbisCommentHandler::GetPublisher() { AnswerField(kPublisher); }
void VorbisCommentHandler::SetPublisher(const wchar_t* text) { SetCommentField(kPublisher, text); }
void VorbisCommentHandler::GetCollectionId() { AnswerNull(); }
void VorbisCommentHandler::GetAuthor() { AnswerField(kAuthor); }
void VorbisCommentHandler::SetAuthor(const wchar_t* text) { SetCommentField(kAuthor, text); }

int VorbisCommentHandler::GetTrackNumber()
{
    if (FindField(kTrack) < 0)
        return 0;
    const WideString text = GetFieldText(kTrack);
    // The marker for a null value counts as no number, and wcstol gives 0 for text that does not
    // begin with one.
    return text.Equals(kNullValue) ? 0 : int(std::wcstol(text.Data(), nullptr, 10));
}

void VorbisCommentHandler::SetTrackNumber(int number)
{
    // A total kept in the entry after the number ("3/12") stays.
    const WideString old = GetFieldText(kTrack);
    // The marker for a missing entry becomes null here, so that it is not taken for an old track
    // text. The new text is a temporary that lives until SetCommentField returns.
    SetCommentField(kTrack, TrackText(uint32_t(number), old.Equals(kNullValue) ? nullptr : old.Data()).Data());
}

bool VorbisCommentHandler::IsProtected()
{
    // The base's flag is reset as well, so that it agrees with the answer.
    m_isProtected = false;
    return false;
}

int VorbisCommentHandler::GetBitrate() { return int(m_bitrate); }
int16_t VorbisCommentHandler::GetChannels() { return int16_t(m_channels); }
int VorbisCommentHandler::GetSampleRate() { return int(m_sampleRate); }
int64_t VorbisCommentHandler::GetDuration() { return int64_t(m_duration); }
int16_t VorbisCommentHandler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
// The pointer leads to the handler's own member: it must not outlive the handler, and it shows
// later changes to the picture.
const AlbumArt* VorbisCommentHandler::GetAlbumArt() { return m_hasEmbeddedArt ? &m_embeddedArt : nullptr; }
bool VorbisCommentHandler::HasAlbumArt() { return m_hasEmbeddedArt; }
bool VorbisCommentHandler::HasEmbeddedAlbumArt() { return m_hasEmbeddedArt; }
