// The multi-engine control over fake back-ends registered under the class
// names it asks for: the engine chosen for each path and stream, the
// QuickTime fallback to libvlc, missing engines, forwarding, and events
// reaching the owner with its id.

#include "tests/ui/FakeMediaBackend.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/wxMultiMediaCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uri.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// The fixture registers fake engines, builds a control over them and logs the media events
// reaching the frame. Tests then load paths or URIs and compare the current engine index with the
// loads the fakes recorded in g_fakeMedia. That script and the MP3 stream switch are globals
// shared by fixture, fakes and tests, so the fixture and Make reset them. Engines must be
// registered before a control is constructed, which is why controls come from Make.
const int CONTROL_ID = 6203;

using test::FakeMediaBackend;
using test::g_fakeMedia;

bool g_mp3StreamsOnVLC;
// SetMp3StreamTest takes a plain function pointer, so the answer comes from a global that a test
// can flip between two loads on the same control.
bool Mp3StreamsOnVLC()
{
    return g_mp3StreamsOnVLC;
}

class MultiMediaCtrlGui : public testing::Test
{
protected:
    MultiMediaCtrlGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("media"), wxDefaultPosition, wxSize(400, 300)))
    {
        g_mp3StreamsOnVLC = false;
        // The hook is static and so outlives this fixture; the former one is kept to be put back
        // in the destructor.
        m_previousTest = wxMultiMediaCtrl::SetMp3StreamTest(&Mp3StreamsOnVLC);
        m_frame->Show();
        m_events = std::make_unique<test::MediaEventLog>(m_frame);
    }
    ~MultiMediaCtrlGui() override
    {
        // The frame and its controls go first, while the fake engines and the event log, both
        // members, still exist.
        m_frame->Destroy();
        test::PumpEventsOnce();
        wxMultiMediaCtrl::SetMp3StreamTest(m_previousTest);
    }

    // The engines given hold fakes, the others nothing.
    wxMultiMediaCtrl* Make(std::initializer_list<int> fakes, const wxString& name = wxS("mediaCtrl"))
    {
        // Set also replaces the script, so loads, refusals and other settings made before a call
        // to Make are lost. Tests set them after it.
        m_engines.Set(fakes);
        return new wxMultiMediaCtrl(m_frame, CONTROL_ID, wxEmptyString, wxDefaultPosition, wxSize(320, 240), 0,
                                    wxDefaultValidator, name);
    }

    // Counts visible engine children. One is expected after a successful load, none while no
    // engine is current.
    static int CountShown(wxMultiMediaCtrl* media)
    {
        int shown = 0;
        for (wxWindow* child : media->GetChildren())
            shown += child->IsShown() ? 1 : 0;
        return shown;
    }

    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    std::unique_ptr<test::MediaEventLog> m_events;
    test::FakeMediaEngines m_engines;
    wxMultiMediaCtrl::PlatformTest m_previousTest = nullptr;
};

TEST_F(MultiMediaCtrlGui, EachPathAndStreamGoesToItsEngine)
{
    // The loads column shows which overload the engine received: angle brackets mark a URI, bare
    // text a path. In the two mms rows neither the .ogg extension nor the MP3 switch moves the
    // stream away from engine 0.
    const struct
    {
        const wxChar* what;
        bool mp3StreamsOnVLC;
        int engine;
        const wxChar* loads;  // "engine:what" (a URI in <>), blank-separated
    } cases[] = {
        {wxS("/m/a.MP3"), false, 0, wxS("0:/m/a.MP3")},
        {wxS("/m/a.wma"), false, 0, wxS("0:/m/a.wma")},
        {wxS("/m/noextension"), false, 0, wxS("0:/m/noextension")},
        {wxS("/m/a.flv"), false, 1, wxS("1:/m/a.flv")},
        {wxS("/m/a.Ogg"), false, 1, wxS("1:/m/a.Ogg")},
        {wxS("/m/a.flac"), false, 1, wxS("1:/m/a.flac")},
        // Slot 2 is empty: libvlc stands in.
        {wxS("/m/a.MOV"), false, 1, wxS("1:/m/a.MOV")},
        {wxS("/m/a.m4p"), false, 1, wxS("1:/m/a.m4p")},
        {wxS("http://h/a.ogg"), false, 1, wxS("1:<http://h/a.ogg>")},
        {wxS("http://h/a.flac"), false, 1, wxS("1:<http://h/a.flac>")},
        {wxS("http://h/a.mp3"), false, 0, wxS("0:<http://h/a.mp3>")},
        {wxS("http://h/a.mp3"), true, 1, wxS("1:<http://h/a.mp3>")},
        {wxS("http://h/stream"), true, 0, wxS("0:<http://h/stream>")},
        {wxS("mms://h/a"), false, 0, wxS("0:<mms://h/a>")},
        {wxS("mms://h/a.ogg"), true, 0, wxS("0:<mms://h/a.ogg>")},
        // Not a stream for an upper-case scheme: judged by its extension.
        {wxS("HTTP://h/a.m4a"), false, 1, wxS("1:HTTP://h/a.m4a")},
        {wxS("http://h/a.m4a"), false, 0, wxS("0:<http://h/a.m4a>")},
    };
    wxMultiMediaCtrl* media = Make({0, 1});
    for (const auto& c : cases) {
        // Each row must see its own loads only, since the comparison below covers the whole list.
        g_fakeMedia.loads.clear();
        g_mp3StreamsOnVLC = c.mp3StreamsOnVLC;
        EXPECT_TRUE(media->Load(wxString(c.what))) << c.what;
        EXPECT_EQ(c.engine, media->GetBackendIndex()) << c.what;
        // Joining every recorded load also catches an extra attempt on another engine, which would
        // appear as a second entry.
        EXPECT_EQ(wxString(c.loads), wxJoin(wxArrayString(g_fakeMedia.loads.size(), g_fakeMedia.loads.data()), ' ')) << c.what;
        EXPECT_EQ(1, CountShown(media)) << c.what;
    }
    // The URI form chooses the same way.
    g_mp3StreamsOnVLC = true;
    // The first URI follows the MP3 switch to engine 1. The ftp one stays on engine 0 despite
    // .ogg, unlike the http row with that extension.
    EXPECT_TRUE(media->Load(wxURI(wxS("http://h/a.mp3"))));
    EXPECT_EQ(1, media->GetBackendIndex());
    EXPECT_TRUE(media->Load(wxURI(wxS("ftp://h/a.ogg"))));
    EXPECT_EQ(0, media->GetBackendIndex());
}

TEST_F(MultiMediaCtrlGui, QuickTimeFilesFallBackToLibvlcOnlyWhenRefused)
{
    wxMultiMediaCtrl* media = Make({0, 1, 2});
    EXPECT_TRUE(media->Load(wxString(wxS("/m/a.mp4"))));
    EXPECT_EQ(2, media->GetBackendIndex());

    g_fakeMedia.loads.clear();
    // A refusing fake still records the load before returning false, so both attempts show up
    // below in the order they were made.
    g_fakeMedia.refuses[2] = true;
    EXPECT_TRUE(media->Load(wxString(wxS("/m/b.MOV"))));
    EXPECT_EQ(1, media->GetBackendIndex());
    EXPECT_EQ((std::vector<wxString>{wxS("2:/m/b.MOV"), wxS("1:/m/b.MOV")}), g_fakeMedia.loads);

    // A failed fallback leaves libvlc current; other engines never fall back.
    g_fakeMedia.refuses[1] = true;
    EXPECT_FALSE(media->Load(wxString(wxS("/m/c.3gp"))));
    EXPECT_EQ(1, media->GetBackendIndex());
    g_fakeMedia.refuses[0] = true;
    g_fakeMedia.loads.clear();
    EXPECT_FALSE(media->Load(wxString(wxS("/m/d.mp3"))));
    EXPECT_EQ(0, media->GetBackendIndex());
    // A single entry proves that the refused MP3 was not offered to another engine.
    EXPECT_EQ(std::vector<wxString>{wxS("0:/m/d.mp3")}, g_fakeMedia.loads);
}

TEST_F(MultiMediaCtrlGui, AMissingEngineLeavesTheCurrentOneInPlace)
{
    wxMultiMediaCtrl* media = Make({0});
    EXPECT_EQ(0, media->GetBackendIndex());
    ASSERT_TRUE(media->Load(wxString(wxS("/m/a.mp3"))));
    EXPECT_FALSE(media->Load(wxString(wxS("/m/a.flv"))));
    EXPECT_EQ(0, media->GetBackendIndex());
    // A QuickTime file has nowhere to go either.
    EXPECT_FALSE(media->Load(wxString(wxS("/m/a.m4a"))));
    EXPECT_EQ(0, media->GetBackendIndex());
    // Only the first load reached an engine; the other two failed without engine 0 being asked.
    EXPECT_EQ(std::vector<wxString>{wxS("0:/m/a.mp3")}, g_fakeMedia.loads);
}

TEST_F(MultiMediaCtrlGui, BeforeAnyLoadNothingIsKnown)
{
    wxMultiMediaCtrl* withDefault = Make({0, 1});
    EXPECT_EQ(0, withDefault->GetBackendIndex());
    // Without the default engine no control is current until a load.
    wxMultiMediaCtrl* withoutDefault = Make({1});
    EXPECT_EQ(-1, withoutDefault->GetBackendIndex());
    EXPECT_EQ(nullptr, withoutDefault->GetBackendHandle());
    EXPECT_EQ(0, CountShown(withoutDefault));
    // The first control has a current engine but no media. Its fake would answer 1000 for the
    // position and 60000 for the length, so wxInvalidOffset shows that an engine is not consulted
    // before a load.
    for (wxMultiMediaCtrl* media : {withDefault, withoutDefault}) {
        EXPECT_EQ(wxInvalidOffset, media->Tell());
        EXPECT_EQ(wxInvalidOffset, media->Length());
        EXPECT_EQ(wxInvalidOffset, media->Seek(10));
        EXPECT_EQ(wxMEDIASTATE_STOPPED, media->GetState());
        EXPECT_FALSE(media->SetVolume(0.5));
        EXPECT_FALSE(media->Play());
    }
    EXPECT_FALSE(withoutDefault->Load(wxString(wxS("/m/a.wav"))));
    EXPECT_EQ(-1, withoutDefault->GetBackendIndex());
    EXPECT_TRUE(withoutDefault->Load(wxString(wxS("/m/a.ogg"))));
    EXPECT_EQ(1, withoutDefault->GetBackendIndex());
    // Engine 1 is the only one registered, so its control is the first child although its index is
    // 1.
    EXPECT_EQ(withoutDefault->GetChildren()[0], withoutDefault->GetBackendHandle());
}

TEST_F(MultiMediaCtrlGui, CallsGoToTheCurrentEngineAndEventsReachTheOwner)
{
    wxMultiMediaCtrl* media = Make({0, 1});
    ASSERT_TRUE(media->Load(wxString(wxS("/m/a.ogg"))));
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_LOADED));
    // A fake starts at 1000 * (engine + 1) ms, so the position tells which engine answered: 2000
    // for engine 1, 1000 for engine 0.
    EXPECT_EQ(2000, media->Tell()) << "engine 1's position";
    EXPECT_EQ(60000, media->Length());
    EXPECT_TRUE(media->SetVolume(0.5));
    ASSERT_TRUE(media->Play());
    EXPECT_EQ(wxMEDIASTATE_PLAYING, media->GetState());
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PLAY));

    // Another engine's file stops the one playing.
    auto* vlc = static_cast<wxMediaCtrl*>(media->GetBackendHandle());
    ASSERT_TRUE(media->Load(wxString(wxS("/m/a.mp3"))));
    EXPECT_EQ(wxMEDIASTATE_STOPPED, vlc->GetState());
    EXPECT_FALSE(vlc->IsShown());
    EXPECT_TRUE(media->GetBackendHandle()->IsShown());
    EXPECT_EQ(1000, media->Tell()) << "engine 0's position";

    ASSERT_TRUE(media->Play());
    // The log still holds the play event of engine 1, so a second one is awaited.
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_PLAY, 2));
    // Only the types are cleared, for the exact comparison below. The ids stay, so the last loop
    // checks the owner's id on the events of both engines.
    m_events->types.clear();
    // The fake back-end of the current control ends its playback.
    auto* current = static_cast<wxMediaCtrl*>(media->GetBackendHandle());
    FakeMediaBackend::Of(current)->Finish();
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_FINISHED));
    // One Finish call yields two events, the state change ahead of the finish.
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_MEDIA_STATECHANGED, wxEVT_MEDIA_FINISHED}), m_events->types);
    for (int id : m_events->ids)
        EXPECT_EQ(CONTROL_ID, id);
    EXPECT_EQ(wxMEDIASTATE_STOPPED, media->GetState());
}

} // namespace
