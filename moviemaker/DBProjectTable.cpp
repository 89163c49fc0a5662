/*
 * Stores movie projects in two SQLite tables: MMProjects has a row for each project, MMFrames a
 * row for each of its content items, tied by ProjectID and ordered by Position. InsertProject
 * writes only the project row and sets the id that the updating methods search by; UpdateProject
 * writes the row and all items. LoadProject rebuilds the object from both tables, keeping the
 * defaults where some stored values are unusable.
 */
#include "moviemaker/DBProjectTable.h"

#include "core/UserInterface.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProject.h"

#include <wx/wxsqlite3.h>

#include <memory>

DBProjectTable::DBProjectTable(LibraryDatabase* holder)
{
    SetTable(holder, wxS("MMProjects"));
}

// Values are bound by position, so these twelve must stay in the order of the column lists in
// InsertProject and UpdateProject. A new column has to be added in all three places and read in
// LoadProject.
SQLParams DBProjectTable::BindProjectFields(const MMProject& project)
{
    return {project.name,
            project.dimensionX,
            project.dimensionY,
            ColourToProjectText(project.GetBackgroundColour()),
            ColourToProjectText(project.GetTextColour()),
            project.musicFile,
            project.musicVolume,
            project.overlayText,
            project.font.GetFaceName(),
            project.GetFontStyle(),
            project.font.GetPointSize(),
            project.textAlignment};
}

bool DBProjectTable::ListProjects(ProjectNameMap& names)
{
    // Cleared before anything can fail, so a false result leaves no old names behind.
    names.clear();
    if (!GetDatabase() || !Query(wxS("SELECT ID, Name FROM MMProjects ORDER BY ID")))
        return false;
    while (wxSQLite3ResultSet* row = NextRow())
        names[row->GetInt(wxS("ID"))] = row->GetString(wxS("Name"));
    return true;
}

// The caller owns the returned project. The result is null without a database, when the query
// fails or when no row has this id.
MMProject* DBProjectTable::LoadProject(int id)
{
    if (!GetDatabase() || !Query(wxS("SELECT * FROM MMProjects WHERE ID = ?"), {id}))
        return nullptr;
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return nullptr;
    auto project = std::make_unique<MMProject>();
    project->id = id;
    project->name = row->GetString(wxS("Name"));
    project->dimensionX = row->GetInt(wxS("DimensionX"));
    project->dimensionY = row->GetInt(wxS("DimensionY"));
    wxColour colour;
    // A text that gives no colour leaves the project's default in place, which is also why colour
    // can be reused for the next one.
    if (ColourFromProjectText(row->GetString(wxS("BGColor")), colour))
        project->SetBackgroundColour(colour);
    if (ColourFromProjectText(row->GetString(wxS("TextColor")), colour))
        project->SetTextColour(colour);
    project->musicFile = row->GetString(wxS("MusicFile"));
    const int volume = row->GetInt(wxS("MusicVolume"));
    // A volume outside 0 to 100 is ignored: a stored 150 keeps the default.
    if (volume >= 0 && volume <= 100)
        project->musicVolume = volume;
    project->overlayText = row->GetString(wxS("OverlayText"));
    const wxString faceName = row->GetString(wxS("FontName"));
    if (!faceName.empty())
        project->font.SetFaceName(faceName);
    project->SetFontStyle(row->GetInt(wxS("FontStyle")));
    // The toolkit refuses sizes below one point.
    const int points = row->GetInt(wxS("FontSize"));
    if (points > 0)
        project->font.SetPointSize(points);
    // The column is spelled this way in the INSERT and UPDATE statements as well; the name must
    // agree in all of them and with the table.
    project->textAlignment = row->GetInt(wxS("TextAligment"));

    if (!Query(wxS("SELECT Properties, Type, UniqueItemID FROM MMFrames WHERE ProjectID = ? ORDER BY Position"), {id}))
        return project.release();
    // Text items are built with the frame size, so the dimensions must be read before the items.
    const wxSize frameSize(project->dimensionX, project->dimensionY);
    MMContentItemList& items = project->GetItems();
    while (wxSQLite3ResultSet* frame = NextRow()) {
        const int type = frame->GetInt(wxS("Type"));
        // Rows of an unknown type are skipped. The test relies on photo being the lowest and
        // transition the highest type, and the switch below sends whatever is not photo, video or
        // text to the transition case. A new type needs its own case and must lie within these
        // bounds.
        if (type < MMContentItemBase::TYPE_PHOTO || type > MMContentItemBase::TYPE_TRANSITION)
            continue;
        // Tested only once another usable row has turned up, so a project that exactly fills the
        // list opens without the warning. Leaving the loop afterwards shows it just once.
        if (items.GetRoom() == 0) {
            const int most = int(MMContentItemList::MAX_ITEMS);
            ShowMessageBox(wxString::Format(_("The movie project \"%s\" holds more than %d items, the most a project "
                                              "may hold: only its first %d are opened, and saving it keeps only "
                                              "those."),
                                            project->name, most, most),
                           _("Movie Maker"), wxOK | wxICON_WARNING);
            break;
        }
        const wxString properties = frame->GetString(wxS("Properties"));
        const int uniqueId = frame->GetInt(wxS("UniqueItemID"));
        switch (type) {
        case MMContentItemBase::TYPE_PHOTO:
            items.Insert(new MMCIPhoto(properties, uniqueId), -1);
            break;
        case MMContentItemBase::TYPE_VIDEO:
            items.Insert(new MMCIVideo(properties, uniqueId), -1);
            break;
        case MMContentItemBase::TYPE_TEXT:
            items.Insert(new MMCIText(frameSize, properties), -1);
            break;
        default:
            items.Insert(new MMCITransition(properties), -1);
            break;
        }
    }
    return project.release();
}

// Writes no items; they reach the database through UpdateProject, which needs the id set here.
bool DBProjectTable::InsertProject(MMProject& project)
{
    wxSQLite3Database* db = GetDatabase();
    if (!db ||
        !ExecuteReportedUpdate(wxS("INSERT INTO MMProjects (Name, DimensionX, DimensionY, BGColor, TextColor, "
                                   "MusicFile, MusicVolume, OverlayText, FontName, FontStyle, FontSize, "
                                   "TextAligment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               BindProjectFields(project), false))
        return false;
    // Gives the id of the latest insert on this connection, so it must be read before any other
    // row is inserted.
    project.id = static_cast<int>(db->GetLastRowId().GetValue());
    return true;
}

bool DBProjectTable::UpdateProject(MMProject& project)
{
    if (!GetDatabase())
        return false;
    SQLParams fields = BindProjectFields(project);
    // The id goes last because the WHERE clause holds the last placeholder.
    fields.push_back(project.id);
    // The row update, the delete and the inserts belong together: the old items are deleted before
    // the new ones are written, and stopping in between would lose them.
    return RunInTransaction([&] {
        if (!ExecuteReportedUpdate(wxS("UPDATE MMProjects SET Name = ?, DimensionX = ?, DimensionY = ?, BGColor = ?, "
                                       "TextColor = ?, MusicFile = ?, MusicVolume = ?, OverlayText = ?, "
                                       "FontName = ?, FontStyle = ?, FontSize = ?, TextAligment = ? WHERE ID = ?"),
                                   fields, false) ||
            !ExecuteReportedUpdate(wxS("DELETE FROM MMFrames WHERE ProjectID = ?"), {project.id}, false))
            return false;
        const MMContentItemList& items = project.GetItems();
        // The items are written anew with their index as Position, so three items get 0, 1 and 2,
        // without gaps after one was removed. LoadProject restores the order from these numbers.
        for (size_t i = 0; i < items.GetCount(); ++i) {
            const MMContentItemBase* item = items.GetItem(int(i));
            if (!ExecuteReportedUpdate(wxS("INSERT INTO MMFrames (ProjectID, Position, Type, Properties, "
                                           "UniqueItemID) VALUES (?, ?, ?, ?, ?)"),
                                       {project.id, int(i), item->GetItemType(), item->GetProperties(),
                                        item->GetUniqueItemID()},
                                       false))
                return false;
        }
        return true;
    });
}

// Changes only the name column, so other edits to the project stay unsaved. The object takes the
// new name only after the database did.
bool DBProjectTable::RenameProject(MMProject& project, const wxString& name)
{
    if (!GetDatabase() ||
        !ExecuteReportedUpdate(wxS("UPDATE MMProjects SET Name = ? WHERE ID = ?"), {name, project.id}, false))
        return false;
    project.name = name;
    return true;
}

bool DBProjectTable::DeleteProject(int id)
{
    if (!GetDatabase())
        return false;
    // Both deletes share a transaction, so that no items are left behind without their project.
    return RunInTransaction([&] {
        return ExecuteReportedUpdate(wxS("DELETE FROM MMProjects WHERE ID = ?"), {id}, false) &&
               ExecuteReportedUpdate(wxS("DELETE FROM MMFrames WHERE ProjectID = ?"), {id}, false);
    });
}
