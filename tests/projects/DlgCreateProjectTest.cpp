/*
 * Drives the dialogs that ask for the name of a new project: the plain one, and the scrapbook and
 * sticker dialogs derived from it, which add a list to choose from. A test creates a dialog on the
 * fixture's frame, shows it without a modal loop, fills in the field and sends the OK click
 * itself. It then reads the outcome in two places: the messages recorded by the fixture, and the
 * dialog's own name, paper size or sheet layout. Sticker sheets come from a Stickers.xml that the
 * tests write into a temporary folder, which has to be done before the dialog is created.
 */
#include "core/GraphicsFolder.h"
#include "projects/DlgSBCreateProject.h"
#include "projects/DlgStckCreateProject.h"
#include "tests/common/WindowTreeDump.h"
#include "ui/VDTrnspStaticText.h"
#include "tests/ui/ControlFixture.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

class DlgCreateProjectGui : public test::ControlFixture
{
protected:
    DlgCreateProjectGui() { m_templates = m_dir.File(wxS("StickerTemplates")); }
    // The language test installs a pointer to its own local object. Clearing it here keeps later
    // tests from reaching an object that is gone.
    ~DlgCreateProjectGui() override { SetGraphicsFolderInstance(nullptr); }

    // Clicks OK as the button does.
    static void ClickOK(wxDialog* dialog)
    {
        // The event is handled before the call returns, so the caller can check messages and
        // visibility straight away. The button is set as the source because a hand-made event has
        // none.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->ProcessWindowEvent(click);
    }

    void WriteCatalogue(const wxString& folder, const wxString& stickers)
    {
        ASSERT_TRUE(test::WriteTextFile(folder + wxS("/Stickers.xml"), stickers));
    }

    // An event loop has to be active for the tests that pump events until a window is on screen.
    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    wxString m_templates;
};

TEST_F(DlgCreateProjectGui, NameRules)
{
    struct Case
    {
        wxString typed;
        const char* message;  // empty: accepted
        wxString name;
    };
    // The limit is 30 characters, tried on both sides. Typing nothing is refused, but three spaces
    // pass and give an empty name, so blank text and no text are different cases. Spaces at the
    // ends are cut and those inside the name stay.
    const Case cases[] = {
        {wxString(30, 'a'), "", wxString(30, 'a')},
        {wxString(31, 'a'), "Too many characters. Please enter a new name and try again", wxString()},
        {wxString(), "Please enter a name and try again", wxString()},
        {wxS("   "), "", wxString()},
        {wxS("  Party labels "), "", wxS("Party labels")},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a count of one means this dialog's message and not an
        // earlier one.
        m_ui.messages.clear();
        auto* dialog = new DlgCreateProject(m_frame, wxS("New Scrapbook"), wxS("Name:"));
        dialog->Show();
        dialog->GetNameField()->ChangeValue(c.typed);
        ClickOK(dialog);
        if (*c.message) {
            ASSERT_EQ(m_ui.messages.size(), 1u) << c.typed;
            EXPECT_EQ(m_ui.messages[0].text, wxString::FromUTF8(c.message));
            EXPECT_EQ(m_ui.messages[0].caption, wxS("New Scrapbook"));
            EXPECT_TRUE(dialog->IsShown()) << "stays open";
            // A refused name stays in the field for the user to correct.
            EXPECT_EQ(dialog->GetNameField()->GetValue(), c.typed);
        } else {
            EXPECT_TRUE(m_ui.messages.empty()) << c.typed;
            EXPECT_FALSE(dialog->IsShown()) << "closed by OK";
            EXPECT_EQ(dialog->GetName(), c.name);
        }
        // OK only hides the dialog, so it has to be destroyed here in either case.
        dialog->Destroy();
    }
}

TEST_F(DlgCreateProjectGui, FieldRefusesTheCharactersOfNoFileName)
{
    auto* dialog = new DlgCreateProject(m_frame, wxS("New Chapter"), wxString());
    // Without a prompt of its own the dialog uses its title and a colon.
    EXPECT_EQ(dialog->GetPrompt(), wxS("New Chapter:"));
    auto* prompt = dynamic_cast<VDTrnspStaticText*>(dialog->FindWindow(DlgCreateProject::ID_PROMPT));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->GetShownLabel(), wxS("New Chapter:"));
    dialog->Show();
    wxTextCtrl* field = dialog->GetNameField();
    EXPECT_EQ(field->GetId(), DlgCreateProject::ID_NAME);
    field->SetFocus();
    auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
    ASSERT_TRUE(validator);
    // Each character is tried in two ways: as a key press, and inside a whole text, which is how a
    // pasted or preset value would be judged.
    for (const wxChar character : wxString(wxS("/\\<%*:|\"?>.()&"))) {
        wxKeyEvent key(wxEVT_CHAR);
        // A key event made by hand carries no character, so both the Unicode value and the key
        // code are filled in for the validator to read.
        key.m_uniChar = character;
        key.m_keyCode = character;
        key.SetEventObject(field);
        // Handled by the validator: the key never reaches the field.
        EXPECT_TRUE(field->ProcessWindowEvent(key)) << wxString(character);
        EXPECT_FALSE(validator->IsValid(wxString(wxS("ab")) + character).empty()) << wxString(character);
    }
    wxKeyEvent letter(wxEVT_CHAR);
    letter.m_uniChar = 'k';
    letter.m_keyCode = 'k';
    letter.SetEventObject(field);
    // False means that nobody handled the key, so a letter would go on to the field as usual.
    EXPECT_FALSE(field->ProcessWindowEvent(letter));
    EXPECT_TRUE(validator->IsValid(wxS("Birthday 2026")).empty());
    dialog->Destroy();
}

TEST_F(DlgCreateProjectGui, StickerDialogListsTheSheetsAndKeepsTheChosenOne)
{
    // The second sheet has no name and is listed as "Error" instead of being left out, while the
    // Other element is skipped. The first has no SpaceV, which reads as 0.
    WriteCatalogue(m_templates,
                   wxS("<Sheets><Sticker Name='Address 30' Width='2625' Height='1000' Columns='3' Rows='10' "
                       "SpaceH='125' MarginLeft='187' MarginTop='500' Template='address30.png'/>"
                       "<Other/><Sticker Width='4000' Height='2000' Columns='2' Rows='5' SpaceV='10'/></Sheets>"));
    auto* dialog = new DlgStckCreateProject(m_frame, m_templates);
    EXPECT_EQ(dialog->GetTitle(), wxS("Create New Stickers Page"));
    EXPECT_EQ(dialog->GetPrompt(), wxS("Enter Stickers Page name:"));
    wxListBox* list = dialog->GetListBox();
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), wxS("Address 30"));
    EXPECT_EQ(list->GetString(1), wxS("Error"));
    EXPECT_EQ(list->GetSelection(), 0);
    // The first row is selected from the start, but the layout stays zero until OK is clicked.
    EXPECT_EQ(dialog->GetLayout().Columns, 0);
    dialog->Show();
    EXPECT_TRUE(test::SaveScreenshot(dialog, wxS("stickers_new_project")));

    // The sheet is taken even when the name then keeps the dialog open.
    list->SetSelection(1);
    ClickOK(dialog);
    // The one message is about the empty name. The second sheet's width of 4000 shows that the
    // layout was stored before the name was checked.
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(dialog->GetLayout().Width, 4000);
    list->SetSelection(0);
    dialog->GetNameField()->ChangeValue(wxS("Labels"));
    ClickOK(dialog);
    EXPECT_FALSE(dialog->IsShown());
    const StickerLayout chosen = dialog->GetLayout();
    EXPECT_EQ(chosen.Width, 2625);
    EXPECT_EQ(chosen.Height, 1000);
    EXPECT_EQ(chosen.Columns, 3);
    EXPECT_EQ(chosen.Rows, 10);
    EXPECT_EQ(chosen.SpaceH, 125);
    EXPECT_EQ(chosen.SpaceV, 0);
    EXPECT_EQ(chosen.MarginLeft, 187);
    EXPECT_EQ(chosen.MarginTop, 500);
    EXPECT_EQ(chosen.Template, wxS("address30.png"));
    EXPECT_EQ(dialog->GetName(), wxS("Labels"));
    dialog->Destroy();
}

TEST_F(DlgCreateProjectGui, WithoutSheetsOKAsksForOne)
{
    struct Case
    {
        const char* what;
        wxString catalogue;  // empty: no file
    };
    const Case cases[] = {{"missing", wxString()},
                          {"malformed", wxS("<Sheets><Sticker Name='A'")},
                          {"no sheets", wxS("<Sheets/>")}};
    for (const Case& c : cases) {
        // Removes the catalogue of the case before, so that "missing" stays true wherever it
        // stands in the list.
        wxRemoveFile(m_templates + wxS("/Stickers.xml"));
        if (!c.catalogue.empty())
            WriteCatalogue(m_templates, c.catalogue);
        m_ui.messages.clear();
        auto* dialog = new DlgStckCreateProject(m_frame, m_templates);
        EXPECT_EQ(dialog->GetListBox()->GetCount(), 0u) << c.what;
        dialog->Show();
        // With a valid name given, the sheet is the only thing left to complain about.
        dialog->GetNameField()->ChangeValue(wxS("Labels"));
        ClickOK(dialog);
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(m_ui.messages[0].text, wxS("Please choose a label sheet and try again"));
        EXPECT_TRUE(dialog->IsShown()) << c.what;
        dialog->Destroy();
    }
}

TEST_F(DlgCreateProjectGui, LanguageFolderAloneIsRead)
{
    // This catalogue is valid, but with German set it must not serve as a fallback.
    WriteCatalogue(m_templates, wxS("<Sheets><Sticker Name='English' Columns='1' Rows='1'/></Sheets>"));
    ASSERT_TRUE(wxFileName::Mkdir(m_templates + wxS("/de"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    GraphicsFolder graphics;
    graphics.SetLanguage(wxS("de_DE"));
    ASSERT_EQ(graphics.GetLanguage(), wxS("de"));
    SetGraphicsFolderInstance(&graphics);

    auto* missing = new DlgStckCreateProject(m_frame, m_templates);
    // The list is filled while the dialog is constructed, so the German file written below needs a
    // new dialog to be seen.
    EXPECT_EQ(missing->GetListBox()->GetCount(), 0u) << "the language's file is missing";
    missing->Destroy();

    WriteCatalogue(m_templates + wxS("/de"), wxS("<Sheets><Sticker Name='Deutsch' Columns='1' Rows='1'/></Sheets>"));
    auto* german = new DlgStckCreateProject(m_frame, m_templates);
    ASSERT_EQ(german->GetListBox()->GetCount(), 1u);
    EXPECT_EQ(german->GetListBox()->GetString(0), wxS("Deutsch"));
    german->Destroy();
}

} // namespace

namespace {

TEST_F(DlgCreateProjectGui, ScrapbookDialogGivesThePaperOfTheOrientation)
{
    auto* dialog = new DlgSBCreateProject(m_frame);
    EXPECT_EQ(dialog->GetTitle(), wxS("Create New Scrapbook"));
    EXPECT_EQ(dialog->GetPrompt(), wxS("Enter Scrapbook name:"));
    wxListBox* list = dialog->GetListBox();
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), wxS("Portrait 3:4"));
    EXPECT_EQ(list->GetString(1), wxS("Landscape 4:3"));
    EXPECT_EQ(list->GetString(2), wxS("Square 1:1"));
    EXPECT_EQ(list->GetSelection(), 0);
    // As with the sheets, the selected row counts for nothing before OK.
    EXPECT_EQ(dialog->GetPaperSize(), wxSize(0, 0));
    dialog->Show();
    EXPECT_TRUE(test::SaveScreenshot(dialog, wxS("scrapbook_new_project")));

    // The size is taken even when the empty name keeps the dialog open.
    list->SetSelection(2);
    ClickOK(dialog);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please enter a name and try again"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetPaperSize(), wxSize(1200, 1200));
    dialog->Destroy();

    // OK with the list untouched: portrait.
    dialog = new DlgSBCreateProject(m_frame);
    dialog->Show();
    dialog->GetNameField()->ChangeValue(wxS("Trip"));
    ClickOK(dialog);
    EXPECT_FALSE(dialog->IsShown());
    // The width is 1200 in both sizes checked here. Portrait 3:4 gives the height 1200 * 4 / 3 =
    // 1600.
    EXPECT_EQ(dialog->GetPaperSize(), wxSize(1200, 1600));
    EXPECT_EQ(dialog->GetName(), wxS("Trip"));
    dialog->Destroy();
}

TEST_F(DlgCreateProjectGui, EachDialogIsWideEnoughForItsTitle)
{
    WriteCatalogue(m_templates, wxS("<Sheets><Sticker Name='A' Width='100' Height='100'/></Sheets>"));
    // The casts give the list a single element type, which the compiler cannot deduce from
    // different classes. All three dialogs exist before the first pass, and each is destroyed at
    // the end of its own.
    for (DlgCreateProject* dialog :
         {static_cast<DlgCreateProject*>(new DlgSBCreateProject(m_frame)),
          static_cast<DlgCreateProject*>(new DlgStckCreateProject(m_frame, m_templates)),
          new DlgCreateProject(m_frame, wxS("Create new diary"), wxS("Enter diary name:"))}) {
        SCOPED_TRACE(dialog->GetTitle());
        // The title in bold beside at least a close and an iconify button.
        const wxFont bold = dialog->GetFont().Bold();
        int title = 0;
        dialog->GetTextExtent(dialog->GetTitle(), &title, nullptr, nullptr, nullptr, &bold);
        // A title 180 pixels wide needs a dialog of at least 280. The minimum size is held to the
        // same bound, so that shrinking the window cannot cut the title either.
        EXPECT_GE(dialog->GetSize().x, title + 100);
        EXPECT_GE(dialog->GetMinSize().x, title + 100);
        dialog->Destroy();
    }
}

TEST_F(DlgCreateProjectGui, ChoiceListsShowEveryEntry)
{
    // Three sheets match the three orientations of the scrapbook dialog, so one bound of three
    // rows serves both lists.
    WriteCatalogue(m_templates, wxS("<Sheets><Sticker Name='A' Width='1' Height='1'/><Sticker Name='B' Width='1' "
                                    "Height='1'/><Sticker Name='C' Width='1' Height='1'/></Sheets>"));
    auto* scrapbook = new DlgSBCreateProject(m_frame);
    auto* stickers = new DlgStckCreateProject(m_frame, m_templates);
    for (wxListBox* list : {scrapbook->GetListBox(), stickers->GetListBox()}) {
        list->GetParent()->Show();
        // The number of rows that fit is known only once the list has been laid out on screen, so
        // events are pumped until then.
        ASSERT_TRUE(test::PumpUntil([list] { return list->IsShownOnScreen() && list->GetCountPerPage() > 0; }));
        EXPECT_GE(list->GetCountPerPage(), 3) << list->GetString(0);
    }
    scrapbook->Destroy();
    stickers->Destroy();
}

} // namespace
