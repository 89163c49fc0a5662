#pragma once
// The variable part of the main frame's menu bar: the menus each content view
// brings along. They sit behind the frame's own first menu; their items are
// connected to the frame's single menu-command handler, and for every item id
// the manager remembers which handler (the view or envelope owning the menu)
// the frame should pass the command on to. GUI thread only.

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxFrame;
class wxMenu;
class wxMenuBar;

struct MenuHandler
{
    int id;
    wxEvtHandler* handler;
};

class MenuManager
{
public:
    MenuManager() = default;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // Called by the frame once its own menu bar is built; view menus are
    // inserted from insertPos on. frameHandler is a method of the frame.
    void Init(wxMenuBar* menuBar, int insertPos, wxFrame* frame, wxObjectEventFunction frameHandler);

    // Puts a view's menu on the bar, or, when a menu of that title is already
    // there (the caller filled that very menu), continues after it. A "File"
    // menu ends with a separator and "Quit". Routes every item to handler.
    void AddMenu(wxMenu* menu, const wxString& title, wxEvtHandler* handler);
    // Forgets the menu's item ids and empties it; with deleteMenu it also
    // leaves the bar and is deleted.
    void RemoveMenu(const wxString& title, bool deleteMenu);
    wxMenu* FindMenu(const wxString& title) const;
    // The handler recorded first for a menu item id, or null.
    wxEvtHandler* GetHandler(int id) const;
    // Connects the frame to the menu's items (and those of first-level
    // sub-menus) and records handler for each.
    void ConnectMenuItems(wxMenu* menu, wxEvtHandler* handler);

    void FreezeMenuBar();
    void ThawMenuBar();

private:
    void ConnectItem(int id, wxEvtHandler* handler);
    void ForgetItem(int id);

    int m_insertPos = -1;
    wxMenuBar* m_menuBar = nullptr;
    wxObjectEventFunction m_frameHandler = nullptr;
    wxFrame* m_frame = nullptr;
    std::vector<MenuHandler> m_handlers;
};

// The application's object, published once at start-up.
void SetMenuManagerInstance(MenuManager* manager);
MenuManager* GetMenuManagerInstance();
