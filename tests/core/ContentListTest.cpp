// Content lists: duplicate detection, removal and the current item, sorting,
// and derived lists that borrow their items.

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/MediaImportData.h"
#include "tests/common/TestSupport.h"
#include "tests/core/TestNode.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// A song that reports its deletion.
class CountedSong : public CISong
{
public:
    // The counter belongs to the test and has to outlive the song. It goes up once for each song
    // destroyed, which shows whether a list has deleted its items or merely let go of them.
    CountedSong(const wxString& path, int* deleted) : CISong(path), m_deleted(deleted) {}
    ~CountedSong() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Copies the paths, so the order can still be compared after the list has changed or its items are
// gone.
std::vector<wxString> PathsOf(const ContentList& list)
{
    std::vector<wxString> paths;
    for (int i = 0; i < list.GetCount(); ++i)
        paths.push_back(list.GetItem(i)->GetPath());
    return paths;
}

// Orders by title; equal titles tie.
int CompareTitles(const void* a, const void* b)
{
    const ContentSortPair* left = static_cast<const ContentSortPair*>(a);
    const ContentSortPair* right = static_cast<const ContentSortPair*>(b);
    // Sort passes pairs of an index and a context, not items. The context has to be the list in
    // which the indexes are looked up, and that is what Sort supplies when it is given null.
    const ContentList* list = static_cast<const ContentList*>(left->context);
    return list->GetItem(left->index)->GetTitle().Cmp(list->GetItem(right->index)->GetTitle());
}

// Makes a new song that belongs to the caller until a list that owns its items has taken it.
ContentItem* Song(const wxString& path, const wxString& title = wxString())
{
    CISong* song = new CISong(path);
    song->SetTitle(title);
    return song;
}

} // namespace

TEST(ContentList, AddRefusesHeldPathsUnlessDuplicatesAreAllowed)
{
    TestNode node;
    ContentList list(&node);
    ASSERT_TRUE(list.Add(Song(wxS("/m/a.mp3")), true));
    EXPECT_EQ(list.GetItem(0)->GetOwner(), &node);

    // Held by a unique_ptr, because a refused item stays with the caller. Once duplicates are
    // allowed, release() hands the same item over.
    std::unique_ptr<ContentItem> same(Song(wxS("/m/a.mp3")));
    EXPECT_FALSE(list.Add(same.get(), true));
    EXPECT_EQ(same->GetOwner(), nullptr) << "a refused item is left as it was";

    // A renamed item whose old path is held is the same item.
    std::unique_ptr<ContentItem> renamed(Song(wxS("/m/old.mp3")));
    // Of the three renames just the last passes true and so records the path before it. The
    // previous path becomes /m/a.mp3, which the list holds, while the current /m/b.mp3 is new to
    // it.
    renamed->SetPath(wxS("/m/new.mp3"), false);
    renamed->SetPath(wxS("/m/a.mp3"), false);
    renamed->SetPath(wxS("/m/b.mp3"), true);
    EXPECT_EQ(renamed->GetPreviousPath(), wxS("/m/a.mp3"));
    EXPECT_FALSE(list.Add(renamed.get(), true));
    // The answer is the item already in the list, not the one that was asked about.
    EXPECT_EQ(list.FindDuplicate(renamed.get()), list.GetItem(0));

    // Paths compare exactly.
    EXPECT_TRUE(list.Add(Song(wxS("/m/A.mp3")), false));
    EXPECT_EQ(list.GetItem(1)->GetOwner(), nullptr) << "no owner setting asked";
    EXPECT_EQ(list.GetCount(), 2);

    // From here on the same path may stand in the list several times: once from the start, once
    // through Add and once through Append.
    list.SetAllowDuplicates(true);
    EXPECT_TRUE(list.Add(same.release(), true));
    EXPECT_TRUE(list.Append(Song(wxS("/m/a.mp3")), true));
    EXPECT_EQ(PathsOf(list), (std::vector<wxString>{wxS("/m/a.mp3"), wxS("/m/A.mp3"), wxS("/m/a.mp3"), wxS("/m/a.mp3")}));
}

TEST(ContentList, ALiveListIsFoundByAddressAndSerialOnly)
{
    // One place in memory for two lists in turn, as the allocator may give.
    alignas(ContentList) unsigned char place[sizeof(ContentList)];
    // Placement new builds the list in the given memory without allocating. Nothing destroys it
    // automatically, so the destructor has to be called by hand further down.
    auto* first = new (place) ContentList;
    ContentList other;
    const long serial = first->GetSerial();
    EXPECT_NE(serial, other.GetSerial());
    EXPECT_EQ(ContentList::FindLive(place, serial), first);
    // Address and serial must belong to the same list. Here both are in use, but by two different
    // lists.
    EXPECT_EQ(ContentList::FindLive(place, other.GetSerial()), nullptr);
    first->~ContentList();
    // No object lives at this address any more, so the lookup has to give its answer without
    // reading the memory there.
    EXPECT_EQ(ContentList::FindLive(place, serial), nullptr);
    // A new list at the same address is another list.
    auto* later = new (place) ContentList;
    // The old serial stays dead although a list lives at the address again. Whoever kept the old
    // pair gets null and not a stranger's list.
    EXPECT_EQ(ContentList::FindLive(place, serial), nullptr);
    EXPECT_EQ(ContentList::FindLive(place, later->GetSerial()), later);
    later->~ContentList();
    EXPECT_EQ(ContentList::FindLive(nullptr, 0), nullptr);
}

TEST(ContentList, LookupsAndFlags)
{
    ContentList list;
    for (int i = 0; i < 4; ++i) {
        ContentItem* item = Song(wxString::Format(wxS("/m/%d.mp3"), i));
        // The ids start at 10, so an id can't pass for an index: id 12 belongs to index 2.
        item->SetId(10 + i);
        list.Append(item, true);
    }
    list.SetMediaType(ContentItem::MEDIA_MUSIC);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(4), nullptr);
    EXPECT_EQ(list.FindById(12), list.GetItem(2));
    EXPECT_EQ(list.FindById(99), nullptr);
    EXPECT_EQ(list.FindByPath(wxS("/m/3.mp3")), list.GetItem(3));
    EXPECT_EQ(list.IndexOf(list.GetItem(1)), 1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);

    list.GetItem(1)->SetSelected(true);
    list.GetItem(2)->SetSelected(true);
    EXPECT_EQ(list.CountSelected(), 2);
    // The two selected items are songs, so a count limited to photos finds none.
    EXPECT_EQ(list.CountSelected(ContentItem::MEDIA_PHOTO), 0);
    list.SetAllSelected(false);
    EXPECT_EQ(list.CountSelected(), 0);

    EXPECT_TRUE(list.AreAllChecked(false));
    list.GetItem(0)->SetChecked(true);
    EXPECT_FALSE(list.AreAllChecked(false));
    list.SetAllChecked(true);
    EXPECT_TRUE(list.AreAllChecked(true));
    // An empty list answers true, since no item contradicts it. Code that wants at least one
    // checked item must look at the count as well.
    EXPECT_TRUE(ContentList().AreAllChecked(true));

    list.SetPlaying(list.GetItem(2));
    EXPECT_TRUE(list.GetItem(2)->IsPlaying());
    // Marking another item takes the mark off the one before, so no two items of the list play at
    // once.
    list.SetPlaying(list.GetItem(3));
    EXPECT_FALSE(list.GetItem(2)->IsPlaying());
    // Null does not take the mark away: item 3 is still playing afterwards, and it takes
    // ClearPlaying to stop it.
    list.SetPlaying(nullptr);
    EXPECT_TRUE(list.GetItem(3)->IsPlaying());
    list.ClearPlaying();
    EXPECT_FALSE(list.GetItem(3)->IsPlaying());

    list.SetTargetAlbum(wxS("Trip"));
    EXPECT_EQ(list.GetItem(0)->GetTargetAlbum(), wxS("Trip"));
}

TEST(ContentList, RemovingTheCurrentItemLeavesNoCurrentItem)
{
    int deleted = 0;
    ContentList list;
    for (int i = 0; i < 5; ++i)
        list.Append(new CountedSong(wxString::Format(wxS("/m/%d.mp3"), i), &deleted), true);

    list.SetCurrent(3);
    // /m/1.mp3 goes and the items behind it move up, so index 3 now means /m/4.mp3 and no longer
    // /m/3.mp3. A caller that wants to keep its current item has to set the index again.
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCurrent(), 3) << "other indexes are not adjusted";
    EXPECT_EQ(deleted, 1);
    list.RemoveAt(3);
    EXPECT_EQ(list.GetCurrent(), -1);
    // Indexes outside the list are ignored, and the count stays at 3.
    list.RemoveAt(7);
    list.RemoveAt(-1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.Remove(list.GetItem(0)));
    std::unique_ptr<ContentItem> stranger(Song(wxS("/x.mp3")));
    // An item that the list does not hold is not deleted either. If it were, the unique_ptr would
    // delete it a second time.
    EXPECT_FALSE(list.Remove(stranger.get()));
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(PathsOf(list), (std::vector<wxString>{wxS("/m/2.mp3"), wxS("/m/3.mp3")}));

    list.SetCurrent(1);
    list.Clear();
    // Three were deleted one by one above, and Clear deletes the last two.
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(list.GetCurrent(), -1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ContentList, DescendingSortIsTheExactReverseAndKeepsTheCurrentItem)
{
    ContentList list;
    // a stands here twice and b three times, so that the order of equal titles is tested too.
    const wxChar* titles[] = {wxS("d"), wxS("b"), wxS("a"), wxS("b"), wxS("c"), wxS("b"), wxS("e"), wxS("a")};
    for (size_t i = 0; i < WXSIZEOF(titles); ++i)
        list.Append(Song(wxString::Format(wxS("/m/%zu.mp3"), i), titles[i]), true);
    // Index 4 has the title c, which occurs once. Sorting moves it to index 5 upwards and to index
    // 2 downwards, and the current index has to follow.
    list.SetCurrent(4);
    ContentItem* current = list.GetItem(4);

    // Sorted from the same order, so ties fall alike in both.
    std::unique_ptr<ContentList> ascending(list.Clone(false));
    std::unique_ptr<ContentList> descending(list.Clone(false));
    ascending->Sort(CompareTitles, nullptr, true);
    descending->Sort(CompareTitles, nullptr, false);

    std::vector<wxString> up = PathsOf(*ascending);
    std::vector<wxString> down = PathsOf(*descending);
    // Ties have to be mirrored as well. A stable sort with the compare result merely negated would
    // keep the b songs as 1, 3, 5 in both directions, and the reversed list would then read 5, 3,
    // 1.
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(up, down);
    // Needed besides the check above, which two unsorted lists could pass too if one were the
    // reverse of the other.
    for (int i = 1; i < ascending->GetCount(); ++i)
        EXPECT_LE(ascending->GetItem(i - 1)->GetTitle(), ascending->GetItem(i)->GetTitle());
    EXPECT_EQ(ascending->GetItem(ascending->GetCurrent()), current);
    EXPECT_EQ(descending->GetItem(descending->GetCurrent()), current);

    // Without a context the compare function is handed the list itself.
    list.Sort(CompareTitles, nullptr, true);
    EXPECT_EQ(PathsOf(list), up);
    EXPECT_EQ(list.GetItem(list.GetCurrent()), current);
}

namespace {

// Appends one item on its first call, as a scan thread might during a sort.
int CompareTitlesAppendingOnce(const void* a, const void* b)
{
    ContentList* list = static_cast<ContentList*>(static_cast<const ContentSortPair*>(a)->context);
    // The path shows whether the item has been added. Without this question each later comparison
    // would append another one.
    if (list->FindByPath(wxS("/m/late.mp3")) == nullptr)
        list->Append(Song(wxS("/m/late.mp3"), wxS("0")), true);
    return CompareTitles(a, b);
}

} // namespace

TEST(ContentList, ItemsAppendedDuringASortStayAfterTheSortedOnes)
{
    ContentList list;
    for (const wxChar* title : {wxS("c"), wxS("a"), wxS("b")})
        list.Append(Song(wxS("/m/") + wxString(title) + wxS(".mp3"), title), true);
    // The compare function searches this list and appends to it, so Sort must leave it usable
    // meanwhile. A non-recursive lock held during the comparisons and needed by those calls would
    // block here for good.
    list.Sort(CompareTitlesAppendingOnce, nullptr, true);
    // The title 0 comes before a, so the late song would be first if it had been sorted with the
    // others. Its place at the end shows that Sort orders the items present when it began and
    // keeps later ones behind them.
    EXPECT_EQ(PathsOf(list), (std::vector<wxString>{wxS("/m/a.mp3"), wxS("/m/b.mp3"), wxS("/m/c.mp3"), wxS("/m/late.mp3")}));
}

TEST(ContentList, ClonesAndFilterResultsBorrowTheirItems)
{
    int deleted = 0;
    TestNode node;
    // Made on the heap, so that the test can delete it before the end and then count the deleted
    // songs.
    auto source = std::make_unique<ContentList>(&node);
    source->SetMediaType(ContentItem::MEDIA_MUSIC);
    source->SetName(wxS("Mix"));
    source->SetAllowDuplicates(true);
    for (int i = 0; i < 6; ++i) {
        CountedSong* song = new CountedSong(wxString::Format(wxS("/m/%d.mp3"), i), &deleted);
        // Odd indexes get Pop/Rock, so the filter below has to find the songs 1, 3 and 5.
        song->SetGenre(i % 2 ? wxS("Pop/Rock") : wxS("Jazz"));
        source->Append(song, true);
    }
    source->SetCurrent(3);

    // Nothing selected: everything is taken.
    std::unique_ptr<ContentList> all(source->Clone(true));
    EXPECT_EQ(all->GetCount(), 6);
    EXPECT_FALSE(all->OwnsItems());
    EXPECT_EQ(all->GetOwner(), &node);
    EXPECT_EQ(all->GetName(), wxS("Mix"));
    EXPECT_EQ(all->GetMediaType(), ContentItem::MEDIA_MUSIC);
    EXPECT_TRUE(all->GetAllowDuplicates());
    EXPECT_EQ(all->GetCurrent(), 3);

    source->GetItem(1)->SetSelected(true);
    source->GetItem(3)->SetSelected(true);
    std::unique_ptr<ContentList> selected(source->Clone(true));
    EXPECT_EQ(PathsOf(*selected), (std::vector<wxString>{wxS("/m/1.mp3"), wxS("/m/3.mp3")}));
    EXPECT_EQ(selected->GetCurrent(), 1) << "the current item at its new place";
    source->SetCurrent(0);
    // The current item, index 0, is not among the selected ones, so the clone has no current item.
    EXPECT_EQ(std::unique_ptr<ContentList>(source->Clone(true))->GetCurrent(), -1);

    // The text is in lower case, although Matches expects upper case from its caller. Filter does
    // the raising itself.
    std::unique_ptr<ContentList> rock(source->Filter(wxS("rock")));
    EXPECT_EQ(PathsOf(*rock), (std::vector<wxString>{wxS("/m/1.mp3"), wxS("/m/3.mp3"), wxS("/m/5.mp3")}));
    EXPECT_FALSE(rock->OwnsItems());
    EXPECT_TRUE(rock->GetAllowDuplicates());
    EXPECT_EQ(std::unique_ptr<ContentList>(source->Filter(wxString()))->GetCount(), 6);

    // Derived lists die without touching the items; the owner deletes them.
    rock->RemoveAt(0);
    // Clearing a list that borrows its items just empties it. The songs belong to the source,
    // which is used again below.
    all->Clear();
    all.reset();
    selected.reset();
    rock.reset();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(source->GetItem(1)->GetPath(), wxS("/m/1.mp3"));
    // The source owns the songs and deletes all six. The lists that borrowed them are already
    // gone, so no pointer to a deleted song is left in a list.
    source.reset();
    EXPECT_EQ(deleted, 6);
}

TEST(ContentList, DestructionRemovesTemporaryCopiesWhenAsked)
{
    test::TempDir dir;
    const wxString copy = dir.File(wxS("copy.mp3"));
    ASSERT_EQ(test::RunShell(wxS("touch '") + copy + wxS("'")), 0);
    TestNode node;
    node.localFile = copy;
    {
        // The first list keeps the default, and under it the copy outlives the list. The second
        // block differs in just the one setting.
        ContentList list(&node);
        list.Append(Song(wxS("http://server.invalid/a.mp3")), true);
        EXPECT_EQ(list.GetItem(0)->GetLocalPath(), copy);
    }
    EXPECT_TRUE(wxFileExists(copy));
    {
        ContentList list(&node);
        // It is the list's destructor that removes the copy, so the setting has to be made before
        // the block ends.
        list.SetRemoveTempCopies(true);
        list.Append(Song(wxS("http://server.invalid/a.mp3")), true);
        EXPECT_EQ(list.GetItem(0)->GetLocalPath(), copy);
    }
    EXPECT_FALSE(wxFileExists(copy));
}

TEST(ContentList, ImportDataCopiesEveryField)
{
    MediaImportData data;
    EXPECT_EQ(data.m_mediaTypes, 0);
    EXPECT_EQ(data.m_scanMode, 0);
    EXPECT_EQ(data.m_albumPerFolder, 1);
    data.m_mediaTypes = 5;
    data.m_photos = 3;
    data.m_scanMode = MediaImportData::SCAN_ONE_FOLDER;
    data.m_folder = wxS("/home/u/Pictures");
    // Its default is 1, so a 0 in the copy can have come from nothing but the assignment.
    data.m_albumPerFolder = 0;

    MediaImportData copy;
    // The target already exists, so this runs the assignment operator and not the copy
    // constructor.
    copy = data;
    EXPECT_EQ(copy.m_mediaTypes, 5);
    EXPECT_EQ(copy.m_photos, 3);
    EXPECT_EQ(copy.m_scanMode, 3);
    EXPECT_EQ(copy.m_folder, wxS("/home/u/Pictures"));
    EXPECT_EQ(copy.m_albumPerFolder, 0);

    ProgressData& base = copy;
    // Called through the base class. The media types and the photo count go back to 0, but the
    // folder survives, so reusing the object for another import means setting the folder again.
    base.Reset();
    EXPECT_EQ(copy.m_mediaTypes, 0);
    EXPECT_EQ(copy.m_photos, 0);
    EXPECT_EQ(copy.m_folder, wxS("/home/u/Pictures")) << "the import's own fields stay";
}
