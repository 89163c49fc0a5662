// The editors' clip-art list over a clip-art folder of the test's own, and
// the crop dialog's reports when none is open.

#include "projects/PageImageTools.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDImgTable.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/sizer.h>

namespace {

// The tests that list pictures call AddClipart before Build and check the list straight after it,
// so a picture has to be on disk before the controls are made.
class PageImageToolsGui : public test::ControlFixture
{
protected:
    // Written in the constructor so that the setting stands before a test body makes its
    // PageImageTools. The relative name comes out as the Clipart folder inside m_dir, which the
    // first test checks.
    PageImageToolsGui() { m_config->Write(wxS("/Paths/Clipart"), wxS("Clipart")); }

    // A picture in the clip-art folder's sub-folder (or the folder itself).
    void AddClipart(const wxString& folder, const wxString& name)
    {
        const wxString sub = m_dir.Path() + (folder.empty() ? wxString(wxS("/Clipart")) : wxS("/Clipart/") + folder);
        // wxPATH_MKDIR_FULL makes missing parents and accepts a folder that exists already, so a
        // second picture can go into the same category.
        wxFileName::Mkdir(sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxImage picture(20, 20);
        EXPECT_TRUE(picture.SaveFile(sub + wxS("/") + name, wxBITMAP_TYPE_PNG));
    }

    // The tools' controls built into a panel of the frame.
    void Build(PageImageTools& tools)
    {
        auto* panel = new wxPanel(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        tools.CreateClipartControls(panel, sizer, kCategory, kTable);
        // The cast gives null for a missing window as well as for one of another class, so the
        // assertion below covers both.
        m_category = dynamic_cast<wxChoice*>(panel->FindWindow(kCategory));
        m_table = dynamic_cast<VDImgTable*>(panel->FindWindow(kTable));
        ASSERT_TRUE(m_category && m_table);
    }

    static const int kCategory = 10040;
    static const int kTable = 10041;
    wxChoice* m_category = nullptr;
    VDImgTable* m_table = nullptr;
};

TEST_F(PageImageToolsGui, CategoriesAreSortedAndTheChosenOneIsListed)
{
    AddClipart(wxS("Shapes"), wxS("star.png"));
    AddClipart(wxS("Shapes"), wxS("ring.png"));
    AddClipart(wxS("Animals"), wxS("cat.png"));
    // This file holds PNG data like the others; the expected count of 1 for Animals therefore
    // shows that the list goes by the file name, not the contents.
    AddClipart(wxS("Animals"), wxS("notes.txt"));
    PageImageTools tools(m_frame);
    EXPECT_EQ(tools.GetClipartFolder(), m_dir.File(wxS("Clipart")));
    Build(tools);

    ASSERT_EQ(m_category->GetCount(), 2u);
    EXPECT_EQ(m_category->GetString(0), wxS("Animals"));
    EXPECT_EQ(m_category->GetString(1), wxS("Shapes"));
    EXPECT_EQ(m_category->GetSelection(), 0);
    ASSERT_EQ(m_table->GetCount(), 1);
    EXPECT_EQ(m_table->GetSelectedName(), m_dir.Path() + wxS("/Clipart/Animals/cat.png"));

    // SetSelection sends no event when called from code, so the list has to be refreshed by hand.
    m_category->SetSelection(1);
    tools.ShowClipartCategory();
    ASSERT_EQ(m_table->GetCount(), 2);
    // star.png was added first, yet ring.png is the selected one: the pictures are sorted by name
    // and the list starts on the first.
    EXPECT_EQ(m_table->GetSelectedName(), m_dir.Path() + wxS("/Clipart/Shapes/ring.png"));
}

TEST_F(PageImageToolsGui, WithoutCategoriesTheWholeFolderIsListed)
{
    AddClipart(wxString(), wxS("loose.png"));
    PageImageTools tools(m_frame);
    Build(tools);

    EXPECT_EQ(m_category->GetCount(), 0u);
    ASSERT_EQ(m_table->GetCount(), 1);
    EXPECT_EQ(m_table->GetSelectedName(), m_dir.Path() + wxS("/Clipart/loose.png"));
}

TEST_F(PageImageToolsGui, ReportsWithoutAnOpenDialogAreIgnored)
{
    PageImageTools tools(m_frame);
    // Hidden first, so that the IsShown check below can tell whether EndCrop brought the frame
    // back.
    m_frame->Hide();
    wxCommandEvent report(wxEVT_BUTTON);
    report.SetString(m_dir.File(wxS("picture.jpg")));
    report.SetEventObject(m_frame);
    // A value of its own, so that a path written by a refused report would show.
    wxString path = wxS("unchanged");
    EXPECT_FALSE(tools.EndCrop(report, path));
    EXPECT_EQ(path, wxS("unchanged"));
    EXPECT_FALSE(m_frame->IsShown());
    EXPECT_EQ(tools.GetCropDialog(), nullptr);
    tools.CloseCropDialog();
}

} // namespace
