// The frame view on a shown frame, and the frame maker over the program's
// own skin with a catalogue of the test's own, a sandboxed home and library;
// pictures made by ImageMagick, saved JPEGs read by identify and convert,
// the library by sqlite3.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "library/NodeDB.h"
#include "projects/VDFrameMaker.h"
#include "projects/VDFrameView.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDImgTable.h"
#include "ui/XMLBitmapButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

wxString Quoted(const wxString& path)
{
    return test::ShellQuote(path);
}

// A frame graphic: colour all over but a clear window (x, y, w, h).
bool MakeFrame(const wxString& path, int width, int height, const wxString& colour, const wxRect& window)
{
    // The folder is made first because convert creates no folders; the full flag also makes
    // missing parents, such as FrameMaker/Plain below a test's own folder.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The -region setting limits the alpha change to the window, and +region lifts that limit so
    // the whole graphic is written. The PNG32: prefix keeps an alpha channel in the file whatever
    // the colours are.
    return test::RunShell(wxString::Format(wxS("convert -size %dx%d xc:%s -alpha set -region %dx%d+%d+%d "
                                               "-alpha transparent +region %s"),
                                           width, height, Quoted(colour), window.width, window.height, window.x,
                                           window.y, Quoted(wxS("PNG32:") + path))) == 0;
}

// The colour of a pixel of a picture as ImageMagick names it, "srgb(r,g,b)".
wxString Pixel(const wxString& path, int x, int y)
{
    // The doubled percent sign survives Format as a single one, which convert then reads as its
    // own escape; the two %d inside the braces are filled in by Format.
    return test::CaptureShell(wxString::Format(wxS("convert %s -format '%%[pixel:p{%d,%d}]' info:"), Quoted(path),
                                               x, y));
}

// Whether a named colour is near (r, g, b): JPEG moves colours a little.
bool Near(const wxString& pixel, int r, int g, int b)
{
    // The -1 values are replaced when three numbers are read. Any other output, such as the empty
    // string of a failed convert, gives a count below three and counts as not near.
    int pr = -1, pg = -1, pb = -1;
    if (sscanf(pixel.utf8_str(), "srgb(%d,%d,%d)", &pr, &pg, &pb) != 3)
        return false;
    // Each channel must differ by less than 40, so srgb(254,3,0) passes for pure red, while a
    // channel that is off by exactly 40 does not.
    return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
}

// Puts a bare frame view into the fixture's window, without the frame maker around it, and keeps
// the number of each modified event, so that a test can check both the state of the view and what
// it told its parent.
class VDFrameViewGui : public test::ControlFixture
{
protected:
    VDFrameViewGui()
    {
        // The tests work with frames smaller and larger than this area: 200x100 fits into 800x600
        // as it is, 1600x1200 has to be shrunk.
        m_frame->SetClientSize(800, 600);
        m_view = new VDFrameView(m_frame, wxID_ANY);
        m_view->SetSize(m_frame->GetClientSize());
        // The range bounds the fitted zoom as well: the first test expects 200 for a tiny photo
        // and 10 for a huge one.
        m_view->SetZoomRange(10, 200);
        // Bound on the parent, which the view's command event reaches by propagation. The tests
        // expect 1 when the view becomes modified and 0 after a successful save.
        m_frame->Bind(wxEVT_FRAME_VIEW_MODIFIED, [this](wxCommandEvent& event) { m_events.push_back(event.GetInt()); });
        // The size arrives through the event loop. Positions and scales are worked out from the
        // client area, so a test that started before this would measure against a wrong size.
        test::PumpUntil([this] { return m_view->GetClientSize().x >= 700; });
    }

    // Writes the graphic into the test's folder and returns its path. The name holds the size
    // alone, so a second frame of the same size in one test replaces the first file, even with
    // another window.
    wxString Frame(int width, int height, const wxRect& window = wxRect())
    {
        const wxString path = m_dir.File(wxString::Format(wxS("frame%dx%d.png"), width, height));
        // An empty rectangle stands for the middle half of the graphic: a 400x300 frame gets a
        // clear window of 200x150 at (100, 75).
        const wxRect hole = window.IsEmpty() ? wxRect(width / 4, height / 4, width / 2, height / 2) : window;
        EXPECT_TRUE(MakeFrame(path, width, height, wxS("blue"), hole));
        return path;
    }

    // The caller owns the picture, and SetPhoto is handed the bare pointer, so a test keeps the
    // picture alive for as long as it works with the view.
    std::unique_ptr<wxImage> Photo(int width, int height, const wxColour& colour = *wxRED)
    {
        auto image = std::make_unique<wxImage>(width, height);
        image->SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        return image;
    }

    // Owned by m_frame as its child window, so the fixture does not delete it.
    VDFrameView* m_view = nullptr;
    std::vector<int> m_events;
};

TEST_F(VDFrameViewGui, ThePhotoStartsFittedToTheFrameWithinTheZoomRange)
{
    struct Case
    {
        wxSize photo;
        wxSize frame;
        int percent;
    };
    // The first case follows the widths, 400/600, and not the heights, 500/800; the second follows
    // the heights, 400/600, and not the widths, 800/800. Both are cut down to 66, not rounded to
    // 67. The last two would leave the range: 20 pixels grown to 1000 stop at 200 percent, and
    // 4000 shrunk to 200 stay at 10.
    for (const Case& c : {Case{{600, 800}, {400, 500}, 66}, Case{{800, 600}, {800, 400}, 66},
                          Case{{20, 20}, {1000, 700}, 200}, Case{{4000, 4000}, {200, 100}, 10}}) {
        m_view->SetFrameFile(Frame(c.frame.x, c.frame.y));
        auto photo = Photo(c.photo.x, c.photo.y);
        EXPECT_EQ(m_view->SetPhoto(photo.get()), c.percent) << c.photo.x << "x" << c.photo.y;
        // Fitting a photo is no edit by the user: the flag stays clear and no event is sent,
        // although the zoom changes.
        EXPECT_FALSE(m_view->IsModified());
        EXPECT_TRUE(m_events.empty());
        // The photo is deleted at the end of this round, so the view has to let go of it first.
        m_view->SetPhoto(nullptr);
    }
    EXPECT_EQ(m_view->SetPhoto(nullptr), 100);
}

TEST_F(VDFrameViewGui, ASmallFrameIsShownWholeAndCentredABigOneShrunk)
{
    m_view->SetFrameFile(Frame(200, 100));
    EXPECT_FLOAT_EQ(m_view->GetDisplayScale(), 1.0f);
    const wxSize client = m_view->GetClientSize();
    // The margins are halves in whole pixels, so with an odd difference the spare pixel falls to
    // the right or the bottom. In a client area 801 wide the frame starts at 300 and leaves 301.
    EXPECT_EQ(m_view->GetFrameRect(), wxRect((client.x - 200) / 2, (client.y - 100) / 2, 200, 100));
    m_view->SetFrameFile(Frame(1600, 1200));
    EXPECT_LT(m_view->GetDisplayScale(), 1.0f);
    const wxRect shown = m_view->GetFrameRect();
    // The scale is set by the tighter direction, so at least one side of the shrunk frame matches
    // the client area exactly.
    EXPECT_TRUE(shown.width == client.x || shown.height == client.y);
    // A quarter turn makes the 1600x1200 frame upright, so the scale has to be found anew; the
    // shown size and the frame rectangle must agree after it.
    m_view->RotateFrameRight();
    EXPECT_EQ(m_view->GetShownFrameSize().x, m_view->GetFrameRect().width);
    EXPECT_GT(m_view->GetShownFrameSize().y, m_view->GetShownFrameSize().x);
    // Exactly one event in the whole test: loading two frames reported nothing, and the turn
    // reported 1.
    EXPECT_EQ(m_events, std::vector<int>({1}));
}

TEST_F(VDFrameViewGui, SavesTheCompositeAtTheTurnedFramesFullSize)
{
    // The clear window is the middle of the graphic; the photo covers it.
    m_view->SetFrameFile(Frame(1000, 700, wxRect(300, 200, 400, 300)));
    // As large as the graphic, so the photo reaches over the whole clear window and what is seen
    // there can come from nothing else.
    auto photo = Photo(1000, 700);
    m_view->SetPhoto(photo.get());
    m_view->RotateFrameRight();
    EXPECT_TRUE(m_view->IsModified());
    // The .png ending is on purpose, to show that the format does not follow the name.
    const wxString path = m_dir.File(wxS("out.png"));
    ASSERT_TRUE(m_view->SaveToFile(path));
    // A successful save clears the flag and sends a last event with 0, which lets a listener drop
    // its own modified state.
    EXPECT_FALSE(m_view->IsModified());
    EXPECT_EQ(m_events.back(), 0);
    // Written as JPEG whatever the name says.
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + Quoted(path)), wxS("JPEG 700x1000"));
    // The window's middle is (500, 350) in the unturned graphic. A quarter turn to the right takes
    // (x, y) to (700 - y, x), which gives (350, 500) in the 700x1000 picture.
    EXPECT_TRUE(Near(Pixel(path, 350, 500), 255, 0, 0)) << Pixel(path, 350, 500);
    // The turned window spans 200 to 500 across and 300 to 700 down, so (20, 20) lies on the blue
    // part, which has to cover the photo.
    EXPECT_TRUE(Near(Pixel(path, 20, 20), 0, 0, 255)) << Pixel(path, 20, 20);
}

TEST_F(VDFrameViewGui, TextIsSavedAtTwiceTheChosenSize)
{
    // The clear window takes up the whole graphic, so no blue is left over and the trimming
    // further down finds the letters on plain white.
    m_view->SetFrameFile(Frame(600, 400, wxRect(0, 0, 600, 400)));
    auto photo = Photo(600, 400, *wxWHITE);
    m_view->SetPhoto(photo.get());
    m_view->SetTextFont(wxS("Liberation Sans"), 20, true, false, false, *wxBLACK);
    // The view doubles the size it is given, 20 to 40, and GetTextPointSize returns the doubled
    // value.
    EXPECT_EQ(m_view->GetTextPointSize(), 40);
    // Without text a font change is no edit.
    EXPECT_FALSE(m_view->IsModified());
    wxArrayString lines;
    lines.Add(wxS("MMMM"));
    m_view->SetText(lines);
    EXPECT_TRUE(m_view->IsModified());
    const wxString path = m_dir.File(wxS("text.jpg"));
    ASSERT_TRUE(m_view->SaveToFile(path));
    // The black letters' height in the saved picture, from ImageMagick's
    // trimmed bounds: capitals are 0.69 of the em, which at 40 points on
    // the 96-dot screen is 53 pixels, so 37 pixels (18 at the chosen 20).
    const wxString bounds = test::CaptureShell(wxS("convert ") + Quoted(path) +
                                               wxS(" -threshold 50% -negate -trim -format '%h' info:"));
    long height = 0;
    // Fails when convert printed no number, so a broken measurement is not taken for a height of
    // zero.
    ASSERT_TRUE(bounds.ToLong(&height)) << bounds;
    // The limits leave about five pixels on either side of the expected 37 for differences in
    // fonts and hinting, and still rule out the 18 of undoubled text.
    EXPECT_GT(height, 32);
    EXPECT_LT(height, 42);
}

TEST_F(VDFrameViewGui, WithoutAFrameNothingIsSavedAndModifiedStays)
{
    auto photo = Photo(100, 100);
    m_view->SetPhoto(photo.get());
    // Changing the zoom is an edit even without a frame, so the view is modified before the save
    // is tried.
    m_view->SetZoom(150);
    EXPECT_TRUE(m_view->IsModified());
    // Counted before the save, because a refused save must neither send the 0 of a finished one
    // nor repeat the 1.
    const size_t events = m_events.size();
    const wxString path = m_dir.File(wxS("none.jpg"));
    EXPECT_FALSE(m_view->SaveToFile(path));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(m_view->IsModified());
    EXPECT_EQ(m_events.size(), events);
}

TEST_F(VDFrameViewGui, DraggedTextStopsAtTheFramesEdgesAndWinsOverThePhoto)
{
    m_view->SetFrameFile(Frame(400, 300));
    auto photo = Photo(400, 300);
    m_view->SetPhoto(photo.get());
    m_view->SetTextFont(wxS("Liberation Sans"), 12, false, false, false, *wxBLACK);
    wxArrayString lines;
    lines.Add(wxS("Hello"));
    lines.Add(wxS("there"));
    m_view->SetText(lines);
    // The block is relative to the frame's corner, while mouse positions are relative to the view;
    // this is why the origin is added before pressing.
    const wxRect block = m_view->GetTextBlock();
    ASSERT_GT(block.width, 0);
    const wxPoint origin = m_view->GetFrameRect().GetPosition();
    const wxPoint photoAt = m_view->GetPhotoPosition();
    // Two pixels inside the block's corner, so that the press surely hits the text.
    wxPoint at = origin + block.GetPosition() + wxPoint(2, 2);
    // Pressing on the text over the photo drags the text.
    Mouse(m_view, wxEVT_LEFT_DOWN, at.x, at.y, true);
    // Far beyond the frame: the text has to stop where its right edge meets the frame's, not
    // follow the pointer out.
    Mouse(m_view, wxEVT_MOTION, at.x + 5000, at.y + 10, true);
    const wxSize frame = m_view->GetShownFrameSize();
    EXPECT_EQ(m_view->GetShownTextPosition().x + block.width, frame.x);
    EXPECT_EQ(m_view->GetPhotoPosition(), photoAt);
    // Keeps the pointer's last position, so that the next move starts from where this one ended:
    // 5000 to the right and then 10000 to the left ends 5000 left of the press.
    at = wxPoint(at.x + 5000, at.y + 10);
    Mouse(m_view, wxEVT_MOTION, at.x - 10000, at.y - 10000, true);
    EXPECT_EQ(m_view->GetShownTextPosition(), wxPoint(0, 0));
    EXPECT_EQ(m_view->GetTextPosition(), wxPoint(0, 0));
    Mouse(m_view, wxEVT_LEFT_UP, at.x, at.y);
    // Elsewhere inside the frame the photo moves.
    const wxPoint inside = origin + wxPoint(frame.x - 5, frame.y - 5);
    Mouse(m_view, wxEVT_LEFT_DOWN, inside.x, inside.y, true);
    Mouse(m_view, wxEVT_MOTION, inside.x - 20, inside.y - 10, true);
    Mouse(m_view, wxEVT_LEFT_UP, inside.x - 20, inside.y - 10);
    EXPECT_NE(m_view->GetPhotoPosition(), photoAt);
    EXPECT_EQ(m_view->GetShownTextPosition(), wxPoint(0, 0));
    // Outside the frame nothing is dragged.
    const wxPoint before = m_view->GetPhotoPosition();
    // A 400x300 frame is centred in a view about 800 wide and 600 high, so both (1, 1) and (50,
    // 50) lie in the margin.
    Mouse(m_view, wxEVT_LEFT_DOWN, 1, 1, true);
    Mouse(m_view, wxEVT_MOTION, 50, 50, true);
    EXPECT_EQ(m_view->GetPhotoPosition(), before);
}

// The frame maker with its colour dialog stood in for.
class TestFrameMaker : public VDFrameMaker
{
public:
    using VDFrameMaker::VDFrameMaker;
    // False answers like a cancelled dialog. The data is left untouched then, so the maker sees
    // the colour it passed in.
    bool colourOk = false;
    wxColour colour = *wxRED;

protected:
    bool ChooseColour(wxColourData& data) override
    {
        if (colourOk)
            data.SetColour(colour);
        return colourOk;
    }
};

// Builds a graphics folder, a frame catalogue and two library photos before a test runs, but
// leaves the window to Open, so that a test can first register a library or change the skin.
class VDFrameMakerGui : public test::ControlFixture
{
protected:
    VDFrameMakerGui()
    {
        // Names the Pictures folder inside the sandbox, which is where the tests expect the
        // maker's save folder.
        test::WriteTextFile(m_home.File(wxS(".config/user-dirs.dirs")),
                            wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"));
        wxFileName::Mkdir(m_home.File(wxS("Pictures")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // With -s, cp makes real folders but links the files, so entries can be removed here
        // without touching the program's graphics. The trailing "/." copies the content of the
        // folder and not the folder itself.
        EXPECT_EQ(test::RunShell(wxS("cp -rs ") + Quoted(GetProgramFolderPath(wxS("graphics")) + wxS("/.")) +
                                 wxS(" ") + Quoted(m_dir.Path())),
                  0);
        // The shipped catalogue gives way to the test's own.
        EXPECT_EQ(test::RunShell(wxS("rm -r ") + Quoted(m_dir.File(wxS("FrameMaker")))), 0);
        m_config->Write(wxS("/Paths/FrameMaker"), wxS("FrameMaker"));
        // The graphic and the preview after it share the name blue, which is how a preview in the
        // list leads to its frame.
        EXPECT_TRUE(MakeFrame(Graphics(wxS("FrameMaker/Plain/blue.png")), 600, 400, wxS("blue"),
                              wxRect(100, 100, 400, 200)));
        EXPECT_TRUE(test::MakePicture(Graphics(wxS("FrameMaker/Plain/blue.jpg")), 60, 40, wxS("blue")));
        // A preview without its graphic.
        EXPECT_TRUE(test::MakePicture(Graphics(wxS("FrameMaker/Plain/lonely.jpg")), 60, 40, wxS("green")));
        EXPECT_TRUE(m_document.Load());
        // The photos belong to a library node of their own, which loads
        // them; the library a test registers is another.
        m_photos.SetOwnsItems(false);
        // The order matters to the tests: red is index 0, shown on opening, and yellow is index 1.
        for (const wxChar* colour : {wxS("red"), wxS("yellow")}) {
            const wxString path = m_home.File(wxString::Format(wxS("Photos/%s.jpg"), colour));
            EXPECT_TRUE(test::MakePicture(path, 300, 200, colour));
            EXPECT_TRUE(m_source->AddPhotoFile(path, false)) << path;
            m_photos.Append(m_source->FindPhotoByPath(path), false);
        }
        wxTheApp->SetTopWindow(m_frame);
    }
    ~VDFrameMakerGui() override
    {
        // The window goes before the full images are freed below, because it may still be showing
        // one of them.
        DestroyMaker();
        for (int i = 0; i < m_photos.GetCount(); ++i)
            m_photos.GetItem(i)->FreeFullImage();
    }

    // Gone at once, before the photos it shows.
    void DestroyMaker()
    {
        // Destroying a top-level window just queues it for deletion; the idle call below carries
        // that out, and the pumping handles what it leaves behind.
        if (m_maker)
            m_maker->Destroy();
        // Cleared so that a second call, from the destructor after a test has already closed the
        // window, does not touch a deleted one.
        m_maker = nullptr;
        wxTheApp->ProcessIdle();
        test::PumpEventsOnce();
    }

    // A path in the test's graphics folder.
    wxString Graphics(const wxString& relative) const { return m_dir.Path() + wxS("/") + relative; }

    // Returns nothing because the ASSERT macros need a void function. A failed one ends Open but
    // not the calling test.
    void Open()
    {
        m_maker = new TestFrameMaker(m_frame, &m_photos, VDFrameMaker::ID_WINDOW, wxS("Frame Maker"), wxString(),
                                     wxDefaultPosition, wxSize(800, 600),
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                     wxS("Frame Maker"));
        ASSERT_TRUE(m_maker->IsCreated());
        m_maker->Show();
        ASSERT_TRUE(test::PumpUntil([this] { return m_maker->GetView()->GetClientSize().x > 100; }));
        // The first photo again, now that the view has its size.
        m_maker->ShowCurrentPhoto();
    }

    template <typename T = wxWindow>
    T* Control(int id) const
    {
        // Gives null both for a missing control and for one of another type, so the tests can use
        // it to ask whether a button exists.
        return dynamic_cast<T*>(m_maker->FindWindow(id));
    }

    void Click(int id)
    {
        // Handled at once on the maker, without passing through the real button, so the effects
        // can be checked on the next line.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_maker->FindWindow(id));
        m_maker->ProcessWindowEvent(click);
    }

    // SetValue sends the text event, as typing does, so the maker's handler runs; ChangeValue
    // would stay silent.
    void TypeText(const wxString& text) { Control<wxTextCtrl>(VDFrameMaker::ID_TEXT)->SetValue(text); }

    // -1 means that the counter was never written, which sets a first start apart from a stored
    // number.
    static long Index() { return wxConfigBase::Get()->ReadLong(wxS("/FrameMaker/Index"), -1); }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    // Takes the program's messages instead of showing them, and answers questions from
    // messageReplies, so no test waits for a user.
    test::RecordingUserInterface m_ui;
    // Declared before m_photos and therefore destroyed after it, so the list's pointers stay valid
    // for the list's whole life.
    std::unique_ptr<NodeDB> m_source = std::make_unique<NodeDB>();
    ContentList m_photos;
    TestFrameMaker* m_maker = nullptr;
};

TEST_F(VDFrameMakerGui, OpensOnTheFirstPhotoWithTheCatalogueAndTheFrameTab)
{
    Open();
    EXPECT_EQ(m_maker->GetTitle(), wxS("Frame Maker (2 photos)"));
    EXPECT_EQ(m_maker->GetCategoryChoice()->GetStringSelection(), wxS("Plain"));
    // Two previews, blue and lonely: the list counts previews, whether or not they have a graphic.
    EXPECT_EQ(m_maker->GetFrameList()->GetCount(), 2);
    EXPECT_TRUE(m_maker->GetView()->HasFrame());
    EXPECT_TRUE(m_maker->GetView()->HasPhoto());
    EXPECT_FALSE(m_maker->GetView()->IsModified());
    EXPECT_TRUE(Control(VDFrameMaker::ID_FRAME_PAGE)->IsShown());
    EXPECT_FALSE(Control(VDFrameMaker::ID_DESIGN_PAGE)->IsShown());
    EXPECT_TRUE(Control<XMLBitmapButton>(VDFrameMaker::ID_FRAME_TAB)->IsSelected());
    // Arial, or the face the system draws for it.
    const wxString face = Control<wxChoice>(VDFrameMaker::ID_FONT_FACE)->GetStringSelection();
    EXPECT_TRUE(face == wxS("Arial") || face == wxS("Liberation Sans")) << face;
    EXPECT_TRUE(test::SaveScreenshot(m_maker, wxS("frame_maker_frame_tab")));
    Click(VDFrameMaker::ID_DESIGN_TAB);
    EXPECT_TRUE(Control(VDFrameMaker::ID_DESIGN_PAGE)->IsShown());
    EXPECT_FALSE(Control(VDFrameMaker::ID_FRAME_PAGE)->IsShown());
    TypeText(wxS("Summer\n2026"));
    EXPECT_TRUE(m_maker->GetView()->IsModified());
    // A page just shown is drawn once the display has mapped it.
    EXPECT_TRUE(test::RepaintOnScreen(Control(VDFrameMaker::ID_DESIGN_PAGE)));
    EXPECT_TRUE(test::SaveScreenshot(m_maker, wxS("frame_maker_design_tab")));
    Click(VDFrameMaker::ID_SHARE_TAB);
    EXPECT_TRUE(Control(VDFrameMaker::ID_SHARE_PAGE)->IsShown());
    // The program's skin lists web services: their upload buttons are there.
    EXPECT_TRUE(Control(7039));
    EXPECT_TRUE(test::RepaintOnScreen(Control(VDFrameMaker::ID_SHARE_PAGE)));
    EXPECT_TRUE(test::SaveScreenshot(m_maker, wxS("frame_maker_share_tab")));
    Click(VDFrameMaker::ID_FRAME_TAB);
    // A preview without its graphic keeps the frame shown.
    m_maker->GetFrameList()->Select(1);
    // Sent by hand to run the maker's handler for the newly selected second entry, lonely, for
    // which no frame can be loaded.
    wxCommandEvent chosen(wxEVT_BITMAP_LIST_SELECTED, VDFrameMaker::ID_FRAME_LIST);
    m_maker->ProcessWindowEvent(chosen);
    EXPECT_TRUE(m_maker->GetView()->HasFrame());
}

TEST_F(VDFrameMakerGui, SavesUnderTheCounterIntoTheLibraryAlbum)
{
    NodeRegistry registry;
    auto* library = new NodeDB;
    registry.AddNode(library);
    std::vector<wxString> refreshes;
    // The event names the album in its string and carries the library node as client data, so a
    // listener knows which node to refresh.
    m_frame->Bind(wxEVT_REFRESH_PHOTO_NODE, [&](wxCommandEvent& event) {
        refreshes.push_back(event.GetString());
        EXPECT_EQ(event.GetClientData(), library);
    });
    Open();
    const wxString folder = VDFrameMaker::GetSaveFolder();
    EXPECT_EQ(folder, m_home.File(wxS("Pictures/FrameMaker Images")));
    EXPECT_EQ(Index(), -1);
    // Any edit will do here; it makes the frame modified, so that the save has a flag to clear.
    m_maker->GetView()->SetZoom(120);
    Click(VDFrameMaker::ID_SAVE);
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + Quoted(folder + wxS("/FramedImage1.jpg"))),
              wxS("JPEG 600x400"));
    // The stored value is the next number to try, not the last one used: after FramedImage1 it is
    // 2.
    EXPECT_EQ(Index(), 2);
    EXPECT_FALSE(m_maker->GetView()->IsModified());
    ASSERT_TRUE(m_maker->GetSavedItem());
    EXPECT_EQ(m_maker->GetSavedItem()->GetPath(), folder + wxS("/FramedImage1.jpg"));
    EXPECT_EQ(refreshes, std::vector<wxString>({wxS("FrameMaker Images")}));
    // A name taken moves the counter ten further; saving unchanged writes anew.
    ASSERT_TRUE(test::MakePicture(folder + wxS("/FramedImage2.jpg"), 10, 10, wxS("white")));
    Click(VDFrameMaker::ID_SAVE);
    EXPECT_TRUE(wxFileExists(folder + wxS("/FramedImage12.jpg")));
    // The counter stood at 2, that name was taken, 2 + 10 gave 12, and one past the name used is
    // 13.
    EXPECT_EQ(Index(), 13);
    const wxString database = Quoted(test::HomeSandbox::DataHome() + wxS("/ZoltTest/Trovanel.db"));
    // Four rows: the two photos the fixture added and the two saves. FramedImage2.jpg, put into
    // the folder by hand, is not among them.
    EXPECT_EQ(test::CaptureShell(wxS("sqlite3 ") + database +
                                 wxS(" 'SELECT count(*) FROM PICTURES'")),
              wxS("4"));
    // Both saves are in the album, and the fixture's photos are not.
    EXPECT_EQ(test::CaptureShell(wxS("sqlite3 ") + database +
                                 wxS(" \"SELECT count(*) FROM Album JOIN AlbumMaster USING (AlbumID) WHERE "
                                     "AlbumName = 'FrameMaker Images'\"")),
              wxS("2"));
    EXPECT_TRUE(m_ui.messages.empty());
    // The saved notice shows after a save and goes with the next change.
    wxWindow* notice = nullptr;
    // The notice is looked up by its label among the maker's direct children.
    for (wxWindow* child : m_maker->GetChildren())
        if (child->GetLabel() == wxS("Frame Image Saved"))
            notice = child;
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->IsShown());
    m_maker->GetView()->RotatePhotoRight();
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(VDFrameMakerGui, AFailedSaveTellsKeepsTheFrameModifiedAndStillCounts)
{
    Open();
    const wxString folder = VDFrameMaker::GetSaveFolder();
    // The folder has to exist before it can be made read-only; otherwise the save would be the one
    // to create it.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    m_maker->GetView()->RotatePhotoLeft();
    {
        // Lasts for this block, so the folder is back to normal before the checks below and the
        // cleanup of the sandbox.
        test::ReadOnlyFolder readOnly(folder);
        Click(VDFrameMaker::ID_SAVE);
    }
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error saving file"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_TRUE(m_maker->GetView()->IsModified());
    // The number is used up although nothing was written, so the next attempt would start at 2.
    EXPECT_EQ(Index(), 2);
    EXPECT_FALSE(m_maker->GetSavedItem());
    // With -A hidden files are listed as well, so an empty answer also rules out a half-written
    // temporary file.
    EXPECT_EQ(test::CaptureShell(wxS("ls -A ") + Quoted(folder)), wxString());
}

TEST_F(VDFrameMakerGui, SharingNeedsASavedPictureAndSavesAModifiedFrameFirst)
{
    Open();
    // The frame is neither modified nor saved at this point, so there is no picture to hand on and
    // the maker asks for a save.
    Click(VDFrameMaker::ID_PRINT);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Please Save your project first"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Frame Maker"));
    EXPECT_FALSE(wxWindow::FindWindowByName(wxS("PrintPhoto")));
    // Without a library the picture is still saved and shared.
    m_maker->GetView()->FlipPhotoHorizontally();
    // The flip made the frame modified, so the same click now saves first and goes on to print
    // without asking.
    Click(VDFrameMaker::ID_PRINT);
    const wxString saved = VDFrameMaker::GetSaveFolder() + wxS("/FramedImage1.jpg");
    EXPECT_TRUE(wxFileExists(saved));
    ASSERT_TRUE(m_maker->GetSavedItem());
    EXPECT_EQ(m_maker->GetSavedItem()->GetPath(), saved);
    wxWindow* print = wxWindow::FindWindowByName(wxS("PrintPhoto"));
    ASSERT_TRUE(print);
    EXPECT_EQ(print->GetParent(), m_maker);
    print->Destroy();
    // No node of the service: nothing opens and nothing is said.
    EXPECT_FALSE(m_maker->OpenUploadDialog(0x80, wxS("wiz_logo_flickr.png"), wxS("Flickr")));
    // Still the one message from the first click.
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(VDFrameMakerGui, TextControlsSetTheFontAndAColourDialogReappliesIt)
{
    struct Case
    {
        const wxChar* text;
        int size;
    };
    // Leading digits count and a unit after them is ignored, so "36pt" gives 36. Text without a
    // number gives 0, as does the empty string.
    for (const Case& c : {Case{wxS("36pt"), 36}, Case{wxS("abc"), 0}, Case{wxS("24"), 24}, Case{wxS(""), 0}})
        EXPECT_EQ(VDFrameMaker::ReadSize(c.text), c.size) << c.text;
    Open();
    VDFrameView* view = m_maker->GetView();
    Control<wxComboBox>(VDFrameMaker::ID_FONT_SIZE)->SetValue(wxS("36pt"));
    // The size goes through the view's doubling, so 36 in the box becomes 72.
    EXPECT_EQ(view->GetTextPointSize(), 72);
    Click(VDFrameMaker::ID_BOLD);
    EXPECT_TRUE(Control<XMLBitmapButton>(VDFrameMaker::ID_BOLD)->IsSelected());
    EXPECT_EQ(view->GetTextFont().GetWeight(), wxFONTWEIGHT_BOLD);
    Click(VDFrameMaker::ID_ALIGN_RIGHT);
    EXPECT_EQ(view->GetTextAlignment(), wxALIGN_RIGHT);
    EXPECT_FALSE(Control<XMLBitmapButton>(VDFrameMaker::ID_ALIGN_LEFT)->IsSelected());
    TypeText(wxS("Hello"));
    ASSERT_TRUE(view->IsModified());
    // Clears the flag, so that a modified frame after the cancelled dialog can come from nothing
    // but the font being applied again.
    m_maker->SaveFramedImage();
    EXPECT_FALSE(view->IsModified());
    // Cancelled: the colour stays, but the font is applied again.
    m_maker->colourOk = false;
    Click(VDFrameMaker::ID_TEXT_COLOUR);
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->GetTextColour(), *wxBLACK);
    m_maker->colourOk = true;
    Click(VDFrameMaker::ID_TEXT_COLOUR);
    EXPECT_EQ(view->GetTextColour(), *wxRED);
}

TEST_F(VDFrameMakerGui, ClosingOrChangingPhotoAsksAndCancelKeepsEverything)
{
    Open();
    TypeText(wxS("Hi"));
    ASSERT_TRUE(m_maker->GetView()->IsModified());
    m_ui.messageReplies = {wxCANCEL};
    // Close(false) lets the window refuse, and the refusal comes back as false; a forced close
    // could not be stopped by the question.
    EXPECT_FALSE(m_maker->Close(false));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The frame was modified. Save?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Save"));
    EXPECT_TRUE(m_maker->IsShown());
    // A strip change cancelled keeps the photo and the strip's selection.
    m_ui.messageReplies = {wxCANCEL};
    m_maker->GetItems()->SetCurrent(1);
    // Plays the strip's own notice after its selection has moved. The same event serves for both
    // attempts below.
    wxCommandEvent changed(wxEVT_CONTENT_SELECTION_CHANGED, VDFrameMaker::ID_WINDOW);
    m_maker->ProcessWindowEvent(changed);
    EXPECT_EQ(m_maker->GetCurrentIndex(), 0);
    // The maker has to set the strip back itself, because the selection had already moved to 1
    // when the question came up.
    EXPECT_EQ(m_maker->GetItems()->GetCurrent(), 0);
    // No: the next photo, its text emptied and the frame unmodified.
    m_ui.messageReplies = {wxNO};
    m_maker->GetItems()->SetCurrent(1);
    m_maker->ProcessWindowEvent(changed);
    EXPECT_EQ(m_maker->GetCurrentIndex(), 1);
    EXPECT_EQ(Control<wxTextCtrl>(VDFrameMaker::ID_TEXT)->GetValue(), wxString());
    EXPECT_FALSE(m_maker->GetView()->IsModified());
    // The frame is unmodified by now, so the window closes without a further question.
    EXPECT_TRUE(m_maker->Close(false));
    // The closed window deletes itself, so the destructor must not destroy it again.
    m_maker = nullptr;
}

TEST_F(VDFrameMakerGui, UploadButtonsOnlyWhenTheSkinListsAWebService)
{
    struct Case
    {
        const wxChar* nodes;
        bool buttons;
    };
    // The program's skin with the node lists of the cases; the linked file
    // goes, never the program's file it points to.
    wxString skin;
    ASSERT_TRUE(wxFile(m_dir.File(wxS("Controls.xml"))).ReadAll(&skin));
    const size_t start = skin.find(wxS("<Nodes>"));
    const size_t end = skin.find(wxS("</Nodes>"));
    ASSERT_TRUE(start != wxString::npos && end != wxString::npos);
    // The 8 is the length of "</Nodes>", so the closing tag goes too. Erasing from start leaves
    // start as the right place to insert each case's list.
    skin.erase(start, end + 8 - start);
    ASSERT_TRUE(wxRemoveFile(m_dir.File(wxS("Controls.xml"))));
    // A list naming just DATABASE gives no buttons, and the Static entry beside it does not count.
    // With no list at all the buttons are there, as they are for any other Item, even beside a
    // lower-case "database" or without a name.
    for (const Case& c : {Case{wxS("<Nodes><Item Name=\"DATABASE\"/><Static Name=\"x\"/></Nodes>"), false},
                          Case{wxS(""), true}, Case{wxS("<Nodes><Item Name=\"database\"/><Item/></Nodes>"), true},
                          Case{wxS("<Nodes><Item Name=\"FLICKR\"/></Nodes>"), true}}) {
        wxString text = skin;
        text.insert(start, c.nodes);
        ASSERT_TRUE(LoadSkin(text));
        EXPECT_EQ(VDFrameMaker::HasWebServiceNodes(), c.buttons) << c.nodes;
        Open();
        EXPECT_EQ(Control(7040) != nullptr, c.buttons) << c.nodes;
        // The next round stores a new window in m_maker, so this one has to be gone before that.
        DestroyMaker();
    }
}

} // namespace
