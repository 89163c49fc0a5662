/*
 * Fills rows of the Pictures table from photo files and reads them back as records. InsertPicture
 * and RereadPicture share ReadFromFile, which takes length, metadata and date from the file, while
 * UpdatePicture writes edited fields and leaves the dates alone. Reads go through SelectPictures,
 * whose column order ReadPicture depends on; by default they also check that the file exists and
 * delete the row through DBAlbums if it does not. Dates are stored as local-time text, which
 * ParsePictureDate turns back into a date.
 */
#include "library/DBPictureTable.h"

#include "core/CIPhoto.h"
#include "core/LocalTime.h"
#include "library/DBAlbums.h"
#include "library/TableFiles.h"
#include "library/TableRows.h"
#include "metadata/PhotoMetadata.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <climits>
#include <cwctype>

namespace {

// Smaller files are not photos worth a library row (icons, web graphics).
const int MinimumFileSize = 10240;

// The number at the start of [at, stop) as wcstol reads it: blanks skipped,
// a sign, the digits up to the first other character; 0 without digits.
long ReadLeadingNumber(const wxStringCharType* at, const wxStringCharType* stop)
{
    while (at < stop && std::iswspace(wint_t(*at)))
        ++at;
    bool negative = false;
    if (at < stop && (*at == '+' || *at == '-'))
        negative = *at++ == '-';
    unsigned long value = 0;
    // The largest magnitude that fits: LONG_MAX, or one more for a negative number, since LONG_MIN
    // has no positive twin.
    const unsigned long limit = negative ? 0UL - static_cast<unsigned long>(LONG_MIN) : LONG_MAX;
    // Tests before multiplying, so the sum cannot overflow and sticks at the limit. With a 32-bit
    // long, 214748364 followed by 7 gives 2147483647; followed by 8 it exceeds (2147483647 - 8) /
    // 10 = 214748363 and becomes the limit.
    for (; at < stop && *at >= '0' && *at <= '9'; ++at)
        value = value > (limit - (*at - '0')) / 10 ? limit : value * 10 + (*at - '0');
    // The negation is done unsigned because the magnitude of LONG_MIN does not fit in a long.
    return negative ? long(0UL - value) : long(value);
}

} // namespace

// The photo's date goes to storedDate, while dateTaken, year, month and day keep their defaults.
// UpdatePicture can work with such a record because it writes none of the dates.
PictureRecord::PictureRecord(CIPhoto& photo)
    : id(photo.GetId()),
      path(photo.GetPath()),
      title(photo.GetTitle()),
      description(photo.GetDescription()),
      keywords(photo.GetKeywords().Join(wxS(';'))),
      storedDate(photo.GetDateTaken()),
      fileSize(photo.GetFileSize()),
      rating(photo.GetRating()),
      longitude(photo.GetLongitude()),
      latitude(photo.GetLatitude())
{
}

DBPictureTable::DBPictureTable(LibraryDatabase* holder)
{
    SetTable(holder, wxS("Pictures"));
}

bool DBPictureTable::AddPicture(const wxString& path, PictureRecord& record)
{
    if (GetPictureByPath(path, record))
        return false;
    record.path = path;
    return InsertPicture(record);
}

bool DBPictureTable::ReadFromFile(PictureRecord& record, wxFileOffset minimum, wxString& dateText)
{
    wxFileOffset length = 0;
    // A file of exactly minimum bytes passes: with a limit of 10240, a file of 10239 bytes is
    // refused.
    if (!GetMediaFileLength(record.path, length) || length < minimum)
        return false;
    record.fileSize = length;

    wxDateTime taken;
    PhotoMetadata metadata(record.path);
    if (metadata.Read()) {
        record.longitude = metadata.longitude;
        record.latitude = metadata.latitude;
        taken = metadata.dateTaken;
        record.title = metadata.title;
        record.description = metadata.description;
        record.keywords = metadata.keywords;
    } else {
        // The third argument receives the creation time. It is used when the metadata cannot be
        // read; metadata that were read without a date do not fall back to it.
        wxFileName(record.path).GetTimes(nullptr, nullptr, &taken);
    }
    // A file without any date still gets a row; it reads back as today.
    record.dateTaken = taken;
    dateText.clear();
    if (taken.IsValid()) {
        const wxDateTime::Tm tm = taken.GetTm(wxDateTime::Local);
        record.year = tm.year;
        // wxDateTime counts months from 0, so a July photo gives month 6 here but "07" in
        // dateText.
        record.month = int(tm.mon);
        record.day = tm.mday;
        dateText = taken.Format(wxS("%Y-%m-%d %H:%M:%S"), wxDateTime::Local);
    }
    // The record ends as a read of the row would fill it.
    record.storedDate = ParsePictureDate(dateText);
    record.removed = false;
    return true;
}

bool DBPictureTable::InsertPicture(PictureRecord& record)
{
    wxString dateText;
    if (!ReadFromFile(record, m_skipSmallFiles ? MinimumFileSize : 0, dateText))
        return false;
    // The INSERT names no Rating column, so the record drops any rating the caller left in it and
    // takes the default of 3.
    record.rating = PictureRecord().rating;
    // CURRENT_TIMESTAMP is UTC in SQLite, while PictureDate holds local time, so the two columns
    // cannot be compared directly.
    return ExecuteReportedUpdate(
        wxS("INSERT INTO PICTURES (PictureFilePath, PictureDateYear, PictureDateMonth, PictureDateDay, FileSize, "
            "PictureDate, Title, Description, Keywords, Longitude, Latitude, PictureDateAdded) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP) RETURNING PictureID"),
        {record.path, record.year, record.month, record.day, record.fileSize, dateText, record.title,
         record.description, record.keywords, record.longitude, record.latitude},
        true, &record.id);
}

bool DBPictureTable::RereadPicture(PictureRecord& record)
{
    wxString dateText;
    // A minimum of 0 lets a photo already in the library be read again even when it is shorter
    // than the insert limit.
    if (!ReadFromFile(record, 0, dateText))
        return false;
    // Rating is left out on purpose of this list, and matching by PictureID keeps the album
    // memberships, which refer to that id.
    return ExecuteUpdate(wxS("UPDATE PICTURES SET PictureDateYear = ?, PictureDateMonth = ?, PictureDateDay = ?, "
                             "FileSize = ?, PictureDate = ?, Title = ?, Description = ?, Keywords = ?, "
                             "Longitude = ?, Latitude = ? WHERE PictureID = ?"),
                         {record.year, record.month, record.day, record.fileSize, dateText, record.title,
                          record.description, record.keywords, record.longitude, record.latitude, record.id});
}

bool DBPictureTable::UpdatePicture(PictureRecord& record)
{
    // Small photos that made it in keep their edits too.
    wxFileOffset length = 0;
    if (!GetMediaFileLength(record.path, length))
        return false;
    record.fileSize = length;
    // The row is matched by path, so the record's path must be the stored one. The date columns
    // are not touched.
    return ExecuteUpdate(wxS("UPDATE PICTURES SET FileSize = ?, Longitude = ?, Latitude = ?, Rating = ?, Title = ?, "
                             "Description = ?, Keywords = ? WHERE PictureFilePath = ?"),
                         {std::int64_t(length), record.longitude, record.latitude, record.rating, record.title,
                          record.description, record.keywords, record.path});
}

bool DBPictureTable::SelectPictures(const wxString& clause, const SQLParams& params)
{
    // Taken by index in ReadPicture, in this order.
    return Query(wxS("SELECT PictureID, PictureFilePath, PictureDate, PictureDateYear, PictureDateMonth, "
                     "PictureDateDay, FileSize, Rating, Longitude, Latitude, Title, Description, Keywords FROM ") +
                     GetTableName() + wxS(" ") + clause,
                 params);
}

bool DBPictureTable::ReadPicture(PictureRecord& record, bool checkFile)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    record.removed = false;
    record.id = ReadInt(*row, 0);
    record.path = ReadText(*row, 1);
    // The row's date arrives in storedDate; dateTaken is not filled by a read. Text that names no
    // real date comes back as today.
    record.storedDate = ParsePictureDate(ReadText(*row, 2));
    record.year = ReadInt(*row, 3);
    record.month = ReadInt(*row, 4);
    record.day = ReadInt(*row, 5);
    record.fileSize = ReadFileSize(*row, 6);
    record.rating = ReadInt(*row, 7);
    record.longitude = ReadDouble(*row, 8);
    record.latitude = ReadDouble(*row, 9);
    record.title = ReadText(*row, 10);
    record.description = ReadText(*row, 11);
    record.keywords = ReadText(*row, 12);
    // Comes after the columns are copied, since the delete needs the record's id. The answer is
    // still true and the old values stay in the record, so a caller has to look at removed before
    // using the photo.
    if (checkFile && !LibraryFileExists(record.path)) {
        DeletePictureById(record);
        record.removed = true;
    }
    return true;
}

bool DBPictureTable::GetPictureByPath(const wxString& path, PictureRecord& record)
{
    // ReadPicture runs with its default file check here, so a lookup can delete the row it has
    // just found.
    return SelectPictures(wxS("WHERE PictureFilePath = ?"), {path}) && ReadPicture(record);
}

bool DBPictureTable::GetPictureById(int id, PictureRecord& record)
{
    return SelectPictures(wxS("WHERE PictureID = ?"), {id}) && ReadPicture(record);
}

bool DBPictureTable::DeletePictureByPath(const wxString& path)
{
    PictureRecord record;
    if (!GetPictureByPath(path, record))
        return false;
    // The read already removed a row whose file is gone.
    if (record.removed)
        return true;
    return DeletePictureById(record);
}

bool DBPictureTable::DeletePictureById(const PictureRecord& record)
{
    // A new DBAlbums starts on photo albums, the kind needed here, so SetKind is not called.
    DBAlbums albums(GetHolder());
    return albums.DeleteMediaRow(wxS("DELETE FROM PICTURES WHERE PictureID = ?"), {record.id}, record.id);
}

// Splits the text into six numbers: "2021-07-04 15:30:00" gives 2021, 7, 4, 15, 30 and 0, and the
// month is lowered by one for wxDateTime, which counts July as 6.
wxDateTime ParsePictureDate(const wxString& text)
{
    // Pieces end at "-", "-", " ", ":", ":"; each reads like wcstol, 0
    // without digits. Read in place: the library scan parses one per row.
    static const wchar_t ends[] = {L'-', L'-', L' ', L':', L':'};
    const wxStringCharType* at = text.wx_str();
    const wxStringCharType* const end = at + text.length();
    long values[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const wxStringCharType* stop = end;
        // A mark that is not found gives the end of the text, which leaves the later pieces empty
        // and therefore 0. "2021-07-04" alone reads as midnight of that day.
        if (i < 5)
            stop = std::find(at, end, ends[i]);
        values[i] = ReadLeadingNumber(at, stop);
        at = stop == end ? end : stop + 1;
    }
    // Month and year are tested before the day because GetNumberOfDays needs a real month.
    // "2021-02-30" fails at the day, 30 being more than 28, and gives today.
    const long year = values[0], month = values[1], day = values[2];
    // Pieces that name no real date would trip the date class; they read as no date.
    if (month < 1 || month > 12 || year < 1 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(wxDateTime::Month(month - 1), int(year)) || values[3] < 0 ||
        values[3] > 23 || values[4] < 0 || values[4] > 59 || values[5] < 0 || values[5] > 59)
        return LocalTime::GetToday();
    return LocalTime::MakeDate(int(year), wxDateTime::Month(month - 1), int(day), int(values[3]), int(values[4]),
                               int(values[5]));
}
