// The photo table over a copy of the installed template, with JPEGs made by
// ImageMagick and dated by exiftool.

#include "library/DBAlbums.h"
#include "library/DBPictureTable.h"
#include "tests/library/TablesFixture.h"

#include <wx/filename.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <string>

namespace {

// Runs DBPictureTable against a real library file and checks each result from two sides: through
// the table's own readers and through the sqlite3 command-line program. The table tests make their
// JPEGs first, add them by path, then read, update or delete the rows; a picture's file has to
// exist when its row is read, or the row is dropped. The two PictureDate tests at the end need no
// library. They check ParsePictureDate against a slower reader built from toolkit calls and
// against fixed dates.
class PictureTable : public test::TablesFixture
{
};

TEST_F(PictureTable, SmallFilesAreRefusedOnlyWhileTheFlagIsSetAndTheirEditsStillSaved)
{
    const wxString path = MakeJpeg(wxS("small.jpg"), 110, wxS("2009:03:07 14:05:09"));
    const wxULongLong size = wxFileName::GetSize(path);
    // Noise differs from run to run, so the size is checked before it is relied on. Below 10240
    // bytes the file must be refused; above 8192 it would slip past a limit of 8 KB, and the
    // refusal below would fail.
    ASSERT_GT(size, 8 * 1024u);
    ASSERT_LT(size, 10240u);

    DBPictureTable pictures(&m_library);
    PictureRecord record;
    EXPECT_FALSE(pictures.AddPicture(path, record));
    EXPECT_EQ(Count(wxS("PICTURES")), 0);

    pictures.SetSkipSmallFiles(false);
    PictureRecord added;
    ASSERT_TRUE(pictures.AddPicture(path, added));
    EXPECT_EQ(Count(wxS("PICTURES")), 1);
    EXPECT_EQ(added.fileSize, int(size.GetValue()));

    // A second add finds the row and inserts nothing.
    PictureRecord again;
    EXPECT_FALSE(pictures.AddPicture(path, again));
    EXPECT_EQ(Count(wxS("PICTURES")), 1);
    // AddPicture also returns false for a refused file, so the filled path is what shows that the
    // row was found.
    EXPECT_EQ(again.path, path);

    // The limit keeps small files out; one that is in keeps its edits.
    again.title = wxS("Edited");
    EXPECT_TRUE(pictures.UpdatePicture(again));
    // The sqlite3 process opens the library file by itself and sees only committed data, so this
    // proves the edit reached the file.
    EXPECT_EQ(Cli(wxS("SELECT Title, FileSize FROM PICTURES")), wxString::Format("Edited|%d", int(size.GetValue())));
}

TEST_F(PictureTable, InsertStoresTheDateTakenAndNoPositionAsTheColumnsExpect)
{
    const wxString path = MakeJpeg(wxS("dated.jpg"), 200, wxS("2009:03:07 14:05:09"));
    DBPictureTable pictures(&m_library);
    PictureRecord record;
    ASSERT_TRUE(pictures.AddPicture(path, record));

    // The month column counts from zero as wxDateTime does, so March is 2 while the date text says
    // 03. 361 lies outside the range of real coordinates and marks a missing position. printf
    // fixes the number of decimals, which keeps the text comparable.
    EXPECT_EQ(Cli(wxS("SELECT PictureDateYear, PictureDateMonth, PictureDateDay, PictureDate, "
                      "printf('%f', Longitude), printf('%f', Latitude), Rating FROM PICTURES")),
              wxS("2009|2|7|2009-03-07 14:05:09|361.000000|361.000000|3"));

    PictureRecord read;
    ASSERT_TRUE(pictures.GetPictureByPath(path, read));
    EXPECT_FALSE(read.removed);
    EXPECT_EQ(read.storedDate, wxDateTime(7, wxDateTime::Mar, 2009, 14, 5, 9));
    EXPECT_EQ(read.month, 2);
    EXPECT_DOUBLE_EQ(read.longitude, 361.0);
}

TEST_F(PictureTable, UpdateWritesTheEditableFieldsWithQuotesIntact)
{
    const wxString path = MakeJpeg(wxS("Say \"cheese\" it's.jpg"), 200);
    DBPictureTable pictures(&m_library);
    PictureRecord record;
    ASSERT_TRUE(pictures.AddPicture(path, record));
    ASSERT_TRUE(pictures.GetPictureByPath(path, record));

    record.title = wxS("A \"quoted\" title");
    // If this text were pasted into a double-quoted SQL string, it would end the string and empty
    // the table, and the lookup by id below would fail.
    record.description = wxS("x\"); DELETE FROM PICTURES; --");
    record.keywords = wxS("one;two");
    record.rating = 5;
    // Both coordinates are exact in binary, so storing them cannot round them; the negative one
    // checks that the sign survives.
    record.latitude = 48.5;
    record.longitude = -3.25;
    ASSERT_TRUE(pictures.UpdatePicture(record));

    PictureRecord read;
    ASSERT_TRUE(pictures.GetPictureById(record.id, read));
    EXPECT_EQ(read.path, path);
    EXPECT_EQ(read.title, record.title);
    EXPECT_EQ(read.description, record.description);
    EXPECT_EQ(read.keywords, wxS("one;two"));
    EXPECT_EQ(read.rating, 5);
    EXPECT_DOUBLE_EQ(read.latitude, 48.5);
    EXPECT_DOUBLE_EQ(read.longitude, -3.25);

    ASSERT_TRUE(pictures.DeletePictureByPath(path));
    EXPECT_EQ(Count(wxS("PICTURES")), 0);
    EXPECT_FALSE(pictures.GetPictureByPath(path, read));
}

TEST_F(PictureTable, ReadingARowWhoseFileIsGoneRemovesItWithItsMemberships)
{
    const wxString gone = MakeJpeg(wxS("gone.jpg"), 200);
    const wxString kept = MakeJpeg(wxS("kept.jpg"), 200);
    DBPictureTable pictures(&m_library);
    PictureRecord record;
    ASSERT_TRUE(pictures.AddPicture(gone, record));
    ASSERT_TRUE(pictures.AddPicture(kept, record));
    DBAlbums albums(&m_library);
    ASSERT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    ASSERT_TRUE(albums.AddToPhotoAlbum(gone, wxS("Holiday")));
    ASSERT_TRUE(albums.AddToPhotoAlbum(kept, wxS("Holiday")));
    // The file goes behind the table's back; its row and album membership are still there until
    // the listing reaches them.
    ASSERT_TRUE(wxRemoveFile(gone));

    // The whole-table listing, with the files looked at.
    ASSERT_TRUE(pictures.SelectPictures());
    int removed = 0, listed = 0;
    while (pictures.ReadPicture(record)) {
        ++listed;
        // The row of the missing file is still handed out once, with removed set, which is why two
        // rows are listed and one counts as removed.
        removed += record.removed;
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Cli(wxS("SELECT PictureFilePath FROM PICTURES")), kept);
    // Album holds one row per membership: two before the listing, and one after the missing
    // picture's row took its own along.
    EXPECT_EQ(Count(wxS("Album")), 1);
    EXPECT_FALSE(pictures.GetPictureByPath(gone, record));
}

// The stored date as the toolkit's own string and date calls read it: the
// pieces cut with BeforeFirst, each read by wcstol, the date made by the
// date class's constructor (which goes through mktime).
wxDateTime ReadWithTheToolkit(const wxString& text)
{
    static const wxChar ends[] = {wxS('-'), wxS('-'), wxS(' '), wxS(':'), wxS(':')};
    long values[6] = {0, 0, 0, 0, 0, 0};
    wxString rest = text;
    for (int i = 0; i < 6; ++i) {
        // BeforeFirst writes the remainder into rest while it still reads its source, so the
        // source has to be a separate copy.
        const wxString remaining = rest;
        // Without the separator, BeforeFirst returns the whole text and clears rest, so later
        // pieces read as 0. "2009-03-07" thus becomes midnight, and so does the text with a tab
        // before its time, since wcstol stops at the tab after 07.
        const wxString piece = i < 5 ? remaining.BeforeFirst(ends[i], &rest) : remaining;
        values[i] = wcstol(piece.wc_str(), nullptr, 10);
    }
    const long year = values[0], month = values[1], day = values[2];
    // The month is tested first because GetNumberOfDays needs a valid one. 2011-02-29 fails here,
    // as 29 is more than 28, and gives today; 2012-02-29 passes.
    if (month < 1 || month > 12 || year < 1 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(wxDateTime::Month(month - 1), int(year)) || values[3] < 0 ||
        values[3] > 23 || values[4] < 0 || values[4] > 59 || values[5] < 0 || values[5] > 59)
        return wxDateTime::Today();
    return wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), int(year),
                      wxDateTime::wxDateTime_t(values[3]), wxDateTime::wxDateTime_t(values[4]),
                      wxDateTime::wxDateTime_t(values[5]), 0);
}

// Read in place and without mktime, stored dates come out as the toolkit
// reads them, odd texts included, with TZ unset and set.
TEST(PictureDate, ReadsAsTheToolkitReadsIt)
{
    // Some times are odd only in certain zones: in Berlin 2012-03-25 02:30 is skipped by the clock
    // change and 2012-10-28 02:30 happens twice. 2038-01-19 03:14:08 in UTC is one second past a
    // signed 32-bit time.
    const wxString texts[] = {
        wxS("2009-03-07 14:05:09"),  wxS("2009-3-7 4:5:9xyz"),    wxS(" 2009- 03 -07  14:05:09"),
        wxS("+2009-+3-07 14:05:09"), wxS("2009-03-07"),           wxS("2009-03-07 14"),
        wxS("2009-03-07 14:05"),     wxS("2012-02-29 23:59:59"),  wxS("2011-02-29 12:00:00"),
        wxS("2012-03-25 02:30:00"),  wxS("2012-10-28 02:30:00"),  wxS("1970-01-01 00:00:00"),
        wxS("2038-01-19 03:14:08"),  wxS("1601-01-01 00:00:00"),  wxS("2009-03-07 -1:05:09"),
        wxS("99999999999999999999-03-07 14:05:09"), wxS("2009-03-07\t14:05:09"), wxS("2009-03-07 14:05:09:77"),
        wxS("0000-00-00 00:00:00"),  wxS("2009-03"),              wxS("-"),
    };
    // The value is copied because setenv and unsetenv can invalidate the pointer that getenv
    // returns.
    const std::string previous = std::getenv("TZ") ? std::getenv("TZ") : "";
    for (const char* zone : {static_cast<const char*>(nullptr), "Europe/Berlin", "America/St_Johns"}) {
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        // The C library takes over a changed TZ here; without the call, conversions could go on
        // using the previous zone.
        tzset();
        for (const wxString& text : texts) {
            SCOPED_TRACE(text + wxS(" ") + (zone ? zone : "(TZ unset)"));
            const wxDateTime expected = ReadWithTheToolkit(text);
            const wxDateTime read = ParsePictureDate(text);
            ASSERT_EQ(expected.IsValid(), read.IsValid());
            EXPECT_EQ(expected.GetValue(), read.GetValue());
        }
    }
    if (previous.empty())
        unsetenv("TZ");
    else
        setenv("TZ", previous.c_str(), 1);
    tzset();
}

TEST(PictureDate, PiecesReadLikeNumbersAndAMissingMonthMeansToday)
{
    EXPECT_EQ(ParsePictureDate(wxS("2009-03-07 14:05:09")), wxDateTime(7, wxDateTime::Mar, 2009, 14, 5, 9));
    EXPECT_EQ(ParsePictureDate(wxS("2009-3-7 4:5:9xyz")), wxDateTime(7, wxDateTime::Mar, 2009, 4, 5, 9));
    // A month of 0 or 13 is out of range, and "garbage" has no digits, so its pieces read as 0.
    for (const wxString text : {wxS("2009-00-07 14:05:09"), wxS(""), wxS("garbage"), wxS("2009-13-40 99:00:00")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParsePictureDate(text), wxDateTime::Today());
    }
}

} // namespace
