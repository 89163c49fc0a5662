// Burning through the disc tools: data CDs through a path list, an image of
// the real genisoimage and the fake wodim, audio CDs, progress, the stop,
// failures and the refused close. A test top window runs each step as the
// frame does.

#include "cd/VDBurnCD.h"
#include "cd/VDBurnProgressListener.h"
#include "cd/VDCDManager.h"
#include "cd/VDCDManagerListener.h"
#include "core/AppEvents.h"
#include "core/ThreadRegistry.h"
#include "tests/cd/FakeCDTools.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <mutex>

#include <csignal>

namespace {

// Runs a burn step by step: each event carries its burner as client data, and the handler calls
// RunNextStep on it. Without pumped events no step runs.
class StepWindow : public wxFrame
{
public:
    StepWindow() : wxFrame(nullptr, wxID_ANY, wxS("burn steps"))
    {
        Bind(wxEVT_BURN_NEXT_STEP, [this](wxCommandEvent& event) {
            // Counted before the liveness test, so the count also rises for an event whose burner
            // is already gone.
            ++steps;
            auto* burner = static_cast<VDBurnCD*>(event.GetClientData());
            // The pointer may dangle by the time the event is handled, so nothing may be called on
            // it until IsAlive has said yes.
            if (VDBurnCD::IsAlive(burner))
                burner->RunNextStep();
        });
        wxTheApp->SetTopWindow(this);
    }
    ~StepWindow() override { wxTheApp->SetTopWindow(nullptr); }

    int steps = 0;
};

// Stands in for both listeners, so one object serves a VDCDManager as well as a bare VDBurnCD. The
// mutex lets progress arrive while the test is reading it.
class BurnRecorder : public VDCDManagerListener, public VDBurnProgressListener
{
public:
    void OnDevicesFound(const std::vector<CDDevice*>&) override {}
    void OnBurnProgress(int stage, int percent) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        progress.emplace_back(stage, percent);
    }
    void OnBurnFinished() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++finished;
    }
    // Returns a copy made under the lock, so callers can walk it while further reports come in.
    std::vector<std::pair<int, int>> Progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return progress;
    }
    // Matches the exact pair, so a stage that was reported with another number does not count.
    bool Has(int stage, int percent)
    {
        const auto all = Progress();
        return std::find(all.begin(), all.end(), std::make_pair(stage, percent)) != all.end();
    }

    // Atomic because the tests and their wait conditions read it without taking the mutex.
    std::atomic<int> finished{0};

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> progress;
};

// Remembers how many tool calls had been made when each message showed.
class MessageRecorder : public test::RecordingUserInterface
{
public:
    explicit MessageRecorder(const test::FakeCDTools& fakes) : m_fakes(fakes) {}
    int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        // Taken before the message is recorded, so entry 0 here belongs to messages[0] and leaves
        // out tool calls made after it, such as the eject.
        callsAtMessage.push_back(m_fakes.ReadCalls().size());
        return RecordingUserInterface::ShowMessage(text, caption, style, parent);
    }
    std::vector<size_t> callsAtMessage;

private:
    // Held by reference, so the fakes must be constructed before this recorder and outlive it.
    const test::FakeCDTools& m_fakes;
};

// Gives the expected arguments a type EXPECT_EQ can compare; the call's parentheses also keep the
// commas of the braced list from splitting the macro's arguments.
std::vector<std::string> Words(std::initializer_list<std::string> words)
{
    return words;
}

// A missing or unopenable file gives an empty string, so a comparison fails instead of the read
// crashing. Binary mode keeps the bytes as they are.
std::string ReadBytes(const wxString& path)
{
    if (!wxFileExists(path))
        return std::string();
    wxFFile file(path, wxS("rb"));
    std::string bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0, '\0');
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Makes a path one shell word. A single quote cannot be escaped inside single quotes, so each one
// closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
wxString Quote(const wxString& path)
{
    wxString quoted = path;
    quoted.Replace(wxS("'"), wxS("'\\''"));
    return wxS("'") + quoted + wxS("'");
}

class VDBurnCDGui : public ::testing::Test
{
protected:
    // Only wodim is replaced here, so genisoimage is the real one unless a test adds its own
    // fakes. TMPDIR points into m_temp, which lets the tests see what the burner leaves behind.
    VDBurnCDGui() : m_fakes({"wodim"}), m_ui(m_fakes), m_tmp(wxS("TMPDIR"), m_temp.Path()) {}

    wxString MakeFile(const wxString& relative, size_t bytes)
    {
        const wxString path = m_files.Path() + wxS("/") + relative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        // Random content makes the files differ from each other, so a byte comparison notices when
        // two of them are swapped.
        EXPECT_EQ(test::RunShell(wxString::Format(wxS("head -c %zu /dev/urandom > "), bytes) + Quote(path)), 0);
        return path;
    }

    // The burner's files in the temporary folder.
    wxArrayString TemporaryFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_temp.Path(), &files);
        return files;
    }

    // Starts a data burn of one photo; its path.
    wxString BurnOnePhoto(VDBurnCD& burner)
    {
        const wxString photo = MakeFile(wxS("a.jpg"), 1000);
        // The local and disc arrays run in parallel, one entry per file. The steps come as events,
        // so the caller has to pump before anything is burnt.
        burner.Burn(wxArrayString(1, &photo), wxArrayString(1, wxS("/Photos/a.jpg")), wxS("/dev/sr0"), wxString(),
                    VDBurnCD::DATA_CD);
        return photo;
    }

    // Pumps events while it waits, which is what drives the steps. False means that the time ran
    // out before the burn ended.
    bool WaitForFinish() { return test::PumpUntil([&] { return m_recorder.finished > 0; }, 30000); }

    // Pumps what is already queued, so a step that should not come would run.
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            test::PumpEventsOnce();
    }

    // Members are built in this order: m_ui needs m_fakes, and m_tmp needs the path of m_temp.
    // User files live in m_files, apart from m_temp, so TemporaryFiles does not list them.
    ThreadRegistry m_registry;
    test::FakeCDTools m_fakes;
    MessageRecorder m_ui;
    test::TempDir m_temp;
    test::ScopedEnv m_tmp;
    test::TempDir m_files;
    StepWindow* m_window = new StepWindow;
    BurnRecorder m_recorder;

    // A wxFrame is released through Destroy rather than delete. This body runs before the members
    // go, so the recorder and fakes still exist at that point.
    ~VDBurnCDGui() override { m_window->Destroy(); }
};

} // namespace

TEST_F(VDBurnCDGui, DataBurnPutsEveryFileOnTheDiscUnderItsNumberedNameThenEjects)
{
    const wxString image = m_files.Path() + wxS("/burnt.iso");
    // The added rule has the fake wodim copy the file given after -data. The burner removes its
    // own image at the end, so this copy is what the checks below read.
    m_fakes.SetScenario(wxString::FromUTF8(ReadBytes(test::SourceDir() + wxS("/tests/cd/fakes/scenarios/wodim-data-burn.txt"))) +
                        wxS("when -data\nkeep -data ") + image + wxS("\n"));
    wxArrayString local, disc;
    // Three files share one name, one name holds the = that separates graft points, and one is not
    // ASCII. The 6000000 byte file gives the image step enough work for several progress reports.
    for (const char* name : {"one/a.jpg", "two/a.jpg", "three/a.jpg", "x=y.jpg", "é.jpg"}) {
        local.Add(MakeFile(wxString::FromUTF8(name), std::string(name) == "é.jpg" ? 6000000 : 3000));
        disc.Add(wxS("/Photos/") + wxFileName(local.Last()).GetFullName());
    }
    VDCDManager manager(&m_recorder);
    manager.BurnDataCD(local, disc, wxS("/dev/sr0"), wxString());
    ASSERT_TRUE(WaitForFinish());
    // A second finish or a late step would only show after more pumping, so the count is checked
    // after this.
    Settle();
    EXPECT_EQ(m_recorder.finished, 1);
    EXPECT_TRUE(m_ui.messages.empty()) << m_ui.messages[0].text;

    const auto calls = m_fakes.ReadCalls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].args.size(), 5u);
    // The image has a temporary name, so the last argument is compared with itself; the size check
    // above makes that index valid.
    EXPECT_EQ(calls[0].args, Words({"-v", "-speed=2", "dev=/dev/sr0", "-data", calls[0].args[4]}));
    EXPECT_EQ(calls[1].args, Words({"-v", "dev=/dev/sr0", "-eject"}));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(calls[0].args[4])));
    EXPECT_TRUE(TemporaryFiles().empty()) << TemporaryFiles()[0];

    // The burn was started with an empty label, for which the disc gets the name Data CD.
    EXPECT_EQ(test::CaptureShell(wxS("isoinfo -d -i ") + Quote(image) + wxS(" | grep '^Volume id:'")),
              wxS("Volume id: Data CD"));
    // The Rock Ridge names and the Joliet ones (isoinfo gives those in Latin-1).
    const wxString listing = wxString::FromUTF8("/Photos\n/Photos/a(1).jpg\n/Photos/a(2).jpg\n/Photos/a.jpg\n/Photos/x=y.jpg\n/Photos/é.jpg");
    // Sorting by bytes fixes the order whatever the locale: ( is 0x28 and . is 0x2E, so a(1).jpg
    // comes before a.jpg, and é.jpg comes last.
    EXPECT_EQ(test::CaptureShell(wxS("isoinfo -R -f -i ") + Quote(image) + wxS(" | LC_ALL=C sort")), listing);
    EXPECT_EQ(test::CaptureShell(wxS("isoinfo -J -j iso8859-1 -f -i ") + Quote(image) +
                                 wxS(" | iconv -f latin1 -t utf-8 | LC_ALL=C sort")), listing);
    // In the order the files were added, not the sorted one: the first a.jpg keeps its name and
    // the next two get (1) and (2).
    const char* onDisc[] = {"a.jpg", "a(1).jpg", "a(2).jpg", "x=y.jpg", "é.jpg"};
    for (size_t i = 0; i < local.size(); ++i) {
        const wxString extracted = m_files.Path() + wxString::Format(wxS("/extracted%zu"), i);
        test::RunShell(wxS("isoinfo -R -i ") + Quote(image) + wxS(" -x ") + Quote(wxS("/Photos/") + wxString::FromUTF8(onDisc[i])) +
                       wxS(" > ") + Quote(extracted));
        // Comparing the content shows that each numbered name holds its own source file; the
        // listings alone would not notice a mix-up.
        EXPECT_EQ(test::RunShell(wxS("cmp ") + Quote(extracted) + wxS(" ") + Quote(local[i])), 0) << onDisc[i];
    }

    // The image's progress only grows; the burn's: 12 of 650 MB, then fixating.
    const auto progress = m_recorder.Progress();
    int lastImage = 0;
    int imageReports = 0;
    bool fixating = false;
    for (const auto& [stage, percent] : progress) {
        // Stage 2 is the making of the image, 3 the writing of the disc and 4 the fixating, after
        // which no other stage may be reported.
        if (stage == 2) {
            EXPECT_GE(percent, lastImage);
            lastImage = percent;
            ++imageReports;
        }
        if (stage == 4)
            fixating = true;
        else if (fixating)
            ADD_FAILURE() << "stage " << stage << " after fixating";
    }
    EXPECT_GT(imageReports, 3);
    EXPECT_GT(lastImage, 50);
    // 12 of 650 MB is about 1.8 percent, reported as 1.
    EXPECT_TRUE(m_recorder.Has(3, 1));
    EXPECT_TRUE(m_recorder.Has(3, 50));
    // Fixating has no percentage, so -1 is reported in its place.
    EXPECT_TRUE(m_recorder.Has(4, -1));
}

TEST_F(VDBurnCDGui, ThePathListIsUtf8WithEscapedGraftPointsAndTheToolsGetTheirVectors)
{
    // Replaces genisoimage too, and takes the calls over from the fixture's fakes, so they are
    // read from this object.
    test::FakeCDTools imageFake({"wodim", "genisoimage"});
    const wxString listCopy = m_files.Path() + wxS("/list-copy");
    // The path list is a temporary file as well, so the fake keeps a copy of it. The two progress
    // lines must come out as 12 and 37, with the fraction cut off.
    imageFake.SetScenario(wxS("when -path-list\nkeep -path-list ") + listCopy +
                          wxS("\nerr-cr  12.54% done, estimate finish\nerr-cr  37.00% done, estimate finish\n"));
    wxArrayString local, disc;
    local.Add(MakeFile(wxS("a\\b=c.jpg"), 10));
    disc.Add(wxS("/Photos/a\\b=c.jpg"));
    local.Add(MakeFile(wxString::FromUTF8("ü.jpg"), 10));
    disc.Add(wxString::FromUTF8("/Photos/ü.jpg"));
    VDBurnCD burner(&m_recorder);
    burner.Burn(local, disc, wxS("/dev/sr0"), wxS("Holiday 2026"), VDBurnCD::DATA_CD);
    ASSERT_TRUE(WaitForFinish());

    const auto calls = imageFake.ReadCalls();
    ASSERT_EQ(calls.size(), 2u);
    const auto& image = calls[0].args;
    ASSERT_EQ(image.size(), 15u);
    EXPECT_EQ(image, Words({"-V", "Holiday 2026", "-iso-level", "1", "-input-charset", "utf-8", "-r", "-J",
                            "-joliet-long", "-graft-points", "-path-list", image[11], "-gui", "-o", image[14]}));
    EXPECT_EQ(image[11].substr(image[11].size() - 4), ".txt");
    // Each line reads disc path=local path, with backslash and = escaped on both sides. The five
    // characters a\b=c become a\\b\=c; rfind picks the file name at the end of the local path.
    EXPECT_EQ(ReadBytes(listCopy), "/Photos/a\\\\b\\=c.jpg=" + std::string(local[0].utf8_str()).replace(
                                       std::string(local[0].utf8_str()).rfind("a\\b=c"), 5, "a\\\\b\\=c") +
                                       "\n/Photos/\xc3\xbc.jpg=" + std::string(local[1].utf8_str()) + "\n");
    EXPECT_TRUE(m_recorder.Has(2, 12));
    EXPECT_TRUE(m_recorder.Has(2, 37));
    // The fake made no image: nothing is burnt.
    EXPECT_EQ(calls[1].args, Words({"-v", "dev=/dev/sr0", "-eject"}));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_TRUE(m_ui.messages[0].text.StartsWith(wxS("Error! Aborting burn. Failed to create CD image.")));
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(VDBurnCDGui, AudioBurnWritesTheWavFilesReportsTracksAndRemovesThem)
{
    m_fakes.UseScenario(wxS("wodim-audio-burn.txt"));
    wxArrayString waves;
    for (const char* name : {"Track00.wav", "Track01.wav", "Track 02.wav"})
        waves.Add(MakeFile(wxString::FromUTF8(name), 100));
    VDCDManager manager(&m_recorder);
    // Audio tracks need no disc paths, so that array stays empty.
    manager.BurnAudioCD(waves, wxArrayString(), wxS("/dev/sr0"), wxString());
    ASSERT_TRUE(WaitForFinish());

    const auto calls = m_fakes.ReadCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, Words({"dev=/dev/sr0", "-pad", "-audio", "driveropts=burnfree", std::string(waves[0].utf8_str()),
                                    std::string(waves[1].utf8_str()), std::string(waves[2].utf8_str())}));
    EXPECT_EQ(calls[1].args, Words({"-v", "dev=/dev/sr0", "-eject"}));
    EXPECT_TRUE(m_recorder.Has(3, 1));
    // For audio the second number is the track, not a percentage: three files end at 3.
    EXPECT_TRUE(m_recorder.Has(3, 3));
    EXPECT_FALSE(m_recorder.Has(4, -1)) << "audio discs report tracks only";
    // Unlike the files of a data burn, the WAV files belong to the burner, which deletes them when
    // it is done.
    for (const wxString& wave : waves)
        EXPECT_FALSE(wxFileExists(wave));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(VDBurnCDGui, WhileWodimBurnsTheCloseIsRefusedAndAStopKillsItAndEndsTheBurnOnce)
{
    // The long pause keeps the fake wodim running through the refused close and the stop.
    m_fakes.SetScenario(wxS("when -data\nout Starting new track at sector: 0\npause 30000\n"));
    VDBurnCD burner(&m_recorder);
    const wxString photo = BurnOnePhoto(burner);
    // Once the call is logged the process exists and its pid can be read.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_fakes.ReadCalls().empty(); }, 30000));
    EXPECT_EQ(burner.GetStep(), 3);
    const long wodim = m_fakes.ReadCalls().at(0).pid;

    EXPECT_FALSE(m_registry.StopAllThreads());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Cannot exit application while in the middle of burning."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));

    burner.Cancel();
    // Checked without pumping in between, so Cancel itself has to report the finish before it
    // returns.
    EXPECT_EQ(m_recorder.finished, 1);
    // Signal 0 sends nothing and only asks whether the process exists. A killed child that nobody
    // has waited for would still be found, so this also needs it to be reaped.
    EXPECT_NE(kill(static_cast<pid_t>(wodim), 0), 0);
    EXPECT_EQ(burner.GetStep(), 0);
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(wxFileExists(photo)) << "data files are the user's";
    // Taken after the stop, so that any step event still arriving afterwards shows as a
    // difference.
    const int steps = m_window->steps;
    Settle();
    EXPECT_EQ(m_window->steps, steps);
    EXPECT_EQ(m_fakes.ReadCalls().size(), 1u) << "no eject after a stop";
    EXPECT_EQ(m_recorder.finished, 1);
    // With the burn over, the same request that was refused above now succeeds.
    EXPECT_TRUE(m_registry.StopAllThreads());
}

TEST_F(VDBurnCDGui, AStopWhileTheImageIsMadeIsIgnored)
{
    test::FakeCDTools imageFake({"wodim", "genisoimage"});
    // The pause holds the image step open after its 10 percent report, so the stop below falls
    // inside it.
    imageFake.SetScenario(wxS("when -path-list\nerr-cr  10.00% done\npause 300\n"));
    VDBurnCD burner(&m_recorder);
    BurnOnePhoto(burner);
    ASSERT_TRUE(test::PumpUntil([&] { return m_recorder.Has(2, 10); }, 30000));
    burner.Cancel();
    // The step is unchanged, and the burn then runs on to its usual end with the eject.
    EXPECT_EQ(burner.GetStep(), 2);
    ASSERT_TRUE(WaitForFinish());
    EXPECT_EQ(imageFake.ReadCalls().back().args, Words({"-v", "dev=/dev/sr0", "-eject"}));
}

TEST_F(VDBurnCDGui, FailuresShowTheirMessageThenEjectAndFinish)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* scenario;
        const char* file;   // made unless it is to be missing
        bool missing;
        const char* message;
        // Calls of the fake wodim before the message: 1 when it ran and failed, 0 when the burn
        // ended before reaching it. The eject adds one more in every case.
        size_t callsBeforeMessage;
    };
    const Case cases[] = {
        {"wodim fails", VDBurnCD::AUDIO_CD, "wodim-cannot-open.txt", "t.wav", false,
         "CD burning failed.\nwodim: Cannot open SCSI driver!", 1},
        {"data file deleted", VDBurnCD::DATA_CD, nullptr, "gone.jpg", true,
         "File selected for burning was deleted from computer. Cancelling burn", 0},
        {"audio file deleted", VDBurnCD::AUDIO_CD, nullptr, "gone.wav", true,
         "File selected for burning was deleted from computer. Cancelling burn", 0},
        {"line break in a name", VDBurnCD::DATA_CD, nullptr, "two\nlines.jpg", false,
         "Error! Aborting burn. Failed to create CD image.", 0},
    };
    for (const Case& c : cases) {
        // Fresh fakes and recorders for each case, so calls, messages and finishes count from
        // zero.
        test::FakeCDTools fakes({"wodim"});
        MessageRecorder ui(fakes);
        BurnRecorder recorder;
        if (c.scenario)
            fakes.UseScenario(wxString::FromUTF8(c.scenario));
        // A missing file only gets its path built. The name with a line break is really made, but
        // a path list with one file per line cannot hold it.
        const wxString file = c.missing ? m_files.Path() + wxS("/") + c.file : MakeFile(wxString::FromUTF8(c.file), 10);
        VDBurnCD burner(&recorder);
        burner.Burn(wxArrayString(1, &file), wxArrayString(1, wxS("/Photos/") + wxString::FromUTF8(c.file)),
                    wxS("/dev/sr0"), wxString(), c.mode);
        ASSERT_TRUE(test::PumpUntil([&] { return recorder.finished > 0; }, 30000)) << c.name;

        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_TRUE(ui.messages[0].text.StartsWith(wxString::FromUTF8(c.message))) << c.name << ": " << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, wxS("Message"));
        EXPECT_EQ(ui.callsAtMessage[0], c.callsBeforeMessage) << c.name;
        const auto calls = fakes.ReadCalls();
        ASSERT_EQ(calls.size(), c.callsBeforeMessage + 1) << c.name;
        EXPECT_EQ(calls.back().args, Words({"-v", "dev=/dev/sr0", "-eject"})) << c.name;
        EXPECT_EQ(recorder.finished, 1) << c.name;
        // The temporary folder is shared by all the cases, so a leftover would also fail the ones
        // after it.
        EXPECT_TRUE(TemporaryFiles().empty()) << c.name;
    }
}

TEST_F(VDBurnCDGui, AStepEventOfADeletedBurnerIsSkipped)
{
    auto* burner = new VDBurnCD(&m_recorder);
    EXPECT_TRUE(VDBurnCD::IsAlive(burner));
    wxArrayString waves(1, MakeFile(wxS("t.wav"), 10));
    burner->Burn(waves, wxArrayString(), wxS("/dev/sr0"), wxString(), VDBurnCD::AUDIO_CD);
    delete burner;  // its step event is queued
    // The pointer is dangling here, so IsAlive has to answer without touching the object.
    EXPECT_FALSE(VDBurnCD::IsAlive(burner));
    // The queued event still arrives and is counted; only the liveness test in the window keeps it
    // from running a step.
    ASSERT_TRUE(test::PumpUntil([&] { return m_window->steps == 1; }));
    Settle();
    EXPECT_TRUE(m_fakes.ReadCalls().empty());
    // Deleting a burner drops its burn silently: no tool is called and no finish is reported.
    EXPECT_EQ(m_recorder.finished, 0);
    EXPECT_FALSE(wxFileExists(waves[0])) << "the burner's WAV files went with it";
}
