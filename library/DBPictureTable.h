#pragma once
// PICTURES: one row per photo file of the library. A new row is filled from
// the photo's own metadata; reading a row whose file has vanished removes it
// together with its album memberships (the library scan leaves that to when
// the photo is shown or used).

#include "core/DBTable.h"

#include <wx/datetime.h>

#include <cstdint>

class CIPhoto;

struct PictureRecord
{
    PictureRecord() = default;
    explicit PictureRecord(CIPhoto& photo);

    int id = -1;
    wxString path;
    wxString title;
    wxString description;
    wxString keywords;
    wxDateTime dateTaken;
    int year = 0;
    int month = 0;  // counted from 0
    int day = 0;
    wxDateTime storedDate;
    std::int64_t fileSize = 0;
    int rating = 3;
    double longitude = 361.0;
    double latitude = 361.0;
    // Set by the reader when it deleted the row because the file was gone.
    bool removed = false;
};

class DBPictureTable : public DBTable
{
public:
    explicit DBPictureTable(LibraryDatabase* holder);

    // While set (the default), inserts refuse files shorter than 10240 bytes.
    void SetSkipSmallFiles(bool skip) { m_skipSmallFiles = skip; }

    // Inserts a row for path unless one exists (the record then holds it).
    bool AddPicture(const wxString& path, PictureRecord& record);
    // Inserts the file named by the record's path, reading its length and
    // metadata; the record then holds what a read of the new row would give.
    bool InsertPicture(PictureRecord& record);
    // Writes the editable fields to the row with the record's path.
    bool UpdatePicture(PictureRecord& record);
    // Reads the row of the record's id again from its file, as InsertPicture
    // fills a new one; its rating and album memberships stay.
    bool RereadPicture(PictureRecord& record);
    // A query of the rows (clause: "WHERE ...", "ORDER BY ..." or nothing)
    // for ReadPicture.
    bool SelectPictures(const wxString& clause = wxString(), const SQLParams& params = SQLParams());
    // The current row of SelectPictures; false when there is none. With
    // checkFile a row whose file is gone is deleted on the way (see removed);
    // without, the file is not looked at.
    bool ReadPicture(PictureRecord& record, bool checkFile = true);
    bool GetPictureByPath(const wxString& path, PictureRecord& record);
    bool GetPictureById(int id, PictureRecord& record);
    // Delete the row and its photo-album memberships.
    bool DeletePictureByPath(const wxString& path);
    bool DeletePictureById(const PictureRecord& record);

private:
    // The record's fields that come from its file (length and metadata), as
    // a read of the row written with them would give; dateText is the row's
    // date. False when the file cannot be read or is shorter than minimum.
    bool ReadFromFile(PictureRecord& record, wxFileOffset minimum, wxString& dateText);

    bool m_skipSmallFiles = true;
};

// "%Y-%m-%d %H:%M:%S" in local time; a text without a month gives today at midnight.
wxDateTime ParsePictureDate(const wxString& text);
