// Video on the real engines under a display: ffmpeg's test picture, in Ogg
// Theora (libvlc, in a control moved to another frame first) and in AVI (the
// toolkit's GStreamer engine), must show on screen inside a 320x240 control
// while it plays. The screen is read back, so these run alone.

#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/wxMultiMediaCtrl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>

namespace {

const int CONTROL_ID = 6203;
const wxSize VIDEO_SIZE(320, 240);

class MediaVideoScreenGui : public testing::Test
{
protected:
    MediaVideoScreenGui()
        // Away from the screen's corner, where a video window of its own would go.
        : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("video"), wxPoint(500, 400), wxSize(400, 320)))
    {
        test::UseSilentVLC();
        m_frame->SetBackgroundColour(*wxBLACK);
        m_frame->Show();
        m_events = std::make_unique<test::MediaEventLog>(m_frame);
    }
    ~MediaVideoScreenGui() override
    {
        // Gone from the screen before the next test looks at it.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // How much of the control's area shows strong colour, read from the
    // screen (0 to 1).
    double ColouredShare(wxMultiMediaCtrl* media)
    {
        const wxRect area = media->GetScreenRect();
        const wxString shot = m_dir.File(wxS("shot.png"));
        if (test::RunShell(wxString::Format("import -window root -crop %dx%d+%d+%d +repage '%s'", area.width,
                                            area.height, area.x, area.y, shot)) != 0)
            return 0;
        return test::ColouredShare(wxImage(shot, wxBITMAP_TYPE_PNG));
    }

    // Plays the video in the control and waits for it to show.
    void ExpectPictureWhilePlaying(wxMultiMediaCtrl* media, const wxString& video, int engine)
    {
        media->SetSize(VIDEO_SIZE);
        ASSERT_EQ(VIDEO_SIZE, media->GetSize());
        EXPECT_LT(ColouredShare(media), 0.01) << "nothing shows before playing";
        ASSERT_TRUE(media->Load(video));
        EXPECT_EQ(engine, media->GetBackendIndex());
        ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_LOADED));
        // The owner's sizer may have moved the control on loading.
        media->SetSize(VIDEO_SIZE);
        ASSERT_TRUE(media->Play());
        // GStreamer shows its first picture already when loaded and paused.
        ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PLAY));
        double share = 0;
        EXPECT_TRUE(test::PumpUntil([&] { return (share = ColouredShare(media)) > 0.3; }, 30000))
            << "coloured share " << share;
        EXPECT_EQ(wxMEDIASTATE_PLAYING, media->GetState());
        media->Stop();
    }

    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    std::unique_ptr<test::MediaEventLog> m_events;
    test::TempDir m_dir;
};

TEST_F(MediaVideoScreenGui, OggTheoraShowsThroughLibvlcAfterAReparent)
{
    // Long enough to be still playing when a slow machine first looks.
    const wxString video = test::MakeTestVideo(m_dir, wxS("testsrc.ogg"), 30, wxS("libtheora -q:v 6"));
    // Made in a frame of its own and moved: its X window changes.
    auto* first = new wxFrame(nullptr, wxID_ANY, wxS("first"), wxPoint(600, 40), wxSize(400, 320));
    first->Show();
    auto* media = new wxMultiMediaCtrl(first, CONTROL_ID, wxEmptyString, wxPoint(10, 10), VIDEO_SIZE);
    test::PumpEventsOnce();
    media->Reparent(m_frame);
    media->Move(10, 10);
    first->Destroy();
    // The toolkit shows a reparented window again when next idle.
    wxTheApp->ProcessIdle();
    ExpectPictureWhilePlaying(media, video, 1);
}

TEST_F(MediaVideoScreenGui, AviShowsThroughTheDefaultEngine)
{
    const wxString video = test::MakeTestVideo(m_dir, wxS("testsrc.avi"), 30, wxS("mpeg4 -q:v 4"));
    auto* media = new wxMultiMediaCtrl(m_frame, CONTROL_ID, wxEmptyString, wxPoint(10, 10), VIDEO_SIZE);
    ExpectPictureWhilePlaying(media, video, 0);
}

} // namespace
