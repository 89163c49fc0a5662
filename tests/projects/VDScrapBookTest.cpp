// The scrapbook editor in a shown window over the program's own skin, with
// fixture samples, patterns and frames beside it, a sandboxed home, its
// dialogs and the printer stood in for; files checked with xmllint, cmp,
// identify and gs.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "library/NodeDB.h"
#include "projects/SBPrintout.h"
#include "projects/ScrapBookPage.h"
#include "projects/VDOpenCropDlg.h"
#include "projects/VDScrapBook.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDImgTable.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

namespace {

// The editor with its dialogs and the printer stood in for: new projects
// and copies get the preset names, prints go to a PostScript file.
class TestScrapBook : public VDScrapBook
{
public:
    using VDScrapBook::VDScrapBook;

    // The presets are public so a test can set the answer before it clicks the button that asks
    // for it.
    wxString newName = wxS("Trip");
    wxSize newPaper = wxSize(1200, 1600);
    wxString copyName = wxS("Copied");
    wxString postscript;
    // The last sheet the print may reach; 0 for every page.
    int lastSheet = 0;
    // False plays a cancelled dialog. The colour is filled in all the same, so the book has to go
    // by the returned flag and not by the data.
    bool colourOk = true;
    wxColour colour = *wxRED;

protected:
    // Answering true stands for OK with the preset name and paper, so creation runs on within the
    // same click and no modal dialog holds up the test.
    bool AskNewProject(wxString& name, wxSize& paper) override
    {
        name = newName;
        paper = newPaper;
        return true;
    }
    bool AskCopyName(wxString& name) override
    {
        name = copyName;
        return true;
    }
    bool ChooseColour(wxColourData& data) override
    {
        data.SetColour(colour);
        return colourOk;
    }
    // The real printout runs, only its target is a file. A lastSheet of 0 becomes the upper bound
    // 32000, so the printout's own page count ends the job; 1 cuts it off after the first sheet.
    bool SendToPrinter(wxPrintout& printout, const wxPrintData& data) override
    {
        return test::PrintToPostScript(printout, this, data, postscript, lastSheet > 0 ? lastSheet : 32000);
    }
};

// Paths and XPath expressions both end up in shell command lines, where spaces, brackets and
// quotes would otherwise split or change them.
wxString Quoted(const wxString& path)
{
    return test::ShellQuote(path);
}

// What xmllint answers for an XPath expression over the file.
wxString XPath(const wxString& file, const wxString& expression)
{
    return test::CaptureShell(wxS("xmllint --xpath ") + Quoted(expression) + wxS(" ") + Quoted(file));
}

// Gives a wxArrayString to hold against a list's entries, so that one comparison checks the
// number, the text and the order together.
wxArrayString Strings(std::initializer_list<const wxChar*> texts)
{
    wxArrayString strings;
    for (const wxChar* text : texts)
        strings.Add(text);
    return strings;
}

// The exit code of cmp is 0 only for identical bytes. A missing file gives another code, so it
// counts as different and not as an error of its own.
bool SameFiles(const wxString& a, const wxString& b)
{
    return test::RunShell(wxS("cmp -s ") + Quoted(a) + wxS(" ") + Quoted(b)) == 0;
}

// The constructor lays out the home, skin, settings and pictures, but does not open the editor. A
// test first adds its samples and projects, then calls Open, since the project list and the first
// opened project come from what is on the disk by then. After that the helpers send events
// straight to the book, and the tests look at its controls, the recorded messages and the written
// files.
class VDScrapBookGui : public test::ControlFixture
{
protected:
    VDScrapBookGui()
    {
        // Both folder entries are written before anything asks for the documents folder, so that
        // Projects() resolves inside the sandboxed home.
        test::WriteTextFile(m_home.File(wxS(".config/user-dirs.dirs")),
                            wxS("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n"));
        for (const wxChar* folder : {wxS("Documents"), wxS("Pictures")})
            wxFileName::Mkdir(m_home.File(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The program's skin, linked into the test's own graphics folder,
        // beside which the fixtures are made.
        EXPECT_EQ(test::RunShell(wxS("cp -rs ") + Quoted(GetProgramFolderPath(wxS("graphics")) + wxS("/.")) +
                                 wxS(" ") + Quoted(m_dir.Path())),
                  0);
        // The shipped frames and patterns give way to the test's own; the
        // links go, never what they point to.
        EXPECT_EQ(test::RunShell(wxS("rm -r ") + Quoted(Fixture(wxS("SBFrames"))) + wxS(" ") +
                                 Quoted(Fixture(wxS("Patterns")))),
                  0);
        // The four folders are given by relative names, and the fixtures are made under the same
        // names in the test's graphics folder, where Fixture() points.
        m_config->Write(wxS("/Paths/Clipart"), wxS("Clipart"));
        m_config->Write(wxS("/Paths/SBFrames"), wxS("SBFrames"));
        m_config->Write(wxS("/Paths/Patterns"), wxS("Patterns"));
        m_config->Write(wxS("/Paths/SBSamples"), wxS("SBSamples"));
        // The two pictures starting with A_ are the cells for no pattern and no frame: once they
        // are chosen, a saved page has neither a PagePattern nor a PageFrame element.
        EXPECT_TRUE(test::MakePicture(Fixture(wxS("Patterns/A_nopattern.jpg")), 40, 40, wxS("white")));
        EXPECT_TRUE(test::MakePicture(Fixture(wxS("Patterns/dots.jpg")), 40, 40, wxS("yellow")));
        EXPECT_TRUE(test::MakePicture(Fixture(wxS("SBFrames/A_noframe.png")), 40, 40, wxS("white")));
        EXPECT_TRUE(test::MakePicture(Fixture(wxS("SBFrames/gold.png")), 80, 40, wxS("gold")));
        EXPECT_TRUE(m_document.Load());
    }
    ~VDScrapBookGui() override
    {
        // A test that closed the window itself has set the pointer to null, so the window is not
        // destroyed a second time.
        if (m_book)
            m_book->Destroy();
        // Destroy() on a top-level window only schedules the deletion. Pumping here lets it happen
        // while the sandbox and the message recorder, which are members, still exist.
        test::PumpEventsOnce();
    }

    // A path in the test's graphics folder.
    wxString Fixture(const wxString& relative) const { return m_dir.Path() + wxS("/") + relative; }

    // A sample project in the samples folder whose pages have those colours.
    void MakeSample(const wxString& name, const std::vector<wxString>& pages)
    {
        // The text has the layout the program itself writes. The pages {"10", "20"} become Page1
        // with the colour 10,0,0 and Page2 with 20,0,0, so the red value tells which page is
        // shown.
        wxString xml = wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrapBook>\n");
        int number = 0;
        for (const wxString& red : pages) {
            ++number;
            xml += wxString::Format(wxS(" <Page%d>\n  <PaperSize Width=\"1200\" Height=\"1600\"/>\n  <PageColor "
                                        "Red=\"%s\" Green=\"0\" Blue=\"0\"/>\n </Page%d>\n"),
                                    number, red, number);
        }
        xml += wxS("</ScrapBook>\n");
        const wxString folder = Fixture(wxS("SBSamples/") + name);
        // The full flag also makes the samples folder and the sample's own folder, which have to
        // exist before the file is written into them.
        wxFileName::Mkdir(folder + wxS("/Images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        test::WriteTextFile(folder + wxS("/Scrapbook.xml"), xml);
    }

    // An own project folder holding that file text.
    wxString MakeProject(const wxString& name, const wxString& xml)
    {
        // With an empty text only the folders are made. That is the case of a project folder
        // without its file, which the list leaves out but whose name is still taken.
        const wxString folder = Projects() + wxS("/") + name;
        wxFileName::Mkdir(folder + wxS("/Images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (!xml.empty())
            test::WriteTextFile(folder + wxS("/Scrapbook.xml"), xml);
        return folder;
    }

    // Worked out anew on each call. Without a documents folder the result would be just
    // "/ScrapBook", so the test for that case builds its paths from m_home instead.
    static wxString Projects() { return GetMyDocumentsFolder() + wxS("/ScrapBook"); }
    static wxString ProjectFile(const wxString& name) { return Projects() + wxS("/") + name + wxS("/Scrapbook.xml"); }

    // Call this once, after the samples and projects of the test are in place.
    void Open()
    {
        m_book = new TestScrapBook(m_frame, nullptr);
        // Set before any click, because printing reads the path from the book.
        m_book->postscript = m_dir.File(wxS("print.ps"));
        m_book->Show();
        // A shown window gets its size through events, so the page is waited for until it is laid
        // out wider than 100 pixels. Drawing and screenshots before that would meet an unsized
        // page.
        test::PumpUntil([this] { return m_book->GetPage()->GetClientSize().x > 100; });
    }

    // The search goes down through the panels. The result is null both for an id that is not there
    // and for a control of another class than T.
    template <typename T = wxWindow>
    T* Control(int id) const
    {
        return dynamic_cast<T*>(m_book->FindWindow(id));
    }

    // The event is handled before this returns, so results can be checked on the next line unless
    // the book defers them. It goes to the book directly, without the mouse, and a disabled or
    // hidden button does not stop it.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_book->FindWindow(id));
        m_book->ProcessWindowEvent(click);
    }

    void Radio(int id)
    {
        wxCommandEvent click(wxEVT_RADIOBUTTON, id);
        click.SetInt(1);
        m_book->ProcessWindowEvent(click);
    }

    // What a table reports when its cell is clicked.
    void ChooseCell(int table, const wxString& name)
    {
        // The table's id serves as event id and as number, and the string is the full path of the
        // picture and not its bare name.
        wxCommandEvent chosen(wxEVT_BITMAP_LIST_SELECTED, table);
        chosen.SetInt(table);
        chosen.SetString(name);
        m_book->ProcessWindowEvent(chosen);
    }

    void SelectProject(const wxString& name)
    {
        // Selecting by code sends no event, so the event is made by hand afterwards. As with a
        // real click the list has already moved when the book hears of it, which is why a refused
        // change must set the selection back.
        auto* list = Control<wxListBox>(VDScrapBook::ID_PROJECT_LIST);
        list->SetStringSelection(name);
        wxCommandEvent selected(wxEVT_LISTBOX, VDScrapBook::ID_PROJECT_LIST);
        selected.SetInt(list->GetSelection());
        m_book->ProcessWindowEvent(selected);
    }

    // The entries in the order shown, samples and own projects together.
    wxArrayString ListEntries() const
    {
        return Control<wxListBox>(VDScrapBook::ID_PROJECT_LIST)->GetStrings();
    }

    // Sets the name to Trip again, so a test that changed newName gets the usual project here. The
    // paper defaults to an upright 1200 x 1600.
    void NewTrip(const wxSize& paper = wxSize(1200, 1600))
    {
        m_book->newName = wxS("Trip");
        m_book->newPaper = paper;
        Click(VDScrapBook::ID_NEW_PROJECT);
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    // Message boxes end up in its list instead of on the screen, and messageReply is the answer to
    // questions. Tests compare the length of the list to prove that nothing further was asked.
    test::RecordingUserInterface m_ui;
    // Belongs to wxWidgets once created. After a successful Close() a test must set it to null, or
    // the destructor would touch a deleted window.
    TestScrapBook* m_book = nullptr;
};

TEST_F(VDScrapBookGui, StartsOnTheProjectsTabWithEveryControl)
{
    Open();
    // The fixture made only the documents folder, so the ScrapBook folder inside it comes from
    // opening the editor.
    EXPECT_TRUE(wxDirExists(Projects()));
    EXPECT_EQ(m_book->GetMinSize(), wxSize(800, 600));
    EXPECT_EQ(m_book->GetName(), wxS("Scrapbook"));
    // Written as plain numbers and not through the enum, so that moving a control to another
    // number shows up here.
    const int ids[] = {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012,
                       10013, 10014, 10015, 10016, 10017, 10020, 10024, 10025, 10026, 10027, 10028, 10029,
                       10030, 10031, 10032, 10034, 10035, 10036, 10037, 10040, 10041, 10042, 10043, 10044,
                       10046, 10047, 10048, 10053, 10054, 10055, 10056, 10057, 10058, 10059, 10060, 10061,
                       10062, 10063, wxID_OK};
    for (int id : ids)
        EXPECT_NE(m_book->FindWindow(id), nullptr) << id;
    EXPECT_FALSE(Control(VDScrapBook::ID_COPIES)->IsShown());
    EXPECT_FALSE(Control(VDScrapBook::ID_PREV)->IsEnabled());
    EXPECT_TRUE(Control(VDScrapBook::ID_NEXT)->IsEnabled());
    // The text tools depend on a selected text, and an editor without a project has none.
    for (int id : {VDScrapBook::ID_TEXT, VDScrapBook::ID_FONT_FACE, VDScrapBook::ID_FONT_SIZE, VDScrapBook::ID_BOLD,
                   VDScrapBook::ID_ALIGN_LEFT, VDScrapBook::ID_TEXT_COLOUR})
        EXPECT_FALSE(Control(id)->IsEnabled()) << id;
    EXPECT_EQ(Control<wxComboBox>(VDScrapBook::ID_FONT_SIZE)->GetValue(), wxS("48"));
    EXPECT_TRUE(Control<VDBitmapButton>(VDScrapBook::ID_ALIGN_LEFT)->IsSelected());
    EXPECT_TRUE(Control<VDBitmapButton>(VDScrapBook::ID_PROJECTS_TAB)->IsSelected());
    EXPECT_TRUE(Control(VDScrapBook::ID_PROJECTS_PANEL)->IsShown());
    EXPECT_FALSE(Control(VDScrapBook::ID_PAGE_AREA_PANEL)->IsShown());
    EXPECT_TRUE(test::SaveScreenshot(m_book, wxS("scrapbook_projects_tab")));

    // Nothing to design yet.
    for (int id : {VDScrapBook::ID_DESIGN_TAB, VDScrapBook::ID_NEXT}) {
        // The tab button and the Next button lead to the same place, so both must be refused in
        // the same way.
        Click(id);
        ASSERT_FALSE(m_ui.messages.empty());
        EXPECT_EQ(m_ui.messages.back().text, wxS("Please Create a Project"));
        EXPECT_EQ(m_ui.messages.back().caption, wxS("Error"));
        EXPECT_EQ(m_book->GetCurrentTab(), VDScrapBook::TAB_PROJECTS);
    }
    // With no project there is nothing to confirm: the count stays at the two messages from the
    // loop above.
    Click(VDScrapBook::ID_DELETE_PROJECT);
    EXPECT_EQ(m_ui.messages.size(), 2u);
}

TEST_F(VDScrapBookGui, NewProjectIsWrittenAndItsPagesAddedAndDeleted)
{
    Open();
    NewTrip();
    const wxString file = ProjectFile(wxS("Trip"));
    const wxString golden = m_dir.File(wxS("golden.xml"));
    // The file is compared byte for byte: one space of indent per level, and a PageColor of white
    // although no colour was picked.
    test::WriteTextFile(golden, wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<ScrapBook>\n"
                                    " <Page1>\n"
                                    "  <PaperSize Width=\"1200\" Height=\"1600\"/>\n"
                                    "  <PageColor Red=\"255\" Green=\"255\" Blue=\"255\"/>\n"
                                    " </Page1>\n"
                                    "</ScrapBook>\n"));
    EXPECT_TRUE(SameFiles(file, golden)) << test::CaptureShell(wxS("cat ") + Quoted(file));
    EXPECT_TRUE(wxDirExists(Projects() + wxS("/Trip/Images")));
    EXPECT_EQ(m_book->GetCurrentTab(), VDScrapBook::TAB_DESIGN);
    EXPECT_TRUE(Control(VDScrapBook::ID_PAGE_AREA_PANEL)->IsShown());
    EXPECT_EQ(m_book->GetTitle(), wxS("Scrapbook: Trip"));
    EXPECT_EQ(m_book->GetPage()->GetPageSize(), wxSize(1200, 1600));
    EXPECT_EQ(m_book->GetPage()->GetPageColour(), *wxWHITE);
    // The new project is on the disk already, so it does not start out as modified.
    EXPECT_FALSE(m_book->GetPage()->m_modified);
    EXPECT_EQ(ListEntries(), Strings({wxS("Trip")}));
    EXPECT_TRUE(test::SaveScreenshot(m_book, wxS("scrapbook_design_tab")));

    // Starting from Page1, two clicks give three tiles. The newest page becomes the current one,
    // and as it is the last, only the way back is enabled.
    auto* tiles = Control<VDImgTable>(VDScrapBook::ID_PAGE_TILES);
    Click(VDScrapBook::ID_ADD_PAGE);
    Click(VDScrapBook::ID_ADD_PAGE);
    ASSERT_EQ(tiles->GetCount(), 3);
    EXPECT_EQ(tiles->GetSelectedName(), wxS("Page3"));
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page3"));
    EXPECT_FALSE(Control(VDScrapBook::ID_NEXT_PAGE)->IsEnabled());
    EXPECT_TRUE(Control(VDScrapBook::ID_PREV_PAGE)->IsEnabled());
    // Page 3 told apart from the others by its colour.
    m_book->colour = *wxBLUE;
    Click(VDScrapBook::ID_BACKGROUND_COLOUR);
    // Stepping back must first carry the blue of Page3 into the tree, otherwise it would be lost
    // when Page2 is loaded.
    Click(VDScrapBook::ID_PREV_PAGE);
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    EXPECT_EQ(tiles->GetSelectedName(), wxS("Page2"));

    // Saving clears the modified flag, so finding it set further down can only come from deleting
    // the page.
    Click(VDScrapBook::ID_SAVE);
    m_ui.messageReply = wxYES;
    Click(VDScrapBook::ID_DELETE_PAGE);
    ASSERT_FALSE(m_ui.messages.empty());
    EXPECT_EQ(m_ui.messages.back().text, wxS("Do you really want to delete the page?"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Delete Page"));
    // Page2 of three is deleted. The former Page3 takes its place and its name, which the blue
    // colour proves: a page that had merely kept the name Page2 would be white.
    EXPECT_EQ(tiles->GetCount(), 2);
    EXPECT_EQ(m_book->GetPageCount(), 2);
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    EXPECT_EQ(tiles->GetSelectedName(), wxS("Page2"));
    EXPECT_EQ(m_book->GetPage()->GetPageColour(), *wxBLUE);
    EXPECT_TRUE(m_book->GetPage()->m_modified);
    ASSERT_TRUE(m_book->SaveProject());
    // The same seen from the file: two page elements are left, and the second is named Page2 and
    // is blue, so the renaming was saved too.
    EXPECT_EQ(XPath(file, wxS("count(/ScrapBook/*)")), wxS("2"));
    EXPECT_EQ(XPath(file, wxS("string(/ScrapBook/*[2]/PageColor/@Blue)")), wxS("255"));
    EXPECT_EQ(XPath(file, wxS("name(/ScrapBook/*[2])")), wxS("Page2"));
}

TEST_F(VDScrapBookGui, WithoutADocumentsFolderTheBooksAreKeptInTheHomeFolder)
{
    // Replaces the settings file of the fixture by one without the documents entry, before the
    // editor is opened.
    test::WriteTextFile(m_home.File(wxS(".config/user-dirs.dirs")), wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"));
    ASSERT_TRUE(wxFileName::Rmdir(m_home.File(wxS("Documents")), wxPATH_RMDIR_RECURSIVE));
    // Makes sure the case under test is really there; with a documents folder still found, the
    // checks below would prove nothing.
    ASSERT_TRUE(GetMyDocumentsFolder().empty());
    Open();
    NewTrip();
    // The book falls back to a ScrapBook folder directly in the home folder, and creating and
    // listing work there as usual.
    EXPECT_TRUE(wxFileExists(m_home.File(wxS("ScrapBook/Trip/Scrapbook.xml"))));
    EXPECT_EQ(ListEntries(), Strings({wxS("Trip")}));
    EXPECT_EQ(m_book->GetTitle(), wxS("Scrapbook: Trip"));
}

TEST_F(VDScrapBookGui, DeletingTheOnlyPageOffersToDeleteTheProject)
{
    Open();
    NewTrip();
    // The added text leaves the page modified, so the later close without a question shows that
    // edits of a deleted project are dropped.
    Click(VDScrapBook::ID_ADD_TEXT);
    m_ui.messageReply = wxYES;
    Click(VDScrapBook::ID_DELETE_PAGE);
    // One message only: the question about the project takes the place of the one about the page.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("This is the last page of project Trip.\n Do you want to delete this project?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Delete Project"));
    EXPECT_FALSE(wxDirExists(Projects() + wxS("/Trip")));
    EXPECT_EQ(m_book->GetCurrentTab(), VDScrapBook::TAB_PROJECTS);
    EXPECT_TRUE(Control<VDBitmapButton>(VDScrapBook::ID_PROJECTS_TAB)->IsSelected());
    EXPECT_TRUE(ListEntries().empty());
    // Deleting clears the page area and the project name as well as the folder, so nothing of Trip
    // can be saved again.
    EXPECT_EQ(m_book->GetPage()->GetItems().GetCount(), 0u);
    EXPECT_TRUE(m_book->GetProjectName().empty());
    EXPECT_EQ(m_book->GetTitle(), wxS("Scrapbook"));
    // Nothing is asked on closing: what was deleted is not saved.
    EXPECT_TRUE(m_book->Close(false));
    // The window is gone after the next events, so the pointer is dropped before they run.
    m_book = nullptr;
    test::PumpEventsOnce();
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(VDScrapBookGui, ANameAlreadyThereIsRefused)
{
    // Old has a wide page, 1600 x 1200, so that it can be told from the 1200 x 1600 that NewTrip
    // asks for.
    MakeProject(wxS("Old"), wxS("<ScrapBook><Page1><PaperSize Width=\"1600\" Height=\"1200\"/></Page1></ScrapBook>"));
    MakeProject(wxS("Trip"), wxString());
    Open();
    // The folder without its file is not listed, and cannot be made again.
    EXPECT_EQ(ListEntries(), Strings({wxS("Old")}));
    // The folder alone is enough for the refusal, and the project open before stays open with its
    // title, tiles and paper size.
    NewTrip();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error creating new project"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    EXPECT_EQ(m_book->GetProjectName(), wxS("Old"));
    EXPECT_EQ(m_book->GetTitle(), wxS("Scrapbook: Old"));
    EXPECT_EQ(Control<VDImgTable>(VDScrapBook::ID_PAGE_TILES)->GetCount(), 1);
    EXPECT_EQ(m_book->GetPage()->GetPageSize(), wxSize(1600, 1200));
    // The refused attempt must not leave a file in the folder that was there already.
    EXPECT_FALSE(wxFileExists(ProjectFile(wxS("Trip"))));

    // Differs from Old in case alone. The file system could hold both, but the book compares names
    // without regard to case.
    m_book->newName = wxS("old");
    Click(VDScrapBook::ID_NEW_PROJECT);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    // The message repeats the name as typed, not as it is listed. This check has its own text and
    // caption, apart from the failure to create the folder.
    EXPECT_EQ(m_ui.messages[1].text, wxS("A Scrapbook old already exists.\nYou cannot create project with existing "
                                         "name."));
    EXPECT_EQ(m_ui.messages[1].caption, wxS("Project Exists"));
}

TEST_F(VDScrapBookGui, SamplesListFirstThenOwnProjectsByCharacterCode)
{
    // Made in the reverse of the expected order, so that the sorting is what puts Birthday first.
    MakeSample(wxS("Zoo"), {wxS("255")});
    MakeSample(wxS("Birthday"), {wxS("255")});
    const wxString page = wxS("<ScrapBook><Page1/></ScrapBook>");
    MakeProject(wxS("a"), page);
    MakeProject(wxS("B"), page);
    // Has a valid file, so it can be missing from the list only for its leading dot, whereas Empty
    // is missing for want of a file.
    MakeProject(wxS(".hidden"), page);
    MakeProject(wxS("Empty"), wxString());
    Open();
    // B has the code 66 and a has 97, so B comes first; an order that ignored case would give a
    // before B.
    EXPECT_EQ(ListEntries(), Strings({wxS("Birthday"), wxS("Zoo"), wxS("B"), wxS("a")}));
    // The first own project opens.
    EXPECT_EQ(m_book->GetProjectName(), wxS("B"));
}

TEST_F(VDScrapBookGui, PagesAreCountedUntilTheFirstGapAndBrowsedInDocumentOrder)
{
    // The root is called Other, which does not keep the project from opening. Page3 is left out,
    // and the pages carry their own colours or sizes to be told apart by.
    MakeProject(wxS("Gaps"), wxS("<Other><Page1><PaperSize Width=\"1200\" Height=\"1200\"/></Page1>"
                                 "<Page2><PageColor Red=\"0\" Green=\"255\" Blue=\"0\"/></Page2>"
                                 "<Page4><PageColor Red=\"0\" Green=\"0\" Blue=\"255\"/></Page4></Other>"));
    // The tags are not closed, so the file exists and is listed but cannot be parsed.
    MakeProject(wxS("Broken"), wxS("<ScrapBook><Page1>"));
    Open();
    // Broken sorts before Gaps and is therefore the project opened at the start, so Gaps has to be
    // selected.
    SelectProject(wxS("Gaps"));
    // Counting looks for Page1, Page2 and so on, and stops at the missing Page3: two pages,
    // although the file holds three.
    EXPECT_EQ(m_book->GetPageCount(), 2);
    EXPECT_EQ(Control<VDImgTable>(VDScrapBook::ID_PAGE_TILES)->GetCount(), 2);
    EXPECT_TRUE(m_book->GetPage()->m_editingEnabled);
    Click(VDScrapBook::ID_NEXT_PAGE);
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    // Browsing follows the elements of the file and not the numbers, so from Page2 it gets to
    // Page4, which the count leaves out.
    Click(VDScrapBook::ID_NEXT_PAGE);
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page4"));
    EXPECT_EQ(m_book->GetPage()->GetPageColour(), *wxBLUE);
    EXPECT_FALSE(Control(VDScrapBook::ID_NEXT_PAGE)->IsEnabled());

    // The unreadable project becomes the current one by name but has no page, so both arrows are
    // off.
    SelectProject(wxS("Broken"));
    EXPECT_EQ(m_book->GetProjectName(), wxS("Broken"));
    EXPECT_EQ(m_book->GetCurrentPageElement(), nullptr);
    EXPECT_EQ(m_book->GetPageCount(), 0);
    EXPECT_FALSE(Control(VDScrapBook::ID_NEXT_PAGE)->IsEnabled());
    EXPECT_FALSE(Control(VDScrapBook::ID_PREV_PAGE)->IsEnabled());
    // Without a page both must return early: no PostScript file appears, and not even the export
    // folder is made.
    Click(VDScrapBook::ID_PRINT);
    Click(VDScrapBook::ID_EXPORT);
    EXPECT_FALSE(wxFileExists(m_book->postscript));
    EXPECT_FALSE(wxDirExists(m_book->GetExportFolder()));
}

TEST_F(VDScrapBookGui, SavingPrunesOnlyUnusedPicturesAndAFailedSaveKeepsEverything)
{
    // The picture in use belongs to Page2 while Page1 is shown, so the pruning has to look through
    // the whole tree and not just the page on screen.
    const wxString folder =
        MakeProject(wxS("Trip"), wxS("<ScrapBook><Page1><PaperSize Width=\"1200\" Height=\"1600\"/></Page1>"
                                     "<Page2><Image Name=\"SBImage7.png\" PosX=\"1\" PosY=\"1\" Width=\"10\" "
                                     "Height=\"10\"/></Page2></ScrapBook>"));
    // One picture in use, one unused, and one unused with a leading dot, which a plain listing of
    // the folder would miss.
    for (const wxChar* name : {wxS("SBImage7.png"), wxS("SBImage123.png"), wxS(".SBImage9.png")})
        ASSERT_TRUE(test::MakePicture(folder + wxS("/Images/") + name, 10, 10, wxS("red")));
    // A folder among the pictures is not a picture file and must outlast the pruning.
    wxFileName::Mkdir(folder + wxS("/Images/Keep"), wxS_DIR_DEFAULT);
    Open();
    ASSERT_EQ(m_book->GetProjectName(), wxS("Trip"));
    ASSERT_TRUE(m_book->SaveProject());
    EXPECT_FALSE(wxFileExists(folder + wxS("/Images/SBImage123.png")));
    EXPECT_FALSE(wxFileExists(folder + wxS("/Images/.SBImage9.png")));
    EXPECT_TRUE(wxFileExists(folder + wxS("/Images/SBImage7.png")));
    EXPECT_TRUE(wxDirExists(folder + wxS("/Images/Keep")));
    EXPECT_EQ(XPath(ProjectFile(wxS("Trip")), wxS("string(/ScrapBook/Page2/Image/@Name)")), wxS("SBImage7.png"));

    // A folder that cannot be written: the file and the pictures stay.
    const wxString before = m_dir.File(wxS("before.xml"));
    // Copied after the first save, since that save has written the file anew; the text given above
    // would no longer match.
    ASSERT_TRUE(wxCopyFile(ProjectFile(wxS("Trip")), before));
    // Not used by any page, so a save that pruned before it knew the file was written would remove
    // it.
    ASSERT_TRUE(test::MakePicture(folder + wxS("/Images/SBImage5.png"), 10, 10, wxS("red")));
    m_book->colour = *wxGREEN;
    Click(VDScrapBook::ID_BACKGROUND_COLOUR);
    {
        // The scope ends the write protection right after the attempt, so that the checks and the
        // cleaning up find a normal folder.
        test::ReadOnlyFolder readOnly(folder);
        EXPECT_FALSE(m_book->SaveProject());
    }
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Failed to save scrapbook project"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_TRUE(SameFiles(ProjectFile(wxS("Trip")), before));
    EXPECT_TRUE(wxFileExists(folder + wxS("/Images/SBImage5.png")));
    // The flag and the new colour stay after the failure, so the user can try to save again or is
    // still asked on closing.
    EXPECT_TRUE(m_book->GetPage()->m_modified);
    EXPECT_EQ(m_book->GetPage()->GetPageColour(), *wxGREEN);
}

TEST_F(VDScrapBookGui, CopiesAndDeletes)
{
    // The project Copied bears the name that the book's preset answer gives, which makes the first
    // copy collide.
    MakeSample(wxS("Birthday"), {wxS("10"), wxS("20")});
    MakeProject(wxS("Copied"), wxS("<ScrapBook><Page1/></ScrapBook>"));
    Open();
    // An own project is opened at the start when there is one, so the sample has to be selected
    // first.
    SelectProject(wxS("Birthday"));
    const wxString sample = Fixture(wxS("SBSamples/Birthday/Scrapbook.xml"));

    // Onto a name already there: nothing changes.
    const wxString copiedBefore = test::CaptureShell(wxS("cat ") + Quoted(ProjectFile(wxS("Copied"))));
    Click(VDScrapBook::ID_COPY_PROJECT);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Failed to copy scrapbook project"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_EQ(test::CaptureShell(wxS("cat ") + Quoted(ProjectFile(wxS("Copied")))), copiedBefore);
    // The complete listing, hidden names included, shows that the refused copy left nothing behind
    // in the folder.
    EXPECT_EQ(test::CaptureShell(wxS("ls -A ") + Quoted(Projects() + wxS("/Copied"))), wxS("Images\nScrapbook.xml"));
    EXPECT_EQ(m_book->GetProjectName(), wxS("Birthday"));

    // A sample's copy is an own project, opened once the click is done.
    m_book->copyName = wxS("Party");
    Click(VDScrapBook::ID_COPY_PROJECT);
    // The files are copied by the time the click returns; only the opening of the copy is put off.
    EXPECT_TRUE(SameFiles(ProjectFile(wxS("Party")), sample));
    // Editing is off for a sample and on for an own project, so this flag turning on marks the
    // moment the copy is opened.
    EXPECT_TRUE(test::PumpUntil([this] { return m_book->GetPage()->m_editingEnabled; }));
    EXPECT_EQ(m_book->GetProjectFolder(), Projects() + wxS("/Party"));
    EXPECT_EQ(ListEntries(), Strings({wxS("Birthday"), wxS("Copied"), wxS("Party")}));
    EXPECT_EQ(m_book->GetPageCount(), 2);

    // A delete that cannot happen says so; one that can removes the folder.
    m_ui.messageReply = wxYES;
    {
        // Removing a folder needs write access to the folder above it, so the protection is put on
        // the projects folder and not on Party.
        test::ReadOnlyFolder readOnly(Projects());
        Click(VDScrapBook::ID_DELETE_PROJECT);
    }
    EXPECT_EQ(m_ui.messages.back().text, wxS("Failed to remove directory"));
    EXPECT_TRUE(wxDirExists(Projects() + wxS("/Party")));
    // After the failed delete the book has gone on to Copied, so the next click on delete concerns
    // that project.
    EXPECT_EQ(m_book->GetProjectName(), wxS("Copied"));
    Click(VDScrapBook::ID_DELETE_PROJECT);
    EXPECT_EQ(m_ui.messages.back().text, wxS("Do you really want to delete Copied project?"));
    EXPECT_FALSE(wxDirExists(Projects() + wxS("/Copied")));
    EXPECT_EQ(ListEntries(), Strings({wxS("Birthday")}));

    // A sample is never deleted.
    Click(VDScrapBook::ID_DELETE_PROJECT);
    EXPECT_EQ(m_ui.messages.back().text, wxS("You cannot delete the sample project!"));
    EXPECT_TRUE(wxFileExists(sample));
}

TEST_F(VDScrapBookGui, ASampleIsPreviewedButNeverWritten)
{
    // There are no own projects here, so the sample is what opens at the start.
    MakeSample(wxS("Birthday"), {wxS("10"), wxS("20")});
    Open();
    ASSERT_EQ(m_book->GetProjectName(), wxS("Birthday"));
    EXPECT_FALSE(m_book->GetPage()->m_editingEnabled);
    EXPECT_EQ(m_book->GetPage()->GetPageColour(), wxColour(10, 0, 0));
    // One checksum line per file. The output of find comes in no fixed order, hence the sort; a
    // changed, added or removed file would all make the text differ.
    const wxString snapshot = test::CaptureShell(wxS("cd ") + Quoted(m_dir.File(wxS("SBSamples"))) +
                                                 wxS(" && find . -type f -exec md5sum {} + | sort"));

    m_ui.messageReply = wxNO;
    // Answering No must undo the click fully: the tab stays, and the button that was pressed gives
    // the selection back to the projects tab.
    Click(VDScrapBook::ID_DESIGN_TAB);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("This is the sample project, which cannot be edited.\nDo you want to copy "
                                         "this project to another name?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Save"));
    EXPECT_EQ(m_book->GetCurrentTab(), VDScrapBook::TAB_PROJECTS);
    EXPECT_TRUE(Control<VDBitmapButton>(VDScrapBook::ID_PROJECTS_TAB)->IsSelected());

    // Saving a sample asks the same kind of question again. With No as the answer nothing is
    // written, as the unchanged checksums show.
    Click(VDScrapBook::ID_SAVE);
    EXPECT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(test::CaptureShell(wxS("cd ") + Quoted(m_dir.File(wxS("SBSamples"))) +
                                 wxS(" && find . -type f -exec md5sum {} + | sort")),
              snapshot);
}

TEST_F(VDScrapBookGui, TextsTakeTheirSizeAndSelectingOneCountsAsAnEdit)
{
    // Gives the later part of the test another project to switch to.
    MakeProject(wxS("Other"), wxS("<ScrapBook><Page1/></ScrapBook>"));
    Open();
    NewTrip();
    auto* size = Control<wxComboBox>(VDScrapBook::ID_FONT_SIZE);
    // The field is free text. A leading number is taken, so "36pt" gives 36, and a text without
    // one gives 0. The 48 comes last because the size field is compared with the selected text
    // again below.
    const struct
    {
        const wxChar* field;
        int size;
    } cases[] = {{wxS("36pt"), 36}, {wxS("large"), 0}, {wxS("48"), 48}};
    for (const auto& c : cases) {
        // Unlike SetValue(), this sends no event, so the text selected in the round before does
        // not change its size.
        size->ChangeValue(c.field);
        Click(VDScrapBook::ID_ADD_TEXT);
        // A new text is selected at once, which is what enables the text field and fills it.
        const SBText* text = m_book->GetPage()->GetSelectedText();
        ASSERT_TRUE(text) << c.field;
        EXPECT_EQ(text->GetSize(), c.size) << c.field;
        EXPECT_EQ(text->GetAlignment(), 0);
        EXPECT_EQ(Control<wxTextCtrl>(VDScrapBook::ID_TEXT)->GetValue(), wxS("Your text here"));
        EXPECT_EQ(text->GetText(), wxS("Your text here"));
        EXPECT_TRUE(Control(VDScrapBook::ID_TEXT)->IsEnabled());
    }
    // Starts from a clear flag, so that the selection alone can be blamed when it is set again.
    ASSERT_TRUE(m_book->SaveProject());
    EXPECT_FALSE(m_book->GetPage()->m_modified);

    // The page reports a selected text: the field shows it, and the page
    // counts as edited.
    wxCommandEvent selected(wxEVT_PAGE_TEXT_SELECTED, VDScrapBook::ID_PAGE);
    m_book->ProcessWindowEvent(selected);
    EXPECT_EQ(size->GetValue(), wxS("48"));
    EXPECT_TRUE(m_book->GetPage()->m_modified);
    // Cancelling the question keeps Trip open, and the list, which had already moved to Other,
    // must be set back to it.
    m_ui.messageReply = wxCANCEL;
    SelectProject(wxS("Other"));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The Scrapbook was modified. Save?"));
    EXPECT_EQ(m_book->GetProjectName(), wxS("Trip"));
    EXPECT_EQ(Control<wxListBox>(VDScrapBook::ID_PROJECT_LIST)->GetStringSelection(), wxS("Trip"));

    // The counterpart of the event above: with no text selected the tools are disabled again.
    wxCommandEvent deselected(wxEVT_PAGE_TEXT_DESELECTED, VDScrapBook::ID_PAGE);
    m_book->ProcessWindowEvent(deselected);
    EXPECT_FALSE(Control(VDScrapBook::ID_TEXT)->IsEnabled());
}

TEST_F(VDScrapBookGui, PatternsFramesAndColours)
{
    Open();
    NewTrip();
    const wxString file = ProjectFile(wxS("Trip"));
    // Full paths go in, but the file gets just the name, such as dots.jpg.
    ChooseCell(VDScrapBook::ID_PATTERNS, Fixture(wxS("Patterns/dots.jpg")));
    ChooseCell(VDScrapBook::ID_FRAMES, Fixture(wxS("SBFrames/gold.png")));
    ASSERT_TRUE(m_book->SaveProject());
    EXPECT_EQ(XPath(file, wxS("string(/ScrapBook/Page1/PagePattern/@Name)")), wxS("dots.jpg"));
    EXPECT_EQ(XPath(file, wxS("string(/ScrapBook/Page1/PageFrame/@Name)")), wxS("gold.png"));
    // A page has either a pattern or a colour in its file, so choosing the pattern takes the
    // colour element away.
    EXPECT_EQ(XPath(file, wxS("count(/ScrapBook/Page1/PageColor)")), wxS("0"));

    // A cancelled colour dialog changes nothing.
    m_book->colourOk = false;
    // Taking the colour would have removed the pattern, so the pattern still being there proves
    // that the cancel was heeded.
    Click(VDScrapBook::ID_BACKGROUND_COLOUR);
    EXPECT_TRUE(m_book->GetPage()->HasPattern());

    ChooseCell(VDScrapBook::ID_PATTERNS, Fixture(wxS("Patterns/A_nopattern.jpg")));
    ChooseCell(VDScrapBook::ID_FRAMES, Fixture(wxS("SBFrames/A_noframe.png")));
    ASSERT_TRUE(m_book->SaveProject());
    // Without the pattern the colour element is written again, while the frame simply disappears.
    EXPECT_EQ(XPath(file, wxS("count(/ScrapBook/Page1/PageColor)")), wxS("1"));
    EXPECT_EQ(XPath(file, wxS("count(/ScrapBook/Page1/PagePattern)")), wxS("0"));
    EXPECT_EQ(XPath(file, wxS("count(/ScrapBook/Page1/PageFrame)")), wxS("0"));
    EXPECT_EQ(Control<VDImgTable>(VDScrapBook::ID_PATTERNS)->GetSelectedName(),
              Fixture(wxS("Patterns/A_nopattern.jpg")));
}

TEST_F(VDScrapBookGui, PrintsEveryPageAndShowsThePageItHadAfterwards)
{
    Open();
    // Wider than high, so the print has to turn the paper, which shows in the PostScript header.
    NewTrip(wxSize(1600, 1200));
    Click(VDScrapBook::ID_ADD_PAGE);
    Click(VDScrapBook::ID_ADD_PAGE);
    // The middle one of three pages is shown, so a print that went back to the first or stayed on
    // the last would be noticed.
    Click(VDScrapBook::ID_PREV_PAGE);
    ASSERT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    ASSERT_TRUE(m_book->SaveProject());
    // Kept for a comparison at the end: printing loads the pages one after another, and none of
    // that may get into the file.
    const wxString saved = m_dir.File(wxS("saved.xml"));
    ASSERT_TRUE(wxCopyFile(ProjectFile(wxS("Trip")), saved));

    Click(VDScrapBook::ID_SHARE_TAB);
    Click(VDScrapBook::ID_PRINT);
    const wxString ps = Quoted(m_book->postscript);
    // The colon matters, as the pattern then does not match the %%Pages: line with the total.
    EXPECT_EQ(test::CaptureShell(wxS("grep -c '^%%Page:' ") + ps), wxS("3"));
    EXPECT_EQ(test::CaptureShell(wxS("grep -c '^%%Orientation: Landscape' ") + ps), wxS("1"));
    // Ghostscript's own count of the sheets.
    EXPECT_EQ(test::CaptureShell(wxS("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox ") + ps +
                                 wxS(" 2>&1 | grep -c HiResBoundingBox")),
              wxS("3"));

    // A print that stops after its first sheet.
    wxRemoveFile(m_book->postscript);
    m_book->lastSheet = 1;
    Click(VDScrapBook::ID_PRINT);
    EXPECT_EQ(test::CaptureShell(wxS("grep -c '^%%Page:' ") + ps), wxS("1"));
    // A print cut short must also restore the shown page and switch editing on again, not just one
    // that reaches its last page.
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    EXPECT_TRUE(m_book->GetPage()->m_editingEnabled);
    ASSERT_TRUE(m_book->SaveProject());
    EXPECT_TRUE(SameFiles(ProjectFile(wxS("Trip")), saved));
}

TEST_F(VDScrapBookGui, ExportsEveryPageIntoTheLibraryAlbumAndHidesItsNoticeLater)
{
    NodeRegistry registry;
    // The library is registered before the export, which has to find it to add the photos.
    auto* library = new NodeDB;
    registry.AddNode(library);
    wxTheApp->SetTopWindow(m_frame);
    // Counts the notices sent to the frame: one for each export, not one for each page.
    int refreshes = 0;
    m_frame->Bind(wxEVT_REFRESH_PHOTO_NODE, [&](wxCommandEvent& event) {
        ++refreshes;
        EXPECT_EQ(event.GetString(), wxS("Scrapbook Pages"));
        EXPECT_EQ(event.GetClientData(), library);
    });
    Open();
    NewTrip();
    Click(VDScrapBook::ID_ADD_PAGE);
    Click(VDScrapBook::ID_ADD_PAGE);
    Click(VDScrapBook::ID_PREV_PAGE);
    Click(VDScrapBook::ID_SHARE_TAB);
    const wxString database = Quoted(test::HomeSandbox::DataHome() + wxS("/ZoltTest/Trovanel.db"));
    // Joins the album's entries with its name, to count how many photos are in it.
    const wxString members = wxS("sqlite3 ") + database +
                             wxS(" \"SELECT count(*) FROM Album JOIN AlbumMaster USING (AlbumID) WHERE AlbumName = "
                                 "'Scrapbook Pages'\"");
    // The second round writes the same three paths again. The table of pictures and the album must
    // both stay at three, so photos already known are reused and not added twice.
    for (int round = 1; round <= 2; ++round) {
        Click(VDScrapBook::ID_EXPORT);
        EXPECT_EQ(refreshes, round);
        for (int page = 1; page <= 3; ++page) {
            const wxString path = m_book->GetExportFolder() + wxString::Format(wxS("/Trip_Page%d.jpg"), page);
            // The size is that of the paper, 1200 x 1600, and does not depend on how large the
            // page appears in the window.
            EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + Quoted(path)),
                      wxS("JPEG 1200x1600"));
            ContentItem* photo = library->FindPhotoByPath(path);
            ASSERT_TRUE(photo) << path;
            // A second export renews the thumbnails of the photos already there.
            if (round == 2) {
                EXPECT_TRUE(photo->HasThumbnail()) << path;
            }
        }
        EXPECT_EQ(test::CaptureShell(wxS("sqlite3 ") + database + wxS(" 'SELECT count(*) FROM PICTURES'")),
                  wxS("3"));
        EXPECT_EQ(test::CaptureShell(members), wxS("3"));
    }
    EXPECT_EQ(m_book->GetCurrentPageElement()->GetName(), wxS("Page2"));
    EXPECT_TRUE(m_book->GetPage()->m_editingEnabled);
    // The notice has no id to look for here, so it is found by its label among the direct children
    // of the book.
    wxWindow* notice = nullptr;
    for (wxWindow* child : m_book->GetChildren())
        if (child->GetLabel() == wxS("Exported to album \"Scrapbook Pages\""))
            notice = child;
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_TRUE(test::SaveScreenshot(m_book, wxS("scrapbook_exported")));
    // The notice disappears by itself after a while. The limit of 30000 milliseconds is for the
    // wait and not the time it is shown.
    EXPECT_TRUE(test::PumpUntil([notice] { return !notice->IsShown(); }, 30000));
}

TEST_F(VDScrapBookGui, ClosingAsksAndAddingAPictureGoesThroughTheChooser)
{
    Open();
    NewTrip();
    const wxString file = ProjectFile(wxS("Trip"));
    const wxString saved = m_dir.File(wxS("saved.xml"));
    // The state on the disk before the picture is added, for the check that answering No wrote
    // nothing.
    ASSERT_TRUE(wxCopyFile(file, saved));

    // The chooser takes the place of the book, which is hidden until the chooser has finished.
    Click(VDScrapBook::ID_ADD_IMAGE);
    VDOpenCropDlg* crop = m_book->GetCropDialog();
    ASSERT_TRUE(crop);
    EXPECT_FALSE(m_book->IsShown());
    // The picture is put into the project's own Images folder, and its path is then reported as
    // the chooser would report it.
    const wxString photo = m_book->GetProjectFolder() + wxS("/Images/SBImage42.png");
    ASSERT_TRUE(test::MakePicture(photo, 300, 200, wxS("green")));
    // Two reports: the path of a picture, then an empty one. The single item found afterwards
    // shows that the empty report adds no picture.
    for (const wxString& path : {photo, wxString()}) {
        auto* report = new wxCommandEvent(wxEVT_CROPPED_IMAGE_READY, 0);
        report->SetString(path);
        report->SetEventObject(crop);
        // The queue takes over the event and deletes it, so each report needs an event of its own
        // made with new. They arrive in the order they were queued.
        wxQueueEvent(m_book, report);
    }
    EXPECT_TRUE(test::PumpUntil([this] { return m_book->GetCropDialog() == nullptr; }));
    // The pointer is cleared before the window is really gone. Windows waiting for deletion are
    // removed in idle time, so that is run by hand until no window of this name is found.
    test::PumpUntil([] {
        wxTheApp->ProcessIdle();
        return !wxWindow::FindWindowByName(wxS("Scrapbook SelectImage"));
    });
    EXPECT_TRUE(m_book->IsShown());
    // The new picture is also the selected item, and adding it counts as an edit.
    ASSERT_EQ(m_book->GetPage()->GetItems().GetCount(), 1u);
    EXPECT_EQ(m_book->GetPage()->GetSelected(), m_book->GetPage()->GetItems().GetFirst()->GetData());
    EXPECT_TRUE(m_book->GetPage()->m_modified);

    // Cancel keeps the window; No closes it without writing.
    m_ui.messageReply = wxCANCEL;
    // False allows the close to be refused, and the return value tells whether it was.
    EXPECT_FALSE(m_book->Close(false));
    EXPECT_TRUE(m_book->IsShown());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The Scrapbook was modified. Save?"));
    m_ui.messageReply = wxNO;
    EXPECT_TRUE(m_book->Close(false));
    m_book = nullptr;
    test::PumpEventsOnce();
    // With No the added picture is discarded, and the file keeps the bytes it had when the project
    // was created.
    EXPECT_TRUE(SameFiles(file, saved));
}

// The printout alone, drawn into a memory picture.
class SBPrintoutGui : public ::testing::Test
{
protected:
    // Builds a page on a bare frame and a tree with Page1 in red and Page3 in blue. Page2 is
    // missing on purpose, for the blank sheet in the middle.
    SBPrintoutGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("printout"), wxDefaultPosition, wxSize(400, 300)))
    {
        m_page = new ScrapBookPage(m_frame, 10001, m_dir.File(wxS("frames")), m_dir.File(wxS("patterns")),
                                   m_dir.File(wxS("clipart")));
        m_frame->Show();
        m_root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("ScrapBook"));
        // The document owns the root from here on and frees it with all the pages below it.
        m_tree.SetRoot(m_root);
        AddPage(wxS("Page1"), wxS("255"), wxS("0"));
        AddPage(wxS("Page3"), wxS("0"), wxS("255"));
    }
    ~SBPrintoutGui() override
    {
        // Destroying the frame takes the page with it, as its child.
        m_frame->Destroy();
        test::PumpEventsOnce();
    }
    void AddPage(const wxString& name, const wxString& red, const wxString& blue)
    {
        // The constructor with a parent puts the new element in front of the others, so the pages
        // stand in the tree in the reverse of the order they were added.
        auto* page = new wxXmlNode(m_root, wxXML_ELEMENT_NODE, name);
        auto* paper = new wxXmlNode(page, wxXML_ELEMENT_NODE, wxS("PaperSize"));
        paper->AddAttribute(wxS("Width"), wxS("100"));
        paper->AddAttribute(wxS("Height"), wxS("50"));
        // Made without a parent and inserted after PaperSize, because the constructor with a
        // parent would place it in front.
        auto* colour = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("PageColor"));
        colour->AddAttribute(wxS("Red"), red);
        colour->AddAttribute(wxS("Green"), wxS("0"));
        colour->AddAttribute(wxS("Blue"), blue);
        page->InsertChildAfter(colour, paper);
    }
    // The sheet printed as page number, on a 200 x 300 picture.
    wxImage Sheet(SBPrintout& printout, int number)
    {
        // A new bitmap has undefined contents, so it is painted white before printing; otherwise
        // an unprinted area could not be checked.
        wxBitmap sheet(200, 300);
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPageSizePixels(200, 300);
        EXPECT_TRUE(printout.OnPrintPage(number));
        // The device context is local to this function, so the printout must let go of it before
        // it disappears.
        printout.SetDC(nullptr);
        // The bitmap has to be out of the device context before it is turned into an image.
        dc.SelectObject(wxNullBitmap);
        return sheet.ConvertToImage();
    }

    // Declared first, so it is there before the page gets its paths and lasts longer than the
    // members below.
    test::TempDir m_dir;
    wxFrame* m_frame;
    ScrapBookPage* m_page;
    wxXmlDocument m_tree;
    wxXmlNode* m_root = nullptr;
};

TEST_F(SBPrintoutGui, PrintsTheCountedPagesScaledToTheSheetWidth)
{
    // Before SetPages() the printout counts a single page, so 1 is there and 2 is not.
    SBPrintout printout(m_page, wxS("Printout"));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    printout.SetPages(3, m_root, true);
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_FALSE(printout.HasPage(4));

    // 100 x 50 on a 200 wide sheet: twice as large, at the corner.
    wxImage first = Sheet(printout, 1);
    // The scale is 200 / 100 = 2, so the page covers 200 x 100 pixels. The points (1, 1) and (198,
    // 98) lie just inside it, and (100, 102) lies just below.
    EXPECT_EQ(wxColour(first.GetRed(1, 1), first.GetGreen(1, 1), first.GetBlue(1, 1)), *wxRED);
    EXPECT_EQ(wxColour(first.GetRed(198, 98), first.GetGreen(198, 98), first.GetBlue(198, 98)), *wxRED);
    EXPECT_EQ(wxColour(first.GetRed(100, 102), first.GetGreen(100, 102), first.GetBlue(100, 102)), *wxWHITE);
    // No Page2: a blank sheet.
    wxImage second = Sheet(printout, 2);
    // The count of 3 decides which sheets exist, not the tree. For the missing Page2 printing
    // still reports success and leaves the paper white.
    EXPECT_EQ(wxColour(second.GetRed(10, 10), second.GetGreen(10, 10), second.GetBlue(10, 10)), *wxWHITE);
    wxImage third = Sheet(printout, 3);
    EXPECT_EQ(wxColour(third.GetRed(10, 10), third.GetGreen(10, 10), third.GetBlue(10, 10)), *wxBLUE);
    // Printing goes through the page window itself and turns its editing off. Nothing here turns
    // it on again, so that is left to the caller.
    EXPECT_FALSE(m_page->m_editingEnabled);

    // One page: the one shown, whatever the book holds.
    printout.SetPages(3, m_root, false);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    // Blue, because printing sheet 3 left Page3 in the page window, and that is what now counts as
    // the page shown.
    wxImage shown = Sheet(printout, 1);
    EXPECT_EQ(wxColour(shown.GetRed(10, 10), shown.GetGreen(10, 10), shown.GetBlue(10, 10)), *wxBLUE);
}

TEST_F(SBPrintoutGui, PrintedEveryPageSpansTheSheetWidth)
{
    // Fills the gap in black. It is added last, so the right order of the sheets shows that pages
    // are found by name and not by their place in the tree.
    AddPage(wxS("Page2"), wxS("0"), wxS("0"));
    SBPrintout printout(m_page, wxS("Printout"));
    printout.SetPages(3, m_root, true);
    const wxString ps = m_dir.File(wxS("book.ps"));
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    // The limit of 5 lies above the three pages, so the printout's own count has to end the job.
    ASSERT_TRUE(test::PrintToPostScript(printout, m_frame, data, ps, 5));
    // At 20 dots per inch an A4 sheet is about 165 pixels wide, enough to judge plain colours.
    // Ghostscript numbers the pictures from 1 in place of %d.
    ASSERT_EQ(test::RunShell(wxS("gs -q -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r20 -o ") +
                             test::ShellQuote(m_dir.File(wxS("sheet%d.ppm"))) + wxS(" ") + test::ShellQuote(ps)),
              0);
    const wxColour expected[] = {*wxRED, *wxBLACK, *wxBLUE};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        wxImage image(m_dir.File(wxString::Format(wxS("sheet%d.ppm"), sheet)));
        ASSERT_TRUE(image.IsOk()) << sheet;
        // The page is half as high as it is wide, about 82 of some 234 pixels on A4, so a tenth of
        // the height, about 23, falls well inside it.
        const int y = image.GetHeight() / 10;
        // Points at 5 and 95 percent of the width: a page printed too small would leave the right
        // one white.
        for (int x : {image.GetWidth() / 20, image.GetWidth() * 19 / 20}) {
            const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            EXPECT_EQ(pixel, expected[sheet - 1]) << sheet << " at " << x;
        }
    }
    // No fourth sheet, although the limit given above would have allowed it.
    EXPECT_FALSE(wxFileExists(m_dir.File(wxS("sheet4.ppm"))));
}

} // namespace
