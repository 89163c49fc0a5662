/*
 * Finds the XML profile of a USB device in the graphics folder and copies its known elements into
 * the record. Load checks the ids, lets FindProfileFile settle the letter case of the file name,
 * and writes to the members only once the document has parsed and its root has the right name.
 */
#include "devices/disk/DeviceProfile.h"

#include "core/GraphicsFolder.h"
#include "core/XmlFunctions.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

// The ids become part of a file path: only the form the drive watcher gives.
bool IsUsbId(const wxString& id)
{
    // A disk that is not on USB has empty ids and fails here, so no profile is looked for.
    if (id.length() != 4)
        return false;
    for (const wxUniChar c : id) {
        if (!wxIsxdigit(c))
            return false;
    }
    return true;
}

// The profile's file, whatever the letter case of its name: the drive watcher
// gives the ids in upper case, profiles are often named in lower case.
wxString FindProfileFile(const wxString& folder, const wxString& name)
{
    const wxString exact = wxFileName(folder, name).GetFullPath();
    if (wxFileName::FileExists(exact))
        return exact;
    if (!wxFileName::DirExists(folder))
        return wxString();
    wxDir dir(folder);
    wxString found;
    // With the ids "1A2B" and "00FF" the name sought is "1A2B-00FF.xml", and a file
    // "1a2b-00ff.xml" matches. If several files differ only in case, the first one the folder
    // yields is taken.
    for (bool more = dir.IsOpened() && dir.GetFirst(&found, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&found)) {
        if (found.CmpNoCase(name) == 0)
            return wxFileName(folder, found).GetFullPath();
    }
    return wxString();
}

} // namespace

bool DeviceProfile::Load(const wxString& vendorId, const wxString& productId)
{
    if (!GetGraphicsFolderInstance() || !IsUsbId(vendorId) || !IsUsbId(productId))
        return false;
    // "Devices" is appended without a separator, so the graphics folder's path has to end with
    // one.
    const wxString path =
        FindProfileFile(GetGraphicsFolder() + wxS("Devices"), wxString::Format("%s-%s.xml", vendorId, productId));
    if (path.empty())
        return false;

    // Silences logging until the method returns: a profile that does not parse shows only as a
    // false result.
    wxLogNull quiet;
    wxXmlDocument document;
    if (!LoadXmlDocument(document, path) || document.GetRoot()->GetName() != wxS("Data"))
        return false;

    // Nothing is reset first, so an element missing from the file leaves its member as it was, and
    // of a repeated element the last one counts.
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
