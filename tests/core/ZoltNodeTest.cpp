// The node base: its neutral answers and dispatchers, registering items and
// copies of them, choosing an album, and the library's genres, album covers
// and music columns as every node reaches them.

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Registry that owns the nodes it is given, so a test can hold pointers.
struct Nodes
{
    NodeRegistry registry;

    // Returns the pointer with its own type, so a test can reach a fake's extra fields such as
    // genres. The node must come from new, and the pointer is valid only as long as this struct.
    template <typename T>
    T* Add(T* node)
    {
        registry.AddNode(node);
        return node;
    }
};

// Works on its own copy, so the caller's order stays as it was. The plain string order is the one
// wxSortedArrayString keeps, which allows the two to be compared.
std::vector<wxString> Sorted(std::vector<wxString> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

TEST(ZoltNode, MediaMaskDecidesTheMediaTypesShown)
{
    struct Case
    {
        int mask;
        bool photos, videos, music;
    };
    // The mask is a set of bits: 5 is 4 + 1 and shows photos and music, 2 shows videos alone. A
    // mask of 0 means no restriction, not that nothing is shown.
    for (const Case& c : {Case{0, true, true, true}, Case{5, true, false, true}, Case{2, false, true, false}}) {
        test::KindNode node;
        node.SetMediaMask(c.mask);
        EXPECT_EQ(node.HasPhotos(), c.photos) << c.mask;
        EXPECT_EQ(node.HasVideos(), c.videos) << c.mask;
        EXPECT_EQ(node.HasMusic(), c.music) << c.mask;
    }
}

TEST(ZoltNode, StartsWithItsListsAndFolders)
{
    test::KindNode node;
    EXPECT_TRUE(node.IsReady());
    EXPECT_EQ(node.GetKindBits(), 0u);
    // Types 1 to 3 have a list from the start, before anything is loaded. Another number gives
    // null, so a type from outside has to be checked before the list is used.
    ASSERT_NE(node.GetContentList(1), nullptr);
    ASSERT_NE(node.GetContentList(2), nullptr);
    ASSERT_NE(node.GetContentList(3), nullptr);
    EXPECT_EQ(node.GetContentList(4), nullptr);
    EXPECT_EQ(node.GetContentList(1)->GetOwner(), &node);

    const wxString music = GetUserDataFolder() + wxS("/Music");
    EXPECT_EQ(node.GetAlbumCoversFolder(), music + wxS("/AlbumCovers"));
    EXPECT_EQ(node.GetArtistsFolder(), music + wxS("/Artists"));
    // The folders must exist on disk and not just have a name, since covers are written straight
    // into them.
    EXPECT_TRUE(wxDirExists(node.GetAlbumCoversFolder()));
    EXPECT_TRUE(wxDirExists(node.GetArtistsFolder()));

    // Not loaded until a load operation marks the list; never while not ready.
    EXPECT_FALSE(node.IsContentLoaded(1));
    // Setting the media type is what marks a list as loaded, and it marks that list alone. Asking
    // about type 0, which has no list, is answered with false.
    node.GetContentList(1)->SetMediaType(1);
    EXPECT_TRUE(node.IsContentLoaded(1));
    EXPECT_FALSE(node.IsContentLoaded(2));
    EXPECT_FALSE(node.IsContentLoaded(0));
    // List 1 keeps its mark, but a node that is not ready reports nothing as loaded.
    node.SetReady(false);
    EXPECT_FALSE(node.IsContentLoaded(1));
}

TEST(ZoltNode, NeutralAnswers)
{
    test::KindNode node;
    EXPECT_TRUE(node.IsLoading());
    EXPECT_TRUE(node.CanDeleteItems());
    EXPECT_TRUE(node.CanCopyVideosOut());
    EXPECT_TRUE(node.IsReadyForTransfer());
    EXPECT_FALSE(node.SupportsPhotoAlbums());
    // The base node answers -1 for a size it does not know and null for a stream it cannot open.
    // It does not look at the local disk, even for a path that may exist there.
    EXPECT_EQ(node.GetFileSize(wxS("/etc/hostname")), -1);
    EXPECT_EQ(node.OpenItemStream(wxS("/etc/hostname")), nullptr);
    // The %d is still in the returned text, left for a caller to fill with the number of items.
    EXPECT_EQ(node.GetDeleteConfirmText(), wxS("Are you sure you want to delete %d selected item(s) from your disk?"));
    // This node has no loading of its own, so the answer is null even though list 1 exists and the
    // load is asked for explicitly.
    EXPECT_EQ(node.LoadMedia(1, nullptr, true), nullptr);

    CIPhoto photo(wxS("/pictures/a.jpg"));
    // For the base node the item's own path is already the local file, so it comes back unchanged.
    // A null item gives an empty string.
    EXPECT_EQ(node.GetLocalFile(&photo), wxS("/pictures/a.jpg"));
    EXPECT_EQ(node.GetLocalFile(nullptr), wxString());
}

TEST(ZoltNode, LoadMediaDispatchesUnlessLoadedOnDemand)
{
    test::AlbumNode node;
    // The type picks the load operation, and the node's own list comes back, now marked as loaded.
    // A type without an operation gives null.
    EXPECT_EQ(node.LoadMedia(1, nullptr, false), node.GetContentList(1));
    EXPECT_TRUE(node.IsContentLoaded(1));
    EXPECT_EQ(node.LoadMedia(7, nullptr, false), nullptr);

    node.loadOnDemand = true;
    // List 1 was loaded a moment ago, yet the answer is null: on such a node a call with false as
    // last argument gets nothing, and a caller must pass true to get the list.
    EXPECT_EQ(node.LoadMedia(1, nullptr, false), nullptr);
    EXPECT_EQ(node.LoadMedia(1, nullptr, true), node.GetContentList(1));
}

TEST(ZoltNode, SelectAlbumSetsTheAlbumListsTypeForEveryType)
{
    test::AlbumNode node;
    // 9 is no type with a list of its own. It must still be stored as given, so the album list
    // never keeps the type of an earlier selection.
    for (int type : {3, 9}) {
        // The null result does not mean that nothing happened: the album list's type has been
        // changed all the same.
        EXPECT_EQ(node.SelectAlbum(type, wxS("Road trip")), nullptr);
        EXPECT_EQ(node.AlbumList()->GetMediaType(), type);
    }
}

TEST(ZoltNode, RegisterItemPutsEachMediaTypeInItsList)
{
    test::AlbumNode node;
    // These items are made with new because a true result hands them to the node, which then frees
    // them. After false the caller still owns the item.
    CIPhoto* photo = new CIPhoto(wxS("/media/a.jpg"));
    CIVideo* video = new CIVideo(wxS("/media/b.mp4"));
    CISong* song = new CISong(wxS("/media/c.mp3"));

    EXPECT_TRUE(node.RegisterItem(photo));
    EXPECT_TRUE(node.RegisterItem(video));
    EXPECT_TRUE(node.RegisterItem(song));
    EXPECT_EQ(node.GetContentList(1)->GetItem(0), photo);
    EXPECT_EQ(node.GetContentList(2)->GetItem(0), video);
    EXPECT_EQ(node.GetContentList(3)->GetItem(0), song);
    EXPECT_EQ(photo->GetOwner(), &node);
    EXPECT_EQ(node.FindPhotoByPath(wxS("/media/a.jpg")), photo);
    // Paths are compared exactly, so the same name in another case is another file.
    EXPECT_EQ(node.FindPhotoByPath(wxS("/media/A.jpg")), nullptr);
}

TEST(ZoltNode, RegisteringAMatchingItemAddsItToItsTargetAlbumInstead)
{
    test::AlbumNode node;
    CIPhoto* held = new CIPhoto(wxS("/media/a.jpg"));
    ASSERT_TRUE(node.RegisterItem(held));
    // Its id is set before registering, so that a later item can match it by id although the paths
    // differ.
    CIVideo* heldVideo = new CIVideo(wxS("/media/v.mp4"));
    heldVideo->SetId(7);
    ASSERT_TRUE(node.RegisterItem(heldVideo));

    // Same path, no id.
    CIPhoto samePath(wxS("/media/a.jpg"));
    samePath.SetTargetAlbum(wxS("Summer"));
    // The item may sit on the stack because false means that the node has not kept it.
    EXPECT_FALSE(node.RegisterItem(&samePath));
    // Same id under another path: the held item goes into the album.
    CIVideo sameId(wxS("/elsewhere/v.mp4"));
    sameId.SetId(7);
    sameId.SetTargetAlbum(wxS("Clips"));
    EXPECT_FALSE(node.RegisterItem(&sameId));
    // No target album: nothing is added anywhere.
    CIPhoto plain(wxS("/media/a.jpg"));
    EXPECT_FALSE(node.RegisterItem(&plain));

    // Two additions from three calls, as the photo without a target album records none. The video
    // is recorded under the held path /media/v.mp4 and not under /elsewhere/v.mp4, the path of the
    // item passed in.
    ASSERT_EQ(node.added.size(), 2u);
    EXPECT_EQ(node.added[0].mediaType, 1);
    EXPECT_EQ(node.added[0].album, wxS("Summer"));
    EXPECT_EQ(node.added[0].path, wxS("/media/a.jpg"));
    EXPECT_EQ(node.added[1].mediaType, 2);
    EXPECT_EQ(node.added[1].album, wxS("Clips"));
    EXPECT_EQ(node.added[1].path, wxS("/media/v.mp4"));
    // The counts stay at one: a match adds the held item to an album but never a second entry to
    // the media list.
    EXPECT_EQ(node.GetContentList(1)->GetCount(), 1);
    EXPECT_EQ(node.GetContentList(2)->GetCount(), 1);
}

TEST(ZoltNode, ASongWhoseDetailsFailIsNotTaken)
{
    test::AlbumNode node;
    // Makes the fake fail when it reads the song's details. The song must then be in no list at
    // all, because it lives on the stack and a list that kept it would point at a dead object.
    node.songDetailsRead = false;
    CISong song(wxS("/media/c.mp3"));
    EXPECT_FALSE(node.RegisterItem(&song));
    for (int type : {1, 2, 3})
        EXPECT_EQ(node.GetContentList(type)->GetCount(), 0) << type;
    EXPECT_EQ(node.AlbumList()->GetCount(), 0);
}

TEST(ZoltNode, AnItemWithAnIdButAHeldPathStaysTheCallers)
{
    test::AlbumNode node;
    ASSERT_TRUE(node.RegisterItem(new CIPhoto(wxS("/media/a.jpg"))));
    // The held photo has no id, so this id matches nothing, but the equal path still makes the
    // list refuse it. The result has to pass that refusal on: reporting true would leave the stack
    // object with two owners.
    CIPhoto other(wxS("/media/a.jpg"));
    other.SetId(12);
    EXPECT_FALSE(node.RegisterItem(&other)) << "the list refused it, so the node did not take it";
    EXPECT_EQ(node.GetContentList(1)->GetCount(), 1);
}

TEST(ZoltNode, AddItemCopyRegistersACloneUnderTheNewPath)
{
    test::AlbumNode node;
    // The node's own album selection would fill the list and name it.
    node.SelectAlbum(1, wxS("Summer"));
    node.AlbumList()->SetName(wxS("Summer"));

    // The original belongs to another node, so the owner check below shows that the clone really
    // changes hands.
    test::KindNode source;
    CIPhoto original(wxS("/camera/DSC1.jpg"));
    original.SetOwner(&source);
    original.SetTitle(wxS("Beach"));
    original.SetTargetAlbum(wxS("Summer"));

    // The clone keeps the title and the target album, but takes the new path and the new owner.
    // The original must stay untouched, since its own node goes on using it.
    ContentItem* copy = node.AddItemCopy(&original, wxS("/library/DSC1.jpg"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->GetPath(), wxS("/library/DSC1.jpg"));
    // Giving the clone its path must not look like a rename, so no earlier path is left on it.
    EXPECT_EQ(copy->GetPreviousPath(), wxString());
    EXPECT_EQ(copy->GetTitle(), wxS("Beach"));
    EXPECT_EQ(copy->GetOwner(), &node);
    EXPECT_EQ(original.GetPath(), wxS("/camera/DSC1.jpg"));
    EXPECT_EQ(node.GetContentList(1)->GetItem(0), copy);
    EXPECT_EQ(node.AlbumList()->GetItem(0), copy) << "the album shown is the copy's target album";

    // A second copy to the same path is refused; the held one stays in the album.
    EXPECT_EQ(node.AddItemCopy(&original, wxS("/library/DSC1.jpg")), nullptr);
    EXPECT_EQ(node.GetContentList(1)->GetCount(), 1);

    // Another album than the one shown: the copy is not put in the album list.
    CIPhoto other(wxS("/camera/DSC2.jpg"));
    other.SetTargetAlbum(wxS("Winter"));
    // An empty new path means that the clone keeps the path of the original.
    ContentItem* second = node.AddItemCopy(&other, wxString());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPath(), wxS("/camera/DSC2.jpg"));
    EXPECT_EQ(node.AlbumList()->IndexOf(second), -1);
    EXPECT_EQ(node.AlbumList()->GetCount(), 1);
}

TEST(ZoltNode, AddToAlbumWithoutANameLetsTheUserChoose)
{
    struct Case
    {
        int mediaType;
        const char* message;
        const char* caption;
    };
    for (const Case& c : {Case{1, "Add to album", "Albums"}, Case{2, "Add to playlist", "Playlists"},
                          Case{3, "Add to playlist", "Playlists"}}) {
        // Nothing passes this object to the node: while it exists it receives the questions. A new
        // one per pass starts with no recorded messages.
        test::RecordingUserInterface ui;
        test::AlbumNode node;
        node.albumNames = {wxS("First"), wxS("Second")};
        // The reply is an index counted from 0, so 1 picks "Second".
        ui.choiceReply = 1;
        // The name goes in and out: empty asks the user to choose, and after success it holds the
        // chosen album for the caller to use again.
        wxString name;
        EXPECT_TRUE(node.AddToAlbum(c.mediaType, name, wxS("/m/x")));
        EXPECT_EQ(name, wxS("Second"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].caption, c.caption);
        ASSERT_EQ(node.added.size(), 1u);
        EXPECT_EQ(node.added[0].mediaType, c.mediaType);
        EXPECT_EQ(node.added[0].album, wxS("Second"));

        // Cancelled: nothing added, the name stays empty.
        ui.choiceReply = -1;
        name.clear();
        EXPECT_FALSE(node.AddToAlbum(c.mediaType, name, wxS("/m/x")));
        EXPECT_EQ(name, wxString());
        EXPECT_EQ(node.added.size(), 1u);
    }

    // Without a listing of albums nobody is asked.
    test::RecordingUserInterface ui;
    test::AlbumNode node;
    // Not being able to list albums differs from listing none. Here nobody is asked or told
    // anything, while the empty list further down brings up a message.
    node.albumsListed = false;
    wxString name;
    EXPECT_FALSE(node.AddToAlbum(1, name, wxS("/m/x")));
    EXPECT_TRUE(ui.messages.empty());
    // Without any album there is nothing to choose: the user is told so, and
    // nothing is added.
    for (const Case& c : {Case{1, "There is no album to add to yet.\n\nCreate one first with File > New album...",
                               "Albums"},
                          Case{3, "There is no playlist to add to yet.\n\nCreate one first with File > New album...",
                               "Playlists"}}) {
        test::RecordingUserInterface told;
        // albumNames is left empty, so the listing works but offers nothing. One message is
        // recorded, and the name stays empty so that the caller sees no choice was made.
        test::AlbumNode empty;
        wxString none;
        EXPECT_FALSE(empty.AddToAlbum(c.mediaType, none, wxS("/m/x")));
        EXPECT_TRUE(none.empty());
        ASSERT_EQ(told.messages.size(), 1u);
        EXPECT_EQ(told.messages[0].text, c.message);
        EXPECT_EQ(told.messages[0].caption, c.caption);
        EXPECT_TRUE(empty.added.empty());
    }
    // A node without albums neither asks nor adds.
    test::KindNode plain;
    // With a name given there is nothing to ask, so false here comes from the node having no
    // albums.
    name = wxS("Named");
    EXPECT_FALSE(plain.AddToAlbum(1, name, wxS("/m/x")));
}

TEST(ZoltNode, GenreListJoinsTheLibrarysGenresWithTheStandardOnes)
{
    const std::vector<wxString> standard = {
        "Avant-Garde", "Blues", "Children's", "Classical", "Country", "Easy Listening", "Electronic",
        "Folk", "Religious", "Holiday", "Jazz", "Latin", "Stage & Screen", "New Age",
        "R & B", "Rap", "Reggae", "Pop/Rock", "Comedy/Spoken", "Vocal", "International"};

    // Without a library: the standard genres.
    {
        // No registry with a library exists in this block, and the call still succeeds with the 21
        // standard genres.
        wxSortedArrayString genres;
        EXPECT_TRUE(ZoltNode::GetGenreList(genres));
        EXPECT_EQ(std::vector<wxString>(genres.begin(), genres.end()), Sorted(standard));
    }

    Nodes nodes;
    // GetGenreList is static and is handed no node, so it finds the library through the registry
    // that is alive at the moment. The registry has to exist before the call.
    test::FakeLibrary* library = nodes.Add(new test::FakeLibrary);
    library->genres = {wxS("Rock"), wxS("Blues")};
    wxSortedArrayString genres;
    EXPECT_TRUE(ZoltNode::GetGenreList(genres));
    std::vector<wxString> expected = standard;
    expected.push_back(wxS("Rock"));
    // 21 standard genres plus Rock make 22. Blues is in both lists and counts once, and Pop/Rock
    // does not stand in for Rock.
    EXPECT_EQ(genres.size(), 22u);
    EXPECT_EQ(std::vector<wxString>(genres.begin(), genres.end()), Sorted(expected));

    // The comparison is exact: another spelling is a genre of its own.
    library->genres = {wxS("blues")};
    wxSortedArrayString more;
    ZoltNode::GetGenreList(more);
    EXPECT_EQ(more.size(), 22u);
    // The true asks for an exact match. A search that ignored case would find Blues and pass
    // without the new entry.
    EXPECT_NE(more.Index(wxS("blues"), true), wxNOT_FOUND);

    // The picture path is the library's answer too: the fake returns a recognisable text, which
    // shows that the genre was passed on unchanged.
    EXPECT_EQ(ZoltNode::GetGenreImagePath(wxS("Jazz")), wxS("picture of Jazz"));
}

TEST(ZoltNode, MusicColumnsGoToTheLibraryUnderTheAskingNodesKind)
{
    EXPECT_FALSE(test::KindNode(ZoltNode::KIND_DLNA).BeginMusicColumns()) << "no library";

    Nodes nodes;
    test::FakeLibrary* library = nodes.Add(new test::FakeLibrary);
    test::KindNode* dlna = nodes.Add(new test::KindNode(ZoltNode::KIND_DLNA));
    EXPECT_TRUE(dlna->BeginMusicColumns());
    EXPECT_TRUE(dlna->BeginMusicColumns(0x10));
    // Without an argument the asking node's own kind goes to the library, here 0x40000. With one,
    // that value goes through as it is, here 0x10.
    EXPECT_EQ(library->columnKinds, (std::vector<int>{0x40000, 0x10}));

    // What the library does not store itself is not asked of itself again.
    MusicColumnRecord record;
    // The base method hands the record to the library. When the library itself is asked it has to
    // stop with false, or the call would go round without end.
    EXPECT_FALSE(library->AddMusicColumn(record));
    EXPECT_FALSE(dlna->AddMusicColumn(record));
}

TEST(ZoltNode, AlbumCoversAreFilesRecordedInTheLibrary)
{
    // The two images differ in size and colour, so reading a file back tells which of them is
    // stored.
    wxImage red(40, 30);
    red.SetRGB(wxRect(0, 0, 40, 30), 200, 10, 10);
    wxImage blue(16, 12);
    blue.SetRGB(wxRect(0, 0, 16, 12), 10, 10, 200);

    test::KindNode lonely;
    EXPECT_FALSE(lonely.SaveAlbumCover(wxS("Album"), red)) << "no library";

    Nodes nodes;
    test::FakeLibrary* library = nodes.Add(new test::FakeLibrary);
    test::KindNode* node = nodes.Add(new test::KindNode(ZoltNode::KIND_DISK));
    // Counts the files lying directly in the folder. It may already hold some, so the test
    // compares with the count at the start and never with a fixed number.
    const auto countCoverFiles = [node] {
        wxArrayString files;
        wxDir::GetAllFiles(node->GetAlbumCoversFolder(), &files, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
        return files.size();
    };
    const size_t filesBefore = countCoverFiles();
    wxString path;
    EXPECT_FALSE(ZoltNode::GetAlbumCoverPath(wxS("Album"), path));

    // Refused before anything is recorded: the later save under the same key succeeds, which it
    // could not do if this one had left a cover.
    EXPECT_FALSE(node->SaveAlbumCover(wxS("Album"), wxImage())) << "invalid image";
    EXPECT_FALSE(node->SaveAlbumCover(wxString(), red)) << "empty key";
    ASSERT_TRUE(node->SaveAlbumCover(wxS("Album"), red));
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Album"), path));
    EXPECT_EQ(wxFileName(path).GetPath(), node->GetAlbumCoversFolder());
    EXPECT_EQ(wxFileName(path).GetExt(), wxS("JPG"));
    wxImage read(path, wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(read.IsOk());
    EXPECT_EQ(read.GetSize(), wxSize(40, 30));
    // JPEG changes colours slightly, so the red value of 200 is checked against a lower bound and
    // not for equality.
    EXPECT_GT(read.GetRed(5, 5), 150);

    // A second save keeps the first cover; a set replaces it in its file.
    EXPECT_FALSE(node->SaveAlbumCover(wxS("Album"), blue));
    // An invalid image must not cost the user the cover already there, so it is refused and the
    // old one stays.
    EXPECT_FALSE(node->SetAlbumCover(wxS("Album"), wxImage()));
    ASSERT_TRUE(node->SetAlbumCover(wxS("Album"), blue));
    wxString again;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Album"), again));
    // The replacement goes into the same file, so paths handed out earlier stay valid and no old
    // file is left over. The new size of 16 by 12 shows that the content did change.
    EXPECT_EQ(again, path);
    EXPECT_EQ(wxImage(path, wxBITMAP_TYPE_JPEG).GetSize(), wxSize(16, 12));

    // Set without a cover saves a new one.
    ASSERT_TRUE(node->SetAlbumCover(wxS("Other"), red));
    wxString other;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Other"), other));
    EXPECT_NE(other, path);

    // Covers larger than they are ever shown are stored shrunk, keeping
    // their shape.
    for (const auto& [key, size, stored] : {std::make_tuple(wxS("Album"), wxSize(1000, 500), wxSize(250, 125)),
                                            std::make_tuple(wxS("Other"), wxSize(400, 1000), wxSize(100, 250))}) {
        ASSERT_TRUE(node->SetAlbumCover(key, wxImage(size)));
        wxString storedPath;
        ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(key, storedPath));
        EXPECT_EQ(wxImage(storedPath, wxBITMAP_TYPE_JPEG).GetSize(), stored) << key;
    }

    // A cover the library cannot record leaves no file behind.
    library->recordsCovers = false;
    EXPECT_FALSE(node->SaveAlbumCover(wxS("Third"), red));
    // The two extra files are those of Album and Other. A third would be one that no record points
    // to, and so one that nothing could find or delete later.
    EXPECT_EQ(countCoverFiles(), filesBefore + 2);

    // Deleting forgets the record and removes the file.
    EXPECT_TRUE(node->DeleteAlbumCover(wxS("Album")));
    EXPECT_FALSE(ZoltNode::GetAlbumCoverPath(wxS("Album"), again));
    EXPECT_FALSE(wxFileExists(path));
    // Having nothing to delete counts as success, so a caller can delete without asking first
    // whether there is a cover.
    EXPECT_TRUE(node->DeleteAlbumCover(wxS("Album"))) << "nothing recorded";
    EXPECT_TRUE(node->DeleteAlbumCover(wxS("Other")));
    // Back at the starting count, which shows that replacing and shrinking left no stray files and
    // that this test leaves none behind.
    EXPECT_EQ(countCoverFiles(), filesBefore);
}
