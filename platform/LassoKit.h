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
//   (75, 68, 78, 80 and 79 occur; their payloads are read by the lookups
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

    bool m_open = false;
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
