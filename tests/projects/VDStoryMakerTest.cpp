/*
 * Drives the diary and story book editor as a live window and checks its pages, its project store
 * and the files on disk. TestStoryMaker answers the editor's questions from public fields, so a
 * test sets the fields first and then clicks the button that asks. Printing is replaced by a walk
 * over the pages on a bitmap, which records the page numbers. The fixture opens an editor in diary
 * mode, and Open can replace it with one in another mode, after which control pointers taken from
 * the former window must not be used. Messages gather in m_ui.messages, and messageReply answers
 * the questions among them.
 */
#include "projects/StoryPanel.h"
#include "projects/StoryPrintout.h"
#include "projects/VDStoryMaker.h"
#include "projects/VDTextFormatPanel.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"
#include "core/AppEvents.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDImgTable.h"
#include "ui/wxTrnspStaticText.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/richtext/richtextctrl.h>

#include <vector>

namespace {

// The editor with its questions answered and its printer stood in for.
class TestStoryMaker : public VDStoryMaker
{
public:
    using VDStoryMaker::VDStoryMaker;

    // Used for books and diaries alike; a test changes it before making the next project.
    wxString projectName = wxS("My Trip");
    // Not a valid date until a test sets it, which has to happen before a new page is made in a
    // diary.
    wxDateTime diaryDate;
    // Left empty, it makes a chapter without a title, which the editor then numbers.
    wxString chapterName;
    // Names the page the new chapter follows, such as "Cover page" for the first one.
    wxString chapterAfter;
    // What GetCurrentPage gave for each page printed, in printing order and across all prints of
    // this editor.
    std::vector<int> printedPages;
    int colourDialogs = 0;

protected:
    // The answer does not depend on whether a diary or a book is being made, so a diary and a book
    // of the same name can be tried one after the other.
    bool AskProjectName(bool, wxString& name) override
    {
        name = projectName;
        return true;
    }
    // Answers as if the dialog had been filled in and closed with OK.
    int AskChapter(wxString& name, wxString& after) override
    {
        name = chapterName;
        after = chapterAfter;
        return wxID_OK;
    }
    // Turns down a day that already has an entry, so the editor sees a cancelled dialog. The test
    // of a repeated day rests on this check, not on one further down in the store.
    bool AskDiaryDate(wxDateTime& date) override
    {
        date = diaryDate;
        return !GetStore().HasEntryDate(diaryDate);
    }
    // Counts the request and answers as if the user had cancelled.
    bool ChooseColour(wxColourData&) override
    {
        ++colourDialogs;
        return false;
    }
    bool SendToPrinter(wxPrintout& printout, const wxPrintData&) override
    {
        // The framework's walk over the pages, on a memory device context.
        auto& story = static_cast<StoryPrintout&>(printout);
        // 402 pixels is the width the page panel has on screen, and both resolutions are set to
        // 96, so the page is drawn without scaling between screen and printer.
        wxBitmap bitmap(402, 496);
        wxMemoryDC dc(bitmap);
        // The printout needs its device context, sizes and resolutions before OnPreparePrinting,
        // in the order the print framework supplies them.
        story.SetDC(&dc);
        story.SetPageSizePixels(402, 496);
        story.SetPaperRectPixels(wxRect(0, 0, 402, 496));
        story.SetPPIScreen(96, 96);
        story.SetPPIPrinter(96, 96);
        story.OnPreparePrinting();
        // Pages count from 1 as in the framework, and HasPage ends the walk. The limit of 1000
        // keeps a printout that does not stop from hanging the test.
        for (int page = 1; page < 1000 && story.HasPage(page); ++page) {
            // Taken after HasPage and before the page is drawn. For a book of three pages the
            // framework's 1, 2 and 3 are recorded as 0, 1 and 2.
            printedPages.push_back(story.GetCurrentPage());
            story.OnPrintPage(page);
        }
        // The device context is local, so the printout, which lives on in the caller, must let go
        // of it here.
        story.SetDC(nullptr);
        return true;
    }
};

// Keeps one editor open for each test. The sandbox, event loop and recorder are members, so they
// exist before the first window opens and are still there when the last one is deleted.
class VDStoryMakerGui : public test::ControlFixture
{
protected:
    // The settings are written and the document is loaded before Open, so the editor finds them in
    // its constructor.
    VDStoryMakerGui()
    {
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        m_config->Write(wxS("/Paths/DiaryTemplates"), wxS("DiaryTemplates"));
        m_config->Write(wxS("/Paths/StoryTemplates"), wxS("StoryTemplates"));
        EXPECT_TRUE(m_document.Load());
        Open();
    }
    // Destroying does not ask about unsaved edits as closing would, so a test may end with a
    // modified page. The deletion itself waits for the round of events.
    ~VDStoryMakerGui() override
    {
        if (m_editor)
            m_editor->Destroy();
        test::PumpEventsOnce();
    }

    // Replaces the current editor, if there is one. The former window is only scheduled for
    // deletion and may exist beside the new one for a while, but m_editor and so all the helpers
    // refer to the new one.
    void Open(int mode = VDStoryMaker::MODE_DIARY)
    {
        if (m_editor)
            m_editor->Destroy();
        m_editor = new TestStoryMaker(mode, m_frame, nullptr);
        m_editor->Show();
    }

    // Null if the id is not found or the window is not a T, so the same call can also show that a
    // control is absent.
    template <typename T = wxWindow>
    T* Control(int id) const
    {
        return dynamic_cast<T*>(m_editor->FindWindow(id));
    }

    // The handler runs before this returns, whether or not the button is enabled or visible.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_editor->FindWindow(id));
        m_editor->ProcessWindowEvent(click);
    }

    static wxString ReadFile(const wxString& path)
    {
        wxString text;
        wxFFile file(path, wxS("rb"));
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    // What a click and typing over the whole text do.
    static void Type(wxRichTextCtrl* field, const wxString& text)
    {
        // The click comes first, as for a user, so the editor's own reaction to it is over before
        // the text is replaced. Selecting everything and deleting it clears any prompt such as
        // "Click to add Title".
        ClickField(field);
        field->SelectAll();
        field->DeleteSelectedContent();
        field->WriteText(text);
    }

    // Only the release of the left button is sent. It goes through GetEventHandler, so handlers
    // pushed onto the field see it as well.
    static void ClickField(wxRichTextCtrl* field)
    {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(up);
    }

    // Loads a saved field and returns its plain text. A file that cannot be loaded gives a text of
    // its own, so a failed load is not taken for an empty field.
    static wxString FieldText(const wxString& path)
    {
        wxRichTextBuffer buffer;
        return buffer.LoadFile(path, wxRICHTEXT_TYPE_XML) ? buffer.GetText() : wxS("<unreadable>");
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    TestStoryMaker* m_editor = nullptr;
};

TEST_F(VDStoryMakerGui, NewWindow)
{
    EXPECT_EQ(m_editor->GetMinSize(), wxSize(900, 680));
    EXPECT_EQ(m_editor->GetName(), wxS("StoryMaker"));
    EXPECT_EQ(m_editor->GetTitle(), wxS("My Diary"));
    for (int id : {VDStoryMaker::ID_PROJECTS_TAB, VDStoryMaker::ID_DESIGN_TAB, VDStoryMaker::ID_LAYOUT_TAB,
                   VDStoryMaker::ID_FRAMES_TAB, VDStoryMaker::ID_PRINT_TAB}) {
        ASSERT_TRUE(Control<VDBitmapButton>(id)) << id;
        // With no project open, only the projects tab can be used.
        EXPECT_EQ(Control(id)->IsEnabled(), id == VDStoryMaker::ID_PROJECTS_TAB) << id;
    }
    EXPECT_EQ(Control(VDStoryMaker::ID_CLIPART_TAB), nullptr);
    EXPECT_TRUE(Control<VDBitmapButton>(VDStoryMaker::ID_PROJECTS_TAB)->IsSelected());
    EXPECT_FALSE(Control(VDStoryMaker::ID_PREV)->IsEnabled());
    EXPECT_FALSE(Control(VDStoryMaker::ID_NEXT)->IsEnabled());
    EXPECT_TRUE(Control(VDStoryMaker::ID_DIARY_LIST)->IsShownOnScreen() || Control(VDStoryMaker::ID_DIARY_LIST)->IsShown());
    EXPECT_FALSE(Control(VDStoryMaker::ID_BOOK_BOX)->IsShown());
    // The search starts at the diary box, so a button with the same id elsewhere in the editor
    // cannot answer for it.
    EXPECT_FALSE(Control(VDStoryMaker::ID_DIARY_BOX)->FindWindow(VDStoryMaker::ID_DELETE_PROJECT)->IsEnabled());
    EXPECT_FALSE(Control(VDStoryMaker::ID_LAYOUT_KIND)->IsShown());
    for (int id = 101; id <= 169; ++id) {
        // These ids are passed over without a check; the loop requires a window for each of the
        // others from 101 to 169, such as 132.
        if (id == 107 || id == 131 || id == 168 || id == 169 || id == 109 || id == 110 || id == 117 || id == 123 ||
            (id >= 133 && id <= 148) || (id >= 151 && id <= 158) || (id >= 160 && id <= 162))
            continue;
        EXPECT_TRUE(m_editor->FindWindow(id)) << id;
    }
    for (int id : {VDStoryMaker::ID_SAVE, VDStoryMaker::ID_PRINT_ALL, VDStoryMaker::ID_CLOSE})
        EXPECT_TRUE(m_editor->FindWindow(id)) << id;
    // Show alone does not put the window on the screen at once, so the screenshot waits until it
    // is there.
    ASSERT_TRUE(test::PumpUntil([this] { return m_editor->IsShownOnScreen(); }));
    EXPECT_TRUE(test::SaveScreenshot(m_editor, wxS("StoryMaker.png")));

    Click(VDStoryMaker::ID_MY_BOOKS);
    EXPECT_TRUE(Control(VDStoryMaker::ID_BOOK_BOX)->IsShown());
    EXPECT_FALSE(Control(VDStoryMaker::ID_DIARY_BOX)->IsShown());
    // One label serves both lists and only its text changes, so the pointer stays good for the
    // check after switching back to the diaries.
    auto* label = dynamic_cast<wxTrnspStaticText*>(Control(VDStoryMaker::ID_PAGE_LIST_PANEL)->FindWindow(5105));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetLabel(), wxS("Select chapter to edit"));
    EXPECT_TRUE(m_editor->GetProjectName().empty()) << "no book to open";
    Click(VDStoryMaker::ID_MY_DIARY);
    EXPECT_EQ(label->GetLabel(), wxS("Select diary entry to edit"));
}

TEST_F(VDStoryMakerGui, OpensOnTheScreenWhereverTheMainWindowStands)
{
    // A main window low on the right: over it the editor would run off.
    const wxRect screen = wxDisplay(m_frame).GetClientArea();
    // Puts the frame 400 by 300 pixels into the bottom right corner. The editor is at least 900 by
    // 680, so placed over the frame it would leave the screen.
    m_frame->SetSize(screen.GetRight() - 400, screen.GetBottom() - 300, 400, 300);
    // The position is chosen when an editor opens, so a new one is needed after the frame has
    // moved.
    Open();
    const wxRect editor = m_editor->GetScreenRect();
    EXPECT_TRUE(screen.Contains(editor)) << editor.x << "," << editor.y << " " << editor.width << "x" << editor.height;
    // The editor is centred on the screen, not on its parent. The halves are whole-number
    // divisions, so a small difference is allowed.
    EXPECT_NEAR(editor.x + editor.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(editor.y + editor.height / 2, screen.y + screen.height / 2, 2);
}

// Follows a new book from the click to the disk: the index holds the project and the paths of its
// fields, and the typed text lies in a file of its own.
TEST_F(VDStoryMakerGui, NewBookWritesItsCover)
{
    Click(VDStoryMaker::ID_NEW_BOOK);
    ASSERT_EQ(m_editor->GetProjectName(), wxS("My Trip"));
    EXPECT_EQ(m_editor->GetCurrentTab(), VDStoryMaker::ID_LAYOUT_TAB);
    EXPECT_EQ(m_editor->GetTitle(), wxS("My Books - My Trip"));
    EXPECT_TRUE(m_editor->IsCoverShown());
    wxRichTextCtrl* title = m_editor->GetField(VDStoryMaker::ID_TITLE);
    ASSERT_TRUE(title->IsShown());
    // The prompt is the field's real content until something is typed over it.
    EXPECT_EQ(title->GetValue(), wxS("Click to add Title"));
    Type(title, wxS("Our trip"));
    Click(VDStoryMaker::ID_SAVE);
    EXPECT_TRUE(m_ui.messages.empty());

    const wxString index = StoryProjectStore::GetStoriesFilePath();
    const wxString element = test::PythonElement(index, wxS("project"));
    const wxString file = StoryProjectStore::GetProjectFolder(wxS("My Trip")) + wxS("/Cover page_title.xml");
    // Pins the attributes and their order up to the title, which holds the path of the field's
    // file. The author's value is left open.
    EXPECT_TRUE(element.StartsWith(wxS("project type=0 name=My Trip template=BookCover color=white title=") + file +
                                   wxS(" author=")))
        << element;
    // The frame comes last and is empty, since none was chosen.
    EXPECT_TRUE(element.EndsWith(wxS(" frame="))) << element;
    EXPECT_EQ(FieldText(file), wxS("Our trip"));
    // xmllint prints nothing for a well-formed file, and the echo runs only if it succeeds, so
    // "ok" is the whole output.
    EXPECT_EQ(test::CaptureShell(wxS("xmllint --noout ") + test::ShellQuote(index) + wxS(" && echo ok")), wxS("ok"));

    // A second book of that name is refused; a diary of it is not.
    m_editor->projectName = wxS("my trip");
    // Names are compared without regard to case, so "my trip" meets "My Trip". The refusal leaves
    // no project open.
    Click(VDStoryMaker::ID_NEW_BOOK);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("A book with this name already exists. Click 'New' to create a new one or "
                                         "'Open' to open the exiting book"));
    EXPECT_TRUE(m_editor->GetProjectName().empty());
    Click(VDStoryMaker::ID_NEW_DIARY);
    EXPECT_EQ(m_editor->GetProjectName(), wxS("my trip"));
    // Still only the message from the refused book: names have to differ among books, not between
    // books and diaries.
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(VDStoryMakerGui, EachModeOpensOnItsOwnList)
{
    // A diary to show, so that the story book would open on it if it chose
    // the diaries.
    m_editor->projectName = wxS("Days");
    Click(VDStoryMaker::ID_NEW_DIARY);
    Click(VDStoryMaker::ID_SAVE);
    for (int mode : {VDStoryMaker::MODE_BOOK, VDStoryMaker::MODE_DIARY}) {
        const bool diary = mode == VDStoryMaker::MODE_DIARY;
        // Names the mode in a failure message, as both rounds run the same checks.
        SCOPED_TRACE(diary ? "diary" : "story book");
        Open(mode);
        EXPECT_EQ(m_editor->GetMode(), mode);
        EXPECT_EQ(m_editor->GetTitle(), diary ? wxS("My Diary") : wxS("My Books"));
        EXPECT_EQ(Control(VDStoryMaker::ID_DIARY_BOX)->IsShown(), diary);
        EXPECT_EQ(Control(VDStoryMaker::ID_BOOK_BOX)->IsShown(), !diary);
        EXPECT_EQ(Control<VDBitmapButton>(VDStoryMaker::ID_MY_DIARY)->IsSelected(), diary);
        EXPECT_EQ(Control<VDBitmapButton>(VDStoryMaker::ID_MY_BOOKS)->IsSelected(), !diary);
        // The saved diary is listed, yet no project is open in either mode until one is chosen.
        EXPECT_TRUE(m_editor->GetProjectName().empty());
    }
}

// A new chapter or diary entry is the page shown and chosen in the page list,
// and the layout tab offers it the page layouts at once.
TEST_F(VDStoryMakerGui, ANewPageIsTheChosenPageAndTakesAPageLayout)
{
    // Starting from -1 finds the first selected row. Without a list or a selection it gives
    // "(none)", which cannot match a page name and reads well in a failure.
    const auto selectedPage = [this]() {
        auto* pages = Control<wxListCtrl>(VDStoryMaker::ID_PAGE_LIST);
        const long item = pages ? pages->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
        return item < 0 ? wxString(wxS("(none)")) : pages->GetItemText(item);
    };
    auto* kind = Control<wxChoice>(VDStoryMaker::ID_LAYOUT_KIND);
    ASSERT_TRUE(kind);

    Click(VDStoryMaker::ID_NEW_BOOK);
    EXPECT_EQ(m_editor->GetCurrentTab(), VDStoryMaker::ID_LAYOUT_TAB);
    // Entry 0 of the choice stands for cover layouts and entry 1 for page layouts, as the checks
    // below show.
    EXPECT_EQ(kind->GetSelection(), 0) << "the cover's layouts";
    m_editor->chapterAfter = wxS("Cover page");
    m_editor->chapterName = wxS("Beach");
    Click(VDStoryMaker::ID_NEW_PAGE);
    EXPECT_EQ(selectedPage(), wxS("Beach"));
    EXPECT_EQ(kind->GetSelection(), 1);

    m_editor->projectName = wxS("Days");
    Click(VDStoryMaker::ID_NEW_DIARY);
    // A new diary starts on its cover, so the choice goes back from 1 to 0.
    EXPECT_EQ(kind->GetSelection(), 0);
    m_editor->diaryDate = wxDateTime(3, wxDateTime::Mar, 2011);
    Click(VDStoryMaker::ID_NEW_PAGE);
    // An entry's id is its date with a two-digit day, and the page list shows the same text.
    EXPECT_EQ(m_editor->GetCurrentPageId(), wxS("Mar 03, 2011"));
    EXPECT_EQ(selectedPage(), wxS("Mar 03, 2011"));
    EXPECT_TRUE(Control(VDStoryMaker::ID_DELETE_PAGE)->IsEnabled());
    EXPECT_EQ(kind->GetSelection(), 1) << "the entry's layouts";

    // A click on the text-only layout's cell applies it to the entry.
    auto* table = Control<VDImgTable>(VDStoryMaker::ID_LAYOUT_TABLE);
    ASSERT_TRUE(table);
    wxString textOnly;
    // The layout is searched by its file name because its place in the table is not fixed. The
    // loop ends at the first match, when textOnly is no longer empty.
    for (int cell = 0; cell < table->GetCount() && textOnly.empty(); ++cell) {
        table->Select(cell);
        if (table->GetSelectedName().EndsWith(wxS("/DiaryText.png")))
            textOnly = table->GetSelectedName();
    }
    ASSERT_FALSE(textOnly.empty()) << "the table offers the entry layouts";
    wxCommandEvent chosen(wxEVT_BITMAP_LIST_SELECTED, VDStoryMaker::ID_LAYOUT_TABLE);
    // The event carries the image's path, and the layout is named after the file without folder
    // and extension: DiaryText.png gives DiaryText.
    chosen.SetString(textOnly);
    m_editor->ProcessWindowEvent(chosen);
    EXPECT_EQ(m_editor->GetPagePanel()->m_layoutName, wxS("DiaryText"));
    // The layout is set on the page panel first; the save carries it into the store's template
    // attribute.
    Click(VDStoryMaker::ID_SAVE);
    wxXmlNode* entry = m_editor->GetStore().FindChapter(wxS("Mar 03, 2011"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetAttribute(wxS("template")), wxS("DiaryText"));
}

TEST_F(VDStoryMakerGui, ChaptersAndEntries)
{
    Click(VDStoryMaker::ID_NEW_BOOK);
    m_editor->chapterAfter = wxS("Cover page");
    // The chapter name was left empty, so the chapter gets the number 1 as its id.
    Click(VDStoryMaker::ID_NEW_PAGE);
    EXPECT_EQ(m_editor->GetCurrentPageId(), wxS("1")) << "a chapter without a title";
    EXPECT_TRUE(m_editor->GetStore().FindChapter(wxS("1")));

    m_editor->projectName = wxS("Days");
    Click(VDStoryMaker::ID_NEW_DIARY);
    // The later date comes first on purpose: only a store that sorts can have January in front of
    // March afterwards. The page open at the end is the one made last.
    for (const wxDateTime& date : {wxDateTime(3, wxDateTime::Mar, 2011), wxDateTime(20, wxDateTime::Jan, 2011)}) {
        m_editor->diaryDate = date;
        Click(VDStoryMaker::ID_NEW_PAGE);
    }
    EXPECT_EQ(m_editor->GetCurrentPageId(), wxS("Jan 20, 2011"));
    wxArrayString pages;
    m_editor->GetStore().ListPages(pages);
    // The cover and the two entries.
    EXPECT_EQ(pages.size(), 3u);
    const std::vector<wxDateTime>& dates = m_editor->GetStore().GetEntryDates();
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(StoryProjectStore::FormatDiaryId(dates[0]), wxS("Jan 20, 2011")) << "sorted by date";
    // Each field has its own file, named after the page's id and the field.
    EXPECT_TRUE(wxFileExists(StoryProjectStore::GetProjectFolder(wxS("Days")) + wxS("/Mar 03, 2011_date.xml")));
    // A day that has its entry makes nothing.
    m_editor->diaryDate = wxDateTime(3, wxDateTime::Mar, 2011);
    // The override of AskDiaryDate returns false here, so the page shown stays at January 20 and
    // the number of entries at two.
    Click(VDStoryMaker::ID_NEW_PAGE);
    EXPECT_EQ(m_editor->GetCurrentPageId(), wxS("Jan 20, 2011"));
    EXPECT_EQ(m_editor->GetStore().GetEntryDates().size(), 2u);
}

// Without an open page a save writes nothing; with one it writes even if nothing has changed. A
// save that fails keeps the edits and the window.
TEST_F(VDStoryMakerGui, SavingRulesAndAFailedSave)
{
    Click(VDStoryMaker::ID_SAVE);
    EXPECT_FALSE(wxDirExists(StoryProjectStore::GetProjectFolder(wxS("My Trip")))) << "no page open";
    Click(VDStoryMaker::ID_NEW_BOOK);
    Click(VDStoryMaker::ID_SAVE);
    const wxString file = StoryProjectStore::GetProjectFolder(wxS("My Trip")) + wxS("/Cover page_title.xml");
    ASSERT_TRUE(wxFileExists(file));
    // Removing the file shows that the next save really writes it, although the page has not been
    // modified since.
    ASSERT_TRUE(wxRemoveFile(file));
    Click(VDStoryMaker::ID_SAVE);
    EXPECT_TRUE(wxFileExists(file)) << "an unmodified page is written again";

    m_editor->GetField(VDStoryMaker::ID_TITLE)->WriteText(wxS("x"));
    {
        // With the folder closed to writing the save has to fail. The page must stay marked as
        // modified, or closing would drop the edits without asking.
        test::ReadOnlyFolder readOnly(StoryProjectStore::GetProjectFolder(wxS("My Trip")));
        Click(VDStoryMaker::ID_SAVE);
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, wxS("Could not save the page."));
        EXPECT_TRUE(m_editor->IsPageModified());
        // Yes asks for a save on closing. That save fails as well, so the editor vetoes the close.
        m_ui.messageReply = wxYES;
        EXPECT_FALSE(m_editor->Close());
        EXPECT_FALSE(m_editor->IsBeingDeleted()) << "the window stays with its edits";
    }
}

TEST_F(VDStoryMakerGui, PlacingFields)
{
    Click(VDStoryMaker::ID_NEW_BOOK);
    StoryPanel* page = m_editor->GetPagePanel();
    // The widths and positions below are worked out from this one, so the test stops here if it
    // differs.
    ASSERT_EQ(page->GetClientSize().x, 402);
    wxRichTextCtrl* title = m_editor->GetField(VDStoryMaker::ID_TITLE);
    m_editor->PlaceField(wxS("title"), 40, 10, -1, 30);
    // A width of -1 fills the page with the left offset kept on both sides: 402 - 2 * 40 = 322. A
    // width of -2 gives the same here.
    EXPECT_EQ(title->GetSize().x, 322);
    m_editor->PlaceField(wxS("title"), 40, 10, -2, 30);
    EXPECT_EQ(title->GetSize().x, 322);
    EXPECT_TRUE(title->IsShown());
    // The cover's picture box: x -1 and width 300 on 402.
    EXPECT_EQ(page->GetPictureBox().x, 51);

    // Switching layouts keeps the typed text.
    Type(title, wxS("Kept"));
    // The name is set directly on the panel and takes effect only when ApplyLayout runs.
    page->m_layoutName = wxS("DiaryCover");
    ASSERT_TRUE(m_editor->ApplyLayout(true, false));
    EXPECT_EQ(title->GetValue(), wxS("Kept"));
    // A layout that is not found is reported as false, and the fields of the previous one are
    // hidden, not left standing.
    page->m_layoutName = wxS("Unknown");
    EXPECT_FALSE(m_editor->ApplyLayout(true, false));
    for (int id : {VDStoryMaker::ID_BODY, VDStoryMaker::ID_TITLE, VDStoryMaker::ID_AUTHOR, VDStoryMaker::ID_DATE})
        EXPECT_FALSE(m_editor->GetField(id)->IsShown()) << id;

    // Font sizes stop at 6 and 24.
    page->m_layoutName = wxS("BookCover");
    // The title was hidden by the failed layout and has to be back before its text can be
    // formatted.
    ASSERT_TRUE(m_editor->ApplyLayout(true, false));
    // The size buttons name no field, so the click and the selection tell the editor which text
    // they are for.
    ClickField(title);
    title->SelectAll();
    // The limits are 18 points apart, so forty clicks reach either one even at a single point per
    // step.
    for (int step = 0; step < 40; ++step)
        Click(VDTextFormatPanel::ID_BIGGER);
    wxRichTextAttr style;
    // Reads the style at a position inside "Kept", where the text itself carries the size.
    title->GetStyle(1, style);
    EXPECT_EQ(style.GetFontSize(), 24);
    for (int step = 0; step < 40; ++step)
        Click(VDTextFormatPanel::ID_SMALLER);
    title->GetStyle(1, style);
    EXPECT_EQ(style.GetFontSize(), 6);

    // The colour dialog cancelled changes nothing.
    const wxColour before = page->GetBackgroundColour();
    Click(VDStoryMaker::ID_BACKGROUND_COLOUR);
    EXPECT_EQ(m_editor->colourDialogs, 1);
    EXPECT_EQ(page->GetBackgroundColour(), before);
}

// Builds a book of a cover and two chapters, walks through tabs with Next, prints the whole book
// and finally deletes it while it is open.
TEST_F(VDStoryMakerGui, TabsAndPrinting)
{
    Click(VDStoryMaker::ID_NEW_BOOK);
    Click(VDStoryMaker::ID_SAVE);
    m_editor->chapterAfter = wxS("Cover page");
    m_editor->chapterName = wxS("Beach");
    Click(VDStoryMaker::ID_NEW_PAGE);
    // The second chapter is placed after the first, which gives the order cover, Beach, Hills.
    m_editor->chapterAfter = wxS("Beach");
    m_editor->chapterName = wxS("Hills");
    Click(VDStoryMaker::ID_NEW_PAGE);
    Click(VDStoryMaker::ID_PROJECTS_TAB);
    Click(VDStoryMaker::ID_NEXT);
    EXPECT_EQ(m_editor->GetCurrentTab(), VDStoryMaker::ID_DESIGN_TAB);
    Click(VDStoryMaker::ID_FRAMES_TAB);
    Click(VDStoryMaker::ID_NEXT);
    EXPECT_EQ(m_editor->GetCurrentTab(), VDStoryMaker::ID_PRINT_TAB);
    // The print tab is for viewing: the controls that add, delete or title pages go away and the
    // page switches to preview.
    EXPECT_FALSE(Control(VDStoryMaker::ID_NEW_PAGE)->IsShown());
    EXPECT_FALSE(Control(VDStoryMaker::ID_DELETE_PAGE)->IsShown());
    EXPECT_FALSE(Control(VDStoryMaker::ID_PAGE_TITLE)->IsShown());
    EXPECT_TRUE(m_editor->GetPagePanel()->m_preview);

    Click(VDStoryMaker::ID_PRINT_ALL);
    // Whole book, in order: the cover is page 0 and the chapters are 1 and 2.
    EXPECT_EQ(m_editor->printedPages, (std::vector<int>{0, 1, 2}));

    Click(VDStoryMaker::ID_DESIGN_TAB);
    EXPECT_FALSE(m_editor->GetPagePanel()->m_preview);
    EXPECT_TRUE(m_editor->IsCoverShown()) << "leaving the print tab opens the cover";

    // Deleting the open project resets the editor.
    Click(VDStoryMaker::ID_MY_BOOKS);
    auto* books = Control<wxListBox>(VDStoryMaker::ID_BOOK_LIST);
    // The deletion works on the row selected in the list. Selecting by code sends no event, so the
    // project is not opened by this line.
    books->SetSelection(books->FindString(wxS("My Trip")));
    // Answers the confirmation; it must be set before the call, which asks at once.
    m_ui.messageReply = wxYES;
    ASSERT_TRUE(m_editor->DeleteSelectedProject());
    EXPECT_TRUE(m_editor->GetProjectName().empty());
    EXPECT_EQ(m_editor->GetCurrentTab(), VDStoryMaker::ID_PROJECTS_TAB);
    // The project's folder goes from the disk too, not only its row from the list.
    EXPECT_FALSE(wxDirExists(StoryProjectStore::GetProjectFolder(wxS("My Trip"))));
}

} // namespace
