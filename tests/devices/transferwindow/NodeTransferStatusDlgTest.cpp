// A node's transfer window over real disk nodes in temporary folders: the
// empty window, drops fed to the drop target, a whole transfer row by row,
// refused drops, Remove, closing, and a node that went away.

#include "devices/transferwindow/NodeTransferStatusDlg.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "core/ZoltContentDataObject.h"
#include "devices/disk/NodeDataCD.h"
#include "devices/disk/NodeDisk.h"
#include "devices/transfer/ContentTransferThread.h"
#include "devices/transferwindow/TransferDlgDropTarget.h"
#include "devices/transferwindow/XferGrid.h"
#include "devices/transferwindow/XferTable.h"
#include "platform/X11Window.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDAnimateCtl.h"
#include "ui/XMLBitmapButton.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/statbmp.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Painted into the hint picture and then looked for on screen. It must differ from the skin's
// near-white backgrounds, or an unpainted hint would pass.
const wxColour HINT_COLOUR(40, 200, 90);

// Takes the payload the test gives it instead of a desktop drag.
class PayloadDropTarget : public TransferDlgDropTarget
{
public:
    using TransferDlgDropTarget::TransferDlgDropTarget;

    // Fills the target's data object with the payload under the file name format, and the rest of
    // the drop runs as it would after a real drag. An empty payload reports failure, as if no data
    // had come.
    bool GetData() override
    {
        return !payload.empty() && GetDataObject()->SetData(wxDF_FILENAME, payload.size(), payload.data());
    }

    std::string payload;
};

class NodeTransferStatusDlgGui : public test::SkinFixture
{
protected:
    NodeTransferStatusDlgGui()
    {
        WritePicture(wxS("dlg_btn_bottom.png"), 5 * 90, 24, wxColour(120, 120, 120));
        WritePicture(wxS("animation_transfer_16.png"), 16, 16 * 16, wxColour(30, 90, 200));
        WritePicture(wxS("TransferHere.png"), 120, 60, HINT_COLOUR);
        EXPECT_TRUE(LoadSkin(wxS(R"(<Skin>
            <Dialogs><BackgroundColor Red="250" Green="250" Blue="250"/></Dialogs>
            <TransferGrid><BackgroundColor Red="255" Green="255" Blue="255"/></TransferGrid>
        </Skin>)")));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxPoint(20, 30), wxSize(500, 400));
        // The transfer window is made from the node alone, without a parent, so the main window
        // has to be known as the top window. Tests check the window's place and its stacking
        // against this frame.
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();

        m_source->SetRootPath(m_sourceDir.Path());
        m_target->SetRootPath(m_targetDir.Path());
        m_registry.AddNode(m_source);
        m_registry.AddNode(m_target);
        // Both factories must be in place before a test opens the window or starts a transfer,
        // because the node gets its worker and its window through the registry.
        m_registry.SetTransferThreadFactory([](ZoltNode* node) { return new ContentTransferThread(node, 0); });
        m_registry.SetTransferWindowFactory([this](ZoltNode* node) {
            // Remembers the latest window made, so a test can also tell from m_window whether a
            // further call made another one.
            m_window = new NodeTransferStatusDlg(node);
            return m_window;
        });
    }

    ~NodeTransferStatusDlgGui() override
    {
        // The order matters: the workers end while their nodes still exist, then the nodes go with
        // their windows, and the main frame those windows float on goes last.
        m_threads.StopAllThreads();
        m_registry.DeleteAllNodes();
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        test::PumpUntil([] { return false; }, 50);
    }

    // The target's window, opened as a click on its tree item does.
    NodeTransferStatusDlg* Open()
    {
        m_target->ShowTransferWindow();
        test::PumpUntil([&] { return m_window && m_window->IsShown(); });
        // A window owns its drop target, so this deletes the one the dialog installed, and m_drop
        // is good only as long as the grid is. A test that opens a new window gets a new target
        // here.
        m_drop = new PayloadDropTarget(m_target->GetNodeId());
        m_window->GetGrid()->GetGridWindow()->SetDropTarget(m_drop);
        return m_window;
    }

    // A drag of these items of the owner node, in the desktop's form.
    static std::string Payload(const std::vector<ContentItem*>& items)
    {
        ZoltContentDataObject carrier;
        for (ContentItem* item : items)
            carrier.AddItem(item);
        // The size is asked first because GetDataHere writes into a buffer the caller provides and
        // does not check its length.
        std::string bytes(carrier.GetDataSize(), '\0');
        carrier.GetDataHere(&bytes[0]);
        return bytes;
    }

    // Copies of the photo fixture in the source folder, as the owner's items.
    std::vector<ContentItem*> PhotosOf(ZoltNode* owner, int count)
    {
        std::vector<ContentItem*> photos;
        for (int i = 0; i < count; ++i) {
            // Node id and index make the name, for example photo7_0.jpg for the first photo of
            // node 7, so two owners can share the folder. A second call for the same owner would
            // begin at 0 again and reuse the names.
            const wxString path = m_sourceDir.File(wxString::Format(wxS("photo%d_%d.jpg"), owner->GetNodeId(), i));
            EXPECT_TRUE(wxCopyFile(test::FixturePath(wxS("photo_plain.jpg")), path));
            auto* photo = new CIPhoto(path);
            // The photo joins the owner's own list, so what is dragged is an item the node really
            // holds.
            owner->GetContentList(ContentItem::MEDIA_PHOTO)->Append(photo, true);
            photos.push_back(photo);
        }
        return photos;
    }

    std::vector<ContentItem*> SourcePhotos(int count) { return PhotosOf(m_source, count); }

    // Returns what the target answered: wxDragCopy when the items were taken, wxDragNone when they
    // were refused. The short pump lets the window catch up with the queue before rows are
    // counted.
    wxDragResult Drop(const std::vector<ContentItem*>& items)
    {
        m_drop->payload = Payload(items);
        const wxDragResult result = m_drop->OnData(5, 5, wxDragCopy);
        test::PumpUntil([] { return false; }, 30);
        return result;
    }

    // The handler has finished when this returns, so a test can check its effects without pumping.
    // The event goes to the window directly and not through the button, so a disabled button would
    // not hold it back.
    static void Click(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(click);
    }

    // What the window's client area shows.
    static wxImage Shot(wxWindow* window)
    {
        // Refresh only marks the window as needing paint, and Update paints it at once, so the
        // copy below does not show an older state.
        window->Refresh();
        window->Update();
        const wxSize size = window->GetClientSize();
        wxBitmap shot(size.x, size.y, 24);
        {
            // The block ends the memory DC before the conversion, because a bitmap must not be
            // read while it is still selected into a DC.
            wxMemoryDC memory(shot);
            wxClientDC source(window);
            memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
        }
        return shot.ConvertToImage();
    }

    // An empty queue hides the grid and shows the hint, so a hidden grid counts as no rows
    // whatever its table still holds.
    int Rows() const { return m_window->GetGrid()->IsShown() ? m_window->GetGrid()->GetNumberRows() : 0; }

    int FilesInTarget() const
    {
        wxArrayString files;
        // Searches subfolders too, since the node may sort photos into folders, and takes only
        // pictures, so other files written beside them do not change the count.
        wxDir::GetAllFiles(m_targetDir.Path(), &files, wxS("*.jpg"));
        return static_cast<int>(files.size());
    }

    test::HomeSandbox m_home;
    test::RecordingUserInterface m_ui;
    test::ActiveEventLoop m_loop;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::TempDir m_sourceDir;
    test::TempDir m_targetDir;
    NodeDisk* m_source = new NodeDisk;
    NodeDisk* m_target = new NodeDisk;
    wxFrame* m_frame = nullptr;
    NodeTransferStatusDlg* m_window = nullptr;
    PayloadDropTarget* m_drop = nullptr;
};

// Reads the shared screen: run alone.
using NodeTransferStatusDlgScreenGui = NodeTransferStatusDlgGui;

TEST_F(NodeTransferStatusDlgScreenGui, AnEmptyQueueShowsTheDropHintAndDisabledButtons)
{
    m_target->SetName(wxS("Stick"));
    NodeTransferStatusDlg* window = Open();
    EXPECT_EQ(wxS("Transfer media to: Stick"), window->GetTitle());
    EXPECT_EQ(wxSize(600, 300), window->GetSize());
    EXPECT_EQ(m_frame->GetPosition() + wxPoint(50, 50), window->GetPosition());
    EXPECT_FALSE(window->GetGrid()->IsShown());
    EXPECT_TRUE(window->GetDropHint()->IsShown());
    EXPECT_FALSE(window->GetStartStopButton()->IsEnabled());
    EXPECT_FALSE(window->GetRemoveButton()->IsEnabled());
    EXPECT_EQ(wxS("Start Transfer"), window->GetStartStopButton()->GetText());

    // On screen: the hint's picture in the middle of the hint.
    EXPECT_TRUE(test::PumpUntil([&] {
        // The picture is taken anew on each try, because the window may not be on screen or
        // painted yet at the first.
        const wxImage shot = Shot(window);
        const wxRect hint = window->GetDropHint()->GetRect();
        // The hint's rectangle is relative to the window's client area, and so is the shot, so the
        // point needs no conversion.
        const wxPoint middle = hint.GetPosition() + hint.GetSize() / 2;
        return wxColour(shot.GetRed(middle.x, middle.y), shot.GetGreen(middle.x, middle.y),
                        shot.GetBlue(middle.x, middle.y)) == HINT_COLOUR;
    }));
    EXPECT_TRUE(Shot(window).SaveFile(test::ArtefactFolder() + wxS("/transfer_window_empty.png"), wxBITMAP_TYPE_PNG));
}

TEST_F(NodeTransferStatusDlgGui, DroppedPhotosWaitForStartThenLeaveRowByRow)
{
    NodeTransferStatusDlg* window = Open();
    EXPECT_EQ(wxDragCopy, m_drop->OnDragOver(5, 5, wxDragCopy));
    EXPECT_EQ(wxDragCopy, Drop(SourcePhotos(3)));

    ASSERT_EQ(3, Rows());
    XferGrid* grid = window->GetGrid();
    ASSERT_EQ(4, grid->GetNumberCols());
    std::vector<wxString> titles;
    // Column 0 is left out, so the four columns give three titles.
    for (int col = 1; col < 4; ++col)
        titles.push_back(grid->GetTable()->GetColLabelValue(col));
    EXPECT_EQ((std::vector<wxString>{"Title", "Size", "Status"}), titles);
    // The drop selects the first row by itself, which is why Remove is enabled below without a
    // click in the grid.
    EXPECT_TRUE(grid->IsRowSelected(0));
    EXPECT_FALSE(window->GetDropHint()->IsShown());
    EXPECT_TRUE(window->GetStartStopButton()->IsEnabled());
    EXPECT_TRUE(window->GetRemoveButton()->IsEnabled());
    EXPECT_FALSE(m_target->HasQueuedItems()) << "a drop on an idle node only queues";
    EXPECT_TRUE(Shot(window).SaveFile(test::ArtefactFolder() + wxS("/transfer_window_rows.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(0, FilesInTarget());

    Click(window, NodeTransferStatusDlg::ID_START_STOP);
    // Checked without pumping: the button and the grid change within the click, before any notice
    // from the worker can have been handled.
    EXPECT_EQ(wxS("Stop Transfer"), window->GetStartStopButton()->GetText());
    EXPECT_TRUE(grid->IsTransferRunning());
    // The hint comes back when the last row has left, so it marks the end of the whole transfer.
    ASSERT_TRUE(test::PumpUntil([&] { return window->GetDropHint()->IsShown(); }));
    EXPECT_EQ(3, FilesInTarget());
    EXPECT_FALSE(window->GetStartStopButton()->IsEnabled());
    EXPECT_FALSE(window->GetRemoveButton()->IsEnabled());
    EXPECT_EQ(wxS("Start Transfer"), window->GetStartStopButton()->GetText());
    EXPECT_FALSE(grid->IsTransferRunning());
}

// A source whose reads wait while held, until its operation is cancelled.
class HeldSourceGui : public NodeTransferStatusDlgGui
{
protected:
    HeldSourceGui()
    {
        m_registry.AddNode(m_held);
        // Runs on the worker. It has to watch the cancel count as well as the flag: a stop waits
        // for the worker, which would otherwise sit in this loop with nobody left to clear the
        // flag.
        m_held->beforeRead = [this](int) {
            while (m_hold && m_held->cancelled == 0)
                wxMilliSleep(1);
        };
    }

    std::vector<ContentItem*> HeldPhotos(int count) { return PhotosOf(m_held, count); }

    std::vector<wxString> QueuedPaths()
    {
        // Works on a copy of the node's queue, so the paths are gathered from a list the worker
        // does not change meanwhile.
        ContentList queue;
        m_target->CopyTransferQueue(queue);
        std::vector<wxString> paths;
        for (int i = 0; i < queue.GetCount(); ++i)
            paths.push_back(queue.GetItem(i)->GetPath());
        return paths;
    }

    test::FileNode* m_held = new test::FileNode;
    std::atomic<bool> m_hold{true};
};

TEST_F(HeldSourceGui, ItemsDroppedDuringATransferJoinIt)
{
    NodeTransferStatusDlg* window = Open();
    const std::vector<ContentItem*> photos = HeldPhotos(3);
    Drop({photos[0]});
    Click(window, NodeTransferStatusDlg::ID_START_STOP);
    // From here on the worker is known to be inside the first photo, so the next drop truly meets
    // a running transfer.
    ASSERT_TRUE(test::PumpUntil([&] { return m_held->reads > 0; }));
    Drop({photos[1], photos[2]});
    // The photo being copied keeps its row until it is done, so the two new ones make three.
    EXPECT_EQ(3, Rows());
    EXPECT_TRUE(m_target->HasQueuedItems());
    m_hold = false;
    ASSERT_TRUE(test::PumpUntil([&] { return window->GetDropHint()->IsShown(); }));
    EXPECT_EQ(3, FilesInTarget()) << "one run took all three";
    EXPECT_FALSE(window->GetRemoveButton()->IsEnabled());
}

TEST_F(HeldSourceGui, RemovingTheCheckedRunningRowStopsTheTransferFirst)
{
    NodeTransferStatusDlg* window = Open();
    const std::vector<ContentItem*> photos = HeldPhotos(2);
    // Both photos are dropped, but just the first is being read when Remove is clicked.
    Drop(photos);
    Click(window, NodeTransferStatusDlg::ID_START_STOP);
    ASSERT_TRUE(test::PumpUntil([&] { return m_held->reads > 0; }));
    ContentList* shown = window->GetGrid()->GetContentTable()->GetContentList();
    shown->GetItem(0)->SetChecked(true);
    // The handler stops the transfer, waits for that and then removes the row. The checks below
    // follow without pumping, so all of this must be complete when the click returns.
    Click(window, NodeTransferStatusDlg::ID_REMOVE);

    EXPECT_EQ(1, m_held->cancelled.load()) << "the source's operation for the item is cancelled";
    EXPECT_FALSE(m_target->HasQueuedItems());
    EXPECT_FALSE(window->IsStopping());
    EXPECT_EQ(wxS("Start Transfer"), window->GetStartStopButton()->GetText());
    // The second photo stays queued and can be started again. It was neither copied nor removed
    // along with the first.
    EXPECT_EQ((std::vector<wxString>{photos[1]->GetPath()}), QueuedPaths());
    EXPECT_EQ(1, Rows());
    EXPECT_TRUE(window->GetStartStopButton()->IsEnabled());
}

TEST_F(NodeTransferStatusDlgGui, OnlyTheRunningFirstRowsStatusAnimates)
{
    NodeTransferStatusDlg* window = Open();
    Drop(SourcePhotos(2));
    XferGrid* grid = window->GetGrid();
    auto* table = dynamic_cast<XferTable*>(grid->GetTable());
    ASSERT_NE(nullptr, table);
    // Columns are asked for by their place among the visible ones, so the index is looked up and
    // not written down.
    const int status = table->FindVisibleColumn(ContentListTable::COL_STATUS);
    EXPECT_FALSE(table->GetValueAsBool(0, status));
    // Only tells the grid that a transfer runs. No worker is started, so the rows stay where they
    // are while the status cells are checked.
    grid->SetTransferRunning();
    EXPECT_TRUE(table->GetValueAsBool(0, status));
    EXPECT_FALSE(table->GetValueAsBool(1, status));
    ASSERT_NE(nullptr, table->GetRowAnimation());
    // The frame is noted and then awaited to change, since the animation moves on only while the
    // event loop runs.
    const int frame = table->GetRowAnimation()->GetCurrentFrame();
    EXPECT_TRUE(test::PumpUntil([&] { return table->GetRowAnimation()->GetCurrentFrame() != frame; }));
    grid->SetTransferStopped();
    EXPECT_FALSE(table->GetValueAsBool(0, status));
}

TEST_F(NodeTransferStatusDlgGui, DropsTheNodeCannotTakeAreRefusedWithAMessage)
{
    Open();
    const wxString song = m_sourceDir.File(wxS("song.mp3"));
    const wxString video = m_sourceDir.File(wxS("clip.mp4"));
    // One letter is enough: the files have to exist, but the refusal comes before their contents
    // matter.
    ASSERT_TRUE(test::WriteTextFile(song, wxS("x")) && test::WriteTextFile(video, wxS("x")));
    auto* web = new test::KindNode(ZoltNode::KIND_FLICKR);
    m_registry.AddNode(web);
    auto* webVideo = new CIVideo(video);
    web->GetContentList(ContentItem::MEDIA_VIDEO)->Append(webVideo, true);
    auto* diskSong = new CISong(song);
    m_source->GetContentList(ContentItem::MEDIA_MUSIC)->Append(diskSong, true);

    // The two items are refused for different reasons. The song's type is missing from the mask,
    // while the video's type is allowed and its owner, a web node, is what rules it out.
    m_target->SetMediaMask(ZoltNode::MASK_PHOTOS | ZoltNode::MASK_VIDEOS);
    for (ContentItem* item : std::vector<ContentItem*>{webVideo, diskSong}) {
        SCOPED_TRACE(item->GetPath().ToStdString());
        // Cleared for each item, so the count of one below belongs to this drop alone.
        m_ui.messages.clear();
        EXPECT_EQ(wxDragNone, Drop({item}));
        ASSERT_EQ(1u, m_ui.messages.size());
        EXPECT_EQ(wxS("Cannot transfer the selected files to target"), m_ui.messages[0].text);
        EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
        EXPECT_EQ(nullptr, m_target->GetFirstQueuedItem());
    }

    // A data CD takes nothing: the drag is refused before any drop.
    auto* cd = new NodeDataCD;
    m_registry.AddNode(cd);
    // The target is given the node's id, not its window, so it can be asked about the CD without
    // opening anything.
    TransferDlgDropTarget cdTarget(cd->GetNodeId());
    EXPECT_EQ(wxDragNone, cdTarget.OnDragOver(5, 5, wxDragCopy));
}

TEST_F(NodeTransferStatusDlgGui, RemoveTakesTheCheckedRowsOutOfTheNodesQueue)
{
    NodeTransferStatusDlg* window = Open();
    std::vector<ContentItem*> photos = SourcePhotos(3);
    Drop(photos);
    ASSERT_EQ(3, Rows());
    ContentList* shown = window->GetGrid()->GetContentTable()->GetContentList();
    // The drop left row 0 selected. Without this it would count for removal beside the checked row
    // 1, and the expected queue of photos 0 and 2 would not come out.
    shown->SetAllSelected(false);
    shown->GetItem(1)->SetChecked(true);
    shown->SetCurrent(1);
    Click(window, NodeTransferStatusDlg::ID_REMOVE);

    ContentList queue;
    m_target->CopyTransferQueue(queue);
    ASSERT_EQ(2, queue.GetCount());
    EXPECT_EQ(photos[0]->GetPath(), queue.GetItem(0)->GetPath());
    EXPECT_EQ(photos[2]->GetPath(), queue.GetItem(1)->GetPath());
    EXPECT_EQ(2, Rows());
}

TEST_F(NodeTransferStatusDlgGui, TheGridRefusesToRemoveTheRunningRow)
{
    NodeTransferStatusDlg* window = Open();
    Drop(SourcePhotos(2));
    XferGrid* grid = window->GetGrid();
    grid->GetContentTable()->GetContentList()->GetItem(0)->SetChecked(true);
    grid->SetTransferRunning();
    // Asked directly, the grid keeps a running row even if it is checked. The window's Remove
    // button gets past this by stopping the transfer first.
    EXPECT_FALSE(grid->DeleteSelectedRows());
    EXPECT_EQ(2, Rows());
}

TEST_F(NodeTransferStatusDlgGui, ClosingForgetsTheWindowAndTheNextClickOpensANewOne)
{
    NodeTransferStatusDlg* first = Open();
    EXPECT_TRUE(first->Close());
    // Open waits for m_window to be shown, so a pointer to the closed window must not be left in
    // it.
    m_window = nullptr;
    NodeTransferStatusDlg* second = Open();
    // The first window's pointer is only compared here and never followed, as that window has been
    // closed.
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->IsShown());
    m_target->ShowTransferWindow();
    // A second window would have gone through the factory and replaced m_window, so an unchanged
    // pointer shows that the open one was used again.
    EXPECT_EQ(second, m_window) << "one window per node";
}

// As the other tool windows: it floats on the main window, and Alt+Tab
// reaches it, which the toolkit's tool window state would prevent.
TEST_F(NodeTransferStatusDlgGui, AShownWindowFloatsOnTheMainWindowAndIsListedForAltTab)
{
    NodeTransferStatusDlg* window = Open();
    // The properties below are read from the X server, so the window has to be on the screen there
    // first.
    ASSERT_TRUE(test::PumpUntil([window] { return platform::IsShownOnX11Screen(window); }));
    EXPECT_FALSE(test::HasX11WindowState(window, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(test::GetX11WindowType(window), wxS("_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(test::IsX11TransientFor(window, m_frame));
}

TEST_F(NodeTransferStatusDlgGui, AWindowWhoseNodeWentAwayDoesNothing)
{
    NodeTransferStatusDlg* window = Open();
    Drop(SourcePhotos(1));
    // Made by hand and not through the factory, so the node does not know it. It therefore
    // outlives the node, and the test has to delete it.
    auto* other = new NodeTransferStatusDlg(m_target);
    m_registry.DeleteNode(m_target);
    // The node took its own window along; a window made for it before does nothing.
    EXPECT_FALSE(other->Create(nullptr));
    // These clicks have no result to check. The point is that the handlers find the node gone and
    // return without using it.
    Click(other, NodeTransferStatusDlg::ID_START_STOP);
    Click(other, NodeTransferStatusDlg::ID_REMOVE);
    // An id that no node has, as after the node's removal: the drag is refused before any drop.
    TransferDlgDropTarget gone(9999);
    EXPECT_EQ(wxDragNone, gone.OnDragOver(5, 5, wxDragCopy));
    delete other;
    (void)window;
    // Both objects are gone by now, so the pointers are cleared. The fixture's destructor works
    // through the registry and needs neither.
    m_window = nullptr;
    m_target = nullptr;
}

} // namespace
