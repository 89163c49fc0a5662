/*
 * Reads the camera list from disk afresh in each call and keeps nothing in between. The menu is
 * built from the gathered names, and a model's position in the list decides its command id.
 */
#include "core/CameraList.h"

#include "core/ProgramFolders.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>

bool GetCameraDisplayNames(wxArrayString& names)
{
    const wxString path = JoinPath(GetUserDataFolder(), wxS("camera.txt"));
    if (!wxFileName::FileExists(path))
        return false;
    wxFileConfig list(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    // Numbering must be without gaps: with Model1, Model2 and Model4 in the file, only the first
    // two are found.
    for (int i = 1;; ++i) {
        const wxString name = list.Read(wxString::Format("/Model%d/CameraDisplayName", i), wxString());
        if (name.empty())
            break;
        names.Add(name);
    }
    return true;
}

wxString GetCameraManualAddress(int model, const wxString& locale)
{
    const wxString path = JoinPath(GetUserDataFolder(), wxS("camera.txt"));
    if (!wxFileName::FileExists(path))
        return wxString();
    wxFileConfig list(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    // Reading would otherwise replace environment variable references such as $HOME inside an
    // address.
    list.SetExpandEnvVars(false);
    const wxString group = wxString::Format("/Model%d/", model);
    // The list is built from a file the user can write: its text is never a format.
    wxString localised = list.Read(group + wxS("CameraManualURLLang"), wxString());
    if (!localised.empty()) {
        localised.Replace(wxS("%s"), locale, false);
        // A file address is turned into a path for the existence test only; the caller gets the
        // address form back. A text that names no existing file falls through to the general
        // address.
        const wxString file = localised.StartsWith(wxS("file://")) ? wxFileName::URLToFileName(localised).GetFullPath()
                                                                   : localised;
        if (wxFileName::FileExists(file))
            return localised;
    }
    return list.Read(group + wxS("CameraManualURL"), wxString());
}

bool AppendCameraMenuItems(wxMenu* menu)
{
    wxArrayString names;
    if (!GetCameraDisplayNames(names))
        return false;
    // Index 0 gets 6299, so the third model gets 6301.
    for (size_t i = 0; i < names.size(); ++i)
        menu->Append(ID_CAMERA_MODEL_FIRST + int(i), names[i]);
    return true;
}
