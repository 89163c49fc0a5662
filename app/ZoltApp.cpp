#include "app/ZoltApp.h"

#include "app/ProgramLocale.h"
#include "app/ProgramLog.h"
#include "app/UpdateCheck.h"
#include "app/UserConfiguration.h"
#include "app/ZMSplashScreen.h"
#include "app/ZoltFrame.h"
#include "core/LibraryDatabase.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/SettingsFile.h"
#include "core/SharedSettings.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/Version.h"
#include "metadata/MediaDecoder.h"
#include "metadata/PhotoMetadata.h"
#include "phototools/PhotoEditEngine.h"
#include "platform/EndRequests.h"
#include "platform/KnownFolders.h"
#include "ui/SkinGraphics.h"

#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstring>

namespace {

// The application's name, which names the user's folder, from the settings
// installed beside the program.
wxString ReadInstalledAppName()
{
    return ReadConfigFile(GetProgramFolderPath(wxS("Config.txt")))->Read(wxS("/AppName"), wxS("Content Zolt"));
}

// The single-instance lock lies beside the library it guards, whatever the
// session's runtime folder.
wxString GetLockPath()
{
    return JoinPath(GetUserDataFolder(), wxString::Format(wxS("ZoltManager-%s"), wxGetUserId()));
}

} // namespace

ZoltApp::ZoltApp()
{
    // Failed assertions are for the log; they never stop the user.
    wxSetAssertHandler(LogAssertFailure);
    // Files the toolkit places by itself follow the XDG layout too.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
}

ZoltApp::~ZoltApp()
{
    if (GetGraphicsFolderInstance() == &m_graphicsFolder)
        SetGraphicsFolderInstance(nullptr);
    if (GetMenuManagerInstance() == &m_menuManager)
        SetMenuManagerInstance(nullptr);
    if (GetPhotoToolServices() == &m_toolOpeners)
        SetPhotoToolServices(nullptr);
}

bool ZoltApp::OnInit()
{
    // An end request also ends the box of a start that finds the library in use.
    m_modalWindows.Register();
    m_endTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &ZoltApp::OnEndTimer, this, m_endTimer.GetId());
    platform::InstallEndRequestHandler([this](int) { OnEndRequest(); });
    SetAppName(ReadInstalledAppName());
    if (!TakeInstanceLock())
        return false;
    // The skin's layouts combine sizer flags that the toolkit would warn about.
    wxSizerFlags::DisableConsistencyChecks();
    wxInitAllImageHandlers();

    wxConfigBase* config = LoadConfiguration();
    StartLogFile();
    // Renders of an instance that was killed; none of ours runs yet.
    RemoveUnfinishedReplacements();

    SetMenuManagerInstance(&m_menuManager);
    SetGraphicsFolderInstance(&m_graphicsFolder);
    SetPhotoToolServices(&m_toolOpeners);
    UseOwnSkinIfMissing();

    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        ResolveProgramPath(config->Read(wxS("/Paths/Languages"), wxString())));
    wxString localeName;
    if (!config->Read(wxS("/Locale"), &localeName))
        localeName = wxS("en_US");
    InstallProgramLocale(localeName);

    m_appState.SetSearchLanguage(ReadSearchLanguage(*config, wxLocale::GetSystemLanguage()));

    ShowSplash();
    m_controls.Load();
    CheckForUpdates(localeName);

    m_graphicsFolder.LoadAppIcon();
    MediaDecoder::InitLibrary();
    PhotoMetadata::InitLibrary();
    PhotoEditEngine::InitLibrary();
    InitAppDataFolder();

    wxSafeYield();
    // Quitting at start still ends through the main loop, so that OnExit
    // tidies up as for any other end.
    if (!CreateMainFrame())
        CallAfter([this] { ExitMainLoop(); });
    else {
        m_dumpWriter = WindowDumpWriter::StartFromEnvironment();
        m_menuCommands = MenuCommandInbox::StartFromEnvironment();
    }
    return true;
}

int ZoltApp::OnExit()
{
    m_dumpWriter.reset();
    m_menuCommands.reset();
    // Every worker has stopped with the main frame.
    PhotoMetadata::ShutdownLibrary();
    SetPhotoToolServices(nullptr);
    SaveConfiguration();
    wxConfigBase::DontCreateOnDemand();
    InstallProgramLocale(wxString());
    if (m_previousLog) {
        delete wxLog::SetActiveTarget(m_previousLog);
        m_previousLog = nullptr;
    }
    wxApp::OnExit();
    return 0;
}

bool ZoltApp::TakeInstanceLock()
{
    const wxString lockPath = GetLockPath();
    const wxString library = JoinPath(GetUserDataFolder(), wxS("Trovanel.db"));
    switch (m_instanceLock.Take(lockPath)) {
    case platform::InstanceLock::LOCK_TAKEN:
        return true;
    case platform::InstanceLock::LOCK_HELD_ELSEWHERE:
        ShowMessageBox(wxString::Format(wxGetTranslation(wxS("%s is already running with the library\n%s\n\nOnly one "
                                                             "may use a library at a time: this start ends.")),
                                        GetAppName(), library),
                       GetAppName(), wxOK | wxICON_INFORMATION);
        return false;
    case platform::InstanceLock::LOCK_UNAVAILABLE:
        break;
    }
    // A folder that cannot be written: the settings' message tells so, and
    // the run writes nothing there, so a second start harms nothing.
    if (CheckWritableFolder(GetUserDataFolder()) != 0)
        return true;
    const int error = m_instanceLock.GetError();
    wxString cause;
    if (error == ELOOP)
        cause = _("it is a symbolic link");
    else if (error == EACCES || error == EPERM)
        cause = _("it belongs to another user, or you may not write it");
    else
        cause = wxString(std::strerror(error));
    ShowMessageBox(wxString::Format(_("The library\n%s\ncannot be locked: its lock file\n%s\ncannot be used "
                                      "(%s).\n\nWithout the lock two starts could use the library at once: this "
                                      "start ends. Remove the lock file (a start as another user, with sudo for "
                                      "example, may have left it) and start again."),
                                    library, lockPath, cause),
                   GetAppName(), wxOK | wxICON_ERROR);
    return false;
}

wxConfigBase* ZoltApp::LoadConfiguration()
{
    const wxString installedPath = GetProgramFolderPath(wxS("Config.txt"));
    SetAppName(ReadInstalledAppName());
    const wxString folder = GetUserDataFolder();
    const wxString userPath = JoinPath(folder, wxS("Config.txt"));
    wxConfigBase* config = nullptr;
    // Told once here; nothing of the run is written there afterwards.
    if (const int refused = CheckWritableFolder(folder)) {
        ShowMessageBox(wxString::Format(_("The folder\n%s\ncannot be written (%s).\n\nThe settings and the "
                                          "library are kept there: the program runs without saving them."),
                                        folder, wxString(std::strerror(refused))),
                       _("Settings"), wxOK | wxICON_WARNING);
        config = ReadUserConfigurationOnly(installedPath, userPath, GetVersionString()).release();
    } else {
        config = InstallUserConfiguration(installedPath, userPath, GetVersionString()).release();
    }
    wxConfigBase::Set(config);
    SharedSettings::Publish();
    return config;
}

void ZoltApp::SaveConfiguration()
{
    const wxString problem = WriteGlobalSettings();
    delete wxConfigBase::Set(nullptr);
    if (problem.empty())
        return;
    // After an end request nothing may wait for the user.
    if (m_endRequested)
        wxMessageOutputStderr().Printf(wxS("%s\n"), problem);
    else
        ShowMessageBox(problem, _("Settings"), wxOK | wxICON_WARNING);
}

void ZoltApp::StartLogFile()
{
    // Expected absences are logged at debug level: the log file keeps them,
    // standard error does not.
    wxLog::SetLogLevel(wxLOG_Info);
    if (wxConfigBase::Get()->Read(wxS("/LogToFile"), 0L) == 0)
        return;
    LogFileTarget* target = LogFileTarget::Open(JoinPath(GetUserDataFolder(), wxS("Logfile.txt")));
    // Without its file the log stays where it was rather than being lost.
    if (!target)
        return;
    wxLog::SetLogLevel(wxLOG_Max);
    m_previousLog = wxLog::SetActiveTarget(target);
    if (m_previousLog)
        m_previousLog->Flush();
}

void ZoltApp::UseOwnSkinIfMissing()
{
    const wxString configured = GetGraphicsFolder();
    if (wxFileName::FileExists(ControlsDocument::GetPath()))
        return;
    const wxString settings = JoinPath(GetUserDataFolder(), wxS("Config.txt"));
    m_graphicsFolder.SetFolderForRun(
        ReadConfigFile(GetProgramFolderPath(wxS("Config.txt")))->Read(wxS("/Paths/Graphics"), wxS("graphics")));
    const wxString own = GetGraphicsFolder();
    if (own != configured && wxFileName::FileExists(ControlsDocument::GetPath())) {
        ShowMessageBox(wxString::Format(_("The skin folder\n%s\nnamed in the settings\n%s\nis missing or holds no skin "
                                          "(Controls.xml).\n\nThe program's own skin is used:\n%s"),
                                        configured, settings, own),
                       _("Skin"), wxOK | wxICON_WARNING);
        return;
    }
    ShowMessageBox(wxString::Format(_("The program's skin folder\n%s\nis missing or holds no skin (Controls.xml): "
                                      "windows show without their menus and pictures.\n\nInstall the program "
                                      "again."),
                                    own),
                   _("Skin"), wxOK | wxICON_ERROR);
}

bool ZoltApp::CheckForUpdates(const wxString& localeName)
{
    return RunScheduledUpdateCheck(wxDateTime::Now(), localeName);
}

void ZoltApp::InitAppDataFolder()
{
    wxConfigBase* config = wxConfigBase::Get();
    const wxString subFolder = config->Read(wxS("/AppDataFolder"), wxString());
    const wxString shared = subFolder.empty() ? GetCommonAppDataFolder() : GetCommonAppDataFolder(subFolder);
    const wxString locale = ApplyInstallRecord(JoinPath(shared, wxS("install.log")),
                                               JoinPath(GetUserDataFolder(), wxS("camera.txt")));
    if (locale.empty())
        return;
    config->Write(wxS("/Locale"), locale);
    InstallProgramLocale(locale);
}

void ZoltApp::CloseSplash()
{
    if (m_splash)
        m_splash->Close(false);
}

void ZoltApp::ShowSplash()
{
    const wxString path = m_graphicsFolder.FindGraphicsFile(wxS("splash.jpg"));
    if (!wxFileName::FileExists(path))
        return;
    wxBitmap bitmap;
    if (!LoadSkinBitmap(bitmap, path))
        return;
    m_splash = new ZMSplashScreen(bitmap);
}

void ZoltApp::OnEndRequest()
{
    m_endRequested = true;
    m_modalWindows.CancelAll();
    m_endTimer.StartOnce(10);
}

void ZoltApp::OnEndTimer(wxTimerEvent&)
{
    // Also before the main loop runs: a modal window of the start, or its
    // idle time, may have taken the request.
    if (!IsMainLoopRunning() || wxEventLoopBase::GetActive() != GetMainLoop() || m_modalWindows.IsAnyOpen()) {
        m_modalWindows.CancelAll();
        m_endTimer.StartOnce(50);
        return;
    }
    if (auto* frame = dynamic_cast<ZoltFrame*>(GetTopWindow()))
        frame->CloseWithoutQuestions();
    else
        ExitMainLoop();
    // Called from a timer, outside the toolkit's window events: the pending
    // deletion of the window waits for the next idle time, which nothing else
    // would bring.
    wxWakeUpIdle();
}

bool ZoltApp::CreateMainFrame()
{
    auto* frame = new ZoltFrame(GetAppName());
    // The library's check at start offered to quit, and the user took it.
    const LibraryDatabase* library = GetLibraryDatabase();
    if (library && library->IsQuitChosen()) {
        frame->Destroy();
        if (m_splash)
            m_splash->Close(true);
        return false;
    }
    SetTopWindow(frame);
    if (m_graphicsFolder.GetAppIcon().IsOk())
        frame->SetIcon(m_graphicsFolder.GetAppIcon());
    frame->Show();
    if (m_splash)
        m_splash->Close(true);
    m_splash.Release();
    return true;
}
