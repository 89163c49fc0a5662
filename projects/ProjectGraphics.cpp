#include "projects/ProjectGraphics.h"

#include "core/GraphicsFolder.h"

#include <wx/config.h>
#include <wx/filename.h>

wxString ProjectGraphic(const wxString& name)
{
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    return folder ? folder->FindGraphicsFile(name) : GetGraphicsFolder() + name;
}

wxString GraphicsSubFolder(const wxString& key)
{
    wxFileName folder = wxFileName::DirName(GetGraphicsFolder());
    const wxString value = wxConfigBase::Get()->Read(wxS("/Paths/") + key, wxString());
    if (!value.empty() && value != wxS(".") && value != wxS("..") &&
        value.find_first_of(wxFileName::GetPathSeparators() + wxS(":")) == wxString::npos)
        folder.AppendDir(value);
    folder.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                     wxPATH_NORM_LONG);
    return folder.GetPath();
}
