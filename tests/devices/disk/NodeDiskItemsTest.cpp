// A disk node's single items: where incoming items land, how they arrive,
// and what it writes into files (song tags, photo metadata, video side
// files), each checked with an independent tool.

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDataCD.h"
#include "devices/disk/NodeDisk.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using test::ShellQuote;

// cmp exits with 0 when the bytes are equal, and with another code both for a difference and for a
// file it cannot open, so a missing file answers false too.
bool SameFiles(const wxString& a, const wxString& b)
{
    return test::RunShell(wxS("cmp -s ") + ShellQuote(a) + wxS(" ") + ShellQuote(b)) == 0;
}

// The md5 muxer hashes the decoded sound, and -map 0:a keeps cover pictures out of it. Tags don't
// enter the sum either, so equal digests before and after a tag edit mean the audio is untouched.
wxString AudioDigest(const wxString& path)
{
    return test::CaptureShell(wxS("ffmpeg -v error -i ") + ShellQuote(path) + wxS(" -map 0:a -f md5 -"));
}

wxString Xpath(const wxString& file, const wxString& expression)
{
    return test::CaptureShell(wxS("xmllint --xpath ") + ShellQuote(expression) + wxS(" ") + ShellQuote(file));
}

// Close comes last in the chain because buffered bytes may reach the disk only then; a failure at
// that point answers false as well.
bool WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// The fixed seed gives the same bytes on every run, so a test that feeds them to a decoder can be
// repeated exactly.
std::string RandomBytes(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Every file below folder, relative to it, sorted.
std::vector<wxString> FilesBelow(const wxString& folder)
{
    wxArrayString found;
    // wxDIR_DIRS makes the walk enter subfolders, but the folders themselves are not listed, so an
    // empty folder left behind doesn't count as a file. wxDIR_HIDDEN makes leftovers with a
    // leading dot show up.
    wxDir::GetAllFiles(folder, &found, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<wxString> files;
    // Cuts the folder and one separator: below "/t/Music" (8 characters), "/t/Music/Ann/x.mp3"
    // becomes "Ann/x.mp3". The folder must therefore come without a trailing slash, or the first
    // letter of each name would be lost.
    for (const wxString& file : found)
        files.push_back(file.Mid(folder.length() + 1));
    // A directory walk has no fixed order; sorting lets the tests compare with a literal list.
    std::sort(files.begin(), files.end());
    return files;
}

// A node standing for an audio CD: its songs are named after tracks, not files.
class AudioCdNode : public ZoltNode
{
public:
    AudioCdNode() { AddKindBits(KIND_AUDIO_CD); }
};

// Brace lists in the tests fill this by position, so the order of the members matters. An empty
// string or track 0 stands for a tag that is absent.
struct SongFields
{
    const wchar_t* title;
    int track;
    const wchar_t* artist;
    const wchar_t* albumArtist;
    const wchar_t* album;
};

void SetFields(CISong& song, const SongFields& fields)
{
    song.SetTitle(fields.title);
    song.SetTrack(fields.track);
    song.SetArtist(fields.artist);
    song.SetAlbumArtist(fields.albumArtist);
    song.SetAlbum(fields.album);
}

// Two disk nodes over separate temporary folders: tests take items from m_source, or put files
// straight into the target folder, and check what m_target makes of them. Outside tools read the
// resulting files, so an error shared by the node's reader and writer doesn't hide itself.
class NodeDiskItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_source->SetRootPath(m_sourceDir.Path());
        m_target->SetRootPath(m_targetDir.Path());
        m_registry.AddNode(m_source);
        m_registry.AddNode(m_target);
        // The blank video thumbnail comes from the skin beside the tests.
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        // This is a global pointer to a member of the fixture, so TearDown has to reset it before
        // the fixture is destroyed.
        SetGraphicsFolderInstance(&m_graphics);
    }
    // Runs before the members are destroyed, so the threads are stopped while the registry, the
    // nodes' folders and the configuration still exist.
    void TearDown() override
    {
        SetGraphicsFolderInstance(nullptr);
        m_threads.StopAllThreads();
    }

    // A copy of a fixture in a node's root.
    static wxString Put(const test::TempDir& root, const wxString& name, const wxString& fixture)
    {
        // A failed copy is recorded but doesn't stop the test, and the path is returned all the
        // same.
        const wxString path = root.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    // A song of the source node with those fields.
    std::unique_ptr<CISong> SourceSong(const wxString& path, const SongFields& fields)
    {
        // The file need not exist: tests that ask just for a target path name a source that was
        // never created. The song is not added to any list of the source node.
        auto song = std::make_unique<CISong>(path);
        song->SetOwner(m_source);
        SetFields(*song, fields);
        return song;
    }
    wxString Target(const wxString& relative) const { return m_targetDir.Path() + wxS("/") + relative; }

    // A 2 s 160x120 AVI (MPEG-4 video, PCM sound) made by ffmpeg.
    wxString MakeClip(const wxString& folder, const wxString& name)
    {
        // Tests rely on these numbers: width 160, height 120, 10 frames a second, 2 seconds. The
        // -y option replaces an earlier clip of that name without asking.
        const wxString path = folder + wxS("/") + name;
        EXPECT_EQ(test::RunShell(wxS("ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10:duration=2 "
                                     "-f lavfi -i sine=duration=2 -c:v mpeg4 -c:a pcm_s16le -shortest -y ") +
                                 ShellQuote(path)),
                  0);
        return path;
    }

    // Members are destroyed in reverse order, so the home sandbox and the configuration outlast
    // everything declared below them.
    test::HomeSandbox m_home;
    test::ScopedConfig m_config;
    GraphicsFolder m_graphics;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::TempDir m_sourceDir;
    test::TempDir m_targetDir;
    // Created with plain new and handed to m_registry in SetUp; the tests don't delete them.
    NodeDisk* m_source = new NodeDisk;
    NodeDisk* m_target = new NodeDisk;
};

// The album artist, if set, takes the artist's place as folder, and an empty level is left out.
// Track 7 becomes the prefix "07 ", track 0 gives none, and an empty title falls back to the
// source's file name without a number. Characters such as ? and : become underscores, as do folder
// names of dots alone and a leading dot, which would hide the file.
TEST_F(NodeDiskItems, SongTargetsGoToArtistAndAlbumFoldersUnderValidVisibleNames)
{
    AudioCdNode cd;
    struct Case
    {
        SongFields fields;
        const char* sourceName;
        bool fromCd;
        const char* expected;
    } cases[] = {
        {{L"Blue", 7, L"Ann", L"", L"Sea"}, "x.mp3", false, "Music/Ann/Sea/07 Blue.mp3"},
        {{L"Blue", 0, L"Ann", L"", L"Sea"}, "x.mp3", false, "Music/Ann/Sea/Blue.mp3"},
        {{L"", 7, L"Ann", L"", L"Sea"}, "x.mp3", false, "Music/Ann/Sea/x.mp3"},
        {{L"a?b:c", 7, L"Ann", L"", L"Sea"}, "x.mp3", false, "Music/Ann/Sea/07 a_b_c.mp3"},
        {{L"Mr. Blue", 3, L"Ann  ", L"Band", L""}, "x.flac", false, "Music/Band/03 Mr. Blue.flac"},
        {{L"Blue", 7, L"Ann", L"", L"Sea"}, "Track07.cda", true, "Music/Ann/Sea/07 Blue.mp3"},
        {{L"Blue", 7, L"Ann", L"", L".."}, "x.mp3", false, "Music/Ann/_/07 Blue.mp3"},
        {{L".38 Special", 0, L"..", L"", L"."}, "x.mp3", false, "Music/_/_/_38 Special.mp3"},
        {{L"", 0, L"", L"", L""}, "x.mp3", false, "Music/x.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto song = SourceSong(m_sourceDir.File(c.sourceName), c.fields);
        // Replaces the owner that SourceSong set. With a CD as owner the .cda name of the track
        // isn't carried over, and the target gets the extension mp3. The node is declared outside
        // the loop, so it outlives each song that points to it.
        if (c.fromCd)
            song->SetOwner(&cd);
        EXPECT_EQ(m_target->GetTargetPath(song.get()), Target(c.expected));
        // Asking for the path already creates the artist and album folders, so the caller can
        // write to it at once.
        EXPECT_TRUE(wxFileName::DirExists(wxFileName(Target(c.expected)).GetPath()));
        EXPECT_FALSE(wxFileName::Exists(Target(c.expected))) << "the probe leaves no file";
    }
}

TEST_F(NodeDiskItems, WebPhotosGetAnExtensionFromTheirMimeType)
{
    // The MIME type decides the extension of a web address that has none, and jpg is used when the
    // type is empty. A local path keeps its own extension.
    const struct
    {
        const char* path;
        const char* mimeType;
        const char* expected;
    } cases[] = {
        {"http://127.0.0.1/photos/12345", "image/png", "Photos/12345.png"},
        {"http://127.0.0.1/photos/12345", "", "Photos/12345.jpg"},
        {"/elsewhere/holiday.gif", "", "Photos/holiday.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        CIPhoto photo(c.path);
        photo.SetMimeType(c.mimeType);
        EXPECT_EQ(m_target->GetTargetPath(&photo), Target(c.expected));
        EXPECT_FALSE(wxFileName::Exists(Target(c.expected)));
    }
}

TEST_F(NodeDiskItems, TargetsTheDriveRefusesGetAFreeNameInTheDefaultFolder)
{
    const SongFields fields{L"Blue", 7, L"Ann", L"", L"Sea"};
    auto song = SourceSong(m_sourceDir.File(wxS("x.mp3")), fields);
    // 300 characters exceed the 255 bytes that common Linux file systems allow for a name, so no
    // file can be created under Ann/Sea. The fallback name itself is left open: the test checks
    // just its folder, its extension and that it is free.
    song->SetTitle(wxString(300, wxS('n')));
    const wxString target = m_target->GetTargetPath(song.get());
    EXPECT_EQ(wxFileName(target).GetPath(), Target(wxS("Music")));
    EXPECT_EQ(wxFileName(target).GetExt(), wxS("mp3"));
    EXPECT_FALSE(wxFileName::Exists(target));
}

TEST_F(NodeDiskItems, TransferCopiesOnceAndNeverOverwrites)
{
    const SongFields fields{L"Blue", 7, L"Ann", L"", L"Sea"};
    const wxString first = Put(m_sourceDir, wxS("x.mp3"), wxS("song_id3v24.mp3"));
    const wxString arrived = Target(wxS("Music/Ann/Sea/07 Blue.mp3"));

    // The song is a temporary and is gone at the end of this statement. The item looked at below
    // must therefore be one the target node holds by itself, with the new path and the target as
    // owner.
    EXPECT_TRUE(m_target->TransferItem(SourceSong(first, fields).get()));
    EXPECT_TRUE(SameFiles(first, arrived));
    // Fetched once and asked again after the later transfers, so the test also relies on the node
    // keeping the same list object.
    ContentList* music = m_target->GetContentList(ContentItem::MEDIA_MUSIC);
    ASSERT_EQ(music->GetCount(), 1);
    EXPECT_EQ(music->GetItem(0)->GetPath(), arrived);
    EXPECT_EQ(music->GetItem(0)->GetOwner(), m_target);

    // The same bytes again: nothing new.
    EXPECT_TRUE(m_target->TransferItem(SourceSong(first, fields).get()));
    // A second copy would appear here under another name, such as "07 Blue1.mp3".
    EXPECT_EQ(FilesBelow(Target(wxS("Music"))), std::vector<wxString>{wxS("Ann/Sea/07 Blue.mp3")});
    EXPECT_EQ(music->GetCount(), 1);

    // Other bytes for the same name: the first file stays, the copy takes a free name.
    const wxString second = Put(m_sourceDir, wxS("y.mp3"), wxS("song_id3v23.mp3"));
    EXPECT_TRUE(m_target->TransferItem(SourceSong(second, fields).get()));
    EXPECT_TRUE(SameFiles(first, arrived));
    // The number goes between the name and the extension. Both songs have the same fields and so
    // want the same target; only their bytes differ.
    EXPECT_TRUE(SameFiles(second, Target(wxS("Music/Ann/Sea/07 Blue1.mp3"))));
    EXPECT_EQ(music->GetCount(), 2);
}

TEST_F(NodeDiskItems, FailedTransfersAnswerFalseAndLeaveNothing)
{
    const SongFields gone{L"Gone", 1, L"Ann", L"", L"Sea"};
    EXPECT_FALSE(m_target->TransferItem(SourceSong(m_sourceDir.File(wxS("missing.mp3")), gone).get()));

    // A source that ends before its known size, as a card pulled out mid-copy.
    const wxString path = Put(m_sourceDir, wxS("short.mp3"), wxS("song_id3v24.mp3"));
    auto cut = SourceSong(path, {L"Cut", 2, L"Ann", L"", L"Sea"});
    // The item claims 5000 bytes more than the file holds, so the copy meets the end of the file
    // too early. Success has to be judged by the item's size, not by reaching the end.
    cut->SetFileSize(wxFileName::GetSize(path).GetValue() + 5000);
    EXPECT_FALSE(m_target->TransferItem(cut.get()));

    // Looks for files only; the artist and album folders made while the target was chosen may
    // remain.
    EXPECT_TRUE(FilesBelow(Target(wxS("Music"))).empty());
    EXPECT_EQ(m_target->GetContentList(ContentItem::MEDIA_MUSIC)->GetCount(), 0);

    // The file exists, but the song has no owner node to take it from.
    CISong orphan(path);
    EXPECT_FALSE(m_target->TransferItem(&orphan));
}

TEST_F(NodeDiskItems, ADroppedFileOfTheNodeIsRegisteredWhereItIs)
{
    const wxString path = Put(m_targetDir, wxS("dropped.mp3"), wxS("song_id3v23.mp3"));
    CISong dropped(path);
    dropped.SetOwner(m_target);
    // Marks the song as a file from outside the node's lists; the registered item must no longer
    // carry the mark.
    dropped.SetOutsideFile(true);
    EXPECT_TRUE(m_target->TransferItem(&dropped));
    ContentList* music = m_target->GetContentList(ContentItem::MEDIA_MUSIC);
    ASSERT_EQ(music->GetCount(), 1);
    EXPECT_EQ(music->GetItem(0)->GetPath(), path);
    EXPECT_FALSE(music->GetItem(0)->IsOutsideFile());
    // The file already lies below the node's root, so it is neither moved nor copied into Music.
    EXPECT_EQ(FilesBelow(m_targetDir.Path()), std::vector<wxString>{wxS("dropped.mp3")});
}

TEST_F(NodeDiskItems, SongTagsGoIntoTheFileAndTheAudioStays)
{
    // The Vorbis comment handler keeps no album artist.
    const struct
    {
        const char* fixture;
        bool albumArtist;
    } cases[] = {{"song_id3v23.mp3", true}, {"song_id3v24.mp3", true}, {"song_tagged.flac", false},
                 {"song_tagged.ogg", false}, {"song_tagged.m4a", true}};
    for (const auto& c : cases) {
        const wxString fixture = c.fixture;
        SCOPED_TRACE(fixture);
        const wxString path = m_targetDir.File(wxS("edit.") + wxFileName(fixture).GetExt());
        ASSERT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        // Taken before the tags are written and compared afterwards, so a writer that damages the
        // sound while it resizes the tag block is noticed.
        const wxString audio = AudioDigest(path);
        CISong song(path);
        song.SetOwner(m_target);
        SetFields(song, {L"New Title", 5, L"New Artist", L"New Band", L"New Album"});
        song.SetGenre(L"Rock");
        song.SetYear(L"2021");
        song.SetComposer(L"New Composer");
        song.SetComment(wxS("New comment"));
        // Every tag it was given counts as edited.
        song.NoteEditsSince(CISong());
        EXPECT_TRUE(m_target->WriteSongInfo(&song, true));

        // Asks for the tags of both the container and the streams, because Ogg files carry theirs
        // on the stream. Each line reads like "TAG:title=New Title", which is why the checks below
        // search for "=" and the value.
        const wxString tags = test::CaptureShell(
            wxS("ffprobe -v error -of default=nw=1 -show_entries "
                "format_tags=title,artist,album,genre,date,track,composer,album_artist:"
                "stream_tags=title,artist,album,genre,date,track,composer,album_artist ") +
            ShellQuote(path));
        for (const char* value : {"New Title", "New Artist", "New Album", "Rock", "2021", "New Composer"})
            EXPECT_TRUE(tags.Contains(wxString(wxS("=")) + value)) << value << " in\n" << tags;
        // Compares in both directions: where albumArtist is false, the album artist must be absent
        // from the file.
        EXPECT_EQ(tags.Contains(wxS("=New Band")), c.albumArtist) << tags;
        EXPECT_TRUE(tags.Matches(wxS("*track=5*"))) << tags;
        EXPECT_EQ(AudioDigest(path), audio);

        // A fresh item, so the values can come only from the file and not from the song just
        // written.
        CISong again(path);
        again.SetOwner(m_target);
        ASSERT_TRUE(m_target->ReadSongInfo(&again));
        EXPECT_EQ(again.GetTitle(), wxS("New Title"));
        EXPECT_EQ(again.GetComment(), wxS("New comment"));
        EXPECT_EQ(again.GetTrack(), 5);
        // Both MP3 fixtures use the name edit.mp3, so each case clears its copy away.
        RemoveFile(path);
    }
}

TEST_F(NodeDiskItems, SongCoversAreDecodedWithinThePictureCeilingsOnly)
{
    auto* library = new test::FakeLibrary;
    m_registry.AddNode(library);
    // Songs whose front cover is a 26000 x 26000 PNG (made by eyeD3 and
    // metaflac): their tags are read, the cover is refused unread and said
    // so, and no album cover is stored.
    for (const char* fixture : {"odd_bomb_cover.mp3", "odd_bomb_cover.flac"}) {
        SCOPED_TRACE(fixture);
        const wxString path = Put(m_targetDir, wxString(fixture), fixture);
        CISong song(path);
        song.SetOwner(m_target);
        // A new log for each song, so the message of the first can't satisfy the check for the
        // second.
        test::RecordingLog log;
        ASSERT_TRUE(m_target->ReadSongInfo(&song));
        EXPECT_EQ(song.GetTitle(), wxS("Sine Song"));
        EXPECT_EQ(song.GetAlbum(), wxS("Fixture Album"));
        wxString cover;
        EXPECT_FALSE(ZoltNode::GetAlbumCoverPath(wxS("Fixture Album"), cover)) << cover;
        EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("' is too large to open: 26000 x 26000 pixels."))
            << log.Texts(wxLOG_Error);
    }
    // A cover within them becomes the album's.
    const wxString path = Put(m_targetDir, wxS("song_id3v23.mp3"), "song_id3v23.mp3");
    CISong song(path);
    song.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadSongInfo(&song));
    wxString cover;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Fixture Album"), cover));
    // The -s3 option prints the bare value, without the tag's name.
    EXPECT_EQ(test::CaptureShell(wxS("exiftool -s3 -ImageSize ") + ShellQuote(cover)), wxS("64x64"));
}

TEST_F(NodeDiskItems, SongTagsAreRefusedForPlayingSongsReadOnlyNodesAndWav)
{
    auto* cd = new NodeDataCD;
    m_registry.AddNode(cd);
    const struct
    {
        const char* fixture;
        ZoltNode* node;
        bool playing;
    } cases[] = {
        {"song_id3v24.mp3", m_target, true},
        {"song_id3v24.mp3", cd, false},
        {"song.wav", m_target, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The file lies in the target's folder even when the CD node is the owner, so that refusal
        // comes from the node and not from a file that can't be written.
        const wxString path = m_targetDir.File(wxFileName(c.fixture).GetFullName());
        ASSERT_TRUE(wxCopyFile(test::FixturePath(c.fixture), path));
        CISong song(path);
        song.SetOwner(c.node);
        song.SetPlaying(c.playing);
        song.SetTitle(wxS("Changed"));
        EXPECT_FALSE(c.node->WriteSongInfo(&song, true));
        // A refusal must also leave the bytes alone, not just answer false.
        EXPECT_TRUE(SameFiles(path, test::FixturePath(c.fixture)));
    }
}

TEST_F(NodeDiskItems, PhotoMetadataGoesIntoJpegFilesOnly)
{
    const wxString path = Put(m_targetDir, wxS("photo.jpg"), wxS("photo_exif.jpg"));
    CIPhoto photo(path);
    photo.SetOwner(m_target);
    photo.SetTitle(wxS("Harbour"));
    photo.SetDescription(wxS("Boats at dawn"));
    // The keywords go in as "a;b" and come back from Join as "a; b", with a space after the
    // separator.
    photo.GetKeywords().SetFromString(wxS("a;b"));
    photo.SetRating(4);
    ASSERT_TRUE(m_target->WritePhotoMetadata(&photo));

    const wxString shown = test::CaptureShell(wxS("exiv2 -q -pa ") + ShellQuote(path));
    for (const char* expected : {"Harbour", "Boats at dawn", "a; b"})
        EXPECT_TRUE(shown.Contains(expected)) << expected << " in\n" << shown;
    EXPECT_TRUE(shown.Matches(wxS("*Xmp.xmp.Rating*4*"))) << shown;

    CIPhoto read(path);
    ASSERT_TRUE(m_target->ReadPhotoMetadata(&read));
    EXPECT_EQ(read.GetTitle(), wxS("Harbour"));
    EXPECT_EQ(read.GetDescription(), wxS("Boats at dawn"));
    EXPECT_EQ(read.GetKeywords().Join(wxS(';')), wxS("a; b"));
    EXPECT_EQ(read.GetRating(), 4);
    // The test never set the width or the latitude. They come from the fixture, so the new titles
    // and rating must not have cost the photo its earlier metadata.
    EXPECT_EQ(read.GetWidth(), 400);
    EXPECT_NEAR(read.GetLatitude(), 48.8583, 0.001);

    const wxString png = Put(m_targetDir, wxS("photo.png"), wxS("photo.png"));
    CIPhoto picture(png);
    picture.SetTitle(wxS("Harbour"));
    EXPECT_FALSE(m_target->ReadPhotoMetadata(&picture));
    EXPECT_FALSE(m_target->WritePhotoMetadata(&picture));
    // For a PNG both calls answer false, and the file keeps its bytes.
    EXPECT_TRUE(SameFiles(png, test::FixturePath(wxS("photo.png"))));
}

TEST_F(NodeDiskItems, VideosAreReadFromTheMediaWithAFrameOrTheBlankThumbnail)
{
    const wxString clip = MakeClip(m_targetDir.Path(), wxS("clip.avi"));
    CIVideo video(clip);
    video.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadVideoFromMedia(&video));
    EXPECT_EQ(video.GetDuration(), 2);
    EXPECT_EQ(video.GetWidth(), 160);
    EXPECT_EQ(video.GetHeight(), 120);
    EXPECT_EQ(video.GetFrameRate(), 10);
    EXPECT_EQ(video.GetFileSize(), wxFileName::GetSize(clip).GetValue());
    ASSERT_TRUE(video.HasThumbnail());
    EXPECT_EQ(video.GetThumbnail()->GetSize(), wxSize(160, 120));

    CIVideo listed(clip);
    listed.SetOwner(m_target);
    wxImage image;
    ASSERT_TRUE(m_target->LoadThumbnail(image, clip, wxSize(64, 64), &listed));
    // The requested 64 x 64 is not applied to a video: the frame comes back in its own size.
    EXPECT_EQ(image.GetSize(), wxSize(160, 120));
    EXPECT_FALSE(listed.HasThumbnail()) << "the item itself is left alone";

    const wxString songPath = Put(m_targetDir, wxS("song.mp3"), wxS("song_id3v24.mp3"));
    CISong song(songPath);
    song.SetOwner(m_target);
    wxImage none;
    EXPECT_FALSE(m_target->LoadThumbnail(none, songPath, wxSize(64, 64), &song));

    const wxString bad = m_targetDir.File(wxS("bad.avi"));
    // The extension says video but the content is noise, so reading fails. The item still gets a
    // thumbnail, the blank one, whose size is compared with the picture from the skin.
    ASSERT_TRUE(WriteBytes(bad, RandomBytes(40000)));
    CIVideo broken(bad);
    broken.SetOwner(m_target);
    EXPECT_FALSE(m_target->ReadVideoFromMedia(&broken));
    ASSERT_TRUE(broken.HasThumbnail());
    wxImage blank(m_graphics.FindGraphicsFile(wxS("blank_video_thumb.png")));
    ASSERT_TRUE(blank.IsOk());
    EXPECT_EQ(broken.GetThumbnail()->GetSize(), blank.GetSize());
}

TEST_F(NodeDiskItems, SideFileIsWrittenInReverseAndReadBack)
{
    const wxString clip = MakeClip(m_targetDir.Path(), wxS("clip.avi"));
    CIVideo video(clip);
    video.SetOwner(m_target);
    // There is no side file yet, so this takes size, codec and thumbnail from the media. The edits
    // below are then laid over those values before everything is written.
    ASSERT_TRUE(m_target->ReadVideoInfo(&video));
    video.SetTitle(wxS("Tom & Jerry"));
    video.SetDirectors(wxS("Hanna"));
    video.SetDate(wxS("1940"));
    ASSERT_TRUE(m_target->WriteVideoInfo(&video));

    const wxString xml = m_targetDir.File(wxS("clip.xml"));
    EXPECT_EQ(Xpath(xml, wxS("name(/*)")), wxS("Data"));
    // The elements are written back to front: Year is the first child and Title the last.
    EXPECT_EQ(Xpath(xml, wxS("name(/Data/*[1])")), wxS("Year"));
    EXPECT_EQ(Xpath(xml, wxS("name(/Data/*[last()])")), wxS("Title"));
    EXPECT_EQ(Xpath(xml, wxS("count(/Data/*)")), wxS("17"));
    EXPECT_EQ(Xpath(xml, wxS("string(/Data/NumDiscs)")), wxS("1"));
    // stat gives the size independently of the node's own measuring.
    EXPECT_EQ(Xpath(xml, wxS("string(/Data/FileSize)")), test::CaptureShell(wxS("stat -c %s ") + ShellQuote(clip)));
    wxString text;
    ASSERT_TRUE(wxFFile(xml).ReadAll(&text));
    EXPECT_TRUE(text.Contains(wxS("<Title>Tom &amp; Jerry</Title>")));
    // identify fails on a damaged picture, so this checks that clip.jpg can be read as an image
    // and not merely that it exists.
    EXPECT_EQ(test::RunShell(wxS("identify ") + ShellQuote(m_targetDir.File(wxS("clip.jpg"))) + wxS(" >/dev/null")), 0);

    CIVideo read(clip);
    read.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadVideoInfo(&read));
    EXPECT_EQ(read.GetTitle(), wxS("Tom & Jerry"));
    EXPECT_EQ(read.GetDirectors(), wxS("Hanna"));
    EXPECT_EQ(read.GetDate(), wxS("1940"));
    EXPECT_EQ(read.GetWidth(), 160);
    EXPECT_EQ(read.GetDuration(), 2);
    EXPECT_EQ(read.GetVideoCodec(), video.GetVideoCodec());
    EXPECT_FALSE(read.AreTagsCleaned());
    ASSERT_TRUE(read.HasThumbnail());
    EXPECT_EQ(read.GetThumbnail()->GetSize(), wxSize(160, 120));
}

TEST_F(NodeDiskItems, SideFilesReadByNameOrFallBackToTheMedia)
{
    const wxString clip = MakeClip(m_targetDir.Path(), wxS("clip.avi"));
    const wxString xml = m_targetDir.File(wxS("clip.xml"));
    // A crafted side file on a stick: a title under 150,000 levels.
    const std::string deep = "<Data><Title>T</Title>" + test::NestedXml(150000, "Title") + "</Data>";
    // The table keeps a pointer into deep, so that string must live as long as the table. A
    // repeated element counts with its last value, hence the title T and not Old. AMGCleaned sets
    // the flag by being there, even with the text 0.
    const struct
    {
        const char* name;
        const char* document;
        const char* title;
        int width;
        int duration;
        bool cleaned;
    } cases[] = {
        {"written order", "<Data><Title>T</Title><Width>640</Width><Height>480</Height><Duration>95</Duration></Data>",
         "T", 640, 95, false},
        {"reordered with unknown and repeated elements",
         "<Data><Duration>7</Duration><Rating>5</Rating><Height>480</Height><Width>320</Width>"
         "<Title>Old</Title><Title>T</Title></Data>",
         "T", 320, 7, false},
        {"no size, AMGCleaned 0", "<Data><Title>T</Title><AMGCleaned>0</AMGCleaned></Data>", "T", 0, 33, true},
        {"root Other: the media", "<Other><Title>T</Title><Width>640</Width></Other>", "", 160, 2, false},
        {"not XML: the media", "Title=T", "", 160, 2, false},
        {"nested too deep: the media", deep.c_str(), "", 160, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteTextFile(xml, wxString::FromUTF8("<?xml version=\"1.0\"?>") + c.document));
        CIVideo video(clip);
        video.SetOwner(m_target);
        // Start values that show what reading leaves alone. In the case without a size, the width
        // drops from 99 to 0 while the duration stays 33; when the media is read instead, both
        // give way to 160 and 2.
        video.SetDuration(33);
        video.SetWidth(99);
        EXPECT_TRUE(m_target->ReadVideoInfo(&video));
        EXPECT_EQ(video.GetTitle(), wxString::FromUTF8(c.title));
        EXPECT_EQ(video.GetWidth(), c.width);
        EXPECT_EQ(video.GetDuration(), c.duration);
        EXPECT_EQ(video.AreTagsCleaned(), c.cleaned);
        EXPECT_TRUE(video.HasThumbnail()) << "a frame stands in for the missing thumbnail file";
    }
}

TEST_F(NodeDiskItems, SideFilesOfVideosPast4GiBHoldTheWholeSize)
{
    const wxString big = m_targetDir.File(wxS("big.avi"));
    // truncate makes a sparse file, so the 3 GiB take almost no room on the disk. 3 x 1024 x 1024
    // x 1024 is 3221225472, more than the 2147483647 a signed 32-bit number can hold, so a
    // narrower type anywhere on the way would show.
    ASSERT_EQ(test::RunShell(wxS("truncate -s 3G ") + ShellQuote(big)), 0);
    EXPECT_EQ(m_target->GetFileSize(big), std::int64_t(3221225472));
    CIVideo video(big);
    video.SetOwner(m_target);
    video.SetTitle(wxS("Big"));
    ASSERT_TRUE(m_target->WriteVideoInfo(&video));
    EXPECT_EQ(Xpath(m_targetDir.File(wxS("big.xml")), wxS("string(/Data/FileSize)")), wxS("3221225472"));
    CIVideo read(big);
    read.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadVideoInfo(&read));
    EXPECT_EQ(read.GetFileSize(), std::int64_t(3221225472));
}

TEST_F(NodeDiskItems, DeletingAVideoTakesOnlySideFilesOfOurs)
{
    const wxString clip = MakeClip(m_targetDir.Path(), wxS("clip.avi"));
    CIVideo video(clip);
    video.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadVideoInfo(&video));
    ASSERT_TRUE(m_target->WriteVideoInfo(&video));
    EXPECT_EQ(FilesBelow(m_targetDir.Path()), (std::vector<wxString>{wxS("clip.avi"), wxS("clip.jpg"), wxS("clip.xml")}));
    // One call removes the video together with the picture and the XML the node wrote beside it.
    EXPECT_TRUE(m_target->DeleteVideo(clip));
    EXPECT_TRUE(FilesBelow(m_targetDir.Path()).empty());

    // A user's photo and notes that happen to share the video's name stay.
    const wxString other = MakeClip(m_targetDir.Path(), wxS("trip.avi"));
    const wxString photo = Put(m_targetDir, wxS("trip.jpg"), wxS("photo_exif.jpg"));
    CIVideo trip(other);
    trip.SetOwner(m_target);
    ASSERT_TRUE(m_target->ReadVideoInfo(&trip));
    // The user's trip.jpg stands where the thumbnail would go, so the whole write is refused: the
    // XML isn't written on its own either.
    EXPECT_FALSE(m_target->WriteVideoInfo(&trip));
    EXPECT_TRUE(SameFiles(photo, test::FixturePath(wxS("photo_exif.jpg"))));
    EXPECT_FALSE(wxFileName::Exists(m_targetDir.File(wxS("trip.xml"))));
    // With the photo out of the way, the next refusal can be due only to trip.xml, whose root is
    // notes and not Data.
    RemoveFile(photo);
    const wxString notes = m_targetDir.File(wxS("trip.xml"));
    ASSERT_TRUE(test::WriteTextFile(notes, wxS("<notes>mine</notes>")));
    EXPECT_FALSE(m_target->WriteVideoInfo(&trip));
    // Both of the user's files must be in place before the delete, which has to take the video and
    // leave them.
    ASSERT_TRUE(wxCopyFile(test::FixturePath(wxS("photo_exif.jpg")), photo));
    EXPECT_TRUE(m_target->DeleteVideo(other));
    EXPECT_EQ(FilesBelow(m_targetDir.Path()), (std::vector<wxString>{wxS("trip.jpg"), wxS("trip.xml")}));
    EXPECT_TRUE(SameFiles(photo, test::FixturePath(wxS("photo_exif.jpg"))));

    // A video that doesn't exist answers false, so a caller can tell it from a completed delete.
    EXPECT_FALSE(m_target->DeleteVideo(m_targetDir.File(wxS("never.avi"))));
}

// Counts the errors logged while it lives.
class ErrorCounter : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces. The destructor puts that one back, so
    // counters that overlap must end in the reverse order of their creation.
    ErrorCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorCounter() override { wxLog::SetActiveTarget(m_previous); }
    int errors = 0;

protected:
    // The comparison adds 1 for an error and 0 for any other level, so warnings don't count.
    void DoLogTextAtLevel(wxLogLevel level, const wxString&) override { errors += level == wxLOG_Error; }

private:
    wxLog* m_previous;
};

TEST_F(NodeDiskItems, PhotoThumbnailsNoteTheFullSizeAndFailQuietly)
{
    const wxString path = Put(m_targetDir, wxS("photo.jpg"), wxS("photo_exif.jpg"));
    CIPhoto photo(path);
    photo.SetOwner(m_target);
    wxImage image;
    ASSERT_TRUE(m_target->LoadThumbnail(image, path, wxSize(100, 100), &photo));
    // 400 x 300 is fitted into 100 x 100 with its shape kept: the width needs the factor 0.25, and
    // 300 x 0.25 gives 75.
    EXPECT_EQ(image.GetSize(), wxSize(100, 75));
    EXPECT_EQ(wxSize(photo.GetWidth(), photo.GetHeight()), wxSize(400, 300));

    const wxString broken = Put(m_targetDir, wxS("broken.jpg"), wxS("photo_truncated.jpg"));
    CIPhoto cut(broken);
    cut.SetOwner(m_target);
    // Created after the good photo was loaded, so it counts just what loading the truncated one
    // logs.
    ErrorCounter log;
    wxImage none;
    EXPECT_FALSE(m_target->LoadThumbnail(none, broken, wxSize(100, 100), &cut));
    EXPECT_EQ(log.errors, 0);
}

TEST_F(NodeDiskItems, FilesAreMeasuredOpenedAndReadThroughTheNode)
{
    const wxString path = Put(m_sourceDir, wxS("x.mp3"), wxS("song_id3v24.mp3"));
    EXPECT_EQ(m_source->GetFileSize(path), wxFileName::GetSize(path).GetValue());
    EXPECT_EQ(m_source->GetFileSize(m_sourceDir.File(wxS("none"))), -1);
    // A folder is treated like a missing file and has no size.
    EXPECT_EQ(m_source->GetFileSize(m_sourceDir.Path()), -1);
    EXPECT_EQ(m_source->OpenItemStream(m_sourceDir.File(wxS("none"))), nullptr);

    CISong song(path);
    song.SetOwner(m_source);
    EXPECT_TRUE(m_source->CanOpenItem(&song));
    // The item is a song, yet the check answers true: it depends on the file, not on the kind of
    // item.
    EXPECT_TRUE(m_source->VideoFileExists(&song));
    CIPhoto missing(m_sourceDir.File(wxS("none.jpg")));
    missing.SetOwner(m_source);
    EXPECT_FALSE(m_source->PhotoFileExists(&missing));
}

} // namespace
