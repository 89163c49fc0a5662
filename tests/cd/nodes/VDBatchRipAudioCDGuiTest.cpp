// The batch ripper over the fake icedax: the disc read once as one WAV
// stream, cut into tracks byte for byte whatever the reads, the checked
// tracks encoded into tagged MP3 files under the library's music folder and
// put in a playlist, the end told once, and a stop, a missing encoder and a
// close of the application while it reads.
#include "cd/nodes/VDBatchRipAudioCD.h"

#include "cd/AudioTranscoder.h"
#include "cd/CDToc.h"
#include "cd/RipTranscodeThread.h"
#include "cd/VDAudioCDManager.h"
#include "cd/VDAudioCDManagerListener.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/DeviceInfo.h"
#include "library/NodeDB.h"
#include "metadata/WaveBuffer.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/library/TablesFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// A Python start per fake tool on a busy machine.
const int kToolWait = 120000;
// One sector of CD audio: 588 stereo frames of 4 bytes. 75 sectors play for one second, so a track
// of 75 sectors holds 176400 bytes.
const int kSectorBytes = 2352;

// The manager is given a listener, but the tests have no use for its calls: they poll GetState and
// take the table of contents from GetToc.
class QuietListener : public VDAudioCDManagerListener
{
public:
    void OnTocRead(CDToc*) override {}
    void OnRipProgress(int, int) override {}
    void OnRipStopped() override {}
};

// The main frame's part: the progress records and the end, on which the
// songs go to the library and the ripper is deleted.
class TopWindow : public wxFrame
{
public:
    TopWindow() : wxFrame(nullptr, wxID_ANY, wxS("top"))
    {
        Bind(wxEVT_RIP_PROGRESS, [this](wxCommandEvent& e) {
            // The three numbers are copied and the record is left alone; this handler does not own
            // it.
            const auto* counts = static_cast<const RipProgressCounts*>(e.GetClientData());
            progress.push_back({counts->ripping, counts->encoded, counts->total});
        });
        // The end is counted before the hook runs, because the hook may delete the ripper that
        // sent the event.
        Bind(wxEVT_RIP_FINISHED, [this](wxCommandEvent&) {
            ++finished;
            if (onFinished)
                onFinished();
        });
        Bind(wxEVT_REFRESH_MUSIC_NODE, [this](wxCommandEvent& e) { refreshed.push_back(e.GetString()); });
    }

    // Each entry holds ripping, encoded and total in that order, so index 1 is the number of
    // encoded tracks.
    std::vector<std::array<int, 3>> progress;
    int finished = 0;
    std::vector<wxString> refreshed;
    std::function<void()> onFinished;
};

// Takes each complete track's PCM instead of encoding it.
class PcmCatcher : public VDBatchRipAudioCD
{
public:
    // The finish notice can arrive while the rip's worker still calls on us
    // from its exit hook; the ripper waits for it only in its own destructor,
    // after this part is gone, so the catcher waits first.
    ~PcmCatcher() override
    {
        if (ThreadRegistry* threads = GetThreadRegistry())
            threads->StopAllThreads(false);
    }

    // PCM by position, counted from 0, so position 0 holds track 1. The tests read it without the
    // lock, after the end has been told.
    std::map<int, std::string> pcm;

protected:
    // Takes over the encoder. The PCM is copied out before the encoder, which gives access to it,
    // is deleted. EncoderEnded must still be called, as it is for a real encoder, or the ripper
    // would go on waiting for this track; it is called with the lock released.
    void EncodeTrack(RipTranscodeThread* encoder, int position) override
    {
        {
            std::lock_guard<std::mutex> lock(m_pcmLock);
            const WaveBuffer* wave = encoder->GetWave();
            pcm[position].assign(reinterpret_cast<const char*>(wave->GetData()), wave->GetUsed());
        }
        delete encoder;
        EncoderEnded(position, wxString());
    }

private:
    std::mutex m_pcmLock;
};

// Builds the PCM expected for a track. 75 sectors give 75 * 2352 / 4 = 44100 frames, and each
// sample is written twice, for left and right, as the fake sends the same wave on both channels.
std::string SinePcm(int track, int sectors)
{
    std::string bytes;
    for (long i = 0; i < sectors * long(kSectorBytes) / 4; ++i) {
        const int16_t sample = test::FakeCDTools::SineSample(track, i);
        for (int channel = 0; channel < 2; ++channel)
            bytes.append(reinterpret_cast<const char*>(&sample), 2);
    }
    return bytes;
}

class BatchRipGui : public test::TablesFixture
{
protected:
    // TMPDIR points into m_temp for the life of the fixture, so temporary files of a rip land
    // where a test can count them.
    BatchRipGui() : m_fakes({"icedax"}), m_tmp(wxS("TMPDIR"), m_temp.Path()) {}

    void SetUp() override
    {
        TablesFixture::SetUp();
        // The XDG user folders file tells where the user's music lives. Writing it into the
        // sandbox keeps the encoded songs out of the real music folder.
        ASSERT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")),
                                        wxS("XDG_MUSIC_DIR=\"$HOME/Music\"\n")));
        m_music = m_sandbox.File(wxS("Music"));
        wxFileName::Mkdir(m_music);
        m_library = new NodeDB;
        m_nodes.AddNode(m_library);
        m_top = new TopWindow;
        wxTheApp->SetTopWindow(m_top);
        m_drive.m_rootPath = wxS("/dev/sr0");
        m_drive.m_spareText = wxS("/dev/sr0");
    }

    // The ripper goes first, since it was started with pointers to the track list and the manager.
    // The encoder's path is a static setting and is put back here, or the test with the missing
    // encoder would spoil those after it.
    void TearDown() override
    {
        m_ripper.reset();
        EXPECT_TRUE(m_threads.StopAllThreads(false));
        AudioTranscoder::SetEncoderLibraryPath(wxString());
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpEventsOnce();
        m_nodes.DeleteAllNodes();
    }

    // A disc of tracks of these lengths, read by the manager, and what the
    // whole-disc read sends.
    void InsertDisc(const std::vector<int>& sectors, const wxString& ripLines)
    {
        // Builds the text icedax prints for the disc. The failed ASSERTs in this helper return
        // from the helper alone; the calling test goes on.
        wxString toc = wxString::Format(wxS("err Tracks:%d 00:10.00\nerr CDINDEX discid: abc-\n"
                                            "err CDDB discid: 0x12345678\n"),
                                        static_cast<int>(sectors.size()));
        int start = 0;
        for (size_t i = 0; i < sectors.size(); ++i) {
            // Turns a length in sectors into seconds and the rest in sectors: 80 sectors become
            // 0:01.05. The minutes are always 0, so a track must stay under 60 seconds, or 4500
            // sectors.
            toc << wxString::Format(wxS("err T%02d: %7d  0:%02d.%02d audio linear copy_denied stereo title '' "
                                        "from ''\n"),
                                    static_cast<int>(i + 1), start, sectors[i] / 75, sectors[i] % 75);
            // Each track starts where the one before ends. Lengths of 75, 80 and 77 give the
            // starts 0, 75 and 155 and a lead-out at 232.
            start += sectors[i];
        }
        toc << wxString::Format(wxS("err Leadout: %7d\n"), start);
        // One scenario serves two calls: -J, which reads the table of contents, and --alltracks,
        // which sends the audio.
        m_fakes.SetScenario(wxS("when -J\n") + toc + wxS("when --alltracks\n") + ripLines);
        // The read goes on after ReadToc returns, so events are pumped until the manager is idle
        // again; before that the table of contents is not there to check.
        ASSERT_TRUE(m_manager.ReadToc(&m_drive, false));
        ASSERT_TRUE(test::PumpUntil([&] { return m_manager.GetState() == VDAudioCDManager::STATE_IDLE; },
                                    kToolWait));
        ASSERT_NE(m_manager.GetToc(), nullptr);
        ASSERT_EQ(m_manager.GetToc()->tracks.size(), sectors.size());
        // The list owns the songs added below and deletes them with itself.
        m_tracks.SetOwnsItems(true);
        for (size_t i = 0; i < sectors.size(); ++i) {
            // Track numbers count from 1 and list positions from 0, so the song at position 4 is
            // track 5.
            auto* song = new CISong(MakeCdTrackUrl(static_cast<int>(i + 1), wxS("/dev/sr0")));
            song->SetTitle(wxString::Format(wxS("Song %d"), static_cast<int>(i + 1)));
            song->SetTrack(static_cast<int>(i + 1));
            song->SetAlbum(wxS("Sea"));
            song->SetArtist(wxS("Ann"));
            song->SetComment(wxS("from the disc"));
            song->SetChecked(true);
            m_tracks.Add(song, false);
        }
    }

    // Takes list positions, not track numbers: 1 and 4 choose tracks 2 and 5. An empty list leaves
    // nothing checked.
    void CheckOnly(std::initializer_list<int> positions)
    {
        m_tracks.SetAllChecked(false);
        for (int position : positions)
            m_tracks.GetItem(position)->SetChecked(true);
    }

    // The unchecked cast holds because InsertDisc fills the list with nothing but CISong objects.
    CISong& Track(int position) { return *static_cast<CISong*>(m_tracks.GetItem(position)); }

    // Starts a ripper that the end hands to the library and deletes.
    bool StartRip(const wxString& playlist, VDBatchRipAudioCD* ripper = nullptr)
    {
        // Takes ownership of the ripper passed in, or makes a plain one. If Start refuses, the
        // ripper stays in m_ripper until TearDown.
        m_ripper.reset(ripper ? ripper : new VDBatchRipAudioCD);
        // The songs are handed to the library before the ripper is deleted, as the ripper is what
        // knows them. A test may put its own hook in place after StartRip, provided it does so
        // before pumping events.
        m_top->onFinished = [this] {
            if (m_ripper)
                m_ripper->AddRippedSongsToLibrary();
            m_ripper.reset();
        };
        return m_ripper->Start(&m_tracks, &m_manager, nullptr, playlist);
    }

    // Returns at once if an earlier run has already been counted, so a test with several runs sets
    // finished back to 0 before each.
    bool WaitForEnd() { return test::PumpUntil([&] { return m_top->finished > 0; }, kToolWait); }

    // Every file under the music folder, relative to it, sorted.
    std::vector<wxString> MusicFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_music, &files);
        std::vector<wxString> relative;
        for (const wxString& file : files)
            relative.push_back(file.Mid(m_music.length() + 1));
        std::sort(relative.begin(), relative.end());
        return relative;
    }

    // Returns the paths of the playlist's songs, one per line. They are sorted by path, not by
    // their place in the playlist.
    wxString PlaylistSongs(const wxString& playlist)
    {
        return Cli(wxS("SELECT m.SongFilePath FROM Playlist p JOIN PlaylistMaster a ON a.AlbumID = p.AlbumID "
                       "JOIN MUSIC m ON m.SongID = p.ContentID WHERE a.AlbumName = '") +
                   playlist + wxS("' ORDER BY 1"));
    }

    // Prints the tags as bare lines such as TAG:title=Song 2, without section marks around them,
    // so that a test can search for a whole line.
    static wxString Probe(const wxString& path)
    {
        return test::CaptureShell(wxS("ffprobe -v error -show_entries format_tags -of default=nw=1 ") +
                                  test::ShellQuote(path));
    }

    // Picks out the whole-disc reads by their fourth argument; the size check guards calls with
    // fewer. The earlier read of the table of contents is not counted.
    std::vector<std::vector<std::string>> RipCalls() const
    {
        std::vector<std::vector<std::string>> calls;
        for (const auto& call : m_fakes.ReadCalls())
            if (call.tool == wxS("icedax") && call.args.size() > 3 && call.args[3] == "--alltracks")
                calls.push_back(call.args);
        return calls;
    }

    // The order of these members matters: m_tmp takes its path from m_temp, the manager points to
    // the listener, and the ripper, declared last, is destroyed before the list and the manager it
    // uses.
    test::FakeCDTools m_fakes;
    test::TempDir m_temp;
    test::ScopedEnv m_tmp;
    test::RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
    NodeDB* m_library = nullptr;
    wxString m_music;
    TopWindow* m_top = nullptr;
    DeviceInfo m_drive;
    QuietListener m_listener;
    VDAudioCDManager m_manager{&m_listener};
    ContentList m_tracks;
    std::unique_ptr<VDBatchRipAudioCD> m_ripper;
};

TEST_F(BatchRipGui, TwoCheckedTracksOfTenBecomeTaggedSongsOfThePlaylist)
{
    InsertDisc(std::vector<int>(10, 75), wxS("wav 75,75,75,75,75,75,75,75,75,75 chunk=4096\n"));
    CheckOnly({1, 4});
    std::vector<wxString> filesAtEnd;
    ASSERT_TRUE(StartRip(wxS("Mix")));
    // Replaces the hook set by StartRip in order to list the files before the library takes them.
    // The same list afterwards shows that adding the songs neither moves nor copies a file.
    m_top->onFinished = [&] {
        filesAtEnd = MusicFiles();
        m_ripper->AddRippedSongsToLibrary();
        m_ripper.reset();
    };
    ASSERT_TRUE(WaitForEnd());
    const std::vector<wxString> expected = {wxS("Ann/Sea/02 Song 2.mp3"), wxS("Ann/Sea/05 Song 5.mp3")};
    EXPECT_EQ(filesAtEnd, expected);
    EXPECT_EQ(MusicFiles(), expected);
    for (int track : {2, 5}) {
        const wxString tags = Probe(m_music + wxString::Format(wxS("/Ann/Sea/%02d Song %d.mp3"), track, track));
        for (const wxString& line :
             {wxString(wxS("TAG:album=Sea")), wxString(wxS("TAG:artist=Ann")),
              wxString::Format(wxS("TAG:title=Song %d"), track), wxString::Format(wxS("TAG:track=%d"), track),
              wxString(wxS("TAG:comment=from the disc"))})
            EXPECT_NE(tags.Find(line), wxNOT_FOUND) << line << "\n" << tags;
    }
    EXPECT_EQ(PlaylistSongs(wxS("Mix")),
              m_music + wxS("/Ann/Sea/02 Song 2.mp3\n") + m_music + wxS("/Ann/Sea/05 Song 5.mp3"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MUSIC")), wxS("2"));
    ASSERT_FALSE(m_top->progress.empty());
    // The total counts the two checked tracks, not the ten on the disc.
    EXPECT_EQ(m_top->progress.back(), (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(m_top->refreshed, std::vector<wxString>{wxS("Mix")});
    // One call with the WAV stream sent to standard output: the disc is read through once even
    // though two tracks are wanted.
    EXPECT_EQ(RipCalls(), (std::vector<std::vector<std::string>>{{"-H", "-D", "/dev/sr0", "--alltracks", "-"}}));
    // More rounds of pumping, so that a second end notice, if one had been queued, would be
    // counted.
    for (int i = 0; i < 10; ++i)
        test::PumpEventsOnce();
    EXPECT_EQ(m_top->finished, 1);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(BatchRipGui, EachTrackGetsItsOwnPcmWhateverTheReads)
{
    const std::vector<int> sectors = {75, 80, 77};
    // The ways the stream can be cut into reads. With the 44-byte header merged in, track 1 ends
    // at byte 176444; 43 reads of 4096 bytes make 176128, so the boundary falls 316 bytes into the
    // next read, which has to be split between two tracks.
    const char* const streams[] = {
        "lead=1,43 chunk=4096",      // the header split 1 + 43
        "chunk=4096",                // the header merged with PCM, reads across boundaries
        "chunk=65536",               // a read holding a whole boundary
        "header=each chunk=4096",    // one header per track
        "header=each lead=44,17640,1,43,5 chunk=3000",
    };
    // The disc is read once, ahead of the loop; after that the scenario changes only in how the
    // audio arrives.
    InsertDisc(sectors, wxS("wav 75,80,77 ") + wxString(streams[0]) + wxS("\n"));
    for (const char* stream : streams) {
        SCOPED_TRACE(stream);
        m_fakes.SetScenario(wxS("when --alltracks\nwav 75,80,77 ") + wxString(stream) + wxS("\n"));
        m_top->finished = 0;
        // This plain pointer is valid until m_ripper is reset at the end of the hook, so the PCM
        // has to be compared before that.
        auto* catcher = new PcmCatcher;
        ASSERT_TRUE(StartRip(wxS("Mix"), catcher));
        m_top->onFinished = [&] {
            ASSERT_EQ(catcher->pcm.size(), sectors.size());
            // Compares inside EXPECT_TRUE so that a mismatch prints the track's number and not two
            // strings of some 180000 bytes.
            for (size_t i = 0; i < sectors.size(); ++i)
                EXPECT_TRUE(catcher->pcm[i] == SinePcm(static_cast<int>(i + 1), sectors[i])) << "track " << i + 1;
            m_ripper.reset();
        };
        ASSERT_TRUE(WaitForEnd());
        // A failed ASSERT in the hook leaves it before the reset, and then this check fails as
        // well.
        EXPECT_EQ(m_ripper, nullptr);
    }
}

TEST_F(BatchRipGui, UnnamedDiscsGetAFolderAndPlaylistPerRunAndNamesStayInside)
{
    InsertDisc({75, 75}, wxS("wav 75,75 chunk=4096\n"));
    for (int i = 0; i < 2; ++i) {
        // With both names unknown, two discs would share one folder, so the ripper adds the time
        // of the run to the folder and the playlist.
        Track(i).SetArtist(wxS("unknown"));
        Track(i).SetAlbum(wxS("unknown"));
    }
    std::vector<wxString> playlists;
    for (int run = 0; run < 2; ++run) {
        m_top->finished = 0;
        ASSERT_TRUE(StartRip(wxS("unknown")));
        ASSERT_TRUE(WaitForEnd());
        ASSERT_FALSE(m_top->refreshed.empty());
        // The final name of the playlist is learnt from the refresh event, since the ripper has
        // changed the one passed to Start.
        playlists.push_back(m_top->refreshed.back());
        // Skips the seven letters of "unknown" and keeps the rest, from the space before the
        // bracket on.
        const wxString suffix = playlists.back().Mid(7);
        // The next run's suffix, one second later at the least.
        ASSERT_TRUE(test::PumpUntil(
            [&] { return wxDateTime::Now().Format(wxS(" (%d-%m-%Y %H-%M-%S)")) != suffix; }, 5000));
    }
    ASSERT_EQ(playlists.size(), 2u);
    EXPECT_NE(playlists[0], playlists[1]);
    for (const wxString& playlist : playlists) {
        EXPECT_TRUE(playlist.StartsWith(wxS("unknown (")) && playlist.EndsWith(wxS(")"))) << playlist;
        // The folder carries the playlist's suffix.
        const wxString folder = m_music + wxS("/unknown/") + playlist;
        EXPECT_TRUE(wxFileName::FileExists(folder + wxS("/01 Song 1.mp3"))) << folder;
        EXPECT_EQ(PlaylistSongs(playlist), folder + wxS("/01 Song 1.mp3\n") + folder + wxS("/02 Song 2.mp3"));
    }

    // An album ".." makes no folder above the artist's.
    for (int i = 0; i < 2; ++i) {
        Track(i).SetArtist(wxS("Ann"));
        Track(i).SetAlbum(wxS(".."));
    }
    m_top->finished = 0;
    ASSERT_TRUE(StartRip(wxS("Up")));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(wxFileName::FileExists(m_music + wxS("/Ann/_/01 Song 1.mp3")));
    // This is where Ann/../01 Song 1.mp3 would have ended up if the album's name had been used as
    // it is.
    EXPECT_FALSE(wxFileName::FileExists(m_music + wxS("/01 Song 1.mp3")));
}

TEST_F(BatchRipGui, WithoutACheckedTrackNothingStarts)
{
    InsertDisc({75, 75}, wxS("wav 75,75 chunk=4096\n"));
    CheckOnly({});
    // Start itself refuses, so there is no end to wait for, and no read of the disc was begun.
    EXPECT_FALSE(StartRip(wxS("Mix")));
    EXPECT_TRUE(RipCalls().empty());
}

TEST_F(BatchRipGui, AStopKeepsTheFinishedTracksAndLeavesNoPartialFile)
{
    // The fake sends the first track whole and then pauses, so the read is still open when the
    // test stops it.
    InsertDisc({75, 75, 75}, wxS("wav 75 header=each chunk=4096\npause 600000\n"));
    // Track 1 can be finished and track 2 is wanted but never arrives complete, which gives one
    // song to keep and one to drop.
    CheckOnly({0, 1});
    ASSERT_TRUE(StartRip(wxS("Mix")));
    // Waits until one track is encoded; stopping sooner might leave no finished song to check.
    ASSERT_TRUE(test::PumpUntil(
        [&] { return !m_top->progress.empty() && m_top->progress.back()[1] == 1; }, kToolWait));
    // Closing is refused while the disc is read.
    EXPECT_FALSE(m_threads.StopAllThreads(true));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Can't quit application while in the middle of ripping."));

    // The first call stops the rip; the second finds it already stopping and returns false.
    EXPECT_TRUE(m_ripper->Cancel());
    EXPECT_FALSE(m_ripper->Cancel());
    ASSERT_TRUE(WaitForEnd());
    for (int i = 0; i < 10; ++i)
        test::PumpEventsOnce();
    EXPECT_EQ(m_top->finished, 1);
    EXPECT_EQ(MusicFiles(), std::vector<wxString>{wxS("Ann/Sea/01 Song 1.mp3")});
    EXPECT_EQ(PlaylistSongs(wxS("Mix")), m_music + wxS("/Ann/Sea/01 Song 1.mp3"));
    // TMPDIR leads here, so an empty folder shows that the unfinished track left nothing behind,
    // while the music folder holds just the finished song.
    wxArrayString temporary;
    wxDir::GetAllFiles(m_temp.Path(), &temporary);
    EXPECT_TRUE(temporary.empty()) << temporary.size();
}

TEST_F(BatchRipGui, WithoutTheEncoderNoFileAppearsAndTheFailureShowsOnce)
{
    // Points the encoder's library at a file that does not exist, so loading it fails even on a
    // machine where LAME is installed.
    AudioTranscoder::SetEncoderLibraryPath(m_temp.File(wxS("absent.so")));
    InsertDisc({75, 75}, wxS("wav 75,75 chunk=4096\n"));
    ASSERT_TRUE(StartRip(wxS("Mix")));
    // The end is told even though no track could be encoded, so whoever waits for it is not left
    // hanging.
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(MusicFiles().empty());
    // Two checked tracks run into the same failure, yet one message is shown.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("LAME encoder not installed"));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MUSIC")), wxS("0"));
}

} // namespace
