#pragma once
// The recognition service's client kit: builds the requests the program sends
// and reads the answers it gets back. It does no I/O; the caller carries the
// request bytes to the service unchanged and hands the answer bytes back.
//
// Wire format (all integers unsigned 32-bit big-endian):
//
//   field    = tag (1 byte), length (4 bytes), payload (length bytes)
//   request  = type (1 byte), fields..., end field (tag 0, length 0)
//   answer   = records... up to the end of the connection
//   record   = kind (1 byte), length (4 bytes), payload = fields...
//
// A field's payload is, by tag: a number (4 bytes), a list of numbers (4
// bytes each), UTF-8 text, opaque bytes, or again fields (nested). A tag may
// repeat where a list is meant (ids, performers, discs, tracks).
//
// Request types and their fields (every request begins with 'c' the client
// id, 40 bytes, 'd' the device id, 16 bytes, and 'm' the maker, 16 bytes):
//   'R' registration     -
//   'X' text query       'k' kind, 'K' second kind, 't' text, 'n' maximum
//                        results, 'l' language, the kind's answer switches
//   'I' id query         'k' kind, 'i' id (repeated), 'n', 'l', switches
//   'C' table of contents 'N' track count, 'L' track lengths in sectors,
//                        'f' first track's start, 'o' lead-out, 'g' flag, 'l',
//                        album switches
//   'F' track query      'g' flag, 'l' language, 'Q' the song: 'u' path,
//                        'r' artist, 'b' album, 't' title, 'w' comment,
//                        'B' bit rate, 'x' track number, 'F' fingerprint
//                        (Chromaprint's raw values, 4 bytes each)
//   'S' album submission 'N' track count, 'P' per-track numbers, 'f', 'o',
//                        'A' album: 't' title, 'r' artist, 'G' genre,
//                        'y' disc count, 'D' disc (repeated): 'x' number,
//                        'T' track (repeated): 'x' number, 't' title,
//                        'p' performer (repeated), 'q' composer (repeated)
//   Answer switches: 'a' album (29 bytes) for kind 65, 'v' video (41 bytes)
//   for kind 68; each byte 1 asks for one field, 0 leaves it out.
//
// Answer kinds and their fields:
//   71 registration  'd' the device id (16 bytes)
//   69 error         'e' message text
//   65 album         'i' id, 't' title, 'r' artist, 'G' genre, 'y' release
//                    date text, 'x' number, 's' score, 'h' image path,
//                    'D' disc (repeated): 'T' track (repeated)
//   84 track         'i' id, 't' title, 'p' performer (repeated), 'q'
//                    composer (repeated), 'G' genre, 'x' number
//   68 video         'i' release id, 't' title, 'h' image path, 'x' number,
//                    'V' details: 'i' video id, and with video switch 20 on
//                    'u' seconds, 'M' MPAA rating, 'y' year, 'G' genre,
//                    'w' director, 'o' producer (each repeated), 'd' and
//                    'e' the two descriptions, 'c' cast member (repeated):
//                    'n' name, 'r' role; '1' and '2' chapter of side 1 and
//                    side 2 (repeated): 'x' number, 'a' and 'b' numbers,
//                    't' title
//   75 candidates    'A' album (the fields of kind 65), 'M' match
//                    (repeated): 'i' track id, 'x' and 'y' the track's two
//                    position numbers on the album
//   (78, 80 and 79 occur; their payloads are read by the lookups
//   that ask for them.)
//
// Callers may rely on:
// - ParseAnswers checks every record's and field's length against the bytes
//   held: a cut, over-long or malformed answer gives 0 records, never a read
//   outside the bytes. Unknown kinds and tags are kept and skipped.
// - The decoded answers are copies: they stay valid after the next parse.
// - A session is used by one thread at a time; nothing is shared between
//   sessions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lasso {

constexpr int kAnswerTrack = 84;
constexpr int kAnswerAlbum = 65;
constexpr int kAnswerCandidates = 75;
constexpr int kAnswerVideo = 68;
constexpr int kAnswerRegistration = 71;
constexpr int kAnswerError = 69;

constexpr size_t kClientIdBytes = 40;  // given as 80 hexadecimal characters
constexpr size_t kDeviceIdBytes = 16;
constexpr size_t kMakerBytes = 16;

using Bytes = std::vector<uint8_t>;

// The answer-field switch records of a session.
enum class Switches
{
    Album,    // 29 switches
    Extra17,  // 17, set only at session open
    Extra22,  // 22, set only at session open
    Video     // 41
};

struct TrackAnswer
{
    Bytes id;
    std::string title;
    std::vector<std::string> performers;
    std::vector<std::string> composers;
    std::string genre;
    int number = 0;
};

struct DiscAnswer
{
    std::vector<TrackAnswer> tracks;
};

struct AlbumAnswer
{
    Bytes id;
    std::string title;
    std::string artist;
    std::string genre;
    std::string releaseDate;
    int number = 0;
    int score = 0;
    std::string imagePath;
    std::vector<DiscAnswer> discs;
};

struct VideoChapterAnswer
{
    int number = 0;
    int extra1 = 0;
    std::string title;
    int extra2 = 0;
};

struct CastAnswer
{
    std::string name;
    std::string role;
};

struct VideoDetailsAnswer
{
    Bytes id;
    int seconds = 0;
    std::string mpaa;
    std::string year;
    std::vector<std::string> genres;
    std::vector<std::string> directors;
    std::vector<std::string> producers;
    std::string description;
    std::string preferredDescription;
    std::vector<CastAnswer> cast;
    std::vector<VideoChapterAnswer> side1;
    std::vector<VideoChapterAnswer> side2;
};

struct VideoAnswer
{
    Bytes id;
    std::string title;
    std::string imagePath;
    int number = 0;
    bool hasDetails = false;
    VideoDetailsAnswer details;
};
// A song's side of a track query: its tags and its file's figures.
struct TrackDescription
{
    std::string path;
    std::string artist;
    std::string album;
    std::string title;
    std::string comment;
    int bitRate = 0;
    int trackNumber = 0;
};

// One track of a candidates query found on the answer's album.
struct CandidateMatch
{
    Bytes trackId;
    int trackNumber = 0;
    int extra = 0;
};

struct CandidatesAnswer
{
    AlbumAnswer album;
    std::vector<CandidateMatch> matches;
};

// Fingerprinting answers.
constexpr int kFingerprintTooShort = -1;
constexpr int kFingerprintBadFormat = -2;
constexpr int kFingerprintWantsMore = 20;
constexpr int kFingerprintComplete = 0;

// What a submission says of one album: one disc of tracks.
struct SubmittedTrack
{
    int number = 0;
    std::string title;
    std::vector<std::string> performers;
    std::vector<std::string> composers;
};

struct AlbumDescription
{
    std::string title;
    std::string artist;
    std::string genre;
    int discNumber = 1;
    std::vector<SubmittedTrack> tracks;
};

// One field of a record or of a nested field: where its payload lies.
struct Field
{
    uint8_t tag = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The fields of a payload, in order; false when a length runs past its end.
bool ReadFields(const uint8_t* data, size_t size, std::vector<Field>& fields);
// A field's payload as a number; 0 unless it is exactly 4 bytes.
int FieldNumber(const Field& field);
std::string FieldText(const Field& field);

class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // clientIdHex: 80 hexadecimal characters; false leaves the session closed.
    bool Open(const std::string& clientIdHex, const uint8_t (&deviceId)[kDeviceIdBytes],
              const char (&maker)[kMakerBytes]);
    bool IsOpen() const { return m_open; }

    const Bytes& GetAnswerFields(Switches record) const;
    // A record of the wrong size is refused.
    bool SetAnswerFields(Switches record, const Bytes& switches);

    Bytes BuildRegistrationRequest() const;
    Bytes BuildTextQuery(int kind, int kind2, const std::string& utf8, int maxResults, int language) const;
    Bytes BuildIdQuery(int kind, const std::vector<Bytes>& ids, int maxResults, int language) const;
    Bytes BuildTocQuery(const std::vector<int>& lengths, int firstStart, int leadout, int flag,
                        int language) const;
    Bytes BuildAlbumSubmission(const std::vector<int>& trackNumbers, int firstStart, int leadout,
                               const AlbumDescription& album) const;
    // Starts a fingerprint of a song of that format and length: the
    // milliseconds of its start to skip (44000 from 74006 ms on, else 0),
    // kFingerprintTooShort below 6006 ms, kFingerprintBadFormat below
    // 11025 Hz or for other than 1 or 2 channels.
    int BeginFingerprint(int channels, int sampleRate, int durationMs);
    // Feeds 16-bit PCM of the begun format: kFingerprintWantsMore until 20 s
    // of audio were fed (the rest of the last bytes is left unused), then
    // kFingerprintComplete; -1 when no fingerprint was begun.
    int FeedFingerprint(const uint8_t* pcm, size_t bytes);
    // The last completed fingerprint; empty until one completes.
    const std::vector<uint32_t>& GetFingerprint() const { return m_fingerprint; }
    // A track query of the last completed fingerprint; empty when there is
    // none.
    Bytes BuildTrackQuery(const TrackDescription& track, int flag, int language) const;

    // A request of another type with the common fields first, then the given
    // fields (each tag byte and payload).
    Bytes BuildRequest(uint8_t type, const std::vector<std::pair<uint8_t, Bytes>>& fields) const;

    // Reads the answer records of bytes (copied); the count, 0 when any
    // length does not fit.
    int ParseAnswers(const uint8_t* bytes, size_t size);
    // Record numbers start at 1; -1 when there is no such record.
    int GetAnswerKind(int record) const;
    // The fields of that record; false when there is none.
    bool GetAnswerFields(int record, std::vector<Field>& fields) const;
    bool GetAlbumAnswer(int record, AlbumAnswer& album) const;
    bool GetTrackAnswer(int record, TrackAnswer& track) const;
    // False for another kind or a malformed details field.
    bool GetVideoAnswer(int record, VideoAnswer& video) const;
    bool GetCandidatesAnswer(int record, CandidatesAnswer& answer) const;

    // Takes the device id of the last registration answer; false when there
    // is none.
    bool ApplyRegistration();
    const std::array<uint8_t, kDeviceIdBytes>& GetDeviceId() const { return m_deviceId; }

private:
    struct Record
    {
        int kind;
        size_t offset;
        size_t size;
    };

    struct Fingerprinter;

    bool m_open = false;
    std::unique_ptr<Fingerprinter> m_fingerprinter;
    std::vector<uint32_t> m_fingerprint;
    Bytes m_clientId;
    std::array<uint8_t, kDeviceIdBytes> m_deviceId{};
    std::array<uint8_t, kMakerBytes> m_maker{};
    Bytes m_switches[4];
    Bytes m_answer;
    std::vector<Record> m_records;
};

// Decoding of a track's fields, for the lookups that read track lists of
// other answers.
bool ReadTrackAnswer(const uint8_t* data, size_t size, TrackAnswer& track);

} // namespace lasso
