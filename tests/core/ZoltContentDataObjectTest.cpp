// The drag-and-drop carrier: what a drag of items or of an album puts in the
// payload, and what a drop makes of it, after the payload went through the
// desktop's file-list format the way the toolkit moves it between windows.

#include "core/ZoltContentDataObject.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Turns the toolkit's array into a vector, which can be compared with a brace list and is printed
// element by element when a test fails.
std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// A drop target's carrier receiving what source would hand the toolkit.
void Transfer(const ZoltContentDataObject& source, ZoltContentDataObject& target)
{
    // The size is asked first because GetDataHere writes into a buffer that the caller provides. A
    // failed ASSERT leaves this helper only and not the calling test, so later checks there still
    // run.
    std::string bytes(source.GetDataSize(), '\0');
    ASSERT_TRUE(source.GetDataHere(&bytes[0]));
    ASSERT_TRUE(target.SetData(bytes.size(), bytes.data()));
}

// Hands over a raw URI list without a source carrier, for payloads that come from other programs
// and not from this one.
void Receive(ZoltContentDataObject& target, const std::string& uriList)
{
    ASSERT_TRUE(target.SetData(uriList.size(), uriList.data()));
}

// A null list gives an empty vector. The pointers still belong to whoever owned them, so they must
// not be used after the list or the node frees its items.
std::vector<ContentItem*> Items(const ContentList* list)
{
    std::vector<ContentItem*> items;
    for (int i = 0; list && i < list->GetCount(); ++i)
        items.push_back(list->GetItem(i));
    return items;
}

// The library and node 5 with three photos, a video and a song.
class ContentCarrierGui : public testing::Test
{
protected:
    ContentCarrierGui()
    {
        m_registry.AddNode(m_library);
        m_registry.AddNode(m_node);
        // Payloads refer to a node by this number, written as text. The tests that build payloads
        // by hand put "5" in their second string to reach this node.
        m_node->SetNodeId(5);
        // The first photo gets no MIME type, so that a payload line with an empty last field is
        // covered too.
        const wxString mime[] = {wxString(), wxS("image/jpeg"), wxS("image/png")};
        for (int i = 0; i < 3; ++i) {
            auto* photo = new CIPhoto(wxString::Format(wxS("/pictures/trip %d.jpg"), i));
            // The ids are 40, 41 and 42, apart from the positions 0 to 2, so a mix-up of the two
            // would show.
            photo->SetId(40 + i);
            photo->SetMimeType(mime[i]);
            // A leftover album name that a drop of plain items has to clear. Without it the check
            // for an empty target album would prove nothing.
            photo->SetTargetAlbum(wxS("Old album"));
            m_node->GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
            m_photos.push_back(photo);
        }
        m_node->GetContentList(ContentItem::MEDIA_VIDEO)->Add(new CIVideo(wxS("/videos/v.avi")), true);
        m_node->GetContentList(ContentItem::MEDIA_MUSIC)->Add(new CISong(wxS("/music/s.mp3")), true);
    }

    // Declared first, so the sandbox is in place before the registry and the nodes are built and
    // is taken down after the members below it.
    test::HomeSandbox m_sandbox;
    NodeRegistry m_registry;
    test::FakeLibrary* m_library = new test::FakeLibrary;
    test::AlbumNode* m_node = new test::AlbumNode;
    std::vector<ContentItem*> m_photos;
};

TEST_F(ContentCarrierGui, DraggedItemsNameTheirNodeAndOneLinePerItem)
{
    ZoltContentDataObject carrier;
    for (ContentItem* photo : m_photos)
        carrier.AddItem(photo);

    // An item line is path|media type|id|MIME type, after a header and the node's id. Photo 1
    // becomes "/pictures/trip 1.jpg|1|41|image/jpeg", and photo 0 ends right after its last bar.
    const std::vector<wxString> expected = {
        wxS("<ContentList>"),
        wxS("5"),
        wxS("/pictures/trip 0.jpg|1|40|"),
        wxS("/pictures/trip 1.jpg|1|41|image/jpeg"),
        wxS("/pictures/trip 2.jpg|1|42|image/png"),
    };
    EXPECT_EQ(Strings(carrier.GetFilenames()), expected);
    EXPECT_FALSE(carrier.IsAlbum());

    ZoltContentDataObject dropped;
    Transfer(carrier, dropped);
    EXPECT_EQ(Strings(dropped.GetFilenames()), expected) << "the desktop format keeps every string";
}

TEST_F(ContentCarrierGui, DroppedItemsAreClonesOrTheNodesOwnItems)
{
    ZoltContentDataObject carrier;
    for (ContentItem* photo : m_photos)
        carrier.AddItem(photo);
    ZoltContentDataObject dropped;
    Transfer(carrier, dropped);

    // The same carrier is asked twice, so whether to copy is decided by each call and not when the
    // payload arrives.
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copies" : "no copies");
        ContentList* list = dropped.GetContentList(copies, true);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetOwner(), m_node);
        // Ownership has to follow the copies flag. If a list of the node's own photos owned them,
        // they would be deleted with the list while the node still held them.
        EXPECT_EQ(list->OwnsItems(), copies);
        const std::vector<ContentItem*> items = Items(list);
        ASSERT_EQ(items.size(), 3u);
        for (size_t i = 0; i < items.size(); ++i) {
            // One comparison covers both passes: the pointers must differ when copies were asked
            // for and be the node's own when not.
            EXPECT_EQ(items[i] != m_photos[i], copies);
            EXPECT_EQ(items[i]->GetPath(), m_photos[i]->GetPath());
            EXPECT_EQ(items[i]->GetId(), m_photos[i]->GetId());
            EXPECT_EQ(items[i]->GetOwner(), m_node);
            // In the pass without copies these are the node's own photos, so the drop changes the
            // originals: "Old album" is gone from them afterwards.
            EXPECT_EQ(items[i]->GetTargetAlbum(), wxString());
        }
        EXPECT_FALSE(dropped.IsAlbum());
    }
    // The list of the last drop goes with the carrier; the node keeps its own.
    EXPECT_EQ(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), 3);
}

TEST_F(ContentCarrierGui, LinesTheNodeCannotMatch)
{
    struct Case
    {
        const char* line;
        bool madeWithCopies;
    };
    // A line is looked up in the list of its media type. If nothing matches, a photo can still be
    // built from the line's fields, but a video or a song cannot. The last case names the node's
    // video as type 1, so it is sought among the photos, missed, and made as a photo.
    const Case cases[] = {
        {"/pictures/gone.jpg|1|77|image/gif", true},  // a photo still stands for its file
        {"/videos/gone.avi|2|78|", false},
        {"/music/gone.mp3|3|79|", false},
        {"/pictures/trip 0.jpg|7|40|", false},         // no such media type
        {"/pictures/trip 0.jpg", false},               // ends early: media type 0
        {"/videos/v.avi|1|1|", true},                  // not among the node's photos
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ZoltContentDataObject carrier;
        // Builds the payload by hand in the order AddItem produces: header, node id, then the item
        // lines.
        carrier.AddFile(wxS("<ContentList>"));
        carrier.AddFile(wxS("5"));
        carrier.AddFile(wxString::FromUTF8(c.line));
        // Without copies the list can hold only what the node already has, so none of these lines
        // gives an item, whatever its type.
        EXPECT_EQ(carrier.GetContentList(false, true)->GetCount(), 0);
        ContentList* copies = carrier.GetContentList(true, true);
        ASSERT_EQ(copies->GetCount(), c.madeWithCopies ? 1 : 0);
    }

    ZoltContentDataObject carrier;
    carrier.AddFile(wxS("<ContentList>"));
    carrier.AddFile(wxS("5"));
    carrier.AddFile(wxS("/pictures/gone.jpg|1|77|image/gif"));
    // Passing false refuses plain files, yet a content payload is still taken. The photo belongs
    // to a list the carrier keeps, so the carrier has to stay alive while it is checked.
    const ContentItem* made = carrier.GetContentList(true, false)->GetItem(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMediaType(), ContentItem::MEDIA_PHOTO);
    // The id and the MIME type come from the line itself, since the node has no photo to take them
    // from.
    EXPECT_EQ(made->GetId(), 77);
    EXPECT_EQ(made->GetMimeType(), wxS("image/gif"));
    EXPECT_EQ(made->GetOwner(), m_node);
}

TEST_F(ContentCarrierGui, UnknownNodeGivesAnEmptyListAndNoPayloadNone)
{
    ZoltContentDataObject carrier;
    carrier.AddFile(wxS("<ContentList>"));
    // No node is registered under 999, so the item line has nowhere to be looked up. It gives no
    // item even with copies, although a known node would allow one to be made.
    carrier.AddFile(wxS("999"));
    carrier.AddFile(wxS("/pictures/trip 0.jpg|1|40|"));
    for (bool copies : {true, false}) {
        ContentList* list = carrier.GetContentList(copies, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 0);
    }

    ZoltContentDataObject empty;
    // Null means there was no usable payload at all, while an empty list means a payload whose
    // items could not be resolved. Callers have to handle both.
    EXPECT_EQ(empty.GetContentList(true, true), nullptr);
    Receive(empty, "http://example.org/page.html\r\n# a comment\r\n");
    EXPECT_EQ(empty.GetContentList(true, true), nullptr) << "only file links are taken";
}

TEST_F(ContentCarrierGui, DesktopFilesBecomeOutsideItemsOfTheLibrary)
{
    test::TempDir folder;
    // The playlist's name has a blank, so its own link must be unescaped before the file can be
    // opened.
    const wxString playlist = folder.File(wxS("party mix.wax"));
    ASSERT_TRUE(test::WriteTextFile(playlist, wxS("<ASX version=\"3.0\">"
                                                  "<Entry><Ref href=\"/music/a.mp3\"/></Entry>"
                                                  "<Entry><Ref href=\"/music/b.wma\"/></Entry>"
                                                  "<Entry><Ref href=\"/music/c.ogg\"/></Entry>"
                                                  "<Entry><Ref href=\"/music/d.flac\"/></Entry>"
                                                  "</ASX>")));
    // As a file manager hands it over: escaped file URIs, one a line.
    const std::string uriList = "file:///home/u/My%20Photos/beach.JPG\r\n"
                                "file:///home/u/clip.avi\r\n"
                                "file://" + std::string(folder.Path().utf8_str()) + "/party%20mix.wax\r\n"
                                "file:///home/u/notes.txt\r\n";
    ZoltContentDataObject carrier;
    Receive(carrier, uriList);

    struct Expected
    {
        const char* path;
        int mediaType;
    };
    // Four links become six items: the playlist is replaced by its four songs at its place in the
    // order, and the text file is dropped. The upper-case JPG still counts as a photo, and %20 is
    // a blank again.
    const Expected expected[] = {
        {"/home/u/My Photos/beach.JPG", ContentItem::MEDIA_PHOTO},
        {"/home/u/clip.avi", ContentItem::MEDIA_VIDEO},
        {"/music/a.mp3", ContentItem::MEDIA_MUSIC},
        {"/music/b.wma", ContentItem::MEDIA_MUSIC},
        {"/music/c.ogg", ContentItem::MEDIA_MUSIC},
        {"/music/d.flac", ContentItem::MEDIA_MUSIC},
    };
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copies" : "no copies");
        ContentList* list = carrier.GetContentList(copies, true);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetOwner(), m_library);
        // Unlike with a node's items, the copies flag changes nothing here: even without copies
        // the list must own what it holds.
        EXPECT_TRUE(list->OwnsItems()) << "the items are new, nobody else would free them";
        const std::vector<ContentItem*> items = Items(list);
        ASSERT_EQ(items.size(), std::size(expected));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetPath(), wxString::FromUTF8(expected[i].path));
            EXPECT_EQ(items[i]->GetMediaType(), expected[i].mediaType);
            EXPECT_TRUE(items[i]->IsOutsideFile());
            EXPECT_EQ(items[i]->GetOwner(), m_library);
        }
    }
    // With false as second argument a file payload gives null and not an empty list, so it looks
    // the same to the caller as no payload.
    EXPECT_EQ(carrier.GetContentList(false, false), nullptr) << "plain files not accepted";
}

TEST_F(ContentCarrierGui, DraggedAlbumGivesTheSelectedAlbumsItems)
{
    // The album holds photo 2 before photo 0, the reverse of the node's own list, so the checks
    // below show that the album's order is kept.
    ContentList* album = m_node->AlbumList();
    album->SetName(wxS("Summer"));
    album->Add(m_photos[2], false);
    album->Add(m_photos[0], false);

    ZoltContentDataObject source;
    source.SetAlbum(m_node, wxS("Summer"));
    EXPECT_TRUE(source.IsAlbum());
    // An album payload carries just the node and the album's name, no item lines. The items are
    // looked up at the drop, so the node must still be registered then.
    EXPECT_EQ(Strings(source.GetFilenames()), (std::vector<wxString>{wxS("<Album>"), wxS("5"), wxS("Summer")}));

    ZoltContentDataObject dropped;
    Transfer(source, dropped);
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copies" : "no copies");
        ContentList* list = dropped.GetContentList(copies, false);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(dropped.IsAlbum());
        EXPECT_EQ(list->GetName(), wxS("Summer"));
        EXPECT_EQ(list->GetAlbumFlag(), 1);
        EXPECT_EQ(list->GetOwner(), m_node);
        EXPECT_EQ(list->OwnsItems(), copies);
        const std::vector<ContentItem*> items = Items(list);
        ASSERT_EQ(items.size(), 2u);
        const ContentItem* originals[] = {m_photos[2], m_photos[0]};
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i] != originals[i], copies);
            EXPECT_EQ(items[i]->GetPath(), originals[i]->GetPath());
            // Here the target album is set to the dropped album's name, whereas a drop of single
            // items clears it.
            EXPECT_EQ(items[i]->GetTargetAlbum(), wxS("Summer"));
        }
    }

    // The next payload that is no album clears the flag.
    ZoltContentDataObject items;
    items.AddItem(m_photos[1]);
    // The same target receives a second payload, so anything kept from the album drop would show
    // up here.
    Transfer(items, dropped);
    ASSERT_NE(dropped.GetContentList(true, true), nullptr);
    EXPECT_FALSE(dropped.IsAlbum());
}

TEST_F(ContentCarrierGui, EveryStringSurvivesTheDesktopFormat)
{
    ZoltContentDataObject source;
    // Strings that escaping could damage: percent and hash signs, accented letters, a literal %20
    // that must not turn into a blank, a relative path that must not become absolute, and a text
    // that already looks like a file link.
    const std::vector<wxString> strings = {
        wxS("<Album>"), wxS("5"), wxS("50% off #1 & more"), wxString::FromUTF8("Été à Zürich"),
        wxS("/path with spaces/a%20b.jpg|1|3|image/jpeg"), wxS("relative/a.jpg"), wxS("file:///x.jpg"),
    };
    for (const wxString& text : strings)
        source.AddFile(text);
    ZoltContentDataObject target;
    Transfer(source, target);
    EXPECT_EQ(Strings(target.GetFilenames()), strings);
}

} // namespace
