/*
 * Stores video items as rows of the Videos table and rebuilds them from it, with the thumbnail
 * kept as raw pixels beside its width and height. Insert and update bind their values by position
 * and share AppendDetails and AppendThumbnail, so the column lists and these helpers have to
 * change together. Lookups go through ReadInto to ReadVideo, where a whole-row read checks the
 * file and deletes the row if it is missing. Thumbnails are not part of that read and are fetched
 * by LoadThumbnail.
 */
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
    // When a row exists the item is filled from it, replacing what the caller had set, and nothing
    // is inserted.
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
    // Unlike a song or a photo, a video is inserted even when its file cannot be measured; the row
    // then gets the size the item already had.
    if (GetMediaFileLength(video->GetPath(), length))
        video->SetFileSize(length);
    else
        length = video->GetFileSize();
    // Values bind by position to the 25 marks below: 13 here, 9 from AppendDetails and 3 from
    // AppendThumbnail.
    SQLParams params{video->GetPath(),       std::int64_t(length),    video->GetRating(),
                     video->GetWidth(),      video->GetHeight(),      video->GetDuration(),
                     video->GetFrameRate(),  video->GetBitRate(),     video->GetVideoCodec(),
                     video->GetAudioCodec(), video->GetTitle(),       video->GetDescription(),
                     video->GetKeywords().Join(wxS(';'))};
    AppendDetails(params, *video);
    AppendThumbnail(params, *video);
    int id = -1;
    if (!ExecuteReportedUpdate(
            wxS("INSERT INTO VIDEOS (VideoFilePath, FileSize, Rating, Width, Height, Duration, fps, Bitrate, "
                "CodecVideo, CodecAudio, Title, Description, Keywords, Genres, Directors, Producers, Cast, Chapters, "
                "Date, MPAA, NumDiscs, AMGCleaned, TNWidth, TNHeight, Thumbnail) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING VideoID"),
            params, false, &id))
        return false;
    video->SetId(id);
    // The item now agrees with its row, the same state in which a successful whole-row read leaves
    // it.
    video->SetDetailsFromRow(true);
    return true;
}

bool DBVideoTable::UpdateVideo(CIVideo* video)
{
    // No size limit: a small video's edits must reach its row all the same.
    wxFileOffset length = 0;
    if (!video || !GetMediaFileLength(video->GetPath(), length))
        return false;
    video->SetFileSize(length);
    // These four values and the nine from AppendDetails match the 13 columns that the statement
    // starts with.
    SQLParams params{video->GetRating(), video->GetTitle(), video->GetDescription(),
                     video->GetKeywords().Join(wxS(';'))};
    AppendDetails(params, *video);
    wxString sql = wxS("UPDATE VIDEOS SET Rating = ?, Title = ?, Description = ?, Keywords = ?, Genres = ?, "
                       "Directors = ?, Producers = ?, Cast = ?, Chapters = ?, Date = ?, MPAA = ?, NumDiscs = ?, "
                       "AMGCleaned = ?");
    // Items are listed without their thumbnails: one holding none keeps the row's.
    if (video->HasThumbnail()) {
        // The three values are added before the path because their marks come before WHERE. If the
        // path were pushed first, it would be bound to TNWidth.
        AppendThumbnail(params, *video);
        sql += wxS(", TNWidth = ?, TNHeight = ?, Thumbnail = ?");
    }
    params.push_back(video->GetPath());
    return ExecuteReportedUpdate(sql + wxS(" WHERE VideoFilePath = ?"), params, false);
}

// Insert and update both name these nine columns in this order, from Genres to AMGCleaned. A new
// detail needs its column in both statements and a matching line in ReadVideo.
void DBVideoTable::AppendDetails(SQLParams& params, const CIVideo& video)
{
    params.insert(params.end(), {video.GetGenres(), video.GetDirectors(), video.GetProducers(), video.GetCast(),
                                 video.GetChapters(), video.GetDate(), video.GetMPAA(), video.GetNumDiscs(),
                                 video.AreTagsCleaned() ? 1 : 0});
}

void DBVideoTable::AppendThumbnail(SQLParams& params, const CIVideo& video)
{
    const wxImage* thumbnail = video.GetThumbnail();
    // Without a usable image the row gets 0, 0 and an empty blob, which LoadThumbnail refuses by
    // its size check.
    const bool hasThumbnail = thumbnail && thumbnail->IsOk();
    const int width = hasThumbnail ? thumbnail->GetWidth() : 0;
    const int height = hasThumbnail ? thumbnail->GetHeight() : 0;
    // wxImage keeps 3 bytes of RGB per pixel, so 160 by 120 makes a blob of 57600 bytes. An alpha
    // channel is held apart and is not stored.
    params.insert(params.end(), {width, height});
    // The item holds the image, so its pixels outlive the statement.
    params.push_back(SQLParam::Blob(hasThumbnail ? thumbnail->GetData() : nullptr, size_t(width) * height * 3));
}

CIVideo* DBVideoTable::ReadVideo(CIVideo* video, bool wholeRow)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return nullptr;
    // The id-only read does not look at the file, so it deletes nothing. It needs an item: a null
    // one is returned as null, as if there were no row.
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
    // Needed before the file check, as DeleteVideoById finds the row by this id.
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
    // A value other than 1 reads as not cleaned, matching the 1 or 0 that AppendDetails writes.
    video->SetTagsCleaned(ReadInt(*row, "AMGCleaned") == 1);
    video->SetNumDiscs(ReadInt(*row, "NumDiscs"));
    // A missing video is not searched for elsewhere as a song is. Its row and album memberships
    // go, the item keeps its id and details, and the empty path tells the caller what happened.
    if (!LibraryFileExists(path)) {
        DeleteVideoById(video);
        video->SetPath(wxString(), false);
        return video;
    }
    video->SetDetailsFromRow(true);
    return video;
}

bool DBVideoTable::ReadInto(CIVideo* video, bool wholeRow)
{
    // A whole row read without an item of the caller's is read and dropped.
    CIVideo* read = ReadVideo(video, wholeRow);
    // A pointer other than the caller's is an item that ReadVideo made for a null argument, and it
    // has to be freed here.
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
    // The id is already in the local item, so the lookup's result set can be dropped before the
    // delete runs its transaction.
    ResetResultSet();
    return DeleteVideoById(&found);
}

bool DBVideoTable::DeleteVideoById(const CIVideo* video)
{
    if (!video)
        return false;
    DBAlbums albums(GetHolder());
    // DBAlbums starts on photo albums; without this line the delete would drop the memberships of
    // the photo with the same id.
    albums.SetKind(DBAlbums::KindVideo);
    return albums.DeleteMediaRow(wxS("DELETE FROM VIDEOS WHERE VideoID = ?"), {video->GetId()}, video->GetId());
}

bool DBVideoTable::LoadThumbnail(const wxString& path, wxImage& image)
{
    // Reads the row directly and not through ReadVideo, so the file is not checked and the row is
    // not deleted when it is gone.
    if (!Select(wxS("WHERE VideoFilePath = ?"), {path}))
        return false;
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    int length = 0;
    const unsigned char* pixels = row->GetBlob("Thumbnail", length);
    const int width = ReadInt(*row, "TNWidth");
    const int height = ReadInt(*row, "TNHeight");
    // The pixel count is worked out in 64 bits so that large stored sizes cannot overflow. For 160
    // by 120 the blob must be exactly 57600 bytes; otherwise the image would read past the buffer
    // or show a wrong picture.
    if (width <= 0 || height <= 0 || !pixels || std::int64_t(width) * height * 3 != length)
        return false;
    // The blob's memory belongs to the result set and does not outlast the current row, so the
    // image needs a copy. It has to come from malloc to suit the way wxImage frees it.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (!copy)
        return false;
    std::memcpy(copy, pixels, size_t(length));
    // The image takes the buffer and frees it with free().
    return image.Create(width, height, copy) && image.IsOk();
}

void DBVideoTable::SetVideoKeywords(CIVideo* video, const wxString& text)
{
    // The column holds the keywords as the insert and the update join them: "sea" and "boat"
    // arrive as "sea;boat".
    video->GetKeywords().SetFromString(text);
}
