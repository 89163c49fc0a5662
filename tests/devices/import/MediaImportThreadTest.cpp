// The import run over real folders into a library of the test's own: what it
// takes in, which albums it files into, the events its sink hears and in what
// order, and how it stops. Rows are read back with the sqlite3 command-line
// reader.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "devices/import/MediaImportThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ImportEventTrace.h"
#include "tests/core/LibraryFixture.h"
#include "ui/ControlsDocument.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using test::ShellQuote;

// The sink: one short word per event, in order of arrival ("S:Trip" for a
// scanned folder's last component, "C" for counts, "R" for a refresh, "D"
// for the end); the counts themselves as "photos/videos/songs". Payloads are
// deleted here, as the receiver's duty.
class EventTrace : public test::ImportEventTrace
{
public:
    EventTrace()
    {
        Bind(wxEVT_IMPORT_SCANNING, [this](wxCommandEvent& event) {
            auto* folder = static_cast<wxString*>(event.GetClientData());
            m_folders.push_back(*folder);
            Add(wxS("S:") + wxFileName::DirName(*folder).GetDirs().Last());
            delete folder;
        });
        Bind(wxEVT_IMPORT_COUNTS, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), this);
            AddCounts(event);
        });
        Bind(wxEVT_REFRESH_CURRENT_VIEW, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetId(), -1);
            Add(wxS("R"));
        });
        Bind(wxEVT_MEDIA_IMPORT_DONE, [this](wxCommandEvent& event) {
            // What the run tells the user, when anything: "D!" instead of "D".
            std::unique_ptr<wxString> problem(static_cast<wxString*>(event.GetClientData()));
            m_problem = problem ? *problem : wxString();
            if (problem)
                Add(wxS("!"));
            AddEnd();
        });
    }

    wxString Text() const { return m_text; }
    const std::vector<wxString>& Folders() const { return m_folders; }
    const wxString& Problem() const { return m_problem; }
    const std::vector<wxString>& Counts() const { return m_counts; }
    bool IsDone() const { return m_done; }
    void Clear()
    {
        ImportEventTrace::Clear();
        m_folders.clear();
    }

private:
    std::vector<wxString> m_folders;
    wxString m_problem;
};

// Records the albums the run asks the tree to show; called on the worker.
// May ask the running thread to stop when the first album appears, or hold
// it for good when a given album appears (a run that is to be killed).
class AlbumRecorder : public NodeControllerServices
{
public:
    AlbumRecorder() { SetNodeControllerServices(this); }
    ~AlbumRecorder() override { SetNodeControllerServices(nullptr); }

    void AddAlbumItem(ZoltNode* node, const wxString& albumName, int mediaType, bool expand) override
    {
        size_t count = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_items.push_back(wxString::Format("%s/%d/%d", albumName, mediaType, expand));
            m_nodes.push_back(node);
            count = m_items.size();
        }
        if (m_stopOnAlbum)
            m_stopOnAlbum->Stop();  // from the thread itself: only asks
        if (count == m_holdAtAlbum) {
            std::printf("held\n");
            std::fflush(stdout);
            for (;;)
                pause();
        }
    }
    void RefreshCurrentView(int, ZoltNode*) override {}
    bool SelectNode(ZoltNode*) override { return false; }
    void UpdateNodeItem(ZoltNode*) override {}
    bool IsClosing() const override { return false; }

    std::vector<wxString> m_items;
    std::vector<ZoltNode*> m_nodes;
    VDThread* m_stopOnAlbum = nullptr;
    size_t m_holdAtAlbum = 0;

private:
    std::mutex m_lock;
};

// Runs of the import and the surroundings they report to, over a library
// that each test makes when it wants it (AddLibrary).
class ImportRuns : public test::LibraryFixture
{
protected:
    // A run still going when a test fails must end before the sink, the
    // library and the folders it uses are freed.
    ~ImportRuns() override { m_threads.StopAllThreads(false); }

    void AddLibrary()
    {
        m_library = new NodeDB;
        m_nodes.AddNode(m_library);
    }

    // Copies a fixture (or makes a small text file) at a path under the media
    // folder, creating its folders.
    wxString Put(const wxString& relative, const wxString& fixture = wxString())
    {
        return PutAt(Media(relative), fixture);
    }
    wxString Media(const wxString& relative) const { return m_media.Path() + wxS("/") + relative; }
    static wxString PutAt(const wxString& path, const wxString& fixture)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (fixture.empty())
            EXPECT_TRUE(test::WriteTextFile(path, wxS("not media")));
        else
            EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }

    static MediaImportData FolderRun(const wxString& folder, int mediaTypes = 7)
    {
        MediaImportData data;
        data.m_mediaTypes = mediaTypes;
        data.m_scanMode = MediaImportData::SCAN_ONE_FOLDER;
        data.m_folder = folder;
        return data;
    }

    MediaImportThread* MakeThread(const MediaImportData& data)
    {
        auto* thread = new MediaImportThread;
        thread->SetImportData(data);
        thread->SetEventSink(&m_trace);
        return thread;
    }

    // Runs an import to its end, with the trace cleared first.
    void Run(const MediaImportData& data, int timeoutMs = 10000) { Run(MakeThread(data), timeoutMs); }
    void Run(MediaImportThread* thread, int timeoutMs = 10000)
    {
        m_trace.Clear();
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(test::PumpUntil([this] { return m_trace.IsDone(); }, timeoutMs));
    }

    wxString Cli(const wxString& query)
    {
        return test::CaptureShell(wxString::Format("sqlite3 %s %s", ShellQuote(UserPath()), ShellQuote(query)));
    }

    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
    NodeDB* m_library = nullptr;
    AlbumRecorder m_tree;
    EventTrace m_trace;
    test::TempDir m_media;
};

class MediaImport : public ImportRuns
{
protected:
    MediaImport() { AddLibrary(); }
};

TEST_F(MediaImport, FolderRunImportsEachNewFileIntoTheFolderAlbumOnce)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.JPG"})
        Put(wxString("Trip/") + name, wxS("photo_exif.jpg"));
    Put(wxS("Trip/song.mp3"), wxS("song_id3v24.mp3"));
    Put(wxS("Trip/clip.avi"), wxS("video.avi"));
    const wxString trip = Media(wxS("Trip"));

    Run(FolderRun(trip));
    EXPECT_EQ(Cli(wxS("SELECT (SELECT count(*) FROM PICTURES), (SELECT count(*) FROM VIDEOS), "
                      "(SELECT count(*) FROM MUSIC)")),
              wxS("3|1|1"));
    EXPECT_EQ(Cli(wxS("SELECT m.AlbumName, count(*) FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                      "UNION ALL SELECT m.AlbumName, count(*) FROM VideoAlbumMaster m "
                      "JOIN VideoAlbum a ON a.AlbumID = m.AlbumID "
                      "UNION ALL SELECT m.AlbumName, count(*) FROM PlaylistMaster m "
                      "JOIN Playlist a ON a.AlbumID = m.AlbumID")),
              wxS("Trip|3\nTrip|1\nTrip|1"));
    EXPECT_EQ(m_trace.Text(), wxS("S:Trip C C C C C R R D"));
    // Each count event carries the three running totals, one more than before.
    ASSERT_EQ(m_trace.Counts().size(), 5u);
    EXPECT_EQ(m_trace.Counts().back(), wxS("3/1/1"));
    EXPECT_EQ(m_trace.Folders(), std::vector<wxString>{trip});
    std::vector<wxString> albums = m_tree.m_items;
    std::sort(albums.begin(), albums.end());
    EXPECT_EQ(albums, (std::vector<wxString>{wxS("Trip/1/1"), wxS("Trip/2/1"), wxS("Trip/3/1")}));
    EXPECT_EQ(m_tree.m_nodes, std::vector<ZoltNode*>(3, m_library));
    EXPECT_EQ(m_library->GetContentList(1)->GetCount(), 3);

    // A second run finds everything in the library already.
    Run(FolderRun(trip));
    EXPECT_EQ(Cli(wxS("SELECT (SELECT count(*) FROM PICTURES), (SELECT count(*) FROM VIDEOS), "
                      "(SELECT count(*) FROM MUSIC), (SELECT count(*) FROM Album)")),
              wxS("3|1|1|3"));
    EXPECT_EQ(m_trace.Text(), wxS("S:Trip R D"));
    EXPECT_EQ(m_tree.m_items.size(), 3u);
}

// A folder renamed on disk between two imports: the second drops the rows of
// the files gone (photos, songs and clips) and their album memberships, and
// takes in the files under the new name once; rows of another folder, and of
// one that is not there at all (a drive not mounted), are left alone.
TEST_F(MediaImport, ARenamedFolderLeavesNoRowsOfFilesThatAreGone)
{
    for (const char* name : {"a.jpg", "b.jpg"})
        Put(wxString("Pictures/Trip/") + name, wxS("photo_exif.jpg"));
    Put(wxS("Pictures/Trip/song.mp3"), wxS("song_id3v24.mp3"));
    Put(wxS("Pictures/Trip/clip.avi"), wxS("video.avi"));
    Put(wxS("Pictures/Home/c.jpg"), wxS("photo_exif.jpg"));
    const wxString pictures = Media(wxS("Pictures"));
    Run(FolderRun(pictures));
    const wxString elsewhere = Media(wxS("Stick/d.jpg"));
    PutAt(elsewhere, wxS("photo_exif.jpg"));
    ASSERT_NE(m_library->AddPhotoFile(elsewhere, false), nullptr);
    ASSERT_EQ(0, test::RunShell("rm -r " + ShellQuote(Media(wxS("Stick")))));
    ASSERT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("4"));

    ASSERT_TRUE(wxRenameFile(Media(wxS("Pictures/Trip")), Media(wxS("Pictures/Journey"))));
    Run(FolderRun(pictures));
    EXPECT_EQ(Cli(wxS("SELECT PictureFilePath FROM PICTURES ORDER BY PictureFilePath")),
              Media(wxS("Pictures/Home/c.jpg")) + wxS("\n") + Media(wxS("Pictures/Journey/a.jpg")) + wxS("\n") +
                  Media(wxS("Pictures/Journey/b.jpg")) + wxS("\n") + Media(wxS("Stick/d.jpg")));
    EXPECT_EQ(Cli(wxS("SELECT (SELECT group_concat(SongFilePath) FROM MUSIC), "
                      "(SELECT group_concat(VideoFilePath) FROM VIDEOS)")),
              Media(wxS("Pictures/Journey/song.mp3")) + wxS("|") + Media(wxS("Pictures/Journey/clip.avi")));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM Album a LEFT JOIN PICTURES p ON p.PictureID = a.ContentID "
                      "WHERE p.PictureID IS NULL")),
              wxS("0"))
        << "no membership of a dropped row";
    EXPECT_EQ(Cli(wxS("SELECT m.AlbumName, count(*) FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                      "GROUP BY m.AlbumName ORDER BY m.AlbumName")),
              wxS("Home|1\nJourney|2"));

    // The node's lists still held the items of the old name: they are
    // handed over once, for the views to let go of, and leave the lists.
    std::vector<wxString> dropped;
    for (const auto& item : m_library->TakeDroppedItems())
        dropped.push_back(item->GetPath());
    std::sort(dropped.begin(), dropped.end());
    const wxString trip = Media(wxS("Pictures/Trip/"));
    EXPECT_EQ(dropped, (std::vector<wxString>{trip + "a.jpg", trip + "b.jpg", trip + "clip.avi", trip + "song.mp3"}));
    EXPECT_TRUE(m_library->TakeDroppedItems().empty());
    std::vector<wxString> listed;
    for (int mediaType : {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC}) {
        for (const ContentItem* item : m_library->GetContentList(mediaType)->GetItems())
            listed.push_back(item->GetPath());
    }
    std::sort(listed.begin(), listed.end());
    const wxString journey = Media(wxS("Pictures/Journey/"));
    EXPECT_EQ(listed, (std::vector<wxString>{Media(wxS("Pictures/Home/c.jpg")), journey + "a.jpg", journey + "b.jpg",
                                             journey + "clip.avi", journey + "song.mp3", Media(wxS("Stick/d.jpg"))}));
}

TEST_F(MediaImport, OnlyMediaFilesOfTheChosenTypesAreTaken)
{
    struct Case
    {
        const char* relative;
        const char* fixture;
        bool imported;
    };
    const Case cases[] = {
        {"In/upper.JPEG", "photo_plain.jpg", true},
        {"In/picture.png", "photo.png", true},
        {"In/Folder.jpg", "photo_plain.jpg", false},    // cover art of a music folder
        {"In/AlbumArtSmall.JPG", "photo_plain.jpg", false},
        {"In/tiny.jpg", "photo_small.jpg", false},       // under the 10240-byte minimum
        {"In/.hidden.jpg", "photo_plain.jpg", false},
        {"In/notes.txt", "", false},
        {"In/.dot/inside.jpg", "photo_plain.jpg", false},
        {"In/Sub/deep.jpg", "photo_plain.jpg", true},
    };
    for (const Case& c : cases)
        Put(c.relative, c.fixture);
    // A link to a folder is not followed, and a link to nothing cannot be read.
    ASSERT_EQ(symlink(Media(wxS("In/Sub")).utf8_str(), Media(wxS("In/LinkedSub")).utf8_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/photo.jpg", Media(wxS("In/broken.jpg")).utf8_str()), 0);

    Run(FolderRun(Media(wxS("In")), 1));
    wxArrayString expected;
    for (const Case& c : cases) {
        if (c.imported)
            expected.Add(Media(c.relative));
    }
    expected.Sort();
    EXPECT_EQ(Cli(wxS("SELECT PictureFilePath FROM PICTURES ORDER BY PictureFilePath")), wxJoin(expected, '\n'));
    EXPECT_EQ(Cli(wxS("SELECT AlbumName FROM AlbumMaster ORDER BY AlbumName")), wxS("In\nSub"));

    // Photos not chosen: the walk still reports each folder, imports nothing
    // and posts only the final refresh.
    for (const Case& c : cases) {
        if (c.imported) {
            ASSERT_TRUE(m_library->DeletePhotoRecord(Media(c.relative)));
        }
    }
    Run(FolderRun(Media(wxS("In")), 0));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("0"));
    EXPECT_EQ(m_trace.Text(), wxS("S:In S:Sub R D"));
}

TEST_F(MediaImport, RunsThatScanNothingStillEndWithRefreshAndDone)
{
    struct Case
    {
        const char* name;
        int scanMode;
        wxString folder;
    };
    const Case cases[] = {
        {"empty folder text", MediaImportData::SCAN_ONE_FOLDER, wxString()},
        {"missing folder", MediaImportData::SCAN_ONE_FOLDER, Media(wxS("nowhere"))},
        {"a file, not a folder", MediaImportData::SCAN_ONE_FOLDER, Put(wxS("file.jpg"), wxS("photo_plain.jpg"))},
        {"unknown scan mode", 2, m_media.Path()},
    };
    for (const Case& c : cases) {
        MediaImportData data = FolderRun(c.folder);
        data.m_scanMode = c.scanMode;
        Run(data);
        EXPECT_EQ(m_trace.Text(), wxS("R D")) << c.name;
    }
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("0"));
}

TEST_F(MediaImport, RefreshesEveryFifteenthImportOfAFolderAndAtItsEnd)
{
    for (int i = 0; i < 31; ++i)
        Put(wxString::Format("Many/%02d.jpg", i), wxS("photo_plain.jpg"));
    MediaImportData data = FolderRun(Media(wxS("Many")));
    data.m_albumPerFolder = 0;

    Run(data);
    wxString expected = wxS("S:Many");
    std::vector<wxString> counts;
    for (int count = 1; count <= 31; ++count) {
        expected << wxS(" C");
        counts.push_back(wxString::Format("%d/0/0", count));
        if ((count + 1) % 15 == 0)
            expected << wxS(" R");
    }
    expected << wxS(" R R D");
    EXPECT_EQ(m_trace.Text(), expected);
    EXPECT_EQ(m_trace.Counts(), counts);
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("31"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM AlbumMaster")), wxS("0"));
    EXPECT_TRUE(m_tree.m_items.empty());
}

TEST_F(MediaImport, AStopEndsTheRunWithinOneEntry)
{
    for (int i = 0; i < 20; ++i)
        Put(wxString::Format("Long/%02d.jpg", i), wxS("photo_plain.jpg"));
    Put(wxS("Long/Sub/later.jpg"), wxS("photo_plain.jpg"));
    MediaImportThread* thread = MakeThread(FolderRun(Media(wxS("Long"))));
    // The first file makes the album; the request comes while it is filed.
    m_tree.m_stopOnAlbum = thread;

    Run(thread);
    EXPECT_EQ(m_trace.Text(), wxS("S:Long C R D"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("1"));
    EXPECT_FALSE(m_threads.HasThread(thread));
}

// The names of a folder's entries in the order the file system lists them.
std::vector<std::string> ReaddirOrder(const wxString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.utf8_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

TEST_F(MediaImport, FoldersAndTheirFilesAreTakenInNameOrder)
{
    // Made out of order, so that the listing is out of order too: on tmpfs
    // newest first, on ext4 in hash order.
    const std::vector<std::string> sorted = {"01 dawn.mp3", "02 Noon.mp3", "03 dusk.mp3", "04 Night.mp3",
                                             "05 stars.mp3", "06 moon.mp3", "07 Cloud.mp3", "08 rain.mp3"};
    for (int i : {3, 7, 0, 1, 4, 2, 6, 5})
        Put(wxS("Lights/") + wxString::FromUTF8(sorted[i]), wxS("song_id3v24.mp3"));
    // Case aside: "b" comes between "A" and "c".
    for (const char* name : {"c", "A", "b"})
        Put(wxString::Format("Lights/%s/song.mp3", name), wxS("song_id3v24.mp3"));
    const wxString lights = Media(wxS("Lights"));
    std::vector<std::string> listed = ReaddirOrder(lights);
    listed.erase(std::remove_if(listed.begin(), listed.end(), [](const std::string& n) { return n.size() == 1; }),
                 listed.end());
    ASSERT_EQ(listed.size(), sorted.size());
    ASSERT_NE(listed, sorted) << "the file system lists the folder sorted: nothing to show";

    Run(FolderRun(lights, 4));
    wxArrayString expected;
    for (const std::string& name : sorted)
        expected.Add(lights + wxS("/") + wxString::FromUTF8(name));
    for (const char* name : {"A", "b", "c"})
        expected.Add(lights + wxString::Format("/%s/song.mp3", name));
    const wxString inOrder = wxJoin(expected, '\n');
    EXPECT_EQ(Cli(wxS("SELECT SongFilePath FROM MUSIC ORDER BY SongID")), inOrder);
    EXPECT_EQ(Cli(wxS("SELECT s.SongFilePath FROM Playlist p JOIN PlaylistMaster m ON m.AlbumID = p.AlbumID "
                      "JOIN MUSIC s ON s.SongID = p.ContentID WHERE m.AlbumName = 'Lights' ORDER BY p.rowid")),
              wxJoin(wxArrayString(expected.begin(), expected.begin() + sorted.size()), '\n'));
    EXPECT_EQ(m_trace.Folders(), (std::vector<wxString>{lights, lights + wxS("/A"), lights + wxS("/b"),
                                                         lights + wxS("/c")}));
    // The library's list of songs as the program shows it.
    const ContentList* songs = m_library->GetContentList(3);
    ASSERT_EQ(songs->GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < songs->GetCount(); ++i)
        EXPECT_EQ(songs->GetItem(i)->GetPath(), expected[i]) << i;
}

// A library whose disk is full takes nothing in: the run says so when it
// ends, and that a first import goes on at the next start once there is
// room, which it then does. The library's own ceiling on its size stands in
// for the full disk: SQLite answers the same "full".
TEST_F(MediaImport, AFullLibraryDiskIsToldAndTheFirstImportGoesOnOnceThereIsRoom)
{
    // More rows than the room the library's pages have left.
    const int count = 200;
    const wxString folder = Media(wxS("Full"));
    for (int i = 0; i < count; ++i)
        PutAt(folder + wxString::Format("/%d.jpg", i), wxS("photo_plain.jpg"));
    wxSQLite3Database* db = m_library->GetDatabase()->GetConnection();
    db->ExecuteUpdate("UPDATE System SET FirstImportDone = 0");
    const auto fill = [db] {
        // Every free page taken: a row needing one more finds the library full.
        db->ExecuteQuery(wxString::Format("PRAGMA max_page_count = %d", db->ExecuteScalar("PRAGMA page_count")))
            .Finalize();
        try {
            for (;;)
                db->ExecuteUpdate("INSERT INTO Filler VALUES (zeroblob(1000))");
        } catch (const wxSQLite3Exception& e) {
            EXPECT_EQ(e.GetErrorCode() & 0xff, SQLITE_FULL) << e.GetMessage();
        }
    };
    db->ExecuteUpdate("CREATE TABLE Filler (Data BLOB)");
    fill();

    MediaImportData data = FolderRun(folder);
    data.m_firstImport = true;
    test::RecordingUserInterface ui;
    Run(data);
    EXPECT_TRUE(m_trace.Text().EndsWith(wxS("! D"))) << m_trace.Text();
    EXPECT_EQ(m_trace.Problem(),
              wxString::Format("Not every file could be taken into the library: the disk holding the folder %s is "
                               "full. The import goes on at the next start once there is room.",
                               wxFileName(UserPath()).GetPath()));
    EXPECT_FALSE(m_library->IsFirstImportDone());

    // Room again: the next run takes every photo in and says nothing.
    db->ExecuteQuery("PRAGMA max_page_count = 1073741823").Finalize();
    Run(data);
    EXPECT_EQ(m_trace.Problem(), wxString());
    EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM PICTURES WHERE PictureFilePath LIKE '%s/%%'", folder)),
              wxString::Format("%d", count));
    EXPECT_TRUE(m_library->IsFirstImportDone());

    // Not a first import: the same word, without the next start.
    fill();
    for (int i = 0; i < count; ++i)
        PutAt(folder + wxString::Format("/Later/%d.jpg", i), wxS("photo_plain.jpg"));
    Run(FolderRun(folder));
    EXPECT_TRUE(m_trace.Problem().EndsWith(wxS(" is full."))) << m_trace.Problem();
    db->ExecuteQuery("PRAGMA max_page_count = 1073741823").Finalize();
    db->ExecuteUpdate("DROP TABLE Filler");
}

// The first start's import records that it has been done only when it went
// through every folder and the library took every write: a stopped run, or
// one whose insert or commit the library refused (reported to the user), leaves
// the record as it was, so that the next start runs it again. Other runs
// never record it.
TEST_F(MediaImport, OnlyAFirstImportRunToItsEndWithEveryWriteRecordsItsEnd)
{
    // Refuses one photo's row, as a full disk or a stricter schema would.
    const wxString refuseInsert = wxS("CREATE TRIGGER Refuse BEFORE INSERT ON PICTURES WHEN NEW.PictureFilePath "
                                      "LIKE '%/Later/1.jpg' BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Refuses the commit of the first folder: a deferred reference left broken.
    const wxString refuseCommit = wxS("CREATE TABLE Hold (Id INTEGER REFERENCES PICTURES (PictureID) "
                                      "DEFERRABLE INITIALLY DEFERRED); "
                                      "CREATE TRIGGER Broken AFTER INSERT ON PICTURES WHEN NEW.PictureFilePath "
                                      "LIKE '%/0.jpg' AND NEW.PictureFilePath NOT LIKE '%/Later/%' "
                                      "BEGIN INSERT INTO Hold VALUES (-1); END");
    struct Case
    {
        const char* name;
        bool firstImport;
        wxString schema;
        bool stop;
        const char* photos;  // rows after the run
        bool recorded;
        size_t messages;
    };
    const Case cases[] = {
        {"whole", true, wxString(), false, "6", true, 0},
        {"not the first import", false, wxString(), false, "6", false, 0},
        {"stopped", true, wxString(), true, "1", false, 0},
        {"an insert refused", true, refuseInsert, false, "5", false, 1},
        // The refused folder is rolled back whole; the next one goes in.
        {"a commit refused", true, refuseCommit, false, "3", false, 0},
    };
    wxSQLite3Database* db = m_library->GetDatabase()->GetConnection();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString folder = Media(wxString::Format("Case%d", ++number));
        for (int i = 0; i < 3; ++i) {
            PutAt(folder + wxString::Format("/%d.jpg", i), wxS("photo_plain.jpg"));
            PutAt(folder + wxString::Format("/Later/%d.jpg", i), wxS("photo_plain.jpg"));
        }
        db->ExecuteUpdate("UPDATE System SET FirstImportDone = 0");
        if (!c.schema.empty()) {
            db->ExecuteUpdate("PRAGMA foreign_keys = ON");
            db->ExecuteUpdate(wxS("BEGIN; ") + c.schema + wxS("; COMMIT"));
        }
        ASSERT_FALSE(m_library->IsFirstImportDone());

        MediaImportData data = FolderRun(folder);
        data.m_firstImport = c.firstImport;
        MediaImportThread* thread = MakeThread(data);
        m_tree.m_stopOnAlbum = c.stop ? thread : nullptr;
        test::RecordingUserInterface ui;
        Run(thread);
        EXPECT_EQ(Cli(wxString::Format("SELECT count(*) FROM PICTURES WHERE PictureFilePath LIKE '%s/%%'", folder)),
                  c.photos);
        EXPECT_EQ(m_library->IsFirstImportDone(), c.recorded);
        EXPECT_EQ(Cli(wxS("SELECT FirstImportDone FROM System")), c.recorded ? wxS("1") : wxS("0"));
        EXPECT_TRUE(db->GetAutoCommit()) << "a transaction was left open";
        ASSERT_EQ(ui.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(ui.messages[0].text.StartsWith(wxS("Error updating Database: SQLITE_CONSTRAINT")))
                << ui.messages[0].text;
        }
        db->ExecuteUpdate("DROP TRIGGER IF EXISTS Refuse; DROP TRIGGER IF EXISTS Broken; DROP TABLE IF EXISTS Hold");
        db->ExecuteUpdate("PRAGMA foreign_keys = OFF");
    }
    m_tree.m_stopOnAlbum = nullptr;
}

// An import of 2,000 photos in 200 folders, each with its album, killed with
// SIGKILL mid-run: the library opens and is sound, every folder it holds is
// whole with its album, and a second run takes in the rest exactly once. The
// killed run is this test again, in a process of its own, with
// ZM_KILLED_IMPORT_TREE naming the tree; it prints its library's path, and
// "held" once its worker waits inside the third folder's transaction, where
// the kill finds it: a run that could finish before the kill proves nothing.
class KilledImport : public ImportRuns
{
protected:
    static const int kFolders = 200;
    static const int kPerFolder = 10;

    // Folder name and rows of every folder with rows, then the same of
    // every album with members.
    wxString FoldersAndAlbums()
    {
        return Cli(wxS("SELECT rtrim(PictureFilePath, replace(PictureFilePath, '/', '')) AS folder, count(*) "
                       "FROM PICTURES GROUP BY folder HAVING count(*) != 10")) +
               wxS("|") +
               Cli(wxS("SELECT m.AlbumName, count(*) FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                       "GROUP BY m.AlbumID HAVING count(*) != 10"));
    }
};

TEST_F(KilledImport, LeavesWholeFoldersAndASecondRunCompletesIt)
{
    wxString tree;
    if (wxGetEnv(wxS("ZM_KILLED_IMPORT_TREE"), &tree)) {
        AddLibrary();
        std::printf("library %s\n", static_cast<const char*>(UserPath().utf8_str()));
        std::fflush(stdout);
        m_tree.m_holdAtAlbum = 3;
        Run(FolderRun(tree), 60000);
        return;  // killed long before
    }

    tree = Media(wxS("tree"));
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int i = 0; i < kPerFolder; ++i)
            PutAt(tree + wxString::Format("/f%03d/%02d.jpg", folder, i), wxS("photo_exif.jpg"));
    }
    const wxString output = Media(wxS("child.txt"));
    const pid_t child = test::SpawnCurrentTest({{wxS("ZM_KILLED_IMPORT_TREE"), tree}}, output);
    ASSERT_GT(child, 0);

    // Killed while the third folder is half filed: two folders are in.
    wxString childLibrary;
    const bool held = test::PumpUntil(
        [&] {
            wxString text;
            wxFFile file(output, "r");
            if (!file.IsOpened() || !file.ReadAll(&text))
                return false;
            const int at = text.Find(wxS("\nlibrary "));
            if (at == wxNOT_FOUND || !text.Contains(wxS("\nheld\n")))
                return false;
            childLibrary = text.Mid(size_t(at) + 9).BeforeFirst(wxS('\n'));
            return true;
        },
        60000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(held);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The killed run's library, with its log, becomes the one this run opens.
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(UserPath()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const char* suffix : {"", "-wal"}) {
        if (wxFileExists(childLibrary + suffix)) {
            ASSERT_TRUE(wxCopyFile(childLibrary + suffix, UserPath() + suffix));
        }
    }
    AddLibrary();
    ASSERT_FALSE(m_library->IsNewDatabase());
    wxSQLite3Database* db = m_library->GetDatabase()->GetConnection();
    ASSERT_TRUE(db->IsOpen());
    wxSQLite3ResultSet check = db->ExecuteQuery("PRAGMA integrity_check");
    ASSERT_TRUE(check.NextRow());
    EXPECT_EQ(check.GetString(0), wxS("ok"));
    check.Finalize();
    EXPECT_EQ(db->ExecuteScalar("SELECT count(*) FROM PICTURES"), 2 * kPerFolder);
    EXPECT_EQ(FoldersAndAlbums(), wxS("|"));
    EXPECT_EQ(db->ExecuteScalar("SELECT count(*) FROM AlbumMaster"), 2);

    // Thousands of files: as long a wait as the killed run's.
    Run(FolderRun(tree), 60000);
    EXPECT_EQ(Cli(wxS("SELECT count(*), count(DISTINCT PictureFilePath) FROM PICTURES")), wxS("2000|2000"));
    EXPECT_EQ(Cli(wxS("SELECT count(*), count(DISTINCT AlbumName) FROM AlbumMaster")), wxS("200|200"));
    EXPECT_EQ(FoldersAndAlbums(), wxS("|"));
}

// The standard media folders of a desktop in the sandboxed home, and a skin
// whose main frame offers the media types the test names.
class StandardFolders : public MediaImport
{
protected:
    StandardFolders()
    {
        const wxString home = m_sandbox.Home();
        wxString dirs;
        for (const char* name : {"PICTURES", "MUSIC", "VIDEOS", "DESKTOP"}) {
            const wxString folder = wxString(name).Capitalize();
            wxFileName::Mkdir(home + "/" + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            dirs << "XDG_" << name << "_DIR=\"$HOME/" << folder << "\"\n";
        }
        EXPECT_TRUE(test::WriteTextFile(home + wxS("/.config/user-dirs.dirs"), dirs));
        wxFileName graphics = wxFileName::DirName(m_graphics.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    }

    // Tool ids as the skin stores them: command id minus 5999.
    void LoadSkin(const wxString& toolIds)
    {
        wxString tools;
        for (const wxString& id : wxSplit(toolIds, ' '))
            tools << "<Tool ID=\"" << id << "\"/>";
        ASSERT_TRUE(test::WriteTextFile(m_graphics.File(wxS("Controls.xml")),
                                        "<Controls><Frame><MediaTypeTool><Spacer/>" + tools +
                                            "</MediaTypeTool></Frame></Controls>"));
        ASSERT_TRUE(m_skin.Load());
    }

    static MediaImportData StandardRun(int mediaTypes)
    {
        MediaImportData data;
        data.m_mediaTypes = mediaTypes;
        data.m_scanMode = MediaImportData::SCAN_STANDARD_FOLDERS;
        return data;
    }

    wxString HomeFile(const wxString& relative) { return m_sandbox.File(relative); }

    test::TempDir m_graphics;
    ControlsDocument m_skin;
};

TEST_F(StandardFolders, PhotosComeFromPicturesAndDesktopNeverFromMusic)
{
    const wxString files[] = {wxS("Pictures/top.jpg"), wxS("Pictures/Sub/inner.jpg"), wxS("Music/cover.jpg"),
                              wxS("Desktop/cover.jpg")};
    for (const wxString& file : files)
        PutAt(HomeFile(file), wxS("photo_plain.jpg"));
    PutAt(HomeFile(wxS("Music/song.mp3")), wxS("song_id3v23.mp3"));
    PutAt(HomeFile(wxS("Videos/clip.mp4")), wxS("video.mp4"));
    // Photos, videos, music in skin order (109, 110, 178 are 6108, 6109, 6177).
    LoadSkin(wxS("109 110 178"));

    Run(StandardRun(7));
    EXPECT_EQ(Cli(wxS("SELECT PictureFilePath FROM PICTURES ORDER BY PictureFilePath")),
              HomeFile(wxS("Desktop/cover.jpg")) + "\n" + HomeFile(wxS("Pictures/Sub/inner.jpg")) + "\n" +
                  HomeFile(wxS("Pictures/top.jpg")));
    EXPECT_EQ(Cli(wxS("SELECT (SELECT count(*) FROM VIDEOS), (SELECT count(*) FROM MUSIC)")), wxS("1|1"));
    // Only the sub-folder of a standard folder gets an album.
    EXPECT_EQ(Cli(wxS("SELECT m.AlbumName, p.PictureFilePath FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                      "JOIN PICTURES p ON p.PictureID = a.ContentID")),
              wxS("Sub|") + HomeFile(wxS("Pictures/Sub/inner.jpg")));
    EXPECT_EQ(m_trace.Folders(), (std::vector<wxString>{HomeFile(wxS("Pictures")), HomeFile(wxS("Pictures/Sub")),
                                                       HomeFile(wxS("Videos")), HomeFile(wxS("Music")),
                                                       HomeFile(wxS("Desktop"))}));
}

TEST_F(StandardFolders, AMediaTypeTheSkinLacksHasNoFolderScanned)
{
    PutAt(HomeFile(wxS("Videos/clip.mp4")), wxS("video.mp4"));
    LoadSkin(wxS("178 109"));
    Run(StandardRun(7));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM VIDEOS")), wxS("0"));
    EXPECT_EQ(m_trace.Folders(),
              (std::vector<wxString>{HomeFile(wxS("Music")), HomeFile(wxS("Pictures")), HomeFile(wxS("Desktop"))}));
}

} // namespace
