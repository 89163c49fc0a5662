#pragma once
// Tags of WMA (ASF) files. The song items map onto the attributes of the ASF
// header ("WM/AlbumTitle", "WM/Title", ... and the Content Description
// strings); the album picture is the "WM/Picture" attribute. A media library
// may also leave the album art beside the music as
// "AlbumArt_{<collection id>}_Large.jpg" (or "_Small.jpg"); such a side file
// counts as the song's album art when the file holds no picture itself.
//
// Saving rewrites only the header: the new header followed by the file's
// unchanged data.

#include "metadata/AsfHeader.h"
#include "metadata/MultiMediaFile.h"

#include <initializer_list>

class WMAHandler : public MultiMediaFile
{
public:
    // The largest picture the handler stores: the whole "WM/Picture" value
    // must fit the 16-bit length of an extended attribute.
    static const uint32_t kMaxPictureSize = 65400;

    explicit WMAHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);
    ~WMAHandler() override;

    // withAudioProperties is ignored: the header always gives them.
    bool Read(bool withAudioProperties) override;
    bool Save(const wchar_t* target) override;

    void GetAlbumArtist() override;
    void SetAlbumArtist(const wchar_t* text) override;
    void GetAlbum() override;
    void SetAlbum(const wchar_t* text) override;
    void GetTitle() override;
    void SetTitle(const wchar_t* text) override;
    void GetArtist() override;
    // Also replaces the album artist.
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
    void SetUniqueFileId(const wchar_t* text) override;
    void GetUniqueFileId() override;
    void GetCopyright() override;
    void SetCopyright(const wchar_t* text) override;
    void GetPublisher() override;
    void SetPublisher(const wchar_t* text) override;
    void GetCollectionId() override;
    // A GUID text ("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"); the album-art side
    // file is looked for again. It is stored in the Metadata Library, which a
    // file without a Header Extension Object cannot hold: Save then fails.
    void SetCollectionId(const wchar_t* text) override;
    void GetAuthor() override;
    void SetAuthor(const wchar_t* text) override;

    bool IsProtected() override;
    int GetBitrate() override;
    int16_t GetChannels() override;
    int GetSampleRate() override;
    int64_t GetDuration() override;
    int16_t GetBitsPerSample() override;

    // The embedded picture, else the side file's (read anew, "image/jpeg"),
    // else null.
    const AlbumArt* GetAlbumArt() override;
    // Embeds the side file's picture when the file holds none.
    bool EmbedSideFileArt() override;
    bool HasAlbumArt() override;
    bool HasEmbeddedAlbumArt() override;

    // Whether the file's first Stream Properties Object marks its content as
    // encrypted, read from the file without reading the tags.
    bool IsEncryptedOnDisk();

protected:
    uint32_t GetPictureLimit() const override;

private:
    bool ReadHeader(std::vector<uint8_t>& bytes);
    // The file position of the first top-level header object with this GUID; 0 when absent.
    uint64_t FindObjectOffset(const char* guid);
    void FindSideFileArt();
    void StorePicture();
    bool PrepareSave();
    // Answers with the first of the attributes that has a value.
    void AnswerFirst(std::initializer_list<const char16_t*> names);

    AsfHeader m_header;
    // Where the data of the file on disk begins.
    uint64_t m_fileHeaderSize = 0;
    AlbumArt m_sideFileArt;
    bool m_hasSideFileArt = false;
    WideString m_collectionId;
    WideString m_sideFileArtPath;
};
