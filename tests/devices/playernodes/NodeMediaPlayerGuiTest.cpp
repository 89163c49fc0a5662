// The list-updated notices of a player node's scan, as the main window hears them.

#include "devices/playernodes/NodeWMP.h"

#include "core/ContentList.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/disk/TopWindowNotices.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/memconf.h>

// With 170 songs the notices fall at 80, at 160 and at the end for the last 10, which makes three.
TEST(NodeMediaPlayerGui, NoticesComeAtThe80thAnd160thSongAndAtTheEnd)
{
    test::TempDir library;
    // Set hands back the config it replaces, kept so that the last line can restore it and delete
    // this in-memory one.
    wxConfigBase* previous = wxConfigBase::Set(new wxMemoryConfig);
    wxConfigBase::Get()->Write("/Players/WMPLibrary", library.Path());
    wxString text = "<rhythmdb version=\"2.0\">\n";
    for (int i = 0; i < 170; ++i)
        text += wxString::Format("  <entry type=\"song\">\n    <title>Song %d</title>\n"
                                 "    <location>file:///music/song%d.mp3</location>\n  </entry>\n", i, i);
    // The temporary file object closes at the end of this statement, so the whole library is on
    // disk before the node reads it.
    wxFFile(library.File("rhythmdb.xml"), "w").Write(text + "</rhythmdb>\n");
    {
        test::TopWindowNotices notices;
        NodeWMP node;
        node.LoadMusic(nullptr);
        // Waits for both conditions, as the end of loading alone does not show that the last
        // notice has arrived.
        ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading() && notices.mediaTypes.size() >= 3; }, 60000));
        notices.Drain();
        EXPECT_EQ(notices.mediaTypes, (std::vector<int>{3, 3, 3}));
        for (void* data : notices.nodes)
            EXPECT_EQ(data, &node);
        EXPECT_EQ(node.GetContentList(3)->GetCount(), 170);
    }
    delete wxConfigBase::Set(previous);
}
