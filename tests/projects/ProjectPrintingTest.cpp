// The print projects print through the desktop's print dialog, answered as a
// user would, over the program's own skin in a sandboxed home: the dialog
// offers a print to a file in the documents folder, else the home folder,
// and the PDF printed there is read by pdfinfo.

#include "core/ProgramFolders.h"
#include "projects/ScrapBookPage.h"
#include "projects/VDScrapBook.h"
#include "projects/VDStickers.h"
#include "projects/VDStoryMaker.h"
#include "tests/core/Sandbox.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/projects/StickersPageFixture.h"
#include "tests/ui/ControlFixture.h"
#include "tests/ui/PrintDialogHand.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

// The editors with their questions answered.
class AnsweredStickers : public VDStickers
{
public:
    using VDStickers::VDStickers;

protected:
    bool AskNewProject(wxString& name, StickerLayout& layout) override
    {
        name = wxS("Labels");
        layout = test::Address30();
        return true;
    }
};

class AnsweredStoryMaker : public VDStoryMaker
{
public:
    using VDStoryMaker::VDStoryMaker;

    wxString bookName;

protected:
    bool AskProjectName(bool, wxString& name) override
    {
        name = bookName;
        return true;
    }
};

void Click(wxWindow* editor, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(editor->FindWindow(id));
    editor->ProcessWindowEvent(click);
}

// Each editor opened over parent with a project, printed by its own command
// and closed.
void PrintScrapBookSample(wxWindow* parent)
{
    // The sample project opens with the editor, also without a documents
    // folder to keep own projects in.
    auto* book = new VDScrapBook(parent, nullptr);
    book->Show();
    test::PumpUntil([book] { return book->GetPage()->GetClientSize().x > 100; });
    Click(book, VDScrapBook::ID_PRINT);
    book->Destroy();
}

void PrintStickers(wxWindow* parent)
{
    auto* stickers = new AnsweredStickers(parent, nullptr);
    stickers->Show();
    Click(stickers, VDStickers::ID_NEW_PROJECT);
    Click(stickers, VDStickers::ID_PRINT);
    stickers->Destroy();
}

void PrintStoryBook(wxWindow* parent)
{
    // Books are kept in the program's own data folder: a new name each time.
    static int books = 0;
    auto* editor = new AnsweredStoryMaker(VDStoryMaker::MODE_BOOK, parent, nullptr);
    editor->bookName = wxString::Format(wxS("Trip %d"), ++books);
    editor->Show();
    Click(editor, VDStoryMaker::ID_NEW_BOOK);
    Click(editor, VDStoryMaker::ID_SAVE);
    Click(editor, VDStoryMaker::ID_PRINT_ALL);
    editor->Destroy();
}

class ProjectPrintingGui : public test::ControlFixture
{
protected:
    ProjectPrintingGui()
    {
        // The program's skin, linked into the test's own graphics folder,
        // with a scrapbook sample beside it.
        EXPECT_EQ(test::RunShell(wxS("cp -rs ") + test::ShellQuote(GetProgramFolderPath(wxS("graphics")) + wxS("/.")) +
                                 wxS(" ") + test::ShellQuote(m_dir.Path())),
                  0);
        for (const wxChar* key : {wxS("Clipart"), wxS("SBFrames"), wxS("Patterns"), wxS("SBSamples"),
                                  wxS("StickerTemplates"), wxS("DiaryTemplates"), wxS("StoryTemplates")})
            m_config->Write(wxString(wxS("/Paths/")) + key, key);
        const wxString sample = m_dir.Path() + wxS("/SBSamples/Birthday");
        wxFileName::Mkdir(sample + wxS("/Images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        test::WriteTextFile(sample + wxS("/Scrapbook.xml"),
                            wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrapBook>\n <Page1>\n  <PaperSize "
                                "Width=\"1200\" Height=\"1600\"/>\n  <PageColor Red=\"200\" Green=\"0\" Blue=\"0\"/>\n "
                                "</Page1>\n</ScrapBook>\n"));
        EXPECT_TRUE(m_document.Load());
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    // Neither the home folder nor a documents folder: where a print to a
    // file went when nothing chose a folder for it.
    test::TempDir m_work;
};

TEST_F(ProjectPrintingGui, PrintingToAFileIsOfferedInTheDocumentsFolderElseTheHomeFolder)
{
    test::ScopedWorkingFolder working(m_work.Path());
    const wxString documents = m_home.File(wxS("Papiere"));
    const wxString userDirs = m_home.File(wxS(".config/user-dirs.dirs"));
    struct Project
    {
        const char* name;
        void (*print)(wxWindow* parent);
    };
    struct Folder
    {
        const char* what;
        bool documents;
    };
    for (const Project& project : {Project{"scrapbook", PrintScrapBookSample}, Project{"stickers", PrintStickers},
                                   Project{"story maker", PrintStoryBook}}) {
        for (const Folder& folder : {Folder{"a documents folder", true}, Folder{"none", false}}) {
            SCOPED_TRACE(std::string(project.name) + ", " + folder.what);
            if (folder.documents) {
                ASSERT_TRUE(test::WriteTextFile(userDirs, wxS("XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n")));
                ASSERT_TRUE(wxFileName::Mkdir(documents, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            } else {
                wxRemoveFile(userDirs);
            }
            test::PrintDialogHand hand(test::PrintDialogHand::PRINT_TO_FILE);
            project.print(m_frame);
            ASSERT_TRUE(hand.Answered()) << "no print to a file offered";
            const wxFileName offered(hand.GetOfferedFile());
            EXPECT_EQ(offered.GetPath().ToStdString(), (folder.documents ? documents : m_home.Home()).ToStdString());
            EXPECT_GE(hand.CountPrintedPages(), 1) << offered.GetFullPath();
            wxRemoveFile(offered.GetFullPath());
        }
    }
    for (const auto& message : m_ui.messages)
        ADD_FAILURE() << message.text;
}

} // namespace
