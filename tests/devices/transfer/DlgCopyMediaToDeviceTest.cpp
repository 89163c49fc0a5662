// The "Transfer media to device" window under a display: which devices it
// lists and selects, the media types the skin offers, and what its buttons,
// keys and close box tell the parent.

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/transfer/DlgCopyMediaToDevice.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/DeviceListText.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/XMLCheckBox.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>

namespace {

// The parent: records the start events it receives, "1" or "0" each.
class Parent : public wxFrame
{
public:
    Parent() : wxFrame(nullptr, wxID_ANY, wxS("top"), wxPoint(0, 0), wxSize(600, 500))
    {
        // 1 is a start and 0 a closing, appended as digits, so "10" is a start followed by the
        // closing. The mask and the target are read while the event is handled, when the dialog
        // still exists, as the program's own window would have to do.
        Bind(wxEVT_START_COPY_TO_DEVICE, [this](wxCommandEvent& event) {
            m_starts << event.GetInt();
            if (event.GetInt() == 1 && m_dialog) {
                m_mask = m_dialog->GetMediaMask();
                m_target = m_dialog->GetTargetNode();
            }
        });
    }

    wxString m_starts;
    DlgCopyMediaToDevice* m_dialog = nullptr;
    int m_mask = 0;
    ZoltNode* m_target = nullptr;
};

class CopyToDeviceDialogGui : public test::SkinFixture
{
protected:
    CopyToDeviceDialogGui()
    {
        WritePicture(wxS("dlg_btn_bottom.png"), 100, 20, wxColour(120, 120, 120));
        m_previousFolder = GetGraphicsFolderInstance();
        // The global points at a member of this fixture, so the destructor puts the former one
        // back before the member goes.
        SetGraphicsFolderInstance(&m_folder);
        // The order of these calls is the order the list is expected to show. Drive has no profile
        // and Viewer's lacks the import section, so just Sandy and Pixie should appear.
        m_plain = AddDisk(wxS("Drive"), wxString(), wxString());
        m_sandy = AddDisk(wxS("Sandy"), wxS("0781"), wxS("5567"));
        AddDisk(wxS("Viewer"), wxS("04e8"), wxS("6860"));  // a profile that takes no media
        m_pixie = AddDisk(wxS("Pixie"), wxS("054c"), wxS("0010"));
        m_parent = new Parent;
        wxTheApp->SetTopWindow(m_parent);
        m_parent->Show();
    }

    ~CopyToDeviceDialogGui() override
    {
        wxTheApp->SetTopWindow(nullptr);
        m_parent->Destroy();
        // A frame's Destroy only schedules the deletion. The condition is never met, so this
        // simply runs the loop for its time limit and lets the frame go while the fixture's
        // members still exist.
        test::PumpUntil([] { return false; }, 50);
        SetGraphicsFolderInstance(m_previousFolder);
    }

    // A disk node; with ids, it loads a profile of that name, which takes
    // imported media unless the name is "Viewer".
    NodeDisk* AddDisk(const wxString& name, const wxString& vendor, const wxString& product)
    {
        auto* disk = new NodeDisk;
        disk->SetRootPath(m_drives.Path() + wxS("/") + name);
        disk->SetName(name);
        // Without a vendor the disk gets no profile at all. With ids 0781 and 5567 the profile is
        // written to Devices/0781-5567.xml first, because it must be there when the node loads it.
        if (!vendor.empty()) {
            const wxString importMedia = name == wxS("Viewer") ? wxS("") : wxS("<ImportMedia/>");
            EXPECT_TRUE(test::WriteTextFile(m_dir.Path() + wxS("/Devices/") + vendor + wxS("-") + product + wxS(".xml"),
                                            wxS("<Data><DeviceName>") + name + wxS("</DeviceName>") + importMedia +
                                                wxS("</Data>")));
            EXPECT_TRUE(disk->LoadDeviceProfile(vendor, product));
        }
        m_nodes.AddNode(disk);
        return disk;
    }

    // ShowAsModal returns at once with the parent disabled, so the test goes on and plays the
    // user. The parent learns of the dialog before it is shown, as its event handler asks the
    // dialog for the choice. The caller destroys the dialog.
    DlgCopyMediaToDevice* Open(ZoltNode* preselected)
    {
        auto* dialog = new DlgCopyMediaToDevice(m_parent, preselected, 10002);
        m_parent->m_dialog = dialog;
        EXPECT_TRUE(dialog->ShowAsModal());
        return dialog;
    }

    // Sends the button's event straight to the dialog, then runs the loop for a moment so that
    // whatever the handler has queued gets through.
    static void Press(DlgCopyMediaToDevice* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog->ProcessWindowEvent(click);
        test::PumpUntil([] { return false; }, 50);
    }

    // The names are joined by commas with a star after the selected one, as in "Sandy*,Pixie".
    static wxString Listed(DlgCopyMediaToDevice* dialog) { return test::DeviceListText(dialog->GetDeviceList()); }

    test::ActiveEventLoop m_loop;
    GraphicsFolder m_folder;
    GraphicsFolder* m_previousFolder = nullptr;
    test::TempDir m_drives;
    NodeRegistry m_nodes;
    NodeDisk* m_plain = nullptr;
    NodeDisk* m_sandy = nullptr;
    NodeDisk* m_pixie = nullptr;
    Parent* m_parent = nullptr;
    test::RecordingUserInterface m_ui;
    test::AssertRecorder m_asserts;
};

TEST_F(CopyToDeviceDialogGui, ListsTheDevicesThatTakeMediaAndSelectsTheShownOne)
{
    ASSERT_TRUE(LoadSkin(wxS("<Controls/>")));
    struct Case
    {
        ZoltNode* preselected;
        const char* listed;
    };
    // With no device shown the first in the list is selected. The plain drive is not listed, so
    // asking for it falls back to the first as well.
    for (const Case& c : {Case{nullptr, "Sandy*,Pixie"}, Case{m_pixie, "Sandy,Pixie*"}, Case{m_plain, "Sandy*,Pixie"}}) {
        DlgCopyMediaToDevice* dialog = Open(c.preselected);
        EXPECT_EQ(Listed(dialog), c.listed);
        EXPECT_EQ(dialog->GetTitle(), wxS("Transfer media to device"));
        EXPECT_EQ(dialog->GetName(), wxS("DlgCopyMediaToDevice"));
        // Without an "ImportMedia" section every type is offered, none ticked.
        const MediaTypeBoxes& boxes = dialog->GetMediaBoxes();
        for (XMLCheckBox* box : {boxes.photos, boxes.videos, boxes.music}) {
            EXPECT_TRUE(box->IsShown());
            EXPECT_FALSE(box->GetValue());
        }
        Press(dialog, DlgCopyMediaToDevice::ID_CANCEL);
        dialog->Destroy();
    }
    // Three dialogs cancelled, one closing event from each and no start.
    EXPECT_EQ(m_parent->m_starts, wxS("000"));
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(CopyToDeviceDialogGui, StartNeedsAShownTypeThenReportsTheChoiceAndCloses)
{
    // Only music is offered; the hidden photos box is preset.
    ASSERT_TRUE(LoadSkin(wxS("<Controls><ImportMedia><Item Id=\"9\"><MediaTypes Music=\"1\"/>"
                             "<DefaultValues Photos=\"1\"/></Item><Item Id=\"126\"/></ImportMedia></Controls>")));
    // Pixie is second in the list, so the check of the target below cannot pass by the default
    // selection.
    DlgCopyMediaToDevice* dialog = Open(m_pixie);
    const MediaTypeBoxes& boxes = dialog->GetMediaBoxes();
    EXPECT_FALSE(boxes.photos->IsShown());
    EXPECT_FALSE(boxes.videos->IsShown());
    EXPECT_TRUE(boxes.music->IsShown());
    EXPECT_FALSE(m_parent->IsEnabled());

    Press(dialog, DlgCopyMediaToDevice::ID_START);
    // The photos box is ticked but hidden, and that is not enough to start: a type the user can
    // see must be ticked.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please select media type to transfer"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_TRUE(m_parent->m_starts.empty());
    EXPECT_FALSE(m_parent->IsEnabled());  // still open and modal

    boxes.music->SetValue(true);
    Press(dialog, DlgCopyMediaToDevice::ID_START);
    // The start is reported before the closing, which is what lets the parent still read the
    // dialog.
    EXPECT_EQ(m_parent->m_starts, wxS("10"));
    EXPECT_EQ(m_parent->m_mask, 1 | 4);  // the hidden preset box counts
    EXPECT_EQ(m_parent->m_target, m_pixie);
    EXPECT_TRUE(m_parent->IsEnabled());
    dialog->Destroy();
}

TEST_F(CopyToDeviceDialogGui, EscapeAndTheCloseBoxOnlyReportTheClosing)
{
    ASSERT_TRUE(LoadSkin(wxS("<Controls/>")));
    DlgCopyMediaToDevice* dialog = Open(nullptr);
    // With a type ticked a start would be possible, so the "0" below shows that Escape cancels and
    // does not start.
    dialog->GetMediaBoxes().photos->SetValue(true);
    // The key goes to the list, a child of the dialog, so the dialog has to catch it from there.
    test::TypeKey(dialog->GetDeviceList(), WXK_ESCAPE);
    // The key clicks the Cancel button visibly, which takes a moment.
    EXPECT_TRUE(test::PumpUntil([this] { return !m_parent->m_starts.empty(); }));
    EXPECT_EQ(m_parent->m_starts, wxS("0"));
    EXPECT_TRUE(m_parent->IsEnabled());
    dialog->Destroy();

    dialog = Open(nullptr);
    dialog->Close(false);
    // The parent keeps its digits from the first dialog, so the second closing is the second
    // character.
    EXPECT_TRUE(test::PumpUntil([this] { return m_parent->m_starts.length() == 2; }));
    EXPECT_EQ(m_parent->m_starts, wxS("00"));
    EXPECT_TRUE(m_parent->IsEnabled());
    dialog->Destroy();
}

} // namespace
