// The installed template library: every table and column the program uses,
// the version row, and the values SQLite fills in for columns an insert leaves
// out.

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Must equal the DBVersion stored in the template and is also the highest version an upgrade step
// may have. A template with a new version needs this number changed with it.
const int kTemplateVersion = 2;

// The type is the one declared in the table definition, compared without regard to case.
struct Column
{
    const char* name;
    const char* type;
};

struct Table
{
    const char* name;
    std::vector<Column> columns;
};

// The list is a minimum: a missing table or column, or another type, fails the test, while extra
// ones in the template go unnoticed. A table added here must also be empty in the template, unless
// it joins the shipped ones in ShipsItsVersionAndNoUserContent. The static vector is built once,
// so the reference stays valid.
const std::vector<Table>& ExpectedTables()
{
    static const std::vector<Table> tables = {
        {"PICTURES",
         {{"PictureID", "INTEGER"}, {"PictureFilePath", "TEXT"}, {"PictureDateYear", "INTEGER"},
          {"PictureDateMonth", "INTEGER"}, {"PictureDateDay", "INTEGER"}, {"FileSize", "INTEGER"},
          {"PictureDate", "TEXT"}, {"Title", "TEXT"}, {"Description", "TEXT"}, {"Keywords", "TEXT"},
          {"Longitude", "REAL"}, {"Latitude", "REAL"}, {"Rating", "INTEGER"}, {"PictureDateAdded", "TEXT"}}},
        {"VIDEOS",
         {{"VideoID", "INTEGER"}, {"VideoFilePath", "TEXT"}, {"VideoDateAdded", "TEXT"}, {"FileSize", "INTEGER"},
          {"Rating", "INTEGER"}, {"Width", "INTEGER"}, {"Height", "INTEGER"}, {"Duration", "INTEGER"},
          {"fps", "INTEGER"}, {"Bitrate", "INTEGER"}, {"CodecVideo", "TEXT"}, {"CodecAudio", "TEXT"},
          {"Title", "TEXT"}, {"Description", "TEXT"}, {"Keywords", "TEXT"}, {"TNWidth", "INTEGER"},
          {"TNHeight", "INTEGER"}, {"Genres", "TEXT"}, {"Directors", "TEXT"}, {"Producers", "TEXT"},
          {"Cast", "TEXT"}, {"Chapters", "TEXT"}, {"Date", "TEXT"}, {"MPAA", "TEXT"}, {"NumDiscs", "INTEGER"},
          {"AMGCleaned", "INTEGER"}, {"Thumbnail", "BLOB"}}},
        {"MUSIC",
         {{"SongID", "INTEGER"}, {"SongFilePath", "TEXT"}, {"FileSize", "INTEGER"}, {"Rating", "INTEGER"},
          {"Duration", "INTEGER"}, {"Bitrate", "INTEGER"}, {"Title", "TEXT"}, {"Album", "TEXT"},
          {"Artist", "TEXT"}, {"Genre", "TEXT"}, {"Track", "INTEGER"}, {"Composer", "TEXT"}, {"Year", "TEXT"},
          {"Comment", "TEXT"}, {"AlbumArtist", "TEXT"}}},
        {"AlbumMaster", {{"AlbumID", "INTEGER"}, {"AlbumName", "TEXT"}}},
        {"Album", {{"AlbumID", "INTEGER"}, {"ContentID", "INTEGER"}}},
        {"VideoAlbumMaster", {{"AlbumID", "INTEGER"}, {"AlbumName", "TEXT"}}},
        {"VideoAlbum", {{"AlbumID", "INTEGER"}, {"ContentID", "INTEGER"}}},
        {"PlaylistMaster", {{"AlbumID", "INTEGER"}, {"AlbumName", "TEXT"}}},
        {"Playlist", {{"AlbumID", "INTEGER"}, {"ContentID", "INTEGER"}}},
        {"MusicColumns",
         {{"ColType", "INTEGER"}, {"NodeType", "INTEGER"}, {"Size", "INTEGER"}, {"ColOrder", "INTEGER"},
          {"Visible", "INTEGER"}}},
        {"MusicAlbumCovers", {{"Name", "TEXT"}, {"Image", "TEXT"}}},
        {"MusicGenre", {{"Name", "TEXT"}, {"Image", "TEXT"}}},
        {"UnknownCD",
         {{"CdID", "TEXT"}, {"Album", "TEXT"}, {"Artist", "TEXT"}, {"Composer", "TEXT"}, {"Year", "TEXT"},
          {"Genre", "TEXT"}}},
        {"UnknownCDSongs",
         {{"CdID", "TEXT"}, {"TrackNo", "INTEGER"}, {"Title", "TEXT"}, {"Artist", "TEXT"},
          {"Composer", "TEXT"}}},
        {"MMProjects",
         {{"ID", "INTEGER"}, {"Name", "TEXT"}, {"DimensionX", "INTEGER"}, {"DimensionY", "INTEGER"},
          {"BGColor", "TEXT"}, {"TextColor", "TEXT"}, {"MusicFile", "TEXT"}, {"MusicVolume", "INTEGER"},
          {"OverlayText", "TEXT"}, {"FontName", "TEXT"}, {"FontStyle", "INTEGER"}, {"FontSize", "INTEGER"},
          {"TextAligment", "INTEGER"}}},
        {"MMFrames",
         {{"ProjectID", "INTEGER"}, {"Position", "INTEGER"}, {"Type", "INTEGER"}, {"Properties", "TEXT"},
          {"UniqueItemID", "INTEGER"}}},
        {"System", {{"DBVersion", "INTEGER"}, {"FirstImportDone", "INTEGER"}}},
        {"Upgrades", {{"Version", "INTEGER"}, {"ExecScript", "TEXT"}}},
    };
    return tables;
}

// A value bound to a statement parameter.
struct Bound
{
    // Neither constructor is explicit, so that callers can write plain lists such as {2, member}
    // or {"first"}.
    Bound(int v) : isText(false), number(v) {}
    Bound(const char* v) : isText(true), number(0), text(wxString::FromUTF8(v)) {}

    // Tells which of the two values below counts; the other keeps its zero or empty text.
    bool isText;
    int number;
    wxString text;
};

// Row values as UTF-8 text, so that failures print readably.
using Row = std::vector<std::string>;

// Binds the values to the question marks in their order. SQLite's errors leave here as exceptions,
// which Rows and Execute catch. A question mark without a value would stay NULL, as SQLite does
// not complain about it.
wxSQLite3Statement Prepare(wxSQLite3Database& db, const wxString& sql, std::initializer_list<Bound> values)
{
    wxSQLite3Statement stmt = db.PrepareStatement(sql);
    // SQLite numbers statement parameters from 1, not 0.
    int index = 1;
    for (const Bound& v : values) {
        if (v.isText)
            stmt.Bind(index++, v.text);
        else
            stmt.Bind(index++, v.number);
    }
    return stmt;
}

// Every row of a query as text (NULL as the empty text); a failure is a test
// failure with SQLite's message rather than an unknown exception.
std::vector<Row> Rows(wxSQLite3Database& db, const wxString& sql, std::initializer_list<Bound> values = {})
{
    // Declared outside the try block, so after a failure the rows read so far are still returned.
    // Callers therefore check the number of rows before they index into them.
    std::vector<Row> rows;
    try {
        wxSQLite3Statement stmt = Prepare(db, sql, values);
        wxSQLite3ResultSet rs = stmt.ExecuteQuery();
        while (rs.NextRow()) {
            Row row;
            // SQLite makes the text, so the type of a column shows in it: 361 in a REAL column
            // reads "361.0", an integer 3 reads "3".
            for (int i = 0; i < rs.GetColumnCount(); ++i)
                row.push_back(std::string(rs.GetAsString(i).utf8_str()));
            rows.push_back(row);
        }
    }
    catch (const wxSQLite3Exception& e) {
        // ADD_FAILURE records the failure and goes on. The fatal macros return without a value and
        // cannot stand in a function that returns one.
        ADD_FAILURE() << sql << ": " << e.GetMessage();
    }
    return rows;
}

// Runs one statement; returns the row id of the row it inserted.
long Execute(wxSQLite3Database& db, const wxString& sql, std::initializer_list<Bound> values = {})
{
    try {
        wxSQLite3Statement stmt = Prepare(db, sql, values);
        stmt.ExecuteUpdate();
        // The last row id belongs to the connection, not to this statement. After a DELETE it is
        // still that of an earlier insert, so the result means something only after an INSERT.
        return db.GetLastRowId().ToLong();
    }
    catch (const wxSQLite3Exception& e) {
        ADD_FAILURE() << sql << ": " << e.GetMessage();
    }
    // Reached after a failure, which has been recorded already.
    return -1;
}

wxString TemplatePath()
{
    return wxFileName(test::RuntimeDir(), wxS("Trovanel.db")).GetFullPath();
}

// True only if the whole text is a date and time in this form. With "2024-01-02 03:04:05.123" the
// parser stops before ".123", end is not the end of the text, and the answer is false.
bool IsStoredDateTime(const std::string& stored, wxDateTime& parsed)
{
    const wxString text = wxString::FromUTF8(stored);
    wxString::const_iterator end;
    return parsed.ParseFormat(text, wxS("%Y-%m-%d %H:%M:%S"), &end) && end == text.end();
}

// Checks of the shipped content use the read-only connection, so they cannot alter the installed
// file. Tests that insert or delete call OpenUserCopy first. GoogleTest makes a new fixture for
// each test, so no test sees the rows of another.
class TemplateDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // m_template being open.
        ASSERT_TRUE(wxFileExists(TemplatePath())) << TemplatePath();
        try {
            m_template.Open(TemplatePath(), wxEmptyString, WXSQLITE_OPEN_READONLY);
        }
        catch (const wxSQLite3Exception& e) {
            FAIL() << "cannot open " << TemplatePath() << ": " << e.GetMessage();
        }
    }

    // A writable copy of the template, as a new user gets it.
    void OpenUserCopy(wxSQLite3Database& db)
    {
        // The copy has a fixed name in the fixture's own directory, so one call per test is meant.
        // A failed ASSERT or FAIL leaves only this function, not the test that called it, which is
        // why the callers check IsOpen() afterwards.
        const wxString copy = m_dir.File("Trovanel.db");
        ASSERT_TRUE(wxCopyFile(TemplatePath(), copy));
        try {
            db.Open(copy);
        }
        catch (const wxSQLite3Exception& e) {
            FAIL() << "cannot open " << copy << ": " << e.GetMessage();
        }
    }

    wxSQLite3Database m_template;
    test::TempDir m_dir;
};

TEST_F(TemplateDatabase, HoldsEveryTableAndColumnWithItsType)
{
    for (const Table& table : ExpectedTables()) {
        SCOPED_TRACE(table.name);
        // table_info rows: cid, name, type, notnull, dflt_value, pk
        const std::vector<Row> info = Rows(m_template, wxString::Format("PRAGMA table_info(\"%s\")", table.name));
        ASSERT_FALSE(info.empty()) << "missing table";
        for (const Column& column : table.columns) {
            // r[1] is the column's name. Case is ignored, as SQLite does for names.
            const auto found = std::find_if(info.begin(), info.end(), [&](const Row& r) {
                return wxString::FromUTF8(r[1]).IsSameAs(column.name, false);
            });
            // Fatal, because the next check reads through found. It ends the whole test, so later
            // tables are not looked at.
            ASSERT_NE(found, info.end()) << "missing column " << column.name;
            EXPECT_TRUE(wxString::FromUTF8((*found)[2]).IsSameAs(column.type, false))
                << column.name << " declared " << (*found)[2] << ", expected " << column.type;
        }
    }
}

TEST_F(TemplateDatabase, ShipsItsVersionAndNoUserContent)
{
    const std::vector<Row> system = Rows(m_template, "SELECT DBVersion FROM System");
    // Exactly one row, so that the version is unambiguous.
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0][0], std::to_string(kTemplateVersion));

    // Upgrade steps are one statement each and never aim past the template itself.
    for (const Row& step : Rows(m_template, "SELECT Version, ExecScript FROM Upgrades")) {
        long version = 0;
        // A NULL version arrives as empty text, which ToLong refuses. With a template version of
        // 2, steps 1 and 2 pass, 0 and 3 do not.
        EXPECT_TRUE(wxString::FromUTF8(step[0]).ToLong(&version) && version >= 1 && version <= kTemplateVersion)
            << step[0];
        // Trim takes blanks off the end, so a script made of nothing but blanks counts as empty
        // too.
        EXPECT_FALSE(wxString::FromUTF8(step[1]).Trim().empty()) << "empty step for version " << step[0];
    }

    // Every new user starts from this file: it must not carry anybody's library.
    const std::set<std::string> shipped = {"System", "Upgrades", "MusicGenre"};
    // The three exempt tables come filled and have checks of their own in this test.
    for (const Table& table : ExpectedTables()) {
        if (shipped.count(table.name))
            continue;
        const std::vector<Row> count = Rows(m_template, wxString::Format("SELECT count(*) FROM \"%s\"", table.name));
        ASSERT_EQ(count.size(), 1u);
        EXPECT_EQ(count[0][0], "0") << table.name;
    }

    // Genre pictures are looked up by the lower-cased genre, one row per genre.
    const std::vector<Row> genres = Rows(m_template, "SELECT Name, Image FROM MusicGenre");
    std::set<std::string> names;
    for (const Row& genre : genres) {
        const wxString name = wxString::FromUTF8(genre[0]);
        EXPECT_TRUE(name == name.Lower()) << "genre not in lower case: " << genre[0];
        EXPECT_FALSE(genre[1].empty()) << genre[0];
        // A set refuses a value it already holds and says so in second, which reveals a repeated
        // genre.
        EXPECT_TRUE(names.insert(genre[0]).second) << "duplicate genre " << genre[0];
    }
}

TEST_F(TemplateDatabase, FillsTheColumnsAnInsertLeavesOut)
{
    wxSQLite3Database db;
    OpenUserCopy(db);
    // OpenUserCopy can fail without ending this test, so the connection is checked before use.
    ASSERT_TRUE(db.IsOpen());

    // The program adds photos without a rating; a row without a position has none (361).
    Execute(db, "INSERT INTO PICTURES (PictureFilePath) VALUES (?)", {"/photos/a.jpg"});
    // No WHERE is needed, because the template has no photos and the row just added is the only
    // one.
    std::vector<Row> photo = Rows(db, "SELECT Rating, Longitude, Latitude, PictureDateAdded FROM PICTURES");
    ASSERT_EQ(photo.size(), 1u);
    EXPECT_EQ(photo[0][0], "3");
    // Longitudes end at 180 and latitudes at 90, so 361 cannot be mistaken for a real position.
    EXPECT_EQ(photo[0][1], "361.0");
    EXPECT_EQ(photo[0][2], "361.0");
    wxDateTime added;
    EXPECT_TRUE(IsStoredDateTime(photo[0][3], added)) << photo[0][3];

    // The program never writes VideoDateAdded and reads it back as local time.
    Execute(db, "INSERT INTO VIDEOS (VideoFilePath) VALUES (?)", {"/videos/a.avi"});
    std::vector<Row> video = Rows(db, "SELECT VideoDateAdded, Rating, AMGCleaned, TNWidth, TNHeight FROM VIDEOS");
    ASSERT_EQ(video.size(), 1u);
    // Fatal, since the comparison with the clock needs the parsed time.
    ASSERT_TRUE(IsStoredDateTime(video[0][0], added)) << video[0][0];
    // Two minutes leave room for a slow machine. SQLite's own current time is UTC, so a default
    // without conversion to local time would be off by the zone's offset, 3600 seconds for one
    // hour. Where local time is UTC the two cannot be told apart.
    EXPECT_LE((wxDateTime::Now() - added).Abs().GetSeconds().ToLong(), 120) << video[0][0];
    EXPECT_EQ(video[0][1], "3");
    EXPECT_EQ(video[0][2], "0");
    EXPECT_EQ(video[0][3], "0");
    EXPECT_EQ(video[0][4], "0");

    Execute(db, "INSERT INTO MUSIC (SongFilePath) VALUES (?)", {"/music/a.mp3"});
    std::vector<Row> song = Rows(db, "SELECT Rating FROM MUSIC");
    ASSERT_EQ(song.size(), 1u);
    EXPECT_EQ(song[0][0], "3");

    // A movie project's id is read back as the last inserted row id.
    const long projectId = Execute(db, "INSERT INTO MMProjects (Name) VALUES (?)", {"Trip"});
    std::vector<Row> project = Rows(db, "SELECT ID, DimensionX, DimensionY, BGColor, TextColor, MusicVolume, "
                                         "FontStyle, FontSize, TextAligment FROM MMProjects");
    ASSERT_EQ(project.size(), 1u);
    // The order follows the SELECT above. The first value ties the id returned by Execute to the
    // ID column: in SQLite an INTEGER PRIMARY KEY is the row id itself.
    EXPECT_EQ(project[0], (Row{std::to_string(projectId), "640", "480", "green", "cyan", "70", "0", "12", "0"}));
}

// Album members, playlist entries and movie frames point at rows by id: an id
// given out again after a delete would point them at another file.
TEST_F(TemplateDatabase, NeverGivesADeletedIdAgain)
{
    wxSQLite3Database db;
    OpenUserCopy(db);
    ASSERT_TRUE(db.IsOpen());

    // Table and column names are put into the SQL by Format, because a statement parameter can
    // stand for a value but not for a name.
    const struct
    {
        const char* table;
        const char* key;
        const char* column;
    } keyed[] = {
        {"PICTURES", "PictureID", "PictureFilePath"}, {"VIDEOS", "VideoID", "VideoFilePath"},
        {"MUSIC", "SongID", "SongFilePath"},          {"AlbumMaster", "AlbumID", "AlbumName"},
        {"VideoAlbumMaster", "AlbumID", "AlbumName"}, {"PlaylistMaster", "AlbumID", "AlbumName"},
        {"MMProjects", "ID", "Name"},
    };
    for (const auto& k : keyed) {
        SCOPED_TRACE(k.table);
        const wxString insert = wxString::Format("INSERT INTO %s (%s) VALUES (?)", k.table, k.column);
        const long first = Execute(db, insert, {"first"});
        const long second = Execute(db, insert, {"second"});
        EXPECT_GT(second, first);
        // The newest row is the one that matters. A plain INTEGER PRIMARY KEY takes the highest id
        // present plus one, so with 1 and 2 stored and 2 deleted, the next row would be 2 again.
        // An AUTOINCREMENT key remembers the highest id ever used and gives 3.
        Execute(db, wxString::Format("DELETE FROM %s WHERE %s = ?", k.table, k.key), {int(second)});
        const long third = Execute(db, insert, {"third"});
        EXPECT_GT(third, second);
        // Reads the key column back by the text, to show that the row id compared above is also
        // the id the table stores.
        const std::vector<Row> rows =
            Rows(db, wxString::Format("SELECT %s FROM %s WHERE %s = ?", k.key, k.table, k.column), {"third"});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], std::to_string(third));
    }
}

// Group members and movie frames are read without ORDER BY and must come back
// in the order they were added, whatever the ids they hold.
TEST_F(TemplateDatabase, ListsMembersInTheOrderTheyWereAdded)
{
    wxSQLite3Database db;
    OpenUserCopy(db);
    ASSERT_TRUE(db.IsOpen());

    // Both statements take the group first; the insert then takes the member.
    const struct
    {
        const char* insert;
        const char* select;
    } lists[] = {
        {"INSERT INTO Album (AlbumID, ContentID) VALUES (?, ?)", "SELECT ContentID FROM Album WHERE AlbumID = ?"},
        {"INSERT INTO VideoAlbum (AlbumID, ContentID) VALUES (?, ?)",
         "SELECT ContentID FROM VideoAlbum WHERE AlbumID = ?"},
        {"INSERT INTO Playlist (AlbumID, ContentID) VALUES (?, ?)", "SELECT ContentID FROM Playlist WHERE AlbumID = ?"},
        {"INSERT INTO MMFrames (ProjectID, UniqueItemID) VALUES (?, ?)",
         "SELECT UniqueItemID FROM MMFrames WHERE ProjectID = ?"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.insert);
        // Two groups interleaved, member ids out of numeric order.
        for (int member : {9, 2, 7, 1}) {
            // For group 2 the rows go in as 9, 2, 7, 1. An index over group and member could make
            // SQLite answer in index order, 1, 2, 7, 9, and that would fail here.
            Execute(db, list.insert, {2, member});
            // The other group gets 109, 102, 107 and 101, so a row of the wrong group is
            // recognised in the result.
            Execute(db, list.insert, {1, member + 100});
        }
        const std::vector<Row> rows = Rows(db, list.select, {2});
        Row got;
        for (const Row& r : rows)
            got.push_back(r[0]);
        // Vectors compare element by element, so this checks the order as well as the content.
        EXPECT_EQ(got, (Row{"9", "2", "7", "1"}));
    }
}

} // namespace
