/*
 * Checks the story page panel: how it draws its frame and picture, when it accepts a dropped file,
 * and how it works with its image chooser. Drawing is tested by letting the panel paint into a
 * bitmap and reading single pixels. SetPicture sets the picture and its box together, so several
 * tests call it with an empty path just to place the box. The panel's m_modified flag is followed
 * along the way, and the chooser reports back through an event that the tests send themselves.
 */
#include "core/AppEvents.h"
#include "core/ZoltContentDataObject.h"
#include "projects/StoryPanel.h"
#include "projects/StoryPrintout.h"
#include "projects/StoryProjectStore.h"
#include "projects/VDOpenCropDlg.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

class StoryPanelGui : public test::ControlFixture
{
protected:
    StoryPanelGui()
    {
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        // A constructor cannot use the ASSERT macros, so a failed load is recorded and the setup
        // continues.
        EXPECT_TRUE(m_document.Load());
        m_store.reset(new StoryProjectStore);
        m_frame->SetClientSize(500, 600);
        // The frame is the parent and deletes the panel, so m_panel is a plain pointer; the store
        // stays with the fixture and the panel just gets its address.
        m_panel = new StoryPanel(m_frame, nullptr, m_store.get());
    }

    wxImage Draw()
    {
        wxBitmap bitmap(m_panel->GetClientSize());
        {
            // The inner block ends the device context before the conversion, so the bitmap is no
            // longer selected into it when its pixels are read.
            wxMemoryDC dc(bitmap);
            m_panel->DrawPage(dc);
        }
        return bitmap.ConvertToImage();
    }

    static bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
    {
        // Each channel may differ by up to 39, which allows for scaled edges: a red of 216 still
        // passes for 255, and 215 does not.
        return std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    std::unique_ptr<StoryProjectStore> m_store;
    StoryPanel* m_panel;
};

TEST_F(StoryPanelGui, BackgroundFrameAndPicture)
{
    EXPECT_EQ(m_panel->GetClientSize(), wxSize(402, 496));
    EXPECT_TRUE(m_panel->GetImagesFolder().EndsWith(wxS("/StoryMaker/Images/")));
    EXPECT_TRUE(wxDirExists(m_panel->GetImagesFolder()));
    const wxString frame = m_dir.File(wxS("frame.png"));
    ASSERT_TRUE(test::MakePicture(frame, 100, 50, wxS("red")));
    m_panel->SetFrameImage(frame);
    const wxString big = m_dir.File(wxS("big.png"));
    ASSERT_TRUE(test::MakePicture(big, 800, 600, wxS("blue")));
    m_panel->SetPicture(big, wxPoint(51, 40), wxSize(300, 200), false);
    // The smaller ratio wins: 300 / 800 = 0.375 and 200 / 600 = 0.333, so the picture becomes 266
    // x 200 and keeps its shape.
    EXPECT_EQ(m_panel->GetPictureBitmap().GetSize(), wxSize(266, 200));
    EXPECT_TRUE(m_panel->m_modified);
    const wxImage page = Draw();
    // The frame's pieces are 10 x 10 at scale 0.4, inside the edge.
    EXPECT_TRUE(IsColour(page, 0, 0, *wxRED));
    EXPECT_TRUE(IsColour(page, 9, 300, *wxRED));
    EXPECT_TRUE(IsColour(page, 12, 300, *wxWHITE));
    // 266 x 200 centred in the box from x 51: x 68 to 333.
    EXPECT_TRUE(IsColour(page, 68, 140, *wxBLUE));
    EXPECT_TRUE(IsColour(page, 67, 140, *wxWHITE));
    // Half of the 34 spare pixels go to the left, 51 + 17 = 68, so the last column is 68 + 265 =
    // 333.
    EXPECT_TRUE(IsColour(page, 333, 140, *wxBLUE));
    EXPECT_TRUE(IsColour(page, 334, 140, *wxWHITE));

    const wxString small = m_dir.File(wxS("small.png"));
    // Lime is the full 0, 255, 0 that wxGREEN stands for; the colour named green in CSS is darker
    // and would not match.
    ASSERT_TRUE(test::MakePicture(small, 100, 50, wxS("lime")));
    m_panel->SetPicture(small);
    EXPECT_EQ(m_panel->GetPictureBox(), wxRect(51, 40, 300, 200)) << "the default place keeps the box";
    EXPECT_EQ(m_panel->GetPictureBitmap().GetSize(), wxSize(100, 50));
    const wxImage smallPage = Draw();
    // A picture smaller than the box is not enlarged. It is centred at 51 + (300 - 100) / 2 = 151
    // and 40 + (200 - 50) / 2 = 115, and ends at (250, 164).
    EXPECT_TRUE(IsColour(smallPage, 151, 115, *wxGREEN));
    EXPECT_TRUE(IsColour(smallPage, 250, 164, *wxGREEN));
    EXPECT_TRUE(IsColour(smallPage, 150, 115, *wxWHITE));
    EXPECT_TRUE(IsColour(smallPage, 251, 165, *wxWHITE));

    // Frame and picture are still set; the flag alone keeps DrawPage from painting them.
    m_panel->m_preview = true;
    const wxImage preview = Draw();
    EXPECT_TRUE(IsColour(preview, 0, 0, *wxWHITE)) << "no frame in the preview";
    EXPECT_TRUE(IsColour(preview, 200, 140, *wxWHITE)) << "nor the picture";
}

TEST_F(StoryPanelGui, ClearingAndFrames)
{
    const wxString frame = m_dir.File(wxS("frame.png"));
    ASSERT_TRUE(test::MakePicture(frame, 100, 50, wxS("red")));
    m_panel->SetFrameImage(frame);
    m_panel->SetPicture(frame, wxPoint(0, 0), wxSize(100, 100));
    m_panel->ClearImages();
    EXPECT_FALSE(m_panel->GetPictureBitmap().IsOk());
    EXPECT_TRUE(m_panel->m_picturePath.empty());
    EXPECT_FALSE(m_panel->GetFrameImage().IsOk());
    // Clearing also resets the flag that the two setters had raised.
    EXPECT_FALSE(m_panel->m_modified);
    m_panel->SetFrameImage(wxString());
    EXPECT_FALSE(m_panel->GetFrameImage().IsOk());
    // Setting an empty frame counts as a change, unlike ClearImages.
    EXPECT_TRUE(m_panel->m_modified);
    m_panel->SetPicture(m_dir.File(wxS("missing.png")));
    EXPECT_FALSE(m_panel->GetPictureBitmap().IsOk());
    EXPECT_EQ(m_panel->m_picturePath, m_dir.File(wxS("missing.png"))) << "the path is kept";
}

TEST_F(StoryPanelGui, DropsLandOnlyInTheBoxOfAnOpenPage)
{
    const wxString photo = m_dir.File(wxS("photo.png"));
    ASSERT_TRUE(test::MakePicture(photo, 40, 30, wxS("blue")));
    // With an empty path this just places the box, x and y from 50 to 149. It is followed by a
    // reset of m_modified so that later changes can be seen.
    m_panel->SetPicture(wxString(), wxPoint(50, 50), wxSize(100, 100));
    m_panel->m_modified = false;
    m_panel->DropPicture(60, 60, photo);
    EXPECT_FALSE(m_panel->GetPictureBitmap().IsOk()) << "no page open";
    // A page counts as open once it has a layout name; until then even a drop inside the box is
    // ignored.
    m_panel->m_layoutName = wxS("DiaryPage");
    m_panel->DropPicture(10, 10, photo);
    EXPECT_FALSE(m_panel->GetPictureBitmap().IsOk()) << "outside the box";
    EXPECT_FALSE(m_panel->m_modified);
    m_panel->DropPicture(60, 60, photo);
    EXPECT_TRUE(m_panel->GetPictureBitmap().IsOk());
    EXPECT_EQ(m_panel->m_picturePath, photo);
    EXPECT_TRUE(m_panel->m_modified);
    EXPECT_FALSE(m_panel->m_defaultPicture);

    // Files from outside the program are refused.
    StoryPanelDropTarget target(m_panel);
    auto* data = dynamic_cast<ZoltContentDataObject*>(target.GetDataObject());
    ASSERT_TRUE(data);
    data->AddFile(photo);
    // Emptied first, so that a picture accepted by mistake would show. The page is open and (60,
    // 60) is in the box, so the refusal comes from the data itself.
    m_panel->SetPicture(wxString());
    EXPECT_EQ(target.TakeData(60, 60, wxDragCopy), wxDragNone);
    EXPECT_FALSE(m_panel->GetPictureBitmap().IsOk());
}

TEST_F(StoryPanelGui, OneChooserWhoseFirstReportCounts)
{
    m_frame->Show();
    m_panel->Show();
    m_panel->ChooseImage();
    VDOpenCropDlg* chooser = m_panel->GetImageChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->GetName(), wxS("Diary SelectImage"));
    EXPECT_FALSE(m_panel->IsShown());
    // While a chooser is open, another request must keep the existing one.
    m_panel->ChooseImage();
    EXPECT_EQ(m_panel->GetImageChooser(), chooser) << "no second chooser";

    const wxString photo = m_dir.File(wxS("photo.png"));
    ASSERT_TRUE(test::MakePicture(photo, 40, 30, wxS("blue")));
    m_panel->SetPicture(wxString(), wxPoint(0, 0), wxSize(100, 100));
    // Stands for the chooser's report: the string carries the path of the finished picture, and
    // the event object tells which chooser sent it.
    wxCommandEvent report(wxEVT_CROPPED_IMAGE_READY);
    report.SetEventObject(chooser);
    report.SetString(photo);
    m_panel->ProcessWindowEvent(report);
    EXPECT_EQ(m_panel->m_picturePath, photo);
    EXPECT_TRUE(m_panel->IsShown());
    EXPECT_EQ(m_panel->GetImageChooser(), nullptr);
    // A second report from the same chooser, this time without a path. The panel has already let
    // go of that chooser, so the empty path must not wipe the picture. The window still exists
    // here, because no events have run since.
    wxCommandEvent closing(wxEVT_CROPPED_IMAGE_READY);
    closing.SetEventObject(chooser);
    m_panel->ProcessWindowEvent(closing);
    EXPECT_EQ(m_panel->m_picturePath, photo) << "the later report changes nothing";
    // The chooser goes when the program is next idle.
    ASSERT_TRUE(test::PumpUntil([] {
        // wxWidgets deletes windows awaiting destruction during idle processing, which is called
        // here directly. Waiting until the name is gone also makes sure that the next chooser is a
        // new window.
        wxTheApp->ProcessIdle();
        return !wxWindow::FindWindowByName(wxS("Diary SelectImage"));
    }));

    // Closed without a picture: shown again, picture unchanged.
    m_panel->ChooseImage();
    chooser = m_panel->GetImageChooser();
    ASSERT_TRUE(chooser);
    // An empty path as the first report means that no picture was chosen.
    wxCommandEvent cancelled(wxEVT_CROPPED_IMAGE_READY);
    cancelled.SetEventObject(chooser);
    m_panel->ProcessWindowEvent(cancelled);
    EXPECT_EQ(m_panel->m_picturePath, photo);
    EXPECT_TRUE(m_panel->IsShown());
    EXPECT_EQ(m_panel->GetImageChooser(), nullptr);
    test::PumpEventsOnce();
}

} // namespace
