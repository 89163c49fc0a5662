// The skin's tool lists: one window and one ToolItem record per "Item", for
// the callers to place on their tool bars or in a sizer of their own.

#include "ui/ControlsDocument.h"

#include "core/XmlFunctions.h"
#include "ui/SkinElements.h"
#include "ui/Toolbar.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

wxString ReadWords(const wxXmlNode* item, const wxString& attribute)
{
    return item->GetAttribute(attribute).Upper();
}

// Labels and choices take the skin's id only when it is a real one.
wxWindowID OptionalWindowId(const wxXmlNode* item)
{
    const int id = GetXmlAttrInt(const_cast<wxXmlNode*>(item), wxS("ID"));
    return id > 0 ? id + SKIN_ID_OFFSET : wxID_ANY;
}

wxPanel* CreateToolPanel(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       wxS("panel"));
}

} // namespace

bool ControlsDocument::IsTopToolItem(const wxXmlNode* item)
{
    return ReadWords(item, wxS("Toolbar")) == wxS("TOP");
}

std::unique_ptr<ToolItem> ControlsDocument::ReadToolItem(wxXmlNode* item)
{
    const int flags = ReadAlignmentFlags(item->GetAttribute(wxS("Alignment"))) |
                      ReadPaddingFlags(item->GetAttribute(wxS("Padding")));
    return std::make_unique<ToolItem>(nullptr, GetXmlAttrInt(item, wxS("ID")) + SKIN_ID_OFFSET,
                                      GetXmlAttrInt(item, wxS("Proportion")), flags,
                                      GetXmlAttrInt(item, wxS("Margin")));
}

std::unique_ptr<ToolItem> ControlsDocument::CreateToolItem(wxWindow* parent, wxXmlNode* item) const
{
    std::unique_ptr<ToolItem> record = ReadToolItem(item);
    record->SetWindow(CreateToolWindow(parent, item, record->GetId()));
    return record;
}

wxWindow* ControlsDocument::CreateToolWindow(wxWindow* parent, wxXmlNode* item, wxWindowID id) const
{
    const wxString type = ReadWords(item, wxS("Type"));
    if (type == wxS("SEARCHGROUP") || type == wxS("BLANKCDCAPACITY")) {
        wxPanel* panel = CreateToolPanel(parent);
        if (type == wxS("SEARCHGROUP"))
            CreateSearchGroup(panel, item);
        else
            CreateSubItemPanel(panel, item);
        return panel;
    }
    if (type == wxS("TEXTCONTROL"))
        return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("text"));
    if (type == wxS("CHOICE"))
        return new wxChoice(parent, OptionalWindowId(item), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                            wxDefaultValidator, wxS("choice"));
    return nullptr;
}

void ControlsDocument::CreateToolItems(wxWindow* topParent, wxWindow* bottomParent, ToolItemList& top,
                                       ToolItemList& bottom, wxXmlNode* list) const
{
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
        if (IsTopToolItem(item))
            items.push_back(CreateToolItem(parent, item));
    }
    for (const auto& record : items)
        record->AddToSizer(sizer);
    return true;
}

void ControlsDocument::CreateSearchGroup(wxPanel* panel, wxXmlNode* item) const
{
    (void)panel;
    (void)item;
}

void ControlsDocument::CreateSubItemPanel(wxPanel* panel, wxXmlNode* item) const
{
    (void)panel;
    (void)item;
}

bool ControlsDocument::LoadToolbarBackground(Toolbar* toolbar, const wxString& prefix,
                                             const wxString& container) const
{
    const wxXmlNode* background = FindContainer(container, prefix + wxS("ToolbarBkgdBitmaps"));
    if (!background)
        return false;
    toolbar->SetBackground(background->GetAttribute(wxS("Left")), background->GetAttribute(wxS("Right")),
                           background->GetAttribute(wxS("Middle")));
    return true;
}
