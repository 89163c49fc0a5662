// The skin's tool lists: one window and one ToolItem record per "Item", for
// the callers to place on their tool bars or in a sizer of their own.

#include "ui/ControlsDocument.h"

#include "core/XmlFunctions.h"
#include "ui/SkinElements.h"
#include "ui/SkinGraphics.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDProgressSlider.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Upper-casing lets callers compare against capital words whatever case the skin uses. A missing
// attribute gives empty text, which matches none of them.
wxString ReadWords(const wxXmlNode* item, const wxString& attribute)
{
    return item->GetAttribute(attribute).Upper();
}

int ReadNumber(const wxXmlNode* item, const wxString& attribute)
{
    // The helpers here hold the item as const, while GetXmlAttrInt is handed a non-const node,
    // hence the cast.
    return GetXmlAttrInt(const_cast<wxXmlNode*>(item), attribute);
}

wxString ReadGraphicPath(const wxXmlNode* item, const wxString& attribute)
{
    return FindSkinGraphic(item->GetAttribute(attribute));
}

// Labels and choices take the skin's id only when it is a real one.
wxWindowID OptionalWindowId(const wxXmlNode* item)
{
    const int id = ReadNumber(item, wxS("ID"));
    // ID 10 becomes 6009. Zero, a negative number or no ID lets the toolkit pick an id, so that
    // several such labels do not share the bare offset 5999.
    return id > 0 ? id + SKIN_ID_OFFSET : wxID_ANY;
}

wxPanel* CreateToolPanel(wxWindow* parent)
{
    // wxTAB_TRAVERSAL lets the Tab key move between the controls placed on the panel, such as the
    // search field and its clear button.
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       wxS("panel"));
}

// Hands the control the untranslated key, not a text, and sets nothing when the skin gives none.
// Returning the same pointer with its own type lets the call wrap a new expression.
template <typename Control>
Control* WithToolTip(Control* control, const wxXmlNode* item)
{
    const wxString key = item->GetAttribute(wxS("Tooltip"));
    if (!key.empty())
        control->SetToolTipKey(key);
    return control;
}

// For controls that must not show before their owner has placed them. Returns its argument so that
// it can be nested around WithToolTip.
template <typename Control>
Control* Hidden(Control* control)
{
    control->Hide();
    return control;
}

wxWindow* CreateBitmapButton(wxWindow* parent, const wxXmlNode* item, wxWindowID id)
{
    const wxString image = ReadGraphicPath(item, wxS("Graphic"));
    const wxString caption = item->GetAttribute(wxS("Text"));
    // The caption picks the class: without "Text" the button is a picture alone. With it, the
    // button receives the key as well as its translation, and a font name that falls back to
    // "Dialogs".
    if (caption.empty())
        return Hidden(WithToolTip(new VDBitmapButton(parent, id, image), item));
    return Hidden(WithToolTip(new XMLBitmapButton(parent, id, image, caption, TranslateSkinKey(caption),
                                                  item->GetAttribute(wxS("Font"), wxS("Dialogs"))),
                              item));
}

wxWindow* CreateTextLabel(wxWindow* parent, const wxXmlNode* item)
{
    const wxString key = item->GetAttribute(wxS("Text"));
    const wxString container = item->GetAttribute(wxS("Container"));
    const wxString name = wxS("staticText");
    // With a "Container" the label gets that name as an extra argument and so uses another
    // constructor. The key is passed next to the translated text in both cases.
    if (container.empty())
        return new wxTrnspStaticText(parent, OptionalWindowId(item), key, TranslateSkinKey(key), wxDefaultPosition,
                                     wxDefaultSize, 0, name);
    return new wxTrnspStaticText(parent, OptionalWindowId(item), key, TranslateSkinKey(key), container,
                                 wxDefaultPosition, wxDefaultSize, 0, name);
}

// Works out the id from the item itself because CreateSlider calls it without a ToolItem record.
// The slider is returned visible, and a caller that wants it hidden has to wrap it.
VDSlider* CreateToolSlider(wxWindow* parent, const wxXmlNode* item)
{
    return WithToolTip(new VDSlider(parent, ReadNumber(item, wxS("ID")) + SKIN_ID_OFFSET,
                                    ReadGraphicPath(item, wxS("Graphic")), ReadGraphicPath(item, wxS("ThumbGraphic")),
                                    ReadNumber(item, wxS("Min")), ReadNumber(item, wxS("Max")),
                                    ReadNumber(item, wxS("LeftMargin")), ReadNumber(item, wxS("RightMargin"))),
                       item);
}

// The id is a parameter because the two callers get it differently: from the record for a tool
// item, and from the "SubItem" for the meter of the disc panel.
VDProgressSlider* CreateProgressSlider(wxWindow* parent, const wxXmlNode* item, wxWindowID id)
{
    return WithToolTip(
        new VDProgressSlider(parent, id, ReadGraphicPath(item, wxS("LeftGraphic")),
                             ReadGraphicPath(item, wxS("MidGraphic")), ReadGraphicPath(item, wxS("RightGraphic")),
                             ReadGraphicPath(item, wxS("ProgressLeftGraphic")),
                             ReadGraphicPath(item, wxS("ProgressMidGraphic")),
                             ReadGraphicPath(item, wxS("ProgressRightGraphic")),
                             ReadGraphicPath(item, wxS("ThumbGraphic")), ReadNumber(item, wxS("Width")),
                             ReadNumber(item, wxS("Min")), ReadNumber(item, wxS("Max"))),
        item);
}

// Adds to a box sizer without the alignments it would only complain about.
void AddToBox(wxSizer* sizer, wxWindow* window, int proportion, int flags, int border)
{
    sizer->Add(window, proportion, ToolItem::FitFlagsToSizer(sizer, flags), border);
}

} // namespace

bool ControlsDocument::IsTopToolItem(const wxXmlNode* item)
{
    // An entry without a "Toolbar", or with any other word, therefore belongs to the bottom bar.
    return ReadWords(item, wxS("Toolbar")) == wxS("TOP");
}

std::unique_ptr<ToolItem> ControlsDocument::ReadToolItem(wxXmlNode* item)
{
    // Alignment and border sides share one flag word, as wxSizer expects. Padding "Left" with
    // Margin 4 gives a border of 4 pixels on the left only, and ID 42 gives the command id 6041.
    const int flags = ReadAlignmentFlags(item->GetAttribute(wxS("Alignment"))) |
                      ReadPaddingFlags(item->GetAttribute(wxS("Padding")));
    return std::make_unique<ToolItem>(nullptr, GetXmlAttrInt(item, wxS("ID")) + SKIN_ID_OFFSET,
                                      GetXmlAttrInt(item, wxS("Proportion")), flags,
                                      GetXmlAttrInt(item, wxS("Margin")));
}

std::unique_ptr<ToolItem> ControlsDocument::CreateToolItem(wxWindow* parent, wxXmlNode* item) const
{
    std::unique_ptr<ToolItem> record = ReadToolItem(item);
    // The record is read first because the window is created with its id. For an unknown type the
    // window is null, and the record is still returned and listed.
    record->SetWindow(CreateToolWindow(parent, item, record->GetId()));
    return record;
}

wxWindow* ControlsDocument::CreateToolWindow(wxWindow* parent, wxXmlNode* item, wxWindowID id) const
{
    const wxString type = ReadWords(item, wxS("Type"));
    // These two types are groups: a plain panel is made first and then filled with child controls
    // that carry ids of their own. The panel itself takes wxID_ANY, not the id of the record.
    if (type == wxS("SEARCHGROUP") || type == wxS("BLANKCDCAPACITY")) {
        wxPanel* panel = CreateToolPanel(parent);
        if (type == wxS("SEARCHGROUP"))
            CreateSearchGroup(panel, item);
        else
            CreateSubItemPanel(panel, item);
        return panel;
    }
    if (type == wxS("BITMAPBUTTON"))
        return CreateBitmapButton(parent, item, id);
    // Hidden here and not in CreateToolSlider, since CreateSlider uses the same helper for a
    // slider that must be visible.
    if (type == wxS("SLIDER"))
        return Hidden(CreateToolSlider(parent, item));
    if (type == wxS("PROGRESSSLIDER"))
        return CreateProgressSlider(parent, item, id);
    if (type == wxS("TEXTLABEL"))
        return CreateTextLabel(parent, item);
    if (type == wxS("XMLTEXTCONTROL"))
        return new XMLTextCtrl(parent, id, wxString(), item->GetAttribute(wxS("Container")), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, wxS("text"));
    if (type == wxS("TEXTCONTROL"))
        return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("text"));
    // Like labels, a choice does not take the id passed in: without a positive "ID" its window id
    // differs from the one in its record.
    if (type == wxS("CHOICE"))
        return new wxChoice(parent, OptionalWindowId(item), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                            wxDefaultValidator, wxS("choice"));
    return nullptr;
}

void ControlsDocument::CreateToolItems(wxWindow* topParent, wxWindow* bottomParent, ToolItemList& top,
                                       ToolItemList& bottom, wxXmlNode* list) const
{
    // Entries keep their document order within each list. The lists are appended to, not cleared,
    // and each window is a child of its parent, which destroys it in the wxWidgets manner.
    for (wxXmlNode* item : GetChildElements(list, wxS("Item"))) {
        if (IsTopToolItem(item))
            top.push_back(CreateToolItem(topParent, item));
        else
            bottom.push_back(CreateToolItem(bottomParent, item));
    }
}

bool ControlsDocument::BuildToolbars(wxWindow* topParent, wxWindow* bottomParent, ToolItemList& top,
                                     ToolItemList& bottom, const wxString& container,
                                     const wxString& listName) const
{
    wxXmlNode* list = FindContainer(container, listName);
    if (!list)
        return false;
    CreateToolItems(topParent, bottomParent, top, bottom, list);
    return true;
}

bool ControlsDocument::BuildToolSizer(wxWindow* parent, ToolItemList& items, wxSizer* sizer,
                                      const wxString& container, const wxString& listName) const
{
    wxXmlNode* list = FindContainer(container, listName);
    if (!list)
        return false;
    for (wxXmlNode* item : GetChildElements(list, wxS("Item"))) {
        // Bottom entries are skipped without making a window, as there is only one parent to put
        // them on.
        if (IsTopToolItem(item))
            items.push_back(CreateToolItem(parent, item));
    }
    // Covers the whole list, including records the caller had in it before the call. Calling again
    // with the same list would add the earlier windows a second time, so start with a fresh one
    // for each sizer.
    for (const auto& record : items)
        record->AddToSizer(sizer);
    return true;
}

void ControlsDocument::CreateSearchGroup(wxPanel* panel, wxXmlNode* item) const
{
    auto* sizer = new VDBitmapSizer(wxHORIZONTAL, panel, item->GetAttribute(wxS("Frame")));
    // From here on the panel owns the sizer and deletes it. The frame around the group is named by
    // the item's "Frame" attribute.
    panel->SetSizer(sizer);
    const int fieldHeight = sizer->GetLeftHeight() - sizer->GetLeftTopHeight() + sizer->GetLeftBottomHeight();
    auto* field = new XMLTextCtrl(panel, ReadNumber(item, wxS("TextID")) + SKIN_ID_OFFSET, wxString(),
                                  item->GetAttribute(wxS("Container"), wxS("Dialogs")), wxDefaultPosition,
                                  wxSize(ReadNumber(item, wxS("TextWidth")), fieldHeight), wxNO_BORDER,
                                  wxDefaultValidator, wxS("text"));
    // Proportion 1 gives the field all the spare width, which pushes the clear button, added with
    // proportion 0, to the right end. The 3 below is the gap in pixels between the two.
    AddToBox(sizer, field, 1, wxALIGN_CENTER_VERTICAL, 0);
    auto* clear = new VDBitmapButton(panel, ReadNumber(item, wxS("CancelBtnID")) + SKIN_ID_OFFSET,
                                     ReadGraphicPath(item, wxS("CancelGraphic")));
    AddToBox(sizer, clear, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT, 3);
    // Comes last, because the panel can only take its size from the sizer once both controls are
    // in it.
    sizer->Fit(panel);
}

void ControlsDocument::CreateSubItemPanel(wxPanel* panel, wxXmlNode* item) const
{
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, item->GetAttribute(wxS("Frame")));
    panel->SetSizer(sizer);
    bool first = true;
    // Only labels and progress sliders are understood here. Another type adds nothing, but still
    // counts as an entry for the spacing below.
    for (wxXmlNode* subItem : GetChildElements(item, wxS("SubItem"))) {
        const wxString type = ReadWords(subItem, wxS("Type"));
        wxWindow* window = nullptr;
        if (type == wxS("TEXTLABEL")) {
            window = CreateTextLabel(panel, subItem);
        } else if (type == wxS("PROGRESSSLIDER")) {
            VDProgressSlider* meter =
                CreateProgressSlider(panel, subItem, ReadNumber(subItem, wxS("ID")) + SKIN_ID_OFFSET);
            meter->m_clickable = false;  // it shows how full the disc is
            window = meter;
        }
        if (window) {
            // The first entry gets 5 pixels below it, which separates the label from the meter,
            // and later entries get none.
            AddToBox(sizer, window, 0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, first ? 5 : 0);
            sizer->Fit(panel);
        }
        first = false;
    }
}

VDSlider* ControlsDocument::CreateSlider(const wxString& container, const wxString& element, wxWindow* parent) const
{
    const wxXmlNode* slider = FindContainer(container, element);
    // The type is compared as written, so "SLIDER" is refused here although CreateToolWindow
    // accepts it in any case. The null test comes first because the lookup may find nothing.
    if (!slider || slider->GetAttribute(wxS("Type")) != wxS("Slider"))
        return nullptr;
    return CreateToolSlider(parent, slider);
}

bool ControlsDocument::LoadToolbarBackground(Toolbar* toolbar, const wxString& prefix,
                                             const wxString& container) const
{
    // The prefix is joined directly to the fixed ending: "Top" looks for "TopToolbarBkgdBitmaps",
    // and an empty prefix for the ending alone.
    const wxXmlNode* background = FindContainer(container, prefix + wxS("ToolbarBkgdBitmaps"));
    if (!background)
        return false;
    // Passes the names as they stand in the skin, not resolved to full paths as the button
    // graphics are. An absent attribute is passed as empty text.
    toolbar->SetBackground(background->GetAttribute(wxS("Left")), background->GetAttribute(wxS("Right")),
                           background->GetAttribute(wxS("Middle")));
    return true;
}
