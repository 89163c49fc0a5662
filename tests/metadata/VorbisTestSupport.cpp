/*
 * Splits the text an outside tag reader printed into NAME=value entries and holds a MultiMediaFile
 * against such a list. FirstValue looks a name up among the entries, and ExpectGettersMatch calls
 * the getters in turn, comparing what each leaves in the file's value buffer with the entry found.
 */
#include "tests/metadata/VorbisTestSupport.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vorbis {

std::vector<std::string> Lines(const wxString& text)
{
    std::vector<std::string> lines;
    // The third argument 0 turns off wxSplit's backslash escaping, so a backslash in a comment
    // stays as it is.
    for (const wxString& line : wxSplit(text, '\n', 0))
        lines.push_back(std::string(line.utf8_str()));
    return lines;
}

namespace {

std::string Upper(std::string text)
{
    // Going through unsigned char matters: UTF-8 bytes above 0x7F would be negative as char, which
    // toupper does not accept.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The value of the first entry named name, or null.
const char* FirstValue(const std::vector<std::string>& entries, const std::string& name)
{
    // Only the entry's name is folded, so name must come in upper case. The first '=' splits:
    // "title=a=b" gives "a=b". The result points into entries and lives no longer than they do.
    for (const std::string& entry : entries) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && Upper(entry.substr(0, equals)) == name)
            return entry.c_str() + equals + 1;
    }
    return nullptr;
}

} // namespace

void ExpectGettersMatch(MultiMediaFile& file, const std::vector<std::string>& entries)
{
    static const struct
    {
        // An empty name marks a getter that must answer absent whatever the entries hold.
        const char* name;
        void (MultiMediaFile::*get)();
    } getters[] = {
        {"TITLE", &MultiMediaFile::GetTitle},         {"ARTIST", &MultiMediaFile::GetArtist},
        {"ALBUM", &MultiMediaFile::GetAlbum},         {"DATE", &MultiMediaFile::GetYear},
        {"GENRE", &MultiMediaFile::GetGenre},         {"COMMENT", &MultiMediaFile::GetComment},
        {"COMPOSER", &MultiMediaFile::GetComposer},   {"COPYRIGHT", &MultiMediaFile::GetCopyright},
        {"ORGANIZATION", &MultiMediaFile::GetPublisher}, {"AUTHOR", &MultiMediaFile::GetAuthor},
        {"", &MultiMediaFile::GetAlbumArtist},        {"", &MultiMediaFile::GetUniqueFileId},
        {"", &MultiMediaFile::GetCollectionId},
    };
    for (const auto& getter : getters) {
        (file.*getter.get)();
        const WideString& answer = file.GetValueBuffer();
        const char* value = *getter.name ? FirstValue(entries, getter.name) : nullptr;
        if (value)
            EXPECT_EQ(value, media::Utf8(answer.Data())) << getter.name;
        else
            EXPECT_TRUE(answer.Equals(kNullValue)) << getter.name << ": " << media::Utf8(answer.Data());
    }
    const char* track = FirstValue(entries, "TRACKNUMBER");
    // atoi stops at the first character that is no digit, so "3/12" counts as 3.
    EXPECT_EQ(track ? std::atoi(track) : 0, file.GetTrackNumber());
}

std::string Base64Of(const wxString& path)
{
    return std::string(test::CaptureShell("base64 -w0 " + test::ShellQuote(path)).utf8_str());
}

} // namespace vorbis
