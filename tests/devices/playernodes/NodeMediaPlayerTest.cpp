// The media players' nodes over their stand-ins: a fixture library in the
// desktop player's format and a music player daemon of the test's own.

#include "devices/playernodes/NodeWMP.h"
#include "devices/playernodes/NodeiTunes.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "devices/players/CITunesRemoteWin.h"
#include "devices/players/CWMPRemoteWin.h"
#include "devices/players/PlayerCodes.h"
#include "platform/MpdPlayer.h"
#include "tests/common/TestMpd.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/memconf.h>

namespace {

// Swaps the program's config and user interface for an in-memory one and a recording one. The
// nodes take their settings from the global config and show boxes through the global interface, so
// a test steers them by writing settings and finds in m_ui what the user would have seen.
class PlayerNodeTest : public testing::Test
{
protected:
    // Set installs the memory config and hands back the one before it. m_library is declared above
    // m_previous, so its path exists by now. The setting names an empty folder, where no library
    // is found until WriteLibrary puts one in.
    PlayerNodeTest() : m_previous(wxConfigBase::Set(new wxMemoryConfig))
    {
        // Neither player until a test names one.
        wxConfigBase::Get()->Write("/Players/WMPLibrary", m_library.Path());
        SetUserInterface(&m_ui);
    }
    ~PlayerNodeTest() override
    {
        // The interface is withdrawn while m_ui still exists, since members are destroyed after
        // this body. Set then hands back the memory config for deletion and reinstates the earlier
        // one.
        SetUserInterface(nullptr);
        delete wxConfigBase::Set(m_previous);
    }

    // A library of count songs (their files made on demand) and an AVI.
    void WriteLibrary(int count, const wxString& songFolder)
    {
        wxString text = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n";
        for (int i = 0; i < count; ++i)
            text += wxString::Format("  <entry type=\"song\">\n    <title>Song %d</title>\n"
                                     "    <location>file://%s/song%%20%d.mp3</location>\n  </entry>\n",
                                     i, songFolder, i);
        text += "  <entry type=\"song\">\n    <title>Clip</title>\n    <location>file:///clip.avi</location>\n"
                "  </entry>\n</rhythmdb>\n";
        wxFFile(m_library.File("rhythmdb.xml"), "w").Write(text);
    }

    // Feeds one location to the callback as a scan would. Ownership follows the answer: on true
    // the node has the song, on false it is still the caller's and is deleted here.
    static bool Keep(NodeMediaPlayer* node, const wxString& location)
    {
        auto* song = new CISong;
        song->SetPath(location, false);
        if (NodeMediaPlayer::OnScanTrack(kPlayerWMP, kScanTrack, 0, song, node))
            return true;
        delete song;
        return false;
    }

    test::TempDir m_library;
    wxConfigBase* m_previous;
    test::RecordingUserInterface m_ui;
};

// Registry and nodes are made anew on each call, so the players are detected with the settings and
// environment of that moment. The outer loop over the names puts Windows Media Player before
// iTunes, whatever order the registry keeps.
std::vector<wxString> DefaultNodeNames()
{
    NodeRegistry registry;
    registry.RegisterNodeFactory(ZoltNode::KIND_WMP, [] { return NodeMediaPlayer::KeepIfInstalled(new NodeWMP); });
    registry.RegisterNodeFactory(ZoltNode::KIND_ITUNES,
                                 [] { return NodeMediaPlayer::KeepIfInstalled(new NodeiTunes); });
    registry.CreateDefaultNodes();
    std::vector<wxString> names;
    for (const char* name : {"Windows Media Player", "iTunes"})
        for (unsigned kind : {unsigned(ZoltNode::KIND_WMP), unsigned(ZoltNode::KIND_ITUNES)})
            if (ZoltNode* node = registry.FindNodeByKind(kind); node && node->GetName() == name)
                names.push_back(node->GetName() + " " + node->GetIconName());
    return names;
}

} // namespace

TEST_F(PlayerNodeTest, TheDefaultSetHoldsTheNodesOfTheInstalledPlayers)
{
    EXPECT_TRUE(DefaultNodeNames().empty()) << "neither player";
    WriteLibrary(1, m_library.Path());
    EXPECT_EQ(DefaultNodeNames(), std::vector<wxString>{"Windows Media Player icon_wmp.png"});

    wxConfigBase::Get()->Write("/Players/WMPLibrary", m_library.File("nowhere"));
    test::TestMpd mpd;
    ASSERT_TRUE(mpd.Start());
    wxConfigBase::Get()->Write("/Players/iTunesServer", mpd.Socket());
    EXPECT_EQ(DefaultNodeNames(), std::vector<wxString>{"iTunes icon_itunes.png"});
}

// On a machine where nothing was set: the desktop player's library in the
// user's data folder, a daemon where mpd's own clients look for one.
TEST_F(PlayerNodeTest, WithoutSettingsThePlayersAreFoundWhereTheDesktopKeepsThem)
{
    wxConfigBase* config = wxConfigBase::Get();
    // With this on, wxConfig stores the default passed to a Read whose key is missing. If the
    // lookup passed the folder it found as that default, the folder would stick in the setting,
    // and the Read of the key below would show it.
    config->SetRecordDefaults(true);
    config->DeleteEntry("/Players/WMPLibrary");
    test::TempDir data;
    test::ScopedEnv dataHome(wxS("XDG_DATA_HOME"), data.Path());
    EXPECT_TRUE(DefaultNodeNames().empty());
    ASSERT_TRUE(wxFileName::Mkdir(data.File("rhythmbox"), 0755, wxPATH_MKDIR_FULL));
    const wxString desktopDatabase = wxFileName(data.File("rhythmbox"), "rhythmdb.xml").GetFullPath();
    wxFFile(desktopDatabase, "w").Write("<rhythmdb version=\"2.0\"/>\n");
    EXPECT_EQ(DefaultNodeNames(), std::vector<wxString>{"Windows Media Player icon_wmp.png"});
    EXPECT_EQ(CWMPRemoteWin::GetLibraryFolder(), data.File("rhythmbox"));
    // The folder is looked up at each start, never written into the setting.
    EXPECT_EQ(config->Read("/Players/WMPLibrary", wxS("unread")), wxString());
    // A setting whose folder holds no library gives way to the desktop's.
    config->Write("/Players/WMPLibrary", m_library.Path());
    EXPECT_EQ(CWMPRemoteWin::GetLibraryFolder(), data.File("rhythmbox"));
    // The setting is the same as in the check above. The file now in its folder is what moves the
    // answer from the desktop's library to this one.
    WriteLibrary(1, m_library.Path());
    EXPECT_EQ(CWMPRemoteWin::GetLibraryFolder(), m_library.Path());
    // Both libraries go away here, so the lists expected from now on can hold nothing but the
    // daemon's node.
    config->Write("/Players/WMPLibrary", m_library.File("nowhere"));
    wxRemoveFile(desktopDatabase);

    // The daemon MPD_HOST names.
    config->Write("/Players/iTunesServer", wxString());
    test::TestMpd named;
    ASSERT_TRUE(named.Start());
    {
        test::ScopedEnv host(wxS("MPD_HOST"), named.Socket());
        EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), named.Socket());
        EXPECT_EQ(DefaultNodeNames(), std::vector<wxString>{"iTunes icon_itunes.png"});
    }
    // Without MPD_HOST, the user's own daemon in the runtime folder.
    test::TempDir runtime;
    test::TestMpd own(runtime.Path() + "/mpd/socket");
    ASSERT_TRUE(own.Start());
    {
        // The third argument unsets the variable. Both must be gone: a host would be taken instead
        // of the runtime folder, and a port alone already means localhost, as the table in the
        // next test shows.
        test::ScopedEnv host(wxS("MPD_HOST"), wxString(), true);
        test::ScopedEnv port(wxS("MPD_PORT"), wxString(), true);
        test::ScopedEnv folder(wxS("XDG_RUNTIME_DIR"), runtime.Path());
        EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), own.Socket());
        EXPECT_EQ(DefaultNodeNames(), std::vector<wxString>{"iTunes icon_itunes.png"});
        // A daemon the setting names comes first.
        config->Write("/Players/iTunesServer", named.Socket());
        EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), named.Socket());
        config->Write("/Players/iTunesServer", wxString());
        // None answers: no node.
        own.Stop();
        EXPECT_TRUE(DefaultNodeNames().empty());
    }
}

// A host that begins with a slash or an @ is a socket and is used alone, its port ignored. Another
// host gets the port, or 6600 if none is set, and a port alone implies localhost. With neither,
// the runtime folder's socket comes first, then /run/mpd/socket, then localhost:6600; a runtime
// folder that is unset or not absolute is passed over.
TEST(MpdDefaults, WhereTheDaemonsClientsLook)
{
    const struct
    {
        const char* host; // null: unset
        const char* port;
        const char* runtime;
        std::vector<wxString> addresses;
    } cases[] = {
        {"/srv/mpd.sock", nullptr, "/r", {"/srv/mpd.sock"}},
        {"/srv/mpd.sock", "6601", "/r", {"/srv/mpd.sock"}},
        {"@mpd", nullptr, nullptr, {"@mpd"}},
        {"box", "6601", "/r", {"box:6601"}},
        {"box", nullptr, "/r", {"box:6600"}},
        {nullptr, "6601", "/r", {"localhost:6601"}},
        {nullptr, nullptr, "/r", {"/r/mpd/socket", "/run/mpd/socket", "localhost:6600"}},
        {nullptr, nullptr, nullptr, {"/run/mpd/socket", "localhost:6600"}},
        {nullptr, nullptr, "relative", {"/run/mpd/socket", "localhost:6600"}},
    };
    for (const auto& one : cases) {
        // Each row sets or unsets the three variables, so values from the machine that runs the
        // test cannot leak in. A null entry is swapped for a real string, because text cannot be
        // made from a null pointer, and the flag does the unsetting.
        test::ScopedEnv host(wxS("MPD_HOST"), one.host ? one.host : "", !one.host);
        test::ScopedEnv port(wxS("MPD_PORT"), one.port ? one.port : "", !one.port);
        test::ScopedEnv runtime(wxS("XDG_RUNTIME_DIR"), one.runtime ? one.runtime : "", !one.runtime);
        EXPECT_EQ(platform::MpdPlayer::DefaultAddresses(), one.addresses)
            << (one.host ? one.host : "-") << " " << (one.port ? one.port : "-");
    }
}

TEST_F(PlayerNodeTest, ScannedLocationsBecomePaths)
{
    NodeWMP node;
    node.LoadMusic(nullptr);
    ContentList* songs = node.GetContentList(3);
    ASSERT_TRUE(songs);
    // A file URL loses its scheme and host and has its escapes decoded as UTF-8, so %C3%A9 becomes
    // the two bytes of one letter. A plain path stays as it is: 100%41 does not turn into 100A.
    const struct
    {
        const char* location;
        const char* path; // null: not taken
    } cases[] = {
        {"file://localhost/music/My%20Song.mp3", "/music/My Song.mp3"},
        {"file:///music/%C3%A9t%C3%A9.mp3", "/music/\xC3\xA9t\xC3\xA9.mp3"},
        {"/music/100%41.mp3", "/music/100%41.mp3"},
        {"file:///music/clip.avi", nullptr},
    };
    for (const auto& one : cases) {
        // A song that is taken goes to the end of the list, so the count before the call is its
        // index afterwards.
        const int before = songs->GetCount();
        EXPECT_EQ(Keep(&node, wxString::FromUTF8(one.location)), one.path != nullptr) << one.location;
        if (one.path) {
            EXPECT_EQ(songs->GetItem(before)->GetPath(), wxString::FromUTF8(one.path)) << one.location;
        }
    }
    // An ended scan with an error leaves its songs and asks for a new one.
    const int held = songs->GetCount();
    EXPECT_FALSE(NodeMediaPlayer::OnScanTrack(kPlayerWMP, kScanEnded, kPlayerFail, nullptr, &node));
    EXPECT_EQ(songs->GetCount(), held);
    EXPECT_FALSE(node.IsLoading());
    // The next selection empties the list and scans again.
    EXPECT_TRUE(node.IsContentLoaded(3));
    EXPECT_EQ(songs->GetCount(), 0);
}

TEST_F(PlayerNodeTest, OpeningTheNodeListsTheLibrarysSongs)
{
    WriteLibrary(170, "/music");
    NodeWMP node;
    ContentList* songs = node.LoadMusic(nullptr);
    // The songs reach the list while this thread pumps events, so the count is checked after the
    // scan has ended. The library has 171 entries: 170 songs and the clip.
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    EXPECT_EQ(songs->GetCount(), 170) << "the clip is not taken";
    EXPECT_EQ(songs->GetItem(0)->GetPath(), "/music/song 0.mp3");
    EXPECT_EQ(songs->GetItem(0)->GetOwner(), &node);
    EXPECT_EQ(NodeMediaPlayer::FindTitleByPath("/music/song 7.mp3", songs), "Song 7");
    // This look-up keeps case. A playlist's entries are matched without regard to it, as
    // PlaylistsShowTheirSongsAndTakeTransferredOnes shows.
    EXPECT_EQ(NodeMediaPlayer::FindTitleByPath("/music/SONG 7.mp3", songs), "");
}

TEST_F(PlayerNodeTest, ATransferBeforeTheNodeWasOpenedIsRefused)
{
    WriteLibrary(1, "/music");
    NodeWMP node;
    node.SetName(wxS("Windows Media Player"));
    EXPECT_FALSE(node.IsReadyForTransfer());
    ASSERT_TRUE(test::PumpUntil([&] { return !m_ui.messages.empty(); }));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, "Transfer error");
    EXPECT_TRUE(m_ui.messages[0].text.StartsWith("Windows Media Player has not been initialized.")) << m_ui.messages[0].text;
    EXPECT_TRUE(m_ui.messages[0].text.Contains("click on the Windows Media Player node")) << m_ui.messages[0].text;
}

// Each refused song answers false and is remembered until FinishTransferBatch tells them together.
// The box gives the full number, 6, but its titles stop at Noise 4, and the dots at the end stand
// for the one left out.
TEST_F(PlayerNodeTest, SongsThePlayerRefusesAreToldInOneBox)
{
    WriteLibrary(1, "/music");
    NodeWMP node;
    node.LoadMusic(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    ASSERT_TRUE(node.IsReadyForTransfer());
    test::TempDir files;
    for (int i = 0; i < 6; ++i) {
        const wxString path = files.File(wxString::Format("noise%d.mp3", i));
        wxFFile(path, "w").Write("not a song");
        // The song lives for one turn of the loop, so the node has to keep what the box needs, not
        // a pointer to the song.
        CISong song(path);
        song.SetTitle(wxString::Format("Noise %d", i));
        EXPECT_FALSE(node.TransferItem(&song));
    }
    node.FinishTransferBatch();
    ASSERT_TRUE(test::PumpUntil([&] { return !m_ui.messages.empty(); }));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    const wxString text = m_ui.messages[0].text;
    EXPECT_EQ(m_ui.messages[0].caption, "Transfer errors");
    EXPECT_TRUE(text.StartsWith("Failed to add the following 6 file(s)")) << text;
    EXPECT_TRUE(text.Contains("If you closed Windows Media Player,")) << text;
    EXPECT_TRUE(text.Contains("Noise 4\n")) << text;
    EXPECT_FALSE(text.Contains("Noise 5")) << text;
    EXPECT_TRUE(text.EndsWith("....")) << text;
}

namespace {

wxString XPath(const wxString& file, const wxString& path)
{
    return test::CaptureShell("xmllint --xpath " + test::ShellQuote(path) + " " + test::ShellQuote(file) +
                              " 2>/dev/null");
}

// Makes one second of tone with fixed tags: artist Ann, album Sea, track 7. The check is an EXPECT
// because the ASSERT macros return without a value and cannot be used in a function that returns
// one; after a failed encoder the test goes on.
wxString MakeSong(const wxString& path, const wxString& title)
{
    EXPECT_EQ(test::RunShell("sox -q -n -r 44100 -c 2 -b 16 -t wav - synth 1 sine 440 | lame --quiet -b 128 --tt " +
                             test::ShellQuote(title) + " --ta Ann --tl Sea --tn 7 - " + test::ShellQuote(path)),
              0);
    return path;
}

} // namespace

TEST_F(PlayerNodeTest, PlaylistsShowTheirSongsAndTakeTransferredOnes)
{
    test::TempDir songs;
    const wxString held = MakeSong(songs.File("held.mp3"), "Held");
    const wxString unlisted = MakeSong(songs.File("unlisted.mp3"), "Unlisted");
    const wxString fresh = MakeSong(songs.File("fresh.mp3"), "Fresh");
    wxFFile(m_library.File("rhythmdb.xml"), "w")
        .Write("<rhythmdb version=\"2.0\">\n  <entry type=\"song\">\n    <title>Held</title>\n    <location>file://" +
               held + "</location>\n  </entry>\n</rhythmdb>\n");
    // The playlist names the song in other letters.
    wxString upper = "file://" + held;
    upper.Replace("held.mp3", "HELD.mp3");
    wxFFile(m_library.File("playlists.xml"), "w")
        .Write("<rhythmdb-playlists>\n  <playlist name=\"Evening\" type=\"static\">\n    <location>" + upper +
               "</location>\n  </playlist>\n</rhythmdb-playlists>\n");
    NodeWMP node;
    node.LoadMusic(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    ContentList* evening = node.SelectPlaylist("Evening");
    ASSERT_EQ(evening->GetCount(), 1);
    // The entry is matched although its case differs, and the item carries the library's path, not
    // the letters of the playlist.
    EXPECT_EQ(evening->GetItem(0)->GetPath(), held);

    // A song of another node, dropped with a target playlist.
    ASSERT_TRUE(node.IsReadyForTransfer());
    CISong song(fresh);
    song.SetTitle("Fresh");
    song.SetTargetAlbum("Evening");
    EXPECT_TRUE(node.TransferItem(&song));
    // The test set no artist on the song, so "Ann" comes from the tag MakeSong wrote.
    EXPECT_EQ(XPath(m_library.File("rhythmdb.xml"), "string(//entry[title='Fresh']/artist)"), "Ann");
    EXPECT_EQ(XPath(m_library.File("playlists.xml"), "count(//playlist[@name='Evening']/location)"), "2");
    EXPECT_NE(NodeMediaPlayer::FindTitleByPath(fresh, node.GetContentList(3)), "") << "the node lists it";

    // A song the node lists only joins the playlist.
    CISong listed(held);
    listed.SetTitle("Held");
    listed.SetTargetAlbum("Evening");
    // The library keeps its two entries, Held and Fresh, while the playlist grows from two to
    // three and now has Held twice: a duplicate is not refused.
    EXPECT_TRUE(node.TransferItem(&listed));
    EXPECT_EQ(XPath(m_library.File("rhythmdb.xml"), "count(//entry)"), "2");
    EXPECT_EQ(XPath(m_library.File("playlists.xml"), "count(//playlist[@name='Evening']/location)"), "3");

    // A song the library holds but the node does not list adds nothing.
    CISong other(unlisted);
    other.SetTitle("Unlisted");
    wxString withUnlisted = test::CaptureShell("cat " + test::ShellQuote(m_library.File("rhythmdb.xml")));
    // Puts the entry in front of the closing tag, behind the node's back. The node does not scan
    // again, so its own list still lacks the song.
    withUnlisted.Replace("</rhythmdb>", "  <entry type=\"song\">\n    <title>Unlisted</title>\n    <location>file://" +
                                            unlisted + "</location>\n  </entry>\n</rhythmdb>");
    wxFFile(m_library.File("rhythmdb.xml"), "w").Write(withUnlisted);
    other.SetTargetAlbum("Evening");
    EXPECT_FALSE(node.TransferItem(&other));
    EXPECT_EQ(XPath(m_library.File("playlists.xml"), "count(//playlist[@name='Evening']/location)"), "3");
    // A refusal alone shows no box; telling the refused songs is left to FinishTransferBatch,
    // which is not called here.
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(PlayerNodeTest, PlaylistChangesWaitForTheScan)
{
    WriteLibrary(50, "/music");
    NodeWMP node;
    node.LoadMusic(nullptr);
    // The scan waits for this thread to hand it the player: it runs until we pump.
    EXPECT_TRUE(node.IsLoading());
    EXPECT_FALSE(node.AddToPlaylist("Evening", "/music/song 1.mp3"));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, "Still loading the Database. Please try again when complete");
    EXPECT_EQ(m_ui.messages[0].caption, "Playlist Creation Error");
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    EXPECT_EQ(node.GetContentList(3)->GetCount(), 50);
}

// The library is large so that more songs are still on their way when the first ones arrive and
// the node is deleted. Nothing is checked after the delete: passing means that the destructor came
// back without a crash or a hang.
TEST_F(PlayerNodeTest, DeletingTheNodeDuringItsScanEndsTheScan)
{
    WriteLibrary(2000, "/music");
    auto* node = new NodeWMP;
    node->LoadMusic(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return node->GetContentList(3)->GetCount() > 0; }, 60000));
    delete node;
}

// A lost file is looked for under artist, album and "track title", the track in two digits: Ann,
// Sea, 7 and Blue give Ann/Sea/07 Blue.mp3. No setting names the folder above them, so it has to
// come from the song's old path, two levels up from Old/Place.
TEST_F(PlayerNodeTest, AMovedSongIsFollowedInsideTheMusicFolderOnly)
{
    test::TempDir folder;
    const auto root = [&](const wxString& path) { return folder.Path() + "/" + path; };
    wxFileName::Mkdir(root("Old/Place"), 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root("Ann/Sea"), 0755, wxPATH_MKDIR_FULL);
    const wxString old = root("Old/Place/blue.mp3");
    NodeWMP node;
    CISong song(old);
    song.SetTitle("Blue");
    song.SetArtist(wxS("Ann"));
    song.SetAlbum(wxS("Sea"));
    song.SetTrack(7);
    EXPECT_FALSE(node.FollowMovedSongFile(&song)) << "the file did not move";
    EXPECT_EQ(song.GetPath(), old);

    // The player filed it under artist and album, as an organising player does.
    MakeSong(root("Ann/Sea/07 Blue.mp3"), "Blue");
    EXPECT_TRUE(node.FollowMovedSongFile(&song));
    EXPECT_EQ(song.GetPath(), root("Ann/Sea/07 Blue.mp3"));

    CISong escaping(old);
    escaping.SetTitle("Blue");
    escaping.SetArtist(wxS("Ann"));
    escaping.SetAlbum(wxS(".."));
    escaping.SetTrack(7);
    // With ".." as the album, the built path would climb out of the artist's folder. The answer
    // must be false and the song's path untouched.
    EXPECT_FALSE(node.FollowMovedSongFile(&escaping));
    EXPECT_EQ(escaping.GetPath(), old);
}

TEST_F(PlayerNodeTest, AKilledPlayerIsSaidToBeUnreachableUntilItAnswersAgain)
{
    test::TestMpd mpd;
    wxFileName::Mkdir(mpd.Music() + "/Hills", 0755, wxPATH_MKDIR_FULL);
    MakeSong(mpd.Music() + "/Hills/first.mp3", "Hill Song");
    ASSERT_TRUE(mpd.Start());
    ASSERT_EQ(mpd.Mpc("-q add Hills/first.mp3"), 0);
    wxConfigBase::Get()->Write("/Players/iTunesServer", mpd.Socket());
    NodeiTunes node;
    ContentList* songs = node.LoadMusic(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    ASSERT_EQ(songs->GetCount(), 1);
    ASSERT_TRUE(node.IsContentLoaded(3));
    EXPECT_FALSE(node.IsContentIncomplete());
    EXPECT_EQ(node.SelectPlaylist("Play Queue")->GetCount(), 1);

    // Chosen again after the daemon was killed: its songs and queue are not
    // shown as if it answered, and the views are told why.
    mpd.Stop(SIGKILL);
    // True means no more than that the node took the choice. That the daemon is gone shows after
    // the scan, in IsContentIncomplete and its reason.
    EXPECT_TRUE(node.IsContentLoaded(3));
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    EXPECT_TRUE(node.IsContentIncomplete());
    EXPECT_EQ(node.GetIncompleteReason(), "the player cannot be reached; choose it again to try again");
    EXPECT_EQ(songs->GetCount(), 0);
    EXPECT_EQ(node.SelectPlaylist("Play Queue")->GetCount(), 0);
    // The streamed text is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(m_ui.messages.empty()) << "no box: " << m_ui.messages[0].text;

    // Back again, the next choice reads its library.
    ASSERT_TRUE(mpd.Start());
    EXPECT_TRUE(node.IsContentLoaded(3));
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }, 60000));
    EXPECT_FALSE(node.IsContentIncomplete());
    EXPECT_EQ(songs->GetCount(), 1);
}
