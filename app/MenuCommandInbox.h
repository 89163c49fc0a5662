#pragma once
// For the end-to-end tests of the program: while the environment names a file
// in ZM_MENU_COMMANDS, the menu command ids written there (one a line) are
// taken ten times a second and chosen on the main frame's menu bar as a user
// chooses them: only an item the bar holds and its update rule leaves enabled,
// a check item changing its mark. What became of each id is appended to the
// file named like it with ".log" ("sent ID", "disabled ID" or "missing ID")
// before the command runs, since a command may open a modal window; none is
// taken while one runs. The input the display sent before a command is handled
// before it. Nothing runs without the variable. GUI thread.

#include <wx/timer.h>

#include <memory>

class MenuCommandInbox : public wxTimer
{
public:
    // Null unless the environment names the file.
    static std::unique_ptr<MenuCommandInbox> StartFromEnvironment();

    void Notify() override;

private:
    explicit MenuCommandInbox(const wxString& path) : m_path(path) {}

    // On the menu bar of the application's top window.
    void Choose(int id);
    void Report(const wxString& word, int id) const;

    wxString m_path;
    bool m_running = false;
};
