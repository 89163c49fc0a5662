#include "devices/disk/DeviceProfile.h"

#include "core/GraphicsFolder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

// The ids become part of a file path: only the form the drive watcher gives.
bool IsUsbId(const wxString& id)
{
    if (id.length() != 4)
        return false;
    for (const wxUniChar c : id) {
        if (!wxIsxdigit(c))
            return false;
    }
    return true;
}

} // namespace

bool DeviceProfile::Load(const wxString& vendorId, const wxString& productId)
{
    if (!GetGraphicsFolderInstance() || !IsUsbId(vendorId) || !IsUsbId(productId))
        return false;
    const wxString path = wxFileName(GetGraphicsFolder() + wxS("Devices"),
                                     wxString::Format("%s-%s.xml", vendorId, productId))
                              .GetFullPath();
    if (!wxFileName::FileExists(path))
        return false;

    wxLogNull quiet;
    wxXmlDocument document;
    if (!document.Load(path, wxS("UTF-8")) || !document.GetRoot() || document.GetRoot()->GetName() != wxS("Data"))
        return false;

    for (const wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == wxS("DeviceName"))
            m_deviceName = child->GetNodeContent();
        else if (name == wxS("PhotoFolder"))
            m_photoFolder = child->GetNodeContent();
        else if (name == wxS("MusicFolder"))
            m_musicFolder = child->GetNodeContent();
        else if (name == wxS("VideoFolder"))
            m_videoFolder = child->GetNodeContent();
        else if (name == wxS("Icon"))
            m_icon = child->GetNodeContent();
        else if (name == wxS("RunGetPhotos"))
            m_runGetPhotos = true;
        else if (name == wxS("ImportMedia"))
            m_importMedia = true;
    }
    return true;
}
