#pragma once
// What the skin knows of one USB device: its name and icon in the node tree,
// the folders media are copied into, and whether it is offered as a target of
// the copy-to-device command. Read from "Devices/<vendor>-<product>.xml" in
// the graphics folder, whose root element is "Data".

#include <wx/string.h>

class DeviceProfile
{
public:
    DeviceProfile() = default;

    // Reads the profile of the device with these USB ids (4 hexadecimal
    // digits each; the file name may differ in letter case). False, and the record unchanged, without a graphics
    // folder, for ids of another form, a missing or unparsable file, or a
    // root element other than "Data".
    bool Load(const wxString& vendorId, const wxString& productId);

    const wxString& GetDeviceName() const { return m_deviceName; }
    const wxString& GetPhotoFolder() const { return m_photoFolder; }
    const wxString& GetMusicFolder() const { return m_musicFolder; }
    const wxString& GetVideoFolder() const { return m_videoFolder; }
    const wxString& GetIcon() const { return m_icon; }
    // Kept from the file; nothing acts on it.
    bool GetRunGetPhotos() const { return m_runGetPhotos; }
    bool GetImportMedia() const { return m_importMedia; }

private:
    wxString m_deviceName;
    wxString m_photoFolder;
    wxString m_musicFolder;
    wxString m_videoFolder;
    wxString m_icon;
    bool m_runGetPhotos = false;
    bool m_importMedia = false;
};
