// The disk node's folder walk: what it lists, what it skips, when the top
// window hears of it, and that a node waits for its scan before it goes.

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDataCD.h"
#include "devices/disk/NodeDisk.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/devices/disk/TopWindowNotices.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class DiskTree
{
public:
    // Copies a fixture (or, with an empty fixture name, makes an empty file)
    // to relative path, creating its folders.
    void Put(const wxString& relative, const wxString& fixture = wxString()) const
    {
        const wxString path = File(relative);
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (fixture.empty())
            ASSERT_TRUE(wxFFile(path, "w").Close());
        else
            ASSERT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
    }
    void PutRandom(const wxString& relative, size_t size) const
    {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>((i * 7919 + 13) >> 3);
        wxFFile file(File(relative), "wb");
        ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
    }
    wxString File(const wxString& relative) const { return m_dir.Path() + wxS("/") + relative; }
    const wxString& Root() const { return m_dir.Path(); }

private:
    test::TempDir m_dir;
};

std::vector<wxString> Paths(const ContentList* list, const wxString& root)
{
    std::vector<wxString> paths;
    for (int i = 0; i < list->GetCount(); ++i)
        paths.push_back(list->GetItem(i)->GetPath().Mid(root.length() + 1));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Starts the node's scan and waits for its end.
void Scan(NodeDisk& node)
{
    ASSERT_NE(node.LoadMusic(nullptr), nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node.IsLoading(); }));
}

class NodeDiskScan : public ::testing::Test
{
protected:
    test::HomeSandbox m_home;
    ThreadRegistry m_threads;
    DiskTree m_tree;
};

TEST_F(NodeDiskScan, ListsMediaByExtensionAndSkipsWhatIsNotMedia)
{
    m_tree.Put(wxS("a.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS("folder.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS("AlbumArt.JPG"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS(".hidden.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS(".dot/b.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS("Trip/Day 1/c.PNG"), wxS("photo.png"));
    m_tree.Put(wxS("Trip/clip.MP4"), wxS("video.mp4"));
    m_tree.Put(wxS("x.mp3"), wxS("song_id3v23.mp3"));
    m_tree.PutRandom(wxS("bad.mp3"), 20000);
    m_tree.Put(wxS("notes.txt"));
    m_tree.Put(wxS("noextension"));
    // A link back up the tree must not make the walk endless; a linked
    // folder is not walked at all.
    ASSERT_EQ(symlink(m_tree.Root().fn_str(), m_tree.File(wxS("Trip/loop")).fn_str()), 0);

    NodeDisk node;
    node.SetRootPath(m_tree.Root());
    Scan(node);

    const std::vector<wxString> photos = {wxS("Trip/Day 1/c.PNG"), wxS("a.jpg")};
    EXPECT_EQ(Paths(node.GetContentList(1), m_tree.Root()), photos);
    EXPECT_EQ(Paths(node.GetContentList(2), m_tree.Root()), std::vector<wxString>{wxS("Trip/clip.MP4")});
    ContentList* music = node.GetContentList(3);
    ASSERT_EQ(Paths(music, m_tree.Root()), std::vector<wxString>{wxS("x.mp3")});
    auto* song = dynamic_cast<CISong*>(music->GetItem(0));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetTitle(), wxS("Sine Song"));
    EXPECT_EQ(song->GetArtist(), wxS("Test Artist"));
    EXPECT_EQ(song->GetAlbum(), wxS("Fixture Album"));
    EXPECT_EQ(song->GetTrack(), 3);
    EXPECT_EQ(song->GetDuration(), 3);
    EXPECT_EQ(song->GetBitRate(), 128);
    for (int type = 1; type <= 3; ++type) {
        EXPECT_EQ(node.GetContentList(type)->GetMediaType(), type);
        for (int i = 0; i < node.GetContentList(type)->GetCount(); ++i)
            EXPECT_EQ(node.GetContentList(type)->GetItem(i)->GetOwner(), &node);
    }
}

TEST_F(NodeDiskScan, TheMediaMaskDecidesWhatIsCollected)
{
    m_tree.Put(wxS("a.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS("clip.mp4"), wxS("video.mp4"));
    m_tree.Put(wxS("x.mp3"), wxS("song_id3v1.mp3"));
    struct Case
    {
        int mask;
        int photos, videos, songs;
    };
    for (const Case& c : {Case{ZoltNode::MASK_PHOTOS, 1, 0, 0}, Case{ZoltNode::MASK_MUSIC, 0, 0, 1},
                          Case{ZoltNode::MASK_VIDEOS | ZoltNode::MASK_MUSIC, 0, 1, 1}, Case{0, 1, 1, 1}}) {
        SCOPED_TRACE(c.mask);
        NodeDisk node;
        node.SetRootPath(m_tree.Root());
        node.SetMediaMask(c.mask);
        Scan(node);
        EXPECT_EQ(node.GetContentList(1)->GetCount(), c.photos);
        EXPECT_EQ(node.GetContentList(2)->GetCount(), c.videos);
        EXPECT_EQ(node.GetContentList(3)->GetCount(), c.songs);
    }
}

TEST_F(NodeDiskScan, OneScanServesEveryLoadAndANodeWithoutRootLoadsNothing)
{
    m_tree.Put(wxS("a.jpg"), wxS("photo_plain.jpg"));
    m_tree.Put(wxS("x.mp3"), wxS("song_id3v1.mp3"));
    NodeDisk node;
    node.SetRootPath(m_tree.Root());
    Scan(node);
    m_tree.Put(wxS("b.jpg"), wxS("photo_plain.jpg"));

    ContentList* photos = node.LoadPhotos(nullptr);
    EXPECT_EQ(photos, node.GetContentList(1));
    EXPECT_FALSE(node.IsLoading());
    EXPECT_EQ(node.LoadVideos(nullptr), node.GetContentList(2));
    EXPECT_EQ(node.LoadMusic(nullptr)->GetCount(), 1);
    EXPECT_EQ(photos->GetCount(), 1);  // the tree is not walked again
    photos->StopLoader();

    NodeDisk rootless;
    EXPECT_EQ(rootless.LoadMusic(nullptr), nullptr);
    EXPECT_EQ(rootless.LoadPhotos(nullptr), nullptr);
    EXPECT_FALSE(rootless.IsLoading());
}

TEST_F(NodeDiskScan, DataCdIsAReadOnlyDiskNode)
{
    NodeDataCD cd;
    NodeDisk disk;
    EXPECT_EQ(cd.GetKindBits(), unsigned(ZoltNode::KIND_DISK | ZoltNode::KIND_DATA_CD));
    EXPECT_EQ(cd.GetIconName(), wxS("icon_cd.png"));
    EXPECT_TRUE(cd.IsReadOnly());
    EXPECT_FALSE(cd.SupportsVideoLookup());
    EXPECT_EQ(disk.GetKindBits(), unsigned(ZoltNode::KIND_DISK));
    EXPECT_FALSE(disk.IsReadOnly());
    EXPECT_TRUE(disk.SupportsVideoLookup());
    EXPECT_FALSE(disk.SupportsPhotoAlbums());
    EXPECT_FALSE(disk.AddToPhotoAlbum(wxS("a"), wxS("/x.jpg")));
}

// The node and the thread registry go while the scan walks 5,000 files: the
// node's end waits for the thread, so nothing of it touches either afterwards
// (an instrumented build reports any access).
TEST_F(NodeDiskScan, DeletingTheNodeMidScanWaitsForTheScan)
{
    for (int i = 0; i < 5000; ++i)
        m_tree.Put(wxString::Format("%d/%d.jpg", i % 50, i));
    auto threads = std::make_unique<ThreadRegistry>();
    auto node = std::make_unique<NodeDisk>();
    node->SetRootPath(m_tree.Root());
    ASSERT_NE(node->LoadMusic(nullptr), nullptr);
    node.reset();
    threads.reset();
}

// Notices to the top window, with the batch sizes of the walk.
class NodeDiskScanGui : public NodeDiskScan
{
protected:
    std::vector<int> ScanAndCollect(NodeDisk& node, size_t expected)
    {
        m_notices.Clear();
        node.SetRootPath(m_tree.Root());
        EXPECT_NE(node.LoadMusic(nullptr), nullptr);
        EXPECT_TRUE(test::PumpUntil([&] { return !node.IsLoading() && m_notices.mediaTypes.size() >= expected; }));
        m_notices.Drain();
        for (void* data : m_notices.nodes)
            EXPECT_EQ(data, &node);
        return m_notices.mediaTypes;
    }

    test::TopWindowNotices m_notices;
};

TEST_F(NodeDiskScanGui, NoticesComeAtTheBatchSizesAndOnceAtTheEnd)
{
    struct Case
    {
        int rootPhotos;
        int subPhotos;
        bool subText;  // a non-media file in the sub-folder
        std::vector<int> notices;
    };
    const Case cases[] = {
        // the 15th photo, the finished sub-folder, the end
        {14, 1, false, {1, 1, 1}},
        // also after the text file that follows the 15th photo
        {15, 0, true, {1, 1, 1, 1}},
        // 16 is no batch: the final notice names no media type
        {16, 0, false, {1, 0}},
        {0, 0, true, {0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.rootPhotos; ++i)
            m_tree.Put(wxString::Format("%d.jpg", i), wxS("photo_plain.jpg"));
        for (int i = 0; i < c.subPhotos; ++i)
            m_tree.Put(wxString::Format("sub/%d.jpg", i), wxS("photo_plain.jpg"));
        if (c.subText)
            m_tree.Put(wxS("sub/readme.txt"));
        NodeDisk node;
        EXPECT_EQ(ScanAndCollect(node, c.notices.size()), c.notices) << c.rootPhotos << "+" << c.subPhotos;
        EXPECT_EQ(node.GetContentList(1)->GetCount(), c.rootPhotos + c.subPhotos);
        wxFileName::Rmdir(m_tree.Root(), wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_tree.Root());
    }
}

} // namespace
