#pragma once
// The user's copy of the settings file. The installed Config.txt beside the
// program is the template; each user works on a private copy in the user
// folder, replaced by the installed one whenever another version of the
// program wrote it. The keys the old copy lists under "/UserEntries/%d"
// (1, 2, ... up to the first empty name) keep their non-empty values across
// the replacement; a name that is a group keeps the whole group. The user's
// file is never lost: one the program cannot read stays as it is, and one
// that is broken is kept aside before it is replaced. GUI thread, during
// start-up.

#include <wx/string.h>

#include <memory>

class wxConfigBase;
class wxFileConfig;

// What reading a settings file found.
enum class ConfigFileState
{
    Read,
    Missing,
    // It exists but cannot be read (permissions, a folder in its place).
    Unreadable,
    // Not settings text: binary bytes, text that is not UTF-8, a line or a
    // file past the limits.
    Broken
};

// The limits of a settings file the program reads: far above what the
// program ever writes (about 150 lines), and below what the toolkit's reader
// takes long to parse (its time grows with the square of the lines: 300,000
// groups took 15 s).
constexpr size_t MAX_CONFIG_FILE_BYTES = 1024 * 1024;
constexpr size_t MAX_CONFIG_LINE_CHARS = 64 * 1024;
constexpr size_t MAX_CONFIG_LINES = 5000;

// An INI file of UTF-8 text (a byte order mark allowed) read into memory; the
// file is never written. Empty unless it was read; state and problem (a
// sentence for the user) say why.
std::unique_ptr<wxFileConfig> ReadConfigFile(const wxString& path, ConfigFileState* state = nullptr,
                                             wxString* problem = nullptr);

// Brings the user's file up to date with the installed one for this version
// and opens it with recording of defaults on: every read that falls back to
// its default writes the default. The user's file is parsed once. A fresh copy gets "/Version" and the carried
// values, and is in place before this returns; the file is private to the
// user (0600). When the installed file cannot be copied the user's file is
// left as it was and nothing is recorded as installed.
// A user's file that cannot be read is left exactly as it is: the user is
// told once, with its path, and the answer holds the installed settings in
// memory only, never written. A broken one is renamed to
// "Config.txt.broken-<date>" first, and the user is told where it went.
// Only an answer that is the user's file is a SettingsFile (core/SettingsFile.h),
// which the saves of the run write back.
std::unique_ptr<wxFileConfig> InstallUserConfiguration(const wxString& installedPath, const wxString& userPath,
                                                       const wxString& version);

// The settings of a run that cannot write the user's folder, held in memory
// only: the user's file when it can be read, else the installed one.
std::unique_ptr<wxFileConfig> ReadUserConfigurationOnly(const wxString& installedPath, const wxString& userPath,
                                                         const wxString& version);

// The search-language code from "/SearchLanguage"; when it is 0, the code of
// the system language (a wxLANGUAGE_... id), which is then stored.
int ReadSearchLanguage(wxConfigBase& config, int systemLanguage);

// Applies the installer's record once per user: when installLogPath exists and
// cameraListPath does not, writes the record's camera as model 1 of the
// camera list. Answers the record's "Locale" then, else an empty text.
wxString ApplyInstallRecord(const wxString& installLogPath, const wxString& cameraListPath);
