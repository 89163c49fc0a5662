#include "metadata/AudioMetaData.h"

#include "metadata/FLACHandler.h"
#include "metadata/M4AHandler.h"
#include "metadata/MP3Handler.h"
#include "metadata/MultiMediaFile.h"
#include "metadata/OGGHandler.h"
#include "metadata/WAVHandler.h"
#include "metadata/WMAHandler.h"

namespace {

// The handler of a format code, or null for an unknown format.
// The handler of a format code, or null for an unknown format; it reads the
// file input already opened (and partly read) by the detector.
std::unique_ptr<MultiMediaFile> CreateHandler(int format, const wchar_t* path, std::unique_ptr<InputFile> input)
{
    switch (format) {
    case kFormatWma: return std::unique_ptr<MultiMediaFile>(new WMAHandler(path, std::move(input)));
    case kFormatMp3: return std::unique_ptr<MultiMediaFile>(new MP3Handler(path, std::move(input)));
    case kFormatM4a: return std::unique_ptr<MultiMediaFile>(new M4AHandler(path, std::move(input)));
    case kFormatOgg: return std::unique_ptr<MultiMediaFile>(new OGGHandler(path, std::move(input)));
    case kFormatFlac: return std::unique_ptr<MultiMediaFile>(new FLACHandler(path, std::move(input)));
    case kFormatWav: return std::unique_ptr<MultiMediaFile>(new WAVHandler(path, std::move(input)));
    default: return nullptr;
    }
}

} // namespace

AudioMetaData::AudioMetaData(const wchar_t* path) : m_file(new MultiMediaFile(path))
{
}

AudioMetaData::~AudioMetaData() = default;

bool AudioMetaData::Read(bool withAudioProperties)
{
    const int format = m_file->GetFormatCode();
    if (format == kFormatUnknown)
        return false;
    // One open of the file serves the detection and the whole read.
    std::unique_ptr<MultiMediaFile> handler = CreateHandler(format, m_file->GetPath().Data(), m_file->TakeInput());
    if (!handler)
        return false;
    // A handler that fails to read stays in place, unread, so that everything answers as before a read.
    m_file = std::move(handler);
    const bool read = m_file->Read(withAudioProperties);
    // What was read of the file is not kept: callers hold facades for a while.
    m_file->ReleaseInput();
    return read;
}

bool AudioMetaData::Save(const wchar_t* target)
{
    // A handler whose read failed half-way may still be able to write, but
    // the setters changed nothing, so such a save would report success for nothing.
    return IsRead() && m_file->Save(target);
}

bool AudioMetaData::IsRead() const
{
    return m_file->IsRead();
}

const wchar_t* AudioMetaData::AnswerText(void (MultiMediaFile::*get)())
{
    if (!IsRead())
        return nullptr;
    (m_file.get()->*get)();
    const WideString& answer = m_file->GetValueBuffer();
    return answer.Equals(kNullValue) ? nullptr : answer.Data();
}

void AudioMetaData::ChangeText(void (MultiMediaFile::*set)(const wchar_t*), const wchar_t* text)
{
    if (IsRead())
        (m_file.get()->*set)(text);
}

const wchar_t* AudioMetaData::GetAlbumArtist() { return AnswerText(&MultiMediaFile::GetAlbumArtist); }
const wchar_t* AudioMetaData::GetAlbum() { return AnswerText(&MultiMediaFile::GetAlbum); }
const wchar_t* AudioMetaData::GetTitle() { return AnswerText(&MultiMediaFile::GetTitle); }
const wchar_t* AudioMetaData::GetArtist() { return AnswerText(&MultiMediaFile::GetArtist); }
const wchar_t* AudioMetaData::GetComposer() { return AnswerText(&MultiMediaFile::GetComposer); }
const wchar_t* AudioMetaData::GetGenre() { return AnswerText(&MultiMediaFile::GetGenre); }
const wchar_t* AudioMetaData::GetYear() { return AnswerText(&MultiMediaFile::GetYear); }
const wchar_t* AudioMetaData::GetComment() { return AnswerText(&MultiMediaFile::GetComment); }
void AudioMetaData::SetAlbumArtist(const wchar_t* text) { ChangeText(&MultiMediaFile::SetAlbumArtist, text); }
void AudioMetaData::SetAlbum(const wchar_t* text) { ChangeText(&MultiMediaFile::SetAlbum, text); }
void AudioMetaData::SetTitle(const wchar_t* text) { ChangeText(&MultiMediaFile::SetTitle, text); }
void AudioMetaData::SetArtist(const wchar_t* text) { ChangeText(&MultiMediaFile::SetArtist, text); }
void AudioMetaData::SetComposer(const wchar_t* text) { ChangeText(&MultiMediaFile::SetComposer, text); }
void AudioMetaData::SetGenre(const wchar_t* text) { ChangeText(&MultiMediaFile::SetGenre, text); }
void AudioMetaData::SetYear(const wchar_t* text) { ChangeText(&MultiMediaFile::SetYear, text); }
void AudioMetaData::SetComment(const wchar_t* text) { ChangeText(&MultiMediaFile::SetComment, text); }

int AudioMetaData::GetTrackNumber() { return IsRead() ? m_file->GetTrackNumber() : 0; }

void AudioMetaData::SetTrackNumber(int number)
{
    if (IsRead())
        m_file->SetTrackNumber(number);
}

int AudioMetaData::GetBitrate() { return IsRead() ? m_file->GetBitrate() : 0; }
int64_t AudioMetaData::GetDuration() { return IsRead() ? m_file->GetDuration() : 0; }
const AlbumArt* AudioMetaData::GetAlbumArt() { return IsRead() ? m_file->GetAlbumArt() : nullptr; }
bool AudioMetaData::SetAlbumArtFromFile(const wchar_t* imagePath) { return IsRead() && m_file->SetAlbumArtFromFile(imagePath); }
bool AudioMetaData::HasAlbumArt() { return IsRead() && m_file->HasAlbumArt(); }

bool AudioMetaData::IsProtected(const wchar_t* path)
{
    MultiMediaFile detector(path);
    switch (detector.GetFormatCode()) {
    case kFormatWma: return WMAHandler(path, detector.TakeInput()).IsEncryptedOnDisk();
    case kFormatM4a: return M4AHandler(path, detector.TakeInput()).IsProtected();
    case kFormatOgg: return OGGHandler(path, detector.TakeInput()).IsProtected();
    case kFormatFlac: return FLACHandler(path, detector.TakeInput()).IsProtected();
    default: return false;
    }
}
