#include "app/UserConfiguration.h"

#include "core/ProgramFolders.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "ui/LanguageChoices.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<wxString, wxString>>;

// Every entry of a group and of its sub-groups, with its value.
void CollectGroup(wxConfigBase& config, const wxString& group, Entries& entries)
{
    const wxString previous = config.GetPath();
    config.SetPath(group);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie))
        entries.emplace_back(group + wxS("/") + name, config.Read(name, wxString()));
    std::vector<wxString> subGroups;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        subGroups.push_back(group + wxS("/") + name);
    config.SetPath(previous);
    for (const wxString& subGroup : subGroups)
        CollectGroup(config, subGroup, entries);
}

// The keys, with their values, that the file lists under "/UserEntries/%d";
// a name that is a group stands for all it holds.
Entries CollectUserEntries(wxConfigBase& config)
{
    Entries entries;
    for (int index = 1;; ++index) {
        const wxString name = config.Read(wxString::Format(wxS("/UserEntries/%d"), index), wxString());
        if (name.empty())
            break;
        if (config.HasGroup(name))
            CollectGroup(config, name, entries);
        if (config.HasEntry(name))
            entries.emplace_back(name, config.Read(name, wxString()));
    }
    return entries;
}

std::unique_ptr<wxFileConfig> ParseConfigText(const wxString& text)
{
    // A repeated entry is the file's own affair: the last one wins.
    wxLogNull quiet;
    wxStringInputStream in(text);
    return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}

// The file's text, checked to be settings text within the limits. Opened
// without blocking, so that a pipe in its place cannot stop the start.
ConfigFileState LoadConfigText(const wxString& path, wxString* text, wxString* problem)
{
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0 && errno == ENOENT)
        return ConfigFileState::Missing;
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *problem = wxString::Format(_("it cannot be read (%s)"), wxString(std::strerror(errno)));
        return ConfigFileState::Unreadable;
    }
    std::string bytes;
    ConfigFileState state = ConfigFileState::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *problem = _("it is not a file");
        state = ConfigFileState::Unreadable;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *problem = wxString::Format(_("it cannot be read (%s)"), wxString(std::strerror(errno)));
                state = ConfigFileState::Unreadable;
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, size_t(got));
            if (bytes.size() > MAX_CONFIG_FILE_BYTES) {
                *problem = wxString::Format(_("it is larger than %zu bytes"), MAX_CONFIG_FILE_BYTES);
                state = ConfigFileState::Broken;
                break;
            }
        }
    }
    ::close(fd);
    if (state != ConfigFileState::Read)
        return state;

    // Strictly UTF-8, the one encoding the program writes: another one read
    // as Latin-1 would be written back re-encoded, every non-ASCII value
    // damaged for good. A byte order mark is no part of the text.
    const size_t mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    *text = wxString(bytes.data() + mark, wxConvUTF8, bytes.size() - mark);
    if (text->empty() && bytes.size() > mark) {
        *problem = _("it is not UTF-8 text");
        return ConfigFileState::Broken;
    }
    size_t lineLength = 0;
    size_t lines = 0;
    for (const wxUniChar c : *text) {
        if (c == '\n') {
            lineLength = 0;
            if (++lines > MAX_CONFIG_LINES) {
                *problem = wxString::Format(_("it has more than %zu lines"), MAX_CONFIG_LINES);
                return ConfigFileState::Broken;
            }
            continue;
        }
        if (++lineLength > MAX_CONFIG_LINE_CHARS) {
            *problem = wxString::Format(_("a line is longer than %zu characters"), MAX_CONFIG_LINE_CHARS);
            return ConfigFileState::Broken;
        }
        if (c < 0x20 && c != '\t' && c != '\r') {
            *problem = _("it holds bytes that are not text");
            return ConfigFileState::Broken;
        }
    }
    return ConfigFileState::Read;
}

// The user's file as the settings of the run.
std::unique_ptr<wxFileConfig> OpenUserFile(const wxString& path)
{
    return std::make_unique<SettingsFile>(path);
}

// The installed settings with the version, held in memory only: nothing of
// the run is written anywhere.
std::unique_ptr<wxFileConfig> InMemoryDefaults(const wxString& installedPath, const wxString& version)
{
    std::unique_ptr<wxFileConfig> config = ReadConfigFile(installedPath);
    config->Write(wxS("/Version"), version);
    config->SetRecordDefaults(true);
    return config;
}

// Puts the installed file in the user's file's place with the version and the
// carried values added, all in one step: the old file stays whole until the
// new one is complete.
bool WriteFreshCopy(const wxString& installedPath, const wxString& userPath, const wxString& version,
                    const Entries& carried)
{
    ConfigFileState state;
    const std::unique_ptr<wxFileConfig> copy = ReadConfigFile(installedPath, &state);
    if (state != ConfigFileState::Read)
        return false;
    copy->Write(wxS("/Version"), version);
    for (const auto& entry : carried) {
        if (!entry.second.empty())
            copy->Write(entry.first, entry.second);
    }
    return WriteSettingsFile(*copy, userPath);
}

} // namespace

std::unique_ptr<wxFileConfig> ReadConfigFile(const wxString& path, ConfigFileState* state, wxString* problem)
{
    wxString text, why;
    const ConfigFileState found = LoadConfigText(path, &text, &why);
    if (state)
        *state = found;
    if (problem)
        *problem = why;
    return ParseConfigText(found == ConfigFileState::Read ? text : wxString());
}

std::unique_ptr<wxFileConfig> InstallUserConfiguration(const wxString& installedPath, const wxString& userPath,
                                                       const wxString& version)
{
    // Checked as text first, so that a file past the limits is never parsed.
    wxString text, problem;
    ConfigFileState state = LoadConfigText(userPath, &text, &problem);
    text.clear();
    if (state == ConfigFileState::Broken) {
        const wxString aside = KeepFileAside(userPath);
        if (aside.empty()) {
            problem << wxS("; ") << _("it could not be renamed");
            state = ConfigFileState::Unreadable;
        } else {
            ShowMessageBox(wxString::Format(_("The settings file\n%s\nis damaged: %s.\n\nIt was kept as\n%s\n"
                                              "and the default settings take its place."),
                                            userPath, problem, aside),
                           _("Settings"), wxOK | wxICON_WARNING);
            state = ConfigFileState::Missing;
        }
    }
    if (state == ConfigFileState::Unreadable) {
        ShowMessageBox(wxString::Format(_("The settings file\n%s\ncannot be used: %s.\n\nThe program runs on its "
                                          "default settings and leaves the file as it is; changes made in this "
                                          "session are not kept."),
                                        userPath, problem),
                       _("Settings"), wxOK | wxICON_WARNING);
        return InMemoryDefaults(installedPath, version);
    }

    std::unique_ptr<wxFileConfig> config;
    bool current = false;
    Entries carried;
    if (state == ConfigFileState::Read) {
        config = OpenUserFile(userPath);
        wxString oldVersion;
        current = config->Read(wxS("/Version"), &oldVersion) && oldVersion == version;
        if (!current) {
            carried = CollectUserEntries(*config);
            // Only read: nothing of it is written when it goes.
            config.reset();
        }
    }
    if (!current) {
        const WriteFailureWatch watch;
        if (!WriteFreshCopy(installedPath, userPath, version, carried))
            ShowMessageBox(wxString::Format(_("The settings file\n%s\ncould not be brought up to date: %s.\n\nThe "
                                              "program runs on the settings it holds."),
                                            userPath, watch.DescribeCause(userPath)),
                           _("Settings"), wxOK | wxICON_WARNING);
        config = OpenUserFile(userPath);
    }
    config->SetRecordDefaults(true);
    return config;
}

std::unique_ptr<wxFileConfig> ReadUserConfigurationOnly(const wxString& installedPath, const wxString& userPath,
                                                         const wxString& version)
{
    ConfigFileState state;
    std::unique_ptr<wxFileConfig> config = ReadConfigFile(userPath, &state);
    if (state != ConfigFileState::Read)
        return InMemoryDefaults(installedPath, version);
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
    cameras.DisableAutoSave();
    for (const wxString key : {wxS("CameraModel"), wxS("CameraDisplayName"), wxS("CameraManualURL"),
                               wxS("CameraManualURLLang"), wxS("CameraDriver")}) {
        const wxString value = record->Read(key, wxString());
        if (!value.empty() || key != wxS("CameraManualURLLang"))
            cameras.Write(wxString::Format(wxS("/Model%d/%s"), 1, key), value);
    }
    // The list is made at each start while it is missing, so a failure
    // here is only logged: it is tried again at the next start.
    const WriteFailureWatch watch;
    if (!WriteSettingsFile(cameras, cameraListPath))
        wxLogDebug("The camera list %s could not be written: %s", cameraListPath, watch.DescribeCause(cameraListPath));
    return record->Read(wxS("Locale"), wxString());
}
