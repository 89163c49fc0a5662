#include "devices/disk/TargetFilePath.h"

#include "core/TextUtils.h"

#include <wx/filename.h>
#include <wx/log.h>

wxString MakeTargetName(const wxString& name)
{
    // Names come from tags and profiles: "." or ".." would climb out of the
    // folder, and a leading dot hides the entry from the scans.
    const wxString valid = MakeValidFileName(name);
    const size_t dots = valid.find_first_not_of(wxS('.'));
    if (dots == 0)
        return valid;
    return wxS("_") + (dots == wxString::npos ? wxString() : valid.Mid(dots));
}

wxString BuildTargetFilePath(const wxString& folder, const wxString& name)
{
    const wxString path = wxFileName(folder, MakeTargetName(name)).GetFullPath();
    if (!wxFileName::DirExists(path)) {
        wxLogNull quiet;
        wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
    }
    return path;
}
