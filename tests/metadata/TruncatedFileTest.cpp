// Every media fixture cut short at 64 evenly spaced lengths, through the tag
// facade: reading never crashes, and a save either writes a file that the
// format's own tool accepts whenever it accepted the cut input, or fails and
// leaves the file exactly as it was.

#include "metadata/AudioMetaData.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

const int kLengths = 64;

// FFmpeg's errors while it looks at a file, counted from any of its threads.
std::atomic<int> g_ffmpegErrors{0};

void CountFfmpegErrors(void*, int level, const char*, va_list)
{
    if (level <= AV_LOG_ERROR)
        ++g_ffmpegErrors;
}

// What `ffprobe -v error` judges, in process: FFmpeg opens the file and reads
// its streams' parameters without a word at error level. (An ffprobe process
// per file cost minutes per format on a slow machine.)
bool FfmpegAccepts(const wxString& path)
{
    g_ffmpegErrors = 0;
    av_log_set_callback(CountFfmpegErrors);
    AVFormatContext* context = nullptr;
    bool opened = avformat_open_input(&context, path.utf8_str(), nullptr, nullptr) == 0;
    if (opened) {
        opened = avformat_find_stream_info(context, nullptr) >= 0;
        avformat_close_input(&context);
    }
    av_log_set_callback(av_log_default_callback);
    return opened && g_ffmpegErrors == 0;
}

// Whether the format's own tool finds nothing wrong with the file.
bool ToolAccepts(const wxString& path)
{
    const wxString file = test::ShellQuote(path);
    if (path.EndsWith(".flac"))
        return test::RunShell("flac -t -s " + file + " 2>/dev/null") == 0;
    if (path.EndsWith(".ogg"))
        return test::RunShell("ogginfo -q " + file + " >/dev/null 2>&1") == 0;
    return FfmpegAccepts(path);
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
    // The judge itself: the whole file passes, as the tool's own command says.
    ASSERT_TRUE(ToolAccepts(media::Made(name)));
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
        if (ToolAccepts(original)) {
            EXPECT_TRUE(ToolAccepts(path));
        }
    }
}

// The in-process judge says what ffprobe says, yes and no, on cuts of the
// formats it judges.
TEST(TruncatedFileJudge, AgreesWithFfprobe)
{
    test::TempDir dir;
    int refused = 0;
    for (const char* name : {"song_cbr128.mp3", "song_tagged.wma", "song_tagged.m4a", "video.wmv", "video.mpg"}) {
        const Bytes whole = test::ReadBytes(media::Made(name));
        for (size_t length : {size_t(0), size_t(64), whole.size() / 3, whole.size() - 1, whole.size()}) {
            const wxString path = dir.File(wxString::Format("cut%zu.", length) + wxString(name).AfterLast('.'));
            ASSERT_TRUE(test::WriteBytes(path, Bytes(whole.begin(), whole.begin() + length)));
            const bool probed = test::CaptureShell("ffprobe -v error " + test::ShellQuote(path) + " 2>&1 || echo failed")
                                    .empty();
            EXPECT_EQ(FfmpegAccepts(path), probed) << name << " cut to " << length << " bytes";
            refused += !probed;
        }
    }
    EXPECT_GT(refused, 0);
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
                             for (char& c : name) {
                                 if (c == '.')
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
