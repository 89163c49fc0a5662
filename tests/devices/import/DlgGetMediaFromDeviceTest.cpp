// The "Get media from device" window under a display, with disk nodes over
// folders of the test's own, a camera list in the user data folder and a
// library node that names its albums: what it lists and selects, how the
// boxes follow the selection, the refusals of "Get Media" in their order, the
// record a confirmed choice fills and what its closing tells the parent.

#include "core/AppEvents.h"
#include "core/GetMediaData.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "devices/disk/NodeDataCD.h"
#include "devices/disk/NodeDisk.h"
#include "devices/import/DlgGetMediaFromDevice.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/DeviceListText.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// The parent: records the start events it receives, "1" or "0" each.
class Parent : public wxFrame
{
public:
    Parent() : wxFrame(nullptr, wxID_ANY, wxS("top"), wxPoint(0, 0), wxSize(600, 500))
    {
        // Appends rather than replaces, so the order of events shows: a confirmed choice leaves
        // "10", a start followed by the closing, and a cancelled one just "0".
        Bind(wxEVT_START_GET_MEDIA, [this](wxCommandEvent& event) { m_starts << event.GetInt(); });
    }

    // Not emptied between dialogs, so two cancelled ones in one test read "00".
    wxString m_starts;
};

// The library: two photo albums, one video album.
class Library : public ZoltNode
{
public:
    // The library carries the disk bit as well, yet the lists expected below never contain it.
    Library() { AddKindBits(KIND_LIBRARY | KIND_DISK); }

    bool SupportsPhotoAlbums() override { return true; }
    bool SupportsVideoAlbums() override { return true; }
    // Loading starts the walk that GetNextPhotoAlbumName continues. Photo and video albums share
    // one list and one position, so one kind must be read to its end before the other is loaded.
    bool LoadPhotoAlbums() override { return Start({wxS("Beach"), wxS("Snow")}); }
    bool LoadVideoAlbums() override { return Start({wxS("Clips")}); }
    bool GetNextPhotoAlbumName(wxString& name) override { return Next(name); }
    bool GetNextVideoAlbumName(wxString& name) override { return Next(name); }

private:
    bool Start(const std::vector<wxString>& names)
    {
        m_names = names;
        // Starts over at each load, so a dialog opened later in the same test gets all the names
        // again.
        m_next = 0;
        return true;
    }
    bool Next(wxString& name)
    {
        // At the end the caller's name is left as it was. With "Beach" and "Snow" loaded, the
        // third call is the first to return false.
        if (m_next >= m_names.size())
            return false;
        name = m_names[m_next++];
        return true;
    }

    std::vector<wxString> m_names;
    size_t m_next = 0;
};

// Sets up a registry with the library and one disk, and a parent window that hears about the
// closing. A test writes the camera list if it needs one, opens a dialog with Open, works it
// through Choose, Select and Press, then reads the parent's events, the messages and the record.
// Each test destroys the dialogs it opens.
class GetMediaDialogGui : public test::SkinFixture
{
protected:
    GetMediaDialogGui()
    {
        for (const char* strip : {"dlg_btn_bottom.png", "wiz_btn_body_half.png"})
            WritePicture(strip, 100, 20, wxColour(120, 120, 120));
        EXPECT_TRUE(LoadSkin(wxS("<Controls/>")));
        m_nodes.AddNode(new Library);
        // Kept in a member because tests compare the record's source with it or delete the node.
        m_stick = new NodeDisk;
        m_stick->SetRootPath(m_drives.Path());
        m_stick->SetName(wxS("STICK"));
        m_nodes.AddNode(m_stick);
        m_parent = new Parent;
        wxTheApp->SetTopWindow(m_parent);
        m_parent->Show();
    }

    ~GetMediaDialogGui() override
    {
        // The application must not keep pointing at a window about to go.
        wxTheApp->SetTopWindow(nullptr);
        m_parent->Destroy();
        // Destroy only schedules a top-level window for deletion. The condition is never true, so
        // events are handled until the time is up, while the members the window may use still
        // exist.
        test::PumpUntil([] { return false; }, 50);
    }

    // Call it before the dialog is opened, as the tests do; a second call in the same test puts
    // another list in place.
    void WriteCameras(const wxString& text)
    {
        ASSERT_TRUE(test::WriteTextFile(JoinPath(GetUserDataFolder(), wxS("camera.txt")), text));
    }

    // The record is attached before the dialog is shown. ShowAsModal returns while the window is
    // still open, so the test can go on operating it, and the caller must destroy the result.
    DlgGetMediaFromDevice* Open(ZoltNode* preselect = nullptr)
    {
        auto* dialog = new DlgGetMediaFromDevice(m_parent, preselect, 10000);
        dialog->SetProgressData(&m_data);
        EXPECT_TRUE(dialog->ShowAsModal());
        return dialog;
    }

    // Entries come in list order, separated by commas, with a star after the selected one:
    // "STICK,DISC*".
    static wxString Listed(DlgGetMediaFromDevice* dialog) { return test::DeviceListText(dialog->GetDeviceList()); }

    // Selects the entry as a click would, with its selection event.
    static void Choose(DlgGetMediaFromDevice* dialog, int entry)
    {
        wxListBox* list = dialog->GetDeviceList();
        // Setting the selection from code sends no event, so one is made and handled by hand
        // below.
        list->SetSelection(entry);
        wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
        selected.SetEventObject(list);
        selected.SetInt(entry);
        list->GetEventHandler()->ProcessEvent(selected);
    }
    static void Select(XMLRadioButton* radio)
    {
        // As with the list, a value set from code sends no event. The event is given to the
        // wxRadioButton inside, as a real click would do.
        radio->SetValue(true);
        wxRadioButton* button = radio->GetRadioButton();
        wxCommandEvent selected(wxEVT_RADIOBUTTON, button->GetId());
        selected.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(selected);
    }
    static void Press(DlgGetMediaFromDevice* dialog, int id)
    {
        // The dialog gets the click by its id, without the button itself. The events handled
        // afterwards let whatever the click queued arrive before the test goes on.
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog->ProcessWindowEvent(click);
        test::PumpUntil([] { return false; }, 50);
    }
    // Two letters for a box, photos first: T or t for checked or not, E or e for enabled or not.
    // "TeTe" means both are checked and neither can be changed.
    static wxString Boxes(DlgGetMediaFromDevice* dialog)
    {
        const MediaTypeBoxes& boxes = dialog->GetMediaBoxes();
        wxString text;
        for (XMLCheckBox* box : {boxes.photos, boxes.videos})
            text << (box->GetValue() ? "T" : "t") << (box->GetBox()->IsEnabled() ? "E" : "e");
        return text;
    }
    // All messages so far, oldest first, so that comparing the whole list also catches one too
    // many.
    std::vector<wxString> Messages() const
    {
        std::vector<wxString> texts;
        for (const auto& message : m_ui.messages)
            texts.push_back(message.caption + wxS(": ") + message.text);
        return texts;
    }

    test::HomeSandbox m_sandbox;
    test::ActiveEventLoop m_loop;
    test::TempDir m_drives;
    NodeRegistry m_nodes;
    NodeDisk* m_stick = nullptr;
    Parent* m_parent = nullptr;
    // One record serves every dialog of a test, which lets a test see that opening clears what the
    // last one left.
    GetMediaData m_data;
    test::RecordingUserInterface m_ui;
    test::AssertRecorder m_asserts;
};

TEST_F(GetMediaDialogGui, ListsTheDisksAndTheCamerasWithADriver)
{
    // There is no Model2, and Snapper is expected in none of the lists: the reading ends at the
    // first gap in the numbers.
    WriteCameras(wxS("[Model1]\nCameraDisplayName=Zoomer 5\nCameraDriver=/opt/zoomer/get\n"
                     "[Model3]\nCameraDisplayName=Snapper\nCameraDriver=/opt/snapper/get\n"));
    auto* cd = new NodeDataCD;
    cd->SetName(wxS("DISC"));
    m_nodes.AddNode(cd);
    struct Case
    {
        ZoltNode* preselect;
        const char* listed;
    };
    // Without a preselected node the first entry is selected. Disks come before cameras.
    for (const Case& c : {Case{nullptr, "STICK*,DISC,Zoomer 5"}, Case{cd, "STICK,DISC*,Zoomer 5"}}) {
        DlgGetMediaFromDevice* dialog = Open(c.preselect);
        EXPECT_TRUE(dialog->HasEntries());
        EXPECT_EQ(Listed(dialog), c.listed);
        EXPECT_EQ(dialog->GetTitle(), wxS("Get media from device"));
        EXPECT_EQ(dialog->GetName(), wxS("DlgGetMediaFromDevice"));
        EXPECT_EQ(dialog->GetMediaBoxes().music, nullptr);  // "/GetRecordungs" is not "1"
        EXPECT_TRUE(dialog->GetStandardFolderButton()->GetValue());
        EXPECT_FALSE(dialog->GetNewAlbumButton()->GetValue());
        EXPECT_FALSE(dialog->GetExistingAlbumButton()->GetValue());
        // The controls have different types, and the braced list needs a common one.
        for (wxWindow* off : {static_cast<wxWindow*>(dialog->GetFolderField()), static_cast<wxWindow*>(dialog->GetBrowseButton()),
                              static_cast<wxWindow*>(dialog->GetAlbumNameField()),
                              static_cast<wxWindow*>(dialog->GetPhotoAlbumChoice()),
                              static_cast<wxWindow*>(dialog->GetVideoAlbumChoice())})
            EXPECT_FALSE(off->IsEnabled()) << off->GetName();
        // The library's names in its own order, the first of them selected.
        EXPECT_EQ(dialog->GetPhotoAlbumChoice()->GetCount(), 2u);
        EXPECT_EQ(dialog->GetPhotoAlbumChoice()->GetStringSelection(), wxS("Beach"));
        EXPECT_EQ(dialog->GetVideoAlbumChoice()->GetStringSelection(), wxS("Clips"));
        // Modal over the other windows while open.
        EXPECT_FALSE(m_parent->IsEnabled());
        // Cancelling gives the parent back its input at once, before the window is destroyed.
        Press(dialog, DlgGetMediaFromDevice::ID_CANCEL);
        EXPECT_TRUE(m_parent->IsEnabled());
        dialog->Destroy();
    }

    // A model without a driver is left out; without disks and cameras the
    // window has nothing to offer.
    WriteCameras(wxS("[Model1]\nCameraDisplayName=Zoomer 5\n"));
    // Both nodes are gone after this, so neither pointer may be used again in this test.
    m_nodes.DeleteNode(m_stick);
    m_nodes.DeleteNode(cd);
    // Made directly and never shown, because Open expects the showing to succeed and there is
    // nothing to choose from here.
    DlgGetMediaFromDevice* dialog = new DlgGetMediaFromDevice(m_parent, nullptr, 10000);
    EXPECT_FALSE(dialog->HasEntries());
    EXPECT_EQ(Listed(dialog), wxS(""));
    dialog->Destroy();
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(GetMediaDialogGui, TheBoxesFollowTheSelectedEntry)
{
    WriteCameras(wxS("[Model1]\nCameraDisplayName=Zoomer 5\nCameraDriver=%%ProgramFiles%%/zoomer/get\n"));
    auto* cd = new NodeDataCD;
    cd->SetName(wxS("DISC"));
    m_nodes.AddNode(cd);
    // Listed now and deleted further down while the dialog is open.
    auto* gone = new NodeDisk;
    gone->SetName(wxS("GONE"));
    m_nodes.AddNode(gone);
    DlgGetMediaFromDevice* dialog = Open();
    // The steps below choose by position: 0 is the stick, 1 the disc, 2 the node to be deleted and
    // 3 the camera. A different list would make them meaningless, so the test stops here.
    ASSERT_EQ(Listed(dialog), wxS("STICK*,DISC,GONE,Zoomer 5"));
    EXPECT_EQ(Boxes(dialog), wxS("TETE"));
    EXPECT_TRUE(dialog->GetRemoveBox()->IsShown());

    // Moves away from the standard folder, so that the switch to the camera can be seen to undo
    // it.
    Select(dialog->GetOtherFolderButton());
    EXPECT_TRUE(dialog->GetFolderField()->IsEnabled());
    // Unchecked on purpose: the camera has to check the box again as well as lock it.
    dialog->GetMediaBoxes().videos->SetValue(false);
    Choose(dialog, 3);  // the camera
    EXPECT_EQ(Boxes(dialog), wxS("TeTe"));
    // A camera also resets the destination to the standard folder and locks the folder field.
    EXPECT_TRUE(dialog->GetStandardFolderButton()->GetValue());
    EXPECT_FALSE(dialog->GetFolderField()->IsEnabled());
    Choose(dialog, 0);
    EXPECT_EQ(Boxes(dialog), wxS("TETE"));

    // A read-only disc hides the remove box, and then it never acts.
    dialog->GetRemoveBox()->SetValue(true);
    Choose(dialog, 1);
    EXPECT_FALSE(dialog->GetRemoveBox()->IsShown());
    EXPECT_TRUE(m_ui.messages.empty());

    // The dialog's list is not refreshed, so position 2 still shows the entry whose node no longer
    // exists; choosing it brings the message.
    m_nodes.DeleteNode(gone);
    Choose(dialog, 2);
    EXPECT_EQ(Messages(), (std::vector<wxString>{wxS("Message: Device has been removed")}));
    // Back to an entry that still exists, so that "Get Media" has a source.
    Choose(dialog, 1);
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    EXPECT_EQ(m_parent->m_starts, wxS("10"));
    EXPECT_EQ(m_data.m_sourceNode, cd);
    EXPECT_FALSE(m_data.m_deleteAfterCopy);
    // The program path is for cameras; a disk or disc is given by its node.
    EXPECT_TRUE(m_data.GetProgramPath().empty());
    dialog->Destroy();
}

TEST_F(GetMediaDialogGui, GetMediaRefusesInOrderKeepingTheChoicesThenFillsTheRecord)
{
    // Each press below meets a single fault, as the one before it has been put right: no media
    // type, no folder name, a folder that does not exist, no album name, no device. Nothing is
    // reopened in between, so the later steps build on the earlier choices.
    DlgGetMediaFromDevice* dialog = Open();
    const MediaTypeBoxes& boxes = dialog->GetMediaBoxes();
    boxes.photos->SetValue(false);
    boxes.videos->SetValue(false);
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    boxes.photos->SetValue(true);
    boxes.videos->SetValue(true);
    Select(dialog->GetOtherFolderButton());
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    // A name inside the test's own folder, where nothing has created it.
    dialog->GetFolderField()->SetValue(m_drives.Path() + wxS("/missing"));
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    dialog->GetFolderField()->SetValue(m_drives.Path());
    Select(dialog->GetNewAlbumButton());
    EXPECT_TRUE(dialog->GetAlbumNameField()->IsEnabled());
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    // Takes away the selection made on opening, which has met the need for a device so far.
    dialog->GetDeviceList()->SetSelection(wxNOT_FOUND);
    dialog->GetAlbumNameField()->SetValue(wxS("Trip"));
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    EXPECT_EQ(Messages(), (std::vector<wxString>{wxS("Alert: Please check at least one media type to import"),
                                                 wxS("Message: Missing folder name"),
                                                 wxS("Message: Folder does not exist"),
                                                 wxS("Message: Missing album name"),
                                                 wxS("Message: No device selected")}));
    // No event at all, not even "0", and a parent still disabled: five refusals have left the
    // dialog open.
    EXPECT_EQ(m_parent->m_starts, wxS(""));
    EXPECT_FALSE(m_parent->IsEnabled());

    dialog->GetDeviceList()->SetSelection(0);
    dialog->GetRemoveBox()->SetValue(true);
    // Leaves photos alone, which the record shows as 1. Videos count 2 and recordings 4, and the
    // values are added up.
    boxes.videos->SetValue(false);
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    EXPECT_EQ(m_parent->m_starts, wxS("10"));
    EXPECT_TRUE(m_parent->IsEnabled());
    EXPECT_EQ(m_data.m_mediaTypes, 1);
    EXPECT_EQ(m_data.m_folderMode, GetMediaData::FOLDER_CHOSEN);
    // The folder and the album name were typed before the last refusals and have survived them.
    EXPECT_EQ(m_data.m_folder, m_drives.Path());
    EXPECT_EQ(m_data.GetAlbumMode(), GetMediaData::ALBUM_NEW);
    // A new album's name goes to both kinds, even though only photos are being fetched.
    EXPECT_EQ(m_data.GetPhotoAlbumName() + wxS("/") + m_data.GetVideoAlbumName(), wxS("Trip/Trip"));
    EXPECT_EQ(m_data.m_sourceNode, m_stick);
    EXPECT_TRUE(m_data.m_deleteAfterCopy);
    dialog->Destroy();

    // Opening resets the record; an existing album files into the chosen ones.
    dialog = Open();
    // The first run left 1 and the stick here, so these values show the reset.
    EXPECT_EQ(m_data.m_mediaTypes, 0);
    EXPECT_EQ(m_data.m_sourceNode, nullptr);
    Select(dialog->GetExistingAlbumButton());
    EXPECT_TRUE(dialog->GetPhotoAlbumChoice()->IsEnabled());
    EXPECT_FALSE(dialog->GetAlbumNameField()->IsEnabled());
    // The second photo album, "Snow". The video choice stays at its first entry, "Clips".
    dialog->GetPhotoAlbumChoice()->SetSelection(1);
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    // Photos and videos, 1 + 2. The new dialog starts with both checked and with the standard
    // folder, not with what the previous one was left at.
    EXPECT_EQ(m_data.m_mediaTypes, 3);
    EXPECT_EQ(m_data.m_folderMode, GetMediaData::FOLDER_STANDARD);
    EXPECT_EQ(m_data.GetAlbumMode(), GetMediaData::ALBUM_EXISTING);
    EXPECT_EQ(m_data.GetPhotoAlbumName() + wxS("/") + m_data.GetVideoAlbumName(), wxS("Snow/Clips"));
    dialog->Destroy();
}

TEST_F(GetMediaDialogGui, RecordingsAloneNeedNoFolderAndACameraGivesItsDriver)
{
    // Must be set before the dialog is opened, which makes the recordings box only for this value.
    m_config->Write(wxS("/GetRecordungs"), wxS("1"));
    WriteCameras(wxS("[Model1]\nCameraDisplayName=Zoomer 5\nCameraDriver=%%ProgramFiles%%/zoomer/get\n"));
    DlgGetMediaFromDevice* dialog = Open();
    const MediaTypeBoxes& boxes = dialog->GetMediaBoxes();
    ASSERT_NE(boxes.music, nullptr);
    boxes.photos->SetValue(false);
    boxes.videos->SetValue(false);
    Select(dialog->GetOtherFolderButton());
    // With photos or videos checked, this folder and the empty album name would each be refused.
    dialog->GetFolderField()->SetValue(m_drives.Path() + wxS("/missing"));
    Select(dialog->GetNewAlbumButton());
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(m_parent->m_starts, wxS("10"));
    EXPECT_EQ(m_data.m_mediaTypes, 4);
    // The destination choices are dropped rather than copied: the record holds the standard folder
    // and no album, although another folder and a new album were selected.
    EXPECT_EQ(m_data.m_folderMode, GetMediaData::FOLDER_STANDARD);
    EXPECT_EQ(m_data.GetAlbumMode(), GetMediaData::ALBUM_NONE);
    dialog->Destroy();

    dialog = Open();
    // With only the stick before it, the camera is at position 1.
    Choose(dialog, 1);
    dialog->GetRemoveBox()->SetValue(true);
    Press(dialog, DlgGetMediaFromDevice::ID_GET_MEDIA);
    // A fresh dialog has all three boxes checked, which adds up to 7.
    EXPECT_EQ(m_data.m_mediaTypes, 1 | 2 | 4);
    // The placeholder from the camera list is replaced by the real folder, giving a path that can
    // be used as it is.
    EXPECT_EQ(m_data.GetProgramPath(), GetProgramFilesFolder() + wxS("/zoomer/get"));
    // A camera has no node; the program path stands in its place.
    EXPECT_EQ(m_data.m_sourceNode, nullptr);
    EXPECT_TRUE(m_data.m_deleteAfterCopy);
    dialog->Destroy();
}

TEST_F(GetMediaDialogGui, EscapeAndTheCloseBoxOnlyReportTheClosing)
{
    DlgGetMediaFromDevice* dialog = Open();
    // The key goes to the list, not to the dialog, so this also shows that Escape works from a
    // control inside it.
    test::TypeKey(dialog->GetDeviceList(), WXK_ESCAPE);
    // The closing is reported only as events are handled, so the test waits for it.
    EXPECT_TRUE(test::PumpUntil([this] { return !m_parent->m_starts.empty(); }));
    EXPECT_EQ(m_parent->m_starts, wxS("0"));
    dialog->Destroy();

    dialog = Open();
    dialog->Close(false);
    // The "0" of the first dialog is still there, so the second closing makes the length 2.
    EXPECT_TRUE(test::PumpUntil([this] { return m_parent->m_starts.length() == 2; }));
    EXPECT_EQ(m_parent->m_starts, wxS("00"));
    EXPECT_TRUE(m_parent->IsEnabled());
    // Neither way of closing puts a source into the record.
    EXPECT_EQ(m_data.m_sourceNode, nullptr);
    dialog->Destroy();
}

} // namespace
