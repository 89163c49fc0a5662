// The photo tool frame and its album chooser under a display: the private
// item list, the title with the count, single instance by window name, the
// size, the outside items it frees, and the chooser over a real library.

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "phototools/DlgSelectAlbum.h"
#include "phototools/PhotoWizardBase.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "tests/phototools/ShownParentFixture.h"
#include "tests/views/StripSkinFixture.h"
#include "views/ThumbnailStrip.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/listbox.h>

namespace {

// Counts its deletions, also of its clones.
class CountedPhoto : public CIPhoto
{
public:
    CountedPhoto(const wxString& path, int* deleted) : CIPhoto(path), m_deleted(deleted) {}
    ~CountedPhoto() override { ++*m_deleted; }
    // The clone is made as a CountedPhoto on the same counter, so its deletion counts like that of
    // the original; a plain CIPhoto clone would go uncounted.
    ContentItem* Clone() const override
    {
        auto* clone = new CountedPhoto(GetPath(), m_deleted);
        CopyTo(clone);
        return clone;
    }

private:
    // Borrowed and shared with the clones: the integer must outlive every photo, because each
    // destructor writes to it.
    int* m_deleted;
};

// SetItems comes before Create, so the list is in place when the window is built. Both run in this
// class's own constructor body, where m_best is already set and a virtual call of DoGetBestSize
// reaches the override below.
class TestTool : public PhotoWizardBase
{
public:
    TestTool(ContentList* items, wxWindow* parent, int mediaType, bool selectedOnly,
             const wxString& name = wxS("TestTool"), const wxSize& size = wxSize(640, 480),
             const wxSize& best = wxDefaultSize)
        : m_best(best)
    {
        SetItems(items, mediaType, selectedOnly);
        Create(parent, 6012, wxS("Slide Show"), wxS("Slide Show"), wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE,
               name);
    }

protected:
    // wxDefaultSize is -1 by -1 and so not fully specified: a test that gives no best size gets
    // the base's answer.
    wxSize DoGetBestSize() const override { return m_best.IsFullySpecified() ? m_best : PhotoWizardBase::DoGetBestSize(); }

private:
    wxSize m_best;
};

class PhotoWizardBaseGui : public test::ShownParentFixture
{
protected:
    // At once, where Destroy would wait for the idle time.
    static void CloseTool(PhotoWizardBase* tool) { delete tool; }
    // ProcessEvent has the event handled before it returns, so a test can read the title on the
    // next line without pumping events. The node travels as a bare pointer in the client data.
    static void SendListUpdated(PhotoWizardBase* tool, int mediaType, void* node)
    {
        wxCommandEvent event(wxEVT_CONTENT_LIST_UPDATED, 0);
        event.SetInt(mediaType);
        event.SetClientData(node);
        tool->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(PhotoWizardBaseGui, SelectedOnlyCopiesTheSelectionAndKeepsOnlyTheCurrentSelected)
{
    auto list = MakeList(10);
    for (int i : {2, 5, 7})
        list->GetItem(i)->SetSelected(true);
    list->SetCurrent(5);

    // Three of the ten photos are selected, so the tool has to build a list of its own, and
    // GetItems returns that list and not the source.
    auto* tool = new TestTool(list.get(), m_parent, 1, true);
    ASSERT_TRUE(tool->IsCreated());
    ContentList* items = tool->GetItems();
    ASSERT_NE(list.get(), items);
    ASSERT_EQ(3, items->GetCount());
    // The source's current index 5 means nothing in a list of three, so the current photo is
    // compared as an item and not as a number.
    EXPECT_EQ(list->GetItem(5), items->GetItem(items->GetCurrent()));
    EXPECT_EQ(1, items->CountSelected());
    EXPECT_FALSE(list->GetItem(2)->IsSelected());  // the items are shared
    EXPECT_EQ(items, tool->GetStrip()->GetItems());
    EXPECT_EQ(1, tool->GetStrip()->GetMediaType());
    EXPECT_TRUE(tool->GetStrip()->IsReadOnly());
    tool->EnableStripEditing();
    EXPECT_FALSE(tool->GetStrip()->IsReadOnly());
    EXPECT_EQ(wxS("Slide Show (3 photos)"), tool->GetTitle());
    CloseTool(tool);

    // The photos are shared, so photo 5 is still selected after the first tool. Left like that,
    // the second tool would take this one photo; with none selected it takes all ten.
    list->SetAllSelected(false);
    auto* all = new TestTool(list.get(), m_parent, 1, true);
    EXPECT_EQ(10, all->GetItems()->GetCount());
    CloseTool(all);
}

// The title counts and names what the strip holds, one in the singular; an
// empty strip names what the tool takes.
TEST_F(PhotoWizardBaseGui, TitleCountsAndNamesTheItems)
{
    struct Case
    {
        // 1 stands for photos, 2 for videos and 0 for both. It also picks the noun when there is
        // nothing to count: 0 gives photos, 2 gives videos.
        int mediaType;
        int photos;
        int videos;
        const wchar_t* title;
    };
    const Case cases[] = {
        {1, 1, 0, L"Slide Show (1 photo)"},  {1, 3, 0, L"Slide Show (3 photos)"},
        {2, 0, 2, L"Slide Show (2 videos)"}, {0, 0, 1, L"Slide Show (1 video)"},
        {0, 2, 1, L"Slide Show (2 photos, 1 video)"}, {0, 0, 0, L"Slide Show (0 photos)"},
        {2, 0, 0, L"Slide Show (0 videos)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ContentList list(&m_node);
        list.SetOwnsItems(true);
        for (int i = 0; i < c.photos; ++i)
            list.Append(new CIPhoto(m_media.File(wxString::Format("p%d.jpg", i))), false);
        for (int i = 0; i < c.videos; ++i)
            list.Append(new CIVideo(m_media.File(wxString::Format("v%d.mp4", i))), false);
        auto* tool = new TestTool(&list, m_parent, c.mediaType, false);
        EXPECT_EQ(wxString(c.title), tool->GetTitle());
        // The tool goes before the next pass, which opens another of the same name under the same
        // parent and would be refused, and before the list that it was opened on leaves its scope.
        CloseTool(tool);
    }
}

TEST_F(PhotoWizardBaseGui, ListUpdatesOfThisToolsNodeRebuildTheTitle)
{
    auto list = MakeList(3);
    auto* tool = new TestTool(list.get(), m_parent, 1, false);
    // Removing from the list directly sends no event, so the title stays at three photos until an
    // update is accepted.
    tool->GetItems()->RemoveAt(0);
    TestNode other;
    // Each of these two updates is wrong in one respect: the first has the tool's node but media
    // type 3, the second has type 1 but another node. Neither may touch the title.
    SendListUpdated(tool, 3, &m_node);
    SendListUpdated(tool, 1, &other);
    EXPECT_EQ(wxS("Slide Show (3 photos)"), tool->GetTitle());
    SendListUpdated(tool, 1, &m_node);
    EXPECT_EQ(wxS("Slide Show (2 photos)"), tool->GetTitle());
    tool->GetItems()->RemoveAt(0);
    // Type 0 without a node is taken as an update that concerns every tool.
    SendListUpdated(tool, 0, nullptr);
    EXPECT_EQ(wxS("Slide Show (1 photo)"), tool->GetTitle());

    // The strip's own removal reaches the title through its posted event.
    tool->EnableStripEditing();
    tool->GetItems()->SetCurrent(0);
    tool->GetStrip()->RemoveSelected();
    // The event is posted and not handled at once, so the loop has to run before the title can
    // change.
    EXPECT_TRUE(test::PumpUntil([&] { return tool->GetTitle() == wxS("Slide Show (0 photos)"); }));
    CloseTool(tool);
}

TEST_F(PhotoWizardBaseGui, OneWindowPerNameAndTheRequestedSizeWhenLarger)
{
    auto list = MakeList(2);
    auto* first = new TestTool(list.get(), m_parent, 1, false);
    EXPECT_TRUE(ShowOrDeleteFrame(first));
    auto* second = new TestTool(list.get(), m_parent, 1, false);
    // The name is taken under this parent, so the second tool is constructed as an object but gets
    // no window.
    EXPECT_FALSE(second->IsCreated());
    // The refused tool is handed over here and must not be used or closed afterwards, unlike the
    // others in this test.
    EXPECT_FALSE(ShowOrDeleteFrame(second));
    EXPECT_EQ(first, wxWindow::FindWindowByName(wxS("TestTool")));

    // Without a parent nothing is looked up.
    auto* orphan = new TestTool(list.get(), nullptr, 1, false);
    EXPECT_TRUE(orphan->IsCreated());
    CloseTool(orphan);
    CloseTool(first);

    // The best size is 640 by 300 and the request 640 by 480: the taller request wins. In the next
    // tool nothing is requested, so its best size of 700 by 300 is taken as it is.
    auto* larger = new TestTool(list.get(), m_parent, 1, false, wxS("Sized"), wxSize(640, 480), wxSize(640, 300));
    EXPECT_EQ(wxSize(640, 480), larger->GetSize());
    CloseTool(larger);
    auto* fitted = new TestTool(list.get(), m_parent, 1, false, wxS("Fitted"), wxDefaultSize, wxSize(700, 300));
    EXPECT_EQ(wxSize(700, 300), fitted->GetSize());
    CloseTool(fitted);
}

TEST_F(PhotoWizardBaseGui, ClosingFreesEveryOutsideItemOnce)
{
    const std::vector<wxString> files = MakeJpegs(4);
    // Declared first and so destroyed last: the photos on the stack still count themselves here
    // when the test ends, after the checks.
    int deleted = 0;
    ContentList source(&m_node);
    // An owning list would delete the photo that lives on the stack. The outside photo from the
    // heap is left for the tool to free.
    source.SetOwnsItems(false);
    CountedPhoto shown(files[0], &deleted);
    CountedPhoto outside(files[1], &deleted);
    source.Append(&shown, false);
    source.Append(new CountedPhoto(files[1], &deleted), false);
    source.GetItem(1)->SetOutsideFile(true);
    outside.SetOutsideFile(true);

    auto* tool = new TestTool(&source, m_parent, 1, false);
    tool->EnableStripEditing();
    ThumbnailStrip* strip = tool->GetStrip();
    // A dropped outside file enters as a clone; then one goes again.
    ContentList dropped;
    dropped.SetOwnsItems(false);
    CountedPhoto file(files[2], &deleted);
    file.SetOutsideFile(true);
    dropped.Append(&file, false);
    EXPECT_EQ(1, strip->AddDroppedItems(dropped));
    ASSERT_EQ(3, tool->GetItems()->GetCount());
    // The clone was added at the end, at index 2, and is made current so that the removal takes it
    // and not one of the source's photos.
    tool->GetItems()->SetCurrent(2);
    strip->RemoveSelected();
    ASSERT_EQ(2, tool->GetItems()->GetCount());

    // The count is read after the tool is gone, so it covers items freed on removal as well as
    // those freed on closing. A second deletion of either item would raise it above two.
    CloseTool(tool);
    // The source's outside item and the removed clone; not the borrowed ones.
    EXPECT_EQ(2, deleted);
}

// The skin installed beside the program, read as the program reads it.
TEST_F(PhotoWizardBaseGui, TheShippedSkinGivesTheStripItsButtonsBarCaptionsAndAddCell)
{
    m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
    ASSERT_TRUE(m_document.Load());
    // The library node loads the files' own pictures.
    auto list = MakeList(8, m_library);
    list->SetCurrent(1);
    list->GetItem(1)->SetSelected(true);
    list->GetItem(3)->SetSelected(true);
    auto* tool = new TestTool(list.get(), m_parent, 1, false);
    tool->EnableStripEditing();
    ASSERT_TRUE(ShowOrDeleteFrame(tool));
    ThumbnailStrip* strip = tool->GetStrip();
    EXPECT_NE(nullptr, strip->GetScrollButton(false));
    EXPECT_NE(nullptr, strip->GetScrollButton(true));
    EXPECT_GT(strip->GetToolbarHeight(), 0);
    EXPECT_TRUE(strip->HasCaptions());
    EXPECT_TRUE(strip->HasAddCell());
    EXPECT_GE(strip->GetVisibleCount(), 4);
    // The strip starts at the first of eight photos and cannot show them all: there is nothing to
    // scroll back to, but more to scroll on to.
    EXPECT_FALSE(strip->GetScrollButton(false)->IsEnabled());
    EXPECT_TRUE(strip->GetScrollButton(true)->IsEnabled());
    // Five rows under the bar are taller than the 480 asked for.
    EXPECT_EQ(wxSize(640, strip->GetToolbarHeight() + 5 * strip->GetRowHeight()), tool->GetSize());
    tool->Update();
    test::PumpEventsOnce();
    // With this variable set, the painted window is also saved as a PNG file of that name, for
    // looking at; no check depends on it.
    if (const char* path = getenv("ZM_STRIP_SHOT")) {
        const wxSize size = tool->GetClientSize();
        wxBitmap shot(size);
        {
            // The inner scope ends the memory DC, which releases the bitmap before it is saved.
            wxMemoryDC memory(shot);
            wxClientDC screen(tool);
            memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        }
        shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }
    CloseTool(tool);
}

class DlgSelectAlbumGui : public test::StripFixture
{
protected:
    ZoltNode* MakeLibraryNode() override
    {
        auto* library = new NodeDB;
        library->SetName(wxS("My Computer"));
        return library;
    }
    void SetUp() override
    {
        StripFixture::SetUp();
        m_parent = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        // The cast relies on MakeLibraryNode above, which makes the library node a NodeDB.
        auto* library = static_cast<NodeDB*>(m_library);
        const std::vector<wxString> files = MakeJpegs(5);
        for (const wxString& file : files)
            ASSERT_NE(nullptr, library->AddPhotoFile(file, false));
        ContentList* photos = library->LoadPhotos(m_parent);
        // Waiting for the count alone could go on while the loader is still at work; both
        // conditions together mean that the load is over.
        ASSERT_TRUE(test::PumpUntil([&] { return photos->GetCount() == 5 && !library->IsLoading(); }));
        ASSERT_TRUE(library->CreatePhotoAlbum(wxS("Holiday")));
        ASSERT_TRUE(library->CreatePhotoAlbum(wxS("Beach")));
        // Holiday gets three photos and Beach stays empty, so a chooser that took the wrong album
        // would show in the count.
        for (int i : {1, 2, 4})
            ASSERT_TRUE(library->AddToPhotoAlbum(wxS("Holiday"), files[i]));
        m_target = MakeList(5);
        // Ownership moves from the list to m_targetItems. The chooser replaces the list's
        // contents, and the old photos have to survive that without being deleted twice.
        m_target->SetOwnsItems(false);
        for (int i = 0; i < 5; ++i)
            m_targetItems.emplace_back(m_target->GetItem(i));
    }
    void TearDown() override
    {
        // The library's loader posts to the parent: it stops before the parent goes.
        m_library->StopLoaders();
        m_target.reset();
        // Destroy only queues the frame for deletion; the pumping below lets it go before the next
        // test.
        m_parent->Destroy();
        test::PumpEventsOnce();
    }

    // Runs the chooser modally while step acts on it.
    int Run(const std::function<void(DlgSelectAlbum&)>& step)
    {
        DlgSelectAlbum dialog(m_target.get(), m_parent);
        // Queued before ShowModal, the step runs inside the modal loop. It has to end the dialog,
        // or ShowModal does not return. Capturing by reference is fine because this function waits
        // for the loop.
        dialog.CallAfter([&] { step(dialog); });
        return dialog.ShowModal();
    }
    static void Click(DlgSelectAlbum& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    // The album is looked up by name, so the test does not depend on the order of the list. A
    // failed assertion leaves this helper only, not the calling test.
    void ChooseHoliday(DlgSelectAlbum& dialog)
    {
        const int index = dialog.GetAlbumList()->FindString(wxS("Holiday"));
        ASSERT_NE(wxNOT_FOUND, index);
        dialog.GetAlbumList()->SetSelection(index);
    }

    ThreadRegistry m_threads;
    wxFrame* m_parent = nullptr;
    std::unique_ptr<ContentList> m_target;
    std::vector<std::unique_ptr<ContentItem>> m_targetItems;
};

TEST_F(DlgSelectAlbumGui, OkReplacesTheListWithTheChosenAlbum)
{
    const int result = Run([&](DlgSelectAlbum& dialog) {
        EXPECT_EQ(2u, dialog.GetAlbumList()->GetCount());
        ChooseHoliday(dialog);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, result);
    ASSERT_EQ(3, m_target->GetCount());
    // The original five photos came from the test node, so the library as owner shows that these
    // are the album's photos and not three left over.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_library, m_target->GetItem(i)->GetOwner());
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(DlgSelectAlbumGui, OkWithoutAnAlbumAsksForOneAndCancelChangesNothing)
{
    const int result = Run([&](DlgSelectAlbum& dialog) {
        // The toolkit's list may have put the focus row on the first album.
        dialog.GetAlbumList()->SetSelection(wxNOT_FOUND);
        Click(dialog, wxID_OK);
        // The refused OK must leave the dialog open, so that the user can still choose an album.
        EXPECT_TRUE(dialog.IsModal());
        Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, result);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("No Album Selected.\n\nPlease Select an Album."), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_EQ(5, m_target->GetCount());
}

TEST_F(DlgSelectAlbumGui, DoubleClickActsAsOk)
{
    const int result = Run([&](DlgSelectAlbum& dialog) {
        ChooseHoliday(dialog);
        wxCommandEvent activate(wxEVT_LISTBOX_DCLICK, DlgSelectAlbum::ID_ALBUMS);
        activate.SetEventObject(dialog.GetAlbumList());
        // The event goes to the list box and not to the dialog: as a command event it travels up
        // to the parent, the way a real double click does.
        dialog.GetAlbumList()->GetEventHandler()->ProcessEvent(activate);
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(3, m_target->GetCount());
}

} // namespace
