#pragma once
// Tags of MPEG-4 audio files: the iTunes-style items of moov/udta/meta/ilst,
// the front cover ("covr"), copy protection (a "drms" sample entry) and the
// audio properties from the movie and track headers.
//
// The whole moov atom is held in memory as the list of its children. Saving
// edits the udta child, shifts the chunk offsets of every track by the change
// in the moov's size when the media data lies after it, and rewrites the file
// with the new moov at the old one's place; the media data is copied as it is.
// Every atom size is checked against its parent before use: a malformed file
// reads as false and is never written. A moov cut short by the end of the
// file reads what it holds whole, and such a file is never written.

#include "metadata/MultiMediaFile.h"
#include "metadata/NamedBlock.h"

#include <cstdint>
#include <vector>

class M4AHandler : public MultiMediaFile
{
public:
    explicit M4AHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    bool Read(bool withAudioProperties) override;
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
    void GetCopyright() override;
    void SetCopyright(const wchar_t* text) override;
    void GetPublisher() override;
    void GetCollectionId() override;
    void GetAuthor() override;
    void SetAuthor(const wchar_t* text) override;
    // Loads the moov by itself, so it also answers for a handler never read.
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
    uint32_t GetPictureLimit() const override;

private:
    // ---- reading ----
    bool LoadMovieAtom();
    bool ParseMovieAtom();
    void ReadMovieHeader(const uint8_t* atom, uint32_t size);
    bool ReadTrackProperties(const uint8_t* trak, uint32_t size);
    void ReadProfile(const uint8_t* atom, uint32_t size);
    void ParseUserData(const uint8_t* udta, uint32_t size);
    bool HasProtectedEntry() const;
    void AnswerItem(const char16_t* name, const char16_t* fallback = nullptr);

    // ---- writing ----
    bool ApplyChanges();
    void StoreCoverArt();
    void ResolveItemAliases();
    void CreateUserData();
    bool EnsureItemList();
    void WriteItem(int fieldIndex);
    void RemoveItem(const char16_t* name);
    // Puts the number into the trkn item, keeping its total; a new item has none.
    void WriteTrackNumber(uint16_t number);
    int FindUserDataChild() const;
    bool LocateItemList(uint32_t& meta, uint32_t& ilst) const;
    // Grows (or shrinks) the udta child and the moov by delta at offset at of
    // udta, fixing the sizes of the atoms in chain (offsets within udta).
    void ResizeUserData(uint32_t at, int64_t delta, const ByteHolder& inserted, std::initializer_list<uint32_t> chain);
    bool AdjustChunkOffsets(int64_t delta);
    void RebuildMovieAtom();

    double m_exactDuration = 0.0;
    uint32_t m_duration = 0;
    uint32_t m_bitrate = 0;
    uint32_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_bitsPerSample = 0;
    ByteHolder m_moov;
    bool m_moovFound = false;
    // The moov runs past the end of the file: what it holds whole reads, and the file is never written.
    bool m_moovCut = false;
    // The udta's meta atom or its item list cannot be walked whole: tags are not written into it.
    bool m_metaDamaged = false;
    uint32_t m_moovSize = 0;
    int64_t m_moovOffset = 0;
    int64_t m_moovEnd = 0;
    std::vector<NamedBlock> m_moovChildren;
};
