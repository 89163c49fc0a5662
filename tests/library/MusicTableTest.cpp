// The music table over a copy of the installed template, with the songs of
// the media fixtures.

#include "core/CISong.h"
#include "library/DBAlbums.h"
#include "library/DBMusicTable.h"
#include "tests/library/TablesFixture.h"


namespace {

// Checks how song rows are stored, read back, repaired after a file has moved, and removed when
// the file can't be found. AddSong copies one fixture file and stores tags chosen by the test, so
// the tags in the row decide where a moved file is looked for. MoveFile then renames the file
// behind the table's back, and the next whole read by id has to follow it or drop the row.
class MusicTable : public test::TablesFixture
{
protected:
    // A song row for a copy of a fixture, with tags the test chooses.
    wxString AddSong(const wxString& relativePath, const wxString& albumArtist, const wxString& artist, int track,
                     const wxString& genre = wxS("Jazz"))
    {
        const wxString path = CopyMedia(wxS("song_id3v23.mp3"), relativePath);
        CISong song;
        song.SetAlbumArtist(albumArtist.wx_str());
        song.SetArtist(artist.wx_str());
        // The trailing space has to be trimmed: the moved-song test expects both the folder and
        // the album read back as "Best Of".
        song.SetAlbum(wxS("Best Of "));
        song.SetTitle(wxS("Song"));
        song.SetTrack(track);
        song.SetGenre(genre.wx_str());
        DBMusicTable songs(&m_library);
        EXPECT_TRUE(songs.AddSong(path, &song));
        return path;
    }
    // A failed ASSERT_ leaves only this helper; the calling test goes on.
    void MoveFile(const wxString& from, const wxString& relativeTo) { ASSERT_TRUE(wxRenameFile(from, MediaPath(relativeTo))); }
};

TEST_F(MusicTable, TagsTravelToTheRowAndBackWithQuotesAndYearTexts)
{
    const wxString path = CopyMedia(wxS("song_tagged.flac"), wxS("It's \"live\".flac"));
    CISong song;
    song.SetTitle(wxS("A \"quoted\" title"));
    // Pasted into a statement, this text would end the string and empty the table; it has to come
    // back as plain text.
    song.SetAlbum(wxS("x\"); DELETE FROM MUSIC; --"));
    song.SetArtist(wxS("Test Artist"));
    song.SetAlbumArtist(wxS("Various Fixtures"));
    song.SetGenre(wxS("Jazz"));
    song.SetComposer(wxS("Jane Composer"));
    song.SetComment(wxS("Generated fixture"));
    song.SetYear(wxS("1999 (remastered 2009)"));
    song.SetTrack(3);
    song.SetDuration(3);
    song.SetBitRate(125);
    song.SetRating(5);
    DBMusicTable songs(&m_library);
    ASSERT_TRUE(songs.AddSong(path, &song));
    // The test sets no file size on the item, so 47108 comes from adding the file. The year has to
    // stay text, or its remark in brackets would be lost.
    EXPECT_EQ(Cli(wxS("SELECT SongFilePath, FileSize, typeof(Year), Year, Album FROM MUSIC")),
              path + wxS("|47108|text|1999 (remastered 2009)|x\"); DELETE FROM MUSIC; --"));

    // A second add finds the row, fills the item and inserts nothing.
    CISong read;
    // False means that nothing was inserted, not that the item is unusable: it now holds the
    // stored row, and the update below works from it.
    EXPECT_FALSE(songs.AddSong(path, &read));
    EXPECT_EQ(Count(wxS("MUSIC")), 1);
    for (const auto& field : std::vector<std::pair<wxString, wxString>>{
             {read.GetPath(), path},
             {read.GetTitle(), song.GetTitle()},
             {read.GetAlbum(), song.GetAlbum()},
             {read.GetArtist(), song.GetArtist()},
             {read.GetAlbumArtist(), song.GetAlbumArtist()},
             {read.GetGenre(), song.GetGenre()},
             {read.GetComposer(), song.GetComposer()},
             {read.GetComment(), song.GetComment()},
             {read.GetYear(), song.GetYear()}})
        EXPECT_EQ(field.first, field.second);
    EXPECT_EQ(read.GetId(), 1);
    EXPECT_EQ(read.GetTrack(), 3);
    EXPECT_EQ(read.GetDuration(), 3);
    EXPECT_EQ(read.GetBitRate(), 125);
    EXPECT_EQ(read.GetRating(), 5);
    EXPECT_EQ(read.GetFileSize(), 47108);

    read.SetTitle(wxS("Renamed"));
    read.SetTrack(4);
    ASSERT_TRUE(songs.UpdateSong(&read));
    EXPECT_EQ(Cli(wxS("SELECT Title, Track FROM MUSIC")), wxS("Renamed|4"));
}

TEST_F(MusicTable, AMovedSongIsFoundWhereItsTagsPutIt)
{
    // The expected path is artist folder, album folder, then track and title. The album artist
    // names the first folder, or the artist if that is empty. The track has two digits and is left
    // out when 0, and a slash becomes an underscore: "AC/DC" with track 1 gives AC_DC/Best Of/01
    // Song.mp3.
    const struct
    {
        wxString albumArtist;
        wxString artist;
        int track;
        wxString movedTo;
        wxString artistAfter;
    } cases[] = {
        {wxS("New Artist "), wxS("Someone"), 3, wxS("New Artist/Best Of/03 Song.mp3"), wxS("Someone")},
        {wxS("New Artist"), wxS("Someone"), 0, wxS("New Artist/Best Of/Song.mp3"), wxS("Someone")},
        {wxS(""), wxS("Solo Act  "), 12, wxS("Solo Act/Best Of/12 Song.mp3"), wxS("Solo Act")},
        {wxS("AC/DC"), wxS(""), 1, wxS("AC_DC/Best Of/01 Song.mp3"), wxS("")},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movedTo);
        // A root for each case keeps files moved by earlier cases out of the search. The rows stay
        // in the table, so the counter also matches the SongID.
        const wxString root = wxString::Format("root%d/", ++id);
        const wxString oldPath = AddSong(root + wxS("Old Artist/Old Album/a.mp3"), c.albumArtist, c.artist, c.track);
        MoveFile(oldPath, root + c.movedTo);
        const wxString newPath = MediaPath(root + c.movedTo);

        DBMusicTable songs(&m_library);
        CISong read;
        // There is no separate repair call: this read finds the moved file, and the query below
        // shows that the row's path was updated too.
        ASSERT_TRUE(songs.GetSongById(id, &read, true));
        EXPECT_EQ(read.GetPath(), newPath);
        EXPECT_EQ(read.GetAlbum(), wxS("Best Of"));
        EXPECT_EQ(read.GetArtist(), c.artistAfter);
        EXPECT_EQ(Cli(wxString::Format("SELECT SongFilePath FROM MUSIC WHERE SongID = %d", id)), newPath);
    }
}

TEST_F(MusicTable, ASongFoundNowhereIsRemovedWithItsPlaylistMemberships)
{
    // Tags that would lead out of the music folder never name a candidate.
    const struct
    {
        wxString albumArtist;
        // Relative to the case's folder, with "music" beside it as the music folder. For
        // "../Elsewhere" the tags would lead from case1/music to case1/Elsewhere/Best Of/03
        // Song.mp3, exactly where the file is put. The third case is a plain miss: the tags say
        // "Not There" and the file is under "Other".
        wxString escapedTo;
    } cases[] = {
        {wxS("../Elsewhere"), wxS("Elsewhere/Best Of/03 Song.mp3")},
        {wxS(".."), wxS("Best Of/03 Song.mp3")},
        {wxS("Not There"), wxS("Other/Best Of/03 Song.mp3")},
    };
    DBAlbums playlists(&m_library);
    playlists.SetKind(DBAlbums::KindPlaylist);
    ASSERT_TRUE(playlists.CreateAlbum(wxS("Mix")));
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.albumArtist);
        // The table is emptied in each pass, yet the next song is expected under the next id, so
        // the lookups depend on ids not being used again.
        ++id;
        const wxString oldPath = AddSong(wxString::Format("case%d/music/Old Artist/Old Album/a.mp3", id),
                                         c.albumArtist, wxS("Someone"), 3);
        ASSERT_TRUE(playlists.AddToPlaylist(oldPath, wxS("Mix")));
        // The file now sits where the tag text points, outside the music folder.
        MoveFile(oldPath, wxString::Format("case%d/", id) + c.escapedTo);

        DBMusicTable songs(&m_library);
        CISong read;
        // The first read still succeeds, but with an empty path, and removes the row and its
        // membership. The same read afterwards finds no row and returns false.
        ASSERT_TRUE(songs.GetSongById(id, &read, true));
        EXPECT_EQ(read.GetPath(), wxString());
        EXPECT_EQ(Count(wxS("MUSIC")), 0);
        EXPECT_EQ(Count(wxS("Playlist")), 0);
        EXPECT_FALSE(songs.GetSongById(id, &read, true));
    }
}

TEST_F(MusicTable, GenresAreListedOnceEach)
{
    // The row count names the files: 0.mp3, 1.mp3 and 2.mp3, as each add makes one row.
    for (const wxString genre : {wxS("Rock"), wxS("Rock"), wxS("")})
        AddSong(wxString::Format("%d.mp3", Count(wxS("MUSIC"))), wxS(""), wxS("A"), 1, genre);
    DBMusicTable songs(&m_library);
    ASSERT_TRUE(songs.QueryGenres());
    wxArrayString genres;
    wxString genre;
    while (songs.GetNextGenre(genre))
        genres.Add(genre);
    // Three songs give two entries: "Rock" once, and the empty genre as an entry of its own after
    // it.
    ASSERT_EQ(genres.size(), 2u);
    EXPECT_EQ(genres[0], wxS("Rock"));
    EXPECT_EQ(genres[1], wxString());
}

} // namespace
