#pragma once
// Tags of FLAC files, from the metadata blocks read here directly: the audio
// properties from STREAMINFO, the tags from VORBIS_COMMENT, the cover from the
// first front-cover PICTURE block that parses, else the last PICTURE block
// that does. Only a file without any PICTURE block takes it from the comments
// "COVERART" and "COVERARTMIME" (which the next save turns into a PICTURE
// block).
//
// Saving writes "fLaC", the blocks in their order (the comment block rebuilt,
// a changed picture in place of the front-cover block, else of the block read,
// a removed one dropping the block read, every other block as it was, PICTURE
// and PADDING included) and then everything after the metadata unchanged. A leading ID3v2 tag is left out, and with it a trailing
// ID3v1 tag. A file whose comment block does not parse whole reads (the
// stream information decides) with the entries that do, and is never saved.

#include "metadata/VorbisCommentHandler.h"

#include <cstdint>
#include <vector>

class FLACHandler : public VorbisCommentHandler
{
public:
    explicit FLACHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    bool Read(bool withAudioProperties) override;
    bool Save(const wchar_t* target) override;

protected:
    // Pictures over 16,000,000 bytes are refused.
    uint32_t GetPictureLimit() const override;

private:
    struct Block
    {
        uint8_t type = 0;
        int64_t offset = 0;  // of the header
        uint32_t length = 0; // of the body
        int64_t pictureType = -1; // of a PICTURE block whose body holds one
    };

    // Finds "fLaC" (after a leading ID3v2 tag) and every metadata block.
    bool ScanFile();
    bool ReadStreamInfo();
    bool ReadComments();
    void ReadPicture();
    // Takes the picture from the comments "COVERART" and "COVERARTMIME".
    void LoadCoverArtComments();
    bool ReadBlockBody(const Block& block, ByteHolder& body);
    bool ApplyChanges();
    void BuildPictureBlock();
    void BuildCommentBlock();
    bool BuildMetadata();
    // The block a changed picture replaces: the front cover, else the block read.
    int ReplacedPictureBlock() const;

    ByteHolder m_metadata;
    ByteHolder m_pictureBlock;
    ByteHolder m_commentBlock; // the new VORBIS_COMMENT body
    std::vector<Block> m_blocks;
    int m_streamInfoBlock = -1; // indexes into m_blocks
    int m_commentBlockIndex = -1;
    int m_pictureBlockIndex = -1; // the picture read
    int m_savedPictureBlockIndex = -1; // where the last metadata built put it
    int64_t m_fileLength = 0;
    int64_t m_audioOffset = 0;
    bool m_hasId3v1 = false;
    // The metadata was read whole, so a save loses nothing.
    bool m_writable = false;
};
