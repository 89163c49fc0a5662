// An audio CD's engine: the ripper tool's table of contents parsed, read
// through the fake icedax and read once more when empty, the drive found by
// the bus scan, single tracks ripped in any chunking of the WAV stream
// (the PCM seen by a recording encoder library, the MP3 of the real one
// checked with ffprobe), cancelled, cut short and stopped at a full buffer;
// and the album records.

#include "cd/AudioTranscoder.h"
#include "cd/CDAlbumInfo.h"
#include "cd/CDToc.h"
#include "cd/VDAudioCDManager.h"
#include "cd/VDAudioCDManagerListener.h"
#include "core/ProgramFolders.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/DeviceInfo.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/FakeOpticalDrives.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// How long a fake tool may take on a busy machine (a Python start each).
const int kToolWait = 120000;

// Twelve tracks as icedax prints them (padded with %7u and %2u), the keys in
// a shuffled order, the track lines in theirs.
struct TwelveTracks
{
    // Start sector of each track. The leadout is the sector right after the last track.
    std::vector<int> starts;
    int leadout = 0;
    wxString text;

    TwelveTracks()
    {
        const int lengths[] = {19042, 17110, 10012, 22500, 15000, 16016, 20001, 9999, 18000, 21212, 14000, 25000};
        int start = 150;
        wxString tracks;
        for (int i = 0; i < 12; ++i) {
            starts.push_back(start);
            // 75 sectors make a second. The first length, 19042, is 253 seconds and 67 sectors,
            // printed as 4:13.67.
            const int seconds = lengths[i] / 75;
            tracks << wxString::Format(wxS("T%02d: %7u %2u:%02u.%02u audio linear copy_denied stereo title '' from ''\n"),
                                       i + 1, start, seconds / 60, seconds % 60, lengths[i] % 75);
            start += lengths[i];
        }
        leadout = start;
        text << wxS("CDDB discid: 0x9a0c3e0c\n") << wxS("Album title: '' from ''\n");
        // T01..T06, then a key, then T07..T12.
        const size_t seventh = tracks.find(wxS("T07:"));
        text << tracks.substr(0, seventh) << wxS("CD-Text: not detected\n") << tracks.substr(seventh);
        // The track count comes after the track lines here, so the parser cannot depend on meeting
        // it first.
        text << wxString::Format(wxS("Leadout: %7u\n"), leadout) << wxS("Tracks:12 56:52.05\n")
             << wxS("CDINDEX discid: kXz4fQx1y2cZk6yQ7Yq2oQ7H1cA-\n") << wxS("CD-Extra: not detected\n");
    }
};

// Unlike the table's column, the minutes are not padded, because the parsed text must have lost
// its padding.
wxString LengthText(int sectors)
{
    const int seconds = sectors / 75;
    return wxString::Format(wxS("%d:%02d.%02d"), seconds / 60, seconds % 60, sectors % 75);
}

// The scenario lines of the text on the ripper's standard error.
wxString OnError(const wxString& text)
{
    // The last line end is cut off first, or the split would add an empty "err " line to the
    // scenario.
    wxString lines;
    for (const wxString& line : wxSplit(text.BeforeLast(wxS('\n')), wxS('\n'), 0))
        lines << wxS("err ") << line << wxS("\n");
    return lines;
}

} // namespace

// ---------------------------------------------------------------- the parse

TEST(CDToc, TwelveTracksWithShuffledKeysAndPaddedColumns)
{
    const TwelveTracks table;
    CDToc toc;
    ParseCdToc(table.text, toc);
    EXPECT_EQ(12, toc.trackCount);
    EXPECT_EQ(wxS("0x9a0c3e0c"), toc.cddbId);
    EXPECT_EQ(wxS("kXz4fQx1y2cZk6yQ7Yq2oQ7H1cA-"), toc.cdIndexId);
    EXPECT_EQ(wxS("not detected"), toc.cdText);
    EXPECT_EQ(wxS("not detected"), toc.cdExtra);
    EXPECT_EQ(wxS("'' from ''"), toc.albumTitle);
    EXPECT_EQ(table.leadout, toc.leadout);
    ASSERT_EQ(12u, toc.tracks.size());
    for (int i = 0; i < 12; ++i) {
        // A track ends where the next one starts, and the last one at the leadout. Track 1 runs
        // from 150 to 19192, which gives back its 19042 sectors.
        const int end = i < 11 ? table.starts[i + 1] : table.leadout;
        EXPECT_EQ(table.starts[i], toc.tracks[i]->start) << i;
        EXPECT_EQ(end - table.starts[i], toc.tracks[i]->length) << i;
        EXPECT_EQ(LengthText(end - table.starts[i]), toc.tracks[i]->lengthText) << i;
    }
    EXPECT_EQ(wxS("4:13.67"), toc.tracks[0]->lengthText);
}

TEST(CDToc, AMissingTrackNumberEndsTheTrackLines)
{
    CDToc toc;
    ParseCdToc(wxS("Tracks:6 10:00.00\n"
                   "T01:       0  1:00.00 audio\n"
                   "T02:    4500  1:00.00 audio\n"
                   "T03:    9000  1:00.00 audio\n"
                   "T04:   13500  1:00.00 audio\n"
                   "T06:   22500  1:00.00 audio\n"
                   "T05:   18000  1:00.00 audio\n"
                   " T06:  22500  1:00.00 audio\n"
                   "Leadout:  27000\n"),
               toc);
    EXPECT_EQ(6, toc.trackCount);
    ASSERT_EQ(5u, toc.tracks.size()) << "T06 before T05 is not taken; T05 is; an indented key is no key";
    EXPECT_EQ(18000, toc.tracks[4]->start);
    // Track 4 still gets its length from the start of track 5: 18000 - 13500 = 4500.
    EXPECT_EQ(4500, toc.tracks[3]->length);
    EXPECT_EQ(0, toc.tracks[4]->length) << "the leadout ends only track 6";
}

TEST(CDToc, ALeadoutBeforeTheTrackCountIsKeptAlone)
{
    CDToc toc;
    // No track line appears at all, and the unknown line in between is passed over without
    // disturbing the keys around it.
    ParseCdToc(wxS("Leadout:  27000\nsomething else\nTracks:2 6:00.00\n"), toc);
    EXPECT_EQ(27000, toc.leadout);
    EXPECT_EQ(2, toc.trackCount);
    EXPECT_TRUE(toc.tracks.empty());
}

TEST(CDToc, TrackUrlsNameTheRootAndTheTrack)
{
    const struct
    {
        int track;
        const char* root;
        const char* url;
    } cases[] = {
        {3, "/dev/sr0", "file:///dev/sr0/Track03.cda"},
        {12, "/dev/sr1", "file:///dev/sr1/Track12.cda"},
        {3, "D:", "file:///D:/Track03.cda"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.url), MakeCdTrackUrl(c.track, c.root)) << c.root;
}

TEST(CDAlbumInfo, TracksStaySortedByIndexAndTheMatchIdIsCopied)
{
    CDAlbumInfo album;
    // Added out of order on purpose: AddTrack has to put each one in its place. The album takes
    // over the ownership of the track.
    for (int index : {3, 0, 2, 1}) {
        auto track = std::make_unique<CDTrackInfo>();
        track->index = index;
        track->title = wxString::Format(wxS("Track%02d"), index + 1);
        album.AddTrack(std::move(track));
    }
    ASSERT_EQ(4u, album.GetTracks().size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, album.GetTracks()[i]->index);
    // Indexes count from 0 and titles from 1, so index 2 is "Track03". An index that is not there
    // gives a null pointer.
    EXPECT_EQ(wxS("Track03"), album.FindTrack(2)->title);
    EXPECT_EQ(nullptr, album.FindTrack(7));
    CDTrackInfo a, b;
    a.index = 1;
    b.index = 2;
    EXPECT_LT(CompareTrackIndex(&a, &b), 0);
    EXPECT_GT(CompareTrackIndex(&b, &a), 0);
    EXPECT_EQ(0, CompareTrackIndex(&a, &a));
    EXPECT_TRUE(album.GetMatchId().empty());
    // The length covers the seven characters without the closing NUL, so the stored bytes hold
    // none either.
    album.SetMatchId("M 12345", 7);
    EXPECT_EQ(std::vector<uint8_t>({'M', ' ', '1', '2', '3', '4', '5'}), album.GetMatchId());
    EXPECT_EQ(0, album.sourceNumber);
}

// ---------------------------------------------------------------- the engine

namespace {

// Notes the manager's own reports. An empty table is reported too, with a count of 0. The pointer
// to the last table is borrowed from the manager and not freed here. Rip events are ignored, as
// the tests follow a rip through its Receiver.
class Recorder : public VDAudioCDManagerListener
{
public:
    void OnTocRead(CDToc* toc) override
    {
        trackCounts.push_back(toc->trackCount);
        last = toc;
    }
    void OnRipProgress(int, int) override {}
    void OnRipStopped() override {}
    void OnDrivesReady() override { ++drivesReady; }

    std::vector<int> trackCounts;
    CDToc* last = nullptr;
    int drivesReady = 0;
};

// What the rip's receiver heard; outlives the receiver, which the rip owns.
struct Heard
{
    // Guards the start values and the progress list. The counters and the deleted flag are atomic,
    // so a test can poll them without the lock. A startTotal of -1 means that Start was not
    // called.
    std::mutex lock;
    int startTotal = -1;
    wxString startMessage;
    std::vector<int> progress;
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    std::atomic<bool> deleted{false};
};

// Passes the rip's callbacks on to a Heard that it holds by reference. Its destructor sets the
// deleted flag, which lets a test see when the rip has let go of its receiver.
class Receiver : public ProgressCallback
{
public:
    explicit Receiver(Heard& heard) : m_heard(heard) {}
    ~Receiver() override { m_heard.deleted = true; }
    void Start(int total, const wxChar* message) override
    {
        std::lock_guard<std::mutex> lock(m_heard.lock);
        m_heard.startTotal = total;
        m_heard.startMessage = message;
    }
    void SetProgress(int position) override
    {
        std::lock_guard<std::mutex> lock(m_heard.lock);
        m_heard.progress.push_back(position);
    }
    void Finish() override { ++m_heard.finished; }
    void Fail(const wxChar*) override { ++m_heard.failed; }

private:
    Heard& m_heard;
};

// Sets up a manager with fake tools, a recording user interface and a temporary folder of its own.
// Most tests choose a scenario, start a table read or a rip, and pump events until the recorder or
// m_heard shows the result, because both operations go on after the call that starts them has
// returned.
class AudioCDFixture : public ::testing::Test
{
protected:
    AudioCDFixture() : m_fakes({"icedax", "wodim"}), m_previousTemp(wxGetenv(wxS("TMPDIR")))
    {
        // Points temporary files at a folder of this test, so TemporaryFiles can show whether a
        // rip left something behind. The former value was saved by the initializer list before
        // this.
        wxSetEnv(wxS("TMPDIR"), m_temp.Path());
        m_drive.m_kind = DEVICE_AUDIO_CD;
        m_drive.m_rootPath = wxS("/dev/sr0");
        // This field holds the device address that the bus scan would otherwise fill in. With it
        // set, a table can be read without calling Open first.
        m_drive.m_spareText = wxS("/dev/sr0");
    }
    ~AudioCDFixture() override
    {
        // Runners that failed to start may still be on their way out.
        EXPECT_TRUE(m_registry.StopAllThreads(false));
        // A variable that was not set before was read as empty text, so empty means removing it
        // again.
        if (m_previousTemp.empty())
            wxUnsetEnv(wxS("TMPDIR"));
        else
            wxSetEnv(wxS("TMPDIR"), m_previousTemp);
        // The library path is static and would otherwise carry over into the next test.
        AudioTranscoder::SetEncoderLibraryPath(wxString());
    }

    std::vector<std::vector<std::string>> CallsOf(const char* tool)
    {
        std::vector<std::vector<std::string>> args;
        for (const auto& call : m_fakes.ReadCalls())
            if (call.tool == tool)
                args.push_back(call.args);
        return args;
    }
    wxArrayString TemporaryFiles()
    {
        wxArrayString files;
        // Lists the plain files directly in the folder, without descending into subfolders.
        wxDir::GetAllFiles(m_temp.Path(), &files, wxEmptyString, wxDIR_FILES);
        return files;
    }
    // The rip lines of the scenario, and a table of contents for the read
    // that gives the manager its device.
    void SetRipScenario(const wxString& ripLines)
    {
        // One scenario serves both kinds of call: a rip passes -t3 and gets the first section, a
        // table read passes -J and gets the second.
        m_fakes.SetScenario(wxS("when -t3\n") + ripLines + wxS("when -J\n") + OnError(TwelveTracks().text));
    }
    // Rips track 3 into the target folder, after the table of contents was
    // read once; true when the tool started.
    bool Rip(const wxString& name = wxS("03 Track.mp3"))
    {
        // A rip needs a known device address, which the manager takes from a table read. That read
        // is made once per manager and without notice, so neither the recorder nor the user
        // interface hears of it. It has to be over before the rip starts, hence the wait for the
        // idle state.
        if (m_manager.GetDeviceAddress().empty()) {
            EXPECT_TRUE(m_manager.ReadToc(&m_drive, false));
            EXPECT_TRUE(test::PumpUntil([&] { return m_manager.GetState() == VDAudioCDManager::STATE_IDLE; },
                                        kToolWait));
        }
        m_target = m_out.File(name);
        // The manager takes over the receiver, also when the rip does not start.
        return m_manager.RipTrack(3, m_target, nullptr, new Receiver(m_heard));
    }
    // Covers success and failure alike. A cancelled rip reports neither, so waiting for this after
    // a cancel would run into the timeout.
    bool RipEnded() { return m_heard.finished + m_heard.failed > 0; }

    test::FakeCDTools m_fakes;
    test::TempDir m_temp;
    test::TempDir m_out;
    wxString m_previousTemp;
    ThreadRegistry m_registry;
    test::RecordingUserInterface m_ui;
    DeviceInfo m_drive;
    Recorder m_recorder;
    Heard m_heard;
    wxString m_target;
    // Declared last, so it is destroyed first, while the registry, the recorder and m_heard it may
    // still use exist.
    VDAudioCDManager m_manager{&m_recorder};
};

const std::vector<std::string> kTocArguments = {"-D", "/dev/sr0", "-J", "-N", "-g", "-v", "toc"};
// The whole list is compared, so the order counts as well. The lone "-" sends the WAV stream to
// standard output, where the runner reads it.
const std::vector<std::string> kRipArguments = {"-H", "-D", "/dev/sr0", "-t3", "-"};

// 5 seconds of the fakes' sine: 375 sectors.
const int kFiveSeconds = 375;


} // namespace

class VDAudioCDManagerTest : public AudioCDFixture
{
};

TEST_F(VDAudioCDManagerTest, ReadsTheTableOfContentsOfTheDrivesDevice)
{
    m_fakes.SetScenario(wxS("when -J\n") + OnError(TwelveTracks().text));
    ASSERT_TRUE(m_manager.ReadToc(&m_drive, true));
    // The call returns while the tool is still running; the table arrives when events are pumped
    // below.
    EXPECT_EQ(VDAudioCDManager::STATE_READING_TOC, m_manager.GetState());
    ASSERT_TRUE(test::PumpUntil([&] { return !m_recorder.trackCounts.empty(); }, kToolWait));
    EXPECT_EQ(std::vector<int>{12}, m_recorder.trackCounts);
    EXPECT_EQ(m_manager.GetToc(), m_recorder.last);
    EXPECT_EQ(12u, m_manager.GetToc()->tracks.size());
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    EXPECT_EQ(std::vector<std::vector<std::string>>{kTocArguments}, CallsOf("icedax"));
    EXPECT_TRUE(m_ui.messages.empty());

    // Without notice the table is read and kept, unreported.
    ASSERT_TRUE(m_manager.ReadToc(&m_drive, false));
    // There is no report to wait for this time, so the end is seen from the log of calls together
    // with the idle state.
    ASSERT_TRUE(
        test::PumpUntil([&] { return CallsOf("icedax").size() == 2 && !m_manager.GetState(); }, kToolWait));
    EXPECT_EQ(1u, m_recorder.trackCounts.size());
}

TEST_F(VDAudioCDManagerTest, TheBusScanGivesTheRecordItsDeviceAndWithoutOneNothingIsRead)
{
    m_fakes.UseScenario(wxS("wodim-scanbus.txt"));
    // The drive to be matched with the output of the bus scan. Open has to find the device for
    // /dev/sr0 from the two and store it in the record.
    const test::FakeOpticalDrives machine(
        {{0, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "1:0:0:0", true, 0x0009, true}});
    DeviceInfo drive;
    drive.m_rootPath = wxS("/dev/sr0");
    m_manager.Open(&drive, machine.Drives());
    EXPECT_EQ(wxS("/dev/sr0"), drive.m_spareText);
    EXPECT_EQ(1, m_recorder.drivesReady);

    VDAudioCDManager other(&m_recorder);
    DeviceInfo absent;
    absent.m_rootPath = wxS("/dev/sr7");
    other.Open(&absent, machine.Drives());
    EXPECT_TRUE(absent.m_spareText.empty());
    // The listener is told that the drives are ready even when none of them matches. ReadToc then
    // refuses for lack of an address, before icedax is started.
    EXPECT_EQ(2, m_recorder.drivesReady);
    EXPECT_FALSE(other.ReadToc(&absent, true));
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, other.GetState());
    EXPECT_TRUE(CallsOf("icedax").empty());
}

TEST_F(VDAudioCDManagerTest, RipsTrackThreeWithTheSamePcmInEveryChunking)
{
    // This library stands in for the real encoder and writes the PCM it receives to the file named
    // by the variable below, so the samples can be compared byte for byte.
    AudioTranscoder::SetEncoderLibraryPath(GetProgramFolderPath(wxS("test_encoder_recording.so")));
    const wxString record = m_out.File(wxS("pcm"));
    test::ScopedEnv recording(wxS("ZM_ENCODER_RECORD"), record);
    std::string expected;
    // 375 sectors are 882000 bytes or 220500 frames. The fake's stream holds a single track, which
    // it counts as 1 although track 3 was asked for. Each sample is written twice, once per
    // channel.
    for (long i = 0; i < kFiveSeconds * 2352L / 4; ++i) {
        const int16_t sample = test::FakeCDTools::SineSample(1, i);
        for (int channel = 0; channel < 2; ++channel)
            expected.append(reinterpret_cast<const char*>(&sample), 2);
    }
    // The 44-byte header arrives as a chunk of its own, then cut after its first byte, then
    // together with the first samples. The encoder must get the same PCM each time.
    for (const char* chunking : {"chunk=44", "lead=1,43 chunk=4096", "chunk=4096"}) {
        // Traces of the round before are cleared. A leftover count would make RipEnded true at
        // once, and an old record could pass for the new one.
        wxRemoveFile(record);
        m_heard.finished = 0;
        m_heard.progress.clear();
        SetRipScenario(wxString::Format(wxS("err percent_done:\nwav %d %s\n"), kFiveSeconds, chunking));
        ASSERT_TRUE(Rip()) << chunking;
        ASSERT_TRUE(test::PumpUntil([&] { return RipEnded(); }, kToolWait)) << chunking;
        EXPECT_EQ(1, m_heard.finished.load()) << chunking;
        std::string pcm;
        wxFFile file(record, wxS("rb"));
        ASSERT_TRUE(file.IsOpened()) << chunking;
        pcm.resize(static_cast<size_t>(file.Length()));
        file.Read(pcm.data(), pcm.size());
        EXPECT_TRUE(pcm == expected) << chunking << ": " << pcm.size() << " bytes, " << expected.size()
                                     << " expected";
        std::lock_guard<std::mutex> lock(m_heard.lock);
        // The total is the size field of the WAV header, 882036, which leaves out the first eight
        // bytes of the stream. Progress counts all bytes received and so ends at 882044, eight
        // above the total.
        EXPECT_EQ(36 + kFiveSeconds * 2352, m_heard.startTotal) << chunking;
        EXPECT_EQ(wxS("Ripping"), m_heard.startMessage) << chunking;
        ASSERT_FALSE(m_heard.progress.empty()) << chunking;
        EXPECT_TRUE(std::is_sorted(m_heard.progress.begin(), m_heard.progress.end())) << chunking;
        EXPECT_EQ(44 + kFiveSeconds * 2352, m_heard.progress.back()) << chunking;
    }
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    std::vector<std::vector<std::string>> calls = CallsOf("icedax");
    // One table read and three rips: the device address found in the first round is kept for the
    // others.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(kTocArguments, calls[0]);
    calls.erase(calls.begin());
    EXPECT_EQ(std::vector<std::vector<std::string>>(3, kRipArguments), calls);
}

TEST_F(VDAudioCDManagerTest, TheRippedTrackIsAFiveSecondMp3)
{
    SetRipScenario(wxString::Format(wxS("wav %d chunk=4096\n"), kFiveSeconds));
    ASSERT_TRUE(Rip());
    ASSERT_TRUE(test::PumpUntil([&] { return RipEnded(); }, kToolWait));
    EXPECT_EQ(1, m_heard.finished.load());
    const wxString probe = test::CaptureShell(
        wxS("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels,bit_rate:"
            "format=duration -of default=nw=1 ") + test::ShellQuote(m_target));
    EXPECT_NE(wxNOT_FOUND, probe.Find(wxS("codec_name=mp3"))) << probe;
    EXPECT_NE(wxNOT_FOUND, probe.Find(wxS("sample_rate=44100"))) << probe;
    EXPECT_NE(wxNOT_FOUND, probe.Find(wxS("channels=2"))) << probe;
    EXPECT_NE(wxNOT_FOUND, probe.Find(wxS("bit_rate=160000"))) << probe;
    double duration = 0;
    // The 9 skips the length of "duration=", and the text up to the line end is the number of
    // seconds.
    ASSERT_TRUE(probe.Mid(probe.Find(wxS("duration=")) + 9).BeforeFirst(wxS('\n')).ToCDouble(&duration)) << probe;
    // MP3 audio comes in whole frames of 1152 samples, about 26 ms at this rate, so the length
    // cannot be met exactly.
    EXPECT_NEAR(5.0, duration, 0.05);
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(VDAudioCDManagerTest, CancelledRipLeavesNothingAndTheManagerIdle)
{
    // The pause keeps the tool alive after its last byte, so the cancel meets a rip that is still
    // running even with all its data received.
    SetRipScenario(wxString::Format(wxS("wav %d chunk=4096\npause 60000\n"), kFiveSeconds));
    ASSERT_TRUE(Rip());
    ASSERT_TRUE(test::PumpUntil([&] {
        std::lock_guard<std::mutex> lock(m_heard.lock);
        return !m_heard.progress.empty() && m_heard.progress.back() == 44 + kFiveSeconds * 2352;
    }, kToolWait));
    EXPECT_EQ(wxS("Cannot exit application while ripping."), m_manager.GetExitRefusalMessage());
    EXPECT_FALSE(m_manager.ReadToc(&m_drive, true)) << "no table while ripping";
    m_manager.CancelRip();
    // Checked without pumping: when CancelRip returns, the receiver is already gone, the files are
    // removed and the manager is idle.
    EXPECT_TRUE(m_heard.deleted);
    EXPECT_FALSE(RipEnded());
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    EXPECT_FALSE(wxFileExists(m_target));
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_EQ(wxS("Application is busy processing a CD and cannot exit at the moment."),
              m_manager.GetExitRefusalMessage());
    // The manager must be usable again after a cancel, so another table is read. In the log the
    // rip stands at index 1, after the table read made for it.
    ASSERT_TRUE(m_manager.ReadToc(&m_drive, true));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_recorder.trackCounts.empty(); }, kToolWait));
    EXPECT_EQ(kRipArguments, CallsOf("icedax").at(1));
}

TEST_F(VDAudioCDManagerTest, AStreamShorterThanItsHeaderEncodesNothingAndFinishes)
{
    AudioTranscoder::SetEncoderLibraryPath(GetProgramFolderPath(wxS("test_encoder_recording.so")));
    const wxString record = m_out.File(wxS("pcm"));
    test::ScopedEnv recording(wxS("ZM_ENCODER_RECORD"), record);
    // Sixteen bytes, far short of the 44 of a header. The tool still ends normally, so the rip
    // counts as finished, with nothing to encode and no target file.
    SetRipScenario(wxS("out-raw RIFF\\x24\\x00\\x00\\x00WAVEfmt \n"));
    ASSERT_TRUE(Rip());
    ASSERT_TRUE(test::PumpUntil([&] { return RipEnded(); }, kToolWait));
    EXPECT_EQ(1, m_heard.finished.load());
    EXPECT_EQ(0, m_heard.failed.load());
    EXPECT_EQ(-1, m_heard.startTotal) << "no header, no start";
    EXPECT_FALSE(wxFileExists(record));
    EXPECT_FALSE(wxFileExists(m_target));
    // The temporary file may go a little after the finish was reported, so this waits instead of
    // checking at once.
    EXPECT_TRUE(test::PumpUntil([&] { return TemporaryFiles().empty(); }, kToolWait));
}

TEST_F(VDAudioCDManagerTest, ARipStopsAtAFullBufferAndFails)
{
    SetRipScenario(wxString::Format(wxS("wav %d chunk=4096\npause 60000\n"), kFiveSeconds));
    // The limit has to be set before the rip starts. The stream is almost nine times as large, and
    // the pause in the scenario means that the rip cannot wait for the tool to end by itself.
    m_manager.SetRipBufferLimit(100000);
    ASSERT_TRUE(Rip());
    ASSERT_TRUE(test::PumpUntil([&] { return RipEnded(); }, kToolWait));
    EXPECT_EQ(1, m_heard.failed.load());
    EXPECT_EQ(0, m_heard.finished.load());
    {
        std::lock_guard<std::mutex> lock(m_heard.lock);
        ASSERT_FALSE(m_heard.progress.empty());
        // The limit applies to the samples, so the 44 header bytes come on top of it.
        EXPECT_LE(m_heard.progress.back(), 44 + 100000);
    }
    // The receiver is deleted after it was told of the failure, possibly a little later, and the
    // manager is checked after that.
    EXPECT_TRUE(test::PumpUntil([&] { return m_heard.deleted.load(); }, kToolWait));
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    EXPECT_FALSE(wxFileExists(m_target));
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(VDAudioCDManagerTest, AMissingToolStartsNoRipAndNoTable)
{
    // PATH now names a folder without any tool, which hides the fakes and the real ones alike.
    test::ScopedEnv path(wxS("PATH"), m_out.Path());
    m_target = m_out.File(wxS("03 Track.mp3"));
    // Called directly, because Rip would first read a table and expect that to succeed. The
    // receiver must be deleted although no rip began.
    EXPECT_FALSE(m_manager.RipTrack(3, m_target, nullptr, new Receiver(m_heard)));
    EXPECT_TRUE(m_heard.deleted);
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    EXPECT_FALSE(m_manager.ReadToc(&m_drive, true));
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
    EXPECT_TRUE(TemporaryFiles().empty());
}

// The retry waits on a timer, which needs a running event loop.
class VDAudioCDManagerGui : public AudioCDFixture
{
protected:
    // Created after the manager and destroyed before it, as a derived class's members are.
    test::ActiveEventLoop m_loop;
};

TEST_F(VDAudioCDManagerGui, AnEmptyTableIsReadOnceMoreThenReportedAsAFailure)
{
    // The tool's message contains none of the table's keys, so the parsed table has no tracks.
    m_fakes.SetScenario(wxS("when -J\nerr icedax: No disc in drive\n"));
    ASSERT_TRUE(m_manager.ReadToc(&m_drive, true));
    // The first empty table is reported to the listener, but the user is not told yet and the
    // state stays on reading. The second one ends the attempt: one message appears and the manager
    // is idle again.
    ASSERT_TRUE(test::PumpUntil([&] { return m_recorder.trackCounts.size() == 1; }, kToolWait));
    EXPECT_EQ(VDAudioCDManager::STATE_READING_TOC, m_manager.GetState()) << "waiting to read again";
    EXPECT_EQ(1u, CallsOf("icedax").size());
    EXPECT_TRUE(m_ui.messages.empty());
    ASSERT_TRUE(test::PumpUntil([&] { return m_recorder.trackCounts.size() == 2; }, kToolWait));
    EXPECT_EQ((std::vector<int>{0, 0}), m_recorder.trackCounts);
    EXPECT_EQ(2u, CallsOf("icedax").size());
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Failed to scan audio CD"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_EQ(VDAudioCDManager::STATE_IDLE, m_manager.GetState());
}
