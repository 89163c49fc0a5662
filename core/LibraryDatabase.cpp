#include "core/LibraryDatabase.h"

#include "core/DBSystemTable.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

namespace {

LibraryDatabase* g_instance = nullptr;

const wxString kFileName = wxS("Trovanel.db");
const int kBusyTimeoutMs = 60000;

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
    if (!Prepare())
        return false;
    if (OpenFile(*m_connection, m_userPath)) {
        UseWriteAheadLog();
        return true;
    }
    ShowMessageBox(wxString::Format("Error opening Database: %s", m_lastError), wxS("Database Error"), wxOK);
    return false;
}

bool LibraryDatabase::Prepare()
{
    m_userPath = JoinPath(GetUserDataFolder(), kFileName);
    const wxString templatePath = GetTemplatePath();

    if (!wxFileName::FileExists(m_userPath)) {
        m_newlyCreated = true;
        return CopyTemplate(templatePath);
    }

    wxSQLite3Database templateDb;
    if (!OpenFile(templateDb, templatePath, true))
        return false;
    wxSQLite3Database user;
    if (!OpenFile(user, m_userPath))
        return false;
    UpgradeUserCopy(user, templateDb);
    try {
        user.Close();
        templateDb.Close();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("Closing after the upgrade check: %s", e.GetMessage());
    }
    return true;
}

void LibraryDatabase::UpgradeUserCopy(wxSQLite3Database& user, wxSQLite3Database& templateDb)
{
    DBSystemTable templateSystem(&templateDb);
    DBSystemTable userSystem(&user);
    templateSystem.GetVersion();
    userSystem.GetVersion();
    const int target = templateSystem.GetVersionValue();
    // A copy at the template's version or newer (written by a later program)
    // is left exactly as it is.
    if (userSystem.GetVersionValue() >= target)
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
    if (partial.empty())
        return false;
    const bool copied = wxCopyFile(templatePath, partial, true) && wxFileName(partial).SetPermissions(0600) &&
                        wxRenameFile(partial, m_userPath, false);
    if (!copied)
        wxRemoveFile(partial);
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

LibraryDatabase* GetLibraryDatabase()
{
    return g_instance;
}
