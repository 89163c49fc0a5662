#pragma once
// What the Ogg Vorbis and FLAC handlers share: tags kept as Vorbis comments
// (NAME=value entries in UTF-8 behind a vendor string). The comments are held
// as a list of records in file order; every entry with a readable name and
// value is mirrored into the base's field list, which the getters and setters
// use. Saving carries the changed fields back into the records, each keeping
// its place; entries the handler does not understand keep their bytes.
//
// Where the comment header lies in the file and how it is rewritten is each
// handler's own business (Ogg pages, FLAC metadata blocks).

#include "metadata/MultiMediaFile.h"
#include "metadata/NamedBlock.h"

#include <cstdint>
#include <vector>

// Today's writers keep pictures as FLAC picture blocks in base64, under this name.
inline constexpr char16_t kPictureBlockComment[] = u"METADATA_BLOCK_PICTURE";

class VorbisCommentHandler : public MultiMediaFile
{
public:
    void GetAlbumArtist() override;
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
    // The decimal number at the start of TRACKNUMBER ("3/12" gives 3); 0 when absent.
    int GetTrackNumber() override;
    void SetTrackNumber(int number) override;
    void GetComment() override;
    void SetComment(const wchar_t* text) override;
    void GetUniqueFileId() override;
    void GetCopyright() override;
    void SetCopyright(const wchar_t* text) override;
    void GetPublisher() override;
    void SetPublisher(const wchar_t* text) override;
    void GetCollectionId() override;
    void GetAuthor() override;
    void SetAuthor(const wchar_t* text) override;
    bool IsProtected() override;
    int GetBitrate() override;
    int16_t GetChannels() override;
    int GetSampleRate() override;
    int64_t GetDuration() override;
    int16_t GetBitsPerSample() override;
    const AlbumArt* GetAlbumArt() override;
    bool HasAlbumArt() override;
    bool HasEmbeddedAlbumArt() override;

protected:
    explicit VorbisCommentHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    // Reads a comment list (vendor, count, entries) from offset from of list
    // to its end into the records, which keep list's memory, and the fields.
    // False when a length runs past the end: the entries before it are taken
    // all the same. used receives the bytes the list took.
    bool ParseComments(const ByteHolder& list, uint32_t from, uint32_t* used = nullptr);
    // The comment list as written: vendor, count and every record, without a framing bit.
    ByteHolder BuildCommentList() const;

    // Reads a FLAC picture block (the body of a PICTURE block, or the bytes
    // of a METADATA_BLOCK_PICTURE comment) into art, whose picture keeps
    // block's memory, with the description "Front Cover"; false when a
    // length runs past the block. type receives the picture type.
    static bool ParsePictureBlock(const ByteHolder& block, AlbumArt& art, uint32_t* type = nullptr);

    int FindComment(const char16_t* name) const;
    void RemoveComment(const char16_t* name);
    void AddComment(const NamedBlock& record);
    // Replaces the value of the first record named name, or appends one.
    void PutComment(const char16_t* name, const ByteHolder& value);
    // Carries one changed field into the records: an empty text removes its
    // record. Clears the field's changed flag.
    void StoreField(int fieldIndex);
    // StoreField for every changed field; true when there was one.
    bool StoreChangedFields();

    // What a save that fails, or goes to another file, must leave as it was.
    struct PendingState
    {
        std::vector<TagField> fields;
        std::vector<NamedBlock> comments;
        bool artChanged = false;
    };
    // The bytes are shared with the handler's, not copied: a save changes few.
    PendingState KeepPendingState() const;
    void RestorePendingState(PendingState&& state);

    // Audio properties, answered by the shared getters.
    uint32_t m_duration = 0;
    uint32_t m_bitrate = 0;
    uint32_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_bitsPerSample = 0;

    ByteHolder m_vendor;
    std::vector<NamedBlock> m_comments;

private:
    void SetCommentField(const char16_t* name, const wchar_t* text);
};
