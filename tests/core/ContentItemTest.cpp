// Content items: the tag-cleaned label of songs, editability, searching,
// keywords, copying, and the operations that go through the owner node or
// the library.

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/DLNAItemRef.h"
#include "core/NodeRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/TestNode.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The text that a cleaned song carries in its comment. The tests compare whole comments, so it has
// to match the marker that CISong uses letter for letter.
const wxString kLabel = wxS("%%CleanedByAMG%%");

// Copies the keywords into a vector, so that one comparison covers their number, their order and
// the blanks inside them.
std::vector<wxString> KeywordsOf(const KeywordList& list)
{
    std::vector<wxString> keywords;
    for (size_t i = 0; i < list.GetCount(); ++i)
        keywords.push_back(list.Item(i));
    return keywords;
}

// Red follows the column and green the row in steps of 20, so a pixel tells its place: (3, 2) has
// red 60 and green 40. Indexes up to 12 fit into a byte (240). In a wider image the colour wraps,
// column 13 giving 260, stored as 4, which does no harm where just the size is compared.
wxImage Gradient(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x * 20, y * 20, 7);
    return image;
}

} // namespace

TEST(ContentItem, SongCommentCarriesTheCleanedLabel)
{
    CISong song;
    song.SetComment(wxS("Live"));
    EXPECT_FALSE(song.AreTagsCleaned());

    song.SetTagsCleaned(true);
    EXPECT_EQ(song.GetComment(), wxS("Live") + kLabel);
    EXPECT_EQ(song.GetCommentWithoutMarker(), wxS("Live"));
    EXPECT_TRUE(song.AreTagsCleaned());
    song.SetTagsCleaned(true);
    EXPECT_EQ(song.GetComment(), wxS("Live") + kLabel) << "the label is added once";

    // A new comment on a cleaned song keeps the label.
    song.SetComment(wxS("Remaster"));
    EXPECT_EQ(song.GetComment(), wxS("Remaster") + kLabel);

    // Off removes every occurrence; the marker-free reading only the first.
    song.SetComment(kLabel + wxS("a") + kLabel + wxS("b"));
    // The song is still marked as cleaned when this comment is set. Nothing was added at its end,
    // so a comment that already holds the label does not get another one.
    EXPECT_EQ(song.GetCommentWithoutMarker(), wxS("a") + kLabel + wxS("b"));
    song.SetTagsCleaned(false);
    // Both labels are gone, the one in front and the one in the middle, and with them the cleaned
    // state.
    EXPECT_EQ(song.GetComment(), wxS("ab"));
    EXPECT_FALSE(song.AreTagsCleaned());

    // An uncleaned song takes a new comment as it is.
    song.SetComment(wxS("Studio"));
    EXPECT_EQ(song.GetComment(), wxS("Studio"));
}

TEST(ContentItem, VideoKeepsItsCleanedFlag)
{
    CIVideo video;
    EXPECT_FALSE(video.AreTagsCleaned());
    video.SetTagsCleaned(true);
    EXPECT_TRUE(video.AreTagsCleaned());
    CIPhoto photo;
    // A photo accepts the call but still answers false afterwards, so callers can't use the flag
    // to remember anything about photos.
    photo.SetTagsCleaned(true);
    EXPECT_FALSE(photo.AreTagsCleaned());
}

TEST(ContentItem, OnlySongsWithWritableTagsAreEditable)
{
    struct Case
    {
        const wxChar* path;
        bool readOnlyOwner;
        bool editable;
    };
    // A song needs both a writable extension and an owner that is not read-only. The extension is
    // compared without regard to case and as a whole: mp3x does not pass for mp3, and the dot in
    // the folder name music.d does not count as one.
    const Case cases[] = {
        {wxS("/music/a.MP3"), false, true},   {wxS("/music/a.flac"), false, true},
        {wxS("/music/a.m4a"), false, true},   {wxS("/music/a.m4p"), false, true},
        {wxS("/music/a.wma"), false, true},   {wxS("/music/a.Ogg"), false, true},
        {wxS("/music/a.wav"), false, false},  {wxS("/music/track01"), false, false},
        {wxS("/music.d/a.mp3x"), false, false}, {wxS("/music/a.mp3"), true, false},
    };
    for (const Case& c : cases) {
        // A fresh node for each row. It is declared before the song, so it is destroyed after it,
        // and the song's owner pointer stays valid for the song's whole life.
        TestNode node;
        node.readOnly = c.readOnlyOwner;
        CISong song(c.path);
        song.SetOwner(&node);
        EXPECT_EQ(song.IsEditable(), c.editable) << c.path;
    }
    // Without owner only the extension decides; other items are editable.
    EXPECT_TRUE(CISong(wxS("a.mp3")).IsEditable());
    // The extension that makes a song uneditable is no obstacle for a photo.
    EXPECT_TRUE(CIPhoto(wxS("a.wav")).IsEditable());
}

TEST(ContentItem, SearchLooksIntoEachMediaTypesTexts)
{
    CISong song(wxS("/music/song.flac"));
    song.SetTitle(wxS("Blue Moon"));
    song.SetGenre(wxS("Pop/Rock"));
    // ROCK is found inside Pop/Rock: the item's own text is raised to upper case before the
    // search, while the search text is used as given.
    EXPECT_TRUE(song.Matches(wxS("ROCK")));
    // The title and the genre do not contain this word, so it is found through the file's path.
    EXPECT_TRUE(song.Matches(wxS("FLAC")));
    EXPECT_TRUE(song.Matches(wxS("BLUE MOON")));
    // An empty text matches, which agrees with ContentList::Filter, where an empty text keeps the
    // whole list.
    EXPECT_TRUE(song.Matches(wxString()));
    EXPECT_FALSE(song.Matches(wxS("JAZZ")));
    EXPECT_FALSE(song.Matches(wxS("rock"))) << "the caller passes upper case";

    CIVideo video(wxS("/videos/Holiday.2010.avi"));
    EXPECT_TRUE(video.Matches(wxS("HOLIDAY.2010.AVI")));
    // The word stands in the folder part of the path, and for a video that part is not searched,
    // just the file name.
    EXPECT_FALSE(video.Matches(wxS("VIDEOS")));
    video.SetCast(wxS("Ann Lee"));
    EXPECT_TRUE(video.Matches(wxS("ANN")));

    // The base joins title, description and keywords without separators.
    CIPhoto photo(wxS("/p/x.jpg"));
    photo.SetTitle(wxS("Sun"));
    photo.SetDescription(wxS("set"));
    photo.GetKeywords().SetFromString(wxS("beach;sea"));
    // Title and description touch in the joined text, "Sunsetbeach; sea", so a search can match
    // across the border between two fields.
    EXPECT_TRUE(photo.Matches(wxS("SUNSET")));
    EXPECT_TRUE(photo.Matches(wxS("BEACH; SEA")));
    // Unlike songs and videos, a photo is not found by its file name.
    EXPECT_FALSE(photo.Matches(wxS("X.JPG")));
}

TEST(ContentItem, KeywordsSplitAndJoin)
{
    struct Case
    {
        const wxChar* text;
        std::vector<wxString> keywords;
    };
    // Comma and semicolon both split, also when mixed. An empty piece between two separators
    // becomes an empty keyword, but nothing is added after a final separator. Blanks and tabs are
    // dropped in front of a keyword and kept behind it, so "two " keeps its blank.
    const Case cases[] = {
        {wxS("a,,b;c"), {wxS("a"), wxS(""), wxS("b"), wxS("c")}},
        {wxS("a;"), {wxS("a")}},
        {wxS(""), {}},
        {wxS("  one;\ttwo , three"), {wxS("one"), wxS("two "), wxS("three")}},
    };
    // One list serves all rows, so SetFromString has to replace what the row before left behind.
    // Otherwise the empty text could not give an empty list.
    KeywordList list;
    for (const Case& c : cases) {
        list.SetFromString(c.text);
        EXPECT_EQ(KeywordsOf(list), c.keywords) << c.text;
    }

    // Join puts the separator and a blank between keywords. Here "a", "", " b" and "c" give "a; ;
    // b; c": the empty keyword leaves nothing between its separators, and " b" brings its own
    // blank.
    list.Clear();
    list.AddKeyword(wxS("a"));
    list.AddKeyword(wxS(""));
    list.AddKeyword(wxS(" b"));
    list.AddKeyword(wxS("c"));
    // No blank is added before a keyword that starts with one.
    EXPECT_EQ(list.Join(wxS(';')), wxS("a; ; b; c"));
}

// Counts the copies and frees of DLNA references.
class FakeDlnaRef : public DLNAItemRef
{
public:
    // An object counts itself in a counter that it shares with its clones. The counter belongs to
    // the test and has to outlive them.
    explicit FakeDlnaRef(int* objects) : m_objects(objects) { ++*m_objects; }
    // Frees nothing by itself. An owner that deletes the reference without calling FreeObject
    // first makes the test fail here.
    ~FakeDlnaRef() override { EXPECT_FALSE(m_hasObject) << "object freed first"; }
    // Goes through the constructor, so the clone counts as an object of its own and has to be
    // freed on its own.
    DLNAItemRef* Clone() const override { return new FakeDlnaRef(m_objects); }
    // May be called again: the flag lets just the first call lower the count, so a repeated call
    // can't hide another object that was never freed.
    void FreeObject() override
    {
        if (m_hasObject)
            --*m_objects;
        m_hasObject = false;
    }

private:
    int* m_objects;
    bool m_hasObject = true;
};

TEST(ContentItem, ClonesCopyFieldsButNotViewState)
{
    TestNode node;
    // Declared outside the block, because it is read once more after the photo and its clone are
    // gone.
    int dlnaObjects = 0;
    {
        CIPhoto photo(wxS("/p/a.jpg"));
        photo.SetOwner(&node);
        photo.SetId(42);
        photo.SetTitle(wxS("Title"));
        photo.SetDescription(wxS("Desc"));
        photo.GetKeywords().SetFromString(wxS("x, y"));
        photo.SetRating(5);
        photo.SetTargetAlbum(wxS("Album"));
        // With true as second argument the photo remembers /p/a.jpg as its previous path. That
        // gives the check below something to miss in the clone.
        photo.SetPath(wxS("/p/b.jpg"), true);
        photo.SetSelected(true);
        photo.SetChecked(true);
        photo.SetThumbnailFailed(true);
        photo.SetRemoteId(wxS("r1"));
        photo.SetMimeType(wxS("image/jpeg"));
        photo.SetLatitude(48.5);
        photo.SetWidth(640);
        photo.SetThumbnail(Gradient(5, 4));
        // The photo takes the reference over. Nothing in the test deletes it, and the count has to
        // fall when the photo is destroyed.
        photo.SetDlnaItemRef(new FakeDlnaRef(&dlnaObjects));

        std::unique_ptr<ContentItem> clone(photo.Clone());
        CIPhoto* copy = dynamic_cast<CIPhoto*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetId(), 42);
        EXPECT_EQ(copy->GetPath(), wxS("/p/b.jpg"));
        EXPECT_EQ(copy->GetPreviousPath(), wxString());
        EXPECT_EQ(copy->GetOwner(), &node);
        EXPECT_EQ(copy->GetTitle(), wxS("Title"));
        EXPECT_EQ(copy->GetDescription(), wxS("Desc"));
        EXPECT_EQ(copy->GetKeywords().Join(wxS(';')), wxS("x; y"));
        EXPECT_EQ(copy->GetRating(), 5);
        EXPECT_EQ(copy->GetTargetAlbum(), wxS("Album"));
        EXPECT_TRUE(copy->IsSelected()) << "photos copy their selection";
        // The checked state, the failure flag and the remote id were all set on the photo above.
        // They stay with the original, and the clone starts without them.
        EXPECT_FALSE(copy->IsChecked());
        EXPECT_FALSE(copy->IsThumbnailFailed());
        EXPECT_EQ(copy->GetRemoteId(), wxString());
        EXPECT_EQ(copy->GetMimeType(), wxS("image/jpeg"));
        EXPECT_EQ(copy->GetLatitude(), 48.5);
        // The longitude was left unset on purpose. The clone has to show the mark for that, next
        // to a latitude that was copied.
        EXPECT_EQ(copy->GetLongitude(), CIPhoto::NO_POSITION);
        EXPECT_EQ(copy->GetWidth(), 640);
        ASSERT_TRUE(copy->HasThumbnail());
        // Copies of a wxImage share their pixels through a reference count, so a plain assignment
        // would show the same data pointer here. The clone needs a real copy.
        EXPECT_NE(copy->GetThumbnail()->GetData(), photo.GetThumbnail()->GetData()) << "pixels of its own";
        EXPECT_EQ(copy->GetThumbnail()->GetGreen(3, 2), photo.GetThumbnail()->GetGreen(3, 2));
        // Column 3 in steps of 20 gives 60, so the pixels were copied with their values and
        // places, not just the size.
        EXPECT_EQ(copy->GetThumbnail()->GetRed(3, 2), 60);
        ASSERT_NE(copy->GetDlnaItemRef(), nullptr);
        EXPECT_NE(copy->GetDlnaItemRef(), photo.GetDlnaItemRef());
        // One object belongs to the photo and one to the clone. Both are destroyed at the end of
        // this block, the clone first, and the count must then be back at 0.
        EXPECT_EQ(dlnaObjects, 2);
    }
    EXPECT_EQ(dlnaObjects, 0) << "each item frees its own reference";

    CISong song(wxS("/m/a.mp3"));
    song.SetSelected(true);
    song.SetAlbum(wxS("Album"));
    song.SetAlbumArtist(wxS("Various"));
    song.SetTrack(7);
    song.SetComment(wxS("c"));
    song.SetMimeType(wxS("audio/mpeg"));
    std::unique_ptr<ContentItem> songClone(song.Clone());
    CISong* songCopy = dynamic_cast<CISong*>(songClone.get());
    ASSERT_NE(songCopy, nullptr);
    // Songs differ from photos here: neither the selection nor the MIME type goes into the clone,
    // although both were set above.
    EXPECT_FALSE(songCopy->IsSelected());
    EXPECT_EQ(songCopy->GetMimeType(), wxString());
    EXPECT_EQ(songCopy->GetAlbum(), wxS("Album"));
    EXPECT_EQ(songCopy->GetAlbumArtist(), wxS("Various"));
    EXPECT_EQ(songCopy->GetTrack(), 7);
    EXPECT_EQ(songCopy->GetComment(), wxS("c"));
    EXPECT_FALSE(songCopy->HasThumbnail());

    CIVideo video(wxS("/v/a.avi"));
    video.SetDirectors(wxS("D"));
    video.SetNumDiscs(2);
    video.SetTagsCleaned(true);
    std::unique_ptr<ContentItem> videoClone(video.Clone());
    CIVideo* videoCopy = dynamic_cast<CIVideo*>(videoClone.get());
    ASSERT_NE(videoCopy, nullptr);
    EXPECT_EQ(videoCopy->GetMediaType(), ContentItem::MEDIA_VIDEO);
    EXPECT_EQ(videoCopy->GetDirectors(), wxS("D"));
    EXPECT_EQ(videoCopy->GetNumDiscs(), 2);
    EXPECT_TRUE(videoCopy->AreTagsCleaned());
}

TEST(ContentItem, WithoutOwnerOnlyFieldsAnswer)
{
    // A song without a node answers no to whatever needs one, and its local path falls back to its
    // own path. Callers can ask without checking for an owner first.
    CISong song(wxS("/m/a.mp3"));
    EXPECT_FALSE(song.CanPlay());
    EXPECT_FALSE(song.LoadDetails());
    EXPECT_FALSE(song.SaveTags(true));
    EXPECT_FALSE(song.LoadThumbnail(320, 320));
    // Unknown is -1 and not 0, so that it can't be mistaken for an empty file.
    EXPECT_EQ(song.GetFileSize(), -1);
    EXPECT_EQ(song.GetLocalPath(), wxS("/m/a.mp3"));
    EXPECT_FALSE(song.NeedsDownload());
    EXPECT_FALSE(song.PhotoFileExists());
    EXPECT_FALSE(song.CanSaveTagsToNode());
    EXPECT_FALSE(song.ShouldReloadDetails());
    CIPhoto photo(wxS("/p/a.jpg"));
    EXPECT_FALSE(photo.LoadFullImage());
    EXPECT_FALSE(photo.SaveFullImage());
    EXPECT_FALSE(photo.SaveDetails());
    EXPECT_FALSE(CIVideo().SaveDetails());
}

TEST(ContentItem, OwnerAnswersAreAskedAndCached)
{
    // The node's fields are the answers it gives, and Calls() lists what it was asked. Changing a
    // field between two equal questions shows whether the song asks again or keeps its first
    // answer.
    TestNode node;
    CISong song(wxS("/m/a.wav"));
    song.SetOwner(&node);

    EXPECT_EQ(song.GetFileSize(), 1234);
    node.fileSize = 99;
    EXPECT_EQ(song.GetFileSize(), 1234) << "cached";

    // An empty local file is asked for again; a found one is kept until the
    // path changes.
    EXPECT_EQ(song.GetLocalPath(), wxString());
    node.localFile = wxS("/tmp/copy.wav");
    EXPECT_EQ(song.GetLocalPath(), wxS("/tmp/copy.wav"));
    node.localFile = wxS("/tmp/other.wav");
    EXPECT_EQ(song.GetLocalPath(), wxS("/tmp/copy.wav"));
    song.SetPath(wxS("/m/b.wav"), false);
    // Passing false leaves the previous path alone, so it is still empty. The new path has made
    // the song forget the cached copy, and the next question gets the node's current answer,
    // other.wav.
    EXPECT_EQ(song.GetPreviousPath(), wxString());
    EXPECT_EQ(song.GetLocalPath(), wxS("/tmp/other.wav"));
    song.SetPath(wxS("/m/c.wav"), true);
    EXPECT_EQ(song.GetPreviousPath(), wxS("/m/b.wav"));

    // A WAV file cannot take tags: only the node's own record is written.
    EXPECT_TRUE(song.SaveTags(true));
    // With this extension the same song can take tags, so the second save also goes into the file.
    // That is why the node sees one call of each kind.
    song.SetPath(wxS("/m/c.mp3"), false);
    EXPECT_TRUE(song.SaveTags(true));
    const std::vector<std::string> calls = node.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "WriteSongInfo"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "WriteSongInfo into file"), 1);
    // The song was asked for its size twice, but the question reached the node once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetFileSize"), 1);

    EXPECT_TRUE(song.ShouldReloadDetails());
    node.needsReload = false;
    EXPECT_FALSE(song.ShouldReloadDetails());
    // The node asks for a reload again, but it is now read-only, and that overrules the request.
    node.needsReload = true;
    node.readOnly = true;
    EXPECT_FALSE(song.ShouldReloadDetails());
}

TEST(ContentItem, VideoWithThumbnailHasItsDetails)
{
    TestNode node;
    CIVideo video(wxS("/v/a.avi"));
    video.SetOwner(&node);
    // No thumbnail is held yet, so this call reaches the node. The second one finds the thumbnail
    // set in between and answers true without reading again, which leaves a single ReadVideoInfo.
    EXPECT_TRUE(video.LoadDetails());
    video.SetThumbnail(Gradient(2, 2));
    EXPECT_TRUE(video.LoadDetails());
    const std::vector<std::string> calls = node.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReadVideoInfo"), 1);

    test::RecordingUserInterface ui;
    EXPECT_TRUE(video.SaveDetails());
    // One busy period was begun, and the depth of 0 on the next line shows that it was ended as
    // well.
    EXPECT_EQ(ui.m_busyCount, 1);
    EXPECT_EQ(ui.m_busyDepth, 0);
}

TEST(ContentItem, ThumbnailLoadsThroughTheOwner)
{
    TestNode node;
    CIPhoto photo(wxS("/p/a.jpg"));
    photo.SetOwner(&node);
    // Raised so that the effect of the load can be seen: it puts the priority back to normal.
    photo.SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    EXPECT_TRUE(photo.LoadThumbnail(320, 320));
    ASSERT_TRUE(photo.HasThumbnail());
    // The request was for 320, but the test node's thumbnails are 4 pixels wide, which marks this
    // one as coming from the node.
    EXPECT_EQ(photo.GetThumbnail()->GetWidth(), 4);
    EXPECT_EQ(photo.GetLoadPriority(), ContentItem::PRIORITY_NORMAL);
    // The whole list is compared, so another recorded call would fail the test too. The thumbnail
    // load itself is recorded in ThumbnailPaths(), not here.
    EXPECT_EQ(node.Calls(), std::vector<std::string>{"ReadPhotoMetadata"}) << "photos read their details too";

    // Held: nothing is loaded again.
    EXPECT_TRUE(photo.LoadThumbnail(320, 320));
    EXPECT_EQ(node.ThumbnailPaths().size(), 1u);

    // A touched item has a stamp above 0. Freeing the thumbnail it holds also sets the stamp back
    // to 0.
    photo.Touch();
    EXPECT_GT(photo.GetUseStamp(), 0u);
    photo.FreeThumbnail();
    EXPECT_FALSE(photo.HasThumbnail());
    EXPECT_EQ(photo.GetUseStamp(), 0u);

    // The thumbnail source wins over the path; a failure flags the item.
    CISong song(wxS("/m/a.mp3"));
    song.SetOwner(&node);
    song.SetThumbnailSource(wxS("http://example.invalid/t.jpg"));
    // From here on the node refuses thumbnails. It still records the path it was asked for, so the
    // choice between source and path can be checked after a failure.
    node.thumbnailsLoad = false;
    EXPECT_FALSE(song.LoadThumbnail(320, 320));
    EXPECT_TRUE(song.IsThumbnailFailed());
    EXPECT_EQ(node.ThumbnailPaths().back(), wxS("http://example.invalid/t.jpg"));
    // Freeing without a thumbnail leaves the flag.
    song.FreeThumbnail();
    EXPECT_TRUE(song.IsThumbnailFailed());
}

TEST(ContentItem, ThumbnailDataIsTakenOnlyWhenNoneIsHeld)
{
    CIVideo video;
    // malloc, because the video takes the buffer over and wxImage releases its data with free().
    // Memory from new[] would not fit. Four pixels of three bytes need 12 bytes.
    unsigned char* rgb = static_cast<unsigned char*>(malloc(2 * 2 * 3));
    memset(rgb, 200, 2 * 2 * 3);
    video.SetThumbnailData(rgb, 2, 2);
    ASSERT_TRUE(video.HasThumbnail());
    EXPECT_EQ(video.GetThumbnail()->GetRed(1, 1), 200);

    // This buffer is turned down, as a thumbnail is already held, and the width stays 2. Ownership
    // passes all the same, so the test must not free it.
    unsigned char* other = static_cast<unsigned char*>(malloc(3 * 3 * 3));
    memset(other, 10, 3 * 3 * 3);
    video.SetThumbnailData(other, 3, 3);  // freed, not leaked (ASan)
    EXPECT_EQ(video.GetThumbnail()->GetWidth(), 2);

    // The caller may drop its image.
    {
        wxImage image = Gradient(6, 5);
        // Unlike SetThumbnailData, this call replaces what is held: the width goes from 2 to 6.
        // The block then ends and takes the test's own image with it.
        video.SetThumbnail(image);
    }
    EXPECT_EQ(video.GetThumbnail()->GetWidth(), 6);
    // An invalid image works as a removal: the thumbnail of width 6 is gone afterwards.
    video.SetThumbnail(wxImage());
    EXPECT_FALSE(video.HasThumbnail()) << "an invalid image is never held";
}

TEST(ContentItem, PhotoFullImageRoundTrip)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("photo.jpg"));
    // The sides differ, so a mix-up of width and height would show when the photo reports 12 by 9.
    ASSERT_TRUE(Gradient(12, 9).SaveFile(path, wxBITMAP_TYPE_JPEG));

    TestNode node;
    CIPhoto photo(path);
    photo.SetOwner(&node);
    // Held before the save, and 2 pixels wide, so that it can be told from the one that the node
    // supplies later, which is 4 wide.
    photo.SetThumbnail(Gradient(2, 2));
    ASSERT_TRUE(photo.LoadFullImage());
    EXPECT_TRUE(photo.IsFullImageLoaded());
    // Loading the image also fills in the photo's own size fields, which nothing has set before.
    EXPECT_EQ(photo.GetWidth(), 12);
    EXPECT_EQ(photo.GetHeight(), 9);
    EXPECT_TRUE(photo.LoadFullImage());
    const std::vector<std::string> calls = node.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadFullImage"), 1) << "a held image is not loaded again";

    // Saving rewrites the file and reloads a held thumbnail.
    photo.GetFullImage()->Rescale(8, 6);
    ASSERT_TRUE(photo.SaveFullImage());
    // Reads the file again instead of asking the photo, which shows that the scaled image has
    // reached the disk.
    EXPECT_EQ(wxImage(path).GetWidth(), 8);
    ASSERT_TRUE(photo.HasThumbnail());
    EXPECT_EQ(photo.GetThumbnail()->GetWidth(), 4) << "loaded again through the node";

    photo.FreeFullImage();
    EXPECT_FALSE(photo.IsFullImageLoaded());
    EXPECT_EQ(photo.GetFullImage(), nullptr);

    // A failed load leaves nothing half-filled.
    CIPhoto missing(dir.File(wxS("missing.jpg")));
    missing.SetOwner(&node);
    EXPECT_FALSE(missing.LoadFullImage());
    // The pointer is null, not an image without pixels, so testing the pointer is enough after a
    // failed load.
    EXPECT_EQ(missing.GetFullImage(), nullptr);
    EXPECT_FALSE(missing.IsFullImageLoaded());
}

TEST(ContentItem, TemporaryCopyIsRemovedButNeverTheItemsOwnFile)
{
    test::TempDir dir;
    const wxString own = dir.File(wxS("own.mp3"));
    const wxString copy = dir.File(wxS("copy.mp3"));
    // touch makes empty files, which will do because just their existence matters. The quotes keep
    // a path with blanks in one piece for the shell.
    for (const wxString& path : {own, copy})
        ASSERT_EQ(test::RunShell(wxS("touch '") + path + wxS("'")), 0);

    TestNode node;
    CISong local(own);
    local.SetOwner(&node);
    // Here the node names the song's own file as the local one. RemoveTempFile has to notice that
    // both paths are the same and leave the file alone, or the user's music would be deleted.
    node.localFile = own;
    EXPECT_EQ(local.GetLocalPath(), own);
    local.RemoveTempFile();
    EXPECT_TRUE(wxFileExists(own));

    CISong remote(wxS("http://server.invalid/a.mp3"));
    remote.SetOwner(&node);
    node.localFile = copy;
    // The question makes the song remember the local path. It differs from the song's own path, so
    // it counts as a temporary copy and may be deleted.
    EXPECT_EQ(remote.GetLocalPath(), copy);
    remote.RemoveTempFile();
    EXPECT_FALSE(wxFileExists(copy));
}

TEST(ContentItem, TouchStampsIncrease)
{
    CIPhoto a, b;
    a.Touch();
    b.Touch();
    // The stamps come from one counter shared by the items, so b is exactly one above a. A larger
    // stamp means a later use: touching a again moves it past b.
    EXPECT_EQ(b.GetUseStamp(), a.GetUseStamp() + 1);
    a.Touch();
    EXPECT_GT(a.GetUseStamp(), b.GetUseStamp());
}

TEST(ContentItem, SongCoverAndGenrePictureComeFromTheLibrary)
{
    NodeRegistry registry;
    auto* library = new test::FakeLibrary;
    auto* node = new test::KindNode(ZoltNode::KIND_DISK);
    // The nodes are handed to the registry and not deleted here. The registry is declared before
    // the songs, so it is destroyed after them.
    registry.AddNode(library);
    registry.AddNode(node);

    CISong song(wxS("/m/a.mp3"));
    song.SetAlbum(wxS("Blue Train"));
    song.SetGenre(wxS("Jazz"));
    // The song has no owner yet, so a genre picture does not depend on one, while a cover does.
    EXPECT_EQ(song.GetGenreImagePath(), wxS("picture of Jazz"));
    song.SetGenre(wxS("Blues"));
    EXPECT_EQ(song.GetGenreImagePath(), wxS("picture of Blues")) << "a new genre forgets the cached picture";

    // Without owner the song has no cover and cannot set one.
    const wxImage red = Gradient(20, 10);
    EXPECT_EQ(song.GetCoverPath(), wxString());
    EXPECT_FALSE(song.SetCoverImage(red));

    song.SetOwner(node);
    EXPECT_EQ(song.GetCoverPath(), wxString());
    EXPECT_FALSE(song.GetCoverImage().IsOk());
    // A failed attempt must leave the album without a cover. An album keeps its first one, so a
    // trace left here would make the next call fail.
    EXPECT_FALSE(song.SetCoverFromFile(wxS("/nowhere/cover.png")));
    ASSERT_TRUE(song.SetCoverImage(red));
    const wxString cover = song.GetCoverPath();
    EXPECT_TRUE(cover.StartsWith(node->GetAlbumCoversFolder()));
    EXPECT_EQ(song.GetCoverImage().GetSize(), wxSize(20, 10));

    // The album keeps its first cover.
    test::TempDir dir;
    const wxString file = dir.File(wxS("other.png"));
    ASSERT_TRUE(Gradient(8, 8).SaveFile(file, wxBITMAP_TYPE_PNG));
    // The file is a valid picture, but the song's album already has a cover. The call is refused
    // and the path stays the same.
    EXPECT_FALSE(song.SetCoverFromFile(file));
    EXPECT_EQ(song.GetCoverPath(), cover);

    // A song of another album takes a cover from a file of any type.
    CISong other(wxS("/m/b.mp3"));
    other.SetOwner(node);
    other.SetAlbum(wxS("Kind of Blue"));
    // The very file that was refused above is accepted for an album without a cover, and the size
    // of 8 by 8 shows that it was this picture that was stored.
    ASSERT_TRUE(other.SetCoverFromFile(file));
    EXPECT_EQ(other.GetCoverImage().GetSize(), wxSize(8, 8));
}
