/*
 * Tests three helpers for the program's pictures: one lists the sub-folders of a configured folder
 * as categories, one puts a language's own version of a file over the stock one, and one draws a
 * frame around or inside a rectangle. The first two run on real folders in the test's own
 * directory. The frame is drawn into a memory bitmap and checked pixel by pixel, with red marking
 * corners and blue marking edges. The size returned by DrawImageFrame is that of one drawn piece.
 */
#include "projects/ProjectGraphics.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dcmemory.h>

namespace {

class PictureUtilities : public test::SkinFixture
{
};

TEST_F(PictureUtilities, CategoriesAreTheSubFoldersCutAtTheirLastDot)
{
    m_config->Write(wxS("/Paths/Clipart"), wxS("Clipart"));
    // Made out of alphabetical order to show the sorting. Zoo.animals.v2 loses just its last part
    // and is listed as Zoo.animals, and the hidden folder is left out.
    for (const char* folder : {"Clipart/Zoo.animals.v2", "Clipart/Balloons", "Clipart/.hidden"})
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/") + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(test::WriteTextFile(m_dir.Path() + wxS("/Clipart/loose.png"), wxS("x")));
    wxArrayString names;
    // An entry already in the list must stay, and stay in front: the new names are sorted among
    // themselves and appended.
    names.Add(wxS("kept"));
    ListGraphicsCategories(names, wxS("Clipart"));
    EXPECT_EQ(wxJoin(names, '|'), wxS("kept|Balloons|Zoo.animals"));

    wxArrayString none;
    // No folder of this name was made; the list then stays empty.
    m_config->Write(wxS("/Paths/StoryTemplates"), wxS("Missing"));
    ListGraphicsCategories(none, wxS("StoryTemplates"));
    EXPECT_TRUE(none.empty());
}

TEST_F(PictureUtilities, LanguageVariantReplacesTheStockFileOnlyWhenItExists)
{
    const wxString folder = m_dir.File(wxS("Frames"));
    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/A_noframe.png"), wxS("stock")));
    // The same call is made three times while the de folder grows from missing, to lacking this
    // file, to holding it; just the last call may change the stock file.
    CopyLanguageVariant(folder, wxS("A_noframe.png"), wxS("de"));
    EXPECT_EQ(test::ReadBytes(folder + wxS("/A_noframe.png")), wxS("stock")) << "no language folder";
    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/de/other.png"), wxS("other")));
    CopyLanguageVariant(folder, wxS("A_noframe.png"), wxS("de"));
    EXPECT_EQ(test::ReadBytes(folder + wxS("/A_noframe.png")), wxS("stock")) << "no such file in it";
    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/de/A_noframe.png"), wxS("german")));
    CopyLanguageVariant(folder, wxS("A_noframe.png"), wxS("de"));
    EXPECT_EQ(test::ReadBytes(folder + wxS("/A_noframe.png")), wxS("german"));

    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/fr/A_noframe.png"), wxS("french")));
    {
        // The braces end both guards before the file is read again. wxLogNull keeps the failed
        // copy from logging. The file must still hold the text of the step before, so "french"
        // would mean the write went through.
        test::ReadOnlyFolder readOnly(folder);
        wxLogNull quiet;
        CopyLanguageVariant(folder, wxS("A_noframe.png"), wxS("fr"));
    }
    EXPECT_EQ(test::ReadBytes(folder + wxS("/A_noframe.png")), wxS("german")) << "a read-only install keeps its file";
}

class PictureUtilitiesGui : public test::SkinFixture
{
protected:
    // A frame picture whose left half (the corner) is red, its right half
    // (the edge) blue.
    static wxImage FramePicture(int width, int height)
    {
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                x < width / 2 ? image.SetRGB(x, y, 255, 0, 0) : image.SetRGB(x, y, 0, 0, 255);
        return image;
    }
};

TEST_F(PictureUtilitiesGui, FramePiecesAndPlace)
{
    wxBitmap bitmap(500, 400);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // A piece is a quarter of the picture's width by half its height, times the scale: 200 / 4 =
    // 50 and 50 / 2 = 25.
    EXPECT_EQ(DrawImageFrame(dc, FramePicture(200, 50), 100, 100, 300, 200, 1.0f, true), wxSize(50, 25));
    // The bitmap has to be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage drawn = bitmap.ConvertToImage();
    auto colour = [&drawn](int x, int y) {
        return wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
    };
    // The frame lies around (100, 100, 300, 200): (50, 75, 400, 250).
    EXPECT_EQ(colour(49, 74), *wxWHITE);
    EXPECT_EQ(colour(50, 75), *wxRED) << "top-left corner";
    EXPECT_EQ(colour(449, 324), *wxRED) << "bottom-right corner";
    EXPECT_EQ(colour(450, 325), *wxWHITE);
    EXPECT_EQ(colour(250, 80), *wxBLUE) << "top edge";
    EXPECT_EQ(colour(60, 200), *wxBLUE) << "left edge";
    EXPECT_EQ(colour(250, 200), *wxWHITE) << "the inside is not filled";

    wxBitmap inside(300, 200);
    wxMemoryDC insideDc(inside);
    insideDc.SetBackground(*wxWHITE_BRUSH);
    insideDc.Clear();
    // With false the frame stays within the rectangle, so the pixel at (99, 99) must keep its
    // white background.
    DrawImageFrame(insideDc, FramePicture(200, 50), 100, 100, 100, 60, 1.0f, false);
    insideDc.SelectObject(wxNullBitmap);
    const wxImage framedInside = inside.ConvertToImage();
    EXPECT_EQ(framedInside.GetRed(100, 100), 255);
    EXPECT_EQ(framedInside.GetGreen(99, 99), 255) << "nothing outside the rectangle";
}

TEST_F(PictureUtilitiesGui, PieceSizes)
{
    struct Case
    {
        int width, height;
        float scale;
        wxSize piece;
    };
    const Case cases[] = {
        {200, 50, 1.0f, wxSize(50, 25)},
        {101, 40, 2.0f, wxSize(51, 40)},  // 101 is made 102 before halving
        {200, 50, 0.4f, wxSize(20, 10)},
        {2, 2, 0.1f, wxSize(0, 0)},       // too small to cut
    };
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    for (const Case& c : cases)
        EXPECT_EQ(DrawImageFrame(dc, FramePicture(c.width, c.height), 0, 0, 100, 100, c.scale, false), c.piece)
            << c.width << " at " << c.scale;
    // A picture that is not valid gives no pieces and a size of 0 x 0.
    EXPECT_EQ(DrawImageFrame(dc, wxImage(), 0, 0, 100, 100, 1.0f, true), wxSize(0, 0));
}

} // namespace
