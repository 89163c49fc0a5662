// Photo albums, video albums and playlists over a copy of the installed
// template.

#include "library/DBAlbums.h"
#include "library/DBPictureTable.h"
#include "tests/library/MediaRows.h"
#include "tests/library/TablesFixture.h"

namespace {

// Checks photo albums, video albums and playlists by calling the accessor and then counting the
// rows left in the master and member tables. The fixture's helpers first put a media file in place
// and give it a library row, because a path without a row is refused as a member. SetKind decides
// which kind the create, delete, load and select calls work on, while the add and remove calls
// name their kind themselves. A listing is started by a load or select call and read until a
// get-next call returns false.
class Albums : public test::TablesFixture
{
protected:
    wxString AddPhoto(const wxString& name)
    {
        const wxString path = MakeJpeg(name, 200);
        DBPictureTable pictures(&m_library);
        PictureRecord record;
        // An ASSERT_ macro returns without a value, so a helper that hands back the path has to
        // use EXPECT_; the test carries on after a failure here.
        EXPECT_TRUE(pictures.AddPicture(path, record));
        return path;
    }
    template <class Rows>
    wxString AddRow(const wxString& name)
    {
        const wxString path = CopyMedia(Rows::Fixture, name);
        typename Rows::Item item;
        typename Rows::Table table(&m_library);
        EXPECT_TRUE(Rows::Add(table, path, &item));
        return path;
    }
};

TEST_F(Albums, NamesAreUniquePerKindAndMembersAreHeldOnce)
{
    DBAlbums albums(&m_library);
    EXPECT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    EXPECT_FALSE(albums.CreateAlbum(wxS("Holiday")));
    // Names are compared with their case, so this is a second album beside "Holiday". With the
    // quoted name that makes three rows, the refused duplicate adding none.
    EXPECT_TRUE(albums.CreateAlbum(wxS("holiday")));
    EXPECT_TRUE(albums.CreateAlbum(wxS("Say \"hi\"")));
    EXPECT_EQ(Count(wxS("AlbumMaster")), 3);

    // The same name is free in another kind.
    albums.SetKind(DBAlbums::KindPlaylist);
    EXPECT_TRUE(albums.CreateAlbum(wxS("Holiday")));
    albums.SetKind(DBAlbums::KindPhoto);

    const wxString photo = AddPhoto(wxS("a \"b\".jpg"));
    EXPECT_TRUE(albums.AddToPhotoAlbum(photo, wxS("Holiday")));
    // Adding a member again counts as success but writes no second row.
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
    // The two spellings may come in either order, so they are compared in upper case; what is
    // fixed is that both precede the quoted name.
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
    // The second photo goes in first, so the listing below can tell the order of adding (2.jpg,
    // 1.jpg) from an order by path or by picture row.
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
    // Two memberships in Holiday and one in Beach made three; the two left both belong to the
    // first photo.
    EXPECT_EQ(Count(wxS("Album")), 2);

    // Deleting a photo drops it from every album.
    DBPictureTable pictures(&m_library);
    ASSERT_TRUE(pictures.DeletePictureByPath(first));
    EXPECT_EQ(Count(wxS("Album")), 0);

    // The second photo lost its membership but not its library row, so it can be added again.
    // Deleting the album then takes the membership along and leaves the photo's row and the
    // Holiday album.
    ASSERT_TRUE(albums.AddToPhotoAlbum(second, wxS("Beach")));
    EXPECT_TRUE(albums.DeleteAlbum(wxS("Beach")));
    EXPECT_FALSE(albums.DeleteAlbum(wxS("Beach")));
    EXPECT_EQ(Count(wxS("Album")), 0);
    EXPECT_EQ(Count(wxS("PICTURES")), 1);
    EXPECT_EQ(Count(wxS("AlbumMaster")), 1);
}

TEST_F(Albums, EachKindKeepsItsOwnGroupsAndMembers)
{
    const wxString photo = AddPhoto(wxS("p.jpg"));
    const wxString video = AddRow<test::VideoRows>(wxS("v.mp4"));
    const wxString song = AddRow<test::SongRows>(wxS("s \"1\".ogg"));
    DBAlbums albums(&m_library);
    for (int kind : {DBAlbums::KindPhoto, DBAlbums::KindVideo, DBAlbums::KindPlaylist}) {
        albums.SetKind(kind);
        ASSERT_TRUE(albums.CreateAlbum(wxS("Holiday")));
        EXPECT_FALSE(albums.CreateAlbum(wxS("Holiday")));
    }

    // Whatever kind was set last, each operation works on the pair it names.
    const struct
    {
        // Pointers to the accessor's methods let one loop run the same steps for the three kinds.
        bool (DBAlbums::*add)(const wxString&, const wxString&);
        bool (DBAlbums::*remove)(const wxString&, const wxString&);
        wxString path;
        const char* memberTable;
    } kinds[] = {
        {&DBAlbums::AddToPhotoAlbum, &DBAlbums::RemoveFromPhotoAlbum, photo, "Album"},
        {&DBAlbums::AddToVideoAlbum, &DBAlbums::RemoveFromVideoAlbum, video, "VideoAlbum"},
        {&DBAlbums::AddToPlaylist, &DBAlbums::RemoveFromPlaylist, song, "Playlist"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.memberTable);
        albums.SetKind(DBAlbums::KindPlaylist);
        EXPECT_TRUE((albums.*kind.add)(kind.path, wxS("Holiday")));
        // The second add runs with another kind set and must still reach the same member table,
        // where it is a duplicate: the count stays at 1.
        albums.SetKind(DBAlbums::KindPhoto);
        EXPECT_TRUE((albums.*kind.add)(kind.path, wxS("Holiday")));
        EXPECT_EQ(Count(kind.memberTable), 1);
        EXPECT_FALSE((albums.*kind.add)(kind.path, wxS("Nowhere")));
    }
    // A file is only a member of the kind it is in the library as.
    EXPECT_FALSE(albums.AddToPlaylist(video, wxS("Holiday")));
    EXPECT_FALSE(albums.AddToVideoAlbum(photo, wxS("Holiday")));
    EXPECT_FALSE(albums.AddToPhotoAlbum(song, wxS("Holiday")));
    // One member per table: the refused adds above left no rows behind.
    EXPECT_EQ(Count(wxS("Album")) + Count(wxS("VideoAlbum")) + Count(wxS("Playlist")), 3);

    // Selecting by name does follow the kind set, and "Holiday" exists in all three, so the kind
    // must be set before the members are read.
    albums.SetKind(DBAlbums::KindVideo);
    ASSERT_TRUE(albums.SelectAlbumMembers(wxS("Holiday")));
    CIVideo member;
    ASSERT_TRUE(albums.GetNextVideoMember(member));
    EXPECT_EQ(member.GetPath(), video);
    EXPECT_FALSE(albums.GetNextVideoMember(member));

    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.memberTable);
        EXPECT_TRUE((albums.*kind.remove)(kind.path, wxS("Holiday")));
        EXPECT_EQ(Count(kind.memberTable), 0);
    }
}

TEST_F(Albums, SongsLeaveEveryPlaylistAndAMissingRowEndsTheListing)
{
    // The order of these adds matters: the SQL below relies on the songs getting the ids 1, 2 and
    // 3.
    const wxString first = AddRow<test::SongRows>(wxS("1.ogg"));
    const wxString second = AddRow<test::SongRows>(wxS("2.ogg"));
    const wxString third = AddRow<test::SongRows>(wxS("3.ogg"));
    DBAlbums playlists(&m_library);
    playlists.SetKind(DBAlbums::KindPlaylist);
    for (const wxString name : {wxS("Mix"), wxS("Party")}) {
        ASSERT_TRUE(playlists.CreateAlbum(name));
        for (const wxString& path : {first, second, third})
            ASSERT_TRUE(playlists.AddToPlaylist(path, name));
    }

    DBMusicTable songs(&m_library);
    ASSERT_TRUE(songs.DeleteSongByPath(first));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM Playlist WHERE ContentID = 1")), wxS("0"));
    // Two playlists of three songs made six memberships, and the deleted song took one from each.
    EXPECT_EQ(Count(wxS("Playlist")), 4);

    // A song row deleted behind the accessor's back ends the listing there.
    m_library.GetConnection()->ExecuteUpdate(wxS("DELETE FROM MUSIC WHERE SongID = 3"));
    // Mix still names songs 2 and 3, but song 3 has no row, so the listing gives the second song
    // and stops.
    ASSERT_TRUE(playlists.SelectAlbumMembers(wxS("Mix")));
    CISong member;
    ASSERT_TRUE(playlists.GetNextSongMember(member));
    EXPECT_EQ(member.GetPath(), second);
    EXPECT_FALSE(playlists.GetNextSongMember(member));

    // A member whose file is gone comes back without a path, its row and
    // memberships gone.
    ASSERT_TRUE(wxRemoveFile(second));
    ASSERT_TRUE(playlists.SelectAlbumMembers(wxS("Party")));
    ASSERT_TRUE(playlists.GetNextSongMember(member));
    EXPECT_EQ(member.GetPath(), wxString());
    EXPECT_EQ(Count(wxS("MUSIC")), 0);
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM Playlist WHERE ContentID = 2")), wxS("0"));

    // Only song 3's memberships are left, one in each playlist, as its row was deleted by plain
    // SQL. Party takes one of them away and Mix keeps the other.
    ASSERT_TRUE(playlists.DeleteAlbum(wxS("Party")));
    EXPECT_EQ(Count(wxS("PlaylistMaster")), 1);
    EXPECT_EQ(Count(wxS("Playlist")), 1);
}

} // namespace
