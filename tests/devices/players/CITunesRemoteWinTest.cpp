// The iTunes proxy over a real music player daemon started by the test on a
// socket of its own, with songs made by lame and flac; mpc reads what the
// daemon holds.

#include "devices/players/CITunesRemoteWin.h"
#include "devices/players/MediaPlayerInterface.h"

#include "core/CISong.h"
#include "platform/MpdPlayer.h"
#include "tests/common/TestMpd.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/players/ScannedSongs.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/memconf.h>

namespace {

std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// A command that writes one second of tone as WAV to its output; the callers pipe it into an
// encoder. The length comes back as the duration of 1 in the scan test.
wxString Wav()
{
    return "sox -q -n -r 44100 -c 2 -b 16 -t wav - synth 1 sine 440";
}

// Only the track number goes through Format, so a percent sign in a path or title cannot be taken
// for a format. A failed ASSERT ends this helper alone; the caller goes on with the failure
// recorded.
void MakeMp3(const wxString& path, const wxString& title, const wxString& artist, const wxString& album, int track)
{
    ASSERT_EQ(test::RunShell(Wav() + " | lame --quiet -b 128 --tt " + test::ShellQuote(title) + " --ta " +
                             test::ShellQuote(artist) + " --tl " + test::ShellQuote(album) +
                             wxString::Format(" --tn %d --ty 2010 --tg Rock - ", track) + test::ShellQuote(path)),
              0);
}

void MakeFlac(const wxString& path, const wxString& title, int track)
{
    ASSERT_EQ(test::RunShell(Wav() + " | flac -s -f --tag=TITLE=" + test::ShellQuote(title) +
                             " --tag=ARTIST=Cy --tag=ALBUM=Hills --tag=DATE=2001" +
                             wxString::Format(" --tag=TRACKNUMBER=%d -o ", track) + test::ShellQuote(path) + " -"),
              0);
}

struct Scanned : test::ScannedSongs
{
    Scanned() : ScannedSongs(kPlayerITunes) {}
};

// Gives each test a daemon that is not started and a proxy that is not connected, so that a test
// can begin with a filled, an empty or an absent daemon. Members are destroyed in reverse order,
// so the proxy goes before the daemon it talks to.
class ITunesLibraryTest : public testing::Test
{
protected:
    ITunesLibraryTest() : m_previous(wxConfigBase::Set(new wxMemoryConfig))
    {
        // m_proxy is already constructed when this line runs, so the proxy must not need the
        // address before Create.
        wxConfigBase::Get()->Write("/Players/iTunesServer", m_mpd.Socket());
    }
    ~ITunesLibraryTest() override { delete wxConfigBase::Set(m_previous); }

    wxString Music(const wxString& name) const { return m_mpd.Music() + "/" + name; }

    // Five songs and a cover, two stored playlists, two songs queued.
    void StartFilled()
    {
        MakeMp3(Music("blue.mp3"), "Blue", "Ann", "Sea", 1);
        MakeMp3(Music("green.mp3"), "Green", "Ann", "Sea", 2);
        MakeMp3(Music("red.mp3"), "Red", "Bo", "Fire", 3);
        MakeFlac(Music("hill.flac"), "Hill", 4);
        MakeFlac(Music("dale.flac"), "Dale", 5);
        ASSERT_EQ(test::RunShell("convert -size 8x8 xc:red " + test::ShellQuote(Music("cover.jpg"))), 0);
        wxFFile(m_mpd.PlaylistFolder() + "/Mix.m3u", "w").Write("blue.mp3\nhill.flac\n");
        wxFFile(m_mpd.PlaylistFolder() + "/Road.m3u", "w").Write("red.mp3\n");
        ASSERT_TRUE(m_mpd.Start());
        ASSERT_EQ(m_mpd.Mpc("-q add green.mp3"), 0);
        ASSERT_EQ(m_mpd.Mpc("-q add dale.flac"), 0);
        ASSERT_EQ(m_proxy.Create(0, 0), kPlayerDone);
    }

    void Scan(Scanned& scanned) { ASSERT_EQ(m_proxy.ScanLibrary(&test::ScannedSongs::Keep, &scanned, nullptr), kPlayerDone); }

    test::TestMpd m_mpd;
    wxConfigBase* m_previous;
    CITunesRemoteWin m_proxy;
};

} // namespace

TEST_F(ITunesLibraryTest, TheScanDeliversTheSongsAndRecordsTheirIds)
{
    StartFilled();
    Scanned scanned;
    Scan(scanned);
    ASSERT_EQ(scanned.songs.size(), 5u) << "the cover is no track";
    EXPECT_EQ(scanned.wrongType, 0);
    CISong* blue = scanned.Titled("Blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->GetPath(), Music("blue.mp3"));
    EXPECT_EQ(blue->GetArtist(), "Ann");
    EXPECT_EQ(blue->GetAlbum(), "Sea");
    EXPECT_EQ(blue->GetGenre(), "Rock");
    EXPECT_EQ(blue->GetYear(), "2010");
    EXPECT_EQ(blue->GetTrack(), 1);
    EXPECT_EQ(blue->GetDuration(), 1);
    EXPECT_EQ(blue->GetFileSize(), wxFileName::GetSize(Music("blue.mp3")).GetValue());
    // The scan recorded an id under each full path. PersistentIdOf must give the same high and low
    // parts for the path relative to the music folder, which is just the file name here.
    for (const wxString name : {"blue.mp3", "green.mp3", "red.mp3", "hill.flac", "dale.flac"}) {
        CITunesRemoteWin::PersistentId id;
        ASSERT_TRUE(m_proxy.FindPersistentId(Music(name), id)) << name;
        long high = 0;
        long low = 0;
        platform::MpdPlayer::PersistentIdOf(name.utf8_string(), high, low);
        EXPECT_EQ(id.high, high);
        EXPECT_EQ(id.low, low);
    }
    long count = -1;
    EXPECT_EQ(m_proxy.GetTrackCount(count), kPlayerDone);
    EXPECT_EQ(count, 5);
}

// An empty library is a success, not a failure: the scan answers kPlayerDone without delivering a
// song.
TEST_F(ITunesLibraryTest, AnEmptyDatabaseAnswersWithoutCallbacks)
{
    ASSERT_TRUE(m_mpd.Start());
    ASSERT_EQ(m_proxy.Create(0, 0), kPlayerDone);
    Scanned scanned;
    Scan(scanned);
    EXPECT_TRUE(scanned.songs.empty());
}

TEST_F(ITunesLibraryTest, TracksAreFoundReadAndWrittenByTheirRecordedLocation)
{
    StartFilled();
    Scanned scanned;
    Scan(scanned);

    // The scan has to come first, because a track is found by the path it recorded. Case counts,
    // so BLUE.mp3 is missing although blue.mp3 is there.
    EXPECT_EQ(m_proxy.FindTrack("Blue", Music("blue.mp3")), kPlayerDone);
    EXPECT_EQ(m_proxy.FindTrack("Blue", Music("BLUE.mp3")), kPlayerTrackMissing);
    EXPECT_EQ(m_proxy.FindTrack("Blue", Music("none.mp3")), kPlayerTrackMissing);

    CISong song;
    song.SetTitle("Mine");
    ASSERT_EQ(m_proxy.ReadTrackInfo("Red", Music("red.mp3"), &song), kPlayerDone);
    EXPECT_EQ(song.GetTitle(), "Mine") << "the title is never read";
    EXPECT_EQ(song.GetArtist(), "Bo");
    EXPECT_EQ(song.GetAlbum(), "Fire");
    EXPECT_EQ(song.GetPath(), Music("red.mp3"));
    EXPECT_EQ(m_proxy.ReadTrackInfo("Red", Music("Red.mp3"), &song), kPlayerTrackMissing);
    EXPECT_EQ(m_proxy.WriteTrackInfo("Red", Music("elsewhere.mp3"), &song), kPlayerTrackMissing);

    song.SetGenre(wxS("Jazz"));
    song.SetComment("Calm");
    song.SetTagsCleaned(true);
    song.SetTrack(9);
    song.SetYear(wxS("abc"));
    ASSERT_EQ(m_proxy.WriteTrackInfo("Red", Music("red.mp3"), &song), kPlayerDone);
    // The daemon still finds the song by the title Red although the song object says "Mine", so
    // the title is not written either. The year "abc" leaves no date, hence nothing after the last
    // slash.
    EXPECT_EQ(m_mpd.MpcOutput("-f '%genre%/%track%/%date%' find title Red"), "Jazz/9/");

    Scanned again;
    Scan(again);
    CISong* red = again.Titled("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->GetGenre(), "Jazz");
    EXPECT_EQ(red->GetTrack(), 9);
    EXPECT_EQ(red->GetYear(), "0") << "a year of no digits is written as 0";
    // The mark of cleaned tags travels inside the comment, so the comment is compared without it
    // and without trailing blanks.
    EXPECT_TRUE(red->AreTagsCleaned()) << red->GetComment();
    EXPECT_EQ(red->GetCommentWithoutMarker().Trim(), "Calm");
}

TEST_F(ITunesLibraryTest, PlaylistsAreListedFoundAndFilled)
{
    StartFilled();
    wxArrayString names;
    // An entry put in beforehand shows that names are appended and the array is not cleared. The
    // daemon's queue is offered as one more playlist, after the stored ones.
    names.Add("Kept");
    EXPECT_EQ(m_proxy.ListPlaylists(names), kPlayerDone);
    EXPECT_EQ(Strings(names), (std::vector<wxString>{"Kept", "Mix", "Road", "Play Queue"}));

    wxArrayString queued;
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Play Queue", queued), kPlayerDone);
    EXPECT_EQ(Strings(queued), (std::vector<wxString>{Music("green.mp3"), Music("dale.flac")}));

    EXPECT_EQ(m_proxy.AddTrackToPlaylist("Mix", Music("red.mp3")), kPlayerDone);
    EXPECT_EQ(m_mpd.MpcOutput("-f %file% playlist Mix"), "blue.mp3\nhill.flac\nred.mp3");
    // An unknown name is answered with kPlayerPlaylistMissing and creates nothing: the listing at
    // the end of the test shows just Mix and Road.
    EXPECT_EQ(m_proxy.AddTrackToPlaylist("Nowhere", Music("red.mp3")), kPlayerPlaylistMissing);
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Nowhere", queued), kPlayerPlaylistMissing);
    EXPECT_EQ(m_proxy.DeletePlaylist("Nowhere"), kPlayerPlaylistMissing);
    EXPECT_EQ(m_proxy.AddTrackToPlaylist("mix", Music("red.mp3")), kPlayerPlaylistMissing) << "names keep their case";

    // Red is in the playlist at this moment, but title and path must both match, so the wrong
    // title finds nothing.
    EXPECT_EQ(m_proxy.RemoveTrackFromPlaylist("Mix", "Nothing", Music("red.mp3")), kPlayerTrackMissing);
    EXPECT_EQ(m_proxy.RemoveTrackFromPlaylist("Mix", "Hill", Music("hill.flac")), kPlayerDone);
    EXPECT_EQ(m_mpd.MpcOutput("-f %file% playlist Mix"), "blue.mp3\nred.mp3");

    EXPECT_EQ(m_proxy.CreatePlaylist("Night"), kPlayerDone);
    EXPECT_NE(m_proxy.CreatePlaylist("Road"), kPlayerDone) << "an existing playlist is never emptied";
    EXPECT_EQ(m_mpd.MpcOutput("-f %file% playlist Road"), "red.mp3");
    EXPECT_EQ(m_proxy.DeletePlaylist("Night"), kPlayerDone);
    EXPECT_EQ(m_mpd.MpcOutput("lsplaylists | sort"), "Mix\nRoad");
}

// Both rules are static and need no daemon. In these rows a playlist is listed when its first flag
// is set, its last is not and its number is 0 or 4. The last flag wins over the 4, so a smart
// folder is left out.
TEST(ITunesPlaylistRules, FoldersAreListedSmartPlaylistsNotAndTheLastOfANameIsTaken)
{
    using Info = CITunesRemoteWin::PlaylistInfo;
    const struct
    {
        Info playlist;
        bool listed;
    } cases[] = {
        {{"Plain", true, 0, false}, true},   {{"Folder", true, 4, false}, true},
        {{"Smart", true, 0, true}, false},   {{"Purchased", true, 1, false}, false},
        {{"Library", false, 0, false}, false}, {{"Smart folder", true, 4, true}, false},
    };
    for (const auto& one : cases)
        EXPECT_EQ(CITunesRemoteWin::IsListedPlaylist(one.playlist), one.listed) << one.playlist.name;

    // Entries 0, 2 and 3 are named Mix; 2 drops out because its first flag is false, and 3 is the
    // later of the other two. Entry 4 differs in case. A smart playlist can thus be picked by name
    // although it is not listed. No match gives -1.
    const std::vector<Info> playlists = {{"Mix", true, 0, false},
                                         {"Road", true, 0, false},
                                         {"Mix", false, 0, false},
                                         {"Mix", true, 0, true},
                                         {"mix", true, 0, false}};
    EXPECT_EQ(CITunesRemoteWin::PickUserPlaylist(playlists, "Mix"), 3) << "the last user playlist, smart or not";
    EXPECT_EQ(CITunesRemoteWin::PickUserPlaylist(playlists, "Road"), 1);
    EXPECT_EQ(CITunesRemoteWin::PickUserPlaylist(playlists, "None"), -1);
}

TEST_F(ITunesLibraryTest, AddedFilesAreCopiedIntoTheMusicFolder)
{
    StartFilled();
    test::TempDir outside;
    MakeMp3(outside.File("new.mp3"), "New", "Dee", "Lake", 1);
    CISong song(outside.File("new.mp3"));
    // The target folder comes from the file's tags, artist Dee and album Lake. After the copy the
    // song's path names the new file, not the one outside.
    ASSERT_EQ(m_proxy.AddFile(&song), kPlayerDone);
    EXPECT_EQ(song.GetPath(), Music("Dee/Lake/new.mp3"));
    EXPECT_TRUE(wxFileExists(Music("Dee/Lake/new.mp3")));
    EXPECT_TRUE(m_mpd.MpcOutput("listall").Contains("Dee/Lake/new.mp3"));
    EXPECT_EQ(m_proxy.FindTrack("New", Music("Dee/Lake/new.mp3")), kPlayerDone) << "its location is recorded";

    // A second folder allows another file called new.mp3. Its artist and album lead to the same
    // target, so the copy gets "(2)" before the extension and the first one is not overwritten.
    test::TempDir other;
    MakeMp3(other.File("new.mp3"), "Other", "Dee", "Lake", 2);
    CISong second(other.File("new.mp3"));
    ASSERT_EQ(m_proxy.AddFile(&second), kPlayerDone);
    EXPECT_EQ(second.GetPath(), Music("Dee/Lake/new (2).mp3"));
    EXPECT_EQ(m_mpd.MpcOutput("-f %title% find album Lake | sort"), "New\nOther") << "both are kept";

    MakeMp3(outside.File("a.mp3"), "A", "Eve", "Pond", 1);
    MakeMp3(outside.File("b.mp3"), "B", "Eve", "Pond", 2);
    wxArrayString both;
    both.Add(outside.File("a.mp3"));
    both.Add(outside.File("b.mp3"));
    // AddFiles takes bare paths, so there is no song object whose path could tell the caller where
    // a copy went.
    ASSERT_EQ(m_proxy.AddFiles(both), kPlayerDone);
    EXPECT_EQ(m_mpd.MpcOutput("-f %title% find album Pond | sort"), "A\nB");
    EXPECT_EQ(m_proxy.FindTrack("A", Music("Eve/Pond/a.mp3")), kPlayerTrackMissing) << "AddFiles records nothing";

    wxFFile(outside.File("noise.mp3"), "w").Write("not a song");
    CISong noise(outside.File("noise.mp3"));
    // The answer is kPlayerDone even though the file was not added. What tells a caller is the
    // song's path: unchanged means not taken.
    EXPECT_EQ(m_proxy.AddFile(&noise), kPlayerDone);
    EXPECT_EQ(noise.GetPath(), outside.File("noise.mp3"));
    EXPECT_FALSE(m_mpd.MpcOutput("listall").Contains("noise"));
}

TEST_F(ITunesLibraryTest, RefusedCallsAnswer2UntilTheyAreAcceptedAgain)
{
    StartFilled();
    Scanned scanned;
    Scan(scanned);
    EXPECT_EQ(m_proxy.Invoke(6), kPlayerDone);
    CISong song(Music("blue.mp3"));
    wxArrayString list;
    long count = 0;
    // Invoke(6) has switched these calls off until Invoke(7). A braced list is evaluated from left
    // to right, so the index printed on a failure is the position of the call, from 0 for
    // ScanLibrary to 12 for RemoveTrackFromPlaylist.
    const int answers[] = {
        m_proxy.ScanLibrary(&test::ScannedSongs::Keep, &scanned, nullptr),
        m_proxy.GetTrackCount(count),
        m_proxy.AddFile(&song),
        m_proxy.AddFiles(list),
        m_proxy.RemoveTrack("Blue", Music("blue.mp3")),
        m_proxy.ReadTrackInfo("Blue", Music("blue.mp3"), &song),
        m_proxy.WriteTrackInfo("Blue", Music("blue.mp3"), &song),
        m_proxy.ListPlaylists(list),
        m_proxy.CreatePlaylist("New"),
        m_proxy.DeletePlaylist("Mix"),
        m_proxy.ListPlaylistTracks("Mix", list),
        m_proxy.AddTrackToPlaylist("Mix", Music("red.mp3")),
        m_proxy.RemoveTrackFromPlaylist("Mix", "Blue", Music("blue.mp3")),
    };
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; ++i)
        EXPECT_EQ(answers[i], kPlayerCallsDisabled) << "operation " << i;
    // FindTrack is not among the refused calls and still answers while they are switched off.
    EXPECT_EQ(m_proxy.FindTrack("Blue", Music("blue.mp3")), kPlayerDone);
    EXPECT_EQ(m_proxy.Invoke(7), kPlayerDone);
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Mix", list), kPlayerDone);
    EXPECT_EQ(m_mpd.MpcOutput("lsplaylists | sort"), "Mix\nRoad") << "nothing was written meanwhile";
}

TEST_F(ITunesLibraryTest, WithoutADaemonNothingIsReachedOrWritten)
{
    CITunesRemoteWin unanswered;
    EXPECT_EQ(unanswered.Create(0, 0), kPlayerITunesMissing) << "nothing listens on the socket";
    {
        MediaPlayerInterface player;
        EXPECT_EQ(player.Detect() & kPlayerITunes, 0);
        EXPECT_EQ(player.Connect(kPlayerITunes, 0, 0), kPlayerITunesMissing);
    }
    wxArrayString list;
    EXPECT_EQ(unanswered.BringPlayerToFront(false), kPlayerNoWindow);
    // These answers need no connection: the proxy never reached a daemon and still says
    // kPlayerNotOffered, leaving the array empty.
    EXPECT_EQ(unanswered.ListGenres(list), kPlayerNotOffered);
    EXPECT_EQ(unanswered.ListGenreTracks("a", list), kPlayerNotOffered);
    EXPECT_EQ(unanswered.ListAlbums(list), kPlayerNotOffered);
    EXPECT_EQ(unanswered.ListAlbumTracks("a", list), kPlayerNotOffered);
    EXPECT_EQ(unanswered.ListArtists(list), kPlayerNotOffered);
    EXPECT_EQ(unanswered.ListArtistTracks("a", list), kPlayerNotOffered);
    EXPECT_TRUE(list.empty());

    StartFilled();
    Scanned scanned;
    Scan(scanned);
    // From here the proxy has recorded locations but no daemon. Blue was recorded, yet FindTrack
    // must answer kPlayerFail and not kPlayerTrackMissing, so that a daemon that is gone is not
    // mistaken for a missing track.
    m_mpd.Stop();
    CISong song(Music("blue.mp3"));
    song.SetGenre(wxS("Changed"));
    EXPECT_EQ(m_proxy.ListPlaylists(list), kPlayerFail);
    EXPECT_EQ(m_proxy.FindTrack("Blue", Music("blue.mp3")), kPlayerFail);
    EXPECT_EQ(m_proxy.AddTrackToPlaylist("Mix", Music("red.mp3")), kPlayerFail);
    // StartFilled wrote blue.mp3 and hill.flac, each with a line end: 9 + 10 = 19 bytes. A longer
    // file would mean that red.mp3 had been added.
    EXPECT_EQ(wxFFile(m_mpd.PlaylistFolder() + "/Mix.m3u").Length(), 19) << "nothing written";
}
