#include "core/SettingsFile.h"

#include "core/ReplacingFileStream.h"
#include "core/SharedSettings.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <sys/stat.h>

bool WriteSettingsFile(wxFileConfig& settings, const wxString& path)
{
    // The new file takes the mode of the one it replaces from its first byte on.
    const int privateMode = S_IRUSR | S_IWUSR;
    ::chmod(path.fn_str(), privateMode);
    ReplacingFileStream out(path);
    wxLogNull quiet;
    if (!settings.Save(out) || !out.Commit())
        return false;
    // Private also when it was made anew.
    ::chmod(path.fn_str(), privateMode);
    return true;
}

SettingsFile::SettingsFile(const wxString& path)
    : wxFileConfig(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE), m_filePath(path)
{
    SetUmask(0077);
    DisableAutoSave();
}

wxString WriteGlobalSettings()
{
    auto* settings = dynamic_cast<SettingsFile*>(wxConfigBase::Get(false));
    if (!settings)
        return wxString();
    const WriteFailureWatch watch;
    if (settings->Store())
        return wxString();
    return wxString::Format(_("The settings could not be saved in %s: %s."), settings->GetFilePath(),
                            watch.DescribeCause(settings->GetFilePath()));
}

bool SaveSettings(wxWindow* parent)
{
    // The workers see the change even when the file cannot take it.
    SharedSettings::Publish();
    const wxString problem = WriteGlobalSettings();
    if (problem.empty())
        return true;
    ShowMessageBox(problem, _("Settings"), wxOK | wxICON_WARNING, parent);
    return false;
}
