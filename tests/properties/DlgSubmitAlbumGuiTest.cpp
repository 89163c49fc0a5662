// The "Audio CD Info" window over a CD node filled by the test, the
// recognition service's stand-in and a library of the test's own: what it
// shows, what "OK" stores, gives the node and submits, and "Reset Info".
#include "properties/DlgSubmitAlbum.h"

#include "cd/CDAlbumInfo.h"
#include "cd/CDToc.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "devices/disk/DeviceInfo.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/library/TablesFixture.h"
#include "tests/platform/FakeOpticalDrives.h"
#include "tests/properties/lookup/FakeRecognitionService.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

// A disc of three tracks whose table and album the test fills.
class FilledNode : public NodeAudioCD
{
public:
    // Drive() is static because its result goes to the base constructor, which runs before this
    // class's own members exist.
    FilledNode(const platform::OpticalDrives& drives, int tracks) : NodeAudioCD(Drive(), drives)
    {
        // The window's disc id is these two joined: "abc-" and "123" give "abc-123", which is also
        // the CdID of the stored row.
        m_toc.cddbId = wxS("abc-");
        m_toc.cdIndexId = wxS("123");
        m_toc.leadout = 41049;
        // Tracks lie end to end: with three, they start at 150, 10150 and 20151. The first start
        // and the leadout are looked for again in the submitted request. The leadout is fixed and
        // does not follow the number of tracks.
        int start = 150;
        for (int i = 0; i < tracks; ++i) {
            auto entry = std::make_unique<CDTocTrack>();
            entry->start = start;
            entry->length = 10000 + i;
            start += entry->length;
            m_toc.tracks.push_back(std::move(entry));
        }
        m_toc.trackCount = tracks;
        // With no tracks the node is never told of a table, which is the state the test of a disc
        // without tracks needs.
        if (tracks > 0)
            OnTocRead(&m_toc);
        SetDefaultAlbumInfo(&GetAlbumInfo(), tracks);
        // Set after the defaults, so that it is this genre the window finds.
        GetAlbumInfo().genre = _("unknown");
        for (int i = 0; i < tracks; ++i) {
            // Song i, counted from 0, has the URL of track i + 1 and lasts 60 + i; the submit test
            // expects 60, 61 and 62 in the request.
            auto* song = new CISong(MakeCdTrackUrl(i + 1, wxS("/dev/sr0")));
            song->SetTitle(wxString::Format(wxS("Track%02d"), i + 1));
            song->SetDuration(60 + i);
            GetContentList(ContentItem::MEDIA_MUSIC)->Add(song, true);
        }
    }

private:
    static DeviceInfo Drive()
    {
        DeviceInfo drive;
        drive.m_kind = DEVICE_AUDIO_CD;
        drive.m_rootPath = wxS("/dev/sr0");
        return drive;
    }

    CDToc m_toc;
};

// Stands in for the main window and keeps the client data of each change event, which the submit
// test compares with the node's address.
class TopWindow : public wxFrame
{
public:
    TopWindow() : wxFrame(nullptr, wxID_ANY, wxS("top"))
    {
        Bind(wxEVT_AUDIO_CD_INFO_CHANGED, [this](wxCommandEvent& e) { changed.push_back(e.GetClientData()); });
    }
    std::vector<void*> changed;
};

// Lists five titles for a disc that has three tracks here, and a full date of which the window
// shows just the year, 1999.
const char kFiveTracks[] = R"({"C": {"records": [{"kind": 65, "album": {"title": "Green", "artist": "Ann",
    "genre": "Jazz", "date": "1999-05-01",
    "discs": [[{"title": "One"}, {"title": "Two"}, {"title": "Three"}, {"title": "Four"}, {"title": "Five"}]]}}]},
    "S": {"records": [{"kind": 80, "raw": ""}]}})";

// Opens the window on a node of the test's own, with a fake service answering lookups and
// submissions and a recorder taking the messages. A test calls Node() first and then Open(),
// because the window is built on m_node. A test whose last window was closed by OK must empty
// m_windows, or TearDown would destroy that window again.
class DlgSubmitAlbumGui : public test::TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        // The default answer is an error, so a test that needs a lookup or a submission to succeed
        // sets a plan of its own.
        m_service.SetPlan(wxS(R"({"*": {"records": [{"kind": 69, "error": "unknown disc"}]}})"));
        m_top = new TopWindow;
        m_top->Show();
        wxTheApp->SetTopWindow(m_top);
    }

    void TearDown() override
    {
        // The windows were given the node's address, so they are destroyed before the node is
        // released.
        for (wxWindow* window : m_windows)
            window->Destroy();
        m_node.reset();
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        // Destroy on a frame just queues it for deletion; this round of events lets the deletion
        // happen before the next test.
        test::PumpEventsOnce();
        m_service.RemoveDeviceId();
    }

    // Replaces the node of an earlier call, so a reference or window from that call must no longer
    // be used.
    FilledNode& Node(int tracks = 3)
    {
        m_node = std::make_unique<FilledNode>(m_machine.Drives(), tracks);
        return *m_node;
    }

    DlgSubmitAlbum* Open()
    {
        auto* window = new DlgSubmitAlbum(m_top, m_node.get());
        m_windows.push_back(window);
        window->Show();
        return window;
    }

    // Null if the id is missing or belongs to another kind of control, such as the genre's combo
    // box.
    static wxTextCtrl* Text(wxWindow* window, int id) { return dynamic_cast<wxTextCtrl*>(window->FindWindow(id)); }

    static void Click(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }

    CISong& Song(int i) { return *static_cast<CISong*>(m_node->GetContentList(ContentItem::MEDIA_MUSIC)->GetItem(i)); }

    test::ActiveEventLoop m_loop;
    // Declared before m_node, which is built on its drives: members are destroyed in reverse
    // order, so the drives outlive the node.
    test::FakeOpticalDrives m_machine{{}};
    test::FakeRecognitionService m_service;
    test::RecordingUserInterface m_ui;
    TopWindow* m_top = nullptr;
    std::unique_ptr<FilledNode> m_node;
    std::vector<wxWindow*> m_windows;
};

TEST_F(DlgSubmitAlbumGui, ADefaultAlbumShowsEmptyFieldsAndClosedTracks)
{
    Node();
    DlgSubmitAlbum* window = Open();
    EXPECT_EQ(window->GetDiscId(), wxS("abc-123"));
    EXPECT_EQ(window->GetTitle(), wxS("Audio CD Info"));
    // The node carries default album data, but the window leaves these fields blank instead of
    // showing the defaults; the genre is shown as it is.
    for (int id : {DlgSubmitAlbum::ID_ALBUM, DlgSubmitAlbum::ID_ARTIST, DlgSubmitAlbum::ID_YEAR})
        EXPECT_EQ(Text(window, id)->GetValue(), wxString()) << id;
    auto* genre = dynamic_cast<wxComboBox*>(window->FindWindow(DlgSubmitAlbum::ID_GENRE));
    ASSERT_NE(genre, nullptr);
    EXPECT_EQ(genre->GetValue(), wxS("unknown"));
    for (int i = 0; i < 3; ++i) {
        // Controls of a track have the id of the first track's control plus the track's index, so
        // ID_TITLE + 2 is the title of the third track. The titles are blank although the songs
        // are called Track01 to Track03.
        for (int id : {DlgSubmitAlbum::ID_TITLE, DlgSubmitAlbum::ID_TRACK_ARTIST, DlgSubmitAlbum::ID_TRACK_COMPOSER})
            EXPECT_EQ(Text(window, id + i)->GetValue(), wxString()) << id + i;
        EXPECT_FALSE(window->FindWindow(DlgSubmitAlbum::ID_DETAILS + i)->IsShown()) << i;
        EXPECT_TRUE(window->FindWindow(DlgSubmitAlbum::ID_EXPAND + i)->IsShown()) << i;
        EXPECT_FALSE(window->FindWindow(DlgSubmitAlbum::ID_COLLAPSE + i)->IsShown()) << i;
    }
    // Opens the second track and checks that the first stays closed.
    Click(window, DlgSubmitAlbum::ID_EXPAND + 1);
    EXPECT_TRUE(window->FindWindow(DlgSubmitAlbum::ID_DETAILS + 1)->IsShown());
    EXPECT_TRUE(window->FindWindow(DlgSubmitAlbum::ID_COLLAPSE + 1)->IsShown());
    EXPECT_FALSE(window->FindWindow(DlgSubmitAlbum::ID_DETAILS + 0)->IsShown());

    // ChangeValue sends no text event while SetValue does, so just the artist below acts like
    // typed input.
    Text(window, DlgSubmitAlbum::ID_ALBUM)->ChangeValue(wxS("Blue"));
    Text(window, DlgSubmitAlbum::ID_ARTIST)->SetValue(wxS("X"));
    ASSERT_TRUE(test::PumpUntil([&] { return window->IsShownOnScreen(); }, 30000));
    EXPECT_TRUE(test::SaveScreenshot(window, wxS("audio_cd_info")));

    // A language change titles it again.
    window->SetTitle(wxS("other"));
    wxCommandEvent language(wxEVT_LANGUAGE_CHANGED);
    window->GetEventHandler()->ProcessEvent(language);
    EXPECT_EQ(window->GetTitle(), wxS("Audio CD Info"));
    // The main window opens one at a time.
    EXPECT_EQ(DlgSubmitAlbum::ShowForNode(m_top, m_node.get()), window);
}

TEST_F(DlgSubmitAlbumGui, OKStoresGivesTheNodeAndSubmitsAndASecondOKUpdates)
{
    // Submissions now get an answer that is no error.
    m_service.SetPlan(wxS(R"({"S": {"records": [{"kind": 80, "raw": ""}]}})"));
    FilledNode& node = Node();
    // The second round differs in the artist alone, Y for X, so the stored rows tell an update
    // from a second insert.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        DlgSubmitAlbum* window = Open();
        // Typed before the album artist, to show that entering that artist overwrites what a track
        // already had.
        Text(window, DlgSubmitAlbum::ID_TRACK_ARTIST + 2)->SetValue(wxS("typed before"));
        Text(window, DlgSubmitAlbum::ID_ALBUM)->SetValue(wxS("Blue"));
        Text(window, DlgSubmitAlbum::ID_ARTIST)->SetValue(round == 0 ? wxS("X") : wxS("Y"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_TRACK_ARTIST + i)->GetValue(), round == 0 ? wxS("X") : wxS("Y"));
        Text(window, DlgSubmitAlbum::ID_YEAR)->SetValue(wxS("2001"));
        dynamic_cast<wxComboBox*>(window->FindWindow(DlgSubmitAlbum::ID_GENRE))->SetValue(wxS("Folk"));
        // Quotation marks must reach the table and the song unchanged, and the next title, which
        // is also a column name, must stay plain text.
        Text(window, DlgSubmitAlbum::ID_TITLE + 0)->SetValue(wxS("Say \"Hi\""));
        Text(window, DlgSubmitAlbum::ID_TITLE + 1)->SetValue(wxS("Artist"));
        Text(window, DlgSubmitAlbum::ID_TRACK_COMPOSER + 1)->SetValue(wxS("Cy"));
        Click(window, DlgSubmitAlbum::ID_OK);
        EXPECT_TRUE(m_ui.messages.empty());
        EXPECT_FALSE(window->IsShown());
        // The change event may arrive after the click has returned, so events are pumped until the
        // count reaches 1 in the first round and 2 in the second.
        ASSERT_TRUE(test::PumpUntil([&] { return m_top->changed.size() == size_t(round + 1); }, 30000));
        m_windows.clear();  // closed by OK
    }
    // One row after two rounds, with the second artist. quote() tells an empty composer, printed
    // as '', from a NULL.
    EXPECT_EQ(Cli(wxS("SELECT CdID, Album, Artist, quote(Composer), Year, Genre FROM UnknownCD")),
              wxS("abc-123|Blue|Y|''|2001|Folk"));
    // Tracks are numbered from 0 in the table. The third was given no title or composer and is
    // stored all the same, with the artist it took from the album.
    EXPECT_EQ(Cli(wxS("SELECT TrackNo, Title, Artist, Composer FROM UnknownCDSongs ORDER BY TrackNo")),
              wxS("0|Say \"Hi\"|Y|\n1|Artist|Y|Cy\n2||Y|"));
    EXPECT_EQ(m_top->changed, (std::vector<void*>{&node, &node}));
    EXPECT_EQ(node.GetName(), wxS("Blue"));
    EXPECT_EQ(Song(0).GetTitle(), wxS("Say \"Hi\""));
    EXPECT_EQ(Song(1).GetComposer(), wxS("Cy"));
    // Album, genre and year were entered once for the disc and must reach all three songs; the
    // genre must also be in the node's own track data.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Song(i).GetAlbum(), wxS("Blue"));
        EXPECT_EQ(Song(i).GetGenre(), wxS("Folk"));
        EXPECT_EQ(Song(i).GetYear(), wxS("2001"));
        EXPECT_EQ(node.GetAlbumInfo().FindTrack(i)->genre, wxS("Folk"));
    }
    const auto sent = m_service.RequestsOfType(wxS("S"));
    ASSERT_EQ(sent.size(), 2u);
    // The request of the second round. The values expected below are those FilledNode set: three
    // tracks, the first start 150, the leadout 41049 and the durations from 60.
    const JsonValue& request = *sent[1];
    EXPECT_EQ(test::FakeRecognitionService::Number(request, wxS("N")), 3);
    EXPECT_EQ(test::FakeRecognitionService::Number(request, wxS("f")), 150);
    EXPECT_EQ(test::FakeRecognitionService::Number(request, wxS("o")), 41049);
    const JsonValue& description = *test::FakeRecognitionService::Field(request, wxS("A")).at(0);
    EXPECT_EQ(test::FakeRecognitionService::Text(description, wxS("t")), wxS("Blue"));
    const JsonValue& disc = *test::FakeRecognitionService::Field(description, wxS("D")).at(0);
    const JsonValue::Array& tracks = test::FakeRecognitionService::Field(disc, wxS("T"));
    ASSERT_EQ(tracks.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(test::FakeRecognitionService::Number(*tracks[i], wxS("x")), 60 + i);

    // The album reopened shows what was stored.
    DlgSubmitAlbum* again = Open();
    EXPECT_EQ(Text(again, DlgSubmitAlbum::ID_ALBUM)->GetValue(), wxS("Blue"));
    EXPECT_EQ(Text(again, DlgSubmitAlbum::ID_TITLE + 1)->GetValue(), wxS("Artist"));
}

// An album title of no characters is refused: a message appears, the window stays open and no row
// is written. Two blanks pass.
TEST_F(DlgSubmitAlbumGui, AnEmptyAlbumIsRefusedAndBlanksAreAccepted)
{
    Node();
    DlgSubmitAlbum* window = Open();
    Click(window, DlgSubmitAlbum::ID_OK);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please enter an album title or click cancel to close this dialog."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Submit Album Data Error"));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM UnknownCD")), wxS("0"));

    Text(window, DlgSubmitAlbum::ID_ALBUM)->SetValue(wxS("  "));
    Click(window, DlgSubmitAlbum::ID_OK);
    // Still the one message from the first click, so the second gave none.
    EXPECT_EQ(m_ui.messages.size(), 1u);
    // quote() makes the blanks visible and shows that they are stored untrimmed.
    EXPECT_EQ(Cli(wxS("SELECT quote(Album) FROM UnknownCD")), wxS("'  '"));
    m_windows.clear();
}

TEST_F(DlgSubmitAlbumGui, ResetInfoFillsTheAlbumAndKeepsTheTitles)
{
    m_service.SetPlan(wxString::FromUTF8(kFiveTracks));
    const wxString name = Node().GetName();
    DlgSubmitAlbum* window = Open();
    // One title is typed and the others stay blank, so the test sees both that a typed title
    // survives and that a blank one is not filled with "Two" from the answer.
    Text(window, DlgSubmitAlbum::ID_TITLE + 0)->SetValue(wxS("Mine"));
    Click(window, DlgSubmitAlbum::ID_RESET_INFO);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_ALBUM)->GetValue(), wxS("Green"));
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_ARTIST)->GetValue(), wxS("Ann"));
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_YEAR)->GetValue(), wxS("1999"));
    EXPECT_EQ(dynamic_cast<wxComboBox*>(window->FindWindow(DlgSubmitAlbum::ID_GENRE))->GetValue(), wxS("Jazz"));
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_TITLE + 0)->GetValue(), wxS("Mine"));
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_TITLE + 1)->GetValue(), wxString());
    // The answer names an artist for the album alone; the tracks take theirs from it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_TRACK_ARTIST + i)->GetValue(), wxS("Ann"));
    EXPECT_TRUE(window->IsEnabled());
    EXPECT_EQ(m_node->GetName(), name) << "nothing changes before OK";

    m_service.SetPlan(wxS(R"({"*": {"records": [{"kind": 69, "error": "unknown disc"}]}})"));
    // Replaces "Green" from the first lookup, so the last check shows that a failed lookup neither
    // clears the field nor brings the earlier answer back.
    Text(window, DlgSubmitAlbum::ID_ALBUM)->SetValue(wxS("Kept"));
    Click(window, DlgSubmitAlbum::ID_RESET_INFO);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Audio CD information not found"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Not Found"));
    EXPECT_EQ(Text(window, DlgSubmitAlbum::ID_ALBUM)->GetValue(), wxS("Kept"));
}

// Without tracks the click ends quietly: no lookup request goes out, and no "not found" message
// appears either.
TEST_F(DlgSubmitAlbumGui, ResetInfoOfADiscWithoutTracksAsksNothing)
{
    Node(0);
    DlgSubmitAlbum* window = Open();
    Click(window, DlgSubmitAlbum::ID_RESET_INFO);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_TRUE(m_service.RequestsOfType(wxS("C")).empty());
}

TEST_F(DlgSubmitAlbumGui, AFailedStoreShowsTheDatabaseErrorAndGoesOn)
{
    Node();
    // The table goes before the window opens, so that storing must fail; empty output means the
    // statement itself raised no complaint.
    ASSERT_TRUE(Cli(wxS("DROP TABLE UnknownCD")).empty());
    DlgSubmitAlbum* window = Open();
    // Drops whatever was reported while the window opened, so the messages checked below come from
    // OK.
    m_ui.messages.clear();
    Text(window, DlgSubmitAlbum::ID_ALBUM)->SetValue(wxS("Blue"));
    Click(window, DlgSubmitAlbum::ID_OK);
    ASSERT_FALSE(m_ui.messages.empty());
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Database Error"));
    // The node takes the new title even though the row could not be written.
    EXPECT_EQ(m_node->GetName(), wxS("Blue"));
    m_windows.clear();
}

} // namespace
