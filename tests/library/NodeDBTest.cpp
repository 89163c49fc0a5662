// The library node: photos read from PICTURES on a thread of their own,
// videos and songs read at once, new files taken in with their rows, deletion
// to the trash, albums by name, the music views' columns and the album covers
// and genre pictures it keeps for every node.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DBMusicArt.h"
#include "core/DBMusicColumns.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "library/DBPictureTable.h"
#include "library/NodeDB.h"
#include "tests/core/LibraryFixture.h"
#include "tests/devices/disk/TopWindowNotices.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <wx/stdpaths.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "r");
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

// What mutagen reads of a song's picture and track number: "<picture> <track>",
// the picture as its type (or "-" where the format has none) and md5, or
// "none"; the track as the format keeps it.
wxString PictureAndTrack(const wxString& path)
{
    static const char script[] = R"(
import base64, hashlib, sys
import mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
kind, t = type(f).__name__, f.tags
picture, track = None, None
if t is None:
    pass
elif kind == 'MP3':
    apic = t.getall('APIC')
    picture = (apic[0].type, apic[0].data) if apic else None
    track = str(t['TRCK']) if 'TRCK' in t else None
elif kind == 'MP4':
    picture = ('-', bytes(t['covr'][0])) if 'covr' in t else None
    track = '%s%s' % (t.get('trkn'), '+\xa9trk' if '\xa9trk' in t else '')
elif kind == 'FLAC':
    picture = (f.pictures[0].type, f.pictures[0].data) if f.pictures else None
    track = '/'.join(t.get('tracknumber', []) + t.get('tracktotal', []))
else:
    if 'coverart' in t:
        picture = ('-', base64.b64decode(t['coverart'][0]))
    elif 'metadata_block_picture' in t:
        p = Picture(base64.b64decode(t['metadata_block_picture'][0]))
        picture = (p.type, p.data)
    track = '/'.join(t.get('tracknumber', []) + t.get('tracktotal', []))
print('%s %s' % ('%s:%s' % (picture[0], hashlib.md5(picture[1]).hexdigest()) if picture else 'none', track))
)";
    return test::CaptureShell(wxS("/usr/bin/python3 -c ") + test::ShellQuote(script) + wxS(" ") + test::ShellQuote(path));
}

// The names of a file's tag items as mutagen lists them, lower-cased and sorted, one line.
wxString TagNames(const wxString& path)
{
    static const char script[] = R"(
import sys, mutagen
f = mutagen.File(sys.argv[1])
names = sorted(set(k.split(':')[0].lower() for k in (f.tags.keys() if f.tags else [])))
print(' '.join(names))
)";
    return test::CaptureShell(wxS("/usr/bin/python3 -c ") + test::ShellQuote(script) + wxS(" ") + test::ShellQuote(path));
}

wxString Md5(const wxString& path)
{
    return test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(path) + wxS(" | cut -c1-32"));
}

class NodeDBTest : public test::LibraryFixture
{
protected:
    // A copy of a fixture in the media folder.
    wxString PutFile(const wxString& name, const wxString& fixture)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    // Rows for count empty files in the media folder, written in one transaction.
    void AddRows(NodeDB& node, int count)
    {
        MakeFiles(m_media.File(wxString()), count);
        InsertRows(node, m_media.File(wxString()), count);
    }
    static wxString RowFile(const wxString& folder, int i) { return folder + wxString::Format("%d.jpg", i); }
    static void MakeFiles(const wxString& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(wxFFile(RowFile(folder, i), "w").Close());
    }
    // Rows naming count files of folder (a path ending in its separator).
    static void InsertRows(NodeDB& node, const wxString& folder, int count)
    {
        wxSQLite3Database* db = node.GetDatabase()->GetConnection();
        db->Begin();
        wxSQLite3Statement insert =
            db->PrepareStatement("INSERT INTO PICTURES (PictureFilePath, FileSize, Title) VALUES (?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const wxString path = RowFile(folder, i);
            insert.Bind(1, path);
            insert.Bind(2, 20000 + i);
            insert.Bind(3, wxString::Format("Photo %d", i));
            insert.ExecuteUpdate();
            insert.Reset();
        }
        db->Commit();
    }
    wxString Rows(const wxString& query) { return Dump(UserPath(), query); }
    // Runs sql on the node's own connection.
    static void Execute(NodeDB& node, const wxString& sql) { node.GetDatabase()->GetConnection()->ExecuteUpdate(sql); }

    ThreadRegistry m_threads;
    test::TempDir m_media;
};

TEST_F(NodeDBTest, IsALibraryDiskNodeOverTheDatabase)
{
    NodeDB node;
    EXPECT_EQ(node.GetKindBits(), unsigned(ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK));
    EXPECT_EQ(node.GetIconName(), wxS("icon_pc.png"));
    EXPECT_TRUE(node.IsNewDatabase());
    EXPECT_TRUE(node.SupportsPhotoAlbums() && node.SupportsVideoAlbums() && node.SupportsPlaylists());
    EXPECT_TRUE(node.CanCreateAlbums() && node.CanCreatePlaylists());
    EXPECT_EQ(node.GetDeleteConfirmText(), wxS("Are you sure you want to send %d selected item(s) to the Recycle Bin?"));
    CIPhoto photo(wxS("/nowhere.jpg"));
    EXPECT_TRUE(node.ReadPhotoMetadata(&photo));
    EXPECT_FALSE(node.IsLoading());
}

TEST_F(NodeDBTest, AddPhotoFileKeepsTheMinimumUnlessLifted)
{
    NodeDB node;
    const wxString small = PutFile(wxS("small.jpg"), wxS("photo_small.jpg"));
    EXPECT_EQ(node.AddPhotoFile(small, true), nullptr);
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("0\n"));
    EXPECT_EQ(node.GetContentList(1)->GetCount(), 0);

    CIPhoto* photo = node.AddPhotoFile(small, false);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(Rows(wxS("SELECT PictureID, FileSize FROM PICTURES")), wxString::Format("%d|2956\n", photo->GetId()));
    EXPECT_EQ(photo->GetFileSize(), 2956);
    EXPECT_EQ(photo->GetOwner(), &node);
    EXPECT_EQ(node.GetContentList(1)->FindByPath(small), photo);
    EXPECT_TRUE(node.HasPhotoFile(small));
    // Once there, the file is not taken twice.
    EXPECT_EQ(node.AddPhotoFile(small, false), nullptr);

    // A row whose file went is dropped when asked about, and does not count.
    ASSERT_TRUE(wxRemoveFile(small));
    EXPECT_FALSE(node.HasPhotoFile(small));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("0\n"));
}

TEST_F(NodeDBTest, DeletePhotoSendsTheFileToTheTrashAndDropsItsRow)
{
    NodeDB node;
    const wxString path = PutFile(wxS("beach.jpg"), wxS("photo_exif.jpg"));
    ASSERT_NE(node.AddPhotoFile(path, true), nullptr);
    ASSERT_TRUE(node.CreatePhotoAlbum(wxS("Summer")));
    ASSERT_TRUE(node.AddToPhotoAlbum(wxS("Summer"), path));
    ASSERT_EQ(Rows(wxS("SELECT count(*) FROM Album")), wxS("1\n"));

    ASSERT_TRUE(node.DeletePhoto(path));
    EXPECT_FALSE(wxFileExists(path));
    const wxString trash = test::HomeSandbox::DataHome() + wxS("/Trash");
    EXPECT_TRUE(wxFileExists(trash + wxS("/files/beach.jpg")));
    EXPECT_TRUE(wxFileExists(trash + wxS("/info/beach.jpg.trashinfo")));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("0\n"));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM Album")), wxS("0\n"));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM AlbumMaster")), wxS("1\n"));
}

TEST_F(NodeDBTest, APhotoTheTrashRefusesStaysWithItsRow)
{
    NodeDB node;
    const wxString path = PutFile(wxS("beach.jpg"), wxS("photo_exif.jpg"));
    ASSERT_NE(node.AddPhotoFile(path, true), nullptr);
    // No trash folder can be made where a file stands.
    ASSERT_TRUE(test::WriteTextFile(test::HomeSandbox::DataHome() + wxS("/Trash"), wxS("not a folder")));

    EXPECT_FALSE(node.DeletePhoto(path));
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("1\n"));
}

TEST_F(NodeDBTest, AlbumsOfEachKindByName)
{
    NodeDB node;
    struct Kind
    {
        bool (NodeDB::*create)(const wxString&);
        bool (NodeDB::*load)();
        bool (NodeDB::*next)(wxString&);
        bool (NodeDB::*remove)(const wxString&);
    };
    const Kind kinds[] = {
        {&NodeDB::CreatePhotoAlbum, &NodeDB::LoadPhotoAlbums, &NodeDB::GetNextPhotoAlbumName, &NodeDB::DeletePhotoAlbum},
        {&NodeDB::CreateVideoAlbum, &NodeDB::LoadVideoAlbums, &NodeDB::GetNextVideoAlbumName, &NodeDB::DeleteVideoAlbum},
        {&NodeDB::CreatePlaylist, &NodeDB::LoadPlaylists, &NodeDB::GetNextPlaylistName, &NodeDB::DeletePlaylist},
    };
    for (const Kind& kind : kinds) {
        EXPECT_TRUE((node.*kind.create)(wxS("Zoo")));
        EXPECT_TRUE((node.*kind.create)(wxS("Art \"quoted\"")));
        EXPECT_FALSE((node.*kind.create)(wxS("Zoo")));
    }
    for (const Kind& kind : kinds) {
        // Each kind lists its own names, sorted, and then ends.
        ASSERT_TRUE((node.*kind.load)());
        std::vector<wxString> names;
        wxString name;
        while ((node.*kind.next)(name))
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<wxString>{wxS("Art \"quoted\""), wxS("Zoo")}));
        EXPECT_FALSE((node.*kind.next)(name));
        EXPECT_TRUE((node.*kind.remove)(wxS("Zoo")));
    }
    EXPECT_EQ(Rows(wxS("SELECT (SELECT count(*) FROM AlbumMaster) || (SELECT count(*) FROM VideoAlbumMaster)"
                       " || (SELECT count(*) FROM PlaylistMaster)")),
              wxS("111\n"));
}

TEST_F(NodeDBTest, MusicColumnsAreStoredUnderTheNodeKind)
{
    NodeDB node;
    MusicColumnRecord record;
    EXPECT_FALSE(node.DeleteMusicColumn(record));  // no listing begun
    record.colType = 1;
    record.nodeType = ZoltNode::KIND_ITUNES;
    record.size = 120;
    record.order = 0;
    record.visible = 1;
    ASSERT_TRUE(node.AddMusicColumn(record));
    record.size = 140;
    ASSERT_TRUE(node.AddMusicColumn(record));  // updates the stored record

    ASSERT_TRUE(node.BeginMusicColumns(ZoltNode::KIND_ITUNES));
    MusicColumnRecord read;
    ASSERT_TRUE(node.GetNextMusicColumn(read));
    EXPECT_EQ(read.size, 140);
    EXPECT_FALSE(node.GetNextMusicColumn(read));
    EXPECT_TRUE(node.DeleteMusicColumn(record));
    ASSERT_TRUE(node.BeginMusicColumns(ZoltNode::KIND_ITUNES));
    EXPECT_FALSE(node.GetNextMusicColumn(read));
}

// The node (and with it the database) and the thread registry go while the
// scan reads 5,000 rows: the node's end waits for the thread, so nothing of
// it touches either afterwards (an instrumented build reports any access).
TEST_F(NodeDBTest, DeletingTheNodeMidScanWaitsForTheScan)
{
    auto threads = std::make_unique<ThreadRegistry>();
    auto node = std::make_unique<NodeDB>();
    AddRows(*node, 5000);
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    node.reset();
    threads.reset();
}

// What differs between videos and songs, for the tests that treat both alike.
struct MediaKind
{
    const char* fixture;
    const char* table;
    int mediaType;
    bool (NodeDB::*add)(const wxString&);
    bool (NodeDB::*has)(const wxString&);
    ContentList* (NodeDB::*load)(wxEvtHandler*);
    bool (NodeDB::*remove)(const wxString&);
    bool (NodeDB::*createAlbum)(const wxString&);
    bool (NodeDB::*addToAlbum)(const wxString&, const wxString&);
    bool (NodeDB::*removeFromAlbum)(const wxString&, const wxString&);
    ContentList* (NodeDB::*selectAlbum)(const wxString&);
    const char* memberTable;
};

const MediaKind kMediaKinds[] = {
    {"video.mp4", "VIDEOS", ContentItem::MEDIA_VIDEO, &NodeDB::AddVideoFile, &NodeDB::HasVideoFile,
     &NodeDB::LoadVideos, &NodeDB::DeleteVideo, &NodeDB::CreateVideoAlbum, &NodeDB::AddToVideoAlbum,
     &NodeDB::RemoveFromVideoAlbum, &NodeDB::SelectVideoAlbum, "VideoAlbum"},
    {"song_id3v23.mp3", "MUSIC", ContentItem::MEDIA_MUSIC, &NodeDB::AddSongFile, &NodeDB::HasSongFile,
     &NodeDB::LoadMusic, &NodeDB::DeleteSong, &NodeDB::CreatePlaylist, &NodeDB::AddToPlaylist,
     &NodeDB::RemoveFromPlaylist, &NodeDB::SelectPlaylist, "Playlist"},
};

TEST_F(NodeDBTest, VideoAndSongFilesAreTakenOnceWithTheirRows)
{
    for (const MediaKind& kind : kMediaKinds) {
        SCOPED_TRACE(kind.table);
        NodeDB node;
        const wxString path = PutFile(wxString::Format("a-%s", kind.fixture), kind.fixture);
        const wxString count = wxString::Format("SELECT count(*) FROM %s", kind.table);
        EXPECT_FALSE((node.*kind.has)(path));
        ASSERT_TRUE((node.*kind.add)(path));
        EXPECT_TRUE((node.*kind.has)(path));
        EXPECT_EQ(Rows(count), wxS("1\n"));
        ContentItem* item = node.GetContentList(kind.mediaType)->FindByPath(path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetOwner(), &node);
        EXPECT_NE(item->GetId(), -1);
        // Once there, the file is not taken twice.
        EXPECT_FALSE((node.*kind.add)(path));
        EXPECT_EQ(Rows(count), wxS("1\n"));
        EXPECT_EQ(node.GetContentList(kind.mediaType)->GetCount(), 1);
        EXPECT_FALSE((node.*kind.has)(m_media.File(wxS("other"))));
    }
}

// Paths that name the media folder's file only from the folder the program
// was started from (the media folder), or through "." and ".." parts.
std::vector<wxString> OddPaths(const wxString& folder, const wxString& name)
{
    if (!wxDirExists(folder + wxS("/sub")))
        wxMkdir(folder + wxS("/sub"));
    return {name, wxS("./") + name, wxS("../") + wxFileName(folder).GetFullName() + wxS("/") + name,
            folder + wxS("/sub/../") + name, folder + wxS("/./") + name};
}

// Rows whose paths are not absolute name no file, wherever the program
// started: such a video or song is dropped at the load, as one whose file
// is gone, while the row of the same file's absolute path stays.
TEST_F(NodeDBTest, VideoAndSongRowsWhosePathsAreNotAbsoluteNameNoFile)
{
    for (const MediaKind& kind : kMediaKinds) {
        SCOPED_TRACE(kind.table);
        const wxString column = kind.mediaType == ContentItem::MEDIA_VIDEO ? wxS("VideoFilePath") : wxS("SongFilePath");
        const wxString kept = PutFile(wxString::Format("kept-%s", kind.fixture), kind.fixture);
        const wxString name = wxString::Format("odd-%s", kind.fixture);
        const std::vector<wxString> odd = OddPaths(m_media.Path(), name);
        {
            NodeDB node;
            ASSERT_TRUE((node.*kind.add)(kept));
            for (size_t i = 0; i < odd.size(); ++i) {
                const wxString path = PutFile(wxString::Format("%zu-%s", i, name), kind.fixture);
                ASSERT_TRUE((node.*kind.add)(path));
                wxSQLite3Statement rename = node.GetDatabase()->GetConnection()->PrepareStatement(
                    wxString::Format("UPDATE %s SET %s = ? WHERE %s = ?", kind.table, column, column));
                rename.Bind(1, odd[i]);
                rename.Bind(2, path);
                ASSERT_EQ(rename.ExecuteUpdate(), 1);
            }
        }
        PutFile(name, kind.fixture);

        test::ScopedWorkingFolder working(m_media.Path());
        for (const wxString& path : odd)
            ASSERT_TRUE(wxFileExists(path)) << path;  // each names the file from here
        NodeDB node;
        ContentList* list = (node.*kind.load)(nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 1);
        EXPECT_EQ(list->GetItem(0)->GetPath(), kept);
        EXPECT_EQ(Rows(wxString::Format("SELECT %s FROM %s", column, kind.table)), kept + wxS("\n"));
    }
}

// A file named by a path that is not absolute gets no row and no item, by
// any way in, though the path names it from where the program started.
TEST_F(NodeDBTest, FilesNamedByPathsThatAreNotAbsoluteAreNotTaken)
{
    struct Kind
    {
        const char* fixture;
        const char* table;
        int mediaType;
        ContentItem* (*make)(const wxString&);
        bool (*add)(NodeDB&, const wxString&);
    };
    const Kind kinds[] = {
        {"photo_plain.jpg", "PICTURES", ContentItem::MEDIA_PHOTO,
         [](const wxString& path) -> ContentItem* { return new CIPhoto(path); },
         [](NodeDB& node, const wxString& path) { return node.AddPhotoFile(path, false) != nullptr; }},
        {"video.mp4", "VIDEOS", ContentItem::MEDIA_VIDEO,
         [](const wxString& path) -> ContentItem* { return new CIVideo(path); },
         [](NodeDB& node, const wxString& path) { return node.AddVideoFile(path); }},
        {"song_id3v23.mp3", "MUSIC", ContentItem::MEDIA_MUSIC,
         [](const wxString& path) -> ContentItem* { return new CISong(path); },
         [](NodeDB& node, const wxString& path) { return node.AddSongFile(path); }},
    };
    // Each way in, on a file of its own: none finds the file already held.
    struct Way
    {
        const char* name;
        bool (*take)(NodeDB&, const Kind&, ContentItem&, const wxString&);
    };
    const Way ways[] = {
        {"add", [](NodeDB& node, const Kind& kind, ContentItem&, const wxString& path) { return kind.add(node, path); }},
        {"import", [](NodeDB& node, const Kind& kind, ContentItem&, const wxString& path) {
             return node.ImportFile(kind.mediaType, path) != -1;
         }},
        {"copy", [](NodeDB& node, const Kind&, ContentItem& source, const wxString& path) {
             return node.AddItemCopy(&source, path) != nullptr;
         }},
    };
    NodeDB node;
    test::ScopedWorkingFolder working(m_media.Path());
    for (const Kind& kind : kinds) {
        for (const Way& way : ways) {
            const wxString name = wxString::Format("%s-%s", way.name, kind.fixture);
            const std::unique_ptr<ContentItem> source(kind.make(PutFile(name, kind.fixture)));
            for (const wxString& path : OddPaths(m_media.Path(), name)) {
                SCOPED_TRACE(path);
                ASSERT_TRUE(wxFileExists(path));  // names the file from here
                EXPECT_FALSE(way.take(node, kind, *source, path));
            }
        }
        EXPECT_EQ(node.GetContentList(kind.mediaType)->GetCount(), 0);
        EXPECT_EQ(Rows(wxString::Format("SELECT count(*) FROM %s", kind.table)), wxS("0\n"));
    }
}

TEST_F(NodeDBTest, ASongComesWithItsTagsInItsRow)
{
    NodeDB node;
    const wxString path = PutFile(wxS("song.mp3"), wxS("song_id3v23.mp3"));
    ASSERT_TRUE(node.AddSongFile(path));
    auto* song = dynamic_cast<CISong*>(node.GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(path));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetTitle(), wxS("Sine Song"));
    EXPECT_EQ(Rows(wxS("SELECT SongID, Title, Album, Artist, Track, Genre FROM MUSIC")),
              wxString::Format("%d|Sine Song|Fixture Album|Test Artist|3|Jazz\n", song->GetId()));
}

// Videos and songs are read from their tables on the first load only; rows
// whose files are gone are dropped and not listed; songs come by album and
// track.
TEST_F(NodeDBTest, VideosAndMusicAreReadFromTheirTablesOnce)
{
    const std::vector<std::pair<wxString, int>> songs = {
        {wxS("Beta"), 2}, {wxS("Alpha"), 9}, {wxS("Beta"), 1}, {wxS("Alpha"), 3}};
    {
        NodeDB node;
        for (size_t i = 0; i < songs.size(); ++i) {
            const wxString path = PutFile(wxString::Format("%zu.mp3", i), wxS("song_id3v23.mp3"));
            ASSERT_TRUE(node.AddSongFile(path));
            CISong* song = dynamic_cast<CISong*>(node.GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(path));
            song->SetAlbum(songs[i].first.wx_str());
            song->SetTrack(songs[i].second);
            ASSERT_TRUE(node.WriteSongInfo(song, false));
        }
        ASSERT_TRUE(node.AddVideoFile(PutFile(wxS("clip.mp4"), wxS("video.mp4"))));
        ASSERT_TRUE(node.AddVideoFile(PutFile(wxS("gone.avi"), wxS("video.avi"))));
    }
    ASSERT_TRUE(wxRemoveFile(m_media.File(wxS("gone.avi"))));

    NodeDB node;
    ContentList* videos = node.LoadVideos(nullptr);
    ASSERT_NE(videos, nullptr);
    EXPECT_EQ(videos->GetMediaType(), ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    EXPECT_EQ(videos->GetItem(0)->GetPath(), m_media.File(wxS("clip.mp4")));
    EXPECT_EQ(videos->GetItem(0)->GetOwner(), &node);
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM VIDEOS")), wxS("1\n"));

    ContentList* music = node.LoadMusic(nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetMediaType(), ContentItem::MEDIA_MUSIC);
    std::vector<wxString> order;
    for (int i = 0; i < music->GetCount(); ++i)
        order.push_back(wxFileName(music->GetItem(i)->GetPath()).GetName());
    EXPECT_EQ(order, (std::vector<wxString>{wxS("3"), wxS("1"), wxS("2"), wxS("0")}));

    // The tables are not read again once the lists are loaded.
    Execute(node, wxS("DELETE FROM MUSIC"));
    EXPECT_EQ(node.LoadMusic(nullptr), music);
    EXPECT_EQ(music->GetCount(), 4);
    EXPECT_EQ(node.LoadVideos(nullptr), videos);
    EXPECT_EQ(videos->GetCount(), 1);
}

TEST_F(NodeDBTest, VideoAlbumsAndPlaylistsShowTheMembersTheListHolds)
{
    for (const MediaKind& kind : kMediaKinds) {
        SCOPED_TRACE(kind.table);
        NodeDB node;
        // Without the media type's list there is nothing to show.
        EXPECT_EQ((node.*kind.selectAlbum)(wxS("Mix")), nullptr);
        const wxString first = PutFile(wxString::Format("1-%s", kind.fixture), kind.fixture);
        const wxString second = PutFile(wxString::Format("2-%s", kind.fixture), kind.fixture);
        ASSERT_TRUE((node.*kind.add)(first));
        ASSERT_TRUE((node.*kind.add)(second));
        ASSERT_TRUE((node.*kind.createAlbum)(wxS("Mix")));
        ASSERT_TRUE((node.*kind.addToAlbum)(wxS("Mix"), second));
        ASSERT_TRUE((node.*kind.addToAlbum)(wxS("Mix"), first));

        ContentList* album = (node.*kind.selectAlbum)(wxS("Mix"));
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(album->GetName(), wxS("Mix"));
        ASSERT_EQ(album->GetCount(), 2);
        EXPECT_EQ(album->GetItem(0)->GetPath(), second);
        EXPECT_EQ(album->GetItem(1)->GetPath(), first);
        EXPECT_EQ(album->GetItem(0), node.GetContentList(kind.mediaType)->FindByPath(second));
        EXPECT_EQ((node.*kind.selectAlbum)(wxS("Nothing")), nullptr);

        ASSERT_TRUE((node.*kind.removeFromAlbum)(wxS("Mix"), second));
        EXPECT_EQ(Rows(wxString::Format("SELECT count(*) FROM %s", kind.memberTable)), wxS("1\n"));
        // A member the loaded list does not hold is left out.
        node.GetContentList(kind.mediaType)->Clear();
        album = (node.*kind.selectAlbum)(wxS("Mix"));
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(album->GetCount(), 0);
    }
}

TEST_F(NodeDBTest, DeletingAVideoOrSongSendsItToTheTrashAndDropsItsRow)
{
    const wxString trash = test::HomeSandbox::DataHome() + wxS("/Trash");
    for (const MediaKind& kind : kMediaKinds) {
        SCOPED_TRACE(kind.table);
        NodeDB node;
        const wxString name = wxString::Format("del-%s", kind.fixture);
        const wxString path = PutFile(name, kind.fixture);
        ASSERT_TRUE((node.*kind.add)(path));
        ASSERT_TRUE((node.*kind.createAlbum)(wxS("Keep")));
        ASSERT_TRUE((node.*kind.addToAlbum)(wxS("Keep"), path));

        ASSERT_TRUE((node.*kind.remove)(path));
        EXPECT_FALSE(wxFileExists(path));
        EXPECT_TRUE(wxFileExists(trash + wxS("/files/") + name));
        EXPECT_EQ(Rows(wxString::Format("SELECT count(*) FROM %s", kind.table)), wxS("0\n"));
        EXPECT_EQ(Rows(wxString::Format("SELECT count(*) FROM %s", kind.memberTable)), wxS("0\n"));
    }
}

TEST_F(NodeDBTest, AVideoOrSongTheTrashRefusesStaysWithItsRow)
{
    ASSERT_TRUE(test::WriteTextFile(test::HomeSandbox::DataHome() + wxS("/Trash"), wxS("not a folder")));
    for (const MediaKind& kind : kMediaKinds) {
        SCOPED_TRACE(kind.table);
        NodeDB node;
        const wxString path = PutFile(wxString::Format("stay-%s", kind.fixture), kind.fixture);
        ASSERT_TRUE((node.*kind.add)(path));
        EXPECT_FALSE((node.*kind.remove)(path));
        EXPECT_TRUE(wxFileExists(path));
        EXPECT_EQ(Rows(wxString::Format("SELECT count(*) FROM %s", kind.table)), wxS("1\n"));
    }
}

TEST_F(NodeDBTest, EditedDetailsGoToTheRows)
{
    NodeDB node;
    const wxString photoPath = PutFile(wxS("beach.jpg"), wxS("photo_exif.jpg"));
    CIPhoto* photo = node.AddPhotoFile(photoPath, true);
    ASSERT_NE(photo, nullptr);
    photo->SetTitle(wxS("Sunset \"it's\""));
    EXPECT_TRUE(node.WritePhotoMetadata(photo));
    EXPECT_EQ(Rows(wxS("SELECT Title FROM PICTURES")), wxS("Sunset \"it's\"\n"));
    // A JPEG that cannot take the fields is a failed save, and the row
    // keeps what the file holds.
    ASSERT_TRUE(test::WriteTextFile(photoPath, wxS("no longer a picture")));
    photo->SetTitle(wxS("Lost"));
    EXPECT_FALSE(node.WritePhotoMetadata(photo));
    EXPECT_EQ(Rows(wxS("SELECT Title FROM PICTURES")), wxS("Sunset \"it's\"\n"));

    const wxString videoPath = PutFile(wxS("clip.mp4"), wxS("video.mp4"));
    ASSERT_TRUE(node.AddVideoFile(videoPath));
    ContentItem* video = node.GetContentList(ContentItem::MEDIA_VIDEO)->FindByPath(videoPath);
    video->SetTitle(wxS("Holiday"));
    EXPECT_TRUE(node.WriteVideoInfo(video));
    EXPECT_EQ(Rows(wxS("SELECT Title FROM VIDEOS")), wxS("Holiday\n"));

    const wxString songPath = PutFile(wxS("song.mp3"), wxS("song_id3v23.mp3"));
    ASSERT_TRUE(node.AddSongFile(songPath));
    auto* song = dynamic_cast<CISong*>(node.GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(songPath));
    song->SetTitle(wxS("Renamed"));
    EXPECT_TRUE(node.WriteSongInfo(song, false));
    EXPECT_EQ(Rows(wxS("SELECT Title FROM MUSIC")), wxS("Renamed\n"));

    // Tags that cannot be written into the file leave the row as it was.
    ASSERT_TRUE(test::WriteTextFile(songPath, wxS("no longer audio")));
    song->SetTitle(wxS("Lost"));
    EXPECT_FALSE(node.WriteSongInfo(song, true));
    EXPECT_EQ(Rows(wxS("SELECT Title FROM MUSIC")), wxS("Renamed\n"));

    // An item of another media type is no photo, video or song to write.
    EXPECT_FALSE(node.WriteVideoInfo(photo));
    EXPECT_FALSE(node.WriteSongInfo(video, false));
    EXPECT_FALSE(node.WritePhotoMetadata(song));
}

// Saving a song's tags keeps what its file holds: its own picture, unless
// the user changed the album's cover, and the track total; a file without a
// picture gets the library's cover. The row follows the file's new size.
TEST_F(NodeDBTest, SavingASongKeepsThePictureAndTheTotalItsFileHolds)
{
    // The album covers are the registered library's.
    NodeRegistry registry;
    auto* library = new NodeDB;
    registry.AddNode(library);
    NodeDB& node = *library;
    // An MP3 whose picture is of type "Other", with a track total.
    const wxString made = m_media.File(wxS("made.mp3"));
    ASSERT_TRUE(wxCopyFile(test::FixturePath(wxS("song_cbr128.mp3")), made));
    ASSERT_EQ(0, test::RunShell(wxS("eyeD3 -Q --no-color -t Own -A 'Own Album' -n 1 -N 8 --add-image=") +
                                test::ShellQuote(test::FixturePath(wxS("photo_plain.jpg")) + wxS(":OTHER")) +
                                wxS(" ") + test::ShellQuote(made) + wxS(" > /dev/null")));
    const wxString cover = test::FixturePath(wxS("cover.jpg"));
    const wxString plain = test::FixturePath(wxS("photo_plain.jpg"));
    const wxImage other(test::FixturePath(wxS("photo.png")));
    ASSERT_TRUE(other.IsOk());

    enum class Cover { Kept, Changed, Deleted };
    const struct
    {
        const char* name;
        wxString source;
        Cover cover;
        const char* picture; // what the file then holds: "own", "library" or "none"
        const char* track;
    } cases[] = {
        {"an MP3 picture of type Other", made, Cover::Kept, "own", "01/08"},
        {"an M4A cover", test::FixturePath(wxS("song_tagged.m4a")), Cover::Kept, "own", "[(3, 12)]"},
        {"a FLAC picture", test::FixturePath(wxS("song_tagged.flac")), Cover::Kept, "own", "3/12"},
        {"an Ogg picture block", test::FixturePath(wxS("song_picture.ogg")), Cover::Kept, "own", "3/12"},
        {"an MP3 without a picture", test::FixturePath(wxS("song_cbr128.mp3")), Cover::Kept, "library", "None"},
        {"a cover the user changed", made, Cover::Changed, "library", "01/08"},
        {"a cover the user deleted", made, Cover::Deleted, "none", "01/08"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_media.File(wxString::Format("song%d.", index++) + wxFileName(c.source).GetExt());
        ASSERT_TRUE(wxCopyFile(c.source, path));
        const wxString before = PictureAndTrack(path);
        ASSERT_TRUE(node.AddSongFile(path));
        auto* song = dynamic_cast<CISong*>(node.GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(path));
        ASSERT_NE(song, nullptr);
        // The album's cover in the library: the file's own picture, re-encoded, or one of the library's.
        const wxString album = song->GetAlbum().empty() ? wxString(wxS("Lone Album")) : song->GetAlbum();
        const std::unique_ptr<ContentItem> read(song->Clone());
        song->SetAlbum(album.wx_str());
        ASSERT_TRUE(node.SetAlbumCover(album, c.cover == Cover::Changed ? other : wxImage(cover)));
        if (c.cover == Cover::Deleted) {
            ASSERT_TRUE(node.DeleteAlbumCover(album));
        }
        wxString libraryCover;
        const bool hasLibraryCover = node.GetAlbumCoverPath(album, libraryCover);
        song->SetCoverChanged(c.cover != Cover::Kept);

        song->SetTitle(wxS("Only the title"));
        song->NoteEditsSince(static_cast<const CISong&>(*read));
        ASSERT_TRUE(node.WriteSongInfo(song, true));
        EXPECT_FALSE(song->IsCoverChanged());
        const wxString after = PictureAndTrack(path);
        const wxString picture = after.BeforeFirst(' ');
        if (wxString(c.picture) == wxS("own")) {
            EXPECT_EQ(before.BeforeFirst(' '), picture);
        } else if (wxString(c.picture) == wxS("library")) {
            ASSERT_TRUE(hasLibraryCover);
            EXPECT_EQ(Md5(libraryCover), picture.AfterFirst(':'));
        } else {
            EXPECT_EQ(wxS("none"), picture);
        }
        EXPECT_EQ(c.track, after.AfterFirst(' '));
        EXPECT_EQ(Rows(wxString::Format("SELECT FileSize FROM MUSIC WHERE SongID = %d", song->GetId())),
                  wxString::Format("%lld\n", (long long)wxFileName::GetSize(path).GetValue()));
        EXPECT_EQ(song->GetFileSize(), std::int64_t(wxFileName::GetSize(path).GetValue()));
        node.DeleteAlbumCover(album);
    }
}

// A save of a song whose title alone changed adds no item its file did not
// have, but the title where it had none (in WMA with its extended twin).
TEST_F(NodeDBTest, SavingASongAddsNoItemItsFileDidNotHave)
{
    NodeRegistry registry;
    auto* library = new NodeDB;
    registry.AddNode(library);
    NodeDB& node = *library;
    const struct
    {
        const char* fixture;
        const char* added; // the names of the new items
    } cases[] = {
        {"song_id3v23.mp3", ""},          {"song_cbr128.mp3", "tit2"},
        {"song_tagged.m4a", ""},          {"song_plain.m4a", "\u00A9nam"},
        {"song_tagged.ogg", ""},          {"song_plain.ogg", "title"},
        {"song_tagged.flac", ""},         {"song_tagged.wma", "wm/title"},
        {"song_plain.wma", "wm/title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const wxString path = PutFile(c.fixture, c.fixture);
        const wxArrayString before = wxSplit(TagNames(path), ' ', 0);
        ASSERT_TRUE(node.AddSongFile(path));
        auto* song = dynamic_cast<CISong*>(node.GetContentList(ContentItem::MEDIA_MUSIC)->FindByPath(path));
        ASSERT_NE(song, nullptr);
        // No library cover to give a file without a picture (the test above has that).
        node.DeleteAlbumCover(song->GetAlbum());
        const std::unique_ptr<ContentItem> read(song->Clone());
        song->SetTitle(wxS("Only the title"));
        song->NoteEditsSince(static_cast<const CISong&>(*read));
        ASSERT_TRUE(node.WriteSongInfo(song, true));
        wxString added;
        for (const wxString& name : wxSplit(TagNames(path), ' ', 0))
            if (!name.empty() && before.Index(name) == wxNOT_FOUND)
                added << (added.empty() ? wxS("") : wxS(" ")) << name;
        EXPECT_EQ(wxString::FromUTF8(c.added), added);
    }
}

TEST_F(NodeDBTest, KeepsAlbumCoversAndGenrePicturesForEveryNode)
{
    NodeDB node;
    LibraryServices& library = node;
    wxString path = wxS("stale");
    EXPECT_FALSE(library.GetAlbumCoverPath(wxString(), path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(library.GetAlbumCoverPath(wxS("Fixture Album"), path));
    ASSERT_TRUE(library.AddAlbumCover(wxS("Fixture Album"), wxS("/covers/1.jpg")));
    EXPECT_FALSE(library.AddAlbumCover(wxS("Fixture Album"), wxS("/covers/2.jpg")));
    ASSERT_TRUE(library.GetAlbumCoverPath(wxS("Fixture Album"), path));
    EXPECT_EQ(path, wxS("/covers/1.jpg"));
    EXPECT_TRUE(library.DeleteAlbumCover(wxS("Fixture Album")));
    EXPECT_FALSE(library.GetAlbumCoverPath(wxS("Fixture Album"), path));

    // Distinct genres of the songs, empty ones left out.
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        ASSERT_TRUE(node.AddSongFile(PutFile(name, wxS("song_id3v23.mp3"))));
    Execute(node, wxS("UPDATE MUSIC SET Genre = '' WHERE SongFilePath LIKE '%3.mp3'"));
    wxArrayString genres;
    ASSERT_TRUE(library.GetGenres(genres));
    ASSERT_EQ(genres.size(), 1u);
    EXPECT_EQ(genres[0], wxS("Jazz"));

    // A genre without a picture row gets its picture name.
    EXPECT_EQ(library.GetGenreImagePath(wxS("Pop/Rock")), wxS("pop_rock"));
    DBMusicGenre pictures(node.GetDatabase());
    ASSERT_TRUE(pictures.AddImage(wxS("Pop/Rock"), wxS("/genres/poprock.png")));
    EXPECT_EQ(library.GetGenreImagePath(wxS("Pop/Rock")), wxS("/genres/poprock.png"));
}

class NodeDBGui : public NodeDBTest
{
protected:
    test::TopWindowNotices m_notices;
};

TEST_F(NodeDBGui, PhotosAreReadOnceWithNoticesDuringAndAtTheEnd)
{
    test::StatementTrace trace;  // sees connections opened after it
    NodeDB node;
    AddRows(node, 1199);
    // A row whose file is gone is listed: the scan does not look at files.
    node.GetDatabase()->GetConnection()->ExecuteUpdate(
        wxS("INSERT INTO PICTURES (PictureFilePath) VALUES ('/nowhere/gone.jpg')"));
    trace.Clear();

    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);
    ASSERT_TRUE(test::PumpUntil([&] { return m_notices.mediaTypes.size() >= 3 && photos->GetCount() == 1200; }));
    m_notices.Drain();
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);

    // After the 501st and the 1,002nd photo, and at the end.
    EXPECT_EQ(m_notices.mediaTypes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(m_notices.nodes, (std::vector<void*>(3, &node)));
    EXPECT_EQ(photos->GetCount(), 1200);

    // Shown, the photo whose file is gone loses its row; used, so does one
    // whose file went since.
    ContentItem* gone = photos->FindByPath(wxS("/nowhere/gone.jpg"));
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->LoadThumbnail(160, 160));
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("1199\n"));
    EXPECT_TRUE(photos->GetItem(1)->PhotoFileExists());
    ASSERT_TRUE(wxRemoveFile(photos->GetItem(1)->GetPath()));
    EXPECT_FALSE(photos->GetItem(1)->PhotoFileExists());
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("1198\n"));
    EXPECT_EQ(photos->GetMediaType(), 1);
    int fullReads = 0;
    for (const std::string& statement : trace.Statements()) {
        if (statement.find("FROM Pictures") != std::string::npos && statement.find("WHERE") == std::string::npos)
            ++fullReads;
    }
    EXPECT_EQ(fullReads, 1);
    auto* photo = dynamic_cast<CIPhoto*>(photos->FindByPath(m_media.File(wxS("7.jpg"))));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetTitle(), wxS("Photo 7"));
    EXPECT_EQ(photo->GetFileSize(), 20007);
    EXPECT_EQ(photo->GetOwner(), &node);

    // An album shows the members the photo list holds.
    ASSERT_TRUE(node.CreatePhotoAlbum(wxS("Best")));
    ASSERT_TRUE(node.AddToPhotoAlbum(wxS("Best"), photo->GetPath()));
    ContentList* album = node.SelectPhotoAlbum(wxS("Best"));
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->GetName(), wxS("Best"));
    ASSERT_EQ(album->GetCount(), 1);
    EXPECT_EQ(album->GetItem(0), photo);
    EXPECT_EQ(node.SelectPhotoAlbum(wxS("Worst")), nullptr);
}

// A photo row whose path is not absolute is not listed by the scan, and a
// read that looks at files drops it, wherever the program started.
TEST_F(NodeDBGui, PhotoRowsWhosePathsAreNotAbsoluteNameNoFile)
{
    NodeDB node;
    AddRows(node, 1);
    const wxString kept = RowFile(m_media.File(wxString()), 0);
    PutFile(wxS("odd.jpg"), wxS("photo_small.jpg"));
    const std::vector<wxString> odd = OddPaths(m_media.Path(), wxS("odd.jpg"));
    wxSQLite3Statement insert =
        node.GetDatabase()->GetConnection()->PrepareStatement("INSERT INTO PICTURES (PictureFilePath) VALUES (?)");
    for (const wxString& path : odd) {
        insert.Bind(1, path);
        insert.ExecuteUpdate();
        insert.Reset();
    }

    test::ScopedWorkingFolder working(m_media.Path());
    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    ASSERT_TRUE(test::PumpUntil(
        [&] { return !m_notices.mediaTypes.empty() && !node.IsListFilling(ContentItem::MEDIA_PHOTO); }));
    m_notices.Drain();
    ASSERT_EQ(photos->GetCount(), 1);
    EXPECT_EQ(photos->GetItem(0)->GetPath(), kept);

    DBPictureTable pictures(node.GetDatabase());
    for (const wxString& path : odd) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(wxFileExists(path));  // names the file from here
        PictureRecord record;
        ASSERT_TRUE(pictures.GetPictureByPath(path, record));
        EXPECT_TRUE(record.removed);
    }
    EXPECT_EQ(Rows(wxS("SELECT PictureFilePath FROM PICTURES")), kept + wxS("\n"));
}

// Loading the photos loads no thumbnail: were a loader started with the
// scan, it would load the thumbnails of the first 700 rows whenever the scan
// got ahead of it, for no view. A view's request (as a grid asks while it
// draws) starts it, and its notices reach the sink given to LoadPhotos.
TEST_F(NodeDBGui, PhotoThumbnailsAreLoadedOnlyWhenAViewAsks)
{
    NodeDB node;
    const int rows = 30;
    for (int i = 0; i < rows; ++i)
        PutFile(wxString::Format("%d.jpg", i), wxS("photo_small.jpg"));
    InsertRows(node, m_media.File(wxString()), rows);
    int loadedNotices = 0;
    wxEvtHandler sink;
    sink.Bind(wxEVT_THUMBNAILS_LOADED, [&](wxCommandEvent&) { ++loadedNotices; });

    ContentList* photos = node.LoadPhotos(&sink);
    ASSERT_NE(photos, nullptr);
    EXPECT_FALSE(photos->IsLoaderRunning());
    ASSERT_TRUE(test::PumpUntil([&] { return photos->GetCount() == rows && !m_notices.mediaTypes.empty(); }));
    m_notices.Drain();
    EXPECT_FALSE(photos->IsLoaderRunning());
    EXPECT_EQ(photos->CountThumbnails(), 0);
    EXPECT_EQ(loadedNotices, 0);

    ContentItem* shown = photos->GetItem(7);
    shown->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    photos->ResumeLoading();
    ASSERT_TRUE(test::PumpUntil([&] { return !photos->IsLoaderRunning() && loadedNotices > 0; }));
    EXPECT_TRUE(shown->HasThumbnail());
}

// The scan reads rows and nothing else: run again under strace, a scan of
// 1,000 rows names none of their files in a system call. The second run is
// this test with ZM_SCAN_TRACE_FOLDER set, and only scans.
TEST_F(NodeDBGui, AScanOfAThousandRowsLooksAtNoneOfTheirFiles)
{
    const int rows = 1000;
    wxString folder;
    if (wxGetEnv(wxS("ZM_SCAN_TRACE_FOLDER"), &folder)) {
        NodeDB node;
        InsertRows(node, folder, rows);
        ContentList* photos = node.LoadPhotos(nullptr);
        ASSERT_TRUE(test::PumpUntil([&] { return photos->GetCount() == rows && !m_notices.mediaTypes.empty(); }));
        std::puts("scanned");
        return;
    }
    folder = m_media.File(wxS("scanned")) + wxS("/");
    ASSERT_TRUE(wxMkdir(folder));
    MakeFiles(folder, rows);
    const wxString log = m_media.File(wxS("strace.log"));
    const wxString output = m_media.File(wxS("child.txt"));
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    const wxString command = wxString::Format(
        "ZM_SCAN_TRACE_FOLDER='%s' strace -f -qq -e trace=%%file,%%stat,%%desc -o '%s' '%s' "
        "--gtest_filter=%s.%s > '%s' 2>&1",
        folder, log, wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetFullPath(), self->test_suite_name(),
        self->name(), output);
    ASSERT_EQ(std::system(command.fn_str()), 0) << ReadText(output);
    ASSERT_TRUE(ReadText(output).Contains(wxS("scanned"))) << ReadText(output);
    const wxString calls = ReadText(log);
    ASSERT_TRUE(calls.Contains(wxS("Trovanel.db")));  // the trace saw the run's files
    EXPECT_FALSE(calls.Contains(folder)) << "a photo's file was looked at";
}

} // namespace
