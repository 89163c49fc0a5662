#include "app/MenuCommandInbox.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace {

const int INTERVAL_MS = 100;

} // namespace

std::unique_ptr<MenuCommandInbox> MenuCommandInbox::StartFromEnvironment()
{
    wxString path;
    if (!wxGetEnv(wxS("ZM_MENU_COMMANDS"), &path) || path.empty())
        return nullptr;
    std::unique_ptr<MenuCommandInbox> inbox(new MenuCommandInbox(path));
    inbox->Start(INTERVAL_MS);
    return inbox;
}

void MenuCommandInbox::Notify()
{
    // A command's modal window runs the timer again meanwhile.
    if (m_running || !wxFileName::FileExists(m_path))
        return;
    wxString text;
    {
        wxFFile file(m_path, wxS("r"));
        if (!file.IsOpened() || !file.ReadAll(&text))
            return;
    }
    wxRemoveFile(m_path);
    m_running = true;
    // The input the display sent before goes first, as a user's menu choice
    // follows whatever they typed or clicked: the timer may come before it.
    wxTheApp->Yield(true);
    wxStringTokenizer lines(text, wxS("\n"));
    while (lines.HasMoreTokens()) {
        long id = 0;
        if (lines.GetNextToken().Trim().Trim(false).ToLong(&id))
            Choose(int(id));
    }
    m_running = false;
}

void MenuCommandInbox::Choose(int id)
{
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame);
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    wxMenu* menu = nullptr;
    wxMenuItem* item = bar ? bar->FindItem(id, &menu) : nullptr;
    if (!item || !menu || item->IsSeparator() || item->IsSubMenu()) {
        Report(wxS("missing"), id);
        return;
    }
    // What opening the item's menu does first.
    menu->UpdateUI(frame->GetEventHandler());
    if (!item->IsEnabled()) {
        Report(wxS("disabled"), id);
        return;
    }
    Report(wxS("sent"), id);
    if (item->IsCheckable())
        item->Check(!item->IsChecked());
    menu->SendEvent(id, item->IsCheckable() ? int(item->IsChecked()) : -1);
}

void MenuCommandInbox::Report(const wxString& word, int id) const
{
    wxFFile log(m_path + wxS(".log"), wxS("a"));
    if (log.IsOpened()) {
        log.Write(wxString::Format(wxS("%s %d\n"), word, id));
        log.Flush();
    }
}
