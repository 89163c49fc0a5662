#include "core/LibraryDatabase.h"

#include "core/DBSystemTable.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>

namespace {

LibraryDatabase* g_instance = nullptr;

const wxString kFileName = wxS("Trovanel.db");
const int kBusyTimeoutMs = 60000;

// Statements kept: of one text (for accessors that use it at the same time),
// and of all texts (which are the program's own, so there are few).
const size_t kStatementsPerText = 2;
const size_t kStatementsKept = 200;

// The lines of a report a box quotes: SQLite's integrity report names the
// database on its first line and the first fault on its second.
const size_t kReportLinesShown = 2;

// The first lines of a report, and how many more the log holds.
wxString HeadOfReport(const wxString& report)
{
    const wxArrayString lines = wxSplit(report, '\n', '\0');
    if (lines.size() <= kReportLinesShown)
        return report;
    wxString head;
    for (size_t line = 0; line < kReportLinesShown; ++line)
        head << lines[line] << wxS("\n");
    const size_t more = lines.size() - kReportLinesShown;
    // The report is logged at debug level, which only a log file keeps.
    if (wxLog::IsLevelEnabled(wxLOG_Debug, wxString(wxLOG_COMPONENT)))
        return head + wxString::Format(_("and %zu more lines, in the log file"), more);
    return head + wxString::Format(_("and %zu more lines"), more);
}

} // namespace

LibraryDatabase::LibraryDatabase()
{
    g_instance = this;
    try {
        wxSQLite3Database::InitializeSQLite();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("SQLite initialisation: %s", e.GetMessage());
    }
    m_connection = new wxSQLite3Database;
}

LibraryDatabase::~LibraryDatabase()
{
    try {
        // Kept statements would keep the connection from closing.
        m_statements.clear();
        if (m_connection->IsOpen())
            m_connection->Close();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("Closing the library: %s", e.GetMessage());
    }
    delete m_connection;
    try {
        wxSQLite3Database::ShutdownSQLite();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("SQLite shutdown: %s", e.GetMessage());
    }
    if (g_instance == this)
        g_instance = nullptr;
}

bool LibraryDatabase::Open()
{
    if (m_connection->IsOpen())
        return true;
    bool ready = Prepare();
    if (!ready && m_userCopyBroken)
        ready = OfferFreshStart();
    if (!ready) {
        // A missing library in a folder that cannot be written: the start
        // told the user that nothing is saved there.
        if (!m_quitChosen && !(m_newlyCreated && CheckWritableFolder(GetUserDataFolder()) != 0))
            ShowMessageBox(wxString::Format(_("The library cannot be opened: %s"), m_problem), _("Database Error"),
                           wxOK | wxICON_ERROR);
        return false;
    }
    if (OpenFile(*m_connection, m_userPath, m_readOnly)) {
        if (!m_readOnly)
            UseWriteAheadLog();
        else
            ShowMessageBox(wxString::Format(_("The library\n%s\nwas written by a newer version of the program (library "
                                              "version %d, this version's is %d).\n\nIt is opened read-only: "
                                              "nothing is added to it or changed in it. Use the newer version to "
                                              "change it."),
                                            m_userPath, m_userVersion, m_templateVersion),
                           _("Library from a newer version"), wxOK | wxICON_WARNING);
        return true;
    }
    ShowMessageBox(wxString::Format(_("The library\n%s\ncannot be opened (%s)."), m_userPath, m_lastError),
                   _("Database Error"), wxOK | wxICON_ERROR);
    return false;
}

wxString LibraryDatabase::DescribeReadOnly() const
{
    return wxString::Format(_("The library\n%s\nwas written by a newer version of the program and is open "
                              "read-only: nothing can be added to it or changed in it."),
                            m_userPath);
}

bool LibraryDatabase::OfferFreshStart()
{
    const wxString question = wxString::Format(
        _("The library\n%s\ncannot be used: %s.\n\nKeep this file aside (it is renamed, not deleted) and start a "
          "new, empty library?\nChoose No to quit."),
        m_userPath, m_problem);
    if (ShowMessageBox(question, _("Database Error"), wxYES_NO | wxICON_ERROR) != wxYES) {
        m_quitChosen = true;
        return false;
    }
    // A journal left beside a new file would be played into it.
    const wxString aside = KeepFileAside(m_userPath);
    if (aside.empty()) {
        m_problem = wxString::Format(_("the file\n%s\ncould not be renamed"), m_userPath);
        return false;
    }
    for (const wxString suffix : {wxS("-journal"), wxS("-wal"), wxS("-shm")}) {
        if (wxFileName::Exists(m_userPath + suffix, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            std::rename((m_userPath + suffix).fn_str(), (aside + suffix).fn_str());
    }
    return Prepare();
}

bool LibraryDatabase::Prepare()
{
    m_userPath = JoinPath(GetUserDataFolder(), kFileName);
    m_problem.clear();
    m_userCopyBroken = false;
    m_readOnly = false;
    const wxString templatePath = GetTemplatePath();

    const bool missing = !wxFileName::Exists(m_userPath, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
    if (missing) {
        m_newlyCreated = true;
        const WriteFailureWatch watch;
        if (!CopyTemplate(templatePath)) {
            m_problem = wxString::Format(_("the template\n%s\ncould not be copied to\n%s: %s"), templatePath,
                                         m_userPath, watch.DescribeCause(m_userPath));
            return false;
        }
    }

    wxSQLite3Database templateDb;
    if (!OpenFile(templateDb, templatePath, true)) {
        m_problem = wxString::Format(_("the template\n%s\ncannot be opened (%s)"), templatePath, m_lastError);
        return false;
    }
    wxSQLite3Database user;
    wxString problem;
    if (!OpenFile(user, m_userPath)) {
        m_problem = wxString::Format(_("it cannot be opened (%s)"), m_lastError);
        m_userCopyBroken = true;
        return false;
    }
    m_fileFailed = false;
    if (!CheckUserCopy(user, templateDb, &m_problem)) {
        m_userCopyBroken = !m_fileFailed;
        return false;
    }
    try {
        user.Close();
        templateDb.Close();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("Closing after the library check: %s", e.GetMessage());
    }
    return true;
}

bool LibraryDatabase::CheckUserCopy(wxSQLite3Database& user, wxSQLite3Database& templateDb, wxString* problem)
{
    try {
        const wxString integrity = user.ExecuteQuery("PRAGMA quick_check").GetAsString(0);
        if (integrity != wxS("ok")) {
            // The report runs to a hundred lines: the question quotes its
            // head, the log file keeps it whole. Logged at debug level, as
            // the toolkit would show a message of any other level in a box
            // of its own, taller than the screen.
            wxLogDebug("The integrity check of the library %s failed:\n%s", m_userPath, integrity);
            *problem = wxString::Format(_("its integrity check failed (%s)"), HeadOfReport(integrity));
            return false;
        }
        // Brought up to the template first: an older copy lacks the newer columns.
        UpgradeUserCopy(user, templateDb);
        // Upgrades is the template's own list of steps, not a part of the library.
        wxSQLite3Statement tableList = templateDb.PrepareStatement(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> ?");
        tableList.Bind(1, wxS("Upgrades"));
        wxSQLite3ResultSet tables = tableList.ExecuteQuery();
        while (tables.NextRow()) {
            const wxString table = tables.GetAsString(0);
            wxSQLite3Statement columnsOf = templateDb.PrepareStatement("SELECT name FROM pragma_table_info(?)");
            columnsOf.Bind(1, table);
            wxSQLite3Statement userColumns =
                user.PrepareStatement("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
            wxSQLite3ResultSet columns = columnsOf.ExecuteQuery();
            if (!user.TableExists(table)) {
                *problem = wxString::Format(_("its table %s is missing"), table);
                return false;
            }
            while (columns.NextRow()) {
                const wxString column = columns.GetAsString(0);
                userColumns.Reset();
                userColumns.Bind(1, table);
                userColumns.Bind(2, column);
                if (userColumns.ExecuteScalar() == 0) {
                    *problem = wxString::Format(_("the column %s of its table %s is missing"), column, table);
                    return false;
                }
            }
        }
        return true;
    } catch (const wxSQLite3Exception& e) {
        // A full or read-only disk leaves the copy whole: it is no reason to
        // set the copy aside.
        const wxString cause = DescribeFileFailure(this, &user, e);
        m_fileFailed = !cause.empty();
        *problem = m_fileFailed ? cause
                                : wxString::Format(_("it is not a usable database (%s)"),
                                                   GetSQLiteResultName(e.GetErrorCode()));
        return false;
    }
}

wxString LibraryDatabase::DescribeFileFailure(const LibraryDatabase* library, wxSQLite3Database* connection,
                                              const wxSQLite3Exception& e)
{
    const WriteFailure failure = GetFileFailure(library, connection, e);
    return failure.error ? DescribeWriteFailure(failure) : wxString();
}

WriteFailure LibraryDatabase::GetFileFailure(const LibraryDatabase* library, wxSQLite3Database* connection,
                                             const wxSQLite3Exception& e)
{
    const int code = e.GetErrorCode() & 0xff;
    if (code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_READONLY && code != SQLITE_CANTOPEN)
        return WriteFailure();
    int error = 0;
    wxString folder;
    try {
        if (!connection)
            return WriteFailure();
        error = connection->GetSystemErrorCode();
        folder = wxFileName(connection->GetDatabaseFilename(wxS("main"))).GetPath();
    } catch (const wxSQLite3Exception&) {
    }
    if (folder.empty() && library)
        folder = wxFileName(library->GetUserPath()).GetPath();
    // A full library is a full disk, whatever the connection last heard of
    // the system (a journal it looked for, say).
    if (code == SQLITE_FULL && error != EDQUOT)
        error = ENOSPC;
    WriteFailure failure;
    failure.error = error;
    failure.path = folder;
    return failure;
}

void LibraryDatabase::CountFailedWrite(wxSQLite3Database* connection, const wxSQLite3Exception& e)
{
    ++m_failedWrites;
    const WriteFailure failure = GetFileFailure(this, connection ? connection : m_connection, e);
    if (!failure.error)
        return;
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_lastFileFailure = failure;
}

WriteFailure LibraryDatabase::GetLastFileFailure() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_lastFileFailure;
}

void LibraryDatabase::UpgradeUserCopy(wxSQLite3Database& user, wxSQLite3Database& templateDb)
{
    DBSystemTable templateSystem(&templateDb);
    DBSystemTable userSystem(&user);
    templateSystem.GetVersion();
    userSystem.GetVersion();
    const int target = templateSystem.GetVersionValue();
    m_userVersion = userSystem.GetVersionValue();
    m_templateVersion = target;
    // A copy at the template's version or newer (written by a later program)
    // is left exactly as it is.
    m_readOnly = m_userVersion > target;
    if (m_userVersion >= target)
        return;

    // All steps or none: a half-upgraded library would never be retried.
    try {
        user.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
        if (RunUpgrades(user, templateDb, userSystem.GetVersionValue()) && userSystem.SetVersion(target))
            user.Commit();
        else
            user.Rollback();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("Library upgrade: %s", e.GetMessage());
        if (!user.GetAutoCommit())
            user.Rollback();
    }
}

void LibraryDatabase::UseWriteAheadLog()
{
    // Commits append to the "-wal" file and sync only at checkpoints: the
    // import's one transaction per folder costs no fsync of its own. A
    // crash may lose the last commits, never the library's integrity.
    try {
        wxSQLite3ResultSet answer = m_connection->ExecuteQuery(wxS("PRAGMA journal_mode=WAL"));
        const wxString mode = answer.NextRow() ? answer.GetString(0) : wxString();
        answer.Finalize();
        if (mode.CmpNoCase(wxS("wal")) != 0)
            wxLogDebug("The library keeps journal mode %s", mode);
        m_connection->ExecuteUpdate(wxS("PRAGMA synchronous=NORMAL"));
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("Library journal mode: %s", e.GetMessage());
    }
}

bool LibraryDatabase::CopyTemplate(const wxString& templatePath)
{
    // Copied beside the target and renamed into place, so that a copy cut
    // short never passes for a library at the next start.
    wxLogNull quiet;
    const wxString partial = wxFileName::CreateTempFileName(m_userPath + wxS("."));
    if (partial.empty()) {
        NoteWriteFailure(errno, wxFileName(m_userPath).GetPath());
        return false;
    }
    const bool copied = wxCopyFile(templatePath, partial, true) && wxFileName(partial).SetPermissions(0600) &&
                        wxRenameFile(partial, m_userPath, false);
    if (!copied) {
        NoteWriteFailure(errno, m_userPath);
        wxRemoveFile(partial);
    }
    return copied;
}

bool LibraryDatabase::OpenFile(wxSQLite3Database& connection, const wxString& path, bool readOnly)
{
    m_lastError.clear();
    // One connection serves every thread only when SQLite serialises its use:
    // a library built without mutexes cannot, and FULLMUTEX asks for the
    // serialized mode whatever the library's default.
    if (sqlite3_threadsafe() == 0) {
        m_lastError = GetSQLiteResultName(SQLITE_MISUSE);
        return false;
    }
    try {
        connection.Open(path, wxString(),
                        (readOnly ? WXSQLITE_OPEN_READONLY : WXSQLITE_OPEN_READWRITE) | WXSQLITE_OPEN_FULLMUTEX);
        connection.SetBusyTimeout(kBusyTimeoutMs);
        return true;
    } catch (const wxSQLite3Exception& e) {
        m_lastError = GetSQLiteResultName(e.GetErrorCode());
        return false;
    }
}

wxString LibraryDatabase::GetTemplatePath() const
{
    wxConfigBase* config = wxConfigBase::Get();
    const wxString folder = config ? config->Read(wxS("/Paths/Database"), wxS(".")) : wxString(wxS("."));
    return JoinPath(GetProgramFolderPath(folder), kFileName);
}

bool LibraryDatabase::RunUpgrades(wxSQLite3Database& user, wxSQLite3Database& templateDb, int userVersion)
{
    DBTable upgrades;
    upgrades.SetTable(&templateDb, wxS("Upgrades"));
    if (!upgrades.Select(wxS("WHERE Version > ? ORDER BY Version"), {userVersion}))
        return false;
    DBTable target;
    target.SetTable(&user, wxString());
    // Each row is one statement: only the first statement of its text runs.
    while (wxSQLite3ResultSet* row = upgrades.NextRow()) {
        const wxString script = row->GetString(wxS("ExecScript"));
        if (!script.empty() && !target.ExecuteUpdate(script))
            return false;
    }
    return true;
}

bool LibraryDatabase::IsFirstErrorOfKind(int resultCode)
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_errorKindsShown.insert(resultCode).second;
}

LibraryDatabase* GetLibraryDatabase()
{
    return g_instance;
}

bool LibraryDatabase::HasTable(const wxString& name)
{
    const wxString key = name.Lower();
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        if (m_tablesFound.count(key))
            return true;
    }
    if (!m_connection->TableExists(name))
        return false;
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_tablesFound.insert(key);
    return true;
}

wxSQLite3Statement LibraryDatabase::TakeStatement(const wxString& sql)
{
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        const auto kept = m_statements.find(sql);
        if (kept != m_statements.end() && !kept->second.empty()) {
            wxSQLite3Statement statement = kept->second.back();
            kept->second.pop_back();
            --m_statementCount;
            return statement;
        }
    }
    return m_connection->PrepareStatement(sql);
}

void LibraryDatabase::ReturnStatement(const wxString& sql, wxSQLite3Statement& statement)
{
    try {
        if (!statement.IsOk())
            return;
        // Reset, a statement holds no lock and reads its rows afresh next time.
        statement.Reset();
    } catch (const wxSQLite3Exception&) {
        return;  // the error belonged to the run just ended
    }
    std::lock_guard<std::mutex> lock(m_cacheLock);
    std::vector<wxSQLite3Statement>& kept = m_statements[sql];
    if (kept.size() < kStatementsPerText && m_statementCount < kStatementsKept) {
        kept.push_back(statement);
        ++m_statementCount;
        // The caller's hold goes while the lock is held: the wrapper counts
        // the holders of a statement without a lock of its own.
        statement = wxSQLite3Statement();
    }
}
