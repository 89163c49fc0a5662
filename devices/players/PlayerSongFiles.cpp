/*
 * Reads and writes song tags through an AudioMetaData object made anew for each call. Both
 * functions read the file first and give up with false when that fails, before any output or tag
 * is changed.
 */
#include "devices/players/PlayerSongFiles.h"

#include "metadata/AudioMetaData.h"

#include <cwchar>

// Parsing stops at the first character that is no digit: "2004-05-01" gives 2004, "7/12" gives 7.
// The fixed base 10 keeps a leading zero from meaning octal, so "010" is 10.
int PlayerDecimal(const wxString& text)
{
    return int(std::wcstol(text.wc_str(), nullptr, 10));
}

bool ReadPlayerSongTags(const wxString& path, platform::PlayerSongTags& tags)
{
    AudioMetaData file(path.wc_str());
    if (!file.Read(true))
        return false;
    // Each text is copied before the next getter overwrites it.
    auto text = [](const wchar_t* value) { return value ? wxString(value) : wxString(); };
    tags.title = text(file.GetTitle());
    tags.artist = text(file.GetArtist());
    tags.albumArtist = text(file.GetAlbumArtist());
    tags.album = text(file.GetAlbum());
    tags.genre = text(file.GetGenre());
    tags.comment = text(file.GetComment());
    tags.composer = text(file.GetComposer());
    tags.year = PlayerDecimal(text(file.GetYear()));
    tags.track = file.GetTrackNumber();
    tags.seconds = int(file.GetDuration());
    // Whole division drops the rest: 192000 becomes 192, 127999 becomes 127.
    tags.kilobitsPerSecond = file.GetBitrate() / 1000;
    return true;
}

bool WritePlayerSongTag(const wxString& path, platform::PlayerTagField field, const wxString& value)
{
    AudioMetaData file(path.wc_str());
    if (!file.Read(false))
        return false;
    const wchar_t* text = value.wc_str();
    switch (field) {
    case platform::PlayerTagField::Genre: file.SetGenre(text); break;
    case platform::PlayerTagField::Comment: file.SetComment(text); break;
    case platform::PlayerTagField::Album: file.SetAlbum(text); break;
    case platform::PlayerTagField::Composer: file.SetComposer(text); break;
    case platform::PlayerTagField::Year: file.SetYear(text); break;
    // The only field set as a number: "7/12" is passed as 7, an empty value as 0.
    case platform::PlayerTagField::TrackNumber: file.SetTrackNumber(PlayerDecimal(value)); break;
    case platform::PlayerTagField::Artist: file.SetArtist(text); break;
    }
    return file.Save();
}
