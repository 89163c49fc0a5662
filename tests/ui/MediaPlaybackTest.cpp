// The multi-engine control on the real engines: GStreamer plays a WAV to its
// end with no sound server, and a window name refusing libvlc leaves files
// of engine 1 unplayable.

#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/wxMultiMediaCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

namespace {

// A tone is written to a temporary directory, loaded into a control on a shown frame, and followed
// through the media events that the frame's log collects. Playing goes strictly load, loaded
// event, play, finished event. The second test compares two controls that differ in window name,
// on the same file.
const int CONTROL_ID = 6140;

class MediaPlaybackGui : public testing::Test
{
protected:
    MediaPlaybackGui()
        : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("playback"), wxDefaultPosition, wxSize(400, 300)))
    {
        test::UseSilentVLC();
        m_frame->Show();
        m_events = std::make_unique<test::MediaEventLog>(m_frame);
    }
    ~MediaPlaybackGui() override
    {
        m_frame->Destroy();
        // Destroy only schedules a top-level window for deletion; pumping lets that happen while
        // the event log still exists, as members go after this body.
        test::PumpEventsOnce();
    }

    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    std::unique_ptr<test::MediaEventLog> m_events;
    test::TempDir m_dir;
};

TEST_F(MediaPlaybackGui, WavPlaysToItsEndOnTheDefaultEngine)
{
    const wxString song = test::MakeTone(m_dir, wxS("tone.wav"), 2);
    auto* media = new wxMultiMediaCtrl(m_frame, CONTROL_ID);
    ASSERT_EQ(0, media->GetBackendIndex());
    ASSERT_TRUE(media->Load(song));
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_LOADED));
    ASSERT_TRUE(media->Play());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_FINISHED));
    EXPECT_EQ(0, media->GetBackendIndex());
    // Two seconds of tone are 2000 ms; 50 ms of leeway is allowed.
    EXPECT_NEAR(2000, media->Length(), 50);
    EXPECT_TRUE(m_events->onGuiThread);
    for (int id : m_events->ids)
        EXPECT_EQ(CONTROL_ID, id);
}

TEST_F(MediaPlaybackGui, WindowNameEndingNoVLCLeavesLibvlcOut)
{
    const wxString song = test::MakeTone(m_dir, wxS("tone.ogg"), 1);
    auto* media = new wxMultiMediaCtrl(m_frame, CONTROL_ID, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, wxS("inline_NoVLC"));
    // There is one child per engine: one here, two for the full control below. With engine 1
    // absent the Ogg file is refused and index 0 stays current.
    EXPECT_EQ(1u, media->GetChildren().size());
    EXPECT_FALSE(media->Load(song));
    EXPECT_EQ(0, media->GetBackendIndex());

    auto* full = new wxMultiMediaCtrl(m_frame, CONTROL_ID);
    EXPECT_EQ(2u, full->GetChildren().size());
    EXPECT_TRUE(full->Load(song));
    EXPECT_EQ(1, full->GetBackendIndex());
}

} // namespace
