// The transparent label, the check box and radio button that keep their
// untranslated labels, and the re-translation of a whole window tree after
// the catalog changes.

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/ControlFixture.h"
#include "ui/RetranslateWindowTree.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/VDSlider.h"
#include "ui/VDTrnspStaticText.h"

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/tooltip.h>
#include <wx/translation.h>

#include <set>

namespace {

using test::Canvas;
using test::Pixel;

// The three colours differ in every channel, so an exact pixel match tells whether the panel, the
// enabled text or the disabled text was painted at a spot.
const wxColour PANEL(30, 60, 90);
const wxColour TEXT(255, 0, 0);
const wxColour DISABLED(0, 0, 255);

// Counts exact matches only, adding each comparison as 0 or 1. Pixels blended at the edges of
// letters match neither text colour, so the tests ask for more than 10 hits instead of a precise
// number.
int CountPixels(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += Pixel(image, x, y) == colour;
    return count;
}

class TrnspStaticTextGui : public test::ControlFixture
{
protected:
    TrnspStaticTextGui() : m_panel(new wxPanel(m_frame))
    {
        m_panel->SetBackgroundColour(PANEL);
    }

    // Calls PaintLabel directly on a new canvas of the label's client size, so the label need not
    // be shown and no earlier painting can leak into the image. The panel colour expected around
    // the text therefore has to come from the label's own painting.
    static wxImage Painted(VDTrnspStaticText* label)
    {
        const wxSize size = label->GetClientSize();
        Canvas canvas(size.x, size.y);
        label->PaintLabel(canvas.Dc());
        return canvas.Image();
    }

    wxPanel* m_panel;
};

TEST_F(TrnspStaticTextGui, DisablingChangesOnlyTheLookAndSwallowsClicks)
{
    auto* label = new VDTrnspStaticText(m_panel, wxID_ANY, wxS("HHHH"), wxS("HHHH"));
    label->SetTextFont(wxS("Arial"), 16, true, false, TEXT);
    label->SetDisabledColour(DISABLED);
    label->SetLabel(wxS("HHHH"));
    EXPECT_EQ(label->GetName(), wxString(wxStaticTextNameStr));

    wxImage image = Painted(label);
    EXPECT_GT(CountPixels(image, TEXT), 10);
    EXPECT_EQ(CountPixels(image, DISABLED), 0);
    EXPECT_EQ(Pixel(image, 0, 0), PANEL);
    EXPECT_FALSE(Mouse(label, wxEVT_LEFT_DOWN, 2, 2, true));

    EXPECT_TRUE(label->Enable(false));
    // The two getters differ on purpose: GetEnabled reports the look, while the window itself
    // stays enabled for wxWidgets. A window that is really disabled gets no mouse input, so it
    // could not swallow the clicks checked below.
    EXPECT_FALSE(label->GetEnabled());
    EXPECT_TRUE(label->IsEnabled());
    image = Painted(label);
    EXPECT_GT(CountPixels(image, DISABLED), 10);
    EXPECT_EQ(CountPixels(image, TEXT), 0);
    EXPECT_TRUE(Mouse(label, wxEVT_LEFT_DOWN, 2, 2, true));
    EXPECT_TRUE(Mouse(label, wxEVT_LEFT_UP, 2, 2));

    label->Enable(true);
    EXPECT_GT(CountPixels(Painted(label), TEXT), 10);
    EXPECT_FALSE(Mouse(label, wxEVT_LEFT_DOWN, 2, 2, true));
}

TEST_F(TrnspStaticTextGui, BackgroundPictureIsDrawnUnderTheText)
{
    auto* label = new VDTrnspStaticText(m_panel, wxID_ANY, wxS("x"), wxS("x"), wxDefaultPosition, wxSize(40, 20),
                                        wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
    // A new wxImage is cleared to black. The picture covers 10 by 10 of the 40 by 20 label, so (5,
    // 5) lies inside it and (15, 15) outside in both directions, which shows that it is neither
    // tiled nor stretched.
    label->m_backgroundBitmap = wxBitmap(wxImage(10, 10)); // black
    const wxImage image = Painted(label);
    EXPECT_EQ(Pixel(image, 5, 5), wxColour(0, 0, 0));
    EXPECT_EQ(Pixel(image, 15, 15), PANEL);
    // Right-aligned: nothing drawn at the left beside the picture.
    EXPECT_EQ(Pixel(image, 15, 5), PANEL);
}

TEST_F(TrnspStaticTextGui, WithoutFixedSizeTheLabelTakesItsTextsExtent)
{
    auto* label = new VDTrnspStaticText(m_panel, wxID_ANY, wxS("One"), wxS("One"));
    // The second text has a line break and an ampersand. The expected size is measured from the
    // raw text, so the ampersand has to count as an ordinary character and not as a mnemonic mark.
    for (const wxString& text : {wxString(wxS("Short")), wxString(wxS("Two lines\nof text & more"))}) {
        label->SetLabel(text);
        wxMemoryDC dc;
        dc.SetFont(label->GetTextFont());
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(text, &width, &height);
        EXPECT_EQ(label->GetClientSize(), wxSize(width, height)) << text;
        EXPECT_EQ(label->GetLabelSize(), wxSize(width, height));
        EXPECT_EQ(label->GetLabelKey(), text);
    }
}

TEST_F(TrnspStaticTextGui, FixedSizeLabelsAreShortenedInStepsOfThree)
{
    const wxString path = wxS("/home/someone/Pictures/Holidays in the mountains/summer.jpg");
    const wxString letters = wxS("abcdefghijklmnopqrstuvwxyzABCDEF");
    // For the path, split is the index of the last slash, so "/summer.jpg" is kept whole. The 32
    // letters have no slash and split at 16. A split equal to the length makes the expected tail
    // empty, which puts the dots at the end.
    const struct
    {
        const char* name;
        long style;
        wxString label;
        int split;        // where the kept tail starts; -1 for dots at the end
    } cases[] = {
        {"path, dots in the middle", VDST_DOTS_MIDDLE, path, path.Find('/', true)},
        {"no separator: split in half", VDST_DOTS_MIDDLE, letters, 16},
        {"dots at the end", VDST_DOTS_END, path, static_cast<int>(path.length())},
        {"file name too long for the middle", VDST_DOTS_MIDDLE,
         wxS("/a/an extraordinarily long file name that cannot fit.jpg"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = new VDTrnspStaticText(m_panel, wxID_ANY, c.label, c.label, wxDefaultPosition,
                                            wxSize(150, 20), wxST_NO_AUTORESIZE | c.style);
        EXPECT_EQ(label->GetLabelSize(), label->GetClientSize());
        const wxString shown = label->EllipsizeLabel(false);
        // The limit is exclusive: a text exactly 150 wide counts as too long. The check on the
        // longer text below uses the same limit from the other side.
        EXPECT_LT(label->GetTextExtent(shown).x, 150) << shown;
        const int dots = shown.Find(wxS("..."));
        ASSERT_NE(dots, wxNOT_FOUND) << shown;
        // Here the part after the last slash is too wide by itself, so the label falls back to
        // dots at the end even with the middle style.
        if (c.split < 0) {
            EXPECT_TRUE(shown.EndsWith(wxS("..."))) << shown;
        } else {
            EXPECT_EQ(shown.Mid(dots + 3), c.label.Mid(c.split));
            EXPECT_EQ(shown.Left(dots), c.label.Left(dots));
            // The head may only end a multiple of three characters away from split - 6. With split
            // 16, dots at 10, 7 or 4 pass, while dots at 9 leave a remainder of 1 and fail.
            EXPECT_EQ((c.split - 6 - dots) % 3, 0) << dots;
            // Three more characters would not have fitted.
            const wxString longer = c.label.Left(dots + 3) + wxS("...") + c.label.Mid(c.split);
            EXPECT_GE(label->GetTextExtent(longer).x, 150);
        }
        label->Destroy();
    }

    // Without a dots style even a text that is too long comes back unchanged, and with one, a text
    // that fits does too.
    auto* plain = new VDTrnspStaticText(m_panel, wxID_ANY, path, path, wxDefaultPosition, wxSize(150, 20),
                                        wxST_NO_AUTORESIZE);
    EXPECT_EQ(plain->EllipsizeLabel(false), path);
    auto* fits = new VDTrnspStaticText(m_panel, wxID_ANY, wxS("/a/b"), wxS("/a/b"), wxDefaultPosition,
                                       wxSize(150, 20), wxST_NO_AUTORESIZE | VDST_DOTS_MIDDLE);
    EXPECT_EQ(fits->EllipsizeLabel(false), wxS("/a/b"));
}

// A French catalog in a folder of the test's own, installed for the test's
// lifetime.
class RetranslateGui : public test::ControlFixture
{
protected:
    RetranslateGui()
    {
        m_strip = WritePicture(wxS("strip.png"), 250, 20, wxColour(200, 30, 30));
        m_folder.SetLanguage(wxS("fr"));
        SetGraphicsFolderInstance(&m_folder);
    }

    ~RetranslateGui() override
    {
        // The global instance points at the member m_folder, which is destroyed after this body
        // has run, so it has to be cleared here. The translations are global as well and would
        // otherwise carry over into later tests.
        SetGraphicsFolderInstance(nullptr);
        wxTranslations::Set(nullptr);
    }

    // Kept out of the constructor so that a test can create its controls with the untranslated
    // texts first. A failed ASSERT returns from this function only; the calling test carries on.
    void InstallCatalog()
    {
        ASSERT_TRUE(test::WriteCatalog(m_catalogs.Path(), wxS("fr"), wxS("ZoltTree"),
                                       wxS("msgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
                                           "msgid \"Folder\"\nmsgstr \"Dossier\"\n\n"
                                           "msgid \"Repeat\"\nmsgstr \"En boucle\"\n\n"
                                           "msgid \"Shuffle\"\nmsgstr \"Au hasard\"\n\n"
                                           "msgid \"Volume\"\nmsgstr \"Son\"\n\n"
                                           "msgid \"Opens the folder\"\nmsgstr \"Ouvre le dossier\"\n")));
        // The order matters: AddCatalog searches the lookup prefixes for the language already set,
        // so both have to be in place before it runs. wxTranslations::Set takes ownership of the
        // new object, which is why nothing deletes it here.
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_catalogs.Path());
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage(wxS("fr"));
        ASSERT_TRUE(translations->AddCatalog(wxS("ZoltTree")));
    }

    test::TempDir m_catalogs;
    GraphicsFolder m_folder;
    wxString m_strip;
};

TEST_F(RetranslateGui, ControlsDeepInTheTreeAreRelabelledAndFramesAndDialogsAreTold)
{
    // The label and button sit four levels down, inside a dialog that is itself a child of a
    // panel, so the walk has to pass through top-level windows as well as plain ones. The fixed
    // ids let the set of told windows be compared by number.
    auto* panel = new wxPanel(m_frame, 7001);
    auto* dialog = new wxDialog(panel, 7002, wxS("dialog"));
    auto* dialogPanel = new wxPanel(dialog, 7003);
    auto* toolFrame = new wxFrame(m_frame, 7004, wxS("tool window"));
    auto* label = new VDTrnspStaticText(dialogPanel, wxID_ANY, wxS("Folder"), wxS("Folder"));
    auto* button = new VDBitmapButton(dialogPanel, wxID_ANY, m_strip, wxS("Open"), wxS("Open"));
    button->SetToolTipKey(wxS("Opens the folder"));
    auto* check = new VDCheckBox(panel, wxID_ANY, wxS("Repeat"), wxS("Repeat"));
    auto* radio = new VDRadioButton(toolFrame, wxID_ANY, wxS("Shuffle"), wxS("Shuffle"));
    auto* slider = new VDSlider(panel, wxID_ANY, WritePicture(wxS("track.png"), 100, 10, *wxBLACK),
                                WritePicture(wxS("thumb.png"), 10, 10, *wxWHITE), 0, 10, 0, 0);
    slider->SetToolTipKey(wxS("Volume"));
    EXPECT_EQ(check->GetName(), wxS("check"));
    EXPECT_EQ(radio->GetName(), wxS("radioButton"));

    // The handlers are bound to the panels and the root frame too, to prove that those are not
    // told. Comparing the ids also catches an event that was meant for one window but reached
    // another's handler.
    std::set<int> told;
    for (wxWindow* window : {static_cast<wxWindow*>(m_frame), static_cast<wxWindow*>(panel),
                             static_cast<wxWindow*>(dialog), static_cast<wxWindow*>(dialogPanel),
                             static_cast<wxWindow*>(toolFrame)})
        window->Bind(wxEVT_LANGUAGE_CHANGED, [&told, window](wxCommandEvent& event) {
            EXPECT_EQ(event.GetId(), window->GetId());
            told.insert(event.GetId());
        });

    // The language's own strip wins once the language has a folder.
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxS("fr"))));
    // Same size as the strip written by the fixture but blue instead of red, so a single pixel of
    // the drawn button tells which file was loaded.
    wxImage french(250, 20);
    french.SetRGB(wxRect(0, 0, 250, 20), 30, 30, 200);
    ASSERT_TRUE(french.SaveFile(m_dir.File(wxS("fr")) + wxS("/strip.png"), wxBITMAP_TYPE_PNG));
    m_folder.SetLanguage(wxS("fr"));
    InstallCatalog();
    RetranslateWindowTree(m_frame);
    test::PumpEventsOnce();

    EXPECT_EQ(label->GetShownLabel(), wxS("Dossier"));
    EXPECT_EQ(label->GetLabelText(), wxS("Dossier"));
    // The key stays untranslated while the shown text changes; the second run below needs it to
    // get back to "Folder".
    EXPECT_EQ(label->GetLabelKey(), wxS("Folder"));
    EXPECT_EQ(button->GetText(), wxS("Ouvrir"));
    EXPECT_EQ(button->GetToolTipText(), wxS("Ouvre le dossier"));
    EXPECT_EQ(check->GetLabel(), wxS("En boucle"));
    EXPECT_EQ(radio->GetLabel(), wxS("Au hasard"));
    EXPECT_EQ(slider->GetToolTipText(), wxS("Son"));
    Canvas canvas(50, 20);
    button->DrawButton(canvas.Dc());
    EXPECT_EQ(Pixel(canvas.Image(), 2, 2), wxColour(30, 30, 200));
    // Only the dialog and the tool window are told. The frame passed in as the root gets no event,
    // and neither do the panels.
    EXPECT_EQ(told, (std::set<int>{7002, 7004}));

    // Back to the untranslated texts.
    wxTranslations::Set(nullptr);
    // Without clearing, the ids left from the first run would satisfy the last check even if the
    // second run told nobody.
    told.clear();
    RetranslateWindowTree(m_frame);
    test::PumpEventsOnce();
    EXPECT_EQ(label->GetShownLabel(), wxS("Folder"));
    EXPECT_EQ(button->GetText(), wxS("Open"));
    EXPECT_EQ(check->GetLabel(), wxS("Repeat"));
    EXPECT_EQ(told, (std::set<int>{7002, 7004}));
    // Destroy on a top-level window queues the deletion instead of doing it at once; the children
    // go with their window.
    dialog->Destroy();
    toolFrame->Destroy();
}

} // namespace
