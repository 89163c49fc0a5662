#pragma once
// The skin's folder of bitmaps, pages and templates beside the program, and
// the application icon. A file of the user's language, in a sub-folder named
// after the language, wins over the default one simply by being there.

#include <wx/icon.h>
#include <wx/string.h>

// The graphics folder ("/Paths/Graphics" under the program folder), absolute,
// ending in a separator. Read from the configuration at every call, unless
// the published instance was given a folder for the run (SetFolderForRun).
wxString GetGraphicsFolder();

class GraphicsFolder
{
public:
    GraphicsFolder() = default;

    // Loads the PNG named by "/IconName" (".png" added when the name has no
    // extension) from the graphics folder; a missing file leaves the icon empty.
    void LoadAppIcon();
    const wxIcon& GetAppIcon() const { return m_icon; }

    // The folder a "/Paths/Graphics" value names serves for the rest of the
    // run in place of the configured one, whose setting is left as it is.
    void SetFolderForRun(const wxString& setting);

    // Chooses the language sub-folder for a canonical locale name such as
    // "fr_FR": the full name, else its first two letters, whichever names a
    // folder in the graphics folder or in one of its sub-folders; else none.
    void SetLanguage(const wxString& canonicalName);
    // The chosen language sub-folder's name; empty when none is used.
    const wxString& GetLanguage() const { return m_language; }

    // The full path of a graphics file in the given sub-folder (none when
    // empty), taken from the language sub-folder there when it holds the file.
    // With check set, a missing file is reported to the user and the answer is empty.
    wxString FindGraphicsFile(const wxString& name, const wxString& subFolder = wxString(), bool check = false) const;
    // The path of a file (or, with isFolder, a folder) below the graphics
    // folder, taken from the language sub-folder when it is there.
    wxString GetGraphicsPath(const wxString& name, bool isFolder) const;

private:
    friend wxString GetGraphicsFolder();

    wxString m_language;
    // Empty while the configured folder serves.
    wxString m_folderForRun;
    wxIcon m_icon;
};

// The application's object, published once at start-up.
void SetGraphicsFolderInstance(GraphicsFolder* folder);
GraphicsFolder* GetGraphicsFolderInstance();
