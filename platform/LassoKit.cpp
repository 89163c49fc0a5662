/*
 * Encodes requests as tagged, length-prefixed bytes and decodes answers of the same shape into
 * plain structs. The Put helpers append to a byte vector, nested groups are built in a vector of
 * their own and then wrapped as one field, and BuildRequest puts the session's identity in front
 * of what a query adds. On the way back ParseAnswers copies the bytes into m_answer and notes each
 * record's offset, and the Get calls decode from that copy by record number. Fingerprinting runs
 * apart: BeginFingerprint, then FeedFingerprint until it completes and fills m_fingerprint,
 * without which BuildTrackQuery gives nothing.
 */
#include "platform/LassoKit.h"

#include "platform/HexDigit.h"

#include <chromaprint.h>

#include <algorithm>
#include <cstring>

namespace lasso {

namespace {

constexpr size_t kHeaderBytes = 5;  // tag or kind, then the length
// Indexed by Switches, so the order must follow that enumeration: Album, Extra17, Extra22, Video.
const size_t kSwitchCounts[4] = {29, 17, 22, 41};

void PutNumber(Bytes& out, uint32_t value)
{
    // Shifting sends the highest byte first whatever the machine's byte order: 258 (0x00000102)
    // goes out as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetNumber(const uint8_t* data)
{
    // Reads four bytes unchecked: ReadFields has tested for a whole header and FieldNumber for a
    // size of 4 before calling. The casts come before the shifts because a promoted int would
    // overflow when a byte of 128 or more moves up by 24.
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
}

void PutField(Bytes& out, uint8_t tag, const uint8_t* data, size_t size)
{
    out.push_back(tag);
    // The length counts the payload alone, not the header, so a number field takes 5 + 4 = 9
    // bytes.
    PutNumber(out, static_cast<uint32_t>(size));
    out.insert(out.end(), data, data + size);
}

void PutField(Bytes& out, uint8_t tag, const Bytes& payload)
{
    PutField(out, tag, payload.data(), payload.size());
}

void PutText(Bytes& out, uint8_t tag, const std::string& text)
{
    PutField(out, tag, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void PutNumberField(Bytes& out, uint8_t tag, int value)
{
    Bytes payload;
    // A negative value travels as its two's complement: -1 becomes four 0xFF bytes, which
    // FieldNumber turns back into -1.
    PutNumber(payload, static_cast<uint32_t>(value));
    PutField(out, tag, payload);
}

bool ReadAlbumFields(const uint8_t* data, size_t size, AlbumAnswer& album);

// Adds tracks to out as it goes, so on false the ones before the broken track are still there;
// ReadAlbumFields drops such a partial disc.
bool ReadDisc(const Field& disc, DiscAnswer& out)
{
    std::vector<Field> fields;
    if (!ReadFields(disc.data, disc.size, fields))
        return false;
    for (const Field& field : fields) {
        if (field.tag != 'T')
            continue;
        TrackAnswer track;
        if (!ReadTrackAnswer(field.data, field.size, track))
            return false;
        out.tracks.push_back(std::move(track));
    }
    return true;
}

// Whether a payload and the discs and tracks nested in it are whole.
bool WholeFields(const uint8_t* data, size_t size, int depth)
{
    std::vector<Field> fields;
    if (!ReadFields(data, size, fields))
        return false;
    // Depth 0 is the record, 1 a disc in an album, 2 a track in that disc. Stopping here also
    // bounds the recursion, whatever the bytes hold.
    if (depth == 2)
        return true;
    // Goes by tag alone, not by record kind. Other nested fields, such as a video's 'V' or a
    // candidates record's 'A', have their insides checked when their Get call reads them.
    for (const Field& field : fields)
        if ((field.tag == 'D' || field.tag == 'T') && !WholeFields(field.data, field.size, depth + 1))
            return false;
    return true;
}

} // namespace

namespace {

// A text or number tag that comes twice keeps its last value, while each 'D' adds a disc. The
// album is not cleared first, so pass a fresh one; on false it may be partly filled.
bool ReadAlbumFields(const uint8_t* data, size_t size, AlbumAnswer& album)
{
    std::vector<Field> fields;
    if (!ReadFields(data, size, fields))
        return false;
    for (const Field& field : fields) {
        switch (field.tag) {
        case 'i': album.id.assign(field.data, field.data + field.size); break;
        case 't': album.title = FieldText(field); break;
        case 'r': album.artist = FieldText(field); break;
        case 'G': album.genre = FieldText(field); break;
        case 'y': album.releaseDate = FieldText(field); break;
        case 'x': album.number = FieldNumber(field); break;
        case 's': album.score = FieldNumber(field); break;
        case 'h': album.imagePath = FieldText(field); break;
        case 'D': {
            DiscAnswer disc;
            if (!ReadDisc(field, disc))
                return false;
            album.discs.push_back(std::move(disc));
            break;
        }
        default: break;
        }
    }
    return true;
}

} // namespace

// Appends without clearing fields, and each Field points into data, so it is good only while those
// bytes stay in place. Empty input gives true and no fields.
bool ReadFields(const uint8_t* data, size_t size, std::vector<Field>& fields)
{
    size_t at = 0;
    while (at < size) {
        if (size - at < kHeaderBytes)
            return false;
        const size_t length = GetNumber(data + at + 1);
        // Subtracting avoids a sum that could wrap with a 32-bit size_t, and the test above keeps
        // the right side from going below zero. For the 7 bytes 't' 0 0 0 2 'H' 'i' the room is 7
        // - 0 - 5 = 2: length 2 passes and at becomes 7, length 3 would fail.
        if (length > size - at - kHeaderBytes)
            return false;
        fields.push_back(Field{data[at], data + at + kHeaderBytes, length});
        at += kHeaderBytes + length;
    }
    return true;
}

int FieldNumber(const Field& field)
{
    return field.size == 4 ? static_cast<int>(GetNumber(field.data)) : 0;
}

std::string FieldText(const Field& field)
{
    // Takes the size from the field, so zero bytes stay in the text; whether it is valid UTF-8 is
    // not checked.
    return std::string(reinterpret_cast<const char*>(field.data), field.size);
}

// Names are appended in the order sent, so a reused track would keep its old performers and
// composers.
bool ReadTrackAnswer(const uint8_t* data, size_t size, TrackAnswer& track)
{
    std::vector<Field> fields;
    if (!ReadFields(data, size, fields))
        return false;
    for (const Field& field : fields) {
        switch (field.tag) {
        case 'i': track.id.assign(field.data, field.data + field.size); break;
        case 't': track.title = FieldText(field); break;
        case 'p': track.performers.push_back(FieldText(field)); break;
        case 'q': track.composers.push_back(FieldText(field)); break;
        case 'G': track.genre = FieldText(field); break;
        case 'x': track.number = FieldNumber(field); break;
        default: break;
        }
    }
    return true;
}

// A Chromaprint context fed up to a fixed length of audio.
struct Session::Fingerprinter
{
    Fingerprinter() : context(chromaprint_new(CHROMAPRINT_ALGORITHM_DEFAULT)) {}
    ~Fingerprinter() { chromaprint_free(context); }
    // Two copies would free the same context twice.
    Fingerprinter(const Fingerprinter&) = delete;
    Fingerprinter& operator=(const Fingerprinter&) = delete;

    ChromaprintContext* context;
    // 16-bit samples, all channels, still wanted.
    size_t samplesLeft = 0;
};

namespace {

constexpr int kShortestSongMs = 6006;
constexpr int kLongSongMs = 74006;
// The shortest song that gets the skip still has 74006 - 44000 = 30006 ms left, more than the 20
// seconds wanted.
constexpr int kLongSongSkipMs = 44000;
constexpr int kLowestRate = 11025;
constexpr int kFingerprintSeconds = 20;

} // namespace

Session::Session()
{
    // Answers carry the album's own fields; its track lists (10) and credits
    // (14) only where a query switches them on.
    for (int record = 0; record < 4; ++record)
        m_switches[record].assign(kSwitchCounts[record], 1);
    // Album switches 0 to 9 stay on, 10 to 28 start off.
    std::fill(m_switches[0].begin() + 10, m_switches[0].end(), 0);
    // Video switches 0 to 19 stay on; 20, which asks for the details, and those after it start
    // off.
    std::fill(m_switches[3].begin() + 20, m_switches[3].end(), 0);
}

// Defined here because unique_ptr needs the complete Fingerprinter to delete it, and the header
// only declares that type.
Session::~Session() = default;

int Session::BeginFingerprint(int channels, int sampleRate, int durationMs)
{
    // A run in progress is dropped even when the new one is refused. m_fingerprint stays, so
    // BuildTrackQuery goes on using the last finished song until this one completes.
    m_fingerprinter.reset();
    if (durationMs < kShortestSongMs)
        return kFingerprintTooShort;
    if (sampleRate < kLowestRate || (channels != 1 && channels != 2))
        return kFingerprintBadFormat;
    auto fingerprinter = std::make_unique<Fingerprinter>();
    if (!fingerprinter->context || !chromaprint_start(fingerprinter->context, sampleRate, channels))
        return kFingerprintBadFormat;
    // Counts single samples, not frames: 44100 Hz stereo gives 44100 * 2 * 20 = 1764000.
    fingerprinter->samplesLeft = static_cast<size_t>(sampleRate) * channels * kFingerprintSeconds;
    // Kept only after a successful start, so a non-null m_fingerprinter means a context ready to
    // be fed.
    m_fingerprinter = std::move(fingerprinter);
    // The skip is only reported: for a song of 100000 ms the caller has to begin feeding at 44000
    // ms.
    return durationMs >= kLongSongMs ? kLongSongSkipMs : 0;
}

int Session::FeedFingerprint(const uint8_t* pcm, size_t bytes)
{
    if (!m_fingerprinter)
        return -1;
    // Feed whole samples: an odd last byte is dropped, not joined to the next call's first.
    // Samples beyond the 20 seconds are cut off here.
    const size_t samples = std::min(bytes / 2, m_fingerprinter->samplesLeft);
    std::vector<int16_t> chunk(samples);
    // The low byte comes first on any machine: 0x34, 0x12 becomes 0x1234.
    for (size_t i = 0; i < samples; ++i)
        chunk[i] = static_cast<int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    // A call without one whole sample skips the feed and just answers that more is wanted.
    if (samples > 0 && !chromaprint_feed(m_fingerprinter->context, chunk.data(), static_cast<int>(samples)))
        return -1;
    m_fingerprinter->samplesLeft -= samples;
    if (m_fingerprinter->samplesLeft > 0)
        return kFingerprintWantsMore;

    // Cleared before finishing, so a failure leaves no fingerprint instead of the previous song's,
    // and the test at the end turns that into -1.
    m_fingerprint.clear();
    uint32_t* raw = nullptr;
    int size = 0;
    if (chromaprint_finish(m_fingerprinter->context) &&
        chromaprint_get_raw_fingerprint(m_fingerprinter->context, &raw, &size) && raw) {
        m_fingerprint.assign(raw, raw + size);
    }
    // Chromaprint allocated raw, so its own deallocator has to free it; the values were copied
    // above.
    chromaprint_dealloc(raw);
    // The run is over whether it worked or not; further feeding answers -1 until the next
    // BeginFingerprint.
    m_fingerprinter.reset();
    return m_fingerprint.empty() ? -1 : kFingerprintComplete;
}

bool Session::Open(const std::string& clientIdHex, const uint8_t (&deviceId)[kDeviceIdBytes],
                   const char (&maker)[kMakerBytes])
{
    if (clientIdHex.size() != kClientIdBytes * 2)
        return false;
    // Decoded into a local first, so a wrong digit halfway leaves the stored id untouched.
    Bytes clientId;
    for (size_t i = 0; i < clientIdHex.size(); i += 2) {
        // The first digit of a pair is the high half: "A7" gives 10 * 16 + 7 = 167.
        const int high = HexDigit(clientIdHex[i]), low = HexDigit(clientIdHex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        clientId.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    m_clientId = std::move(clientId);
    std::memcpy(m_deviceId.data(), deviceId, kDeviceIdBytes);
    std::memcpy(m_maker.data(), maker, kMakerBytes);
    m_open = true;
    return true;
}

const Bytes& Session::GetAnswerFields(Switches record) const
{
    return m_switches[static_cast<int>(record)];
}

bool Session::SetAnswerFields(Switches record, const Bytes& switches)
{
    Bytes& target = m_switches[static_cast<int>(record)];
    // The record goes out whole as the 'a' or 'v' payload, one byte a switch, so its size must not
    // change. The byte values are not checked.
    if (switches.size() != target.size())
        return false;
    target = switches;
    return true;
}

// The type byte stands bare, without a length. Call Open first: until then the client id field
// goes out with no bytes.
Bytes Session::BuildRequest(uint8_t type, const std::vector<std::pair<uint8_t, Bytes>>& fields) const
{
    Bytes out;
    out.push_back(type);
    PutField(out, 'c', m_clientId);
    PutField(out, 'd', m_deviceId.data(), m_deviceId.size());
    PutField(out, 'm', m_maker.data(), m_maker.size());
    for (const auto& field : fields)
        PutField(out, field.first, field.second);
    // Tag 0 and length 0 make five zero bytes. A registration request from an open session is thus
    // 1 + 45 + 21 + 21 + 5 = 93 bytes.
    PutField(out, 0, nullptr, 0);
    return out;
}

namespace {

Bytes NumberBytes(int value)
{
    Bytes out;
    PutNumber(out, static_cast<uint32_t>(value));
    return out;
}

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// No count is written; it follows from the field's length, so three values make 12 bytes.
Bytes NumberListBytes(const std::vector<int>& values)
{
    Bytes out;
    for (int value : values)
        PutNumber(out, static_cast<uint32_t>(value));
    return out;
}

} // namespace

Bytes Session::BuildRegistrationRequest() const
{
    return BuildRequest('R', {});
}

Bytes Session::BuildTextQuery(int kind, int kind2, const std::string& utf8, int maxResults, int language) const
{
    std::vector<std::pair<uint8_t, Bytes>> fields = {{'k', NumberBytes(kind)},
                                                      {'K', NumberBytes(kind2)},
                                                      {'t', TextBytes(utf8)},
                                                      {'n', NumberBytes(maxResults)},
                                                      {'l', NumberBytes(language)}};
    // A kind other than these two gets no switch field at all.
    if (kind == kAnswerAlbum)
        fields.emplace_back('a', GetAnswerFields(Switches::Album));
    else if (kind == kAnswerVideo)
        fields.emplace_back('v', GetAnswerFields(Switches::Video));
    return BuildRequest('X', fields);
}

Bytes Session::BuildIdQuery(int kind, const std::vector<Bytes>& ids, int maxResults, int language) const
{
    std::vector<std::pair<uint8_t, Bytes>> fields = {{'k', NumberBytes(kind)}};
    // One 'i' field for each id, in the order given. An empty list still builds a request, just
    // without ids.
    for (const Bytes& id : ids)
        fields.emplace_back('i', id);
    fields.emplace_back('n', NumberBytes(maxResults));
    fields.emplace_back('l', NumberBytes(language));
    if (kind == kAnswerAlbum)
        fields.emplace_back('a', GetAnswerFields(Switches::Album));
    else if (kind == kAnswerVideo)
        fields.emplace_back('v', GetAnswerFields(Switches::Video));
    return BuildRequest('I', fields);
}

Bytes Session::BuildTrackQuery(const TrackDescription& track, int flag, int language) const
{
    if (m_fingerprint.empty())
        return Bytes();
    // The song is packed on its own first, since the header of 'Q' needs its final length. The 'F'
    // inside it tags the fingerprint while the 'F' passed to BuildRequest is the request type; a
    // letter's meaning depends on where it stands.
    Bytes song;
    PutText(song, 'u', track.path);
    PutText(song, 'r', track.artist);
    PutText(song, 'b', track.album);
    PutText(song, 't', track.title);
    PutText(song, 'w', track.comment);
    PutNumberField(song, 'B', track.bitRate);
    PutNumberField(song, 'x', track.trackNumber);
    Bytes fingerprint;
    for (uint32_t value : m_fingerprint)
        PutNumber(fingerprint, value);
    PutField(song, 'F', fingerprint);
    return BuildRequest('F', {{'g', NumberBytes(flag)}, {'l', NumberBytes(language)}, {'Q', song}});
}

Bytes Session::BuildTocQuery(const std::vector<int>& lengths, int firstStart, int leadout, int flag,
                             int language) const
{
    // Count and list both come from lengths, so they agree: two tracks give 'N' 2 and an 'L' of 8
    // bytes.
    return BuildRequest('C', {{'N', NumberBytes(static_cast<int>(lengths.size()))},
                              {'L', NumberListBytes(lengths)},
                              {'f', NumberBytes(firstStart)},
                              {'o', NumberBytes(leadout)},
                              {'g', NumberBytes(flag)},
                              {'l', NumberBytes(language)},
                              {'a', GetAnswerFields(Switches::Album)}});
}

Bytes Session::BuildAlbumSubmission(const std::vector<int>& trackNumbers, int firstStart, int leadout,
                                    const AlbumDescription& album) const
{
    // Built from the inside out, tracks into the disc, the disc into the description, because each
    // length is written ahead of its payload.
    Bytes disc;
    PutNumberField(disc, 'x', album.discNumber);
    for (const SubmittedTrack& track : album.tracks) {
        Bytes entry;
        PutNumberField(entry, 'x', track.number);
        PutText(entry, 't', track.title);
        for (const std::string& name : track.performers)
            PutText(entry, 'p', name);
        for (const std::string& name : track.composers)
            PutText(entry, 'q', name);
        PutField(disc, 'T', entry);
    }
    Bytes description;
    PutText(description, 't', album.title);
    PutText(description, 'r', album.artist);
    PutText(description, 'G', album.genre);
    // The disc count, 1 because a single 'D' follows; sending more discs means changing both.
    PutNumberField(description, 'y', 1);
    PutField(description, 'D', disc);

    // 'N' counts trackNumbers, not album.tracks, so the caller has to keep the two in step.
    return BuildRequest('S', {{'N', NumberBytes(static_cast<int>(trackNumbers.size()))},
                              {'P', NumberListBytes(trackNumbers)},
                              {'f', NumberBytes(firstStart)},
                              {'o', NumberBytes(leadout)},
                              {'A', description}});
}

int Session::ParseAnswers(const uint8_t* bytes, size_t size)
{
    m_answer.assign(bytes, bytes + size);
    // The old records go before anything can fail, so a bad answer leaves none behind instead of
    // the previous answer's.
    m_records.clear();
    std::vector<Field> records;
    if (size == 0 || !ReadFields(m_answer.data(), m_answer.size(), records))
        return 0;
    for (const Field& record : records) {
        // One broken record discards the whole answer, including the good records before it.
        if (!WholeFields(record.data, record.size, 0)) {
            m_records.clear();
            return 0;
        }
        m_records.push_back(Record{record.tag, static_cast<size_t>(record.data - m_answer.data()), record.size});
    }
    return static_cast<int>(m_records.size());
}

int Session::GetAnswerKind(int record) const
{
    // The other Get calls rely on this range check before they index m_records. As -1 matches no
    // answer kind, their comparison also turns away a number out of range.
    if (record < 1 || record > static_cast<int>(m_records.size()))
        return -1;
    return m_records[record - 1].kind;
}

// These fields point into m_answer and go stale at the next ParseAnswers, unlike the decoded
// structs, which own their data.
bool Session::GetAnswerFields(int record, std::vector<Field>& fields) const
{
    if (GetAnswerKind(record) < 0)
        return false;
    const Record& entry = m_records[record - 1];
    return ReadFields(m_answer.data() + entry.offset, entry.size, fields);
}

bool Session::GetAlbumAnswer(int record, AlbumAnswer& album) const
{
    if (GetAnswerKind(record) != kAnswerAlbum)
        return false;
    const Record& entry = m_records[record - 1];
    return ReadAlbumFields(m_answer.data() + entry.offset, entry.size, album);
}

bool Session::GetCandidatesAnswer(int record, CandidatesAnswer& answer) const
{
    std::vector<Field> fields;
    if (GetAnswerKind(record) != kAnswerCandidates || !GetAnswerFields(record, fields))
        return false;
    for (const Field& field : fields) {
        // 'A' holds the same fields as an album record, so the same reader serves. On false,
        // matches added earlier stay in answer.
        if (field.tag == 'A' && !ReadAlbumFields(field.data, field.size, answer.album))
            return false;
        if (field.tag != 'M')
            continue;
        std::vector<Field> parts;
        if (!ReadFields(field.data, field.size, parts))
            return false;
        CandidateMatch match;
        for (const Field& part : parts) {
            if (part.tag == 'i')
                match.trackId.assign(part.data, part.data + part.size);
            else if (part.tag == 'x')
                match.trackNumber = FieldNumber(part);
            else if (part.tag == 'y')
                match.extra = FieldNumber(part);
        }
        answer.matches.push_back(std::move(match));
    }
    return true;
}

bool Session::GetTrackAnswer(int record, TrackAnswer& track) const
{
    if (GetAnswerKind(record) != kAnswerTrack)
        return false;
    const Record& entry = m_records[record - 1];
    return ReadTrackAnswer(m_answer.data() + entry.offset, entry.size, track);
}

namespace {

// ReadFields appends, and ReadVideoDetails uses one vector for each nested field in turn; without
// the clear a second cast member would see the first one's parts too.
bool ReadNested(const Field& field, std::vector<Field>& fields)
{
    fields.clear();
    return ReadFields(field.data, field.size, fields);
}

bool ReadVideoDetails(const Field& details, VideoDetailsAnswer& out)
{
    std::vector<Field> fields, nested;
    if (!ReadNested(details, fields))
        return false;
    for (const Field& field : fields) {
        switch (field.tag) {
        case 'i': out.id.assign(field.data, field.data + field.size); break;
        case 'u': out.seconds = FieldNumber(field); break;
        case 'M': out.mpaa = FieldText(field); break;
        case 'y': out.year = FieldText(field); break;
        case 'G': out.genres.push_back(FieldText(field)); break;
        case 'w': out.directors.push_back(FieldText(field)); break;
        case 'o': out.producers.push_back(FieldText(field)); break;
        case 'd': out.description = FieldText(field); break;
        case 'e': out.preferredDescription = FieldText(field); break;
        case 'c': {
            if (!ReadNested(field, nested))
                return false;
            CastAnswer member;
            for (const Field& part : nested) {
                if (part.tag == 'n')
                    member.name = FieldText(part);
                else if (part.tag == 'r')
                    member.role = FieldText(part);
            }
            out.cast.push_back(std::move(member));
            break;
        }
        // These tags are the characters '1' and '2', not the numbers. Both hold the same fields,
        // and the tag picks the side the chapter is added to.
        case '1':
        case '2': {
            if (!ReadNested(field, nested))
                return false;
            VideoChapterAnswer chapter;
            for (const Field& part : nested) {
                switch (part.tag) {
                case 'x': chapter.number = FieldNumber(part); break;
                case 'a': chapter.extra1 = FieldNumber(part); break;
                case 'b': chapter.extra2 = FieldNumber(part); break;
                case 't': chapter.title = FieldText(part); break;
                default: break;
                }
            }
            (field.tag == '1' ? out.side1 : out.side2).push_back(std::move(chapter));
            break;
        }
        default: break;
        }
    }
    return true;
}

} // namespace

bool Session::GetVideoAnswer(int record, VideoAnswer& video) const
{
    std::vector<Field> fields;
    if (GetAnswerKind(record) != kAnswerVideo || !GetAnswerFields(record, fields))
        return false;
    for (const Field& field : fields) {
        switch (field.tag) {
        case 'i': video.id.assign(field.data, field.data + field.size); break;
        case 't': video.title = FieldText(field); break;
        case 'h': video.imagePath = FieldText(field); break;
        case 'x': video.number = FieldNumber(field); break;
        case 'V':
            if (!ReadVideoDetails(field, video.details))
                return false;
            // Set once the details were read whole, which tells a video without 'V' from one whose
            // details are empty. Nothing resets it here, so pass a fresh video.
            video.hasDetails = true;
            break;
        default: break;
        }
    }
    return true;
}

bool Session::ApplyRegistration()
{
    // Searches from the end so that the latest registration counts when an answer holds several.
    for (int record = static_cast<int>(m_records.size()); record >= 1; --record) {
        std::vector<Field> fields;
        if (GetAnswerKind(record) != kAnswerRegistration || !GetAnswerFields(record, fields))
            continue;
        for (const Field& field : fields) {
            // The size test keeps the copy within the field. From here on BuildRequest sends the
            // new id as 'd'.
            if (field.tag == 'd' && field.size == kDeviceIdBytes) {
                std::memcpy(m_deviceId.data(), field.data, kDeviceIdBytes);
                return true;
            }
        }
        // The last registration record had no usable id; earlier ones are not tried, and the
        // device id stays as it was.
        return false;
    }
    return false;
}

} // namespace lasso
