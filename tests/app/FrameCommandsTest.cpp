// The main frame's own commands and the application events it handles:
// the language switch with a catalog made for the test, adding selected
// photos to an album, the support e-mail, the preferences placeholder, album
// items from the nodes, the web and mail activity and the notices relayed to
// the current envelope.

#include "app/FrameCommandRules.h"
#include "app/NodeTree.h"
#include "app/ProgramLocale.h"
#include "app/ZoltTreeItem.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ZoltNode.h"
#include "devices/disk/NodeDisk.h"
#include "devices/import/MailProgress.h"
#include "devices/import/WebProgress.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/phototools/email/EmailPhotoSupport.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDTrnspStaticText.h"
#include "views/EnvelopeBase.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tooltip.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

namespace {

using test::ZoltFrameGui;

// A library node with albums.
class LibraryAlbumNode : public test::AlbumNode
{
public:
    // The update rule test reads the owner's bits back as exactly KIND_LIBRARY, so the base class
    // must not contribute a further bit.
    LibraryAlbumNode() { AddKindBits(KIND_LIBRARY); }
};

// An envelope that counts the notices relayed to it.
class CountingEnvelope : public EnvelopeBase
{
public:
    int stops = 0;

private:
    // Does not call Skip(), so the event counts as handled here and does not climb on to the
    // parent window, which is the frame that relayed it.
    void OnStop(wxCommandEvent&) { ++stops; }

    wxDECLARE_EVENT_TABLE();
};

// Naming EnvelopeBase keeps its own handlers reachable, and wxID_ANY accepts the notice whatever
// id it carries.
wxBEGIN_EVENT_TABLE(CountingEnvelope, EnvelopeBase)
    EVT_COMMAND(wxID_ANY, wxEVT_STOP_MUSIC_PLAYBACK, CountingEnvelope::OnStop)
wxEND_EVENT_TABLE()

class FrameCommandsGui : public ZoltFrameGui
{
protected:
    // The frame in the library's photos, which show the node's three photos
    // (the files need not exist).
    EnvelopeBase* ShowPhotos(ZoltNode& node)
    {
        WriteGeometry(40, 40, 1000, 700, false);
        Open();
        // Has to come before the envelope is fetched below: the pointer is used unchecked, so the
        // library must already have made one current.
        SendCommand(ZoltFrame::ID_LIBRARY, wxEVT_BUTTON);
        // Loaded through the node, not built here, so that the list has an owner; the rules turn
        // the library commands off for a list without one.
        ContentList* list = node.LoadMedia(ContentItem::MEDIA_PHOTO, nullptr, true);
        // Yields /photos/p0.jpg to /photos/p2.jpg, the order the album test expects back.
        for (int i = 0; i < 3; ++i)
            list->Add(new CIPhoto(wxString::Format(wxS("/photos/p%d.jpg"), i)), true);
        EnvelopeBase* envelope = m_controller.GetCurrentEnvelope();
        envelope->SetContent(list);
        return envelope;
    }

    // ProcessEvent runs the handlers before it returns, so callers can check the outcome at once.
    // No menu or button takes part, so a greyed item would not hold the command back. The default
    // type is a menu choice; the mode buttons need wxEVT_BUTTON.
    void SendCommand(int id, wxEventType type = wxEVT_MENU)
    {
        wxCommandEvent command(type, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    // Ends the frame while the test's nodes still live.
    void CloseFrame()
    {
        // For a top-level window this only schedules the deletion, which happens in idle time. The
        // wait below makes sure that the frame is gone before a node local to the test goes out of
        // scope.
        m_frame->Destroy();
        ASSERT_TRUE(WaitUntilFrameGone());
    }

    // Stands in for the user: choiceReply is the index the next choice gets, with -1 for cancel,
    // and messages grows with questions as well as notices. GoogleTest makes a new fixture per
    // test, so the counts start afresh.
    test::RecordingUserInterface m_ui;
};

// A compiled catalog "FrameTest" for French under <root>/fr/LC_MESSAGES.
void MakeFrenchCatalog(const test::TempDir& root)
{
    // The left strings must match the program's texts exactly, including the & that marks the
    // menu's access key; otherwise the lookup misses and the English text stays.
    const char* const pairs[][2] = {{"&File", "&Fichier"},        {"Content Zolt", "Contenu Zolt"},
                                    {"Photos", "Clichés"},         {"Your photos", "Vos photos"},
                                    {"Create Album", "Créer un album"}};
    // The entry with the empty msgid is the catalog's header. Its charset tells readers that the
    // accented letters are UTF-8, and the doubled backslash leaves a literal \n in the file, as
    // the PO format wants.
    wxString po = wxS("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");
    for (const auto& pair : pairs)
        po += wxString::Format(wxS("\nmsgid \"%s\"\nmsgstr \"%s\"\n"), pair[0], wxString::FromUTF8(pair[1]));
    ASSERT_TRUE(test::WriteTextFile(root.File(wxS("FrameTest.po")), po));
    // wxWidgets looks for <prefix>/<language>/LC_MESSAGES/<catalog>.mo and falls back from fr_FR
    // to plain fr, so this one directory serves the language chosen later. Both levels are new,
    // hence the full mkdir.
    ASSERT_TRUE(wxFileName::Mkdir(root.Path() + wxS("/fr/LC_MESSAGES"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // Needs the gettext tool msgfmt on the machine. A failure here ends this helper, not the test
    // that called it.
    ASSERT_EQ(test::RunShell(wxS("msgfmt -o ") + test::ShellQuote(root.Path() + wxS("/fr/LC_MESSAGES/FrameTest.mo")) +
                             wxS(" ") + test::ShellQuote(root.File(wxS("FrameTest.po")))),
              0);
}

VDBitmapButton* Button(wxWindow* frame, int id)
{
    // Null both when no window has the id and when the window is of another class, so callers have
    // to check the result.
    return dynamic_cast<VDBitmapButton*>(frame->FindWindow(id));
}

TEST_F(FrameCommandsGui, ChoosingAnotherLanguageTranslatesTheFrameTreeAndToolWindowsAndIsKept)
{
    test::TempDir languages;
    MakeFrenchCatalog(languages);
    // Registered before the locale is installed, so that the catalog can be found when
    // translations are loaded.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(languages.Path());
    // Must be the base name of the .mo file made above.
    m_config->Write(wxS("Catalog"), wxS("FrameTest"));
    // The numbers in these paths are the positions in the choice: reply 0 below picks English,
    // reply 1 French.
    m_config->Write(wxS("/Languages/0/Canonical"), wxS("en_US"));
    m_config->Write(wxS("/Languages/0/Description"), wxS("English"));
    m_config->Write(wxS("/Languages/1/Canonical"), wxS("fr_FR"));
    m_config->Write(wxS("/Languages/1/Description"), wxS("French"));
    InstallProgramLocale(wxS("en_US"));
    // The frame's title is the application's name, as the program names itself.
    const wxString appName = wxTheApp->GetAppName();
    // Also a msgid of the test's catalog, which is what gives the title a translation to change
    // to.
    wxTheApp->SetAppName(wxS("Content Zolt"));

    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    // A child of the frame, and so destroyed with it. It shows that the switch also reaches
    // windows outside the frame's own area.
    auto* tool = new wxFrame(m_frame, wxID_ANY, wxS("tool"), wxDefaultPosition, wxSize(200, 100),
                             wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    auto* toolLabel = new VDTrnspStaticText(tool, wxID_ANY, wxS("Photos"), wxS("Photos"));
    tool->Show();
    // Kept to compare addresses. The same pointer later means that the menus were left alone;
    // after a real switch it may point to a deleted bar, so it is not dereferenced again.
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuLabel(0), wxS("&File"));

    // The language in use again: nothing changes.
    m_ui.choiceReply = 0;
    SendCommand(ZoltFrame::ID_LANGUAGE);
    // The one entry is the language question itself; no further notice follows when the choice is
    // the language in use.
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_frame->GetMenuBar(), bar);
    EXPECT_EQ(m_frame->GetTitle(), wxS("Content Zolt"));

    m_ui.choiceReply = 1;
    SendCommand(ZoltFrame::ID_LANGUAGE);
    // Gives events posted during the switch a chance to run before the labels are read.
    test::PumpEventsOnce();
    EXPECT_NE(m_frame->GetMenuBar(), bar);
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenuLabel(0), wxS("&Fichier"));
    EXPECT_EQ(m_frame->GetTitle(), wxS("Contenu Zolt"));
    VDBitmapButton* photos = Button(m_frame, ZoltFrame::ID_PHOTOS);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->GetText(), wxString::FromUTF8("Clichés"));
    ASSERT_NE(photos->GetToolTip(), nullptr);
    EXPECT_EQ(photos->GetToolTip()->GetTip(), wxS("Vos photos"));
    wxWindow* create = m_frame->GetNodeTree()->GetCreateAlbumButton();
    ASSERT_NE(create, nullptr);
    ASSERT_NE(create->GetToolTip(), nullptr);
    EXPECT_EQ(create->GetToolTip()->GetTip(), wxString::FromUTF8("Créer un album"));
    EXPECT_EQ(toolLabel->GetLabel(), wxString::FromUTF8("Clichés"));

    CloseFrame();
    // Read once the frame is gone, so that a value written while closing counts too.
    EXPECT_EQ(m_config->Read(wxS("/Locale"), wxString()), wxS("fr_FR"));
    // The locale and the application's name belong to the process, not to the frame, so French and
    // the borrowed name would otherwise carry over into the next test.
    InstallProgramLocale(wxString());
    wxTheApp->SetAppName(appName);
}

TEST_F(FrameCommandsGui, AddToAlbumAsksOnceAndAddsEverySelectedItemInOrder)
{
    LibraryAlbumNode node;
    node.albumNames = {wxS("Trip"), wxS("Party")};
    EnvelopeBase* envelope = ShowPhotos(node);
    ContentList* list = envelope->GetContentList();
    ASSERT_EQ(list->GetCount(), 3);
    list->SetAllSelected(true);
    // Index 1 of albumNames, which is "Party".
    m_ui.choiceReply = 1;
    SendCommand(ZoltFrame::ID_ADD_TO_ALBUM);
    // One question for three photos; asking per photo would leave three entries.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    // An assertion, because the loops below index this vector by the list's positions.
    ASSERT_EQ(node.added.size(), 3u);
    for (const auto& added : node.added) {
        EXPECT_EQ(added.album, wxS("Party"));
        EXPECT_EQ(added.mediaType, ContentItem::MEDIA_PHOTO);
    }
    // In the list's order, as they were chosen.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(node.added[size_t(i)].path, list->GetItem(i)->GetPath());
    // Pins the order to a known path, where the loop compares it just with the list.
    EXPECT_EQ(node.added[0].path, wxS("/photos/p0.jpg"));

    // Cancelling the choice adds none.
    node.added.clear();
    // The question is still recorded when it is cancelled, so messages grows to 2 while nothing is
    // added. The step after it must leave the count at 2, which shows that no question came up at
    // all.
    m_ui.choiceReply = -1;
    SendCommand(ZoltFrame::ID_ADD_TO_ALBUM);
    EXPECT_EQ(m_ui.messages.size(), 2u);
    EXPECT_TRUE(node.added.empty());

    // Nothing selected: nothing asked.
    list->SetAllSelected(false);
    SendCommand(ZoltFrame::ID_ADD_TO_ALBUM);
    EXPECT_EQ(m_ui.messages.size(), 2u);
    CloseFrame();
}

TEST_F(FrameCommandsGui, TheUpdateRulesReachTheMenuItemsAndTools)
{
    LibraryAlbumNode node;
    EnvelopeBase* envelope = ShowPhotos(node);
    ContentList* list = envelope->GetContentList();
    wxMenuItem* add = m_frame->GetMenuBar()->FindItem(ZoltFrame::ID_ADD_TO_ALBUM);
    ASSERT_NE(add, nullptr);
    // The first menu has to be the one holding the item, since UpdateUI refreshes the items of the
    // menu it is called on.
    wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
    // The list keeps its three photos; the missing current item alone is what turns the command
    // off.
    list->SetCurrent(-1);
    // Sends update events for the menu's items to the frame, much as opening the menu would, so no
    // window has to be clicked.
    file->UpdateUI(m_frame->GetEventHandler());
    EXPECT_FALSE(add->IsEnabled());
    list->SetCurrent(1);
    file->UpdateUI(m_frame->GetEventHandler());
    EXPECT_TRUE(add->IsEnabled());
    // The live counterpart of the hand-built states in the rules test: mode, owner and count must
    // be read off the real frame and list.
    const FrameCommandState state = m_frame->GetCommandState();
    EXPECT_EQ(state.mode, ZoltFrame::ID_LIBRARY);
    // Both levels can be absent, and the lines below dereference them.
    ASSERT_TRUE(state.currentList && state.currentList->owner);
    EXPECT_EQ(state.currentList->owner->kindBits, unsigned(ZoltNode::KIND_LIBRARY));
    EXPECT_EQ(state.currentList->count, 3);
    CloseFrame();
}

TEST_F(FrameCommandsGui, SupportMailGoesToTheSkinsAddressWithTheVersionLine)
{
    test::MailComposerStub composer;
    auto* support = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("EmailSupport"));
    // The skin's root takes the node over and deletes it with the tree. The nodes made below
    // attach themselves through the parent given to their constructor.
    m_skin.GetRoot()->AddChild(support);
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    // Without a recipient nothing is sent.
    SendCommand(ZoltFrame::ID_EMAIL_SUPPORT);
    // A missing log means that the composer was not started at all.
    EXPECT_FALSE(wxFileExists(composer.Log()));

    auto* to = new wxXmlNode(support, wxXML_ELEMENT_NODE, wxS("EmailTo"));
    // The address sits in a text node beneath the element, which is how wxXml represents an
    // element's content.
    new wxXmlNode(to, wxXML_TEXT_NODE, wxString(), wxS("support@example.org"));
    auto* body = new wxXmlNode(support, wxXML_ELEMENT_NODE, wxS("BodyText"));
    new wxXmlNode(body, wxXML_TEXT_NODE, wxString(), wxS("Describe the problem:"));
    // The frame was opened before these nodes existed, so the skin must be read when the command
    // runs and not when the frame opens.
    SendCommand(ZoltFrame::ID_EMAIL_SUPPORT);
    // Splitting at the bars gives four entries: the option, the skin's text, the version line and
    // the recipient last. The final 0 turns off wxSplit's escape character.
    EXPECT_EQ(composer.Arguments(), wxSplit(wxS("--body|Describe the problem:|Product version: 1.9 (build 44)|"
                                                "support@example.org"),
                                            wxS('|'), 0))
        << wxJoin(composer.Arguments(), '|');
}

TEST_F(FrameCommandsGui, PreferencesShowTheirPlaceholder)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    SendCommand(ZoltFrame::ID_PREFERENCES);
    // Must hold before the first message is read; an empty vector has no element 0.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Place holder function for the user's preferences property sheet"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

TEST_F(FrameCommandsGui, NodesAddTheirNewAlbumsToTheTree)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    SendCommand(ZoltFrame::ID_LIBRARY, wxEVT_BUTTON);
    // The registry's from now on.
    auto* node = new LibraryAlbumNode;
    m_controller.AddNode(node);
    ZoltTreeItem* item = m_controller.FindNodeItem(node);
    // Adding the node may already have given it a tree item; one is inserted just when none is
    // found, so that the node does not appear twice.
    if (!item)
        item = m_controller.InsertNodeItem(node, -1);
    ASSERT_NE(item, nullptr);
    wxCommandEvent refresh(wxEVT_REFRESH_PHOTO_NODE);
    // The event carries the node as client data and the new album's name as its string.
    refresh.SetClientData(node);
    refresh.SetString(wxS("Trip"));
    m_frame->GetEventHandler()->ProcessEvent(refresh);
    ZoltTreeItem* album = item->GetFirstChild();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->GetLabel(), wxS("Trip"));
    EXPECT_TRUE(item->IsExpanded());
    // Without a node nothing happens; a music album waits for the music.
    refresh.SetClientData(nullptr);
    refresh.SetString(wxS("Other"));
    m_frame->GetEventHandler()->ProcessEvent(refresh);
    wxCommandEvent music(wxEVT_REFRESH_MUSIC_NODE);
    music.SetClientData(node);
    music.SetString(wxS("Songs"));
    m_frame->GetEventHandler()->ProcessEvent(music);
    // One check for both events: a sibling after "Trip" would be either "Other" or "Songs".
    EXPECT_EQ(album->GetNextSibling(), nullptr);
}

TEST_F(FrameCommandsGui, WebActivityHoldsOneBusyCursorAndThePanel)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    NodeTree* tree = m_frame->GetNodeTree();
    // Three starts, one of them repeated, must share a single busy cursor: m_busyCount is 1 where
    // counting each start would give 3.
    for (wxEventType type : {wxEVT_WEB_LOGIN_STARTED, wxEVT_WEB_LOGIN_STARTED, wxEVT_WEB_LOADING_STARTED}) {
        wxCommandEvent started(type);
        started.SetString(wxS("Signing in"));
        m_frame->GetEventHandler()->ProcessEvent(started);
    }
    EXPECT_EQ(m_ui.m_busyCount, 1);
    EXPECT_EQ(m_ui.m_busyDepth, 1);
    EXPECT_TRUE(tree->GetWebProgress()->IsShown());
    // A single end closes the activity however many starts came before it, so the starts are not
    // paired with ends.
    wxCommandEvent finished(wxEVT_WEB_ACTIVITY_FINISHED);
    m_frame->GetEventHandler()->ProcessEvent(finished);
    EXPECT_EQ(m_ui.m_busyDepth, 0);
    EXPECT_FALSE(tree->GetWebProgress()->IsShown());
    // A second end ends nothing more.
    m_frame->GetEventHandler()->ProcessEvent(finished);
    // The depth would drop to -1 if the second end released a cursor that is no longer held.
    EXPECT_EQ(m_ui.m_busyDepth, 0);

    wxCommandEvent mail(wxEVT_MAIL_SENDING_STARTED);
    m_frame->GetEventHandler()->ProcessEvent(mail);
    EXPECT_TRUE(tree->GetMailProgress()->IsShown());
    wxCommandEvent sent(wxEVT_MAIL_SENDING_FINISHED);
    m_frame->GetEventHandler()->ProcessEvent(sent);
    EXPECT_FALSE(tree->GetMailProgress()->IsShown());
}

TEST_F(FrameCommandsGui, StopPlaybackGoesToTheCurrentEnvelopeOnly)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    auto* music = new CountingEnvelope;
    // Created as a child of the frame, which then deletes it like its other child windows.
    music->Create(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("MusicEnvelope"));
    // Clears the existing views first, so that the counting envelope is the one found for music.
    m_controller.ClearViews();
    m_controller.AddView(ContentItem::MEDIA_MUSIC, nullptr, music);
    // No current envelope yet.
    wxCommandEvent stop(wxEVT_STOP_MUSIC_PLAYBACK);
    m_frame->GetEventHandler()->ProcessEvent(stop);
    EXPECT_EQ(music->stops, 0);

    // Selecting the media type is what makes the envelope current; having been added as a view was
    // not enough for the first notice to reach it.
    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    ASSERT_EQ(m_controller.GetCurrentEnvelope(), music);
    m_frame->GetEventHandler()->ProcessEvent(stop);
    EXPECT_EQ(music->stops, 1);
}

// The CD commands of the menus with no disc to work on say so, naming what
// is missing: the drive itself, or the disc in it.
TEST_F(FrameCommandsGui, CdCommandsWithoutADiscSayWhetherTheDriveOrTheDiscIsMissing)
{
    test::TempDir machine;
    // Points the device lookup at an empty directory, so a real drive in the machine has no say.
    // Declared after the directory, it is undone before the directory is removed.
    test::ScopedEnv root(wxS("ZM_DEVICE_ROOT"), machine.Path());
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    SendCommand(ZoltFrame::ID_LIBRARY, wxEVT_BUTTON);
    const wxString noDrive = wxS("No CD drive was found on this computer.");
    const wxString noAudio = wxS("No audio CD was found in the CD drive. Insert an audio CD and try again.");
    const wxString noBlank = wxS("No blank CD was found in the CD drive. Insert a blank CD and try again.");
    const struct
    {
        int id;
        wxString withoutDrive;
        wxString withDrive;
    } cases[] = {{ZoltFrame::ID_BURN_CD, noDrive, noBlank},
                 {ZoltFrame::ID_RIP_CD, noDrive, noAudio},
                 {ZoltFrame::ID_AUDIO_CD_INFO, noDrive, noAudio}};
    // Without a drive comes first, because the directory made for the second round stays until the
    // test ends.
    for (const bool drive : {false, true}) {
        if (drive) {
            // Linux lists an optical drive as sr0 under /sys/block. The bare directory is enough
            // for a drive to be found but holds no disc, so the message changes from the missing
            // drive to the missing disc.
            ASSERT_TRUE(wxFileName::Mkdir(machine.Path() + wxS("/sys/block/sr0/device"), wxS_DIR_DEFAULT,
                                          wxPATH_MKDIR_FULL));
        }
        for (const auto& command : cases) {
            // The menus and the buttons send different event types for the same id, and both must
            // be answered.
            for (const wxEventType type : {wxEVT_MENU, wxEVT_BUTTON}) {
                m_ui.messages.clear();
                SendCommand(command.id, type);
                ASSERT_EQ(m_ui.messages.size(), 1u) << command.id << (drive ? " with a drive" : " without a drive");
                EXPECT_EQ(m_ui.messages[0].text, drive ? command.withDrive : command.withoutDrive) << command.id;
                EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
            }
        }
    }
    EXPECT_EQ(nullptr, wxWindow::FindWindowByName(wxS("DlgRipCD")));
}

TEST_F(FrameCommandsGui, GetMediaNeedsADeviceAndItsWindowStartsTheRunOrNothing)
{
    WriteGeometry(40, 40, 1000, 700, false);
    Open();
    // Both device windows say that no device is there instead of opening.
    const struct
    {
        int id;
        wxString caption, window;
    } refused[] = {{ZoltFrame::ID_GET_MEDIA, wxS("Get media from device"), wxS("DlgGetMediaFromDevice")},
                   {ZoltFrame::ID_COPY_TO_DEVICE, wxS("Transfer media to device"), wxS("DlgCopyMediaToDevice")}};
    for (const auto& command : refused) {
        // Emptied per command; the one message left by the last round counts towards the total
        // awaited at the end of the test.
        m_ui.messages.clear();
        SendCommand(command.id);
        ASSERT_EQ(m_ui.messages.size(), 1u) << command.caption;
        EXPECT_EQ(m_ui.messages[0].text, wxS("No device is connected to the Computer.\n\nPlease insert a disk or "
                                             "connect a USB device and try again."));
        EXPECT_EQ(m_ui.messages[0].caption, command.caption);
        // A closed window is deleted in idle time, so the condition runs the idle handling itself
        // before it looks for the name.
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                wxTheApp->ProcessIdle();
                return !wxWindow::FindWindowByName(command.window);
            },
            3000))
            << command.window;
        // The refusal must not leave the frame disabled, as it is while the device window is open.
        EXPECT_TRUE(m_frame->IsEnabled());
    }
    const auto windowGone = [] {
        wxTheApp->ProcessIdle();
        return !wxWindow::FindWindowByName(wxS("DlgGetMediaFromDevice"));
    };

    test::TempDir card;
    auto* stick = new NodeDisk;
    // The temporary directory plays the device's contents; no files are put in it.
    stick->SetRootPath(card.Path());
    stick->SetName(wxS("STICK"));
    m_controller.AddNode(stick);
    // Closing the window starts nothing.
    SendCommand(ZoltFrame::ID_GET_MEDIA);
    wxWindow* window = wxWindow::FindWindowByName(wxS("DlgGetMediaFromDevice"));
    ASSERT_NE(window, nullptr);
    // The command has returned while the window is still open: it blocks the frame by disabling
    // it, not by holding up the call, and that is why the test can go on to close it.
    EXPECT_FALSE(m_frame->IsEnabled());
    window->Close();
    EXPECT_TRUE(test::PumpUntil(windowGone, 3000));
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_FALSE(m_controller.IsMediaRunActive());

    // "Get Media" from the home page's mode: the library shows, the run
    // starts and its end is told.
    SendCommand(ZoltFrame::ID_HOME, wxEVT_BUTTON);
    SendCommand(ZoltFrame::ID_GET_MEDIA);
    window = wxWindow::FindWindowByName(wxS("DlgGetMediaFromDevice"));
    ASSERT_NE(window, nullptr);
    // Sent straight to the window, as a press of its button would be.
    wxCommandEvent getMedia(wxEVT_BUTTON, 5100);
    window->ProcessWindowEvent(getMedia);
    EXPECT_TRUE(test::PumpUntil(windowGone, 3000));
    EXPECT_EQ(m_frame->GetMode(), ZoltFrame::ID_LIBRARY);
    // Shows that the run took the stick as its source, although the test did not choose a device
    // in the window.
    EXPECT_EQ(m_controller.GetMediaRecord().m_sourceNode, stick);
    // Two, not one: the last refusal in the loop above left its message, and the end of the run
    // adds the second, read below as index 1.
    ASSERT_TRUE(test::PumpUntil([this] { return m_ui.messages.size() == 2; }));
    EXPECT_EQ(m_ui.messages[1].text, wxS("Getting media from device has completed."));
    EXPECT_FALSE(m_controller.IsMediaRunActive());
    // The frame has to be gone before the local directory behind the stick is removed.
    CloseFrame();
}

} // namespace
