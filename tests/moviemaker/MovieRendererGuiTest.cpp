// Rendering a movie project: the timeline the items make (against a fake
// editing layer) and real AVI files, read back by ffprobe and ffmpeg. Text
// slides are drawn with fonts, hence the display.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/JsonValue.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMProjectRendererFF.h"
#include "moviemaker/MMRenderItem.h"
#include "platform/FFmpegEditPlatform.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using platform::EditCategory;
using platform::EditSource;
using platform::EditTimeline;

namespace {

// Answers probes from a table and records them; renders nothing.
class FakeEditPlatform : public platform::EditPlatform
{
public:
    // A file without an entry fails its probe, which is how a test stands for an unreadable clip.
    std::map<wxString, platform::EditMediaInfo> clips;
    std::vector<wxString> probed;

    // Stills succeed whatever their path, so the timeline tests can name photos that do not exist.
    // Clips must be in the table.
    bool ProbeMedia(const wxString& file, bool still, platform::EditMediaInfo& info) override
    {
        probed.push_back(file);
        if (still) {
            info = {0, 1};
            return true;
        }
        auto found = clips.find(file);
        if (found == clips.end())
            return false;
        info = found->second;
        return true;
    }
    std::vector<platform::EditCompressor> ListCompressors(EditCategory) override { return {}; }
    platform::EditRenderResult RenderAvi(const EditTimeline&, wxOutputStream&, const wxString&, const wxString&,
                                         const wxSize&, const platform::EditProgress&) override
    {
        // Reports success without touching the stream; the tests that use this class only build
        // timelines.
        return platform::EditRenderResult::DONE;
    }
};

// Returns a bare pointer. Most tests pass it straight to an item list, while RenderItemTimes
// deletes it itself.
MMCIPhoto* Photo(const wxString& path, int seconds)
{
    auto* photo = new MMCIPhoto(new CIPhoto(path));
    photo->SetDuration(seconds);
    return photo;
}

// The length is what the library item claims, in seconds. It is independent of the length a probe
// reports, and the points are taken as given, even beyond the end.
MMCIVideo* Clip(const wxString& path, int length, const wxTimeSpan& in, const wxTimeSpan& out)
{
    auto* library = new CIVideo(path);
    library->SetDuration(length);
    auto* clip = new MMCIVideo(library);
    clip->SetInPoint(in);
    clip->SetOutPoint(out);
    return clip;
}

MMCIText* Slide(const wxSize& frame, int seconds)
{
    auto* slide = new MMCIText(frame);
    slide->SetText(wxS("The end"));
    slide->SetBackgroundColour(*wxBLUE);
    slide->SetDuration(seconds);
    return slide;
}

// One source as (timeline start, stop, media start, stop).
void ExpectSource(const EditSource& source, double t0, double t1, double m0, double m1)
{
    // These checks do not stop at the first mismatch, so one call reports all four times. They are
    // seconds: a clip cut from 10 to 25 and placed at 5 gives 5, 20, 10, 25.
    EXPECT_DOUBLE_EQ(source.timelineStart, t0);
    EXPECT_DOUBLE_EQ(source.timelineStop, t1);
    EXPECT_DOUBLE_EQ(source.mediaStart, m0);
    EXPECT_DOUBLE_EQ(source.mediaStop, m1);
}

class MovieTimelineGui : public ::testing::Test
{
protected:
    MovieTimelineGui()
    {
        auto fake = std::make_unique<FakeEditPlatform>();
        // Taken before the platform is moved into the renderer. It stays valid only as long as
        // m_renderer lives.
        m_fake = fake.get();
        // The second number decides about sound in these tests: the clip with 2 gets an audio
        // track, the one with 1 gets none.
        m_fake->clips[wxS("/media/clip60.avi")] = {60.0, 2};
        m_fake->clips[wxS("/media/mute60.avi")] = {60.0, 1};
        m_renderer = std::make_unique<MMProjectRendererFF>(std::move(fake));
    }

    test::HomeSandbox m_sandbox;
    FakeEditPlatform* m_fake;
    std::unique_ptr<MMProjectRendererFF> m_renderer;
    MMProject m_project;
};

TEST_F(MovieTimelineGui, ItemsFollowEachOtherOnTracksOfTheirOwn)
{
    MMContentItemList& items = m_project.GetItems();
    items.Insert(Photo(wxS("/media/red.jpg"), 5), -1);
    items.Insert(new MMCITransition, -1);
    items.Insert(Clip(wxS("/media/clip60.avi"), 60, wxTimeSpan::Seconds(10), wxTimeSpan::Seconds(25)), -1);
    MMCIText* slide = Slide(wxSize(640, 480), 4);
    items.Insert(slide, -1);

    // Each item starts where the one before it stops: the photo takes 0 to 5, the transition no
    // time and no track, the clip's 25 - 10 = 15 s run to 20, and the slide's 4 s to 24.
    const EditTimeline timeline = m_renderer->BuildTimeline(items);
    // The later checks index into the groups, so a wrong count has to end the test here. Video
    // comes first, audio second.
    ASSERT_EQ(timeline.groups.size(), 2u);
    EXPECT_TRUE(timeline.groups[0].video);
    EXPECT_FALSE(timeline.groups[1].video);
    const auto& video = timeline.groups[0].tracks;
    ASSERT_EQ(video.size(), 3u);
    ExpectSource(video[0].sources.at(0), 0, 5, 0, 5);
    EXPECT_EQ(video[0].sources[0].file, wxS("/media/red.jpg"));
    EXPECT_TRUE(video[0].sources[0].still);
    ExpectSource(video[1].sources.at(0), 5, 20, 10, 25);
    EXPECT_FALSE(video[1].sources[0].still);
    ExpectSource(video[2].sources.at(0), 20, 24, 0, 4);
    // The slide's picture was written for the timeline.
    EXPECT_FALSE(slide->IsFileOutOfDate());
    EXPECT_EQ(video[2].sources[0].file, slide->GetImageFile());
    EXPECT_TRUE(wxFileName::FileExists(slide->GetImageFile()));
    const auto& audio = timeline.groups[1].tracks;
    // Only the clip brings sound. Its audio source has the same times as its picture, which keeps
    // the two together.
    ASSERT_EQ(audio.size(), 1u);
    ExpectSource(audio[0].sources.at(0), 5, 20, 10, 25);
    EXPECT_DOUBLE_EQ(timeline.GetLength(), 24);

    // A second rendering reuses the slide's file.
    const wxString file = slide->GetImageFile();
    EXPECT_EQ(m_renderer->BuildTimeline(items).groups[0].tracks[2].sources[0].file, file);
}

// Both groups exist even when empty, so callers may index them without asking. No probe happens
// either, since a transition has no file.
TEST_F(MovieTimelineGui, TransitionsAloneMakeTwoEmptyGroups)
{
    m_project.GetItems().Insert(new MMCITransition, -1);
    m_project.GetItems().Insert(new MMCITransition, -1);
    const EditTimeline timeline = m_renderer->BuildTimeline(m_project.GetItems());
    ASSERT_EQ(timeline.groups.size(), 2u);
    EXPECT_TRUE(timeline.groups[0].tracks.empty());
    EXPECT_TRUE(timeline.groups[1].tracks.empty());
    EXPECT_TRUE(m_fake->probed.empty());
}

// One clip followed by a 3 s photo. The photo's start is listed separately, because it need not
// equal the clip's stop.
struct ClipCase
{
    const char* file;
    long inMs;
    long outMs;
    // Of the clip's source, and where the photo after it starts.
    double mediaStart, mediaStop, timelineStop, nextStart;
    size_t audioTracks;
};

TEST_F(MovieTimelineGui, ClipPointsAreClampedToTheFileAndCutToWholeSeconds)
{
    // The source is clamped to the 60 s file, while the next start comes from the points as set.
    // For 50 to 80 s the source stops at 10 but the photo starts at 30. For 10.9 to 20 s the media
    // start is cut to 10, and the 9.1 s between the points are cut to 9.
    const ClipCase cases[] = {
        {"/media/clip60.avi", 50000, 80000, 50, 60, 10, 30, 1},
        {"/media/clip60.avi", 70000, 80000, 60, 60, 0, 10, 1},
        {"/media/clip60.avi", 10900, 20000, 10, 20, 10, 9, 1},
        {"/media/mute60.avi", 0, 15000, 0, 15, 15, 15, 0},
    };
    for (const ClipCase& c : cases) {
        // Names the case in each failure message, since the checks are shared by all rows.
        SCOPED_TRACE(wxString::Format("%s %ld-%ld", c.file, c.inMs, c.outMs).ToStdString());
        MMContentItemList items;
        items.Insert(Clip(wxString(c.file), 60, wxTimeSpan::Milliseconds(c.inMs), wxTimeSpan::Milliseconds(c.outMs)),
                     -1);
        items.Insert(Photo(wxS("/media/red.jpg"), 3), -1);
        const EditTimeline timeline = m_renderer->BuildTimeline(items);
        const auto& video = timeline.groups[0].tracks;
        ASSERT_EQ(video.size(), 2u);
        ExpectSource(video[0].sources[0], 0, c.timelineStop, c.mediaStart, c.mediaStop);
        EXPECT_DOUBLE_EQ(video[1].sources[0].timelineStart, c.nextStart);
        EXPECT_EQ(timeline.groups[1].tracks.size(), c.audioTracks);
    }
}

TEST_F(MovieTimelineGui, AnUnreadableFileStopsTheTimeline)
{
    // The path is missing from the fake's table, so its probe returns false and the renderer has
    // to turn that into an exception.
    m_project.GetItems().Insert(Clip(wxS("/media/missing.avi"), 60, wxTimeSpan(), wxTimeSpan::Seconds(5)), -1);
    try {
        m_renderer->BuildTimeline(m_project.GetItems());
        FAIL() << "no exception";
    } catch (const MMProjectRenderer::MMProjectRendererException& e) {
        EXPECT_EQ(e.GetMessage(), wxS("Could not get information about a media file"));
    }
}

TEST_F(MovieTimelineGui, RenderItemTimes)
{
    MMCIPhoto* photo = Photo(wxS("/media/red.jpg"), 7);
    // The view reads its times from the item it is given; the test keeps ownership and deletes the
    // item after the last question to the view.
    MMRenderItem photoView(photo);
    EXPECT_EQ(photoView.GetSourceFile(), wxS("/media/red.jpg"));
    EXPECT_EQ(photoView.GetMediaStart(), wxTimeSpan());
    EXPECT_EQ(photoView.GetMediaStop(), wxTimeSpan::Seconds(7));
    EXPECT_TRUE(photoView.IsStill());
    delete photo;

    MMCIVideo* clip = Clip(wxS("/media/clip60.avi"), 60, wxTimeSpan::Seconds(3), wxTimeSpan::Seconds(9));
    MMRenderItem clipView(clip);
    EXPECT_EQ(clipView.GetMediaStart(), wxTimeSpan::Seconds(3));
    EXPECT_EQ(clipView.GetMediaStop(), wxTimeSpan::Seconds(9));
    // The length of the whole library clip, not the 6 s between the points.
    EXPECT_EQ(clipView.GetDuration(), wxTimeSpan::Seconds(60));
    EXPECT_FALSE(clipView.IsStill());
    delete clip;

    MMCITransition transition;
    MMRenderItem transitionView(&transition);
    // A transition has no file and no time of its own, which is what lets the timeline pass over
    // it.
    EXPECT_TRUE(transitionView.GetSourceFile().empty());
    EXPECT_EQ(transitionView.GetMediaStop(), wxTimeSpan());
}

// --- Real files ---------------------------------------------------------

wxString Quote(const wxString& text)
{
    return test::ShellQuote(text);
}

// The caller owns the result. The tests hold it in a unique_ptr for as long as they use members
// found inside it.
JsonValue* Probe(const wxString& file)
{
    return JsonValue::Parse(
        test::CaptureShell("ffprobe -v error -show_format -show_streams -of json " + Quote(file)));
}

// Accepts null and passes it on, so lookups can be chained and a missing level ends as null rather
// than a crash.
const JsonValue* Member(const JsonValue* value, const char* key)
{
    return value ? FindJsonMember(value->GetObject(), wxString(key)) : nullptr;
}

// Brings numbers and strings to one form, since ffprobe writes width as a number but duration as a
// string. A number 640 becomes "640"; a missing member gives an empty string.
wxString Text(const JsonValue* value, const char* key)
{
    const JsonValue* member = Member(value, key);
    if (!member)
        return wxString();
    if (member->GetType() == JsonValue::TypeNumber)
        return wxString::Format("%g", member->GetNumber());
    return member->GetString();
}

// The frame of movie at seconds.
wxImage FrameAt(const wxString& movie, double seconds, const wxString& folder)
{
    // The time is part of the name, so 2.5 s gives frame-2.50.png and frames of different times do
    // not overwrite each other. The file stays in the folder, where Entries would list it.
    const wxString png = folder + wxString::Format("/frame-%.2f.png", seconds);
    test::RunShell(wxString::Format("ffmpeg -v error -y -ss %.2f -i ", seconds) + Quote(movie) +
                   " -frames:v 1 " + Quote(png));
    wxImage image;
    // If ffmpeg wrote nothing, loading fails and the image is not Ok, which the callers check
    // before reading pixels.
    image.LoadFile(png);
    return image;
}

// ffmpeg's volumedetect figure ("mean_volume" or "max_volume") over a stretch.
double Volume(const wxString& movie, double from, double length, const char* figure)
{
    // volumedetect prints its figures as info messages on the error stream, hence the log level
    // and the 2>&1 before grep.
    const wxString out = test::CaptureShell(wxString::Format("ffmpeg -v info -ss %.2f -t %.2f -i ", from, length) +
                                            Quote(movie) + " -vn -af volumedetect -f null - 2>&1 | grep " + figure);
    // Takes the number between the first colon and the unit: "mean_volume: -17.8 dB" gives -17.8.
    // The 1000 returned on failure lies far above the silence limit, so an unreadable figure
    // cannot pass for silence.
    const int at = out.Find(wxS(": "));
    double value = 0;
    if (at == wxNOT_FOUND || !out.Mid(at + 2).BeforeFirst(' ').ToCDouble(&value))
        return 1000;
    return value;
}

int FrameCount(const wxString& movie)
{
    long count = -1;
    // With -count_frames ffprobe decodes the stream and counts what it really gets, instead of
    // repeating a number from the header.
    test::CaptureShell("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                       "-of csv=p=0 " +
                       Quote(movie))
        .ToLong(&count);
    return static_cast<int>(count);
}

void ExpectColour(const wxImage& image, int x, int y, const wxColour& colour, const char* what)
{
    // Ends only this function, not the calling test; it keeps the pixel reads below away from an
    // invalid image.
    ASSERT_TRUE(image.IsOk()) << what;
    // The movie stores 5 bits a channel, so neighbouring values lie about 8 apart. A tolerance of
    // 8 allows for that rounding but still tells the test colours apart.
    EXPECT_NEAR(image.GetRed(x, y), colour.Red(), 8) << what;
    EXPECT_NEAR(image.GetGreen(x, y), colour.Green(), 8) << what;
    EXPECT_NEAR(image.GetBlue(x, y), colour.Blue(), 8) << what;
}

wxString FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString bytes;
    // ISO 8859-1 maps each byte to one character, so random bytes survive and two files can be
    // compared as strings. Under UTF-8 most random data would not convert.
    file.ReadAll(&bytes, wxConvISO8859_1);
    return bytes;
}

// Names of the folder's entries, hidden ones too.
std::vector<wxString> Entries(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    // Hidden files matter because a render in progress writes to a name that begins with a dot.
    // Subfolders are not listed.
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

// The real platform with one compressor taken out of its list, to reach the renderer's error for a
// missing compressor.
class NoVideo1Platform : public platform::FFmpegEditPlatform
{
public:
    NoVideo1Platform() : FFmpegEditPlatform(&MMProjectRenderer::ReadPhoto) {}
    std::vector<platform::EditCompressor> ListCompressors(EditCategory category) override
    {
        std::vector<platform::EditCompressor> all = FFmpegEditPlatform::ListCompressors(category);
        std::vector<platform::EditCompressor> kept;
        for (const auto& compressor : all)
            if (compressor.name != wxS("Microsoft Video 1"))
                kept.push_back(compressor);
        return kept;
    }
};

// Writes a little, then fails as a broken encoder would.
class FailingPlatform : public platform::FFmpegEditPlatform
{
public:
    FailingPlatform() : FFmpegEditPlatform(&MMProjectRenderer::ReadPhoto) {}
    platform::EditRenderResult RenderAvi(const EditTimeline&, wxOutputStream& out, const wxString&, const wxString&,
                                         const wxSize&, const platform::EditProgress&) override
    {
        // Some output has to exist before the failure, so that the test can see whether the
        // renderer clears it away.
        out.Write("RIFF", 4);
        return platform::EditRenderResult::STREAM_FAILED;
    }
};

// The media files are made once and shared by the suite; each test has its own project, output
// folder and renderer.
class MovieRenderGui : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A render run in a process of its own takes the media of the test that started it.
        if (wxGetEnv(wxS("ZM_KILLED_RENDER_MEDIA"), nullptr))
            return;
        // Lives until TearDownTestSuite. In a process started for the killed render it stays null,
        // and Media takes the folder from the environment.
        s_media = new test::TempDir;
        const wxString dir = s_media->Path() + "/";
        // 10 s blue, then 50 s red, with a 1 kHz tone on both channels.
        const wxString clip = "ffmpeg -v error -y -f lavfi -i color=blue:s=320x240:r=25:d=10 "
                              "-f lavfi -i color=red:s=320x240:r=25:d=50 "
                              "-f lavfi -i sine=frequency=1000:sample_rate=44100:duration=60 "
                              "-filter_complex '[0][1]concat=n=2:v=1:a=0[v];[2]aformat=channel_layouts=stereo[a]' "
                              "-c:v mpeg4 -q:v 3 -g 25 -c:a pcm_s16le ";
        // The colour change at 10 s is the marker for the in point: a clip cut from 10 s on must
        // show red only.
        ASSERT_EQ(test::RunShell(clip + "-map '[v]' -map '[a]' " + Quote(dir + "clip.avi")), 0);
        // Copies the video stream unchanged, so the two clips differ in nothing but the sound.
        ASSERT_EQ(test::RunShell("ffmpeg -v error -y -i " + Quote(dir + "clip.avi") + " -an -c copy " +
                                 Quote(dir + "mute.avi")),
                  0);
        ASSERT_EQ(test::RunShell("convert -size 640x480 xc:'rgb(200,40,40)' " + Quote(dir + "red.jpg")), 0);
        ASSERT_EQ(test::RunShell("convert -size 400x400 xc:'rgb(40,200,40)' " + Quote(dir + "square.jpg")), 0);
        // The file exists and has a picture's name, but its content is text, so the failure comes
        // from reading it and not from a missing path.
        ASSERT_EQ(test::RunShell("echo 'not a picture' > " + Quote(dir + "bad.jpg")), 0);
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    static wxString Media(const char* name)
    {
        // The environment goes first: in the child process s_media is null and must not be
        // followed.
        wxString folder;
        if (!wxGetEnv(wxS("ZM_KILLED_RENDER_MEDIA"), &folder))
            folder = s_media->Path();
        return folder + wxS("/") + name;
    }

    // The worked example: photo, transition, clip 10-25 s, slide.
    void MakeExample(const char* clip = "clip.avi")
    {
        // The items last 5 + 0 + 15 + 4 = 24 s: photo to 5, clip to 20, slide to 24. The tests
        // choose their sampling times by these borders.
        MMContentItemList& items = m_project.GetItems();
        items.Insert(Photo(Media("red.jpg"), 5), -1);
        items.Insert(new MMCITransition, -1);
        items.Insert(Clip(Media(clip), 60, wxTimeSpan::Seconds(10), wxTimeSpan::Seconds(25)), -1);
        // Remembered so that a test can compare the movie with the slide's own picture file.
        m_slide = Slide(wxSize(640, 480), 4);
        items.Insert(m_slide, -1);
    }

    // Turns the renderer's exception into its message, and success into an empty string, so a test
    // can compare both with one check. Other exceptions pass through and fail the test.
    wxString Render(MMProjectRenderer& renderer, const wxString& name)
    {
        const wxString path = m_out.Path() + wxS("/") + name;
        try {
            renderer.RenderProject(&m_project, path);
        } catch (const MMProjectRenderer::MMProjectRendererException& e) {
            return e.GetMessage();
        }
        return wxString();
    }

    static test::TempDir* s_media;
    test::HomeSandbox m_sandbox;
    test::TempDir m_out;
    MMProject m_project;
    MMCIText* m_slide = nullptr;
    std::unique_ptr<MMProjectRenderer> m_renderer{MMProjectRenderer::Create()};
};

test::TempDir* MovieRenderGui::s_media = nullptr;

TEST_F(MovieRenderGui, TheExampleBecomesAnAviOfItsItemsEndToEnd)
{
    MakeExample();
    ASSERT_EQ(Render(*m_renderer, "movie.avi"), wxString());
    const wxString movie = m_out.File("movie.avi");

    std::unique_ptr<JsonValue> probe(Probe(movie));
    ASSERT_TRUE(probe);
    const JsonValue* format = Member(probe.get(), "format");
    EXPECT_EQ(Text(format, "format_name"), wxS("avi"));
    double duration = 0;
    Text(format, "duration").ToCDouble(&duration);
    // One frame at 25 frames a second lasts 0.04 s, so the length may be off by a single frame.
    EXPECT_NEAR(duration, 24.0, 0.04);
    const JsonValue* streams = Member(probe.get(), "streams");
    ASSERT_TRUE(streams);
    ASSERT_EQ(streams->GetArray().size(), 2u);
    const JsonValue* video = streams->GetArray()[0];
    EXPECT_EQ(Text(video, "codec_name"), wxS("msvideo1"));
    EXPECT_EQ(Text(video, "codec_tag_string"), wxS("MSVC"));
    EXPECT_EQ(Text(video, "pix_fmt"), wxS("rgb555le"));
    EXPECT_EQ(Text(video, "width"), wxS("640"));
    EXPECT_EQ(Text(video, "height"), wxS("480"));
    EXPECT_EQ(Text(video, "r_frame_rate"), wxS("25/1"));
    const JsonValue* audio = streams->GetArray()[1];
    EXPECT_EQ(Text(audio, "codec_name"), wxS("wmav2"));
    EXPECT_EQ(Text(audio, "codec_tag"), wxS("0x0161"));
    EXPECT_EQ(Text(audio, "sample_rate"), wxS("44100"));
    EXPECT_EQ(Text(audio, "channels"), wxS("2"));
    // 24 s at 25 frames a second.
    EXPECT_EQ(FrameCount(movie), 600);

    ExpectColour(FrameAt(movie, 2.5, m_out.Path()), 320, 240, wxColour(200, 40, 40), "photo at 2.5 s");
    // Blue here would mean the in point was ignored.
    ExpectColour(FrameAt(movie, 6, m_out.Path()), 320, 240, *wxRED, "clip at 6 s");
    // 19 s in the movie is 14 s into the clip and 24 s into its file, one second before the out
    // point.
    ExpectColour(FrameAt(movie, 19, m_out.Path()), 320, 240, *wxRED, "clip at 19 s");

    wxImage slide;
    ASSERT_TRUE(slide.LoadFile(m_slide->GetImageFile()));
    const wxImage frame = FrameAt(movie, 22, m_out.Path());
    ASSERT_TRUE(frame.IsOk());
    // Both buffers are walked with the same index below, so their sizes must be equal first.
    ASSERT_EQ(frame.GetSize(), slide.GetSize());
    // Summed for each channel apart, so that a shift in one colour is not hidden by two good ones.
    double difference[3] = {0, 0, 0};
    const unsigned char* a = frame.GetData();
    const unsigned char* b = slide.GetData();
    const size_t pixels = static_cast<size_t>(frame.GetWidth()) * frame.GetHeight();
    // The average over all pixels is compared, not single ones: compression changes the edges of
    // the letters, but a wrong or missing slide would move the mean well beyond 4.
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            difference[c] += std::abs(int(a[i * 3 + c]) - int(b[i * 3 + c]));
    for (double channel : difference)
        EXPECT_LT(channel / pixels, 4.0);

    // The stretches keep clear of the borders at 5 and 20 s. Silence is judged by the loudest
    // sample, so a short burst would be noticed; the tone is judged by its mean.
    EXPECT_LE(Volume(movie, 0, 4.5, "max_volume"), -80);
    EXPECT_GT(Volume(movie, 6, 13, "mean_volume"), -40);
    EXPECT_LE(Volume(movie, 21, 3, "max_volume"), -80);
}

// A phone photo stored on its side (640 x 480, EXIF orientation 6) is in the
// movie as it was taken: upright, its red top over its blue bottom, fitted
// between black bars.
TEST_F(MovieRenderGui, APhotoOnItsSideIsUprightInTheMovie)
{
    const wxString phone = m_out.File("phone.jpg");
    // Drawn upright first, 480 x 640 with the red half in rows 0 to 319, then turned to lie on its
    // side. Orientation 6 asks the reader to turn it 90 degrees clockwise, which undoes that.
    ASSERT_EQ(test::RunShell("convert -size 480x640 xc:'rgb(40,40,200)' -fill 'rgb(200,40,40)' -draw "
                             "'rectangle 0,0 479,319' -rotate 270 " +
                             Quote(phone) + " && exiv2 -M'set Exif.Image.Orientation 6' " + Quote(phone)),
              0);
    m_project.GetItems().Insert(Photo(phone, 2), -1);
    ASSERT_EQ(Render(*m_renderer, "phone.avi"), wxString());
    const wxImage frame = FrameAt(m_out.File("phone.avi"), 1, m_out.Path());
    ExpectColour(frame, 320, 60, wxColour(200, 40, 40), "the top");
    ExpectColour(frame, 320, 420, wxColour(40, 40, 200), "the bottom");
    // Upright, 480 x 640 fits a 640 x 480 frame as 360 x 480, leaving (640 - 360) / 2 = 140 black
    // columns on each side; column 60 is well inside the left one.
    ExpectColour(frame, 60, 240, *wxBLACK, "the bar on the left");
}

TEST_F(MovieRenderGui, AClipWithoutSoundLeavesTheMovieSilent)
{
    MakeExample("mute.avi");
    ASSERT_EQ(Render(*m_renderer, "mute-movie.avi"), wxString());
    const wxString movie = m_out.File("mute-movie.avi");
    // Covers exactly the clip's place in the movie, 5 to 20 s, where the other example has its
    // tone.
    EXPECT_LE(Volume(movie, 5, 15, "max_volume"), -80);
    ExpectColour(FrameAt(movie, 6, m_out.Path()), 320, 240, *wxRED, "clip at 6 s");
}

TEST_F(MovieRenderGui, TheRenderTellsItsProgressUpToTheEnd)
{
    m_project.GetItems().Insert(Photo(Media("red.jpg"), 2), -1);
    m_project.GetItems().Insert(Photo(Media("square.jpg"), 2), -1);
    std::vector<double> told;
    // Calls the renderer directly, because Render has no place for the progress function.
    m_renderer->RenderProject(&m_project, m_out.File("progress.avi"), [&told](double done) { told.push_back(done); });
    ASSERT_GE(told.size(), 10u);
    // Equal neighbours are allowed; the progress just must not go back. The first report has to
    // come early and the last has to be exactly 1.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.front(), 0.0);
    EXPECT_LT(told.front(), 0.1);
    EXPECT_DOUBLE_EQ(told.back(), 1.0);
    EXPECT_TRUE(wxFileExists(m_out.File("progress.avi")));
}

TEST_F(MovieRenderGui, FailuresNameTheirStep)
{
    {
        m_project.GetItems().Insert(Photo(Media("bad.jpg"), 2), -1);
        EXPECT_EQ(Render(*m_renderer, "bad.avi"), wxS("Could not get information about a media file"));
        // The bad photo has to go, or every later render here would stop at it before reaching its
        // own failure.
        m_project.GetItems().Clear();
    }
    m_project.GetItems().Insert(Photo(Media("red.jpg"), 1), -1);
    EXPECT_EQ(Render(*m_renderer, "missing/folder/movie.avi"), wxS("Could not create output filter"));

    MMProjectRendererFF noVideo1(std::make_unique<NoVideo1Platform>());
    EXPECT_EQ(Render(noVideo1, "novideo1.avi"), wxS("Compressor is not found"));
    // None of the three failures may leave anything behind, not even a hidden file.
    EXPECT_TRUE(Entries(m_out.Path()).empty());

    // A failed render leaves the file it would have replaced as it was.
    const wxString target = m_out.File("kept.avi");
    // Random bytes cannot be mistaken for a movie, so any change to the file shows in the
    // comparison.
    ASSERT_EQ(test::RunShell("head -c 5000 /dev/urandom > " + Quote(target)), 0);
    const wxString before = FileBytes(target);
    MMProjectRendererFF failing(std::make_unique<FailingPlatform>());
    EXPECT_EQ(Render(failing, "kept.avi"), wxS("The events object has returned an error"));
    EXPECT_EQ(FileBytes(target), before);
    // The partly written output is gone too: only the old file remains in the folder.
    EXPECT_EQ(Entries(m_out.Path()), std::vector<wxString>{wxS("kept.avi")});
}

TEST_F(MovieRenderGui, NamesAndSizes)
{
    // A square photo fitted into a wide frame keeps its shape on black.
    m_project.GetItems().Insert(Photo(Media("square.jpg"), 1), -1);
    struct SizeCase
    {
        int x, y;
        const char* width;
        const char* height;
    };
    // Microsoft Video 1 works in blocks of 4 x 4 pixels, so 642 x 482 comes down to 640 x 480.
    // This case is last because the frame checked after the loop is expected to have that size.
    const SizeCase cases[] = {{800, 600, "800", "600"}, {642, 482, "640", "480"}};
    for (const SizeCase& c : cases) {
        m_project.dimensionX = c.x;
        m_project.dimensionY = c.y;
        // The name has no extension, and the result must still be an AVI. The second round also
        // replaces the file of the first.
        ASSERT_EQ(Render(*m_renderer, "movie"), wxString());
        std::unique_ptr<JsonValue> probe(Probe(m_out.File("movie")));
        EXPECT_EQ(Text(Member(probe.get(), "format"), "format_name"), wxS("avi"));
        const JsonValue* video = Member(probe.get(), "streams")->GetArray().at(0);
        EXPECT_EQ(Text(video, "width"), wxString(c.width));
        EXPECT_EQ(Text(video, "height"), wxString(c.height));
    }
    const wxImage frame = FrameAt(m_out.File("movie"), 0.5, m_out.Path());
    ExpectColour(frame, 320, 240, wxColour(40, 200, 40), "photo");
    // A square in a frame 480 high is at most 480 wide, so at least (640 - 480) / 2 = 80 columns
    // on each side are black, column 40 among them.
    ExpectColour(frame, 40, 240, *wxBLACK, "border");
}

TEST_F(MovieRenderGui, AKilledRenderLeavesNothingUnderTheName)
{
    // 50 photos of 60 s make 3000 s, or 75000 frames, enough for the render to be still at work
    // when it is killed. Both processes build the same project, so this comes before they part.
    for (int i = 0; i < 50; ++i)
        m_project.GetItems().Insert(Photo(Media(i % 2 ? "red.jpg" : "square.jpg"), 60), -1);
    wxString movie;
    if (wxGetEnv(wxS("ZM_KILLED_RENDER_MOVIE"), &movie)) {
        // The render killed below, in a process of its own.
        m_renderer->RenderProject(&m_project, movie);
        return;
    }
    movie = m_out.File("long.avi");
    // The child runs this same test with the two variables set, so it takes the branch above and
    // reads the parent's media.
    const pid_t child = test::SpawnCurrentTest(
        {{wxS("ZM_KILLED_RENDER_MOVIE"), movie}, {wxS("ZM_KILLED_RENDER_MEDIA"), s_media->Path()}});
    // Must come before the kill: a process id of 0 or -1 would address a whole group of processes
    // instead of one child.
    ASSERT_GT(child, 0);
    // Killed once its file has grown past its header.
    auto started = [&] {
        // The render writes under a hidden name that starts with the target's name, in the
        // target's folder. This is what the parent watches for.
        for (const wxString& name : Entries(m_out.Path()))
            if (name.StartsWith(wxS(".long.avi.")) && wxFileName::GetSize(m_out.File(name)) > 100000)
                return true;
        return false;
    };
    const bool seen = test::PumpUntil(started, 60000);
    // Killed and waited for even if nothing was seen in 60 s, so that a failing test leaves no
    // render running. That is why the check of seen comes afterwards.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(seen);
    // SIGKILL cannot be caught, so no cleanup ran in the child. The name can only be free because
    // an unfinished movie does not carry it.
    EXPECT_FALSE(wxFileName::Exists(movie));
}

} // namespace
