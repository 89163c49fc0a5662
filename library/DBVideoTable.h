#pragma once
// VIDEOS: one row per video file of the library, with the details found by
// the movie lookup and the thumbnail as raw RGB pixels (TNWidth x TNHeight x
// 3 bytes, rows from the top; none: a zero-length blob and both sizes 0).
// Reading whole rows removes the rows of vanished files with their
// video-album memberships. Rows are read without their thumbnails, which
// stay in the table until a view asks for one (LoadThumbnail).

#include "core/DBTable.h"

class CIVideo;
class wxImage;

class DBVideoTable : public DBTable
{
public:
    explicit DBVideoTable(LibraryDatabase* holder);

    // Inserts a row for path unless one exists (the item is then filled from it).
    bool AddVideo(const wxString& path, CIVideo* video);
    // A row for the item, whose id and size it sets.
    bool InsertVideo(CIVideo* video);
    // Writes the editable fields, and the thumbnail the item holds, to the
    // row with the item's path; an item holding none leaves the row's.
    bool UpdateVideo(CIVideo* video);
    // The current row of the last query. With wholeRow, fills video (or a new
    // item the caller owns when video is null) but for the thumbnail; an item
    // whose file is gone comes back with an empty path, its row deleted.
    // Without wholeRow only the id is copied, and null comes back when no
    // item is given.
    CIVideo* ReadVideo(CIVideo* video, bool wholeRow);
    bool GetVideoByPath(const wxString& path, CIVideo* video, bool wholeRow);
    bool GetVideoById(int id, CIVideo* video, bool wholeRow);
    // Delete the row and its video-album memberships.
    bool DeleteVideoByPath(const wxString& path);
    bool DeleteVideoById(const CIVideo* video);
    // The stored thumbnail of the row with path; false when there is none
    // (or a blob that does not match its sizes), so that it is made afresh.
    bool LoadThumbnail(const wxString& path, wxImage& image);

    // The keyword list from the stored text, split at "," and ";".
    static void SetVideoKeywords(CIVideo* video, const wxString& text);

private:
    bool ReadInto(CIVideo* video, bool wholeRow);
    // Genres to AMGCleaned, as both the insert and the update write them.
    static void AppendDetails(SQLParams& params, const CIVideo& video);
    // TNWidth, TNHeight and Thumbnail.
    static void AppendThumbnail(SQLParams& params, const CIVideo& video);
};
