#pragma once
// Tags of MP3 files: the ID3v2 tag (versions 2.2, 2.3 and 2.4) at the start
// of the file and the ID3v1 tag in its last 128 bytes, and the properties of
// the MPEG audio stream measured from its frame headers.
//
// Reading turns the ID3v2 frames into fields (texts, comments, the picture,
// the unique file identifier) and keeps every frame as it was read, with its
// unsynchronisation removed, for writing back. Frames that are compressed or
// encrypted keep their flags and give no field. Every frame size is checked
// against the tag: a damaged frame ends the parse, the frames before it stay.
//
// Saving writes an ID3v2 tag (version 2.3 when the file had none, else the
// file's version) in front of the audio and drops an ID3v1 tag, whose values
// move into ID3v2 frames; only when an APEv2 or Lyrics3 block sits before it
// (so that readers still find that block), or when the file holds no audio at
// all (so that it is more than a tag), does the ID3v1 tag stay, with the new
// values. Changed items become new frames; every other frame is written back
// with its data and flags as read.

#include "metadata/MpegFrameHeader.h"
#include "metadata/MultiMediaFile.h"

#include <cstdint>
#include <vector>

// One ID3v2 frame as read.
struct Id3Frame
{
    Utf16String id;      // three characters in ID3v2.2, four otherwise
    uint32_t size = 0;   // bytes of data
    uint16_t flags = 0;  // the frame's flags; the unsynchronisation flag is clear since data is decoded
    ByteHolder data;     // the frame's data with any unsynchronisation removed
    bool active = true;  // false for an iTunes-style comment, which is never overwritten
};

class MP3Handler : public MultiMediaFile
{
public:
    explicit MP3Handler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    bool Read(bool withAudioProperties) override;
    // Refused (false) unless the file was read.
    bool Save(const wchar_t* target) override;

    void GetAlbumArtist() override;
    void SetAlbumArtist(const wchar_t* text) override;
    void GetAlbum() override;
    void SetAlbum(const wchar_t* text) override;
    void GetTitle() override;
    void SetTitle(const wchar_t* text) override;
    void GetArtist() override;
    void SetArtist(const wchar_t* text) override;
    void GetComposer() override;
    void SetComposer(const wchar_t* text) override;
    void GetGenre() override;
    void SetGenre(const wchar_t* text) override;
    void GetYear() override;
    void SetYear(const wchar_t* text) override;
    int GetTrackNumber() override;
    void SetTrackNumber(int number) override;
    void GetComment() override;
    void SetComment(const wchar_t* text) override;
    void GetUniqueFileId() override;
    void SetUniqueFileId(const wchar_t* text) override;
    void GetCopyright() override;
    void SetCopyright(const wchar_t* text) override;
    void GetPublisher() override;
    void SetPublisher(const wchar_t* text) override;
    void GetCollectionId() override;
    void GetAuthor() override;
    int GetBitrate() override;
    int16_t GetChannels() override;
    int GetSampleRate() override;
    int64_t GetDuration() override;
    int16_t GetBitsPerSample() override;
    const AlbumArt* GetAlbumArt() override;
    bool HasAlbumArt() override;
    bool HasEmbeddedAlbumArt() override;

protected:
    uint32_t GetPictureLimit() const override;

    // Index of the first active frame with that id, or -1.
    int FindFrame(const char16_t* id) const;
    void RemoveFrame(int index);

    bool m_iTunesComment = false;
    bool m_hasId3v2 = false;
    bool m_hasFooter = false;
    bool m_hasId3v1 = false;
    bool m_blockBeforeId3v1 = false; // an APEv2 or Lyrics3v2 block ends just before the ID3v1 tag
    uint32_t m_audioStart = 0;     // offset of the first audio frame after the ID3v2 tag, or 0
    uint32_t m_tagEnd = 0;         // end of the file's ID3v2 tag (footer included), 0 without one
    uint32_t m_duration = 0;       // seconds
    uint32_t m_bitrate = 0;        // bits per second
    uint32_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_bitsPerSample = 0;
    int m_majorVersion = -1;       // of the ID3v2 tag; 4 for a file without one
    uint8_t m_headerFlags = 0;
    uint32_t m_tagSize = 0;        // the ID3v2 tag without its 10-byte header
    ByteHolder m_id3v1Tag;
    ByteHolder m_tagBuffer;        // the ID3v2 tag built for a save, header included
    std::vector<Id3Frame> m_frames;
    // A variable stream's length comes from the encoder's summary when it
    // agrees with the file; cleared, the frames are walked to the end.
    bool m_readsStreamSummary = true;

private:
    bool LocateTags();
    bool LoadTags();
    // The whole ID3v2 tag, header included, held in the memory the input
    // read it into; empty when it is not all there.
    ByteHolder TagBytes();
    bool ParseFrames();
    // The frame's data is the size bytes at at in tag, shared unless they need decoding.
    void ParseFrame(const char16_t* id, const ByteHolder& tag, uint32_t at, uint32_t size, uint16_t flags);
    void LoadEmbeddedPicture();
    // Where a frame's data starts after its group and length bytes; whether it
    // is compressed or encrypted (or too short for those bytes) and so not read.
    uint32_t DataOffset(const Id3Frame& frame) const;
    bool IsOpaque(const Id3Frame& frame) const;
    bool ParseId3v1();
    // The frame id of an item: the ID3v2.2 id for tags below version 3.
    const char16_t* ItemId(const char16_t* id, const char16_t* oldId) const;
    void AnswerItem(const char16_t* id, const char16_t* oldId, const char16_t* v1Name = nullptr);
    // The track item as text (ID3v2, else the ID3v1.1 track byte).
    void GetTrackText();
    void SetTrackText(const wchar_t* text);
    // Sets the item's ID3v2 field, and its ID3v1 field (v1Name) while the file has that tag.
    void SetItem(const char16_t* id, const char16_t* oldId, const wchar_t* text, const char16_t* v1Name = nullptr);
    const char16_t* PictureId() const;

    // ---- writing ----
    // Brings the frames up to date with the changed fields and builds the tag
    // to write; false when the tag would not fit its size fields.
    bool PrepareTagForSave();
    // Moves ID3v1 values that have no ID3v2 frame into ID3v2 fields.
    void CarryId3v1Values();
    // The ID3v1 tag as read, with the values of its fields now.
    ByteHolder BuildId3v1Tag() const;
    void StorePictureField();
    void WriteFieldToFrame(int fieldIndex);
    bool BuildTag();

    // ---- MPEG audio ----
    // The first MPEG frame header at or after start and before any ID3v1
    // tag; 0 when there is none.
    uint32_t FindFirstAudioFrame(uint32_t start);
    enum class Resync { kFailed, kFrame, kEndOfAudio };
    Resync ResyncToFrame(int lastFrameLength, int64_t fileLength);
    // The encoder's summary in the first frame (at first), when its counts
    // agree with where the audio ends and with the stream's frame lengths.
    bool FitsStreamSummary(uint32_t first, int64_t fileLength, MpegStreamSummary& summary);
    bool ReadAudioProperties();
};
