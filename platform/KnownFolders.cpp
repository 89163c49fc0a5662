/*
 * Finds the user, data, cache and install folders through wxWidgets and the environment. Each path
 * found goes through wxFileName::DirName and GetPath, which drops a trailing separator, so /data/
 * comes back as /data.
 */
#include "platform/KnownFolders.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace platform {

namespace {

wxStandardPaths::Dir ToStandardDir(UserFolder which)
{
    switch (which) {
    case UserFolder::Documents: return wxStandardPaths::Dir_Documents;
    case UserFolder::Pictures: return wxStandardPaths::Dir_Pictures;
    case UserFolder::Music: return wxStandardPaths::Dir_Music;
    case UserFolder::Videos: return wxStandardPaths::Dir_Videos;
    case UserFolder::Desktop: return wxStandardPaths::Dir_Desktop;
    }
    // Reached only by a value outside the enumeration. With no default case above, a compiler can
    // warn when an enumerator is added without a folder.
    return wxStandardPaths::Dir_Documents;
}

} // namespace

wxString GetUserFolder(UserFolder which)
{
    // The toolkit answers the home folder for anything not configured or
    // missing; a media scan of the whole home folder is never what is meant.
    const wxFileName folder = wxFileName::DirName(wxStandardPaths::Get().GetUserDir(ToStandardDir(which)));
    if (folder.SameAs(wxFileName::DirName(wxFileName::GetHomeDir())) || !folder.DirExists())
        return wxString();
    return folder.GetPath();
}

wxString GetDataHome()
{
    wxString value;
    // The XDG convention has relative values ignored, so "data" falls through to the home folder's
    // default, as an unset or empty variable does.
    if (wxGetEnv(wxS("XDG_DATA_HOME"), &value) && value.StartsWith(wxS("/")))
        return wxFileName::DirName(value).GetPath();
    return wxFileName::DirName(wxFileName::GetHomeDir() + wxS("/.local/share")).GetPath();
}

wxString GetCacheHome()
{
    wxString value;
    if (wxGetEnv(wxS("XDG_CACHE_HOME"), &value) && value.StartsWith(wxS("/")))
        return wxFileName::DirName(value).GetPath();
    return wxFileName::DirName(wxFileName::GetHomeDir() + wxS("/.cache")).GetPath();
}

wxString GetInstallPrefix()
{
    return wxFileName::DirName(wxStandardPaths::Get().GetInstallPrefix()).GetPath();
}

} // namespace platform
