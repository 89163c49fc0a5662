#pragma once
// Base of the audio tag handlers and, used on its own, the format detector:
// constructing one classifies the file by its first bytes and the last letter
// of its name. A handler parses the file's tags into a list of fields, answers
// text getters through its value buffer (the value, or kNullValue for an absent
// item), marks fields changed in its setters and writes them only on Save.
//
// Saving always writes a whole new file under a temporary name beside the file
// it replaces and then renames it over that file in one step, so the old file
// stays intact until the new one is complete.

#include "metadata/InputFile.h"
#include "metadata/TagCodecs.h"
#include "metadata/TagField.h"
#include "metadata/VDString.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class wxString;

// Format codes.
enum AudioFormat
{
    kFormatUnknown = 0,
    kFormatWma = 1,
    kFormatMp3 = 2,
    kFormatM4a = 3,
    kFormatOgg = 4,
    kFormatFlac = 5,
    kFormatWav = 6,
};

// Image types of SetAlbumArt.
enum AlbumArtImageType
{
    kImageJpeg = 1,
    kImageGif = 2,
    kImageBmp = 3,
};

class MultiMediaFile
{
public:
    // With input (taken from a detector of the same path), the file is not opened again.
    explicit MultiMediaFile(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);
    virtual ~MultiMediaFile();
    MultiMediaFile(const MultiMediaFile&) = delete;
    MultiMediaFile& operator=(const MultiMediaFile&) = delete;

    int GetFormatCode() const { return m_formatCode; }
    // Hands the open file, and what was read of it, to the handler that reads it next.
    std::unique_ptr<InputFile> TakeInput();
    // Closes the file and forgets what was read of it.
    void ReleaseInput();
    bool IsRead() const { return m_isRead; }
    const WideString& GetPath() const { return m_path; }
    // The answer of the last text getter; no text before the first one.
    const WideString& GetValueBuffer() const { return m_valueBuffer; }

    virtual bool Read(bool withAudioProperties);
    // Writes the changed tags to target, or in place when target is null or the file's own path.
    virtual bool Save(const wchar_t* target);

    // Text getters leave their answer in the value buffer.
    virtual void GetAlbumArtist();
    virtual void SetAlbumArtist(const wchar_t* text);
    virtual void GetAlbum();
    virtual void SetAlbum(const wchar_t* text);
    virtual void GetTitle();
    virtual void SetTitle(const wchar_t* text);
    virtual void GetArtist();
    virtual void SetArtist(const wchar_t* text);
    virtual void GetComposer();
    virtual void SetComposer(const wchar_t* text);
    virtual void GetGenre();
    virtual void SetGenre(const wchar_t* text);
    virtual void GetYear();
    virtual void SetYear(const wchar_t* text);
    virtual int GetTrackNumber();
    virtual void SetTrackNumber(int number);
    virtual void GetComment();
    virtual void SetComment(const wchar_t* text);
    virtual void SetUniqueFileId(const wchar_t* text);
    virtual void GetUniqueFileId();
    virtual void GetCopyright();
    virtual void SetCopyright(const wchar_t* text);
    virtual void GetPublisher();
    virtual void SetPublisher(const wchar_t* text);
    virtual void GetCollectionId();
    virtual void SetCollectionId(const wchar_t* text);
    virtual void GetAuthor();
    virtual void SetAuthor(const wchar_t* text);
    virtual bool IsProtected();
    virtual int GetBitrate();
    virtual int16_t GetChannels();
    virtual int GetSampleRate();
    virtual int64_t GetDuration();
    virtual int16_t GetBitsPerSample();
    // The embedded picture, valid until it changes or the object dies; null when there is none.
    virtual const AlbumArt* GetAlbumArt();
    // False for a format without pictures or a picture over its limit.
    bool SetAlbumArt(const void* data, uint32_t size, int imageType);
    // A null path asks to remove the embedded picture.
    bool SetAlbumArtFromFile(const wchar_t* imagePath);
    virtual bool EmbedSideFileArt();
    virtual bool HasAlbumArt();
    virtual bool HasEmbeddedAlbumArt();

protected:
    // ---- the audio file, opened read-only ----
    // The file is opened once and stays open, with what was read of it, until
    // the object goes or a save replaces it; OpenInput puts the position back
    // at 0 and CloseInput keeps it open.
    bool OpenInput();
    bool CloseInput();
    uint32_t ReadInput(uint32_t count, void* buffer);
    // The file's bytes in memory, without a copy: see InputFile::Bytes.
    const uint8_t* InputBytes(int64_t offset, uint32_t count, uint32_t& got);
    // The same, held: see InputFile::SharedBytes.
    ByteHolder SharedInputBytes(int64_t offset, uint32_t count);
    bool SeekInput(int64_t offset);
    // Relative to the current position; false when a step forward passes the end.
    bool SeekInputBy(int64_t offset);
    bool SeekInputFromEnd(int64_t offset);
    int64_t TellInput();
    bool InputAtEnd();
    // The input's length in bytes (its position is kept), -1 on failure.
    int64_t InputLength();
    // Copies input bytes from offset from up to offset to (-1: the end of the
    // input) to the output; false when the input ends early or a write fails.
    bool CopyInput(int64_t from, int64_t to);

    // ---- the new file, during WriteTagFile only ----
    uint32_t WriteOutput(const void* data, uint32_t count);
    // Keeps the system's answer to the first output failure of the save, for
    // the user; false.
    bool KeepOutputError(int error);

    static int RemoveFile(const wchar_t* name);
    // 0 on success; -1 without trying when a name is empty.
    virtual int RenameFile(const wchar_t* from, const wchar_t* to);

    // Reads a whole file (a picture) opened read-only; false when it cannot be
    // opened, read whole or is larger than maxSize.
    static bool ReadWholeFile(const wchar_t* name, uint32_t maxSize, ByteHolder& bytes);

    // ---- the embedded picture, as the picture setters of the handlers share it ----
    // Takes a copy of the bytes; imageType (AlbumArtImageType) sets the MIME
    // type, any other value keeps it. Sets artChanged and hasEmbeddedArt.
    void StoreEmbeddedArt(const void* data, uint32_t size, int imageType);
    // The same from an image file, the MIME type chosen by the path; false
    // (and the picture unchanged) when the file cannot be read whole or is
    // larger than maxSize.
    bool LoadEmbeddedArtFile(const wchar_t* imagePath, uint32_t maxSize);

    // The largest picture the format takes, in bytes; 0 for a format that
    // holds none.
    virtual uint32_t GetPictureLimit() const;

    // True when a save to target replaces the audio file itself.
    bool SavesInPlace(const wchar_t* target) const;
    // The save procedure of every writing handler: writeBody writes the new
    // file through WriteOutput and CopyInput; the result is put in place of
    // target (or of the audio file) by one rename. The temporary file is a
    // new hidden one beside the target, ".<name>.<random>.retag.<extension>";
    // such files left by a save cut short are removed first. On any failure
    // the temporary file is removed, the old file is untouched and the cause
    // is noted for the user (core/WriteFailure.h). A target this user may not
    // write is refused.
    bool WriteTagFile(const wchar_t* target, const char* extension, const std::function<bool()>& writeBody);

    // ---- fields ----
    int FindField(const char16_t* name) const;
    bool AddField(const char16_t* name, const void* value, uint32_t valueLength, uint32_t valueType, uint32_t kind);
    // The same, keeping value's buffer instead of copying it.
    bool AddField(const char16_t* name, ByteHolder value, uint32_t valueType, uint32_t kind);
    // Stores text converted by valueType under name; the field's index, or -1.
    int SetField(const char16_t* name, const wchar_t* text, uint32_t valueType, uint32_t kind);
    // The value of the first field named name as text, or kNullValue when it
    // is absent or holds 2 bytes or fewer as UTF-16.
    WideString GetFieldText(const char16_t* name) const;
    int FirstChangedField() const;
    int FieldCount() const { return int(m_fields.size()); }

    // Puts GetFieldText of name into the value buffer.
    void AnswerField(const char16_t* name);
    void AnswerNull() { m_valueBuffer = kNullValue; }
    bool ValueIsNull() const { return m_valueBuffer.Equals(kNullValue); }

    // First, so that it goes last: the bytes a handler holds of it (a
    // picture) go before it, and its buffers serve the next file.
    std::unique_ptr<InputFile> m_input;
    int m_formatCode = kFormatUnknown;
    AlbumArt m_embeddedArt;
    WideString m_valueBuffer;
    bool m_isProtected = false;
    bool m_isRead = false;
    bool m_hasEmbeddedArt = false;
    bool m_artChanged = false;
    // The embedded picture goes at the next save.
    bool m_removePicture = false;
    WideString m_folder;
    WideString m_path;
    int64_t m_position = 0; // of the next ReadInput
    bool m_atEnd = false;   // the last read stopped at the end of the file
    FILE* m_output = nullptr;
    int m_outputError = 0;
    uint32_t m_copyBlockSize = 256 * 1024; // a save copies the media data in blocks of this size
    std::vector<TagField> m_fields;

private:
    int DetectAudioFormat();
};
