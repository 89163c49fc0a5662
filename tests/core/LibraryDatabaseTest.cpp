// The library file: first copy from the template, upgrades, opening once.

#include "core/DBTable.h"
#include "tests/core/LibraryFixture.h"

#include <wx/dir.h>
#include <wx/ffile.h>

#include <map>

#include <sys/stat.h>

namespace {

// The database header, which the switch to write-ahead logging rewrites.
const size_t kHeaderSize = 100;

wxString ReadBytes(const wxString& path)
{
    wxString bytes;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&bytes, wxConvISO8859_1);
    return bytes;
}

// A template at version `version` whose Upgrades rows 1 to 7 each add their
// number to Marker; `scripts` replaces the text of single rows.
wxString TemplateSql(int version, const std::map<int, wxString>& scripts = {})
{
    wxString sql = wxString::Format("CREATE TABLE System (DBVersion INTEGER);"
                                    "INSERT INTO System VALUES (%d);"
                                    "CREATE TABLE Upgrades (Version INTEGER, ExecScript TEXT);",
                                    version);
    // Stored out of order: the order of running is the Version order.
    for (int step : {7, 2, 5, 1, 6, 4, 3}) {
        const auto found = scripts.find(step);
        const wxString script =
            found != scripts.end() ? found->second : wxString::Format("INSERT INTO Marker (Step) VALUES (%d)", step);
        wxString quoted = script;
        quoted.Replace(wxS("'"), wxS("''"));
        sql += wxString::Format("INSERT INTO Upgrades VALUES (%d, '%s');", step, quoted);
    }
    return sql;
}

// A user copy at `version` (none: System without a row).
wxString UserSql(int version)
{
    wxString sql = wxS("CREATE TABLE System (DBVersion INTEGER);"
                       "CREATE TABLE Marker (Step INTEGER);");
    if (version >= 0)
        sql += wxString::Format("INSERT INTO System VALUES (%d);", version);
    return sql;
}

class LibraryDatabaseTest : public test::LibraryFixture
{
protected:
    wxString Markers() const { return Dump(UserPath(), wxS("SELECT Step FROM Marker ORDER BY rowid")); }
    wxString Version() const { return Dump(UserPath(), wxS("SELECT DBVersion FROM System")); }
};

TEST_F(LibraryDatabaseTest, FirstStartCopiesTheTemplateAndASecondOpenDoesNothing)
{
    const wxString templatePath = test::RuntimeDir() + wxS("/Trovanel.db");
    ASSERT_TRUE(wxFileName::FileExists(templatePath));
    test::RecordingUserInterface ui;

    LibraryDatabase library;
    test::StatementTrace trace;
    EXPECT_EQ(GetLibraryDatabase(), &library);
    ASSERT_TRUE(library.Open());
    EXPECT_TRUE(library.IsNewlyCreated());
    EXPECT_EQ(library.GetUserPath(), UserPath());
    // The template's pages; the header says the file now writes ahead to a log.
    const wxString copied = ReadBytes(UserPath());
    ASSERT_GT(copied.size(), kHeaderSize);
    EXPECT_EQ(copied.substr(18, 2), wxString(wxS("\x02\x02")));
    EXPECT_EQ(copied.substr(kHeaderSize), ReadBytes(templatePath).substr(kHeaderSize));
    struct stat info {};
    ASSERT_EQ(stat(UserPath().fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(trace.Mentions("Upgrades"));
    // Nothing but the library and its log files is left in its folder.
    wxArrayString files;
    wxDir::GetAllFiles(wxFileName(UserPath()).GetPath(), &files);
    for (const wxString& file : files)
        EXPECT_TRUE(file == UserPath() || file == UserPath() + wxS("-wal") || file == UserPath() + wxS("-shm")) << file;

    trace.Clear();
    EXPECT_TRUE(library.Open());
    EXPECT_TRUE(trace.Statements().empty());
    EXPECT_TRUE(ui.messages.empty());

    // The shared connection waits for other writers rather than failing at once.
    EXPECT_EQ(library.GetConnection()->ExecuteScalar("PRAGMA busy_timeout"), 60000);
    // Writes go ahead to a log that is synced at checkpoints, not at each commit.
    wxSQLite3ResultSet mode = library.GetConnection()->ExecuteQuery("PRAGMA journal_mode");
    ASSERT_TRUE(mode.NextRow());
    EXPECT_EQ(mode.GetString(0), wxS("wal"));
    mode.Finalize();
    EXPECT_EQ(library.GetConnection()->ExecuteScalar("PRAGMA synchronous"), 1);  // NORMAL
}

TEST_F(LibraryDatabaseTest, ExistingCopyIsOpenedWithoutCopying)
{
    MakeTemplate(TemplateSql(1));
    MakeDatabase(UserPath(), UserSql(1) + wxS("INSERT INTO Marker VALUES (99);"));
    LibraryDatabase library;
    ASSERT_TRUE(library.Open());
    EXPECT_FALSE(library.IsNewlyCreated());
    EXPECT_EQ(Markers(), wxS("99\n"));
}

TEST_F(LibraryDatabaseTest, OlderCopyRunsTheRowsAboveItsVersionInOrder)
{
    // Row 4 holds two statements: only the first one is run.
    MakeTemplate(TemplateSql(5, {{4, wxS("INSERT INTO Marker (Step) VALUES (4); INSERT INTO Marker (Step) VALUES (40)")}}));
    MakeDatabase(UserPath(), UserSql(3));
    test::StatementTrace trace;
    {
        LibraryDatabase library;
        ASSERT_TRUE(library.Open());
        EXPECT_FALSE(library.IsNewlyCreated());
    }
    EXPECT_TRUE(trace.Mentions("Upgrades"));  // what the tests of equal versions look for
    EXPECT_EQ(Markers(), wxS("4\n5\n6\n7\n"));
    EXPECT_EQ(Version(), wxS("5\n"));

    // The next start finds nothing to do.
    LibraryDatabase again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(Markers(), wxS("4\n5\n6\n7\n"));
}

TEST_F(LibraryDatabaseTest, FailingRowLeavesTheCopyExactlyAsItWas)
{
    MakeTemplate(TemplateSql(5, {{6, wxS("INSERT INTO NoSuchTable VALUES (6)")}}));
    MakeDatabase(UserPath(), UserSql(3) + wxS("INSERT INTO Marker VALUES (1);"));
    const wxString before = ReadBytes(UserPath());
    test::RecordingUserInterface ui;
    {
        LibraryDatabase library;
        EXPECT_TRUE(library.Open());  // the library still opens, at its old version
    }
    EXPECT_EQ(ReadBytes(UserPath()).substr(kHeaderSize), before.substr(kHeaderSize));
    EXPECT_EQ(Version(), wxS("3\n"));
    EXPECT_EQ(Markers(), wxS("1\n"));
}

TEST_F(LibraryDatabaseTest, CopyAtOrAboveTheTemplatesVersionIsLeftAlone)
{
    for (int userVersion : {5, 7}) {
        SCOPED_TRACE(userVersion);
        MakeTemplate(TemplateSql(5));
        if (wxFileName::FileExists(UserPath()))
            wxRemoveFile(UserPath());
        MakeDatabase(UserPath(), UserSql(userVersion));
        test::StatementTrace trace;
        {
            LibraryDatabase library;
            ASSERT_TRUE(library.Open());
        }
        EXPECT_FALSE(trace.Mentions("Upgrades"));
        EXPECT_EQ(Version(), wxString::Format("%d\n", userVersion));
        EXPECT_EQ(Markers(), wxString());
    }
}

TEST_F(LibraryDatabaseTest, CopyWithoutVersionRowIsUpgradedOnceAndGetsTheRow)
{
    MakeTemplate(TemplateSql(5));
    MakeDatabase(UserPath(), UserSql(-1));
    for (int start = 0; start < 2; ++start) {
        LibraryDatabase library;
        ASSERT_TRUE(library.Open());
    }
    EXPECT_EQ(Markers(), wxS("1\n2\n3\n4\n5\n6\n7\n"));
    EXPECT_EQ(Version(), wxS("5\n"));
}

TEST_F(LibraryDatabaseTest, MissingTemplateFailsQuietly)
{
    m_config->Write(wxS("/Paths/Database"), wxS("no-such-folder"));
    test::RecordingUserInterface ui;
    {
        LibraryDatabase library;
        EXPECT_FALSE(library.Open());
        EXPECT_TRUE(library.IsNewlyCreated());
        EXPECT_FALSE(library.GetConnection()->IsOpen());
    }
    wxArrayString files;
    wxDir::GetAllFiles(wxFileName(UserPath()).GetPath(), &files);
    EXPECT_TRUE(files.empty());  // no half copy passes for a library

    MakeDatabase(UserPath(), UserSql(1));
    LibraryDatabase library;
    EXPECT_FALSE(library.Open());
    EXPECT_FALSE(library.IsNewlyCreated());
    EXPECT_EQ(library.GetLastError(), wxS("SQLITE_CANTOPEN"));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
