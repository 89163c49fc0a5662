// The import dialog under a skin of the test's own: which media boxes the
// skin offers and presets, the refusals of "Start Search", and the import
// data of a confirmed run.

#include "devices/import/DlgImportMedia.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>

namespace {

// Result of a run that the guard timer had to end, so a dialog left open shows up as a wrong
// return value and not as a hung test.
const int NO_END = -1;
// LoadItem puts an empty item with id 5 in front of this one, so the dialog has to find its
// settings by id; taking the first item would miss them.
const int kItem = 126;

class ImportDialogGui : public test::SkinFixture
{
protected:
    // The button strips are written to disk here, before a test loads its skin. The frame is made
    // the application's top window because the dialogs are created with a null parent.
    ImportDialogGui()
    {
        for (const char* strip : {"dlg_btn_bottom.png", "wiz_btn_body_half.png"})
            WritePicture(strip, 100, 20, wxColour(120, 120, 120));
        m_top = new wxFrame(nullptr, wxID_ANY, wxS("top"), wxPoint(0, 0), wxSize(600, 500));
        wxTheApp->SetTopWindow(m_top);
        m_top->Show();
    }

    // The top window is cleared before the frame goes, so wxTheApp keeps no pointer to it.
    // Destroy() on a frame only schedules the deletion, hence the pump: its condition never holds,
    // so it handles events until its limit of 50 runs out.
    ~ImportDialogGui() override
    {
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpUntil([] { return false; }, 50);
    }

    // A skin whose "ImportMedia" item kItem holds the elements given.
    void LoadItem(const wxString& elements, const wxString& rootExtra = wxString())
    {
        // The extra elements go beside ImportMedia, directly under the root, for settings that are
        // not tied to one item. A failed ASSERT returns from this helper alone, so the calling
        // test still goes on.
        ASSERT_TRUE(LoadSkin("<Controls>" + rootExtra + "<ImportMedia><Item Id=\"5\"/><Item Id=\"" +
                             wxString::Format("%d", kItem) + "\">" + elements + "</Item></ImportMedia></Controls>"));
    }

    // The caller must call Destroy() on the result. Run() leaves the dialog alive, which is what
    // lets the tests read its import data after the modal loop has ended.
    DlgImportMedia* MakeDialog() { return new DlgImportMedia(kItem, nullptr, wxID_ANY); }

    // Runs the dialog modally with the actions done once it shows; a run
    // they do not end ends with NO_END.
    int Run(DlgImportMedia* dialog, const std::function<void()>& actions)
    {
        // The timer lives on the stack of Run(), which blocks in ShowModal() until the dialog
        // ends, so the references held by the lambdas stay valid while the dialog is modal.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
            // EndModal() may only be called on a dialog that is modal, and the actions may have
            // closed it already by the time the timer fires.
            if (dialog->IsModal())
                dialog->EndModal(NO_END);
        });
        // ShowModal() blocks, so the actions are queued beforehand and carried out by the modal
        // loop itself.
        dialog->CallAfter([&actions, &guard] {
            actions();
            // The countdown begins after the actions have returned, so their own running time does
            // not count towards the 1500 ms.
            guard.StartOnce(1500);
        });
        return dialog->ShowModal();
    }

    static void Press(DlgImportMedia* dialog)
    {
        // The event goes straight to the dialog and is handled before the call returns, so the
        // next line of a test can already check the outcome. The button itself is bypassed, and
        // its enabled state plays no part.
        wxCommandEvent click(wxEVT_BUTTON, DlgImportMedia::ID_START_SEARCH);
        dialog->ProcessWindowEvent(click);
    }

    // Selects the radio button as a click would, with its selection event.
    static void Select(XMLRadioButton* radio)
    {
        // Setting a wxRadioButton from code raises no selection event, so the event is built and
        // sent by hand below.
        radio->SetValue(true);
        wxRadioButton* button = radio->GetRadioButton();
        wxCommandEvent selected(wxEVT_RADIOBUTTON, button->GetId());
        selected.SetEventObject(button);
        // A command event travels up from the button to its parents, so a handler bound on the
        // dialog is reached just as with a real click.
        button->GetEventHandler()->ProcessEvent(selected);
    }

    // Gives the texts in the order they were shown and checks on the way that each box had the
    // caption "Error".
    std::vector<wxString> MessageTexts() const
    {
        std::vector<wxString> texts;
        for (const auto& message : m_ui.messages) {
            EXPECT_EQ(message.caption, wxS("Error"));
            texts.push_back(message.text);
        }
        return texts;
    }

    wxFrame* m_top;
    test::RecordingUserInterface m_ui;
    test::AssertRecorder m_asserts;
};

// Four skin items run through one loop, then a root-level element is tried on its own. The dialogs
// are only created and inspected here, never run.
TEST_F(ImportDialogGui, TheSkinItemDecidesWhichBoxesAreOfferedAndTicked)
{
    struct Case
    {
        // Goes into the failure output through SCOPED_TRACE, since the four cases share the same
        // checks.
        const char* what;
        const char* elements;
        const char* shown;   // photos, videos, music: 1 shown
        const char* ticked;  // 1 ticked
    };
    // Without a MediaTypes element every box is offered; with one, a type needs the value 1, and a
    // missing attribute hides its box as "0" does. For presets "yes" does not count as 1, so the
    // third case gives "010" with only videos ticked.
    const Case cases[] = {
        {"no MediaTypes: all offered, none ticked", "", "111", "000"},
        {"only music offered", "<MediaTypes Music=\"1\" Photos=\"0\"/>", "001", "000"},
        {"offered and preset", "<MediaTypes Photos=\"1\" Videos=\"1\" Music=\"1\"/><DefaultValues Videos=\"1\" Music=\"yes\"/>",
         "111", "010"},
        {"a hidden box may be preset", "<MediaTypes Videos=\"1\"/><DefaultValues Photos=\"1\"/>", "010", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadItem(c.elements);
        DlgImportMedia* dialog = MakeDialog();
        wxString shown, ticked;
        // The bits are photos 1, videos 2 and music 4, so each string reads in that order: "001"
        // means music alone.
        for (int bit : {1, 2, 4}) {
            shown << (dialog->GetMediaBox(bit)->IsShown() ? "1" : "0");
            ticked << (dialog->GetMediaBox(bit)->GetValue() ? "1" : "0");
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(dialog->GetName(), wxS("DlgImportMedia"));
        EXPECT_EQ(dialog->GetTitle(), wxS("Scan computer"));
        EXPECT_TRUE(dialog->GetCommonFoldersButton()->GetValue());
        // The folder field and its browse button belong to the other radio button, so they start
        // disabled while the common folders are selected.
        EXPECT_FALSE(dialog->GetFolderField()->IsEnabled());
        EXPECT_FALSE(dialog->GetBrowseButton()->IsEnabled());
        EXPECT_TRUE(dialog->GetAlbumBox()->GetValue());
        dialog->Destroy();
    }

    // The element's mere presence under the root turns the preset of the album box off; without it
    // the loop above found the box ticked.
    LoadItem("", "<DontCreatePlaylists/>");
    DlgImportMedia* dialog = MakeDialog();
    EXPECT_FALSE(dialog->GetAlbumBox()->GetValue());
    dialog->Destroy();
    EXPECT_TRUE(m_asserts.Failures().empty());
}

// Three presses in one modal run: the first two are refused with a message each, and the third
// ends the dialog.
TEST_F(ImportDialogGui, StartSearchRefusesAnIncompleteChoiceAndKeepsItOpen)
{
    LoadItem("<MediaTypes Music=\"1\"/><DefaultValues Photos=\"1\"/>");
    DlgImportMedia* dialog = MakeDialog();
    const wxString folder = m_dir.Path();
    const int result = Run(dialog, [&] {
        Press(dialog);  // only the hidden photos box is ticked
        // Music is the one box this skin shows. Ticking it satisfies the media check, so the next
        // refusal can only concern the folder.
        dialog->GetMediaBox(4)->SetValue(true);
        Select(dialog->GetSelectedFolderButton());
        EXPECT_TRUE(dialog->GetFolderField()->IsEnabled());
        EXPECT_TRUE(dialog->GetBrowseButton()->IsEnabled());
        Press(dialog);  // no folder
        // Inside the lambda a failed ASSERT leaves just the lambda, so nothing more is done to a
        // dialog that has already closed; Run() then returns whatever ended it.
        ASSERT_TRUE(dialog->IsModal());
        dialog->GetFolderField()->SetValue(folder);
        Press(dialog);
    });
    EXPECT_EQ(result, DlgImportMedia::ID_START_SEARCH);
    EXPECT_EQ(MessageTexts(), (std::vector<wxString>{wxS("Please select media type for the Search"),
                                                     wxS("You Must provide a Folder to Search")}));
    // The choices are read after ShowModal() has returned and before Destroy(). The media value is
    // the sum of the ticked bits, here photos 1 plus music 4.
    const MediaImportData data = dialog->GetImportData();
    EXPECT_EQ(data.m_mediaTypes, 5);  // the hidden preset box counts once a shown one is ticked
    EXPECT_EQ(data.m_scanMode, MediaImportData::SCAN_ONE_FOLDER);
    EXPECT_EQ(data.m_folder, folder);
    EXPECT_EQ(data.m_albumPerFolder, 1);
    dialog->Destroy();
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(ImportDialogGui, BackToTheCommonFoldersKeepsTheTextButScansNoFolder)
{
    LoadItem("<MediaTypes Photos=\"1\" Videos=\"1\" Music=\"1\"/><DefaultValues Photos=\"1\" Videos=\"1\"/>");
    DlgImportMedia* dialog = MakeDialog();
    const int result = Run(dialog, [&] {
        Select(dialog->GetSelectedFolderButton());
        dialog->GetFolderField()->SetValue(wxS("/somewhere"));
        // Going back disables the field but leaves its text, so the import data must take the
        // folder from the selected radio button and not from the text alone.
        Select(dialog->GetCommonFoldersButton());
        EXPECT_FALSE(dialog->GetFolderField()->IsEnabled());
        EXPECT_EQ(dialog->GetFolderField()->GetValue(), wxS("/somewhere"));
        dialog->GetAlbumBox()->SetValue(false);
        Press(dialog);
    });
    EXPECT_EQ(result, DlgImportMedia::ID_START_SEARCH);
    EXPECT_TRUE(m_ui.messages.empty());
    const MediaImportData data = dialog->GetImportData();
    // Photos 1 plus videos 2; music is offered but not ticked and adds nothing.
    EXPECT_EQ(data.m_mediaTypes, 3);
    EXPECT_EQ(data.m_scanMode, MediaImportData::SCAN_STANDARD_FOLDERS);
    EXPECT_TRUE(data.m_folder.empty());
    EXPECT_EQ(data.m_albumPerFolder, 0);
    dialog->Destroy();
}

TEST_F(ImportDialogGui, ReturnInTheFolderFieldStartsTheSearchAndEscapeCancels)
{
    LoadItem("<MediaTypes Photos=\"1\"/><DefaultValues Photos=\"1\"/>");
    struct Case
    {
        int key;
        int result;
    };
    // Each key gets a dialog of its own, because the first run has already ended its dialog. A key
    // without effect would let the guard answer with NO_END and fail the comparison.
    for (const Case& c : {Case{WXK_RETURN, DlgImportMedia::ID_START_SEARCH}, Case{WXK_ESCAPE, DlgImportMedia::ID_CANCEL}}) {
        DlgImportMedia* dialog = MakeDialog();
        const int result = Run(dialog, [&] {
            Select(dialog->GetSelectedFolderButton());
            wxTextCtrl* field = dialog->GetFolderField();
            // The field is filled for both keys, so Return passes the folder check and Escape
            // shows that a complete choice is still dropped.
            field->SetValue(wxS("/media/card"));
            test::TypeKey(field, c.key);
        });
        EXPECT_EQ(result, c.result) << c.key;
        dialog->Destroy();
    }
    EXPECT_EQ(m_ui.messages.size(), 0u);
}

} // namespace
