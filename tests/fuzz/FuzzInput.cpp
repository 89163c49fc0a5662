/*
 * Turns raw fuzz bytes into what the parsers take: a file on disk or a wxString. The first path
 * request creates one temporary folder, which later requests share, so writing the same name again
 * replaces the previous input. Once a handler has read such a file, ExerciseGetters asks it for
 * its values.
 */
#include "tests/fuzz/FuzzInput.h"

#include "metadata/MultiMediaFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The folder of this process's input files; it goes, with them, when the process ends.
class FuzzFolder
{
public:
    FuzzFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zm-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the fuzz inputs");
        m_path = pattern;
    }
    ~FuzzFolder()
    {
        // With an error_code, a failed deletion is dropped rather than thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

std::wstring FuzzFilePath(const wchar_t* name)
{
    static const FuzzFolder folder;
    return (folder.Path() / name).wstring();
}

std::wstring WriteFuzzFile(const wchar_t* name, const uint8_t* data, size_t size)
{
    const std::wstring path = FuzzFilePath(name);
    FILE* file = std::fopen(std::filesystem::path(path).c_str(), "wb");
    // Zero bytes still give a valid empty file, since fwrite then returns 0, equal to size. fclose
    // is checked because buffered bytes may fail to reach the disk only there.
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort(); // the harness itself failed: nothing below would test anything
    return path;
}

void ExerciseGetters(MultiMediaFile& file)
{
    void (MultiMediaFile::*const texts[])() = {
        &MultiMediaFile::GetAlbumArtist, &MultiMediaFile::GetAlbum,        &MultiMediaFile::GetTitle,
        &MultiMediaFile::GetArtist,      &MultiMediaFile::GetComposer,     &MultiMediaFile::GetGenre,
        &MultiMediaFile::GetYear,        &MultiMediaFile::GetComment,      &MultiMediaFile::GetUniqueFileId,
        &MultiMediaFile::GetCopyright,   &MultiMediaFile::GetPublisher,    &MultiMediaFile::GetCollectionId,
        &MultiMediaFile::GetAuthor,
    };
    for (auto get : texts)
        (file.*get)();
    file.GetTrackNumber();
    file.IsProtected();
    file.GetBitrate();
    file.GetChannels();
    file.GetSampleRate();
    file.GetDuration();
    file.GetBitsPerSample();
    file.GetAlbumArt();
    file.HasAlbumArt();
    file.HasEmbeddedAlbumArt();
}

wxString FuzzText(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const wxString text = wxString::FromUTF8(bytes, size);
    // FromUTF8 gives an empty string for invalid bytes, so empty text from a nonzero size means a
    // failed conversion. The single byte 0xFF takes this path and becomes U+00FF.
    if (!text.empty() || size == 0)
        return text;
    return wxString(bytes, wxConvISO8859_1, size);
}
