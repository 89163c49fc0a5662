#pragma once
// The header of an ASF (WMA) file, held in memory as its top-level objects in
// file order. Parsing turns the objects that carry tags into tag fields and
// reads the audio properties; each writer brings one changed field back into
// its object, and Bytes() gives the header to write in front of the file's
// unchanged data.
//
// Every length read from the file is checked against the object that holds it
// (objects against the header, nested objects against the Header Extension,
// descriptors and records against their object), so a malformed header is
// refused as a whole rather than half read.

#include "metadata/TagField.h"

#include <cstdint>
#include <vector>

// Object GUIDs in their text form.
extern const char kAsfHeaderObject[];
extern const char kAsfContentDescription[];
extern const char kAsfExtendedContentDescription[];
extern const char kAsfStreamProperties[];
extern const char kAsfAudioMedia[];
extern const char kAsfFileProperties[];
extern const char kAsfHeaderExtension[];
extern const char kAsfMetadataLibrary[];

class AsfHeader
{
public:
    // Headers above this size are refused: the whole header is held in memory.
    static const uint64_t kMaxSize = 64u << 20;

    // Parses a whole header (the Header Object with everything it contains)
    // and appends its tag fields to fields. On failure neither this object nor
    // fields change.
    bool Parse(const uint8_t* bytes, uint64_t size, std::vector<TagField>& fields);

    uint64_t Size() const;
    // The header as it is now: the Header Object's size and object count
    // brought up to date, followed by every object.
    std::vector<uint8_t> Bytes() const;
    // Index of the first top-level object with this GUID, or -1.
    int FindObjectRecord(const char* guid) const;

    // Bring one changed field into its object. A Content Description string
    // without its object is dropped (true: the same values live in the
    // extended attributes too). The Extended Content Description Object is
    // created when missing; a Metadata Library needs the Header Extension
    // Object and fails without it. With remove the field's descriptor or
    // record is cut out; one that is not there is no error. An existing field
    // whose entry is no longer in the object is appended. false when a value
    // does not fit its length field.
    bool WriteContentDescription(const TagField& field);
    bool WriteExtendedContentDescription(const TagField& field, bool remove);
    bool WriteMetadataLibrary(const TagField& field, bool remove);

    // The play duration less the preroll, in 100-ns units.
    uint64_t GetDuration() const { return m_duration; }
    uint32_t GetMaxBitrate() const { return m_maxBitrate; }
    // The audio stream's average, bits per second; 0 without an audio stream.
    uint32_t GetAverageBitrate() const { return m_averageBitrate; }
    uint16_t GetChannels() const { return m_channels; }
    uint32_t GetSampleRate() const { return m_sampleRate; }
    uint16_t GetBitsPerSample() const { return m_bitsPerSample; }
    // A Stream Properties Object has its encrypted-content flag set.
    bool IsEncrypted() const { return m_encrypted; }

private:
    using Object = std::vector<uint8_t>;

    bool ParseObject(const uint8_t* object, uint64_t size, std::vector<TagField>& fields);
    bool ParseHeaderExtension(const uint8_t* object, uint64_t size, std::vector<TagField>& fields);
    bool ParseStreamProperties(const uint8_t* object, uint64_t size);

    // Object 0 is the Header Object's own first 30 bytes.
    std::vector<Object> m_objects;
    uint32_t m_objectCount = 0;
    uint64_t m_duration = 0;
    uint32_t m_maxBitrate = 0;
    uint32_t m_averageBitrate = 0;
    uint16_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint16_t m_bitsPerSample = 0;
    bool m_encrypted = false;
};
