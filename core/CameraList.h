#pragma once
// The camera models of the user's camera list, "camera.txt" in the user data
// folder ("/Model%d/CameraDisplayName" for 1, 2, ... up to the first empty
// one), as menu items or names. Both answer false, changing nothing, when the
// user has no camera list.

#include <wx/arrstr.h>

class wxMenu;

// Command id of the first model's menu item; model n has id + n - 1.
const int ID_CAMERA_MODEL_FIRST = 6299;

bool AppendCameraMenuItems(wxMenu* menu);
bool GetCameraDisplayNames(wxArrayString& names);
// The user manual's address of camera model (from 1): its
// "CameraManualURLLang" with its "%s" replaced by locale when that names an
// existing file, else its "CameraManualURL"; empty when there is none.
wxString GetCameraManualAddress(int model, const wxString& locale);
