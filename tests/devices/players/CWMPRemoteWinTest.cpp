// The Windows Media Player proxy over a music library folder written in the
// desktop player's format: the scan, the track and playlist operations and
// the browse lists, checked in the saved files with xmllint.

#include "devices/players/CPlayerMonitor.h"
#include "devices/players/CWMPRemoteWin.h"
#include "devices/players/MediaPlayerInterface.h"

#include "core/CISong.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/players/ScannedSongs.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/memconf.h>

#include <atomic>
#include <thread>

namespace {

// CISong carries this text inside the comment once its tags are marked as cleaned. The tests check
// that it is there before a save and absent from the saved file.
const wxString kMarker = wxS("%%CleanedByAMG%%");

// One library entry as WriteLibrary puts it out. The tests fill it by brace initialisation, so the
// member order matters. Title and location are escaped on writing; type and fields go in unchanged
// and must already be valid XML.
struct Entry
{
    wxString type = wxS("song");
    wxString title;
    wxString location; // a file URI
    wxString fields;   // further elements, as written
};

wxString Escape(const wxString& text)
{
    wxString escaped = text;
    // The ampersand must be replaced first. Done after the less-than sign, it would also hit the
    // ampersand of the new &lt; and give &amp;lt; instead. Quotes are left alone, so the result
    // suits element text and not attribute values.
    escaped.Replace("&", "&amp;");
    escaped.Replace("<", "&lt;");
    return escaped;
}

// Replaces the whole file with the text as UTF-8. A failed ASSERT returns from this helper alone,
// which must therefore return void; the calling test is marked as failed but runs on.
void WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(text, wxConvUTF8);
}

// As a vector the names compare with a literal list in one check, which covers order and
// duplicates too.
std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    // A file that cannot be opened gives an empty text and no test failure.
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// What xmllint finds at the XPath in the file (text of the nodes, joined).
wxString XPath(const wxString& file, const wxString& path)
{
    // Both arguments are quoted for the shell, since the expressions hold brackets and quotes.
    // Error output is dropped, so a broken file shows up as a result that differs from the
    // expected one.
    return test::CaptureShell("xmllint --xpath " + test::ShellQuote(path) + " " + test::ShellQuote(file) +
                              " 2>/dev/null");
}

class WMPLibraryTest : public testing::Test
{
protected:
    // Set installs the new configuration and returns the one it replaces, which is kept for the
    // destructor. m_proxy is built after this swap but before the folder is written below, so its
    // constructor cannot see the setting; Create is the first call that can.
    WMPLibraryTest() : m_previous(wxConfigBase::Set(new wxMemoryConfig))
    {
        wxConfigBase::Get()->Write("/Players/WMPLibrary", m_folder.Path());
    }
    // Set hands back the in-memory configuration while the previous one goes in again, and the
    // delete frees it. The members die after this body, so m_proxy is destroyed with the previous
    // configuration already active.
    ~WMPLibraryTest() override { delete wxConfigBase::Set(m_previous); }

    wxString Database() const { return m_folder.File("rhythmdb.xml"); }
    wxString Playlists() const { return m_folder.File("playlists.xml"); }
    // The name must come percent-encoded where it needs it, while Path takes the plain file name.
    // "song%207.mp3" here and "song 7.mp3" there mean the same file.
    wxString Uri(const wxString& name) const { return "file://" + m_folder.Path() + "/" + name; }
    wxString Path(const wxString& name) const { return m_folder.File(name); }

    // Writes a complete rhythmdb.xml in the order given, which the list checks rely on. The fields
    // text stands between location and mtime and has to bring its own indentation and line ends.
    void WriteLibrary(const std::vector<Entry>& entries)
    {
        wxString text = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n";
        for (const Entry& entry : entries)
            text += "  <entry type=\"" + entry.type + "\">\n    <title>" + Escape(entry.title) +
                    "</title>\n    <location>" + Escape(entry.location) + "</location>\n" + entry.fields +
                    "    <mtime>1700000000</mtime>\n  </entry>\n";
        text += "</rhythmdb>\n";
        WriteText(Database(), text);
    }

    // The body goes in unescaped, so it must consist of well-formed playlist elements such as
    // Static returns.
    void WritePlaylists(const wxString& body)
    {
        WriteText(Playlists(), "<?xml version=\"1.0\"?>\n<rhythmdb-playlists>\n" + body + "</rhythmdb-playlists>\n");
    }

    // Builds one playlist element with a fixed list of songs. Name and URIs are not escaped, so
    // callers pass text without XML special characters. An empty list gives a playlist without
    // locations.
    static wxString Static(const wxString& name, const std::vector<wxString>& uris)
    {
        wxString text = "  <playlist name=\"" + name +
                        "\" show-browser=\"false\" browser-position=\"180\" search-type=\"search-match\" "
                        "type=\"static\">\n";
        for (const wxString& uri : uris)
            text += "    <location>" + uri + "</location>\n";
        return text + "  </playlist>\n";
    }

    // A real MP3 with tags, made by lame.
    wxString MakeSong(const wxString& name, const wxString& title, const wxString& artist)
    {
        const wxString path = Path(name);
        // sox makes one second of a 440 Hz tone and lame encodes it. Album Sea, track 3, year 2011
        // and genre Jazz are the same for each song, and later checks count on the track and the
        // year.
        const wxString command = "sox -q -n -r 44100 -c 2 -b 16 -t wav - synth 1 sine 440 | lame --quiet -b 128 --tt " +
                                 test::ShellQuote(title) + " --ta " + test::ShellQuote(artist) +
                                 " --tl Sea --tn 3 --ty 2011 --tg Jazz - " + test::ShellQuote(path);
        // EXPECT and not ASSERT, because a fatal check cannot stand in a function that returns a
        // value.
        EXPECT_EQ(test::RunShell(command), 0);
        return path;
    }

    // Call this once the library is written. A failed ASSERT ends this helper but not the test
    // that called it.
    void Open()
    {
        ASSERT_EQ(m_proxy.Create(0, 0), kPlayerDone);
    }

    test::TempDir m_folder;
    wxConfigBase* m_previous;
    CWMPRemoteWin m_proxy;
};

// Fixes the player type the scan callback should report; songs announced under another type are
// counted in wrongType.
struct Scanned : test::ScannedSongs
{
    Scanned() : ScannedSongs(kPlayerWMP) {}
};

} // namespace

// Shows that a scan and the track count disagree on purpose: 250 songs are delivered, while the
// count of 252 takes in the two entries of type "ignore".
TEST_F(WMPLibraryTest, TheScanDeliversTheSongsAndTheCountHoldsEveryItem)
{
    std::vector<Entry> entries;
    // The doubled percent sign makes Format write a literal one, so entry 7 gets "song%207.mp3",
    // and the scan has to decode that to "song 7.mp3".
    for (int i = 0; i < 250; ++i)
        entries.push_back({wxS("song"), wxString::Format("Song %d", i), Uri(wxString::Format("song%%20%d.mp3", i)),
                           "    <genre>Rock</genre>\n    <artist>Ann</artist>\n"});
    entries.push_back({wxS("ignore"), wxS(""), Uri("clip.avi"), wxS("")});
    entries.push_back({wxS("ignore"), wxS(""), Uri("photo.jpg"), wxS("")});
    WriteLibrary(entries);
    Open();

    test::RecordingLog log;
    Scanned scanned;
    // The scan runs directly on this thread. Without a thread record, given as nullptr, there is
    // nothing that could ask it to stop.
    EXPECT_EQ(m_proxy.ScanLibrary(&test::ScannedSongs::Keep, &scanned, nullptr), kPlayerDone);
    ASSERT_EQ(scanned.songs.size(), 250u);
    EXPECT_EQ(scanned.wrongType, 0);
    EXPECT_EQ(scanned.songs[7]->GetTitle(), "Song 7");
    EXPECT_EQ(scanned.songs[7]->GetPath(), Path("song 7.mp3")) << "the file URI is a local path";
    EXPECT_EQ(scanned.songs[7]->GetArtist(), "Ann");
    EXPECT_EQ(scanned.songs[7]->GetGenre(), "Rock");

    // Starts at -1 so that a call which leaves the count untouched cannot pass.
    long count = -1;
    EXPECT_EQ(m_proxy.GetTrackCount(count), kPlayerDone);
    EXPECT_EQ(count, 252);

    // Progress is logged at each full hundred: 250 songs give a line at 100 and one at 200, and
    // nothing for the rest.
    std::vector<wxString> progress;
    for (const auto& record : log.records)
        if (record.text.StartsWith("Scanned so far"))
            progress.push_back(record.text);
    EXPECT_EQ(progress, (std::vector<wxString>{"Scanned so far 100 tracks...", "Scanned so far 200 tracks..."}));
}

// Covers the odd values: numbers with trailing text, numbers that are no numbers, fractions, day
// counts and empty elements.
TEST_F(WMPLibraryTest, FieldsAreConvertedAsThePlayerGivesThem)
{
    WriteLibrary({
        {wxS("song"), wxS("Digits then text"), Uri("a.mp3"),
         "    <artist></artist>\n    <file-size>12345abc</file-size>\n    <bitrate>192</bitrate>\n"
         "    <date>733773</date>\n    <duration>215.9</duration>\n    <genre>Rock</genre>\n"
         "    <track-number>4</track-number>\n    <comment>Fine</comment>\n    <composer>Cy</composer>\n"
         "    <album>Sea</album>\n"},
        {wxS("song"), wxS("No number"), Uri("b.mp3"), "    <file-size>abc</file-size>\n    <genre>Jazz</genre>\n"},
        {wxS("song"), wxS("No genre"), Uri("c.mp3"), "    <genre></genre>\n"},
        {wxS("song"), wxS("Rock again"), Uri("d.mp3"), "    <genre>Rock</genre>\n"},
    });
    Open();

    CISong first;
    // Set beforehand to show that an empty artist in the library overwrites the song's value and
    // is not skipped.
    first.SetArtist(wxS("Before"));
    ASSERT_EQ(m_proxy.ReadTrackInfo("Digits then text", Path("a.mp3"), &first), kPlayerDone);
    EXPECT_EQ(first.GetArtist(), "") << "an empty display artist gives the author, also when empty";
    // The leading digits count and the rest is dropped, so "12345abc" gives 12345. With no leading
    // digit, as in "abc" of the second song, the size is 0.
    EXPECT_EQ(first.GetFileSize(), 12345);
    EXPECT_EQ(first.GetBitRate(), 192);
    // The date is a count of days with 1 January of the year 1 as day 1. 733773 is 1 January 2010,
    // and the song receives just the year.
    EXPECT_EQ(first.GetYear(), "2010");
    // The fraction is cut off, not rounded: 215.9 seconds become 215.
    EXPECT_EQ(first.GetDuration(), 215);
    EXPECT_EQ(first.GetTrack(), 4);
    EXPECT_EQ(first.GetComment(), "Fine");
    EXPECT_EQ(first.GetComposer(), "Cy");
    EXPECT_EQ(first.GetAlbum(), "Sea");

    CISong second;
    ASSERT_EQ(m_proxy.ReadTrackInfo("No number", Path("b.mp3"), &second), kPlayerDone);
    EXPECT_EQ(second.GetFileSize(), 0);
    EXPECT_EQ(second.GetYear(), "");

    wxArrayString genres;
    // The lists append to what the caller passes in, so this entry must survive. The genres follow
    // in order of first appearance, with Rock once despite two songs and the empty genre left out.
    genres.Add("Kept");
    EXPECT_EQ(m_proxy.ListGenres(genres), kPlayerDone);
    EXPECT_EQ(Strings(genres), (std::vector<wxString>{"Kept", "Rock", "Jazz"}));

    wxArrayString albums;
    // An album nobody has is not an error: the call succeeds and the list stays empty.
    EXPECT_EQ(m_proxy.ListAlbumTracks("Nothing", albums), kPlayerDone);
    EXPECT_TRUE(albums.empty());
    wxArrayString rock;
    EXPECT_EQ(m_proxy.ListGenreTracks("Rock", rock), kPlayerDone);
    EXPECT_EQ(Strings(rock), (std::vector<wxString>{"Digits then text", "Rock again"}));
}

// Two entries share the title Blue, so title alone cannot pick one. Read, find and remove must all
// use the location as well.
TEST_F(WMPLibraryTest, TracksOfOneTitleAreToldApartByTheirLocation)
{
    // These two files exist on disk so that the test can show that removing a track leaves its
    // file alone.
    WriteText(Path("first.mp3"), "one");
    WriteText(Path("second.mp3"), "two");
    WriteLibrary({{wxS("song"), wxS("Blue"), Uri("first.mp3"), "    <album>First</album>\n"},
                  {wxS("song"), wxS("Blue"), Uri("second.mp3"), "    <album>Second</album>\n"},
                  {wxS("song"), wxS("Green"), Uri("green.mp3"), wxS("")}});
    Open();

    CISong song;
    ASSERT_EQ(m_proxy.ReadTrackInfo("Blue", Path("second.mp3"), &song), kPlayerDone);
    EXPECT_EQ(song.GetAlbum(), "Second");
    EXPECT_EQ(song.GetPath(), Path("second.mp3"));

    CISong unchanged;
    unchanged.SetAlbum(wxS("Mine"));
    // The title exists but no entry has this location. That gets a different code from an unknown
    // title, and the caller's song keeps its values.
    EXPECT_EQ(m_proxy.ReadTrackInfo("Blue", Path("third.mp3"), &unchanged), kPlayerTrackUnmatched);
    EXPECT_EQ(unchanged.GetAlbum(), "Mine");
    EXPECT_EQ(m_proxy.ReadTrackInfo("Blue", Path("second.mp3"), nullptr), kPlayerNoSong);
    EXPECT_EQ(m_proxy.ReadTrackInfo("Red", Path("second.mp3"), &unchanged), kPlayerTrackMissing);

    EXPECT_EQ(m_proxy.FindTrack("Blue", Path("second.mp3")), kPlayerDone);
    // Location matching respects upper and lower case.
    EXPECT_EQ(m_proxy.FindTrack("Blue", Path("SECOND.mp3")), kPlayerTrackMissing);

    // RemoveTrack reports a wrong location as missing, where ReadTrackInfo calls it unmatched.
    EXPECT_EQ(m_proxy.RemoveTrack("Blue", Path("third.mp3")), kPlayerTrackMissing);
    EXPECT_EQ(m_proxy.RemoveTrack("Blue", Path("second.mp3")), kPlayerDone);
    EXPECT_EQ(XPath(Database(), "count(//entry)"), "2");
    // The string function takes the first matching node. Had the wrong Blue been removed, this
    // would read "Second".
    EXPECT_EQ(XPath(Database(), "string(//entry[title='Blue']/album)"), "First");
    EXPECT_TRUE(wxFileExists(Path("second.mp3"))) << "the file stays on disk";
    EXPECT_EQ(m_proxy.FindTrack("Blue", Path("first.mp3")), kPlayerDone);
}

// Writes a song marked as cleaned, checks the saved XML, then reads it back through a second
// proxy. Elements the proxy does not know must come through with their attributes.
TEST_F(WMPLibraryTest, WrittenFieldsAreSavedWithoutTheCleanedMarker)
{
    WriteLibrary({{wxS("song"), wxS("Blue"), Uri("blue.mp3"),
                   "    <artist>Old</artist>\n    <unknown-field keep=\"yes\">kept</unknown-field>\n"}});
    Open();

    CISong song;
    song.SetTitle("Blue");
    song.SetPath(Path("blue.mp3"), false);
    song.SetTrack(7);
    song.SetArtist(wxS("Ann"));
    song.SetGenre(wxS("Jazz"));
    song.SetYear(wxS("1999"));
    song.SetComment("Calm");
    song.SetTagsCleaned(true);
    // Proves that the marker really is in the comment before the write; without this, the check
    // for plain "Calm" in the file would show nothing.
    ASSERT_TRUE(song.GetComment().Contains(kMarker));
    ASSERT_EQ(m_proxy.WriteTrackInfo("Blue", Path("blue.mp3"), &song), kPlayerDone);

    EXPECT_EQ(XPath(Database(), "string(//entry/track-number)"), "7");
    EXPECT_EQ(XPath(Database(), "string(//entry/artist)"), "Ann");
    EXPECT_EQ(XPath(Database(), "string(//entry/comment)"), "Calm");
    EXPECT_EQ(XPath(Database(), "string(//entry/genre)"), "Jazz");
    // 1998 full years make 1998 x 365 = 729270 days plus 484 leap days, so the next day, 1 January
    // 1999, is day 729755.
    EXPECT_EQ(XPath(Database(), "string(//entry/date)"), "729755") << "1 January 1999";
    EXPECT_EQ(XPath(Database(), "string(//entry/unknown-field/@keep)"), "yes");

    // A fresh proxy has to load the file, so the values below come from disk and not from the
    // memory of the first one.
    CWMPRemoteWin again;
    ASSERT_EQ(again.Create(0, 0), kPlayerDone);
    CISong plain;
    ASSERT_EQ(again.ReadTrackInfo("Blue", Path("blue.mp3"), &plain), kPlayerDone);
    EXPECT_EQ(plain.GetTrack(), 7);
    EXPECT_EQ(plain.GetArtist(), "Ann");
    EXPECT_EQ(plain.GetComment(), "Calm");
    EXPECT_EQ(plain.GetYear(), "1999");

    CISong cleaned;
    // Marked before the read: ReadTrackInfo replaces the comment, yet has to keep the mark the
    // song already carries.
    cleaned.SetTagsCleaned(true);
    ASSERT_EQ(again.ReadTrackInfo("Blue", Path("blue.mp3"), &cleaned), kPlayerDone);
    EXPECT_TRUE(cleaned.AreTagsCleaned()) << "the marker stays with the song";
    EXPECT_EQ(cleaned.GetCommentWithoutMarker().Trim(), "Calm");
}

// Takes the playlist file through listing, deleting, filling and creating, with one automatic
// list, one queue and two static lists of the same name.
TEST_F(WMPLibraryTest, PlaylistsAreListedChangedAndFilled)
{
    WriteLibrary({{wxS("song"), wxS("Blue"), Uri("blue.mp3"), wxS("")},
                  {wxS("song"), wxS("Green"), Uri("green.mp3"), wxS("")}});
    WritePlaylists(Static("Mix", {Uri("blue.mp3")}) +
                   "  <playlist name=\"Top\" show-browser=\"false\" browser-position=\"180\" "
                   "search-type=\"search-match\" type=\"automatic\" sort-key=\"Rating\" sort-direction=\"1\">"
                   "<conjunction/></playlist>\n"
                   "  <playlist name=\"Play Queue\" show-browser=\"false\" browser-position=\"180\" "
                   "search-type=\"search-match\" type=\"queue\"/>\n" +
                   Static("Twice", {Uri("blue.mp3")}) + Static("Twice", {Uri("green.mp3")}));
    Open();

    wxArrayString names;
    EXPECT_EQ(m_proxy.ListPlaylists(names), kPlayerDone);
    // Just the static playlists are listed; the automatic one and the queue are passed over. Equal
    // names both appear.
    EXPECT_EQ(Strings(names), (std::vector<wxString>{"Mix", "Twice", "Twice"}));

    EXPECT_EQ(m_proxy.DeletePlaylist("Twice"), kPlayerDone);
    EXPECT_EQ(XPath(Playlists(), "count(//playlist[@name='Twice'])"), "1");
    wxArrayString left;
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Twice", left), kPlayerDone);
    // Playlist tracks come back as local paths, whereas the genre lists return titles. The
    // remaining "Twice" holds green.mp3, which identifies it as the second.
    EXPECT_EQ(Strings(left), (std::vector<wxString>{Path("green.mp3")})) << "the first one went";
    EXPECT_EQ(m_proxy.DeletePlaylist("Nowhere"), kPlayerPlaylistMissing);
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Nowhere", left), kPlayerPlaylistMissing);

    // A file the library does not hold yet joins it, then the playlist.
    const wxString song = MakeSong("new song é.mp3", "Fresh", "Bo");
    ASSERT_EQ(m_proxy.AddTrackToPlaylist("Mix", song), kPlayerDone);
    EXPECT_EQ(XPath(Database(), "string(//entry[title='Fresh']/artist)"), "Bo");
    EXPECT_EQ(XPath(Database(), "string(//entry[title='Fresh']/@type)"), "song");
    EXPECT_EQ(XPath(Database(), "string(//entry[title='Fresh']/track-number)"), "3");
    const wxString location = XPath(Database(), "string(//entry[title='Fresh']/location)");
    EXPECT_TRUE(location.StartsWith("file:///")) << location;
    // The library and the playlist must hold the same URI text, since the location is what links
    // the two files.
    EXPECT_EQ(XPath(Playlists(), "string(//playlist[@name='Mix']/location[2])"), location);
    wxArrayString mix;
    EXPECT_EQ(m_proxy.ListPlaylistTracks("Mix", mix), kPlayerDone);
    EXPECT_EQ(Strings(mix), (std::vector<wxString>{Path("blue.mp3"), song}));
    // This file does not exist, so no song can be read from it and the call fails.
    EXPECT_EQ(m_proxy.AddTrackToPlaylist("Mix", Path("unreadable.mp3")), kPlayerFail);

    // No matching location: nothing changes.
    const wxString before = ReadText(Playlists());
    EXPECT_EQ(m_proxy.RemoveTrackFromPlaylist("Mix", "Blue", Path("elsewhere.mp3")), kPlayerDone);
    EXPECT_EQ(ReadText(Playlists()), before);
    EXPECT_EQ(m_proxy.RemoveTrackFromPlaylist("Mix", "Blue", Path("blue.mp3")), kPlayerDone);
    EXPECT_EQ(XPath(Playlists(), "count(//playlist[@name='Mix']/location)"), "1");

    EXPECT_EQ(m_proxy.CreatePlaylist("Road"), kPlayerDone);
    EXPECT_EQ(XPath(Playlists(), "string(//playlist[@name='Road']/@type)"), "static");
    EXPECT_EQ(test::RunShell("xmllint --noout " + test::ShellQuote(Playlists())), 0);
}

TEST_F(WMPLibraryTest, AddFileTakesReadableSongsOnce)
{
    WriteLibrary({{wxS("song"), wxS("Blue"), Uri("blue.mp3"), wxS("")}});
    Open();
    const wxString path = MakeSong("tagged.mp3", "Tagged", "Cy");
    CISong song(path);
    ASSERT_EQ(m_proxy.AddFile(&song), kPlayerDone);
    // The repeated call also reports success; the entry count, one original plus one added, shows
    // that it added nothing.
    ASSERT_EQ(m_proxy.AddFile(&song), kPlayerDone);
    EXPECT_EQ(XPath(Database(), "count(//entry)"), "2") << "a file already held is not added twice";
    EXPECT_EQ(XPath(Database(), "string(//entry[title='Tagged']/date)"), "734138") << "1 January 2011";
    EXPECT_EQ(m_proxy.FindTrack("Tagged", path), kPlayerDone);

    // The extension alone is not enough: the file exists but holds no audio, so it is refused and
    // no entry is made.
    WriteText(Path("noise.mp3"), "not a song");
    CISong noise(Path("noise.mp3"));
    EXPECT_EQ(m_proxy.AddFile(&noise), kPlayerFail);
    EXPECT_EQ(XPath(Database(), "count(//entry)"), "2");
}

// Calls the same list function from the owner thread and from a second thread and expects equal
// results.
TEST_F(WMPLibraryTest, AWorkerGetsTheNamesTheOwnerGets)
{
    WriteLibrary({{wxS("song"), wxS("One"), Uri("1.mp3"), "    <genre>Rock</genre>\n"},
                  {wxS("song"), wxS("Two"), Uri("2.mp3"), "    <genre>Jazz</genre>\n"},
                  {wxS("song"), wxS("Three"), Uri("3.mp3"), "    <genre>Rock</genre>\n"}});
    MediaPlayerInterface player;
    // Detect returns one bit for each player found, so the mask ignores whatever else the machine
    // offers.
    ASSERT_EQ(player.Detect() & kPlayerWMP, kPlayerWMP);
    ASSERT_EQ(player.Connect(kPlayerWMP, 0, 0), kPlayerDone);

    wxArrayString owner;
    ASSERT_EQ(player.ListGenreTracks("Rock", owner, kPlayerWMP), kPlayerDone);
    EXPECT_EQ(Strings(owner), (std::vector<wxString>{"One", "Three"}));

    wxArrayString worker;
    // -100 stands for "no answer yet". The value is atomic because the worker writes it while this
    // thread polls it.
    std::atomic<int> result{-100};
    std::thread thread([&] { result = player.ListGenreTracks("Rock", worker, kPlayerWMP); });
    // This thread connected the player and must keep handling events while the worker runs;
    // joining at once would block requests meant for it.
    ASSERT_TRUE(test::PumpUntil([&] { return result != -100; }, 10000));
    thread.join();
    EXPECT_EQ(result, kPlayerDone);
    EXPECT_EQ(Strings(worker), Strings(owner));
}

// Covers a proxy whose Create failed and one on which it was never called. The second must answer
// each library operation with kPlayerWMPMissing.
TEST_F(WMPLibraryTest, WithoutALibraryEveryOperationAnswers12)
{
    CWMPRemoteWin empty;
    EXPECT_EQ(empty.Create(0, 0), kPlayerNoHost) << "no rhythmdb.xml in the folder";

    CWMPRemoteWin none;
    Scanned scanned;
    EXPECT_EQ(none.ScanLibrary(&test::ScannedSongs::Keep, &scanned, nullptr), kPlayerWMPMissing);
    EXPECT_TRUE(scanned.songs.empty());
    CISong song(Path("a.mp3"));
    wxArrayString list;
    long count = -1;
    // The initialisers run from top to bottom, so the index in a failure message is the position
    // in this list, starting with 0 for GetTrackCount.
    const int answers[] = {
        none.GetTrackCount(count),
        none.AddFile(&song),
        none.RemoveTrack("a", "b"),
        none.FindTrack("a", "b"),
        none.ReadTrackInfo("a", "b", &song),
        none.WriteTrackInfo("a", "b", &song),
        none.ListPlaylists(list),
        none.CreatePlaylist("a"),
        none.DeletePlaylist("a"),
        none.ListPlaylistTracks("a", list),
        none.AddTrackToPlaylist("a", "b"),
        none.RemoveTrackFromPlaylist("a", "b", "c"),
        none.ListGenres(list),
        none.ListGenreTracks("a", list),
        none.ListAlbums(list),
        none.ListAlbumTracks("a", list),
        none.ListArtists(list),
        none.ListArtistTracks("a", list),
    };
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; ++i)
        EXPECT_EQ(answers[i], kPlayerWMPMissing) << "operation " << i;
    // GetTrackCount resets the caller's value to 0 even when it fails.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());
    // These two calls are not offered by this proxy, and that answer comes before any question of
    // a library.
    EXPECT_EQ(none.AddFiles(list), kPlayerNotOffered);
    EXPECT_EQ(none.BringPlayerToFront(true), kPlayerNotOffered);

    // The elements are never closed, so the file is there but does not parse. Create gives the
    // same answer as for a missing file.
    WriteText(Database(), "<rhythmdb><entry>");
    EXPECT_EQ(empty.Create(0, 0), kPlayerNoHost) << "a broken library";
}
