// The video table over a copy of the installed template, with the videos of
// the media fixtures and a thumbnail that ffmpeg grabs from one of them.

#include "core/CIVideo.h"
#include "library/DBAlbums.h"
#include "library/DBVideoTable.h"
#include "tests/library/TablesFixture.h"

#include <wx/ffile.h>
#include <wx/image.h>

#include <cstring>

namespace {

// Follows CIVideo items into the VIDEOS table and back, checking the stored columns with the
// sqlite3 command-line program. Details come back with the row, while the thumbnail takes its own
// path: it is stored as raw RGB bytes beside its width and height, and LoadThumbnail fetches it
// separately. Tests copy a fixture video first, because reading a row whose file is missing
// deletes the row. Some tests change columns directly through the library's connection, to set up
// states that the item's setters do not produce.
class VideoTable : public test::TablesFixture
{
protected:
    // A 100 x 75 frame of the clip as raw RGB pixels, written by ffmpeg.
    wxImage GrabFrame(const wxString& rawPath)
    {
        // The rgb24 rawvideo output has no header, just three bytes per pixel row by row from the
        // top. That is the layout of wxImage's own buffer, so the file can be read straight into
        // it.
        EXPECT_EQ(test::RunShell(wxString::Format("ffmpeg -nostdin -loglevel error -i %s -frames:v 1 -s 100x75 "
                                            "-f rawvideo -pix_fmt rgb24 %s",
                                            test::ShellQuote(test::FixturePath(wxS("video.mp4"))), test::ShellQuote(rawPath))),
                  0);
        wxFFile file(rawPath, "rb");
        wxImage image(100, 75, false);
        // 100 x 75 pixels at 3 bytes each make 22500; a short read means that ffmpeg wrote no full
        // frame.
        EXPECT_EQ(file.Read(image.GetData(), 22500), 22500u);
        return image;
    }
};

TEST_F(VideoTable, ThumbnailIsStoredAsRawPixelsAndReadBackUnchanged)
{
    const wxString path = CopyMedia(wxS("video.mp4"), wxS("clip.mp4"));
    const wxString raw = m_media.File(wxS("frame.rgb"));
    CIVideo video;
    video.SetThumbnail(GrabFrame(raw));
    DBVideoTable videos(&m_library);
    ASSERT_TRUE(videos.AddVideo(path, &video));

    // The blob, written out by the sqlite3 reader, is byte for byte what ffmpeg made.
    const wxString stored = m_media.File(wxS("stored.rgb"));
    // writefile belongs to the sqlite3 program, not to the SQL of the library's connection. It
    // returns the number of bytes written, hence the second 22500.
    EXPECT_EQ(Cli(wxString::Format("SELECT TNWidth, TNHeight, length(Thumbnail), writefile('%s', Thumbnail) FROM VIDEOS",
                                   stored)),
              wxS("100|75|22500|22500"));
    EXPECT_EQ(test::RunShell(wxString::Format("cmp -s %s %s", test::ShellQuote(raw), test::ShellQuote(stored))), 0);

    // The row is read without its pixels, which come on their own.
    CIVideo read;
    ASSERT_TRUE(videos.GetVideoByPath(path, &read, true));
    EXPECT_FALSE(read.HasThumbnail());
    wxImage thumbnail;
    ASSERT_TRUE(videos.LoadThumbnail(path, thumbnail));
    ASSERT_EQ(thumbnail.GetSize(), wxSize(100, 75));
    // The item still holds its image after the add, so it can serve as the reference here.
    EXPECT_EQ(std::memcmp(thumbnail.GetData(), video.GetThumbnail()->GetData(), 22500), 0);

    // An update of an item holding no thumbnail keeps the stored one; one
    // holding another stores that.
    ASSERT_TRUE(videos.UpdateVideo(&read));
    EXPECT_EQ(Cli(wxS("SELECT TNWidth, TNHeight, length(Thumbnail) FROM VIDEOS")), wxS("100|75|22500"));
    // The new image has other sizes, so a blob replaced without its width and height would show
    // up: 4 x 3 x 3 gives 36 bytes.
    read.SetThumbnail(wxImage(4, 3));
    ASSERT_TRUE(videos.UpdateVideo(&read));
    EXPECT_EQ(Cli(wxS("SELECT TNWidth, TNHeight, length(Thumbnail) FROM VIDEOS")), wxS("4|3|36"));
}

TEST_F(VideoTable, AVideoWithoutThumbnailStoresTheEmptyValueAndReadsBackWithoutOne)
{
    const wxString path = CopyMedia(wxS("video.avi"), wxS("clip.avi"));
    CIVideo video;
    DBVideoTable videos(&m_library);
    ASSERT_TRUE(videos.AddVideo(path, &video));
    // The empty value is a blob of length 0, not NULL; for NULL, typeof would print null and
    // length would print nothing.
    EXPECT_EQ(Cli(wxS("SELECT TNWidth, TNHeight, typeof(Thumbnail), length(Thumbnail) FROM VIDEOS")),
              wxS("0|0|blob|0"));

    // Neither the empty value nor a blob that does not match its sizes
    // becomes a thumbnail: the loader must still make one.
    for (const wxString sql : {wxS("UPDATE VIDEOS SET TNWidth = 0, TNHeight = 0"),
                                wxS("UPDATE VIDEOS SET TNWidth = 100, TNHeight = 75, Thumbnail = zeroblob(30)")}) {
        SCOPED_TRACE(sql);
        // SQLite counts matched rows even when their values stay the same, so the first statement
        // also reports 1. The second claims 100 x 75, which needs 22500 bytes, but stores 30.
        ASSERT_EQ(m_library.GetConnection()->ExecuteUpdate(sql), 1);
        CIVideo read;
        ASSERT_TRUE(videos.GetVideoByPath(path, &read, true));
        // A bad thumbnail does not spoil the row: the details still load, and only LoadThumbnail
        // reports failure.
        EXPECT_EQ(read.GetPath(), path);
        wxImage thumbnail;
        EXPECT_FALSE(videos.LoadThumbnail(path, thumbnail));
    }
}

TEST_F(VideoTable, DetailsTravelWithQuotesAndOnlyACleanedFlagOfOneCounts)
{
    const wxString path = CopyMedia(wxS("video.wmv"), wxS("The \"best\" it's.wmv"));
    CIVideo video;
    video.SetTitle(wxS("A \"quoted\" title"));
    // Pasted into a double-quoted SQL string, this text would close it and delete the rows; the
    // description has to come back as plain text.
    video.SetDescription(wxS("x\"); DELETE FROM VIDEOS; --"));
    // Commas and semicolons both separate keywords, and the stored form joins them with a
    // semicolon and a space.
    video.GetKeywords().SetFromString(wxS("one, two;three"));
    video.SetRating(4);
    video.SetWidth(320);
    video.SetHeight(240);
    video.SetDuration(61);
    video.SetFrameRate(25);
    video.SetBitRate(512000);
    video.SetVideoCodec(wxS("wmv2"));
    video.SetAudioCodec(wxS("wmav2"));
    video.SetGenres(wxS("Drama"));
    video.SetDirectors(wxS("A. Director"));
    video.SetProducers(wxS("P. Roducer"));
    video.SetCast(wxS("Someone \"Nick\" Else"));
    video.SetChapters(wxS("1;2"));
    video.SetDate(wxS("1999"));
    video.SetMPAA(wxS("PG-13"));
    video.SetNumDiscs(2);
    video.SetTagsCleaned(true);
    DBVideoTable videos(&m_library);
    ASSERT_TRUE(videos.AddVideo(path, &video));
    // The item was never given a file size, so 32919 comes from the copied file during the add.
    EXPECT_EQ(Cli(wxS("SELECT VideoFilePath, FileSize, AMGCleaned, Keywords FROM VIDEOS")),
              path + wxS("|32919|1|one; two; three"));

    // A second add finds the row, fills the item from it and inserts nothing.
    CIVideo again;
    EXPECT_FALSE(videos.AddVideo(path, &again));
    EXPECT_EQ(Count(wxS("VIDEOS")), 1);
    EXPECT_TRUE(again.GetDateAdded().IsValid());
    // The second item started out blank, so a field that the row reader forgets shows up as a
    // difference from the first item.
    for (const auto& field : std::vector<std::pair<wxString, wxString>>{
             {again.GetTitle(), video.GetTitle()},
             {again.GetDescription(), video.GetDescription()},
             {again.GetCast(), video.GetCast()},
             {again.GetProducers(), video.GetProducers()},
             {again.GetDirectors(), video.GetDirectors()},
             {again.GetChapters(), video.GetChapters()},
             {again.GetGenres(), video.GetGenres()},
             {again.GetDate(), video.GetDate()},
             {again.GetMPAA(), video.GetMPAA()},
             {again.GetVideoCodec(), video.GetVideoCodec()},
             {again.GetAudioCodec(), video.GetAudioCodec()},
             {again.GetKeywords().Join(wxS(';')), wxS("one; two; three")}})
        EXPECT_EQ(field.first, field.second);
    EXPECT_EQ(again.GetId(), 1);
    EXPECT_EQ(again.GetFileSize(), 32919);
    EXPECT_EQ(again.GetRating(), 4);
    EXPECT_EQ(again.GetWidth(), 320);
    EXPECT_EQ(again.GetHeight(), 240);
    EXPECT_EQ(again.GetDuration(), 61);
    EXPECT_EQ(again.GetFrameRate(), 25);
    EXPECT_EQ(again.GetBitRate(), 512000);
    EXPECT_EQ(again.GetNumDiscs(), 2);

    // The column is compared with 1 and not merely tested for nonzero, so 2 reads as not cleaned.
    const struct
    {
        int stored;
        bool cleaned;
    } flags[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.stored);
        // SetTagsCleaned takes a yes or no, so the value 2 has to be written by SQL.
        m_library.GetConnection()->ExecuteUpdate(wxString::Format("UPDATE VIDEOS SET AMGCleaned = %d", flag.stored));
        CIVideo read;
        ASSERT_TRUE(videos.GetVideoById(1, &read, true));
        EXPECT_EQ(read.AreTagsCleaned(), flag.cleaned);
    }
}

TEST_F(VideoTable, ARowWhoseFileIsGoneIsRemovedWithItsAlbumMemberships)
{
    const wxString gone = CopyMedia(wxS("video.mp4"), wxS("gone \"1\".mp4"));
    const wxString kept = CopyMedia(wxS("video.avi"), wxS("kept.avi"));
    DBVideoTable videos(&m_library);
    DBAlbums albums(&m_library);
    // The kind is set before CreateAlbum so that the album lands in VideoAlbumMaster, which is
    // counted at the end.
    albums.SetKind(DBAlbums::KindVideo);
    ASSERT_TRUE(albums.CreateAlbum(wxS("Trips")));
    for (const wxString& path : {gone, kept}) {
        CIVideo video;
        video.SetThumbnail(wxImage(4, 3));
        ASSERT_TRUE(videos.AddVideo(path, &video));
        ASSERT_TRUE(albums.AddToVideoAlbum(path, wxS("Trips")));
    }
    ASSERT_TRUE(wxRemoveFile(gone));

    CIVideo read;
    // The row is found, so the call returns true, but the missing file makes it delete the row and
    // leave the item with an empty path. Callers have to check the path as well as the result.
    ASSERT_TRUE(videos.GetVideoByPath(gone, &read, true));
    EXPECT_EQ(read.GetPath(), wxString());
    EXPECT_FALSE(read.HasThumbnail());
    EXPECT_EQ(Cli(wxS("SELECT VideoFilePath FROM VIDEOS")), kept);
    EXPECT_EQ(Count(wxS("VideoAlbum")), 1);
    // The row is gone by now, so the same lookup returns false instead of true with an empty path.
    EXPECT_FALSE(videos.GetVideoByPath(gone, &read, true));

    EXPECT_TRUE(videos.DeleteVideoByPath(kept));
    // With no row left to delete, a repeated call returns false.
    EXPECT_FALSE(videos.DeleteVideoByPath(kept));
    EXPECT_EQ(Count(wxS("VIDEOS")), 0);
    EXPECT_EQ(Count(wxS("VideoAlbum")), 0);
    // Deleting a video takes its memberships along but leaves the album itself, even when it is
    // now empty.
    EXPECT_EQ(Count(wxS("VideoAlbumMaster")), 1);
}

} // namespace
