// Every media fixture cut short at 64 evenly spaced lengths, through the tag
// facade: reading never crashes, and a save either writes a file that the
// format's own tool accepts whenever it accepted the cut input, or fails and
// leaves the file exactly as it was.

#include "metadata/AudioMetaData.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const int kLengths = 64;

// Whether the format's own tool finds nothing wrong with the file.
bool ToolAccepts(const wxString& path)
{
    const wxString file = test::Quoted(path);
    if (path.EndsWith(".flac"))
        return test::RunShell("flac -t -s " + file + " 2>/dev/null") == 0;
    if (path.EndsWith(".ogg"))
        return test::RunShell("ogginfo -q " + file + " >/dev/null 2>&1") == 0;
    return test::CaptureShell("ffprobe -v error " + file + " 2>&1 || echo failed").empty();
}

class TruncatedFile : public testing::TestWithParam<const char*>
{
};

TEST_P(TruncatedFile, ReadsAndSavesSafely)
{
    const wxString name = GetParam();
    const Bytes whole = test::ReadBytes(media::Made(name));
    ASSERT_FALSE(whole.empty());
    test::TempDir dir;
    const wxString extension = name.AfterLast('.');
    const wxString path = dir.File("cut." + extension);
    const wchar_t title[] = L"Title after the cut";
    for (int step = 0; step < kLengths; ++step) {
        const Bytes cut(whole.begin(), whole.begin() + whole.size() * step / kLengths);
        SCOPED_TRACE(testing::Message() << name << " cut to " << cut.size() << " bytes");
        ASSERT_TRUE(test::WriteBytes(path, cut));

        bool saved;
        {
            AudioMetaData song(path.wc_str());
            song.Read(true);
            song.GetTitle();
            song.GetDuration();
            song.SetTitle(title);
            saved = song.Save();
        }
        if (!saved) {
            EXPECT_EQ(cut, test::ReadBytes(path));
            continue;
        }
        AudioMetaData again(path.wc_str());
        ASSERT_TRUE(again.Read(false));
        const wchar_t* text = again.GetTitle();
        EXPECT_TRUE(text && std::wcscmp(text, title) == 0);
        const wxString original = dir.File("original." + extension);
        ASSERT_TRUE(test::WriteBytes(original, cut));
        if (ToolAccepts(original))
            EXPECT_TRUE(ToolAccepts(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TruncatedFile,
                         testing::Values("song_cbr128.mp3", "song_vbr.mp3", "song_id3v1.mp3", "song_id3v23.mp3",
                                         "song_id3v24.mp3", "song_plain.flac", "song_tagged.flac",
                                         "song_plain.ogg", "song_tagged.ogg", "song_coverart.ogg",
                                         "song_picture.ogg", "song_plain.m4a", "song_tagged.m4a",
                                         "song_plain.wma", "song_tagged.wma", "song_cover.wma", "song.wav",
                                         "video.mp4", "video.wmv", "video.avi", "video.mpg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
