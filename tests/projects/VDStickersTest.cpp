/*
 * Drives the stickers editor as a live window in a sandboxed home folder and checks its controls,
 * its page and the files it leaves behind. The fixture prepares the folders and settings, then
 * builds a TestStickers, whose overrides answer the new-project question and divert printing to a
 * PostScript file. Tests send events straight to the window, so the effects can be checked on the
 * next line. Message boxes land in m_ui.messages, which grows through a test, and messageReply
 * supplies the answer to a question. A test that closes or replaces the window must keep
 * m_stickers in step, because the fixture's destructor destroys what it points to.
 */
#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/ProgramFolders.h"
#include "projects/StickersPage.h"
#include "projects/StickersPrintout.h"
#include "projects/VDOpenCropDlg.h"
#include "projects/VDStickers.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/projects/StickersPageFixture.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxIntTextCtrl.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// The editor with its dialogs and the printer stood in for: new projects
// get the preset name, prints go to a PostScript file.
class TestStickers : public VDStickers
{
public:
    using VDStickers::VDStickers;

    // Handed out again for each new project, so a test that wants a second one changes it before
    // the click.
    wxString newName = wxS("Labels");
    // Has to be set before the first print; the fixture points it at print.ps in its temporary
    // folder.
    wxString postscript;
    int prints = 0;
    // The range and corrections of the latest print, still zero if nothing has reached
    // SendToPrinter.
    int printedFrom = 0;
    int printedTo = 0;
    // In thousandths of an inch, going by the values checked below: 2/16 inch arrives as 125.
    int correctionX = 0;
    int correctionY = 0;

protected:
    // Returning true stands for a confirmed dialog. The layout is the same for each project: 3
    // columns by 10 rows, so 30 stickers to a sheet.
    bool AskNewProject(wxString& name, StickerLayout& layout) override
    {
        name = newName;
        layout = test::Address30();
        return true;
    }
    // False stands for a cancelled colour dialog.
    bool ChooseColour(wxColourData&) override { return false; }
    // Copies what the editor put into the printout before the print job runs, so a test can check
    // the range and corrections apart from the PostScript. The cast is unchecked and relies on the
    // editor passing a StickersPrintout.
    bool SendToPrinter(wxPrintout& printout, const wxPrintData& data) override
    {
        ++prints;
        auto& stickers = static_cast<StickersPrintout&>(printout);
        printedFrom = stickers.m_from;
        printedTo = stickers.m_to;
        correctionX = stickers.m_correctionX;
        correctionY = stickers.m_correctionY;
        return test::PrintToPostScript(printout, this, data, postscript, 1);
    }
};

// Sets up one open editor per test. The members are built before the constructor's body runs and
// outlive the destructor's body, so the sandbox and the event loop are there for the window's
// whole life, including its delayed deletion.
class VDStickersGui : public test::ControlFixture
{
protected:
    // The order matters: the documents folder and the settings must be in place before the editor
    // is created, because its constructor already makes the Stickers and Images folders there.
    VDStickersGui()
    {
        // The documents folder of the sandbox's user.
        test::WriteTextFile(m_home.File(wxS(".config/user-dirs.dirs")),
                            wxS("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"));
        // With wxPATH_MKDIR_FULL missing parents are made too, and a folder that already exists is
        // no error.
        wxFileName::Mkdir(m_home.File(wxS("Documents")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The program's own skin, drawn at build time.
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        m_config->Write(wxS("/Paths/Clipart"), wxS("Clipart"));
        m_config->Write(wxS("/Paths/StickerTemplates"), wxS("StickerTemplates"));
        EXPECT_TRUE(m_document.Load());
        // The window is released with Destroy, not delete, as wxWidgets requires for top-level
        // windows.
        m_stickers = new TestStickers(m_frame, nullptr);
        m_stickers->postscript = m_dir.File(wxS("print.ps"));
        m_stickers->Show();
    }
    // Destroy on a top-level window only schedules the deletion, so one round of events lets it
    // happen while the sandbox still exists. The pointer is null when a test has closed the window
    // itself.
    ~VDStickersGui() override
    {
        if (m_stickers)
            m_stickers->Destroy();
        test::PumpEventsOnce();
    }

    // Finds a child window at any depth. The result is null both when no window has the id and
    // when it is of another class than T, so a test that uses it without a check relies on both
    // being right.
    template <typename T = wxWindow>
    T* Control(int id) const
    {
        return dynamic_cast<T*>(m_stickers->FindWindow(id));
    }

    // Sends the button's event directly to the editor and returns when the handler is done. No
    // mouse is involved, so a disabled or hidden button does not hold the event back; tests check
    // IsEnabled separately where it matters.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_stickers->FindWindow(id));
        m_stickers->ProcessWindowEvent(click);
    }

    // Delivers the event only; the radio button's own value is not touched. The 1 is what
    // IsChecked reports to the handler.
    void Radio(int id)
    {
        wxCommandEvent click(wxEVT_RADIOBUTTON, id);
        click.SetInt(1);
        m_stickers->ProcessWindowEvent(click);
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    TestStickers* m_stickers = nullptr;
};

// With no project, the tabs and buttons that need one are off and New Project stays on. Next
// becomes available after a click on the projects tab, but then only brings up a message and stays
// on that tab.
TEST_F(VDStickersGui, FreshHomeHasNoProjectAndAsksForOne)
{
    const wxString projects = GetMyDocumentsFolder() + wxS("/Stickers");
    EXPECT_TRUE(wxDirExists(projects));
    EXPECT_TRUE(wxDirExists(projects + wxS("/Images")));
    EXPECT_EQ(Control<wxListBox>(VDStickers::ID_PROJECT_LIST)->GetCount(), 0u);
    for (int id : {VDStickers::ID_EDIT_TAB, VDStickers::ID_CLIPART_TAB, VDStickers::ID_PRINT_TAB, VDStickers::ID_NEXT,
                   VDStickers::ID_SAVE, VDStickers::ID_DELETE_PROJECT, VDStickers::ID_PREV})
        EXPECT_FALSE(Control(id)->IsEnabled()) << id;
    EXPECT_TRUE(Control(VDStickers::ID_NEW_PROJECT)->IsEnabled());
    EXPECT_EQ(m_stickers->GetMinSize(), wxSize(800, 620));
    EXPECT_EQ(m_stickers->GetTitle(), wxS("Stickers"));
    EXPECT_EQ(Control<wxComboBox>(VDStickers::ID_FONT_SIZE)->GetValue(), wxS("24"));
    EXPECT_TRUE(Control<VDBitmapButton>(VDStickers::ID_ALIGN_LEFT)->IsSelected());
    for (int id = VDStickers::ID_PAGE; id <= VDStickers::ID_ADJUST_MARGINS; ++id) {
        // Ids outside these ranges are passed over, not required to be missing. For example 10025
        // lies within 10024 to 10035 but is excluded, so nothing is asserted about it.
        const bool known = id <= 10016 || id == 10019 || (id >= 10024 && id <= 10035 && id != 10025 && id != 10033) ||
                           (id >= 10040 && id <= 10044 && id != 10043) || id == 10047 ||
                           (id >= 10052 && id <= 10063 && id != 10056 && id != 10058);
        if (known) {
            EXPECT_NE(m_stickers->FindWindow(id), nullptr) << id;
        }
    }
    EXPECT_TRUE(test::SaveScreenshot(m_stickers, wxS("stickers_projects_tab")));

    Click(VDStickers::ID_PROJECTS_TAB);
    EXPECT_TRUE(Control(VDStickers::ID_NEXT)->IsEnabled());
    Click(VDStickers::ID_NEXT);
    // An ASSERT, since the lines below index into the list and would read past its end if no
    // message had come.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please Create a Project"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_EQ(m_stickers->GetCurrentTab(), VDStickers::TAB_PROJECTS);
}

TEST_F(VDStickersGui, WithoutADocumentsFolderTheSheetsAreKeptInTheHomeFolder)
{
    // The fixture's editor was created with the documents folder present, so it has to be gone
    // before the folder is taken away. It has already made Stickers/Images in there, hence the
    // recursive removal.
    m_stickers->Destroy();
    test::PumpEventsOnce();
    test::WriteTextFile(m_home.File(wxS(".config/user-dirs.dirs")), wxS(""));
    ASSERT_TRUE(wxFileName::Rmdir(m_home.File(wxS("Documents")), wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(GetMyDocumentsFolder().empty());
    test::TempDir started;
    // Moves to an empty working folder, so that sheets stored under a relative path would show up
    // there and fail the last check. Declared after the temporary folder, it is destroyed before
    // it.
    test::ScopedWorkingFolder working(started.Path());
    m_stickers = new TestStickers(m_frame, nullptr);
    EXPECT_TRUE(wxDirExists(m_home.File(wxS("Stickers/Images"))));
    EXPECT_FALSE(wxDirExists(started.File(wxS("Stickers"))));
}

// The project file exists as soon as the project is made, without a save, and the page counts as
// unmodified. A name that differs only in case is refused.
TEST_F(VDStickersGui, NewProjectIsWrittenAtOnceAndEdited)
{
    Click(VDStickers::ID_NEW_PROJECT);
    const wxString file = m_stickers->GetProjectFile(wxS("Labels"));
    ASSERT_TRUE(wxFileExists(file));
    // The helper gives the tag followed by its attributes, so the part before the first space is
    // the tag itself.
    EXPECT_EQ(test::PythonElement(file, wxS("StickerSize")).BeforeFirst(' ', nullptr), wxS("StickerSize"));
    // The surrounding spaces make the match exact: Rows=100 would not pass for Rows=10.
    EXPECT_TRUE(test::PythonElement(file, wxS("StickerSize")).Contains(wxS(" Columns=3 Rows=10 ")));
    // Read by Python's XML parser, so the file is checked independently of the wxWidgets code.
    EXPECT_EQ(test::CaptureShell(wxS("python3 -c \"import sys, xml.etree.ElementTree as E; "
                                     "print(E.parse(sys.argv[1]).getroot().tag)\" ") +
                                 test::ShellQuote(file)),
              wxS("Stickers"));
    EXPECT_EQ(Control<wxListBox>(VDStickers::ID_PROJECT_LIST)->GetStringSelection(), wxS("Labels"));
    EXPECT_EQ(m_stickers->GetCurrentTab(), VDStickers::TAB_EDIT);
    EXPECT_EQ(m_stickers->GetTitle(), wxS("Stickers Project: Labels"));
    EXPECT_EQ(Control<wxIntTextCtrl>(VDStickers::ID_FROM)->GetIntValue(), 1);
    // The default range covers one whole sheet: 3 columns times 10 rows.
    EXPECT_EQ(Control<wxIntTextCtrl>(VDStickers::ID_TO)->GetIntValue(), 30);
    EXPECT_FALSE(m_stickers->GetPage()->m_modified);
    EXPECT_TRUE(test::SaveScreenshot(m_stickers, wxS("stickers_edit_tab")));

    // The message quotes the name as typed, "labels", while the list still holds the single
    // project "Labels".
    m_stickers->newName = wxS("labels");
    Click(VDStickers::ID_NEW_PROJECT);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("A Stickers project labels already exists.\nYou cannot create project with existing name."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Project Exists"));
    EXPECT_EQ(Control<wxListBox>(VDStickers::ID_PROJECT_LIST)->GetCount(), 1u);

    Click(VDStickers::ID_CLIPART_TAB);
    EXPECT_TRUE(test::SaveScreenshot(m_stickers, wxS("stickers_clipart_tab")));
    Click(VDStickers::ID_PRINT_TAB);
    EXPECT_TRUE(test::SaveScreenshot(m_stickers, wxS("stickers_print_tab")));
}

TEST_F(VDStickersGui, TextEditingAndClosing)
{
    Click(VDStickers::ID_NEW_PROJECT);
    const wxString file = m_stickers->GetProjectFile(wxS("Labels"));
    // The file as written at creation, kept to show at the end that answering No changed nothing
    // on disk.
    const wxString saved = test::CaptureShell(wxS("cat ") + test::ShellQuote(file));
    // ChangeValue sends no event, so the editor meets the text only when it adds an item. What is
    // not a number gives size 0.
    Control<wxComboBox>(VDStickers::ID_FONT_SIZE)->ChangeValue(wxS("abc"));
    Click(VDStickers::ID_ADD_TEXT);
    SBText* text = m_stickers->GetPage()->GetSelectedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetSize(), 0);
    auto* field = Control<wxTextCtrl>(VDStickers::ID_TEXT);
    EXPECT_EQ(field->GetValue(), wxS("Your text here"));
    EXPECT_EQ(text->GetText(), wxS("Your text here"));
    // Unlike ChangeValue, SetValue sends a text event, and through it the selected item follows
    // the field.
    field->SetValue(wxS("Happy birthday"));
    EXPECT_EQ(text->GetText(), wxS("Happy birthday"));
    Click(VDStickers::ID_BOLD);
    EXPECT_TRUE(Control<VDBitmapButton>(VDStickers::ID_BOLD)->IsSelected());
    EXPECT_TRUE(text->IsBold());

    // Cancel keeps the window; No closes it without saving.
    m_ui.messageReply = wxCANCEL;
    // The false argument lets the editor veto the close; Close then returns false.
    EXPECT_FALSE(m_stickers->Close(false));
    EXPECT_TRUE(m_stickers->IsShown());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The Stickers project was modified. Save?"));
    m_ui.messageReply = wxNO;
    EXPECT_TRUE(m_stickers->Close(false));
    // The closed window is on its way to deletion, so the pointer is cleared or the destructor
    // would destroy it again.
    m_stickers = nullptr;
    test::PumpEventsOnce();
    EXPECT_EQ(test::CaptureShell(wxS("cat ") + test::ShellQuote(file)), saved);
}

TEST_F(VDStickersGui, DeletingOpensTheNeighbourAndKeepsWhatCannotBeRemoved)
{
    // Each new project becomes the open one, so Third is open when the loop ends.
    for (const wxString name : {wxS("First"), wxS("Second"), wxS("Third")}) {
        m_stickers->newName = name;
        Click(VDStickers::ID_NEW_PROJECT);
    }
    auto* list = Control<wxListBox>(VDStickers::ID_PROJECT_LIST);
    ASSERT_EQ(list->GetCount(), 3u);
    ASSERT_EQ(m_stickers->GetProjectName(), wxS("Third"));
    m_ui.messageReply = wxYES;

    // The last of three: the one before it opens.
    Click(VDStickers::ID_DELETE_PROJECT);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Do you really want to delete Third project?"));
    EXPECT_FALSE(wxFileExists(m_stickers->GetProjectFile(wxS("Third"))));
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetStringSelection(), wxS("Second"));
    EXPECT_EQ(m_stickers->GetProjectName(), wxS("Second"));
    EXPECT_EQ(m_stickers->GetTitle(), wxS("Stickers Project: Second"));

    // A file that cannot go stays listed and open.
    {
        // Removing a file needs write permission on its folder, so this makes the deletion fail.
        // The inner block ends the restriction before the next deletion.
        test::ReadOnlyFolder readOnly(m_stickers->GetProjectsFolder());
        Click(VDStickers::ID_DELETE_PROJECT);
    }
    // One question for Third, one for Second, then the failure: three messages, the last at index
    // 2.
    ASSERT_EQ(m_ui.messages.size(), 3u);
    EXPECT_EQ(m_ui.messages[2].text, wxS("Failed to remove project"));
    EXPECT_TRUE(wxFileExists(m_stickers->GetProjectFile(wxS("Second"))));
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(m_stickers->GetProjectName(), wxS("Second"));

    // The only one left: an empty page under the bare title.
    Click(VDStickers::ID_DELETE_PROJECT);
    EXPECT_EQ(m_stickers->GetProjectName(), wxS("First"));
    // Gives the page an unsaved item, so the checks below show that deleting empties the page and
    // clears its modified flag.
    Click(VDStickers::ID_ADD_TEXT);
    ASSERT_TRUE(m_stickers->GetPage()->GetSelectedText());
    Click(VDStickers::ID_DELETE_PROJECT);
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_TRUE(m_stickers->GetProjectName().empty());
    EXPECT_EQ(m_stickers->GetTitle(), wxS("Stickers"));
    EXPECT_EQ(m_stickers->GetPage()->GetItems().GetCount(), 0u);
    EXPECT_FALSE(m_stickers->GetPage()->m_modified);
    for (int id : {VDStickers::ID_EDIT_TAB, VDStickers::ID_SAVE, VDStickers::ID_DELETE_PROJECT})
        EXPECT_FALSE(Control(id)->IsEnabled()) << id;
}

TEST_F(VDStickersGui, TheFaceChoiceShowsArialOrTheFaceDrawnForIt)
{
    wxArrayString faces;
    GetFontFaceNames(faces);
    auto* choice = Control<wxChoice>(VDStickers::ID_FONT_FACE);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->GetCount(), faces.size());
    // Where Arial is not installed, the expected name is the face the system draws in its place,
    // so the test does not depend on the machine's fonts.
    const wxString drawn = faces.Index(wxS("Arial")) != wxNOT_FOUND ? wxString(wxS("Arial"))
                                                                    : test::FaceDrawnFor(wxS("Arial"));
    ASSERT_NE(faces.Index(drawn), wxNOT_FOUND) << drawn;
    EXPECT_EQ(choice->GetStringSelection(), drawn);
}

TEST_F(VDStickersGui, PrintingUsesTheRangeAndTheMargins)
{
    Click(VDStickers::ID_NEW_PROJECT);
    Click(VDStickers::ID_PRINT_TAB);
    Radio(VDStickers::ID_POSITION_STICKERS);
    auto* from = Control<wxIntTextCtrl>(VDStickers::ID_FROM);
    auto* to = Control<wxIntTextCtrl>(VDStickers::ID_TO);
    EXPECT_TRUE(from->IsEnabled());
    // From 3 to 2 runs backwards, so the editor reports it and the printer is not reached.
    from->SetIntValue(3);
    to->SetIntValue(2);
    Click(VDStickers::ID_PRINT);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Invalid Print Range."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Print Error"));
    EXPECT_EQ(m_stickers->prints, 0);

    // Filling the page takes the whole sheet: the print below covers 1 to 30 although 3 and 2 were
    // entered above.
    Radio(VDStickers::ID_FILL_PAGE);
    EXPECT_FALSE(from->IsEnabled());
    wxCommandEvent check(wxEVT_CHECKBOX, VDStickers::ID_ADJUST_MARGINS);
    check.SetInt(1);
    auto* box = Control<wxCheckBox>(VDStickers::ID_ADJUST_MARGINS);
    ASSERT_TRUE(box);
    // SetValue ticks the box without an event, and the event alone does not tick it, so both are
    // needed to imitate a user's click.
    box->SetValue(true);
    m_stickers->ProcessWindowEvent(check);
    auto* left = Control<wxChoice>(VDStickers::ID_LEFT_MARGIN);
    auto* top = Control<wxChoice>(VDStickers::ID_TOP_MARGIN);
    EXPECT_TRUE(left->IsEnabled());
    // Selecting by code sends no event, so these values count only because the editor reads the
    // choices when it prints.
    left->SetStringSelection(wxS("2/16 inch"));
    top->SetStringSelection(wxS("-1/16 inch"));
    Click(VDStickers::ID_PRINT);
    ASSERT_EQ(m_stickers->prints, 1);
    EXPECT_EQ(m_stickers->printedFrom, 1);
    EXPECT_EQ(m_stickers->printedTo, 30);
    EXPECT_EQ(m_stickers->correctionX, 125);
    // 1/16 inch is 62.5 thousandths; the half is dropped toward zero, giving -62 and not -63.
    EXPECT_EQ(m_stickers->correctionY, -62);
    const wxString header = test::CaptureShell(wxS("head -c 300 ") + test::ShellQuote(m_stickers->postscript));
    EXPECT_TRUE(header.Contains(wxS("%%DocumentPaperSizes: Letter"))) << header;
    EXPECT_TRUE(header.Contains(wxS("%%Orientation: Portrait"))) << header;
    // Each PostScript page ends in one showpage, so a single match means that all 30 stickers went
    // onto one sheet.
    EXPECT_EQ(test::CaptureShell(wxS("grep -c '^showpage' ") + test::ShellQuote(m_stickers->postscript)), wxS("1"));
}

TEST_F(VDStickersGui, CropReportSetsThePhoto)
{
    Click(VDStickers::ID_NEW_PROJECT);
    Click(VDStickers::ID_SET_IMAGE);
    VDOpenCropDlg* crop = m_stickers->GetCropDialog();
    ASSERT_TRUE(crop);
    // The editor hides while the crop dialog is up and returns once the dialog has reported.
    EXPECT_FALSE(m_stickers->IsShown());

    const wxString photo = m_dir.File(wxS("photo.png"));
    ASSERT_TRUE(test::MakePicture(photo, 300, 600, wxS("green")));
    // The empty path comes first, using the dialog opened above, and leaves the page without a
    // picture. The second round opens a new dialog and reports the photo.
    for (const wxString& path : {wxString(), photo}) {
        if (!m_stickers->GetCropDialog()) {
            Click(VDStickers::ID_SET_IMAGE);
            crop = m_stickers->GetCropDialog();
        }
        auto* report = new wxCommandEvent(wxEVT_CROPPED_IMAGE_READY, 0);
        report->SetString(path);
        report->SetEventObject(crop);
        // wxQueueEvent takes ownership of the event, which is why it is on the heap and not
        // deleted here.
        wxQueueEvent(m_stickers, report);
        test::PumpUntil([this] { return m_stickers->GetCropDialog() == nullptr; });
        // The dialog goes at idle time; only then can another one open.
        test::PumpUntil([] {
            wxTheApp->ProcessIdle();
            // Looked up by name because the editor has already dropped its pointer to the dialog.
            return !wxWindow::FindWindowByName(wxS("Stickers SelectImage"));
        });
        EXPECT_TRUE(m_stickers->IsShown());
        EXPECT_EQ(m_stickers->GetPage()->HasBackgroundImage(), !path.empty());
    }
    EXPECT_EQ(m_stickers->GetPage()->GetBackgroundPath(), photo);
}

} // namespace
