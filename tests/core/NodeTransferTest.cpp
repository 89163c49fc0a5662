// Moving items between nodes: copying an item's file out of its node, and the
// transfer queue with its worker thread, stop and notices.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/NodeTransferWindow.h"
#include "core/ThreadRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace {

// The size is the seed, so equal sizes give equal bytes and a failing run can be repeated exactly.
std::string RandomBytes(size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Close is called explicitly so that an error in flushing the last bytes counts; the destructor
// would have no way to report it.
bool WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// The marker keeps a missing file apart from an empty one, which reads as an empty string.
std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return "<missing>";
    bytes.resize(static_cast<size_t>(file.Length()));
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

// Every name in the folder, hidden ones too, sorted.
std::vector<wxString> FolderContents(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    // Hidden files are included so that a leftover temporary file shows up under any name.
    // Subfolders are not listed, since wxDIR_DIRS is left out.
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    // wxDir promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A registry and thread registry around a library-less set of test nodes: a
// source serving files and a target receiving them.
struct TransferSetup
{
    // Members are destroyed in reverse order, so the folder goes first, then the registry, then
    // the thread registry. Worker threads use all three, which is why the destructor body stops
    // them before any member goes.
    ThreadRegistry threads;
    NodeRegistry registry;
    test::FileNode* source = new test::FileNode;
    test::AlbumNode* target = new test::AlbumNode;
    test::TempDir dir;

    // The nodes are handed to the registry and not deleted here. CopyFromNode also needs the
    // source registered, as it refuses one that is not.
    TransferSetup()
    {
        registry.AddNode(source);
        registry.AddNode(target);
    }
    ~TransferSetup() { threads.StopAllThreads(); }
};

// What a node's window was told, in order.
class RecordingWindow : public NodeTransferWindow
{
public:
    // Keeps a reference, so the vector must outlive the window. The tests declare it before the
    // TransferSetup for that reason.
    explicit RecordingWindow(std::vector<std::string>& calls) : m_calls(calls) {}
    void OpenWindow() override { m_calls.push_back("open"); }
    // The window deletes itself, so the call is recorded first and the caller must not touch the
    // window afterwards.
    void DestroyWindow() override
    {
        m_calls.push_back("destroy");
        delete this;
    }
    void SetStopCaption() override { m_calls.push_back("stop caption"); }
    void SetStartCaption() override { m_calls.push_back("start caption"); }
    void RefreshQueue(bool start) override { m_calls.push_back(start ? "refresh start" : "refresh"); }
    void RemoveDoneRow() override { m_calls.push_back("row done"); }

private:
    std::vector<std::string>& m_calls;
};

} // namespace

// With make-unique the target argument goes both ways: the wanted name goes in and the name really
// used comes out. photo.jpg is taken, so the first copy becomes photo1.jpg and the second
// photo2.jpg.
TEST(NodeCopy, MakeUniqueNeverOverwritesAndNamesTheCopy)
{
    TransferSetup s;
    const std::string photo = RandomBytes(250000);
    const wxString source = s.dir.File("source.jpg");
    ASSERT_TRUE(WriteBytes(source, photo));
    wxFileName::Mkdir(s.dir.File("out"));
    const wxString existing = s.dir.Path() + "/out/photo.jpg";
    ASSERT_TRUE(WriteBytes(existing, "old photo"));

    wxString target = existing;
    ASSERT_TRUE(s.target->CopyFromNode(s.source, source, 0, target, true));
    EXPECT_EQ(target, s.dir.Path() + "/out/photo1.jpg");
    EXPECT_EQ(ReadBytes(target), photo);
    EXPECT_EQ(ReadBytes(existing), "old photo");

    target = existing;
    // Here the true size is given; the calls with 0 leave it unknown and copy until the stream
    // ends. Both must yield the same bytes.
    ASSERT_TRUE(s.target->CopyFromNode(s.source, source, static_cast<int>(photo.size()), target, true));
    EXPECT_EQ(target, s.dir.Path() + "/out/photo2.jpg");
    EXPECT_EQ(ReadBytes(target), photo);

    // A free name is used as it is.
    target = s.dir.Path() + "/out/new.jpg";
    ASSERT_TRUE(s.target->CopyFromNode(s.source, source, 0, target, true));
    EXPECT_EQ(target, s.dir.Path() + "/out/new.jpg");
    EXPECT_EQ(FolderContents(s.dir.File("out")),
              (std::vector<wxString>{"new.jpg", "photo.jpg", "photo1.jpg", "photo2.jpg"}));
    // Three copies, three closes: the source's stream is closed once for each copy.
    EXPECT_EQ(s.source->closed, 3);
}

TEST(NodeCopy, WithoutMakeUniqueTheTargetIsReplacedWhenTheCopyIsComplete)
{
    TransferSetup s;
    // An odd size cannot be a multiple of an even block length, so the last block read is a short
    // one.
    const std::string song = RandomBytes(300001);
    const wxString source = s.dir.File("song.mp3");
    ASSERT_TRUE(WriteBytes(source, song));
    const wxString existing = s.dir.File("copy.mp3");
    ASSERT_TRUE(WriteBytes(existing, "older"));

    wxString target = existing;
    // A size of -1 means unknown, just as 0 does.
    ASSERT_TRUE(s.target->CopyFromNode(s.source, source, -1, target, false));
    EXPECT_EQ(target, existing);
    EXPECT_EQ(ReadBytes(existing), song);

    // Through the item's own node and size.
    CIPhoto item(source);
    // CopyItemToFile takes no source argument; the item's owner tells it which node to read from.
    item.SetOwner(s.source);
    wxString itemTarget = s.dir.File("item.mp3");
    ASSERT_TRUE(s.target->CopyItemToFile(&item, itemTarget));
    EXPECT_EQ(ReadBytes(itemTarget), song);
    EXPECT_EQ(item.GetFileSize(), static_cast<std::int64_t>(song.size()));
}

// Each failure must return false and leave the folder as it was: no partial file, no temporary
// file, and an existing target with its old contents. The cases run from a refused source to a
// stream that breaks off after data has already been copied.
TEST(NodeCopy, FailuresLeaveNothingBehind)
{
    TransferSetup s;
    const wxString source = s.dir.File("source.jpg");
    ASSERT_TRUE(WriteBytes(source, RandomBytes(250000)));
    const wxString existing = s.dir.File("photo.jpg");
    ASSERT_TRUE(WriteBytes(existing, "kept"));

    // A node outside the registry is no source.
    test::FileNode stranger;
    wxString target = s.dir.File("stranger.jpg");
    EXPECT_FALSE(s.target->CopyFromNode(&stranger, source, 0, target, true));
    // The stranger is refused before a single read, although the path it was given does exist.
    EXPECT_EQ(stranger.reads, 0);
    // A source that cannot open the item.
    target = s.dir.File("none.jpg");
    EXPECT_FALSE(s.target->CopyFromNode(s.source, s.dir.File("missing.jpg"), 0, target, true));
    // A folder that does not exist.
    target = s.dir.Path() + "/no/such/folder/x.jpg";
    EXPECT_FALSE(s.target->CopyFromNode(s.source, source, 0, target, false));
    // Two copies from s.source have failed by now but one close is counted, so closes go with
    // streams that were opened and not with calls.
    EXPECT_EQ(s.source->closed, 1);

    // A read failing halfway, with and without make-unique.
    s.source->beforeRead = [&s](int read) { s.source->failReads = read >= 2; };
    // The first read succeeds, so some data has been taken by the time the second one fails. Both
    // modes then have something to remove.
    for (bool makeUnique : {false, true}) {
        target = existing;
        EXPECT_FALSE(s.target->CopyFromNode(s.source, source, 0, target, makeUnique)) << makeUnique;
        // A failed copy must not leave a name such as photo1.jpg in the caller's variable, since
        // no such file exists.
        EXPECT_EQ(target, existing) << makeUnique;
    }
    EXPECT_EQ(ReadBytes(existing), "kept");
    EXPECT_EQ(FolderContents(s.dir.Path()), (std::vector<wxString>{"photo.jpg", "source.jpg"}));
    EXPECT_EQ(s.source->closed, 3);

    // A stream that ends before the size known for it (a card pulled out).
    s.source->beforeRead = nullptr;
    // Reset by hand, because failReads keeps its last value once the hook that set it is gone.
    s.source->failReads = false;
    for (bool makeUnique : {false, true}) {
        target = existing;
        // The file has 250000 bytes and 250001 are announced. All existing bytes arrive, yet one
        // is missing, so the copy counts as failed.
        EXPECT_FALSE(s.target->CopyFromNode(s.source, source, 250001, target, makeUnique)) << makeUnique;
    }
    EXPECT_EQ(ReadBytes(existing), "kept");
    EXPECT_EQ(FolderContents(s.dir.Path()), (std::vector<wxString>{"photo.jpg", "source.jpg"}));

    // Past 2 GiB the size does not wrap: a copy is not cut short at a wrapped length.
    target = s.dir.File("whole.jpg");
    // Cut to 32 bits this size would be 1000, and the copy would wrongly succeed after 1000 bytes.
    // Kept whole, it exceeds the 250000 bytes there are and the copy fails. The cast must come
    // before the shift, as shifting a 32-bit int by 32 is undefined.
    EXPECT_FALSE(s.target->CopyFromNode(s.source, source, (std::int64_t(1) << 32) + 1000, target, true));
    target = s.dir.File("part.jpg");
    // A known size smaller than the stream is a limit and no error: 1000 of the 250000 bytes are
    // copied.
    ASSERT_TRUE(s.target->CopyFromNode(s.source, source, 1000, target, true));
    EXPECT_EQ(ReadBytes(target).size(), 1000u) << "copies stop at a known size";
}

TEST(NodeTransfer, OneTransferAtATimeAndItsEndIsPosted)
{
    // Declared first: the threads use them until the setup has stopped them.
    test::NodeEventSink sink;
    // Written by the test and read by the worker, hence atomic.
    std::atomic<bool> release{false};
    std::atomic<int> made{0};
    TransferSetup s;
    s.target->SetSink(&sink);
    s.registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
        ++made;
        // The body idles until it is released, which keeps the transfer running while the second
        // start is tried. TestDestroy lets the setup's destructor end it even when a check fails
        // early. The 3 it returns comes back as the number of the finished event.
        return new test::FakeTransferThread(node, [&release](test::FakeTransferThread& thread) {
            while (!release && !thread.TestDestroy())
                wxMilliSleep(2);
            return 3;
        });
    });

    s.target->StartTransfer();
    s.target->StartTransfer();
    // The notices are posted, not sent directly, so nothing reaches the sink until the events are
    // pumped.
    test::PumpEventsOnce();
    ASSERT_EQ(sink.received.size(), 1u) << "the second start posts nothing";
    EXPECT_EQ(sink.received[0].type, wxEVT_NODE_TRANSFER_STARTED);
    EXPECT_EQ(sink.received[0].node, s.target);
    EXPECT_EQ(sink.received[0].object, &sink);
    EXPECT_EQ(made, 1);

    release = true;
    ASSERT_TRUE(test::PumpUntil([&] {
        test::PumpEventsOnce();
        return sink.received.size() == 2;
    }));
    EXPECT_EQ(sink.received[1].type, wxEVT_NODE_TRANSFER_FINISHED);
    EXPECT_EQ(sink.received[1].number, 3);
    EXPECT_EQ(sink.received[1].node, s.target);

    // Once it is over a new transfer can start.
    release = false;
    s.target->StartTransfer();
    // The factory runs inside StartTransfer itself, so the count can be checked at once.
    EXPECT_EQ(made, 2);
    release = true;
}

TEST(NodeTransfer, QueueHoldsClonesAndTheThreadWorksThroughIt)
{
    std::vector<std::string> windowCalls;
    std::vector<wxString> transferred;
    TransferSetup s;
    s.registry.SetTransferWindowFactory([&](ZoltNode*) { return new RecordingWindow(windowCalls); });
    s.registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
        return new test::FakeTransferThread(node, [node, &transferred](test::FakeTransferThread&) {
            int count = 0;
            // The item belongs to the queue and is gone after RemoveFirstQueuedItem, so its path
            // is copied before that.
            while (ContentItem* item = node->GetFirstQueuedItem()) {
                transferred.push_back(item->GetPath());
                // b.jpg stands for an item that is not counted; it still leaves the queue like the
                // others. The body returns 2 for three items.
                count += item->GetPath().EndsWith("b.jpg") ? 0 : 1;
                node->RemoveFirstQueuedItem();
            }
            return count;
        });
    });

    ContentList picked;
    // a.jpg is picked twice and the whole list is queued twice below, yet the thread meets three
    // paths: one that is already waiting is not queued again.
    for (const char* path : {"/card/a.jpg", "/card/b.jpg", "/card/a.jpg", "/card/c.jpg"}) {
        CIPhoto* photo = new CIPhoto(path);
        photo->SetOwner(s.source);
        picked.Append(photo, false);
    }
    s.target->ShowTransferWindow();
    // A second show keeps the existing window; "open" appears once in the recorded calls.
    s.target->ShowTransferWindow();
    s.target->QueueItems(&picked, false);
    // HasQueuedItems is about a running transfer, so it is false here although GetFirstQueuedItem
    // finds an item.
    EXPECT_FALSE(s.target->HasQueuedItems()) << "no transfer runs";
    ContentItem* first = s.target->GetFirstQueuedItem();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, picked.GetItem(0)) << "the queue holds clones";
    EXPECT_EQ(first->GetOwner(), s.source) << "clones keep their source node";

    s.target->QueueItems(&picked, true);
    // The queue empties under the node's lock, after the window was told.
    ASSERT_TRUE(test::PumpUntil([&] { return s.target->GetFirstQueuedItem() == nullptr; }));
    // The worker writes to both vectors without a lock. Stopping the threads first makes them safe
    // to read and lets the closing "start caption" arrive.
    s.threads.StopAllThreads();
    EXPECT_EQ(transferred, (std::vector<wxString>{"/card/a.jpg", "/card/b.jpg", "/card/c.jpg"}));
    // "refresh" comes from queueing without a start and "refresh start" from queueing with one.
    // The caption turns to stop while the transfer runs and back when it ends, with one finished
    // row for each of the three items in between.
    EXPECT_EQ(windowCalls, (std::vector<std::string>{"open", "start caption", "refresh", "refresh start",
                                                     "stop caption", "row done", "row done", "row done",
                                                     "start caption"}));

    // A read-only node takes nothing.
    class ReadOnlyNode : public test::KindNode
    {
        bool IsReadOnly() override { return true; }
    } readOnly;
    readOnly.QueueItems(&picked, false);
    EXPECT_EQ(readOnly.GetFirstQueuedItem(), nullptr);
}

// Holds the copy inside its second read, asks for a stop, and then checks that the worker is
// finished, the old file untouched, nothing partial left, and the item still queued. Both ways of
// choosing the target are tried.
TEST(NodeTransfer, StoppingACopyInTransferLeavesNoPartialFile)
{
    for (bool makeUnique : {false, true}) {
        test::NodeEventSink sink;
        std::atomic<bool> copying{false};
        // Starts as true so that the false checked later must come from the copy itself.
        std::atomic<bool> copied{true};
        TransferSetup s;
        s.target->SetSink(&sink);
        const wxString source = s.dir.File("big.jpg");
        ASSERT_TRUE(WriteBytes(source, RandomBytes(1000000)));
        wxFileName::Mkdir(s.dir.File("out"));
        ASSERT_TRUE(WriteBytes(s.dir.Path() + "/out/big.jpg", "already here"));

        ContentList picked;
        CIPhoto* photo = new CIPhoto(source);
        photo->SetOwner(s.source);
        picked.Append(photo, false);

        s.registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
            // node is captured by value because the factory's parameter is gone when the body
            // runs. The rest is captured by reference and outlives the thread.
            return new test::FakeTransferThread(node, [&, node](test::FakeTransferThread& thread) {
                // The second block waits until the stop has been asked for.
                s.source->beforeRead = [&](int read) {
                    // Later reads must not wait, and the first one passes so that the copy is
                    // under way when the stop comes.
                    if (read != 2)
                        return;
                    copying = true;
                    while (!thread.IsStopRequested())
                        wxMilliSleep(1);
                };
                wxString target = s.dir.Path() + "/out/big.jpg";
                copied = node->CopyFromNode(s.source, node->GetFirstQueuedItem()->GetPath(), 0, target, makeUnique);
                // The hook refers to this thread object, so it is removed before the body ends and
                // the thread goes away.
                s.source->beforeRead = nullptr;
                return copied ? 1 : 0;
            });
        });
        s.target->QueueItems(&picked, true);
        // Without this wait the stop could come before the copy has begun, and the test would
        // prove nothing.
        ASSERT_TRUE(test::PumpUntil([&] { return copying.load(); }));
        s.target->StopTransfer();

        // Read straight after StopTransfer, so that call must not return before the worker's copy
        // has ended.
        EXPECT_FALSE(copied) << makeUnique;
        EXPECT_EQ(s.source->cancelled, 1) << "the source's download is cancelled first";
        EXPECT_EQ(FolderContents(s.dir.File("out")), (std::vector<wxString>{"big.jpg"})) << makeUnique;
        EXPECT_EQ(ReadBytes(s.dir.Path() + "/out/big.jpg"), "already here");
        test::PumpEventsOnce();
        ASSERT_EQ(sink.received.size(), 2u);
        EXPECT_EQ(sink.received[1].type, wxEVT_NODE_TRANSFER_FINISHED);
        // The copy failed, so the body returned 0; a stopped transfer still posts its finished
        // event.
        EXPECT_EQ(sink.received[1].number, 0);
        EXPECT_NE(s.target->GetFirstQueuedItem(), nullptr) << "the stopped item stays queued";
    }
}

TEST(NodeTransfer, DeletingANodeStopsItsTransferAndWindow)
{
    std::vector<std::string> windowCalls;
    std::atomic<bool> ended{false};
    TransferSetup s;
    s.registry.SetTransferWindowFactory([&](ZoltNode*) { return new RecordingWindow(windowCalls); });
    s.registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
        return new test::FakeTransferThread(node, [&ended](test::FakeTransferThread& thread) {
            // This loop has no other way out, so DeleteNode has to ask the thread to stop and wait
            // for it.
            while (!thread.TestDestroy())
                wxMilliSleep(1);
            ended = true;
            return 0;
        });
    });
    s.target->ShowTransferWindow();
    s.target->StartTransfer();
    // s.target dangles after this. The setup's destructor does not use it, so the test may end
    // normally.
    s.registry.DeleteNode(s.target);
    EXPECT_TRUE(ended);
    ASSERT_FALSE(windowCalls.empty());
    // "destroy" must be last: the window has deleted itself by then, and any later call would go
    // to freed memory.
    EXPECT_EQ(windowCalls.back(), "destroy");
}

TEST(NodeTransfer, TheWindowsCopyAndRemovalsByPathSpareTheItemInTransfer)
{
    TransferSetup s;
    ContentList picked;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        auto* photo = new CIPhoto(s.dir.File(name));
        photo->SetOwner(s.source);
        picked.Append(photo, false);
    }
    s.target->QueueItems(&picked, false);

    ContentList copy;
    // The caller gets clones with the same owner, so it can list them while the worker removes the
    // originals.
    s.target->CopyTransferQueue(copy);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_NE(copy.GetItem(0), s.target->GetFirstQueuedItem()) << "clones, not the queue's own items";
    EXPECT_EQ(copy.GetItem(0)->GetOwner(), s.source);

    wxArrayString paths;
    paths.Add(s.dir.File("a.jpg"));
    paths.Add(s.dir.File("c.jpg"));
    paths.Add(s.dir.File("not queued.jpg"));
    std::atomic<bool> release{false};
    s.registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
        return new test::FakeTransferThread(node, [&release](test::FakeTransferThread& thread) {
            while (!release && !thread.TestDestroy())
                wxMilliSleep(1);
            return 0;
        });
    });
    s.target->StartTransfer();
    // Of the three paths a.jpg is first in the queue and being transferred, c.jpg is removed, and
    // the last is not there. The result counts removals, so it is 1.
    EXPECT_EQ(s.target->RemoveQueuedItems(paths), 1) << "a.jpg is in transfer";
    release = true;
    // release is declared after the setup and would be destroyed before it, so the thread has to
    // be over before the test returns.
    s.target->StopTransfer();
    // With no transfer running a.jpg may go too; c.jpg is already gone, which makes it 1 again and
    // leaves b.jpg.
    EXPECT_EQ(s.target->RemoveQueuedItems(paths), 1);
    ContentList rest;
    s.target->CopyTransferQueue(rest);
    ASSERT_EQ(rest.GetCount(), 1);
    EXPECT_EQ(rest.GetItem(0)->GetPath(), s.dir.File("b.jpg"));
}

TEST(NodeTransfer, AClosedWindowIsForgottenAndTheNextShowMakesANewOne)
{
    std::vector<std::string> windowCalls;
    std::vector<NodeTransferWindow*> made;
    TransferSetup s;
    s.registry.SetTransferWindowFactory([&](ZoltNode*) {
        made.push_back(new RecordingWindow(windowCalls));
        return made.back();
    });
    s.target->ShowTransferWindow();
    ASSERT_EQ(made.size(), 1u);
    RecordingWindow stranger(windowCalls);
    // The node compares the pointer with its own window, and a different one changes nothing. The
    // stranger is on the stack and must never reach DestroyWindow, which would delete it.
    s.target->ForgetTransferWindow(&stranger);
    s.target->ShowTransferWindow();
    EXPECT_EQ(made.size(), 1u) << "another window's close changes nothing";
    // The node forgets the window before it is deleted, so it holds no pointer to freed memory in
    // between.
    s.target->ForgetTransferWindow(made[0]);
    delete made[0];
    s.target->ShowTransferWindow();
    EXPECT_EQ(made.size(), 2u);
}
