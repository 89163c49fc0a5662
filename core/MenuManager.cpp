/*
 * Keeps the bar, the next insert position and the list of item handlers in step while views bring
 * and withdraw their menus. AddMenu places or finds the menu, then ConnectMenuItems collects its
 * item ids, connects each to the frame's handler and records the owner, which GetHandler later
 * looks up by id. RemoveMenu goes the other way. Init has to run first: until then there is no
 * bar, and adding, removing and finding menus do nothing.
 */
#include "core/MenuManager.h"

#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

const int ID_QUIT = 6119;

MenuManager* g_instance = nullptr;

void AppendQuitWhenFileMenu(wxMenu* menu, const wxString& title)
{
    // The comparison is with the translated word, so the title must be passed in the current
    // language.
    if (title != _("File"))
        return;
    menu->AppendSeparator();
    menu->Append(ID_QUIT, _("Quit"));
}

// The ids of a menu's items and of its first-level sub-menus' items;
// separators (negative ids) and items carrying a sub-menu are left out.
std::vector<int> CollectItemIds(wxMenu* menu)
{
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            for (wxMenuItem* subItem : sub->GetMenuItems())
                if (subItem->GetId() >= 0)
                    ids.push_back(subItem->GetId());
        } else if (item->GetId() >= 0) {
            ids.push_back(item->GetId());
        }
    }
    return ids;
}

} // namespace

void MenuManager::Init(wxMenuBar* menuBar, int insertPos, wxFrame* frame, wxObjectEventFunction frameHandler)
{
    m_menuBar = menuBar;
    m_insertPos = insertPos;
    m_frame = frame;
    m_frameHandler = frameHandler;
}

void MenuManager::AddMenu(wxMenu* menu, const wxString& title, wxEvtHandler* handler)
{
    if (!m_menuBar)
        return;
    const int index = m_menuBar->FindMenu(title);
    if (index == wxNOT_FOUND) {
        // Successive new menus line up left to right: with a position of 1 the first goes to 1 and
        // the next to 2.
        m_menuBar->Insert(m_insertPos, menu, title);
        ++m_insertPos;
    } else {
        // From here on the work is on the menu already on the bar, not on the pointer passed in.
        // Found at 2, it moves the next insert position to 3.
        menu = m_menuBar->GetMenu(index);
        if (!menu)
            return;
        m_insertPos = index + 1;
    }
    // Quit is appended before the items are connected, so its id is routed to handler like the
    // others.
    AppendQuitWhenFileMenu(menu, title);
    ConnectMenuItems(menu, handler);
}

void MenuManager::RemoveMenu(const wxString& title, bool deleteMenu)
{
    const int index = m_menuBar ? m_menuBar->FindMenu(title) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return;
    // The ids are read from the items themselves, so the records must be dropped before the items
    // are destroyed.
    wxMenu* menu = m_menuBar->GetMenu(index);
    for (int id : CollectItemIds(menu))
        ForgetItem(id);
    // Destroying an item destroys its sub-menu with it.
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    // Remove takes the menu off the bar and hands its ownership back, hence the delete.
    if (deleteMenu)
        delete m_menuBar->Remove(index);
    --m_insertPos;
}

wxMenu* MenuManager::FindMenu(const wxString& title) const
{
    if (!m_menuBar)
        return nullptr;
    const int index = m_menuBar->FindMenu(title);
    return index == wxNOT_FOUND ? nullptr : m_menuBar->GetMenu(index);
}

wxEvtHandler* MenuManager::GetHandler(int id) const
{
    const auto found = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [id](const MenuHandler& record) { return record.id == id; });
    return found == m_handlers.end() ? nullptr : found->handler;
}

void MenuManager::ConnectMenuItems(wxMenu* menu, wxEvtHandler* handler)
{
    for (int id : CollectItemIds(menu))
        ConnectItem(id, handler);
}

void MenuManager::FreezeMenuBar()
{
    if (m_menuBar)
        m_menuBar->Freeze();
}

void MenuManager::ThawMenuBar()
{
    // Thaw must be paired with an earlier Freeze; the test makes a lone call harmless.
    if (m_menuBar && m_menuBar->IsFrozen()) {
        m_menuBar->Thaw();
        m_menuBar->Refresh();
    }
}

void MenuManager::ConnectItem(int id, wxEvtHandler* handler)
{
    if (m_frame && m_frameHandler) {
        // One connection per id however often a view comes back.
        m_frame->Disconnect(id, wxEVT_MENU, m_frameHandler);
        m_frame->Connect(id, wxEVT_MENU, m_frameHandler);
    }
    m_handlers.push_back({id, handler});
}

// Drops the oldest record of the id, the one GetHandler answers with. If an id was recorded twice,
// the later handler takes over.
void MenuManager::ForgetItem(int id)
{
    const auto found = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [id](const MenuHandler& record) { return record.id == id; });
    if (found != m_handlers.end())
        m_handlers.erase(found);
}

void SetMenuManagerInstance(MenuManager* manager)
{
    g_instance = manager;
}

MenuManager* GetMenuManagerInstance()
{
    return g_instance;
}
