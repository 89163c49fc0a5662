#pragma once
// Tags of Ogg Vorbis files. The audio properties come from the identification
// header on the first page and the granule positions of the first and last
// pages; the comments from the comment header, which must start the second
// page and end on it. The pages are read and written here directly.
//
// Saving rebuilds only the second page: the new comment header, then the
// packets that followed it on that page, unchanged and with their lacing
// values, so every later page stays valid as it is. A comment header that
// would not fit one page (255 lacing values) is refused rather than written.
// Pictures are kept in the comments "COVERART" (base64) and "COVERARTMIME".

#include "metadata/VorbisCommentHandler.h"

#include <cstdint>
#include <vector>

class OGGHandler : public VorbisCommentHandler
{
public:
    explicit OGGHandler(const wchar_t* path);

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

    // Reads the first page and the identification header it must hold.
    bool ReadIdentificationPage(int64_t fileLength, Page& first, uint8_t* packet);
    bool ReadAudioProperties();
    void ParseIdentificationHeader(const uint8_t* bytes);
    bool ReadComments();
    void LoadCoverArt();
    // True when the picture comments changed.
    bool StoreCoverArt();
    bool ApplyChanges();
    bool BuildCommentPage();
    // The largest picture the comment page is allowed to take.

    ByteHolder m_commentPage;
    int64_t m_commentPageOffset = 0;
    int64_t m_commentPageEnd = 0;
    // What follows the comment header on its page: the lacing values and bytes
    // of the next packets (normally the setup header, or its start).
    std::vector<uint8_t> m_setupLacing;
    ByteHolder m_setupPart;
    // The comment page was read whole, so a save loses nothing.
    bool m_commentsRead = false;
};
