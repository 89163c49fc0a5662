// The web and mail progress panels: their texts at creation and the message
// each event forwarded by the main frame shows.

#include "core/AppEvents.h"
#include "devices/import/MailProgress.h"
#include "devices/import/WebProgress.h"
#include "tests/devices/import/PanelFixture.h"

#include <functional>

namespace {

using MessageProgressPanelGui = test::PanelFixture;

// Events go straight to the panel's own handler, so the rows test how a panel reacts and not the
// frame's forwarding.
TEST_F(MessageProgressPanelGui, ForwardedEventsFillTheMessage)
{
    struct Case
    {
        // A factory rather than a panel, because the panel needs the fixture's frame as parent.
        // The base pointer lets web and mail panels share one loop.
        std::function<MessageProgressPanel*(wxWindow*)> make;
        wxString name;
        wxString firstText;
        bool shownAtFirst;
        wxEventType event;
        wxString text;
    };
    const Case cases[] = {
        {[](wxWindow* p) { return new WebProgress(p, 6017); }, wxS("WebProgress"), wxS("Progress Message"), false,
         wxEVT_WEB_LOGIN_STARTED, wxS("Login to Photo Site")},
        {[](wxWindow* p) { return new WebProgress(p, 6017); }, wxS("WebProgress"), wxS("Progress Message"), false,
         wxEVT_WEB_LOADING_STARTED, wxS("Loading data from Photo Site")},
        {[](wxWindow* p) { return new MailProgress(p, 6019); }, wxS("MailProgress"), wxS("Sending Email"), true,
         wxEVT_MAIL_SENDING_STARTED, wxS("Emailing to: Photo Site")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageProgressPanel* panel = c.make(m_frame);
        EXPECT_EQ(panel->GetName(), c.name);
        EXPECT_EQ(panel->IsShown(), c.shownAtFirst);
        EXPECT_EQ(panel->GetMessageLine()->GetShownLabel(), c.firstText);

        // ProcessEvent runs the handler before it returns, so the label can be read at once
        // without pumping events. The string carries only the site name: "Photo Site" must come
        // out as "Login to Photo Site" in the first row.
        wxCommandEvent event(c.event);
        event.SetString(wxS("Photo Site"));
        panel->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(panel->GetMessageLine()->GetShownLabel(), c.text);
        // The frame owns the panel and would keep it until teardown; destroying it here gives the
        // next row a frame without it.
        panel->Destroy();
    }
}

TEST_F(MessageProgressPanelGui, WebPanelAsksForItsFixedHeight)
{
    auto* panel = new WebProgress(m_frame, 6017);
    EXPECT_EQ(panel->GetBestSize().y, 90);
}

} // namespace
