// A scan thread appends to a list while the GUI thread reads it by index and
// the list's thumbnail loader walks it. Meant to run under ThreadSanitizer
// too (ZM_SANITIZE=thread), where any unguarded access is reported.

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "tests/core/TestNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

wxString PathOf(int i)
{
    return wxString::Format(wxS("/music/%06d.mp3"), i);
}

} // namespace

TEST(ContentListConcurrency, ReadersSeeEveryAppendWhole)
{
    const int total = 100000;
    ThreadRegistry registry;
    TestNode node;
    ContentList list(&node);
    list.SetMediaType(ContentItem::MEDIA_MUSIC);

    std::atomic<bool> appended{false};
    std::thread scanner([&] {
        for (int i = 0; i < total; ++i) {
            CISong* song = new CISong(PathOf(i));
            song->SetTrack(i);
            list.Append(song, true);
        }
        appended = true;
    });

    // What a view does meanwhile: counts, reads by index, asks for
    // thumbnails; every item it sees is complete and in append order.
    int mismatches = 0;
    int rounds = 0;
    bool loaderStarted = false;
    while (!appended) {
        const int count = list.GetCount();
        EXPECT_EQ(list.GetItem(-1), nullptr);
        // The list only grows: whatever was counted stays readable.
        for (int i : {0, count / 2, count - 1}) {
            if (i >= count || i < 0)
                continue;
            const CISong* song = dynamic_cast<const CISong*>(list.GetItem(i));
            if (!song || song->GetTrack() != i || song->GetPath() != PathOf(i) || song->GetOwner() != &node)
                ++mismatches;
        }
        if (!loaderStarted && count > 1000) {
            list.GetItem(count - 1)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
            loaderStarted = list.StartLoader(96, 96, nullptr) == wxTHREAD_NO_ERROR;
        }
        ++rounds;
    }
    scanner.join();
    list.StopLoader();

    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(rounds, 0);
    ASSERT_EQ(list.GetCount(), total);
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(list.GetItem(i)->GetPath(), PathOf(i));
    EXPECT_EQ(list.GetItem(total), nullptr);
    EXPECT_TRUE(registry.StopAllThreads());
}
