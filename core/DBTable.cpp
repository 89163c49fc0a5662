#include "core/DBTable.h"

#include "core/LibraryDatabase.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <cerrno>

SQLParam SQLParam::Blob(const unsigned char* data, size_t length)
{
    SQLParam param(Kind::Blob);
    param.m_blob = data;
    param.m_blobLength = data ? length : 0;
    return param;
}

void SQLParam::BindTo(wxSQLite3Statement& statement, int index) const
{
    switch (m_kind) {
    case Kind::Int: statement.Bind(index, m_int); break;
    case Kind::Int64: statement.Bind(index, wxLongLong(m_int64)); break;
    case Kind::Double: statement.Bind(index, m_double); break;
    case Kind::Text: statement.Bind(index, m_text); break;
    case Kind::Blob:
        // A null pointer would bind NULL; an empty blob needs a zero-length one.
        if (m_blobLength == 0)
            statement.BindZeroBlob(index, 0);
        else
            statement.Bind(index, m_blob, int(m_blobLength));
        break;
    }
}

namespace {

void BindAll(wxSQLite3Statement& statement, const SQLParams& params)
{
    for (size_t i = 0; i < params.size(); ++i)
        params[i].BindTo(statement, int(i) + 1);
}

// Every failure goes to the log; the user sees the first of each kind (each
// SQLite result code) once per library, not one box per row. Untranslated:
// it names SQLite's result code. Shown on the GUI thread.
// A failure of the library's file (a full disk, a folder made read-only) is
// named first, as the system told the connection that failed (own, or else
// the library's).
wxString DescribeFileFailure(LibraryDatabase* library, wxSQLite3Database* own, const wxSQLite3Exception& e)
{
    const wxString cause =
        LibraryDatabase::DescribeFileFailure(library, own ? own : library ? library->GetConnection() : nullptr, e);
    return cause.empty() ? wxString() : wxString::Format(_("The library cannot be written: %s."), cause);
}

void ReportError(LibraryDatabase* holder, wxSQLite3Database* own, const wxSQLite3Exception& e, const wxString& text)
{
    wxLogDebug("%s: %s", text, e.GetMessage());
    LibraryDatabase* library = holder ? holder : GetLibraryDatabase();
    if (library && !library->IsFirstErrorOfKind(e.GetErrorCode()))
        return;
    // A library opened read-only refuses every write by design: the user
    // is told why, the statement stays in the log.
    const bool ownLibrary = !own || (library && own == library->GetConnection());
    if (library && library->IsReadOnly() && ownLibrary && (e.GetErrorCode() & 0xff) == SQLITE_READONLY) {
        ShowMessageBox(library->DescribeReadOnly(), wxS("Database Error"), wxOK);
        return;
    }
    const wxString cause = DescribeFileFailure(library, own, e);
    ShowMessageBox(cause.empty() ? text : cause + wxS("\n\n") + text, wxS("Database Error"), wxOK);
}

void ReportQueryError(LibraryDatabase* holder, wxSQLite3Database* own, const wxSQLite3Exception& e,
                      const wxString& sql)
{
    ReportError(holder, own, e,
                wxString::Format("Error Querying Database: %s\n%s", GetSQLiteResultName(e.GetErrorCode()), sql));
}

} // namespace

DBTable::DBTable() = default;

DBTable::~DBTable()
{
    ResetResultSet();
}

void DBTable::SetTable(LibraryDatabase* holder, const wxString& tableName)
{
    m_holder = holder;
    m_connection = nullptr;
    m_tableName = tableName;
}

void DBTable::SetTable(wxSQLite3Database* connection, const wxString& tableName)
{
    m_holder = nullptr;
    m_connection = connection;
    m_tableName = tableName;
}

wxSQLite3Database* DBTable::Connection()
{
    wxSQLite3Database* db = m_connection ? m_connection : m_holder ? m_holder->GetConnection() : nullptr;
    // A library that failed to open leaves every operation failing quietly;
    // the user was told when it failed.
    if (!db || !db->IsOpen())
        return nullptr;
    if (!m_tableName.empty() && !(m_connection ? db->TableExists(m_tableName) : m_holder->HasTable(m_tableName)))
        return nullptr;
    return db;
}

wxSQLite3Statement DBTable::TakeStatement(wxSQLite3Database& db, const wxString& sql)
{
    // The library keeps its statements; a connection of one's own prepares anew.
    return m_connection ? db.PrepareStatement(sql) : m_holder->TakeStatement(sql);
}

void DBTable::ReturnStatement(const wxString& sql, wxSQLite3Statement& statement)
{
    if (!m_connection && m_holder)
        m_holder->ReturnStatement(sql, statement);
}

wxSQLite3Database* DBTable::GetDatabase()
{
    try {
        return Connection();
    } catch (const wxSQLite3Exception& e) {
        // A table that could not be looked up is not missing: the user is
        // told why, as for any query.
        ReportQueryError(m_holder, m_connection, e, wxS("Looking up the table ") + m_tableName);
        return nullptr;
    }
}

bool DBTable::RunStatement(const wxString& sql, const SQLParams& params,
                           const std::function<void(const wxSQLite3Exception&)>& onFailure, int* newRowId)
{
    wxSQLite3Database* db = GetDatabase();
    if (!db)
        return false;
    wxSQLite3Statement statement;
    try {
        statement = TakeStatement(*db, sql);
        BindAll(statement, params);
        if (!newRowId) {
            statement.ExecuteUpdate();
        } else {
            // The id comes with the statement itself: another thread's insert on
            // the shared connection cannot come between.
            wxSQLite3ResultSet rows = statement.ExecuteQuery();
            *newRowId = rows.NextRow() ? rows.GetInt(0) : -1;
        }
        ReturnStatement(sql, statement);
        return true;
    } catch (const wxSQLite3Exception& e) {
        ReturnStatement(sql, statement);
        if (m_holder)
            m_holder->CountFailedWrite(db, e);
        if (onFailure)
            onFailure(e);
        return false;
    }
}

bool DBTable::ExecuteUpdate(const wxString& sql, const SQLParams& params, int* newRowId)
{
    return RunStatement(sql, params, nullptr, newRowId);
}

bool DBTable::ExecuteReportedUpdate(const wxString& sql, const SQLParams& params, bool showStatement, int* newRowId)
{
    return RunStatement(sql, params, [&](const wxSQLite3Exception& e) {
        wxString text = wxString::Format("Error updating Database: %s", GetSQLiteResultName(e.GetErrorCode()));
        if (showStatement)
            text << wxS("\n") << sql;
        ReportError(m_holder, m_connection, e, text);
    }, newRowId);
}

bool DBTable::Query(const wxString& sql, const SQLParams& params)
{
    try {
        wxSQLite3Database* db = Connection();
        if (!db)
            return false;
        ResetResultSet();
        m_statement.reset(new wxSQLite3Statement(TakeStatement(*db, sql)));
        m_statementSql = sql;
        BindAll(*m_statement, params);
        m_resultSet.reset(new wxSQLite3ResultSet(m_statement->ExecuteQuery()));
        return true;
    } catch (const wxSQLite3Exception& e) {
        ResetResultSet();
        ReportQueryError(m_holder, m_connection, e, sql);
        return false;
    }
}

bool DBTable::Select(const wxString& clause, const SQLParams& params)
{
    return Query(wxString::Format("SELECT * FROM %s %s", m_tableName, clause), params);
}

wxSQLite3ResultSet* DBTable::NextRow()
{
    if (!m_resultSet)
        return nullptr;
    try {
        if (m_resultSet->NextRow())
            return m_resultSet.get();
    } catch (const wxSQLite3Exception& e) {
        ReportQueryError(m_holder, m_connection, e, m_resultSet->GetSQL());
    }
    ResetResultSet();
    return nullptr;
}

void DBTable::ResetResultSet()
{
    m_resultSet.reset();
    if (m_statement) {
        ReturnStatement(m_statementSql, *m_statement);
        m_statement.reset();
        m_statementSql.clear();
    }
}

bool DBTable::RunInTransaction(const std::function<bool()>& work)
{
    if (!ExecuteUpdate(wxS("SAVEPOINT zm_table")))
        return false;
    const bool done = work();
    if (!done)
        ExecuteUpdate(wxS("ROLLBACK TO zm_table"));
    ExecuteUpdate(wxS("RELEASE zm_table"));
    return done;
}

wxString GetSQLiteResultName(int errorCode)
{
    // The wrapper's own text for a code is SQLite's English description.
    static const char* const names[] = {
        "SQLITE_OK",       "SQLITE_ERROR",      "SQLITE_INTERNAL", "SQLITE_PERM",       "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",     "SQLITE_NOMEM",    "SQLITE_READONLY",   "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",    "SQLITE_NOTFOUND", "SQLITE_FULL",       "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",      "SQLITE_SCHEMA",   "SQLITE_TOOBIG",     "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",     "SQLITE_NOLFS",    "SQLITE_AUTH",       "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",     "SQLITE_NOTICE",   "SQLITE_WARNING"};
    const int primary = errorCode & 0xff;
    if (primary >= 0 && primary < int(WXSIZEOF(names)))
        return names[primary];
    if (primary == 100)
        return wxS("SQLITE_ROW");
    if (primary == 101)
        return wxS("SQLITE_DONE");
    return wxSQLite3Exception::ErrorCodeAsString(errorCode);
}

wxString QuoteSQLString(const wxString& value)
{
    wxString quoted = value;
    quoted.Replace(wxS("\""), wxS("\"\""));
    return quoted;
}

wxString FormatSQLDouble(double value)
{
    wxString text = wxString::Format("%f", value);
    text.Replace(wxS(","), wxS("."));
    return text;
}
