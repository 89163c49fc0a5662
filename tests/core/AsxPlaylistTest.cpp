// ASX playlists: which documents and entries make songs, and what each child
// of an entry sets.

#include "core/AsxPlaylist.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/mstream.h>

#include <memory>

namespace {

// The list does not own its songs: the test takes them.
struct Playlist
{
    // Takes over the list that a reader returned. Null is allowed and stands for a refused
    // playlist.
    explicit Playlist(ContentList* read) : list(read) {}
    // The list reports OwnsItems() as false, so its songs are deleted here. A destructor's body
    // runs before its members are destroyed, so the list is still there while its items are read.
    ~Playlist()
    {
        if (!list)
            return;
        for (int i = 0; i < list->GetCount(); ++i)
            delete list->GetItem(i);
    }
    std::unique_ptr<ContentList> list;
};

ContentList* ReadText(const char* xml)
{
    // strlen leaves out the terminating zero, so the row with the empty text gives the reader a
    // stream of no bytes at all.
    wxMemoryInputStream stream(xml, strlen(xml));
    return ReadAsxPlaylist(stream);
}

// Gives null for an index outside the list as well as for an item that is not a song, so callers
// assert on the result before they use it.
CISong* SongAt(const Playlist& playlist, int index)
{
    return dynamic_cast<CISong*>(playlist.list->GetItem(index));
}

} // namespace

TEST(AsxPlaylist, OnlyAnAsxRootWithEntryElementsGivesSongs)
{
    struct Case
    {
        const char* name;
        const char* xml;
    };
    // Each row breaks one condition. The names ASX and Entry are matched with their case, an entry
    // needs a reference, and the text must be complete XML. The answer is null each time, not an
    // empty list.
    const Case empties[] = {
        {"lower-case root", "<asx><Entry><Ref href=\"/m/a.mp3\"/></Entry></asx>"},
        {"upper-case entries", "<ASX><ENTRY><Ref href=\"/m/a.mp3\"/></ENTRY></ASX>"},
        {"entry without reference", "<ASX><Entry><Title>t</Title></Entry></ASX>"},
        {"no entries", "<ASX version=\"3.0\"/>"},
        {"not XML", "<ASX><Entry>"},
        {"empty", ""},
    };
    for (const Case& c : empties) {
        Playlist playlist(ReadText(c.xml));
        EXPECT_EQ(playlist.list, nullptr) << c.name;
    }
    // An entry buried under 150,000 levels is refused, not read until the
    // stack runs out.
    const std::string deep = "<ASX><Entry><Ref href=\"/m/a.mp3\"/></Entry>" + test::NestedXml(150000) + "</ASX>";
    // The entry stands in front of the nested part and would make a song by itself. Null therefore
    // shows that the whole document is refused, not just its deep part.
    Playlist playlist(ReadText(deep.c_str()));
    EXPECT_EQ(playlist.list, nullptr);
}

TEST(AsxPlaylist, EntryChildrenFillTheSong)
{
    // The children are recognised in any of the cases used here (title, Param, PARAM, param),
    // unlike ASX and Entry. Of the four entries two become songs: the third repeats the first
    // one's reference and the fourth has none.
    Playlist playlist(ReadText(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ASX version=\"3.0\">\n"
        "  <Title>Party</Title>\n"
        "  <Entry>\n"
        "    <title>Caf\xc3\xa9</title>\n"
        "    <Duration value=\"00:03:00\"/>\n"
        "    <Param NAME=\"artist\" VALUE=\"X\"/>\n"
        "    <PARAM NAME=\"Album\" VALUE=\"Live\"/>\n"
        "    <param NAME=\"genre\" VALUE=\"Jazz\"/>\n"
        "    <Param NAME=\"composer\" VALUE=\"C\"/>\n"
        "    <Param NAME=\"rating\" VALUE=\"5\"/>\n"
        "    <Abstract>notes</Abstract>\n"
        "    <Ref HREF=\"/music/first.mp3\"/>\n"
        "  </Entry>\n"
        "  <Entry>\n"
        "    <Param name=\"artist\" value=\"Y\"/>\n"
        "    <Ref title=\"t\" Href=\"/music/second.mp3\"/>\n"
        "  </Entry>\n"
        "  <Entry><Ref href=\"/music/first.mp3\"/></Entry>\n"
        "  <Entry><Param NAME=\"artist\" VALUE=\"Z\"/></Entry>\n"
        "</ASX>\n"));
    ASSERT_NE(playlist.list, nullptr);
    EXPECT_FALSE(playlist.list->OwnsItems());
    ASSERT_EQ(playlist.list->GetCount(), 2) << "a repeated reference and an entry without one are dropped";

    const CISong* first = SongAt(playlist, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPath(), wxS("/music/first.mp3"));
    // The bytes c3 a9 are the UTF-8 form of one accented letter. The value is also the entry's own
    // title, not the "Party" of the playlist around it.
    EXPECT_EQ(first->GetTitle(), wxString::FromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(first->GetArtist(), wxS("X"));
    EXPECT_EQ(first->GetAlbum(), wxS("Live"));
    EXPECT_EQ(first->GetGenre(), wxS("Jazz"));
    EXPECT_EQ(first->GetComposer(), wxS("C"));
    EXPECT_EQ(first->GetComment(), wxS("notes"));

    // Attribute names of Param are exact; Ref's href is any case.
    const CISong* second = SongAt(playlist, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPath(), wxS("/music/second.mp3"));
    // The entry does have a Param, but it says name and value in lower case, so the artist stays
    // empty.
    EXPECT_EQ(second->GetArtist(), wxString());
}

TEST(AsxPlaylist, LoadsFromAFile)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("list.asx"));
    wxFFile file(path, wxS("wb"));
    ASSERT_TRUE(file.Write(wxString(wxS("<ASX><Entry><Ref href=\"/m/a.wma\"/></Entry></ASX>"))));
    // Closed before loading, so that buffered text has reached the disk when the loader opens the
    // path for itself.
    file.Close();

    Playlist playlist(LoadAsxPlaylist(path));
    ASSERT_NE(playlist.list, nullptr);
    ASSERT_EQ(playlist.list->GetCount(), 1);
    EXPECT_EQ(playlist.list->GetItem(0)->GetPath(), wxS("/m/a.wma"));

    // No file was made under this name. The loader answers with null, just as the reader does for
    // a document it refuses.
    Playlist missing(LoadAsxPlaylist(dir.File(wxS("missing.asx"))));
    EXPECT_EQ(missing.list, nullptr);
}

// A FIFO named as a playlist, dropped on the window, has no writer: it is
// refused, not waited for.
TEST(AsxPlaylist, AFifoIsNoPlaylist)
{
    test::TempDir dir;
    // A start value that is not null and is never dereferenced. If it were null from the
    // beginning, the last check would pass even if the loader had never returned.
    ContentList* loaded = reinterpret_cast<ContentList*>(1);
    EXPECT_TRUE(test::ReturnsOnAFifo(dir.File(wxS("list.asx")),
                                     [&] { loaded = LoadAsxPlaylist(dir.File(wxS("list.asx"))); }));
    EXPECT_EQ(loaded, nullptr);
}
