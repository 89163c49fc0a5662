/*
 * Base for audio files with tags: it recognises the format from the first bytes, gives derived
 * code a read position over the input, and holds the tag fields and the embedded picture in memory
 * until they are saved. Saving goes through WriteTagFile, which lets a callback write the whole
 * new file with WriteOutput and CopyInput, then renames it over the target. The input stays open
 * through the save, since the callback copies from it, and is released after a save in place. The
 * first write error is kept in m_outputError and decides what is reported.
 */
#include "metadata/MultiMediaFile.h"

#include "metadata/TagTextConverter.h"

#include "core/RegularFile.h"
#include "core/ReplacingFileStream.h"
#include "core/WriteFailure.h"

#include <wx/string.h>

#include <algorithm>
#include <cwchar>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file-system form of a path.
std::string NativePath(const wchar_t* path)
{
    const wxString name(path ? path : L"");
    const wxCharBuffer native = name.fn_str();
    return native.data() ? std::string(native.data()) : std::string();
}

// Returns null on failure. The descriptor belongs to the stream once fdopen succeeds; until then
// it has to be closed by hand.
FILE* OpenReadOnly(const wchar_t* path)
{
    const int fd = OpenRegularFile(wxString(path ? path : L""));
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!file && fd >= 0)
        close(fd);
    return file;
}

// Text given to a setter, as the 8-bit text of the current locale.
NarrowString NarrowInput(const wchar_t* text)
{
    TagTextConverter converter(text);
    const char* narrow = converter.GetNarrow();
    return NarrowString(narrow ? narrow : "NULL_VALUE_INPUT");
}

} // namespace

// An input handed over is used as it is; without one, DetectAudioFormat opens the path. The folder
// keeps its closing separator, so a file name can be appended directly, and stays empty for a bare
// name.
MultiMediaFile::MultiMediaFile(const wchar_t* path, std::unique_ptr<InputFile> input)
    : m_input(std::move(input)), m_path(path ? path : L"")
{
    const wchar_t* text = m_path.Data();
    const wchar_t* slash = std::wcsrchr(text, L'\\');
    if (!slash)
        slash = std::wcsrchr(text, L'/');
    if (slash)
        m_folder = WideString(text, uint32_t(slash - text + 1));
    m_formatCode = DetectAudioFormat();
}

MultiMediaFile::~MultiMediaFile()
{
    // WriteTagFile clears m_output after closing it, so this closes just a stream left open, as
    // when its callback throws.
    if (m_output)
        std::fclose(m_output);
}

int MultiMediaFile::DetectAudioFormat()
{
    if (!OpenInput())
        return kFormatUnknown;
    uint8_t head[16] = {};
    uint32_t got = 0;
    const uint8_t* start = m_input->Bytes(0, sizeof head, got);
    if (start)
        std::memcpy(head, start, got); // bytes missing in a short file count as zero

    int code = kFormatUnknown;
    const uint32_t length = m_path.Length();
    const bool endsIn3 = length > 0 && m_path.At(length - 1) == L'3';
    // The four size bytes of an ID3v2 tag carry seven bits each, so a set top bit means this is no
    // such tag and the later tests go on.
    const bool id3Size = head[6] < 0x80 && head[7] < 0x80 && head[8] < 0x80 && head[9] < 0x80;
    // 37 bytes are the 36 characters of the GUID text and its terminator, so the whole text must
    // match.
    if (std::memcmp(GuidToText(head).Data(), "75B22630-668E-11CF-A6D9-00AA0062CE6C", 37) == 0)
        code = kFormatWma;
    else if (std::memcmp(head, "ID3", 3) == 0 && id3Size)
        code = endsIn3 ? kFormatMp3 : kFormatFlac; // FLAC files may carry a leading ID3v2 tag
    else if (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)
        code = kFormatMp3;
    else if (std::memcmp(head + 4, "ftyp", 4) == 0)
        code = kFormatM4a;
    else if (std::memcmp(head, "OggS", 4) == 0)
        code = kFormatOgg;
    else if (std::memcmp(head, "fLaC", 4) == 0)
        code = kFormatFlac;
    else if (std::memcmp(head, "RIFF", 4) == 0)
        code = kFormatWav;
    else {
        // An ID3v1 tag fills the last 128 bytes and starts with TAG. It is the weakest sign, so it
        // is tried last and counts only when the path ends in 3.
        const uint8_t* tag = m_input->Length() >= 128 ? m_input->Bytes(m_input->Length() - 128, 3, got) : nullptr;
        if (tag && got == 3 && std::memcmp(tag, "TAG", 3) == 0 && endsIn3)
            code = kFormatMp3;
    }
    return code;
}

// Hands the open file to the caller and leaves m_input null, so the next OpenInput opens the path
// again.
std::unique_ptr<InputFile> MultiMediaFile::TakeInput()
{
    m_position = 0;
    m_atEnd = false;
    return std::move(m_input);
}

void MultiMediaFile::ReleaseInput()
{
    m_input.reset();
}

// ---- virtual operations: the base answers as a file without tags ----

bool MultiMediaFile::Read(bool) { return false; }
bool MultiMediaFile::Save(const wchar_t*) { return false; }
// Text getters return nothing: AnswerField leaves its answer in m_valueBuffer. These leave that
// buffer untouched.
void MultiMediaFile::GetAlbumArtist() {}
void MultiMediaFile::SetAlbumArtist(const wchar_t*) {}
void MultiMediaFile::GetAlbum() {}
void MultiMediaFile::SetAlbum(const wchar_t*) {}
void MultiMediaFile::GetTitle() {}
void MultiMediaFile::SetTitle(const wchar_t*) {}
void MultiMediaFile::GetArtist() {}
void MultiMediaFile::SetArtist(const wchar_t*) {}
void MultiMediaFile::GetComposer() {}
void MultiMediaFile::SetComposer(const wchar_t*) {}
void MultiMediaFile::GetGenre() {}
void MultiMediaFile::SetGenre(const wchar_t*) {}
void MultiMediaFile::GetYear() {}
void MultiMediaFile::SetYear(const wchar_t*) {}
int MultiMediaFile::GetTrackNumber() { return 0; }
void MultiMediaFile::SetTrackNumber(int) {}
void MultiMediaFile::GetComment() {}
void MultiMediaFile::SetComment(const wchar_t*) {}
void MultiMediaFile::SetUniqueFileId(const wchar_t*) {}
void MultiMediaFile::GetUniqueFileId() {}
void MultiMediaFile::GetCopyright() {}
void MultiMediaFile::SetCopyright(const wchar_t*) {}
void MultiMediaFile::GetPublisher() {}
void MultiMediaFile::SetPublisher(const wchar_t*) {}
void MultiMediaFile::GetCollectionId() {}
void MultiMediaFile::SetCollectionId(const wchar_t*) {}
void MultiMediaFile::GetAuthor() {}
void MultiMediaFile::SetAuthor(const wchar_t*) {}
bool MultiMediaFile::IsProtected() { return false; }
int MultiMediaFile::GetBitrate() { return 0; }
int16_t MultiMediaFile::GetChannels() { return 0; }
int MultiMediaFile::GetSampleRate() { return 0; }
int64_t MultiMediaFile::GetDuration() { return 0; }
int16_t MultiMediaFile::GetBitsPerSample() { return 0; }
const AlbumArt* MultiMediaFile::GetAlbumArt() { return nullptr; }
bool MultiMediaFile::EmbedSideFileArt() { return false; }
bool MultiMediaFile::HasAlbumArt() { return false; }
bool MultiMediaFile::HasEmbeddedAlbumArt() { return false; }

// ---- files ----

bool MultiMediaFile::OpenInput()
{
    // The file stays open, and what was read of it in memory, for every later step.
    m_position = 0;
    m_atEnd = false;
    if (!m_input)
        m_input = InputFile::Open(m_path.Data());
    return m_input != nullptr;
}

// Closes nothing; it just tells whether an input is open. ReleaseInput is what drops the file.
bool MultiMediaFile::CloseInput()
{
    return m_input != nullptr;
}

// Reads at the current position and moves it by what was got. A short read sets the end mark,
// which a later seek clears; a read that ends exactly at the end of the file does not set it.
uint32_t MultiMediaFile::ReadInput(uint32_t count, void* buffer)
{
    uint32_t got = 0;
    const uint8_t* bytes = m_input ? m_input->Bytes(m_position, count, got) : nullptr;
    // A read of nothing may come with no buffer (the body of an empty block).
    if (bytes && got)
        std::memcpy(buffer, bytes, got);
    m_position += got;
    m_atEnd = got < count;
    return got;
}

// Reads at an absolute offset and leaves the read position and the end mark alone.
const uint8_t* MultiMediaFile::InputBytes(int64_t offset, uint32_t count, uint32_t& got)
{
    got = 0;
    return m_input ? m_input->Bytes(offset, count, got) : nullptr;
}

ByteHolder MultiMediaFile::SharedInputBytes(int64_t offset, uint32_t count)
{
    return m_input ? m_input->SharedBytes(offset, count) : ByteHolder();
}

// Moves the position without checking it against the length, so an offset past the end is accepted
// here; SeekInputBy is the one that refuses it going forward.
bool MultiMediaFile::SeekInput(int64_t offset)
{
    if (!m_input || offset < 0)
        return false;
    m_position = offset;
    m_atEnd = false;
    return true;
}

bool MultiMediaFile::SeekInputBy(int64_t offset)
{
    // A step forward past the end fails and leaves the position at the end, as a read through would.
    if (!m_input || m_position + offset < 0)
        return false;
    // With 150 bytes and position 100, a step of 80 fails and leaves the position at 150 with the
    // end mark set, while a step of 50 lands on 150 and succeeds.
    if (offset > 0 && m_position + offset > m_input->Length()) {
        m_position = std::max(m_position, m_input->Length());
        m_atEnd = true;
        return false;
    }
    return SeekInput(m_position + offset);
}

// The offset is added to the length, so it is negative for a place before the end: -128 reaches
// the last 128 bytes. In a shorter file the sum falls below zero and SeekInput refuses it.
bool MultiMediaFile::SeekInputFromEnd(int64_t offset)
{
    return m_input && SeekInput(m_input->Length() + offset);
}

int64_t MultiMediaFile::TellInput()
{
    return m_input ? m_position : -1;
}

bool MultiMediaFile::InputAtEnd()
{
    return !m_input || m_atEnd;
}

int64_t MultiMediaFile::InputLength()
{
    return m_input ? m_input->Length() : -1;
}

// Copies the bytes from from up to, not including, to into the output; a negative to means the end
// of the file. The read position is not used or moved.
bool MultiMediaFile::CopyInput(int64_t from, int64_t to)
{
    if (!m_input || from < 0 || (to >= 0 && to < from))
        return false;
    // Straight from the file in large blocks: the media data is never kept in memory.
    const uint32_t blockSize = m_copyBlockSize;
    std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize]);
    const int64_t end = to < 0 ? m_input->Length() : to;
    for (int64_t at = from; at < end;) {
        const uint32_t want = uint32_t(std::min<int64_t>(end - at, blockSize));
        const int64_t got = m_input->ReadDirect(at, block.get(), want);
        // With an explicit end the range was promised in full, so a short read is a failure.
        // Without one it ends the copy below.
        if (got < 0 || (got < want && to >= 0))
            return false;
        if (got > 0 && WriteOutput(block.get(), uint32_t(got)) != uint32_t(got))
            return false;
        if (got < want)
            break; // the file shrank: what there is has been copied
        at += got;
    }
    return true;
}

uint32_t MultiMediaFile::WriteOutput(const void* data, uint32_t count)
{
    // Nothing to write may come with no buffer (an empty tag block).
    if (count == 0)
        return 0;
    const uint32_t written = m_output ? uint32_t(std::fwrite(data, 1, count, m_output)) : 0;
    // A stream that was never opened has no errno of its own, so EBADF stands for it.
    if (written != count)
        KeepOutputError(m_output ? errno : EBADF);
    return written;
}

// Keeps the first error, as later ones are often just its consequences. The result is false in
// every case, so a caller can record the error and fail in one statement.
bool MultiMediaFile::KeepOutputError(int error)
{
    if (m_outputError == 0)
        m_outputError = error;
    return false;
}

int MultiMediaFile::RemoveFile(const wchar_t* name)
{
    const std::string native = NativePath(name);
    return native.empty() ? -1 : std::remove(native.c_str());
}

// Replaces an existing target in one step, so other readers see either the old file or the new
// one. Both names must be on the same file system.
int MultiMediaFile::RenameFile(const wchar_t* from, const wchar_t* to)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (source.empty() || target.empty())
        return -1;
    return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : -1;
}

// The length is checked against maxSize before memory is taken for it. bytes is replaced only
// after the full length was read; a file that is too large or cut short leaves it as it was.
bool MultiMediaFile::ReadWholeFile(const wchar_t* name, uint32_t maxSize, ByteHolder& bytes)
{
    FILE* file = OpenReadOnly(name);
    if (!file)
        return false;
    bool ok = fseeko(file, 0, SEEK_END) == 0;
    const off_t length = ok ? ftello(file) : -1;
    ok = ok && length >= 0 && uint64_t(length) <= maxSize && fseeko(file, 0, SEEK_SET) == 0;
    if (ok) {
        ByteHolder read{uint32_t(length)};
        ok = std::fread(read.Data(), 1, size_t(length), file) == size_t(length);
        if (ok) {
            read.SetLength(uint32_t(length));
            bytes = std::move(read);
        }
    }
    // fclose stands first so that the file is closed whether or not the read succeeded.
    return std::fclose(file) == 0 && ok;
}

// ---- the embedded picture ----

namespace {

const char16_t* MimeTypeOf(int imageType)
{
    switch (imageType) {
    case kImageJpeg: return u"image/jpeg";
    case kImageGif: return u"image/gif";
    case kImageBmp: return u"image/bmp";
    default: return nullptr;
    }
}

// The image type named by the path: the first of these found anywhere in it.
int ImageTypeOfPath(const wchar_t* path)
{
    static const struct { const wchar_t* part; int type; } parts[] = {
        {L".jpg", kImageJpeg}, {L".JPG", kImageJpeg}, {L".jpe", kImageJpeg}, {L".JPE", kImageJpeg},
        {L".jpeg", kImageJpeg}, {L".JPEG", kImageJpeg}, {L".gif", kImageGif}, {L".GIF", kImageGif},
        {L".bmp", kImageBmp}, {L".BMP", kImageBmp},
    };
    for (const auto& p : parts)
        if (std::wcsstr(path, p.part))
            return p.type;
    return 0;
}

} // namespace

void MultiMediaFile::StoreEmbeddedArt(const void* data, uint32_t size, int imageType)
{
    m_embeddedArt.data = ByteHolder(data, size);
    if (const char16_t* mime = MimeTypeOf(imageType))
        m_embeddedArt.mimeType = mime;
    m_embeddedArt.description = u"Front Cover";
    m_artChanged = true;
    m_hasEmbeddedArt = true;
}

// A limit of 0 means no picture can be stored, and both picture setters then refuse. Any other
// value is the largest picture in bytes.
uint32_t MultiMediaFile::GetPictureLimit() const
{
    return 0;
}

bool MultiMediaFile::SetAlbumArt(const void* data, uint32_t size, int imageType)
{
    const uint32_t limit = GetPictureLimit();
    // Null data is accepted only together with size 0.
    if (limit == 0 || size > limit || (!data && size))
        return false;
    StoreEmbeddedArt(data, size, imageType);
    m_removePicture = false;
    return true;
}

bool MultiMediaFile::SetAlbumArtFromFile(const wchar_t* imagePath)
{
    const uint32_t limit = GetPictureLimit();
    if (limit == 0)
        return false;
    if (!imagePath) {
        // A null path asks for removal: the flag tells the save to drop the picture, and the other
        // two are cleared so that no earlier replacement is still pending.
        m_removePicture = true;
        m_artChanged = false;
        m_hasEmbeddedArt = false;
        return true;
    }
    // A failed load returns before m_removePicture is cleared, so a removal asked for earlier
    // still stands.
    if (!LoadEmbeddedArtFile(imagePath, limit))
        return false;
    m_removePicture = false;
    return true;
}

bool MultiMediaFile::LoadEmbeddedArtFile(const wchar_t* imagePath, uint32_t maxSize)
{
    ByteHolder bytes;
    if (!imagePath || !ReadWholeFile(imagePath, maxSize, bytes))
        return false;
    StoreEmbeddedArt(bytes.Data(), bytes.Length(), ImageTypeOfPath(imagePath));
    return true;
}

// ---- saving ----

bool MultiMediaFile::SavesInPlace(const wchar_t* target) const
{
    // No target means the file's own path.
    return !target || m_path.Equals(target);
}

// Writes a complete new file beside the destination and renames it into place only when every step
// has succeeded, so a failed save leaves the old file as it was. writeBody writes through
// WriteOutput, and can still read the input because the old file is not touched before the rename.
bool MultiMediaFile::WriteTagFile(const wchar_t* target, const char* extension,
                                  const std::function<bool()>& writeBody)
{
    const WideString destination = SavesInPlace(target) ? m_path : WideString(target);
    const wxString destinationPath(destination.Data());
    const wxString suffix = wxString(".retag.") + extension;
    // A save cut short by a crash leaves its file behind; it is tidied here.
    RemoveStaleReplacements(destinationPath, suffix);

    // The new file gets the mode of the file it replaces (or of the audio file
    // when the target is new).
    struct stat info;
    mode_t mode = 0644;
    // The destination is asked first and the audio file second; 0644 remains when neither can be
    // read. 07777 keeps the permission bits and drops the file type.
    if (stat(NativePath(destination.Data()).c_str(), &info) == 0 || stat(NativePath(m_path.Data()).c_str(), &info) == 0)
        mode = info.st_mode & 07777;

    wxString temporaryPath;
    // Created readable by the owner alone; the final mode is set on the open descriptor before any
    // data is written.
    const int fd = CreateReplacementFile(destinationPath, suffix, 0600, &temporaryPath);
    if (fd < 0)
        return false;
    fchmod(fd, mode);
    m_output = fdopen(fd, "wb");
    if (!m_output) {
        close(fd);
        RemoveFile(temporaryPath.wc_str());
        return false;
    }

    m_outputError = 0;
    bool ok = writeBody();
    // The data must reach the disk before the rename, or a crash could leave the destination's
    // name on an incomplete file. fflush empties the stream's buffer first, since fsync only
    // covers what the system already has.
    if (std::fflush(m_output) != 0 || fsync(fileno(m_output)) != 0)
        ok = KeepOutputError(errno);
    // Closing can still report a write error, so it is checked before the rename too.
    if (std::fclose(m_output) != 0)
        ok = KeepOutputError(errno);
    m_output = nullptr;
    if (ok && RenameFile(temporaryPath.wc_str(), destination.Data()) != 0)
        ok = KeepOutputError(errno);
    if (!ok) {
        NoteWriteFailure(m_outputError, destinationPath);
        RemoveFile(temporaryPath.wc_str());
        return false;
    }
    // The open input still refers to the replaced file. Dropping it makes the next OpenInput read
    // the new one.
    if (SavesInPlace(target))
        ReleaseInput();
    return true;
}

// ---- fields ----

int MultiMediaFile::FindField(const char16_t* name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.Equals(name))
            return int(i);
    return -1;
}

bool MultiMediaFile::AddField(const char16_t* name, const void* value, uint32_t valueLength, uint32_t valueType,
                              uint32_t kind)
{
    return AddField(name, ByteHolder(value, valueLength), valueType, kind);
}

bool MultiMediaFile::AddField(const char16_t* name, ByteHolder value, uint32_t valueType, uint32_t kind)
{
    if (!name || !*name)
        return false;
    TagField field;
    field.name = Utf16String(name);
    field.value = std::move(value);
    field.valueType = valueType;
    field.kind = kind;
    m_fields.push_back(std::move(field));
    return true;
}

// Builds the value in the form valueType asks for, then stores it in the field of that name,
// adding one if needed. Returns the field's index, or -1 for a missing name or an empty text where
// a number or bytes are wanted. The value is built before the fields are touched, so a refusal
// changes nothing.
int MultiMediaFile::SetField(const char16_t* name, const wchar_t* text, uint32_t valueType, uint32_t kind)
{
    if (!name || !*name)
        return -1;
    const bool empty = !text || !*text;
    ByteHolder value;
    if (valueType == kValueText) {
        value = Utf16ToLE(WideToUtf16(text), true);
    } else if (valueType == kValueGuid && empty) {
        value = ByteHolder("00000000-0000-0000-0000-000000000000", 37);
    } else if (empty) {
        return -1;
    } else {
        const NarrowString narrow = NarrowInput(text);
        const char* digits = narrow.Data();
        switch (valueType) {
        case kValueBool:
            // Only the first character counts: 0 is false and everything else is true.
            value.AppendByte(digits[0] == '0' ? 0 : 1);
            break;
        case kValueU32:
            value.AppendU32(uint32_t(std::strtoll(digits, nullptr, 10)));
            break;
        case kValueU64: {
            const double number = std::strtod(digits, nullptr);
            // Converting a double that the signed 64-bit type cannot hold is undefined, so
            // infinities, NaN and numbers from 9.2e18 up become 0, as do those equally far below
            // zero.
            const bool fits = std::isfinite(number) && number > -9.2e18 && number < 9.2e18;
            value.AppendU64(uint64_t(fits ? int64_t(number) : 0));
            break;
        }
        case kValueU16:
            // Keeps the low 16 bits, so 65537 is stored as 1.
            value.AppendU16(uint16_t(std::strtoll(digits, nullptr, 10)));
            break;
        case kValueGuid:
            value = ByteHolder(digits, narrow.Length() + 1);
            value.TerminateAt(36);
            break;
        default: // bytes
            value = ByteHolder(digits, narrow.Length());
            break;
        }
    }

    int index = FindField(name);
    if (index < 0) {
        AddField(name, nullptr, 0, valueType, kind);
        // AddField appends, so the new field is the last one. The added mark tells it from a field
        // that was there before.
        index = FieldCount() - 1;
        m_fields[index].added = true;
    }
    TagField& field = m_fields[index];
    field.value = std::move(value);
    field.valueType = valueType;
    field.kind = kind;
    field.changed = true;
    // A text value was built above as UTF-16, so a mark left from an earlier 8-bit value would
    // make GetFieldText widen it a second time.
    field.eightBit = false;
    return index;
}

// Reads the value as UTF-16 text whatever the field's type is. A missing field and an empty one
// both give kNullValue.
WideString MultiMediaFile::GetFieldText(const char16_t* name) const
{
    const int index = FindField(name);
    if (index < 0)
        return WideString(kNullValue);
    const TagField& field = m_fields[index];
    const ByteHolder widened = field.eightBit ? Utf16LEFrom8Bit(field.value.Data(), field.value.Length()) : ByteHolder();
    // widened is a named local because value may refer to it until the function returns.
    const ByteHolder& value = field.eightBit ? widened : field.value;
    // Two bytes are just a UTF-16 terminator, so the text is empty. The test follows the widening,
    // where two 8-bit characters already take four bytes.
    if (value.Length() <= 2)
        return WideString(kNullValue);
    const Utf16String text = Utf16FromLE(value.Data(), value.Length());
    return Utf16ToWide(text.Data(), text.Length());
}

// A result of -1 means that no field was set since the marks were last clear.
int MultiMediaFile::FirstChangedField() const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].changed)
            return int(i);
    return -1;
}

// The text stays in m_valueBuffer until the next answer overwrites it.
void MultiMediaFile::AnswerField(const char16_t* name)
{
    m_valueBuffer = GetFieldText(name);
}
