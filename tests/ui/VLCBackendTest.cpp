// The libvlc back-end inside the toolkit's media control, on real libvlc:
// refusal by window name, the volume scale, loading, events in order on the
// GUI thread, pausing, and a playback that fails.

#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VLCPlayer.h"
#include "ui/wxVLCBackend.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/frame.h>

#include <memory>

namespace {

// Plays short generated tones through the toolkit's media control and checks what the control
// answers and which events it sends. The fixture silences libvlc, shows a frame and hangs the
// event log on it; MakeControl then creates a control in that frame and asks for the back-end by
// name. Load, Play, Pause and Stop report their outcome later as events, so the playback tests
// call the control, wait in the log for the event and only then go on.
const int CONTROL_ID = 6140;

// The toolkit keeps the back-end to itself.
class ExposedMediaCtrl : public wxMediaCtrl
{
public:
    // The cast holds because MakeControl asks for wxVLCBackend by name; with another back-end in
    // m_imp it would be undefined.
    wxVLCBackend* GetBackend() const { return static_cast<wxVLCBackend*>(m_imp); }
};

class VLCBackendGui : public testing::Test
{
protected:
    VLCBackendGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("vlc"), wxDefaultPosition, wxSize(400, 300)))
    {
        // Comes before any control exists: the process has one libvlc, and its arguments are fixed
        // once the first media starts it.
        test::UseSilentVLC();
        m_frame->Show();
        m_events = std::make_unique<test::MediaEventLog>(m_frame);
    }
    ~VLCBackendGui() override
    {
        // Destroy only queues a top-level window for deletion, so events are pumped once more
        // while m_loop still exists.
        m_frame->Destroy();
        test::PumpEventsOnce();
    }

    ExposedMediaCtrl* MakeControl(const wxString& name = wxS("mediaCtrl"))
    {
        // Made in two steps, because a constructor could not report that the back-end refused;
        // Create returns false then and the caller gets null.
        auto* control = new ExposedMediaCtrl;
        if (!control->Create(m_frame, CONTROL_ID, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxS("wxVLCBackend"), wxDefaultValidator, name)) {
            delete control;
            return nullptr;
        }
        return control;
    }

    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    std::unique_ptr<test::MediaEventLog> m_events;
    test::TempDir m_dir;
};

TEST_F(VLCBackendGui, WindowNameEndingNoVLCIsRefused)
{
    EXPECT_EQ(nullptr, MakeControl(wxS("video_NoVLC")));
    EXPECT_NE(nullptr, MakeControl(wxS("video_NoVLCx")));
}

TEST_F(VLCBackendGui, VolumeScaleIsAHundredToOne)
{
    ExposedMediaCtrl* control = MakeControl();
    ASSERT_NE(nullptr, control);
    wxVLCBackend* backend = control->GetBackend();
    // 0.75 on the control's scale is 75 for the player, and the player's 120 comes back as 1.2, so
    // values over 1 are not cut off.
    ASSERT_TRUE(backend->SetVolume(0.75));
    EXPECT_EQ(75, backend->GetPlayer()->GetVolume());
    ASSERT_TRUE(backend->GetPlayer()->SetVolume(120));
    EXPECT_DOUBLE_EQ(1.2, backend->GetVolume());
}

TEST_F(VLCBackendGui, OggPlaysToItsEndAndTheGuiThreadHearsItInOrder)
{
    const wxString song = test::MakeTone(m_dir, wxS("tone.ogg"), 2);
    ExposedMediaCtrl* control = MakeControl();
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(wxInvalidOffset, control->Length()) << "nothing loaded";

    // An empty path is refused at once; the single loaded event counted below shows that it
    // announced nothing.
    EXPECT_FALSE(control->Load(wxString()));
    ASSERT_TRUE(control->Load(song));
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_LOADED));
    ASSERT_TRUE(control->Play());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PLAY));
    EXPECT_NEAR(2000, control->Length(), 50);

    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_FINISHED));
    EXPECT_EQ(1u, m_events->Count(wxEVT_MEDIA_LOADED));
    const std::vector<wxEventType> expected{wxEVT_MEDIA_LOADED, wxEVT_MEDIA_STATECHANGED, wxEVT_MEDIA_PLAY,
                                            wxEVT_MEDIA_STATECHANGED, wxEVT_MEDIA_FINISHED};
    std::vector<wxEventType> got = m_events->types;
    // resize would fill a short list with zeros, so the length is checked first; events after the
    // fifth are not looked at.
    ASSERT_GE(got.size(), expected.size());
    got.resize(expected.size());
    EXPECT_EQ(expected, got);
    EXPECT_TRUE(m_events->onGuiThread);
    for (int id : m_events->ids)
        EXPECT_EQ(CONTROL_ID, id);
}

TEST_F(VLCBackendGui, PausingTwiceRefusesTheSecondTime)
{
    const wxString song = test::MakeTone(m_dir, wxS("tone.flac"), 2);
    ExposedMediaCtrl* control = MakeControl();
    ASSERT_NE(nullptr, control);
    ASSERT_TRUE(control->Load(song));
    ASSERT_TRUE(control->Play());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PLAY));
    ASSERT_TRUE(control->Pause());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PAUSE));
    EXPECT_EQ(wxMEDIASTATE_PAUSED, control->GetState());
    EXPECT_FALSE(control->Pause());
    ASSERT_TRUE(control->Stop());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_STOP));
    EXPECT_EQ(wxMEDIASTATE_STOPPED, control->GetState());
}

// libvlc ends a playback it cannot open like any other, so no player waits
// for an end that never comes.
TEST_F(VLCBackendGui, AFileThatCannotPlayStillFinishes)
{
    const wxString broken = m_dir.File(wxS("broken.ogg"));
    {
        // The inner scope closes the file, so all 4096 bytes are written before libvlc opens it.
        wxFFile file(broken, wxS("w"));
        ASSERT_TRUE(file.Write(wxString('x', 4096)));
    }
    ExposedMediaCtrl* control = MakeControl();
    ASSERT_NE(nullptr, control);
    ASSERT_TRUE(control->Load(broken));
    ASSERT_TRUE(control->Play());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_FINISHED));
    EXPECT_EQ(wxMEDIASTATE_STOPPED, control->GetState());
}

} // namespace
