#pragma once
// The one road from program code to the user's eyes: message boxes, single
// choices, the busy cursor, opening links and folders. Code calls the free
// functions; tests install a recording implementation so nothing blocks on a
// window.
// Worker threads may call ShowMessageBox: the box is handed to the GUI thread
// (GTK must only be touched there) and the call returns wxOK at once.

#include <wx/string.h>
#include <wx/arrstr.h>
#include <wx/defs.h>

class wxWindow;

class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // Returns wxOK, wxYES, wxNO or wxCANCEL like wxMessageBox.
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) = 0;
    // Returns the chosen index, or -1 when the user cancels.
    virtual int ChooseOne(const wxString& message, const wxString& caption,
                          const wxArrayString& choices, int initial, wxWindow* parent) = 0;
    // The entered text, or false when the user cancels.
    virtual bool AskText(const wxString& message, const wxString& caption, const wxString& initial,
                         wxString& answer, wxWindow* parent) = 0;
    // A path chosen in the file dialog (style wxFD_OPEN or wxFD_SAVE with its
    // flags); empty when the user cancels.
    virtual wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard,
                                long style, wxWindow* parent) = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual bool OpenLink(const wxString& url) = 0;
    // Shows a local folder in the desktop's file manager.
    virtual bool OpenFolder(const wxString& folder) = 0;
};

// The implementation in use; the desktop one unless a test installed another.
UserInterface& GetUserInterface();
// Installs ui (not owned); null restores the desktop implementation.
void SetUserInterface(UserInterface* ui);

int ShowMessageBox(const wxString& text, const wxString& caption = wxS("Message"),
                   long style = wxOK, wxWindow* parent = nullptr);
int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
              int initial = 0, wxWindow* parent = nullptr);
bool AskText(const wxString& message, const wxString& caption, const wxString& initial, wxString& answer,
             wxWindow* parent = nullptr);
wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard, long style,
                    wxWindow* parent = nullptr);
// Opens http:, https: and mailto: links only; false for any other text.
bool OpenLink(const wxString& url);
// Opens a folder that exists in the desktop's file manager; false otherwise.
bool OpenFolder(const wxString& folder);

// Shows the busy cursor for its lifetime.
class BusyScope
{
public:
    BusyScope() { GetUserInterface().BeginBusy(); }
    ~BusyScope() { GetUserInterface().EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
