#pragma once
// Tags of Ogg Vorbis files. The audio properties come from the identification
// header on the first page and the granule positions of the first and last
// pages; the comments from the comment header, which starts the second page
// and may go on over several. The pages are read and written here directly.
//
// Saving rebuilds only the pages of the comment header: the new header, then
// the packets that followed it on its last page, unchanged and with their
// lacing values. When the number of those pages changes, every later page of
// the stream gets its new sequence number and checksum. Every other page is
// checked on the way: a file with a damaged one is not written.
// Pictures are kept in the comments "COVERART" (base64) and "COVERARTMIME";
// a file without them shows the front cover (or else the first picture) of
// its METADATA_BLOCK_PICTURE comments, which give way when the picture is
// replaced or removed.

#include "metadata/VorbisCommentHandler.h"

#include <cstdint>
#include <vector>

class OGGHandler : public VorbisCommentHandler
{
public:
    explicit OGGHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    bool Read(bool withAudioProperties) override;
    bool Save(const wchar_t* target) override;

protected:
    // Refused when the picture and the rest of the comment page exceed 56000 bytes.
    uint32_t GetPictureLimit() const override;

private:
    struct Page
    {
        int64_t offset = 0;
        uint8_t header[27] = {};
        std::vector<uint8_t> lacing;
        uint64_t size = 0; // header, lacing values and data

        int64_t Granule() const;
        uint32_t Serial() const;
    };
    // Reads the page header at offset; false when none lies there whole.
    bool ReadPageHeader(int64_t offset, int64_t fileLength, Page& page);
    // Whether the file ends inside the header or lacing table of the page at offset.
    bool EndsInCutPageHeader(int64_t offset);

    // Reads the first page and the identification header it must hold.
    bool ReadIdentificationPage(int64_t fileLength, Page& first, uint8_t* packet);
    bool ReadAudioProperties();
    // The granule position of the last page, found from the end of the file
    // (pages from offset from on); false when the walk from the start must
    // tell. cut tells whether the file ends inside a page's header or lacing table.
    bool FindLastGranule(int64_t fileLength, int64_t from, uint32_t serial, int64_t& granule, bool& cut);
    // cut: the file ends inside a page's header or lacing table.
    bool SetProperties(int64_t fileLength, int64_t firstGranule, int64_t lastGranule, bool cut);
    void ParseIdentificationHeader(const uint8_t* bytes);
    bool ReadComments();
    void LoadCoverArt();
    // The picture of a METADATA_BLOCK_PICTURE comment; false when none reads.
    bool LoadPictureBlock();
    // True when the picture comments changed.
    bool StoreCoverArt();
    // Whether a page of the comment header has a checksum that does not match.
    bool HasDamagedCommentPage();
    // Carries the changes into the comments and rebuilds the comment
    // header's pages when anything changed or one of them is damaged; false
    // for damage that may not be mended (the header does not parse whole).
    bool ApplyChanges();
    // Lays the new comment header, and what followed it on its last page, out
    // on as many pages as it needs.
    void BuildCommentPages();
    // Copies the pages from offset from up to offset to (-1: the end),
    // moving the sequence numbers of the stream's pages by shift; false at a
    // whole page whose checksum does not match.
    bool CopyCheckedPages(int64_t from, int64_t to, int32_t shift);

    // The pages that held the comment header: from the offset up to the end,
    // count of them; the first one's and the last one's header as read.
    int64_t m_commentPageOffset = 0;
    int64_t m_commentPageEnd = 0;
    uint32_t m_commentPageCount = 0;
    uint8_t m_firstHeaderPage[27] = {};
    uint8_t m_lastHeaderPage[27] = {};
    // The pages of a save being prepared, empty when they stay as read.
    ByteHolder m_commentPages;
    uint32_t m_newPageCount = 0;
    // What follows the comment header on its last page: the lacing values and
    // bytes of the next packets (normally the setup header, or its start).
    std::vector<uint8_t> m_setupLacing;
    ByteHolder m_setupPart;
    // The comment header was read whole, so a save loses nothing.
    bool m_commentsRead = false;
    // The comment list and the start of the setup header parse whole: pages
    // with a wrong checksum may be rebuilt.
    bool m_wholeHeader = false;
};
