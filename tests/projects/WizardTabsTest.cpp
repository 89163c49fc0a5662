// The tabs of a project editor over plain buttons and panels: clicks by id,
// stepping to either end and back, and the one panel shown.
#include "projects/WizardTabs.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDBitmapButton.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

namespace {

class WizardTabsGui : public test::ControlFixture
{
protected:
    static constexpr int LAST = 3;

    WizardTabsGui() : m_tabs(LAST)
    {
        const wxString strip = WritePicture(wxS("tab.png"), 5 * 20, 20, wxColour(90, 90, 90));
        for (int tab = 1; tab <= LAST; ++tab) {
            m_tabs.SetButton(tab, new VDBitmapButton(m_frame, 700 + tab, strip));
            m_tabs.SetPanel(tab, new wxPanel(m_frame));
        }
        m_tabs.SetStepButtons(new VDBitmapButton(m_frame, 710, strip), new VDBitmapButton(m_frame, 711, strip));
    }

    // Current tab, then which buttons are selected and whether Previous and
    // Next are enabled, as one line.
    std::string State() const
    {
        std::string state = std::to_string(m_tabs.GetCurrent()) + " ";
        for (int tab = 1; tab <= LAST; ++tab)
            state += m_tabs.GetButton(tab)->IsSelected() ? '*' : '.';
        state += m_frame->FindWindow(710)->IsEnabled() ? " <" : " -";
        state += m_frame->FindWindow(711)->IsEnabled() ? ">" : "-";
        return state;
    }

    WizardTabs m_tabs;
};

TEST_F(WizardTabsGui, ClicksAndStepsKeepOneTabSelectedAndTheStepButtonsInRange)
{
    EXPECT_EQ(m_tabs.GetLast(), LAST);
    EXPECT_EQ(State().substr(0, 5), "1 *..");

    m_tabs.Select(0);
    EXPECT_EQ(State().substr(0, 5), "1 *..");
    m_tabs.Select(703);
    EXPECT_EQ(State(), "3 ..* <-");
    EXPECT_FALSE(m_tabs.Step(1));
    EXPECT_EQ(State(), "3 ..* <-");
    EXPECT_TRUE(m_tabs.Step(-1));
    EXPECT_EQ(State(), "2 .*. <>");
    EXPECT_TRUE(m_tabs.Step(-1));
    EXPECT_EQ(State(), "1 *.. ->");
    EXPECT_FALSE(m_tabs.Step(-1));
    EXPECT_EQ(State(), "1 *.. ->");
    m_tabs.Select(702);
    EXPECT_EQ(State(), "2 .*. <>");
}

TEST_F(WizardTabsGui, OnlyTheShownTabsPanelShows)
{
    for (int shown = 1; shown <= LAST; ++shown) {
        m_tabs.ShowPanel(shown);
        for (int tab = 1; tab <= LAST; ++tab)
            EXPECT_EQ(m_tabs.GetPanel(tab)->IsShown(), tab == shown) << shown << " " << tab;
    }
}

} // namespace
