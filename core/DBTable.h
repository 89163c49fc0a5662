#pragma once
// The base of every accessor of the library database: one small object per
// table, usually made on the stack for one operation. It finds its connection,
// runs statements and queries with bound values, and steps through rows.
//
// Values never become SQL text: every value goes to a "?" parameter. A
// failing query tells the user (from any thread: the message is shown on the
// GUI thread); a failing statement answers false silently.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LibraryDatabase;
class wxSQLite3Database;
class wxSQLite3Exception;
class wxSQLite3ResultSet;
class wxSQLite3Statement;

// One value for a "?" parameter of a statement.
class SQLParam
{
public:
    SQLParam(int value) : m_kind(Kind::Int), m_int(value) {}
    // File lengths and other values that may pass 2 GiB.
    SQLParam(std::int64_t value) : m_kind(Kind::Int64), m_int64(value) {}
    SQLParam(double value) : m_kind(Kind::Double), m_double(value) {}
    SQLParam(const wxString& value) : m_kind(Kind::Text), m_text(value) {}
    SQLParam(const char* value) : m_kind(Kind::Text), m_text(value) {}
    SQLParam(const wchar_t* value) : m_kind(Kind::Text), m_text(value) {}

    // Bytes stored as they are; the data must outlive the statement's run.
    // No bytes give a zero-length blob, not NULL.
    static SQLParam Blob(const unsigned char* data, size_t length);

    void BindTo(wxSQLite3Statement& statement, int index) const;

private:
    enum class Kind
    {
        Int,
        Int64,
        Double,
        Text,
        Blob
    };
    explicit SQLParam(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    int m_int = 0;
    std::int64_t m_int64 = 0;
    double m_double = 0;
    wxString m_text;
    const unsigned char* m_blob = nullptr;
    size_t m_blobLength = 0;
};

using SQLParams = std::vector<SQLParam>;

class DBTable
{
public:
    DBTable();
    virtual ~DBTable();
    DBTable(const DBTable&) = delete;
    DBTable& operator=(const DBTable&) = delete;

    // Attach to the library's connection of the moment, or to a connection of
    // one's own; name the table (empty: no table-existence test).
    void SetTable(LibraryDatabase* holder, const wxString& tableName);
    void SetTable(wxSQLite3Database* connection, const wxString& tableName);
    const wxString& GetTableName() const { return m_tableName; }
    // The library this accessor is attached to (null with a connection of its own).
    LibraryDatabase* GetHolder() const { return m_holder; }

    // The open connection to use, or null when there is none or the named
    // table does not exist (names compare without case). A table that could
    // not be looked up (a full disk, a damaged file) is reported as a failing
    // query is, and answers null too.
    wxSQLite3Database* GetDatabase();

    // Runs the first statement of sql; true when it ran, changed rows or not.
    // With newRowId, the statement is an insert ending "RETURNING <id
    // column>", whose answer lands there.
    bool ExecuteUpdate(const wxString& sql, const SQLParams& params = SQLParams(), int* newRowId = nullptr);
    // As ExecuteUpdate, but a statement the database refuses is reported to
    // the user ("Error updating Database: %s", then the statement text when
    // showStatement). A missing table still fails quietly.
    bool ExecuteReportedUpdate(const wxString& sql, const SQLParams& params, bool showStatement,
                               int* newRowId = nullptr);
    // Starts a query; the rows come from NextRow.
    bool Query(const wxString& sql, const SQLParams& params = SQLParams());
    // "SELECT * FROM <table> <clause>".
    bool Select(const wxString& clause = wxString(), const SQLParams& params = SQLParams());
    // The next row of the current query, or null at its end (the query is then closed).
    wxSQLite3ResultSet* NextRow();
    // Abandons the current query.
    void ResetResultSet();
    // Runs work inside a savepoint (nesting inside any open transaction): kept
    // when work answers true, rolled back otherwise. Answers what work answered.
    bool RunInTransaction(const std::function<bool()>& work);

private:
    wxSQLite3Database* Connection();  // throws what the existence test throws
    // A prepared statement of sql, kept by the library for the next use once
    // returned (a connection of one's own prepares anew).
    wxSQLite3Statement TakeStatement(wxSQLite3Database& db, const wxString& sql);
    void ReturnStatement(const wxString& sql, wxSQLite3Statement& statement);
    bool RunStatement(const wxString& sql, const SQLParams& params,
                      const std::function<void(const wxSQLite3Exception&)>& onFailure, int* newRowId);

    LibraryDatabase* m_holder = nullptr;
    wxString m_tableName;
    wxSQLite3Database* m_connection = nullptr;
    std::unique_ptr<wxSQLite3ResultSet> m_resultSet;
    // The statement of the query in progress, and its text.
    std::unique_ptr<wxSQLite3Statement> m_statement;
    wxString m_statementSql;
};

// The name of SQLite's primary result code of an error ("SQLITE_CANTOPEN"),
// as the database's messages show it.
wxString GetSQLiteResultName(int errorCode);

// The value with every double quote doubled, for a double-quoted SQL literal.
wxString QuoteSQLString(const wxString& value);
// The value as "%f" text with a decimal point whatever the locale.
wxString FormatSQLDouble(double value);
