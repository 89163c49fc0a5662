// The library file: first copy from the template, upgrades, opening once.

#include "core/DBSystemTable.h"
#include "core/DBTable.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"
#include "tests/core/LibraryFixture.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// A copy at the template's version is used as it is. A newer one, written
// by a later version with a column this one does not fill, is opened
// read-only after telling the user once: it keeps every byte, and a write
// that fails on it is reported as refused by a read-only library, not dropped.
TEST_F(LibraryDatabaseTest, CopyAtOrAboveTheTemplatesVersionIsLeftAlone)
{
    for (int userVersion : {5, 7}) {
        SCOPED_TRACE(userVersion);
        const bool newer = userVersion > 5;
        MakeTemplate(TemplateSql(5));
        if (wxFileName::FileExists(UserPath()))
            wxRemoveFile(UserPath());
        MakeDatabase(UserPath(), UserSql(userVersion) + wxS("ALTER TABLE Marker ADD COLUMN Later TEXT NOT NULL "
                                                            "DEFAULT 'x'; UPDATE Marker SET Later = 'y'"));
        const wxString before = ReadBytes(UserPath());
        test::StatementTrace trace;
        test::RecordingUserInterface ui;
        {
            LibraryDatabase library;
            ASSERT_TRUE(library.Open());
            EXPECT_EQ(library.IsReadOnly(), newer);
            DBTable marker;
            marker.SetTable(&library, wxS("Marker"));
            EXPECT_EQ(marker.ExecuteReportedUpdate(wxS("INSERT INTO Marker (Step) VALUES (?)"), {8}, true), !newer);
        }
        EXPECT_FALSE(trace.Mentions("Upgrades"));
        EXPECT_EQ(Version(), wxString::Format("%d\n", userVersion));
        if (!newer) {
            EXPECT_EQ(Markers(), wxS("8\n"));
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        EXPECT_EQ(Markers(), wxString());
        EXPECT_TRUE(ReadBytes(UserPath()) == before);
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_NE(ui.messages[0].text.find(UserPath() + wxS("\n")), wxString::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(wxS("newer version")), wxString::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(wxS("read-only")), wxString::npos) << ui.messages[0].text;
        EXPECT_FALSE(ui.messages[0].style & wxYES_NO);
        // The refused write says why, without the statement.
        EXPECT_NE(ui.messages[1].text.find(UserPath() + wxS("\n")), wxString::npos) << ui.messages[1].text;
        EXPECT_NE(ui.messages[1].text.find(wxS("read-only")), wxString::npos) << ui.messages[1].text;
        EXPECT_EQ(ui.messages[1].text.find(wxS("INSERT")), wxString::npos) << ui.messages[1].text;
        EXPECT_EQ(ui.messages[1].text.find(wxS("SQLITE")), wxString::npos) << ui.messages[1].text;
    }
}

// A new library has its first import to do; one made before that was
// recorded had it long ago, and its upgrade says so.
TEST_F(LibraryDatabaseTest, OnlyANewLibraryHasItsFirstImportToDo)
{
    {
        LibraryDatabase library;
        ASSERT_TRUE(library.Open());
        ASSERT_TRUE(library.IsNewlyCreated());
        DBSystemTable system(library.GetConnection());
        EXPECT_FALSE(system.IsFirstImportDone());
        ASSERT_TRUE(system.SetFirstImportDone());
        EXPECT_TRUE(system.IsFirstImportDone());
        library.GetConnection()->ExecuteUpdate("ALTER TABLE System DROP COLUMN FirstImportDone");
        library.GetConnection()->ExecuteUpdate("UPDATE System SET DBVersion = 1");
        EXPECT_TRUE(system.IsFirstImportDone()) << "without the column";
    }
    LibraryDatabase library;
    ASSERT_TRUE(library.Open());
    EXPECT_FALSE(library.IsNewlyCreated());
    EXPECT_EQ(Dump(UserPath(), wxS("SELECT DBVersion, FirstImportDone FROM System")), wxS("2|1\n"));
    DBSystemTable system(library.GetConnection());
    EXPECT_TRUE(system.IsFirstImportDone());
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

TEST_F(LibraryDatabaseTest, MissingTemplateIsToldWithItsPath)
{
    m_config->Write(wxS("/Paths/Database"), wxS("no-such-folder"));
    const wxString templatePath = JoinPath(GetProgramFolderPath(wxS("no-such-folder")), wxS("Trovanel.db"));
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
    const wxString before = ReadBytes(UserPath());
    {
        LibraryDatabase library;
        EXPECT_FALSE(library.Open());
        EXPECT_FALSE(library.IsNewlyCreated());
        EXPECT_FALSE(library.IsQuitChosen());
    }
    // Told once per start; the user's own copy is not to blame and stays.
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& message : ui.messages)
        EXPECT_NE(message.text.find(templatePath), wxString::npos) << message.text;
    EXPECT_EQ(ReadBytes(UserPath()), before);
}

namespace {

const wxString CHECKED_TEMPLATE = wxS("CREATE TABLE System (DBVersion INTEGER);"
                                      "INSERT INTO System VALUES (1);"
                                      "CREATE TABLE Upgrades (Version INTEGER, ExecScript TEXT);"
                                      "CREATE TABLE PICTURES (ID INTEGER PRIMARY KEY, Path TEXT, Rating INTEGER)");

class BrokenLibraryTest : public LibraryDatabaseTest
{
public:
    // For the tables of cases.
    using LibraryFixture::MakeDatabase;
    using LibraryFixture::UserPath;

    void SetUp() override { MakeTemplate(CHECKED_TEMPLATE); }

    // A library of the template's shape holding enough rows to span many pages.
    void MakeFullLibrary()
    {
        wxString sql = wxS("CREATE TABLE System (DBVersion INTEGER); INSERT INTO System VALUES (1);"
                           "CREATE TABLE PICTURES (ID INTEGER PRIMARY KEY, Path TEXT, Rating INTEGER);");
        for (int i = 0; i < 2000; ++i)
            sql += wxString::Format("INSERT INTO PICTURES (Path, Rating) VALUES ('/photos/%05d-a-long-name.jpg', 3);", i);
        MakeDatabase(UserPath(), sql);
    }

    static bool WriteRaw(const wxString& path, const std::string& bytes)
    {
        wxFFile out(path, "wb");
        return out.IsOpened() && out.Write(bytes.data(), bytes.size()) == bytes.size() && out.Close();
    }
};

struct BrokenCase
{
    const char* name;
    std::function<bool(BrokenLibraryTest&)> make;
    // A line the question leaves to the log.
    const char* logged = nullptr;
};

} // namespace

TEST_F(BrokenLibraryTest, BrokenCopyIsToldOnceAndKeptAsideForAFreshStartOrLeftWhenTheUserQuits)
{
    std::string noise;
    for (int i = 0; i < 65536; ++i)
        noise.push_back(char((i * 2654435761u) >> 24));
    std::vector<BrokenCase> cases = {
        {"random bytes, with a journal beside",
         [&](BrokenLibraryTest& t) {
             return t.WriteRaw(t.UserPath(), noise) && t.WriteRaw(t.UserPath() + wxS("-journal"), "stale");
         }},
        {"truncated",
         [](BrokenLibraryTest& t) {
             t.MakeFullLibrary();
             return ::truncate(t.UserPath().fn_str(), wxFileName::GetSize(t.UserPath()).ToULong() / 2) == 0;
         }},
        {"0 bytes", [](BrokenLibraryTest& t) { return t.WriteRaw(t.UserPath(), std::string()); }},
        {"without PICTURES",
         [](BrokenLibraryTest& t) {
             MakeDatabase(t.UserPath(), wxS("CREATE TABLE System (DBVersion INTEGER); INSERT INTO System VALUES (1)"));
             return true;
         }},
        {"without the Path column",
         [](BrokenLibraryTest& t) {
             MakeDatabase(t.UserPath(), wxS("CREATE TABLE System (DBVersion INTEGER); INSERT INTO System VALUES (1);"
                                            "CREATE TABLE PICTURES (ID INTEGER PRIMARY KEY, Rating INTEGER)"));
             return true;
         }},
        {"a folder in its place", [](BrokenLibraryTest& t) { return wxFileName::Mkdir(t.UserPath()); }},
        // The pages of a table the schema no longer names: an integrity
        // report of a hundred lines.
        {"pages never used",
         [](BrokenLibraryTest& t) {
             return test::RunShell(wxString::Format(
                        "sqlite3 %s \"CREATE TABLE System (DBVersion INTEGER); INSERT INTO System VALUES (1);"
                        "CREATE TABLE PICTURES (ID INTEGER PRIMARY KEY, Path TEXT, Rating INTEGER);"
                        "CREATE TABLE Filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 3000) INSERT INTO Filler SELECT printf('%%0500d', i) FROM n;"
                        "PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE name = 'Filler'\"",
                        test::ShellQuote(t.UserPath()))) == 0 &&
                    test::CaptureShell("sqlite3 " + test::ShellQuote(t.UserPath()) + " 'PRAGMA quick_check' | wc -l")
                            .Trim() == wxS("101");
         },
         "Page 103 is never used"},
    };
    {
        // The superuser opens files whatever their mode.
        MakeFullLibrary();
        ::chmod(UserPath().fn_str(), 0);
        const bool modeStopsUs = ::access(UserPath().fn_str(), R_OK) != 0;
        wxRemoveFile(UserPath());
        if (modeStopsUs)
            cases.push_back({"mode 000", [](BrokenLibraryTest& t) {
                                 t.MakeFullLibrary();
                                 return ::chmod(t.UserPath().fn_str(), 0) == 0;
                             }});
    }

    const wxString aside = UserPath() + wxS(".broken-") + wxDateTime::Now().FormatISODate();
    for (const BrokenCase& c : cases) {
        for (const int reply : {wxNO, wxYES}) {
            SCOPED_TRACE(wxString::Format("%s, answered %s", c.name, reply == wxYES ? "yes" : "no"));
            wxFileName::Rmdir(wxFileName(UserPath()).GetPath(), wxPATH_RMDIR_RECURSIVE);
            ASSERT_TRUE(wxFileName::Mkdir(wxFileName(UserPath()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            ASSERT_TRUE(c.make(*this));
            const bool folder = wxFileName::DirExists(UserPath());
            const wxString before = folder ? wxString() : ReadBytes(UserPath());
            test::RecordingUserInterface ui;
            ui.messageReply = reply;
            test::RecordingLog log;
            {
                LibraryDatabase library;
                EXPECT_EQ(library.Open(), reply == wxYES);
                EXPECT_EQ(library.IsQuitChosen(), reply == wxNO);
                EXPECT_EQ(library.GetConnection()->IsOpen(), reply == wxYES);
            }
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(UserPath() + wxS("\n")), wxString::npos) << ui.messages[0].text;
            EXPECT_TRUE(ui.messages[0].style & wxYES_NO);
            // The question and its buttons fit any screen.
            EXPECT_LE(ui.messages[0].text.Freq('\n'), 12u) << ui.messages[0].text;
            if (c.logged) {
                EXPECT_EQ(ui.messages[0].text.find(c.logged), wxString::npos) << ui.messages[0].text;
                // For the log file only: the toolkit shows any level above
                // debug in a box of its own, which a whole report makes
                // taller than the screen.
                EXPECT_NE(log.Texts(wxLOG_Debug).find(c.logged), wxString::npos) << log.Texts(wxLOG_Debug);
                for (const auto& record : log.records)
                    EXPECT_GT(record.level, wxLOG_Info) << record.text;
            }
            const wxString kept = reply == wxYES ? aside : UserPath();
            if (folder) {
                EXPECT_TRUE(wxFileName::DirExists(kept));
            } else {
                ::chmod(kept.fn_str(), 0600);
                EXPECT_TRUE(ReadBytes(kept) == before) << kept;
            }
            if (reply == wxYES) {
                // The fresh library has the template's tables, and no journal of the old one.
                EXPECT_EQ(Dump(UserPath(), wxS("SELECT count(*) FROM PICTURES")), wxS("0\n"));
                EXPECT_FALSE(wxFileName::Exists(UserPath() + wxS("-journal")));
            }
        }
    }
}

TEST_F(BrokenLibraryTest, SoundCopyAndAFreshOneAreNotQuestioned)
{
    test::RecordingUserInterface ui;
    {
        LibraryDatabase library;
        EXPECT_TRUE(library.Open());
        EXPECT_TRUE(library.IsNewlyCreated());
    }
    ASSERT_TRUE(wxRemoveFile(UserPath()));
    MakeFullLibrary();
    {
        LibraryDatabase library;
        EXPECT_TRUE(library.Open());
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Dump(UserPath(), wxS("SELECT count(*) FROM PICTURES")), wxS("2000\n"));
}

} // namespace
