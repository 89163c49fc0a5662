/*
 * Drives a text format panel with hand-made button and choice events and checks its toggles,
 * colour and face name, and what it forwards. The fixture hangs two windows on one frame: a target
 * that records events, and the panel that is told to send to it. The target needs the panel too,
 * because it reads the panel's state while an event is being handled, so the two are linked both
 * ways before a test begins. Tests then compare that record with the state the panel reports
 * afterwards.
 */
#include "projects/VDTextFormatPanel.h"
#include "tests/common/CancelDialogs.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/modalhook.h>

#include <functional>
#include <vector>

namespace {

// Toggled() walks this list, so the expected vectors in the tests must name ids in this order:
// bold comes before right alignment whichever was set first.
const int kToggles[] = {VDTextFormatPanel::ID_BOLD, VDTextFormatPanel::ID_ITALIC, VDTextFormatPanel::ID_UNDERLINE,
                        VDTextFormatPanel::ID_ALIGN_LEFT, VDTextFormatPanel::ID_ALIGN_CENTRE,
                        VDTextFormatPanel::ID_ALIGN_RIGHT};

// Records each event that reaches it, with the panel's state as the target
// reads it then.
class Target : public wxWindow
{
public:
    explicit Target(wxWindow* parent) : wxWindow(parent, wxID_ANY)
    {
        // Bound without an id, so a button event with any id is recorded. OnEvent does not skip
        // the event, so it goes no further up to the frame.
        Bind(wxEVT_BUTTON, &Target::OnEvent, this);
        Bind(wxEVT_CHOICE, &Target::OnEvent, this);
    }

    // Null until the fixture sets it; OnEvent reads through it, so no event may arrive before
    // that.
    VDTextFormatPanel* panel = nullptr;
    struct Seen
    {
        int id;
        bool toggled;
        wxColour colour;
        wxString face;
    };
    std::vector<Seen> seen;

private:
    void OnEvent(wxCommandEvent& event)
    {
        // Reading the panel here, not after the click, shows that it changes its state before it
        // forwards the event.
        seen.push_back({event.GetId(), panel->IsToggled(event.GetId()), panel->GetColour(), panel->GetFaceName()});
    }
};

class VDTextFormatPanelGui : public test::ControlFixture
{
protected:
    VDTextFormatPanelGui()
    {
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        EXPECT_TRUE(m_document.Load());
        m_target = new Target(m_frame);
        m_panel = new VDTextFormatPanel(m_frame, m_target);
        m_target->panel = m_panel;
    }

    // ProcessEvent runs the handlers before it returns, so a test can check the result on its next
    // line. The id must belong to a child of the panel.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_panel->FindWindow(id));
        m_panel->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }

    std::vector<int> Toggled() const
    {
        std::vector<int> ids;
        for (int id : kToggles) {
            if (m_panel->IsToggled(id))
                ids.push_back(id);
        }
        return ids;
    }

    test::ActiveEventLoop m_loop;
    Target* m_target;
    VDTextFormatPanel* m_panel;
};

TEST_F(VDTextFormatPanelGui, AlignmentsAreOneOfThreeOrNone)
{
    Click(VDTextFormatPanel::ID_ALIGN_LEFT);
    Click(VDTextFormatPanel::ID_ALIGN_CENTRE);
    EXPECT_EQ(Toggled(), std::vector<int>{VDTextFormatPanel::ID_ALIGN_CENTRE});
    // A second click on the alignment that is on turns it off and puts no other in its place.
    Click(VDTextFormatPanel::ID_ALIGN_CENTRE);
    EXPECT_TRUE(Toggled().empty());

    m_panel->SetToggle(VDTextFormatPanel::ID_ALIGN_RIGHT, true);
    m_panel->SetToggle(VDTextFormatPanel::ID_BOLD, true);
    EXPECT_EQ(Toggled(), (std::vector<int>{VDTextFormatPanel::ID_BOLD, VDTextFormatPanel::ID_ALIGN_RIGHT}));
    // Right is on and centre is already off, yet clearing centre clears right as well; bold is
    // outside the group and stays.
    m_panel->SetToggle(VDTextFormatPanel::ID_ALIGN_CENTRE, false);
    EXPECT_EQ(Toggled(), std::vector<int>{VDTextFormatPanel::ID_BOLD}) << "all three alignments cleared";
    // An id that is no toggle, or that the panel does not know, reads as off.
    EXPECT_FALSE(m_panel->IsToggled(VDTextFormatPanel::ID_FACE));
    EXPECT_FALSE(m_panel->IsToggled(4711));
}

TEST_F(VDTextFormatPanelGui, EveryClickReachesTheTargetWithTheNewState)
{
    for (int id : kToggles)
        Click(id);
    Click(VDTextFormatPanel::ID_SMALLER);
    Click(VDTextFormatPanel::ID_BIGGER);
    std::vector<int> ids;
    for (const Target::Seen& seen : m_target->seen)
        ids.push_back(seen.id);
    EXPECT_EQ(ids, (std::vector<int>{524, 525, 526, 530, 531, 532, 527, 528}));
    // The first six events come from kToggles. Left (530) and centre (531) read as on here
    // although the next alignment click turned them off, since each was recorded during its own
    // click; at the end just 532 is left of the three.
    for (size_t index = 0; index < 6; ++index)
        EXPECT_TRUE(m_target->seen[index].toggled) << ids[index];
    EXPECT_EQ(Toggled(), (std::vector<int>{524, 525, 526, 532}));
}

TEST_F(VDTextFormatPanelGui, CancelledColourStillForwardsBlack)
{
    // Must be in place before the click, which opens the colour dialog and returns after that has
    // ended.
    test::CancelDialogs cancel;
    Click(VDTextFormatPanel::ID_COLOUR);
    EXPECT_EQ(cancel.shown, 1);
    ASSERT_EQ(m_target->seen.size(), 1u);
    EXPECT_EQ(m_target->seen[0].id, VDTextFormatPanel::ID_COLOUR);
    EXPECT_EQ(m_target->seen[0].colour, *wxBLACK);
    EXPECT_EQ(m_panel->GetColour(), *wxBLACK);
}

TEST_F(VDTextFormatPanelGui, FaceChoiceAndSetFaceName)
{
    wxChoice* faces = m_panel->GetFaceChoice();
    ASSERT_GE(faces->GetCount(), 1u);
    const wxString first = faces->GetString(0);
    // SetSelection sends no event, so the choice event a user would cause is built by hand below.
    faces->SetSelection(0);
    wxCommandEvent choose(wxEVT_CHOICE, VDTextFormatPanel::ID_FACE);
    choose.SetEventObject(faces);
    choose.SetInt(0);
    faces->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(m_panel->GetFaceName(), first);
    ASSERT_EQ(m_target->seen.size(), 1u);
    EXPECT_EQ(m_target->seen[0].face, first);

    // A face the system lacks shows as the face drawn in its place.
    const wxString drawn = test::FaceDrawnFor(wxS("No Such Face 4711"));
    m_panel->SetFaceName(wxS("No Such Face 4711"));
    // If the list lacks the substitute face too, the selection stays on the first entry, chosen
    // above.
    EXPECT_EQ(faces->GetStringSelection(), faces->FindString(drawn) == wxNOT_FOUND ? first : drawn);
    // Back to entry 0, so that finding entry 1 selected proves the call moved it. The upper-case
    // name shows that case does not matter in the match.
    faces->SetSelection(0);
    if (faces->GetCount() > 1) {
        m_panel->SetFaceName(faces->GetString(1).Upper());
        EXPECT_EQ(faces->GetSelection(), 1);
    }
    EXPECT_EQ(m_panel->GetFaceName(), first) << "setting the face is no choice";
    EXPECT_EQ(m_target->seen.size(), 1u) << "and sends nothing";
}

TEST_F(VDTextFormatPanelGui, WithoutTargetOnlyThePanelChanges)
{
    auto* alone = new VDTextFormatPanel(m_frame, nullptr);
    // Click() works on m_panel, so the event for this second panel is sent by hand.
    wxCommandEvent click(wxEVT_BUTTON, VDTextFormatPanel::ID_ITALIC);
    click.SetEventObject(alone->FindWindow(VDTextFormatPanel::ID_ITALIC));
    alone->FindWindow(VDTextFormatPanel::ID_ITALIC)->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(alone->IsToggled(VDTextFormatPanel::ID_ITALIC));
    EXPECT_TRUE(m_target->seen.empty());
    alone->Destroy();
}

TEST_F(VDTextFormatPanelGui, Screenshot)
{
    m_frame->SetClientSize(m_panel->GetBestSize() + wxSize(20, 20));
    m_panel->SetToggle(VDTextFormatPanel::ID_BOLD, true);
    m_panel->SetToggle(VDTextFormatPanel::ID_ALIGN_LEFT, true);
    ASSERT_TRUE(test::PumpUntil([this] { return m_panel->IsShownOnScreen(); }));
    // Relies on the ids from ID_FACE to ID_ALIGN_RIGHT having no gaps: a number in between without
    // a window fails the test.
    for (int id = VDTextFormatPanel::ID_FACE; id <= VDTextFormatPanel::ID_ALIGN_RIGHT; ++id) {
        ASSERT_TRUE(m_panel->FindWindow(id)) << id;
        if (id != VDTextFormatPanel::ID_FACE) {
            EXPECT_GE(m_panel->FindWindow(id)->GetSize().x, 20) << "its strip loaded: " << id;
        }
    }
    EXPECT_TRUE(test::SaveScreenshot(m_panel, wxS("TextFormatPanel.png")));
}

} // namespace
