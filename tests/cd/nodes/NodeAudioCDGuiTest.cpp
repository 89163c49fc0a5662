// The audio-CD node over the fake disc tools, the recognition service's
// stand-in and a library of the test's own, driven through a top window that
// answers the node's events as the main frame does: tracks named from the
// unknown-CD tables, the service or defaults, the album window asked for, a
// track ripped on demand into a tagged MP3, and the node deleted while it
// works.
#include "cd/nodes/NodeAudioCD.h"

#include "cd/AudioTranscoder.h"
#include "cd/CDToc.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "platform/Network.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/library/TablesFixture.h"
#include "tests/platform/FakeOpticalDrives.h"
#include "tests/properties/lookup/FakeRecognitionService.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <chrono>
#include <future>

namespace {

// A Python start per fake tool on a busy machine.
const int kToolWait = 120000;

const char kDrivesAndToc[] =
    "when -scanbus\n"
    "out scsibus1:\n"
    "out \t1,0,0\t100) 'HL-DT-ST' 'DVDRAM GH22NS50 ' 'TN02' Removable CD-ROM\n"
    "when -J\n"
    "err Tracks:3 10:07.32\n"
    "err CDINDEX discid: 5Wz0TxJb7yR8xBbOmoS5LtoQYtI-\n"
    "err CDDB discid: 0x2302600e\n"
    "err T01:       0  4:13.42 audio linear copy_denied stereo title '' from ''\n"
    "err T02:   19017  3:48.10 audio linear copy_denied stereo title '' from ''\n"
    "err T03:   36127  1:05.47 audio linear copy_denied stereo title '' from ''\n"
    "err Leadout:  41049\n";

const wxString kDiscId = wxS("0x2302600e5Wz0TxJb7yR8xBbOmoS5LtoQYtI-");

// The main frame's rows for the node's events, acting only on a node the
// registry still holds.
class TopWindow : public wxFrame
{
public:
    explicit TopWindow(NodeRegistry& registry) : wxFrame(nullptr, wxID_ANY, wxS("top")), m_registry(registry)
    {
        Bind(wxEVT_AUDIO_CD_TOC_READ, [this](wxCommandEvent& e) {
            if (NodeAudioCD* node = Alive(e))
                node->StartScan();
        });
        Bind(wxEVT_AUDIO_CD_INFO_CHANGED, [this](wxCommandEvent& e) {
            if (NodeAudioCD* node = Alive(e)) {
                ++infoChanged;
                node->OnScanThreadFinished();
            }
        });
        Bind(wxEVT_SHOW_AUDIO_CD_INFO, [this](wxCommandEvent& e) {
            if (Alive(e))
                ++showInfo;
        });
        Bind(wxEVT_RIP_TRACK_REQUESTED, [this](wxCommandEvent& e) {
            if (NodeAudioCD* node = Alive(e)) {
                log.push_back("rip");
                node->StartRip();
            }
        });
        Bind(wxEVT_SINGLE_RIP_ENDED, [this](wxCommandEvent& e) {
            if (NodeAudioCD* node = Alive(e))
                node->OnRipStopped();
        });
        Bind(wxEVT_STOP_MUSIC_PLAYBACK, [this](wxCommandEvent&) {
            log.push_back(wxThread::IsMain() ? "stop on the GUI thread" : "stop on a worker");
        });
    }

    NodeAudioCD* Alive(wxCommandEvent& e)
    {
        auto* node = static_cast<NodeAudioCD*>(e.GetClientData());
        if (!m_registry.ContainsNode(node)) {
            ++dropped;
            return nullptr;
        }
        return node;
    }

    int infoChanged = 0;
    int showInfo = 0;
    int dropped = 0;
    std::vector<std::string> log;

private:
    NodeRegistry& m_registry;
};

class NodeAudioCDGui : public test::TablesFixture
{
protected:
    NodeAudioCDGui()
        : m_fakes({"icedax", "wodim"}),
          m_machine({{0, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "1:0:0:0", true, 0x0009, true}}),
          m_tmp(wxS("TMPDIR"), m_temp.Path())
    {
    }

    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_TRUE(m_service.IsRunning());
        m_service.Configure(*m_config.operator->());
        m_service.SetPlan(wxS(R"({"*": {"records": [{"kind": 69, "error": "unknown disc"}]}})"));
        wxFFile(GetUserDataFolder() + wxS("/DeviceID"), wxS("wb")).Write("0123456789abcdef", 16);
        platform::SetNetworkAvailableForTesting(1);
        m_fakes.SetScenario(wxString(kDrivesAndToc) + m_ripScenario);
        m_top = new TopWindow(m_nodes);
        wxTheApp->SetTopWindow(m_top);
    }

    void TearDown() override
    {
        m_nodes.DeleteAllNodes();
        EXPECT_TRUE(m_threads.StopAllThreads(false));
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpEventsOnce();
        platform::SetNetworkAvailableForTesting(-1);
        wxRemoveFile(GetUserDataFolder() + wxS("/DeviceID"));
    }

    // The rip lines of the scenario (set before SetUp).
    void RipScenario(const wxString& lines) { m_ripScenario = lines; }

    // A node for the drive, registered, its table read and scanned.
    NodeAudioCD* InsertDisc(bool arrivedWhileRunning = true)
    {
        DeviceInfo drive;
        drive.m_kind = DEVICE_AUDIO_CD;
        drive.m_rootPath = wxS("/dev/sr0");
        drive.m_newArrival = arrivedWhileRunning;
        auto* node = new NodeAudioCD(drive, m_machine.Drives());
        m_nodes.AddNode(node);
        node->LoadMusic(nullptr);
        return node;
    }

    bool WaitForScan(NodeAudioCD* node)
    {
        return test::PumpUntil([&] { return m_top->infoChanged > 0 && !node->IsScanning(); }, kToolWait);
    }

    // Events of the moment run, and any that an end of work queued.
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            test::PumpEventsOnce();
    }

    ContentList& Music(NodeAudioCD* node) { return *node->GetContentList(ContentItem::MEDIA_MUSIC); }
    CISong& Song(NodeAudioCD* node, int index) { return *static_cast<CISong*>(Music(node).GetItem(index)); }

    // Opens the track's stream on a worker while the GUI thread runs events.
    ItemStreamHandle OpenOnWorker(NodeAudioCD* node, const wxString& path)
    {
        auto opened = std::async(std::launch::async, [&] { return node->OpenItemStream(path); });
        EXPECT_TRUE(test::PumpUntil(
            [&] { return opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kToolWait));
        return opened.get();
    }

    // What ffprobe reads of a file's tags, "key=value" lines.
    static wxString Probe(const wxString& path)
    {
        return test::CaptureShell(wxS("ffprobe -v error -show_entries format_tags:stream=codec_name -of "
                                      "default=nw=1 ") + test::ShellQuote(path));
    }

    std::vector<wxString> TemporaryFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_temp.Path(), &files, wxEmptyString, wxDIR_FILES);
        return std::vector<wxString>(files.begin(), files.end());
    }

    test::FakeCDTools m_fakes;
    test::FakeOpticalDrives m_machine;
    test::TempDir m_temp;
    test::ScopedEnv m_tmp;
    test::FakeRecognitionService m_service;
    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
    TopWindow* m_top = nullptr;
    wxString m_ripScenario;
};

const char kKnownAlbum[] = R"({"C": {"records": [{"kind": 65, "album": {"title": "Blue Sky", "artist": "Ann",
    "genre": "Jazz", "date": "1999-05-01", "image": "a/cov75.jpg",
    "discs": [[{"title": "One", "performers": ["Bo"], "composers": ["Cy"]},
               {"title": "Two", "performers": ["Bo", "Di"], "composers": ["Ed"]},
               {"title": "Three"}, {"title": "Four, not on the disc"}]]}}]}})";

TEST_F(NodeAudioCDGui, AnUnknownDiscGetsNumberedTracksAndAsksForItsAlbum)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    Settle();
    ASSERT_EQ(Music(node).GetCount(), 3);
    const int durations[] = {253, 228, 65};
    for (int i = 0; i < 3; ++i) {
        CISong& song = Song(node, i);
        EXPECT_EQ(song.GetPath(), wxString::Format(wxS("file:///dev/sr0/Track%02d.cda"), i + 1));
        EXPECT_EQ(song.GetTitle(), wxString::Format(wxS("Track%02d"), i + 1));
        EXPECT_EQ(song.GetTrack(), i + 1);
        EXPECT_EQ(song.GetDuration(), durations[i]);
        EXPECT_EQ(song.GetAlbum(), wxS("unknown"));
        EXPECT_EQ(song.GetYear(), wxS("0000 00 00"));
        EXPECT_EQ(song.GetArtist(), wxS("unknown"));
        EXPECT_FALSE(song.AreTagsCleaned());
    }
    EXPECT_EQ(node->GetName(), wxS("unknown"));
    EXPECT_EQ(node->GetDiscId(), kDiscId);
    EXPECT_EQ(m_top->infoChanged, 1);
    EXPECT_EQ(m_top->showInfo, 1);
    // The service was asked by the table of contents.
    ASSERT_EQ(m_service.RequestsOfType(wxS("C")).size(), 1u);
    EXPECT_EQ(test::FakeRecognitionService::Number(*m_service.RequestsOfType(wxS("C"))[0], wxS("o")), 41049);
}

TEST_F(NodeAudioCDGui, TheAlbumWindowIsAskedForOnlyForANewDiscWhileOnline)
{
    struct Case
    {
        bool arrivedWhileRunning;
        bool online;
        int expected;
    };
    for (const Case& c : {Case{false, true, 0}, Case{true, false, 0}}) {
        platform::SetNetworkAvailableForTesting(c.online ? 1 : 0);
        m_top->infoChanged = 0;
        m_top->showInfo = 0;
        NodeAudioCD* node = InsertDisc(c.arrivedWhileRunning);
        ASSERT_TRUE(WaitForScan(node));
        Settle();
        EXPECT_EQ(m_top->showInfo, c.expected) << c.arrivedWhileRunning << c.online;
        m_nodes.DeleteNode(node);
    }
}

TEST_F(NodeAudioCDGui, StoredTitlesNameTheTracksWithoutAsking)
{
    EXPECT_TRUE(Cli(wxS("INSERT INTO UnknownCD VALUES ('") + kDiscId +
                    wxS("', 'Kept', 'Al', 'Co', '2001', 'Folk');"
                        "INSERT INTO UnknownCDSongs VALUES ('") + kDiscId + wxS("', 0, 'First', 'A1', 'C1');"
                        "INSERT INTO UnknownCDSongs VALUES ('") + kDiscId + wxS("', 2, 'Third', 'A3', 'C3');"))
                    .empty());
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    Settle();
    ASSERT_EQ(Music(node).GetCount(), 3);
    EXPECT_EQ(Song(node, 0).GetTitle(), wxS("First"));
    EXPECT_EQ(Song(node, 0).GetArtist(), wxS("A1"));
    EXPECT_EQ(Song(node, 0).GetComposer(), wxS("C1"));
    EXPECT_EQ(Song(node, 1).GetTitle(), wxS("Track02"));
    EXPECT_EQ(Song(node, 1).GetArtist(), wxS("unknown"));
    EXPECT_EQ(Song(node, 1).GetComposer(), wxS("unknown"));
    EXPECT_EQ(Song(node, 2).GetTitle(), wxS("Third"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Song(node, i).GetAlbum(), wxS("Kept"));
        EXPECT_EQ(Song(node, i).GetGenre(), wxS("Folk"));
        EXPECT_EQ(Song(node, i).GetYear(), wxS("2001"));
        EXPECT_FALSE(Song(node, i).AreTagsCleaned());
    }
    EXPECT_EQ(node->GetName(), wxS("Kept"));
    EXPECT_TRUE(m_service.RequestsOfType(wxS("C")).empty());
    EXPECT_EQ(m_top->showInfo, 0);
}

TEST_F(NodeAudioCDGui, AKnownDiscTakesTheAlbumAndItsTracksAreCleaned)
{
    m_service.SetPlan(wxString::FromUTF8(kKnownAlbum));
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    Settle();
    // The fourth track of the answer is not on the disc.
    ASSERT_EQ(Music(node).GetCount(), 3);
    EXPECT_EQ(node->GetName(), wxS("Blue Sky"));
    EXPECT_EQ(Song(node, 1).GetTitle(), wxS("Two"));
    EXPECT_EQ(Song(node, 1).GetArtist(), wxS("Bo, Di"));
    EXPECT_EQ(Song(node, 1).GetAlbumArtist(), wxS("Ann"));
    EXPECT_EQ(Song(node, 1).GetYear(), wxS("1999"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Song(node, i).AreTagsCleaned()) << i;
    EXPECT_EQ(m_top->showInfo, 0);
}

class NodeAudioCDRipGui : public NodeAudioCDGui
{
protected:
    NodeAudioCDRipGui() { RipScenario(wxS("when -t2\nwav 375 chunk=4096\n")); }
    void SetUp() override
    {
        NodeAudioCDGui::SetUp();
        // The library keeps the album covers.
        m_nodes.AddNode(new NodeDB);
    }
};

TEST_F(NodeAudioCDRipGui, ACopiedTrackIsRippedToATaggedMp3)
{
    m_service.SetPlan(wxString::FromUTF8(kKnownAlbum));
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    ASSERT_TRUE(Song(node, 1).GetCoverImage().IsOk());

    ItemStreamHandle handle = OpenOnWorker(node, wxS("file:///dev/sr0/Track02.cda"));
    ASSERT_NE(handle, nullptr);
    // Read whole through the node, as a transfer does.
    const wxString copy = m_temp.File(wxS("copy.mp3"));
    {
        wxFFile out(copy, wxS("wb"));
        char buffer[8192];
        for (int n; (n = node->ReadItemStream(handle, buffer, sizeof buffer)) > 0;)
            out.Write(buffer, n);
    }
    const std::vector<wxString> before = TemporaryFiles();
    node->CloseItemStream(handle);
    EXPECT_EQ(TemporaryFiles().size(), before.size() - 1) << "the ripped file is deleted";

    const wxString tags = Probe(copy);
    for (const char* line : {"codec_name=mp3", "TAG:album=Blue Sky", "TAG:artist=Bo, Di", "TAG:title=Two",
                             "TAG:track=2", "TAG:album_artist=Ann", "TAG:composer=Ed", "codec_name=mjpeg"})
        EXPECT_NE(tags.Find(wxString(line)), wxNOT_FOUND) << line << "\n" << tags;
    const wxString comment = tags.Mid(tags.Find(wxS("TAG:comment="))).BeforeFirst(wxS('\n'));
    EXPECT_TRUE(comment.EndsWith(wxS("%%CleanedByAMG%%"))) << tags;
    EXPECT_FALSE(node->IsBusy());
    std::vector<std::vector<std::string>> rips;
    for (const auto& call : m_fakes.ReadCalls())
        if (call.tool == wxS("icedax") && call.args.size() > 3 && call.args[3] == "-t2")
            rips.push_back(call.args);
    EXPECT_EQ(rips.size(), 1u);
}

TEST_F(NodeAudioCDRipGui, APlayingTrackIsStoppedOnTheGuiThreadBeforeTheRip)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    Music(node).SetPlaying(Music(node).GetItem(0));
    ItemStreamHandle handle = OpenOnWorker(node, wxS("file:///dev/sr0/Track02.cda"));
    ASSERT_NE(handle, nullptr);
    node->CloseItemStream(handle);
    ASSERT_GE(m_top->log.size(), 2u);
    EXPECT_EQ(m_top->log[0], "stop on the GUI thread");
    EXPECT_EQ(m_top->log[1], "rip");
}

TEST_F(NodeAudioCDRipGui, WithoutTheRipperTheStreamIsNullAtOnce)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    test::TempDir empty;
    test::ScopedEnv path(wxS("PATH"), empty.Path());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenOnWorker(node, wxS("file:///dev/sr0/Track02.cda")), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(node->IsBusy());
    EXPECT_TRUE(TemporaryFiles().empty());
}

class NodeAudioCDSlowRipGui : public NodeAudioCDGui
{
protected:
    NodeAudioCDSlowRipGui() { RipScenario(wxS("when -t2\nwav 375 chunk=4096\npause 600000\n")); }

    // A rip of track 2 under way on a worker.
    std::future<ItemStreamHandle> StartRipping(NodeAudioCD* node)
    {
        auto opened = std::async(std::launch::async,
                                 [node] { return node->OpenItemStream(wxS("file:///dev/sr0/Track02.cda")); });
        EXPECT_TRUE(test::PumpUntil([&] { return node->IsBusy(); }, kToolWait));
        return opened;
    }
};

TEST_F(NodeAudioCDSlowRipGui, ABusyNodeRefusesASecondStreamAndACancelEndsTheFirst)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    auto first = StartRipping(node);
    EXPECT_FALSE(node->CanRip());
    EXPECT_EQ(node->OpenItemStream(wxS("file:///dev/sr0/Track03.cda")), nullptr);
    node->CancelOperation();
    ASSERT_TRUE(test::PumpUntil(
        [&] { return first.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kToolWait));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_FALSE(node->IsBusy());
    Settle();
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(NodeAudioCDSlowRipGui, DeletingTheNodeDuringARipWakesTheStreamAndDropsLaterEvents)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    auto first = StartRipping(node);
    m_nodes.DeleteNode(node);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(first.get(), nullptr);
    Settle();
}

TEST_F(NodeAudioCDGui, DeletingTheNodeDuringALookupStopsTheScan)
{
    m_service.SetPlan(wxS(R"({"C": {"mode": "silent"}})"));
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(test::PumpUntil([&] { return !m_service.RequestsOfType(wxS("C")).empty(); }, kToolWait));
    ASSERT_TRUE(node->IsScanning());
    const auto start = std::chrono::steady_clock::now();
    m_nodes.DeleteNode(node);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    Settle();
    EXPECT_EQ(m_top->infoChanged, 0);
    EXPECT_EQ(m_top->showInfo, 0);
}

} // namespace

TEST_F(NodeAudioCDRipGui, ABatchRipWithoutACheckedTrackLeavesTheNodeIdle)
{
    NodeAudioCD* node = InsertDisc();
    ASSERT_TRUE(WaitForScan(node));
    Music(node).SetAllChecked(false);
    EXPECT_FALSE(node->StartBatchRip(wxS("Mix"), &Music(node)));
    EXPECT_FALSE(node->IsBusy());
    EXPECT_EQ(node->GetBatchRipper(), nullptr);
}
