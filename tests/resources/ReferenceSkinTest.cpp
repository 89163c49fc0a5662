// The reference skin (Controls.xml and its pictures) as the program installs
// it: every container, element and attribute the windows read, every picture
// it names, the geometry the controls cut those pictures by, and menus and
// tools that reach the windows that handle them.

#include "tests/resources/SkinSupport.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using skin::Child;
using skin::Children;
using skin::CommandId;
using skin::Find;
using skin::LoadGraphic;
using skin::Number;
using skin::Where;

using Attributes = std::vector<const char*>;

// The colour test also walks these three names, so a rename here changes both the
// required-elements table and the range check on every colour.
const Attributes kColour = {"Red", "Green", "Blue"};
// A font element has to carry all five. A font found with only some of them would still pass the
// size-mapping test, which reads just "Face" and "Size".
const Attributes kFont = {"Face", "Family", "Style", "Weight", "Size"};
// The pieces a bar background is put together from. The tool-fit test takes the height of "Middle"
// as the height of the whole bar.
const Attributes kBar = {"Left", "Right", "Middle"};

// One row of the table: an element that must exist and the attributes that must not be empty on
// it.
struct Required
{
    // Element names from just below the root down, joined by slashes, for example
    // "FontMap/Arial/Size".
    wxString path;
    // May be empty, in which case the row only asks for the element to be there.
    Attributes attributes;
};

// What the windows read, container by container.
std::vector<Required> RequiredElements()
{
    // Rows are independent of each other, so the same path may stand in several rows and their
    // attribute lists simply add up. A path leads to a single element: for names that repeat, such
    // as "Tools/Item" or "Menu", one of them is checked here and the later tests go through the
    // rest.
    std::vector<Required> table = {
        {"StringResources/String", {"Key", "Name"}},
        {"FontMap/Arial", {"Unix"}},
        {"FontMap/Arial/Size", {"Base", "Unix"}},
        {"Nodes/Static", {"Name"}},
        {"Nodes/Item", {"Name"}},
        {"EditEffects/Effect", {"Name"}},
        {"SupportsDLNA", {}},
        {"ImportMedia/Item", {"Id"}},
        {"ImportMedia/Item/MediaTypes", {"Photos", "Videos", "Music"}},
        {"ImportMedia/Item/DefaultValues", {"Photos", "Videos", "Music"}},

        {"Frame/BackgroundColor", kColour},
        {"Frame/MinSize", {"Width", "Height"}},
        {"Frame/BitmapFrame/MARGINS", {"Left", "Top", "Right", "Bottom"}},
        {"Frame/Menu", {"Name"}},
        {"Frame/Menu/Title", {}},
        {"Frame/MediaTypeTool/Item", {"Type", "ID", "Graphic", "Text", "Font", "Toolbar", "Tooltip"}},
        {"Frame/ModeTool/Item", {"Type", "ID", "Graphic", "Text", "Font", "Toolbar", "Tooltip"}},
        {"Frame/Frills", {"Logo"}},
        {"ModeButtons/ButtonFont", kFont},
        {"ModeButtons/ButtonMargins", {"Left"}},
        {"MediaTypeButtons/ButtonFont", kFont},
        {"MediaTypeButtons/ButtonMargins", {"Top"}},

        {"TreeCtl/BackgroundColor", kColour},
        {"TreeCtl/BitmapFrame/ITEM", {"Type", "Graphic"}},
        {"TreeCtl/L1Font", kFont},
        {"TreeCtl/L1Font/TextColor1", kColour},
        {"TreeCtl/L1Font/TextColor2", kColour},
        {"TreeCtl/L2Font", kFont},
        {"TreeCtl/L2Font/TextColor1", kColour},
        {"TreeCtl/L2Font/TextColor2", kColour},
        {"TreeCtl/StaticFont", {"Face", "Family", "Style", "Weight", "Size", "Justification"}},
        {"TreeCtl/StaticFont/TextColor1", kColour},
        {"TreeCtl/StaticFont/TextColor2", kColour},
        {"TreeCtl/L2FocusColor", kColour},
        {"TreeCtl/VerticalMargin", {"Value"}},
        {"TreeCtl/StaticMargin", {"Value"}},
        {"TreeCtl/StaticBitmaps", kBar},
        {"TreeCtl/Tools/Item", {"Type", "ID", "Graphic", "Toolbar", "Tooltip"}},

        {"SiteBrowser/URL", {"Value"}},
        {"SiteBrowser/TopToolbarBkgdBitmaps", kBar},
        {"SiteBrowser/Tools/Item", {"Type", "ID", "Graphic", "Toolbar"}},

        {"TimeLine/Margins", {"Left"}},
        {"TimeLine/ButtonFont", kFont},
        {"ThumbnailControl/ShowTitle", {"Position", "Alignment", "VGap"}},
        {"ThumbnailControl/TitleFont", kFont},
        {"ThumbnailVideoControl/Font_Name", kFont},
        {"ThumbnailVideoControl/Font_Name/TextColorSelected1", kColour},
        {"ThumbnailVideoControl/Font_Lenght", kFont},
        {"MusicThumbnailStrip/DefaultImages", {"Genre", "Album", "Artist"}},
        {"VideoPlayer/VideoPanelBackgroundColor", kColour},
        {"SinglePhotoControl/BackgroundColor", kColour},
        {"SingleVideoControl/BackgroundColor", kColour},
        {"SearchField/EditFont", kFont},
        {"CapacityPanel/TextFont", kFont},
        {"PrintPhotos/NumRows", {"Type", "ID", "Graphic", "ThumbGraphic", "Min", "Max"}},
        {"PrintPhotos/NumCols", {"Type", "ID", "Graphic", "ThumbGraphic", "Min", "Max"}},
        {"PrintPreview/BackgroundColor", kColour},
        {"PrintBottomPanelPageRef", {"page_btn_prev", "page_btn_next"}},
        {"PrintBottomPanelPageRef/TextFont", kFont},
        {"FingerprintDlg/BitmapFrame/MARGINS", {"Left", "Top", "Right", "Bottom"}},
        {"FingerprintLeft/BackgroundColor", kColour},
        {"FingerprintLeft/TextFont", kFont},
        {"FingerprintLeft/EditFont", kFont},
        {"FingerprintRight/BackgroundColor", kColour},
        {"FingerprintRight/ButtonGraphics", {"Apply", "ApplyAll"}},
        {"FingerprintTtl/TextFont", kFont},
        {"MultiFingerprintLeft/BackgroundColor", kColour},
        {"MultiFingerprintLeft/TextFont", kFont},
        {"MultiFingerprintLeftGroup/BitmapFrame/ITEM", {"Type", "Graphic"}},
        {"MultiFingerprintRight/BackgroundColor", kColour},
        {"MultiFingerprintRight/ButtonGraphics", {"ApplyAll"}},
        {"MultiFingerprintRightGroup/BitmapFrame/ITEM", {"Type", "Graphic"}},
        {"ApplyButtons/ButtonFont", kFont},
        {"VideoFingerprintCover/BackgroundColor", kColour},
        {"VideoFingerprint/Search", {"Margin", "Frame", "Container", "TextID", "TextWidth", "CancelBtnID",
                                     "CancelGraphic"}},
    };
    // Skinned controls of dialogs and tool windows, in both containers.
    for (const char* c : {"Dialogs", "PhotoWizard"}) {
        // Made a wxString so that the slash paths below can be joined with +, which two plain
        // literals would not allow.
        const wxString base(c);
        table.push_back({base + "/BitmapFrame/MARGINS", {"Left", "Top", "Right", "Bottom"}});
        table.push_back({base + "/BackgroundColor", kColour});
        // Each of the four fonts gives two rows per container, so this loop alone adds sixteen
        // rows over both containers.
        for (const char* font : {"TextFont", "ButtonFont", "EditFont", "ChoiceFont"}) {
            table.push_back({base + "/" + font, kFont});
            table.push_back({base + "/" + font + "/TextColor1", kColour});
        }
        // A second row for "ButtonFont", on top of the one from the loop above: the shadow switch
        // is asked of button fonts only, so it cannot go into kFont.
        table.push_back({base + "/ButtonFont", {"UseShadow"}});
        table.push_back({base + "/ButtonFont/TextColorDisabled1", kColour});
        table.push_back({base + "/ButtonFont/TextColorSelected1", kColour});
        table.push_back({base + "/EditFont/TextBackColor", kColour});
    }
    // Asked of "Dialogs" alone, which is why these two rows stand outside the loop. The margins
    // row has no attributes, so the element may leave its values out.
    table.push_back({"Dialogs/ButtonMargins", {}});
    table.push_back({"Dialogs/MinSize", {"Width", "Height"}});
    // Envelopes: tool bars, status bar, frame and menus.
    for (const char* c : {"PhotoEnvelope", "VideoEnvelope", "MusicEnvelope"}) {
        // All three envelopes must offer the same set. A new envelope added to the list above
        // needs every element below, and its tools and menus need entries in ToolLists and in the
        // container map of the menu test as well.
        const wxString base(c);
        table.push_back({base + "/MinSize", {"Width", "Height"}});
        table.push_back({base + "/BitmapFrame", {}});
        table.push_back({base + "/TopToolbarBkgdBitmaps", kBar});
        table.push_back({base + "/BottomToolbarBkgdBitmaps", kBar});
        table.push_back({base + "/StatusBar", {"Graphic", "VerticalMargin", "LeftMargin"}});
        table.push_back({base + "/StatusBar/Font", kFont});
        table.push_back({base + "/StatusBar/Font/TextColor1", kColour});
        // Only "Type" is asked for, because an item can be a spacer, and spacers carry no id. What
        // the other types need is checked item by item in ToolItemsAreWellFormed.
        table.push_back({base + "/Tools/Item", {"Type"}});
        table.push_back({base + "/Menu", {"Name"}});
        table.push_back({base + "/Menu/Title", {}});
    }
    // Thumbnail grids: three card looks and their sizes.
    for (const char* c : {"ThumbnailControl", "ThumbnailVideoControl"}) {
        // Two controls by three looks gives six "ITEM" rows. They only prove that each look has a
        // piece at all; ThumbnailCardsHaveAllEightPieces checks that the set is complete.
        const wxString base(c);
        for (const char* frame : {"BitmapFrame", "FocusedFrame", "SelectedFrame"})
            table.push_back({base + "/" + frame + "/ITEM", {"Type", "Graphic"}});
        for (const char* colour : {"NormalBackground", "FocusedBackground", "SelectedBackground", "BackgroundColor"})
            table.push_back({base + "/" + colour, kColour});
        // The three lengths are only checked for being present. Nothing here looks at their
        // values.
        table.push_back({base + "/Sizes", {"ThumbSize", "BetweenThumbsMargin", "ImageToFrameMargin"}});
        table.push_back({base + "/Tools/Item", {"Type"}});
        table.push_back({base + "/Menu", {"Name"}});
    }
    // Content grids.
    for (const char* c : {"PhotoDetailsControl", "MusicDetailsControl", "DetailsVideoControl"}) {
        const wxString base(c);
        // Six of these eleven attributes name pictures. GridPicturesMatchTheirRows measures them
        // against "RowHeight" and the header, so a value that passes here can still fail there.
        table.push_back({base + "/grid",
                         {"AlignTitle", "AlignCell", "LeftMargin", "ColumnWidth", "RowHeight", "BackGraphics",
                          "SelBackGraphics", "FocusedBackGraphics", "PlayingBackGraphics", "ThumbnailBackGraphics",
                          "TitleBackGraphics"}});
        table.push_back({base + "/grid/TitleFont", kFont});
        table.push_back({base + "/grid/TitleFont/TextColor1", kColour});
        table.push_back({base + "/grid/CellFont", kFont});
        for (const char* colour : {"TextColor1", "TextColor2", "TextColorSelected1"})
            table.push_back({base + "/grid/CellFont/" + colour, kColour});
        for (const char* colour : {"BackgroundColor", "BackgroundSelColor", "BackgroundPlayingColor"})
            table.push_back({base + "/" + colour, kColour});
        table.push_back({base + "/Menu", {"Name"}});
    }
    // Player bars.
    for (const char* c : {"MusicPlayer", "VideoPlayer"}) {
        const wxString base(c);
        table.push_back({base + "/BackgroundColor", kColour});
        table.push_back({base + "/BitmapFrame/ITEM", {"Type", "Graphic"}});
        table.push_back({base + "/Font", kFont});
        table.push_back({base + "/Font/TextColor1", kColour});
        // "Graphic" is left out on purpose of this row: a progress slider names its pictures by
        // other attributes, such as "MidGraphic" and "ThumbGraphic".
        table.push_back({base + "/Tools/Item", {"Type", "ID", "Toolbar"}});
    }
    table.push_back({"ThumbnailVideoPlayer/Tools/Item", {"Type", "ID", "Toolbar"}});
    // Map information windows.
    for (const char* c : {"Map", "MapForUnloaded"})
        for (const char* element : {"InfoTemplateBase", "InfoNext", "InfoPrev", "InfoTotalCount"})
            table.push_back({wxString(c) + "/" + element, {}});
    for (const char* c : {"SearchField", "CapacityPanel"})
        table.push_back({wxString(c) + "/BitmapFrame", {}});
    for (const char* c : {"PhotoEnvelope", "VideoEnvelope", "MusicEnvelope"})
        for (const char* menu : {"Node", "Album"})
            table.push_back({wxString("NodeRightClick/") + c + "/" + menu + "/Item", {"ID"}});
    // Returned by value, so each call builds the table anew. The one test that uses it calls it
    // once.
    return table;
}

TEST(ReferenceSkin, PassesXmllint)
{
    // --noout keeps xmllint from printing the parsed document, so only its exit code counts: 0 for
    // well-formed XML, something else for a parse error or a file it cannot read. This says
    // nothing about which elements are there. The single quotes let the folder's path hold spaces.
    EXPECT_EQ(test::RunShell("xmllint --noout '" + skin::GraphicsFolder() + "Controls.xml'"), 0);
}

TEST(ReferenceSkin, HoldsEveryElementAndAttributeTheWindowsRead)
{
    // The temporary vector lives until the loop ends, since it is the range expression itself, so
    // the references into it stay valid.
    for (const Required& r : RequiredElements()) {
        const wxXmlNode* node = Find(r.path);
        // Stops the test at the first missing element, because the attribute loop would read
        // through a null pointer. Missing attributes do not stop it, so one run lists all of them
        // up to that point.
        ASSERT_NE(node, nullptr) << r.path;
        // GetAttribute gives an empty string for an absent attribute, so an absent one and one
        // written as "" fail alike.
        for (const char* attribute : r.attributes)
            EXPECT_FALSE(node->GetAttribute(attribute).empty()) << r.path << " has no " << attribute;
    }
}

TEST(ReferenceSkin, LeavesOutTheSwitchesItDoesNotWant)
{
    // Playlists are made per folder on import, blank CDs appear, and the
    // first start scans the standard folders without asking.
    EXPECT_EQ(Find("DontCreatePlaylists"), nullptr);
    // These switches work by being present, so the test asks for the element to be absent rather
    // than for some value in it.
    EXPECT_EQ(Find("IgnoreBlankCD"), nullptr);
    const wxXmlNode* first = Find("ImportMedia/Item");
    ASSERT_NE(first, nullptr);
    // The order of the items matters here, not only their ids: moving another item to the front
    // fails this line while the set of ids below stays the same.
    EXPECT_EQ(Number(first, "Id"), 126) << "the copy to a device offers the first item's choice";
    EXPECT_EQ(Child(first, "StartupScanWithDlg"), nullptr);
    // A set, so the order of the items does not count in this comparison, and an id written twice
    // would count once.
    std::set<long> ids;
    for (const wxXmlNode* item : Children(Find("ImportMedia"), "Item"))
        ids.insert(Number(item, "Id"));
    EXPECT_EQ(ids, (std::set<long>{126, 184, 185, 186}));
}

// Every attribute that names a picture.
void CollectPictureNames(const wxXmlNode* node, std::vector<std::pair<wxString, wxString>>& out)
{
    // Visits the given node, all its later siblings and everything below them, depth first. A null
    // start simply ends the loop, which is how the recursion stops at an element without children.
    for (; node; node = node->GetNext()) {
        // Text and comment nodes have no attributes and no children to follow, so they are passed
        // over.
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            // Lowered for the suffix test only. The name is stored as the skin spells it, because
            // on a file system that tells case apart "Logo.PNG" and "logo.png" are two files.
            const wxString value = a->GetValue().Lower();
            if (value.EndsWith(".png") || value.EndsWith(".jpg"))
                out.emplace_back(Where(node) + "@" + a->GetName(), a->GetValue());
        }
        // The same vector is handed down, so the names come out in document order: an element's
        // own pictures before those of its children.
        CollectPictureNames(node->GetChildren(), out);
    }
}

TEST(ReferenceSkin, EveryPictureItNamesExistsAndLoads)
{
    std::vector<std::pair<wxString, wxString>> names;
    CollectPictureNames(skin::Document().GetRoot()->GetChildren(), names);
    // A floor, so that the loop below cannot pass merely because the walk found little or nothing.
    // Cutting many pictures from the skin means lowering it.
    EXPECT_GT(names.size(), 150u);
    for (const auto& [where, name] : names)
        EXPECT_TRUE(LoadGraphic(name).IsOk()) << where << " names " << name;
}

// A genre picture may stand for another genre (the library's genre table
// lends "new age" to Ambient), and the strip writes each group's name under
// it: the picture itself names no genre. Its lower band, where a caption
// would stand, is the plain top-to-bottom gradient: each row one colour.
TEST(ReferenceSkin, GenrePicturesNameNoGenre)
{
    wxArrayString pictures;
    // With wxDIR_FILES alone the search stays in this folder and does not go into subfolders.
    wxDir::GetAllFiles(skin::GraphicsFolder() + "Genres", &pictures, "*.png", wxDIR_FILES);
    ASSERT_GE(pictures.size(), 20u);
    for (const wxString& path : pictures) {
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        // The lowest quarter less a border of four pixels. For a picture 200 pixels high these are
        // rows 150 to 195. The border on each side keeps edge lines and rounded corners out of the
        // comparison.
        for (int y = image.GetHeight() * 3 / 4; y < image.GetHeight() - 4; ++y) {
            // The greatest distance of any colour channel in this row from the pixel at x = 4.
            // Rows are not compared with each other, so the gradient from top to bottom does not
            // add to it.
            int spread = 0;
            for (int x = 4; x < image.GetWidth() - 4; ++x)
                for (int channel : {image.GetRed(x, y) - image.GetRed(4, y), image.GetGreen(x, y) - image.GetGreen(4, y),
                                    image.GetBlue(x, y) - image.GetBlue(4, y)})
                    spread = std::max(spread, std::abs(channel));
            // Up to 8 steps of 255 are let through for dithering or slight noise; the edges of a
            // drawn letter differ by far more. Asserting stops at the first marked row, where a
            // caption would otherwise report dozens.
            ASSERT_LE(spread, 8) << path << " has marks in row " << y;
        }
    }
}

// The font map's size walk: the first "Size" whose "Base" reaches the size
// asked for gives the system's size; past the last one, the last "Base".
long MapFontSize(const wxXmlNode* face, long asked)
{
    // With bases 8, 10 and 12 and 10 asked for, the first pass reads 8 and moves on, the second
    // reads 10 and stays, and the third takes that element's "Unix". Asking for 11 ends on the
    // third element's "Unix"; asking for 14 runs off the end and returns 12.
    long size = 0;
    for (const wxXmlNode* n = Child(face, "Size"); n;) {
        // True only on the pass after a base was large enough, with n still on that element. For a
        // size of 0 or less it holds at once, and the first element's "Unix" is used.
        if (size >= asked) {
            // Without a "Unix" value the size stays at the "Base" that matched.
            if (n->HasAttribute("Unix"))
                size = Number(n, "Unix");
            break;
        }
        // An element without "Base" leaves the size from the one before, which was too small, so
        // the walk goes on past it.
        if (n->HasAttribute("Base"))
            size = Number(n, "Base");
        // Moving on only while the size is too small is what keeps n on the matching element for
        // the next pass. Each pass either advances n or leads to the break, so the loop ends.
        if (size < asked) {
            // Goes to the next element of any name, not just the next "Size", and steps over text
            // and comments between them.
            do
                n = n->GetNext();
            while (n && n->GetType() != wxXML_ELEMENT_NODE);
        }
    }
    return size;
}

void CollectFonts(const wxXmlNode* node, std::vector<const wxXmlNode*>& out)
{
    // Depth first over the node, its later siblings and their children, like CollectPictureNames.
    for (; node; node = node->GetNext()) {
        // The whole font map is left out with its children: its entries are what the faces are
        // looked up in, not fonts that a control uses.
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() == "FontMap")
            continue;
        // A font is known by its "Face" attribute and not by its element name, so "TextFont",
        // "Font_Name" and "CellFont" are all found without a list of names.
        if (node->HasAttribute("Face"))
            out.push_back(node);
        CollectFonts(node->GetChildren(), out);
    }
}

TEST(ReferenceSkin, FontsMapToInstalledFacesAtTheirOwnSize)
{
    std::vector<const wxXmlNode*> fonts;
    CollectFonts(skin::Document().GetRoot()->GetChildren(), fonts);
    ASSERT_GT(fonts.size(), 20u);
    // Many fonts share a face, so the names are gathered first and fontconfig is asked once for
    // each.
    std::set<wxString> systemFaces;
    for (const wxXmlNode* font : fonts) {
        // The face becomes part of a slash path, so it must match the name of an element under
        // "FontMap".
        const wxXmlNode* face = Find("FontMap/" + font->GetAttribute("Face"));
        ASSERT_NE(face, nullptr) << Where(font) << " uses a face the font map does not know";
        const wxString system = face->GetAttribute("Unix");
        EXPECT_FALSE(system.empty()) << Where(face);
        systemFaces.insert(system);
        const long size = Number(font, "Size");
        // The size has to come back unchanged: the map must hold a "Base" that leads from this
        // size to an equal "Unix". A font of size 11 with only bases 10 and 12 fails unless the
        // element for 12 gives 11.
        EXPECT_EQ(MapFontSize(face, size), size) << Where(font);
    }
    // fc-match answers with its nearest substitute when a family is not installed, so its success
    // proves nothing. Only getting back the very name that was asked for shows that the face is
    // there.
    for (const wxString& family : systemFaces)
        EXPECT_EQ(test::CaptureShell("fc-match -f '%{family[0]}' '" + family + "'"), family)
            << "fontconfig does not have " << family;
}

TEST(ReferenceSkin, ColoursAreOpaqueRgbTriples)
{
    // The stack takes the place of recursion. The order in which elements are visited does not
    // matter here, as each is checked by itself.
    std::vector<const wxXmlNode*> stack = {skin::Document().GetRoot()};
    int colours = 0;
    while (!stack.empty()) {
        const wxXmlNode* node = stack.back();
        stack.pop_back();
        for (const wxXmlNode* n = node->GetChildren(); n; n = n->GetNext()) {
            if (n->GetType() != wxXML_ELEMENT_NODE)
                continue;
            // Pushed before the test for "Red", since an element without a colour, or even one
            // with it, may hold colours further down.
            stack.push_back(n);
            // "Red" marks an element as a colour. Once it is there, "Green" and "Blue" must be
            // numbers too.
            if (!n->HasAttribute("Red"))
                continue;
            ++colours;
            for (const char* c : kColour) {
                const wxString text = n->GetAttribute(c);
                // The range is needed beside IsNumber, which lets a leading minus sign through:
                // "-5" is a number but no colour value.
                EXPECT_TRUE(text.IsNumber() && Number(n, c) >= 0 && Number(n, c) <= 255) << Where(n) << "@" << c;
            }
        }
    }
    // Guards against a walk that reaches hardly any colours and so has nothing to fail on.
    EXPECT_GT(colours, 80);
}

// ----------------------------------------------------------------- tools

struct Tool
{
    // The "ID" as the skin writes it, not the command number, which is 5999 higher: 101 here
    // stands for command 6100.
    long id;
    // In capitals, because it is compared with the result of Upper.
    const char* type;
};

struct ToolList
{
    // With the list name below it forms the path of the tool list, such as "PhotoEnvelope/Tools".
    const char* container;
    const char* list;
    // The least the list must hold. Further tools in the skin do not fail the test.
    std::vector<Tool> tools;
    bool placedBySizer;  // built with BuildToolSizer: only top tools are made
};

// The tools each window looks its windows up by, with the kind it needs.
const std::vector<ToolList>& ToolLists()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An id may come back in several lists, as 103 and 104 do; it has to be unique only
    // within one.
    static const std::vector<ToolList> lists = {
        {"Frame", "MediaTypeTool", {{109, "BITMAPBUTTON"}, {110, "BITMAPBUTTON"}, {178, "BITMAPBUTTON"}}, true},
        {"Frame", "ModeTool",
         {{136, "BITMAPBUTTON"}, {137, "BITMAPBUTTON"}, {138, "BITMAPBUTTON"}, {139, "BITMAPBUTTON"},
          {161, "BITMAPBUTTON"}},
         true},
        {"TreeCtl", "Tools", {{124, "BITMAPBUTTON"}, {125, "BITMAPBUTTON"}}, true},
        {"SiteBrowser", "Tools", {{118, "BITMAPBUTTON"}, {119, "BITMAPBUTTON"}}, false},
        {"PhotoEnvelope", "Tools",
         {{101, "BITMAPBUTTON"}, {102, "BITMAPBUTTON"}, {107, "BITMAPBUTTON"}, {108, "BITMAPBUTTON"},
          {135, "BITMAPBUTTON"}, {111, "BITMAPBUTTON"}, {112, "BITMAPBUTTON"}, {113, "BITMAPBUTTON"},
          {114, "BITMAPBUTTON"}, {115, "BITMAPBUTTON"}, {116, "BITMAPBUTTON"}, {143, "BITMAPBUTTON"},
          {700, "BITMAPBUTTON"}, {701, "BITMAPBUTTON"}, {711, "BITMAPBUTTON"}, {702, "BLANKCDCAPACITY"}},
         false},
        {"ThumbnailControl", "Tools",
         {{103, "BITMAPBUTTON"}, {104, "BITMAPBUTTON"}, {177, "BITMAPBUTTON"}, {129, "SLIDER"},
          {165, "SEARCHGROUP"}},
         false},
        {"SinglePhotoControl", "Tools",
         {{118, "BITMAPBUTTON"}, {119, "BITMAPBUTTON"}, {103, "BITMAPBUTTON"}, {104, "BITMAPBUTTON"},
          {105, "BITMAPBUTTON"}, {106, "BITMAPBUTTON"}, {129, "SLIDER"}},
         false},
        {"PhotoDetailsControl", "Tools", {{103, "BITMAPBUTTON"}, {104, "BITMAPBUTTON"}}, false},
        {"ThumbnailStrip", "Tools", {{127, "BITMAPBUTTON"}, {128, "BITMAPBUTTON"}}, false},
        {"ThumbnailStrip", "ToolBar",
         {{164, "BITMAPBUTTON"}, {166, "BITMAPBUTTON"}, {103, "BITMAPBUTTON"}, {104, "BITMAPBUTTON"},
          {142, "BITMAPBUTTON"}, {170, "BITMAPBUTTON"}},
         false},
        {"MusicEnvelope", "Tools",
         {{179, "BITMAPBUTTON"}, {180, "BITMAPBUTTON"}, {181, "BITMAPBUTTON"}, {182, "BITMAPBUTTON"},
          {158, "BITMAPBUTTON"}, {189, "BITMAPBUTTON"}, {193, "BITMAPBUTTON"}, {199, "BITMAPBUTTON"},
          {116, "BITMAPBUTTON"}, {508, "BITMAPBUTTON"}, {509, "BITMAPBUTTON"}, {700, "BITMAPBUTTON"},
          {701, "BITMAPBUTTON"}, {711, "BITMAPBUTTON"}, {165, "SEARCHGROUP"}, {702, "BLANKCDCAPACITY"}},
         false},
        {"MusicPlayer", "Tools",
         {{250, "BITMAPBUTTON"}, {251, "BITMAPBUTTON"}, {252, "PROGRESSSLIDER"}, {256, "SLIDER"}}, true},
        {"VideoEnvelope", "Tools",
         {{231, "BITMAPBUTTON"}, {232, "BITMAPBUTTON"}, {233, "BITMAPBUTTON"}, {116, "BITMAPBUTTON"},
          {126, "BITMAPBUTTON"}, {158, "BITMAPBUTTON"}, {195, "BITMAPBUTTON"}, {241, "BITMAPBUTTON"},
          {242, "BITMAPBUTTON"}, {700, "BITMAPBUTTON"}, {701, "BITMAPBUTTON"}, {711, "BITMAPBUTTON"},
          {702, "BLANKCDCAPACITY"}},
         false},
        {"ThumbnailVideoControl", "Tools", {{165, "SEARCHGROUP"}, {234, "SLIDER"}}, false},
        {"ThumbnailVideoPlayer", "Tools",
         {{250, "BITMAPBUTTON"}, {251, "BITMAPBUTTON"}, {252, "PROGRESSSLIDER"}}, true},
        {"SingleVideoControl", "Tools", {{118, "BITMAPBUTTON"}, {119, "BITMAPBUTTON"}}, false},
        {"VideoPlayer", "Tools",
         {{250, "BITMAPBUTTON"}, {251, "BITMAPBUTTON"}, {252, "PROGRESSSLIDER"}, {253, "BITMAPBUTTON"},
          {254, "BITMAPBUTTON"}, {255, "BITMAPBUTTON"}, {256, "SLIDER"}},
         true},
        {"SendaroProgress", "Tools", {{252, "SLIDER"}}, true},
    };
    return lists;
}

wxString Upper(const wxXmlNode* node, const char* attribute)
{
    // Lets the skin write types, toolbars and padding in any case. An absent attribute gives an
    // empty string, which equals none of the names it is compared with. The types of frame pieces
    // and the names of menus are compared without it, so there the case counts.
    return node->GetAttribute(attribute).Upper();
}

TEST(ReferenceSkin, ToolListsCarryTheToolsTheirWindowsLookFor)
{
    for (const ToolList& list : ToolLists()) {
        const wxXmlNode* tools = Find(wxString(list.container) + "/" + list.list);
        ASSERT_NE(tools, nullptr) << list.container << "/" << list.list;
        // Filled from the skin and then asked for each expected tool, so the order of the items in
        // the XML plays no part.
        std::map<long, wxString> types;
        for (const wxXmlNode* item : Children(tools, "Item")) {
            if (Upper(item, "Type") != "SPACER") {
                // emplace keeps the first entry and reports false for an id that is already there.
                // Spacers are left out before this, since they have no id to tell them apart.
                EXPECT_TRUE(types.emplace(Number(item, "ID"), Upper(item, "Type")).second)
                    << Where(item) << ": two tools with one id";
            }
        }
        // The lookup with [] adds an empty type for an id the skin lacks, so a missing tool shows
        // up as a plain mismatch with an empty string on one side.
        for (const Tool& tool : list.tools)
            EXPECT_EQ(types[tool.id], tool.type) << list.container << "/" << list.list << " tool " << tool.id;
        // The sizer of these windows makes only the top tools; others vanish.
        if (list.placedBySizer) {
            // Spacers are included here, unlike above: they too must name the top bar.
            for (const wxXmlNode* item : Children(tools, "Item"))
                EXPECT_EQ(Upper(item, "Toolbar"), "TOP") << Where(item);
        }
    }
}

// A strip of equal frames side by side, or stacked when vertical.
void ExpectStrip(const wxString& name, int frames, bool vertical, const wxString& where = wxString())
{
    // The asserts in this helper leave only the helper. The calling test goes on to its next
    // picture, so one broken strip does not hide the others.
    const wxImage image = LoadGraphic(name);
    ASSERT_TRUE(image.IsOk()) << where << " " << name;
    const int length = vertical ? image.GetHeight() : image.GetWidth();
    // A strip 120 pixels wide with 5 frames gives 24 each. At 122 two pixels are left over, and
    // frames cut by index would not line up with what was drawn.
    EXPECT_EQ(length % frames, 0) << where << " " << name << " is not " << frames << " equal frames";
    // Catches pictures that divide evenly but are no strip: one 5 pixels wide would pass the check
    // above with frames of a single pixel.
    EXPECT_GE(length / frames, 4) << where << " " << name;
}

// Every type a tool item may have. Those without a branch in ToolItemsAreWellFormed, such as
// "CHOICE" and "TEXTLABEL", get only the checks on type and command number.
const std::set<wxString> kToolTypes = {"BITMAPBUTTON", "SEARCHGROUP", "BLANKCDCAPACITY", "TEXTCONTROL",
                                       "XMLTEXTCONTROL", "TEXTLABEL", "CHOICE", "SPACER", "SLIDER",
                                       "PROGRESSSLIDER"};

void ExpectSlider(const wxXmlNode* item)
{
    // The track picture also sets the slider's width: there is no width attribute to read, unlike
    // with a progress slider.
    const wxImage track = LoadGraphic(item->GetAttribute("Graphic"));
    const wxImage thumb = LoadGraphic(item->GetAttribute("ThumbGraphic"));
    // Both pictures are measured below, so without them there is nothing left to compare.
    ASSERT_TRUE(track.IsOk() && thumb.IsOk()) << Where(item);
    // Strictly less, since equal ends would leave a range of zero. With a track of 120, margins of
    // 5 on both sides and a thumb of 12, the free width checked next is 98.
    EXPECT_LT(Number(item, "Min"), Number(item, "Max")) << Where(item);
    // The thumb needs room to move: the slider divides by the free width.
    EXPECT_GT(track.GetWidth() - Number(item, "LeftMargin") - Number(item, "RightMargin") - thumb.GetWidth(), 20)
        << Where(item);
    // A higher thumb would reach beyond the track's picture, whose height is also what ItemHeight
    // counts for the whole slider.
    EXPECT_LE(thumb.GetHeight(), track.GetHeight()) << Where(item);
}

void ExpectProgressSlider(const wxXmlNode* item)
{
    // Loaded first because it sets the height that all six other pieces are held to, and
    // ItemHeight takes the same picture for the height of the control.
    const wxImage mid = LoadGraphic(item->GetAttribute("MidGraphic"));
    ASSERT_TRUE(mid.IsOk()) << Where(item);
    for (const char* piece : {"LeftGraphic", "RightGraphic", "ProgressLeftGraphic", "ProgressMidGraphic",
                              "ProgressRightGraphic", "ThumbGraphic"}) {
        const wxImage image = LoadGraphic(item->GetAttribute(piece));
        ASSERT_TRUE(image.IsOk()) << Where(item) << "@" << piece;
        // The pieces form one bar side by side, so a difference in height would show as a step
        // where two of them meet.
        EXPECT_EQ(image.GetHeight(), mid.GetHeight()) << Where(item) << "@" << piece;
    }
    // The length comes from this attribute and not from a picture, so nothing else would notice a
    // missing or zero value.
    EXPECT_GT(Number(item, "Width"), 0) << Where(item);
    EXPECT_LT(Number(item, "Min"), Number(item, "Max")) << Where(item);
}

void ExpectSearchGroup(const wxXmlNode* item)
{
    // Both sides are command numbers, so the skin must write 159 for the text field and, on the
    // next line, 160 for the cancel button.
    EXPECT_EQ(Number(item, "TextID") + 5999, 6158) << Where(item);
    EXPECT_EQ(Number(item, "CancelBtnID") + 5999, 6159) << Where(item);
    EXPECT_GT(Number(item, "TextWidth"), 80) << Where(item);
    ExpectStrip(item->GetAttribute("CancelGraphic"), 5, false, Where(item));
    // "Frame" and "Container" hold names of other containers: the first supplies the border
    // pictures, the second the font of the text field. They may name the same one.
    const wxXmlNode* frame = Find(item->GetAttribute("Frame") + "/BitmapFrame");
    ASSERT_NE(frame, nullptr) << Where(item);
    ASSERT_NE(Find(item->GetAttribute("Container") + "/EditFont"), nullptr) << Where(item);
    // Keyed by the type just as the skin spells it, so the pieces asked for below must be in
    // capitals there.
    std::map<wxString, wxImage> pieces;
    for (const wxXmlNode* piece : Children(frame, "ITEM"))
        pieces[piece->GetAttribute("Type")] = LoadGraphic(piece->GetAttribute("Graphic"));
    // The field is as high as LEFT less LEFTTOP plus LEFTBOTTOM.
    const int field = pieces["LEFT"].GetHeight() - pieces["LEFTTOP"].GetHeight() + pieces["LEFTBOTTOM"].GetHeight();
    // With LEFT 30, LEFTTOP 6 and LEFTBOTTOM 4 pixels high the field gets 28 and passes. A LEFT of
    // 26 gives 24 and fails.
    EXPECT_GE(field, 26) << Where(item) << ": a text field lower than that cuts its text";
}

void ExpectCapacityPanel(const wxXmlNode* item)
{
    EXPECT_NE(Find(item->GetAttribute("Frame") + "/BitmapFrame"), nullptr) << Where(item);
    // Keyed by command number, unlike the tool lists, which use the ids as the skin writes them.
    std::map<long, wxString> sub;
    for (const wxXmlNode* s : Children(item, "SubItem"))
        sub[CommandId(s)] = Upper(s, "Type");
    // As with the tool lists, a sub-item that is not there reads as an empty type and fails the
    // comparison.
    EXPECT_EQ(sub[6702], "TEXTLABEL") << Where(item);
    EXPECT_EQ(sub[6703], "PROGRESSSLIDER") << Where(item);
    // A second pass over the same sub-items, now for their contents: the bar is held to the same
    // rules as a progress slider that stands on a tool bar.
    for (const wxXmlNode* s : Children(item, "SubItem")) {
        if (Upper(s, "Type") == "PROGRESSSLIDER") {
            ExpectProgressSlider(s);
        } else if (!s->GetAttribute("Container").empty()) {
            // "Container" is optional, but where a sub-item names one, its text font must exist.
            EXPECT_NE(Find(s->GetAttribute("Container") + "/TextFont"), nullptr) << Where(s);
        }
    }
}

std::vector<const wxXmlNode*> AllToolItems()
{
    // The pointers lead into the loaded document and own nothing, so they are good only as long as
    // it is. Items in a list with a name other than the three below are not gathered, so a new
    // kind of list has to be added there.
    std::vector<const wxXmlNode*> items;
    for (const wxXmlNode* c = skin::Document().GetRoot()->GetChildren(); c; c = c->GetNext())
        for (const char* list : {"Tools", "MediaTypeTool", "ModeTool"})
            for (const wxXmlNode* item : Children(Child(c, list), "Item"))
                items.push_back(item);
    return items;
}

TEST(ReferenceSkin, ToolItemsAreWellFormed)
{
    const auto items = AllToolItems();
    ASSERT_GT(items.size(), 80u);
    for (const wxXmlNode* item : items) {
        const wxString type = Upper(item, "Type");
        // An unknown type ends the test, as none of the rules below would apply to it.
        ASSERT_TRUE(kToolTypes.count(type)) << Where(item) << " has the type " << type;
        if (type == "SPACER") {
            // A spacer is nothing but its margin, so zero would make it useless. It has no id
            // either, which is why it leaves before the command check.
            EXPECT_GT(Number(item, "Margin"), 0) << Where(item);
            continue;
        }
        const long id = CommandId(item);
        // The frame maker's upload buttons are its own ids, not program commands.
        const bool frameMaker = item->GetParent()->GetParent()->GetName() == "FrameMaker";
        // Both ranges include their ends, so the frame maker has ten numbers, 7039 to 7048. The
        // item's grandparent decides which range holds, as the parent is only the list.
        EXPECT_TRUE(frameMaker ? id >= 7039 && id <= 7048 : id >= 6000 && id <= 6800)
            << Where(item) << " stands for command " << id;
        if (type == "BITMAPBUTTON") {
            ExpectStrip(item->GetAttribute("Graphic"), 5, false, Where(item));
            // The font reference matters only for buttons that draw a label. A button with a
            // picture alone may leave "Font" out.
            if (item->HasAttribute("Text")) {
                EXPECT_NE(Find(item->GetAttribute("Font") + "/ButtonFont"), nullptr) << Where(item);
            }
        } else if (type == "SLIDER") {
            ExpectSlider(item);
        } else if (type == "PROGRESSSLIDER") {
            ExpectProgressSlider(item);
        } else if (type == "SEARCHGROUP") {
            ExpectSearchGroup(item);
        } else if (type == "BLANKCDCAPACITY") {
            ExpectCapacityPanel(item);
        }
    }
}

// Height of the search group's panel: the field and twice the frame's top
// margin (the framed sizer's minimum).
int SearchGroupHeight(const wxXmlNode* item)
{
    // Reads the same pieces as ExpectSearchGroup, which checks that they make sense; here only the
    // resulting height is wanted.
    const wxXmlNode* frame = Find(item->GetAttribute("Frame") + "/BitmapFrame");
    std::map<wxString, wxImage> pieces;
    for (const wxXmlNode* piece : Children(frame, "ITEM"))
        pieces[piece->GetAttribute("Type")] = LoadGraphic(piece->GetAttribute("Graphic"));
    const wxXmlNode* margins = Child(frame, "MARGINS");
    // An explicit "Top" in the margins wins, even when it is 0. Without it the height of the TOP
    // picture serves as the margin.
    const int top = margins && margins->HasAttribute("Top") ? Number(margins, "Top") : pieces["TOP"].GetHeight();
    // With LEFT 30, LEFTTOP 6, LEFTBOTTOM 4 and a top margin of 5 this is 28 for the field and 10
    // for the margins, so 38.
    return pieces["LEFT"].GetHeight() - pieces["LEFTTOP"].GetHeight() + pieces["LEFTBOTTOM"].GetHeight() + 2 * top;
}

// Height an item takes in its row: the picture and its top and bottom border.
int ItemHeight(const wxXmlNode* item)
{
    const wxString type = Upper(item, "Type");
    // Types without a branch below keep 0, so spacers, texts, choices and the capacity panel count
    // with their margins only.
    int height = 0;
    if (type == "BITMAPBUTTON" || type == "SLIDER")
        height = LoadGraphic(item->GetAttribute("Graphic")).GetHeight();
    else if (type == "PROGRESSSLIDER")
        height = LoadGraphic(item->GetAttribute("MidGraphic")).GetHeight();
    else if (type == "SEARCHGROUP")
        height = SearchGroupHeight(item);
    // Searched for words, so one value can name several sides. "ALL" counts for top and bottom
    // both.
    const wxString padding = Upper(item, "Padding");
    // One margin for every padded side: a button 24 pixels high with "ALL" and a margin of 3 takes
    // 30, with "TOP" alone 27.
    const int margin = Number(item, "Margin");
    if (padding.Contains("ALL") || padding.Contains("TOP"))
        height += margin;
    if (padding.Contains("ALL") || padding.Contains("BOTTOM"))
        height += margin;
    return height;
}

TEST(ReferenceSkin, ToolsFitTheBarsTheyStandOn)
{
    struct Bars
    {
        // Supplies the pictures of both bars, against which its own tools and those of its views
        // are measured.
        const char* envelope;
        // Containers whose tools are put on the envelope's bars instead of on bars of their own.
        std::vector<const char*> views;
    };
    for (const Bars& bars : {Bars{"PhotoEnvelope", {"ThumbnailControl", "SinglePhotoControl", "PhotoDetailsControl"}},
                             Bars{"VideoEnvelope", {"ThumbnailVideoControl", "SingleVideoControl"}},
                             Bars{"MusicEnvelope", {}}}) {
        const int top = LoadGraphic(Find(wxString(bars.envelope) + "/TopToolbarBkgdBitmaps")->GetAttribute("Middle"))
                            .GetHeight();
        const int bottom =
            LoadGraphic(Find(wxString(bars.envelope) + "/BottomToolbarBkgdBitmaps")->GetAttribute("Middle")).GetHeight();
        // A copy, so that the envelope can be added and its tools go through the same loop as
        // those of the views.
        std::vector<const char*> containers = bars.views;
        containers.push_back(bars.envelope);
        // Whatever is not marked "TOP" is measured against the bottom bar, including an item that
        // names no toolbar.
        for (const char* c : containers)
            for (const wxXmlNode* item : Children(Find(wxString(c) + "/Tools"), "Item"))
                EXPECT_LE(ItemHeight(item), Upper(item, "Toolbar") == "TOP" ? top : bottom) << Where(item);
    }
    // Player bars draw their middle piece behind the row of tools.
    for (const char* player : {"MusicPlayer", "VideoPlayer"}) {
        // Stays 0 when the frame has no MID piece, which the assert below reports once instead of
        // failing for every tool.
        int bar = 0;
        for (const wxXmlNode* piece : Children(Find(wxString(player) + "/BitmapFrame"), "ITEM"))
            if (piece->GetAttribute("Type") == "MID")
                bar = LoadGraphic(piece->GetAttribute("Graphic")).GetHeight();
        ASSERT_GT(bar, 0) << player;
        for (const wxXmlNode* item : Children(Find(wxString(player) + "/Tools"), "Item"))
            EXPECT_LE(ItemHeight(item), bar) << Where(item);
    }
}

// ---------------------------------------------------------------- frames

const std::set<wxString> kFrameSlots = {
    "LEFT", "RIGHT", "TOP", "MID", "BOTTOM", "SEPARATOR", "LEFTTOP", "LEFTBOTTOM", "RIGHTTOP", "RIGHTBOTTOM",
    "BACKGROUND", "LEFTPLAYER", "MIDPLAYER", "RIGHTPLAYER", "PROGRESSHANDLE", "PROGRESSLEFTAFTER",
    "PROGRESSLEFTBEFORE", "PROGRESSMIDAFTER", "PROGRESSMIDBEFORE", "PROGRESSRIGHTAFTER", "PROGRESSRIGHTBEFORE"};

TEST(ReferenceSkin, BitmapFramesFillKnownSlots)
{
    // Counts frames, not pieces. Only frames that stand directly below a container are seen.
    int frames = 0;
    for (const wxXmlNode* c = skin::Document().GetRoot()->GetChildren(); c; c = c->GetNext()) {
        for (const char* name : {"BitmapFrame", "FocusedFrame", "SelectedFrame"}) {
            const wxXmlNode* frame = Child(c, name);
            if (!frame)
                continue;
            ++frames;
            // Started afresh for each frame, since the same slot is of course used again in the
            // next one.
            std::set<wxString> seen;
            for (const wxXmlNode* item : Children(frame, "ITEM")) {
                const wxString type = item->GetAttribute("Type");
                EXPECT_TRUE(kFrameSlots.count(type)) << Where(item) << " has the type " << type;
                // Two pieces for one slot would leave it to the reading order which picture is
                // drawn.
                EXPECT_TRUE(seen.insert(type).second) << Where(item) << " repeats " << type;
            }
        }
    }
    // Keeps the loops above from passing on a skin in which they found no frames.
    EXPECT_GE(frames, 15);
    // The player bars keep room for four pieces only.
    for (const char* player : {"MusicPlayer", "VideoPlayer"})
        for (const wxXmlNode* item : Children(Find(wxString(player) + "/BitmapFrame"), "ITEM"))
            EXPECT_TRUE(wxString("LEFT RIGHT MID TOP SEPARATOR BOTTOM").Contains(item->GetAttribute("Type")))
                << Where(item);
}

TEST(ReferenceSkin, ThumbnailCardsHaveAllEightPieces)
{
    for (const char* c : {"ThumbnailControl", "ThumbnailVideoControl"})
        for (const char* name : {"BitmapFrame", "FocusedFrame", "SelectedFrame"}) {
            // Holds what the frame offers. Pieces beyond the eight, such as those of the length
            // bar, do no harm here.
            std::set<wxString> types;
            for (const wxXmlNode* item : Children(Find(wxString(c) + "/" + name), "ITEM"))
                types.insert(item->GetAttribute("Type"));
            for (const char* piece : {"LEFT", "RIGHT", "TOP", "BOTTOM", "LEFTTOP", "LEFTBOTTOM", "RIGHTTOP", "RIGHTBOTTOM"})
                EXPECT_TRUE(types.count(piece)) << c << "/" << name << " lacks " << piece;
        }
    // The video tiles draw their length bar from the normal and selected sets.
    for (const char* name : {"BitmapFrame", "SelectedFrame"}) {
        std::map<wxString, wxImage> bar;
        for (const wxXmlNode* item : Children(Find(wxString("ThumbnailVideoControl/") + name), "ITEM"))
            bar[item->GetAttribute("Type")] = LoadGraphic(item->GetAttribute("Graphic"));
        // A type the frame lacks gives an empty image through [], so this one line covers both a
        // missing piece and a picture that does not load.
        ASSERT_TRUE(bar["LEFTPLAYER"].IsOk() && bar["MIDPLAYER"].IsOk() && bar["RIGHTPLAYER"].IsOk()) << name;
        // The play button is the left piece less 20 pixels.
        EXPECT_GT(bar["LEFTPLAYER"].GetWidth(), 20) << name;
        // The height is fixed, so both sets must match it exactly, while the width of the left
        // piece only has to leave something for the play button.
        EXPECT_EQ(bar["LEFTPLAYER"].GetHeight(), 20) << name << ": the length bar is 20 high";
    }
}

// ----------------------------------------------------------------- menus

using Commands = std::set<long>;

Commands Union(std::initializer_list<const Commands*> sets)
{
    // Takes pointers so that the sets are not copied into the list. A command found in several
    // sets is kept once, so the lists below may overlap freely.
    Commands all;
    for (const Commands* s : sets)
        all.insert(s->begin(), s->end());
    return all;
}

// Menu commands each window's event table binds.
const Commands kFrameMenus = {6119, 6120, 6121, 6122, 6125, 6110, 6710, 6123, 6124, 6187, 6132, 6150, 6705,
                              6144, 6151, 6152, 6156, 6713, 6188, 6189, 6190, 6191, 6706, 6707, 6708,
                              6115, 6192, 6198};
// All these lists hold command numbers, 5999 above the "ID" in the skin: the menu item with id 101
// is command 6100. A command newly bound in a window has to be added to its list before the skin
// may use it.
const Commands kPhotoMenus = {6100, 6101, 6106, 6107, 6134, 6102, 6103, 6176, 6111, 6113, 6112,
                              6114, 6157, 6143, 6142, 6170, 6173, 6171, 6172, 6174, 6141, 6129,
                              6145, 6146, 6147, 6148, 6166, 6167, 6168, 6709, 6711, 6712, 6714};
const Commands kMusicMenus = {6178, 6179, 6180, 6181, 6249, 6250, 6141, 6157, 6193, 6133, 6798};
const Commands kVideoMenus = {6230, 6231, 6232, 6157, 6194, 6141, 6145, 6146, 6148,
                              6149, 6133, 6249, 6250, 6252, 6253, 6254};
const Commands kNone = {};
const Commands kThumbnailMenus = {6176};
// Used alone in the menu test, not joined with the photo or frame commands: a menu of the strip
// may carry just these four.
const Commands kThumbnailStripMenus = {6102, 6103, 6141, 6169};
const Commands kSinglePhotoMenus = {6117, 6118, 6104, 6105};
const Commands kVideoThumbnailMenus = {6129, 6249, 6250};
// The last five also stand in kVideoMenus. The view's own list is kept whole, so it does not
// depend on what the envelope handles.
const Commands kSingleVideoMenus = {6117, 6118, 6252, 6253, 6254, 6249, 6250};

void ExpectMenuItems(const wxXmlNode* menu, const Commands& handled)
{
    // Leaves only this helper, so the caller goes on with the next menu.
    ASSERT_NE(menu, nullptr);
    const auto items = Children(menu, "Item");
    // A menu without items would pass the loop below unchecked.
    EXPECT_FALSE(items.empty()) << Where(menu);
    for (const wxXmlNode* item : items) {
        // Three kinds of value occur: -1 for a separator, -4 for the place of the camera list, and
        // from 0 up a command less 5999. The camera list is accepted only where the handled set
        // holds 6144, a number that just the frame's list has, so menus that do not reach the
        // frame cannot use it.
        const long id = Number(item, "ID");
        // "Name" wins over "Text" if both are there, even when it is empty.
        const wxString label = item->HasAttribute("Name") ? item->GetAttribute("Name") : item->GetAttribute("Text");
        if (id == -1) {
            EXPECT_TRUE(label.empty()) << Where(item) << " is a separator with a label";
            continue;
        }
        EXPECT_FALSE(label.empty()) << Where(item);
        // The user's cameras, whose manuals the frame opens (6299 on).
        if (id == -4 && handled.count(6144))
            continue;
        // Any other negative id ends the check of this menu, since adding 5999 to it would give a
        // number that means nothing.
        ASSERT_GE(id, 0) << Where(item) << ": sub-menus are not used";
        // Id 176, for example, becomes 6175, which is in none of the lists and fails, while 177
        // becomes 6176 and passes for the photo windows.
        EXPECT_TRUE(handled.count(id + 5999)) << Where(item) << ": nothing handles the menu command " << id + 5999;
        EXPECT_FALSE(item->GetAttribute("Tooltip").empty()) << Where(item);
    }
}

TEST(ReferenceSkin, MenusCarryOnlyCommandsTheirWindowsHandle)
{
    const Commands frame = kFrameMenus;
    // Kept as named sets because several views build on them below.
    const Commands photo = Union({&kFrameMenus, &kPhotoMenus});
    const Commands music = Union({&kFrameMenus, &kMusicMenus});
    const Commands video = Union({&kFrameMenus, &kVideoMenus});
    // A view's menus reach the view, then its envelope, then the frame.
    const std::map<wxString, Commands> containers = {
        {"Frame", frame},
        {"PhotoEnvelope", photo},
        {"ThumbnailControl", Union({&photo, &kThumbnailMenus})},
        {"SinglePhotoControl", Union({&photo, &kSinglePhotoMenus})},
        {"PhotoDetailsControl", photo},
        {"ThumbnailStrip", kThumbnailStripMenus},
        {"MusicEnvelope", music},
        {"MusicDetailsControl", music},
        {"VideoEnvelope", video},
        {"ThumbnailVideoControl", Union({&video, &kVideoThumbnailMenus})},
        {"SingleVideoControl", Union({&video, &kSingleVideoMenus})},
        {"DetailsVideoControl", video},
    };
    int menus = 0;
    for (const wxXmlNode* c = skin::Document().GetRoot()->GetChildren(); c; c = c->GetNext()) {
        // Looked up before it is known whether the container has menus at all. Not finding it is
        // an error only once a menu turns up, which the assert in the loop takes care of.
        const auto found = containers.find(c->GetName());
        for (const wxXmlNode* menu : Children(c, "Menu")) {
            ASSERT_NE(found, containers.end()) << Where(menu) << ": no window merges these menus";
            ++menus;
            const wxXmlNode* title = Child(menu, "Title");
            // A context menu pops up without a heading, so it alone may do without a title. The
            // name must be spelled exactly like this.
            if (menu->GetAttribute("Name") != "Context") {
                ASSERT_TRUE(title && !title->GetNodeContent().empty()) << Where(menu) << " has no title";
            }
            ExpectMenuItems(menu, found->second);
        }
    }
    // Counts every menu in the containers, context menus included, but not the six tree menus
    // checked afterwards.
    EXPECT_GE(menus, 16);
    // The tree's menus are shown by the tree, whose events reach the frame.
    for (const char* envelope : {"PhotoEnvelope", "VideoEnvelope", "MusicEnvelope"})
        for (const char* kind : {"Node", "Album"})
            ExpectMenuItems(Find(wxString("NodeRightClick/") + envelope + "/" + kind), frame);
}

TEST(ReferenceSkin, ViewsHaveContextMenus)
{
    for (const char* view : {"ThumbnailControl", "SinglePhotoControl", "PhotoDetailsControl", "MusicDetailsControl",
                             "ThumbnailVideoControl", "SingleVideoControl", "DetailsVideoControl"}) {
        // One menu with this exact name is enough; what it holds is checked in the test above.
        bool context = false;
        for (const wxXmlNode* menu : Children(Find(view), "Menu"))
            context |= menu->GetAttribute("Name") == "Context";
        EXPECT_TRUE(context) << view;
    }
}

// ----------------------------------------------------------------- nodes

TEST(ReferenceSkin, NodesAreKnownSourcesWithTheirIcons)
{
    // Keywords the node registry knows, and the icon each source draws.
    const std::map<wxString, wxString> icons = {
        {"DATABASE", "icon_pc.png"},         {"FACEBOOK", "icon_facebook.png"},
        {"FLICKR", "icon_flickr.png"},       {"PICASA", "icon_picasa.png"},
        {"YOUTUBE", "icon_youtube.png"},     {"MYSPACE", "icon_myspace.png"},
        {"SHUTTERFLY", "icon_shutterfly.png"}, {"KODAKGALLERY", "icon_kodakgallery.png"},
        {"TINYPIC", "icon_tinypic.png"},     {"TWITPIC", "icon_twitter.png"},
        {"TWITTER", "icon_twitter.png"},     {"TWITGOO", "icon_twitgoo.png"},
        {"WALMART", "icon_walmart.png"},     {"ITUNES", "icon_itunes.png"},
        {"WMP", "icon_wmp.png"}};
    // Needed as a pointer of its own, since both the first child and the items are read from it.
    const wxXmlNode* nodes = Find("Nodes");
    ASSERT_NE(nodes, nullptr);
    const wxXmlNode* first = nodes->GetChildren();
    // Comments or text before the first element must not be taken for the heading.
    while (first && first->GetType() != wxXML_ELEMENT_NODE)
        first = first->GetNext();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Static") << "the first group of sources has a heading";
    bool library = false;
    for (const wxXmlNode* item : Children(nodes, "Item")) {
        // Capitals on both sides, so the skin may write a source's name in any case.
        const wxString keyword = item->GetAttribute("Name").Upper();
        const auto icon = icons.find(keyword);
        // Ends the test, because the icon is read through this iterator on the next line.
        ASSERT_NE(icon, icons.end()) << Where(item) << " names no source";
        EXPECT_TRUE(LoadGraphic(icon->second).IsOk()) << icon->second;
        // The other sources may come and go with the skin, but the library itself must be among
        // them.
        library |= keyword == "DATABASE";
    }
    EXPECT_TRUE(library);
    // Drives, CDs and media servers appear by themselves.
    for (const char* icon : {"icon_usb.png", "icon_cd.png", "icon_dlna.png"})
        EXPECT_TRUE(LoadGraphic(icon).IsOk()) << icon;
}

// -------------------------------------------------------------- templates

// The printf conversions of a template, in order.
std::string Conversions(const wxString& text)
{
    // Takes the one character after each percent sign: "%s, %d x %d" gives "sdd". A width as in
    // "%5d" gives "5" and so matches nothing expected, which means templates must use bare
    // conversions.
    std::string out;
    // The index also moves past the character taken, so "%%d" is read as one escaped percent sign
    // and gives "%", with the d left as plain text. A single percent sign at the very end is
    // ignored.
    for (size_t i = 0; i < text.length(); ++i)
        if (text[i] == '%' && i + 1 < text.length())
            out += static_cast<char>(text[++i]);
    return out;
}

TEST(ReferenceSkin, MapTemplatesTakeTheirValuesInOrder)
{
    // The located photo gets its path and fitted size, one without a size
    // only its path; neighbours their index and button picture; the total
    // the count and the word "photos". The pieces are joined and the whole
    // formatted again, so only the base template may keep conversions.
    const std::map<wxString, std::string> expected = {
        {"Map/InfoTemplateBase", "sdd"},           {"MapForUnloaded/InfoTemplateBase", "s"},
        {"Map/InfoNext", "ds"},                    {"MapForUnloaded/InfoNext", "ds"},
        {"Map/InfoPrev", "ds"},                    {"MapForUnloaded/InfoPrev", "ds"},
        {"Map/InfoTotalCount", "ds"},              {"MapForUnloaded/InfoTotalCount", "ds"}};
    // The name and the kind of each conversion must agree in order, because printf takes its
    // arguments by position: a "%s" that meets a number reads it as an address.
    for (const auto& [path, conversions] : expected) {
        const wxXmlNode* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(Conversions(node->GetNodeContent()), conversions) << path;
    }
    // The scan of picture names sees only attributes, so pictures that are asked for by a fixed
    // name need a check of their own.
    EXPECT_TRUE(LoadGraphic("zm_btn_prev.png").IsOk());
    EXPECT_TRUE(LoadGraphic("zm_btn_next.png").IsOk());
}

// ------------------------------------------------------------------ grids

TEST(ReferenceSkin, GridPicturesMatchTheirRows)
{
    for (const char* view : {"PhotoDetailsControl", "MusicDetailsControl", "DetailsVideoControl"}) {
        const wxXmlNode* grid = Find(wxString(view) + "/grid");
        ASSERT_NE(grid, nullptr) << view;
        // The pictures are held to the grid's number, so changing "RowHeight" means redrawing the
        // four backgrounds as well.
        const long row = Number(grid, "RowHeight");
        // Row backgrounds are tiled per cell: one tile per row.
        for (const char* back : {"BackGraphics", "SelBackGraphics", "FocusedBackGraphics", "PlayingBackGraphics"})
            EXPECT_EQ(LoadGraphic(grid->GetAttribute(back)).GetHeight(), row) << view << "@" << back;
        // May be lower than the row, unlike the tiled backgrounds, but must not reach into the
        // next one.
        EXPECT_LE(LoadGraphic(grid->GetAttribute("ThumbnailBackGraphics")).GetHeight(), row) << view;
        // The header is as high as its picture; the separator and the sort
        // arrows stand from its top.
        const int header = LoadGraphic(grid->GetAttribute("TitleBackGraphics")).GetHeight();
        // These names are the same for all three grids and must match each header exactly, so the
        // three title pictures have to share one height too.
        for (const char* name : {"labelbar_separator.png", "sort_up.png", "sort_down.png"})
            EXPECT_EQ(LoadGraphic(name).GetHeight(), header) << view << " " << name;
        EXPECT_GT(Number(grid, "ColumnWidth"), 40) << view;
    }
}

// --------------------------------------------------------- fixed pictures

TEST(ReferenceSkin, PicturesWithFixedNamesHaveTheirGeometry)
{
    // Strips the controls cut by index.
    const std::vector<std::pair<const char*, int>> strips = {
        {"dlg_btn_bottom.png", 5},       {"wiz_btn_body_full.png", 5}, {"wiz_btn_body_half.png", 5},
        {"wiz_overlay_btn.png", 5},      {"timeline_btn_all.png", 5},  {"timeline_btn_day.png", 5},
        {"timeline_btn_month.png", 5},   {"timeline_btn_year.png", 5}, {"tree_node_left.png", 6},
        {"tree_node_mid.png", 2},        {"tree_node_right.png", 8},   {"wiz_btn_bottom.png", 5},
        {"btn_landscape.png", 5},        {"btn_portrait.png", 5},      {"btn_previous.png", 5},
        {"btn_next.png", 5},             {"mm_btn_save_movie.png", 5}, {"mm_btn_email_movie.png", 5},
        {"mm_btn_upload_movie.png", 5}};
    // The frame counts are the controls' own: most buttons have 5, while the tree's left, middle
    // and right strips have 6, 2 and 8. A strip redrawn with another number of states fails here.
    for (const auto& [name, frames] : strips)
        ExpectStrip(name, frames, false);
    // The one strip that is stacked, so here the height must divide by 16 and the width is free.
    ExpectStrip("animation_progress_16.png", 16, true);

    // The tree's strips share one height, which is the node item's.
    const int node = LoadGraphic("tree_node_mid.png").GetHeight();
    // Only the heights have to agree. The widths differ, since the three strips hold different
    // numbers of frames.
    EXPECT_EQ(LoadGraphic("tree_node_left.png").GetHeight(), node);
    EXPECT_EQ(LoadGraphic("tree_node_right.png").GetHeight(), node);
    const wxXmlNode* headings = Find("TreeCtl/StaticBitmaps");
    // The headings take their pictures from the skin's attributes and not from fixed names, so the
    // element is needed before they can be compared.
    ASSERT_NE(headings, nullptr);
    for (const char* piece : {"Left", "Right"})
        EXPECT_EQ(LoadGraphic(headings->GetAttribute(piece)).GetHeight(),
                  LoadGraphic(headings->GetAttribute("Middle")).GetHeight());

    // Date-bar buttons stand at the top of their row, as high as it.
    const int row = LoadGraphic("timeline_background.png").GetHeight();
    for (const char* name : {"timeline_btn_all.png", "timeline_btn_day.png", "timeline_btn_month.png",
                             "timeline_btn_year.png"})
        EXPECT_EQ(LoadGraphic(name).GetHeight(), row) << name;

    // A cursor and its mask cover the same pixels.
    for (const char* cursor : {"cursor_grab", "cursor_grabbing"}) {
        // Picture and mask are found through one base name, so a new cursor needs both files under
        // this pattern.
        const wxImage image = LoadGraphic(wxString(cursor) + ".png");
        const wxImage mask = LoadGraphic(wxString(cursor) + "_mask.png");
        // Sizes mean something only for loaded images. Without the assert, two missing files could
        // compare as equal.
        ASSERT_TRUE(image.IsOk() && mask.IsOk()) << cursor;
        EXPECT_EQ(image.GetSize(), mask.GetSize()) << cursor;
        // Pixels count from 0, so a width of 6 is the least that has a column 5.
        EXPECT_GT(image.GetWidth(), 5) << cursor << ": the hot spot is at (5, 5)";
    }

    // Pictures asked for by name with no rule on their size: loading is all that is checked. Those
    // with a fixed geometry stand in the lists above.
    for (const char* name : {"splash.jpg", "sort_up.png", "sort_down.png", "labelbar_separator.png",
                             "checkbox_checked.png", "checkbox_unchecked.png", "image_drag.png", "icon_photo.png",
                             "icon_video.png", "blank_album.png", "wiz_logo_facebook.png", "wiz_logo_flickr.png",
                             "wiz_logo_myspace.png", "wiz_logo_picasa.png", "wiz_logo_kodakgallery.png",
                             "wiz_logo_youtube.png", "wiz_logo_shutterfly.png", "wiz_logo_twitter.png",
                             "wiz_logo_walmart.png", "wiz_logo_ordershtfly.png", "wiz_logo_orderwalmart.png",
                             "logo_sendaro.png", "separator_edit.png", "printpreview_left.png", "printpreview_right.png",
                             "printpreview_top.png", "printpreview_bot.png", "printpreview_top_left.png",
                             "printpreview_bot_left.png", "printpreview_top_right.png", "printpreview_bot_right.png"})
        EXPECT_TRUE(LoadGraphic(name).IsOk()) << name;
    EXPECT_EQ(LoadGraphic("checkbox_checked.png").GetSize(), LoadGraphic("checkbox_unchecked.png").GetSize());
}

TEST(ReferenceSkin, GenrePicturesCoverTheLibraryTemplate)
{
    // The library names a genre's picture; the music area loads it from the
    // "Genres" folder with ".png" added.
    const wxString db = test::RuntimeDir() + "/Trovanel.db";
    // sqlite3 opens a missing file as a new, empty database, so without this check the failure
    // would look like a missing table.
    ASSERT_TRUE(wxFileName::FileExists(db));
    const wxString names = test::CaptureShell("sqlite3 '" + db + "' 'SELECT DISTINCT Image FROM MusicGenre'");
    // sqlite3 prints one row per line, and DISTINCT drops the names that several genres share, so
    // each picture is loaded once.
    const wxArrayString images = wxSplit(names, '\n');
    // An error in the query leaves few or no lines, which this floor tells apart from a library
    // whose pictures are all there.
    ASSERT_GT(images.size(), 10u);
    // The database may write a name with capitals, but the files are in lower case, so "Jazz" is
    // looked for as "Genres/jazz.png".
    for (const wxString& image : images)
        EXPECT_TRUE(LoadGraphic("Genres/" + image.Lower() + ".png").IsOk()) << image;
}

} // namespace
