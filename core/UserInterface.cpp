/*
 * Routes message boxes, choice and text prompts, file pickers, the busy cursor and link or folder
 * opening through one replaceable object. The free functions at the end forward to whatever
 * GetUserInterface returns: the wxWidgets implementation until SetUserInterface puts another in
 * its place. ShowMessageBox alone looks at the calling thread and queues a worker's message for
 * the GUI thread. The other functions run directly on the caller's thread, so with the desktop
 * implementation they belong on the GUI thread.
 */
#include "core/UserInterface.h"

#include "platform/Browser.h"
#include "platform/FolderWindow.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace {

class DesktopUserInterface : public UserInterface
{
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        return wxMessageBox(text, caption, style, parent);
    }

    int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                  int initial, wxWindow* parent) override
    {
        wxSingleChoiceDialog dialog(parent, message, caption, choices);
        // An index outside the choices, such as -1, leaves the dialog's own initial selection.
        if (initial >= 0 && initial < static_cast<int>(choices.size()))
            dialog.SetSelection(initial);
        // The list's scroll bar is always there, and GTK cannot fit it into a
        // list sized for one to three entries: such a list is made four rows
        // tall.
        for (wxWindow* child : dialog.GetChildren()) {
            if (auto* list = wxDynamicCast(child, wxListBox)) {
                // With a character height of 16 this gives 4 * (16 + 8) = 96 pixels; a list 60
                // pixels tall is raised to that, one of 120 stays.
                const int fourRows = 4 * (list->GetCharHeight() + 8);
                if (list->GetSize().y < fourRows) {
                    list->SetMinSize(wxSize(list->GetMinSize().x, fourRows));
                    // The new minimum takes effect only once the sizer refits the dialog, which
                    // changes its size, hence the centring afterwards.
                    dialog.GetSizer()->SetSizeHints(&dialog);
                    dialog.Centre();
                }
            }
        }
        // Cancel gives -1, since 0 is a valid choice.
        return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
    }

    bool AskText(const wxString& message, const wxString& caption, const wxString& initial, wxString& answer,
                 wxWindow* parent) override
    {
        wxTextEntryDialog dialog(parent, message, caption, initial, wxOK | wxCANCEL | wxCENTRE);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        // Reached only on OK, so a cancelled prompt leaves the caller's string as it was; an empty
        // text confirmed with OK still counts as an answer.
        answer = dialog.GetValue();
        return true;
    }

    wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard, long style,
                        wxWindow* parent) override
    {
        return wxFileSelector(message, folder, wxString(), wxString(), wildcard, style, parent);
    }

    // wxWidgets counts these calls, so each BeginBusy needs its own EndBusy before the normal
    // cursor returns.
    void BeginBusy() override { wxBeginBusyCursor(); }
    void EndBusy() override { wxEndBusyCursor(); }
    bool OpenLink(const wxString& url) override { return platform::OpenInBrowser(url); }
    bool OpenFolder(const wxString& folder) override { return platform::OpenFolderWindow(folder); }
};

DesktopUserInterface g_desktop;
UserInterface* g_current = &g_desktop;

} // namespace

UserInterface& GetUserInterface()
{
    return *g_current;
}

void SetUserInterface(UserInterface* ui)
{
    // Null brings the desktop implementation back. The pointer is not owned: the object must
    // outlive its use here.
    g_current = ui ? ui : &g_desktop;
}

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // Headless runs have a console application, which queues calls as well (wxTheApp would claim a GUI one).
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!wxIsMainThread() && app) {
        // A worker never waits for the GUI thread; the box shows once the GUI gets to it.
        const wxString t = text, c = caption;
        // The strings are captured by value because the caller's references may be gone when the
        // call runs; the parent window is dropped for the same reason. The interface is looked up
        // at that later moment.
        app->CallAfter([t, c, style] { GetUserInterface().ShowMessage(t, c, style, nullptr); });
        // Returned before the box is shown, so it is not the user's answer.
        return wxOK;
    }
    return GetUserInterface().ShowMessage(text, caption, style, parent);
}

bool AskText(const wxString& message, const wxString& caption, const wxString& initial, wxString& answer,
             wxWindow* parent)
{
    return GetUserInterface().AskText(message, caption, initial, answer, parent);
}

wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard, long style,
                    wxWindow* parent)
{
    return GetUserInterface().ChooseFile(message, folder, wildcard, style, parent);
}

int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
              int initial, wxWindow* parent)
{
    return GetUserInterface().ChooseOne(message, caption, choices, initial, parent);
}

bool OpenLink(const wxString& url)
{
    return GetUserInterface().OpenLink(url);
}

bool OpenFolder(const wxString& folder)
{
    return GetUserInterface().OpenFolder(folder);
}
