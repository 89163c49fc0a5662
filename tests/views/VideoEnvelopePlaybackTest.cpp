// The video envelope on the real engines under a display, with clips the
// toolkit's GStreamer engine gives up on: an MP4 with its index at the end
// (as cameras write them) from a server that ignores Range, which the engine
// cannot seek in, and an AVI file cut short. The tile and the single view
// stop at Play and say so; a live server that is slow to start is not taken
// for one.

#include "core/ContentList.h"
#include "tests/common/LoopbackServer.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/views/VideoEnvelopeFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/SingleVideoControl.h"
#include "views/ThumbnailVideoControl.h"
#include "views/ThumbnailVideoPlayer.h"
#include "views/VideoEnvelope.h"
#include "views/VideoPlayer.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>

#include <memory>

namespace {

class VideoEnvelopePlaybackGui : public test::VideoEnvelopeFixture
{
protected:
    VideoEnvelopePlaybackGui() : m_server(m_dir.Path()) {}

    ThumbnailVideoPlayer* Tile() const { return Tiles()->GetInlinePlayer(); }

    // Four seconds of noisy H.264, some megabytes: too much for the engine
    // to take in before it wants the index. ffmpeg puts the index after
    // the media unless asked to move it to the front.
    wxString MakeClip(const wxString& name, bool indexFirst)
    {
        const wxString path = m_dir.File(name);
        const int made = test::RunShell(wxString::Format(
            "ffmpeg -hide_banner -nostdin -loglevel error -f lavfi "
            "-i 'testsrc=duration=4:size=320x240:rate=25,noise=alls=60:allf=t' "
            "-c:v libx264 -preset ultrafast -b:v 16M -pix_fmt yuv420p %s '%s'",
            indexFirst ? "-movflags +faststart" : "", path));
        EXPECT_EQ(0, made) << name;
        return path;
    }
    // The file's top-level boxes in order, as ffprobe reads them.
    static wxString TopBoxes(const wxString& path)
    {
        return test::CaptureShell(wxString::Format(
            "ffprobe -v trace '%s' 2>&1 | grep -o \"type:'[a-z]*' parent:'root'\" | cut -d\"'\" -f2 | tr '\\n' ' '",
            path));
    }
    CIVideo* AddClip(const wxString& path, const wxString& title)
    {
        CIVideo* clip = AddVideo(path, 4, 320, 240);
        clip->SetTitle(title);
        m_list.Append(clip, false);
        return clip;
    }
    void Show()
    {
        m_envelope->SetContent(&m_list);
        m_envelope->Activate();
        ASSERT_TRUE(test::PumpWithIdleUntil(
            [this] { return m_envelope->GetView() == Tiles() && Tiles()->IsShownOnScreen(); }, 15000));
        m_list.SetCurrent(0);
    }

    // Played in the tile, then in the single view: each stops at Play with
    // the note within a few seconds.
    void ExpectToldInTileAndSingleView(const wxString& note)
    {
        Show();
        Key(Tiles(), WXK_SPACE);
        EXPECT_TRUE(test::PumpWithIdleUntil([this, &note] { return Tile()->GetTimeText() == note; }, 15000))
            << "tile: " << Tile()->GetTimeText();
        EXPECT_TRUE(Tile()->GetPlayTool()->IsShown());
        EXPECT_FALSE(Tile()->GetPauseTool()->IsShown());
        EXPECT_FALSE(Tile()->IsExpanded());
        EXPECT_FALSE(Tile()->IsTimerRunning());

        Click(m_envelope, VideoEnvelope::ID_SHOW_SINGLE);
        ASSERT_TRUE(
            test::PumpWithIdleUntil([this] { return m_envelope->GetView() == m_envelope->GetSingleView(); }, 15000));
        ASSERT_TRUE(test::PumpWithIdleUntil(
            [this] { return SinglePlayer()->GetLoadState() == VDMediaPlayer::LOAD_LOADED; }, 15000));
        Click(SinglePlayer(), VDMediaPlayer::ID_PLAY);
        EXPECT_TRUE(test::PumpWithIdleUntil([this, &note] { return SinglePlayer()->GetItemTitle() == note; }, 15000))
            << "single view: " << SinglePlayer()->GetItemTitle();
        EXPECT_TRUE(SinglePlayer()->IsPlayShown());
        EXPECT_FALSE(SinglePlayer()->IsTimerRunning());
        EXPECT_EQ(wxMEDIASTATE_STOPPED, m_envelope->GetMediaCtrl()->GetState());
    }

    test::TempDir m_dir;
    test::LoopbackServer m_server;
};

TEST_F(VideoEnvelopePlaybackGui, AClipWithItsIndexAtTheEndFromAServerIgnoringRangeIsSaidNotToPlay)
{
    ASSERT_TRUE(m_server.IsRunning());
    const wxString path = MakeClip(wxS("camera.mp4"), false);
    ASSERT_EQ(wxS("ftyp free mdat moov "), TopBoxes(path));
    AddClip(m_server.Url("/file/camera.mp4"), wxS("Am Hafen"));
    ExpectToldInTileAndSingleView(wxS("Am Hafen: it cannot be played"));
}

// Broken off after its header, as a copy cut short leaves it: ffprobe finds
// no picture in it either.
TEST_F(VideoEnvelopePlaybackGui, AFileCutShortIsSaidNotToPlay)
{
    const wxString whole = test::MakeTestVideo(m_dir, wxS("whole.avi"), 4, wxS("mpeg4 -q:v 8"));
    const wxString cut = m_dir.File(wxS("cut.avi"));
    ASSERT_EQ(0, test::RunShell(wxString::Format("head -c 2000 '%s' > '%s'", whole, cut)));
    ASSERT_EQ(2000, wxFileName::GetSize(cut));
    EXPECT_NE(0, test::RunShell(wxString::Format(
                     "ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "
                     "'%s' | grep -q '^[1-9]'",
                     cut)));
    EXPECT_EQ(0, test::RunShell(wxString::Format(
                     "ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "
                     "'%s' | grep -q '^100$'",
                     whole)));
    AddClip(cut, wxS("Abgebrochen"));
    ExpectToldInTileAndSingleView(wxS("Abgebrochen: it cannot be played"));
}

// The server starts sending only after 3.5 s: the tile waits and plays, and
// says nothing.
TEST_F(VideoEnvelopePlaybackGui, AServerSlowToStartIsWaitedFor)
{
    ASSERT_TRUE(m_server.IsRunning());
    const wxString path = MakeClip(wxS("busy.mp4"), true);
    ASSERT_EQ(wxS("ftyp moov free mdat "), TopBoxes(path));
    AddClip(m_server.Url("/slow/busy.mp4"), wxS("Langsam"));
    Show();
    Key(Tiles(), WXK_SPACE);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    EXPECT_TRUE(test::PumpWithIdleUntil(
        [media] { return media->GetState() == wxMEDIASTATE_PLAYING && media->Tell() > 500; }, 15000));
    EXPECT_TRUE(Tile()->GetPauseTool()->IsShown());
    EXPECT_TRUE(Tile()->GetTimeText().StartsWith(wxS("00:00:0"))) << Tile()->GetTimeText();
}

} // namespace
