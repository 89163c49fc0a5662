// The blank-CD node over the fake wodim, the real genisoimage and songs made
// by real tools, driven through a top window that runs the burner's steps and
// records the burn events as the main frame passes them on: the capacity
// checks, the data disc's folders, the audio burn's WAV preparation, stops,
// failures and the node deleted while it prepares.
#include "cd/nodes/NodeBlankCD.h"

#include "cd/VDBurnCD.h"
#include "cd/nodes/BurnProgressInfo.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/cd/nodes/BurnerMachine.h"
#include "tests/library/TablesFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <functional>

namespace {

// A Python start per fake tool on a busy machine, and decoding minutes of
// audio.
const int kToolWait = 120000;

// The fake wodim's answer to a bus scan: one device at 1,0,0. The vendor, model and revision
// strings repeat those the fixture gives its drive, spaces included, so the scanned line and the
// drive can be taken for the same burner.
const char kScanBus[] = "when -scanbus\n"
                        "out scsibus1:\n"
                        "out \t1,0,0\t100) 'HL-DT-ST' 'DVDRAM GH22NS50 ' 'TN02' Removable CD-ROM\n";

// The burner moves on only when this window handles its next-step event, so a burn stands still
// unless the test pumps events. The hooks beforeStep and onProgress let a test act at an exact
// point of the burn, inside the handler.
class TopWindow : public wxFrame
{
public:
    TopWindow() : wxFrame(nullptr, wxID_ANY, wxS("top"))
    {
        Bind(wxEVT_BURN_NEXT_STEP, [this](wxCommandEvent& e) {
            auto* burner = static_cast<VDBurnCD*>(e.GetClientData());
            // The event carries a bare pointer, and the burner may have been deleted between the
            // posting and this handler. Asking IsAlive first keeps a late event from calling into
            // freed memory.
            if (!VDBurnCD::IsAlive(burner))
                return;
            // The hook runs ahead of the step, while the files that step works on still exist and
            // nothing has been burnt from them.
            if (beforeStep)
                beforeStep(burner->GetStep());
            burner->RunNextStep();
        });
        Bind(wxEVT_BURN_PROGRESS, [this](wxCommandEvent& e) {
            auto* info = static_cast<BurnProgressInfo*>(e.GetClientData());
            // The receiver owns the record: it is copied into the list and then deleted here. The
            // hook gets the stored copy, a reference that holds until the next record is appended.
            progress.push_back(*info);
            delete info;
            if (onProgress)
                onProgress(progress.back());
        });
        Bind(wxEVT_BURN_FINISHED, [this](wxCommandEvent&) { ++finished; });
        // Keeps the argument of each event in order of arrival. A burn that has run its course
        // leaves 0 first, for views switched off, and 1 last, for views switched back on.
        Bind(wxEVT_ENABLE_MUSIC_VIEWS, [this](wxCommandEvent& e) { views.push_back(e.GetInt()); });
    }

    std::vector<BurnProgressInfo> progress;
    std::vector<int> views;
    int finished = 0;
    std::function<void(int)> beforeStep;
    std::function<void(const BurnProgressInfo&)> onProgress;
};

class NodeBlankCDGui : public test::TablesFixture, protected test::BurnerMachine
{
protected:
    // One drive, described with the same strings as the line in kScanBus. If one of the two is
    // changed, the other has to follow.
    NodeBlankCDGui() : BurnerMachine({{0, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "1:0:0:0", true, 0x0009, true}}) {}

    // The scenario and the top window are in place before the blank disc goes in, because
    // inserting it already runs the bus scan. The source node stands for the disk that dropped
    // items come from.
    void SetUp() override
    {
        TablesFixture::SetUp();
        m_fakes.SetScenario(kScanBus);
        m_top = new TopWindow;
        wxTheApp->SetTopWindow(m_top);
        m_source = new NodeDisk;
        m_source->SetRootPath(m_media.Path());
        m_nodes.AddNode(m_source);
        m_node = InsertBlankDisc();
    }

    // The nodes go first, while the thread registry and the top window they may still need exist.
    // Destroy on a top-level window merely queues the deletion, so events are pumped once more
    // afterwards.
    void TearDown() override
    {
        m_nodes.DeleteAllNodes();
        EXPECT_TRUE(m_threads.StopAllThreads(false));
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpEventsOnce();
    }

    // Drops the items on the node as one transfer batch; how many it took.
    int Drop(std::vector<ContentItem*> items)
    {
        // Counts the items the node accepted; a refused item does not end the batch, so a later
        // one is still tried. With ten photos of 100 MB the first seven are taken and the loop
        // still offers the other three.
        int taken = 0;
        for (ContentItem* item : items) {
            item->SetOwner(m_source);
            item->LoadDetails();
            if (m_node->TransferItem(item))
                ++taken;
            // The item remains the caller's whether it was taken or not, so it is deleted in both
            // cases. The node must not depend on this pointer after TransferItem returns.
            delete item;
        }
        // Closes the batch. Refusals are reported for the batch as a whole, which is why three
        // refused photos give one message and not three.
        m_node->FinishTransferBatch();
        return taken;
    }

    // Makes a song by running a shell command whose %s becomes the quoted path. The command is a
    // format string, so it may hold no other percent sign. A failing command is recorded as a test
    // failure, but the path is returned all the same.
    wxString Song(const wxString& name, const wxString& command)
    {
        const wxString path = MediaPath(name);
        EXPECT_EQ(test::RunShell(wxString::Format(command, test::ShellQuote(path))), 0) << command;
        return path;
    }

    // An MP3 of a second of tone with these tags (none when empty).
    wxString TaggedMp3(const wxString& name, const wxString& title, const wxString& artist, const wxString& album)
    {
        // The tone is first written as a WAV beside the song, for example x.mp3.wav for x.mp3,
        // because lame encodes from a file here.
        const wxString wav = MediaPath(name + wxS(".wav"));
        test::RunShell(wxS("sox -n -r 44100 -c 2 ") + test::ShellQuote(wav) + wxS(" synth 1 sine 440"));
        wxString tags;
        for (const auto& tag : {std::make_pair("--tt", title), std::make_pair("--ta", artist),
                                std::make_pair("--tl", album)})
            if (!tag.second.empty())
                tags += wxString::Format(wxS(" %s %s"), tag.first, test::ShellQuote(tag.second));
        // The track number is fixed at 1, which is why songs made here show up on a data disc with
        // the prefix 01. An empty tag adds no option, so the file truly lacks it.
        return Song(name, wxS("lame --quiet --tn 1") + tags + wxS(" ") + test::ShellQuote(wav) + wxS(" %s"));
    }

    // Waiting has to pump events, since the burner's steps run in the top window's handler. The
    // counter is not reset, so this serves for one burn per test.
    bool WaitForFinish() { return test::PumpUntil([&] { return m_top->finished > 0; }, kToolWait); }

    // Pumps a fixed number of rounds without waiting for a condition, so that events already
    // queued when the burn ended, such as the one that enables the views again, are counted before
    // the checks.
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            test::PumpEventsOnce();
    }

    // Finds the tool calls that have this exact argument. Asking for "-audio" leaves out the bus
    // scan made when the disc was inserted, so an empty result means that no audio burn was begun.
    std::vector<test::FakeCDTools::Call> Calls(const char* flag)
    {
        std::vector<test::FakeCDTools::Call> found;
        for (const auto& call : m_fakes.ReadCalls())
            if (std::find(call.args.begin(), call.args.end(), flag) != call.args.end())
                found.push_back(call);
        return found;
    }

    // Asks soxi for one property of a sound file: -r for the rate, -c for the channels, -b for the
    // bits per sample and -D for the length in seconds.
    static wxString Soxi(const wxString& flag, const wxString& path)
    {
        return test::CaptureShell(wxS("soxi ") + flag + wxS(" ") + test::ShellQuote(path));
    }

    // Plain pointers that own nothing: the nodes are deleted through m_nodes, and the window
    // through Destroy in TearDown.
    TopWindow* m_top = nullptr;
    NodeDisk* m_source = nullptr;
    NodeBlankCD* m_node = nullptr;
};

TEST_F(NodeBlankCDGui, TheBusScanFindsTheBurnerOfTheDrive)
{
    // Comparing the masked bits with the full mask demands both kinds; a test for a nonzero result
    // would pass with one of them.
    EXPECT_EQ(m_node->GetKindBits() & (ZoltNode::KIND_DISK | ZoltNode::KIND_BLANK_CD),
              unsigned(ZoltNode::KIND_DISK | ZoltNode::KIND_BLANK_CD));
    EXPECT_EQ(m_node->GetIconName(), wxS("icon_cd.png"));
    // The node knows the drive under two names: the device path, and the address 1,0,0 that comes
    // from the scan's answer.
    EXPECT_EQ(m_node->GetDeviceAddress(), wxS("/dev/sr0"));
    EXPECT_EQ(m_node->GetBurner().GetAddress(), wxS("1,0,0"));
    EXPECT_TRUE(m_node->IsIdle());
}

TEST_F(NodeBlankCDGui, ADataProjectTakesFilesUpToSevenHundredMegabytesAndSaysOnceWhatItRefused)
{
    EXPECT_EQ(m_node->GetCapacityText(), wxS("Empty"));
    std::vector<ContentItem*> photos;
    // Ten files of 100 MB make 1000 MB. They are sparse, so they have that size without taking the
    // room on the test machine.
    for (int i = 0; i < 10; ++i)
        photos.push_back(new CIPhoto(MakeSparseFile(wxString::Format(wxS("p%d.jpg"), i), 100 * 1024 * 1024)));
    EXPECT_EQ(Drop(photos), 7);
    EXPECT_EQ(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), 7);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("You attempted to add total size of files 1000.0 MB, while your disc can hold only 700.0 MB. "
                  "Files over the capacity have not been added."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    // Seven files of 102400 KB are 716800 KB, exactly the 700 MB of the disc, so a file that fills
    // the last kilobyte is still accepted.
    EXPECT_EQ(m_node->GetUsedPercent(), 100);
    EXPECT_EQ(m_node->GetCapacityText(), wxS("700.0 MB/700.0 MB"));

    // Removing entries frees their room; the files stay.
    const wxString first = m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(0)->GetPath();
    // The first call finds the entry and removes it; the second finds nothing and says so. What
    // remains is 6 * 102400 = 614400 KB, which shows that the removed size was taken off once.
    EXPECT_TRUE(m_node->DeletePhoto(first));
    EXPECT_FALSE(m_node->DeletePhoto(first));
    EXPECT_TRUE(wxFileExists(first));
    EXPECT_EQ(m_node->GetUsedSizeKB(), 6 * 102400);
}

TEST_F(NodeBlankCDGui, AFileOfThreeGigabytesCountsWhole)
{
    // Three gigabytes are 3221225472 bytes, more than a signed 32-bit number holds, so a size cut
    // to 32 bits would show in the message. The LL suffix keeps the multiplication itself from
    // overflowing.
    EXPECT_EQ(Drop({new CIPhoto(MakeSparseFile(wxS("big.jpg"), 3LL * 1024 * 1024 * 1024))}), 0);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    // 716800 KB of room and 3145728 - 716800 KB over it.
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("You attempted to add total size of files 3.0 GB, while your disc can hold only 700.0 MB. "
                  "Files over the capacity have not been added."));
    EXPECT_EQ(m_node->GetUsedSizeKB(), 0);
}

TEST_F(NodeBlankCDGui, ASongOfEightyOneMinutesFitsOnlyADataDisc)
{
    // 4860 seconds are 81 minutes, one more than the 80 an audio disc holds here. Silence at 8000
    // Hz in one channel keeps the file small, so that its length is the limit it breaks, not its
    // size.
    const wxString flac = Song(wxS("long.flac"), wxS("sox -n -r 8000 -c 1 -b 16 %s trim 0 4860"));
    m_node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);
    EXPECT_EQ(m_node->GetCapacityText(), wxS("00:00/01:20:00"));
    EXPECT_EQ(Drop({new CISong(flac)}), 0);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("You attempted to add total length of songs of 01:21:00 to the project, "
                                         "while your disc can hold only 01:20:00."));

    // The change to data brings no message, and the song refused a moment ago is now taken,
    // because a data disc is measured in bytes.
    m_node->SetBurnMode(BlankDiscCapacity::BURN_DATA);
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(Drop({new CISong(flac)}), 1);
    EXPECT_EQ(m_ui.messages.size(), 1u);
    // Going back to audio checks the list again and repeats the warning, but does not throw the
    // song out: the capacity text shows 01:21:00 of 01:20:00.
    m_node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, m_ui.messages[0].text);
    EXPECT_EQ(m_node->GetCapacityText(), wxS("01:21:00/01:20:00"));
    // The burn is refused for the same reason, and the node stays idle.
    EXPECT_FALSE(m_node->Burn(wxString()));
    EXPECT_EQ(m_ui.messages.size(), 3u);
    EXPECT_TRUE(m_node->IsIdle());
    // The single call is the bus scan from inserting the disc, so the refused burn never reached
    // the tool.
    EXPECT_TRUE(m_fakes.ReadCalls().size() == 1u);
}

// Both modes are tried on the same node. That works because a refused burn leaves it idle and able
// to be asked again.
TEST_F(NodeBlankCDGui, EmptyProjectsAreNotBurnt)
{
    struct Case
    {
        int mode;
        const wchar_t* text;
    };
    for (const Case& c : {Case{BlankDiscCapacity::BURN_AUDIO, L"No songs were added to your Audio CD project. "
                                                              L"Please add some songs to burn on the CD."},
                          Case{BlankDiscCapacity::BURN_DATA, L"Your burning project is empty. Please add some "
                                                             L"files to burn on the CD."}}) {
        // Clearing the list makes the count of one hold for each mode by itself.
        m_ui.messages.clear();
        m_node->SetBurnMode(c.mode);
        EXPECT_FALSE(m_node->Burn(wxString()));
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, wxString(c.text));
        EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
        EXPECT_TRUE(m_node->IsIdle());
    }
    // No event at all, not even a 0: the refusal comes before the music views are switched off.
    EXPECT_TRUE(m_top->views.empty());
}

TEST_F(NodeBlankCDGui, ADataDiscHoldsTheSongsInFoldersOfTheirArtistAndAlbum)
{
    const wxString image = m_temp.Path() + wxS("/kept.iso");
    // Besides answering the scan, the fake is told to keep the image it is given for -data at this
    // path, so that isoinfo can read it after the burn has cleaned up.
    m_fakes.SetScenario(wxString(kScanBus) + wxS("when -data\nkeep -data ") + image + wxS("\n"));
    // Three cases of naming: a song with both tags, one without artist and album, which goes to
    // unknown/unknown, and one whose album is "..", which must become "_" so as not to climb out
    // of the artist's folder.
    EXPECT_EQ(Drop({new CISong(TaggedMp3(wxS("x.mp3"), wxS("Intro"), wxS("A"), wxS("B"))),
                    new CISong(TaggedMp3(wxS("y.mp3"), wxS("Outro"), wxString(), wxString())),
                    new CISong(TaggedMp3(wxS("z.mp3"), wxS("Mid"), wxS("C"), wxS("..")))}),
              3);
    ASSERT_TRUE(m_node->Burn(wxS("Holiday")));
    EXPECT_FALSE(m_node->IsIdle());
    ASSERT_TRUE(WaitForFinish());
    Settle();
    // The -R option reads the Rock Ridge names, which keep case and spaces. Sorting in the C
    // locale fixes the order by byte value, so A and C come before the lower-case unknown on any
    // machine.
    const wxString listing = test::CaptureShell(wxS("isoinfo -R -f -i ") + test::ShellQuote(image) +
                                                wxS(" | LC_ALL=C sort | grep mp3"));
    EXPECT_EQ(listing, wxS("/Music/A/B/01 Intro.mp3\n/Music/C/_/01 Mid.mp3\n/Music/unknown/unknown/01 Outro.mp3"));
    EXPECT_EQ(test::CaptureShell(wxS("isoinfo -d -i ") + test::ShellQuote(image) + wxS(" | grep '^Volume id:'")),
              wxS("Volume id: Holiday"));
    EXPECT_EQ(m_top->views, std::vector<int>({0, 1}));
    // A node burns once.
    EXPECT_FALSE(m_node->IsIdle());
}

TEST_F(NodeBlankCDGui, AnAudioBurnDecodesEverySongToCDAudioThenBurnsTheFilesInOrder)
{
    m_fakes.SetScenario(wxString(kScanBus) + wxS("when -audio\nout Fixating...\n"));
    // The sources differ in codec, rate and channels: stereo at 44100 Hz as MP3 and FLAC, and mono
    // at 48000 Hz as Ogg. The last one comes out right only if both rate and channels are
    // converted.
    const wxString sources[] = {
        TaggedMp3(wxS("a.mp3"), wxS("One"), wxS("A"), wxS("B")),
        Song(wxS("b.flac"), wxS("sox -n -r 44100 -c 2 -b 16 %s synth 2.5 sine 300")),
        Song(wxS("c.ogg"), wxS("sox -n -r 48000 -c 1 %s synth 3.2 sine 500")),
    };
    EXPECT_EQ(Drop({new CISong(sources[0]), new CISong(sources[1]), new CISong(sources[2])}), 3);
    m_node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);

    // What the WAV files are when wodim is about to burn them.
    wxString folder;
    std::vector<wxString> formats;
    // The files have to be measured inside this hook, because the folder is gone once the burn has
    // finished. Its path is kept for the checks on the arguments and on the removal.
    m_top->beforeStep = [&](int step) {
        if (step != 3)
            return;
        folder = m_node->GetWaveFolder();
        for (int i = 0; i < 3; ++i) {
            // The WAV files are numbered from 0, so the three songs become Track00.wav,
            // Track01.wav and Track02.wav.
            const wxString wav = folder + wxString::Format(wxS("/Track%02d.wav"), i);
            const double got = wxAtof(Soxi(wxS("-D"), wav));
            const double want = wxAtof(test::CaptureShell(wxS("ffprobe -v error -show_entries format=duration -of "
                                                              "csv=p=0 ") + test::ShellQuote(sources[i])));
            // Each file is boiled down to one string, so that a failure prints the actual rate,
            // channels and bits. A length may differ from the source's by at most 0.05 seconds.
            formats.push_back(Soxi(wxS("-r"), wav) + wxS(" ") + Soxi(wxS("-c"), wav) + wxS(" ") +
                              Soxi(wxS("-b"), wav) + (std::abs(got - want) <= 0.05 ? wxS(" same length") : wxS("")));
        }
    };
    ASSERT_TRUE(m_node->Burn(wxString()));
    ASSERT_TRUE(WaitForFinish());
    Settle();

    EXPECT_EQ(formats, std::vector<wxString>(3, wxS("44100 2 16 same length")));
    ASSERT_GE(m_top->progress.size(), 4u);
    // The value counts the songs done, so three songs give four records: 0 at the start, then 1, 2
    // and 3. More records may follow, hence the check for at least four above.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_top->progress[i].stage, wxS("Preparing:"));
        EXPECT_EQ(m_top->progress[i].value, i);
        EXPECT_EQ(m_top->progress[i].songCount, 3);
        EXPECT_EQ(m_top->progress[i].burnMode, 1);
    }
    const auto burns = Calls("-audio");
    ASSERT_EQ(burns.size(), 1u);
    // The whole argument list is compared, so the options, the file names and the order of the
    // tracks must all match.
    std::vector<std::string> expected{"dev=/dev/sr0", "-pad", "-audio", "driveropts=burnfree"};
    for (int i = 0; i < 3; ++i)
        expected.push_back(std::string((folder + wxString::Format(wxS("/Track%02d.wav"), i)).utf8_str()));
    EXPECT_EQ(burns[0].args, expected);
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_EQ(m_top->views.front(), 0);
    EXPECT_EQ(m_top->views.back(), 1);
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so indexing the list is fine here.
    EXPECT_TRUE(m_ui.messages.empty()) << m_ui.messages[0].text;
}

// Three songs, the second long enough to be stopped in.
class NodeBlankCDStopGui : public NodeBlankCDGui
{
protected:
    // The base part must run first, since it makes the node the songs are dropped on. The middle
    // song lasts ten minutes, which gives a stop time to arrive during its decoding; the total of
    // 602 seconds still fits an audio disc.
    void SetUp() override
    {
        NodeBlankCDGui::SetUp();
        m_fakes.SetScenario(wxString(kScanBus) + wxS("when -audio\nout Fixating...\n"));
        EXPECT_EQ(Drop({new CISong(Song(wxS("a.flac"), wxS("sox -n -r 44100 -c 2 -b 16 %s synth 1 sine 300"))),
                        new CISong(Song(wxS("b.ogg"), wxS("sox -n -r 48000 -c 1 %s synth 600 sine 300"))),
                        new CISong(Song(wxS("c.flac"), wxS("sox -n -r 44100 -c 2 -b 16 %s synth 1 sine 300")))}),
                  3);
        m_node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);
    }

    // Compares with "at least", because one round of pumping can deliver several records and the
    // exact value might be passed over.
    bool WaitForSongs(int done)
    {
        return test::PumpUntil(
            [&] { return !m_top->progress.empty() && m_top->progress.back().value >= done; }, kToolWait);
    }
};

TEST_F(NodeBlankCDStopGui, AStopWhileSongsArePreparedBeginsNoOtherSongAndBurnsNothing)
{
    // The stop is given from within the progress handler, at the record that says the first song
    // is done.
    m_top->onProgress = [&](const BurnProgressInfo& info) {
        if (info.value == 1)
            m_node->CancelBurn();
    };
    ASSERT_TRUE(m_node->Burn(wxString()));
    // Read right after the start, because the node forgets the path when the preparation ends, and
    // the check for the removed folder needs it.
    const wxString folder = m_node->GetWaveFolder();
    // The node hears of the preparation's end after its thread is gone; it
    // lets go of the folder then.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsPreparing() && m_node->GetWaveFolder().empty(); },
                                kToolWait));
    Settle();
    // The stop is seen once the first song is done: the worker then decodes
    // the second to its end, or, when the stop came before it began the
    // second, stops there. It never begins the third.
    const int prepared = m_top->progress.back().value;
    EXPECT_TRUE(prepared == 1 || prepared == 2) << prepared;
    EXPECT_TRUE(Calls("-audio").empty());
    EXPECT_EQ(m_top->views, std::vector<int>({0, 1}));
    EXPECT_TRUE(m_node->IsStopped());
    EXPECT_FALSE(wxDirExists(folder));
    // The node burns no more.
    EXPECT_FALSE(m_node->Burn(wxString()));
}

TEST_F(NodeBlankCDStopGui, TheProgramStaysOpenWhileSongsArePrepared)
{
    m_top->onProgress = [&](const BurnProgressInfo& info) {
        // The guard on the messages lets the question be asked once. After the refusal the burn is
        // cancelled, so that the test need not wait for the remaining songs.
        if (info.value == 1 && m_ui.messages.empty()) {
            EXPECT_FALSE(m_threads.StopAllThreads(true));
            m_node->CancelBurn();
        }
    };
    ASSERT_TRUE(m_node->Burn(wxString()));
    ASSERT_TRUE(WaitForSongs(1));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsPreparing(); }, kToolWait));
    ASSERT_FALSE(m_ui.messages.empty());
    EXPECT_EQ(m_ui.messages[0].text, wxS("Can't quit application while burning."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

TEST_F(NodeBlankCDStopGui, DeletingTheNodeWhilePreparingWaitsForThePreparation)
{
    ASSERT_TRUE(m_node->Burn(wxString()));
    // The path is fetched while there is still a node to ask. After the deletion m_node is
    // cleared, as it would point to freed memory.
    const wxString folder = m_node->GetWaveFolder();
    ASSERT_TRUE(WaitForSongs(1));
    m_nodes.DeleteNode(m_node);
    m_node = nullptr;
    Settle();
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_TRUE(Calls("-audio").empty());
}

TEST_F(NodeBlankCDGui, ASongThatCannotBeDecodedStopsThePreparation)
{
    m_fakes.SetScenario(wxString(kScanBus) + wxS("when -audio\nout Fixating...\n"));
    // The song is whole when it is added, so its title is known and can appear in the message
    // although the file no longer decodes later.
    const wxString broken = TaggedMp3(wxS("broken.mp3"), wxS("Broken"), wxS("A"), wxS("B"));
    EXPECT_EQ(Drop({new CISong(TaggedMp3(wxS("ok.mp3"), wxS("Fine"), wxS("A"), wxS("B"))), new CISong(broken)}), 2);
    // The file turns into noise after it was added.
    test::RunShell(wxS("head -c 20000 /dev/urandom > ") + test::ShellQuote(broken));
    m_node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);
    ASSERT_TRUE(m_node->Burn(wxString()));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_ui.messages.empty(); }, kToolWait));
    Settle();
    EXPECT_EQ(m_ui.messages[0].text, wxS("Could not prepare \"Broken\" for burning."));
    EXPECT_TRUE(Calls("-audio").empty());
    // A failed preparation puts the node back to idle, unlike a finished burn or a stop, after
    // which it takes no further burn.
    EXPECT_TRUE(m_node->IsIdle());
    EXPECT_EQ(m_top->views, std::vector<int>({0, 1}));
}

} // namespace
