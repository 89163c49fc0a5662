// The skin's style readers: fonts with the font map, colours, bitmap frames,
// the status bar, button margins and the content grid.

#include "ui/ControlsDocument.h"

#include "core/GraphicsFolder.h"
#include "core/XmlFunctions.h"
#include "ui/SkinGraphics.h"

#include <wx/platinfo.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

#include <sys/utsname.h>

namespace {

// Accepts null, so the result of a child lookup can be tested here without a null check of its
// own. Text and comment nodes fail the test even when they sit between elements.
bool IsElement(const wxXmlNode* node)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE;
}

// Steps over the text and comment nodes that lie between elements in the tree and gives null after
// the last sibling. The loop moves before it tests, so the node passed in is never returned and
// must not be null.
wxXmlNode* NextElement(wxXmlNode* node)
{
    do
        node = node->GetNext();
    while (node && !IsElement(node));
    return node;
}

// A plain substring search: the word may sit inside a longer one, and the caller must have
// upper-cased the text already.
bool HasWord(const wxString& upper, const wxChar* word)
{
    return upper.find(word) != wxString::npos;
}

// The first keyword found in the text wins; fallback when there is none.
int MatchFirstWord(const wxString& text, std::initializer_list<std::pair<const wxChar*, int>> words, int fallback)
{
    const wxString upper = text.Upper();
    // The order of the list decides, not the order in the text: with NORMAL listed before ITALIC,
    // "Italic Normal" gives the value for NORMAL. Put the word that must win first when adding
    // one.
    for (const auto& [word, value] : words) {
        if (HasWord(upper, word))
            return value;
    }
    return fallback;
}

// A colour part out of range is held at the nearest end, not wrapped.
unsigned char ReadChannel(wxXmlNode* colour, const wxString& name)
{
    // Clamping has to come before the cast: 300 becomes 255 here, while a bare cast to an 8-bit
    // channel would leave 44. In the same way -5 becomes 0.
    return static_cast<unsigned char>(std::clamp(GetXmlAttrInt(colour, name), 0, 255));
}

int ReadJustification(const wxString& text)
{
    // The tests run in a fixed order, so a text that names several sides takes centre before right
    // and right before left. "CENT" matches both spellings, "Center" and "Centre", and "MID" also
    // covers "Middle".
    const wxString upper = text.Upper();
    if (HasWord(upper, wxS("MID")) || HasWord(upper, wxS("CENT")))
        return SKIN_JUSTIFY_CENTRE;
    if (HasWord(upper, wxS("RIGHT")))
        return SKIN_JUSTIFY_RIGHT;
    if (HasWord(upper, wxS("LEFT")))
        return SKIN_JUSTIFY_LEFT;
    return SKIN_JUSTIFY_NONE;
}

// The toolkit's operating-system family of this system ("Unix" here), from
// the kernel's name as the toolkit's platform information finds it, without
// the programs that information runs (uname and lsb_release, about half a
// second of processor time at each start).
wxString GetSystemFamilyName()
{
    // The lambda runs on the first call and the static keeps its answer, so later font reads ask
    // the kernel nothing. If uname fails, the family name of the unknown system is kept for the
    // rest of the run.
    static const wxString name = [] {
        utsname system{};
        return wxPlatformInfo::GetOperatingSystemFamilyName(
            uname(&system) == 0 ? wxPlatformInfo::GetOperatingSystemId(system.sysname) : wxOS_UNKNOWN);
    }();
    return name;
}

// The font map adapts the skin's faces and sizes to the system named by the
// toolkit's operating-system family. The first "Size" whose "Base" reaches
// the size asked for gives the system's size.
void ApplyFontMap(wxXmlNode* fontMap, FontSpec& spec)
{
    // The face asked for is itself the name of the element searched for in the map. A face without
    // an entry, or a skin without a map, leaves the record as the skin wrote it.
    wxXmlNode* face = FindXmlChild(fontMap, spec.face);
    if (!IsElement(face))
        return;
    const wxString system = GetSystemFamilyName();
    const wxString mappedFace = face->GetAttribute(system);
    // The attribute named after the system holds the replacement face. Without one the size
    // entries are not consulted either, so face and size change together or not at all.
    if (mappedFace.empty())
        return;
    spec.face = mappedFace;

    const int asked = spec.size;
    int size = 0;
    wxXmlNode* entry = FindXmlChild(face, wxS("Size"));
    // Bases are expected in ascending order. With 9 asked for and entries of Base 8 and 10, the
    // first sets size to 8 and moves on, and the second sets it to 10, which reaches 9. That
    // entry's number for this system then replaces the 10, or the 10 stays when it has none. If no
    // Base reaches the size asked for, the last Base read is the result.
    while (entry) {
        if (size >= asked) {
            if (entry->HasAttribute(system))
                size = GetXmlAttrInt(entry, system);
            break;
        }
        if (entry->HasAttribute(wxS("Base")))
            size = GetXmlAttrInt(entry, wxS("Base"));
        // Stays on the same entry on purpose: the next turn enters the branch above and reads this
        // entry's system size. Moving on first would take the size from the following entry.
        if (size >= asked)
            continue;
        entry = NextElement(entry);
    }
    spec.size = size;
}

} // namespace

bool ControlsDocument::ReadFontSpec(wxXmlNode* parent, FontSpec& spec, const wxString& element)
{
    // The reset comes before the search, so values from an earlier read cannot survive, even when
    // the element turns out to be missing.
    spec = FontSpec();
    wxXmlNode* font = FindXmlChild(parent, element);
    if (!IsElement(font))
        return false;

    // Each attribute is tested for presence first, so an absent one keeps the default of FontSpec.
    // One that is present but holds no known word takes the fallback given to MatchFirstWord
    // instead.
    if (font->HasAttribute(wxS("Family")))
        spec.family = MatchFirstWord(font->GetAttribute(wxS("Family")),
                                     {{wxS("SWISS"), wxFONTFAMILY_SWISS},
                                      {wxS("SCRIPT"), wxFONTFAMILY_SCRIPT},
                                      {wxS("ROMAN"), wxFONTFAMILY_ROMAN},
                                      {wxS("MODERN"), wxFONTFAMILY_MODERN},
                                      {wxS("DECORATIVE"), wxFONTFAMILY_DECORATIVE}},
                                     wxFONTFAMILY_DEFAULT);
    const wxString face = font->GetAttribute(wxS("Face"));
    if (!face.empty())
        spec.face = face;
    if (font->HasAttribute(wxS("Style")))
        spec.style = MatchFirstWord(font->GetAttribute(wxS("Style")),
                                    {{wxS("NORMAL"), wxFONTSTYLE_NORMAL},
                                     {wxS("ITALIC"), wxFONTSTYLE_ITALIC},
                                     {wxS("SLANT"), wxFONTSTYLE_SLANT}},
                                    wxFONTSTYLE_NORMAL);
    if (font->HasAttribute(wxS("Weight")))
        spec.weight = MatchFirstWord(font->GetAttribute(wxS("Weight")),
                                     {{wxS("NORMAL"), SKIN_WEIGHT_NORMAL},
                                      {wxS("LIGHT"), SKIN_WEIGHT_LIGHT},
                                      {wxS("BOLD"), SKIN_WEIGHT_BOLD}},
                                     SKIN_WEIGHT_NORMAL);
    if (font->HasAttribute(wxS("Size")))
        spec.size = GetXmlAttrInt(font, wxS("Size"));
    if (font->HasAttribute(wxS("Justification")))
        spec.justification = ReadJustification(font->GetAttribute(wxS("Justification")));

    // This method is static and has no document to ask, so it climbs from the font to the topmost
    // element. The climb stops below the document node, which is a parent but not an element. The
    // font map is a direct child of that top element.
    wxXmlNode* root = font;
    while (root->GetParent() && root->GetParent()->GetType() == wxXML_ELEMENT_NODE)
        root = root->GetParent();
    // Must follow the reading of face and size, since the map looks up the one and converts the
    // other.
    ApplyFontMap(FindXmlChild(root, wxS("FontMap")), spec);

    // Colours are assigned without a test for presence: a missing child gives an invalid wxColour,
    // which tells the user of the record that the skin set none.
    spec.textColour1 = ReadColour(font, wxS("TextColor1"));
    spec.textColour2 = ReadColour(font, wxS("TextColor2"));
    spec.disabledColour1 = ReadColour(font, wxS("TextColorDisabled1"));
    spec.disabledColour2 = ReadColour(font, wxS("TextColorDisabled2"));
    spec.selectedColour1 = ReadColour(font, wxS("TextColorSelected1"));
    spec.selectedColour2 = ReadColour(font, wxS("TextColorSelected2"));
    spec.textBackColour = ReadColour(font, wxS("TextBackColor"));
    spec.useShadow = GetXmlAttrInt(font, wxS("UseShadow")) > 0;
    return true;
}

// The two ways to fail differ: a missing container returns before the record is touched, while a
// missing font element inside an existing container still resets it to the defaults through
// ReadFontSpec.
bool ControlsDocument::GetFont(const wxString& container, const wxString& subContainer, FontSpec& spec,
                               const wxString& element) const
{
    wxXmlNode* parent = FindContainer(container, subContainer);
    if (!parent)
        return false;
    return ReadFontSpec(parent, spec, element);
}

wxColour ControlsDocument::ReadColour(wxXmlNode* parent, const wxString& element)
{
    wxXmlNode* colour = FindXmlChild(parent, element);
    if (!IsElement(colour))
        return wxColour();
    // An element with Red 255 and Green 128 but no Blue gives the opaque colour (255, 128, 0). An
    // element without any part is therefore black and valid, unlike a missing element.
    return wxColour(ReadChannel(colour, wxS("Red")), ReadChannel(colour, wxS("Green")),
                    ReadChannel(colour, wxS("Blue")), wxALPHA_OPAQUE);
}

wxColour ControlsDocument::GetColour(const wxString& container, const wxString& element) const
{
    wxXmlNode* parent = FindContainer(container);
    return parent ? ReadColour(parent, element) : wxColour();
}

bool ControlsDocument::GetBitmapFrame(const wxString& container, FrameGraphics& names, FrameMargins* margins,
                                      const wxString& frameElement) const
{
    // Maps the skin's words to slots, compared with exact case. "TOP" and "MID" share one slot, as
    // do "BOTTOM" and "SEPARATOR", so a frame that gives both words of a pair keeps the later one
    // in the document.
    static const std::pair<const wxChar*, FrameSlot> slots[] = {
        {wxS("LEFT"), FRAME_LEFT},
        {wxS("RIGHT"), FRAME_RIGHT},
        {wxS("TOP"), FRAME_TOP},
        {wxS("MID"), FRAME_TOP},
        {wxS("BOTTOM"), FRAME_BOTTOM},
        {wxS("SEPARATOR"), FRAME_BOTTOM},
        {wxS("LEFTTOP"), FRAME_LEFTTOP},
        {wxS("LEFTBOTTOM"), FRAME_LEFTBOTTOM},
        {wxS("RIGHTTOP"), FRAME_RIGHTTOP},
        {wxS("RIGHTBOTTOM"), FRAME_RIGHTBOTTOM},
        {wxS("BACKGROUND"), FRAME_BACKGROUND},
        {wxS("LEFTPLAYER"), FRAME_LEFTPLAYER},
        {wxS("MIDPLAYER"), FRAME_MIDPLAYER},
        {wxS("RIGHTPLAYER"), FRAME_RIGHTPLAYER},
        {wxS("PROGRESSHANDLE"), FRAME_PROGRESSHANDLE},
        {wxS("PROGRESSLEFTAFTER"), FRAME_PROGRESSLEFTAFTER},
        {wxS("PROGRESSLEFTBEFORE"), FRAME_PROGRESSLEFTBEFORE},
        {wxS("PROGRESSMIDAFTER"), FRAME_PROGRESSMIDAFTER},
        {wxS("PROGRESSMIDBEFORE"), FRAME_PROGRESSMIDBEFORE},
        {wxS("PROGRESSRIGHTAFTER"), FRAME_PROGRESSRIGHTAFTER},
        {wxS("PROGRESSRIGHTBEFORE"), FRAME_PROGRESSRIGHTBEFORE},
    };

    wxXmlNode* frame = FindContainer(container, frameElement);
    if (!frame)
        return false;
    for (wxXmlNode* child = frame->GetChildren(); child; child = child->GetNext()) {
        if (!IsElement(child))
            continue;
        if (child->GetName() == wxS("ITEM")) {
            const wxString type = child->GetAttribute(wxS("Type"));
            const auto slot = std::find_if(std::begin(slots), std::end(slots),
                                           [&type](const auto& s) { return type == s.first; });
            // An unknown "Type" is passed over without failing the frame. A known one stores its
            // "Graphic" as the plain name, not as a path, and slots that no item names keep what
            // the caller put there.
            if (slot != std::end(slots))
                names[slot->second] = child->GetAttribute(wxS("Graphic"));
        } else if (child->GetName() == wxS("MARGINS") && margins) {
            // Pairs each attribute with the caller's field, so a side the skin leaves out keeps
            // its earlier value. The pointers are taken only after margins was found to be
            // non-null.
            const std::pair<const wxChar*, int*> sides[] = {{wxS("Top"), &margins->top},
                                                            {wxS("Left"), &margins->left},
                                                            {wxS("Bottom"), &margins->bottom},
                                                            {wxS("Right"), &margins->right}};
            for (const auto& [attribute, side] : sides) {
                if (child->HasAttribute(attribute))
                    *side = GetXmlAttrInt(child, attribute);
            }
        }
    }
    return true;
}

wxString ControlsDocument::GetBackgroundGraphic(const wxString& container) const
{
    wxXmlNode* frame = FindContainer(container, wxS("BitmapFrame"));
    // Returns at the first "BACKGROUND" item, whereas GetBitmapFrame lets a later one overwrite
    // it. The loop starts from null when the frame is missing and so falls through to the empty
    // answer.
    for (wxXmlNode* item = frame ? frame->GetChildren() : nullptr; item; item = item->GetNext()) {
        if (IsElement(item) && item->GetName() == wxS("ITEM") && item->GetAttribute(wxS("Type")) == wxS("BACKGROUND"))
            return FindSkinGraphic(item->GetAttribute(wxS("Graphic")));
    }
    return wxString();
}

bool ControlsDocument::GetStatusBarStyle(wxString& graphic, int& verticalMargin, int& leftMargin, FontSpec& font,
                                         const wxString& container) const
{
    wxXmlNode* bar = FindContainer(container, wxS("StatusBar"));
    if (!bar)
        return false;
    // The result is not used: a bar without a "Font" child still counts as found and leaves the
    // caller with a default FontSpec.
    ReadFontSpec(bar, font, wxS("Font"));
    graphic = bar->GetAttribute(wxS("Graphic"));
    verticalMargin = GetXmlAttrInt(bar, wxS("VerticalMargin"));
    leftMargin = GetXmlAttrInt(bar, wxS("LeftMargin"));
    return true;
}

wxPoint ControlsDocument::GetButtonMargins(const wxString& container) const
{
    wxXmlNode* margins = FindContainer(container, wxS("ButtonMargins"));
    if (!margins)
        return wxPoint(-1, -1);
    // Presence is tested so that a margin of 0 written in the skin stays distinct from one that is
    // not given: Left 0 without Top yields (0, -1).
    return wxPoint(margins->HasAttribute(wxS("Left")) ? GetXmlAttrInt(margins, wxS("Left")) : -1,
                   margins->HasAttribute(wxS("Top")) ? GetXmlAttrInt(margins, wxS("Top")) : -1);
}

bool ControlsDocument::GetGridStyle(GridStyle& style, const wxString& container, bool withTitleFont,
                                    bool withCellFont) const
{
    wxXmlNode* grid = FindContainer(container, wxS("grid"));
    if (!grid)
        return false;
    // Alignments are always assigned, and an absent attribute reads as empty text and gives no
    // flags. The bitmaps below behave differently and keep the caller's picture when their
    // attribute is absent.
    style.titleAlignment = ReadAlignmentFlags(grid->GetAttribute(wxS("AlignTitle")));
    style.cellAlignment = ReadAlignmentFlags(grid->GetAttribute(wxS("AlignCell")));
    style.leftMargin = GetXmlAttrInt(grid, wxS("LeftMargin"));
    style.columnWidth = GetXmlAttrInt(grid, wxS("ColumnWidth"));
    style.rowHeight = GetXmlAttrInt(grid, wxS("RowHeight"));

    const wxString graphics = GetGraphicsFolder();
    LoadSkinBitmapAttr(style.background, grid, graphics, wxS("BackGraphics"));
    LoadSkinBitmapAttr(style.selectedBackground, grid, graphics, wxS("SelBackGraphics"));
    LoadSkinBitmapAttr(style.focusedBackground, grid, graphics, wxS("FocusedBackGraphics"));
    LoadSkinBitmapAttr(style.playingBackground, grid, graphics, wxS("PlayingBackGraphics"));
    LoadSkinBitmapAttr(style.thumbnailBackground, grid, graphics, wxS("ThumbnailBackGraphics"));
    LoadSkinBitmapAttr(style.titleBackground, grid, graphics, wxS("TitleBackGraphics"));

    // Read even when no title font is wanted, because the title text colour comes from the same
    // element. The flag only decides whether a wxFont is made from the record.
    FontSpec title;
    GetFont(container, wxS("grid"), title, wxS("TitleFont"));
    if (withTitleFont)
        style.titleFont = title.MakeFont();
    style.titleTextColour = title.textColour1;

    if (withCellFont) {
        FontSpec cell;
        GetFont(container, wxS("grid"), cell, wxS("CellFont"));
        style.cellFont = cell.MakeFont();
        style.cellTextColour = cell.textColour1;
        style.cellTextColour2 = cell.textColour2;
        style.selectedCellTextColour = cell.selectedColour1;
        // The three background colours are children of the container itself, not of "grid". A
        // missing one replaces the caller's colour with an invalid one.
        style.backgroundColour = GetColour(container, wxS("BackgroundColor"));
        style.selectedBackgroundColour = GetColour(container, wxS("BackgroundSelColor"));
        style.playingBackgroundColour = GetColour(container, wxS("BackgroundPlayingColor"));
    }
    return true;
}

namespace {

// Combines the flags of every word found anywhere in the upper-cased text.
int CombineWordFlags(const wxString& text, std::initializer_list<std::pair<const wxChar*, int>> words)
{
    const wxString upper = text.Upper();
    int flags = 0;
    // Unlike MatchFirstWord this does not stop at a hit, so the order of the list has no effect on
    // the result.
    for (const auto& [word, flag] : words) {
        if (HasWord(upper, word))
            flags |= flag;
    }
    return flags;
}

} // namespace

// "Grow|Bottom" gives wxEXPAND | wxALIGN_BOTTOM. Left and top have no entries because wxWidgets
// defines wxALIGN_LEFT and wxALIGN_TOP as 0, so text without a known word already means both.
int ControlsDocument::ReadAlignmentFlags(const wxString& words)
{
    return CombineWordFlags(words, {{wxS("GROW"), wxEXPAND},
                                    {wxS("BOTTOM"), wxALIGN_BOTTOM},
                                    {wxS("RIGHT"), wxALIGN_RIGHT},
                                    {wxS("CENTER_VERTICAL"), wxALIGN_CENTER_VERTICAL},
                                    {wxS("CENTER_HORIZONTAL"), wxALIGN_CENTER_HORIZONTAL},
                                    {wxS("CENTER"), wxALIGN_CENTER}});
}

int ControlsDocument::ReadPaddingFlags(const wxString& words)
{
    // Also a substring test, made before the single sides. Otherwise "Top Left" gives wxTOP |
    // wxLEFT, and empty text gives 0, which makes a sizer ignore the border width.
    if (HasWord(words.Upper(), wxS("ALL")))
        return wxALL;
    return CombineWordFlags(words, {{wxS("TOP"), wxTOP}, {wxS("BOTTOM"), wxBOTTOM}, {wxS("LEFT"), wxLEFT},
                                    {wxS("RIGHT"), wxRIGHT}});
}

void LoadSkinBitmapAttr(wxBitmap& bitmap, wxXmlNode* element, const wxString& graphicsFolder,
                        const wxString& attribute)
{
    // A null element is treated like an absent attribute.
    const wxString name = element ? element->GetAttribute(attribute) : wxString();
    if (name.empty())
        return;
    // Folder and name are joined as they are, so the folder must already end with a path
    // separator.
    LoadSkinBitmap(bitmap, graphicsFolder + name);
}
