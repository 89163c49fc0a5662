#pragma once
// The skin: Controls.xml from the graphics folder, parsed once at start-up and
// read by every window while it builds itself. Questions are asked by name: a
// container (a top-level element named after a window, "Dialogs" by default)
// and a role inside it. Every lookup takes the first element of that exact
// name. A document that did not load answers every question as missing, so
// the program runs with unstyled windows. Read-only after loading; GUI thread.
//
// The readers of fonts, colours, frames and other styles are implemented in
// ControlsDocumentStyles.cpp.

#include "ui/BitmapFrame.h"
#include "ui/FontSpec.h"
#include "ui/ToolItem.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

class Toolbar;
class VDSlider;
class wxEvtHandler;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxSizer;
class wxWindow;

// Skin "ID" attributes hold the command id minus this offset.
const int SKIN_ID_OFFSET = 5999;

// The look of a content grid, read from a container's "grid" element. The
// reader overwrites only what it finds, so the caller's values stay for the rest.
struct GridStyle
{
    int titleAlignment = 0;  // sizer alignment flags
    int cellAlignment = 0;
    int leftMargin = 0;
    int columnWidth = 0;
    int rowHeight = 0;
    wxFont titleFont;
    wxFont cellFont;
    wxColour titleTextColour;
    wxColour cellTextColour;
    wxColour cellTextColour2;
    wxColour selectedCellTextColour;
    wxColour backgroundColour;
    wxColour selectedBackgroundColour;
    wxColour playingBackgroundColour;
    wxBitmap titleBackground;
    wxBitmap background;
    wxBitmap selectedBackground;
    wxBitmap focusedBackground;
    wxBitmap playingBackground;
    wxBitmap thumbnailBackground;
};

class ControlsDocument : public wxXmlDocument
{
public:
    // Empty and not loaded; published through GetControlsDocument.
    ControlsDocument();
    ~ControlsDocument() override;
    ControlsDocument(const ControlsDocument&) = delete;
    ControlsDocument& operator=(const ControlsDocument&) = delete;

    // Loads "Controls.xml" from the graphics folder as UTF-8; the answer is
    // also kept as the loaded flag. A parse error is reported in the log.
    bool Load();
    // Where Load looks: "Controls.xml" in the graphics folder.
    static wxString GetPath();
    bool IsLoaded() const { return m_loaded; }

    // The first top-level element of that name, or, with a sub-name, the
    // first child of that name inside it; null when missing or not loaded.
    wxXmlNode* FindContainer(const wxString& name, const wxString& subName = wxString()) const;

    // The "Name" of the first "String" of "StringResources" with that "Key";
    // the key itself when there is none. Not translated here.
    wxString GetString(const wxString& key) const;
    // The leading decimal number of the element's "Value"; 0 when missing.
    int GetValue(const wxString& container, const wxString& element) const;
    // "Width" and "Height" of the container's "MinSize", also given to the
    // window as its minimum size; (0, 0) and the window untouched when missing.
    wxSize GetMinSize(wxWindow* window, const wxString& container) const;

    // Switches: true when the root holds an element of that name.
    bool SupportsDLNA() const;
    bool DontCreatePlaylists() const;
    bool IgnoreBlankCD() const;

    // Appends the non-empty "Name" of every "Effect" of "EditEffects" in
    // document order; false when the skin has no "EditEffects".
    bool GetEditEffects(wxArrayString& effects) const;

    // The first child of "MediaTypeTool" in "Frame" that has an "ID"; id gets
    // its command id. Null, with id SKIN_ID_OFFSET, when there is none.
    wxXmlNode* GetMediaTypeToolId(int& id) const;
    // The first child of element that has an "ID"; id gets its command id.
    // Null, with id SKIN_ID_OFFSET, when there is none.
    static wxXmlNode* FindItemId(wxXmlNode* element, int& id);

    // Fonts. ReadFontSpec resets the record and fills it from the child of
    // that name (false, with the defaults, when there is none); the font map
    // adapts face and size to this system. GetFont reads from a container or
    // a sub-container of it; false, with the record untouched, when missing.
    static bool ReadFontSpec(wxXmlNode* parent, FontSpec& spec, const wxString& element);
    bool GetFont(const wxString& container, const wxString& subContainer, FontSpec& spec,
                 const wxString& element) const;

    // Colours: "Red", "Green" and "Blue" of the child (absent parts 0),
    // opaque; invalid when the child or the container is missing.
    static wxColour ReadColour(wxXmlNode* parent, const wxString& element);
    wxColour GetColour(const wxString& container, const wxString& element) const;

    // Fills the slots its "ITEM"s name and, with margins, the sides its
    // "MARGINS" gives; false when the container or the frame is missing.
    bool GetBitmapFrame(const wxString& container, FrameGraphics& names, FrameMargins* margins = nullptr,
                        const wxString& frameElement = wxS("BitmapFrame")) const;
    // Full path of the "BACKGROUND" graphic of the container's "BitmapFrame";
    // empty when there is none.
    wxString GetBackgroundGraphic(const wxString& container) const;

    // The container's "StatusBar": its graphic's plain name, the margins and
    // the font of its "Font" child; false when missing.
    bool GetStatusBarStyle(wxString& graphic, int& verticalMargin, int& leftMargin, FontSpec& font,
                           const wxString& container) const;
    // "Left" and "Top" of the container's "ButtonMargins"; -1 for each one
    // that is absent.
    wxPoint GetButtonMargins(const wxString& container) const;
    // The container's "grid": alignments, sizes and background pictures, the
    // title text colour, and with the fonts asked for those fonts; with the
    // cell font also the cell colours and the container's background colours.
    // False when the container or "grid" is missing.
    bool GetGridStyle(GridStyle& style, const wxString& container, bool withTitleFont, bool withCellFont) const;

    // Sizer alignment flags of the skin's words, each found anywhere in the
    // upper-cased text ("CENTER_VERTICAL" thus also centres horizontally).
    static int ReadAlignmentFlags(const wxString& words);
    // Border sides of the skin's "Padding" words; "ALL" gives every side.
    static int ReadPaddingFlags(const wxString& words);

    // Menus (ControlsDocumentMenus.cpp). Labels, help texts and titles are
    // keys translated as they are built; an accelerator after a tab is kept.
    // AddMenuItem adds one "Item" to the menu, or to the sub-menu open in
    // subMenu, which a -2 entry opens and a -3 entry closes.
    static bool AddMenuItem(wxMenu* menu, wxMenu*& subMenu, wxXmlNode* item);
    // Appends every menu of the container but "Context" under its title;
    // title gets the last title built. False when the container is missing.
    bool BuildMenuBar(wxMenuBar* menuBar, wxString& title, const wxString& container) const;
    // Puts the container's menus on the frame's bar, or takes them away,
    // through the menu manager; a "Fixed" menu stays on the bar when taken
    // away. False when the container is missing.
    bool MergeViewMenus(wxEvtHandler* handler, const wxString& container, bool add) const;
    // Fills menu with the entries of the container's "Menu" of that "Name";
    // false when there is none.
    bool BuildMenuByName(wxMenu* menu, wxString& title, const wxString& container, const wxString& name) const;
    // Fills menu from "NodeRightClick", the envelope's element and its
    // "Node" or "Album" child; false when any of them is missing.
    bool BuildNodeMenu(wxMenu* menu, const wxString& envelope, const wxString& kind) const;

    // Tool lists (ControlsDocumentTools.cpp). Every "Item" of a list becomes
    // a window, created hidden as a rule, and a record for the caller.
    // An entry belongs to the top bar when its "Toolbar" reads "TOP" in any case.
    static bool IsTopToolItem(const wxXmlNode* item);
    // The record of an "Item" without its window: command id, proportion,
    // alignment and border flags, border.
    static std::unique_ptr<ToolItem> ReadToolItem(wxXmlNode* item);
    // Makes the windows of the list's entries on the top or bottom parent
    // and appends their records to the matching list.
    void CreateToolItems(wxWindow* topParent, wxWindow* bottomParent, ToolItemList& top, ToolItemList& bottom,
                         wxXmlNode* list) const;
    // CreateToolItems on the container's list; false when it is missing.
    bool BuildToolbars(wxWindow* topParent, wxWindow* bottomParent, ToolItemList& top, ToolItemList& bottom,
                       const wxString& container, const wxString& listName) const;
    // Makes only the list's top entries, on the one parent, then places every
    // record of items in the sizer; false when the list is missing.
    bool BuildToolSizer(wxWindow* parent, ToolItemList& items, wxSizer* sizer, const wxString& container,
                        const wxString& listName) const;
    // A framed search field with its clear button, inside the panel.
    void CreateSearchGroup(wxPanel* panel, wxXmlNode* item) const;
    // The blank disc's capacity: the item's "SubItem" label and meter in a frame.
    void CreateSubItemPanel(wxPanel* panel, wxXmlNode* item) const;
    // A slider from the container's element of that name, or from the
    // container itself without a name, when its "Type" is "Slider"; shown.
    // Null when it is missing or of another type.
    VDSlider* CreateSlider(const wxString& container, const wxString& element, wxWindow* parent) const;
    // Gives the bar the three pieces of the container's element named by the
    // prefix and "ToolbarBkgdBitmaps"; false when it is missing.
    bool LoadToolbarBackground(Toolbar* toolbar, const wxString& prefix, const wxString& container) const;

private:
    std::unique_ptr<ToolItem> CreateToolItem(wxWindow* parent, wxXmlNode* item) const;
    wxWindow* CreateToolWindow(wxWindow* parent, wxXmlNode* item, wxWindowID id) const;
    bool HasSwitch(const wxString& name) const;

    bool m_loaded = false;
};

// The application's skin document; null before it exists and after it is gone.
ControlsDocument* GetControlsDocument();

// Loads the picture named by the element's attribute from the graphics
// folder; an absent or empty attribute leaves the bitmap as it was.
void LoadSkinBitmapAttr(wxBitmap& bitmap, wxXmlNode* element, const wxString& graphicsFolder,
                        const wxString& attribute);
