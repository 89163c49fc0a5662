// The music area over a real library of songs made by sox and lame with
// their tags: the window's parts, grouping by album, the tools of audio and
// blank discs, deleting from playlists, the library and nodes that refuse,
// playing and stopping, a removed drive, and the search field.

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/GraphicsFolder.h"
#include "core/LibraryDatabase.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/PlayerFixture.h"
#include "ui/DlgDBDeletePrompt.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/BlankDiscCapacity.h"
#include "views/MusicDetailsControl.h"
#include "views/MusicEnvelope.h"
#include "views/MusicPlayer.h"
#include "views/ThumbnailStrip.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

#include <memory>

namespace {

// Drives the whole music area in the player fixture's window, with a library of real MP3 files or
// with small nodes and lists made by the test. A test passes a list to SetContent, acts through
// Command, ClickGroup or simulated keys, and then reads the group strip, the song grid and the
// player. Commands are handled before Command returns, while playback, focus and clicks in the
// strip are waited for by pumping events. The envelope lives until the fixture's destructor, so a
// test that shows a list from its own stack calls SetContent(nullptr) before it ends.
struct Song
{
    const char* title;
    const char* album;
    int track;
    const char* genre = "Rock";
};

// A CD whose table of contents a test can declare read or unread. The envelope picks up a change
// when the content is set again.
class CdNode : public test::KindNode
{
public:
    using KindNode::KindNode;
    bool IsContentLoaded(int) override { return contentsRead; }
    bool contentsRead = true;
};

// Node and burn settings in one object, so the envelope can find the burn mode through the node
// that owns the list. The mode is public so that a test can see what a tool button wrote; it
// starts as data, which decides the button latched first.
class BlankDisc : public test::KindNode, public BlankDiscCapacity
{
public:
    BlankDisc() : KindNode(ZoltNode::KIND_BLANK_CD) {}
    wxString GetCapacityText() const override { return wxS("0 MB"); }
    int GetUsedPercent() const override { return 0; }
    int GetBurnMode() const override { return mode; }
    void SetBurnMode(int burnMode) override { mode = burnMode; }
    int mode = BURN_DATA;
};

// Refuses deletion for the node as a whole, so the envelope has to stop before it touches the
// list.
class RefusingNode : public test::KindNode
{
public:
    RefusingNode() : KindNode(ZoltNode::KIND_DISK) {}
    bool CanDeleteItems() override { return false; }
};

// Everything is set up in the constructor and taken down in the destructor body, which runs while
// the members below are still alive. The envelope can therefore still reach the library and the
// registries as it goes.
class MusicEnvelopeGui : public test::PlayerFixture
{
protected:
    MusicEnvelopeGui()
    {
        // The program-wide instance points at a member of this fixture. It is set before the
        // envelope is built and cleared in the destructor, so that it does not outlive the member.
        SetGraphicsFolderInstance(&m_graphics);
        m_library = new NodeDB;
        m_library->SetName(wxS("My Computer"));
        m_registry.AddNode(m_library);
        m_frame->SetSize(1000, 700);
        m_envelope = new MusicEnvelope(m_owner, 6022, wxDefaultPosition, wxSize(980, 660));
        m_owner->SetSizer(new wxBoxSizer(wxVERTICAL));
        // The envelope fills its parent and Layout gives it a real size. ClickGroup searches the
        // strip's client area, and the number of groups on a page depends on that size too.
        m_owner->GetSizer()->Add(m_envelope, 1, wxEXPAND);
        m_frame->Layout();
        m_envelope->Activate();
    }
    ~MusicEnvelopeGui() override
    {
        // Destroyed first, then pending events are run, and only then is the graphics folder
        // withdrawn, so the window does not lose it while still in use.
        m_envelope->Destroy();
        test::PumpEventsOnce();
        SetGraphicsFolderInstance(nullptr);
        test::AssertRecorder::ReportFailures();
    }

    // MP3s of one second with their ID3 tags, added to the library; the
    // library's song list.
    ContentList* MakeLibrary(const std::vector<Song>& songs)
    {
        // One tone is made once and encoded again for each song. The steps are joined by &&, so
        // the first failure stops the chain and a single exit code covers them all.
        wxString command = wxS("cd ") + test::ShellQuote(m_media.Path()) + wxS(" && sox -n -r 22050 -c 1 tone.wav synth 1 sine 440");
        for (size_t i = 0; i < songs.size(); ++i)
            command += wxString::Format(wxS(" && lame --quiet -b 32 --tt %s --ta Artist --tl %s --tg %s --tn %d tone.wav song%02d.mp3"),
                                        test::ShellQuote(wxString::FromUTF8(songs[i].title)),
                                        test::ShellQuote(wxString::FromUTF8(songs[i].album)),
                                        test::ShellQuote(wxString::FromUTF8(songs[i].genre)), songs[i].track,
                                        static_cast<int>(i));
        EXPECT_EQ(0, test::RunShell(command)) << command;
        for (size_t i = 0; i < songs.size(); ++i) {
            const wxString path = m_media.File(wxString::Format(wxS("song%02d.mp3"), static_cast<int>(i)));
            // Kept in the order of the songs given, so m_paths[0] is the file of the first one.
            m_paths.push_back(path);
            EXPECT_TRUE(m_library->AddSongFile(path)) << path;
        }
        return m_library->LoadMusic(m_envelope);
    }

    // A null list gives no titles, so a comparison fails with readable output instead of crashing.
    std::vector<wxString> Titles(const ContentList* list) const
    {
        std::vector<wxString> titles;
        for (int i = 0; list && i < list->GetCount(); ++i)
            titles.push_back(list->GetItem(i)->GetTitle());
        return titles;
    }

    // The strip's groups are themselves items of a content list, with the group's name as the
    // title.
    std::vector<wxString> GroupTitles() const { return Titles(m_envelope->GetGroupStrip()->GetItems()); }

    // A tool that does not exist counts as not shown, the same as a hidden one.
    bool Shown(int id) const
    {
        wxWindow* tool = m_envelope->FindWindow(id);
        return tool && tool->IsShown();
    }
    // False as well when the window is missing or is not a VDBitmapButton.
    bool Latched(int id) const
    {
        auto* button = dynamic_cast<VDBitmapButton*>(m_envelope->FindWindow(id));
        return button && button->IsSelected();
    }

    // Hands the event straight to the envelope, without the button, so it works whatever state the
    // button is in. The handlers have run when this returns. The integer carries a row or a
    // switch, the text a drive's root.
    void Command(wxEventType type, int id, int value = 0, const wxString& text = wxString())
    {
        wxCommandEvent event(type, id);
        event.SetInt(value);
        event.SetString(text);
        m_envelope->GetEventHandler()->ProcessEvent(event);
    }

    // A click on the strip's cell of that group, as the user makes it.
    bool ClickGroup(int index)
    {
        ThumbnailStrip* strip = m_envelope->GetGroupStrip();
        const wxSize size = strip->GetClientSize();
        // Tries points four pixels apart until the strip's own hit test names the group, so no
        // cell geometry is repeated here. A group scrolled out of view is not found, and the
        // result is false.
        for (int y = 0; y < size.y; y += 4) {
            for (int x = 0; x < size.x; x += 4) {
                if (strip->HitTest(wxPoint(x, y)) != index)
                    continue;
                wxMouseEvent down(wxEVT_LEFT_DOWN);
                down.SetPosition(wxPoint(x, y));
                down.m_leftDown = true;
                down.SetEventObject(strip);
                strip->GetEventHandler()->ProcessEvent(down);
                return true;
            }
        }
        return false;
    }

    // Waits until the envelope, the song and the engine agree; each is set on its own, so one of
    // them alone could be true too early. False means they did not agree in time.
    bool WaitPlaying(ContentItem* song)
    {
        return test::PumpUntil([this, song] {
            return m_envelope->GetPlayingItem() == song && song->IsPlaying() &&
                   m_envelope->GetPlayer()->GetMediaCtrl()->GetState() == wxMEDIASTATE_PLAYING;
        });
    }

    // Answers the library's delete prompt once it runs: picks the choice and
    // presses OK.
    void AnswerPrompt(int pick)
    {
        m_answer.Bind(wxEVT_TIMER, [this, pick](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* prompt = dynamic_cast<DlgDBDeletePrompt*>(window);
                // A prompt that exists but is not yet modal has no loop to end, so the next tick
                // tries again.
                if (!prompt || !prompt->IsModal())
                    continue;
                // Stopping also serves as a sign: a test that finds the timer no longer running
                // knows that the prompt appeared.
                m_answer.Stop();
                // The choice must be the id of one of the prompt's radio buttons, as the cast is
                // not checked.
                static_cast<wxRadioButton*>(prompt->FindWindow(pick))->SetValue(true);
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                prompt->GetEventHandler()->ProcessEvent(click);
                return;
            }
        });
        m_answer.Start(50);
    }

    // Counts in the database and not in a loaded list. Without a result row it gives -1, which
    // matches no real count.
    int SongRows() const
    {
        wxSQLite3ResultSet rows =
            m_library->GetDatabase()->GetConnection()->ExecuteQuery(wxS("SELECT count(*) FROM MUSIC"));
        return rows.NextRow() ? rows.GetInt(0) : -1;
    }

    // The first member, so it is built before the others and destroyed after them.
    test::AssertRecorder m_asserts;
    GraphicsFolder m_graphics;
    test::HomeSandbox m_sandbox;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::TempDir m_media;
    wxTimer m_answer;
    NodeDB* m_library = nullptr;
    // Filled by MakeLibrary.
    std::vector<wxString> m_paths;
    MusicEnvelope* m_envelope = nullptr;
};

TEST_F(MusicEnvelopeGui, TheSongListStripAndPlayerStandInTheEnvelope)
{
    EXPECT_EQ(6022, m_envelope->GetId());
    ASSERT_NE(nullptr, m_envelope->GetDetailsControl());
    EXPECT_EQ(6499, m_envelope->GetDetailsControl()->GetId());
    ASSERT_NE(nullptr, m_envelope->GetPlayer());
    EXPECT_EQ(wxS("MusicPlayer"), m_envelope->GetPlayer()->GetName());
    // The engines' controls carry the id and the name.
    wxWindow* engine = m_envelope->GetPlayer()->GetMediaCtrl()->GetBackendHandle();
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ(MusicEnvelope::ID_MEDIA_CONTROL, engine->GetId());
    EXPECT_EQ(wxS("mediaCtrl"), engine->GetName());
    // Without content the strip is hidden; it appears once the songs are grouped.
    EXPECT_FALSE(m_envelope->GetGroupStrip()->IsShown());

    ContentList* list = MakeLibrary({{"One", "A", 1}, {"Two", "A", 2}, {"Three", "B", 1}});
    m_envelope->SetContent(list);
    test::PumpEventsOnce();
    EXPECT_EQ(3, m_envelope->GetDetailsControl()->GetNumberRows());
    EXPECT_TRUE(Latched(MusicEnvelope::ID_ALL_SONGS));
    // Paints what is still pending at once, so that the picture taken next shows the filled list.
    // The picture is saved for people to look at, and its pixels are not compared.
    m_envelope->GetDetailsControl()->Update();
    const wxImage image = test::CaptureScreen(m_envelope);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(test::ArtefactFolder() + wxS("/music_envelope.png"), wxBITMAP_TYPE_PNG));
}

TEST_F(MusicEnvelopeGui, AlbumModeGroupsByCaseAndTrailingSpaceAndShowsTheChosenGroup)
{
    // "Rock " and "rock" differ in a trailing space and in case and must fall into one group,
    // while a and b have no album and are gathered under "Empty".
    ContentList* list = MakeLibrary(
        {{"a", "", 1}, {"b", "", 2}, {"c", "Rock ", 1}, {"d", "rock", 2}, {"e", "Jazz", 1}});
    m_envelope->SetContent(list);
    Command(wxEVT_BUTTON, MusicEnvelope::ID_ALBUMS);
    EXPECT_EQ(MusicEnvelope::MODE_ALBUMS, m_envelope->GetViewMode());
    EXPECT_TRUE(m_envelope->GetGroupStrip()->IsShown());
    EXPECT_TRUE(Latched(MusicEnvelope::ID_ALBUMS));
    EXPECT_FALSE(Latched(MusicEnvelope::ID_ALL_SONGS));
    EXPECT_EQ((std::vector<wxString>{wxS("Empty"), wxS("Jazz"), wxS("Rock")}), GroupTitles());
    // Nobody has chosen yet, so the first group is selected and the grid lists its songs, a and b.
    EXPECT_EQ(0, m_envelope->GetGroupStrip()->GetSelection());
    EXPECT_EQ((std::vector<wxString>{wxS("a"), wxS("b")}), Titles(m_envelope->GetContentList()));
    // Without covers every album shows the skin's default picture.
    const ContentList* groups = m_envelope->GetGroupStrip()->GetItems();
    for (int i = 0; i < groups->GetCount(); ++i)
        EXPECT_EQ(m_graphics.FindGraphicsFile(wxS("blank_album.png")), groups->GetItem(i)->GetPath());

    ASSERT_TRUE(ClickGroup(2));
    // The strip's choice may reach the envelope after the click has been processed, so the result
    // is waited for.
    EXPECT_TRUE(test::PumpUntil([this] {
        return Titles(m_envelope->GetContentList()) == std::vector<wxString>{wxS("c"), wxS("d")};
    })) << "the group chosen in the strip";
    EXPECT_EQ(2, m_envelope->GetGroupStrip()->GetSelection());
    m_envelope->Update();
    const wxImage image = test::CaptureScreen(m_envelope);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(test::ArtefactFolder() + wxS("/music_albums.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(2, m_envelope->GetDetailsControl()->GetNumberRows());

    // Every song is Rock: one genre, shown with its picture of the skin.
    Command(wxEVT_BUTTON, MusicEnvelope::ID_GENRES);
    EXPECT_EQ(std::vector<wxString>{wxS("Rock")}, GroupTitles());
    const wxFileName genre(m_envelope->GetGroupStrip()->GetItems()->GetItem(0)->GetPath());
    EXPECT_TRUE(genre.FileExists()) << genre.GetFullPath();
    EXPECT_EQ(wxS("Genres"), genre.GetDirs().Last());
    // The single genre holds all five songs, although the album chosen before had narrowed the
    // grid to two.
    EXPECT_EQ(5, m_envelope->GetDetailsControl()->GetNumberRows());

    Command(wxEVT_BUTTON, MusicEnvelope::ID_ALL_SONGS);
    EXPECT_FALSE(m_envelope->GetGroupStrip()->IsShown());
    EXPECT_EQ(5, m_envelope->GetDetailsControl()->GetNumberRows());
}

// The group kept from another mode shows where it stands: the strip keeps
// its first page when the kept group is on it, and scrolls only to a kept
// group beyond it.
TEST_F(MusicEnvelopeGui, TheStripShowsItsFirstGroupsUnlessTheKeptOneLiesBeyond)
{
    // Thirteen genres in all: Ambient, Classical, the blank one shown as "Empty", Folk, and G1 to
    // G9. That puts "Empty" at index 2 and the last genre at index 12.
    std::vector<Song> songs = {{"a", "", 1, "Ambient"}, {"b", "", 2, "Classical"}, {"c", "Zed", 1, ""},
                               {"d", "Zed", 2, "Folk"}};
    for (const char* genre : {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9"})
        songs.push_back({"x", "Zed", 3, genre});
    ThumbnailStrip* strip = m_envelope->GetGroupStrip();
    m_envelope->SetContent(MakeLibrary(songs));
    // The album "Empty" is chosen first, and a genre of that name comes third.
    Command(wxEVT_BUTTON, MusicEnvelope::ID_ALBUMS);
    EXPECT_EQ((std::vector<wxString>{wxS("Empty"), wxS("Zed")}), GroupTitles());
    Command(wxEVT_BUTTON, MusicEnvelope::ID_GENRES);
    // The chosen group is carried over by its name: "Empty" was album 0 and is genre 2.
    EXPECT_EQ(2, strip->GetSelection());
    EXPECT_EQ(wxS("Empty"), strip->GetItems()->GetItem(2)->GetTitle());
    // Group 2 has to fit on the first page, or staying unscrolled would be the wrong result to
    // expect.
    ASSERT_GE(strip->GetVisibleCount(), 3);
    EXPECT_EQ(0, strip->GetFirstVisible()) << "groups scrolled off the strip's first page";
    EXPECT_EQ((std::vector<wxString>{wxS("c")}), Titles(m_envelope->GetContentList()));

    // The last genre chosen lies beyond the first page: the groups built
    // again, the strip shows it.
    const int last = strip->GetItems()->GetCount() - 1;
    // The opposite condition for the second half: the last group must lie beyond the first page,
    // so that showing it needs a scroll.
    ASSERT_GE(last, strip->GetVisibleCount());
    // The strip's event is sent by hand because the group is out of view, where ClickGroup could
    // not find it.
    wxCommandEvent chosen(wxEVT_CONTENT_SELECTION_CHANGED, wxID_ANY);
    chosen.SetEventObject(strip);
    chosen.SetInt(last);
    m_envelope->GetEventHandler()->ProcessEvent(chosen);
    Command(wxEVT_BUTTON, MusicEnvelope::ID_GENRES);
    EXPECT_EQ(last, strip->GetSelection());
    // A group brought into view this way becomes the first one visible.
    EXPECT_EQ(last, strip->GetFirstVisible());
}

TEST_F(MusicEnvelopeGui, AudioAndBlankDiscsShowTheirTools)
{
    CdNode cd(ZoltNode::KIND_AUDIO_CD);
    // Starts unread, so that the rip tool is seen both disabled and, after the content is set
    // again, enabled.
    cd.contentsRead = false;
    ContentList cdList(&cd);
    auto* track = new CISong(wxS("/cdrom/Track 1.wav"));
    track->SetAlbum(wxS("Disc"));
    cdList.Append(track, true);
    m_envelope->SetContent(&cdList);
    for (int id : {MusicEnvelope::ID_ALL_SONGS, MusicEnvelope::ID_ALBUMS, MusicEnvelope::ID_GENRES,
                   MusicEnvelope::ID_ARTISTS, MusicEnvelope::ID_BURN, MusicEnvelope::ID_PROPERTIES})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(MusicEnvelope::ID_RIP));
    EXPECT_TRUE(Shown(MusicEnvelope::ID_CD_INFO));
    EXPECT_FALSE(m_envelope->FindWindow(MusicEnvelope::ID_RIP)->IsEnabled()) << "no table of contents yet";
    // No mode was asked for: setting an audio CD as content is enough to bring up the album
    // groups.
    EXPECT_EQ(MusicEnvelope::MODE_ALBUMS, m_envelope->GetViewMode());
    EXPECT_EQ(std::vector<wxString>{wxS("Disc")}, GroupTitles());
    cd.contentsRead = true;
    m_envelope->SetContent(&cdList);
    EXPECT_TRUE(m_envelope->FindWindow(MusicEnvelope::ID_RIP)->IsEnabled());

    BlankDisc blank;
    ContentList blankList(&blank);
    m_envelope->SetContent(&blankList);
    for (int id : {MusicEnvelope::ID_BURN, MusicEnvelope::ID_BURN_AUDIO, MusicEnvelope::ID_BURN_DATA})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(MusicEnvelope::ID_RIP));
    EXPECT_TRUE(Latched(MusicEnvelope::ID_BURN_DATA));
    EXPECT_FALSE(Latched(MusicEnvelope::ID_BURN_AUDIO));
    // The click has to reach the disc as well as the buttons: the node's mode changes and the
    // latch moves from data to audio.
    Command(wxEVT_BUTTON, MusicEnvelope::ID_BURN_AUDIO);
    EXPECT_EQ(BlankDiscCapacity::BURN_AUDIO, blank.mode);
    EXPECT_TRUE(Latched(MusicEnvelope::ID_BURN_AUDIO));
    EXPECT_FALSE(Latched(MusicEnvelope::ID_BURN_DATA));

    // Around a burn the disc switches the burn and view-mode tools off.
    Command(wxEVT_BURN_TOOLS_ENABLE, wxID_ANY, 0);
    EXPECT_FALSE(m_envelope->FindWindow(MusicEnvelope::ID_BURN_AUDIO)->IsEnabled());
    EXPECT_FALSE(m_envelope->FindWindow(MusicEnvelope::ID_ALBUMS)->IsEnabled());
    Command(wxEVT_BURN_TOOLS_ENABLE, wxID_ANY, 1);
    EXPECT_TRUE(m_envelope->FindWindow(MusicEnvelope::ID_ALBUMS)->IsEnabled());
    // The nodes and lists are locals and end with this function, before the envelope does.
    m_envelope->SetContent(nullptr);
}

TEST_F(MusicEnvelopeGui, DeletingFromAPlaylistKeepsTheFile)
{
    MakeLibrary({{"a", "A", 1}, {"b", "A", 2}});
    ASSERT_TRUE(m_library->CreatePlaylist(wxS("Mix")));
    ASSERT_TRUE(m_library->AddToPlaylist(wxS("Mix"), m_paths[0]));
    ASSERT_TRUE(m_library->AddToPlaylist(wxS("Mix"), m_paths[1]));
    ContentList* playlist = m_library->SelectPlaylist(wxS("Mix"));
    ASSERT_NE(nullptr, playlist);
    m_envelope->SetContent(playlist);
    ASSERT_EQ(2, playlist->GetCount());
    // Delete works on the selected songs, so just the first of the two is marked.
    playlist->GetItem(0)->SetSelected(true);
    // The reply is laid down beforehand, since the question is asked and answered within the
    // command.
    m_ui.messageReply = wxYES;
    Command(wxEVT_MENU, MusicEnvelope::ID_DELETE);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Remove song(s) from playlist?"), m_ui.messages[0].text);
    EXPECT_EQ(1, m_envelope->GetDetailsControl()->GetNumberRows());
    EXPECT_TRUE(wxFileName::FileExists(m_paths[0]));
    // Selecting the playlist again checks that the removal was stored in the library and not just
    // made in the list on show.
    ContentList* again = m_library->SelectPlaylist(wxS("Mix"));
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1, again->GetCount());
}

TEST_F(MusicEnvelopeGui, ANodeThatCannotDeleteSaysSoAndKeepsEverything)
{
    RefusingNode node;
    node.SetName(wxS("Player"));
    ContentList list(&node);
    auto* song = new CISong(wxS("/media/u/A/x.mp3"));
    list.Append(song, true);
    song->SetSelected(true);
    m_envelope->SetContent(&list);
    Command(wxEVT_MENU, MusicEnvelope::ID_DELETE);
    // A single message means the refusal came without a question about deleting first. It names
    // the node.
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("You can not delete songs(s) from Player."), m_ui.messages[0].text);
    EXPECT_EQ(1, list.GetCount());
    m_envelope->SetContent(nullptr);
}

TEST_F(MusicEnvelopeGui, SearchShowsTheFilteredSongsAndClearingRegroups)
{
    ContentList* list = MakeLibrary({{"Abba", "X", 1}, {"Cab", "Y", 1}, {"Dog", "Y", 2}});
    m_envelope->SetContent(list);
    auto* field = dynamic_cast<wxTextCtrl*>(m_envelope->FindWindow(6158));
    ASSERT_NE(nullptr, field);
    // SetValue sends a text event just as typing does, so the filter has run when it returns.
    field->SetValue(wxS("ab"));
    // The expected songs come from the list's own Filter, so the test holds whatever the matching
    // rule is. The filtered list is new and belongs to the caller.
    std::unique_ptr<ContentList> expected(list->Filter(wxS("ab")));
    EXPECT_EQ(Titles(expected.get()), Titles(m_envelope->GetContentList()));
    EXPECT_TRUE(m_envelope->FindWindow(6159)->IsEnabled());

    Command(wxEVT_BUTTON, MusicEnvelope::ID_ALBUMS);
    field->SetValue(wxString());
    EXPECT_EQ((std::vector<wxString>{wxS("X"), wxS("Y")}), GroupTitles()) << "the whole node list regrouped";
}

// Typed as a user types: every key stays in the field, however often the
// search gives the field the focus back.
TEST_F(MusicEnvelopeGui, TypedSearchTextKeepsEveryKey)
{
    ContentList* list = MakeLibrary({{"Aurora", "X", 1}, {"Borealis", "Y", 1}, {"Dawn", "Y", 2}});
    m_envelope->SetContent(list);
    auto* field = dynamic_cast<wxTextCtrl*>(m_envelope->FindWindow(6158));
    ASSERT_NE(nullptr, field);
    field->SetFocus();
    // Keys sent before the field has the focus would go to another window.
    ASSERT_TRUE(test::PumpUntil([field] { return field->HasFocus(); }));
    wxUIActionSimulator input;
    for (const char key : std::string("aurora")) {
        const wxString before = field->GetValue();
        input.Char(key);
        // Each key must change the text before the next is sent, so a lost key is reported by
        // name. A key that replaced selected text would pass here, but the comparison of the whole
        // word below catches it.
        ASSERT_TRUE(test::PumpUntil([&] { return field->GetValue() != before; })) << "key " << key;
    }
    EXPECT_EQ(wxS("aurora"), field->GetValue());
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, to) << "nothing selected";
    // The caret stands at the end with nothing selected, which is what lets a further key be added
    // rather than replace text or land in the middle.
    EXPECT_EQ(field->GetLastPosition(), field->GetInsertionPoint());
    EXPECT_EQ(std::vector<wxString>{wxS("Aurora")}, Titles(m_envelope->GetContentList()));
}

TEST_F(MusicEnvelopeGui, PlayFromTheMenuStopAndARemovedDrive)
{
    ContentList list(&m_node);
    // The list leaves the songs alone when it is destroyed; they come from the fixture's AddSong.
    list.SetOwnsItems(false);
    for (const char* path : {"/media/u/A/a.mp3", "/media/u/AB/b.mp3"})
        list.Append(AddSong(wxString::FromUTF8(path)), false);
    m_envelope->SetContent(&list);
    // Play from the menu carries no row, so it starts the list's current song, here the second.
    list.SetCurrent(1);
    Command(wxEVT_MENU, MusicEnvelope::ID_PLAY);
    ASSERT_NE(nullptr, m_envelope->GetPlayer()->GetPlayList());
    ASSERT_TRUE(WaitPlaying(list.GetItem(1)));

    Command(wxEVT_STOP_MUSIC_PLAYBACK, 0);
    // Stopping lets go of everything: the play list, the envelope's playing item and the mark on
    // the song.
    EXPECT_EQ(nullptr, m_envelope->GetPlayer()->GetPlayList());
    EXPECT_EQ(nullptr, m_envelope->GetPlayingItem());
    EXPECT_FALSE(list.GetItem(1)->IsPlaying());

    // A drive whose root is a prefix of the song's folder is another drive.
    Command(wxEVT_PLAY_SONG, wxID_ANY, 1);
    ASSERT_TRUE(WaitPlaying(list.GetItem(1)));
    Command(wxEVT_DEVICE_REMOVED, 0, 0, wxS("/media/u/A"));
    EXPECT_EQ(list.GetItem(1), m_envelope->GetPlayingItem());
    EXPECT_TRUE(list.GetItem(1)->IsPlaying());

    // The first song does lie under /media/u/A, so the same event that left the other song playing
    // must now stop this one.
    Command(wxEVT_PLAY_SONG, wxID_ANY, 0);
    ASSERT_TRUE(WaitPlaying(list.GetItem(0)));
    Command(wxEVT_DEVICE_REMOVED, 0, 0, wxS("/media/u/A"));
    EXPECT_EQ(nullptr, m_envelope->GetPlayingItem());
    EXPECT_FALSE(list.GetItem(0)->IsPlaying());
    m_envelope->SetContent(nullptr);
}

// The row of the song the bar holds, double-clicked again: a song playing
// goes on untouched; one the engine gave up on is asked for again from its
// start.
TEST_F(MusicEnvelopeGui, TheSameRowAgainPlaysTheSongTheEngineGaveUpOn)
{
    ContentList list(&m_node);
    list.SetOwnsItems(false);
    list.Append(AddSong(wxS("/m/a.mp3")), false);
    m_envelope->SetContent(&list);
    ContentItem* song = list.GetItem(0);
    Command(wxEVT_PLAY_SONG, wxID_ANY, 0);
    ASSERT_TRUE(WaitPlaying(song));
    test::FakeMediaBackend* engine = test::FakeMediaBackend::Of(m_envelope->GetPlayer()->GetMediaCtrl());
    // Moves away from the start so that a restart would show up as a seek. The record is cleared
    // afterwards, leaving just what the next command causes.
    engine->SetPositionMs(5000);
    test::g_fakeMedia.seeks.clear();
    Command(wxEVT_PLAY_SONG, wxID_ANY, 0);
    // Gives a queued request the chance to arrive before the record is checked for being empty.
    test::PumpEventsOnce();
    EXPECT_TRUE(test::g_fakeMedia.seeks.empty()) << "a song playing goes on";
    EXPECT_EQ(wxMEDIASTATE_PLAYING, m_envelope->GetPlayer()->GetMediaCtrl()->GetState());

    // The engine stops by itself while the player still holds the song. The wait for the play
    // button makes sure the player has noticed before the row is played again.
    engine->ReportStop();
    ASSERT_TRUE(test::PumpUntil([this] { return m_envelope->GetPlayer()->IsPlayShown(); }));
    ASSERT_EQ(wxMEDIASTATE_STOPPED, m_envelope->GetPlayer()->GetMediaCtrl()->GetState());
    Command(wxEVT_PLAY_SONG, wxID_ANY, 0);
    ASSERT_TRUE(WaitPlaying(song));
    // The record was last cleared before the first repeat, so one seek to 0 covers both: none
    // while playing, one for the restart.
    EXPECT_EQ(std::vector<wxLongLong>{0}, test::g_fakeMedia.seeks);
    m_envelope->SetContent(nullptr);
}

TEST_F(MusicEnvelopeGui, DeletingThePlayingSongResetsThePlayerAndLibraryOnlyKeepsTheFile)
{
    ContentList* list = MakeLibrary({{"a", "A", 1}, {"b", "A", 2}, {"c", "B", 1}});
    m_envelope->SetContent(list);
    ASSERT_EQ(3, SongRows());
    Command(wxEVT_PLAY_SONG, wxID_ANY, 1);
    ContentItem* playing = list->GetItem(1);
    ASSERT_TRUE(WaitPlaying(playing));
    // Copied now, because the item may not be used once the delete has removed it from the list.
    const wxString path = playing->GetPath();
    playing->SetSelected(true);
    // Must come before the command, which does not return until the prompt is answered.
    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_ONLY);
    Command(wxEVT_MENU, MusicEnvelope::ID_DELETE);
    EXPECT_FALSE(m_answer.IsRunning()) << "the prompt showed";
    EXPECT_EQ(nullptr, m_envelope->GetPlayingItem());
    EXPECT_EQ(nullptr, m_envelope->GetPlayer()->GetPlayList());
    // The loaded list, the database and the grid must agree: each goes from three songs to two.
    EXPECT_EQ(2, list->GetCount());
    EXPECT_EQ(2, SongRows());
    EXPECT_EQ(2, m_envelope->GetDetailsControl()->GetNumberRows());
    EXPECT_TRUE(wxFileName::FileExists(path)) << "library only keeps the file";
}

} // namespace
