#include "devices/disk/TargetFilePath.h"

#include "core/TextUtils.h"

#include <wx/filename.h>
#include <wx/log.h>

wxString BuildTargetFilePath(const wxString& folder, const wxString& name)
{
    const wxString path = wxFileName(folder, MakeValidFileName(name)).GetFullPath();
    if (!wxFileName::DirExists(path)) {
        wxLogNull quiet;
        wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
    }
    return path;
}
