// The progress panels of the node tree panel: hidden until their run shows
// them, the import panel changed only when its visibility changes, and a
// shown panel laid out between the tree and the album buttons.

#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "core/ProgressData.h"
#include "core/VDThread.h"
#include "devices/import/ImportProgress.h"
#include "devices/import/MailProgress.h"
#include "devices/import/VDAMGProgressWnd.h"
#include "devices/import/WebProgress.h"
#include "ui/wxTrnspStaticText.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <functional>

namespace {

// Never started: the panel only keeps the pointer.
class IdleThread : public VDThread
{
protected:
    // wxThread leaves Entry pure virtual, so the class needs a body before it can be instantiated.
    // The tests compare only addresses, so this body does not run.
    ExitCode Entry() override { return nullptr; }
};

// Searches depth first through the descendants and stops at the first match; the window passed in
// is not itself compared. IsShown tests a label's own flag, not its parents', so a label in a
// hidden panel can still match.
bool ShowsText(const wxWindow* window, const wxString& text)
{
    for (const wxWindow* child : window->GetChildren()) {
        const auto* label = dynamic_cast<const wxTrnspStaticText*>(child);
        if ((label && label->IsShown() && label->GetLabelKey() == text) || ShowsText(child, text))
            return true;
    }
    return false;
}

class NodeTreeGui : public testing::Test
{
protected:
    NodeTreeGui()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"), wxDefaultPosition, wxSize(300, 600));
        m_panel = new NodeTree(m_frame, 6004);
        m_frame->Show();
    }
    // Destroying the frame takes its child windows along, so the node tree panel must not be
    // deleted separately.
    ~NodeTreeGui() override { m_frame->Destroy(); }

    wxFrame* m_frame;
    NodeTree* m_panel;
};

TEST_F(NodeTreeGui, ProgressPanelsAreHiddenUntilShown)
{
    // The getters return different classes, and a braced list in a range-for needs one element
    // type, hence the casts.
    for (wxWindow* panel : {static_cast<wxWindow*>(m_panel->GetImportProgress()),
                            static_cast<wxWindow*>(m_panel->GetWebProgress()),
                            static_cast<wxWindow*>(m_panel->GetMailProgress()),
                            static_cast<wxWindow*>(m_panel->GetLookupProgress())}) {
        // Fatal on null, because the next lines dereference the pointer.
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->IsShown()) << panel->GetName();
        EXPECT_EQ(m_panel, panel->GetParent());
    }
    EXPECT_EQ(6014, m_panel->GetImportProgress()->GetId());
    EXPECT_EQ(6017, m_panel->GetWebProgress()->GetId());
    EXPECT_EQ(6019, m_panel->GetMailProgress()->GetId());
}

TEST_F(NodeTreeGui, ImportPanelChangesOnlyWhenItsVisibilityDoes)
{
    ImportProgress* import = m_panel->GetImportProgress();
    ProgressData photos;
    photos.m_mediaTypes = 1;
    // These locals end before the fixture destroys the frame. The hide at the end of the test
    // makes the panel drop its pointer while the thread still exists.
    IdleThread first, second;

    m_panel->ShowProgress(true, &photos, &first, wxS("Scanning..."));
    EXPECT_TRUE(import->IsShown());
    EXPECT_EQ(&first, import->GetThread());
    EXPECT_TRUE(ShowsText(import, wxS("Scanning...")));

    // A second show keeps the first run's title and thread.
    m_panel->ShowProgress(true, &photos, &second, wxS("Transferring to: %s"));
    // The second call passed another thread and another title, so a panel that took over either
    // one would fail here.
    EXPECT_EQ(&first, import->GetThread());
    EXPECT_FALSE(ShowsText(import, wxS("Transferring to: %s")));

    m_panel->ShowProgress(false, nullptr, nullptr, wxString());
    EXPECT_FALSE(import->IsShown());
    EXPECT_EQ(nullptr, import->GetThread());
}

TEST_F(NodeTreeGui, ShownPanelsSitBetweenTheTreeAndTheButtons)
{
    // Entry i shows the panel at index i of the array below, so both lists must keep the same
    // order.
    const std::function<void(bool)> shows[] = {
        [this](bool show) { m_panel->ShowProgress(show, nullptr, nullptr, wxS("Scanning...")); },
        [this](bool show) { m_panel->ShowWebProgress(show); },
        [this](bool show) { m_panel->ShowMailProgress(show); },
        [this](bool show) { m_panel->ShowLookupProgress(show); },
    };
    const wxWindow* panels[] = {m_panel->GetImportProgress(), m_panel->GetWebProgress(), m_panel->GetMailProgress(),
                                m_panel->GetLookupProgress()};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(panels[i]->GetName());
        // Measured anew in each round, with the earlier panels hidden again, so one panel's height
        // cannot distort the next comparison.
        const int treeHeight = m_panel->GetTree()->GetSize().y;
        shows[i](true);
        EXPECT_TRUE(panels[i]->IsShown());
        // The tree gives up the panel's height, and the panel follows it.
        EXPECT_LT(m_panel->GetTree()->GetSize().y, treeHeight);
        // GetBottom is the last row inside a rectangle: a tree at y 0 with height 400 ends at row
        // 399.
        EXPECT_GE(panels[i]->GetPosition().y, m_panel->GetTree()->GetRect().GetBottom());
        EXPECT_LE(panels[i]->GetRect().GetBottom(), m_panel->GetClientSize().y);
        shows[i](false);
        EXPECT_FALSE(panels[i]->IsShown());
        // Hiding has to give back exactly the height that was taken, not merely some of it.
        EXPECT_EQ(treeHeight, m_panel->GetTree()->GetSize().y);
    }
}

} // namespace
