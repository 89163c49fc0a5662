/*
 * Cuts an ASF file's header into byte blocks, reads tag fields and audio facts from them, and
 * edits tags directly in those blocks. The first element of m_objects is the 30-byte head, each
 * later one a whole top-level object. Parse fills a local header and takes it over only at the
 * end, so a refused header changes nothing. The Write methods find their block by GUID, splice
 * bytes and correct the sizes and counts inside that block; the head's own size and object count
 * are brought up to date when Bytes joins the blocks.
 */
#include "metadata/AsfHeader.h"

#include "metadata/TagCodecs.h"

#include <cstring>
#include <iterator>
#include <utility>

const char kAsfHeaderObject[] = "75B22630-668E-11CF-A6D9-00AA0062CE6C";
const char kAsfContentDescription[] = "75B22633-668E-11CF-A6D9-00AA0062CE6C";
const char kAsfExtendedContentDescription[] = "D2D0A440-E307-11D2-97F0-00A0C95EA850";
const char kAsfStreamProperties[] = "B7DC0791-A9B7-11CF-8EE6-00C00C205365";
const char kAsfAudioMedia[] = "F8699E40-5B4D-11CF-A8FD-00805F5C442B";
const char kAsfFileProperties[] = "8CABDCA1-A947-11CF-8EE4-00C00C205365";
const char kAsfHeaderExtension[] = "5FBF03B5-A92E-11CF-8EE3-00C00C205365";
const char kAsfMetadataLibrary[] = "44231C94-9498-49D1-A141-1D134E457054";

namespace {

using Bytes = std::vector<uint8_t>;

// Sizes of the fixed parts of the objects read.
const uint64_t kObjectHead = 24;     // GUID and size
// 24 + 4 + 2; the sizes below add up likewise: 24 + 5 * 2 = 34, 24 + 2 = 26 and 24 + 16 + 2 + 4 =
// 46.
const uint64_t kHeaderHead = 30;     // plus object count and the two reserved bytes
const uint64_t kContentHead = 34;    // plus five string lengths
const uint64_t kEntriesHead = 26;    // plus the descriptor or record count
const uint64_t kExtensionHead = 46;  // plus reserved GUID, reserved u16 and data size
const uint64_t kFilePropertiesSize = 104;
const uint64_t kStreamHead = 78;
const uint32_t kWaveFormatSize = 16; // WAVEFORMATEX up to its bits per sample

// In the order of the object's five length fields: the index of a name here also gives the
// position of its length, so the order must not change.
const char16_t* const kContentNames[5] = {u"Title", u"Author", u"Copyright", u"Description", u"Rating"};

// Compares as text, 36 characters and the closing zero, so guid must be spelled exactly as
// GuidToText writes it, letter case included. Sixteen bytes must be readable at bytes.
bool HasGuid(const uint8_t* bytes, const char* guid)
{
    return std::memcmp(GuidToText(bytes).Data(), guid, 37) == 0;
}

// The Put functions overwrite bytes that must already exist, low byte first; AppendLE makes the
// vector longer instead.
void Put16(Bytes& bytes, size_t at, uint16_t value)
{
    for (int i = 0; i < 2; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

void Put64(Bytes& bytes, size_t at, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

void AppendLE(Bytes& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void AppendBytes(Bytes& bytes, const uint8_t* data, size_t count)
{
    if (count)
        bytes.insert(bytes.end(), data, data + count);
}

// An object's first 24 bytes: its GUID and its size (set later).
Bytes ObjectHead(const char* guid)
{
    const ByteHolder id = GuidFromText(guid);
    Bytes bytes(id.Data(), id.Data() + id.Length());
    // Holds the place of the size. Whoever completes the object must write its length at offset
    // 16, as Parse refuses an object that states less than 24.
    AppendLE(bytes, 0, 8);
    return bytes;
}

// Replaces length bytes at at: a length of 0 only inserts, an empty with only deletes. The range
// must lie inside bytes, and size and count fields are left to the caller.
void Splice(Bytes& bytes, uint64_t at, uint64_t length, const Bytes& with)
{
    bytes.erase(bytes.begin() + at, bytes.begin() + at + length);
    bytes.insert(bytes.begin() + at, with.begin(), with.end());
}

TagField MakeField(const Utf16String& name, ByteHolder value, uint32_t valueType, uint32_t kind)
{
    TagField field;
    field.name = name;
    field.value = std::move(value);
    field.valueType = valueType;
    field.kind = kind;
    return field;
}

// One descriptor of an Extended Content Description Object or one record of a
// Metadata Library Object, located inside its object.
struct Entry
{
    uint64_t at = 0;    // position in the object
    uint64_t size = 0;  // whole length
    // Points into the object, as value does, so both are valid only until the object's bytes
    // change; at and size can still be used for the splice itself.
    const uint8_t* name = nullptr;
    uint16_t nameLength = 0;
    uint16_t type = 0;
    const uint8_t* value = nullptr;
    uint32_t valueLength = 0;
};

// The entry at at; false when it runs past end.
bool ReadEntry(const uint8_t* object, uint64_t end, uint64_t at, bool library, Entry& entry)
{
    const uint8_t* p = object + at;
    // Unsigned, so at must not lie behind end; the loop in ForEachEntry sees to that.
    uint64_t left = end - at;
    entry.at = at;
    if (library) {
        // language list index, stream number, name length, data type, data length (u32)
        if (left < 12)
            return false;
        entry.nameLength = ReadLE16(p + 4);
        entry.type = ReadLE16(p + 6);
        entry.valueLength = ReadLE32(p + 8);
        left -= 12;
        // Subtracts step by step instead of adding the lengths up: the first test keeps the second
        // subtraction from wrapping below zero.
        if (left < entry.nameLength || left - entry.nameLength < entry.valueLength)
            return false;
        entry.name = p + 12;
        entry.value = entry.name + entry.nameLength;
        entry.size = 12 + uint64_t(entry.nameLength) + entry.valueLength;
        return true;
    }
    // name length, name, value type, value length (u16), value
    if (left < 2)
        return false;
    entry.nameLength = ReadLE16(p);
    left -= 2;
    // The 4 bytes are the value type and the value length that follow the name.
    if (left < entry.nameLength || left - entry.nameLength < 4)
        return false;
    entry.name = p + 2;
    entry.type = ReadLE16(entry.name + entry.nameLength);
    entry.valueLength = ReadLE16(entry.name + entry.nameLength + 2);
    left -= entry.nameLength + 4;
    if (left < entry.valueLength)
        return false;
    entry.value = entry.name + entry.nameLength + 4;
    // A 10-byte name with a 4-byte value takes 2 + 10 + 4 + 4 = 20 bytes.
    entry.size = 2 + uint64_t(entry.nameLength) + 4 + entry.valueLength;
    return true;
}

// Calls visit for every counted entry of a descriptor object; false when an
// entry runs past the object or visit refuses one. The count may claim more
// entries than the object holds: reading ends at its end. after is set to the
// position behind the last entry.
template <typename Visit>
bool ForEachEntry(const uint8_t* object, uint64_t size, bool library, Visit visit, uint64_t* after = nullptr)
{
    if (size < kEntriesHead)
        return false;
    const uint16_t count = ReadLE16(object + kObjectHead);
    uint64_t at = kEntriesHead;
    for (uint32_t i = 0; i < count && at < size; ++i) {
        Entry entry;
        if (!ReadEntry(object, size, at, library, entry) || !visit(entry))
            return false;
        // An entry is at least 6 bytes long, or 12 in a library, so the loop moves on even when
        // name and value are empty.
        at += entry.size;
    }
    // Set only after a complete walk. With no entries it is 26, right behind the count.
    if (after)
        *after = at;
    return true;
}

Utf16String EntryName(const Entry& entry)
{
    return Utf16FromLE(entry.name, entry.nameLength);
}

// The field value of a stored value; false when the value does not hold what
// its type needs (the entry then gives no field).
bool FieldValue(const Entry& entry, uint32_t boolSize, ByteHolder& out)
{
    const uint32_t length = entry.valueLength;
    // An empty value gives no field, whatever its type.
    if (length == 0)
        return false;
    switch (entry.type) {
    case kValueText:
    case kValueBytes:
        out = ByteHolder(entry.value, length);
        return true;
    case kValueBool:
        // A boolean takes 4 bytes in an extended descriptor but 2 in a library record, hence
        // boolSize; any number but zero is read as 1.
        if (length < boolSize)
            return false;
        out = ByteHolder(1);
        out.AppendByte((boolSize == 4 ? ReadLE32(entry.value) : ReadLE16(entry.value)) != 0 ? 1 : 0);
        return true;
    case kValueU32:
    case kValueU64:
    case kValueU16: {
        const uint32_t size = entry.type == kValueU32 ? 4 : entry.type == kValueU64 ? 8 : 2;
        if (length < size)
            return false;
        // Takes the leading bytes that the type needs and ignores any behind them.
        out = ByteHolder(entry.value, size);
        return true;
    }
    case kValueGuid:
        if (length < 16)
            return false;
        // Fields carry a GUID as text; StoredValue turns it back into 16 bytes.
        out = GuidToText(entry.value);
        return true;
    default:
        return false;
    }
}

// The bytes a field's value is stored as; false for a type the object cannot
// hold or a GUID text that is not one.
bool StoredValue(const TagField& field, uint32_t boolSize, bool allowGuid, Bytes& out)
{
    const uint8_t* value = field.value.Data();
    const uint32_t length = field.value.Length();
    switch (field.valueType) {
    case kValueText:
    case kValueBytes:
        AppendBytes(out, value, length);
        return true;
    case kValueBool:
        // Only the first byte of the field's value decides; an empty value is stored as false.
        AppendLE(out, length && value[0] ? 1 : 0, int(boolSize));
        return true;
    case kValueU32:
    case kValueU64:
    case kValueU16: {
        const uint32_t size = field.valueType == kValueU32 ? 4 : field.valueType == kValueU64 ? 8 : 2;
        // Zeroed first, so a short value is filled up at its high end and a long one is cut: the
        // bytes 05 01 stored as 32 bits become 05 01 00 00, still 261.
        out.assign(size, 0);
        if (length)
            std::memcpy(out.data(), value, length < size ? length : size);
        return true;
    }
    case kValueGuid: {
        // One byte more than is ever copied, so the text ends in a zero even when the field's
        // value is longer than 36 bytes.
        char text[37] = {};
        if (length)
            std::memcpy(text, value, length < 36 ? length : 36);
        const ByteHolder guid = GuidFromText(text);
        if (!allowGuid || guid.Length() != 16)
            return false;
        AppendBytes(out, guid.Data(), 16);
        return true;
    }
    default:
        return false;
    }
}

// A descriptor (or, for a library, a record) holding field; false when it does
// not fit the object's length fields.
bool BuildEntry(const TagField& field, bool library, Bytes& out)
{
    const ByteHolder name = Utf16ToLE(field.name, true);
    Bytes value;
    // The name's length field has 16 bits in both forms. Booleans take 2 bytes and GUIDs are
    // allowed only in a library record.
    if (name.Length() > 0xFFFF || !StoredValue(field, library ? 2 : 4, library, value))
        return false;
    if (library) {
        AppendLE(out, 0, 2); // language list index
        AppendLE(out, 0, 2); // stream number
        AppendLE(out, name.Length(), 2);
        AppendLE(out, field.valueType, 2);
        AppendLE(out, value.size(), 4);
        AppendBytes(out, name.Data(), name.Length());
    } else {
        // A descriptor has just 16 bits for the value's length, so 65535 bytes is the limit here;
        // a library record has 32 bits.
        if (value.size() > 0xFFFF)
            return false;
        AppendLE(out, name.Length(), 2);
        AppendBytes(out, name.Data(), name.Length());
        AppendLE(out, field.valueType, 2);
        AppendLE(out, value.size(), 2);
    }
    AppendBytes(out, value.data(), value.size());
    return true;
}

// Puts entry in place of the first entry named name, or appends it when the
// field is new or its entry is gone; with remove, takes that entry out. The
// object's count and size follow. false when the count would overflow.
bool UpdateEntries(Bytes& object, bool library, const TagField& field, bool remove, const Bytes& entry)
{
    bool found = false;
    Entry match;
    uint64_t after = 0;
    // Returns true even after the match, because the walk must reach the last entry to set after.
    // Later entries of the same name are passed over and stay as they are.
    const auto firstMatch = [&](const Entry& e) {
        if (!found && EntryName(e).Equals(field.name)) {
            found = true;
            match = e;
        }
        return true;
    };
    if (!ForEachEntry(object.data(), object.size(), library, firstMatch, &after))
        return false;
    uint16_t count = ReadLE16(object.data() + kObjectHead);
    if (remove) {
        // Nothing to take out counts as success, and the object stays unchanged.
        if (!found)
            return true;
        Splice(object, match.at, match.size, Bytes());
        --count;
    } else if (field.added || !found) {
        if (count == 0xFFFF)
            return false;
        // Goes behind the last counted entry. An added field comes here even when its name exists
        // already, which gives the object a second entry of that name.
        Splice(object, after, 0, entry);
        ++count;
    } else {
        Splice(object, match.at, match.size, entry);
    }
    Put16(object, kObjectHead, count);
    // The size follows the splice: replacing a 20-byte entry by one of 24 bytes turns an object of
    // 100 bytes into one of 104.
    Put64(object, 16, object.size());
    return true;
}

bool ParseContentDescription(const uint8_t* object, uint64_t size, std::vector<TagField>& fields)
{
    if (size < kContentHead)
        return false;
    // The strings lie behind the five lengths without gaps. With lengths 10, 6, 0, 0 and 0 the
    // title starts at 34 and the author at 44, and the three empty ones give no field.
    uint64_t at = kContentHead;
    for (int i = 0; i < 5; ++i) {
        const uint16_t length = ReadLE16(object + kObjectHead + 2 * i);
        if (length > size - at)
            return false;
        if (length)
            fields.push_back(MakeField(kContentNames[i], ByteHolder(object + at, length), kValueText, kKindAsfContent));
        at += length;
    }
    return true;
}

bool ParseEntries(const uint8_t* object, uint64_t size, bool library, std::vector<TagField>& fields)
{
    return ForEachEntry(object, size, library, [&](const Entry& entry) {
        const Utf16String name = EntryName(entry);
        // Refuses the whole object, and with it the header, whereas a value that FieldValue cannot
        // use below only loses that one field.
        if (name.IsEmpty() || (!library && entry.type > kValueU16))
            return false;
        ByteHolder value;
        if (FieldValue(entry, library ? 2 : 4, value))
            fields.push_back(MakeField(name, std::move(value), entry.type, library ? kKindAsfLibrary : kKindAsfExtended));
        return true;
    });
}

// The position and size of the first Metadata Library Object nested in a
// Header Extension Object; false when there is none.
bool FindLibrary(const Bytes& extension, uint64_t& at, uint64_t& size)
{
    // The step is the nested object's own size, which the test for at least 24 keeps from being
    // zero. at and size mean something to the caller only when the answer is true.
    for (at = kExtensionHead; at + kObjectHead <= extension.size(); at += size) {
        size = ReadLE64(extension.data() + at + 16);
        if (size < kObjectHead || size > extension.size() - at)
            return false;
        if (HasGuid(extension.data() + at, kAsfMetadataLibrary))
            return true;
    }
    return false;
}

} // namespace

bool AsfHeader::Parse(const uint8_t* bytes, uint64_t size, std::vector<TagField>& fields)
{
    // The caller must pass exactly the header object: size has to equal the length stored at
    // offset 16, not that of the file. The last two tests are on the reserved bytes, which have
    // fixed values.
    if (!bytes || size < kHeaderHead || size > kMaxSize || !HasGuid(bytes, kAsfHeaderObject) ||
        ReadLE64(bytes + 16) != size || bytes[28] != 1 || bytes[29] != 2)
        return false;
    AsfHeader parsed;
    std::vector<TagField> found;
    // Kept as the file states it; the loop below goes by the objects' sizes and does not consult
    // it.
    parsed.m_objectCount = ReadLE32(bytes + kObjectHead);
    parsed.m_objects.emplace_back(bytes, bytes + kHeaderHead);
    for (uint64_t at = kHeaderHead; at < size;) {
        // The size field at offset 16 may be read only when a whole object head is left.
        if (size - at < kObjectHead)
            return false;
        const uint64_t objectSize = ReadLE64(bytes + at + 16);
        if (objectSize < kObjectHead || objectSize > size - at || !parsed.ParseObject(bytes + at, objectSize, found))
            return false;
        parsed.m_objects.emplace_back(bytes + at, bytes + at + objectSize);
        at += objectSize;
    }
    *this = std::move(parsed);
    // The new fields go behind those the caller's list already holds.
    fields.insert(fields.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

bool AsfHeader::ParseObject(const uint8_t* object, uint64_t size, std::vector<TagField>& fields)
{
    if (HasGuid(object, kAsfContentDescription))
        return ParseContentDescription(object, size, fields);
    if (HasGuid(object, kAsfExtendedContentDescription))
        return ParseEntries(object, size, false, fields);
    if (HasGuid(object, kAsfStreamProperties))
        return ParseStreamProperties(object, size);
    if (HasGuid(object, kAsfHeaderExtension))
        return ParseHeaderExtension(object, size, fields);
    if (HasGuid(object, kAsfFileProperties)) {
        if (size < kFilePropertiesSize)
            return false;
        // The play duration counts the preroll (milliseconds) too.
        const uint64_t play = ReadLE64(object + 64);
        // Turns milliseconds into the 100-nanosecond units of the play duration. A preroll of 3000
        // becomes 30000000, so a play duration of 630000000 leaves 600000000, or 60 seconds.
        const uint64_t preroll = ReadLE64(object + 80) * 10000;
        // A preroll as long as the play duration or longer gives 0 instead of wrapping around.
        m_duration = play > preroll ? play - preroll : 0;
        m_maxBitrate = ReadLE32(object + 100);
    }
    // An object of another kind is accepted unread; Parse keeps its bytes, so Bytes writes it out
    // unchanged.
    return true;
}

bool AsfHeader::ParseHeaderExtension(const uint8_t* object, uint64_t size, std::vector<TagField>& fields)
{
    // The data size at offset 42 must cover the rest of the object exactly, which is why
    // WriteMetadataLibrary sets it again after an edit.
    if (size < kExtensionHead || ReadLE32(object + 42) != size - kExtensionHead)
        return false;
    for (uint64_t at = kExtensionHead; at < size;) {
        if (size - at < kObjectHead)
            return false;
        const uint64_t nestedSize = ReadLE64(object + at + 16);
        if (nestedSize < kObjectHead || nestedSize > size - at)
            return false;
        // Other nested objects have only their sizes checked; they are not passed to ParseObject.
        if (HasGuid(object + at, kAsfMetadataLibrary) && !ParseEntries(object + at, nestedSize, true, fields))
            return false;
        at += nestedSize;
    }
    return true;
}

bool AsfHeader::ParseStreamProperties(const uint8_t* object, uint64_t size)
{
    if (size < kStreamHead)
        return false;
    const uint32_t typeDataLength = ReadLE32(object + 64);
    const uint32_t errorDataLength = ReadLE32(object + 68);
    // Added in 64 bits, as two large 32-bit lengths could wrap to a small sum and pass the test.
    if (uint64_t(typeDataLength) + errorDataLength > size - kStreamHead)
        return false;
    // One stream with this flag marks the whole header as encrypted; a later stream without it
    // does not clear the mark.
    if (ReadLE16(object + 72) & 0x8000)
        m_encrypted = true;
    // The type data starts at 78, so the fields at 2, 4, 8 and 14 of WAVEFORMATEX are found at 80,
    // 82, 86 and 92. With several audio streams the values of the last one remain.
    if (HasGuid(object + kObjectHead, kAsfAudioMedia) && typeDataLength >= kWaveFormatSize) {
        m_channels = ReadLE16(object + 80);
        m_sampleRate = ReadLE32(object + 82);
        m_bitsPerSample = ReadLE16(object + 92);
        m_averageBitrate = ReadLE32(object + 86) * 8u; // average bytes per second
    }
    return true;
}

// Adds up the blocks as they are now, so the result is right after an edit although the head still
// states the old size.
uint64_t AsfHeader::Size() const
{
    uint64_t size = 0;
    for (const Object& object : m_objects)
        size += object.size();
    return size;
}

std::vector<uint8_t> AsfHeader::Bytes() const
{
    Object bytes;
    bytes.reserve(size_t(Size()));
    for (const Object& object : m_objects)
        bytes.insert(bytes.end(), object.begin(), object.end());
    // A header that was never parsed has no blocks and gives an empty result, with no head to
    // correct.
    if (bytes.size() >= kHeaderHead) {
        Put64(bytes, 16, bytes.size());
        Put32(bytes, kObjectHead, m_objectCount);
    }
    return bytes;
}

int AsfHeader::FindObjectRecord(const char* guid) const
{
    // Starts at 1 because block 0 is the header's own head, not an object inside it.
    for (size_t i = 1; i < m_objects.size(); ++i)
        if (HasGuid(m_objects[i].data(), guid))
            return int(i);
    return -1;
}

bool AsfHeader::WriteContentDescription(const TagField& field)
{
    const int index = FindObjectRecord(kAsfContentDescription);
    int which = 0;
    while (which < 5 && !field.name.Equals(kContentNames[which]))
        ++which;
    // A missing object or a name outside the five is no failure: the header stays as it is, and no
    // object is made here, unlike for the extended description.
    if (index < 0 || which == 5)
        return true;
    if (field.value.Length() > 0xFFFF)
        return false;
    Object& object = m_objects[size_t(index)];
    uint64_t at = kContentHead;
    for (int i = 0; i < which; ++i)
        at += ReadLE16(object.data() + kObjectHead + 2 * i);
    const Object value(field.value.Data(), field.value.Data() + field.value.Length());
    // Must come before the length is overwritten, since the old length tells how many bytes to
    // take out. An empty value leaves the string with length 0.
    Splice(object, at, ReadLE16(object.data() + kObjectHead + 2 * which), value);
    Put16(object, kObjectHead + 2 * which, uint16_t(value.size()));
    Put64(object, 16, object.size());
    return true;
}

bool AsfHeader::WriteExtendedContentDescription(const TagField& field, bool remove)
{
    Object entry;
    // The entry is built before anything is touched, so a field that does not fit leaves no empty
    // object behind.
    if (field.name.IsEmpty() || (!remove && !BuildEntry(field, false, entry)))
        return false;
    int index = FindObjectRecord(kAsfExtendedContentDescription);
    if (index < 0) {
        if (remove)
            return true;
        Object object = ObjectHead(kAsfExtendedContentDescription);
        // A count of zero; UpdateEntries then finds no entries and appends the first one at offset
        // 26.
        AppendLE(object, 0, 2);
        Put64(object, 16, object.size());
        m_objects.push_back(std::move(object));
        // Must go with the push_back, because Bytes writes this number into the head.
        ++m_objectCount;
        index = int(m_objects.size()) - 1;
    }
    return UpdateEntries(m_objects[size_t(index)], false, field, remove, entry);
}

bool AsfHeader::WriteMetadataLibrary(const TagField& field, bool remove)
{
    const int index = FindObjectRecord(kAsfHeaderExtension);
    Object entry;
    // Without a Header Extension Object the answer is false, even for a removal; none is made
    // here.
    if (index < 0 || field.name.IsEmpty() || (!remove && !BuildEntry(field, true, entry)))
        return false;
    // Works on a copy, so a failure further down leaves the header's own block untouched.
    Object extension = m_objects[size_t(index)];
    uint64_t at = 0, size = 0;
    if (FindLibrary(extension, at, size)) {
        Object library(extension.begin() + at, extension.begin() + at + size);
        if (!UpdateEntries(library, true, field, remove, entry))
            return false;
        Splice(extension, at, size, library);
    } else {
        if (remove)
            return true;
        Object library = ObjectHead(kAsfMetadataLibrary);
        // The count is 1 at once, as the entry follows directly. The header's object count stays
        // the same, because the library is nested in the extension and is not a top-level object.
        AppendLE(library, 1, 2);
        library.insert(library.end(), entry.begin(), entry.end());
        Put64(library, 16, library.size());
        extension.insert(extension.end(), library.begin(), library.end());
    }
    // The extension's data size field has only 32 bits.
    if (extension.size() - kExtensionHead > 0xFFFFFFFFu)
        return false;
    // Both sizes change with the library: a new one of 66 bytes in an empty extension gives a data
    // size of 66 and an object size of 112.
    Put32(extension, 42, uint32_t(extension.size() - kExtensionHead));
    Put64(extension, 16, extension.size());
    m_objects[size_t(index)] = std::move(extension);
    return true;
}
