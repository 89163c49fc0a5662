#pragma once
// The user's media library, "Trovanel.db" in the user data folder, and the
// one connection to it that the whole process shares (the GUI thread and the
// workers alike, which needs SQLite's serialized threading mode).
//
// The program creates no tables: on first use the installed template is
// copied; later, a user copy older than the template is brought up to it by
// the template's Upgrades rows, all in one transaction. A user copy newer
// than the template, written by a later version of the program, is opened
// read-only, the user told so: this version's writes could break it. The
// shared connection writes ahead to a log (see UseWriteAheadLog).

#include "core/WriteFailure.h"

#include <wx/string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class wxSQLite3Database;
class wxSQLite3Exception;
class wxSQLite3Statement;

class LibraryDatabase
{
public:
    LibraryDatabase();
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase&) = delete;
    LibraryDatabase& operator=(const LibraryDatabase&) = delete;

    // Opens the user copy once (copying or upgrading it first) and checks it;
    // true when open. A user copy that fails the check is never used: the
    // user is told once, with its path, and may keep it aside (renamed with
    // the date, with its journal files) and start afresh from the template,
    // or quit (IsQuitChosen). GUI thread.
    bool Open();
    // Locates both files and creates, checks and upgrades the user copy; true
    // when the user copy is ready to be opened. On failure GetProblem says
    // why, and IsUserCopyBroken whether the user copy is to blame.
    bool Prepare();
    // Whether the user copy passes "PRAGMA quick_check" and, once brought up
    // to the template's version, holds every table and column of the
    // template; when not, problem says why. Nothing runs on a copy that
    // failed the quick check.
    bool CheckUserCopy(wxSQLite3Database& user, wxSQLite3Database& templateDb, wxString* problem);
    // What a failed statement of connection says of the library's file (a
    // full disk, a disk made read-only, a file that cannot be opened), as the
    // system told it, with the folder of connection's file (else of the
    // library's); empty for a failure of any other kind.
    static wxString DescribeFileFailure(const LibraryDatabase* library, wxSQLite3Database* connection,
                                        const wxSQLite3Exception& e);
    // The same as the system's answer and the folder; error 0 for a failure
    // of any other kind.
    static WriteFailure GetFileFailure(const LibraryDatabase* library, wxSQLite3Database* connection,
                                       const wxSQLite3Exception& e);
    // Opens path on connection (read-only when asked), serialized, with a
    // busy timeout of 60000 ms; false with GetLastError set on failure.
    bool OpenFile(wxSQLite3Database& connection, const wxString& path, bool readOnly = false);
    // The installed template: "/Paths/Database" (default ".") under the
    // program folder, joined with "Trovanel.db".
    wxString GetTemplatePath() const;
    // Runs the template's Upgrades rows above userVersion on the user
    // connection in Version order; false when the rows cannot be read or one
    // of them fails. The caller holds the transaction.
    bool RunUpgrades(wxSQLite3Database& user, wxSQLite3Database& templateDb, int userVersion);

    // The shared connection; closed until Open succeeds. Never replaced.
    wxSQLite3Database* GetConnection() const { return m_connection; }
    // True when this run made the user copy from the template.
    bool IsNewlyCreated() const { return m_newlyCreated; }
    // True when the user copy comes from a later version of the program and
    // the shared connection only reads it.
    bool IsReadOnly() const { return m_readOnly; }
    // What the user is told when something would write into a library that
    // is read-only: its path and why.
    wxString DescribeReadOnly() const;
    const wxString& GetUserPath() const { return m_userPath; }
    // The name of SQLite's result code of the last failed open.
    const wxString& GetLastError() const { return m_lastError; }
    // Why the last Prepare failed, for the user.
    const wxString& GetProblem() const { return m_problem; }
    bool IsUserCopyBroken() const { return m_userCopyBroken; }
    // True once the user chose to quit rather than start a fresh library.
    bool IsQuitChosen() const { return m_quitChosen; }
    // True the first time a failure with this SQLite result code is met:
    // the user is shown each kind once. Any thread.
    bool IsFirstErrorOfKind(int resultCode);

    // Whether the shared connection holds the table (names compare without
    // case). Once found, a table is not looked for again: the open library's
    // tables never go. Throws what the wrapper's own test throws. Any thread.
    bool HasTable(const wxString& name);
    // A prepared statement of sql on the shared connection for one user at a
    // time: one kept from an earlier use when there is one, else a new one.
    // Throws what preparing throws. Any thread.
    wxSQLite3Statement TakeStatement(const wxString& sql);
    // Keeps a statement from TakeStatement, reset, for the next user of the
    // same text, and empties statement; a failed one is dropped. Any thread.
    void ReturnStatement(const wxString& sql, wxSQLite3Statement& statement);

    // The writes the library refused since it opened: a run compares the
    // count at its start and end to know whether all it wrote is in, and
    // tells the cause of the last refusal of the library's file (a full
    // disk) that connection reported. Any thread.
    void CountFailedWrite(wxSQLite3Database* connection, const wxSQLite3Exception& e);
    unsigned GetFailedWriteCount() const { return m_failedWrites.load(); }
    WriteFailure GetLastFileFailure() const;

private:
    bool CopyTemplate(const wxString& templatePath);
    // Write-ahead logging with synchronous=NORMAL on the shared connection;
    // its "-wal" and "-shm" files live beside the library.
    void UseWriteAheadLog();
    // Also notes whether the user copy is newer than the template.
    void UpgradeUserCopy(wxSQLite3Database& user, wxSQLite3Database& templateDb);
    // Asks whether to keep the broken user copy aside and start afresh, and
    // does so; true when a fresh copy is ready to be opened.
    bool OfferFreshStart();

    wxSQLite3Database* m_connection;
    wxString m_userPath;
    wxString m_lastError;
    wxString m_problem;
    bool m_newlyCreated = false;
    bool m_readOnly = false;
    // The versions of the user copy and the template at the last check.
    int m_userVersion = -1;
    int m_templateVersion = -1;
    bool m_userCopyBroken = false;
    // The last check failed on the file's disk, not on its content.
    bool m_fileFailed = false;
    bool m_quitChosen = false;
    std::mutex m_errorLock;
    std::set<int> m_errorKindsShown;
    // The tables found and the statements kept (HasTable, TakeStatement).
    std::mutex m_cacheLock;
    std::set<wxString> m_tablesFound;
    std::map<wxString, std::vector<wxSQLite3Statement>> m_statements;
    size_t m_statementCount = 0;
    std::atomic<unsigned> m_failedWrites{0};
    mutable std::mutex m_failureLock;
    WriteFailure m_lastFileFailure;
};

// The process-wide library (null before the library node made it).
LibraryDatabase* GetLibraryDatabase();
