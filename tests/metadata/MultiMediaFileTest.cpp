/*
 * Checks what the tag handlers share: telling formats apart, keeping tag fields in memory, and
 * replacing a file on save. ProbeFile stands in for a real handler; its Save passes a callback to
 * WriteTagFile, which writes a tiny tag and the old file, and its RenameFile records the moment
 * the new file takes over. The save tests compare the bytes, mode and folder contents before and
 * after, with failures switched on by flags or caused by the disk. The field tests need no file on
 * disk at all.
 */
#include "metadata/MultiMediaFile.h"

#include "core/WriteFailure.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A handler whose tag block is the text "NEWTAG" in front of the old file,
// with the field operations open to the tests and a rename that can fail.
class ProbeFile : public MultiMediaFile
{
public:
    using MultiMediaFile::MultiMediaFile;
    using MultiMediaFile::AddField;
    using MultiMediaFile::FindField;
    using MultiMediaFile::GetFieldText;
    using MultiMediaFile::SetField;

    // Uses at(), so the -1 of a refused SetField turns into a huge index and throws instead of
    // reading outside the vector.
    const TagField& FieldAt(int index) const { return m_fields.at(size_t(index)); }

    bool Save(const wchar_t* target) override
    {
        return WriteTagFile(target, "mp3", [this] {
            // The failure flag is looked at after the tag went out, so a simulated failure strikes
            // when the output is already begun. CopyInput(0, -1) then appends the whole old file.
            return WriteOutput("NEWTAG", 6) == 6 && (!failWrite) && OpenInput() && CopyInput(0, -1);
        });
    }

    // Takes its snapshots before passing the call on, because afterwards the old content is gone.
    // With failRename set, neither file is touched.
    int RenameFile(const wchar_t* from, const wchar_t* to) override
    {
        // Noted before the outcome is known, so a failed rename counts as an attempt too.
        renames.emplace_back(from, to);
        // The old file is still there, whole, when the new one takes its place.
        oldFileAtRename = test::ReadBytes(wxString(to));
        newFileAtRename = test::ReadBytes(wxString(from));
        return failRename ? -1 : MultiMediaFile::RenameFile(from, to);
    }

    std::vector<std::pair<std::wstring, std::wstring>> renames;
    Bytes oldFileAtRename, newFileAtRename;
    bool failRename = false;
    bool failWrite = false;
};

// Detection needs no Read call: constructing the object and asking for the code is enough.
int FormatOf(const wxString& path)
{
    return MultiMediaFile(path.wc_str()).GetFormatCode();
}

// A save that fails for a full disk or a write-protected file leaves the
// file as it was and notes the cause for the user.
TEST(TagFileSave, AFailedSaveKeepsTheFileAndNamesItsCause)
{
    test::TempDir small;
    const wxString folder = small.File(wxS("small"));
    const wxString song = wxFileName(folder, wxS("song.mp3")).GetFullPath();
    const int status = test::RunOnSmallDisk(folder, [&] {
        if (!wxCopyFile(media::Made("song_cbr128.mp3"), song) || !test::FillDisk(folder))
            return false;
        const Bytes before = test::ReadBytes(song);
        const WriteFailureWatch watch;
        ProbeFile file(song.wc_str());
        wxArrayString left;
        // All checks are joined into one bool because only a status number comes back from the
        // small disk. Save stands first, so short-circuiting makes the others look at the state it
        // left.
        return !file.Save(nullptr) && test::ReadBytes(song) == before && watch.GetFailure().error == ENOSPC &&
               watch.DescribeCause(song) == wxS("the disk holding the folder ") + folder + wxS(" is full") &&
               wxDir::GetAllFiles(folder, &left, wxS("*.retag.*"), wxDIR_FILES | wxDIR_HIDDEN) == 0;
    });
    // GTEST_SKIP leaves the test at once, so the write-protected half below is not run in that
    // case either.
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);

    test::TempDir dir;
    const wxString path = dir.File(wxS("locked.mp3"));
    ASSERT_TRUE(wxCopyFile(media::Made("song_cbr128.mp3"), path));
    const Bytes before = test::ReadBytes(path);
    // Mode 0444 would not do here: ReadOnlyFileKeepsItsMode shows that a file with that mode is
    // saved.
    test::ReadOnlyFile locked(path);
    const WriteFailureWatch watch;
    ProbeFile file(path.wc_str());
    EXPECT_FALSE(file.Save(nullptr));
    // No rename was even tried, so the refusal comes before the last step of the save.
    EXPECT_TRUE(file.renames.empty());
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(watch.DescribeCause(path), wxS("the file ") + path + wxS(" is write-protected"));
}

TEST(FormatDetection, RealFilesOfEveryFormat)
{
    // The MP4 video shares the M4A code, so this code does not mean that a file is audio only.
    const std::pair<const char*, int> cases[] = {
        {"song_cbr128.mp3", kFormatMp3}, {"song_plain.wma", kFormatWma},   {"song_plain.m4a", kFormatM4a},
        {"song_plain.ogg", kFormatOgg},  {"song_plain.flac", kFormatFlac}, {"song.wav", kFormatWav},
        {"song_tagged.flac", kFormatFlac}, {"video.mp4", kFormatM4a},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, FormatOf(media::Made(c.first))) << c.first;
    EXPECT_EQ(kFormatUnknown, FormatOf(media::Made("cover.jpg")));
}

TEST(FormatDetection, NameDecidesOnlyWhereTheBytesLeaveItOpen)
{
    test::TempDir dir;
    // A leading ID3v2 tag is MP3 only in a file named ...3; otherwise it is a FLAC file with an ID3 tag.
    const wxString tagged = media::CopyTo(dir, "song_id3v23.mp3", "tagged.mp3");
    // The same bytes under several names, so that any difference in the result comes from the name
    // alone.
    ASSERT_TRUE(wxCopyFile(tagged, dir.File("tagged.flac")));
    ASSERT_TRUE(wxCopyFile(tagged, dir.File("TAGGED.MP3")));
    EXPECT_EQ(kFormatMp3, FormatOf(tagged));
    EXPECT_EQ(kFormatFlac, FormatOf(dir.File("tagged.flac")));
    EXPECT_EQ(kFormatMp3, FormatOf(dir.File("TAGGED.MP3")));

    // Without a tag the MPEG frame sync decides, whatever the name.
    EXPECT_EQ(kFormatMp3, FormatOf(media::CopyTo(dir, "song_cbr128.mp3", "plain.flac")));

    // A file whose start is not audio but which ends in an ID3v1 tag is MP3 only by its name.
    Bytes v1only = test::ReadBytes(media::Made("song_id3v1.mp3"));
    // Checked first because the next line counts 128 bytes back from the end, the fixed size of an
    // ID3v1 tag.
    ASSERT_GT(v1only.size(), 128u);
    ASSERT_EQ(0, std::memcmp(&v1only[v1only.size() - 128], "TAG", 3));
    // Sixteen zero bytes push the audio away from the start while the tag stays the last 128
    // bytes.
    v1only.insert(v1only.begin(), 16, 0);
    ASSERT_TRUE(test::WriteBytes(dir.File("v1.mp3"), v1only));
    ASSERT_TRUE(test::WriteBytes(dir.File("v1.mpa"), v1only));
    EXPECT_EQ(kFormatMp3, FormatOf(dir.File("v1.mp3")));
    EXPECT_EQ(kFormatUnknown, FormatOf(dir.File("v1.mpa")));

    // An ID3 header whose size bytes are not syncsafe is no ID3 header.
    Bytes broken = test::ReadBytes(tagged);
    // Bytes 6 to 9 of an ID3v2 header hold its size with seven bits in each, so a set top bit is
    // not allowed there.
    broken[6] = 0x80;
    ASSERT_TRUE(test::WriteBytes(dir.File("broken.flac"), broken));
    EXPECT_EQ(kFormatUnknown, FormatOf(dir.File("broken.flac")));

    EXPECT_EQ(kFormatUnknown, FormatOf(dir.File("missing.mp3")));
    // Starts like an ID3v1 tag but is far shorter than 128 bytes, so a look from the end of the
    // file has to cope with too little data.
    ASSERT_TRUE(test::WriteBytes(dir.File("tiny.mp3"), Bytes{'T', 'A', 'G'}));
    EXPECT_EQ(kFormatUnknown, FormatOf(dir.File("tiny.mp3")));
}

TEST(FormatDetection, ReadOnlyFilesStillCount)
{
    test::TempDir dir;
    const wxString path = media::CopyTo(dir, "song_plain.ogg");
    // Detection must open the file for reading only; an ordinary user could not open it for
    // writing now.
    ASSERT_EQ(0, chmod(path.fn_str(), 0444));
    EXPECT_EQ(kFormatOgg, FormatOf(path));
}

TEST(TagFields, SetFieldStoresEachValueType)
{
    test::TempDir dir;
    // The file x.mp3 is never created; adding, setting and finding fields works in memory only.
    ProbeFile file(dir.File("x.mp3").wc_str());
    struct Case { uint32_t type; const wchar_t* text; Bytes value; };
    // std::end of a string literal lies behind its terminating zero, so a stored GUID is 36
    // characters plus that zero, 37 bytes.
    const Bytes zeroGuid(std::begin("00000000-0000-0000-0000-000000000000"),
                         std::end("00000000-0000-0000-0000-000000000000"));
    // Texts are stored as UTF-16, low byte first, with a two-byte terminator, so the empty text is
    // two zeros. Numbers are low byte first as well: 300.9 loses its fraction, and 300 is 0x012C,
    // stored as 2C 01. A value too large for 16 bits keeps its low half, so 65537 becomes 1.
    const Case cases[] = {
        {kValueText, L"Ab", {'A', 0, 'b', 0, 0, 0}},
        {kValueText, L"", {0, 0}},
        {kValueBytes, L"xyz", {'x', 'y', 'z'}},
        {kValueBool, L"0", {0}},
        {kValueBool, L"yes", {1}},
        {kValueU32, L"12", {0x0C, 0, 0, 0}},
        {kValueU32, L"4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {kValueU64, L"300.9", {0x2C, 1, 0, 0, 0, 0, 0, 0}},
        {kValueU16, L"65537", {1, 0}},
        {kValueGuid, L"", zeroGuid},
        {kValueGuid, L"75B22630-668E-11CF-A6D9-00AA0062CE6C",
         Bytes(std::begin("75B22630-668E-11CF-A6D9-00AA0062CE6C"), std::end("75B22630-668E-11CF-A6D9-00AA0062CE6C"))},
    };
    for (const Case& c : cases) {
        // The name is the same in every round, so each call replaces field 0, even with another
        // value type.
        const int index = file.SetField(u"Item", c.text, c.type, kKindAsfExtended);
        ASSERT_EQ(0, index);
        const TagField& field = file.FieldAt(index);
        EXPECT_EQ(c.value, Bytes(field.value.Data(), field.value.Data() + field.value.Length()))
            << "type " << c.type;
        EXPECT_EQ(c.type, field.valueType);
        EXPECT_TRUE(field.changed);
        EXPECT_TRUE(field.added);
    }

    // A longer GUID text keeps its first 36 characters.
    const int guid = file.SetField(u"Guid", L"75B22630-668E-11CF-A6D9-00AA0062CE6CXYZ", kValueGuid, 3);
    // Comparing as a C string also proves that a zero follows the 36th character.
    EXPECT_STREQ("75B22630-668E-11CF-A6D9-00AA0062CE6C", reinterpret_cast<const char*>(file.FieldAt(guid).value.Data()));

    // Empty texts of value types 1 to 5 and empty names change nothing.
    for (uint32_t type = kValueBytes; type <= kValueU16; ++type)
        EXPECT_EQ(-1, file.SetField(u"Other", L"", type, 2));
    EXPECT_EQ(-1, file.SetField(u"", L"x", kValueText, 2));
    EXPECT_FALSE(file.AddField(u"", "x", 1, kValueBytes, 2));
    // The refused calls must not have left an empty field behind.
    EXPECT_EQ(-1, file.FindField(u"Other"));
}

TEST(TagFields, FirstOfEqualNamesCountsAndTextNeedsMoreThanTwoBytes)
{
    test::TempDir dir;
    ProbeFile file(dir.File("x.mp3").wc_str());
    const uint8_t first[] = {'A', 0, 0, 0};
    const uint8_t second[] = {'B', 0, 0, 0};
    // AddField stores a field as a reader would, so neither flag is set, unlike after SetField.
    ASSERT_TRUE(file.AddField(u"TIT2", first, 4, kValueText, kKindId3v2));
    ASSERT_TRUE(file.AddField(u"TIT2", second, 4, kValueText, kKindId3v2));
    // Only the first two bytes are passed, a single character without terminator. Such a field
    // exists but reads as the same null value as the absent TPE1.
    ASSERT_TRUE(file.AddField(u"TALB", first, 2, kValueText, kKindId3v2));
    EXPECT_EQ(std::wstring(L"A"), file.GetFieldText(u"TIT2").Data());
    EXPECT_EQ(std::wstring(kNullValue), file.GetFieldText(u"TALB").Data());
    EXPECT_EQ(std::wstring(kNullValue), file.GetFieldText(u"TPE1").Data());
    EXPECT_FALSE(file.FieldAt(0).changed);
    EXPECT_FALSE(file.FieldAt(0).added);

    // Setting replaces the first field of the name, which is flagged changed but not added.
    EXPECT_EQ(0, file.SetField(u"TIT2", L"New", kValueText, kKindId3v2));
    EXPECT_TRUE(file.FieldAt(0).changed);
    EXPECT_FALSE(file.FieldAt(0).added);
    EXPECT_EQ(std::wstring(L"New"), file.GetFieldText(u"TIT2").Data());
}

TEST(TagFields, SurrogatePairsAreOneCodePoint)
{
    test::TempDir dir;
    ProbeFile file(dir.File("x.mp3").wc_str());
    // The UTF-16 units D83D and DE00, low byte first, then the terminator. They combine as 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    const uint8_t smile[] = {0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00};
    ASSERT_TRUE(file.AddField(u"TIT2", smile, sizeof smile, kValueText, kKindId3v2));
    const WideString text = file.GetFieldText(u"TIT2");
    // One wide character holds the whole code point, so wchar_t has to be wider than 16 bits here.
    EXPECT_EQ(1u, text.Length());
    EXPECT_EQ(wchar_t(0x1F600), text.At(0));

    const int index = file.SetField(u"TPE1", L"\U0001F600", kValueText, kKindId3v2);
    const TagField& field = file.FieldAt(index);
    EXPECT_EQ(Bytes(std::begin(smile), std::end(smile)), Bytes(field.value.Data(), field.value.Data() + field.value.Length()));
}

// Gives each save test its own song in a fresh folder, the song's original bytes, and the bytes a
// successful save must produce.
class TagFileSave : public testing::Test
{
protected:
    void SetUp() override
    {
        path = media::CopyTo(dir, "song_cbr128.mp3", "song.mp3");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on path
        // being set.
        ASSERT_FALSE(path.empty());
        // With the common umask of 022 a new file would get 0644, so 0640 shows whether the save
        // carries the mode over.
        ASSERT_EQ(0, chmod(path.fn_str(), 0640));
        original = test::ReadBytes(path);
    }

    mode_t ModeOf(const wxString& name)
    {
        // Zeroed first, so a file that cannot be examined yields mode 0, which matches none of the
        // expected modes.
        struct stat info{};
        stat(name.fn_str(), &info);
        return info.st_mode & 07777;
    }

    Bytes Saved() const
    {
        Bytes expected(original);
        expected.insert(expected.begin(), {'N', 'E', 'W', 'T', 'A', 'G'});
        return expected;
    }

    test::TempDir dir;
    wxString path;
    Bytes original;
};

TEST_F(TagFileSave, InPlaceGoesThroughTheTemporaryNameAndOneRename)
{
    ProbeFile file(path.wc_str());
    ASSERT_TRUE(file.Save(nullptr));
    ASSERT_EQ(1u, file.renames.size());
    // A hidden name of its own beside the song.
    const wxFileName temporary(wxString(file.renames[0].first.c_str()));
    EXPECT_EQ(temporary.GetPath(), dir.Path());
    // The eight question marks cover the part of the name that varies from save to save.
    EXPECT_TRUE(temporary.GetFullName().Matches(".song.mp3.????????.retag.mp3")) << temporary.GetFullName();
    EXPECT_EQ(std::wstring(path.wc_str()), file.renames[0].second);
    EXPECT_EQ(original, file.oldFileAtRename);
    EXPECT_EQ(Saved(), file.newFileAtRename);
    EXPECT_EQ(Saved(), test::ReadBytes(path));
    EXPECT_EQ(0640u, ModeOf(path));
    EXPECT_FALSE(wxFileExists(temporary.GetFullPath()));

    // Its own path as target is an in-place save too.
    ProbeFile again(path.wc_str());
    ASSERT_TRUE(again.Save(path.wc_str()));
    // at(0) throws if the save wrote straight into the song without a rename.
    EXPECT_EQ(std::wstring(path.wc_str()), again.renames.at(0).second);
}

TEST_F(TagFileSave, FailuresLeaveTheOriginalWhole)
{
    {
        ProbeFile file(path.wc_str());
        file.failRename = true;
        EXPECT_FALSE(file.Save(nullptr));
        EXPECT_EQ(1u, file.renames.size());
    }
    {
        ProbeFile file(path.wc_str());
        file.failWrite = true;
        EXPECT_FALSE(file.Save(nullptr));
        // A failure while writing must stop before the rename, whereas the block above fails at
        // the rename itself.
        EXPECT_TRUE(file.renames.empty());
    }
    EXPECT_EQ(original, test::ReadBytes(path));
    EXPECT_EQ(0640u, ModeOf(path));
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
    // Hidden files are counted too, so one file means that both failed saves removed their
    // temporary files.
    EXPECT_EQ(1u, files.size());
}

TEST_F(TagFileSave, LeftoversOfACrashedSaveGoAtTheNextSaveAndNothingElseDoes)
{
    // A save killed half-way left its file; another process is writing one
    // right now; the user keeps files of look-alike names.
    const Bytes half{'h', 'a', 'l', 'f'};
    const wxString crashed = dir.File(".song.mp3.0badf00d.retag.mp3");
    const wxString busy = dir.File(".song.mp3.12345678.retag.mp3");
    // Each name breaks the pattern in one way: no dot and no middle part, a middle part of eight
    // characters that are not all hexadecimal, another extension, another song.
    const std::vector<wxString> others = {dir.File("songRETAG.mp3"), dir.File(".song.mp3.notours!.retag.mp3"),
                                          dir.File(".song.mp3.0badf00d.retag.flac"),
                                          dir.File(".other.mp3.0badf00d.retag.mp3")};
    ASSERT_TRUE(test::WriteBytes(crashed, half));
    ASSERT_TRUE(test::WriteBytes(busy, half));
    for (const wxString& other : others)
        ASSERT_TRUE(test::WriteBytes(other, half));
    // flock ties a lock to the open file, not to the process, so this descriptor blocks the save
    // in the same process just as a foreign writer would.
    const int held = open(busy.fn_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, flock(held, LOCK_EX));

    ProbeFile file(path.wc_str());
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(Saved(), test::ReadBytes(path));
    EXPECT_FALSE(wxFileExists(crashed));
    EXPECT_EQ(half, test::ReadBytes(busy));
    for (const wxString& other : others)
        EXPECT_EQ(half, test::ReadBytes(other)) << other;
    // Closing gives up the lock, so it must wait until the checks are done.
    close(held);
}

TEST_F(TagFileSave, OtherTargetLeavesTheFileAlone)
{
    ProbeFile file(path.wc_str());
    const wxString target = dir.File("copy.mp3");
    ASSERT_TRUE(file.Save(target.wc_str()));
    EXPECT_EQ(original, test::ReadBytes(path));
    EXPECT_EQ(Saved(), test::ReadBytes(target));
    // The new file takes the mode of the song it was made from.
    EXPECT_EQ(0640u, ModeOf(target));
}

TEST_F(TagFileSave, ReadOnlyFileKeepsItsMode)
{
    // Saving still works because replacing a file by rename needs write permission on the folder,
    // not on the file.
    ASSERT_EQ(0, chmod(path.fn_str(), 0444));
    ProbeFile file(path.wc_str());
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(Saved(), test::ReadBytes(path));
    EXPECT_EQ(0444u, ModeOf(path));
}

} // namespace
