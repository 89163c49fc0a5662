// The transfer worker over real disk nodes in temporary folders: order,
// notices, items queued meanwhile, stops, targets that are not ready, target
// albums, failed items and the question at application exit.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/transfer/ContentTransferThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A disk node that records what reaches it and can hold the worker.
class RecordingDiskNode : public NodeDisk
{
public:
    // The strings are copied out of the item, so a test can compare them after the transfer
    // without touching the item again.
    struct Received
    {
        wxString path;
        wxString album;
    };

    // Runs on the worker thread. The item is noted before the copy, so one whose copy fails is in
    // the list too. The hook's argument counts the items received so far with this one included,
    // over all runs of the node: 1 after the first.
    bool TransferItem(ContentItem* item) override
    {
        {
            // The lock must end before the hook's argument is worked out, because ReceivedSoFar
            // takes the same mutex, which is not recursive. It also leaves the test free to read
            // the list while a long copy runs.
            std::lock_guard<std::mutex> lock(m_mutex);
            received.push_back({item->GetPath(), item->GetTargetAlbum()});
        }
        const bool done = NodeDisk::TransferItem(item);
        if (afterItem)
            afterItem(static_cast<int>(ReceivedSoFar().size()));
        return done;
    }
    bool IsReadyForTransfer() override { return ready; }
    // Lets a hook on the worker see that StopTransfer has been called, so that it can hold the
    // worker until then.
    bool StopAsked() { return IsTransferStopRequested(); }
    void FinishTransferBatch() override { ++batchesFinished; }

    std::vector<Received> ReceivedSoFar()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return received;
    }

    // Not guarded by the mutex: set it before the transfer starts, or after its finished notice.
    std::function<void(int)> afterItem;  // on the worker, after each item
    std::atomic<bool> ready{true};
    std::atomic<int> batchesFinished{0};

private:
    std::vector<Received> received;
    std::mutex m_mutex;
};

class ContentTransferTest : public ::testing::Test
{
protected:
    ContentTransferTest()
    {
        m_source->SetRootPath(m_sourceDir.Path());
        m_target->SetRootPath(m_targetDir.Path());
        m_registry.AddNode(m_source);
        m_registry.AddNode(m_target);
        m_registry.AddNode(m_slowSource);
        m_target->SetSink(&m_sink);
        // Workers are made through this factory, so the counter tells whether a second start made
        // a second thread or joined the running one.
        m_registry.SetTransferThreadFactory([this](ZoltNode* node) -> VDThread* {
            ++m_threadsMade;
            return new ContentTransferThread(node, 0);
        });
    }
    // The workers are stopped here, in the body, because the members they use, such as the sink
    // and the registry, are destroyed right after it.
    ~ContentTransferTest() override { m_threads.StopAllThreads(); }

    // Copies of the photo fixtures in the source node's folder, as its items.
    void QueuePhotos(ZoltNode* owner, const std::vector<wxString>& names, bool start, const wxString& album = wxString())
    {
        ContentList picked;
        for (const wxString& name : names) {
            // A name without a fixture, such as gone.jpg, is queued all the same, and its file
            // never exists. A photo copied by an earlier call is not copied again.
            const wxString path = m_sourceDir.File(name);
            if (!wxFileExists(path) && wxFileExists(test::FixturePath(name)))
                wxCopyFile(test::FixturePath(name), path);
            auto* photo = new CIPhoto(path);
            // The files lie in one folder whoever owns them. The owner decides which node the
            // bytes are read through, which is how a test puts the slow source in the way.
            photo->SetOwner(owner);
            photo->SetTargetAlbum(album);
            picked.Append(photo, false);
        }
        // With start false the items only wait in the queue, so a later call with start true sends
        // both lots in one run.
        m_target->QueueItems(&picked, start);
    }

    // The finished notices' counts so far.
    std::vector<int> Finished()
    {
        // Pending events reach the sink only when the loop is pumped. The counts are those of the
        // whole test: a run of one item and then a run of four give {1, 4}.
        test::PumpEventsOnce();
        std::vector<int> counts;
        for (const auto& event : m_sink.received)
            if (event.type == wxEVT_NODE_TRANSFER_FINISHED)
                counts.push_back(event.number);
        return counts;
    }

    bool WaitForFinished(size_t count)
    {
        // The argument is the total number of finished notices, not of items, so a test that
        // starts a second run waits for 2.
        return test::PumpUntil([&] { return Finished().size() >= count; });
    }

    // Files under the target's folder with the same bytes as the source.
    int CopiesOf(const wxString& source)
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_targetDir.Path(), &files);
        int copies = 0;
        // cmp exits with 0 for equal files, so each match adds 1. A result of 0 means the photo
        // did not arrive, and 2 that it was copied twice.
        for (const wxString& file : files)
            copies += test::RunShell(wxS("cmp -s '") + source + wxS("' '") + file + wxS("'")) == 0;
        return copies;
    }

    test::HomeSandbox m_home;
    test::ScopedConfig m_config;
    test::NodeEventSink m_sink;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::TempDir m_sourceDir;
    test::TempDir m_targetDir;
    NodeDisk* m_source = new NodeDisk;
    test::FileNode* m_slowSource = new test::FileNode;
    RecordingDiskNode* m_target = new RecordingDiskNode;
    std::atomic<int> m_threadsMade{0};
};

// The files must differ in their bytes, or CopiesOf would count one photo's copy for another as
// well.
const std::vector<wxString> kPhotos = {wxS("photo_exif.jpg"), wxS("photo_plain.jpg"), wxS("photo_iptc_xmp.jpg")};

} // namespace

TEST_F(ContentTransferTest, QueuedPhotosArriveInOrderWithTheirNotices)
{
    QueuePhotos(m_source, kPhotos, true);
    ASSERT_TRUE(WaitForFinished(1));
    EXPECT_EQ(Finished(), std::vector<int>{3});
    // One started and one finished event for three photos: the sink gets no notice per item.
    ASSERT_EQ(m_sink.received.size(), 2u);
    EXPECT_EQ(m_sink.received[0].type, wxEVT_NODE_TRANSFER_STARTED);
    const auto received = m_target->ReceivedSoFar();
    ASSERT_EQ(received.size(), 3u);
    for (size_t i = 0; i < kPhotos.size(); ++i) {
        EXPECT_EQ(received[i].path, m_sourceDir.File(kPhotos[i]));
        EXPECT_EQ(CopiesOf(m_sourceDir.File(kPhotos[i])), 1) << kPhotos[i];
    }
    EXPECT_EQ(m_target->GetFirstQueuedItem(), nullptr);
    EXPECT_FALSE(m_target->HasQueuedItems());
    EXPECT_EQ(m_target->batchesFinished, 1);
    EXPECT_EQ(m_threadsMade, 1);
}

TEST_F(ContentTransferTest, ItemsQueuedMeanwhileGoWithTheSameWorker)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    // Holds the worker after its first item. The wait gives up the mutex while it sleeps, so the
    // test can take it to read one flag and set the other.
    m_target->afterItem = [&](int count) {
        if (count != 1)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    QueuePhotos(m_source, {kPhotos[0], kPhotos[1]}, true);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The third photo may be queued only once the worker is known to be held. Otherwise the
        // first two could be finished already, and a second worker would be right.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return holding; }));
    }
    QueuePhotos(m_source, {kPhotos[2]}, true);
    {
        // The flag is set under the mutex, so the change cannot fall between the worker's check of
        // it and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(WaitForFinished(1));
    EXPECT_EQ(Finished(), std::vector<int>{3});
    EXPECT_EQ(m_threadsMade, 1) << "one worker per node";
}

TEST_F(ContentTransferTest, AStopLeavesTheRestQueuedAndAStartTakesItUp)
{
    const std::vector<wxString> five = {wxS("photo_exif.jpg"), wxS("photo_plain.jpg"), wxS("photo_iptc_xmp.jpg"),
                                        wxS("photo_small.jpg"), wxS("photo_rotated.jpg")};
    // The first item done, the worker waits until the stop has been asked:
    // a stop asked during the copy would abort that copy instead.
    std::atomic<bool> firstDone{false};
    m_target->afterItem = [this, &firstDone](int count) {
        if (count != 1)
            return;
        firstDone = true;
        while (!m_target->StopAsked())
            wxMilliSleep(1);
    };
    QueuePhotos(m_source, five, true);
    ASSERT_TRUE(test::PumpUntil([&] { return firstDone.load(); }));
    m_target->StopTransfer();
    ASSERT_TRUE(WaitForFinished(1));
    EXPECT_EQ(Finished(), std::vector<int>{1});
    // HasQueuedItems is false although four items still wait: it tells whether a transfer is
    // running, while GetFirstQueuedItem looks at the queue itself.
    EXPECT_FALSE(m_target->HasQueuedItems()) << "no transfer runs";
    EXPECT_EQ(m_target->batchesFinished, 1) << "the batch is finished after a stop too";
    ContentItem* item = m_target->GetFirstQueuedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPath(), m_sourceDir.File(five[1]));

    m_target->afterItem = nullptr;
    // The second run takes the remaining four of the five, beginning with the item the stop left
    // at the head of the queue.
    m_target->StartTransfer();
    ASSERT_TRUE(WaitForFinished(2));
    EXPECT_EQ(Finished(), (std::vector<int>{1, 4}));
    EXPECT_EQ(m_target->GetFirstQueuedItem(), nullptr);
}

TEST_F(ContentTransferTest, ATargetThatIsNotReadyTakesNothing)
{
    m_target->ready = false;
    QueuePhotos(m_source, kPhotos, true);
    ASSERT_TRUE(WaitForFinished(1));
    // The finished notice comes even though nothing was tried, so a listener is not left waiting.
    // The queue keeps its items, and no batch is closed because none was begun.
    EXPECT_EQ(Finished(), std::vector<int>{0});
    EXPECT_TRUE(m_target->ReceivedSoFar().empty());
    EXPECT_EQ(m_target->batchesFinished, 0);
    ContentItem* first = m_target->GetFirstQueuedItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPath(), m_sourceDir.File(kPhotos[0]));
}

TEST_F(ContentTransferTest, ItemsWithoutAnAlbumGetTheTransferAlbum)
{
    m_target->SetTransferAlbum(wxS("From the card"));
    // Both photos go in one run, so the transfer album is set while the first is handled too, and
    // must not replace the album that photo already has.
    QueuePhotos(m_source, {kPhotos[0]}, false, wxS("Holidays"));
    QueuePhotos(m_source, {kPhotos[1]}, true);
    ASSERT_TRUE(WaitForFinished(1));
    const auto received = m_target->ReceivedSoFar();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].album, wxS("Holidays"));
    EXPECT_EQ(received[1].album, wxS("From the card"));
}

TEST_F(ContentTransferTest, AnUnreadableItemIsNotCountedAndLeavesNothing)
{
    QueuePhotos(m_source, {kPhotos[0], wxS("gone.jpg"), kPhotos[1]}, true);
    ASSERT_TRUE(WaitForFinished(1));
    // Two of three: the missing file in the middle neither ends the run nor stays in the queue.
    EXPECT_EQ(Finished(), std::vector<int>{2});
    EXPECT_EQ(m_target->GetFirstQueuedItem(), nullptr);
    wxArrayString files;
    // An unfinished copy would show by its name, so names are searched rather than contents.
    wxDir::GetAllFiles(m_targetDir.Path(), &files);
    for (const wxString& file : files)
        EXPECT_FALSE(file.Contains(wxS("gone"))) << file;
}

TEST_F(ContentTransferTest, ClosingDuringATransferAsksTheUser)
{
    test::RecordingUserInterface ui;
    std::atomic<bool> release{false};
    m_slowSource->beforeRead = [&release](int) {
        while (!release)
            wxMilliSleep(1);
    };
    m_target->SetName(wxS("Stick"));
    QueuePhotos(m_slowSource, {kPhotos[0]}, true);
    // The question depends on a running transfer, so the test waits until the worker is inside a
    // read, where the hook keeps it.
    ASSERT_TRUE(test::PumpUntil([&] { return m_slowSource->reads.load() > 0; }));

    ui.messageReply = wxNO;
    EXPECT_FALSE(m_threads.StopAllThreads());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              wxS("Media files are being copied to Stick. Are you sure you want to terminate the application?"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Confirm Exit"));
    EXPECT_TRUE(m_target->HasQueuedItems()) << "No keeps the transfer running";

    ui.messageReply = wxYES;
    // The hook looks at this flag alone and not at a stop request, so the worker must be let go
    // before StopAllThreads, or it could not end.
    release = true;
    EXPECT_TRUE(m_threads.StopAllThreads());
    EXPECT_FALSE(m_target->HasQueuedItems());
}
