// The open-and-crop window over photos made by ImageMagick: what OK writes
// and reports, the zoom, the rectangle crop, turning, the cut-out templates
// and their dragging, and the free picture names.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "projects/ScrapBookCropView.h"
#include "projects/VDOpenCropDlg.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/core/TestNode.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "views/ThumbnailStrip.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Left half one colour, right half another.
wxImage Halves(int width, int height, const wxColour& left, const wxColour& right)
{
    // Made to tell directions apart: after a crop, turn or flip, the side on which red lies shows
    // what happened.
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width / 2, height), left.Red(), left.Green(), left.Blue());
    // The right half takes what the division leaves over, so an odd width has no unpainted column:
    // 61 splits into 30 and 31.
    image.SetRGB(wxRect(width / 2, 0, width - width / 2, height), right.Red(), right.Green(), right.Blue());
    return image;
}

bool Near(const wxImage& image, int x, int y, const wxColour& colour)
{
    // Less than 40 away in each channel. The point must lie inside the picture, since the channel
    // getters take plain pixel positions.
    return std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
}

// Opens the dialog over photos made on the spot, with an output folder of its own, and records
// each string the dialog reports to its parent; the tests compare those reports with the files in
// the folder.
class VDOpenCropDlgGui : public test::ControlFixture
{
protected:
    VDOpenCropDlgGui()
    {
        // The program's own skin and templates, drawn at build time.
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        // Both paths are set before the skin is loaded and before a dialog is opened, so each
        // works with the program's own graphics and templates.
        m_config->Write(wxS("/Paths/SBTemplates"), wxS("SBTemplates"));
        EXPECT_TRUE(m_document.Load());
        m_frame->Bind(wxEVT_CROPPED_IMAGE_READY, [this](wxCommandEvent& event) {
            m_reports.push_back(event.GetString());
        });
        m_list = std::make_unique<ContentList>(&m_node);
        m_list->SetMediaType(1);
    }
    ~VDOpenCropDlgGui() override
    {
        // Deleted now, closing or not: it refers to the list's items, which
        // go with the fixture, and a pending deletion runs only when idle.
        delete m_dialog.get();
        // Handles events still in the queue while the fixture's members are alive.
        test::PumpEventsOnce();
    }

    // A JPEG photo of one colour in the list.
    void AddPhoto(int width, int height, const wxString& colour)
    {
        // The current length of the list serves as the number, so photos added one after another
        // get different files: photo0.jpg, photo1.jpg.
        const wxString path = m_photos.File(wxString::Format(wxS("photo%d.jpg"), static_cast<int>(m_list->GetCount())));
        ASSERT_TRUE(test::MakePicture(path, width, height, colour));
        m_list->Append(new CIPhoto(path), true);
    }

    VDOpenCropDlg* Open(bool templateMode)
    {
        m_dialog = new VDOpenCropDlg(m_frame, m_out.Path(), templateMode, m_list.get(),
                                     wxS("Stickers SelectImage"));
        m_dialog->Show();
        // Lets the window be laid out before a test asks for the fit box, the margins or the
        // view's size.
        test::PumpEventsOnce();
        return m_dialog;
    }

    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_dialog->FindWindow(id));
        // Processed at once, but the dialog's reports come later through the queue; Reports has to
        // be called before they are counted.
        m_dialog->ProcessWindowEvent(click);
    }

    // Stands in for the child windows: the apply dialog's two endings need no more than the type,
    // while a chosen template passes its path as the text and the list's id.
    void Send(wxEventType type, const wxString& text = wxString(), int id = 0)
    {
        wxCommandEvent event(type, id);
        event.SetString(text);
        m_dialog->ProcessWindowEvent(event);
    }

    // The reports the frame has had once the queue ran.
    const std::vector<wxString>& Reports()
    {
        // The dialog queues its reports, so they are delivered here. The reference returned is to
        // the live vector, which goes on growing with later reports.
        test::PumpEventsOnce();
        return m_reports;
    }

    std::vector<wxString> SavedPictures()
    {
        wxArrayString files;
        // The pattern leaves the ending open, so a leftover temporary file whose name begins with
        // SBImage would be counted too.
        wxDir::GetAllFiles(m_out.Path(), &files, wxS("SBImage*"), wxDIR_FILES);
        return std::vector<wxString>(files.begin(), files.end());
    }

    // A drag on the view in one-pixel steps, the left button held.
    void Drag(wxPoint from, wxPoint to)
    {
        ScrapBookCropView* view = m_dialog->GetView();
        Mouse(view, wxEVT_LEFT_DOWN, from.x, from.y, true);
        // The longer direction sets the number of steps, so neither coordinate moves more than a
        // pixel at a time. With equal points there are no moves, just a press and a release.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // Multiplying before dividing keeps whole numbers exact and makes the last step land on
        // the target. From (50, 50) to (20, 30) takes 30 steps, and step 15 is at (35, 40).
        for (int step = 1; step <= steps; ++step)
            Mouse(view, wxEVT_MOTION, from.x + (to.x - from.x) * step / steps,
                  from.y + (to.y - from.y) * step / steps, true);
        Mouse(view, wxEVT_LEFT_UP, to.x, to.y, false);
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    test::TempDir m_photos;
    test::TempDir m_out;
    TestNode m_node;
    // Declared after m_node, which it is built on, so it is destroyed first.
    std::unique_ptr<ContentList> m_list;
    // Turns null by itself when the dialog is deleted, so the destructor can delete whatever is
    // left without knowing whether a test has closed it.
    wxWeakRef<VDOpenCropDlg> m_dialog;
    std::vector<wxString> m_reports;
};

TEST_F(VDOpenCropDlgGui, OkWritesTheWholePhotoAndReportsItThenNothing)
{
    AddPhoto(300, 600, wxS("green"));
    // Pictures already there are never written over.
    for (int n = 0; n < 50; ++n)
        ASSERT_TRUE(test::WriteTextFile(m_out.File(wxString::Format(wxS("SBImage%d.jpg"), n)), wxS("kept")));
    Open(false);
    EXPECT_EQ(m_dialog->GetTitle(), wxS("Select image (1 photo)"));
    EXPECT_EQ(m_dialog->GetTemplatesFolder(), GetGraphicsFolder() + wxS("SBTemplates"));
    EXPECT_TRUE(test::SaveScreenshot(m_dialog, wxS("crop_rectangle_mode")));

    Click(VDOpenCropDlg::ID_OK);
    const std::vector<wxString>& reports = Reports();
    // A finished save reports twice: the path first, then an empty string for the end of the
    // dialog.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].empty());
    const wxString saved = reports[0];
    EXPECT_EQ(saved, m_dialog->GetSavedPath());
    EXPECT_EQ(wxFileName(saved).GetPath(), m_out.Path());
    EXPECT_TRUE(wxFileName(saved).GetFullName().Matches(wxS("SBImage*.jpg")));
    // The size is that of the photo itself, not of the smaller picture shown in the view.
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + test::ShellQuote(saved)), wxS("JPEG 300x600"));
    EXPECT_TRUE(m_dialog->IsShown()) << "the owner deletes it";
    for (int n = 0; n < 50; ++n)
        EXPECT_EQ(test::CaptureShell(wxS("cat ") + test::ShellQuote(m_out.File(wxString::Format(wxS("SBImage%d.jpg"), n)))),
                  wxS("kept"));
    // The fifty files made beforehand and the new one.
    EXPECT_EQ(SavedPictures().size(), 51u) << "no temporary file is left";
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(VDOpenCropDlgGui, ClosingReportsOneEmptyString)
{
    AddPhoto(300, 600, wxS("green"));
    Open(false);
    Click(VDOpenCropDlg::ID_CANCEL);
    // One report, against the two after OK: the closing string comes without a path before it.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(m_reports[0].empty());
    EXPECT_TRUE(SavedPictures().empty());
}

TEST_F(VDOpenCropDlgGui, WithEveryNameTakenOkGivesUp)
{
    AddPhoto(300, 600, wxS("green"));
    // Takes every number from 0 to 32767. One Python process makes the empty files, which is much
    // faster than starting a command for each.
    ASSERT_EQ(test::RunShell(wxS("cd ") + test::ShellQuote(m_out.Path()) +
                             wxS(" && python3 -c \"[open('SBImage%d.jpg' % n, 'w').close() for n in range(32768)]\"")),
              0);
    Open(false);
    Click(VDOpenCropDlg::ID_OK);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error saving file"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    // OK still reports twice after a failure, but the first string is empty too, so a listener
    // learns that there is no picture.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_TRUE(m_reports[0].empty());
    EXPECT_EQ(SavedPictures().size(), 32768u);
}

TEST_F(VDOpenCropDlgGui, UnwritableFolderReportsAnEmptyPath)
{
    AddPhoto(300, 600, wxS("green"));
    Open(false);
    {
        // Writing is barred for the click alone; the checks after the block look into a normal
        // folder again.
        test::ReadOnlyFolder readOnly(m_out.Path());
        Click(VDOpenCropDlg::ID_OK);
    }
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error saving file"));
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_TRUE(m_reports[0].empty());
    EXPECT_TRUE(SavedPictures().empty());
}

TEST_F(VDOpenCropDlgGui, PicturesAreFittedIntoTheView)
{
    AddPhoto(100, 80, wxS("green"));
    Open(false);
    auto* slider = dynamic_cast<VDSlider*>(m_dialog->FindWindow(VDOpenCropDlg::ID_ZOOM));
    ASSERT_TRUE(slider);
    EXPECT_EQ(m_dialog->GetWorkingImage().GetSize(), wxSize(100, 80));
    // A picture that fits is shown at its own size and not enlarged, which is zoom 1 and slider 0.
    EXPECT_FLOAT_EQ(m_dialog->GetZoom(), 1.0f);
    EXPECT_EQ(slider->GetValue(), 0);

    const wxSize box = m_dialog->GetFitBox();
    // Makes sure that the 100 pixel wide photo really fitted, without which the zoom of 1 above
    // would prove nothing.
    ASSERT_GT(box.x, 100);
    m_dialog->SetImage(Halves(box.x * 2, box.y, *wxRED, *wxBLUE));
    // The width is twice the box and the height just fits, so the tighter direction decides and
    // the whole picture is halved.
    EXPECT_FLOAT_EQ(m_dialog->GetZoom(), 0.5f);
    // The slider counts percent from full size: a zoom of 0.5 is 50 - 100 = -50.
    EXPECT_EQ(slider->GetValue(), -50);
    EXPECT_EQ(m_dialog->GetView()->GetBitmapSize(), wxSize(box.x, box.y / 2));
}

TEST_F(VDOpenCropDlgGui, CropsCutTheFullPictureAndStopAtItsEdges)
{
    AddPhoto(100, 80, wxS("green"));
    Open(false);
    const wxSize box = m_dialog->GetFitBox();
    // Twice the box in both directions gives a zoom of exactly 0.5, so each screen pixel stands
    // for two picture pixels.
    const wxImage picture = Halves(box.x * 2, box.y * 2, *wxRED, *wxBLUE);
    ScrapBookCropView* view = m_dialog->GetView();
    VDCropControl& crop = m_dialog->GetCropControl();

    struct Case
    {
        const char* what;
        // The crop rectangle relative to the shown picture's top left corner.
        wxRect onScreen;
        wxRect expected;
    };
    // At zoom 0.5 everything doubles: (10, 20, 30, 40) becomes (20, 40, 60, 80). Past the right
    // edge, 120 pixels from 2 * box.x - 60 are cut to the 60 that exist. On the left, the start of
    // -20 moves to 0 and the full width of 60 is kept, not shortened to 40.
    const Case cases[] = {
        {"inside, twice its size", wxRect(10, 20, 30, 40), wxRect(20, 40, 60, 80)},
        {"past the right edge", wxRect(box.x - 30, 0, 60, 40), wxRect(2 * box.x - 60, 0, 60, 80)},
        {"left of the picture", wxRect(-10, 0, 30, 40), wxRect(0, 0, 60, 80)},
    };
    for (const Case& c : cases) {
        // Each round needs the whole picture again, since applying a crop replaces the working
        // image with the cut.
        m_dialog->SetImage(picture);
        ASSERT_FLOAT_EQ(m_dialog->GetZoom(), 0.5f);
        Click(VDOpenCropDlg::ID_CROP);
        ASSERT_TRUE(crop.IsActive()) << c.what;
        const wxRect display = view->GetDisplayRect();
        // The picture's corner in the window.
        const wxPoint corner = view->GetMargins();
        // Replaces the rectangle the crop button started with by the one of the case. It is given
        // in window coordinates, hence the corner added to its position.
        crop.BeginCrop(wxRect(c.onScreen.GetPosition() + corner, c.onScreen.GetSize()), display.x, display.y,
                       display.width, display.height, 128, 3, wxBitmap());
        Send(wxEVT_APPLY_DLG_APPLY);
        EXPECT_FALSE(crop.IsActive()) << c.what;
        const wxImage& cut = m_dialog->GetWorkingImage();
        EXPECT_EQ(cut.GetSize(), c.expected.GetSize()) << c.what;
        const wxImage expected = picture.GetSubImage(c.expected);
        // Opposite corners are enough to notice a shifted cut, and the red channel alone tells the
        // halves apart: 255 on the left and 0 on the right.
        for (const wxPoint probe : {wxPoint(0, 0), wxPoint(cut.GetWidth() - 1, cut.GetHeight() - 1)})
            EXPECT_EQ(cut.GetRed(probe.x, probe.y), expected.GetRed(probe.x, probe.y)) << c.what;
    }
}

TEST_F(VDOpenCropDlgGui, WhileCroppingOnlyTheRectangleMoves)
{
    AddPhoto(300, 600, wxS("green"));
    Open(false);
    const std::vector<int> controls = {VDOpenCropDlg::ID_OK,          VDOpenCropDlg::ID_CANCEL,
                                       VDOpenCropDlg::ID_CROP,        VDOpenCropDlg::ID_ROTATE_LEFT,
                                       VDOpenCropDlg::ID_ROTATE_RIGHT, VDOpenCropDlg::ID_FLIP_VERTICAL,
                                       VDOpenCropDlg::ID_FLIP_HORIZONTAL, VDOpenCropDlg::ID_ZOOM};
    // One check for both states: the controls and the strip follow the flag, and the window's
    // maximum size equals its size exactly while cropping, which keeps it from growing.
    const auto enabled = [&](bool on) {
        for (int id : controls)
            EXPECT_EQ(m_dialog->FindWindow(id)->IsEnabled(), on) << id;
        EXPECT_EQ(m_dialog->GetStrip()->IsEnabled(), on);
        EXPECT_EQ(m_dialog->GetMaxSize() == m_dialog->GetSize(), !on);
    };
    enabled(true);
    // Cancelling and applying both have to give the controls back, and the second round shows that
    // a crop can be started again after a cancelled one.
    for (wxEventType end : {wxEVT_APPLY_DLG_CANCEL, wxEVT_APPLY_DLG_APPLY}) {
        Click(VDOpenCropDlg::ID_CROP);
        ASSERT_TRUE(m_dialog->GetCropControl().IsActive());
        ASSERT_TRUE(wxWindow::FindWindowById(VDOpenCropDlg::ID_APPLY_DIALOG, m_dialog));
        enabled(false);
        if (end == wxEVT_APPLY_DLG_CANCEL) {
            EXPECT_TRUE(test::SaveScreenshot(m_dialog, wxS("crop_rectangle_cropping")));
        }
        Send(end);
        enabled(true);
    }
}

TEST_F(VDOpenCropDlgGui, TurnsSwapTheSidesAndFlipsMirror)
{
    AddPhoto(100, 80, wxS("green"));
    Open(false);
    const wxImage picture = Halves(60, 40, *wxRED, *wxBLUE);
    struct Case
    {
        int button;
        wxSize size;
        // Where the red half lies afterwards: probes that must be red and blue.
        wxPoint red;
        wxPoint blue;
    };
    // The picture is red on the left. A left turn takes that side to the bottom, a right turn to
    // the top, and a horizontal flip to the right. The vertical flip leaves the halves where they
    // are, so it gets a picture of its own below.
    const Case cases[] = {{VDOpenCropDlg::ID_ROTATE_LEFT, wxSize(40, 60), wxPoint(20, 50), wxPoint(20, 5)},
                          {VDOpenCropDlg::ID_ROTATE_RIGHT, wxSize(40, 60), wxPoint(20, 5), wxPoint(20, 50)},
                          {VDOpenCropDlg::ID_FLIP_HORIZONTAL, wxSize(60, 40), wxPoint(50, 20), wxPoint(5, 20)},
                          {VDOpenCropDlg::ID_FLIP_VERTICAL, wxSize(60, 40), wxPoint(5, 20), wxPoint(50, 20)}};
    for (const Case& c : cases) {
        // Starts each round from the unturned picture, so the turns do not add up.
        m_dialog->SetImage(picture);
        Click(c.button);
        const wxImage& turned = m_dialog->GetWorkingImage();
        ASSERT_EQ(turned.GetSize(), c.size) << c.button;
        EXPECT_TRUE(Near(turned, c.red.x, c.red.y, *wxRED)) << c.button;
        EXPECT_TRUE(Near(turned, c.blue.x, c.blue.y, *wxBLUE)) << c.button;
    }
    // Upside down: a picture whose top is red.
    wxImage top(40, 40);
    top.SetRGB(wxRect(0, 0, 40, 20), 255, 0, 0);
    top.SetRGB(wxRect(0, 20, 40, 20), 0, 0, 255);
    m_dialog->SetImage(top);
    Click(VDOpenCropDlg::ID_FLIP_VERTICAL);
    // Red filled rows 0 to 19, and turned over it fills rows 20 to 39, so row 35 must be red.
    EXPECT_TRUE(Near(m_dialog->GetWorkingImage(), 20, 35, *wxRED));
}

class CropTemplatesGui : public VDOpenCropDlgGui
{
protected:
    CropTemplatesGui()
    {
        // 100 x 100: an opaque card with a clear oval; and a plain square.
        m_oval = m_photos.File(wxS("oval.png"));
        // The even-odd rule makes the inner oval a hole in the outer square. The arcs run from
        // (20, 50) to (80, 50) and back, so the hole is centred on (50, 50) and reaches 30 pixels
        // sideways and 40 up and down.
        EXPECT_EQ(test::RunShell(wxS("convert -size 100x100 xc:none -fill white -draw \"fill-rule evenodd path "
                                     "'M0,0 H100 V100 H0 Z M20,50 a30,40 0 1,0 60,0 a30,40 0 1,0 -60,0 Z'\" "
                                     "PNG32:") + test::ShellQuote(m_oval)),
                  0);
        m_plain = m_photos.File(wxS("plain.png"));
        // PNG24 writes the square without an alpha channel, for the case of a template that has no
        // clear part at all.
        EXPECT_EQ(test::RunShell(wxS("convert -size 60x60 xc:red PNG24:") + test::ShellQuote(m_plain)), 0);
    }

    // OK's picture, alpha read back by ImageMagick at (x, y).
    int AlphaAt(const wxString& path, int x, int y)
    {
        // Alpha comes as a fraction from 0 to 1; adding 0.5 before cutting to a whole number
        // rounds it, so a half gives 128.
        wxString value = test::CaptureShell(wxString::Format(wxS("convert %s -format '%%[fx:int(255*p{%d,%d}.a+0.5)]' info:"),
                                                             test::ShellQuote(path), x, y));
        long alpha = -1;
        value.ToLong(&alpha);
        return static_cast<int>(alpha);
    }

    wxString m_oval;
    wxString m_plain;
};

TEST_F(CropTemplatesGui, OkWaitsForATemplateAndCutsUnderIt)
{
    AddPhoto(400, 300, wxS("green"));
    Open(true);
    auto* ok = dynamic_cast<VDBitmapButton*>(m_dialog->FindWindow(VDOpenCropDlg::ID_OK));
    ASSERT_TRUE(ok);
    // Without a template there is no shape to cut, so OK stays disabled until one is chosen.
    EXPECT_FALSE(ok->IsEnabled());
    ASSERT_TRUE(m_dialog->FindWindow(VDOpenCropDlg::ID_TEMPLATES));
    EXPECT_EQ(m_dialog->FindWindow(VDOpenCropDlg::ID_CROP), nullptr);
    EXPECT_FALSE(m_dialog->GetView()->HasTemplate());

    // The template's path travels in the event's string, so any file will do and not just one from
    // the templates folder.
    Send(wxEVT_BITMAP_LIST_SELECTED, m_oval, VDOpenCropDlg::ID_TEMPLATES);
    EXPECT_TRUE(ok->IsEnabled());
    // A new template starts at the picture's top left corner in its own size.
    EXPECT_EQ(m_dialog->GetView()->GetTemplateRect(), wxRect(0, 0, 100, 100));
    EXPECT_TRUE(test::SaveScreenshot(m_dialog, wxS("crop_template_mode")));
    Click(VDOpenCropDlg::ID_OK);
    ASSERT_EQ(Reports().size(), 2u);
    const wxString saved = m_reports[0];
    // The cut has see-through parts, so it is saved as PNG and not as the JPEG of the rectangle
    // mode.
    EXPECT_TRUE(wxFileName(saved).GetFullName().Matches(wxS("SBImage*.png")));
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + test::ShellQuote(saved)), wxS("PNG 100x100"));
    // The template's alpha is turned round in the result: where the card is opaque the picture is
    // cleared, and where the card is clear the picture stays.
    EXPECT_EQ(AlphaAt(saved, 2, 2), 0) << "the card hides the picture";
    EXPECT_EQ(AlphaAt(saved, 50, 50), 255) << "the oval shows it";
}

TEST_F(CropTemplatesGui, CutsWithoutAlphaAndPastTheEdges)
{
    AddPhoto(400, 300, wxS("green"));
    Open(true);
    ScrapBookCropView* view = m_dialog->GetView();

    ASSERT_TRUE(view->SetTemplate(m_plain));
    const wxString plain = m_out.File(wxS("plain.png"));
    ASSERT_TRUE(view->SaveCropped(plain));
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%wx%h' ") + test::ShellQuote(plain)), wxS("60x60"));
    // A template without alpha hides nothing, so the whole 60x60 square is kept, including its
    // corner.
    EXPECT_EQ(AlphaAt(plain, 30, 30), 255);
    EXPECT_EQ(AlphaAt(plain, 0, 0), 255);

    // Dragged by its middle up and to the left past the picture.
    ASSERT_TRUE(view->SetTemplate(m_oval));
    const wxPoint margins = view->GetMargins();
    Drag(margins + wxPoint(50, 50), margins + wxPoint(20, 30));
    // Moved by (-30, -20), as the pointer was. The template may leave the picture; it is the cut
    // that is limited to the part they share.
    ASSERT_EQ(view->GetTemplateRect(), wxRect(-30, -20, 100, 100));
    const wxString cut = m_out.File(wxS("cut.png"));
    ASSERT_TRUE(view->SaveCropped(cut));
    // What remains on the picture is 100 - 30 = 70 wide and 100 - 20 = 80 high.
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%wx%h' ") + test::ShellQuote(cut)), wxS("70x80"));
    // The template's point (50, 50), the oval's middle, is the cut's (20, 30).
    EXPECT_EQ(AlphaAt(cut, 20, 30), 255);
    // This is the template's point (98, 22), which is on the card, right of the oval that ends at
    // 80.
    EXPECT_EQ(AlphaAt(cut, 68, 2), 0);

    // Wholly right of the picture: nothing to cut.
    Drag(margins + wxPoint(20, 30), margins + wxPoint(20 + 440, 30));
    EXPECT_FALSE(view->SaveCropped(m_out.File(wxS("none.png"))));
}

TEST_F(CropTemplatesGui, DragsMoveResizeOrDoNothing)
{
    AddPhoto(400, 300, wxS("green"));
    Open(true);
    ScrapBookCropView* view = m_dialog->GetView();
    ASSERT_TRUE(view->SetTemplate(m_oval));
    const wxPoint margins = view->GetMargins();
    Drag(margins + wxPoint(50, 50), margins + wxPoint(90, 70));
    EXPECT_EQ(view->GetTemplateRect(), wxRect(40, 20, 100, 100));
    // The hit test takes picture coordinates, without the margins that the mouse positions need.
    EXPECT_EQ(view->HitTestTemplate(wxPoint(90, 70)), ScrapBookCropView::HIT_MOVE);

    // The bottom right corner, from 3 pixels outside it.
    Drag(margins + wxPoint(142, 122), margins + wxPoint(162, 132));
    EXPECT_EQ(view->GetTemplateRect(), wxRect(40, 20, 120, 110));
    // The top left corner, from 3 inside it, past the smallest size.
    Drag(margins + wxPoint(43, 23), margins + wxPoint(300, 300));
    // The bottom right corner stays at (160, 130), so the top left one stops at (150, 120), where
    // the smallest size is reached, although the pointer goes on to (300, 300).
    EXPECT_EQ(view->GetTemplateRect(), wxRect(150, 120, ScrapBookCropView::MIN_TEMPLATE, ScrapBookCropView::MIN_TEMPLATE));

    const wxRect before = view->GetTemplateRect();
    // Starts and ends outside the template, so it must neither move nor resize it.
    Drag(margins + wxPoint(5, 250), margins + wxPoint(80, 200));
    EXPECT_EQ(view->GetTemplateRect(), before) << "a drag begun outside";
}

TEST_F(CropTemplatesGui, TheTemplateKeepsItsPlaceWhileThePictureScrolls)
{
    AddPhoto(100, 80, wxS("green"));
    Open(true);
    ScrapBookCropView* view = m_dialog->GetView();
    // Zoomed in beyond the view.
    m_dialog->SetImage(Halves(1600, 1200, *wxRED, *wxBLUE));
    auto* slider = dynamic_cast<VDSlider*>(m_dialog->FindWindow(VDOpenCropDlg::ID_ZOOM));
    slider->SetValue(0);
    // Sent by hand after setting the value, so that the dialog's handler applies the new zoom.
    VDSliderEvent zoom(wxEVT_VDSLIDER_CHANGED, VDOpenCropDlg::ID_ZOOM, 0);
    m_dialog->ProcessWindowEvent(zoom);
    // Slider 0 is full size, so the shown bitmap is as large as the picture and there is something
    // to scroll.
    ASSERT_EQ(view->GetBitmapSize(), wxSize(1600, 1200));
    ASSERT_TRUE(view->SetTemplate(m_oval));
    view->Scroll(50, 30);
    // The rectangle is kept in picture coordinates. To stay at the same spot in the window, it has
    // to move by as much as the view scrolled, from (0, 0) to (50, 30).
    EXPECT_EQ(view->GetTemplateRect(), wxRect(50, 30, 100, 100));

    view->SetScrollAllowed(false);
    // Imitates pulling the scrollbar's thumb to 400 while scrolling is forbidden.
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, 400, wxHORIZONTAL);
    drag.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(drag);
    int x = 0, y = 0;
    // Read back from the view itself, because the check is about where the view really stands and
    // not about what the event asked for.
    view->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(50, 30)) << "a locked view springs back";
    EXPECT_EQ(view->GetTemplateRect(), wxRect(50, 30, 100, 100));
}

} // namespace
