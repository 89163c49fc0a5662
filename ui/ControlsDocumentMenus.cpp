// The skin's menus: the menu bar, the menus a view merges into it while it is
// active, the context menus of windows and the pop-up menus of the tree's nodes.

#include "ui/ControlsDocument.h"

#include "core/CameraList.h"
#include "core/MenuManager.h"
#include "core/XmlFunctions.h"
#include "ui/SkinElements.h"

#include <wx/menu.h>

#include <vector>

namespace {

enum MenuEntryId
{
    MENU_OPEN_SUBMENU = -2,
    MENU_CLOSE_SUBMENU = -3,
    MENU_CAMERA_MODELS = -4,
};

const wxString CONTEXT_MENU = wxS("Context");

// The accelerator after the first tab is not a text to translate.
wxString TranslateMenuLabel(const wxString& label)
{
    const size_t tab = label.find(wxS('\t'));
    if (tab == wxString::npos)
        return TranslateSkinKey(label);
    return TranslateSkinKey(label.substr(0, tab)) + label.substr(tab);
}

wxString ReadMenuTitle(const wxXmlNode* title)
{
    return TranslateSkinKey(title->GetNodeContent());
}

bool IsMenuBarMenu(const wxXmlNode* menu)
{
    return menu->GetAttribute(wxS("Name")) != CONTEXT_MENU;
}

// The first "Menu" of that "Name" in the container.
wxXmlNode* FindNamedMenu(const wxXmlNode* container, const wxString& name)
{
    for (wxXmlNode* menu : GetChildElements(container, wxS("Menu"))) {
        if (menu->GetAttribute(wxS("Name")) == name)
            return menu;
    }
    return nullptr;
}

// A menu of the bar: its "Title" and the "Item"s after it. Items before the
// title belong to no menu; a later "Title" is not looked at.
struct SkinMenu
{
    const wxXmlNode* title = nullptr;
    std::vector<wxXmlNode*> items;
};

SkinMenu ReadSkinMenu(const wxXmlNode* menu)
{
    SkinMenu skinMenu;
    for (wxXmlNode* child = menu->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (!skinMenu.title && child->GetName() == wxS("Title"))
            skinMenu.title = child;
        else if (skinMenu.title && child->GetName() == wxS("Item"))
            skinMenu.items.push_back(child);
    }
    return skinMenu;
}

// Sub-menus opened by the entries last only while this one menu is built.
void AddMenuItems(wxMenu* menu, const std::vector<wxXmlNode*>& items)
{
    wxMenu* subMenu = nullptr;
    for (wxXmlNode* item : items)
        ControlsDocument::AddMenuItem(menu, subMenu, item);
}

} // namespace

bool ControlsDocument::AddMenuItem(wxMenu* menu, wxMenu*& subMenu, wxXmlNode* item)
{
    wxString label = item->GetAttribute(wxS("Name"));
    if (!item->HasAttribute(wxS("Name")))
        label = item->GetAttribute(wxS("Text"));
    const int id = GetXmlAttrInt(item, wxS("ID"));
    const wxString help = TranslateSkinKey(item->GetAttribute(wxS("Tooltip")));
    const bool check = !item->GetAttribute(wxS("CheckItem")).empty();
    wxMenu* target = subMenu ? subMenu : menu;

    switch (id) {
    case MENU_OPEN_SUBMENU:
        subMenu = new wxMenu;
        menu->AppendSubMenu(subMenu, TranslateMenuLabel(label), help);
        return true;
    case MENU_CLOSE_SUBMENU:
        subMenu = nullptr;
        return true;
    case MENU_CAMERA_MODELS: {
        auto* cameras = new wxMenu;
        AppendCameraMenuItems(cameras);
        // Without a camera list the entry would open an empty menu.
        menu->AppendSubMenu(cameras, TranslateMenuLabel(label), help)->Enable(cameras->GetMenuItemCount() > 0);
        return true;
    }
    default:
        break;
    }
    if (id < 0 || label.empty()) {
        target->AppendSeparator();
        return true;
    }
    target->Append(id + SKIN_ID_OFFSET, TranslateMenuLabel(label), help, check ? wxITEM_CHECK : wxITEM_NORMAL);
    return true;
}

bool ControlsDocument::BuildMenuBar(wxMenuBar* menuBar, wxString& title, const wxString& container) const
{
    const wxXmlNode* menus = FindContainer(container);
    if (!menus)
        return false;
    MenuManager* manager = GetMenuManagerInstance();
    for (const wxXmlNode* element : GetChildElements(menus, wxS("Menu"))) {
        const SkinMenu skinMenu = ReadSkinMenu(element);
        if (!skinMenu.title || !IsMenuBarMenu(element))
            continue;
        title = ReadMenuTitle(skinMenu.title);
        if (manager && manager->FindMenu(title))
            manager->RemoveMenu(title, true);
        auto* menu = new wxMenu;
        AddMenuItems(menu, skinMenu.items);
        menuBar->Append(menu, title);
    }
    return true;
}

bool ControlsDocument::MergeViewMenus(wxEvtHandler* handler, const wxString& container, bool add) const
{
    const wxXmlNode* menus = FindContainer(container);
    if (!menus)
        return false;
    MenuManager* manager = GetMenuManagerInstance();
    if (!manager)
        return true;
    for (const wxXmlNode* element : GetChildElements(menus, wxS("Menu"))) {
        const SkinMenu skinMenu = ReadSkinMenu(element);
        if (!skinMenu.title || !IsMenuBarMenu(element))
            continue;
        const wxString title = ReadMenuTitle(skinMenu.title);
        if (!add) {
            // A fixed menu keeps its place on the bar and only loses the view's entries.
            manager->RemoveMenu(title, element->GetAttribute(wxS("Type")) != wxS("Fixed"));
            continue;
        }
        if (skinMenu.items.empty())
            continue;
        wxMenu* menu = manager->FindMenu(title);
        if (!menu)
            menu = new wxMenu;
        AddMenuItems(menu, skinMenu.items);
        manager->AddMenu(menu, title, handler);
    }
    return true;
}

bool ControlsDocument::BuildMenuByName(wxMenu* menu, wxString& title, const wxString& container,
                                       const wxString& name) const
{
    const wxXmlNode* element = FindNamedMenu(FindContainer(container), name);
    if (!element)
        return false;
    const SkinMenu skinMenu = ReadSkinMenu(element);
    title = skinMenu.title ? ReadMenuTitle(skinMenu.title) : wxString();
    AddMenuItems(menu, GetChildElements(element, wxS("Item")));
    return true;
}

bool ControlsDocument::BuildNodeMenu(wxMenu* menu, const wxString& envelope, const wxString& kind) const
{
    const wxXmlNode* entries = FindXmlChild(FindContainer(wxS("NodeRightClick"), envelope), kind);
    if (!entries)
        return false;
    AddMenuItems(menu, GetChildElements(entries, wxS("Item")));
    return true;
}
