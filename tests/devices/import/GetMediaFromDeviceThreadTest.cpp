// Runs that fetch media from a card (a disk node over a folder of the
// test's own) or from a camera's driver folder into a library of the test's
// own: where the files land, what the library and its albums hold (read
// back with the sqlite3 reader), what the card keeps, the share tags found,
// the events the panel hears, and a stop in the middle.

#include "core/AppEvents.h"
#include "core/GetMediaData.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/import/GetMediaFromDeviceThread.h"
#include "library/NodeDB.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ImportEventTrace.h"
#include "tests/core/LibraryFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using test::ShellQuote;

// The panel's side: "S" per scanned folder, "C" per counts event (the totals
// kept as "photos/videos/songs"), "I" per items notice, "D" for the end.
class GetMediaTrace : public test::ImportEventTrace
{
public:
    // The handlers build up a text that the tests compare as a whole, so the order of the events
    // is checked along with their number.
    GetMediaTrace()
    {
        Bind(wxEVT_IMPORT_SCANNING, [this](wxCommandEvent& event) {
            // The event carries a string on the heap and the receiver has to free it, even though
            // the trace has no use for its content.
            delete static_cast<wxString*>(event.GetClientData());
            Add(wxS("S"));
        });
        Bind(wxEVT_IMPORT_COUNTS, [this](wxCommandEvent& event) { AddCounts(event); });
        Bind(wxEVT_GET_MEDIA_ITEMS, [this](wxCommandEvent& event) {
            // The notice must carry the id -1 and name the sink itself as its object; the client
            // data is the node whose items changed.
            EXPECT_EQ(event.GetId(), -1);
            EXPECT_EQ(event.GetEventObject(), this);
            m_itemsNode = static_cast<ZoltNode*>(event.GetClientData());
            Add(wxS("I"));
        });
        Bind(wxEVT_GET_MEDIA_DONE, [this](wxCommandEvent&) { AddEnd(); });
    }

    ZoltNode* m_itemsNode = nullptr;
};

// The album items the run asks the tree for; called on the worker.
class TreeRecorder : public NodeControllerServices
{
public:
    // Registers itself as the tree for the whole program and withdraws on destruction. The fixture
    // stops its threads before its members go, so no worker can call a recorder that is gone.
    TreeRecorder() { SetNodeControllerServices(this); }
    ~TreeRecorder() override { SetNodeControllerServices(nullptr); }

    void AddAlbumItem(ZoltNode*, const wxString& albumName, int mediaType, bool expand) override
    {
        // The call comes from the worker thread. The tests read the list without the lock, which
        // holds only because they do so after the run has reported its end.
        std::lock_guard<std::mutex> hold(m_lock);
        // Written as album/media type/expand, so "Trip/1/1" is a photo entry of album "Trip" that
        // is to be expanded.
        m_items.push_back(wxString::Format("%s/%d/%d", albumName, mediaType, expand));
    }
    void RefreshCurrentView(int, ZoltNode*) override {}
    bool SelectNode(ZoltNode*) override { return false; }
    void UpdateNodeItem(ZoltNode*) override {}
    bool IsClosing() const override { return false; }

    std::vector<wxString> m_items;

private:
    std::mutex m_lock;
};

// A memory card. A file named in m_shortFile claims more bytes than its
// stream gives, as a card pulled out mid-file does; the size asked for at
// m_holdAt holds the run there until it is asked to stop.
class Card : public NodeDisk
{
public:
    // The run asks for sizes on its worker thread, which makes this the place to cheat about a
    // length or to hold the run at a known point.
    std::int64_t GetFileSize(const wxString& path) override
    {
        // The count starts at 1 with the first call, so the default m_holdAt of -1 never matches
        // and the card does not hold.
        if (++m_sizeCalls == m_holdAt) {
            m_held = true;
            // m_run must be set before the held call is reached. The loop ends only when a stop is
            // requested, so a test that holds the run must also cancel it.
            while (!m_run->IsStopRequested())
                wxMilliSleep(1);
        }
        const std::int64_t size = NodeDisk::GetFileSize(path);
        // The name is compared without its folder. The 4096 bytes added to the real size can never
        // be read, so the copy comes out shorter than announced.
        return wxFileName(path).GetFullName() == m_shortFile ? size + 4096 : size;
    }

    wxString m_shortFile;
    int m_holdAt = -1;
    VDThread* m_run = nullptr;
    // Both are written by the worker and read by the test's thread while the run is still going,
    // hence atomic.
    std::atomic<int> m_sizeCalls{0};
    std::atomic<bool> m_held{false};
};

class GetMediaRuns : public test::LibraryFixture
{
protected:
    // Makes the media folders inside the sandbox home and points the desktop's settings to them
    // before a run can look them up. The library and the card are then added to the node tree, and
    // the card becomes the source.
    GetMediaRuns()
    {
        const wxString home = m_sandbox.Home();
        wxString dirs;
        for (const char* name : {"PICTURES", "MUSIC", "VIDEOS"}) {
            const wxString folder = wxString(name).Capitalize();
            wxFileName::Mkdir(home + "/" + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // Capitalize() turns "PICTURES" into "Pictures", which gives the line
            // XDG_PICTURES_DIR="$HOME/Pictures".
            dirs << "XDG_" << name << "_DIR=\"$HOME/" << folder << "\"\n";
        }
        EXPECT_TRUE(test::WriteTextFile(home + wxS("/.config/user-dirs.dirs"), dirs));
        m_library = new NodeDB;
        m_nodes.AddNode(m_library);
        m_card = new Card;
        m_card->SetRootPath(m_cardFolder.Path());
        m_nodes.AddNode(m_card);
        m_data.m_sourceNode = m_card;
    }
    // Must come before the members are destroyed, since a running thread uses the data, the trace
    // and the card.
    ~GetMediaRuns() override { m_threads.StopAllThreads(false); }

    wxString Pictures() const { return m_sandbox.File(wxS("Pictures")); }
    wxString Videos() const { return m_sandbox.File(wxS("Videos")); }
    wxString Music() const { return m_sandbox.File(wxS("Music")); }

    // A fixture (or a few bytes of text) copied to the path, folders made.
    static wxString PutAt(const wxString& path, const wxString& fixture = wxString())
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Without a fixture the file holds plain text. OnCard() defaults to a real photo, so its
        // caller must pass an empty string to get the text.
        if (fixture.empty())
            EXPECT_TRUE(test::WriteTextFile(path, wxS("not media")));
        else
            EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    wxString OnCard(const wxString& relative, const wxString& fixture = wxS("photo_exif.jpg"))
    {
        return PutAt(m_cardFolder.Path() + wxS("/") + relative, fixture);
    }
    // A real photo carrying a camera's share tag with that code byte.
    wxString TaggedOnCard(const wxString& relative, char code)
    {
        const wxString path = OnCard(relative);
        // The eight bytes are appended behind the end of the picture, with no closing zero, so the
        // file is still read as a photo. The code is the last byte.
        wxFFile file(path, wxS("ab"));
        const char tag[] = {'S', 'e', 'n', 'd', 'r', 'o', 'k', code};
        EXPECT_EQ(file.Write(tag, sizeof(tag)), sizeof(tag));
        return path;
    }

    // The run is set up but not started, so a test can first give the card a pointer to it.
    GetMediaFromDeviceThread* MakeRun()
    {
        auto* run = new GetMediaFromDeviceThread;
        run->SetProgressData(&m_data);
        run->SetEventSink(&m_trace);
        return run;
    }
    void Run(GetMediaFromDeviceThread* run = nullptr)
    {
        // Clearing the trace keeps a second run from being taken as done at once because of the
        // first one's end. m_data is not reset and carries over.
        m_trace.Clear();
        // The worker's events arrive only while the test's thread handles events, so the end is
        // awaited by pumping, for up to a minute.
        ASSERT_TRUE((run ? run : MakeRun())->Start());
        ASSERT_TRUE(test::PumpUntil([this] { return m_trace.m_done; }, 60000));
    }

    // The visible files of the folder (not below it), sorted.
    static wxString FilesIn(const wxString& folder)
    {
        wxArrayString names;
        wxDir dir(folder);
        wxString name;
        // wxDIR_FILES without the hidden flag leaves out dot files and subfolders. A folder that
        // cannot be opened gives the same empty string as an empty one.
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(), wxDIR_FILES); more;
             more = dir.GetNext(&name))
            names.Add(name);
        names.Sort();
        return wxJoin(names, ' ');
    }
    static bool SameBytes(const wxString& a, const wxString& b)
    {
        // cmp also exits with a non-zero status when a file is missing, so that counts as
        // different.
        return test::RunShell("cmp -s " + ShellQuote(a) + " " + ShellQuote(b)) == 0;
    }
    // Reads the database file with the command line tool, so the result does not depend on the
    // program's own library code.
    wxString Cli(const wxString& query)
    {
        return test::CaptureShell(wxString::Format("sqlite3 %s %s", ShellQuote(UserPath()), ShellQuote(query)));
    }

    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
    NodeDB* m_library = nullptr;
    Card* m_card = nullptr;
    TreeRecorder m_tree;
    GetMediaTrace m_trace;
    GetMediaData m_data;
    test::TempDir m_cardFolder;
};

TEST_F(GetMediaRuns, CardPhotosLandInThePicturesFolderAndLibraryAndAgainUnderNumberedNames)
{
    // Two photos share a name in different folders. The rest must be left out: a hidden file, a
    // file in a hidden folder, a video and a text file.
    const wxString first = OnCard(wxS("DCIM/100/IMG_0001.JPG"));
    OnCard(wxS("DCIM/101/IMG_0001.JPG"), wxS("photo_iptc_xmp.jpg"));
    OnCard(wxS("DCIM/100/.IMG_0009.JPG"));
    OnCard(wxS(".trash/IMG_0002.JPG"));
    OnCard(wxS("DCIM/100/clip.mp4"), wxS("video.mp4"));
    OnCard(wxS("notes.txt"), wxString());
    m_data.m_mediaTypes = 1;  // photos only

    // Four scanned folders give four S. Each folder's end plus the run's own end give five I, and
    // the two photos give two C.
    Run();
    // One folder for every photo of the card: the second of a name is numbered.
    EXPECT_EQ(FilesIn(Pictures()), wxS("IMG_0001.JPG IMG_00011.JPG"));
    EXPECT_EQ(FilesIn(Videos()), wxS(""));
    const wxString landed = Pictures() + wxS("/IMG_0001.JPG");
    const wxString numbered = Pictures() + wxS("/IMG_00011.JPG");
    // The order in which the folders are walked is not fixed, so either photo may have got the
    // plain name. Whichever copy equals the first must leave the other equal to the second.
    EXPECT_TRUE(SameBytes(SameBytes(landed, first) ? numbered : landed, test::FixturePath(wxS("photo_iptc_xmp.jpg"))));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("2"));
    EXPECT_EQ(m_data.m_photos, 2);
    EXPECT_TRUE(wxFileName::FileExists(first));
    EXPECT_FALSE(m_data.HasShareTargets());
    // The root, DCIM and its two folders are scanned, the hidden one not;
    // each folder's end and the run's end show the items.
    EXPECT_EQ(m_trace.m_text, wxS("S S S C I S C I I I I D"));
    // The counts are running totals of the run, not figures per folder.
    EXPECT_EQ(m_trace.m_counts, (std::vector<wxString>{wxS("1/0/0"), wxS("2/0/0")}));
    EXPECT_EQ(m_trace.m_itemsNode, m_library);

    // The same card again: nothing is recognised as already fetched, so both photos are copied
    // once more under the next free numbers and the library grows from two to four.
    Run();
    EXPECT_EQ(FilesIn(Pictures()), wxS("IMG_0001.JPG IMG_00011.JPG IMG_00012.JPG IMG_00013.JPG"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("4"));
}

TEST_F(GetMediaRuns, RecordingsGoToTheProgramsMusicFolderWhateverFolderIsChosen)
{
    OnCard(wxS("VOICE/rec01.mp3"), wxS("song_id3v23.mp3"));
    OnCard(wxS("DCIM/IMG_0001.JPG"));
    OnCard(wxS("DCIM/MOV_0001.mp4"), wxS("video.mp4"));
    test::TempDir chosen;
    // Photos 1, videos 2 and music 4 together.
    m_data.m_mediaTypes = 7;
    m_data.m_folderMode = GetMediaData::FOLDER_CHOSEN;
    m_data.m_folder = chosen.Path();

    Run();
    // The recording ignores the chosen folder and goes to a subfolder of Music; only the photo and
    // the video follow the choice.
    EXPECT_EQ(FilesIn(Music() + wxS("/ZoltTest")), wxS("rec01.mp3"));
    EXPECT_EQ(FilesIn(chosen.Path()), wxS("IMG_0001.JPG MOV_0001.mp4"));
    // The three answers are joined as text, so "111" means one row in each table.
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MUSIC")) + Cli(wxS("SELECT count(*) FROM VIDEOS")) +
                  Cli(wxS("SELECT count(*) FROM PICTURES")),
              wxS("111"));
    EXPECT_EQ(m_trace.m_counts.back(), wxS("1/1/1"));
}

TEST_F(GetMediaRuns, RemovingDeletesOnlyWhatWasCopiedWhole)
{
    const wxString whole = OnCard(wxS("DCIM/IMG_0001.JPG"));
    const wxString cut = OnCard(wxS("DCIM/IMG_0002.JPG"));
    const wxString song = OnCard(wxS("VOICE/rec.mp3"), wxS("song_id3v23.mp3"));
    // This file claims more bytes than it gives, which makes its copy incomplete.
    m_card->m_shortFile = wxS("IMG_0002.JPG");
    m_data.m_mediaTypes = 5;
    m_data.m_deleteAfterCopy = true;

    Run();
    EXPECT_FALSE(wxFileName::FileExists(whole));
    EXPECT_FALSE(wxFileName::FileExists(song));
    // The short file stays on the card, leaves no partial copy in Pictures, and is neither counted
    // nor entered in the library.
    EXPECT_TRUE(wxFileName::FileExists(cut));
    EXPECT_EQ(FilesIn(Pictures()), wxS("IMG_0001.JPG"));
    EXPECT_EQ(m_data.m_photos, 1);
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM PICTURES")), wxS("1"));
}

TEST_F(GetMediaRuns, ANewAlbumIsMadeOnceAndShownOncePerMediaType)
{
    for (const char* name : {"DCIM/IMG_0001.JPG", "DCIM/IMG_0002.JPG", "DCIM/IMG_0003.JPG"})
        OnCard(name);
    OnCard(wxS("DCIM/MOV_0001.mp4"), wxS("video.mp4"));
    // Photos 1 plus videos 2, so the run should ask for two tree entries, one per type, although
    // it copies four files.
    m_data.m_mediaTypes = 3;
    m_data.SetAlbums(GetMediaData::ALBUM_NEW, wxS("Trip"), wxS("Trip"));

    Run();
    EXPECT_EQ(m_tree.m_items, (std::vector<wxString>{wxS("Trip/1/1"), wxS("Trip/2/1")}));
    // Counts the rows that link photos to the album. Videos have album tables of their own,
    // checked by the next query.
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                      "WHERE m.AlbumName = 'Trip'")),
              wxS("3"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM VideoAlbumMaster m JOIN VideoAlbum a ON a.AlbumID = m.AlbumID "
                      "WHERE m.AlbumName = 'Trip'")),
              wxS("1"));

    // An existing album takes more without a new tree entry.
    m_data.SetAlbums(GetMediaData::ALBUM_EXISTING, wxS("Trip"), wxString());
    // The same three photos are copied again, so the album grows from 3 to 6 while the tree list
    // stays at two entries.
    Run();
    EXPECT_EQ(m_tree.m_items.size(), 2u);
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM AlbumMaster m JOIN Album a ON a.AlbumID = m.AlbumID "
                      "WHERE m.AlbumName = 'Trip'")),
              wxS("6"));
}

TEST_F(GetMediaRuns, CopiedFilesCarryingAShareTagAreRecordedWithTheirCode)
{
    // Code 5 is counted as Flickr and code 2 as Twitter; the third photo has no tag and adds no
    // target.
    TaggedOnCard(wxS("DCIM/IMG_0001.JPG"), 5);
    TaggedOnCard(wxS("DCIM/IMG_0002.JPG"), 2);
    OnCard(wxS("DCIM/IMG_0003.JPG"));
    m_data.m_mediaTypes = 1;

    Run();
    EXPECT_EQ(m_data.CountShareTargets(SHARE_FLICKR), 1);
    EXPECT_EQ(m_data.CountShareTargets(SHARE_TWITTER), 1);
    ASSERT_NE(m_data.FindShareTarget(SHARE_FLICKR), nullptr);
    // The recorded path is that of the copy in Pictures, not of the file on the card.
    EXPECT_EQ(wxFileName(m_data.FindShareTarget(SHARE_FLICKR)->path).GetPath(), Pictures());
}

TEST_F(GetMediaRuns, TheCameraWayOnlyAddsWhatTheDriverLeftInThePicturesFolder)
{
    const wxString known = PutAt(Pictures() + wxS("/old.jpg"), wxS("photo_exif.jpg"));
    // The first photo is in the library before the run, so only the second can count as new.
    ASSERT_NE(m_library->AddPhotoFile(known, false), nullptr);
    const wxString fresh = PutAt(Pictures() + wxS("/new.jpg"), wxS("photo_iptc_xmp.jpg"));
    PutAt(Pictures() + wxS("/sub/deeper.jpg"), wxS("photo_exif.jpg"));
    // Bait on the card: with a program path set, the card is not read, so this tag must not turn
    // up as a share target.
    TaggedOnCard(wxS("DCIM/IMG_0001.JPG"), 1);
    m_data.m_mediaTypes = 3;
    m_data.m_deleteAfterCopy = true;
    m_data.SetProgramPath(wxS("/opt/camera/driver"));

    Run();
    // There is no S because no card folder is scanned, and one C because only one photo is new.
    // The photo in the subfolder is not picked up.
    EXPECT_EQ(m_trace.m_text, wxS("C I I D"));
    EXPECT_EQ(m_trace.m_counts, (std::vector<wxString>{wxS("1/0/0")}));
    // Sorted by path, new.jpg comes before old.jpg.
    EXPECT_EQ(Cli(wxS("SELECT PictureFilePath FROM PICTURES ORDER BY PictureFilePath")), fresh + "\n" + known);
    // Deleting after the copy is switched on, yet the file stays: it already lies where it belongs
    // and was not copied.
    EXPECT_TRUE(wxFileName::FileExists(fresh));
    EXPECT_EQ(FilesIn(Pictures()), wxS("new.jpg old.jpg"));
    EXPECT_FALSE(m_data.HasShareTargets());
}

TEST_F(GetMediaRuns, CancelStopsTheWalkWithinOneEntryAndTheEndStillComes)
{
    // Far more files than the run may touch, so a walk that went on after the cancel would show in
    // the counts.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(test::WriteTextFile(m_cardFolder.File(wxString::Format("IMG_%04d.JPG", i)), wxS("x")));
    m_data.m_mediaTypes = 1;
    GetMediaFromDeviceThread* run = MakeRun();
    // Set before Start(), because the card uses this pointer on the worker as soon as the held
    // call is reached.
    m_card->m_run = run;
    m_card->m_holdAt = 3;
    m_trace.Clear();
    ASSERT_TRUE(run->Start());
    // Waiting until the worker is held inside the third size call fixes the moment of the cancel,
    // so the exact numbers below do not depend on timing.
    ASSERT_TRUE(test::PumpUntil([this] { return m_card->m_held.load(); }));

    EXPECT_TRUE(run->Cancel());
    // Checked straight after Cancel() with no pumping between: the file in hand was finished and
    // no fourth was begun.
    EXPECT_EQ(m_card->m_sizeCalls, 3);
    // The names are joined by spaces, so two spaces mean three files.
    EXPECT_EQ(FilesIn(Pictures()).Freq(' ') + 1, 3);
    // The end event still has to be delivered to this thread, so it is pumped for even though the
    // walk has stopped.
    ASSERT_TRUE(test::PumpUntil([this] { return m_trace.m_done; }));
    EXPECT_TRUE(m_trace.m_text.EndsWith(wxS("I D")));
}

} // namespace
