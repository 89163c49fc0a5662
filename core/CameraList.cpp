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
    for (int i = 1;; ++i) {
        const wxString name = list.Read(wxString::Format("/Model%d/CameraDisplayName", i), wxString());
        if (name.empty())
            break;
        names.Add(name);
    }
    return true;
}

bool AppendCameraMenuItems(wxMenu* menu)
{
    wxArrayString names;
    if (!GetCameraDisplayNames(names))
        return false;
    for (size_t i = 0; i < names.size(); ++i)
        menu->Append(ID_CAMERA_MODEL_FIRST + int(i), names[i]);
    return true;
}
