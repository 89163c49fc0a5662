// The shared questions, the camera names, window trees and drawing helpers.

#include "core/CameraList.h"
#include "core/DrawingRoutines.h"
#include "core/SmallDialogs.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

// Colours print as text in failure messages.
void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_str();
}

namespace {

TEST(SmallDialogs, LanguageChoiceAnswersTheCanonicalNameOfTheChosenLine)
{
    test::ScopedConfig config;
    config->Write(wxS("/Languages/0/Canonical"), wxS("en_US"));
    config->Write(wxS("/Languages/0/Description"), wxS("English"));
    config->Write(wxS("/Languages/1/Canonical"), wxS("de_DE"));
    config->Write(wxS("/Languages/1/Description"), wxS("Deutsch"));
    config->Write(wxS("/Languages/3/Canonical"), wxS("fr_FR"));  // after a gap: never offered

    test::RecordingUserInterface ui;
    // The recorder answers with this line index, counted from 0: 1 is the line "Deutsch", and the
    // answer must be its canonical name rather than the text shown.
    ui.choiceReply = 1;
    EXPECT_EQ(AskUserLanguage(), wxS("de_DE"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Select your preferred language"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Language selection"));

    // Two languages are offered, so 2 is the first index past the end. It must not reach the
    // French entry behind the gap.
    for (int reply : {-1, 2}) {  // cancelled; a line that does not exist
        ui.choiceReply = reply;
        EXPECT_EQ(AskUserLanguage(), wxString()) << reply;
    }
}

TEST(SmallDialogs, LanguageChoiceWithoutLanguagesAnswersNothing)
{
    test::ScopedConfig config;
    test::RecordingUserInterface ui;
    // Index 0 is already out of range here, as the list has no lines.
    for (int reply : {0, -1})
    {
        ui.choiceReply = reply;
        EXPECT_EQ(AskUserLanguage(), wxString());
    }
    EXPECT_EQ(ui.messages.size(), 2u);  // still asked, over an empty list
}

TEST(SmallDialogs, AlbumOrPlaylistWordingFollowsTheMediaType)
{
    struct Case
    {
        int mediaType;
        const char* message;
        const char* caption;
    };
    // Type 1 alone gets the album wording; 2 and 3 share the playlist one.
    const Case cases[] = {
        {1, "Add to album", "Albums"},
        {2, "Add to playlist", "Playlists"},
        {3, "Add to playlist", "Playlists"},
    };
    const wxArrayString names = wxSplit(wxS("Summer,Winter"), ',');
    for (const Case& c : cases) {
        // A fresh recorder for each case, so that its messages are those of the two questions
        // asked below.
        test::RecordingUserInterface ui;
        ui.choiceReply = 1;
        EXPECT_EQ(AskSingleChoice(names, c.mediaType), wxS("Winter"));
        ui.choiceReply = -1;
        EXPECT_EQ(AskSingleChoice(names, c.mediaType), wxString());
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, wxString(c.message));
        EXPECT_EQ(ui.messages[0].caption, wxString(c.caption));
    }
}

TEST(CameraList, NamesStopAtTheFirstModelWithoutADisplayName)
{
    test::HomeSandbox sandbox;
    wxArrayString names;
    names.Add(wxS("kept"));
    EXPECT_FALSE(GetCameraDisplayNames(names));  // no camera list
    // A missing list leaves the caller's array as it was.
    EXPECT_EQ(names.size(), 1u);

    ASSERT_TRUE(test::WriteTextFile(sandbox.File(wxS(".local/share/ZoltTest/camera.txt")),
                                    wxS("[Model1]\nCameraDisplayName=Alpha\n[Model2]\nCameraDisplayName=Beta\n"
                                        "[Model3]\nCameraModel=C\n[Model4]\nCameraDisplayName=Delta\n")));
    // Names are added behind those already in the array. Model3 has a section but no display name,
    // which ends the reading, so Delta is not reached.
    EXPECT_TRUE(GetCameraDisplayNames(names));
    EXPECT_EQ(wxJoin(names, ','), wxS("kept,Alpha,Beta"));

    ASSERT_TRUE(test::WriteTextFile(sandbox.File(wxS(".local/share/ZoltTest/camera.txt")), wxS("")));
    names.clear();
    EXPECT_TRUE(GetCameraDisplayNames(names));  // a list without models is still a list
    EXPECT_TRUE(names.empty());
}

TEST(CameraList, ManualIsTheLocalisedFileWhenInstalledElseTheGeneralAddress)
{
    test::HomeSandbox sandbox;
    EXPECT_EQ(GetCameraManualAddress(1, wxS("de_DE")), wxString());  // no camera list
    // Only the German manual is installed; the cases below rely on the French one being absent.
    const wxString manual = sandbox.File(wxS("manuals/cam_de_DE.pdf"));
    ASSERT_TRUE(test::WriteTextFile(manual, wxS("manual")));
    // The locale takes the place of %s, so de_DE turns cam_%s.pdf into cam_de_DE.pdf, the file
    // written above.
    const wxString localised = wxS("file://") + sandbox.File(wxS("manuals/cam_%s.pdf"));
    // Model3 carries several conversions, which as a printf format would ask for arguments nobody
    // passes. Model51 stands behind a gap in the numbers: a manual is found by its model number
    // directly, whereas the display names stop at a gap.
    ASSERT_TRUE(test::WriteTextFile(
        sandbox.File(wxS(".local/share/ZoltTest/camera.txt")),
        wxS("[Model1]\nCameraManualURL=http://example.test/one.pdf\n"
            "[Model2]\nCameraManualURL=http://example.test/two.pdf\nCameraManualURLLang=") +
            localised +
            wxS("\n[Model3]\nCameraManualURL=http://example.test/three.pdf\nCameraManualURLLang=%d%n%s%x\n"
                "[Model51]\nCameraManualURL=http://example.test/51.pdf\n")));
    struct Case
    {
        int model;
        const char* locale;
        wxString expected;
    };
    const Case cases[] = {
        {1, "de_DE", wxS("http://example.test/one.pdf")},
        {2, "de_DE", wxS("file://") + manual},
        {2, "fr_FR", wxS("http://example.test/two.pdf")},  // not installed in French
        {3, "de_DE", wxS("http://example.test/three.pdf")},  // taken literally, naming no file
        {51, "de_DE", wxS("http://example.test/51.pdf")},
        {4, "de_DE", wxString()},
    };
    // Model 4 has no section at all and gives the empty address.
    for (const Case& c : cases)
        EXPECT_EQ(GetCameraManualAddress(c.model, c.locale), c.expected) << c.model << " " << c.locale;
}

TEST(SmallDialogsGui, DialogParentIsAShownToolWindowOverTheTopWindow)
{
    auto* top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
    wxTheApp->SetTopWindow(top);
    // The top window is the answer even though it has not been shown.
    EXPECT_EQ(FindDialogParent(), top);

    // The style would qualify this frame, but it is not shown yet. The plain one below is the
    // reverse: shown, but without a floating or stay-on-top style. Neither may replace the top
    // window.
    auto* hidden = new wxFrame(top, wxID_ANY, wxS("hidden"), wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    auto* plain = new wxFrame(top, wxID_ANY, wxS("plain"));
    plain->Show();
    EXPECT_EQ(FindDialogParent(), top);

    auto* tool = new wxFrame(top, wxID_ANY, wxS("tool"), wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    tool->Show();
    EXPECT_EQ(FindDialogParent(), tool);
    hidden->Show();
    // It was created before the tool window and so precedes it among the children; the order of
    // showing does not matter.
    EXPECT_EQ(FindDialogParent(), hidden);  // the first in the children's order

    // Destroying a frame may delete it only later, so the application is made to forget it first.
    // The child frames go with their parent.
    wxTheApp->SetTopWindow(nullptr);
    top->Destroy();
    (void)plain;
}

TEST(SmallDialogsGui, ChildWindowsComeAfterTheirOwnDescendants)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"));
    auto* a = new wxPanel(frame, wxID_ANY);
    auto* a1 = new wxPanel(a, wxID_ANY);
    auto* a2 = new wxPanel(a, wxID_ANY);
    auto* a1x = new wxPanel(a1, wxID_ANY);
    auto* b = new wxPanel(frame, wxID_ANY);

    wxWindowList list;
    CollectChildWindows(frame, list);
    std::vector<wxWindow*> order(list.begin(), list.end());
    // Traced through the tree: a1x comes before its parent a1, then a2, then their parent a, and b
    // last. Siblings keep the order of their creation, and the frame itself is not in the list.
    EXPECT_EQ(order, (std::vector<wxWindow*>{a1x, a1, a2, a, b}));
    frame->Destroy();
}

// Whether one pixel of a bitmap is (nearly, the drawing may smooth edges) black.
bool IsDark(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    // The three channels add up to 765 for white and 0 for black. Below 192, an average under 64
    // each, counts as dark, which lets a smoothed black edge pass.
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 64;
}

// Built from the three channels alone, the colour is opaque and compares equal to stock colours
// such as *wxRED.
wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(DrawingGui, SelectionFrameAndItsCornerHandles)
{
    for (bool handles : {false, true}) {
        wxBitmap bitmap(60, 60, 24);
        {
            // The inner scope ends the DC before the pixels are read, because a bitmap should not
            // be read while it is still selected into a memory DC.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DrawSelectionFrame(dc, 10, 10, 40, 30, handles);
        }
        SCOPED_TRACE(handles);
        // Inside the frame stays clear; a handle covers (x-2 .. x+1) around each corner.
        EXPECT_FALSE(IsDark(bitmap, 30, 25));
        // One pixel outside the handle, which starts at 8 for the corner at 10.
        EXPECT_FALSE(IsDark(bitmap, 7, 7));
        int dashes = 0;
        // The top edge has 40 pixels, so a solid line would count 40. The handles darken at most
        // four of them (10, 11, 48 and 49), too few to pass the lower bound without a line.
        for (int x = 10; x < 50; ++x)
            dashes += IsDark(bitmap, x, 10) ? 1 : 0;
        EXPECT_GT(dashes, 5);   // a line is drawn along the top...
        EXPECT_LT(dashes, 40);  // ...and it is dashed
        // The right and bottom corners are at 10 + 40 and 10 + 30, one past the last pixel of the
        // area. The two pixels tested are opposite ends of a handle and must be clear when handles
        // are off.
        for (const wxPoint& corner : {wxPoint(10, 10), wxPoint(50, 10), wxPoint(50, 40), wxPoint(10, 40)}) {
            EXPECT_EQ(IsDark(bitmap, corner.x - 2, corner.y - 2), handles);
            EXPECT_EQ(IsDark(bitmap, corner.x + 1, corner.y + 1), handles);
        }
    }
}

TEST(DrawingGui, FillRectangleHasNoOutline)
{
    wxBitmap bitmap(20, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // An outline drawn with the pen already in the DC would turn the edge pixels black.
        dc.SetPen(*wxBLACK_PEN);
        FillRectangle(dc, wxRect(5, 5, 10, 10), *wxRED);
    }
    // Ten pixels from 5 reach to 14, so 15 is the first one outside.
    EXPECT_EQ(PixelAt(bitmap, 5, 5), *wxRED);
    EXPECT_EQ(PixelAt(bitmap, 14, 14), *wxRED);
    EXPECT_EQ(PixelAt(bitmap, 15, 15), *wxWHITE);
}

TEST(DrawingGui, FontAndPaperNames)
{
    wxArrayString fonts;
    GetFontFaceNames(fonts);
    EXPECT_FALSE(fonts.empty());

    wxArrayString papers;
    // The result is an index into the list just filled, pointing at the A4 entry.
    const int a4 = GetPaperNames(papers);
    ASSERT_FALSE(papers.empty());
    EXPECT_NE(papers[a4].Find(wxS("A4")), wxNOT_FOUND) << papers[a4];
}

} // namespace
