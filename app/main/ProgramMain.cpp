// Process entry. GTK cannot start without a display and then prints a terse
// warning; say plainly what is needed before handing over to the toolkit.

#include "app/NodeController.h"
#include "core/SiteSignIn.h"
#include "app/ZoltApp.h"
#include "cd/nodes/NodeAudioCD.h"
#include "cd/nodes/NodeBlankCD.h"
#include "core/Utf8Locale.h"
#include "library/NodeDB.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/NodeDataCD.h"
#include "devices/disk/NodeDisk.h"
#include "devices/NodeDLNA.h"
#include "devices/playernodes/NodeWMP.h"
#include "devices/playernodes/NodeiTunes.h"
#include "devices/transfer/ContentTransferThread.h"
#include "devices/transferwindow/NodeTransferStatusDlg.h"
#include "platform/Browser.h"
#include "platform/HeapThresholds.h"
#include "platform/X11Window.h"
#include "web/NodeFacebook.h"
#include "web/NodeFlickr.h"
#include "web/NodeInternet.h"
#include "web/NodePicasa.h"
#include "web/NodeYouTube.h"
#include "web/NodeKodakGallery.h"
#include "web/NodeMySpace.h"
#include "web/NodeShutterFly.h"
#include "web/NodeTinyPic.h"
#include "web/NodeTwitgoo.h"
#include "web/NodeTwitpic.h"
#include "web/NodeWalmart.h"
#include "web/NodeTwitter.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The application with the node classes this build offers (the library, the
// disk nodes, those of removable drives, audio and data CDs and media servers, the web services built so far and
// the media players' libraries), the worker that brings dropped items into a node and the
// window that shows and steers it.
class ProgramApp : public ZoltApp
{
public:
    bool OnInit() override
    {
        NodeController* controller = GetNodeController();
        controller->RegisterNodeFactory(ZoltNode::KIND_LIBRARY, [] { return new NodeDB; });
        controller->RegisterNodeFactory(ZoltNode::KIND_DISK, [] { return new NodeDisk; });
        controller->RegisterNodeFactory(ZoltNode::KIND_DATA_CD, [] { return new NodeDataCD; });
        controller->RegisterNodeFactory(ZoltNode::KIND_FACEBOOK, [] { return new NodeFacebook; });
        controller->RegisterNodeFactory(ZoltNode::KIND_FLICKR, [] { return new NodeFlickr; });
        controller->RegisterNodeFactory(ZoltNode::KIND_YOUTUBE, [] { return new NodeYouTube; });
        controller->RegisterNodeFactory(ZoltNode::KIND_PICASA, [] { return new NodePicasa; });
        controller->RegisterNodeFactory(ZoltNode::KIND_TWITTER, [] { return new NodeTwitter; });
        controller->RegisterNodeFactory(ZoltNode::KIND_TWITGOO, [] { return new NodeTwitgoo; });
        controller->RegisterNodeFactory(ZoltNode::KIND_TWITPIC, [] { return new NodeTwitpic; });
        controller->RegisterNodeFactory(ZoltNode::KIND_KODAK_GALLERY, [] { return new NodeKodakGallery; });
        controller->RegisterNodeFactory(ZoltNode::KIND_TINYPIC, [] { return new NodeTinyPic; });
        controller->RegisterNodeFactory(ZoltNode::KIND_MYSPACE, [] { return new NodeMySpace; });
        controller->RegisterNodeFactory(ZoltNode::KIND_SHUTTERFLY, [] { return new NodeShutterFly; });
        controller->RegisterNodeFactory(ZoltNode::KIND_WALMART, [] { return new NodeWalmart; });
        controller->RegisterNodeFactory(ZoltNode::KIND_WMP, [] { return NodeMediaPlayer::KeepIfInstalled(new NodeWMP); });
        controller->RegisterNodeFactory(ZoltNode::KIND_ITUNES, [] { return NodeMediaPlayer::KeepIfInstalled(new NodeiTunes); });
        controller->RegisterDeviceNodeMaker(DEVICE_REMOVABLE_DISK, [](const DeviceInfo& device) {
            auto* disk = new NodeDisk;
            disk->LoadDeviceProfile(device.m_usbVendorId, device.m_usbProductId);
            return disk;
        });
        for (int kind : {DEVICE_DATA_CD, DEVICE_DATA_CD5})
            controller->RegisterDeviceNodeMaker(kind, [](const DeviceInfo&) { return new NodeDataCD; });
        controller->RegisterDeviceNodeMaker(DEVICE_AUDIO_CD,
                                            [](const DeviceInfo& device) { return new NodeAudioCD(device); });
        controller->RegisterDeviceNodeMaker(DEVICE_BLANK_CD,
                                            [](const DeviceInfo& device) { return new NodeBlankCD(device); });
        controller->RegisterDeviceNodeMaker(DEVICE_DLNA_SERVER,
                                            [](const DeviceInfo& device) { return new NodeDLNA(device); });
        controller->SetTransferThreadFactory([](ZoltNode* target) { return new ContentTransferThread(target, 0); });
        controller->SetTransferWindowFactory([](ZoltNode* target) { return new NodeTransferStatusDlg(target); });
        // The upload offer after a get-media run signs sites in without a window.
        SetSiteSignIn([](ZoltNode* node) {
            auto* site = dynamic_cast<NodeInternet*>(node);
            return site && site->Login(nullptr, false);
        });
        return ZoltApp::OnInit();
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(ProgramApp);

int main(int argc, char** argv)
{
    platform::SetHeapThresholds();
    UseUtf8Locale();
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "ZoltManager needs a graphical display, and none is set (DISPLAY is empty).\n"
                     "Run it on a desktop session, or give it a virtual one: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    // The playback engines draw video into X windows.
    platform::PreferX11Display();
    platform::PrepareEmbeddedBrowser();
    return wxEntry(argc, argv);
}
