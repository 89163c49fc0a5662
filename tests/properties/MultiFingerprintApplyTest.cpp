// The batch panel's applying of recognised tags to copies of the FLAC and
// MP3 fixture songs in a real library, and its saving, read back from the
// files with metaflac and ffprobe: conservative and bold cleaning, the
// track number rule, the cleaned mark, the album cover, and songs that
// cannot be written. Also AutoClean run by its thread from end to end.

#include "core/AppEvents.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "core/ZoltNode.h"
#include "tests/properties/CountingSongLookup.h"
#include "tests/properties/PropertiesFixture.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <mutex>

namespace {

using test::CountingPanel;

// The progress reports of a run, from whichever thread makes them.
class RecordingProgress : public ProgressCallback
{
public:
    void Start(int total, const wxChar* message) override
    {
        ProgressCallback::Start(total, message);
        Note(wxString(message));
    }
    void SetItemName(const wxChar* name) override { Note(wxString(name)); }

    std::vector<wxString> Reports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }

private:
    void Note(const wxString& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(text);
    }

    std::mutex m_mutex;
    std::vector<wxString> m_reports;
};

// Notes on which thread each message box was shown.
class ThreadNotingUserInterface : public test::RecordingUserInterface
{
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        onGuiThread.push_back(wxIsMainThread());
        return RecordingUserInterface::ShowMessage(text, caption, style, parent);
    }
    std::vector<bool> onGuiThread;
};

class MultiFingerprintApplyGui : public test::PropertiesFixture
{
protected:
    void TearDown() override
    {
        m_panel.reset();
        PropertiesFixture::TearDown();
    }

    // A copy of song_plain.flac with the given tags (metaflac --set-tag
    // options), in the library.
    wxString AddFlac(const wxString& name, const wxString& tags)
    {
        const wxString path = AddSong(name, wxS("song_plain.flac"));
        if (!tags.empty()) {
            EXPECT_EQ(0, test::RunShell(wxS("metaflac ") + tags + wxS(" ") + test::ShellQuote(path)));
            EXPECT_TRUE(Song(path)->LoadDetails());
        }
        return path;
    }

    static wxString Tag(const wxString& path, const wxString& name)
    {
        return test::CaptureShell(wxS("metaflac --show-tag=") + name + wxS(" ") + test::ShellQuote(path))
            .AfterFirst(wxS('='))
            .Trim();
    }

    // The panel over every song of the library, looked up: a song is found
    // on the album "Found " + its file name's first letter (a.flac and
    // a2.flac share one), and left unrecognised when its name starts with x.
    CountingPanel& LookedUp(ProgressCallback* progress = nullptr, bool autoMode = false)
    {
        m_panel = std::make_unique<CountingPanel>(m_parent, progress);
        m_panel->SetAutoMode(autoMode);
        m_panel->SetItems(Items(3, true), false);
        m_panel->counting->albumOf = AlbumOf;
        m_panel->counting->cover = m_cover;
        return *m_panel;
    }

    static wxString AlbumOf(const wxString& path)
    {
        const wxString name = wxFileName(path).GetName();
        return name.StartsWith(wxS("x")) ? wxString() : wxS("Found ") + name.Left(1).Upper();
    }

    // Looks the edited songs up as one batch, as the manual thread would.
    void LookUp(CountingPanel& panel)
    {
        std::vector<wxString> paths;
        for (int i = 0; i < panel.GetEditedItems()->GetCount(); ++i)
            paths.push_back(panel.GetEditedItems()->GetItem(i)->GetPath());
        ASSERT_TRUE(panel.counting->LookupSongs(paths, 0, 0, nullptr, false, true));
    }

    // Applies every group the way AutoClean does and saves.
    void CleanAndSave(CountingPanel& panel, bool conservative)
    {
        const int groups = static_cast<int>(panel.GetLookup()->GetAlbumGroups().size());
        for (int row = 0; row < groups; ++row)
            panel.CleanAlbumTracks(row, conservative, 0);
        EXPECT_TRUE(panel.SaveTags(true));
    }

    wxImage m_cover{wxImage(300, 300)};
    std::unique_ptr<CountingPanel> m_panel;
};

TEST_F(MultiFingerprintApplyGui, ConservativeCleaningOnlyFillsEmptyTags)
{
    const wxString kept = AddFlac(wxS("a.flac"), wxS("--set-tag=ARTIST='Keep Me' --set-tag=TRACKNUMBER=0"));
    const wxString full = AddSong(wxS("b.flac"), wxS("song_tagged.flac"));
    CountingPanel& panel = LookedUp();
    LookUp(panel);
    CleanAndSave(panel, true);

    EXPECT_EQ(wxS("Keep Me"), Tag(kept, wxS("ARTIST")));
    EXPECT_EQ(wxS("Found A"), Tag(kept, wxS("ALBUM")));
    EXPECT_EQ(wxS("Found a"), Tag(kept, wxS("TITLE")));
    EXPECT_EQ(wxS("Found Composer"), Tag(kept, wxS("COMPOSER")));
    EXPECT_EQ(wxS("Ambient"), Tag(kept, wxS("GENRE")));
    EXPECT_EQ(wxS("2001"), Tag(kept, wxS("DATE")));
    // The track number was 0, so below 1.
    EXPECT_EQ(wxS("7"), Tag(kept, wxS("TRACKNUMBER")));

    // A song with every tag keeps them all, its track number too.
    EXPECT_EQ(wxS("Sine Song"), Tag(full, wxS("TITLE")));
    EXPECT_EQ(wxS("Fixture Album"), Tag(full, wxS("ALBUM")));
    EXPECT_EQ(wxS("Jazz"), Tag(full, wxS("GENRE")));
    EXPECT_EQ(wxS("3"), Tag(full, wxS("TRACKNUMBER")));
    for (const wxString& path : {kept, full})
        EXPECT_TRUE(Tag(path, wxS("COMMENT")).Contains(wxS("%%CleanedByAMG%%"))) << path;
    // Without a fetched row cover no album cover is stored.
    wxString cover;
    EXPECT_FALSE(ZoltNode::GetAlbumCoverPath(wxS("Found A"), cover));
}

TEST_F(MultiFingerprintApplyGui, BoldCleaningOverwritesEveryTagAndSetsTheCover)
{
    const wxString full = AddSong(wxS("b.flac"), wxS("song_tagged.flac"));
    const wxString mp3 = AddSong(wxS("c.mp3"), wxS("song_id3v23.mp3"));
    CountingPanel& panel = LookedUp(nullptr, true);
    LookUp(panel);
    CleanAndSave(panel, false);

    EXPECT_EQ(wxS("Found b"), Tag(full, wxS("TITLE")));
    EXPECT_EQ(wxS("Found Artist"), Tag(full, wxS("ARTIST")));
    EXPECT_EQ(wxS("Found B"), Tag(full, wxS("ALBUM")));
    EXPECT_EQ(wxS("Ambient"), Tag(full, wxS("GENRE")));
    EXPECT_EQ(wxS("2001"), Tag(full, wxS("DATE")));
    EXPECT_EQ(wxS("7"), Tag(full, wxS("TRACKNUMBER")));
    EXPECT_EQ(wxS("Found c"), Probe(mp3, wxS("title")));
    EXPECT_EQ(wxS("Found C"), Probe(mp3, wxS("album")));
    EXPECT_EQ(wxS("Found Band"), Probe(mp3, wxS("album_artist")));
    EXPECT_TRUE(Probe(mp3, wxS("comment")).Contains(wxS("%%CleanedByAMG%%")));
    // The song had a picture; bold cleaning sets the album's cover anyway,
    // in the library and in the file.
    wxString cover;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Found B"), cover));
    // A cover larger than the library shows is kept at 250 pixels, still square.
    EXPECT_EQ(wxSize(250, 250), wxImage(cover).GetSize());
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Found C"), cover));
    const wxString picture = m_media.File(wxS("picture.jpg"));
    ASSERT_EQ(0, test::RunShell(wxS("ffmpeg -v error -nostdin -i ") + test::ShellQuote(mp3) +
                                wxS(" -map 0:v -c copy -f mjpeg ") + test::ShellQuote(picture)));
    EXPECT_EQ(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(cover)),
              test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(picture)));
}

TEST_F(MultiFingerprintApplyGui, AServiceValueLeftOutIsNotWritten)
{
    const wxString mp3 = AddSong(wxS("b.mp3"), wxS("song_id3v23.mp3"));
    ASSERT_EQ(wxS("Various Fixtures"), Probe(mp3, wxS("album_artist")));
    CountingPanel& panel = LookedUp();
    panel.counting->albumArtist.clear();
    LookUp(panel);
    CleanAndSave(panel, false);
    EXPECT_EQ(wxS("Various Fixtures"), Probe(mp3, wxS("album_artist")));
    EXPECT_EQ(wxS("Found Artist"), Probe(mp3, wxS("artist")));
}

TEST_F(MultiFingerprintApplyGui, ASongThatCannotBeWrittenLosesItsCleanedMark)
{
    const wxString gone = AddFlac(wxS("a.flac"), wxString());
    const wxString playing = AddFlac(wxS("b.flac"), wxString());
    const wxString fine = AddFlac(wxS("c.flac"), wxString());
    Song(playing)->SetPlaying(true);
    CountingPanel& panel = LookedUp();
    LookUp(panel);
    ASSERT_TRUE(wxRemoveFile(gone));
    ASSERT_TRUE(wxRemoveFile(playing));
    CleanAndSave(panel, true);

    EXPECT_FALSE(Song(gone)->AreTagsCleaned());
    EXPECT_FALSE(Song(playing)->AreTagsCleaned());
    EXPECT_TRUE(Song(fine)->AreTagsCleaned());
    EXPECT_TRUE(Tag(fine, wxS("COMMENT")).Contains(wxS("%%CleanedByAMG%%")));
    // The playing song's failure is told at once, the others after the batch, each with its cause.
    ASSERT_EQ(2u, m_ui.messages.size());
    EXPECT_EQ(wxS("Failed to save new tags for song: 'Found b'. Reason: the song is currently in use."),
              m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_EQ(wxString::Format(wxS("Failed to save new tags for song: 'Found a'. Reason: the file %s no longer exists."),
                               gone),
              m_ui.messages[1].text);
}

class AutoCleanGui : public MultiFingerprintApplyGui
{
protected:
    void SetUp() override
    {
        MultiFingerprintApplyGui::SetUp();
        m_parent->Bind(wxEVT_AUTO_TAG_LOOKUP_DONE, [this](wxCommandEvent&) {
            m_done = true;
            m_panel->OnLookupFinished();
        });
    }

    void Run()
    {
        m_panel->StartLookup();
        ASSERT_TRUE(test::PumpUntil([this] { return m_done; }, 60000));
    }

    static wxString Checksum(const wxString& path) { return test::CaptureShell(wxS("md5sum ") + test::ShellQuote(path)); }

    ThreadRegistry m_threads;
    RecordingProgress m_progress;
    ThreadNotingUserInterface m_noting;
    bool m_done = false;
};

TEST_F(AutoCleanGui, AppliesEveryAlbumOnItsThreadThenSaves)
{
    const wxString a = AddFlac(wxS("a.flac"), wxString());
    const wxString a2 = AddFlac(wxS("a2.flac"), wxString());
    const wxString b = AddSong(wxS("b.mp3"), wxS("song_cbr128.mp3"));
    const wxString playing = AddFlac(wxS("c.flac"), wxString());
    Song(playing)->SetPlaying(true);
    LookedUp(&m_progress, true);
    ASSERT_TRUE(wxRemoveFile(playing));
    Run();

    const std::vector<wxString> reports = m_progress.Reports();
    const std::vector<wxString> wanted = {wxS("Copying new tags"), wxS("Album 1 of 3"), wxS("Album 2 of 3"),
                                          wxS("Album 3 of 3"), wxS("Saving music files")};
    EXPECT_TRUE(std::search(reports.begin(), reports.end(), wanted.begin(), wanted.end()) != reports.end())
        << testing::PrintToString(reports);
    EXPECT_EQ(wxS("Found A"), Tag(a, wxS("ALBUM")));
    EXPECT_EQ(wxS("Found A"), Tag(a2, wxS("ALBUM")));
    EXPECT_EQ(wxS("Found B"), Probe(b, wxS("album")));
    // The box about the playing song came up on the GUI thread.
    ASSERT_EQ(1u, m_noting.messages.size());
    EXPECT_TRUE(m_noting.messages[0].text.Contains(wxS("the song is currently in use")));
    EXPECT_EQ(std::vector<bool>{true}, m_noting.onGuiThread);
}

TEST_F(AutoCleanGui, ARunWhoseLastLookupFailsSavesNothing)
{
    m_config->Write(wxS("/BatchTagValue"), 1);
    const wxString a = AddFlac(wxS("a.flac"), wxString());
    const wxString b = AddFlac(wxS("b.flac"), wxString());
    const wxString before[] = {Checksum(a), Checksum(b)};
    LookedUp(&m_progress, true).counting->failing = {2};
    Run();
    EXPECT_EQ(2u, m_panel->counting->Calls().size());
    EXPECT_EQ(before[0], Checksum(a));
    EXPECT_EQ(before[1], Checksum(b));
}

TEST_F(AutoCleanGui, EachBatchIsAppliedToItsOwnSongs)
{
    m_config->Write(wxS("/BatchTagValue"), 1);
    const wxString a = AddFlac(wxS("a.flac"), wxString());
    const wxString b = AddFlac(wxS("b.flac"), wxString());
    const wxString x = AddFlac(wxS("x.flac"), wxS("--set-tag=TITLE=Unknown"));
    LookedUp(&m_progress, true);
    Run();
    for (const auto& call : m_panel->counting->Calls()) {
        EXPECT_EQ(0, call.startIndex);
        EXPECT_TRUE(call.clearFirst);
    }
    EXPECT_EQ(wxS("Found A"), Tag(a, wxS("ALBUM")));
    EXPECT_EQ(wxS("Found B"), Tag(b, wxS("ALBUM")));
    EXPECT_EQ(wxS("Unknown"), Tag(x, wxS("TITLE")));
    const std::vector<wxString> reports = m_progress.Reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), wxS("Status: No tags")), reports.end());
}

} // namespace
