// The table accessor base and the music-column, picture and unknown-CD
// accessors over a copy of the installed template.

#include "core/DBCDUnknown.h"
#include "core/DBMusicArt.h"
#include "core/DBMusicColumns.h"
#include "core/DBSystemTable.h"
#include "core/DBTable.h"
#include "tests/core/LibraryFixture.h"

#include <wx/thread.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Texts that SQL could take for something else: column names, quotes of both
// kinds, a statement's end.
const wxString kAwkward[] = {wxS("AlbumName"), wxS("Title"), wxS("Name"), wxS("Image"), wxS("Say \"hi\""),
                             wxS("it's"), wxS("x\"); DELETE FROM MusicAlbumCovers; --"), wxS("Ünïcødé ♪"),
                             wxS("")};

class LibraryTables : public test::LibraryFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(m_library.Open()); }

    int Count(const wxString& table)
    {
        return m_library.GetConnection()->ExecuteScalar(wxS("SELECT count(*) FROM ") + table);
    }

    LibraryDatabase m_library;
};

TEST_F(LibraryTables, BaseBindsValuesSoNamesRoundTripExactly)
{
    DBTable playlists;
    playlists.SetTable(&m_library, wxS("PlaylistMaster"));
    for (const wxString& name : kAwkward)
        ASSERT_TRUE(playlists.ExecuteUpdate(wxS("INSERT INTO PlaylistMaster (AlbumName) VALUES (?)"), {name}));

    for (const wxString& name : kAwkward) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(playlists.Select(wxS("WHERE AlbumName = ?"), {name}));
        wxSQLite3ResultSet* row = playlists.NextRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetString(wxS("AlbumName")), name);
        EXPECT_EQ(playlists.NextRow(), nullptr);  // that one row only
    }

    ASSERT_TRUE(playlists.ExecuteUpdate(wxS("DELETE FROM PlaylistMaster WHERE AlbumName = ?"), {wxS("AlbumName")}));
    EXPECT_EQ(Count(wxS("PlaylistMaster")), int(WXSIZEOF(kAwkward)) - 1);
}

TEST_F(LibraryTables, TableNamesIgnoreCaseAndMissingTablesFailQuietly)
{
    test::RecordingUserInterface ui;
    DBTable pictures;
    pictures.SetTable(&m_library, wxS("Pictures"));  // the table is PICTURES
    EXPECT_NE(pictures.GetDatabase(), nullptr);
    EXPECT_TRUE(pictures.Select());
    EXPECT_EQ(pictures.NextRow(), nullptr);

    DBSystemTable system(m_library.GetConnection());
    ASSERT_TRUE(system.GetVersion());  // "SELECT * FROM System " with its trailing blank
    EXPECT_EQ(system.GetVersionValue(), m_library.GetConnection()->ExecuteScalar("SELECT DBVersion FROM System"));

    DBTable missing;
    missing.SetTable(&m_library, wxS("NoSuchTable"));
    EXPECT_EQ(missing.GetDatabase(), nullptr);
    EXPECT_FALSE(missing.Select());
    EXPECT_FALSE(missing.ExecuteUpdate(wxS("DELETE FROM NoSuchTable")));

    DBTable unattached;
    EXPECT_FALSE(unattached.Select());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LibraryTables, FailingQueryIsReportedOnceAndLeavesNoRows)
{
    test::RecordingUserInterface ui;
    DBTable music;
    music.SetTable(&m_library, wxS("MUSIC"));
    ASSERT_TRUE(music.ExecuteUpdate(wxS("INSERT INTO MUSIC (SongFilePath) VALUES (?)"), {wxS("/a.mp3")}));
    ASSERT_TRUE(music.Select());
    ASSERT_NE(music.NextRow(), nullptr);

    EXPECT_FALSE(music.Select(wxS("WHERE NoSuchColumn = ?"), {1}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Error Querying Database: SQLITE_ERROR\nSELECT * FROM MUSIC WHERE NoSuchColumn = ?"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Database Error"));
    EXPECT_EQ(music.NextRow(), nullptr);

    EXPECT_FALSE(music.ExecuteUpdate(wxS("UPDATE MUSIC SET NoSuchColumn = 1")));  // statements fail silently
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Runs body(folder, ui) with the library's folder on a small disk of its
// own; skipped where no private mount namespace may be made.
void RunOnAFullDisk(const std::function<bool(const wxString&, const test::RecordingUserInterface&)>& body)
{
    test::HomeSandbox sandbox;
    test::ScopedConfig config;
    const wxString folder = test::HomeSandbox::DataHome() + wxS("/ZoltTest");
    const int status = test::RunOnSmallDisk(folder, [&] {
        test::RecordingUserInterface ui;
        return body(folder, ui);
    });
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

// Whether the user got one message, beginning with wanted and holding detail;
// what was told is shown when not.
bool ToldOnce(const test::RecordingUserInterface& ui, const wxString& wanted, const wxString& detail = wxString())
{
    const bool told =
        ui.messages.size() == 1 && ui.messages[0].text.StartsWith(wanted) && ui.messages[0].text.Contains(detail);
    for (const auto& message : ui.messages)
        if (!told)
            std::fprintf(stderr, "message: %s\n", static_cast<const char*>(message.text.utf8_str()));
    if (ui.messages.empty())
        std::fprintf(stderr, "nothing was told\n");
    return told;
}

wxString LibraryCannotBeWritten(const wxString& folder)
{
    return wxS("The library cannot be written: the disk holding the folder ") + folder + wxS(" is full.\n\n");
}

// A library on a disk that fills up says so, with the library's folder, in
// its one message, before SQLite's own words.
TEST(LibraryOnAFullDisk, TheMessageNamesTheFullDisk)
{
    RunOnAFullDisk([](const wxString& folder, const test::RecordingUserInterface& ui) {
        LibraryDatabase library;
        DBTable music;
        music.SetTable(&library, wxS("MUSIC"));
        const wxString path(1000, wxS('p'));
        const wxString insert = wxS("INSERT INTO MUSIC (SongFilePath) VALUES (?)");
        // The library in use when the disk fills up.
        if (!library.Open() || !music.ExecuteReportedUpdate(insert, {wxS("/first.mp3")}, true) ||
            !test::FillDisk(folder))
            return false;
        for (int i = 0; i < 2000 && music.ExecuteReportedUpdate(insert, {path + wxString::Format(wxS("%d"), i)}, true);
             ++i) {
        }
        return ToldOnce(ui, LibraryCannotBeWritten(folder));
    });
}

// The path of a library made, opened and closed again (its shared-memory
// file goes with its connection), once the disk holding folder is full;
// empty when either failed.
wxString FillDiskAfterAClosedLibrary(const wxString& folder)
{
    wxString path;
    {
        LibraryDatabase library;
        if (library.Open())
            path = library.GetUserPath();
    }
    return !path.empty() && test::FillDisk(folder) ? path : wxString();
}

// The library's check reads it through a connection of its own: on a disk
// that filled up while the program was closed, a table that cannot be looked
// up there is told with the cause, never taken for a missing one.
TEST(LibraryOnAFullDisk, ATableThatCannotBeLookedUpIsToldNotMissing)
{
    RunOnAFullDisk([](const wxString& folder, const test::RecordingUserInterface& ui) {
        const wxString path = FillDiskAfterAClosedLibrary(folder);
        if (path.empty())
            return false;
        wxSQLite3Database connection;
        connection.Open(path);
        DBSystemTable system(&connection);
        return system.GetDatabase() == nullptr &&
               ToldOnce(ui, LibraryCannotBeWritten(folder), wxS("Looking up the table System"));
    });
}

// Such a library fails the start's check too (it cannot make its
// shared-memory file): the user is told of the disk, and the library, which
// is whole, is not offered to be set aside.
TEST(LibraryOnAFullDisk, TheStartsCheckNamesTheDiskAndKeepsTheLibrary)
{
    RunOnAFullDisk([](const wxString& folder, const test::RecordingUserInterface& ui) {
        const wxString path = FillDiskAfterAClosedLibrary(folder);
        if (path.empty())
            return false;
        LibraryDatabase library;
        return !library.Open() && !library.IsQuitChosen() && wxFileExists(path) &&
               ToldOnce(ui, wxS("The library cannot be opened: the disk holding the folder ") + folder + wxS(" is full"));
    });
}

TEST_F(LibraryTables, EachKindOfFailureIsShownOnce)
{
    test::RecordingUserInterface ui;
    DBTable music;
    music.SetTable(&m_library, wxS("MUSIC"));
    ASSERT_TRUE(music.ExecuteUpdate(wxS("INSERT INTO MUSIC (SongFilePath) VALUES (?)"), {wxS("/a.mp3")}));
    // Row after row failing the same way, then another kind of failure.
    for (int row = 0; row < 20; ++row)
        EXPECT_FALSE(music.Select(wxS("WHERE NoSuchColumn = ?"), {row}));
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(music.ExecuteReportedUpdate(wxS("INSERT INTO MUSIC (rowid) SELECT rowid FROM MUSIC"), {}, false));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.StartsWith(wxS("Error Querying Database: SQLITE_ERROR")));
    EXPECT_EQ(ui.messages[1].text, wxS("Error updating Database: SQLITE_CONSTRAINT"));
}

// Notes on which thread each message reached the user.
class ThreadNotingUserInterface : public test::RecordingUserInterface
{
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        onGuiThread.push_back(wxIsMainThread());
        return RecordingUserInterface::ShowMessage(text, caption, style, parent);
    }
    std::vector<bool> onGuiThread;
};

TEST_F(LibraryTables, QueryFailingOnAWorkerIsShownOnceOnTheGuiThread)
{
    ThreadNotingUserInterface ui;
    bool answered = true;
    std::thread worker([&] {
        DBMusicColumns columns(&m_library);
        answered = columns.Query(wxS("SELECT nonsense FROM MusicColumns"));
    });
    worker.join();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(ui.messages.empty());  // not shown from the worker itself
    ASSERT_TRUE(test::PumpUntil([&] { return !ui.messages.empty(); }, 5000));
    test::PumpEventsOnce();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.onGuiThread, std::vector<bool>{true});
    EXPECT_EQ(ui.messages[0].text, wxS("Error Querying Database: SQLITE_ERROR\nSELECT nonsense FROM MusicColumns"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Database Error"));
}

TEST_F(LibraryTables, SharedConnectionServesSeveralThreadsAtOnce)
{
    const int threads = 4, each = 25;
    std::vector<std::thread> workers;
    std::vector<int> failures(threads, 0);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                DBMusicAlbumCovers covers(&m_library);
                const wxString name = wxString::Format("album %d-%d", t, i);
                wxString found;
                if (!covers.AddImage(name, name + wxS(".jpg")) || !covers.FindImage(name, found) ||
                    found != name + wxS(".jpg"))
                    ++failures[t];
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failures, std::vector<int>(threads, 0));
    EXPECT_EQ(Count(wxS("MusicAlbumCovers")), threads * each);
}

// Statements are kept for their next use: a query given up half-way, or
// one still open while another accessor runs the same text, or one that
// failed, leaves nothing behind that the next run would see.
TEST_F(LibraryTables, KeptStatementsStartAfreshEveryTime)
{
    DBTable playlists;
    playlists.SetTable(&m_library, wxS("PlaylistMaster"));
    for (const wxString name : {wxS("a"), wxS("b"), wxS("c")})
        ASSERT_TRUE(playlists.ExecuteUpdate(wxS("INSERT INTO PlaylistMaster (AlbumName) VALUES (?)"), {name}));
    const wxString all = wxS("SELECT AlbumName FROM PlaylistMaster ORDER BY AlbumName");
    auto names = [&](DBTable& table) {
        wxString seen;
        while (wxSQLite3ResultSet* row = table.NextRow())
            seen << row->GetString(0);
        return seen;
    };

    // Given up after one row, then run again: all rows from the first.
    ASSERT_TRUE(playlists.Query(all));
    ASSERT_NE(playlists.NextRow(), nullptr);
    playlists.ResetResultSet();
    ASSERT_TRUE(playlists.Query(all));
    EXPECT_EQ(names(playlists), wxS("abc"));

    // Two accessors on the same text at once, each with rows of its own.
    DBTable outer, inner;
    outer.SetTable(&m_library, wxS("PlaylistMaster"));
    inner.SetTable(&m_library, wxS("PlaylistMaster"));
    ASSERT_TRUE(outer.Query(all));
    wxString pairs;
    while (wxSQLite3ResultSet* row = outer.NextRow()) {
        const wxString name = row->GetString(0);
        ASSERT_TRUE(inner.Query(all));
        pairs << name << names(inner) << wxS(" ");
    }
    EXPECT_EQ(pairs, wxS("aabc babc cabc "));

    // Values of the last run do not linger: an insert that fails on its
    // constraint, then the same text with new values.
    const wxString insert = wxS("INSERT INTO PlaylistMaster (AlbumID, AlbumName) VALUES (?, ?)");
    ASSERT_TRUE(playlists.ExecuteUpdate(insert, {100, wxS("d")}));
    EXPECT_FALSE(playlists.ExecuteUpdate(insert, {100, wxS("e")}));
    EXPECT_TRUE(playlists.ExecuteUpdate(insert, {101, wxS("f")}));
    ASSERT_TRUE(playlists.Query(all));
    EXPECT_EQ(names(playlists), wxS("abcdf"));

    // A write on the shared connection after a query left open on another
    // accessor and then dropped: no statement holds the table any more.
    {
        DBTable reader;
        reader.SetTable(&m_library, wxS("PlaylistMaster"));
        ASSERT_TRUE(reader.Query(all));
        ASSERT_NE(reader.NextRow(), nullptr);
    }
    EXPECT_TRUE(playlists.ExecuteUpdate(wxS("DELETE FROM PlaylistMaster WHERE AlbumName = ?"), {wxS("a")}));
    EXPECT_EQ(Count(wxS("PlaylistMaster")), 4);
}

// A table found once is not looked for again; one missing is looked for
// each time, so that it is found once it is there.
TEST_F(LibraryTables, MissingTablesAreLookedForAgain)
{
    DBTable later;
    later.SetTable(&m_library, wxS("LaterTable"));
    EXPECT_EQ(later.GetDatabase(), nullptr);
    m_library.GetConnection()->ExecuteUpdate(wxS("CREATE TABLE LaterTable (Value INTEGER)"));
    EXPECT_NE(later.GetDatabase(), nullptr);
    EXPECT_TRUE(later.ExecuteUpdate(wxS("INSERT INTO LaterTable (Value) VALUES (?)"), {7}));
    EXPECT_EQ(Count(wxS("LaterTable")), 1);
}

TEST_F(LibraryTables, MusicColumnsKeepOneRowPerColumnAndNodeKind)
{
    DBMusicColumns columns(&m_library);
    ASSERT_TRUE(columns.SaveColumn({3, 0x1, 120, 2, 1}));
    ASSERT_TRUE(columns.SaveColumn({3, 0x1, 150, 0, 5}));   // same column and node kind: replaced
    ASSERT_TRUE(columns.SaveColumn({7, 0x1, 80, 1, -1}));
    ASSERT_TRUE(columns.SaveColumn({3, 0x10, 60, 0, 0}));   // the audio-CD node's own layout
    EXPECT_EQ(Count(wxS("MusicColumns")), 3);

    ASSERT_TRUE(columns.SelectColumns(0x1));
    MusicColumnRecord record;
    ASSERT_TRUE(columns.GetNextColumn(record));
    EXPECT_EQ((std::vector<int>{record.colType, record.nodeType, record.size, record.order, record.visible}),
              (std::vector<int>{3, 0x1, 150, 0, 1}));
    ASSERT_TRUE(columns.GetNextColumn(record));
    EXPECT_EQ((std::vector<int>{record.colType, record.size, record.order, record.visible}),
              (std::vector<int>{7, 80, 1, 0}));
    EXPECT_FALSE(columns.GetNextColumn(record));

    MusicColumnRecord cd;
    cd.colType = 3;
    cd.nodeType = 0x10;
    ASSERT_TRUE(columns.FindColumn(cd));
    EXPECT_EQ(cd.size, 60);
    ASSERT_TRUE(columns.DeleteColumn(cd));
    EXPECT_FALSE(columns.FindColumn(cd));
    ASSERT_TRUE(columns.SelectColumns(0x40000));
    EXPECT_FALSE(columns.GetNextColumn(record));
}

TEST_F(LibraryTables, CoversAreKeptByAlbumKeyAndNeverReplaced)
{
    DBMusicAlbumCovers covers(&m_library);
    for (const wxString& name : kAwkward)
        ASSERT_TRUE(covers.AddImage(name, wxS("/covers/") + name + wxS(".jpg"))) << name;

    for (const wxString& name : kAwkward) {
        SCOPED_TRACE(name);
        wxString path;
        ASSERT_TRUE(covers.FindImage(name.Upper(), path));  // keys compare in lower case
        EXPECT_EQ(path, wxS("/covers/") + name + wxS(".jpg"));
    }

    EXPECT_FALSE(covers.AddImage(wxS("Title"), wxS("/covers/other.jpg")));
    wxString path;
    ASSERT_TRUE(covers.FindImage(wxS("title"), path));
    EXPECT_EQ(path, wxS("/covers/Title.jpg"));

    ASSERT_TRUE(covers.DeleteImage(wxS("Name")));
    EXPECT_FALSE(covers.DeleteImage(wxS("Name")));
    EXPECT_FALSE(covers.FindImage(wxS("Name"), path));
    EXPECT_EQ(Count(wxS("MusicAlbumCovers")), int(WXSIZEOF(kAwkward)) - 1);
}

TEST_F(LibraryTables, GenrePicturesAreFoundWhateverTheCase)
{
    DBMusicGenre genres(&m_library);
    wxString picture;
    ASSERT_TRUE(genres.FindImage(wxS("Rock"), picture));
    EXPECT_EQ(picture, wxS("pop_rock"));
    EXPECT_FALSE(genres.FindImage(wxS("No Such Genre"), picture));
}

TEST_F(LibraryTables, UnknownCdAlbumsAndTracksRoundTrip)
{
    DBCDUnknown albums(&m_library);
    DBUnknownCDSongs tracks(&m_library);
    const wxString disc = wxS("9a0b7c0d");
    EXPECT_FALSE(albums.HasAlbum(disc));

    ASSERT_TRUE(albums.InsertAlbum(disc, wxS("Say \"hi\""), wxS("Title"), wxS("it's"), wxS("1999"), wxS("Rock")));
    for (int track = 0; track < 3; ++track)
        ASSERT_TRUE(tracks.InsertTrack(disc, track, wxString::Format("Track \"%d\"", track), wxS("AlbumName"),
                                       wxString()));
    EXPECT_TRUE(albums.HasAlbum(disc));
    EXPECT_FALSE(albums.HasAlbum(wxS("9A0B7C0D")));

    // Saved again through the update path: still one row per disc and track.
    ASSERT_TRUE(albums.UpdateAlbum(disc, wxS("Album \"2\""), wxS("Artist"), wxString(), wxS("2001"), wxS("Pop")));
    ASSERT_TRUE(tracks.UpdateTrack(disc, 1, wxS("Renamed; \"really\""), wxS("Someone"), wxS("Composer")));
    EXPECT_EQ(Count(wxS("UnknownCD")), 1);
    EXPECT_EQ(Count(wxS("UnknownCDSongs")), 3);

    wxString album, artist, composer, year, genre;
    ASSERT_TRUE(albums.GetAlbum(disc, album, artist, composer, year, genre));
    EXPECT_EQ(album + wxS("|") + artist + wxS("|") + composer + wxS("|") + year + wxS("|") + genre,
              wxS("Album \"2\"|Artist||2001|Pop"));

    wxString title;
    ASSERT_TRUE(tracks.GetTrack(disc, 1, title, artist, composer));
    EXPECT_EQ(title + wxS("|") + artist + wxS("|") + composer, wxS("Renamed; \"really\"|Someone|Composer"));
    ASSERT_TRUE(tracks.GetTrack(disc, 2, title, artist, composer));
    EXPECT_EQ(title + wxS("|") + artist + wxS("|") + composer, wxS("Track \"2\"|AlbumName|"));
    EXPECT_FALSE(tracks.GetTrack(disc, 5, title, artist, composer));
    EXPECT_FALSE(albums.GetAlbum(wxS("other"), album, artist, composer, year, genre));
}

TEST_F(LibraryTables, ClosedLibraryFailsEveryOperationQuietly)
{
    test::RecordingUserInterface ui;
    m_library.GetConnection()->Close();
    DBMusicColumns columns(&m_library);
    MusicColumnRecord record;
    EXPECT_FALSE(columns.SaveColumn({1, 1, 1, 1, 1}));
    EXPECT_FALSE(columns.SelectColumns(1));
    EXPECT_FALSE(columns.GetNextColumn(record));
    DBMusicGenre genres(&m_library);
    wxString picture;
    EXPECT_FALSE(genres.FindImage(wxS("rock"), picture));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SQLText, QuotingDoublesDoubleQuotesOnly)
{
    EXPECT_EQ(QuoteSQLString(wxS("Say \"hi\"")), wxS("Say \"\"hi\"\""));
    EXPECT_EQ(QuoteSQLString(wxS("it's \\")), wxS("it's \\"));
    EXPECT_EQ(QuoteSQLString(wxString()), wxString());
}

TEST(SQLText, DoublesAlwaysUseADecimalPoint)
{
    EXPECT_EQ(FormatSQLDouble(361.0), wxS("361.000000"));

    // A German locale, compiled for the test when the system has none.
    test::TempDir locales;
    test::ScopedEnv path(wxS("LOCPATH"), locales.Path());
    test::RunShell(wxString::Format("localedef -i de_DE -f UTF-8 '%s/de_DE.UTF-8' >/dev/null 2>&1", locales.Path()));
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const wxString plain = wxString::Format("%f", 12.5);
    const wxString formatted = FormatSQLDouble(12.5);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(plain, wxS("12,500000"));  // the locale is in effect
    EXPECT_EQ(formatted, wxS("12.500000"));
}

} // namespace
