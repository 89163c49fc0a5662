#include "app/UserConfiguration.h"

#include "core/ReplacingFileStream.h"
#include "ui/LanguageChoices.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<wxString, wxString>>;

// The keys, with their values, that the file lists under "/UserEntries/%d".
Entries CollectUserEntries(wxConfigBase& config)
{
    Entries entries;
    for (int index = 1;; ++index) {
        const wxString name = config.Read(wxString::Format(wxS("/UserEntries/%d"), index), wxString());
        if (name.empty())
            break;
        entries.emplace_back(name, config.Read(name, wxString()));
    }
    return entries;
}

// Puts the installed file in the user's file's place with the version and the
// carried values added, all in one step: the old file stays whole until the
// new one is complete.
bool WriteFreshCopy(const wxString& installedPath, const wxString& userPath, const wxString& version,
                    const Entries& carried)
{
    std::unique_ptr<wxFileConfig> copy;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(installedPath))
            return false;
        wxFileInputStream in(installedPath);
        if (!in.IsOk())
            return false;
        copy = std::make_unique<wxFileConfig>(in);
    }
    copy->Write(wxS("/Version"), version);
    for (const auto& entry : carried) {
        if (!entry.second.empty())
            copy->Write(entry.first, entry.second);
    }
    // Saved logins are kept in this file: it is private to the user, and the
    // new file takes the mode of the one it replaces from its first byte on.
    const int privateMode = S_IRUSR | S_IWUSR;
    ::chmod(userPath.fn_str(), privateMode);
    ReplacingFileStream out(userPath);
    if (!copy->Save(out) || !out.Commit())
        return false;
    ::chmod(userPath.fn_str(), privateMode);
    return true;
}

} // namespace

std::unique_ptr<wxFileConfig> ReadConfigFile(const wxString& path)
{
    wxLogNull quiet;
    if (wxFileName::FileExists(path)) {
        wxFileInputStream in(path);
        if (in.IsOk())
            return std::make_unique<wxFileConfig>(in);
    }
    wxStringInputStream empty{wxString()};
    return std::make_unique<wxFileConfig>(empty);
}

std::unique_ptr<wxFileConfig> InstallUserConfiguration(const wxString& installedPath, const wxString& userPath,
                                                       const wxString& version)
{
    bool current = false;
    Entries carried;
    if (wxFileName::FileExists(userPath)) {
        const std::unique_ptr<wxFileConfig> old = ReadConfigFile(userPath);
        wxString oldVersion;
        current = old->Read(wxS("/Version"), &oldVersion) && oldVersion == version;
        if (!current)
            carried = CollectUserEntries(*old);
    }
    if (!current && !WriteFreshCopy(installedPath, userPath, version, carried))
        wxLogError(_("Failed to copy the file '%s' to '%s'"), installedPath, userPath);

    auto config = std::make_unique<wxFileConfig>(wxString(), wxString(), userPath, wxString(),
                                                 wxCONFIG_USE_LOCAL_FILE);
    config->SetUmask(0077);
    config->SetRecordDefaults(true);
    return config;
}

int ReadSearchLanguage(wxConfigBase& config, int systemLanguage)
{
    long code = config.Read(wxS("/SearchLanguage"), 0L);
    if (code == 0) {
        code = GetLanguageCode(systemLanguage);
        config.Write(wxS("/SearchLanguage"), code);
    }
    return static_cast<int>(code);
}

wxString ApplyInstallRecord(const wxString& installLogPath, const wxString& cameraListPath)
{
    if (!wxFileName::FileExists(installLogPath) || wxFileName::FileExists(cameraListPath))
        return wxString();
    const std::unique_ptr<wxFileConfig> record = ReadConfigFile(installLogPath);
    wxFileConfig cameras(wxString(), wxString(), cameraListPath, wxString(), wxCONFIG_USE_LOCAL_FILE);
    for (const wxString key : {wxS("CameraModel"), wxS("CameraDisplayName"), wxS("CameraManualURL"),
                               wxS("CameraManualURLLang"), wxS("CameraDriver")}) {
        const wxString value = record->Read(key, wxString());
        if (!value.empty() || key != wxS("CameraManualURLLang"))
            cameras.Write(wxString::Format(wxS("/Model%d/%s"), 1, key), value);
    }
    cameras.Flush();
    return record->Read(wxS("Locale"), wxString());
}
