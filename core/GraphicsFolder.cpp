/*
 * Finds graphics files and folders, looking in the language's sub-folder first and in the plain
 * folder after it. The base folder comes from the settings unless the registered instance carries
 * one for this run. SetLanguage picks the language folder by testing the base folder as it is at
 * that moment, so a folder for the run has to be set before it. The instance pointer is only
 * borrowed: whoever registers an object must replace or clear the pointer before that object goes.
 */
#include "core/GraphicsFolder.h"

#include "core/JPEGFile.h"
#include "core/ProgramFolders.h"
#include "core/SharedSettings.h"
#include "core/UserInterface.h"

#include <wx/dir.h>
#include <wx/filename.h>

namespace {

GraphicsFolder* g_instance = nullptr;

// True when a folder of that name stands in the graphics folder or in one of
// its sub-folders: a skin may translate only its pages ("html/fr").
bool HasLanguageFolder(const wxString& graphics, const wxString& name)
{
    if (name.empty())
        return false;
    if (wxFileName::DirExists(JoinPath(graphics, name)))
        return true;
    wxDir dir(graphics);
    wxString sub;
    // IsOpened is tested first so that GetFirst is not called on a folder that could not be
    // opened. The search goes one level down and no deeper.
    for (bool more = dir.IsOpened() && dir.GetFirst(&sub, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&sub))
        if (wxFileName::DirExists(JoinPath(JoinPath(graphics, sub), name)))
            return true;
    return false;
}

// The folder a "/Paths/Graphics" value names, absolute, ending in a separator.
wxString ResolveGraphicsFolder(const wxString& setting)
{
    // DirName takes the last part as a folder even without a closing separator. Parsed as a file
    // name, "skins/blue" would lose "blue" in GetPath.
    wxFileName folder = wxFileName::DirName(ResolveProgramPath(setting));
    folder.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                     wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    return folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

} // namespace

wxString GetGraphicsFolder()
{
    // The registered instance is asked, not the object whose method is running, so SetFolderForRun
    // has no effect on an object that is not registered.
    if (g_instance && !g_instance->m_folderForRun.empty())
        return g_instance->m_folderForRun;
    return ResolveGraphicsFolder(SharedSettings::Read(wxS("/Paths/Graphics"), wxString()));
}

void GraphicsFolder::SetFolderForRun(const wxString& setting)
{
    m_folderForRun = ResolveGraphicsFolder(setting);
}

void GraphicsFolder::LoadAppIcon()
{
    wxString name = SharedSettings::Read(wxS("/IconName"), wxS("ZoltManger"));
    // A name with an extension stays as it is: "app.ico" is kept, while "app" becomes "app.png".
    if (wxFileName(name).GetExt().empty())
        name += wxS(".png");
    const wxString path = FindGraphicsFile(name);
    wxImage icon;
    // When the picture cannot be loaded, the icon keeps its previous value.
    if (LoadPicture(icon, path, false))
        m_icon.CopyFromBitmap(wxBitmap(icon));
}

void GraphicsFolder::SetLanguage(const wxString& canonicalName)
{
    const wxString graphics = GetGraphicsFolder();
    // The full name wins over the bare language: "fr_CA" is tried first, then "fr". With neither,
    // the language is empty and lookups go straight to the plain folder.
    if (HasLanguageFolder(graphics, canonicalName))
        m_language = canonicalName;
    else if (HasLanguageFolder(graphics, canonicalName.Left(2)))
        m_language = canonicalName.Left(2);
    else
        m_language.clear();
}

wxString GraphicsFolder::FindGraphicsFile(const wxString& name, const wxString& subFolder, bool check) const
{
    const wxString base = subFolder.empty() ? GetGraphicsFolder() : JoinPath(GetGraphicsFolder(), subFolder);
    if (!m_language.empty()) {
        const wxString translated = JoinPath(JoinPath(base, m_language), name);
        if (wxFileName::FileExists(translated))
            return translated;
    }
    const wxString path = JoinPath(base, name);
    // Without check the path is returned untested and may name a file that does not exist.
    if (!check || wxFileName::FileExists(path))
        return path;
    ShowMessageBox(wxS("Graphics file not found:\n") + path, wxS("Message"), wxOK | wxCENTRE);
    return wxString();
}

wxString GraphicsFolder::GetGraphicsPath(const wxString& name, bool isFolder) const
{
    const wxString graphics = GetGraphicsFolder();
    if (!m_language.empty()) {
        const wxString translated = JoinPath(JoinPath(graphics, m_language), name);
        if (isFolder ? wxFileName::DirExists(translated) : wxFileName::FileExists(translated))
            return translated;
    }
    // This fallback is not tested either, so a caller that needs the file or folder must check for
    // it.
    return JoinPath(graphics, name);
}

void SetGraphicsFolderInstance(GraphicsFolder* folder)
{
    g_instance = folder;
}

GraphicsFolder* GetGraphicsFolderInstance()
{
    return g_instance;
}
