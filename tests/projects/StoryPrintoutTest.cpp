/*
 * Builds a small book on disk and checks how StoryPrintout lays it out, by reading pixels, sheet
 * ranges and page order. The fixture writes the templates, MakeBook saves the fields as rich text
 * files and the index through the store, and a printout made on that store then draws from them.
 * Previews go through MakePreview and Render, print runs through PrintOnMemory or a PostScript
 * printer. Picture and frame paths must be set before MakeBook, which copies them into the
 * project's attributes, and sheet starts and ends are read only after a render.
 */
#include "projects/StoryPrintout.h"
#include "projects/StoryProjectStore.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace {

// The page size in pixels for previews and memory printing. With margins of 40 the text area is
// columns 40 to 361 and rows 40 to 479, which is where the limits in the tests come from.
const wxSize kDesign(402, 520);

// Template names must match the template attributes MakeBook writes. The chapter's body box ends
// at row 100 + 120 = 220, yet a long body is expected below row 400, so the box fixes where the
// body starts and not where it stops.
const char* const kTemplates =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<StoryTemplates MarginHoriz='40' MarginVert='40'>\n"
    " <CoverTemplates><template name='Cover'><layout>\n"
    "  <t type='RichText' src='title' posX='-2' posY='40' width='-2' height='60'/>\n"
    "  <i type='Image' posX='-1' posY='150' width='300' height='200'/>\n"
    "  <a type='RichText' src='author' posX='-2' posY='400' width='-2' height='30'/>\n"
    " </layout></template></CoverTemplates>\n"
    " <Templates><template name='Chapter'><layout>\n"
    "  <t type='RichText' src='title' posX='-2' posY='40' width='-2' height='40'/>\n"
    "  <b type='RichText' src='body' posX='-2' posY='100' width='-2' height='120'/>\n"
    " </layout></template></Templates>\n"
    "</StoryTemplates>\n";

// Counts the sheets the printing framework asks for, page by page.
class CountingPrintout : public StoryPrintout
{
public:
    using StoryPrintout::StoryPrintout;
    std::vector<int> printed;
    bool OnPrintPage(int page) override
    {
        // Taken on entry, before the base class draws. The argument counts sheets from 1, while
        // the current page is 0 for the cover and stays the same over all sheets of a split page.
        printed.push_back(GetCurrentPage());
        return StoryPrintout::OnPrintPage(page);
    }
};

class StoryPrintoutGui : public test::SkinFixture
{
protected:
    StoryPrintoutGui()
    {
        // Written before the store is made, so the store can find the templates however early it
        // reads them. ASSERT_TRUE returns from its function and cannot be used in a constructor,
        // hence EXPECT_TRUE.
        EXPECT_TRUE(test::WriteTextFile(m_dir.Path() + wxS("/MyDiary/Templates.xml"), kTemplates));
        m_store.reset(new StoryProjectStore);
        m_store->m_projectName = wxS("Trip");
    }

    // Saves one field as rich text XML where the store expects it and returns the path. The index
    // holds only such paths, so the file has to exist before its page is rendered.
    wxString WriteField(const wxString& pageId, const wxString& field, const std::vector<wxString>& paragraphs)
    {
        wxRichTextBuffer buffer;
        for (const wxString& paragraph : paragraphs)
            buffer.AddParagraph(paragraph);
        const wxString path = StoryProjectStore::GetFieldFilePath(wxS("Trip"), pageId, field);
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(buffer.SaveFile(path, wxRICHTEXT_TYPE_XML)) << path;
        return path;
    }

    // Numbered from 1, so no two paragraphs are alike. The tests choose the count for its length:
    // 45 fill three sheets, 60 at least two.
    static std::vector<wxString> Paragraphs(int count)
    {
        std::vector<wxString> paragraphs;
        for (int n = 1; n <= count; ++n)
            paragraphs.push_back(wxString::Format(wxS("Paragraph %d of a long day out"), n));
        return paragraphs;
    }

    // The book "Trip": a cover with its title and a picture, then chapters
    // with the bodies given.
    void MakeBook(const std::vector<std::vector<wxString>>& bodies, const wxString& coverColour = wxString())
    {
        wxXmlNode* project = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project"));
        project->AddAttribute(wxS("type"), wxS("0"));
        project->AddAttribute(wxS("name"), wxS("Trip"));
        if (!m_picture.empty())
            project->AddAttribute(wxS("image"), m_picture);
        project->AddAttribute(wxS("template"), wxS("Cover"));
        project->AddAttribute(wxS("color"), coverColour);
        // The cover's page id is the translated text. No author attribute is written, so the cover
        // template's author box has no field to show.
        project->AddAttribute(wxS("title"), WriteField(_("Cover page"), wxS("title"), {wxS("TITLE TITLE TITLE")}));
        project->AddAttribute(wxS("frame"), m_frameImage);
        int number = 0;
        for (const std::vector<wxString>& body : bodies) {
            const wxString id = wxString::Format(wxS("%d"), ++number);
            auto* chapter = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("chapter"));
            chapter->AddAttribute(wxS("id"), id);
            chapter->AddAttribute(wxS("body"), WriteField(id, wxS("body"), body));
            chapter->AddAttribute(wxS("title"), WriteField(id, wxS("title"), {wxS("Chapter ") + id}));
            chapter->AddAttribute(wxS("template"), wxS("Chapter"));
            chapter->AddAttribute(wxS("color"), wxS("white"));
            project->AddChild(chapter);
        }
        m_store->GetStories().GetRoot()->AddChild(project);
        ASSERT_TRUE(m_store->Save());
    }

    // A preview drawing the on-screen page at its design size.
    void MakePreview(StoryPrintout& printout)
    {
        // Page pixels equal the design size, so the scale is 1 and template coordinates can be
        // compared with pixels directly.
        printout.SetPreviewMode(true);
        printout.SetPageSizePixels(kDesign.x, kDesign.y);
        printout.SetLayout(kDesign, 40, 40);
    }

    static wxImage Render(StoryPrintout& printout)
    {
        wxBitmap bitmap(kDesign);
        {
            // The inner block destroys the device context first, which releases the bitmap; it
            // should not be converted while still selected.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            printout.RenderPage(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The first and last rows with a dark pixel between the columns; -1 when none.
    static std::pair<int, int> DarkRows(const wxImage& image, int left, int right, int top = 0, int bottom = -1)
    {
        // A row counts when one pixel has all three channels below 100, so pure red or blue is not
        // dark. Gaps between lines do not matter: text from row 104 to row 470 gives {104, 470}.
        if (bottom < 0)
            bottom = image.GetHeight() - 1;
        int first = -1;
        int last = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }

    // Prints as the toolkit's framework does, on a memory device context of
    // the design's size.
    static void PrintOnMemory(CountingPrintout& printout)
    {
        wxBitmap bitmap(kDesign);
        wxMemoryDC dc(bitmap);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(kDesign.x, kDesign.y);
        printout.SetPaperRectPixels(wxRect(kDesign));
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetLayout(kDesign, 40, 40);
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(from, 1);
        // The upper bound stays open, as a page may take several sheets; it is HasPage that ends
        // the run. For three sheets it accepts 1 to 3 and refuses 4.
        EXPECT_GE(to, 99999);
        for (int page = from; page <= to && printout.HasPage(page); ++page)
            ASSERT_TRUE(printout.OnPrintPage(page));
        // The context is local to this function while the printout lives on, so the pointer is
        // taken back.
        printout.SetDC(nullptr);
    }

    test::HomeSandbox m_home;
    std::unique_ptr<StoryProjectStore> m_store;
    wxString m_picture;
    wxString m_frameImage;
};

TEST_F(StoryPrintoutGui, BookPrintsCoverAndChaptersThenStops)
{
    MakeBook({{wxS("short")}, {wxS("also short")}});
    CountingPrintout all(m_store.get());
    all.SetSinglePage(-1);
    PrintOnMemory(all);
    EXPECT_EQ(all.printed, (std::vector<int>{0, 1, 2}));

    CountingPrintout single(m_store.get());
    // Page 1 is the first chapter; neither the cover nor the second chapter may appear.
    single.SetSinglePage(1);
    PrintOnMemory(single);
    EXPECT_EQ(single.printed, std::vector<int>{1});

    CountingPrintout nothing(m_store.get());
    EXPECT_FALSE(nothing.OnPrintPage(1)) << "no device context";
}

TEST_F(StoryPrintoutGui, ShortBodyIsOneSheet)
{
    MakeBook({{wxS("One line"), wxS("and another")}});
    StoryPrintout printout(m_store.get());
    MakePreview(printout);
    printout.SetCurrentPage(1);
    const wxImage sheet = Render(printout);
    ASSERT_EQ(printout.GetSheetStarts().size(), 1u);
    wxRichTextBuffer body;
    ASSERT_TRUE(m_store->LoadPageText(wxS("body"), 1, body));
    EXPECT_EQ(printout.GetSheetStarts()[0], 0);
    // The end is inclusive, so a single sheet covers position 0 to the last position of the saved
    // text.
    EXPECT_EQ(printout.GetSheetEnds()[0], body.GetOwnRange().GetEnd());
    // The scan starts at 100, below the title's box (rows 40 to 79). A first row of -1 means no
    // text was found, which the lower limit catches.
    const auto rows = DarkRows(sheet, 40, 360, 100);
    EXPECT_GE(rows.first, 100) << "the body in its box";
    EXPECT_LT(rows.first, 130);
}

TEST_F(StoryPrintoutGui, LongBodySplitsIntoSheetsThatJoin)
{
    MakeBook({Paragraphs(60), {wxS("next chapter")}});
    StoryPrintout printout(m_store.get());
    MakePreview(printout);
    printout.SetCurrentPage(1);
    const wxImage first = Render(printout);
    const std::vector<long> starts = printout.GetSheetStarts();
    const std::vector<long> ends = printout.GetSheetEnds();
    ASSERT_GE(starts.size(), 2u);
    ASSERT_EQ(starts.size(), ends.size());
    EXPECT_EQ(starts[0], 0);
    // Ends are inclusive, so a sheet ending at position 899 is followed by one starting at 900: no
    // text is lost or printed twice.
    for (size_t sheet = 1; sheet < starts.size(); ++sheet)
        EXPECT_EQ(starts[sheet], ends[sheet - 1] + 1) << sheet;
    wxRichTextBuffer body;
    ASSERT_TRUE(m_store->LoadPageText(wxS("body"), 1, body));
    EXPECT_EQ(ends.back(), body.GetOwnRange().GetEnd());

    // The first sheet's body starts in its template box, the next one at the
    // top of the text area (40), and runs down to its bottom (480).
    const auto firstRows = DarkRows(first, 40, 360, 95);
    EXPECT_GE(firstRows.first, 100);
    EXPECT_LT(firstRows.first, 130);
    EXPECT_LE(firstRows.second, 480);
    EXPECT_GT(firstRows.second, 400) << "the sheet is used to its foot";
    // Steps by one sheet while page 1 has more, and only then to the next page.
    printout.NextPage();
    EXPECT_EQ(printout.GetCurrentSheet(), 1);
    const auto secondRows = DarkRows(Render(printout), 40, 360);
    EXPECT_GE(secondRows.first, 40);
    EXPECT_LT(secondRows.first, 60);
    EXPECT_LE(secondRows.second, 480);

    // Walking forward through every sheet, to the next page's first.
    for (size_t sheet = 2; sheet < starts.size(); ++sheet) {
        // Sheet 1 has been checked already, so the walk starts at 2. With only two sheets the loop
        // is empty and the next step leaves the page.
        printout.NextPage();
        Render(printout);
        EXPECT_EQ(printout.GetCurrentSheet(), static_cast<int>(sheet));
    }
    printout.NextPage();
    EXPECT_EQ(printout.GetCurrentPage(), 2);
    EXPECT_EQ(printout.GetCurrentSheet(), 0);
    Render(printout);
    // Back from there: page 1's last sheet, then one more back.
    printout.PrevPage();
    // Page 1 is rendered again before the checks, so the comparison with the saved starts is made
    // on a second split.
    Render(printout);
    EXPECT_EQ(printout.GetCurrentPage(), 1);
    EXPECT_EQ(printout.GetCurrentSheet(), static_cast<int>(starts.size()) - 1);
    EXPECT_EQ(printout.GetSheetStarts(), starts) << "the same split again";
    printout.PrevPage();
    EXPECT_EQ(printout.GetCurrentSheet(), static_cast<int>(starts.size()) - 2);
}

TEST_F(StoryPrintoutGui, SinglePageOfThreeSheetsPrintsThree)
{
    MakeBook({Paragraphs(45)});
    StoryPrintout preview(m_store.get());
    MakePreview(preview);
    preview.SetCurrentPage(1);
    // The preview counts the sheets first. Should other fonts give another count, the test stops
    // at the assertion and not at the print run.
    Render(preview);
    ASSERT_EQ(preview.GetSheetStarts().size(), 3u) << "the body is made for three sheets";

    CountingPrintout single(m_store.get());
    single.SetSinglePage(1);
    PrintOnMemory(single);
    EXPECT_EQ(single.printed, (std::vector<int>{1, 1, 1}));
}

TEST_F(StoryPrintoutGui, PictureIsCentredAndFittedInItsBox)
{
    m_picture = m_dir.File(wxS("wide.png"));
    ASSERT_TRUE(test::MakePicture(m_picture, 600, 100, wxS("blue")));
    MakeBook({});
    StoryPrintout printout(m_store.get());
    MakePreview(printout);
    printout.SetCurrentPage(0);
    const wxImage page = Render(printout);
    // The box (x -1: (402 - 300) / 2 = 51, y 150, 300 x 200) holds the
    // picture fitted to 300 x 50, centred at y 150 + 75.
    auto blue = [&page](int x, int y) { return page.GetBlue(x, y) > 200 && page.GetRed(x, y) < 60; };
    // Width limits the fit: 300 / 600 = 0.5 against 200 / 100 = 2. Edges are tested in pairs:
    // columns 51 to 350 and rows 225 to 274 are inside, and one pixel further is outside.
    EXPECT_TRUE(blue(51, 225));
    EXPECT_TRUE(blue(350, 225));
    EXPECT_FALSE(blue(50, 225));
    EXPECT_FALSE(blue(351, 225));
    EXPECT_TRUE(blue(200, 225));
    EXPECT_TRUE(blue(200, 274));
    EXPECT_FALSE(blue(200, 224));
    EXPECT_FALSE(blue(200, 275));
    EXPECT_EQ(page.GetRed(5, 5), 255) << "an empty colour leaves the background";
}

TEST_F(StoryPrintoutGui, ColourAndFrame)
{
    m_frameImage = m_dir.File(wxS("frame.png"));
    ASSERT_TRUE(test::MakePicture(m_frameImage, 100, 50, wxS("red")));
    MakeBook({}, wxS("rgb(0, 128, 0)"));
    StoryPrintout printout(m_store.get());
    MakePreview(printout);
    const wxImage page = Render(printout);
    // Pieces of 100 x 0.4 / 2 / 2 = 10 by 10 inside the page's edge.
    EXPECT_EQ(wxColour(page.GetRed(0, 0), page.GetGreen(0, 0), page.GetBlue(0, 0)), *wxRED);
    // Column 9 is the last of the left strip and column 12 is past it. Red alone is enough here,
    // as the page's own red is 0.
    EXPECT_EQ(page.GetRed(9, 200), 255);
    EXPECT_EQ(wxColour(page.GetRed(12, 200), page.GetGreen(12, 200), page.GetBlue(12, 200)), wxColour(0, 128, 0));
    EXPECT_EQ(page.GetRed(kDesign.x - 1, kDesign.y - 1), 255);
}

TEST_F(StoryPrintoutGui, PrintedToPostScript)
{
    MakeBook({{wxS("first")}, Paragraphs(3)});
    const wxString postscript = m_dir.File(wxS("book.ps"));
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(wxPORTRAIT);
    StoryPrintout printout(m_store.get());
    printout.SetSinglePage(-1);
    printout.SetLayout(kDesign, 40, 40);
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, wxS("print"));
    // Every page.
    ASSERT_TRUE(test::PrintToPostScript(printout, parent, data, postscript, 99999));
    parent->Destroy();

    const wxString pages = m_dir.File(wxS("pages"));
    ASSERT_TRUE(wxFileName::Mkdir(pages));
    // Turns each printed page into one PNG at 50 dots per inch, so a letter page becomes 425 by
    // 550 pixels. Error output is joined in, to be shown when the file count is wrong.
    const wxString gs = test::CaptureShell(
        wxS("gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -dFIXEDMEDIA -sDEVICE=png16m -r50 -sOutputFile=") +
        test::ShellQuote(pages + wxS("/page%d.png")) + wxS(" ") + test::ShellQuote(postscript) + wxS(" 2>&1"));
    wxArrayString files;
    wxDir::GetAllFiles(pages, &files);
    ASSERT_EQ(files.size(), 3u) << gs;
    // GetAllFiles gives no fixed order; sorting puts page1.png, the cover, first. Text order
    // equals page order only below ten pages.
    files.Sort();
    wxImage cover(files[0], wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(cover.IsOk());
    // The title's box is the design's rows 40 to 100 of 520, on a letter
    // page fitted by width: dark text in the upper fifth.
    const auto rows = DarkRows(cover, 0, cover.GetWidth() - 1);
    // Checked first, since -1 would pass the upper limit. With 425 pixels for 402, the box's top
    // row 40 lands near 42, between the limits 550 / 40 = 13 and 550 / 5 = 110.
    ASSERT_GE(rows.first, 0) << "something printed";
    EXPECT_LT(rows.first, cover.GetHeight() / 5);
    EXPECT_GT(rows.first, cover.GetHeight() / 40);
}

} // namespace
