// The view interface: tools and menus come and go with activation, tool
// events reach only the active view, status texts are published only while
// active, and content dropped on a view is queued to the node of its list.

#include "tests/views/ViewFixture.h"

#include "core/CIPhoto.h"
#include "core/NodeRegistry.h"
#include "core/ZoltContentDataObject.h"
#include "tests/core/NodeFakes.h"
#include "ui/Toolbar.h"
#include "views/ControlBaseDropTarget.h"
#include "views/EnvelopeStatusBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test;

using ControlBaseGui = EnvelopeFixture;

// The view's first top tool on the envelope's bar, clicked.
void ClickTool(const TestView* view)
{
    // The ASSERT below leaves only this helper, so a test goes on after a failure. A view without
    // top tools makes at(0) throw.
    wxWindow* tool = view->GetTopTools().at(0)->GetWindow();
    ASSERT_TRUE(tool);
    // The event is handed straight to the tool's handler. As a command event it climbs to the
    // parent windows when it is not handled, which is how a click gets beyond the tool.
    wxCommandEvent click(wxEVT_BUTTON, tool->GetId());
    click.SetEventObject(tool);
    tool->GetEventHandler()->ProcessEvent(click);
}

TEST_F(ControlBaseGui, ViewToolsAndBackgroundComeFromTheViewsContainer)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    TestView* view = AddView(envelope, wxS("FirstView"));
    EXPECT_EQ(wxS("FirstView"), view->GetSkinName());
    EXPECT_EQ(wxColour(10, 20, 30), view->GetViewBackgroundColour());
    EXPECT_EQ(wxColour(10, 20, 30), view->GetBackgroundColour());
    ASSERT_EQ(1u, view->GetTopTools().size());
    wxWindow* tool = view->GetTopTools()[0]->GetWindow();
    ASSERT_TRUE(tool);
    // The view lists the tool as its own, but the window sits on the envelope's toolbar. Hiding
    // the view would therefore not hide the tool, and activation has to deal with both.
    EXPECT_EQ(envelope->GetTopToolbar(), tool->GetParent());

    envelope->SetView(view);
    EXPECT_FALSE(view->IsActive()) << "an inactive envelope keeps its view inactive";
    envelope->Activate();
    EXPECT_TRUE(view->IsActive());
    EXPECT_TRUE(tool->IsShown());
    EXPECT_TRUE(view->IsShown());
    envelope->Deactivate();
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(tool->IsShown());
    EXPECT_FALSE(view->IsShown());
}

TEST_F(ControlBaseGui, OnlyTheActiveViewReceivesItsToolsEvents)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    // Both views get a tool with the same id, so the id cannot tell whose click it is. Only the
    // active view may count it.
    TestView* first = AddView(envelope, wxS("FirstView"), 6401);
    TestView* second = AddView(envelope, wxS("OtherView"), 6401);
    envelope->Activate();

    struct Step
    {
        TestView* current;
        int first;
        int second;
    };
    // The counts add up over the steps. The last step returns to the first view, which reaches 2
    // while the second stays at 1.
    const Step steps[] = {{first, 1, 0}, {second, 1, 1}, {first, 2, 1}};
    for (const Step& step : steps) {
        envelope->SetView(step.current);
        ClickTool(step.current);
        PumpAll();
        EXPECT_EQ(step.first, first->toolEvents);
        EXPECT_EQ(step.second, second->toolEvents);
    }

    // What the view lets through goes neither back to the view nor, a second
    // time, to the frame.
    first->skipTools = true;
    // The first view is still current from the last step. This fourth click brings its count from
    // 2 to 3, and the frame has then seen four clicks, one for each.
    ClickTool(first);
    PumpAll();
    EXPECT_EQ(3, first->toolEvents);
    EXPECT_EQ(1, second->toolEvents);
    EXPECT_EQ(m_frameButtons, (std::vector<int>{6401, 6401, 6401, 6401}))
        << "the envelope lets every tool event go on once";
}

TEST_F(ControlBaseGui, StatusTextOfAnInactiveViewChangesNothingAndActivationShowsTheStoredText)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("PlainEnvelope"));
    TestView* view = AddView(envelope, wxS("FirstView"));
    envelope->SetView(view);
    EnvelopeStatusBar* bar = envelope->GetStatusBar();
    ASSERT_TRUE(bar);

    // A text set before the first activation is dropped altogether: it reaches neither the bar nor
    // the view's stored text.
    view->SetStatusText(wxS("before"));
    PumpAll();
    EXPECT_TRUE(bar->GetText().empty());
    EXPECT_TRUE(view->GetStatusText().empty());

    envelope->Activate();
    view->SetStatusText(wxS("3 photos"));
    PumpAll();
    EXPECT_EQ(wxS("3 photos"), bar->GetText());

    envelope->Deactivate();
    view->SetStatusText(wxS("while inactive"));
    // The bar gets a foreign text, so the checks can tell an untouched bar from one the inactive
    // view has written to.
    bar->SetText(wxS("another view's"));
    PumpAll();
    EXPECT_EQ(wxS("another view's"), bar->GetText());

    envelope->Activate();
    PumpAll();
    // The stored text comes back, which also shows that "while inactive" did not replace it.
    EXPECT_EQ(wxS("3 photos"), bar->GetText());

    // With publishing off even an active view leaves the bar as it was.
    view->SetPublishStatus(false);
    view->SetStatusText(wxS("quiet"));
    PumpAll();
    EXPECT_EQ(wxS("3 photos"), bar->GetText());
}

// A node that records the start of a transfer instead of running one.
class QueueNode : public KindNode
{
public:
    // Only counts, so the queued items stay in place for QueuedAlbums to read.
    void StartTransfer() override { ++starts; }
    int starts = 0;
};

// The toolkit hands a drop target the dragged data only during a real drag;
// this one is handed a payload instead.
class PayloadDropTarget : public ControlBaseDropTarget
{
public:
    using ControlBaseDropTarget::ControlBaseDropTarget;

    // An empty payload stands for a drag whose data cannot be fetched. Otherwise the raw bytes go
    // into the target's own data object under the file name format.
    bool GetData() override
    {
        return !payload.empty() && GetDataObject()->SetData(wxDF_FILENAME, payload.size(), payload.data());
    }

    std::string payload;
};

class ControlBaseDropGui : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        EnvelopeFixture::SetUp();
        m_registry.AddNode(m_source);
        m_registry.AddNode(m_target);
        for (const char* path : {"/card/a.jpg", "/card/b.jpg"}) {
            auto* photo = new CIPhoto(path);
            // The album "Old" makes it visible whether a drop stamps the source's own items or
            // only the queued ones.
            photo->SetTargetAlbum(wxS("Old"));
            m_source->GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
        }
        m_view = new TestView(m_frame, wxS("FirstView"));
        m_drop = new PayloadDropTarget(m_view);
        // The window owns its drop target from here on, so m_drop is only a borrowed pointer and
        // must not be deleted.
        m_view->SetDropTarget(m_drop);
    }

    // Writes the source's photos out through the data object, so the drop target gets the bytes a
    // real drag would carry. The buffer has to have its full size before GetDataHere fills it.
    std::string SourcePayload() const
    {
        ZoltContentDataObject source;
        ContentList* photos = m_source->GetContentList(ContentItem::MEDIA_PHOTO);
        for (int i = 0; i < photos->GetCount(); ++i)
            source.AddItem(photos->GetItem(i));
        std::string bytes(source.GetDataSize(), '\0');
        source.GetDataHere(&bytes[0]);
        return bytes;
    }

    // Empties the queue while reading it, so each case starts without the items of the one before.
    // The album is read before its item is removed.
    std::vector<wxString> QueuedAlbums() const
    {
        std::vector<wxString> albums;
        while (ContentItem* item = m_target->GetFirstQueuedItem()) {
            albums.push_back(item->GetTargetAlbum());
            m_target->RemoveFirstQueuedItem();
        }
        return albums;
    }

    NodeRegistry m_registry;
    KindNode* m_source = new KindNode;
    QueueNode* m_target = new QueueNode;
    TestView* m_view = nullptr;
    PayloadDropTarget* m_drop = nullptr;
};

TEST_F(ControlBaseDropGui, DroppedItemsAreQueuedToTheListsNodeStampedWithItsAlbum)
{
    struct Case
    {
        const char* name;
        int albumFlag;
        std::vector<wxString> albums;
    };
    // With the flag at 1 the list's name is the album to stamp. With 0 the name must not be used,
    // so the albums are empty and neither "All photos" nor "Old".
    const Case cases[] = {
        {"Road Trip", 1, {"Road Trip", "Road Trip"}},
        {"All photos", 0, {"", ""}},  // the carrier clears what the items had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentList shown(m_target);
        shown.SetName(c.name);
        shown.SetAlbumFlag(c.albumFlag);
        m_view->SetContentList(&shown);
        m_drop->payload = SourcePayload();
        EXPECT_EQ(wxDragCopy, m_drop->OnDragOver(1, 1, wxDragCopy));
        EXPECT_EQ(wxDragCopy, m_drop->OnData(1, 1, wxDragCopy));
        EXPECT_EQ(m_target->GetSink(), m_view) << "the transfer reports to the view";
        EXPECT_EQ(QueuedAlbums(), c.albums);
    }
    // Two drops of two photos each give two starts: a transfer starts once for each drop and not
    // for each item.
    EXPECT_EQ(2, m_target->starts);
    EXPECT_EQ(wxS("Old"), m_source->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(0)->GetTargetAlbum())
        << "the source's own items are untouched";
}

TEST_F(ControlBaseDropGui, DropsWithoutUsableDataOrWithoutANodeAreRefused)
{
    ContentList shown(m_target);
    m_view->SetContentList(&shown);
    m_drop->payload.clear();
    EXPECT_EQ(wxDragNone, m_drop->OnData(1, 1, wxDragCopy)) << "no data";

    // This node is never added to the registry, so the payload is well formed but its items belong
    // to a node that cannot be found there.
    KindNode gone;
    gone.SetNodeId(99);
    CIPhoto stray(wxS("/nowhere/c.jpg"));
    stray.SetOwner(&gone);
    ZoltContentDataObject unknown;
    unknown.AddItem(&stray);
    m_drop->payload.assign(unknown.GetDataSize(), '\0');
    unknown.GetDataHere(&m_drop->payload[0]);
    EXPECT_EQ(wxDragNone, m_drop->OnData(1, 1, wxDragCopy)) << "items of a node that is gone";
    EXPECT_EQ(0, m_target->starts);

    // A list without a node takes the drop but queues nothing.
    ContentList orphan;
    m_view->SetContentList(&orphan);
    m_drop->payload = SourcePayload();
    // The answer is still a copy, so the result of OnData alone does not tell that something was
    // queued. The empty queue and the unchanged start count show it.
    EXPECT_EQ(wxDragCopy, m_drop->OnData(1, 1, wxDragCopy));
    EXPECT_EQ(nullptr, m_target->GetFirstQueuedItem());
    EXPECT_EQ(0, m_target->starts);
}

} // namespace
