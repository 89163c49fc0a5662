#include "metadata/M4AHandler.h"

#include "metadata/GenreTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

const char16_t kTitle[] = u"\u00A9nam";
const char16_t kOldTitle[] = u"titl";
const char16_t kAlbum[] = u"\u00A9alb";
const char16_t kArtist[] = u"\u00A9ART";
const char16_t kAlbumArtist[] = u"aART";
const char16_t kComposer[] = u"\u00A9wrt";
const char16_t kOldComposer[] = u"\u00A9com";
const char16_t kGenre[] = u"\u00A9gen";
const char16_t kGenreCode[] = u"gnre";
const char16_t kYear[] = u"\u00A9day";
const char16_t kTrack[] = u"\u00A9trk";
const char16_t kTrackPair[] = u"trkn";
const char16_t kComment[] = u"\u00A9cmt";
const char16_t kCopyright[] = u"cprt";
const char16_t kAuthor[] = u"auth";
const char16_t kCover[] = u"covr";

// Data types of an item's data atom.
const uint32_t kDataUtf8 = 1;
const uint32_t kDataJpeg = 13;

// One atom inside a buffer whose size has been checked against its parent.
struct Atom
{
    const uint8_t* at = nullptr;
    uint32_t size = 0;

    explicit operator bool() const { return at != nullptr; }
    bool Is(const char* type) const { return std::memcmp(at + 4, type, 4) == 0; }
};

// The children of an atom, from offset first within it. False when a child is
// smaller than its header or runs past the atom's end; a tail of fewer than 8
// zero bytes ends the list (QuickTime's list terminator).
bool Children(const uint8_t* at, uint32_t size, uint32_t first, std::vector<Atom>& children)
{
    children.clear();
    if (first > size)
        return false;
    for (uint32_t offset = first; offset < size;) {
        const uint32_t left = size - offset;
        if (left < 8)
            return std::all_of(at + offset, at + size, [](uint8_t b) { return b == 0; });
        const uint32_t childSize = ReadBE32(at + offset);
        if (childSize < 8 || childSize > left)
            return false;
        children.push_back({at + offset, childSize});
        offset += childSize;
    }
    return true;
}

bool Children(const Atom& atom, uint32_t first, std::vector<Atom>& children)
{
    return Children(atom.at, atom.size, first, children);
}

// The first child of the given type; none when there is none or the atom is malformed.
Atom FindChild(const Atom& atom, uint32_t first, const char* type)
{
    std::vector<Atom> children;
    if (Children(atom, first, children))
        for (const Atom& child : children)
            if (child.Is(type))
                return child;
    return Atom();
}

// Follows a path of container types down from atom (children from offset 8).
Atom Descend(Atom atom, std::initializer_list<const char*> path)
{
    for (const char* type : path) {
        if (!atom)
            break;
        atom = FindChild(atom, 8, type);
    }
    return atom;
}

// The containers that are read or edited, and where their children start.
const struct
{
    const char* type;
    uint32_t first;
} kContainers[] = {
    {"trak", 8}, {"mdia", 8}, {"minf", 8}, {"stbl", 8}, {"stsd", 16}, {"udta", 8}, {"meta", 12}, {"ilst", 8},
};

// Checks every atom of the containers, so that later walks can rely on the sizes.
bool CheckTree(const Atom& atom, uint32_t first, int depth)
{
    std::vector<Atom> children;
    if (depth > 16 || !Children(atom, first, children))
        return false;
    for (const Atom& child : children)
        for (const auto& container : kContainers)
            // A meta without version and flags (QuickTime's) holds no tags this handler reads or writes.
            if (child.Is(container.type) && !CheckTree(child, container.first, depth + 1) && !child.Is("meta"))
                return false;
    return true;
}

// An atom cut short by the end of the file after its first available bytes
// is made to end with its last whole child: a container cut inside a child
// keeps that child's whole children in turn, anything else cut goes. Writes
// and answers the atom's new size.
uint32_t TrimCutAtom(uint8_t* at, uint32_t available, uint32_t first, int depth)
{
    uint32_t end = std::min(first, available);
    while (available - end >= 8) {
        uint8_t* child = at + end;
        const uint32_t childSize = ReadBE32(child);
        if (childSize < 8)
            break;
        if (childSize <= available - end) {
            end += childSize;
            continue;
        }
        for (const auto& container : kContainers)
            if (depth < 16 && std::memcmp(child + 4, container.type, 4) == 0 && available - end >= container.first)
                end += TrimCutAtom(child, available - end, container.first, depth + 1);
        break;
    }
    WriteBE32(at, end);
    return end;
}

// The sample entries of a track (stsd children).
std::vector<Atom> SampleEntries(const Atom& trak)
{
    std::vector<Atom> entries;
    const Atom stsd = Descend(trak, {"mdia", "minf", "stbl", "stsd"});
    if (stsd)
        Children(stsd, 16, entries);
    return entries;
}

// Version 0 and 1 headers (mvhd, mdhd): time scale and duration.
bool ReadTimes(const uint8_t* atom, uint32_t size, uint32_t& timeScale, uint64_t& duration)
{
    if (size >= 28 && atom[8] == 0) {
        timeScale = ReadBE32(atom + 20);
        duration = ReadBE32(atom + 24);
        return true;
    }
    if (size >= 40 && atom[8] == 1) {
        timeScale = ReadBE32(atom + 28);
        duration = ReadBE64(atom + 32);
        return true;
    }
    return false;
}

// Whole units of a measured value; corrupt headers may give anything.
uint32_t WholeU32(double value)
{
    return value > 0.0 ? uint32_t(std::min(std::floor(value), double(UINT32_MAX))) : 0;
}

// The highest bit rate a stream can have: 32-bit samples, uncompressed, for
// its channels and rate (lossless codecs stay well below); without them, that
// of 8 channels at 384 kHz.
uint64_t BitrateCeiling(uint32_t channels, uint32_t sampleRate)
{
    if (channels == 0 || sampleRate == 0)
        channels = 8, sampleRate = 384000;
    return uint64_t(channels) * sampleRate * 32;
}

// The item type of a field name: the low bytes of its four characters.
bool ItemType(const Utf16String& name, uint8_t type[4])
{
    if (name.Length() != 4)
        return false;
    for (uint32_t i = 0; i < 4; ++i) {
        if (name.At(i) > 0xFF)
            return false;
        type[i] = uint8_t(name.At(i));
    }
    return true;
}

// An atom of the given type holding body.
ByteHolder MakeAtom(const char* type, const ByteHolder& body)
{
    ByteHolder atom(body.Length() + 8);
    uint8_t header[8];
    WriteBE32(header, body.Length() + 8);
    std::memcpy(header + 4, type, 4);
    atom.Append(header, 8);
    atom.Append(body.Data(), body.Length());
    return atom;
}

// meta with its iTunes handler and an empty item list.
ByteHolder MakeMetaAtom()
{
    static const uint8_t handler[] = {0, 0, 0, 33, 'h', 'd', 'l', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 'm', 'd', 'i', 'r',
                                      'a', 'p', 'p', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ByteHolder body(4 + sizeof handler + 8);
    body.AppendU32(0); // version and flags
    body.Append(handler, sizeof handler);
    const ByteHolder ilst = MakeAtom("ilst", ByteHolder());
    body.Append(ilst.Data(), ilst.Length());
    return MakeAtom("meta", body);
}

// The offset just after the last child (before a terminator tail).
uint32_t EndOfChildren(const Atom& atom, uint32_t first)
{
    std::vector<Atom> children;
    Children(atom, first, children);
    return children.empty() ? first : uint32_t(children.back().at + children.back().size - atom.at);
}

} // namespace

M4AHandler::M4AHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : MultiMediaFile(path, std::move(input))
{
}

// ---- reading ----

bool M4AHandler::Read(bool)
{
    m_isRead = LoadMovieAtom() && ParseMovieAtom();
    return m_isRead;
}

bool M4AHandler::LoadMovieAtom()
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

    // Every top-level atom up to the first moov must lie inside the file; what
    // follows the moov is copied as it is and never read.
    bool found = false;
    int64_t moovOffset = 0;
    uint64_t moovSize = 0;
    for (int64_t offset = 0; offset < fileLength && !found;) {
        uint8_t head[16];
        if (fileLength - offset < 8 || !SeekInput(offset) || ReadInput(8, head) != 8)
            return fail();
        uint64_t size = ReadBE32(head);
        uint32_t header = 8;
        if (size == 1) {
            if (ReadInput(8, head + 8) != 8)
                return fail();
            size = ReadBE64(head + 8);
            header = 16;
        } else if (size == 0) {
            size = uint64_t(fileLength - offset); // runs to the end of the file
        }
        const bool moov = std::memcmp(head + 4, "moov", 4) == 0;
        // A moov cut short by the end of the file still holds what lies in it
        // whole; no other atom may pass the end.
        if (size < header || (size > uint64_t(fileLength - offset) && !moov))
            return fail();
        if (moov) {
            // The moov needs a size of its own; only the media data may run to the end of the file.
            if (header != 8 || ReadBE32(head) == 0 || size > UINT32_MAX)
                return fail();
            found = true;
            moovOffset = offset;
            moovSize = size;
        }
        offset += int64_t(size);
    }
    if (!found)
        return fail();

    // Read once into the buffer the tags and the picture are then taken from.
    const uint32_t available = uint32_t(std::min<uint64_t>(moovSize, uint64_t(fileLength - moovOffset)));
    uint32_t got = 0;
    const uint8_t* bytes = InputBytes(moovOffset, available, got);
    if (!bytes || got != available)
        return fail();
    ByteHolder moov(bytes, available);
    m_moovCut = available < moovSize;
    if (m_moovCut)
        moovSize = TrimCutAtom(moov.Data(), available, 8, 0);
    m_moov = std::move(moov);
    m_moovFound = true;
    m_moovOffset = moovOffset;
    m_moovSize = uint32_t(moovSize);
    m_moovEnd = moovOffset + int64_t(moovSize);
    return CloseInput();
}

bool M4AHandler::ParseMovieAtom()
{
    // Read only: the children and the picture share these bytes.
    const Atom moov{std::as_const(m_moov).Data(), m_moovSize};
    std::vector<Atom> children;
    if (!CheckTree(moov, 8, 0) || !Children(moov, 8, children))
        return false;
    m_isProtected = HasProtectedEntry();
    m_moovChildren.clear();
    for (const Atom& child : children) {
        if (child.Is("mvhd"))
            ReadMovieHeader(child.at, child.size);
        else if (child.Is("prfl"))
            ReadProfile(child.at, child.size);
        else if (child.Is("udta"))
            ParseUserData(child.at, child.size);
        else if (child.Is("trak") && !ReadTrackProperties(child.at, child.size))
            return false;
        NamedBlock block;
        for (int i = 4; i < 8; ++i) {
            const char16_t unit = child.at[i];
            block.name.Append(&unit, 1);
        }
        block.size = child.size;
        // The children keep the moov's memory until a save changes them.
        block.data = m_moov.Share(uint32_t(child.at - moov.at), child.size);
        m_moovChildren.push_back(std::move(block));
    }
    // A damaged size table can claim anything: a rate above what the sample
    // entry's channels and rate allow even uncompressed is no rate.
    if (m_bitrate > BitrateCeiling(m_channels, m_sampleRate))
        m_bitrate = 0;
    return true;
}

void M4AHandler::ReadMovieHeader(const uint8_t* atom, uint32_t size)
{
    uint32_t timeScale = 0;
    uint64_t duration = 0;
    if (!ReadTimes(atom, size, timeScale, duration))
        return;
    m_exactDuration = timeScale ? double(duration) / double(timeScale) : 0.0;
    m_duration = WholeU32(m_exactDuration);
}

bool M4AHandler::ReadTrackProperties(const uint8_t* at, uint32_t size)
{
    const Atom trak{at, size};
    // Every audio sample entry (mp4a, alac, ac-3, fLaC, Opus...) has the same
    // layout; AAC and protected entries are known by type, others by a sound track.
    const Atom hdlr = Descend(trak, {"mdia", "hdlr"});
    const bool soundTrack = hdlr && hdlr.size >= 20 && std::memcmp(hdlr.at + 16, "soun", 4) == 0;
    bool audio = false, known = false;
    for (const Atom& entry : SampleEntries(trak)) {
        const bool aac = entry.Is("mp4a") || entry.Is("drms");
        // A protected entry's values replace those of a plain one, and both those of another type.
        if (entry.size < 36 || !(aac || soundTrack) || (known && !entry.Is("drms")) || (audio && !aac))
            continue;
        m_channels = ReadBE16(entry.at + 24);
        m_bitsPerSample = ReadBE16(entry.at + 26);
        m_sampleRate = ReadBE16(entry.at + 32); // the integer part of the 16.16 rate
        audio = true;
        known = known || aac;
    }

    if (m_duration == 0) {
        const Atom mdhd = Descend(trak, {"mdia", "mdhd"});
        uint32_t timeScale = 0;
        uint64_t duration = 0;
        if (mdhd && ReadTimes(mdhd.at, mdhd.size, timeScale, duration) && timeScale) {
            m_exactDuration = double(duration) / double(timeScale);
            m_duration = WholeU32(m_exactDuration);
        }
    }

    const Atom stsz = Descend(trak, {"mdia", "minf", "stbl", "stsz"});
    // A damaged size table loses only the bit rate.
    const uint32_t sampleSize = stsz && stsz.size >= 20 ? ReadBE32(stsz.at + 12) : 0;
    const uint32_t count = stsz && stsz.size >= 20 ? ReadBE32(stsz.at + 16) : 0;
    if (audio && count && (sampleSize || count <= (stsz.size - 20) / 4)) {
        uint64_t total = uint64_t(sampleSize) * count;
        for (uint32_t i = 0; sampleSize == 0 && i < count; ++i)
            total += ReadBE32(stsz.at + 20 + 4 * i);
        if (m_exactDuration > 0.0)
            m_bitrate = WholeU32(double(total) * 8 / m_exactDuration);
    }

    if (const Atom prfl = FindChild(trak, 8, "prfl"))
        ReadProfile(prfl.at, prfl.size);
    return true;
}

void M4AHandler::ReadProfile(const uint8_t* atom, uint32_t size)
{
    if (size < 16 || ReadBE32(atom + 12) == 0)
        return;
    const uint32_t count = ReadBE32(atom + 12);
    for (uint32_t k = 0; k < count && 32 + 32 * uint64_t(k) <= size; ++k) {
        const uint8_t* entry = atom + 24 + 32 * k;
        const uint32_t value = ReadBE32(entry + 4);
        if (std::memcmp(entry, "achc", 4) == 0)
            m_channels = value;
        else if (std::memcmp(entry, "ausr", 4) == 0)
            m_sampleRate = value;
        else if (std::memcmp(entry, "avab", 4) == 0)
            m_bitrate = value;
    }
}

void M4AHandler::ParseUserData(const uint8_t* at, uint32_t size)
{
    const Atom meta = FindChild(Atom{at, size}, 8, "meta");
    m_metaDamaged = meta && !CheckTree(meta, 12, 0);
    // A meta that cannot be walked (QuickTime's, without version and flags) holds no tags.
    std::vector<Atom> metaChildren;
    const Atom list = meta && Children(meta, 12, metaChildren) ? FindChild(meta, 12, "ilst") : Atom();
    // The items up to one whose size is wrong still read.
    std::vector<Atom> items;
    if (list)
        Children(list, 8, items);

    // A malformed item is passed over; the others still read.
    for (const Atom& item : items) {
        std::vector<Atom> parts;
        if (!Children(item, 8, parts))
            continue;
        const auto found = std::find_if(parts.begin(), parts.end(), [](const Atom& a) { return a.Is("data"); });
        if (found == parts.end() || found->size < 16)
            continue;
        const Atom data = *found;
        const uint8_t* payload = data.at + 16;
        const uint32_t length = data.size - 16;
        const char16_t name[5] = {item.at[4], item.at[5], item.at[6], item.at[7], 0};

        if (item.at[4] == 0xA9 || item.Is("auth") || item.Is("cprt") || item.Is("titl") || item.Is("aART")) {
            if (length == 0 || payload[0] == 0)
                continue;
            Utf16String text(u"");
            if (length >= 2 && (payload[0] == 0xFE || payload[1] == 0xFF)) {
                const bool littleEndian = payload[0] == 0xFF && payload[1] == 0xFE;
                for (uint32_t i = 2; i + 1 < length; i += 2) {
                    const char16_t unit = littleEndian ? ReadLE16(payload + i) : ReadBE16(payload + i);
                    if (!unit)
                        break;
                    text.Append(&unit, 1);
                }
            } else {
                text = TextFrom8Bit(payload, length);
                if (text.Equals(kNullValue16))
                    continue;
            }
            const ByteHolder value = Utf16ToLE(text, true);
            AddField(name, value.Data(), value.Length(), kValueText, kKindM4aItem);
        } else if (item.Is("gnre")) {
            if (length < 2)
                continue;
            const Utf16String genre = GenreNameFromCode(ReadBE16(payload));
            if (genre.Equals(kNullValue16))
                continue;
            const ByteHolder value = Utf16ToLE(genre, true);
            AddField(kGenreCode, value.Data(), value.Length(), kValueText, kKindM4aItem);
        } else if (item.Is("trkn")) {
            if (length >= 4)
                AddField(kTrackPair, payload, 4, kValueU32, kKindM4aItem);
        } else if (item.Is("covr")) {
            if (length == 0)
                continue;
            // The picture stays in the moov's memory; either is copied only when changed.
            m_embeddedArt.data = m_moov.Share(uint32_t(payload - std::as_const(m_moov).Data()), length);
            m_hasEmbeddedArt = true;
        }
    }
}

bool M4AHandler::HasProtectedEntry() const
{
    const Atom moov{m_moov.Data(), m_moovSize};
    std::vector<Atom> children;
    if (!m_moov.Data() || !CheckTree(moov, 8, 0) || !Children(moov, 8, children))
        return false;
    for (const Atom& child : children)
        if (child.Is("trak"))
            for (const Atom& entry : SampleEntries(child))
                if (entry.Is("drms"))
                    return true;
    return false;
}

bool M4AHandler::IsProtected()
{
    if (!m_isRead && !LoadMovieAtom()) {
        m_isProtected = false;
        return false;
    }
    m_isProtected = HasProtectedEntry();
    return m_isProtected;
}

// ---- getters and setters ----

void M4AHandler::AnswerItem(const char16_t* name, const char16_t* fallback)
{
    AnswerField(name);
    if (fallback && ValueIsNull())
        AnswerField(fallback);
}

void M4AHandler::GetAlbumArtist() { AnswerItem(kAlbumArtist); }
void M4AHandler::SetAlbumArtist(const wchar_t* text) { SetField(kAlbumArtist, text, kValueText, kKindM4aItem); }
void M4AHandler::GetAlbum() { AnswerItem(kAlbum); }
void M4AHandler::SetAlbum(const wchar_t* text) { SetField(kAlbum, text, kValueText, kKindM4aItem); }
void M4AHandler::GetTitle() { AnswerItem(kTitle, kOldTitle); }
void M4AHandler::SetTitle(const wchar_t* text) { SetField(kTitle, text, kValueText, kKindM4aItem); }
void M4AHandler::GetArtist() { AnswerItem(kArtist); }
void M4AHandler::SetArtist(const wchar_t* text) { SetField(kArtist, text, kValueText, kKindM4aItem); }
void M4AHandler::GetComposer() { AnswerItem(kComposer, kOldComposer); }
void M4AHandler::SetComposer(const wchar_t* text) { SetField(kComposer, text, kValueText, kKindM4aItem); }
void M4AHandler::GetGenre() { AnswerItem(kGenre, kGenreCode); }
void M4AHandler::SetGenre(const wchar_t* text) { SetField(kGenre, text, kValueText, kKindM4aItem); }
void M4AHandler::GetYear() { AnswerItem(kYear); }
void M4AHandler::SetYear(const wchar_t* text) { SetField(kYear, text, kValueText, kKindM4aItem); }
void M4AHandler::GetComment() { AnswerItem(kComment); }
void M4AHandler::SetComment(const wchar_t* text) { SetField(kComment, text, kValueText, kKindM4aItem); }
void M4AHandler::GetUniqueFileId() { AnswerNull(); }
void M4AHandler::GetCopyright() { AnswerItem(kCopyright); }
void M4AHandler::SetCopyright(const wchar_t* text) { SetField(kCopyright, text, kValueText, kKindM4aItem); }
void M4AHandler::GetPublisher() { AnswerNull(); }
void M4AHandler::GetCollectionId() { AnswerNull(); }
void M4AHandler::GetAuthor() { AnswerItem(kAuthor); }
void M4AHandler::SetAuthor(const wchar_t* text) { SetField(kAuthor, text, kValueText, kKindM4aItem); }

int M4AHandler::GetTrackNumber()
{
    if (FindField(kTrack) >= 0) {
        const WideString text = GetFieldText(kTrack);
        return text.Equals(kNullValue) ? 0 : int(std::wcstol(text.Data(), nullptr, 10));
    }
    const int pair = FindField(kTrackPair);
    if (pair >= 0 && m_fields[pair].value.Length() >= 4)
        return ReadBE16(m_fields[pair].value.Data() + 2);
    return 0;
}

void M4AHandler::SetTrackNumber(int number)
{
    // A file that keeps its number in trkn alone gets it there, beside the
    // total it holds, and no text item it did not have.
    const int pair = FindField(kTrackPair);
    if (pair >= 0 && FindField(kTrack) < 0) {
        uint8_t bytes[4] = {};
        WriteBE16(bytes + 2, uint16_t(std::clamp(number, 0, 65535)));
        m_fields[pair].value = ByteHolder(bytes, 4);
        m_fields[pair].changed = true;
        return;
    }
    const WideString old = GetFieldText(kTrack);
    SetField(kTrack, TrackText(uint32_t(number), old.Equals(kNullValue) ? nullptr : old.Data()).Data(), kValueText,
             kKindM4aItem);
}

int M4AHandler::GetBitrate() { return int(m_bitrate); }
int16_t M4AHandler::GetChannels() { return int16_t(m_channels); }
int M4AHandler::GetSampleRate() { return int(m_sampleRate); }
int64_t M4AHandler::GetDuration() { return int64_t(m_duration); }
int16_t M4AHandler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
const AlbumArt* M4AHandler::GetAlbumArt() { return m_hasEmbeddedArt ? &m_embeddedArt : nullptr; }
bool M4AHandler::HasAlbumArt() { return m_hasEmbeddedArt; }
bool M4AHandler::HasEmbeddedAlbumArt() { return m_hasEmbeddedArt; }

uint32_t M4AHandler::GetPictureLimit() const
{
    return UINT32_MAX;
}

// ---- writing ----

bool M4AHandler::Save(const wchar_t* target)
{
    // A file that did not read cleanly, or whose moov is cut short, is never
    // written, nor tags into a meta atom that did not read cleanly.
    if (!m_isRead || !m_moovFound || m_moovCut ||
        (m_metaDamaged && (FirstChangedField() >= 0 || m_artChanged || m_removePicture)))
        return false;
    // The handler keeps describing its own file: a save elsewhere, or one that
    // fails, leaves it as it was, changes still pending.
    const std::vector<NamedBlock> children = m_moovChildren;
    const std::vector<TagField> fields = m_fields;
    const ByteHolder moov = m_moov;
    const uint32_t moovSize = m_moovSize;
    const bool artChanged = m_artChanged;

    const bool inPlace = SavesInPlace(target);
    const bool saved = ApplyChanges() && WriteTagFile(target, "m4a", [this] {
        return OpenInput() && CopyInput(0, m_moovOffset) &&
               WriteOutput(std::as_const(m_moov).Data(), m_moovSize) == m_moovSize &&
               CopyInput(m_moovEnd, -1);
    });
    if (saved && inPlace) {
        m_moovEnd = m_moovOffset + m_moovSize;
    } else {
        m_moovChildren = children;
        m_fields = fields;
        m_moov = moov;
        m_moovSize = moovSize;
        m_artChanged = artChanged;
    }
    return saved;
}

bool M4AHandler::ApplyChanges()
{
    StoreCoverArt();
    const bool fieldsChanged = FirstChangedField() >= 0;
    if (fieldsChanged) {
        if (FindUserDataChild() < 0)
            CreateUserData();
        ResolveItemAliases();
        for (int n = 0, index; n <= FieldCount() && (index = FirstChangedField()) >= 0; ++n)
            WriteItem(index);
    }

    uint64_t size = 8;
    for (const NamedBlock& child : m_moovChildren)
        size += child.size;
    if (!fieldsChanged && size == m_moovSize)
        return true;
    if (size > UINT32_MAX || !AdjustChunkOffsets(int64_t(size) - int64_t(m_moovSize)))
        return false;
    RebuildMovieAtom();
    return true;
}

void M4AHandler::StoreCoverArt()
{
    if (m_removePicture) {
        RemoveItem(kCover);
        m_artChanged = false;
        return;
    }
    if (!m_artChanged)
        return;
    int index = FindField(kCover);
    if (index < 0) {
        AddField(kCover, nullptr, 0, kValueBytes, kKindM4aItem);
        index = FieldCount() - 1;
        m_fields[index].added = true;
    }
    m_fields[index].value = m_embeddedArt.data;
    m_fields[index].changed = true;
    m_artChanged = false;
}

void M4AHandler::ResolveItemAliases()
{
    if (FindField(kTitle) >= 0 && FindField(kOldTitle) >= 0)
        RemoveItem(kOldTitle);
    if (FindField(kComposer) >= 0 && FindField(kOldComposer) >= 0)
        RemoveItem(kOldComposer);
    if (FindField(kGenre) >= 0 && FindField(kGenreCode) >= 0)
        RemoveItem(kGenreCode);
    // Other readers know the number only from trkn: a changed number goes there too.
    const int track = FindField(kTrack);
    if (track >= 0 && (m_fields[track].changed || FindField(kTrackPair) >= 0)) {
        const WideString text = GetFieldText(kTrack);
        const long number = text.Equals(kNullValue) ? 0L : std::wcstol(text.Data(), nullptr, 10);
        WriteTrackNumber(uint16_t(std::clamp(number, 0L, 65535L)));
    }
}

int M4AHandler::FindUserDataChild() const
{
    for (size_t i = 0; i < m_moovChildren.size(); ++i)
        if (m_moovChildren[i].name.Equals(u"udta"))
            return int(i);
    return -1;
}

void M4AHandler::CreateUserData()
{
    NamedBlock udta;
    udta.name = u"udta";
    udta.data = MakeAtom("udta", ByteHolder());
    udta.size = udta.data.Length();
    m_moovChildren.push_back(std::move(udta));
}

bool M4AHandler::LocateItemList(uint32_t& meta, uint32_t& ilst) const
{
    meta = ilst = 0;
    const int index = FindUserDataChild();
    if (index < 0)
        return false;
    const NamedBlock& udta = m_moovChildren[index];
    const Atom metaAtom = FindChild(Atom{udta.data.Data(), udta.size}, 8, "meta");
    const Atom ilstAtom = metaAtom ? FindChild(metaAtom, 12, "ilst") : Atom();
    if (!ilstAtom)
        return false;
    meta = uint32_t(metaAtom.at - udta.data.Data());
    ilst = uint32_t(ilstAtom.at - udta.data.Data());
    return true;
}

bool M4AHandler::EnsureItemList()
{
    uint32_t meta = 0, ilst = 0;
    const int index = FindUserDataChild();
    if (index < 0)
        return false;
    if (LocateItemList(meta, ilst))
        return true;
    const NamedBlock& udta = m_moovChildren[index];
    const Atom udtaAtom{udta.data.Data(), udta.size};
    const Atom metaAtom = FindChild(udtaAtom, 8, "meta");
    if (!metaAtom) {
        const ByteHolder made = MakeMetaAtom();
        ResizeUserData(EndOfChildren(udtaAtom, 8), made.Length(), made, {0});
    } else {
        const uint32_t at = uint32_t(metaAtom.at - udta.data.Data());
        const ByteHolder made = MakeAtom("ilst", ByteHolder());
        ResizeUserData(at + EndOfChildren(metaAtom, 12), made.Length(), made, {0, at});
    }
    return LocateItemList(meta, ilst);
}

void M4AHandler::ResizeUserData(uint32_t at, int64_t delta, const ByteHolder& inserted,
                                std::initializer_list<uint32_t> chain)
{
    NamedBlock& udta = m_moovChildren[FindUserDataChild()];
    ByteHolder& old = udta.data;
    const uint32_t size = uint32_t(int64_t(udta.size) + delta);
    ByteHolder grown(size);
    grown.Append(old.Data(), at);
    if (delta > 0) {
        grown.Append(inserted.Data(), inserted.Length());
        grown.Append(old.Data() + at, udta.size - at);
    } else {
        grown.Append(old.Data() + at - delta, uint32_t(udta.size - at + delta));
    }
    for (uint32_t atom : chain)
        WriteBE32(grown.Data() + atom, uint32_t(int64_t(ReadBE32(grown.Data() + atom)) + delta));
    udta.data = std::move(grown);
    udta.size = size;
}

void M4AHandler::RemoveItem(const char16_t* name)
{
    uint32_t meta = 0, ilst = 0;
    uint8_t type[4];
    if (!ItemType(Utf16String(name), type) || !LocateItemList(meta, ilst))
        return;
    const NamedBlock& udta = m_moovChildren[FindUserDataChild()];
    std::vector<Atom> items;
    Children(Atom{udta.data.Data() + ilst, ReadBE32(udta.data.Data() + ilst)}, 8, items);
    for (const Atom& item : items) {
        if (std::memcmp(item.at + 4, type, 4) == 0) {
            ResizeUserData(uint32_t(item.at - udta.data.Data()), -int64_t(item.size), ByteHolder(), {0, meta, ilst});
            return;
        }
    }
}

void M4AHandler::WriteItem(int fieldIndex)
{
    m_fields[fieldIndex].changed = false;
    const TagField& field = m_fields[fieldIndex];
    const Utf16String name = field.name;
    uint8_t type[4];
    if (!ItemType(name, type))
        return;

    if (name.Equals(kTrackPair)) {
        WriteTrackNumber(ReadBE16(field.value.Data() + 2));
        return;
    }
    ByteHolder payload;
    uint32_t dataType = kDataUtf8;
    if (name.Equals(kCover)) {
        payload = field.value;
        dataType = kDataJpeg;
    } else if (field.value.Length() < 3) {
        RemoveItem(name.Data());
        return;
    } else {
        const Utf16String text = Utf16FromLE(field.value.Data(), field.value.Length());
        const NarrowString utf8 = WideToUtf8String(Utf16ToWide(text.Data(), text.Length()).Data());
        payload = ByteHolder(utf8.Data(), utf8.Length());
    }
    if (uint64_t(payload.Length()) + 24 > UINT32_MAX)
        return;

    RemoveItem(name.Data());
    uint32_t meta = 0, ilst = 0;
    if (!EnsureItemList() || !LocateItemList(meta, ilst))
        return;
    ByteHolder item(payload.Length() + 24);
    uint8_t header[24] = {};
    WriteBE32(header, payload.Length() + 24);
    std::memcpy(header + 4, type, 4);
    WriteBE32(header + 8, payload.Length() + 16);
    std::memcpy(header + 12, "data", 4);
    WriteBE32(header + 16, dataType);
    item.Append(header, 24);
    item.Append(payload.Data(), payload.Length());
    // The new item goes first in the list.
    ResizeUserData(ilst + 8, item.Length(), item, {0, meta, ilst});
}

void M4AHandler::WriteTrackNumber(uint16_t number)
{
    uint32_t meta = 0, ilst = 0;
    if (!EnsureItemList() || !LocateItemList(meta, ilst))
        return;
    uint8_t pair[4] = {};
    WriteBE16(pair + 2, number);
    const int field = FindField(kTrackPair);
    if (field >= 0)
        m_fields[field].value = ByteHolder(pair, 4);
    else
        AddField(kTrackPair, pair, 4, kValueU32, kKindM4aItem);

    NamedBlock& udta = m_moovChildren[FindUserDataChild()];
    const Atom list{udta.data.Data() + ilst, ReadBE32(udta.data.Data() + ilst)};
    const Atom data = Descend(FindChild(list, 8, "trkn"), {"data"});
    if (data && data.size >= 20) {
        // Track number in the second 16 bits; the total after it stays.
        std::memcpy(udta.data.Data() + (data.at - udta.data.Data()) + 16, pair, 4);
        return;
    }
    if (data || FindChild(list, 8, "trkn"))
        RemoveItem(kTrackPair);
    // A new item: number and a total of 0, data type 0 (binary).
    static const uint8_t head[24] = {0, 0, 0, 32, 't', 'r', 'k', 'n', 0, 0, 0, 24, 'd', 'a', 't', 'a'};
    ByteHolder item(32);
    item.Append(head, sizeof head);
    item.Append(pair, 4);
    item.AppendU32(0);
    if (!LocateItemList(meta, ilst))
        return;
    ResizeUserData(ilst + 8, item.Length(), item, {0, meta, ilst});
}

bool M4AHandler::AdjustChunkOffsets(int64_t delta)
{
    if (delta == 0)
        return true;
    for (NamedBlock& child : m_moovChildren) {
        // Fragments hold absolute offsets of their own that are not adjusted.
        if (child.name.Equals(u"mvex"))
            return false;
        if (!child.name.Equals(u"trak"))
            continue;
        const Atom stbl = Descend(Atom{child.data.Data(), child.size}, {"mdia", "minf", "stbl"});
        std::vector<Atom> tables;
        if (!stbl || !Children(stbl, 8, tables))
            continue;
        for (const Atom& table : tables) {
            const uint32_t width = table.Is("stco") ? 4 : table.Is("co64") ? 8 : 0;
            if (!width)
                continue;
            if (table.size < 16)
                return false;
            const uint32_t count = ReadBE32(table.at + 12);
            if (count > (table.size - 16) / width)
                return false;
            uint8_t* entries = child.data.Data() + (table.at - child.data.Data()) + 16;
            for (uint32_t i = 0; i < count; ++i) {
                uint8_t* entry = entries + i * width;
                const uint64_t offset = width == 4 ? ReadBE32(entry) : ReadBE64(entry);
                if (offset < uint64_t(m_moovOffset))
                    continue; // media data before the moov does not move
                if (offset < uint64_t(m_moovEnd))
                    return false; // a chunk inside the moov: nothing sound to do
                const int64_t moved = int64_t(offset) + delta;
                if (width == 4 && moved > int64_t(UINT32_MAX))
                    return false;
                if (width == 4)
                    WriteBE32(entry, uint32_t(moved));
                else
                    WriteBE64(entry, uint64_t(moved));
            }
        }
    }
    return true;
}

void M4AHandler::RebuildMovieAtom()
{
    uint32_t size = 8;
    for (const NamedBlock& child : m_moovChildren)
        size += child.size;
    ByteHolder moov(size);
    uint8_t header[8];
    WriteBE32(header, size);
    std::memcpy(header + 4, "moov", 4);
    moov.Append(header, 8);
    for (const NamedBlock& child : m_moovChildren)
        moov.Append(child.data.Data(), child.size);
    m_moov = std::move(moov);
    m_moovSize = size;
}
