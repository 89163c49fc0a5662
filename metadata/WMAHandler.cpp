/*
 * Reads the header of an ASF file into memory, answers the song items from the fields parsed out
 * of it and writes changed fields back. Read fills m_header and m_fields together and then looks
 * for a side picture. The text getters leave their answer in m_valueBuffer, so a caller must take
 * it before asking for the next item. Setters work on fields through SetField, and the file
 * changes only in Save: StorePicture turns the picture into a field, PrepareSave moves changed
 * fields into m_header, and the new header is written in front of the old file's data. Save needs
 * a successful Read before it.
 */
#include "metadata/WMAHandler.h"

#include <wx/filename.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

const char16_t kPicture[] = u"WM/Picture";
const char16_t kTrackNumber[] = u"WM/TrackNumber";
const char16_t kCollectionId[] = u"WM/WMCollectionID";
const char16_t kFrontCover[] = u"Front Cover";
// Every picture is stored with this type, whatever type the file's picture had: ParsePicture does
// not keep the type byte.
const uint8_t kFrontCoverType = 3;
// Side files are read whole; anything larger is not album art.
const uint32_t kMaxSideFileSize = 64u << 20;

bool IsGuid(const uint8_t* bytes, const char* guid)
{
    // 37 is the 36 characters of a GUID text plus its terminating zero. The comparison is by
    // bytes, so guid must use the same letter case and hyphens as GuidToText.
    return std::memcmp(GuidToText(bytes).Data(), guid, 37) == 0;
}

void AppendText(ByteHolder& bytes, const Utf16String& text)
{
    const ByteHolder encoded = Utf16ToLE(text, true);
    bytes.Append(encoded.Data(), encoded.Length());
}

// A "WM/Picture" value: picture type, data length, MIME type and description
// (UTF-16LE, each with its terminator), data. false when a text has no
// terminator or the data runs past the value.
bool ParsePicture(const ByteHolder& value, AlbumArt& art)
{
    const uint8_t* bytes = value.Data();
    const uint32_t length = value.Length();
    // One type byte and four length bytes come before the first text.
    if (length < 5)
        return false;
    const uint32_t dataLength = ReadLE32(bytes + 1);
    uint32_t at = 5;
    Utf16String texts[2];
    // The MIME type comes first, then the description. With "image/png" (18 bytes and a 2-byte
    // terminator) the description starts at 25; if that is empty, its terminator moves the data to
    // 27.
    for (Utf16String& text : texts) {
        uint32_t end = at;
        // Testing end + 1 keeps both bytes of the unit inside the value. The loop ends at a zero
        // unit or when fewer than two bytes are left, and the check after it tells the two apart.
        while (end + 1 < length && ReadLE16(bytes + end) != 0)
            end += 2;
        if (end + 1 >= length)
            return false;
        text = Utf16FromLE(bytes + at, end - at);
        at = end + 2;
    }
    // Both terminators lay inside the value, so at is at most length and the subtraction cannot
    // wrap, whereas at + dataLength could. Bytes left over after the data are ignored.
    if (dataLength > length - at)
        return false;
    art.data = ByteHolder(bytes + at, dataLength);
    art.mimeType = texts[0].IsEmpty() ? Utf16String(u"image/jpeg") : texts[0];
    // An empty description leaves the one that art already has.
    if (!texts[1].IsEmpty())
        art.description = texts[1];
    return true;
}

WideString Concat(std::initializer_list<const wchar_t*> parts)
{
    WideString text(L"");
    for (const wchar_t* part : parts)
        text.Append(part, WideString::CountUnits(part));
    return text;
}

bool IsReadableFile(const WideString& path)
{
    const wxString name(path.Data());
    return wxFileName::FileExists(name) && wxFileName::IsFileReadable(name);
}

} // namespace

WMAHandler::WMAHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : MultiMediaFile(path, std::move(input))
{
}

WMAHandler::~WMAHandler() = default;

// ---- reading ----

bool WMAHandler::ReadHeader(std::vector<uint8_t>& bytes)
{
    // Reads the whole header object into bytes. The first pass takes only the 24 bytes of GUID and
    // size, the second reads everything again from position 0. 30 is the smallest header object:
    // those 24 bytes, a 4-byte object count and two reserved bytes.
    if (!OpenInput())
        return false;
    const int64_t length = InputLength();
    uint8_t head[24];
    bool ok = length >= 30 && ReadInput(sizeof head, head) == sizeof head;
    const uint64_t size = ok ? ReadLE64(head + 16) : 0;
    // The size comes from the file, so it is held against the file length and the cap before any
    // memory is reserved for it.
    ok = ok && size >= 30 && size <= uint64_t(length) && size <= AsfHeader::kMaxSize;
    if (ok) {
        bytes.resize(size_t(size));
        ok = SeekInput(0) && ReadInput(uint32_t(size), bytes.data()) == size;
    }
    // CloseInput stands first so that the file is closed even when reading failed; a failed close
    // fails the read too.
    return CloseInput() && ok;
}

bool WMAHandler::Read(bool)
{
    // Cleared first, so that Save refuses to work after a failed Read. Everything is parsed into
    // locals, and the members are replaced only once nothing can fail any more.
    m_isRead = false;
    std::vector<uint8_t> bytes;
    AsfHeader header;
    std::vector<TagField> fields;
    if (!ReadHeader(bytes) || !header.Parse(bytes.data(), bytes.size(), fields))
        return false;

    AlbumArt picture;
    bool hasPicture = false;
    for (const TagField& field : fields) {
        if (field.name.Equals(kPicture)) {
            // A malformed picture fails the whole Read. Only the first picture attribute is looked
            // at; StorePicture later finds its field by the same name.
            if (!ParsePicture(field.value, picture))
                return false;
            hasPicture = true;
            break;
        }
    }

    m_header = std::move(header);
    m_fields = std::move(fields);
    // The data that Save copies starts right behind the header as it is on disk now, not behind
    // the header as edited in memory.
    m_fileHeaderSize = bytes.size();
    m_isProtected = m_header.IsEncrypted();
    m_embeddedArt = std::move(picture);
    m_hasEmbeddedArt = hasPicture;
    m_artChanged = false;
    m_removePicture = false;
    // Must follow the move into m_fields, since the collection id is looked up there.
    FindSideFileArt();
    m_isRead = true;
    return true;
}

// Derives the collection id and the side picture's path from the current fields, dropping the
// earlier results first. An empty m_collectionId means there is no id, which is what
// GetCollectionId tests for.
void WMAHandler::FindSideFileArt()
{
    m_hasSideFileArt = false;
    m_collectionId = WideString();
    m_sideFileArtPath = kNullValue;
    const int index = FindField(kCollectionId);
    if (index < 0 || m_fields[size_t(index)].value.Length() == 0)
        return;
    const TagField& field = m_fields[size_t(index)];
    if (field.valueType == kValueText) {
        m_collectionId = GetFieldText(kCollectionId);
        // The null marker must not be taken for an id, or it would end up in the file name.
        if (m_collectionId.Equals(kNullValue))
            m_collectionId = WideString();
    } else {
        // An id of any other type is taken as 8-bit text, limited to the value's own length.
        const Utf16String text = TextFrom8Bit(field.value.Data(), BoundedLength(field.value.Data(), field.value.Length()));
        m_collectionId = Utf16ToWide(text.Data(), text.Length());
    }
    // The id becomes part of a file name: it must not lead out of the folder.
    const wchar_t* id = m_collectionId.Data();
    if (m_collectionId.IsEmpty() || std::wcschr(id, L'/') || std::wcschr(id, L'\\'))
        return;
    // The large picture is preferred to the small one. Concat puts no separator in, so m_folder
    // has to end with its own. For the id X the first name tried is "AlbumArt_{X}_Large.jpg".
    for (const wchar_t* size : {L"}_Large.jpg", L"}_Small.jpg"}) {
        const WideString candidate = Concat({m_folder.Data(), L"AlbumArt_{", id, size});
        if (IsReadableFile(candidate)) {
            m_hasSideFileArt = true;
            m_sideFileArtPath = candidate;
            return;
        }
    }
}

// ---- items ----

void WMAHandler::AnswerFirst(std::initializer_list<const char16_t*> names)
{
    // Stops at the first name with a value. When none has one, m_valueBuffer keeps the null answer
    // of the last name.
    for (const char16_t* name : names) {
        AnswerField(name);
        if (!ValueIsNull())
            return;
    }
}

void WMAHandler::GetAlbumArtist() { AnswerField(u"WM/AlbumArtist"); }
void WMAHandler::SetAlbumArtist(const wchar_t* text) { SetField(u"WM/AlbumArtist", text, kValueText, kKindAsfExtended); }
void WMAHandler::GetAlbum() { AnswerField(u"WM/AlbumTitle"); }
void WMAHandler::SetAlbum(const wchar_t* text) { SetField(u"WM/AlbumTitle", text, kValueText, kKindAsfExtended); }
void WMAHandler::GetTitle() { AnswerFirst({u"WM/Title", u"Title"}); }

// Writes both places a title can stand in, so that a reader of either finds the new one. GetTitle
// prefers "WM/Title", and a change to the other alone would not show there.
void WMAHandler::SetTitle(const wchar_t* text)
{
    SetField(u"WM/Title", text, kValueText, kKindAsfExtended);
    SetField(u"Title", text, kValueText, kKindAsfContent);
}

// Most writers keep the artist in the Content Description's "Author".
void WMAHandler::GetArtist() { AnswerFirst({u"WM/Author", u"Author", u"WM/AlbumArtist"}); }

void WMAHandler::SetArtist(const wchar_t* text)
{
    // The album artist follows the artist only where it was the same or empty:
    // an album by various artists keeps its own.
    AnswerField(u"WM/AlbumArtist");
    // Copied out because GetArtist overwrites m_valueBuffer. Both old values must also be read
    // before the first SetField changes them.
    const WideString albumArtist = m_valueBuffer;
    GetArtist();
    // GetArtist falls back to the album artist, so a file that has only an album artist counts as
    // equal and follows as well. With artist "A" and album artist "Various" the album artist
    // stays.
    const bool follows = albumArtist.Equals(kNullValue) || albumArtist.Equals(m_valueBuffer.Data());
    SetField(u"WM/Author", text, kValueText, kKindAsfExtended);
    if (follows)
        SetField(u"WM/AlbumArtist", text, kValueText, kKindAsfExtended);
    SetField(u"Author", text, kValueText, kKindAsfContent);
}

void WMAHandler::GetComposer() { AnswerField(u"WM/Composer"); }
void WMAHandler::SetComposer(const wchar_t* text) { SetField(u"WM/Composer", text, kValueText, kKindAsfExtended); }
void WMAHandler::GetGenre() { AnswerField(u"WM/Genre"); }
void WMAHandler::SetGenre(const wchar_t* text) { SetField(u"WM/Genre", text, kValueText, kKindAsfExtended); }
void WMAHandler::GetYear() { AnswerField(u"WM/Year"); }
void WMAHandler::SetYear(const wchar_t* text) { SetField(u"WM/Year", text, kValueText, kKindAsfExtended); }

int WMAHandler::GetTrackNumber()
{
    const int index = FindField(kTrackNumber);
    if (index < 0)
        return 0;
    const TagField& field = m_fields[size_t(index)];
    if (field.valueType == kValueText) {
        // Parsing stops at the first character that is no digit, so "3/12" gives 3; text that does
        // not start with a number gives 0.
        const long number = std::wcstol(GetFieldText(kTrackNumber).Data(), nullptr, 10);
        // long is wider than int on some platforms, so the number is clamped before the cast.
        return int(std::max<long>(INT_MIN, std::min<long>(INT_MAX, number)));
    }
    if (field.valueType == kValueU32 && field.value.Length() >= 4)
        return int(ReadLE32(field.value.Data()));
    return 0;
}

void WMAHandler::SetTrackNumber(int number)
{
    // Negative numbers are stored as 0, the same number GetTrackNumber gives for a missing field.
    const uint32_t value = uint32_t(std::max(number, 0));
    // A number kept as text with its total ("3/12") stays text, the total with it.
    const int index = FindField(kTrackNumber);
    if (index >= 0 && m_fields[size_t(index)].valueType == kValueText) {
        const WideString old = GetFieldText(kTrackNumber);
        if (!old.Equals(kNullValue) && std::wcschr(old.Data(), L'/')) {
            SetField(kTrackNumber, TrackText(value, old.Data()).Data(), kValueText, kKindAsfExtended);
            return;
        }
    }
    // The number is handed over as decimal text, with the type asking for a 32-bit value.
    SetField(kTrackNumber, DecimalText(value).Data(), kValueU32, kKindAsfExtended);
}

void WMAHandler::GetComment() { AnswerFirst({u"WM/Description", u"Description"}); }

void WMAHandler::SetComment(const wchar_t* text)
{
    SetField(u"WM/Description", text, kValueText, kKindAsfExtended);
    SetField(u"Description", text, kValueText, kKindAsfContent);
}

void WMAHandler::SetUniqueFileId(const wchar_t* text)
{
    SetField(u"WM/UniqueFileIdentifier", text, kValueText, kKindAsfExtended);
}

void WMAHandler::GetUniqueFileId() { AnswerField(u"WM/UniqueFileIdentifier"); }
void WMAHandler::GetCopyright() { AnswerFirst({u"WM/Copyright", u"Copyright"}); }

void WMAHandler::SetCopyright(const wchar_t* text)
{
    SetField(u"WM/Copyright", text, kValueText, kKindAsfExtended);
    SetField(u"Copyright", text, kValueText, kKindAsfContent);
}

void WMAHandler::GetPublisher() { AnswerField(u"WM/ContentDistributor"); }

void WMAHandler::SetPublisher(const wchar_t* text)
{
    SetField(u"WM/ContentDistributor", text, kValueText, kKindAsfExtended);
}

void WMAHandler::GetCollectionId()
{
    // Answers from the id that FindSideFileArt worked out, not from the field itself.
    if (m_collectionId.IsEmpty())
        AnswerNull();
    else
        m_valueBuffer = m_collectionId;
}

void WMAHandler::SetCollectionId(const wchar_t* text)
{
    SetField(kCollectionId, text, kValueGuid, kKindAsfLibrary);
    // Refreshes m_collectionId as well as the side picture; without it GetCollectionId would go on
    // giving the old id.
    FindSideFileArt();
}

void WMAHandler::GetAuthor() { AnswerField(u"Author"); }
void WMAHandler::SetAuthor(const wchar_t* text) { SetField(u"Author", text, kValueText, kKindAsfContent); }

// ---- audio properties ----

bool WMAHandler::IsProtected() { return m_isProtected; }

int WMAHandler::GetBitrate()
{
    // An explicit bitrate attribute wins, then the header's average, and the maximum comes last.
    const int index = FindField(u"WM/Bitrate");
    if (index >= 0 && m_fields[size_t(index)].value.Length() >= 4)
        return int(ReadLE32(m_fields[size_t(index)].value.Data()));
    // The file's maximum counts every stream and the packet overhead.
    return int(m_header.GetAverageBitrate() ? m_header.GetAverageBitrate() : m_header.GetMaxBitrate());
}

int16_t WMAHandler::GetChannels() { return int16_t(m_header.GetChannels()); }
int WMAHandler::GetSampleRate() { return int(m_header.GetSampleRate()); }
// ASF counts time in units of 100 nanoseconds, ten million to the second. The fraction is cut off:
// 25000000 gives 2.
int64_t WMAHandler::GetDuration() { return int64_t(m_header.GetDuration() / 10000000u); }
int16_t WMAHandler::GetBitsPerSample() { return int16_t(m_header.GetBitsPerSample()); }

bool WMAHandler::IsEncryptedOnDisk()
{
    // FindObjectOffset closes the input again, so it has to be opened anew here. A file that
    // cannot be read answers false, just like one that is not encrypted.
    const uint64_t at = FindObjectOffset(kAsfStreamProperties);
    if (!at || !OpenInput())
        return false;
    uint8_t flagsHigh = 0;
    // The flags word lies 72 bytes into the object: GUID 16, size 8, two type GUIDs 32, time
    // offset 8 and two lengths 8. It is little-endian, so byte 73 is its high half, and 0x80 there
    // is bit 15, the encrypted flag.
    const bool read = SeekInput(int64_t(at + 73)) && ReadInput(1, &flagsHigh) == 1;
    return CloseInput() && read && (flagsHigh & 0x80);
}

uint64_t WMAHandler::FindObjectOffset(const char* guid)
{
    if (!OpenInput())
        return 0;
    uint8_t head[24];
    uint64_t found = 0;
    if (ReadInput(sizeof head, head) == sizeof head) {
        const uint64_t headerSize = ReadLE64(head + 16);
        // Objects start behind the 30 bytes of the header object's own fields, so a found position
        // is never 0 and 0 can mean absent. Checking headerSize first keeps headerSize - 24 from
        // wrapping.
        for (uint64_t at = 30; headerSize >= 24 && at <= headerSize - 24;) {
            if (!SeekInput(int64_t(at)) || ReadInput(sizeof head, head) != sizeof head)
                break;
            if (IsGuid(head, guid)) {
                found = at;
                break;
            }
            const uint64_t size = ReadLE64(head + 16);
            // An object smaller than its own 24-byte head would stall the walk, and one reaching
            // past the header would lead out of it; either ends the search as not found. An object
            // of 104 bytes at 30 leads on to 134.
            if (size < 24 || size > headerSize - at)
                break;
            at += size;
        }
    }
    return CloseInput() ? found : 0;
}

// ---- pictures ----

const AlbumArt* WMAHandler::GetAlbumArt()
{
    // The result points into this object. Each call that reads the side file refills the same
    // m_sideFileArt, so an earlier pointer then shows the new content.
    if (m_hasEmbeddedArt)
        return &m_embeddedArt;
    if (!m_hasSideFileArt)
        return nullptr;
    ByteHolder bytes;
    if (!ReadWholeFile(m_sideFileArtPath.Data(), kMaxSideFileSize, bytes))
        return nullptr;
    m_sideFileArt.data = std::move(bytes);
    m_sideFileArt.mimeType = u"image/jpeg";
    m_sideFileArt.description = kFrontCover;
    return &m_sideFileArt;
}

uint32_t WMAHandler::GetPictureLimit() const
{
    // An extended attribute holds at most 65535 bytes, which leaves 135 for the type, the length
    // and both texts. "image/jpeg" and "Front Cover" take 5 + 22 + 24 = 51 of them.
    return kMaxPictureSize;
}

bool WMAHandler::EmbedSideFileArt()
{
    if (m_hasEmbeddedArt || !m_hasSideFileArt)
        return false;
    return SetAlbumArtFromFile(m_sideFileArtPath.Data());
}

// Goes by what Read found. GetAlbumArt can still give null when the side file can no longer be
// read.
bool WMAHandler::HasAlbumArt() { return m_hasSideFileArt || m_hasEmbeddedArt; }
bool WMAHandler::HasEmbeddedAlbumArt() { return m_hasEmbeddedArt; }

// ---- saving ----

void WMAHandler::StorePicture()
{
    const int index = FindField(kPicture);
    if (m_removePicture) {
        // Marking the field is enough: PrepareSave sees m_removePicture and takes the field out.
        if (index >= 0)
            m_fields[size_t(index)].changed = true;
        m_artChanged = false;
        return;
    }
    if (!m_artChanged)
        return;
    ByteHolder value;
    // The order must match what ParsePicture reads: type, data length, MIME type, description,
    // data.
    value.AppendByte(kFrontCoverType);
    value.AppendU32(m_embeddedArt.ByteSize());
    AppendText(value, m_embeddedArt.mimeType);
    AppendText(value, m_embeddedArt.description);
    value.Append(m_embeddedArt.data.Data(), m_embeddedArt.ByteSize());
    if (index >= 0) {
        m_fields[size_t(index)].value = std::move(value);
        m_fields[size_t(index)].changed = true;
    } else {
        AddField(kPicture, value.Data(), value.Length(), kValueBytes, kKindAsfExtended);
        m_fields.back().changed = true;
        // Marks a field the file does not hold yet. Both flags go to the last field, which relies
        // on AddField appending at the end.
        m_fields.back().added = true;
    }
    m_artChanged = false;
}

bool WMAHandler::PrepareSave()
{
    StorePicture();
    // The search starts afresh each round because erasing shifts the indexes. Every round must
    // clear the flag, erase the field or return, or the loop would not end.
    for (int index; (index = FirstChangedField()) >= 0;) {
        TagField& field = m_fields[size_t(index)];
        // A picture that never reached the file needs no removal.
        const bool remove = m_removePicture && field.name.Equals(kPicture);
        // An empty text the file never held adds no attribute: it reads as absent all the same.
        if (field.added && field.kind != kKindAsfContent && field.valueType == kValueText && field.value.Length() <= 2) {
            // An empty UTF-16 text is at most its 2-byte terminator. Clearing the flag is needed
            // here too, or the same field would come up again.
            field.changed = false;
            continue;
        }
        // The field's kind picks the part of the header it goes to. A removal of a field that was
        // only added in memory skips the header and just drops the field from the list.
        bool ok = true;
        if (field.kind == kKindAsfContent)
            ok = m_header.WriteContentDescription(field);
        else if (field.kind == kKindAsfExtended)
            ok = (remove && field.added) || m_header.WriteExtendedContentDescription(field, remove);
        else if (field.kind == kKindAsfLibrary)
            ok = (remove && field.added) || m_header.WriteMetadataLibrary(field, remove);
        // The failing field and those after it stay marked as changed, while earlier ones are
        // already in m_header.
        if (!ok)
            return false;
        if (remove) {
            // The field reference is invalid after this, so its flags are touched only in the
            // other branch.
            m_fields.erase(m_fields.begin() + index);
        } else {
            field.changed = false;
            // The header now holds the field, so a later removal has to go through the header.
            field.added = false;
        }
    }
    return true;
}

bool WMAHandler::Save(const wchar_t* target)
{
    if (!m_isRead || !PrepareSave())
        return false;
    const std::vector<uint8_t> header = m_header.Bytes();
    const bool inPlace = SavesInPlace(target);
    const bool saved = WriteTagFile(target, "wma", [&] {
        // The new header goes first, then the input from the end of its old header onwards. The
        // two sizes may differ, since the data is copied and not left in place.
        return WriteOutput(header.data(), uint32_t(header.size())) == header.size() && OpenInput() &&
               CopyInput(int64_t(m_fileHeaderSize), -1);
    });
    // After saving in place the data begins behind the new header. If it grew from 5000 to 5200
    // bytes, the next Save must copy from 5200. Saving to another file leaves the source and its
    // size as they were.
    if (saved && inPlace)
        m_fileHeaderSize = header.size();
    return saved;
}
