#pragma once
// The application object. It owns the process-wide objects every part of the
// program reaches through global accessors, starts the program in OnInit (one
// instance per user; settings, log, locale, splash, skin, libraries, main
// window) and releases the process-wide state in OnExit. GUI thread only.

#include "app/MenuCommandInbox.h"
#include "app/ModalWindows.h"
#include "app/NodeController.h"
#include "app/ToolOpeners.h"
#include "app/WindowDumpWriter.h"
#include "app/ZMSplashScreen.h"
#include "core/CurlGlobal.h"
#include "core/GraphicsFolder.h"
#include "core/MenuManager.h"
#include "platform/InstanceLock.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxConfigBase;
class wxLog;

class ZoltApp : public wxApp
{
public:
    ZoltApp();
    ~ZoltApp() override;

    bool OnInit() override;
    int OnExit() override;

    // Installs the user's Config.txt from the one beside the program, names
    // the application after its "/AppName" and makes the user's file the
    // global configuration, recording every default that is read.
    wxConfigBase* LoadConfiguration();
    // Writes the settings of the run, and deletes them; a failure is told with its cause.
    void SaveConfiguration();
    // The scheduled run of the update program; true when it was started.
    bool CheckForUpdates(const wxString& localeName);
    // Takes the installer's record (camera model and locale) once per user.
    void InitAppDataFolder();
    // Asks the splash, when it is up, to close.
    void CloseSplash();
    // A signal asked the program to end, and it is ending.
    bool IsEndRequested() const { return m_endRequested; }

private:
    // Takes the single-instance lock beside the library; false, with the
    // user told why, when this start must end: another one holds it, or it
    // cannot be taken in a folder that could be written.
    bool TakeInstanceLock();
    // A signal asked the program to end: the modal windows end as by their
    // Cancel, then the main window closes as by its close button, stopping
    // running jobs without asking.
    void OnEndRequest();
    // The main window closes once every modal window and its loop have
    // ended, back in the main loop: the code that opened them still runs.
    void OnEndTimer(wxTimerEvent& event);
    void StartLogFile();
    // A skin folder of the settings that is missing or holds no skin is
    // named to the user, and the installed settings' folder serves instead.
    void UseOwnSkinIfMissing();
    void ShowSplash();
    // False when the user chose to quit while it was being made.
    bool CreateMainFrame();

    MenuManager m_menuManager;
    GraphicsFolder m_graphicsFolder;
    ControlsDocument m_controls;
    // libcurl's global state for the whole run.
    CurlGlobal m_curl;
    // Held for the whole run: it goes after the controller below, and so
    // after the library has closed.
    platform::InstanceLock m_instanceLock;
    wxWeakRef<ZMSplashScreen> m_splash;
    AppState m_appState;
    // What the views open the tools through, published for the whole run.
    ToolOpeners m_toolOpeners;
    // The sources, the tree's controller and the worker-thread registry; its
    // nodes go before the skin and the folders they use.
    NodeController m_nodeController;
    // The toolkit's own target while the log goes to the log file.
    wxLog* m_previousLog = nullptr;
    ModalWindows m_modalWindows;
    bool m_endRequested = false;
    wxTimer m_endTimer;
    // Only while the end-to-end tests ask for it.
    std::unique_ptr<WindowDumpWriter> m_dumpWriter;
    std::unique_ptr<MenuCommandInbox> m_menuCommands;
};
