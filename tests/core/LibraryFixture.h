#pragma once
// A library of the test's own: the user's copy goes to a sandboxed data
// folder, the template comes from the build or from a folder the test fills.

#include "core/LibraryDatabase.h"
#include "core/ProgramFolders.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

namespace test {

class LibraryFixture : public ::testing::Test
{
protected:
    // Where Open will put (or find) the user's copy.
    wxString UserPath() const { return HomeSandbox::DataHome() + wxS("/ZoltTest/Trovanel.db"); }

    // Makes the template of a test: a file built from sql in a folder of its
    // own, which "/Paths/Database" then names.
    void MakeTemplate(const wxString& sql)
    {
        wxFileName folder = wxFileName::DirName(m_templates.Path());
        folder.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Database"), folder.GetPath());
        const wxString path = m_templates.File(wxS("Trovanel.db"));
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
        MakeDatabase(path, sql);
    }

    static void MakeDatabase(const wxString& path, const wxString& sql)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate(wxS("BEGIN; ") + sql + wxS("; COMMIT;"));  // the whole script
        db.Close();
    }

    // Runs a query on a file with a connection of the test's own; the rows
    // as text, one line per row, columns joined by "|".
    static wxString Dump(const wxString& path, const wxString& query)
    {
        wxSQLite3Database db;
        db.Open(path, wxString(), WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet rows = db.ExecuteQuery(query);
        wxString text;
        while (rows.NextRow()) {
            for (int i = 0; i < rows.GetColumnCount(); ++i)
                text << (i ? wxS("|") : wxS("")) << rows.GetAsString(i);
            text << wxS("\n");
        }
        rows.Finalize();
        db.Close();
        return text;
    }

    HomeSandbox m_sandbox;
    ScopedConfig m_config;
    TempDir m_templates;
};

// Every statement that any SQLite connection of the process prepares while
// it lives (a trace callback installed on each new connection).
class StatementTrace
{
public:
    // Each trace sees only the statements of its own lifetime: the list is
    // shared by every connection the auto-extension ever reached.
    StatementTrace()
    {
        Clear();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
    }
    ~StatementTrace() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }

    std::vector<std::string> Statements() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Traced();
    }
    bool Mentions(const std::string& word) const
    {
        for (const std::string& statement : Statements())
            if (statement.find(word) != std::string::npos)
                return true;
        return false;
    }
    void Clear() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Traced().clear();
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Traced()
    {
        static std::vector<std::string> traced;
        return traced;
    }
    static int OnStatement(unsigned, void*, void*, void* sql)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Traced().push_back(static_cast<const char*>(sql));
        return 0;
    }
    static int Install(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
        return SQLITE_OK;
    }
};

} // namespace test
