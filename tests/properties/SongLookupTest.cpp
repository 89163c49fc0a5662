// A song looked up in the "Song properties" window against the recognition
// service's stand-in: the recognised tags and album candidates, copying them
// into the fields and the file (read back with ffprobe), covers, the album
// remembered from song to song, failures and closing during a lookup.

#include "core/AppEvents.h"
#include "core/ThreadRegistry.h"
#include "properties/MusicProperties.h"
#include "properties/SingleFingerprintManager.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/properties/PropertiesFixture.h"
#include "tests/properties/lookup/FakeRecognitionService.h"
#include "tests/properties/lookup/ProtectedSong.h"
#include "ui/XMLChoice.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

using Label = SingleFingerprintManager::ResultLabel;
using test::FakeRecognitionService;

// Gives an empty string when the request has no "path" member, so a comparison fails with a
// readable difference instead of following a null pointer. The request must be a JSON object.
wxString CoverPath(const JsonValue& request)
{
    const JsonValue* path = FindJsonMember(request.GetObject(), wxS("path"));
    return path ? path->GetString() : wxString();
}
using Field = SingleFingerprintManager::Field;

// The track id has to equal the "track" value in the matches that Candidate() writes, since that
// is what ties an album's track number to this song.
const char kTrack[] = R"({"kind": 84, "track": {"id": "0a0b", "title": "Sunrise", "performers": ["Dawn Trio"],
    "composers": ["Cy Tanner"], "genre": "Jazz"}})";

// The title goes in twice, as the album title and as the start of its artist, and the id also
// names the image. Candidate("c1", "Early Hours", "2001-04-01", 3) gives the artist "Early Hours
// Band", the image pics/cov75/c1.jpg and track number 3. The texts are inserted without JSON
// escaping, so they must not contain quotes or backslashes.
wxString Candidate(const char* id, const char* title, const char* date, int number)
{
    return wxString::Format(wxS(R"({"kind": 75, "album": {"id": "%s", "title": "%s", "artist": "%s Band",
        "date": "%s", "image": "pics/cov75/%s.jpg"}, "matches": [{"track": "0a0b", "number": %d}]})"),
                            id, title, title, date, id, number);
}

// The candidates are pasted in unquoted as the "I" value, so they must already be complete JSON.
// An empty string would leave the plan malformed; a song without albums needs an object with an
// empty "records" list.
wxString Plan(const wxString& candidates)
{
    return wxS(R"({"F": {"records": [)") + wxString(kTrack) + wxS(R"(]}, "I": )") + candidates + wxS("}");
}

// The order matters: c1 comes first and is the one the tests expect to be chosen at the start. One
// date is complete and the other a bare year, so both forms pass through the lookup.
const wxString kTwoCandidates = wxS(R"({"records": [)") + Candidate("c1", "Early Hours", "2001-04-01", 3) +
                                wxS(",") + Candidate("c2", "Best Of", "2010", 9) + wxS("]}");

class SongLookupGui : public test::PropertiesWindowFixture<MusicProperties>
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown() still runs.
        ASSERT_TRUE(m_service.IsRunning());
        // A test that needs another address must write it to m_config after this call and before
        // it opens the window, as the failed cover fetch does.
        m_service.ConfigureRegistered(*m_config.operator->());
        WritePicture(wxS("blank_amg_album.png"), 100, 100, *wxRED);
        // The codes arrive through event handling, so tests pump events until the vector is filled
        // before they compare it.
        m_parent->Bind(wxEVT_ITEM_TAGS_CHANGED, [this](wxCommandEvent& event) { m_closeCodes.push_back(event.GetInt()); });
    }

    void TearDown() override
    {
        // Many tests end with their window still open, while others have already seen it close,
        // hence the check.
        if (m_window)
            m_window->Destroy();
        // wxWidgets puts off deleting a destroyed top-level window until the event loop runs, so
        // events are pumped here before the base fixture takes down what the window may still use.
        WindowGone(60000);
        PropertiesFixture::TearDown();
    }

    // A song long enough to be recognised, as an MP3 in the library.
    wxString AddLongSong(const wxString& name, const wxString& title, const wxString& genre = wxString())
    {
        const wxString path = m_media.File(name);
        const wxString wave = path + wxS(".wav");
        // 21 seconds is just over the 20 that the lookup asks for. With -R sox makes the same
        // noise on each run, and the 3 Hz modulation gives it a varying loudness. The checks are
        // EXPECT because GoogleTest's fatal assertions can't be used in a function that returns a
        // value.
        EXPECT_EQ(0, test::RunShell(wxS("sox -R -n -r 44100 -c 2 -b 16 ") + test::ShellQuote(wave) +
                                    wxS(" synth 21 pinknoise synth 21 sine amod 3 gain -3")));
        wxString tags = wxS(" --tt ") + test::ShellQuote(title);
        // Without a genre the tag is left out altogether, which gives the conservative copy an
        // empty field to fill.
        if (!genre.empty())
            tags += wxS(" --tg ") + test::ShellQuote(genre);
        EXPECT_EQ(0, test::RunShell(wxS("lame --quiet") + tags + wxS(" ") + test::ShellQuote(wave) + wxS(" ") +
                                    test::ShellQuote(path)));
        wxRemoveFile(wave);
        EXPECT_TRUE(Library()->AddSongFile(path)) << path;
        return path;
    }

    // Opening the window also starts the lookup, so the service's plan and any recorder for
    // messages must be in place before this call. The window is shown without blocking, and the
    // test then pumps events itself. The returned panel belongs to the window and is valid as long
    // as that is open.
    SingleFingerprintManager* OpenClean(ContentList* list)
    {
        auto* window = new MusicProperties(list, m_parent, true, true);
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window->GetSinglePanel();
    }

    // Waits for the lookup thread's report to have been handled.
    bool LookupDone()
    {
        // A window that has gone counts as done, which also keeps the condition from following a
        // null m_window. The condition holds at once if no lookup was started.
        return test::PumpUntil(
            [this] { return !m_window || !m_window->GetSinglePanel()->IsLookupRunning(); }, 60000);
    }

    // Needs an open window, as m_window is not checked. It follows m_window, so after a second
    // OpenClean() it gives the new window's panel.
    SingleFingerprintManager* Panel() const { return m_window->GetSinglePanel(); }
    // Reads the editable field, which stays as it was until a value is copied; the recognised
    // values are read with GetResultText().
    wxString Value(Field field) const { return Panel()->GetField(field)->GetValue(); }

    // Members are destroyed in reverse order of declaration, so the service outlives the registry.
    test::FakeRecognitionService m_service;
    ThreadRegistry m_registry;
    std::vector<int> m_closeCodes;
};

TEST_F(SongLookupGui, TheRecognisedTagsAndTwoAlbumCandidates)
{
    m_service.SetPlan(Plan(kTwoCandidates));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    // Checked before LookupDone() pumps events, while the lookup's report is still to be handled.
    EXPECT_FALSE(m_window->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(panel->GetRetrievingPanel()->IsShown());
    ASSERT_TRUE(LookupDone());

    EXPECT_TRUE(m_window->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(panel->GetResultsPanel()->IsShown());
    EXPECT_FALSE(panel->GetRetrievingPanel()->IsShown());
    EXPECT_EQ(wxS("Sunrise"), panel->GetResultText(Label::RESULT_TITLE));
    EXPECT_EQ(wxS("Dawn Trio"), panel->GetResultText(Label::RESULT_ARTIST));
    EXPECT_EQ(wxS("Jazz"), panel->GetResultText(Label::RESULT_GENRE));
    EXPECT_EQ(wxS("Cy Tanner"), panel->GetResultText(Label::RESULT_COMPOSER));
    ASSERT_EQ(2u, panel->GetAlbumChoice()->GetCount());
    EXPECT_EQ(wxS("Early Hours"), panel->GetAlbumChoice()->GetString(0));
    EXPECT_EQ(wxS("Best Of"), panel->GetAlbumChoice()->GetString(1));
    EXPECT_EQ(0, panel->GetAlbumChoice()->GetSelection());
    EXPECT_EQ(wxS("1 of 2"), panel->GetResultText(Label::RESULT_POSITION));
    // The year is cut from the candidate's full date, 2001-04-01.
    EXPECT_EQ(wxS("2001"), panel->GetResultText(Label::RESULT_YEAR));
    EXPECT_EQ(wxS("3"), panel->GetResultText(Label::RESULT_TRACK));
    EXPECT_EQ(wxS("Early Hours Band"), panel->GetResultText(Label::RESULT_ALBUM_ARTIST));
    EXPECT_TRUE(panel->HasResultCover());
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    // Two albums are offered, but a single cover has been requested: that of the chosen one. The
    // assertion is fatal because covers[0] is read next.
    ASSERT_EQ(1u, covers.size());
    // The candidate named pics/cov75/c1.jpg; the request asks for the cov250 picture instead and
    // puts /02/ in front.
    EXPECT_EQ(wxS("/02/pics/cov250/c1.jpg"), CoverPath(*covers[0]));

    Press(SingleFingerprintManager::ID_NEXT_ALBUM);
    EXPECT_EQ(wxS("2 of 2"), panel->GetResultText(Label::RESULT_POSITION));
    EXPECT_EQ(wxS("9"), panel->GetResultText(Label::RESULT_TRACK));
    EXPECT_EQ(1, panel->GetAlbumChoice()->GetSelection());
    // Already at the last album, so this press must stay there rather than wrap round to the
    // first.
    Press(SingleFingerprintManager::ID_NEXT_ALBUM);
    EXPECT_EQ(wxS("2 of 2"), panel->GetResultText(Label::RESULT_POSITION));
    // Two presses from the second album: the first reaches album one and the next must stay there.
    // Wrapping would end on "2 of 2".
    Press(SingleFingerprintManager::ID_PREVIOUS_ALBUM);
    Press(SingleFingerprintManager::ID_PREVIOUS_ALBUM);
    EXPECT_EQ(wxS("1 of 2"), panel->GetResultText(Label::RESULT_POSITION));
    EXPECT_EQ(0, panel->GetChosenAlbum());
    test::SaveScreenshot(m_window, wxS("song_lookup_two_candidates.png"));
}

TEST_F(SongLookupGui, AResultWithoutCandidatesShowsNoAlbum)
{
    m_service.SetPlan(Plan(wxS(R"({"records": []})")));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    EXPECT_TRUE(panel->GetResultsPanel()->IsShown());
    EXPECT_EQ(wxS("Sunrise"), panel->GetResultText(Label::RESULT_TITLE));
    EXPECT_EQ(0u, panel->GetAlbumChoice()->GetCount());
    for (Label label : {Label::RESULT_YEAR, Label::RESULT_TRACK, Label::RESULT_ALBUM_ARTIST, Label::RESULT_POSITION})
        EXPECT_TRUE(panel->GetResultText(label).empty()) << label;
    EXPECT_FALSE(panel->HasResultCover());
    // With no candidate there is no image name to ask for, so no cover request may be made.
    EXPECT_TRUE(m_service.RequestsOfType(wxS("HTTP")).empty());
}

TEST_F(SongLookupGui, AFailedLookupShowsNoResults)
{
    // The recognition itself answers with an error record, and the plan holds no "I" part because
    // no album answer is needed.
    m_service.SetPlan(wxS(R"({"F": {"records": [{"kind": 69, "error": "unknown"}]}})"));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    EXPECT_TRUE(panel->GetNoResultsPanel()->IsShown());
    EXPECT_FALSE(panel->GetResultsPanel()->IsShown());
    EXPECT_FALSE(panel->GetRetrievingPanel()->IsShown());
}

TEST_F(SongLookupGui, ASongTooShortToIdentifySaysSoWithoutAskingTheService)
{
    // The plan would give a full result, so the empty outcome below must come from the song's 12
    // seconds and not from the service's answer.
    m_service.SetPlan(Plan(kTwoCandidates));
    const wxString path = m_media.File(wxS("short.mp3"));
    ASSERT_EQ(0, test::RunShell(wxS("sox -n -r 44100 -c 2 -b 16 -t wav - synth 12 pinknoise | lame --quiet - ") +
                                test::ShellQuote(path)));
    ASSERT_TRUE(Library()->AddSongFile(path));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    EXPECT_TRUE(panel->GetNoResultsPanel()->IsShown());
    // Wrapped to the panel's width.
    wxString told = panel->GetNoResultsText();
    told.Replace(wxS("\n"), wxS(" "));
    EXPECT_EQ(told, wxS("This song is too short to be identified: the look-up needs at least 20 seconds of music."));
    EXPECT_TRUE(m_service.RequestsOfType(wxS("F")).empty());
}

TEST_F(SongLookupGui, ConservativeApplyAllKeepsATitleAndFillsTheGenre)
{
    m_service.SetPlan(Plan(kTwoCandidates));
    const wxString path = AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    // True asks for the conservative copy, which keeps fields that already have a value: "Old
    // Title" stays, while the empty artist, album and genre are filled.
    panel->ApplyAll(true);
    EXPECT_EQ(wxS("Old Title"), Value(Field::FIELD_TITLE));
    EXPECT_EQ(wxS("Dawn Trio"), Value(Field::FIELD_ARTIST));
    EXPECT_EQ(wxS("Early Hours"), Value(Field::FIELD_ALBUM));
    EXPECT_TRUE(panel->IsModified());
    Press(wxID_OK);
    // The file is probed after the window has gone, when its tags must have been saved.
    ASSERT_TRUE(WindowGone(60000));
    EXPECT_EQ(wxS("Old Title"), Probe(path, wxS("title")));
    EXPECT_EQ(wxS("Jazz"), Probe(path, wxS("genre")));
    EXPECT_TRUE(Probe(path, wxS("comment")).EndsWith(wxS("%%CleanedByAMG%%"))) << Probe(path, wxS("comment"));
    test::PumpUntil([this] { return !m_closeCodes.empty(); }, 10000);
    EXPECT_EQ(std::vector<int>{1}, m_closeCodes);
}

TEST_F(SongLookupGui, TheApplyAllButtonCopiesEveryValue)
{
    m_service.SetPlan(Plan(kTwoCandidates));
    // The genre starts as Rock so that the Jazz read back below proves an existing value was
    // replaced, unlike in the conservative copy.
    const wxString path = AddLongSong(wxS("a.mp3"), wxS("Old Title"), wxS("Rock"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    Press(SingleFingerprintManager::ID_APPLY_ALL);
    EXPECT_EQ(wxS("Sunrise"), Value(Field::FIELD_TITLE));
    EXPECT_EQ(wxS("Early Hours Band"), Value(Field::FIELD_ALBUM_ARTIST));
    EXPECT_EQ(wxS("Cy Tanner"), Value(Field::FIELD_COMPOSER));
    EXPECT_EQ(wxS("2001"), Value(Field::FIELD_YEAR));
    EXPECT_EQ(wxS("3"), Value(Field::FIELD_TRACK));
    EXPECT_TRUE(panel->IsCoverChanged());
    Press(wxID_OK);
    ASSERT_TRUE(WindowGone(60000));
    EXPECT_EQ(wxS("Sunrise"), Probe(path, wxS("title")));
    EXPECT_EQ(wxS("Jazz"), Probe(path, wxS("genre")));
    EXPECT_EQ(wxS("Early Hours"), Probe(path, wxS("album")));

    // Opened again, the comment field shows the comment without the marker.
    OpenClean(Items(3));
    // Value() reads from the newly opened window; the panel pointer above belonged to the one that
    // has closed.
    EXPECT_FALSE(Value(Field::FIELD_COMMENT).Contains(wxS("%%CleanedByAMG%%")));
}

TEST_F(SongLookupGui, CoversFollowTheAlbumField)
{
    m_service.SetPlan(Plan(kTwoCandidates));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    // The precondition for the refusal that follows: with an empty album field the cover is not
    // copied and one message is shown.
    ASSERT_TRUE(Value(Field::FIELD_ALBUM).empty());
    test::RecordingUserInterface ui;
    Press(SingleFingerprintManager::ID_COPY_COVER);
    EXPECT_FALSE(panel->IsCoverChanged());
    EXPECT_EQ(1u, ui.messages.size());
    // "Album" copies the title first, so its cover follows.
    Press(SingleFingerprintManager::ID_COPY_ALBUM);
    EXPECT_EQ(wxS("Early Hours"), Value(Field::FIELD_ALBUM));
    EXPECT_TRUE(panel->IsCoverChanged());
    EXPECT_TRUE(panel->HasCurrentCover());
    // Still the one message from the refused copy, so copying the album raised no other.
    EXPECT_EQ(1u, ui.messages.size());
}

TEST_F(SongLookupGui, AFailedCoverFetchShowsTheBlankAlbumAndCopiesNothing)
{
    // Replaces the address set in SetUp() with a port where no server is expected, so the cover
    // fetch fails while recognition and album answers still work.
    m_config->Write(wxS("/ServiceURLs/CoverImages"), wxS("http://127.0.0.1:1"));
    m_service.SetPlan(Plan(kTwoCandidates));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    EXPECT_FALSE(panel->HasResultCover());
    Press(SingleFingerprintManager::ID_COPY_ALBUM);
    EXPECT_EQ(wxS("Early Hours"), Value(Field::FIELD_ALBUM));
    EXPECT_FALSE(panel->IsCoverChanged());
}

TEST_F(SongLookupGui, TheAlbumCopiedFromIsChosenAgainForTheNextSong)
{
    // The second song is offered c2 again, the third only other albums.
    m_service.SetPlan(wxS(R"({"F": {"records": [)") + wxString(kTrack) + wxS(R"(]}, "I": [)") + kTwoCandidates +
                      wxS(R"(, {"records": [)") + Candidate("c3", "Live", "1999", 1) + wxS(",") +
                      Candidate("c2", "Best Of", "2010", 4) + wxS(R"(]}, {"records": [)") +
                      Candidate("c4", "Rare", "1990", 2) + wxS(",") + Candidate("c5", "Lost", "1991", 5) +
                      wxS("]}]}"));
    AddLongSong(wxS("a.mp3"), wxS("A"));
    AddLongSong(wxS("b.mp3"), wxS("B"));
    AddLongSong(wxS("c.mp3"), wxS("C"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(LookupDone());
    // Moves to c2, and copying its track number is what makes that album the one to remember;
    // browsing to it is not what the test relies on.
    Press(SingleFingerprintManager::ID_NEXT_ALBUM);
    Press(SingleFingerprintManager::ID_COPY_TRACK);

    Press(MusicProperties::ID_NEXT_SONG);
    ASSERT_TRUE(LookupDone());
    // c2 is now second in the list, so choosing it shows that the remembered album won over the
    // default first entry. Its track number is the new answer's 4, not the earlier 9.
    EXPECT_EQ(1, panel->GetChosenAlbum());
    EXPECT_EQ(wxS("Best Of"), panel->GetAlbumChoice()->GetStringSelection());
    EXPECT_EQ(wxS("4"), panel->GetResultText(Label::RESULT_TRACK));

    Press(MusicProperties::ID_NEXT_SONG);
    ASSERT_TRUE(LookupDone());
    // Neither c4 nor c5 was copied from, so the choice falls back to the first. Had the position
    // been remembered instead of the album, "Lost" at index 1 would be chosen.
    EXPECT_EQ(0, panel->GetChosenAlbum());
    EXPECT_EQ(wxS("Rare"), panel->GetAlbumChoice()->GetStringSelection());
}

TEST_F(SongLookupGui, AProtectedSongShowsNoResultsWithoutAThread)
{
    const wxString plain = m_media.File(wxS("plain.m4a"));
    const wxString locked = m_media.File(wxS("locked.m4a"));
    // 21 seconds is long enough for a lookup, so the refusal can't be put down to the song's
    // length.
    ASSERT_EQ(0, test::RunShell(wxS("ffmpeg -v quiet -f lavfi -i sine=d=21 -c:a aac ") + test::ShellQuote(plain)));
    ASSERT_TRUE(test::MakeProtectedCopy(plain, locked));
    ASSERT_TRUE(Library()->AddSongFile(locked));
    test::RecordingUserInterface ui;
    SingleFingerprintManager* panel = OpenClean(Items(3));
    // Checked straight after opening, without pumping events, so a lookup that was started and
    // quickly finished would not slip through.
    EXPECT_FALSE(panel->IsLookupRunning());
    EXPECT_TRUE(panel->GetNoResultsPanel()->IsShown());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(wxS("The selected file cannot be modified. Reason: protected file"), ui.messages.back().text);
    EXPECT_TRUE(m_service.RequestsOfType(wxS("F")).empty());
}

TEST_F(SongLookupGui, ClosingDuringALookupWaitsForItsEnd)
{
    m_service.SetPlan(wxS(R"({"F": {"mode": "silent"}})"));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    // Waits until the request has reached the service, so that the close falls in the middle of a
    // running lookup.
    ASSERT_TRUE(m_service.WaitForRequests(1, 60000));
    ASSERT_TRUE(panel->IsLookupRunning());
    // The close box: the lookup is cancelled and the window waits for it.
    EXPECT_FALSE(m_window->Close());
    EXPECT_TRUE(m_window);
    // The result code is already set while the window is still waiting; the tags event that
    // follows carries its own value, 0.
    EXPECT_EQ(2, m_window->GetResultCode());
    // A second close meanwhile changes nothing.
    m_window->Close();
    // No further close is needed here: the window goes by itself once the cancelled lookup has
    // ended.
    ASSERT_TRUE(WindowGone(60000));
    test::PumpUntil([this] { return !m_closeCodes.empty(); }, 10000);
    EXPECT_EQ(std::vector<int>{0}, m_closeCodes);
}

TEST_F(SongLookupGui, AfterACancelTheLaterReportChangesNothing)
{
    m_service.SetPlan(wxS(R"({"F": {"mode": "silent"}})"));
    AddLongSong(wxS("a.mp3"), wxS("Old Title"));
    SingleFingerprintManager* panel = OpenClean(Items(3));
    ASSERT_TRUE(m_service.WaitForRequests(1, 60000));
    panel->CancelLookup();
    ASSERT_TRUE(LookupDone());
    // The cancelled lookup still ends and reports, but the panel stays on its retrieving page
    // instead of turning the report into "no results".
    EXPECT_TRUE(panel->GetRetrievingPanel()->IsShown());
    EXPECT_FALSE(panel->GetNoResultsPanel()->IsShown());
}

} // namespace
