// The skin's style readers: fonts and the font map, colours, bitmap frames,
// margins, the status bar and the sizer words; and the time format.

#include "tests/ui/SkinFixture.h"
#include "ui/TextFitting.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/platinfo.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <sys/stat.h>

namespace {

// The font map is keyed by the toolkit's name of this system (found without
// its platform information, which the program's own code must not need).
wxString SystemName()
{
    return wxPlatformInfo::GetOperatingSystemFamilyName(wxGetOsVersion());
}

// The system's name is an attribute name in the font map, not a value, so it has to be put into
// the text before parsing. NotForHere has no attribute for this system and stands for a face
// without a mapping. The Other element between two Size elements checks that foreign children are
// passed over.
wxString StylesSkin()
{
    wxString skin(R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <FontMap>
    <FaceA %SYSTEM%="FaceB">
      <Size Base="8" %SYSTEM%="7"/>
      <Other/>
      <Size Base="10" %SYSTEM%="9"/>
    </FaceA>
    <NoSizes %SYSTEM%="Mapped"/>
    <NotForHere Elsewhere="Other"/>
  </FontMap>
  <Dialogs>
    <SizeOnly Size="12"/>
    <Full Face="Courier" Family="modern" Style="italic" Weight="light" Size="11" Justification="center" UseShadow="2">
      <TextColor1 Red="1" Green="2" Blue="3"/>
      <TextColor2 Red="4"/>
      <TextColorDisabled1 Green="5"/>
      <TextColorDisabled2 Blue="6"/>
      <TextColorSelected1 Red="7" Green="8" Blue="9"/>
      <TextColorSelected2 Red="10" Green="11" Blue="12"/>
      <TextBackColor Red="255" Green="255" Blue="255"/>
    </Full>
    <LowerBold Weight="bold"/>
    <BoldItalic Style="BOLD ITALIC" Weight="xBOLDx"/>
    <RomanInside Family="NEOROMANTIC"/>
    <Unknown Family="GOTHIC" Style="UPRIGHT" Weight="HEAVY" Justification="JUSTIFIED"/>
    <LeftRight Justification="LEFT RIGHT"/>
    <RightOnly Justification="right"/>
    <EmptyFace Face="" UseShadow="0"/>
    <Mapped9 Face="FaceA" Size="9"/>
    <Mapped8 Face="FaceA" Size="8"/>
    <Mapped12 Face="FaceA" Size="12"/>
    <MappedNoSizes Face="NoSizes" Size="14"/>
    <NotMapped Face="NotForHere" Size="14"/>
    <RedOnly Red="200"/>
    <OutOfRange Red="300" Green="-4" Blue="12abc"/>
    <BitmapFrame>
      <ITEM Type="LEFT" Graphic="l.png"/>
      <ITEM Type="left" Graphic="lower.png"/>
      <ITEM Type="MID" Graphic="mid.png"/>
      <ITEM Type="SEPARATOR" Graphic="sep.png"/>
      <ITEM Type="RIGHTBOTTOM" Graphic="rb1.png"/>
      <ITEM Type="RIGHTBOTTOM" Graphic="rb2.png"/>
      <ITEM Type="PROGRESSRIGHTBEFORE" Graphic="prb.png"/>
      <ITEM Type="SIDEWAYS" Graphic="none.png"/>
      <ITEM Type="BACKGROUND" Graphic="back.png"/>
      <MARGINS Left="4"/>
    </BitmapFrame>
    <EmptyFrame/>
    <ButtonMargins Left="42"/>
    <StatusBar Graphic="status.png" VerticalMargin="5" LeftMargin="12">
      <Font Face="Arial" Weight="BOLD" Size="8"/>
    </StatusBar>
  </Dialogs>
  <Bare>
    <ButtonMargins/>
    <BitmapFrame>
      <MARGINS Top="1" Left="2" Bottom="3" Right="4" Other="5"/>
    </BitmapFrame>
  </Bare>
</Skin>
)");
    skin.Replace(wxS("%SYSTEM%"), SystemName());
    return skin;
}

class SkinStyles : public test::SkinFixture
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reads styles from a
    // skin that did not load.
    void SetUp() override { ASSERT_TRUE(LoadSkin(StylesSkin())); }

    // Starts from a default record each time, so nothing carries over from one element to the
    // next. The check is non-fatal because the function has to return a value; a failed lookup is
    // reported with the element's name.
    FontSpec Font(const wxString& element)
    {
        FontSpec spec;
        EXPECT_TRUE(m_document.GetFont(wxS("Dialogs"), wxString(), spec, element)) << element;
        return spec;
    }
};

// Keywords are found anywhere in the attribute and in either case: "NEOROMANTIC" gives the Roman
// family 72, and "xBOLDx" the bold weight 92. Unknown words leave the defaults of 70, 90 and 90,
// and a missing size is 9.
TEST_F(SkinStyles, FontKeywordsSizesAndDefaults)
{
    struct Case
    {
        const char* element;
        const char* face;
        int family;
        int style;
        int weight;
        int size;
        int justification;
    };
    // With both words in Justification, RIGHT wins over LEFT and gives 3. An empty Face counts as
    // none and falls back to Arial.
    const Case cases[] = {
        {"SizeOnly", "Arial", 70, 90, 90, 12, 0},
        {"LowerBold", "Arial", 70, 90, 92, 9, 0},
        {"BoldItalic", "Arial", 70, 93, 92, 9, 0},
        {"RomanInside", "Arial", 72, 90, 90, 9, 0},
        {"Unknown", "Arial", 70, 90, 90, 9, 0},
        {"LeftRight", "Arial", 70, 90, 90, 9, 3},
        {"RightOnly", "Arial", 70, 90, 90, 9, 3},
        {"EmptyFace", "Arial", 70, 90, 90, 9, 0},
        {"Full", "Courier", 75, 93, 91, 11, 2},
    };
    for (const Case& c : cases) {
        const FontSpec spec = Font(c.element);
        EXPECT_EQ(spec.face, c.face) << c.element;
        EXPECT_EQ(spec.family, c.family) << c.element;
        EXPECT_EQ(spec.style, c.style) << c.element;
        EXPECT_EQ(spec.weight, c.weight) << c.element;
        EXPECT_EQ(spec.size, c.size) << c.element;
        EXPECT_EQ(spec.justification, c.justification) << c.element;
    }
    // SizeOnly has no colour children, so its colour stays invalid instead of turning black. A
    // caller can tell "not given" from a real colour with IsOk().
    EXPECT_FALSE(Font(wxS("SizeOnly")).textColour1.IsOk());
    EXPECT_FALSE(Font(wxS("EmptyFace")).useShadow);
}

// A colour element may leave out components, which then count as 0: Red="4" alone gives (4, 0, 0).
// UseShadow="2" is true, so any number other than 0 is not needed to be exactly 1.
TEST_F(SkinStyles, FontColoursAndShadow)
{
    const FontSpec spec = Font(wxS("Full"));
    EXPECT_EQ(spec.textColour1, wxColour(1, 2, 3));
    EXPECT_EQ(spec.textColour2, wxColour(4, 0, 0));
    EXPECT_EQ(spec.disabledColour1, wxColour(0, 5, 0));
    EXPECT_EQ(spec.disabledColour2, wxColour(0, 0, 6));
    EXPECT_EQ(spec.selectedColour1, wxColour(7, 8, 9));
    EXPECT_EQ(spec.selectedColour2, wxColour(10, 11, 12));
    EXPECT_EQ(spec.textBackColour, wxColour(255, 255, 255));
    EXPECT_TRUE(spec.useShadow);
}

// The face is looked up in the map by name, then the size through the Size children in document
// order, where the first Base not below the requested size decides.
TEST_F(SkinStyles, FontMapGivesTheSystemsFaceAndSize)
{
    struct Case
    {
        const char* element;
        const char* face;
        int size;
    };
    // Past the last Base, 12 becomes 10, which is that Base itself and not its mapped 9. A mapped
    // face without Size children gives size 0, while a face without an entry for this system keeps
    // both its name and its size.
    const Case cases[] = {
        {"Mapped9", "FaceB", 9},       // the first Base reaching 9 is 10: its size 9
        {"Mapped8", "FaceB", 7},       // Base 8 reaches 8: its size 7
        {"Mapped12", "FaceB", 10},     // no Base reaches 12: the last Base
        {"MappedNoSizes", "Mapped", 0},
        {"NotMapped", "NotForHere", 14},
    };
    for (const Case& c : cases) {
        const FontSpec spec = Font(c.element);
        EXPECT_EQ(spec.face, c.face) << c.element;
        EXPECT_EQ(spec.size, c.size) << c.element;
    }
}

// Stand-ins for the programs that tell the system's name and release, first
// on the PATH: each says it ran.
class SkinStylesWatchingPrograms : public SkinStyles
{
protected:
    void SetUp() override
    {
        // The path is saved before anything can fail, because TearDown runs even after a fatal
        // failure in SetUp and writes this value back.
        wxGetEnv(wxS("PATH"), &m_path);
        for (const char* name : {"uname", "lsb_release"}) {
            const wxString stub = m_bin.File(name);
            wxFFile file(stub, "w");
            // Each stub appends its name to the Ran() file. The uname stub then hands over to the
            // real program, so that code asking for the system still gets a true answer; the
            // lsb_release stub prints nothing.
            ASSERT_TRUE(file.Write(wxString::Format(wxS("#!/bin/sh\necho %s >> '%s'\n%s\n"), name, Ran(),
                                                    name == std::string("uname") ? "exec /bin/uname \"$@\"" : "")));
            // Closing flushes the script to disk before anything can run it, and the execute
            // permission below is needed for the search along the PATH to pick it.
            file.Close();
            chmod(stub.fn_str(), 0755);
        }
        // The stub folder goes in front, so a program looked up by bare name resolves to the stub
        // and not to the system's own.
        wxSetEnv(wxS("PATH"), m_bin.Path() + wxS(":") + m_path);
        SkinStyles::SetUp();
        // The base SetUp calls SystemName(), whose toolkit query may itself run these programs.
        // Removing the trace afterwards means that only calls made by the test body count.
        wxRemoveFile(Ran());
    }
    // The environment belongs to the whole process, so without this later tests would search a
    // folder that no longer exists.
    void TearDown() override { wxSetEnv(wxS("PATH"), m_path); }

    wxString Ran() const { return m_bin.File(wxS("ran")); }

    test::TempDir m_bin;
    wxString m_path;
};

// The mapped face shows that the font map really was consulted; without that check, a missing
// trace file would prove nothing.
TEST_F(SkinStylesWatchingPrograms, FontMapRunsNoProgramToNameTheSystem)
{
    EXPECT_EQ(Font(wxS("Mapped9")).face, wxS("FaceB"));
    EXPECT_FALSE(wxFileName::FileExists(Ran()));
}

// GetFont returns false in two different ways. A missing container or sub-container leaves the
// caller's record alone, but a missing font element resets it first, so a false result does not by
// itself mean that the record is unchanged.
TEST_F(SkinStyles, MissingFontsKeepOrResetTheRecord)
{
    FontSpec spec;
    spec.face = wxS("Caller's");
    spec.textColour1 = *wxRED;
    // A missing container is no question asked: the record stays.
    EXPECT_FALSE(m_document.GetFont(wxS("Nowhere"), wxString(), spec, wxS("SizeOnly")));
    // The second argument names a container inside the first, and its absence counts like that of
    // the outer one.
    EXPECT_FALSE(m_document.GetFont(wxS("Dialogs"), wxS("Nowhere"), spec, wxS("SizeOnly")));
    EXPECT_EQ(spec.face, wxS("Caller's"));
    // A missing font element leaves the defaults.
    EXPECT_FALSE(m_document.GetFont(wxS("Dialogs"), wxString(), spec, wxS("Nowhere")));
    EXPECT_EQ(spec.face, wxS("Arial"));
    EXPECT_EQ(spec.size, 9);
    // The red set by the caller is gone as well: the reset covers the colours, not just face and
    // size.
    EXPECT_FALSE(spec.textColour1.IsOk());
    // The status bar's font lives in a sub-container.
    EXPECT_TRUE(m_document.GetFont(wxS("Dialogs"), wxS("StatusBar"), spec, wxS("Font")));
    EXPECT_EQ(spec.weight, SKIN_WEIGHT_BOLD);
}

// Components are clamped to 0 to 255 and read up to the first character that is not a digit: 300
// becomes 255, -4 becomes 0 and "12abc" becomes 12. Whatever is missing, container, element or
// node, gives an invalid colour and not black.
TEST_F(SkinStyles, Colours)
{
    EXPECT_EQ(m_document.GetColour(wxS("Dialogs"), wxS("RedOnly")), wxColour(200, 0, 0, 255));
    EXPECT_EQ(m_document.GetColour(wxS("Dialogs"), wxS("OutOfRange")), wxColour(255, 0, 12));
    EXPECT_FALSE(m_document.GetColour(wxS("Dialogs"), wxS("Nowhere")).IsOk());
    EXPECT_FALSE(m_document.GetColour(wxS("Nowhere"), wxS("RedOnly")).IsOk());
    EXPECT_FALSE(ControlsDocument::ReadColour(nullptr, wxS("RedOnly")).IsOk());
}

// Each ITEM type selects one slot. Unlike the font keywords, types must match in full and in upper
// case, and an unknown one such as SIDEWAYS is ignored.
TEST_F(SkinStyles, BitmapFrameSlotsAndMargins)
{
    FrameGraphics names;
    names[FRAME_TOP] = wxS("caller's");
    FrameMargins margins;
    margins.top = 10;
    margins.bottom = 30;
    ASSERT_TRUE(m_document.GetBitmapFrame(wxS("Dialogs"), names, &margins));
    EXPECT_EQ(names[FRAME_LEFT], wxS("l.png"));  // the lower-case type fills nothing
    // The slot names differ from the skin's words here: MID fills FRAME_TOP and SEPARATOR fills
    // FRAME_BOTTOM. The caller's earlier text in the slot is replaced.
    EXPECT_EQ(names[FRAME_TOP], wxS("mid.png"));
    EXPECT_EQ(names[FRAME_BOTTOM], wxS("sep.png"));
    // The type occurs twice, and the later item wins.
    EXPECT_EQ(names[FRAME_RIGHTBOTTOM], wxS("rb2.png"));
    EXPECT_EQ(names[FRAME_PROGRESSRIGHTBEFORE], wxS("prb.png"));
    EXPECT_EQ(names[FRAME_BACKGROUND], wxS("back.png"));
    // RIGHTBOTTOM and PROGRESSRIGHTBEFORE both contain RIGHT, yet neither fills this slot.
    EXPECT_TRUE(names[FRAME_RIGHT].empty());
    // The skin gives only Left, so top and bottom keep the caller's 10 and 30, and right keeps the
    // -1 it started with.
    EXPECT_EQ(margins.top, 10);
    EXPECT_EQ(margins.left, 4);
    EXPECT_EQ(margins.bottom, 30);
    EXPECT_EQ(margins.right, -1);

    FrameMargins all;
    FrameGraphics none;
    ASSERT_TRUE(m_document.GetBitmapFrame(wxS("Bare"), none, &all));
    EXPECT_EQ((std::array<int, 4>{all.top, all.left, all.bottom, all.right}), (std::array<int, 4>{1, 2, 3, 4}));

    // An empty frame is a frame; without margins asked only names are read.
    EXPECT_TRUE(m_document.GetBitmapFrame(wxS("Dialogs"), none, nullptr, wxS("EmptyFrame")));
    EXPECT_FALSE(m_document.GetBitmapFrame(wxS("Dialogs"), none, nullptr, wxS("Nowhere")));
    EXPECT_FALSE(m_document.GetBitmapFrame(wxS("Nowhere"), none));
}

TEST_F(SkinStyles, BackgroundGraphicButtonMarginsAndStatusBar)
{
    // The name comes back as a full path in the graphics folder. No back.png is written in this
    // test, so the path does not depend on the picture being there.
    EXPECT_EQ(m_document.GetBackgroundGraphic(wxS("Dialogs")), m_dir.File(wxS("back.png")));
    EXPECT_TRUE(m_document.GetBackgroundGraphic(wxS("Bare")).empty());

    // Left goes into x, and a value that is not given is -1. An element without attributes and a
    // missing container give the same (-1, -1), so callers cannot tell them apart.
    EXPECT_EQ(m_document.GetButtonMargins(wxS("Dialogs")), wxPoint(42, -1));
    EXPECT_EQ(m_document.GetButtonMargins(wxS("Bare")), wxPoint(-1, -1));
    EXPECT_EQ(m_document.GetButtonMargins(wxS("Nowhere")), wxPoint(-1, -1));

    wxString graphic;
    int vertical = -1;
    int left = -1;
    FontSpec font;
    ASSERT_TRUE(m_document.GetStatusBarStyle(graphic, vertical, left, font, wxS("Dialogs")));
    EXPECT_EQ(graphic, wxS("status.png"));  // a plain name, not a path
    EXPECT_EQ(vertical, 5);
    EXPECT_EQ(left, 12);
    EXPECT_EQ(font.size, 8);
    EXPECT_EQ(font.weight, SKIN_WEIGHT_BOLD);
    EXPECT_FALSE(m_document.GetStatusBarStyle(graphic, vertical, left, font, wxS("Bare")));
}

// SetUp has already loaded a good skin into this document. The unclosed element makes the second
// load fail, after which none of the earlier styles may still be served, and the caller's records
// stay as they were.
TEST_F(SkinStyles, DocumentThatDidNotLoadHasNoStyles)
{
    ASSERT_FALSE(LoadSkin(wxS("<Skin>")));
    FontSpec spec;
    spec.size = 33;
    EXPECT_FALSE(m_document.GetFont(wxS("Dialogs"), wxString(), spec, wxS("SizeOnly")));
    EXPECT_EQ(spec.size, 33);
    EXPECT_FALSE(m_document.GetColour(wxS("Dialogs"), wxS("RedOnly")).IsOk());
    FrameGraphics names;
    EXPECT_FALSE(m_document.GetBitmapFrame(wxS("Dialogs"), names));
    EXPECT_EQ(m_document.GetButtonMargins(wxS("Dialogs")), wxPoint(-1, -1));
    EXPECT_TRUE(m_document.GetBackgroundGraphic(wxS("Dialogs")).empty());
    GridStyle grid;
    EXPECT_FALSE(m_document.GetGridStyle(grid, wxS("Dialogs"), true, true));
}

// Words are searched for inside the text, in either case, so the separator between them does not
// matter. CENTER is also found in CENTER_VERTICAL and CENTER_HORIZONTAL, so all three give 0x900,
// both directions at once; GROW adds 0x2000 and makes 0x2900. TOP and LEFT add nothing, as their
// toolkit flags are 0.
TEST(SkinWords, AlignmentFlags)
{
    struct Case
    {
        const char* words;
        int flags;
    };
    const Case cases[] = {
        {"", 0},
        {"TOP LEFT", 0},
        {"GROW", wxEXPAND},
        {"bottom|right", wxALIGN_BOTTOM | wxALIGN_RIGHT},
        {"CENTER_VERTICAL", 0x900},  // contains CENTER
        {"CENTER_HORIZONTAL", 0x900},
        {"CENTER", 0x900},
        {"GROW CENTER_VERTICAL", 0x2900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlsDocument::ReadAlignmentFlags(c.words), c.flags) << c.words;
}

// 3725 is 1 * 3600 + 2 * 60 + 5. Each part has at least two digits, and the hours neither wrap at
// 24 nor stop at 99: 360000 seconds are 100 hours.
TEST(TextFitting, SecondsAsHoursMinutesSeconds)
{
    EXPECT_EQ(FormatSecondsAsHms(3725), wxS("01:02:05"));
    EXPECT_EQ(FormatSecondsAsHms(0), wxS("00:00:00"));
    EXPECT_EQ(FormatSecondsAsHms(59), wxS("00:00:59"));
    EXPECT_EQ(FormatSecondsAsHms(360000), wxS("100:00:00"));
}

} // namespace
