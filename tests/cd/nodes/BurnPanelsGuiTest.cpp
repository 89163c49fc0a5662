// The burn and rip progress panels under a shown frame, driven by posted
// events and records, and the burn dialog over a blank-CD node of the fake
// wodim.
#include "cd/nodes/BurnProgress.h"
#include "cd/nodes/BurnProgressInfo.h"
#include "cd/nodes/DlgBurnCD.h"
#include "cd/nodes/NodeBlankCD.h"
#include "cd/nodes/RipProgress.h"
#include "cd/nodes/VDBatchRipAudioCD.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "tests/cd/nodes/BurnerMachine.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/devices/import/RecordingController.h"
#include "ui/VDSlider.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Stands for an inserted audio CD: the rip panel looks only at the kind.
class AudioCDStandIn : public ZoltNode
{
public:
    AudioCDStandIn() { AddKindBits(KIND_AUDIO_CD); }
};

class BurnPanelsGui : public test::PanelFixture, protected test::BurnerMachine
{
protected:
    BurnPanelsGui() : BurnerMachine({})
    {
        WritePicture(wxS("slider_print_track.png"), 60, 6, wxColour(90, 90, 90));
        WritePicture(wxS("slider_print_thumb.png"), 8, 12, wxColour(30, 30, 200));
        EXPECT_TRUE(LoadSkin(wxS(R"(<Skin>
            <ProgressWindow><BackgroundColor Red="235" Green="240" Blue="250"/>
                <BitmapFrame><MARGINS Left="2" Top="2" Right="2" Bottom="2"/></BitmapFrame></ProgressWindow>
            <Dialogs><BackgroundColor Red="250" Green="250" Blue="250"/></Dialogs>
            <PhotoWizard><BackgroundColor Red="230" Green="230" Blue="230"/></PhotoWizard>
            <RipProgress><Tools>
                <Item Type="SLIDER" ID="705" Toolbar="TOP" Graphic="slider_print_track.png"
                      ThumbGraphic="slider_print_thumb.png" Min="0" Max="100"/>
            </Tools></RipProgress>
        </Skin>)")));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_burn = new BurnProgress(m_frame, 6025);
        m_rip = new RipProgress(m_frame, 6026);
        sizer->AddStretchSpacer();
        sizer->Add(m_burn, 0, wxEXPAND);
        sizer->Add(m_rip, 0, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
    }

    ~BurnPanelsGui() override { m_nodes.DeleteAllNodes(); }

    void PostBurn(BurnProgressInfo* info)
    {
        wxCommandEvent event(wxEVT_BURN_PROGRESS, 0);
        event.SetClientData(info);
        m_burn->GetEventHandler()->ProcessEvent(event);
    }

    void PostRip(RipProgressCounts* counts)
    {
        wxCommandEvent event(wxEVT_RIP_PROGRESS, 0);
        event.SetClientData(counts);
        m_rip->GetEventHandler()->ProcessEvent(event);
    }

    // Runs the dialog, doing what the user does once it shows.
    bool RunDialog(DlgBurnCD& dialog, const std::function<void()>& act)
    {
        dialog.CallAfter([&] {
            act();
            if (dialog.IsModal())
                dialog.EndModal(wxID_ABORT);
        });
        return dialog.ShowAndBurn();
    }

    BurnProgress* m_burn = nullptr;
    RipProgress* m_rip = nullptr;
};

TEST_F(BurnPanelsGui, TheBurnLineShowsTheStageAndItsCounter)
{
    struct Case
    {
        int mode;
        int value;
        int songs;
        const char* stage;
        wxString expected;
    };
    const Case cases[] = {
        {0, 37, 0, "Burning:", wxS("Burning:") + wxString::Format(wxS(" %5d "), 37) + wxS("%         ")},
        {1, 5, 5, "Burning:", wxS("Burning:") + wxString::Format(wxS(" %5d/%d"), 5, 5) + wxString(wxS(' '), 10)},
        {1, 1, 5, "Preparing:", wxS("Preparing:") + wxString::Format(wxS(" %5d/%d"), 2, 5) + wxString(wxS(' '), 10)},
        {0, -1, 0, "Finishing...", wxS("Finishing...") + wxString(wxS(' '), 19)},
    };
    m_burn->Show();
    for (const Case& c : cases) {
        auto* info = new BurnProgressInfo;
        info->value = c.value;
        info->songCount = c.songs;
        info->stage = c.stage;
        info->burnMode = c.mode;
        PostBurn(info);
        EXPECT_EQ(m_burn->GetStatusText(), c.expected) << c.stage << c.value;
    }
    const wxString shown = m_burn->GetStatusText();
    PostBurn(nullptr);
    EXPECT_EQ(m_burn->GetStatusText(), shown);
}

TEST_F(BurnPanelsGui, TheRipCountersAndSliderFollowTheRecord)
{
    m_rip->Show();
    ASSERT_TRUE(m_rip->GetSlider());
    struct Case
    {
        int ripping, encoded, total;
        const char* read;
        const char* write;
        int slider;
    };
    const Case cases[] = {
        {3, 1, 8, "3 of 8", "1 of 8", 25},
        {0, 5, 8, "0 of 8", "0 of 8", 31},
        {0, 0, 0, "0 of 0", "0 of 0", 0},
        {9, 9, 8, "8 of 8", "8 of 8", 112},
        {1, -1, 8, "1 of 8", "0 of 8", 6},
    };
    for (const Case& c : cases) {
        RipProgressCounts counts;
        counts.ripping = c.ripping;
        counts.encoded = c.encoded;
        counts.total = c.total;
        PostRip(&counts);
        EXPECT_EQ(m_rip->GetReadText(), wxString(c.read));
        EXPECT_EQ(m_rip->GetWriteText(), wxString(c.write));
        EXPECT_EQ(m_rip->GetSlider()->GetValue(), std::min(c.slider, 100)) << c.read;
    }
    PostRip(nullptr);
    EXPECT_EQ(m_rip->GetReadText(), wxS("1 of 8"));
    m_rip->Show(false);
    m_rip->Show(true);
    EXPECT_EQ(m_rip->GetReadText(), wxS("     "));
    EXPECT_EQ(m_rip->GetWriteText(), wxS("     "));
}

TEST_F(BurnPanelsGui, BestHeightsFollowTheStopButton)
{
    EXPECT_EQ(m_burn->GetBestSize().y, m_burn->FindWindow(6154)->GetSize().y + 65);
    EXPECT_EQ(m_rip->GetBestSize().y, m_rip->FindWindow(6154)->GetSize().y + 95);
}

TEST_F(BurnPanelsGui, BothPanelsKeepTheirBestHeightAndPassViewRefreshesOn)
{
    test::RecordingController controller;
    for (wxWindow* panel : std::initializer_list<wxWindow*>{m_burn, m_rip}) {
        EXPECT_EQ(panel->GetMinSize().y, panel->GetBestSize().y) << panel->GetName();
        wxCommandEvent refresh(wxEVT_REFRESH_CURRENT_VIEW, 0);
        panel->GetEventHandler()->ProcessEvent(refresh);
    }
    EXPECT_EQ(controller.refreshes, (std::vector<std::pair<int, ZoltNode*>>{{0, nullptr}, {0, nullptr}}));
}

TEST_F(BurnPanelsGui, TheBurnStopAsksThenCancelsTheBurnOfTheBlankDisc)
{
    NodeBlankCD* node = InsertBlankDisc();
    int finished = 0;
    m_frame->Bind(wxEVT_BURN_FINISHED, [&](wxCommandEvent&) { ++finished; });
    m_burn->Show();
    m_ui.messageReply = wxNO;
    Click(m_burn, 6154);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Stopping in the middle of burn could damage your CD. It is higly "
                                         "recommended to let it finish.\nDo you still want to stop?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Confirm"));
    test::PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(node->IsStopped());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(m_burn->IsShown());

    m_ui.messageReply = wxYES;
    Click(m_burn, 6154);
    EXPECT_TRUE(node->IsStopped());
    EXPECT_TRUE(test::PumpUntil([&] { return finished == 1; }));
}

TEST_F(BurnPanelsGui, TheRipStopAsksTheMainWindowOnlyWhileAnAudioCDIsThere)
{
    int requests = 0;
    m_frame->Bind(wxEVT_RIP_STOP_REQUESTED, [&](wxCommandEvent&) { ++requests; });
    Click(m_rip, 6154);
    test::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(requests, 0);
    m_nodes.AddNode(new AudioCDStandIn);
    Click(m_rip, 6154);
    EXPECT_TRUE(test::PumpUntil([&] { return requests == 1; }));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(BurnPanelsGui, PanelsInUseAreKeptAsScreenshots)
{
    m_burn->Show();
    PostBurn(new BurnProgressInfo{37, 0, wxS("Burning:"), 0});
    m_frame->Layout();
    EXPECT_TRUE(test::SaveScreenshot(m_burn, wxS("burn_panel.png")));
    m_burn->Show(false);
    m_rip->Show();
    RipProgressCounts counts;
    counts.ripping = 3;
    counts.encoded = 1;
    counts.total = 8;
    PostRip(&counts);
    m_frame->Layout();
    EXPECT_TRUE(test::SaveScreenshot(m_rip, wxS("rip_panel.png")));
}

TEST_F(BurnPanelsGui, TheAudioDialogAsksOnlyForBurn)
{
    NodeBlankCD* node = InsertBlankDisc();
    node->SetBurnMode(BlankDiscCapacity::BURN_AUDIO);
    DlgBurnCD dialog(node, m_frame);
    EXPECT_FALSE(dialog.GetDiscNameField());
    auto* label = dynamic_cast<wxTrnspStaticText*>(dialog.FindWindow(5105));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetShownLabel(),
              wxS("You are about to record media added to Blank CD project. \n\nPress button \"Burn\" to start."));
    EXPECT_FALSE(RunDialog(dialog, [&] {
        EXPECT_TRUE(test::SaveScreenshot(&dialog, wxS("burn_dialog_audio.png")));
        Click(&dialog, wxID_CANCEL);
    }));
    EXPECT_TRUE(node->IsIdle());
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(BurnPanelsGui, TheDataDialogBurnsUnderTheTypedName)
{
    NodeBlankCD* node = InsertBlankDisc();
    DlgBurnCD dialog(node, m_frame);
    ASSERT_TRUE(dialog.GetDiscNameField());
    // An empty project: the node refuses and says why.
    EXPECT_FALSE(RunDialog(dialog, [&] {
        dialog.GetDiscNameField()->ChangeValue(wxS("Holiday"));
        EXPECT_TRUE(test::SaveScreenshot(&dialog, wxS("burn_dialog_data.png")));
        Click(&dialog, wxID_OK);
    }));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Your burning project is empty. Please add some files to burn on the CD."));
    EXPECT_TRUE(node->IsIdle());

    // With a photo in the project the burn starts.
    auto* source = new NodeDisk;
    m_nodes.AddNode(source);
    const wxString photo = m_temp.File(wxS("a.jpg"));
    ASSERT_EQ(test::RunShell(wxS("convert -size 8x8 xc:red ") + test::ShellQuote(photo)), 0);
    CIPhoto item(photo);
    item.SetOwner(source);
    ASSERT_TRUE(node->TransferItem(&item));
    DlgBurnCD second(node, m_frame);
    EXPECT_TRUE(RunDialog(second, [&] {
        second.GetDiscNameField()->ChangeValue(wxS("Holiday"));
        Click(&second, wxID_OK);
    }));
    EXPECT_FALSE(node->IsIdle());
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(BurnPanelsGui, WithoutTheBlankDiscTheDialogSaysSo)
{
    NodeBlankCD* node = InsertBlankDisc();
    DlgBurnCD dialog(node, m_frame);
    EXPECT_FALSE(RunDialog(dialog, [&] {
        m_nodes.DeleteNode(node);
        Click(&dialog, wxID_OK);
    }));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("There is no blank CD in the drive."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

} // namespace
