// Video thumbnails of the library: once a video's row holds its thumbnail,
// the node's item holds none; the list's thumbnail loader, as the video grid
// drives it, brings back exactly the stored pixels, also from rows an
// earlier version wrote. The stored thumbnail survives an update of an item
// that holds none, and goes with the video's copy to a drive.

#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/disk/VideoSideFile.h"
#include "library/DBVideoTable.h"
#include "library/NodeDB.h"
#include "tests/core/LibraryFixture.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <memory>
#include <string>

namespace {

using test::ShellQuote;

class VideoThumbnails : public test::LibraryFixture
{
protected:
    void TearDown() override { m_threads.StopAllThreads(); }

    wxString PutFile(const wxString& name, const wxString& fixture)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    static std::string ReadBytes(const wxString& path)
    {
        wxFFile file(path, "rb");
        std::string bytes(file.IsOpened() ? size_t(file.Length()) : 0, '\0');
        if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
            bytes.clear();
        return bytes;
    }
    // The row's thumbnail as the sqlite3 reader writes it out, with its sizes.
    std::string Stored(const wxString& path, wxSize& size)
    {
        const wxString blob = m_media.File(wxS("stored.rgb"));
        wxRemoveFile(blob);
        const wxString sizes = test::CaptureShell(wxString::Format(
            "sqlite3 %s %s", ShellQuote(UserPath()),
            ShellQuote(wxString::Format("SELECT TNWidth || 'x' || TNHeight, writefile('%s', Thumbnail) FROM VIDEOS "
                                        "WHERE VideoFilePath = '%s'",
                                        blob, path))));
        long width = 0, height = 0;
        sizes.BeforeFirst('x').ToLong(&width);
        sizes.AfterFirst('x').BeforeFirst('|').ToLong(&height);
        size = wxSize(int(width), int(height));
        return ReadBytes(blob);
    }
    static std::string Pixels(const wxImage& image)
    {
        return std::string(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetWidth()) * image.GetHeight() * 3);
    }
    // What the grid does for a tile without a thumbnail: it asks for the item
    // and lets the list's loader run.
    static const wxImage* LoadAsTheGridDoes(ContentList* list, ContentItem* item)
    {
        item->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
        list->ResumeLoading();
        EXPECT_TRUE(test::PumpUntil([&] { return item->HasThumbnail() || item->IsThumbnailFailed(); }, 120000));
        return item->GetThumbnail();
    }
    // The thumbnail a drive gives the clip: what the library stored until now.
    wxImage FrameOfTheFile(const wxString& path)
    {
        NodeDisk disk;
        CIVideo video(path);
        video.SetOwner(&disk);
        EXPECT_TRUE(video.LoadDetails());
        return video.HasThumbnail() ? video.GetThumbnail()->Copy() : wxImage();
    }

    ThreadRegistry m_threads;
    test::TempDir m_media;
};

TEST_F(VideoThumbnails, ImportedVideosLeaveTheirThumbnailInTheRowAndTheGridLoadsItFromThere)
{
    NodeDB node;
    struct Clip
    {
        wxString path;
        bool viaImport;
    };
    const Clip clips[] = {{PutFile(wxS("a.mp4"), wxS("video.mp4")), true},
                          {PutFile(wxS("b.avi"), wxS("video.avi")), true},
                          {PutFile(wxS("c.mp4"), wxS("video.mp4")), false}};
    for (const Clip& clip : clips) {
        if (clip.viaImport)
            ASSERT_NE(node.ImportFile(ContentItem::MEDIA_VIDEO, clip.path), -1);
        else
            ASSERT_TRUE(node.AddVideoFile(clip.path));
    }
    ContentList* list = node.GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->CountThumbnails(), 0) << "no listed video holds its thumbnail once it is stored";

    for (const Clip& clip : clips) {
        SCOPED_TRACE(clip.path);
        wxSize size;
        const std::string stored = Stored(clip.path, size);
        const wxImage frame = FrameOfTheFile(clip.path);
        ASSERT_TRUE(frame.IsOk());
        EXPECT_EQ(size, frame.GetSize());
        EXPECT_EQ(stored, Pixels(frame)) << "the row holds the frame a drive shows, raw";

        ContentItem* item = list->FindByPath(clip.path);
        ASSERT_NE(item, nullptr);
        const wxImage* shown = LoadAsTheGridDoes(list, item);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetSize(), size);
        EXPECT_EQ(Pixels(*shown), stored);
    }
}

// A library as the previous version left it: rows with raw thumbnails that
// another writer made (ffmpeg's frame, stored by the sqlite3 reader), read at
// the next start without their pixels, which the grid then loads.
TEST_F(VideoThumbnails, RawThumbnailsOfAnEarlierLibraryReadBackPixelForPixel)
{
    const wxString clip = PutFile(wxS("clip.mp4"), wxS("video.mp4"));
    const wxString raw = m_media.File(wxS("frame.rgb"));
    ASSERT_EQ(test::RunShell(wxString::Format("ffmpeg -nostdin -loglevel error -i %s -frames:v 1 -s 100x75 "
                                              "-f rawvideo -pix_fmt rgb24 %s",
                                              ShellQuote(clip), ShellQuote(raw))),
              0);
    { NodeDB made; }
    ASSERT_EQ(test::RunShell(wxString::Format(
                  "sqlite3 %s %s", ShellQuote(UserPath()),
                  ShellQuote(wxString::Format("INSERT INTO VIDEOS (VideoFilePath, FileSize, Title, Duration, TNWidth, "
                                              "TNHeight, Thumbnail) VALUES ('%s', 30000, 'Stored title', 1, 100, 75, "
                                              "readfile('%s'))",
                                              clip, raw)))),
              0);

    NodeDB node;
    {
        // The row as the list reads it, where no thumbnail loader runs beside
        // the checks: the list's own loader starts with the list.
        DBVideoTable videos(node.GetDatabase());
        ASSERT_TRUE(videos.Select(wxString()));
        std::unique_ptr<CIVideo> row(videos.ReadVideo(nullptr, true));
        ASSERT_NE(row, nullptr);
        row->SetOwner(&node);
        EXPECT_FALSE(row->HasThumbnail()) << "rows are listed without their pixels";
        // The details are the row's: asking for them reads neither the file nor the pixels.
        EXPECT_TRUE(row->LoadDetails());
        EXPECT_EQ(row->GetTitle(), wxS("Stored title"));
        EXPECT_FALSE(row->HasThumbnail());
    }

    ContentList* list = node.LoadVideos(nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    ContentItem* item = list->GetItem(0);
    const wxImage* shown = LoadAsTheGridDoes(list, item);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSize(), wxSize(100, 75));
    EXPECT_EQ(Pixels(*shown), ReadBytes(raw));
}

TEST_F(VideoThumbnails, AnUpdateOfAVideoHoldingNoThumbnailKeepsTheStoredOne)
{
    const wxString clip = PutFile(wxS("clip.mp4"), wxS("video.mp4"));
    NodeDB node;
    ASSERT_NE(node.ImportFile(ContentItem::MEDIA_VIDEO, clip), -1);
    wxSize size;
    const std::string before = Stored(clip, size);
    ASSERT_FALSE(before.empty());

    ContentItem* item = node.GetContentList(ContentItem::MEDIA_VIDEO)->FindByPath(clip);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->HasThumbnail());
    item->SetTitle(wxS("Renamed"));
    ASSERT_TRUE(node.WriteVideoInfo(item));
    wxSize after;
    EXPECT_EQ(Stored(clip, after), before);
    EXPECT_EQ(after, size);
    EXPECT_EQ(Dump(UserPath(), wxS("SELECT Title FROM VIDEOS")), wxS("Renamed\n"));
}

// A copy on a drive carries the library's thumbnail in its side file, as
// when the library's item held it.
TEST_F(VideoThumbnails, ACopyOnADriveTakesTheStoredThumbnailAlong)
{
    NodeRegistry registry;
    auto* library = new NodeDB;
    auto* drive = new NodeDisk;
    registry.AddNode(library);
    registry.AddNode(drive);
    test::TempDir stick;
    drive->SetRootPath(stick.Path());
    const wxString clip = PutFile(wxS("clip.mp4"), wxS("video.mp4"));
    ASSERT_NE(library->ImportFile(ContentItem::MEDIA_VIDEO, clip), -1);
    ContentItem* item = library->GetContentList(ContentItem::MEDIA_VIDEO)->FindByPath(clip);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->HasThumbnail());
    item->SetTitle(wxS("Holiday"));
    wxSize size;
    ASSERT_FALSE(Stored(clip, size).empty());

    std::unique_ptr<ContentItem> queued(item->Clone());
    ASSERT_TRUE(drive->TransferItem(queued.get()));
    ContentList* copies = drive->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(copies->GetCount(), 1);
    const VideoSideFile side(copies->GetItem(0)->GetPath());
    wxImage carried;
    ASSERT_TRUE(side.LoadThumbnail(carried));
    EXPECT_EQ(carried.GetSize(), size);
}

} // namespace
