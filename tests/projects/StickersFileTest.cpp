/*
 * Checks that a sticker page survives being written to XML and read back, and that a failed save
 * or load leaves the page and the old file as they were. The tests build a page in a shown window,
 * save it, and judge the file from outside the page's own reader, by its raw bytes or by what
 * Python's XML parser finds in it. That file, or a hand-written one, is then loaded and the page's
 * state compared. All of this state lives in m_page, so NewPage has to come before the first save
 * or load.
 */
#include "tests/common/WindowTreeDump.h"
#include "tests/projects/StickersPageFixture.h"
#include "tests/ui/Canvas.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <clocale>
#include <cstdlib>

namespace {

using test::Address30;

std::string ReadBytes(const wxString& path)
{
    // Binary mode keeps the bytes as they are on disk, which the whole-file comparisons rely on. A
    // file that cannot be opened gives the same empty string as an empty one, so a save is
    // asserted before its bytes are used.
    wxFFile file(path, wxS("rb"));
    wxString text;
    if (!file.IsOpened())
        return std::string();
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

// The root's children as Python reads them: "tag tag ...".
wxString PythonChildren(const wxString& file)
{
    return test::CaptureShell(
        wxS("python3 -c \"import sys, xml.etree.ElementTree as E; "
            "print(' '.join(c.tag for c in E.parse(sys.argv[1]).getroot()))\" ") +
        test::ShellQuote(file));
}

class StickersFileGui : public test::StickersPageFixture
{
protected:
    // A design with a background, a clip art and a text, in that order.
    void MakeDesign()
    {
        // DesignOf rounds the label size up so that truncation leads back to 400 x 200: at 96 ppi,
        // 400 units become 4167 thousandths of an inch, and 4.167 * 96 is 400.03.
        m_page->NewPage(wxS("labels"), DesignOf(400, 200));
        m_page->m_editingEnabled = true;
        m_page->SetPageColour(wxColour(10, 20, 30));
        const wxString background = m_dir.File(wxS("photo.png"));
        ASSERT_TRUE(test::MakePicture(background, 300, 600, wxS("yellow")));
        // The larger ratio decides: 400 / 300 is 1.333 and 200 / 600 is 0.333, hence 133 percent.
        ASSERT_EQ(m_page->SetBackgroundImage(background), 133);
        ASSERT_TRUE(test::RepaintOnScreen(m_page));
        // Nothing selected: the drag moves the background.
        Drag(m_page->GetOrigin() + wxPoint(5, 5), 3, 2, 2);
        ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("star.png"), 60, 40, wxS("red"))));
        ASSERT_TRUE(m_page->AddText(wxS("Sans"), 14, true, false, true, 0x900, wxColour(1, 2, 3)));
        m_page->SetText(wxS("Happy\nbirthday"));
    }
};

TEST_F(StickersFileGui, SaveLoadSaveGivesTheSameFile)
{
    MakeDesign();
    const wxPoint background = m_page->GetBackgroundPosition();
    const wxString first = m_dir.File(wxS("first.xml"));
    const wxString second = m_dir.File(wxS("second.xml"));
    ASSERT_TRUE(m_page->SaveToFile(first));
    EXPECT_FALSE(m_page->m_modified);

    // The order matters: the items follow the background in the order they were added.
    EXPECT_EQ(PythonChildren(first), wxS("StickerSize StickerColor Image Clipart Text"));
    EXPECT_EQ(test::PythonElement(first, wxS("StickerSize")),
              wxString::Format(wxS("StickerSize Width=%d Height=%d Columns=3 Rows=10 SpaceH=125 SpaceV=0 "
                                   "MarginLeft=187 MarginTop=500 Template="),
                               DesignOf(400, 200).Width, DesignOf(400, 200).Height));
    EXPECT_EQ(test::PythonElement(first, wxS("StickerColor")), wxS("StickerColor Red=10 Green=20 Blue=30"));
    EXPECT_EQ(test::PythonElement(first, wxS("Image")),
              wxString::Format(wxS("Image Path=%s PosX=%d PosY=%d Zoom=1.333333"), m_dir.File(wxS("photo.png")),
                               background.x, background.y));
    // Makes sure the drag in MakeDesign had an effect; with a position of (0, 0) the comparison
    // after loading would prove nothing.
    EXPECT_NE(background, wxPoint(0, 0));
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_TRUE(ReadBytes(first).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0) == 0);

    // Set by hand so that the check after loading shows LoadFromFile clearing the flag. ClearPage
    // then makes sure that what is compared comes from the file.
    m_page->m_modified = true;
    m_page->ClearPage();
    ASSERT_TRUE(m_page->LoadFromFile(first));
    EXPECT_FALSE(m_page->m_modified);
    EXPECT_EQ(m_page->GetPageColour(), wxColour(10, 20, 30));
    EXPECT_EQ(m_page->GetBackgroundPosition(), background);
    // The file holds six decimals of 4 / 3, so the zoom comes back close to the original but not
    // equal.
    EXPECT_NEAR(m_page->GetBackgroundZoom(), 1.333333, 1e-6);
    ASSERT_EQ(m_page->GetItems().GetCount(), 2u);
    EXPECT_EQ(m_page->GetItems()[0]->GetType(), SB_ITEM_CLIPART);
    EXPECT_EQ(m_page->GetItems()[1]->GetType(), SB_ITEM_TEXT);
    EXPECT_EQ(m_page->GetTo(), 30);
    EXPECT_LE(m_page->GetZoom(), 1.0f);
    ASSERT_TRUE(m_page->SaveToFile(second));
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));

    // Under a locale with a decimal comma the zoom is still written with a point.
    test::TempDir locales;
    test::GermanLocale german(LC_NUMERIC, locales.Path());
    ASSERT_TRUE(german.IsOk());
    // Proves that the locale is in force; otherwise the third save would match the first without
    // testing anything.
    ASSERT_EQ(wxString::Format(wxS("%f"), 1.5), wxS("1,500000"));
    const wxString third = m_dir.File(wxS("third.xml"));
    ASSERT_TRUE(m_page->SaveToFile(third));
    EXPECT_EQ(ReadBytes(third), ReadBytes(first));
    // Reading is at risk as well: a parser that follows the locale would stop at the point and
    // take 1.333333 for 1.
    ASSERT_TRUE(m_page->LoadFromFile(third));
    EXPECT_NEAR(m_page->GetBackgroundZoom(), 1.333333, 1e-6);
}

TEST_F(StickersFileGui, WithoutBackgroundTheRootHoldsLayoutColourAndItems)
{
    m_page->NewPage(wxS("labels"), DesignOf(400, 200));
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 14, false, false, false, 0, *wxBLACK));  // never given a text
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("star.png"), 60, 40, wxS("red"))));
    const wxString file = m_dir.File(wxS("plain.xml"));
    ASSERT_TRUE(m_page->SaveToFile(file));
    EXPECT_EQ(PythonChildren(file), wxS("StickerSize StickerColor Text Clipart"));
    ASSERT_TRUE(m_page->LoadFromFile(file));
    // The text that was never given any words is written to the file but dropped on loading, so
    // only the clip art is left.
    ASSERT_EQ(m_page->GetItems().GetCount(), 1u);
    EXPECT_EQ(m_page->GetItems()[0]->GetType(), SB_ITEM_CLIPART);
}

TEST_F(StickersFileGui, FileWithoutSizeKeepsTheLayout)
{
    m_page->NewPage(wxS("labels"), Address30());
    m_page->SetPrintRange(4, 6);
    const wxSize page = m_page->GetPageSize();
    const wxString file = m_dir.File(wxS("colour.xml"));
    // The root has another name and there is no StickerSize, yet the file is accepted. Green 258
    // does not fit a colour channel and comes back as 2, which is 258 - 256.
    ASSERT_TRUE(test::WriteTextFile(file, wxS("<Other><StickerColor Red='1' Green='258' Blue='3'/></Other>")));
    ASSERT_TRUE(m_page->LoadFromFile(file));
    EXPECT_EQ(m_page->GetLayout().Columns, 3);
    EXPECT_EQ(m_page->GetPageSize(), page);
    EXPECT_EQ(m_page->GetTo(), 6);
    EXPECT_EQ(m_page->GetPageColour(), wxColour(1, 2, 3));
}

TEST_F(StickersFileGui, MissingClipartIsKeptAsAPlaceholder)
{
    m_page->NewPage(wxS("labels"), DesignOf(400, 200));
    m_page->m_editingEnabled = true;
    const wxString file = m_dir.File(wxS("lost.xml"));
    ASSERT_TRUE(test::WriteTextFile(
        file, wxString::Format(wxS("<Stickers><StickerSize Width='%d' Height='%d' Columns='3' Rows='10'/>"
                                   "<StickerColor Red='255' Green='255' Blue='255'/>"
                                   "<Clipart Category='Gone' Name='lost.png' PosX='100' PosY='50' Width='80' "
                                   "Height='60'/></Stickers>"),
                               DesignOf(400, 200).Width, DesignOf(400, 200).Height)));
    ASSERT_TRUE(m_page->LoadFromFile(file));
    // Brings the 400 x 200 design to zoom 1, so that design units and window pixels are the same
    // size below.
    m_page->ZoomToFit(400, 200);
    ASSERT_EQ(m_page->GetItems().GetCount(), 1u);
    const wxImage shot = test::CaptureScreen(m_page);
    test::SaveScreenshot(m_page, wxS("stickers_missing_clipart"));
    const wxPoint corner = AtDesign(100, 50);
    // Grey inside, crossed by darker lines along its middle row.
    EXPECT_EQ(test::Pixel(shot, corner.x + 40, corner.y + 2), wxColour(211, 211, 211));
    int crossed = 0;
    // Counts pixels darker than the grey of 211 on a row a quarter of the way down the 60 unit
    // high box.
    for (int x = corner.x; x < corner.x + 80; ++x)
        crossed += test::Pixel(shot, x, corner.y + 15).Red() < 180 ? 1 : 0;
    EXPECT_GE(crossed, 2);
    EXPECT_EQ(test::Pixel(shot, corner.x - 3, corner.y - 3), *wxWHITE);

    // Selected and moved like any picture, and written back as it came.
    Drag(AtDesign(110, 60), 10, 0, 1);
    EXPECT_EQ(m_page->GetSelected(), m_page->GetItems()[0]);
    const wxString saved = m_dir.File(wxS("saved.xml"));
    ASSERT_TRUE(m_page->SaveToFile(saved));
    // One step of 10 pixels at zoom 1 turns PosX 100 into 110. Category and name are kept although
    // no picture was found for them.
    EXPECT_EQ(test::PythonElement(saved, wxS("Clipart")),
              wxS("Clipart Category=Gone Name=lost.png PosX=110 PosY=50 Width=80 Height=60"));
}

TEST_F(StickersFileGui, FailedSavesAndBrokenFilesChangeNothing)
{
    MakeDesign();
    test::TempDir folder;
    const wxString file = folder.File(wxS("labels.xml"));
    ASSERT_TRUE(m_page->SaveToFile(file));
    const std::string before = ReadBytes(file);
    // Makes the page differ from the saved file. The truncated copy below begins with the old
    // colour, so a page that is still green shows that nothing of it was applied.
    m_page->SetPageColour(*wxGREEN);
    {
        // The inner block ends this object's life before the loop below writes to the same folder.
        test::ReadOnlyFolder readOnly(folder.Path());
        EXPECT_FALSE(m_page->SaveToFile(file));
    }
    EXPECT_TRUE(m_page->m_modified);
    EXPECT_EQ(ReadBytes(file), before);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The first half of a real file starts out as valid XML, which catches a loader that changes
    // the page while it is still reading.
    const Case cases[] = {{"cut in half", before.substr(0, before.size() / 2)},
                          {"not XML", "no xml here"},
                          {"empty", ""}};
    for (const Case& c : cases) {
        const wxString broken = folder.File(wxS("broken.xml"));
        wxFFile out(broken, wxS("wb"));
        out.Write(c.bytes.data(), c.bytes.size());
        // Closing flushes the bytes to disk before the page opens the file.
        out.Close();
        EXPECT_FALSE(m_page->LoadFromFile(broken)) << c.what;
        EXPECT_EQ(m_page->GetItems().GetCount(), 2u) << c.what;
        EXPECT_EQ(m_page->GetPageColour(), *wxGREEN) << c.what;
        EXPECT_TRUE(m_page->HasBackgroundImage()) << c.what;
    }
    EXPECT_FALSE(m_page->LoadFromFile(folder.File(wxS("missing.xml"))));
    EXPECT_EQ(m_page->GetItems().GetCount(), 2u);
}

} // namespace
