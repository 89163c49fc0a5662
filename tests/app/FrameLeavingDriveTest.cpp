// A drive that leaves while the real frame holds its items: its photo in the
// photo area's single view, its song in the music player and its songs in the
// hidden song list. Every holder lets go before the node deletes them, the
// player says that the song's source has gone, and the end of the song, a
// click on play, the window listing and a change of media type touch nothing
// of the drive.

#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/NodeDisk.h"
#include "library/NodeDB.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/FakeMediaBackend.h"
#include "views/MusicDetailsControl.h"
#include "views/MusicEnvelope.h"
#include "views/MusicPlayer.h"
#include "views/PhotoEnvelope.h"
#include "views/SinglePhotoControl.h"

#include <wx/filename.h>

namespace {

using test::ZoltFrameGui;

class LeavingDriveGui : public ZoltFrameGui
{
protected:
    LeavingDriveGui()
    {
        m_controller.RegisterNodeFactory(ZoltNode::KIND_LIBRARY, [] { return new NodeDB; });
        m_controller.RegisterDeviceNodeMaker(DEVICE_REMOVABLE_DISK, [](const DeviceInfo&) { return new NodeDisk; });
    }

    template <class Envelope> Envelope* Find(int id) const { return dynamic_cast<Envelope*>(m_frame->FindWindow(id)); }

    // The node's list of the media type once its scan has put count items in.
    ContentList* WaitForList(ZoltNode* node, int mediaType, int count)
    {
        ContentList* list = nullptr;
        test::PumpUntil(
            [&] {
                list = node->GetContentList(mediaType);
                return list && list->GetCount() == count;
            },
            20000);
        return list && list->GetCount() == count ? list : nullptr;
    }

    void SelectNode(ZoltNode* node)
    {
        ZoltTreeItem* item = m_controller.FindNodeItem(node);
        ASSERT_NE(item, nullptr);
        m_frame->GetNodeTree()->GetTree()->SelectItem(item);
        test::PumpEventsOnce();
    }

    test::FakeMediaEngines m_engines;
};

TEST_F(LeavingDriveGui, EveryHolderLetsGoOfTheItemsOfALeavingDrive)
{
    test::HomeSandbox home;
    test::TempDir drive;
    const wxString make = wxS("cd ") + test::ShellQuote(drive.Path()) +
                          wxS(" && mkdir DCIM Music && convert -size 320x240 plasma:fractal -seed 3 DCIM/harbour.jpg"
                              " && sox -q -n -r 22050 -c 1 tone.wav synth 2 sine 440"
                              " && lame --quiet -b 32 --tt Blue --ta Ann tone.wav Music/blue.mp3 && rm tone.wav");
    ASSERT_EQ(test::RunShell(make), 0) << make;
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    ASSERT_TRUE(test::PumpUntil([this] { return !m_controller.GetImportRequest(); }, 20000));

    DeviceInfo device;
    device.m_kind = DEVICE_REMOVABLE_DISK;
    device.m_rootPath = drive.Path();
    device.m_label = wxS("Stick");
    ZoltNode* stick = m_controller.AddDeviceNode(device, true);
    ASSERT_NE(stick, nullptr);

    // Its song plays in the music area.
    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    SelectNode(stick);
    ContentList* songs = WaitForList(stick, ContentItem::MEDIA_MUSIC, 1);
    ASSERT_NE(songs, nullptr);
    auto* music = Find<MusicEnvelope>(ZoltFrame::ID_MUSIC_ENVELOPE);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return music->GetNodeList() == songs; }));
    ContentItem* song = songs->GetItem(0);
    wxCommandEvent play(wxEVT_PLAY_SONG, wxID_ANY);
    play.SetInt(0);
    music->GetEventHandler()->ProcessEvent(play);
    MusicPlayer* player = music->GetPlayer();
    ASSERT_TRUE(test::PumpUntil([&] { return music->GetPlayingItem() == song && song->IsPlaying(); }));
    const wxString title = song->GetDisplayName();

    // Its photo alone in the photo area, which the user is looking at.
    m_controller.SetMediaType(ContentItem::MEDIA_PHOTO);
    SelectNode(stick);
    ContentList* photos = WaitForList(stick, ContentItem::MEDIA_PHOTO, 1);
    ASSERT_NE(photos, nullptr);
    auto* photoArea = Find<PhotoEnvelope>(ZoltFrame::ID_PHOTO_ENVELOPE);
    ASSERT_NE(photoArea, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return photoArea->GetContentList() == photos; }));
    wxCommandEvent single(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_SINGLE);
    photoArea->GetEventHandler()->ProcessEvent(single);
    ASSERT_TRUE(test::PumpUntil([&] { return photoArea->IsSingleViewActive(); }));
    ASSERT_EQ(photoArea->GetSinglePhotoControl()->GetContentList(), photos);
    ASSERT_EQ(music->GetDetailsControl()->GetContentList(), songs) << "the hidden song list shows the drive";

    m_controller.RemoveDeviceNode(drive.Path());
    ZoltNode* library = m_controller.GetLibraryNode();
    ContentList* shown = photoArea->GetSinglePhotoControl()->GetContentList();
    EXPECT_TRUE(!shown || shown->GetOwner() == library) << "the single view holds the drive's photo";
    EXPECT_EQ(music->GetNodeList(), nullptr);
    EXPECT_EQ(music->GetContentList(), nullptr);
    EXPECT_EQ(music->GetDetailsControl()->GetContentList(), nullptr);
    EXPECT_EQ(player->GetPlayList(), nullptr);
    EXPECT_EQ(music->GetPlayingItem(), nullptr);
    EXPECT_EQ(player->GetItemTitle(), title + wxS(": its source has gone"));

    // What came next in the program: the song's end, play, the listing, and
    // the music area again.
    player->StopAndRewind();
    wxCommandEvent click(wxEVT_BUTTON, VDMediaPlayer::ID_PLAY);
    player->GetEventHandler()->ProcessEvent(click);
    test::PumpEventsOnce();
    // The listing reads every grid, the hidden song list too.
    EXPECT_NE(test::WindowTreeDump(m_frame).ToString(), wxString());
    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    test::PumpEventsOnce();
    ContentList* nowShown = music->GetContentList();
    EXPECT_TRUE(!nowShown || nowShown->GetOwner() == library);
}

} // namespace
