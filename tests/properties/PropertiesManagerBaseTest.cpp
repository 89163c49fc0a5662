// The tag panels' shared base: which items become working copies, what a
// save copies back onto the caller's items, and when saving is allowed.

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "properties/FingerprintThread.h"
#include "properties/PropertiesManagerBase.h"
#include "core/ThreadRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/core/TestNode.h"
#include "tests/properties/lookup/FakeRecognitionService.h"
#include "properties/lookup/RoviSongLookup.h"


#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Stands in for a panel without parent or controls. SetThread becomes public so that a test can
// put the panel into its looking-up state with a thread of its own making.
class Panel : public PropertiesManagerBase
{
public:
    explicit Panel(ProgressCallback* progress = nullptr, bool skipCleaned = false)
        : PropertiesManagerBase(nullptr, nullptr, progress, skipCleaned)
    {
    }
    using PropertiesManagerBase::SetThread;
};

// Never started here: handing it to SetThread is enough for the panel to count as looking up. It
// lives on the test's stack and is destroyed before the panel declared above it, so a test calls
// OnLookupFinished while the thread still exists.
class IdleThread : public FingerprintThread
{
public:
    IdleThread() : FingerprintThread(nullptr, nullptr, nullptr) {}
    ExitCode Entry() override { return nullptr; }
};

// A node that stores tags (or not) and may be read-only.
class TagNode : public TestNode
{
public:
    // One answer for every item, so a case decides about storing apart from readOnly.
    bool CanSaveTagsToNode(ContentItem*) override { return storesTags; }
    bool storesTags = false;
};

// Songs named by their paths; "selected" and "cleaned" as marked by a
// leading "*" and a trailing "+".
std::unique_ptr<ContentList> Songs(ZoltNode* node, const std::vector<const char*>& names)
{
    auto list = std::make_unique<ContentList>(node);
    list->SetMediaType(ContentItem::MEDIA_MUSIC);
    for (const char* name : names) {
        wxString path = wxString::FromUTF8(name);
        const bool selected = path.StartsWith(wxS("*"), &path);
        const bool cleaned = path.EndsWith(wxS("+"), &path);
        auto* song = new CISong(path);
        song->SetSelected(selected);
        song->SetTagsCleaned(cleaned);
        list->Append(song, true);
    }
    return list;
}

std::vector<wxString> Paths(const ContentList* list)
{
    std::vector<wxString> paths;
    // A null list yields no paths, so a panel without items compares equal to an empty
    // expectation.
    for (int i = 0; list && i < list->GetCount(); ++i)
        paths.push_back(list->GetItem(i)->GetPath());
    return paths;
}

TEST(PropertiesManagerBase, WhichItemsAreTaken)
{
    // The songs are written in the notation of Songs(), while taken holds the bare paths in the
    // order expected.
    struct Case
    {
        std::vector<const char*> songs;
        bool skipCleaned;
        bool readOnly;
        bool storesTags;
        std::vector<const char*> taken;
    };
    // With two or more songs selected, the selected ones are candidates and the filters apply to
    // each: on a writable node that stores no tags, "/a.mp3" stays and "/b.wav" drops out. A lone
    // current song is taken even from a read-only node, as the last case shows.
    const Case cases[] = {
        {{"*/a.mp3", "/b.mp3", "*/c.mp3"}, false, false, false, {"/a.mp3", "/c.mp3"}},
        {{"*/a.mp3+", "*/b.mp3", "*/c.mp3+"}, true, false, false, {"/b.mp3"}},
        {{"*/a.mp3+", "*/b.mp3", "*/c.mp3+"}, false, false, false, {"/a.mp3", "/b.mp3", "/c.mp3"}},
        // Neither editable nor storable by a read-only node; storable ones stay.
        {{"*/a.mp3", "*/b.wav"}, false, true, false, {}},
        {{"*/a.mp3", "*/b.wav"}, false, true, true, {"/a.mp3", "/b.wav"}},
        {{"*/a.mp3", "*/b.wav"}, false, false, false, {"/a.mp3"}},
        // One selected (or none): the current item, unless cleaned and skipped.
        {{"/a.mp3", "*/b.mp3"}, false, false, false, {"/a.mp3"}},
        {{"/a.mp3+"}, true, false, false, {}},
        {{"/a.mp3+"}, false, true, false, {"/a.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format(wxS("%s %d"), c.songs[0], static_cast<int>(c.songs.size())));
        TagNode node;
        node.readOnly = c.readOnly;
        node.storesTags = c.storesTags;
        std::unique_ptr<ContentList> songs = Songs(&node, c.songs);
        Panel panel(nullptr, c.skipCleaned);
        panel.SetItems(songs.get(), false);
        std::vector<wxString> expected;
        for (const char* path : c.taken)
            expected.push_back(wxString::FromUTF8(path));
        EXPECT_EQ(Paths(panel.GetSourceItems()), expected);
        EXPECT_EQ(Paths(panel.GetEditedItems()), expected);
        // Equal paths but different objects at each index: the edited list holds copies, so typing
        // does not reach the source items before a save.
        for (int i = 0; i < panel.GetSourceItems()->GetCount(); ++i)
            EXPECT_NE(panel.GetSourceItems()->GetItem(i), panel.GetEditedItems()->GetItem(i));
    }
}

TEST(PropertiesManagerBase, NothingChangesWhileALookupRuns)
{
    TestNode node;
    std::unique_ptr<ContentList> first = Songs(&node, {"/a.mp3"});
    std::unique_ptr<ContentList> second = Songs(&node, {"/b.mp3"});
    Panel panel;
    panel.SetItems(first.get(), false);
    IdleThread thread;
    panel.SetThread(&thread);
    // The thread is set, so this call must leave the first list in place; otherwise the running
    // lookup would find its items exchanged under it.
    panel.SetItems(second.get(), false);
    EXPECT_EQ(Paths(panel.GetSourceItems()), std::vector<wxString>{wxS("/a.mp3")});
    // Ends the looking-up state, after which the same SetItems call takes effect. It also has to
    // come before the thread on the stack is destroyed.
    panel.OnLookupFinished();
    panel.SetItems(second.get(), false);
    EXPECT_EQ(Paths(panel.GetSourceItems()), std::vector<wxString>{wxS("/b.mp3")});
}


TEST(PropertiesManagerBase, SavingCopiesCheckedItemsBack)
{
    TestNode node;
    std::unique_ptr<ContentList> songs = Songs(&node, {"*/a.mp3", "*/b.mp3", "*/c.mp3"});
    Panel panel;
    panel.SetItems(songs.get(), false);
    ContentList* edited = panel.GetEditedItems();
    // All three copies get the title but only the first and third get checked, so the second shows
    // that the check mark, not the change, decides what is copied back.
    for (int i = 0; i < 3; ++i)
        edited->GetItem(i)->SetTitle(wxS("New"));
    edited->GetItem(0)->SetChecked(true);
    edited->GetItem(2)->SetChecked(true);
    // A copy whose path is not among the source items is not copied.
    edited->Append(new CISong(wxS("/elsewhere.mp3")), false);
    edited->GetItem(3)->SetChecked(true);

    // With false the call succeeds but leaves the caller's songs alone; only the call with true
    // carries the titles over.
    EXPECT_TRUE(panel.SaveTags(false));
    EXPECT_EQ(songs->GetItem(0)->GetTitle(), wxString());
    EXPECT_TRUE(panel.SaveTags(true));
    EXPECT_EQ(songs->GetItem(0)->GetTitle(), wxS("New"));
    EXPECT_TRUE(songs->GetItem(0)->IsChecked());
    EXPECT_EQ(songs->GetItem(1)->GetTitle(), wxString());
    EXPECT_FALSE(songs->GetItem(1)->IsChecked());
    EXPECT_EQ(songs->GetItem(2)->GetTitle(), wxS("New"));
}

TEST(PropertiesManagerBase, ACancelledSaveStopsAfterTheItemCopied)
{
    TestNode node;
    std::unique_ptr<ContentList> songs = Songs(&node, {"*/a.mp3", "*/b.mp3"});
    ProgressCallback progress;
    Panel panel(&progress);
    panel.SetItems(songs.get(), false);
    for (int i = 0; i < 2; ++i) {
        panel.GetEditedItems()->GetItem(i)->SetTitle(wxS("New"));
        panel.GetEditedItems()->GetItem(i)->SetChecked(true);
    }
    // Cancelled before the save even begins. The first song is still copied, because the cancel
    // takes effect after an item and not before it, and the false result tells the caller that the
    // rest was left out.
    progress.Cancel();
    EXPECT_FALSE(panel.SaveTags(true));
    EXPECT_EQ(songs->GetItem(0)->GetTitle(), wxS("New"));
    EXPECT_EQ(songs->GetItem(1)->GetTitle(), wxString());
}

TEST(PropertiesManagerBase, SavingIsRefusedForReadOnlyNodesAndWhileCleaning)
{
    for (bool readOnly : {false, true})
        for (bool cleanMode : {false, true})
            for (bool looking : {false, true}) {
                SCOPED_TRACE(wxString::Format(wxS("%d %d %d"), readOnly, cleanMode, looking));
                TestNode node;
                node.readOnly = readOnly;
                std::unique_ptr<ContentList> songs = Songs(&node, {"/a.mp3"});
                Panel panel;
                panel.SetCleanMode(cleanMode);
                panel.SetItems(songs.get(), false);
                IdleThread thread;
                if (looking)
                    panel.SetThread(&thread);
                // Of the eight combinations three allow saving: the node must be writable, and
                // clean mode and a running lookup must not coincide. A lookup outside clean mode
                // does not block a save.
                EXPECT_EQ(panel.CanSave(), !readOnly && !(cleanMode && looking));
                // Called in the rounds without a thread too, where it must do no harm. In the
                // others it parts the panel from the thread before both go out of scope.
                panel.OnLookupFinished();
            }
}

// Looks up until it is stopped or its progress callback is cancelled.
class LookupThread : public FingerprintThread
{
public:
    LookupThread(ProgressCallback* progress, std::atomic<bool>& ended)
        : FingerprintThread(nullptr, nullptr, progress), m_ended(ended)
    {
    }
    ExitCode Entry() override
    {
        // Either signal ends the loop: a request to delete the thread, or a cancel through the
        // progress callback. The short sleep keeps the reaction quick without spinning.
        while (!TestDestroy() && !ProgressCallback::IsCancelled(m_progress))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return nullptr;
    }
    void OnExit() override
    {
        // The registry is left first, so whoever sees m_ended true knows that the thread is no
        // longer registered.
        LeaveRegistry();
        m_ended = true;
    }

private:
    std::atomic<bool>& m_ended;
};

TEST(PropertiesManagerBase, TheExitQuestionKeepsOrStopsALookup)
{
    ThreadRegistry registry;
    test::RecordingUserInterface ui;
    ProgressCallback progress;
    std::atomic<bool> ended{false};
    // The test keeps no pointer to the thread and follows it only through ended and progress,
    // which outlive it on the test's stack.
    ASSERT_TRUE((new LookupThread(&progress, ended))->Start());

    // Answering No must leave everything as it was: the call returns false, the thread runs on and
    // its callback is not cancelled.
    ui.messageReply = wxNO;
    EXPECT_FALSE(registry.StopAllThreads());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              wxS("Tag cleaning is not done. Are you sure you want to terminate the application?"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Confirm Exit"));
    EXPECT_TRUE(ui.messages[0].style & wxYES_NO);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(progress.m_cancelled);

    // Answering Yes cancels the callback, and ended is already true when the call returns, so
    // StopAllThreads waits for the thread rather than merely asking it to stop.
    ui.messageReply = wxYES;
    EXPECT_TRUE(registry.StopAllThreads());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(progress.m_cancelled);
}

// Sends one text query with the panel's client and records its answer.
class ExchangeThread : public FingerprintThread
{
public:
    ExchangeThread(ProgressCallback* progress, RoviSongLookup* lookup, std::atomic<int>& answer,
                   std::atomic<bool>& ended)
        : FingerprintThread(nullptr, nullptr, progress, lookup), m_answer(answer), m_ended(ended)
    {
    }
    ExitCode Entry() override
    {
        // Blocks in the panel's own client until an answer comes or the exchange is cancelled. A
        // cancelled exchange returns 0, which differs from the -1 that m_answer starts with.
        m_answer = m_lookup->SendTextQuery(65, 65, wxS("Blue"), 5, 0);
        return nullptr;
    }
    void OnExit() override
    {
        LeaveRegistry();
        m_ended = true;
    }

private:
    std::atomic<int>& m_answer;
    std::atomic<bool>& m_ended;
};

class BlockedExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        // A silent service leaves the request unanswered, so the thread stays inside its exchange
        // until something cancels it.
        m_service.SetPlan(wxS(R"({"X": {"mode": "silent"}})"));
    }

    // Starts a thread of the panel blocked in its exchange.
    void StartBlocked(Panel& panel)
    {
        // The panel knows the thread and is in its lookup before the thread starts. Waiting for
        // the first request then proves that the thread is really inside the exchange; without it
        // a cancel could come before anything was sent.
        auto* thread = new ExchangeThread(panel.GetProgress(), panel.GetLookup(), m_answer, m_ended);
        panel.SetThread(thread);
        panel.StartLookup();
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(m_service.WaitForRequests(1, 30000));
    }

    ThreadRegistry m_registry;
    test::RecordingUserInterface m_ui;
    test::ScopedConfig m_config;
    test::FakeRecognitionService m_service;
    std::atomic<int> m_answer{-1};
    std::atomic<bool> m_ended{false};
};

TEST_F(BlockedExchange, CancellingReturnsPromptlyUnderTheBusyCursor)
{
    ProgressCallback progress;
    Panel panel(&progress);
    // With no lookup running there is nothing to wait for: the call succeeds at once and the busy
    // cursor stays away.
    EXPECT_TRUE(panel.CancelLookup());
    EXPECT_EQ(0, m_ui.m_busyCount);

    StartBlocked(panel);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(panel.CancelLookup());
    // The service stays silent for minutes: only the cancel ends the exchange.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    // The end is marked in the thread's OnExit, which may come a little after the cancel returned,
    // so events are pumped until it shows.
    EXPECT_TRUE(test::PumpUntil([&] { return m_ended.load(); }, 30000));
    EXPECT_EQ(0, m_answer);
    EXPECT_TRUE(progress.m_cancelled);
    // The busy cursor was shown once and taken back: one begin counted, and a depth of zero
    // afterwards.
    EXPECT_EQ(1, m_ui.m_busyCount);
    EXPECT_EQ(0, m_ui.m_busyDepth);
    panel.OnLookupFinished();
    EXPECT_FALSE(panel.IsLookupRunning());
}

TEST_F(BlockedExchange, TheExitQuestionCancelsTheExchangeOnYesOnly)
{
    ProgressCallback progress;
    Panel panel(&progress);
    StartBlocked(panel);
    m_ui.messageReply = wxNO;
    EXPECT_FALSE(m_registry.StopAllThreads());
    EXPECT_FALSE(m_ended);
    m_ui.messageReply = wxYES;
    EXPECT_TRUE(m_registry.StopAllThreads());
    EXPECT_TRUE(m_ended);
    EXPECT_EQ(0, m_answer);
    // Tells the panel that its thread is gone, so that its destructor has none left to wait for.
    panel.OnLookupFinished();
}

TEST_F(BlockedExchange, DeletingThePanelWaitsForItsThread)
{
    ProgressCallback progress;
    {
        // The inner scope destroys the panel while its thread is still blocked. The check after it
        // pumps no events, so the destructor itself must end the exchange and wait for the thread.
        // The progress callback is declared outside because the thread uses it until then.
        Panel panel(&progress);
        StartBlocked(panel);
    }
    EXPECT_TRUE(m_ended);
}

} // namespace
