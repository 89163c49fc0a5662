#pragma once
// The movie projects of the library: MMProjects (one row per project) and
// MMFrames (one row per item, with its type, position and properties).
// Failures the database reports are shown to the user ("Database Error")
// and answered false or null; a missing table fails quietly. GUI thread.

#include "core/DBTable.h"

#include <map>

class MMProject;

// Project names by id, ascending.
using ProjectNameMap = std::map<int, wxString>;

class DBProjectTable : public DBTable
{
public:
    explicit DBProjectTable(LibraryDatabase* holder);

    // Fills names (emptied first); true when the query ran.
    bool ListProjects(ProjectNameMap& names);
    // The project with its items in Position order, the caller's to delete;
    // null when there is no such row.
    MMProject* LoadProject(int id);
    // Stores a new project row and gives the project its id; no items yet.
    bool InsertProject(MMProject& project);
    // Writes the settings and replaces the items, all or nothing.
    bool UpdateProject(MMProject& project);
    // The row's name; the project takes it when the database did.
    bool RenameProject(MMProject& project, const wxString& name);
    // The row and its items, all or nothing.
    bool DeleteProject(int id);

    // Name to TextAligment, in the order of the insert and update statements.
    static SQLParams BindProjectFields(const MMProject& project);
};
