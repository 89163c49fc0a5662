// Movie projects in a library made from the installed template: the rows
// checked with the sqlite3 tool, clips made by ffmpeg. Items use fonts, so
// the suite needs the display.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/LibraryDatabase.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "library/DBPictureTable.h"
#include "library/DBVideoTable.h"
#include "library/NodeDB.h"
#include "moviemaker/DBProjectTable.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProject.h"
#include "tests/core/LibraryFixture.h"

#include <gtest/gtest.h>

#include <wx/wxsqlite3.h>

#include <memory>

namespace {

using test::ShellQuote;

// Saves, loads, lists, renames and deletes movie projects in a real library file, then tests how
// project items find their photos and videos. Writes go through DBProjectTable on the library's
// own connection, while Cli reads the same file from another process, so it sees only what has
// been committed. Where a test needs rows the table class would not write itself, it puts them in
// by SQL on that connection. User messages collect in m_ui, which lets a test tell a reported
// failure from a silent one.
class ProjectStoreGui : public test::LibraryFixture
{
protected:
    // Items are built from a property text and an ID with no library argument, so the node is
    // registered before any test body runs.
    void SetUp() override { m_registry.AddNode(m_library); }
    // gtest calls TearDown before the fixture's members are destroyed, so the threads end while
    // the node, the media directory and the message recorder still exist.
    void TearDown() override { m_threads.StopAllThreads(); }

    LibraryDatabase* Database() { return m_library->GetDatabase(); }
    // Dereferences both pointers unchecked, so the library must have its database and connection
    // by the time a test calls this.
    wxSQLite3Database& Connection() { return *Database()->GetConnection(); }
    // What the sqlite3 tool prints for query on the library file.
    wxString Cli(const wxString& query)
    {
        // Both arguments are quoted for the shell because queries hold quotes, percent signs and
        // angle brackets. The tool's default output puts | between columns and a newline between
        // rows, and the expected strings are written in that form.
        return test::CaptureShell(wxS("sqlite3 ") + ShellQuote(UserPath()) + wxS(" ") + ShellQuote(query));
    }
    wxString MakeJpeg(const wxString& name)
    {
        const wxString path = m_media.File(name);
        // Random noise compresses badly, so the file stays large for its 200x200 pixels. EXPECT is
        // used because gtest's ASSERT macros return no value and do not compile in a function that
        // returns one; after a failure the path is still returned.
        EXPECT_EQ(test::RunShell(wxS("convert -size 200x200 xc:gray +noise Random -quality 90 ") + ShellQuote(path)), 0);
        return path;
    }
    // A clip of the given length in whole seconds, its length checked by ffprobe.
    wxString MakeClip(const wxString& name, int seconds)
    {
        const wxString path = m_media.File(name);
        // Five frames a second for whole seconds gives an exact length: 12 seconds is 60 frames,
        // which ffprobe prints as 12.000000. The option -nostdin keeps ffmpeg from reading the
        // test's own input.
        EXPECT_EQ(test::RunShell(wxString::Format("ffmpeg -hide_banner -nostdin -loglevel error -f lavfi "
                                                  "-i testsrc=duration=%d:size=160x120:rate=5 -c:v mpeg4 %s",
                                                  seconds, ShellQuote(path))),
                  0);
        EXPECT_EQ(test::CaptureShell(wxS("ffprobe -v error -show_entries format=duration -of csv=p=0 ") +
                                     ShellQuote(path)),
                  wxString::Format("%d.000000", seconds));
        return path;
    }
    // A library photo in the node's list.
    CIPhoto* AddLibraryPhoto(const wxString& name)
    {
        // The item returned is the one in the node's list, so a test that builds a project item
        // from it passes a Clone() instead of this pointer.
        CIPhoto* photo = m_library->AddPhotoFile(MakeJpeg(name), false);
        EXPECT_TRUE(photo && photo->GetId() > 0);
        return photo;
    }
    // A VIDEOS row the node's list does not hold.
    int AddVideoRow(const wxString& path)
    {
        CIVideo video;
        DBVideoTable videos(Database());
        EXPECT_TRUE(videos.AddVideo(path, &video));
        // The ID comes from reading the row back by its path, so it is the stored one.
        EXPECT_TRUE(videos.GetVideoByPath(path, &video, false));
        return video.GetId();
    }
    int StoredProject(DBProjectTable& table, MMProject& project)
    {
        // InsertProject writes the new row's ID into the project, so the caller's object can be
        // used for later updates as it stands.
        EXPECT_TRUE(table.InsertProject(project));
        return project.id;
    }

    // Members are destroyed in reverse order, so the two registries outlive the media directory
    // and the message recorder declared below them.
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    NodeDB* m_library = new NodeDB;
    test::TempDir m_media;
    test::RecordingUserInterface m_ui;
};

TEST_F(ProjectStoreGui, ItemsAreStoredInListOrderAndReplacedOnEverySave)
{
    DBProjectTable table(Database());
    MMProject project;
    // An ID of -1 marks a project that has no row yet; InsertProject replaces it with a positive
    // one.
    EXPECT_EQ(project.id, -1);
    ASSERT_TRUE(table.InsertProject(project));
    EXPECT_GT(project.id, 0);
    const wxString id = wxString::Format("%d", project.id);
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MMFrames")), wxS("0"));

    CIPhoto* photo = AddLibraryPhoto(wxS("a.jpg"));
    MMContentItemList& items = project.GetItems();
    // Position -1 appends, so the three inserts end up at 0, 1 and 2 in the order they are
    // written.
    items.Insert(new MMCIPhoto(photo->Clone()), -1);
    items.Insert(new MMCITransition, -1);
    items.Insert(new MMCIText(wxSize(project.dimensionX, project.dimensionY)), -1);
    ASSERT_TRUE(table.UpdateProject(project));
    // The photo is kind 1 and carries its library ID. The transition (4) and the text slide (3)
    // have no library item behind them and store 0.
    EXPECT_EQ(Cli(wxS("SELECT ProjectID, Position, Type, UniqueItemID FROM MMFrames ORDER BY Position")),
              wxString::Format("%s|0|1|%d\n%s|1|4|0\n%s|2|3|0", id, photo->GetId(), id, id));
    // LIKE gives 1 on a match. The wildcards at both ends allow other XML around the element, so
    // just the default length 5 and type 0 are pinned down.
    EXPECT_EQ(Cli(wxS("SELECT Properties LIKE '%<transition Duration=\"5\" TType=\"0\"/>%' FROM MMFrames "
                      "WHERE Type = 4")),
              wxS("1"));

    // Taking out the middle item must close the gap: the text slide moves from Position 2 to 1. A
    // save that only updated or added rows would leave the old third row behind.
    items.RemoveAt(1);
    ASSERT_TRUE(table.UpdateProject(project));
    EXPECT_EQ(Cli(wxS("SELECT Position || ':' || Type FROM MMFrames ORDER BY Position")), wxS("0:1\n1:3"));
    EXPECT_TRUE(m_ui.messages.empty());
    // Autocommit is on only when no transaction is open, so this shows that UpdateProject ended
    // the one it used.
    EXPECT_TRUE(Connection().GetAutoCommit());
}

TEST_F(ProjectStoreGui, SettingsGoToTheirColumnsAndComeBack)
{
    DBProjectTable table(Database());
    MMProject project;
    ASSERT_TRUE(table.InsertProject(project));
    // These are the values of an untouched project, so the changes below differ from every one of
    // them that is set again.
    EXPECT_EQ(Cli(wxString::Format("SELECT BGColor, TextColor, DimensionX, DimensionY, MusicVolume FROM MMProjects "
                                   "WHERE ID = %d",
                                   project.id)),
              wxS("green|cyan|640|480|70"));

    // The double quote, the apostrophe and the semicolon would break a statement made by pasting
    // the name into SQL. The name has to come back unchanged, with MMFrames still there to take
    // the slide.
    project.name = wxS("Summer \"trip\"'s; DROP TABLE MMFrames");
    project.SetBackgroundColour(wxColour(10, 20, 30));
    project.SetFontStyle(3);
    project.font.SetPointSize(17);
    project.dimensionX = 800;
    project.dimensionY = 600;
    project.musicFile = wxS("/music/a.mp3");
    project.musicVolume = 40;
    project.overlayText = wxS("Overlay");
    project.textAlignment = 2;
    project.GetItems().Insert(new MMCIText(wxSize(800, 600)), -1);
    ASSERT_TRUE(table.UpdateProject(project));
    EXPECT_EQ(Cli(wxString::Format("SELECT Name, BGColor, FontStyle, FontSize, TextAligment FROM MMProjects "
                                   "WHERE ID = %d",
                                   project.id)),
              wxS("Summer \"trip\"'s; DROP TABLE MMFrames|rgb(10, 20, 30)|3|17|2"));

    std::unique_ptr<MMProject> loaded(table.LoadProject(project.id));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, project.name);
    EXPECT_EQ(loaded->GetBackgroundColour(), wxColour(10, 20, 30));
    // The text colour was never changed, so this checks that the default name cyan turns back into
    // its components.
    EXPECT_EQ(loaded->GetTextColour(), wxColour(0, 255, 255));
    EXPECT_EQ(loaded->GetFontStyle(), 3);
    EXPECT_EQ(loaded->font.GetPointSize(), 17);
    EXPECT_EQ(loaded->musicFile, wxS("/music/a.mp3"));
    EXPECT_EQ(loaded->musicVolume, 40);
    EXPECT_EQ(loaded->overlayText, wxS("Overlay"));
    EXPECT_EQ(loaded->textAlignment, 2);
    ASSERT_EQ(loaded->GetItems().GetCount(), 1u);
    auto* slide = dynamic_cast<MMCIText*>(loaded->GetItems().GetItem(0));
    ASSERT_TRUE(slide);
    ASSERT_TRUE(slide->GetThumbnail());
    // The size is 800x600 and not the default 640x480, so the slide was rebuilt at the changed
    // size.
    EXPECT_EQ(slide->GetThumbnail()->GetSize(), wxSize(800, 600));
}

TEST_F(ProjectStoreGui, ColoursAreStoredByNameOrAsRgb)
{
    // Green is given as numbers and still stored as a name, so the name is looked up from the
    // colour's value. The last colour has no name to find and is written out as rgb(10, 20, 30).
    const struct
    {
        wxColour colour;
        const char* text;
    } cases[] = {{wxColour(0, 255, 0), "green"}, {wxColour(wxS("CYAN")), "cyan"}, {wxColour(10, 20, 30), "rgb(10, 20, 30)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColourToProjectText(c.colour), wxString::FromUTF8(c.text));
        wxColour back;
        EXPECT_TRUE(ColourFromProjectText(ColourToProjectText(c.colour), back));
        // GetRGB packs red, green and blue into one number, so a single comparison covers the
        // three components; alpha is not part of it.
        EXPECT_EQ(back.GetRGB(), c.colour.GetRGB()) << c.text;
    }
}

TEST_F(ProjectStoreGui, RowsOfOtherKindsAndVolumesOutOfRangeAreLeftOut)
{
    DBProjectTable table(Database());
    // One volume lies above the range and one below. Both must load as the default 70; clamping
    // would give 100 and 0 instead.
    for (int volume : {150, -3}) {
        // The first round's rows stay in the table. The second round still expects two items, so
        // loading must pick rows by ProjectID.
        MMProject project;
        const int id = StoredProject(table, project);
        ASSERT_TRUE(Connection().ExecuteUpdate(
            wxString::Format("UPDATE MMProjects SET MusicVolume = %d WHERE ID = %d", volume, id)));
        // Stored out of order: the items come back by Position.
        ASSERT_TRUE(Connection().ExecuteUpdate(wxString::Format(
            "INSERT INTO MMFrames (ProjectID, Position, Type, Properties, UniqueItemID) VALUES "
            "(%d, 2, 4, '<transition Duration=\"3\"/>', 0), (%d, 1, 5, '<odd/>', 0), "
            "(%d, 0, 4, '<transition Duration=\"8\"/>', 0)",
            id, id, id)));
        std::unique_ptr<MMProject> loaded(table.LoadProject(id));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->musicVolume, 70) << volume;
        // Of the three rows, the one of kind 5 is dropped and the gap closes: Position 0 (length
        // 8) becomes item 0 and Position 2 (length 3) becomes item 1.
        ASSERT_EQ(loaded->GetItems().GetCount(), 2u);
        EXPECT_EQ(loaded->GetItems().GetItem(0)->GetDuration(), 8);
        EXPECT_EQ(loaded->GetItems().GetItem(1)->GetDuration(), 3);
    }
    // An ID without a row gives a null pointer, not an empty project.
    EXPECT_EQ(table.LoadProject(9999), nullptr);
}

// A project past the most items a project holds opens with its first ones,
// and the user is told; one at the bound opens whole, silently.
TEST_F(ProjectStoreGui, ItemsPastTheBoundAreLeftOutAndTold)
{
    const int most = int(MMContentItemList::MAX_ITEMS);
    DBProjectTable table(Database());
    // The first round sits exactly at the bound and the second goes three past it, so an error of
    // one in the comparison shows up in one of them.
    for (const int rows : {most, most + 3}) {
        SCOPED_TRACE(rows);
        // Messages pile up across rounds, and the checks below count from zero.
        m_ui.messages.clear();
        MMProject project;
        // The name is set before the insert because the warning quotes it from the stored project.
        project.name = wxS("Long Movie");
        const int id = StoredProject(table, project);
        // Transitions whose length tells their place; a row of another kind beyond the bound counts for nothing.
        ASSERT_TRUE(Connection().ExecuteUpdate(wxString::Format(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d) "
            "INSERT INTO MMFrames (ProjectID, Position, Type, Properties, UniqueItemID) "
            "SELECT %d, i, 4, '<transition Duration=\"' || (i %% 7 + 1) || '\"/>', 0 FROM n",
            rows, id)));
        // This row comes after the last transition. In the first round it makes the table hold one
        // row more than the bound, yet no warning may appear, so counting bare rows would be
        // wrong.
        ASSERT_TRUE(Connection().ExecuteUpdate(wxString::Format(
            "INSERT INTO MMFrames (ProjectID, Position, Type, Properties, UniqueItemID) VALUES (%d, %d, 5, '<odd/>', 0)",
            id, rows)));
        EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM MMFrames WHERE ProjectID = %d", id)),
                  wxString::Format("%d", rows + 1));
        std::unique_ptr<MMProject> loaded(table.LoadProject(id));
        ASSERT_TRUE(loaded);
        const MMContentItemList& items = loaded->GetItems();
        ASSERT_EQ(items.GetCount(), size_t(most));
        EXPECT_EQ(items.GetRoom(), 0u);
        EXPECT_EQ(items.GetItem(0)->GetDuration(), 1);
        // The query gave row i the length i % 7 + 1, counting from 0. Finding that length at the
        // last index shows that the first rows were kept, in their order, and not some other
        // stretch of them.
        EXPECT_EQ(items.GetItem(most - 1)->GetDuration(), (most - 1) % 7 + 1);
        if (rows == most) {
            EXPECT_TRUE(m_ui.messages.empty());
            continue;
        }
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text,
                  wxString::Format("The movie project \"Long Movie\" holds more than %d items, the most a project may "
                                   "hold: only its first %d are opened, and saving it keeps only those.",
                                   most, most));
    }
}

TEST_F(ProjectStoreGui, ListingRenamingAndDeleting)
{
    DBProjectTable table(Database());
    ProjectNameMap names;
    // An entry left over from an earlier call must go even when there are no projects to list, and
    // an empty table still counts as success.
    names[4] = wxS("stale");
    EXPECT_TRUE(table.ListProjects(names));
    EXPECT_TRUE(names.empty());

    MMProject first, second;
    first.name = wxS("First");
    second.name = wxS("Second");
    StoredProject(table, first);
    StoredProject(table, second);
    // The item gives the second project a row in MMFrames, so the deletion below has something to
    // remove there.
    second.GetItems().Insert(new MMCITransition, -1);
    ASSERT_TRUE(table.UpdateProject(second));

    MMProject unsaved;
    // With an ID of -1 there is no row to change: the call succeeds, renames the object alone and
    // leaves both stored names as they were.
    EXPECT_TRUE(table.RenameProject(unsaved, wxS("Nowhere")));
    EXPECT_EQ(unsaved.name, wxS("Nowhere"));
    EXPECT_EQ(Cli(wxS("SELECT Name FROM MMProjects ORDER BY ID")), wxS("First\nSecond"));
    EXPECT_TRUE(table.RenameProject(first, wxS("Renamed")));

    ASSERT_TRUE(table.ListProjects(names));
    ASSERT_EQ(names.size(), 2u);
    // The map is ordered by project ID, so the project inserted first comes first whatever its
    // name is.
    EXPECT_EQ(names.begin()->first, first.id);
    EXPECT_EQ(names.begin()->second, wxS("Renamed"));
    EXPECT_EQ(names.rbegin()->second, wxS("Second"));

    ASSERT_TRUE(table.DeleteProject(second.id));
    // Deleting a project takes its items along: one project is left and no item rows.
    EXPECT_EQ(Cli(wxS("SELECT (SELECT count(*) FROM MMProjects) || ' ' || (SELECT count(*) FROM MMFrames)")),
              wxS("1 0"));
    EXPECT_TRUE(Connection().GetAutoCommit());
}

TEST_F(ProjectStoreGui, AFailedSaveKeepsTheOldItemsAndEndsItsTransaction)
{
    DBProjectTable table(Database());
    MMProject project;
    StoredProject(table, project);
    project.GetItems().Insert(new MMCITransition, -1);
    project.GetItems().Insert(new MMCITransition, -1);
    ASSERT_TRUE(table.UpdateProject(project));
    // Position 0 is let through and Position 1 refused, so the save fails partway through its
    // items. RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
    // the table class must roll it back itself.
    ASSERT_TRUE(Connection().ExecuteUpdate(wxS("CREATE TRIGGER refuse BEFORE INSERT ON MMFrames WHEN NEW.Position = 1 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    project.name = wxS("Changed");
    project.GetItems().Insert(new MMCITransition, -1);
    EXPECT_FALSE(table.UpdateProject(project));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_TRUE(m_ui.messages[0].text.StartsWith(wxS("Error updating Database: "))) << m_ui.messages[0].text;
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Database Error"));
    EXPECT_TRUE(Connection().GetAutoCommit());
    // Two rows are the old items. Three would mean the save went through, and fewer would mean the
    // replaced rows were lost.
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MMFrames")), wxS("2"));
    // The row has its default name again, so the project row and its items are saved in one
    // transaction. The object in memory keeps the name Changed.
    EXPECT_EQ(Cli(wxS("SELECT Name FROM MMProjects")), wxS("New Movie Maker Project"));

    // The connection is free for the next write.
    EXPECT_TRUE(table.RenameProject(project, wxS("After")));
    EXPECT_EQ(Cli(wxS("SELECT Name FROM MMProjects")), wxS("After"));
}

TEST_F(ProjectStoreGui, AMissingTableFailsQuietly)
{
    Connection().ExecuteUpdate(wxS("DROP TABLE MMProjects"));
    // The result of the DROP is not looked at, so this makes sure the table is gone before the
    // calls below rely on it.
    ASSERT_FALSE(Connection().TableExists(wxS("MMProjects")));
    DBProjectTable table(Database());
    MMProject project;
    ProjectNameMap names;
    EXPECT_FALSE(table.ListProjects(names));
    EXPECT_FALSE(table.InsertProject(project));
    EXPECT_FALSE(table.UpdateProject(project));
    EXPECT_FALSE(table.DeleteProject(1));
    EXPECT_EQ(table.LoadProject(1), nullptr);
    // Unlike the refused save in the test above, a missing table is reported by return values
    // alone.
    EXPECT_TRUE(m_ui.messages.empty());
}

// --- Library items ---

TEST_F(ProjectStoreGui, PhotosAreFoundInTheLibraryNodeThenInTheDatabase)
{
    CIPhoto* listed = AddLibraryPhoto(wxS("listed.jpg"));
    listed->SetRating(5);  // not stored: only the node's item knows it
    MMCIPhoto fromList(wxS("<photo Duration=\"9\"/>"), listed->GetId());
    ASSERT_TRUE(fromList.GetLibraryItem());
    // The project item holds a copy, so its library item is a separate object from the one in the
    // node's list.
    EXPECT_NE(fromList.GetLibraryItem(), listed);
    // The rating 5 exists only in the node's item, so it proves that the list was asked before the
    // database. A photo read from its row has 3, as fromRow shows below.
    EXPECT_EQ(fromList.GetLibraryItem()->GetRating(), 5);
    EXPECT_EQ(fromList.GetFileName(), listed->GetPath());
    EXPECT_EQ(fromList.GetDuration(), 9);

    const wxString path = MakeJpeg(wxS("row.jpg"));
    DBPictureTable pictures(Database());
    // Turns off the size rule, so the small test picture cannot be turned away by it.
    pictures.SetSkipSmallFiles(false);
    PictureRecord record;
    ASSERT_TRUE(pictures.AddPicture(path, record));
    ASSERT_TRUE(pictures.GetPictureByPath(path, record));
    MMCIPhoto fromRow(wxS("<photo/>"), record.id);
    EXPECT_EQ(fromRow.GetFileName(), path);
    EXPECT_EQ(fromRow.GetUniqueItemID(), record.id);
    EXPECT_EQ(fromRow.GetLibraryItem()->GetRating(), 3);
    EXPECT_TRUE(fromRow.LoadThumbnail());

    MMCIPhoto unknown(wxS("<photo/>"), 4242);
    EXPECT_EQ(unknown.GetFileName(), wxString());
    // An ID found in neither place is not kept: the item reports -1 instead of 4242, has an empty
    // path and cannot load a thumbnail.
    EXPECT_EQ(unknown.GetUniqueItemID(), -1);
    EXPECT_FALSE(unknown.LoadThumbnail());
    EXPECT_EQ(unknown.GetThumbnail(), nullptr);
}

TEST_F(ProjectStoreGui, ClipsRunInsideTheirVideo)
{
    ASSERT_TRUE(m_library->AddVideoFile(MakeClip(wxS("twelve.mp4"), 12)));
    ContentItem* listed = m_library->GetContentList(ContentItem::MEDIA_VIDEO)->GetItem(0);
    ASSERT_TRUE(listed);
    // Clone returns the base type, hence the cast. The clip gets its own copy, and the listed
    // video stays with the node.
    MMCIVideo fresh(static_cast<CIVideo*>(listed->Clone()));
    // A clip made straight from a video spans all of it, from 0 to its 12 seconds.
    EXPECT_TRUE(fresh.GetProperties().Contains(wxS("In=\"0\" Out=\"12\""))) << fresh.GetProperties();
    EXPECT_EQ(fresh.GetDuration(), 12);
    EXPECT_EQ(fresh.GetUniqueItemID(), listed->GetId());

    // A row stored before its length was known.
    const int id = AddVideoRow(MakeClip(wxS("thirty.mp4"), 30));
    // With a stored length of 0, an end point of 30 can only come from measuring the file.
    ASSERT_TRUE(Connection().ExecuteUpdate(wxString::Format("UPDATE VIDEOS SET Duration = 0 WHERE VideoID = %d", id)));
    // An end before the start drops both points, so 20-10 becomes 0-30. An end past the video is
    // cut to its length, so 5-99 becomes 5-30, lasting 25 seconds. Equal points are kept as a clip
    // of length 0, and 3-20 is left alone.
    const struct
    {
        const char* in;
        const char* out;
        int expectedIn;
        int expectedOut;
    } cases[] = {{"20", "10", 0, 30}, {"5", "99", 5, 30}, {"4", "4", 4, 4}, {"3", "20", 3, 20}};
    for (const auto& c : cases) {
        MMCIVideo clip(wxString::Format("<video In=\"%s\" Out=\"%s\"/>", c.in, c.out), id);
        EXPECT_EQ(clip.GetInPoint().GetSeconds().GetValue(), c.expectedIn) << c.in << "-" << c.out;
        EXPECT_EQ(clip.GetOutPoint().GetSeconds().GetValue(), c.expectedOut) << c.in << "-" << c.out;
        EXPECT_EQ(clip.GetDuration(), c.expectedOut - c.expectedIn);
    }

    MMCIVideo unknown(wxS("<video Out=\"7\"/>"), 4242);
    EXPECT_EQ(unknown.GetFileName(), wxString());
    EXPECT_EQ(unknown.GetUniqueItemID(), -1);
    // Without a video there is no length to run inside, so the given end of 7 does not count.
    EXPECT_EQ(unknown.GetDuration(), 0);
}

TEST_F(ProjectStoreGui, ClipVolumeIsTakenOnlyWithinRange)
{
    // A value outside 0 to 100, or one that is no number, leaves the earlier volume alone. It is
    // not clamped: 101 gives 55, not 100. Both ends of the range are accepted.
    const struct
    {
        const char* value;
        int expected;
    } cases[] = {{"101", 55}, {"-1", 55}, {"0", 0}, {"100", 100}, {"loud", 55}};
    for (const auto& c : cases) {
        auto* video = new CIVideo;
        // The length is set by hand, so no clip file has to be made for this test.
        video->SetDuration(10);
        MMCIVideo clip(video);
        // The volume must be set before the properties are read, because 55 is what a refused
        // value has to leave standing.
        clip.SetVolume(55);
        // A refused volume does not fail the call, and the other attribute in the same element is
        // still applied.
        EXPECT_TRUE(clip.SetProperties(wxString::Format("<video MVolume=\"%s\" MKeepOriginal=\"0\"/>", c.value)));
        EXPECT_EQ(clip.GetVolume(), c.expected) << c.value;
        EXPECT_FALSE(clip.IsKeepOriginal());
    }
}

} // namespace
