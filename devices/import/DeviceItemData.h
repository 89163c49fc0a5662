#pragma once
// What an entry of the get-media window's list stands for: a device node
// (which may have left the registry since) or a camera model with its
// driver program. The list owns the records of its entries.

#include <wx/clntdata.h>
#include <wx/string.h>

class ZoltNode;

enum DeviceEntryKind
{
    DEVICE_ENTRY_NODE = 1,
    DEVICE_ENTRY_CAMERA = 2
};

class DeviceItemData : public wxClientData
{
public:
    explicit DeviceItemData(ZoltNode* node) : m_kind(DEVICE_ENTRY_NODE), m_node(node) {}
    explicit DeviceItemData(const wxString& driverPath) : m_kind(DEVICE_ENTRY_CAMERA), m_driverPath(driverPath) {}

    int GetKind() const { return m_kind; }
    // Not owned; null for a camera.
    ZoltNode* GetNode() const { return m_node; }
    // The camera's driver as the camera list writes it; empty for a node.
    wxString GetDriverPath() const { return m_kind == DEVICE_ENTRY_CAMERA ? m_driverPath : wxString(); }

private:
    int m_kind;
    wxString m_driverPath;
    ZoltNode* m_node = nullptr;
};
