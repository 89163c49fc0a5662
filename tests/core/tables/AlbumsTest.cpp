// Photo albums over a copy of the installed template.

#include "core/tables/DBAlbums.h"
#include "core/tables/DBPictureTable.h"
#include "tests/core/tables/TablesFixture.h"

namespace {

// Runs DBAlbums against the library database that the fixture opens, checking what each call
// returns and how many rows it leaves in the tables. Photos enter through DBPictureTable first,
// because an album takes only paths that already have a picture row. Both table classes work on
// the same m_library, so a picture deleted through one is seen to leave the albums read through
// the other.
class Albums : public test::TablesFixture
{
protected:
    wxString AddPhoto(const wxString& name)
    {
        const wxString path = MakeJpeg(name, 200);
        DBPictureTable pictures(&m_library);
        PictureRecord record;
        EXPECT_TRUE(pictures.AddPicture(path, record));
        return path;
    }
};

TEST_F(Albums, NamesAreUniquePerKindAndMembersAreHeldOnce)
{
    DBAlbums albums(&m_library);
    EXPECT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    EXPECT_FALSE(albums.CreateAlbum(wxS("Holiday")));
    // Names are compared with their case, so this is a second album and the quoted name below
    // makes the third.
    EXPECT_TRUE(albums.CreateAlbum(wxS("holiday")));
    EXPECT_TRUE(albums.CreateAlbum(wxS("Say \"hi\"")));
    EXPECT_EQ(Count(wxS("AlbumMaster")), 3);

    // The same name is free in another kind.
    albums.SetKind(DBAlbums::KindPlaylist);
    EXPECT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    // The kind is state of the object and steers the calls that follow. Back on photos, the
    // listing below gives three names and not the playlist's.
    albums.SetKind(DBAlbums::KindPhoto);

    const wxString photo = AddPhoto(wxS("a \"b\".jpg"));
    EXPECT_TRUE(albums.AddToPhotoAlbum(photo, wxS("Holiday")));
    // Adding a member again succeeds but writes nothing: the count stays 1.
    EXPECT_TRUE(albums.AddToPhotoAlbum(photo, wxS("Holiday")));
    EXPECT_EQ(Count(wxS("Album")), 1);
    EXPECT_FALSE(albums.AddToPhotoAlbum(photo, wxS("Nowhere")));
    EXPECT_FALSE(albums.AddToPhotoAlbum(m_media.File(wxS("not-in-library.jpg")), wxS("Holiday")));

    AlbumRecord found;
    ASSERT_TRUE(albums.FindAlbum(wxS("Say \"hi\""), found));
    EXPECT_EQ(found.name, wxS("Say \"hi\""));

    ASSERT_TRUE(albums.LoadAlbumNames(true));
    wxArrayString names;
    AlbumRecord record;
    while (albums.GetNextAlbum(record))
        names.Add(record.name);
    ASSERT_EQ(names.size(), 3u);
    // The first two names differ only in case and their order is left open, so they are compared
    // in upper case.
    EXPECT_EQ(names[0].Upper(), wxS("HOLIDAY"));
    EXPECT_EQ(names[1].Upper(), wxS("HOLIDAY"));
    EXPECT_EQ(names[2], wxS("Say \"hi\""));
}

TEST_F(Albums, MembersListInOrderAndLeaveWithTheirRowOrGroup)
{
    const wxString first = AddPhoto(wxS("1.jpg"));
    const wxString second = AddPhoto(wxS("2.jpg"));
    DBAlbums albums(&m_library);
    ASSERT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    ASSERT_TRUE(albums.CreateAlbum(wxS("Beach")));
    // Added as second, then first, so the listing must follow the order of adding and not the file
    // names.
    for (const wxString& path : {second, first})
        ASSERT_TRUE(albums.AddToPhotoAlbum(path, wxS("Holiday")));
    ASSERT_TRUE(albums.AddToPhotoAlbum(first, wxS("Beach")));

    ASSERT_TRUE(albums.SelectAlbumMembers(wxS("Holiday")));
    PictureRecord member;
    ASSERT_TRUE(albums.GetNextPhotoMember(member));
    EXPECT_EQ(member.path, second);
    ASSERT_TRUE(albums.GetNextPhotoMember(member));
    EXPECT_EQ(member.path, first);
    EXPECT_FALSE(albums.GetNextPhotoMember(member));

    EXPECT_TRUE(albums.RemoveFromPhotoAlbum(second, wxS("Holiday")));
    EXPECT_EQ(Count(wxS("Album")), 2);

    // Deleting a photo drops it from every album.
    DBPictureTable pictures(&m_library);
    ASSERT_TRUE(pictures.DeletePictureByPath(first));
    // The two memberships left were both of the first photo, one in each album.
    EXPECT_EQ(Count(wxS("Album")), 0);

    ASSERT_TRUE(albums.AddToPhotoAlbum(second, wxS("Beach")));
    EXPECT_TRUE(albums.DeleteAlbum(wxS("Beach")));
    EXPECT_FALSE(albums.DeleteAlbum(wxS("Beach")));
    EXPECT_EQ(Count(wxS("Album")), 0);
    // Only the membership goes with an album: the second photo keeps its picture row, and
    // "Holiday" stays as the one album.
    EXPECT_EQ(Count(wxS("PICTURES")), 1);
    EXPECT_EQ(Count(wxS("AlbumMaster")), 1);
}

} // namespace
