#pragma once
// Test surroundings of the core suite: environment variables, a home folder
// of the test's own and a configuration of its own, each put back afterwards.

#include "tests/common/TestSupport.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>

namespace test {

// Sets (or, with unset, removes) an environment variable for its lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const wxString& name, const wxString& value, bool unset = false)
        : m_name(name), m_had(wxGetEnv(name, &m_old))
    {
        if (unset)
            wxUnsetEnv(name);
        else
            wxSetEnv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString m_name;
    wxString m_old;
    bool m_had;
};

// HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, TMPDIR and the application name point
// into a folder of the test's own, emptied for every test. GLib reads
// XDG_DATA_HOME once per process, so all tests of a process share the folder.
class HomeSandbox
{
public:
    HomeSandbox()
        : m_home(Root()),
          m_homeEnv(wxS("HOME"), m_home),
          m_data(wxS("XDG_DATA_HOME"), DataHome()),
          m_config(wxS("XDG_CONFIG_HOME"), m_home + wxS("/.config")),
          m_tmp(wxS("TMPDIR"), m_home + wxS("/tmp")),
          m_appName(wxAppConsole::GetInstance()->GetAppName())
    {
        wxFileName::Rmdir(m_home, wxPATH_RMDIR_RECURSIVE);
        for (const char* sub : {"", "/.local/share", "/.config", "/tmp"})
            wxFileName::Mkdir(m_home + sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxAppConsole::GetInstance()->SetAppName(wxS("ZoltTest"));
    }
    ~HomeSandbox() { wxAppConsole::GetInstance()->SetAppName(m_appName); }

    const wxString& Home() const { return m_home; }
    static wxString DataHome() { return Root() + wxS("/.local/share"); }
    wxString File(const wxString& relative) const { return m_home + wxS("/") + relative; }

private:
    static wxString Root()
    {
        static TempDir root;
        return root.Path() + wxS("/home");
    }

    wxString m_home;
    ScopedEnv m_homeEnv, m_data, m_config, m_tmp;
    wxString m_appName;
};

// A configuration file of the test's own installed as the global one.
class ScopedConfig
{
public:
    ScopedConfig()
        : m_config(new wxFileConfig(wxString(), wxString(), m_dir.File(wxS("Config.txt")), wxString(),
                                    wxCONFIG_USE_LOCAL_FILE)),
          m_previous(wxConfigBase::Set(m_config.get()))
    {
    }
    ~ScopedConfig() { wxConfigBase::Set(m_previous); }
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;

    wxConfigBase* operator->() const { return m_config.get(); }

private:
    TempDir m_dir;
    std::unique_ptr<wxConfigBase> m_config;
    wxConfigBase* m_previous;
};

// Writes text to a file, creating its folder; false when it cannot.
inline bool WriteTextFile(const wxString& path, const wxString& text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile file(path, wxFile::write);
    return file.IsOpened() && file.Write(text, wxConvUTF8) && file.Close();
}

// The file's text; empty when it cannot be read.
inline wxString ReadTextFile(const wxString& path)
{
    wxString text;
    wxFFile file(path);
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

} // namespace test
