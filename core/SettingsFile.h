#pragma once
// The user's settings file as the settings of the run, and the one way they
// are written: whole, through a replacing stream, so that a failed save
// leaves the file as it was, and with the cause told. The toolkit's own
// flush is never used: it fails with a log box that names no cause. GUI
// thread.

#include <wx/fileconf.h>
#include <wx/string.h>

class wxWindow;

// Writes settings into path, replacing the file whole; it stays private to
// the user (0600), as it keeps saved logins. False, with the cause noted
// (core/WriteFailure.h), when it cannot be written.
bool WriteSettingsFile(wxFileConfig& settings, const wxString& path);

class SettingsFile : public wxFileConfig
{
public:
    // The settings read from the file at path, written back only by Store.
    explicit SettingsFile(const wxString& path);

    const wxString& GetFilePath() const { return m_filePath; }
    // Writes every setting into the file (WriteSettingsFile).
    bool Store() { return WriteSettingsFile(*this, m_filePath); }

private:
    wxString m_filePath;
};

// Writes the global settings into their file when they have one (settings
// held in memory only are never written): empty when that worked or there
// was nothing to write, else the message for the user naming the file and
// the cause.
wxString WriteGlobalSettings();

// Writes the global settings as WriteGlobalSettings, and tells the user the
// message in a box when that failed. False then; the settings stay in memory
// for the next save. The workers read them from now on (SharedSettings), saved
// or not.
bool SaveSettings(wxWindow* parent = nullptr);
