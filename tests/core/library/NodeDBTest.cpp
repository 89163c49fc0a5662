// The library node: photos read from PICTURES on a thread of their own, new
// photo files taken in with their rows, deletion to the trash, albums by name
// and the music views' columns.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/DBMusicColumns.h"
#include "core/ThreadRegistry.h"
#include "core/library/NodeDB.h"
#include "tests/core/LibraryFixture.h"
#include "tests/devices/disk/TopWindowNotices.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <vector>

namespace {

class NodeDBTest : public test::LibraryFixture
{
protected:
    // A copy of a fixture in the media folder.
    wxString PutPhoto(const wxString& name, const wxString& fixture)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    // Rows for count empty files (the table only asks that they exist),
    // written in one transaction.
    void AddRows(NodeDB& node, int count)
    {
        wxSQLite3Database* db = node.GetDatabase()->GetConnection();
        db->Begin();
        wxSQLite3Statement insert =
            db->PrepareStatement("INSERT INTO PICTURES (PictureFilePath, FileSize, Title) VALUES (?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const wxString path = m_media.File(wxString::Format("%d.jpg", i));
            ASSERT_TRUE(wxFFile(path, "w").Close());
            insert.Bind(1, path);
            insert.Bind(2, 20000 + i);
            insert.Bind(3, wxString::Format("Photo %d", i));
            insert.ExecuteUpdate();
            insert.Reset();
        }
        db->Commit();
    }
    wxString Rows(const wxString& query) { return Dump(UserPath(), query); }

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
    const wxString small = PutPhoto(wxS("small.jpg"), wxS("photo_small.jpg"));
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
    const wxString path = PutPhoto(wxS("beach.jpg"), wxS("photo_exif.jpg"));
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
    const wxString path = PutPhoto(wxS("beach.jpg"), wxS("photo_exif.jpg"));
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
    photos->StopLoader();
    node.reset();
    threads.reset();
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
    AddRows(node, 1200);
    // A row whose file is gone is dropped and not listed.
    node.GetDatabase()->GetConnection()->ExecuteUpdate(
        wxS("INSERT INTO PICTURES (PictureFilePath) VALUES ('/nowhere/gone.jpg')"));
    trace.Clear();

    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);
    photos->StopLoader();
    ASSERT_TRUE(test::PumpUntil([&] { return m_notices.mediaTypes.size() >= 3 && photos->GetCount() == 1200; }));
    m_notices.Drain();
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);
    photos->StopLoader();

    // After the 501st and the 1,002nd photo, and at the end.
    EXPECT_EQ(m_notices.mediaTypes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(m_notices.nodes, (std::vector<void*>(3, &node)));
    EXPECT_EQ(photos->GetCount(), 1200);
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
    EXPECT_EQ(Rows(wxS("SELECT count(*) FROM PICTURES")), wxS("1200\n"));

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

} // namespace
