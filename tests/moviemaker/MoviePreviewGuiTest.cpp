// The renderer's preview of one item: the clock of photos and slides (run on
// a test clock), a real clip played by libvlc into the owner window and read
// back from the screen, and the end click that reaches the owner once.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProjectRendererFF.h"
#include "platform/FFmpegEditPlatform.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <memory>

namespace {

using test::ShellQuote;

// The owner of a preview: counts the end clicks and, like the movie maker,
// deletes its renderer before its children go.
class PreviewFrame : public wxFrame
{
public:
    // The renderer's clock reads through this pointer at every call, so a test moves time by
    // changing the number, and the number must outlive the renderer.
    explicit PreviewFrame(long long* now)
        : wxFrame(nullptr, wxID_ANY, wxS("preview"), wxPoint(0, 0), wxSize(360, 300))
    {
        owner = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(320, 240));
        owner->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == MMProjectRendererFF::ID_PLAYBACK_ENDED)
                ++ends;
        });
        renderer = new MMProjectRendererFF(std::make_unique<platform::FFmpegEditPlatform>(&MMProjectRenderer::ReadPhoto),
                                           [now] { return *now; });
        renderer->SetOwnerWindow(owner);
        renderer->SetWindowSize(wxSize(320, 240));
    }
    // A destructor's body runs before the wxFrame base deletes the child windows, so the renderer
    // is gone while its owner window still exists.
    ~PreviewFrame() override { delete renderer; }

    wxWindow* owner;
    MMProjectRendererFF* renderer;
    int ends = 0;
};

// The frame is made in the constructor body and deleted in the destructor body. The sandbox, the
// event loop and the items are members, so they are still there when the renderer goes.
class MoviePreviewGui : public ::testing::Test
{
protected:
    MoviePreviewGui()
    {
        // Set before the frame creates its renderer. ALSA's null device swallows the sound, so the
        // clip tests need no sound card.
        setenv("ZM_VLC_TEST_ARGS", "--aout=alsa --alsa-audio-device=null", 1);
        m_frame = new PreviewFrame(&m_now);
        m_frame->Show();
    }
    ~MoviePreviewGui() override
    {
        // At once: the renderer reads the test's clock.
        delete m_frame;
    }

    MMProjectRendererFF& Renderer() { return *m_frame->renderer; }

    wxString MakeJpeg(const wxString& name)
    {
        const wxString path = m_media.File(name);
        EXPECT_EQ(test::RunShell(wxS("convert -size 64x48 xc:orange ") + ShellQuote(path)), 0);
        return path;
    }

    // The fixture keeps the item in m_items until after the frame is deleted, so the returned
    // pointer stays valid for the whole test. Each call writes the same p.jpg again.
    MMCIPhoto* Photo(int seconds)
    {
        auto* photo = new MMCIPhoto(new CIPhoto(MakeJpeg(wxS("p.jpg"))));
        photo->SetDuration(seconds);
        m_items.emplace_back(photo);
        return photo;
    }

    // ffmpeg's moving test picture, 3 s, clipped from in to out.
    MMCIVideo* Clip(int in, int out)
    {
        // The points are whole seconds within the 3 s file. The testsrc picture is bright, which
        // lets ShowsPicture tell it from an empty owner.
        const wxString path = m_media.File(wxS("clip.avi"));
        EXPECT_EQ(test::RunShell(wxS("ffmpeg -hide_banner -nostdin -loglevel error -f lavfi "
                                     "-i testsrc=duration=3:size=320x240:rate=25 -c:v mpeg4 ") +
                                 ShellQuote(path)),
                  0);
        auto* library = new CIVideo(path);
        library->SetDuration(3);
        auto* clip = new MMCIVideo(library);
        clip->SetInPoint(wxTimeSpan::Seconds(in));
        clip->SetOutPoint(wxTimeSpan::Seconds(out));
        m_items.emplace_back(clip);
        return clip;
    }

    long long Position() { return Renderer().GetPosition().GetMilliseconds().GetValue(); }

    // Whether the owner shows anything but black.
    bool ShowsPicture()
    {
        // Reads the screen and not the window, so the owner has to be visible and uncovered. A
        // failed capture counts as no picture, and callers poll until one is seen.
        const wxImage image = test::CaptureScreen(wxRect(m_frame->owner->GetScreenPosition(), wxSize(320, 240)));
        if (!image.IsOk())
            return false;
        const unsigned char* data = image.GetData();
        // Looks at each colour byte on its own. One channel above 40 of 255 is enough, so a nearly
        // black area still counts as black.
        for (int i = 0; i < image.GetWidth() * image.GetHeight() * 3; ++i)
            if (data[i] > 40)
                return true;
        return false;
    }

    test::HomeSandbox m_sandbox;
    test::ActiveEventLoop m_loop;
    test::TempDir m_media;
    // Milliseconds. The start is not 0, so a position taken straight from the clock would show up
    // as 1000 where the tests expect 0.
    long long m_now = 1000;
    PreviewFrame* m_frame = nullptr;
    std::vector<std::unique_ptr<MMContentItemBase>> m_items;
};

TEST_F(MoviePreviewGui, StillRunsOnItsClockAndEndsWithOneClick)
{
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
    EXPECT_EQ(Position(), 0);

    Renderer().SetItem(Photo(2));
    Renderer().Play();
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_RUNNING);
    // 1500 ms of the photo's 2000 have passed, so it still runs. The next 600 make 2100, past the
    // end, and the click comes once events are pumped.
    m_now += 1500;
    EXPECT_EQ(Position(), 1500);
    m_now += 600;
    ASSERT_TRUE(test::PumpUntil([&] { return m_frame->ends > 0; }));
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
    // Further checks and a later end of the clock send nothing more.
    m_now += 5000;
    Renderer().CheckStillEnd();
    Renderer().CheckStillEnd();
    // Delivers a second click if one was queued; without this the count below could not notice it.
    test::PumpEventsOnce();
    EXPECT_EQ(m_frame->ends, 1);

    Renderer().Stop();
    EXPECT_EQ(Position(), 0);
    Renderer().Play();
    EXPECT_EQ(Position(), 0) << "starts again from the beginning";
}

TEST_F(MoviePreviewGui, SeekKeepsARunningStillRunningAndStopsAPausedOne)
{
    // 300 s leave room for the seek to 4 minutes, which is 240000 ms, so the end of the still
    // plays no part here.
    Renderer().SetItem(Photo(300));
    Renderer().Play();
    Renderer().SetPosition(wxTimeSpan::Minutes(4));
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_RUNNING);
    EXPECT_EQ(Position(), 240000);
    m_now += 1000;
    EXPECT_EQ(Position(), 241000);

    Renderer().Pause();
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_PAUSED);
    m_now += 1000;
    EXPECT_EQ(Position(), 241000);
    // Seeking while paused changes the state to stopped but keeps the new position, so stopped
    // does not imply position 0.
    Renderer().SetPosition(wxTimeSpan::Minutes(4));
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
    EXPECT_EQ(Position(), 240000);
}

TEST_F(MoviePreviewGui, TransitionKeepsThePreviousPreviewAndNoItemPlaysNothing)
{
    MMCIPhoto* photo = Photo(10);
    Renderer().SetItem(photo);
    Renderer().Play();
    m_now += 3000;
    MMCITransition transition;
    // The transition becomes the current item and the position returns to 0, yet Play runs again,
    // since the photo's preview was not replaced. A null item, further down, does clear it.
    Renderer().SetItem(&transition);
    EXPECT_EQ(Renderer().GetItem(), &transition);
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
    EXPECT_EQ(Position(), 0);
    Renderer().Play();
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_RUNNING) << "the photo's preview is still there";

    Renderer().SetItem(nullptr);
    Renderer().Play();
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
    EXPECT_EQ(Position(), 0);
    // Gives a queued click the chance to arrive before the count is read.
    test::PumpEventsOnce();
    EXPECT_EQ(m_frame->ends, 0) << "a stopped preview tells nobody";
}

TEST_F(MoviePreviewGui, ClipPlaysBetweenItsPointsIntoTheOwnerAndTellsItsEnd)
{
    Renderer().SetItem(Clip(1, 2));
    // The picture is checked on the screen, so playing starts only once the owner is really shown.
    ASSERT_TRUE(test::PumpUntil([&] { return m_frame->owner->IsShownOnScreen(); }));
    Renderer().Play();
    ASSERT_TRUE(test::PumpUntil([&] { return Position() > 0; }, 20000));
    // In 1 s and out 2 s make a stretch of 1000 ms; the other 100 ms are slack for the player.
    EXPECT_LT(Position(), 1100) << "counted from the in point";
    // Paused, the picture stays while the screen is read.
    Renderer().Pause();
    // The player may report the pause later than the call returns, hence polling instead of a
    // direct check.
    ASSERT_TRUE(test::PumpUntil([&] { return Renderer().GetState() == MMProjectRenderer::STATE_PAUSED; }));
    EXPECT_TRUE(test::PumpUntil([&] { return ShowsPicture(); }, 20000));
    Renderer().Play();
    ASSERT_TRUE(test::PumpUntil([&] { return m_frame->ends > 0; }, 20000));
    EXPECT_EQ(m_frame->ends, 1);
    EXPECT_EQ(Renderer().GetState(), MMProjectRenderer::STATE_STOPPED);
}

TEST_F(MoviePreviewGui, ClipFileThatCannotBeReadIsAFailureOfTheRenderer)
{
    // The file is never written. The duration set by hand does not help: SetItem itself has to
    // fail, before any Play.
    auto* library = new CIVideo(m_media.File(wxS("missing.avi")));
    library->SetDuration(3);
    MMCIVideo clip(library);
    try {
        Renderer().SetItem(&clip);
        ADD_FAILURE() << "no exception";
    } catch (const MMProjectRenderer::MMProjectRendererException& failure) {
        EXPECT_EQ(failure.GetMessage(), wxS("Could not get information about a media file"));
    }
}

TEST_F(MoviePreviewGui, OwnerDestroyedWhilePlayingHearsNothingAfterwards)
{
    Renderer().SetItem(Clip(0, 1));
    Renderer().Play();
    ASSERT_TRUE(test::PumpUntil([&] { return Position() > 0; }, 20000));
    PreviewFrame* first = m_frame;
    // The frame now deletes itself, so the fixture's destructor must find null here and not delete
    // it a second time.
    m_frame = nullptr;
    first->Destroy();
    ASSERT_TRUE(test::PumpUntil([&] {
        // Destroy only marks a top-level window for deletion; idle processing deletes it. The old
        // pointer is then merely looked up in the window list, not followed.
        wxTheApp->ProcessIdle();
        return !wxTopLevelWindows.Find(first);
    }));

    // Then a still, its clock past its end when the owner goes.
    auto* frame = new PreviewFrame(&m_now);
    frame->Show();
    frame->renderer->SetItem(Photo(1));
    frame->renderer->Play();
    // The 1 s still is now 4 s past its end, but no events ran since, so its end is due just as
    // the owner is destroyed.
    m_now += 5000;
    frame->Destroy();
    ASSERT_TRUE(test::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return !wxTopLevelWindows.Find(frame);
    }));
    // Had anything been queued to a destroyed owner, handling it would touch
    // freed memory (the sanitizer build reports it); the clip's out point
    // passes meanwhile.
    const wxLongLong until = wxGetLocalTimeMillis() + 1500;
    test::PumpUntil([&] { return wxGetLocalTimeMillis() > until; });
}

} // namespace
