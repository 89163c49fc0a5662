// The video tag panel inside the "Video properties" window over copies of
// the fixture clip in a real library: what it shows, the file details, the
// save into the video's side file (read back with xmllint) and the covers.

#include "core/ZoltNode.h"
#include "devices/disk/NodeDisk.h"
#include "properties/VideoFingerprintManager.h"
#include "properties/VideoProperties.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/PropertiesFixture.h"

#include "core/ThreadRegistry.h"

#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

// Opens the window over lists from the base fixture, over a disk node for tests that save side
// files, or over a list built in the test. m_window follows the window and turns null when it is
// deleted, which is how the tests see it close.
class VideoFingerprintManagerGui : public test::PropertiesWindowFixture<VideoProperties>
{
protected:
    // The checks use EXPECT because this method returns a value, and the ASSERT macros work only
    // in functions returning void. The returned panel belongs to the window and must not be used
    // after the window has gone.
    VideoFingerprintManager* Open(ContentList* list, bool lookup = false)
    {
        auto* window = new VideoProperties(list, m_parent, lookup);
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window->GetPanel();
    }

    // The window goes first, while the lists and nodes it was opened on still exist.
    void TearDown() override
    {
        DeleteWindow();
        PropertiesFixture::TearDown();
    }

    // Gives null when no control has the id or when it is not a text box.
    wxTextCtrl* Box(int id) const { return dynamic_cast<wxTextCtrl*>(m_window->FindWindow(id)); }

    // Reads one element of the XML file next to the video, so clip.avi is looked up in clip.xml.
    // The XPath string() function gives an empty text for a missing element, so absent and empty
    // look the same to a caller.
    static wxString Side(const wxString& video, const wxString& element)
    {
        wxFileName side(video);
        side.SetExt(wxS("xml"));
        return test::CaptureShell(wxS("xmllint --xpath 'string(/Data/") + element + wxS(")' ") +
                                  test::ShellQuote(side.GetFullPath()));
    }

    static wxString SideCover(const wxString& video)
    {
        wxFileName side(video);
        side.SetExt(wxS("jpg"));
        return side.GetFullPath();
    }

    // A copy of the fixture clip on a drive (a disk node of its own), whose
    // details go into its side files; the list holding it.
    ContentList* DiskVideo(const wxString& name)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(wxS("video.avi")), path));
        auto* video = new CIVideo(path);
        // Each call adds to the same list. The current index is moved to the newest video below,
        // so a second call selects index 1 and leaves the first video in place.
        m_diskVideos.Append(video, true);
        EXPECT_TRUE(m_disk.ReadVideoFromMedia(video));
        m_diskVideos.SetCurrent(m_diskVideos.GetCount() - 1);
        return &m_diskVideos;
    }

    // No movie search is configured: lookups fail at once.
    ThreadRegistry m_threads;
    // Must stay declared before m_diskVideos, which is built with its address and is destroyed
    // before it.
    NodeDisk m_disk;
    ContentList m_diskVideos{&m_disk};
};

TEST_F(VideoFingerprintManagerGui, AnUntitledVideoIsSearchedByItsFileName)
{
    AddVideo(wxS("Holiday 2010.avi"));
    ContentList* videos = Items(2);
    // With the title emptied, the search text has to come from the file name without its
    // extension.
    dynamic_cast<CIVideo*>(videos->GetItem(0))->SetTitle(wxString());
    VideoFingerprintManager* panel = Open(videos, true);
    EXPECT_EQ(panel->GetSearchTitle(), wxS("Holiday 2010"));
    auto* field = dynamic_cast<wxTextCtrl*>(panel->GetSearchPane()->FindWindow(VideoFingerprintManager::ID_SEARCH_FIELD));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), wxS("Holiday 2010"));
    // The search starts at once; without a service it finds nothing.
    EXPECT_TRUE(test::PumpUntil([panel] { return !panel->IsLookupRunning(); }, 30000));
    EXPECT_TRUE(panel->GetSearchPane()->IsShown());
    EXPECT_EQ(m_window->GetTitle(), wxS("Clean video tags"));
    // The description starts grown.
    EXPECT_TRUE(m_window->FindWindow(VideoFingerprintManager::ID_DESCRIPTION_COLLAPSE)->IsShown());
    EXPECT_FALSE(m_window->FindWindow(VideoFingerprintManager::ID_DESCRIPTION_EXPAND)->IsShown());
}

TEST_F(VideoFingerprintManagerGui, WithoutSearchNoRightHandPaneIsShown)
{
    AddVideo(wxS("clip.avi"));
    VideoFingerprintManager* panel = Open(Items(2));
    EXPECT_EQ(m_window->GetTitle(), wxS("Video properties"));
    for (wxPanel* pane : {panel->GetSearchPane(), panel->GetResultsPane(), panel->GetDetailsPane(),
                          panel->GetProgressPane()})
        EXPECT_FALSE(pane->IsShown());
    // Half the width the window has when it opens with the lookup; see the 900 in the last test of
    // this group.
    EXPECT_EQ(m_window->GetSize().GetWidth(), 450);
}

// Runs one video through four node kinds. The kind decides whether the title may be edited, the
// duration decides the text shown, and the cleaned flag decides whether a freshly opened panel
// already counts as modified.
TEST_F(VideoFingerprintManagerGui, CurrentTagsDurationAndTitleBox)
{
    struct Case
    {
        unsigned kind;
        int duration;
        bool cleaned;
        const char* shown;
        bool titleEnabled;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 01:02:05. Under an hour the hour
    // part is left out, so 59 gives 00:59 and 60 gives 01:00. Zero means unknown and shows
    // nothing.
    const Case cases[] = {
        {ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK, 3725, true, "01:02:05", true},
        {ZoltNode::KIND_DISK, 0, false, "", true},
        {ZoltNode::KIND_DLNA, 59, false, "00:59", false},
        {ZoltNode::KIND_AUDIO_CD, 60, false, "01:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        test::KindNode node(c.kind);
        ContentList list(&node);
        auto* video = new CIVideo(wxS("/videos/clip.avi"));
        video->SetTitle(wxS("Clip"));
        video->SetDuration(c.duration);
        video->SetDirectors(wxS("Ann; Bo"));
        video->SetMPAA(wxS("PG"));
        video->SetTagsCleaned(c.cleaned);
        list.Append(video, true);
        list.SetCurrent(0);
        VideoFingerprintManager* panel = Open(&list);
        EXPECT_EQ(Box(VideoFingerprintManager::ID_TITLE)->GetValue(), wxS("Clip"));
        EXPECT_EQ(Box(VideoFingerprintManager::ID_TITLE)->IsEnabled(), c.titleEnabled);
        EXPECT_EQ(panel->IsModified(), c.cleaned);
        wxArrayString lines;
        panel->GetFileDetails(lines);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], wxS("Type: AVI"));
        // A disabled box cannot take the focus, so this is checked only where the title is
        // editable. The window is raised first because focus arrives only in an active window, and
        // it arrives through events, hence the wait.
        if (c.titleEnabled) {
            m_window->Raise();
            EXPECT_TRUE(test::PumpUntil(
                [this] { return wxWindow::FindFocus() == Box(VideoFingerprintManager::ID_TITLE); }, 5000));
        }
        EXPECT_EQ(panel->GetDurationBox()->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_FALSE(panel->GetDurationBox()->IsEnabled());
        // The node and the list are locals of this pass, so the window using them has to be
        // deleted before the pass ends.
        delete m_window.get();
    }
}

TEST_F(VideoFingerprintManagerGui, FileDetailsLines)
{
    struct Case
    {
        const char* path;
        std::int64_t size;
        int bitRate;
        const char* videoCodec;
        const char* audioCodec;
        int fps;
        std::vector<const char*> lines;
    };
    // 1258291 divided by 1048576 is 1.2, hence "1.2 MBPS", and 2048 bytes are 2.0 KB. Sizes of -1
    // and 0 both read as not available, a zero rate leaves only the label, and "%20" in the path
    // is shown as a space. With one codec missing, the other is named with its kind in brackets.
    const Case cases[] = {
        {"/v/My%20Film.avi", -1, 1258291, "mpeg4", "mp3", 25,
         {"Type: AVI", "Size: Not available", "Bitrate: 1.2 MBPS", "Codec: (mpeg4, mp3)",
          "Frames per second (FPS): 25", "Path: /v/My Film.avi"}},
        {"/v/talk.mkv", 0, 0, "", "mp3", 0,
         {"Type: MKV", "Size: Not available", "Bitrate: ", "Codec: mp3 (audio)", "Frames per second (FPS): ",
          "Path: /v/talk.mkv"}},
        {"/v/silent.mp4", 2048, 0, "h264", "", 30,
         {"Type: MP4", "Size: 2.0 KB", "Bitrate: ", "Codec: h264 (video)", "Frames per second (FPS): 30",
          "Path: /v/silent.mp4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The size comes from the node and not from the video, so it has to be set before the
        // panel asks for it.
        m_node.fileSize = c.size;
        ContentList list(&m_node);
        auto* video = new CIVideo(wxString::FromUTF8(c.path));
        video->SetBitRate(c.bitRate);
        video->SetVideoCodec(c.videoCodec);
        video->SetAudioCodec(c.audioCodec);
        video->SetFrameRate(c.fps);
        list.Append(video, true);
        list.SetCurrent(0);
        VideoFingerprintManager* panel = Open(&list);
        wxArrayString lines;
        panel->GetFileDetails(lines);
        // Stops the test on a different count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], wxString::FromUTF8(c.lines[i]));
        // wxJoin puts line breaks only between the lines; the window's text ends its last line
        // with one too.
        EXPECT_EQ(m_window->GetFileDetailsText(), wxJoin(lines, '\n') + wxS("\n"));
        delete m_window.get();
    }
}

TEST_F(VideoFingerprintManagerGui, GrowingAndShrinkingCarryTheTypedText)
{
    VideoFingerprintManager* panel = Open(DiskVideo(wxS("clip.avi")));
    // A field's collapse button has the id after its expand button, so expand + 1 shrinks the
    // field that expand grows.
    const int expand = VideoFingerprintManager::ID_DESCRIPTION_EXPAND;
    wxTextCtrl* line = panel->GetFieldBox(expand, false);
    wxTextCtrl* lines = panel->GetFieldBox(expand, true);
    // Shown grown at first.
    Press(expand + 1);
    ASSERT_TRUE(line->IsShown());
    line->SetValue(wxS("Typed in one line"));
    Press(expand);
    ASSERT_TRUE(lines->IsShown());
    EXPECT_FALSE(line->IsShown());
    EXPECT_EQ(lines->GetValue(), wxS("Typed in one line"));
    EXPECT_TRUE(m_window->FindWindow(expand + 1)->IsShown());
    EXPECT_FALSE(m_window->FindWindow(expand)->IsShown());
    lines->SetValue(wxS("Edited\nin four"));
    Press(expand + 1);
    EXPECT_TRUE(line->IsShown());
    EXPECT_FALSE(lines->IsShown());
    // The two boxes are compared with each other because a one-line box need not show a line break
    // as typed. The next check makes sure that the edited text, not the older one, was carried
    // over.
    EXPECT_EQ(line->GetValue(), lines->GetValue());
    EXPECT_TRUE(line->GetValue().StartsWith(wxS("Edited")));
}

TEST_F(VideoFingerprintManagerGui, SavingAGrownFieldStoresItsLines)
{
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        // Each pass has its own file name, so the second cannot read a side file left by the
        // first.
        const wxString path = m_media.File(apply ? wxS("apply.avi") : wxS("plain.avi"));
        ContentList* videos = DiskVideo(wxFileName(path).GetFullName());
        // A video cleaned before stays cleaned.
        videos->GetItem(videos->GetCurrent())->SetTagsCleaned(apply);
        VideoFingerprintManager* panel = Open(videos);
        Press(VideoFingerprintManager::ID_DIRECTORS_EXPAND);
        wxTextCtrl* lines = panel->GetFieldBox(VideoFingerprintManager::ID_DIRECTORS_EXPAND, true);
        ASSERT_TRUE(lines->IsShown());
        EXPECT_FALSE(panel->GetFieldBox(VideoFingerprintManager::ID_DIRECTORS_EXPAND, false)->IsShown());
        // Typed once the grown box is laid out on the screen.
        EXPECT_TRUE(test::RepaintOnScreen(m_window));
        lines->SetValue(wxS("Ann Lee\nBo Chen"));
        Box(VideoFingerprintManager::ID_TITLE)->SetValue(wxS("Saved Title"));
        // Saving is called directly instead of through OK, so the window stays open and is deleted
        // at the end of the pass.
        EXPECT_TRUE(panel->SaveTags(apply));
        EXPECT_EQ(Side(path, wxS("Directors")), wxS("Ann Lee\nBo Chen"));
        EXPECT_EQ(Side(path, wxS("Title")), wxS("Saved Title"));
        // Without apply the element must be missing or empty, which Side returns as an empty text
        // in both cases.
        EXPECT_EQ(Side(path, wxS("AMGCleaned")), apply ? wxS("1") : wxString());
        // The video object in the list must carry the new text as well, not only the file on disk.
        EXPECT_EQ(dynamic_cast<CIVideo*>(videos->FindByPath(path))->GetDirectors(), wxS("Ann Lee\nBo Chen"));
        delete m_window.get();
    }
}

// Takes one video through a refused file, a chosen picture, a dropped choice, a saved cover and a
// broken picture. The order matters: the broken file is tried last, against the cover saved just
// before.
TEST_F(VideoFingerprintManagerGui, ChosenDroppedAndUndecodableCovers)
{
    const wxString path = m_media.File(wxS("clip.avi"));
    ContentList* videos = DiskVideo(wxS("clip.avi"));
    // The long extension in capitals also checks that pictures are recognised whatever the case of
    // their names.
    const wxString picture = m_media.File(wxS("cover.JPEG"));
    ASSERT_EQ(0, test::RunShell(wxS("convert -size 200x300 xc:red ") + test::ShellQuote(picture)));
    const wxString broken = m_media.File(wxS("broken.jpg"));
    // Random bytes under a .jpg name: the name looks like a picture but the content does not
    // decode, unlike notes.txt, which is refused with a message.
    ASSERT_EQ(0, test::RunShell(wxS("head -c 2000 /dev/urandom > ") + test::ShellQuote(broken)));

    VideoFingerprintManager* panel = Open(videos);
    EXPECT_EQ(panel->GetCurrentCover()->GetSize(), wxSize(92, 120));
    test::SaveScreenshot(m_window, wxS("video_properties.png"));
    // Any file may be chosen: only pictures are taken.
    const wxString notes = m_media.File(wxS("notes.txt"));
    ASSERT_EQ(0, test::RunShell(wxS("echo notes > ") + test::ShellQuote(notes)));
    m_window->SelectCoverFile(notes);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Invalid picture format"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    EXPECT_FALSE(panel->IsCoverChanged());
    m_window->SelectCoverFile(picture);
    EXPECT_TRUE(panel->IsCoverChanged());
    // 200x300 has to fit into 92x120. The height is the tighter limit, 120 / 300 = 0.4, so the
    // width becomes 200 * 0.4 = 80.
    EXPECT_EQ(panel->GetCurrentCover()->GetBitmap().GetSize(), wxSize(80, 120));
    // "Delete" forgets the choice and shows the node's cover again.
    Press(VideoFingerprintManager::ID_DELETE_COVER);
    EXPECT_FALSE(panel->IsCoverChanged());
    EXPECT_NE(panel->GetCurrentCover()->GetBitmap().GetSize(), wxSize(80, 120));

    m_window->SelectCoverFile(picture);
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(30000));
    wxImage stored(SideCover(path));
    ASSERT_TRUE(stored.IsOk());
    // The file keeps the full size of the chosen picture; only the preview is scaled to 80x120.
    EXPECT_EQ(stored.GetSize(), wxSize(200, 300));
    // Reading through a redirect keeps the file name out of the output, so the two texts compared
    // depend on the content alone.
    const wxString before = test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(SideCover(path)));

    // A file that does not decode leaves the stored cover alone.
    panel = Open(videos);
    m_window->SelectCoverFile(broken);
    EXPECT_FALSE(panel->IsCoverChanged());
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(30000));
    EXPECT_EQ(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(SideCover(path))), before);
}

TEST_F(VideoFingerprintManagerGui, TheWindowHoldsThePanelsControls)
{
    AddVideo(wxS("clip.avi"));
    VideoFingerprintManager* panel = Open(Items(2), true);
    // The skipped ids are not looked for; the other 16 from 1000 to 1019 must each belong to a
    // control in the window.
    for (int id = 1000; id <= 1019; ++id) {
        if (id == 1001 || (id >= 1004 && id <= 1006))
            continue;
        EXPECT_NE(m_window->FindWindow(id), nullptr) << id;
    }
    EXPECT_EQ(panel->GetCurrentCover()->GetSize(), wxSize(92, 120));
    // The details pane is hidden until a result is shown.
    EXPECT_EQ(panel->GetDetailsCover()->GetMinSize(), wxSize(92, 120));
    EXPECT_EQ(m_window->GetSize().GetWidth(), 900);
    test::SaveScreenshot(m_window, wxS("video_properties_lookup.png"));
    EXPECT_TRUE(m_window->GetFileDetailsText().StartsWith(wxS("Type: AVI\n")));
    Press(wxID_CANCEL);
    EXPECT_TRUE(WindowGone(30000));
}

} // namespace
