#include "library/DBVideoTable.h"

#include "core/CIVideo.h"
#include "library/DBAlbums.h"
#include "library/TableFiles.h"
#include "library/TableRows.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/wxsqlite3.h>

#include <cstdlib>
#include <cstring>

DBVideoTable::DBVideoTable(LibraryDatabase* holder)
{
    SetTable(holder, wxS("Videos"));
}

bool DBVideoTable::AddVideo(const wxString& path, CIVideo* video)
{
    if (!video || GetVideoByPath(path, video, true))
        return false;
    video->SetPath(path, false);
    return InsertVideo(video);
}

bool DBVideoTable::InsertVideo(CIVideo* video)
{
    if (!video)
        return false;
    // The file's own length when it can be measured.
    wxFileOffset length = 0;
    if (GetMediaFileLength(video->GetPath(), length))
        video->SetFileSize(length);
    else
        length = video->GetFileSize();
    SQLParams params{video->GetPath(),       std::int64_t(length),    video->GetRating(),
                     video->GetWidth(),      video->GetHeight(),      video->GetDuration(),
                     video->GetFrameRate(),  video->GetBitRate(),     video->GetVideoCodec(),
                     video->GetAudioCodec(), video->GetTitle(),       video->GetDescription(),
                     video->GetKeywords().Join(wxS(';'))};
    AppendDetails(params, *video);
    int id = -1;
    if (!ExecuteReportedUpdate(
            wxS("INSERT INTO VIDEOS (VideoFilePath, FileSize, Rating, Width, Height, Duration, fps, Bitrate, "
                "CodecVideo, CodecAudio, Title, Description, Keywords, TNWidth, TNHeight, Genres, Directors, "
                "Producers, Cast, Chapters, Date, MPAA, NumDiscs, AMGCleaned, Thumbnail) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING VideoID"),
            params, false, &id))
        return false;
    video->SetId(id);
    return true;
}

bool DBVideoTable::UpdateVideo(CIVideo* video)
{
    // No size limit: a small video's edits must reach its row all the same.
    wxFileOffset length = 0;
    if (!video || !GetMediaFileLength(video->GetPath(), length))
        return false;
    video->SetFileSize(length);
    SQLParams params{video->GetRating(), video->GetTitle(), video->GetDescription(),
                     video->GetKeywords().Join(wxS(';'))};
    AppendDetails(params, *video);
    params.push_back(video->GetPath());
    return ExecuteReportedUpdate(wxS("UPDATE VIDEOS SET Rating = ?, Title = ?, Description = ?, Keywords = ?, "
                                     "TNWidth = ?, TNHeight = ?, Genres = ?, Directors = ?, Producers = ?, Cast = ?, "
                                     "Chapters = ?, Date = ?, MPAA = ?, NumDiscs = ?, AMGCleaned = ?, Thumbnail = ? "
                                     "WHERE VideoFilePath = ?"),
                                 params, false);
}

void DBVideoTable::AppendDetails(SQLParams& params, const CIVideo& video)
{
    const wxImage* thumbnail = video.GetThumbnail();
    const bool hasThumbnail = thumbnail && thumbnail->IsOk();
    const int width = hasThumbnail ? thumbnail->GetWidth() : 0;
    const int height = hasThumbnail ? thumbnail->GetHeight() : 0;
    params.insert(params.end(), {width, height, video.GetGenres(), video.GetDirectors(), video.GetProducers(),
                                 video.GetCast(), video.GetChapters(), video.GetDate(), video.GetMPAA(),
                                 video.GetNumDiscs(), video.AreTagsCleaned() ? 1 : 0});
    // The item holds the image, so its pixels outlive the statement.
    params.push_back(SQLParam::Blob(hasThumbnail ? thumbnail->GetData() : nullptr, size_t(width) * height * 3));
}

CIVideo* DBVideoTable::ReadVideo(CIVideo* video, bool wholeRow)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return nullptr;
    if (!wholeRow) {
        if (video)
            video->SetId(ReadInt(*row, "VideoID"));
        return video;
    }
    const wxString path = ReadText(*row, "VideoFilePath");
    if (video)
        video->SetPath(path, false);
    else
        video = new CIVideo(path);
    video->SetId(ReadInt(*row, "VideoID"));
    video->SetDateAdded(row->GetDateTime(wxS("VideoDateAdded")));
    video->SetFileSize(ReadFileSize(*row));
    video->SetRating(ReadInt(*row, "Rating"));
    video->SetWidth(ReadInt(*row, "Width"));
    video->SetHeight(ReadInt(*row, "Height"));
    video->SetDuration(ReadInt(*row, "Duration"));
    video->SetFrameRate(ReadInt(*row, "fps"));
    video->SetBitRate(ReadInt(*row, "Bitrate"));
    video->SetVideoCodec(ReadText(*row, "CodecVideo"));
    video->SetAudioCodec(ReadText(*row, "CodecAudio"));
    video->SetTitle(ReadText(*row, "Title"));
    video->SetDescription(ReadText(*row, "Description"));
    SetVideoKeywords(video, ReadText(*row, "Keywords"));
    video->SetCast(ReadText(*row, "Cast"));
    video->SetProducers(ReadText(*row, "Producers"));
    video->SetDirectors(ReadText(*row, "Directors"));
    video->SetChapters(ReadText(*row, "Chapters"));
    video->SetGenres(ReadText(*row, "Genres"));
    video->SetDate(ReadText(*row, "Date"));
    // Written with the other details, so read back with them too.
    video->SetMPAA(ReadText(*row, "MPAA"));
    video->SetTagsCleaned(ReadInt(*row, "AMGCleaned") == 1);
    video->SetNumDiscs(ReadInt(*row, "NumDiscs"));
    if (!wxFileExists(path)) {
        DeleteVideoById(video);
        video->SetPath(wxString(), false);
        return video;
    }
    ReadThumbnail(*row, *video);
    return video;
}

void DBVideoTable::ReadThumbnail(wxSQLite3ResultSet& row, CIVideo& video)
{
    int length = 0;
    const unsigned char* pixels = row.GetBlob("Thumbnail", length);
    const int width = ReadInt(row, "TNWidth");
    const int height = ReadInt(row, "TNHeight");
    // No thumbnail (or a blob that does not match its sizes) leaves the item
    // without one, so that the loader makes it; an empty image would block that.
    if (width <= 0 || height <= 0 || !pixels || std::int64_t(width) * height * 3 != length)
        return;
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (!copy)
        return;
    std::memcpy(copy, pixels, size_t(length));
    video.SetThumbnailData(copy, width, height);
}

bool DBVideoTable::ReadInto(CIVideo* video, bool wholeRow)
{
    // A whole row read without an item of the caller's is read and dropped.
    CIVideo* read = ReadVideo(video, wholeRow);
    if (read != video)
        delete read;
    return read != nullptr;
}

bool DBVideoTable::GetVideoByPath(const wxString& path, CIVideo* video, bool wholeRow)
{
    return Select(wxS("WHERE VideoFilePath = ?"), {path}) && ReadInto(video, wholeRow);
}

bool DBVideoTable::GetVideoById(int id, CIVideo* video, bool wholeRow)
{
    return Select(wxS("WHERE VideoID = ?"), {id}) && ReadInto(video, wholeRow);
}

bool DBVideoTable::DeleteVideoByPath(const wxString& path)
{
    CIVideo found;
    if (!GetVideoByPath(path, &found, false))
        return false;
    ResetResultSet();
    return DeleteVideoById(&found);
}

bool DBVideoTable::DeleteVideoById(const CIVideo* video)
{
    if (!video)
        return false;
    DBAlbums albums(GetHolder());
    albums.SetKind(DBAlbums::KindVideo);
    return albums.DeleteMediaRow(wxS("DELETE FROM VIDEOS WHERE VideoID = ?"), {video->GetId()}, video->GetId());
}

void DBVideoTable::SetVideoKeywords(CIVideo* video, const wxString& text)
{
    video->GetKeywords().SetFromString(text);
}
