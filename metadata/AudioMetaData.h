#pragma once
// The one door to the tags of an audio file, whatever its format: name the
// file, Read it, then use the getters or the setters and Save. The handler of
// the file's format is chosen when the file is read.
//
// Until a Read succeeds every getter answers null, 0 or false, every
// setter does nothing and Save fails. An absent item is null. Text results point into the
// object: they stay valid until the next text getter, the next Read or the
// object's deletion, so callers copy them at once. One thread at a time.

#include <cstdint>
#include <memory>

class MultiMediaFile;
struct AlbumArt;

class AudioMetaData
{
public:
    explicit AudioMetaData(const wchar_t* path);
    ~AudioMetaData();
    AudioMetaData(const AudioMetaData&) = delete;
    AudioMetaData& operator=(const AudioMetaData&) = delete;

    // Parses the file with the handler of its format; false for a file of no
    // known format or one that does not parse. A second Read starts afresh,
    // dropping unsaved changes.
    bool Read(bool withAudioProperties);
    // Writes the changes into the file (target null) or into a new file at target.
    bool Save(const wchar_t* target = nullptr);

    const wchar_t* GetAlbumArtist();
    const wchar_t* GetAlbum();
    const wchar_t* GetTitle();
    const wchar_t* GetArtist();
    const wchar_t* GetComposer();
    const wchar_t* GetGenre();
    const wchar_t* GetYear();
    const wchar_t* GetComment();
    // An empty text removes the item.
    void SetAlbumArtist(const wchar_t* text);
    void SetAlbum(const wchar_t* text);
    void SetTitle(const wchar_t* text);
    void SetArtist(const wchar_t* text);
    void SetComposer(const wchar_t* text);
    void SetGenre(const wchar_t* text);
    void SetYear(const wchar_t* text);
    void SetComment(const wchar_t* text);
    int GetTrackNumber();
    void SetTrackNumber(int number);

    // Bits per second.
    int GetBitrate();
    // Seconds.
    int64_t GetDuration();

    // The cover, valid until it changes or the object dies.
    const AlbumArt* GetAlbumArt();
    // A null path removes the cover.
    bool SetAlbumArtFromFile(const wchar_t* imagePath);
    bool HasAlbumArt();

    // Whether the file's content is copy-protected; needs no Read.
    static bool IsProtected(const wchar_t* path);

private:
    bool IsRead() const;
    const wchar_t* AnswerText(void (MultiMediaFile::*get)());
    void ChangeText(void (MultiMediaFile::*set)(const wchar_t*), const wchar_t* text);

    std::unique_ptr<MultiMediaFile> m_file;
};
