#include "devices/dlna/DLNAManager.h"

#include "core/AppEvents.h"
#include "core/NodeControllerServices.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/dlna/DlnaGlue.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsClosing()
{
    const NodeControllerServices* services = GetNodeControllerServices();
    return services && services->IsClosing();
}

} // namespace

wxBEGIN_EVENT_TABLE(DLNAManager, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_DLNA_SERVER_ADDED, DLNAManager::OnServerAddedEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_DLNA_SERVER_REMOVED, DLNAManager::OnServerRemovedEvent)
wxEND_EVENT_TABLE()

DLNAManager::DLNAManager(AddNode addNode, RemoveNode removeNode)
    : m_addNode(std::move(addNode)), m_removeNode(std::move(removeNode))
{
    // Set before the start, so that no server found at once is missed.
    DlnaSetOption(DLNA_OPT_SET_SORT, const_cast<char*>("+dc:title"));
    DlnaServerCallbackOption callback = {&DLNAManager::OnServerChange, this};
    DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, &callback);
    m_started = DlnaStart() == 0;
}

DLNAManager::~DLNAManager()
{
    if (m_started)
        DlnaStop();
    else
        DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, nullptr);
}

void DLNAManager::OnServerChange(void* context, const char* serverId, int32_t appeared)
{
    if (IsClosing())
        return;
    // The id travels as the event's text: a queued event dropped with the
    // manager leaves nothing behind.
    auto* event = new wxCommandEvent(appeared ? wxEVT_DLNA_SERVER_ADDED : wxEVT_DLNA_SERVER_REMOVED, wxID_ANY);
    event->SetString(wxString::FromUTF8(serverId));
    static_cast<DLNAManager*>(context)->QueueEvent(event);
}

void DLNAManager::OnServerAddedEvent(wxCommandEvent& event)
{
    AddServer(std::string(event.GetString().utf8_str()));
}

void DLNAManager::OnServerRemovedEvent(wxCommandEvent& event)
{
    RemoveServer(std::string(event.GetString().utf8_str()));
}

void DLNAManager::AddServer(const std::string& serverId)
{
    if (IsClosing())
        return;
    ++m_serverCount;
    DeviceInfo device;
    device.m_kind = DEVICE_DLNA_SERVER;
    device.m_classCode = DEVICE_CLASS_DLNA;
    device.m_full = true;
    device.m_removable = false;
    device.m_dlna = true;
    device.m_rootPath = wxString::FromUTF8(serverId.c_str());
    device.m_label = GetServerInfo(serverId, &device.m_dlnaServer);
    device.m_newArrival = true;
    if (!m_addNode || !m_addNode(device))
        delete device.m_dlnaServer;
}

void DLNAManager::RemoveServer(const std::string& serverId)
{
    --m_serverCount;
    if (m_removeNode)
        m_removeNode(wxString::FromUTF8(serverId.c_str()));
}

wxString DLNAManager::GetServerInfo(const std::string& serverId, DlnaServerRecord** record)
{
    *record = nullptr;
    const int32_t capacity = std::max(m_serverCount, 0) + 1;
    std::vector<DlnaServerRecord> servers(static_cast<size_t>(capacity));
    const int32_t count = DlnaListServers(servers.data(), capacity);
    for (int32_t i = 0; i < std::min(count, capacity); ++i) {
        if (serverId == servers[size_t(i)].serverId) {
            *record = new DlnaServerRecord(servers[size_t(i)]);
            return wxString::FromUTF8(servers[size_t(i)].friendlyName);
        }
    }
    return wxS("unknown");
}
