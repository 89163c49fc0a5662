#include "metadata/MediaDecoder.h"

#include "metadata/FlacDecoder.h"
#include "metadata/WaveBuffer.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using test::MustRun;
using test::ShellQuote;

// Video pictures decoded in this process, wherever the decoding was asked
// for (the format library's stream probe included): the packets given to
// the decoding library's own function, counted on their way, whether or not
// a picture came out of them.
std::atomic<int> g_decodedPictures{0};

extern "C" int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet)
{
    using Send = int (*)(AVCodecContext*, const AVPacket*);
    static const Send send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "avcodec_send_packet"));
    if (packet && packet->size > 0 && context->codec_type == AVMEDIA_TYPE_VIDEO)
        ++g_decodedPictures;
    return send(context, packet);
}

namespace {

struct Colour
{
    int r, g, b;
};

// Every second of a test video is one flat colour; the first `black` seconds
// are black. The lit colours are never dark and differ from second to second.
Colour SecondColour(int second, int black)
{
    if (second < black)
        return {0, 0, 0};
    return {40 + second * 37 % 216, 40 + second * 91 % 216, 40 + second * 215 / 719};
}

// The second of the video whose colour is nearest to the image's centre.
int SecondShown(const wxImage& image, int seconds, int black)
{
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    const Colour shown{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    int best = -1, bestDistance = 1 << 30;
    for (int second = 0; second < seconds; ++second) {
        const Colour c = SecondColour(second, black);
        const int distance = std::abs(c.r - shown.r) + std::abs(c.g - shown.g) + std::abs(c.b - shown.b);
        if (distance < bestDistance) {
            best = second;
            bestDistance = distance;
        }
    }
    EXPECT_LT(bestDistance, 24) << "no second has this colour";
    return best;
}

class MediaDecoderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MediaDecoder::InitLibrary();
        s_dir = std::make_unique<test::TempDir>();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static wxString File(const wxString& name) { return s_dir->File(name); }

    // How a test video is coded: every frame a key frame, or one key frame
    // followed by pictures that the decoder puts back in display order (as
    // a camera's H.264 with B-frames).
    enum Coding
    {
        AllKey,
        Reordered
    };

    // A tiny 1 frame/s video, made once per suite.
    static wxString Video(int seconds, int black, Coding coding = AllKey)
    {
        const wxString path = File(wxString::Format("video_%d_%d_%d.mp4", seconds, black, int(coding)));
        if (!wxFileExists(path)) {
            const wxString lit = wxString::Format("if(lt(N\\,%d)\\,0\\,40+", black);
            const char* codec =
                coding == AllKey ? "-c:v mpeg4 -q:v 2 -g 1"
                                 : "-c:v libx264 -qp 4 -x264-params keyint=1000:scenecut=0:bframes=3:b-adapt=0";
            MustRun(wxString::Format("ffmpeg -v error -y -f lavfi -i \"nullsrc=s=16x16:r=1:d=%d,format=gbrp,"
                                     "geq=r='%smod(N*37\\,216))':g='%smod(N*91\\,216))':b='%strunc(N*215/719))'\" "
                                     "%s -pix_fmt yuv420p %s",
                                     seconds, lit, lit, lit, codec, test::ShellQuote(path)));
        }
        return path;
    }

    static std::unique_ptr<test::TempDir> s_dir;
};

std::unique_ptr<test::TempDir> MediaDecoderTest::s_dir;

} // namespace

TEST_F(MediaDecoderTest, DefaultGrabIsSixtySecondsIntoVideosOverTenMinutes)
{
    struct Case
    {
        int seconds;
        int second;
    };
    const Case cases[] = {{480, 0}, {600, 0}, {601, 60}, {720, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        MediaDecoder decoder;
        ASSERT_TRUE(decoder.Open(Video(c.seconds, 0)));
        EXPECT_EQ(c.seconds, decoder.GetDuration());
        EXPECT_TRUE(decoder.IsVideoOpened());
        EXPECT_FALSE(decoder.IsAudioOpened());
        EXPECT_EQ(wxSize(16, 16), decoder.GetVideoSize());
        EXPECT_EQ(1, decoder.GetFrameRate());
        wxImage image;
        ASSERT_TRUE(decoder.GetVideoFrame(image, -1, true));
        EXPECT_EQ(16, image.GetWidth());
        EXPECT_EQ(c.second, SecondShown(image, c.seconds, 0));
    }
}

TEST_F(MediaDecoderTest, GrabSeeksOnlyForPositivePositions)
{
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(Video(720, 0)));
    wxImage image;
    ASSERT_TRUE(decoder.GetVideoFrame(image, 0, false));
    EXPECT_EQ(0, SecondShown(image, 720, 0));
    // Without a seek the next grab continues where the last one stopped.
    ASSERT_TRUE(decoder.GetVideoFrame(image, -5, false));
    EXPECT_EQ(1, SecondShown(image, 720, 0));
    ASSERT_TRUE(decoder.GetVideoFrame(image, 125000, false));
    EXPECT_EQ(125, SecondShown(image, 720, 0));
    ASSERT_TRUE(decoder.GetVideoFrame(image, 3000, false));
    EXPECT_EQ(3, SecondShown(image, 720, 0));
    EXPECT_FALSE(decoder.GetVideoFrame(image, 721000, false));
}

// A decoder that reorders pictures gives its first one from the key packet
// alone; the grabs after it go on through the following pictures in display
// order, none given twice, none left out.
TEST_F(MediaDecoderTest, GrabsAfterAKeyPictureGoOnInDisplayOrder)
{
    const wxString path = Video(12, 0, Reordered);
    ASSERT_EQ(wxS("2"), test::CaptureShell("ffprobe -v error -show_entries stream=has_b_frames -of csv=p=0 " +
                                           ShellQuote(path)).Strip(wxString::both));
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(path));
    wxImage image;
    for (int second = 0; second < 12; ++second) {
        ASSERT_TRUE(decoder.GetVideoFrame(image, 0, false)) << second;
        EXPECT_EQ(second, SecondShown(image, 12, 0));
    }
    EXPECT_FALSE(decoder.GetVideoFrame(image, 0, false));
}

TEST_F(MediaDecoderTest, DarkFramesAreSkippedUpToAHundred)
{
    struct Case
    {
        int seconds;
        int black;
        bool skipDark;
        bool found;
        int second;
    };
    const Case cases[] = {
        {10, 3, true, true, 3},
        {10, 3, false, true, 0},
        {10, 10, true, false, 0},    // the file ends first
        {110, 99, true, true, 99},   // the hundredth picture is lit
        {110, 100, true, false, 0},  // a hundred dark pictures: give up
    };
    for (const Coding coding : {AllKey, Reordered}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(wxString::Format("%d black of %d, skip %d, coding %d", c.black, c.seconds, c.skipDark,
                                          int(coding)));
            MediaDecoder decoder;
            ASSERT_TRUE(decoder.Open(Video(c.seconds, c.black, coding)));
            wxImage image;
            ASSERT_EQ(c.found, decoder.GetVideoFrame(image, -1, c.skipDark));
            if (c.found) {
                EXPECT_EQ(c.second, SecondShown(image, c.seconds, c.black));
            }
        }
    }
}

// The thumbnail is the frame the default grab gives, past the same dark
// pictures, scaled in one step to fit the box: a large frame comes out as
// the grabbed frame shrunk would, a small one pixel for pixel.
TEST_F(MediaDecoderTest, ThumbnailIsTheDefaultGrabFittedIntoTheBox)
{
    struct Case
    {
        int seconds, black;
        wxSize box, size;
        int second;
    };
    const Case cases[] = {
        {10, 3, wxSize(320, 320), wxSize(16, 16), 3},     // smaller than the box: never enlarged
        {10, 0, wxSize(8, 8), wxSize(8, 8), 0},
        {110, 99, wxSize(12, 6), wxSize(6, 6), 99},       // the height limits
        {720, 0, wxSize(4, 100), wxSize(4, 4), 60},       // sixty seconds in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%d of %d black into %dx%d", c.black, c.seconds, c.box.x, c.box.y));
        MediaDecoder grabber, thumbnailer;
        ASSERT_TRUE(grabber.Open(Video(c.seconds, c.black)));
        ASSERT_TRUE(thumbnailer.Open(Video(c.seconds, c.black)));
        wxImage frame;
        ASSERT_TRUE(grabber.GetVideoFrame(frame, -1, true));
        wxSize size;
        unsigned char* rgb = thumbnailer.GetVideoThumbnail(c.box, size);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(c.size, size);
        const wxImage thumbnail(size.x, size.y, rgb);  // takes the buffer
        EXPECT_EQ(c.second, SecondShown(thumbnail, c.seconds, c.black));
        const wxImage shrunk = frame.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        long difference = 0;
        for (int i = 0; i < size.x * size.y * 3; ++i)
            difference += std::abs(int(shrunk.GetData()[i]) - int(thumbnail.GetData()[i]));
        EXPECT_LE(difference, 2 * size.x * size.y * 3) << "on average within 2 levels";
    }

    // Nothing to grab: no buffer.
    MediaDecoder dark;
    ASSERT_TRUE(dark.Open(Video(10, 10)));
    wxSize size;
    EXPECT_EQ(dark.GetVideoThumbnail(wxSize(320, 320), size), nullptr);
    MediaDecoder song;
    ASSERT_TRUE(song.Open(test::FixturePath("song_cbr128.mp3")));
    EXPECT_EQ(song.GetVideoThumbnail(wxSize(320, 320), size), nullptr);
}

// A video whose frames are past the photo reader's pixel ceiling opens and
// tells its size, but no frame of it is decoded: no picture, no thumbnail,
// and the log says why.
TEST_F(MediaDecoderTest, FramesPastThePictureCeilingAreRefused)
{
    const wxString path = test::FixturePath("video_huge_frame.mov");
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(path));
    EXPECT_EQ(wxSize(16000, 16000), decoder.GetVideoSize()); // as ffprobe tells
    test::RecordingLog log;
    wxSize size;
    EXPECT_EQ(nullptr, decoder.GetVideoThumbnail(wxSize(320, 320), size));
    wxImage frame;
    EXPECT_FALSE(decoder.GetVideoFrame(frame, -1, false));
    EXPECT_FALSE(frame.IsOk());
    const wxString refusal = "The video '" + path + "' is too large to show: 16000 x 16000 pixels a frame.\n";
    EXPECT_EQ(refusal + refusal, log.Texts(wxLOG_Error));
}

TEST_F(MediaDecoderTest, AudioOnlyFilesOpenNoVideo)
{
    // Cover pictures in MP3 and M4A files are not videos.
    for (const char* name : {"song_cbr128.mp3", "song_id3v23.mp3", "song_tagged.m4a", "song_tagged.ogg", "song.wav"}) {
        SCOPED_TRACE(name);
        MediaDecoder decoder;
        ASSERT_TRUE(decoder.Open(test::FixturePath(name)));
        EXPECT_TRUE(decoder.IsAudioOpened());
        EXPECT_FALSE(decoder.GetAudioCodecName().empty());
        EXPECT_FALSE(decoder.IsVideoOpened());
        EXPECT_TRUE(decoder.GetVideoCodecName().empty());
        EXPECT_EQ(wxSize(0, 0), decoder.GetVideoSize());
        EXPECT_EQ(0, decoder.GetFrameRate());
        EXPECT_EQ(2, decoder.GetChannels());
        EXPECT_EQ(44100, decoder.GetSampleRate());
        EXPECT_EQ(3, decoder.GetDuration());
        EXPECT_EQ(wxFileName::GetSize(test::FixturePath(name)).GetValue(), decoder.GetFileSize());
        wxImage image;
        EXPECT_FALSE(decoder.GetVideoFrame(image, -1, true));
        EXPECT_FALSE(image.IsOk());
    }

    MediaDecoder wave;
    ASSERT_TRUE(wave.Open(test::FixturePath("song.wav")));
    EXPECT_EQ(16, wave.GetBitsPerSample());
    EXPECT_EQ(1411200, wave.GetBitRate());
}

TEST_F(MediaDecoderTest, ContainerTagsAgreeWithFfprobe)
{
    for (const char* name : {"song_id3v23.mp3", "song_id3v24.mp3", "song_tagged.m4a", "song_tagged.wma",
                             "song_tagged.ogg", "video.mp4", "video.avi", "video.wmv", "video.mpg"}) {
        SCOPED_TRACE(name);
        const wxString path = test::FixturePath(name);
        // ffprobe's tags of the file, else of its first audio stream (Ogg keeps them there).
        const wxArrayString lines = wxSplit(
            test::CaptureShell("ffprobe -v error -select_streams a:0 -show_entries format_tags:stream_tags "
                               "-of flat " + test::ShellQuote(path)),
            '\n', 0);
        auto probe = [&lines](const wxString& key) {
            wxString streamValue;
            for (const wxString& line : lines) {
                if (line.BeforeFirst('=').AfterLast('.').Lower() != key.Lower())
                    continue;
                const wxString value = line.AfterFirst('=').Mid(1).RemoveLast();
                if (line.StartsWith("format."))
                    return value;
                if (streamValue.empty())
                    streamValue = value;
            }
            return streamValue;
        };
        MediaDecoder decoder;
        ASSERT_TRUE(decoder.Open(path));
        EXPECT_EQ(probe("title"), decoder.GetTitle());
        EXPECT_EQ(probe("artist"), decoder.GetAuthor());
        EXPECT_EQ(probe("album"), decoder.GetAlbum());
        EXPECT_EQ(probe("comment"), decoder.GetComment());
        EXPECT_EQ(probe("genre"), decoder.GetGenre());
        EXPECT_EQ(std::atoi(probe("track").utf8_str()), decoder.GetTrackNumber());
        wxString date = probe("date");
        if (date.empty())
            date = probe("WM_Year");  // flat output spells the ASF name so
        EXPECT_EQ(std::atoi(date.utf8_str()), decoder.GetYear());
    }

    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(test::FixturePath("song_id3v24.mp3")));
    EXPECT_EQ(wxString::FromUTF8("Été à Paris"), decoder.GetTitle());
    EXPECT_EQ(wxS("Test Artist"), decoder.GetAuthor());
    EXPECT_EQ(3, decoder.GetTrackNumber());
    EXPECT_EQ(2009, decoder.GetYear());
    ASSERT_TRUE(decoder.Open(test::FixturePath("song_tagged.wma")));
    EXPECT_EQ(2009, decoder.GetYear());
    ASSERT_TRUE(decoder.Open(test::FixturePath("video.mp4")));
    EXPECT_EQ(wxS("Test Clip"), decoder.GetTitle());
    EXPECT_EQ(wxSize(160, 120), decoder.GetVideoSize());
    EXPECT_EQ(25, decoder.GetFrameRate());
}

TEST_F(MediaDecoderTest, LastAudioStreamIsTheOneOpened)
{
    const wxString path = File("two_audio.mka");
    MustRun("ffmpeg -v error -y -f lavfi -i sine=f=440:d=1:sample_rate=22050 -f lavfi -i sine=f=660:d=1:sample_rate=48000 "
            "-map 0 -map 1 -ac:a:0 1 -ac:a:1 2 -c:a pcm_s16le " + test::ShellQuote(path));
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(path));
    EXPECT_EQ(2, decoder.GetChannels());
    EXPECT_EQ(48000, decoder.GetSampleRate());
}

TEST_F(MediaDecoderTest, ReopenAndCloseLeaveNothingBehind)
{
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(test::FixturePath("video.mp4")));
    EXPECT_TRUE(decoder.IsVideoOpened());
    ASSERT_TRUE(decoder.Open(test::FixturePath("song_plain.flac")));
    EXPECT_FALSE(decoder.IsVideoOpened());
    EXPECT_EQ(wxSize(0, 0), decoder.GetVideoSize());
    EXPECT_EQ(4, decoder.GetDuration());
    EXPECT_FALSE(decoder.Open(File("missing.mp4")));
    EXPECT_EQ(0, decoder.GetDuration());
    EXPECT_EQ(0, decoder.GetChannels());
    decoder.Close();
    decoder.Close();
    EXPECT_TRUE(decoder.GetTitle().empty());
    wxImage image;
    EXPECT_FALSE(decoder.GetVideoFrame(image, -1, true));
}

TEST_F(MediaDecoderTest, NonAsciiPathsReachBothLibraries)
{
    const wxString video = File(wxString::FromUTF8("Été à Paris – 東京.mp4"));
    const wxString flac = File(wxString::FromUTF8("Ünïcødé ñ 音楽.flac"));
    MustRun("cp " + test::ShellQuote(test::FixturePath("video.mp4")) + " " + test::ShellQuote(video));
    MustRun("cp " + test::ShellQuote(test::FixturePath("song_plain.flac")) + " " + test::ShellQuote(flac));

    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(video));
    EXPECT_EQ(wxSize(160, 120), decoder.GetVideoSize());
    wxImage image;
    EXPECT_TRUE(decoder.GetVideoFrame(image, -1, false));

    ASSERT_TRUE(decoder.Open(flac));
    EXPECT_EQ(4, decoder.GetDuration());
    FlacDecoder direct;
    ASSERT_TRUE(direct.Open(flac));
    WaveBuffer wave;
    EXPECT_TRUE(direct.DecodeToWave(&wave, 0, nullptr, false));
    EXPECT_EQ(132300u * 4, wave.GetUsed());
}

// A camera's clip (H.264 with AAC sound in MP4 or QuickTime) tells in its
// header what the library stores of it: opening it and making its thumbnail
// decode one picture, and the properties are those ffprobe gives. A clip
// whose header leaves the size or frame rate open is probed as before.
TEST_F(MediaDecoderTest, CameraClipsDecodeTheirFirstPictureOnce)
{
    struct Case
    {
        const char* name;
        const char* options;
        bool told; // by the header: one decode; else the probe's estimates (the bit rate) are not compared
    };
    const Case cases[] = {
        {"camera.mp4", "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac", true},
        {"camera.mov", "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac", true},
        {"camera.ts", "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac", false},
        {"camera.avi", "-c:v mpeg4 -q:v 5 -c:a libmp3lame", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = File(c.name);
        MustRun(wxString::Format("ffmpeg -v error -y -f lavfi -i \"testsrc2=size=640x360:rate=25:duration=2,"
                                 "noise=alls=16:allf=t+u\" -f lavfi -i sine=duration=2:sample_rate=48000 %s "
                                 "-shortest %s", c.options, ShellQuote(path)));
        auto probe = [&path](const char* stream, const char* entry) {
            return std::atof(test::CaptureShell(wxString::Format("ffprobe -v error -select_streams %s "
                                                                 "-show_entries %s -of csv=p=0 %s", stream, entry,
                                                                 ShellQuote(path))).utf8_str());
        };
        g_decodedPictures = 0;
        MediaDecoder decoder;
        ASSERT_TRUE(decoder.Open(path));
        wxSize size;
        unsigned char* rgb = decoder.GetVideoThumbnail(wxSize(320, 320), size);
        ASSERT_NE(nullptr, rgb);
        std::free(rgb);
        if (c.told) {
            EXPECT_EQ(1, g_decodedPictures.load());
            EXPECT_EQ(int(probe("a:0", "stream=bit_rate")), decoder.GetBitRate());
        }
        EXPECT_EQ(wxSize(320, 180), size);
        EXPECT_EQ(wxSize(int(probe("v:0", "stream=width")), int(probe("v:0", "stream=height"))),
                  decoder.GetVideoSize());
        EXPECT_EQ(25, decoder.GetFrameRate());
        EXPECT_EQ(int(probe("v:0", "format=duration") + 0.5), decoder.GetDuration());
        EXPECT_EQ(int(probe("a:0", "stream=sample_rate")), decoder.GetSampleRate());
        EXPECT_EQ(int(probe("a:0", "stream=channels")), decoder.GetChannels());
        EXPECT_FALSE(decoder.GetVideoCodecName().empty());
        EXPECT_FALSE(decoder.GetAudioCodecName().empty());
    }
}

namespace {

// The peak resident size of the process since the last ResetPeak, in KiB.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// A WAV of sox's with a LIST INFO chunk after its audio: a title whose chunk
// claims titleClaim bytes, inside a list that claims listClaim (0: their own
// sizes).
wxString WaveWithInfo(const wxString& path, unsigned long titleClaim, unsigned long listClaim)
{
    MustRun("sox -n -r 44100 -c 2 -b 16 " + ShellQuote(path) + " synth 2.3 sine 440");
    MustRun(wxString::Format("python3 -c '"
                             "import struct, sys\n"
                             "data = bytearray(open(sys.argv[1], \"rb\").read())\n"
                             "title = b\"Made Title\\0\\0\"\n"
                             "info = b\"INFO\" + b\"INAM\" + struct.pack(\"<I\", %lu or len(title)) + title\n"
                             "data += b\"LIST\" + struct.pack(\"<I\", %lu or len(info)) + info\n"
                             "data[4:8] = struct.pack(\"<I\", len(data) - 8)\n"
                             "open(sys.argv[1], \"wb\").write(data)' ",
                             titleClaim, listClaim) +
            ShellQuote(path));
    return path;
}

} // namespace

// FFmpeg allocates an INFO entry at the size it claims, within the list's
// claim: a 400 KB WAV whose list claims 4 GB took hundreds of megabytes. Such
// a file is refused at once, with its cause; an honest list reads as ffprobe
// reads it.
TEST_F(MediaDecoderTest, InfoListsPastTheFilesEndAreRefusedBeforeFfmpegReadsThem)
{
    const wxString honest = WaveWithInfo(File("honest.wav"), 0, 0);
    EXPECT_EQ("Made Title", test::CaptureShell("ffprobe -v error -show_entries format_tags=title -of csv=p=0 " +
                                               ShellQuote(honest)));
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(honest));
    EXPECT_EQ("Made Title", decoder.GetTitle());
    EXPECT_EQ(2, decoder.GetDuration());

    const wxString hostile = WaveWithInfo(File("hostile.wav"), 778UL << 20, 0xFFFFFFF0UL);
    EXPECT_LT(wxFileName::GetSize(hostile).GetValue(), 500000u);
    test::RecordingLog log;
    ResetPeak();
    const long before = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(decoder.Open(hostile));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LT(PeakKiB() - before, 100 * 1024) << "the growth of the peak resident size";
    EXPECT_EQ(wxString::Format("The file '%s' is damaged: its INFO list claims more bytes than the file holds.\n",
                               hostile),
              log.Texts(wxLOG_Error));
    EXPECT_EQ(0, decoder.GetDuration());
}

// Opening a FIFO would wait for a writer for good, whichever library reads it.
TEST_F(MediaDecoderTest, OnlyRegularFilesAreOpened)
{
    for (const char* name : {"fifo.wav", "fifo.flac", "fifo.mp4"}) {
        SCOPED_TRACE(name);
        const wxString fifo = File(name);
        test::RecordingLog log;
        bool opened = true;
        EXPECT_TRUE(test::ReturnsOnAFifo(fifo, [&] { opened = MediaDecoder().Open(fifo); }));
        EXPECT_FALSE(opened);
        wxLog::FlushActive(); // what the reading thread logged
        EXPECT_EQ(wxString::Format("'%s' is not a regular file; it is not opened.\n", fifo), log.Texts(wxLOG_Error));
    }
}
