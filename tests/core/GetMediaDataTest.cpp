// The get-media record: the camera share tag found in fetched files, the
// share targets it records, and the folder each fetched file goes to.

#include "core/GetMediaData.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <memory>
#include <iterator>
#include <string>

namespace {

// Seven characters. A tag in a file is this text followed by one code byte, eight bytes in all;
// the offsets in the tests below are worked out from that.
const std::string kTag = "Sendrok";

// Opened in binary mode so that the bytes reach the disk unchanged. An ASSERT that fails here
// leaves only this helper; the calling test goes on.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(bytes.size(), file.Write(bytes.data(), bytes.size()));
}

// A file of filler bytes with text put at offset.
std::string Filler(size_t size, size_t offset, const std::string& text)
{
    std::string bytes(size, 'x');
    // Overwrites in place, so the file keeps its size as long as offset plus the text's length
    // does not pass the end. The filler 'x' does not occur in the tag and cannot complete one by
    // chance.
    bytes.replace(offset, text.size(), text);
    return bytes;
}

std::string Tag(int code)
{
    // The code is appended as a single byte, and std::string keeps it even when it is 0. Codes
    // above 127 may be negative as a char, but the byte written is the same.
    return kTag + char(code);
}

} // namespace

TEST(GetMediaData, TagCodesOfTheTableAreRecordedOthersEndTheScan)
{
    struct Case
    {
        std::string bytes;
        int recorded;  // 0: no record
    };
    // Codes 2 and 3 are recorded as 9, the current Twitter code, yet a 9 in the file itself is not
    // accepted. A refused code such as 0 or 127 stops the scan, while 128 and 255 are skipped, so
    // the 7 after them is still found. In the case at offset 93 the text fills bytes 93 to 99 of a
    // 100-byte file and no code byte follows.
    const Case cases[] = {
        {Filler(100, 10, Tag(1)), 1},
        {Filler(100, 10, Tag(2)), 9},
        {Filler(100, 10, Tag(3)), 9},
        {Filler(100, 10, Tag(4)), 4},
        {Filler(100, 10, Tag(5)), 5},
        {Filler(100, 10, Tag(8)), 8},
        {Filler(100, 10, Tag(0)), 0},
        {Filler(100, 10, Tag(9)), 0},
        {Filler(100, 10, Tag(127)), 0},
        // Byte 128 and up are passed over; the next tag counts.
        {Filler(100, 10, Tag(128) + Tag(255) + Tag(7)), 7},
        // The first tag with a code that is not passed over ends the scan.
        {Filler(100, 10, Tag(0) + Tag(7)), 0},
        {Filler(100, 10, "Sendro" + std::string(1, char(5))), 0},
        // Tag text at the very end: its code byte would lie beyond the file.
        {Filler(100, 93, kTag), 0},
        {std::string(), 0},
    };
    test::TempDir folder;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const wxString path = folder.File(wxString::Format("f%zu.jpg", i));
        WriteBytes(path, cases[i].bytes);
        // A new record for each file, so a target found in one cannot answer for the next.
        GetMediaData data;
        EXPECT_EQ(data.ScanFileForShareTag(path), cases[i].recorded != 0);
        EXPECT_EQ(data.HasShareTargets(), cases[i].recorded != 0);
        if (cases[i].recorded) {
            // Looked up under the recorded code, not the one in the file: the case with Tag(2) is
            // found as 9.
            ASSERT_NE(data.FindShareTarget(cases[i].recorded), nullptr);
            EXPECT_EQ(data.FindShareTarget(cases[i].recorded)->path, path);
        }
    }
    GetMediaData data;
    EXPECT_FALSE(data.ScanFileForShareTag(folder.File("missing.jpg")));
}

TEST(GetMediaData, BlocksOfTheScanDoNotOverlap)
{
    struct Case
    {
        size_t offset;  // of the tag text in a file of 10000 bytes
        bool found;
    };
    // The blocks are 6144 bytes long. At 6136 the text fills 6136 to 6142 and the code sits at
    // 6143, the last byte of the first block. At 6137 the code moves to 6144, into the next block,
    // and the tag is missed. At 6140 the text itself is split. At 9992 the code is byte 9999, the
    // last of the file.
    const Case cases[] = {
        {6136, true},   // the code byte is the block's last
        {6137, false},  // the code byte starts the next block
        {6140, false},  // the text crosses the boundary
        {6144, true},   // wholly in the second block
        {9992, true},   // the file's last bytes
    };
    test::TempDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const wxString path = folder.File(wxString::Format("at%zu.mp4", c.offset));
        WriteBytes(path, Filler(10000, c.offset, Tag(6)));
        GetMediaData data;
        EXPECT_EQ(data.ScanFileForShareTag(path), c.found);
        EXPECT_EQ(data.CountShareTargets(6), c.found ? 1 : 0);
    }
}

TEST(GetMediaData, TagInACamerasMakerNoteIsFound)
{
    // A real JPEG whose maker note carries the tag, written by exiv2.
    test::TempDir folder;
    const wxString photo = folder.File("DSC0001.jpg");
    // Works on a copy, because exiv2 changes the photo in place and the fixture has to stay as it
    // is.
    ASSERT_TRUE(wxCopyFile(test::FixturePath("photo_plain.jpg"), photo));
    const wxString command = "exiv2 -M'set Exif.Photo.MakerNote Undefined 83 101 110 100 114 111 107 5' '" + photo + "'";
    ASSERT_EQ(test::RunShell(command), 0) << command;
    // Reads the note back, so that a scan failing below cannot be blamed on a note that exiv2 did
    // not store.
    ASSERT_TRUE(test::CaptureShell("exiv2 -pv '" + photo + "'").Contains("83 101 110 100 114 111 107 5"));

    GetMediaData data;
    // Scanned with the same record before the tagged photo, so the count of one below also shows
    // that this file added nothing.
    EXPECT_FALSE(data.ScanFileForShareTag(test::FixturePath("photo_exif.jpg"))) << "an untagged photo";
    EXPECT_TRUE(data.ScanFileForShareTag(photo));
    // The last value written to the maker note, 5, is the code byte, and it is recorded as the
    // Flickr target.
    EXPECT_EQ(data.CountShareTargets(SHARE_FLICKR), 1);
}

TEST(GetMediaData, ServiceNamesAndNodeKinds)
{
    struct Case
    {
        int code;
        const char* name;
        int kind;
    };
    // The three Twitter codes 2, 3 and 9 share a name and a node kind. The codes 0, 10 and -1 lie
    // outside the table and give an empty name and kind 0.
    const Case cases[] = {
        {1, "Facebook", 0x20},      {2, "Twitter", 0x800000}, {3, "Twitter", 0x800000},
        {4, "PhotoBucket", 0x40},   {5, "Flickr", 0x80},      {6, "MySpace", 0x4000},
        {7, "Picasa Albums", 0x200}, {8, "YouTube", 0x400},    {9, "Twitter", 0x800000},
        {0, "", 0},                 {10, "", 0},              {-1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts with text in it, so an unknown code has to clear the name and not merely leave it
        // alone.
        wxString name = wxS("stale");
        EXPECT_EQ(GetMediaData::GetShareTargetName(c.code, name), *c.name != 0);
        EXPECT_EQ(name, wxString(c.name));
        EXPECT_EQ(GetMediaData::GetNodeKindForShareTarget(c.code), c.kind);
    }
}

TEST(GetMediaData, ShareTargetsGroupByCodeAndMakeShareLists)
{
    NodeRegistry registry;
    // The library node the share list is expected to take as owner, for itself and for its items.
    auto* library = new test::FakeLibrary;
    registry.AddNode(library);

    GetMediaData data;
    EXPECT_FALSE(data.HasShareTargets());
    // Without a matching target the result is null, not an empty list, so callers have to check
    // it.
    EXPECT_EQ(data.CreateShareList(SHARE_TWITTER), nullptr);
    // The old codes are turned into SHARE_TWITTER when they are added, which is why the count
    // below is 3 for the current code and 0 for the old one.
    data.AddShareTarget(wxS("/cam/a.JPG"), SHARE_TWITTER_OLD);
    data.AddShareTarget(wxS("/cam/notes.txt"), SHARE_TWITTER);
    data.AddShareTarget(wxS("/cam/b.mp4"), SHARE_TWITTER_OLDER);
    data.AddShareTarget(wxS("/cam/c.jpg"), SHARE_FACEBOOK);

    EXPECT_EQ(data.CountShareTargets(SHARE_TWITTER), 3);
    EXPECT_EQ(data.CountShareTargets(SHARE_TWITTER_OLD), 0);
    // Of several targets with one code, the first added is returned.
    EXPECT_EQ(data.FindShareTarget(SHARE_TWITTER)->path, wxS("/cam/a.JPG"));
    EXPECT_EQ(data.FindShareTarget(SHARE_YOUTUBE), nullptr);

    // The caller owns the returned list, and the list in turn owns its items.
    std::unique_ptr<ContentList> list(data.CreateShareList(SHARE_TWITTER));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->OwnsItems());
    EXPECT_EQ(list->GetOwner(), library);
    ASSERT_EQ(list->GetCount(), 2) << "the text file is neither photo nor video";
    // The test creates none of these files, so photo or video is told from the name, and the
    // upper-case .JPG counts too. The skipped text file leaves no gap: the video added third is
    // item 1.
    EXPECT_EQ(list->GetItem(0)->GetPath(), wxS("/cam/a.JPG"));
    EXPECT_EQ(list->GetItem(0)->GetMediaType(), ContentItem::MEDIA_PHOTO);
    EXPECT_EQ(list->GetItem(1)->GetMediaType(), ContentItem::MEDIA_VIDEO);
    EXPECT_EQ(list->GetItem(1)->GetOwner(), library);
}

TEST(GetMediaData, ResetForgetsTheWholeRun)
{
    GetMediaData data;
    // The fields are given values other than their defaults, so that the checks after Reset cannot
    // pass by accident.
    data.m_mediaTypes = 3;
    data.m_photos = 4;
    data.SetAlbums(GetMediaData::ALBUM_NEW, wxS("Zoo"), wxS("Zoo clips"));
    data.m_folderMode = GetMediaData::FOLDER_CHOSEN;
    data.m_folder = wxS("/media/in");
    test::KindNode device(ZoltNode::KIND_DISK);
    data.m_sourceNode = &device;
    // The placeholder appears twice, and the path read back below has both replaced.
    data.SetProgramPath(wxS("%%ProgramFiles%%/Camera/get.exe %%ProgramFiles%%"));
    data.m_deleteAfterCopy = true;
    data.AddShareTarget(wxS("/cam/a.jpg"), SHARE_FLICKR);

    const wxString programs = GetProgramFilesFolder();
    EXPECT_EQ(data.GetProgramPath(), programs + wxS("/Camera/get.exe ") + programs);
    EXPECT_EQ(data.GetPhotoAlbumName(), wxS("Zoo"));
    EXPECT_EQ(data.GetVideoAlbumName(), wxS("Zoo clips"));

    // Reset is called through the base class, so it clears the fields of GetMediaData only if the
    // call is dispatched to the derived class.
    ProgressData& base = data;
    base.Reset();
    EXPECT_EQ(data.m_mediaTypes, 0);
    EXPECT_EQ(data.m_photos, 0);
    EXPECT_EQ(data.GetAlbumMode(), GetMediaData::ALBUM_NONE);
    EXPECT_EQ(data.GetPhotoAlbumName(), wxString());
    EXPECT_EQ(data.GetVideoAlbumName(), wxString());
    EXPECT_EQ(data.m_folderMode, GetMediaData::FOLDER_STANDARD);
    EXPECT_EQ(data.m_folder, wxString());
    EXPECT_EQ(data.m_sourceNode, nullptr);
    EXPECT_EQ(data.GetProgramPath(), wxString());
    EXPECT_FALSE(data.m_deleteAfterCopy);
    EXPECT_FALSE(data.HasShareTargets());
}

class GetMediaDataFolders : public testing::Test
{
protected:
    // The desktop names pictures and music folders, and videos when asked.
    void NameFolders(bool videos)
    {
        // $HOME is written literally, as the user-dirs format has it, and is resolved when the
        // file is read, against the home folder the sandbox provides.
        wxString dirs = wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
        if (videos)
            dirs += wxS("XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
        ASSERT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")), dirs));
        // Videos is created even when the file does not name it, so the fallback to Pictures
        // depends on the missing entry and not on a missing folder.
        for (const char* name : {"Pictures", "Music", "Videos"})
            wxFileName::Mkdir(m_sandbox.File(name));
    }
    wxString Folder(const char* name) const { return m_sandbox.File(name); }

    test::HomeSandbox m_sandbox;
};

TEST_F(GetMediaDataFolders, FolderModeDecidesWhereFilesGo)
{
    NameFolders(true);
    GetMediaData data;
    data.m_folder = wxS("/media/chosen");
    struct Case
    {
        int mode;
        int mask;
        wxString expected;
    };
    // Mask 1 stands for photos, 2 for videos and 4 for music. Mask 3 mixes two kinds and has no
    // single standard folder, so the result is empty, as it is for the unknown mode 7. Music goes
    // to its standard folder in the chosen and dated modes as well.
    const Case cases[] = {
        {GetMediaData::FOLDER_STANDARD, 1, Folder("Pictures")},
        {GetMediaData::FOLDER_STANDARD, 2, Folder("Videos")},
        {GetMediaData::FOLDER_STANDARD, 4, Folder("Music")},
        {GetMediaData::FOLDER_STANDARD, 3, wxString()},
        {GetMediaData::FOLDER_CHOSEN, 1, wxS("/media/chosen")},
        {GetMediaData::FOLDER_CHOSEN, 2, wxS("/media/chosen")},
        {GetMediaData::FOLDER_CHOSEN, 4, Folder("Music")},
        {GetMediaData::FOLDER_DATED, 4, Folder("Music")},
        {7, 1, wxString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("mode %d mask %d", c.mode, c.mask));
        // Only the mode changes between cases. The chosen folder stays set throughout, so the
        // standard cases also show that it is ignored there.
        data.m_folderMode = c.mode;
        EXPECT_EQ(data.GetImportFolder(c.mask, wxS("/cam/DSC0001.JPG")), c.expected);
    }
}

TEST_F(GetMediaDataFolders, WithoutVideosFolderVideosGoToPictures)
{
    NameFolders(false);
    GetMediaData data;
    // Mask 2 asks for videos.
    EXPECT_EQ(data.GetImportFolder(2, wxString()), Folder("Pictures"));
}

TEST_F(GetMediaDataFolders, DatedModeMakesTheFolderOfTheFilesDay)
{
    NameFolders(true);
    test::TempDir card;
    const wxString photo = card.File("DSC0001.JPG");
    WriteBytes(photo, "jpeg");
    // A camera card keeps the day the photo was taken as the file's time.
    const wxDateTime taken(3, wxDateTime::Mar, 2011, 12, 30);
    // Sets the access and modification times; the null leaves the creation time alone.
    ASSERT_TRUE(wxFileName(photo).SetTimes(&taken, &taken, nullptr));

    GetMediaData data;
    data.m_folderMode = GetMediaData::FOLDER_DATED;
    const wxString dated = Folder("Pictures/2011-03-03");
    for (int round = 0; round < 2; ++round) {  // made once, then found
        EXPECT_EQ(data.GetImportFolder(1, photo), dated);
        EXPECT_TRUE(wxFileName::DirExists(dated));
    }
    // The same photo, asked for as a video: the mask picks the base folder and the file's time
    // only the sub-folder.
    EXPECT_EQ(data.GetImportFolder(2, photo), Folder("Videos/2011-03-03"));
    // A file whose day cannot be read goes to the base folder, not a made-up one.
    EXPECT_EQ(data.GetImportFolder(1, card.File("gone.JPG")), Folder("Pictures"));
}
