// Items coming into the library node: copied into the user's music folder
// with a row of their own, or, from a media player, taken where they are;
// and song tags the library writes into the file as well as the row.

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "library/NodeDB.h"
#include "tests/core/LibraryFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <memory>

namespace {

using test::ShellQuote;

// A music player's library: its songs are files the user keeps elsewhere.
class PlayerNode : public ZoltNode
{
public:
    // The kind bits are all that sets this node apart from a plain ZoltNode; songs owned by it are
    // expected to stay where they are instead of being copied.
    PlayerNode() { AddKindBits(KIND_MEDIA_PLAYER | KIND_ITUNES); }
};

// Puts the library, a drive and a player in one registry. Members are destroyed in reverse order
// of declaration, so m_registry goes before m_threads.
class NodeDBTransfer : public test::LibraryFixture
{
protected:
    void SetUp() override
    {
        // PutFile writes into m_media, so its files lie under the drive's root.
        m_source->SetRootPath(m_media.Path());
        m_registry.AddNode(m_library);
        m_registry.AddNode(m_source);
        m_registry.AddNode(m_player);
    }
    // Runs before the members are destroyed, so threads are stopped while the nodes and the
    // registry still exist.
    void TearDown() override { m_threads.StopAllThreads(); }

    // Call this before a transfer that needs a music folder. A failed ASSERT returns from this
    // helper only, and the calling test goes on.
    void NameMusicFolder()
    {
        ASSERT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")),
                                        wxS("XDG_MUSIC_DIR=\"$HOME/Music\"\n")));
        wxFileName::Mkdir(m_sandbox.File(wxS("Music")));
    }
    // Works on a copy, so a test that rewrites tags leaves the fixture as it was. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    wxString PutFile(const wxString& name, const wxString& fixture)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    // These tags differ from the ones inside the fixture files, which shows whether a result came
    // from the item or from the file.
    std::unique_ptr<CISong> Song(const wxString& path, ZoltNode* owner)
    {
        auto song = std::make_unique<CISong>(path);
        song->SetOwner(owner);
        song->SetTitle(wxS("Blue"));
        song->SetTrack(7);
        song->SetArtist(wxS("Ann"));
        song->SetAlbum(wxS("Sea"));
        return song;
    }
    // What the sqlite3 command-line reader prints for query on the library.
    wxString Cli(const wxString& query)
    {
        return test::CaptureShell(wxS("sqlite3 ") + ShellQuote(UserPath()) + wxS(" ") + ShellQuote(query));
    }

    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::TempDir m_media;
    NodeDB* m_library = new NodeDB;
    NodeDisk* m_source = new NodeDisk;
    PlayerNode* m_player = new PlayerNode;
};

TEST_F(NodeDBTransfer, ASongOfADriveIsCopiedIntoTheMusicFolderWithItsRow)
{
    NameMusicFolder();
    const wxString source = PutFile(wxS("x.mp3"), wxS("song_id3v24.mp3"));
    // The temporary song lives until the end of this statement, so the raw pointer is good only
    // during the call.
    ASSERT_TRUE(m_library->TransferItem(Song(source, m_source).get()));
    // Built from the item's tags: artist Ann, album Sea, then track 7 padded to 07, the title Blue
    // and the source's extension.
    const wxString arrived = m_sandbox.File(wxS("Music/Ann/Sea/07 Blue.mp3"));
    // cmp exits with 0 only when the bytes match, so the item's tags were not written into the
    // copy.
    EXPECT_EQ(test::RunShell(wxS("cmp -s ") + ShellQuote(source) + wxS(" ") + ShellQuote(arrived)), 0);
    EXPECT_EQ(Cli(wxS("SELECT SongFilePath, Title FROM MUSIC")).ToStdString(),
              (arrived + wxString::FromUTF8("|\xC3\x89t\xC3\xA9 \xC3\xA0 Paris")).ToStdString())
        << "the row holds the file's own tags";
    EXPECT_EQ(m_library->GetContentList(ContentItem::MEDIA_MUSIC)->GetCount(), 1);
}

TEST_F(NodeDBTransfer, APlayersSongIsTakenWhereItIs)
{
    NameMusicFolder();
    const wxString path = PutFile(wxS("player.mp3"), wxS("song_id3v23.mp3"));
    ASSERT_TRUE(m_library->TransferItem(Song(path, m_player).get()));
    EXPECT_EQ(Cli(wxS("SELECT SongFilePath FROM MUSIC")), path);
    wxArrayString copies;
    // GetAllFiles also searches subfolders, so 0 rules out a copy at any depth.
    EXPECT_EQ(wxDir::GetAllFiles(m_sandbox.File(wxS("Music")), &copies), 0u);
    // Again: nothing new.
    EXPECT_TRUE(m_library->TransferItem(Song(path, m_player).get()));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MUSIC")), wxS("1"));

    // No owner is set, and the transfer is refused even though the library already has a row for
    // this path.
    CISong orphan(path);
    EXPECT_FALSE(m_library->TransferItem(&orphan));
}

TEST_F(NodeDBTransfer, WithoutAMusicFolderNothingIsCopied)
{
    // The same song and owner as in the first test, but NameMusicFolder is not called, so the
    // transfer must fail without adding a row.
    const wxString source = PutFile(wxS("x.mp3"), wxS("song_id3v24.mp3"));
    EXPECT_FALSE(m_library->TransferItem(Song(source, m_source).get()));
    EXPECT_EQ(Cli(wxS("SELECT count(*) FROM MUSIC")), wxS("0"));
    // A relative name is looked up in the current directory, where a copy made with an empty
    // folder path would land.
    EXPECT_FALSE(wxFileName::Exists(wxS("07 Blue.mp3")));
}

TEST_F(NodeDBTransfer, AVideoTakenInHasItsDetailsFromTheMedia)
{
    // The blank thumbnail comes from the skin beside the tests.
    m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
    GraphicsFolder graphics;
    SetGraphicsFolderInstance(&graphics);
    const wxString clip = PutFile(wxS("clip.avi"), wxS("video.avi"));
    const wxString bad = m_media.File(wxS("bad.avi"));
    // 20000 letters give the file some size but no video header, yet adding it still succeeds.
    ASSERT_TRUE(test::WriteTextFile(bad, wxString(20000, wxS('x'))));
    EXPECT_TRUE(m_library->AddVideoFile(clip));
    EXPECT_TRUE(m_library->AddVideoFile(bad));
    // The global points at a local of this test, so it is cleared before graphics goes out of
    // scope.
    SetGraphicsFolderInstance(nullptr);
    // Descending order puts clip.avi before bad.avi. The comparisons print 1 or 0, so exact sizes
    // don't matter; the second line has an empty title, duration 0 and width 0, but still a
    // thumbnail.
    EXPECT_EQ(Cli(wxS("SELECT Title, Duration, Width > 0, TNWidth > 0, length(Thumbnail) > 0 FROM VIDEOS "
                      "ORDER BY VideoFilePath DESC")),
              wxS("Test Clip|1|1|1|1\n|0|0|1|1"))
        << "a video that cannot be opened gets the blank thumbnail";
}

TEST_F(NodeDBTransfer, SongTagsGoIntoTheFileAndTheRow)
{
    const wxString path = PutFile(wxS("song.mp3"), wxS("song_id3v23.mp3"));
    ASSERT_TRUE(m_library->AddSongFile(path));
    auto* song = dynamic_cast<CISong*>(m_library->GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(path));
    ASSERT_NE(song, nullptr);
    // A snapshot taken before the setters run; NoteEditsSince needs the old values to compare
    // with, so it comes after the edits and before SaveTags.
    const std::unique_ptr<ContentItem> read(song->Clone());
    song->SetTitle(wxS("Renamed"));
    song->SetArtist(wxS("Someone Else"));
    song->NoteEditsSince(static_cast<const CISong&>(*read));
    ASSERT_TRUE(song->SaveTags(true));
    EXPECT_EQ(Cli(wxS("SELECT Title, Artist FROM MUSIC")), wxS("Renamed|Someone Else"));
    // Reads the tags back from the file without going through the library. The options print bare
    // values without keys, and Contains keeps the check independent of their order.
    const wxString tags =
        test::CaptureShell(wxS("ffprobe -v error -of default=nw=1:nk=1 -show_entries format_tags=title,artist ") +
                           ShellQuote(path));
    EXPECT_TRUE(tags.Contains(wxS("Renamed")) && tags.Contains(wxS("Someone Else"))) << tags;
}

} // namespace
