/*
 * Turns the DLNA library's reports of servers coming and going into calls that add, remove and
 * rename device nodes. OnServerChange only queues an event carrying the server's id; the real work
 * is done when the event loop delivers it to AddServer or RemoveServer. Both keep m_named, the
 * servers whose records were found together with their current labels. Servers sharing a friendly
 * name get a distinguishing suffix, so one arrival or departure can also change the labels of
 * others.
 */
#include "devices/dlna/DLNAManager.h"

#include "core/AppEvents.h"
#include "core/NodeControllerServices.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/dlna/DlnaGlue.h"

#include <wx/intl.h>
#include <wx/uri.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// What the players play beyond the glue's own list: a server's original
// FLAC or Ogg is played as it is, not a copy it made for other players.
const char* const kMorePlayedTypes = "audio/flac,audio/x-flac,audio/ogg,application/ogg,audio/x-ogg,audio/vorbis,"
                                     "audio/opus,audio/x-m4a,audio/aiff,audio/x-aiff,video/x-matroska,video/webm,"
                                     "video/ogg,video/x-flv,video/3gpp,video/x-m4v";

// With no services registered the program counts as not closing.
bool IsClosing()
{
    const NodeControllerServices* services = GetNodeControllerServices();
    return services && services->IsClosing();
}

// The host and the host with its port of the server's description URL.
wxString HostOf(const DlnaServerRecord& server, bool withPort)
{
    const wxURI uri(wxString::FromUTF8(server.location));
    // A URL without a port gives the bare host in both forms. Host "nas" with port 8200 gives
    // "nas" or "nas:8200".
    if (!withPort || !uri.HasPort())
        return uri.GetServer();
    return uri.GetServer() + wxS(":") + uri.GetPort();
}

} // namespace

// Expects servers that share one friendly name and returns their labels in the same order. Details
// are tried from the most readable to the most specific, and the first that is filled in and
// different for every server is used for all of them. Two servers "Media" of the same model on
// hosts "nas1" and "nas2" become "Media (nas1)" and "Media (nas2)". When no detail tells them
// apart, the names stay equal.
std::vector<wxString> NameDlnaServers(const std::vector<const DlnaServerRecord*>& servers)
{
    std::vector<wxString> names;
    for (const DlnaServerRecord* server : servers)
        names.push_back(wxString::FromUTF8(server->friendlyName));
    if (servers.size() < 2)
        return names;
    const std::function<wxString(const DlnaServerRecord&)> tellers[] = {
        [](const DlnaServerRecord& server) { return wxString::FromUTF8(server.modelName).Trim().Trim(false); },
        [](const DlnaServerRecord& server) { return HostOf(server, false); },
        [](const DlnaServerRecord& server) { return HostOf(server, true); },
        [](const DlnaServerRecord& server) { return wxString::FromUTF8(server.serverId); },
    };
    for (const auto& teller : tellers) {
        std::vector<wxString> told;
        for (const DlnaServerRecord* server : servers)
            told.push_back(teller(*server));
        // Sorting a copy keeps told in step with names. In sorted order an empty text comes first
        // and equal texts are neighbours, so the next test needs only the front and one pass.
        std::vector<wxString> sorted = told;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.front().empty() || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            continue;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = wxString::Format(wxS("%s (%s)"), names[i], told[i]);
        break;
    }
    return names;
}

wxBEGIN_EVENT_TABLE(DLNAManager, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_DLNA_SERVER_ADDED, DLNAManager::OnServerAddedEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_DLNA_SERVER_REMOVED, DLNAManager::OnServerRemovedEvent)
wxEND_EVENT_TABLE()

DLNAManager::DLNAManager(AddNode addNode, RemoveNode removeNode, RenameNode renameNode)
    : m_addNode(std::move(addNode)), m_removeNode(std::move(removeNode)), m_renameNode(std::move(renameNode))
{
    // Set before the start, so that no server found at once is missed.
    DlnaSetOption(DLNA_OPT_SET_SORT, const_cast<char*>("+dc:title"));
    DlnaSetOption(DLNA_OPT_MIME_LIST2, const_cast<char*>(kMorePlayedTypes));
    // OnServerChange is static, so the object travels along as the context and is cast back there.
    DlnaServerCallbackOption callback = {&DLNAManager::OnServerChange, this};
    DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, &callback);
    m_started = DlnaStart() == 0;
}

DLNAManager::~DLNAManager()
{
    // After a failed start there is nothing to stop, but the callback option still refers to this
    // object and has to be cleared.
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
    // QueueEvent takes ownership of the event and may be called from another thread, so nothing of
    // the manager's lists is touched here.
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
    // Tested again because the event may have been queued before closing began.
    if (IsClosing())
        return;
    // Raised before GetServerInfo, which sizes its buffer by this count.
    ++m_serverCount;
    DeviceInfo device;
    device.m_kind = DEVICE_DLNA_SERVER;
    device.m_classCode = DEVICE_CLASS_DLNA;
    device.m_full = true;
    device.m_removable = false;
    device.m_dlna = true;
    // The server id stands in for a root path; RemoveServer passes the same text to have the node
    // removed.
    device.m_rootPath = wxString::FromUTF8(serverId.c_str());
    device.m_label = GetServerInfo(serverId, &device.m_dlnaServer);
    device.m_newArrival = true;
    // A server announced twice would otherwise stand in the list twice and get a suffix for
    // sharing its name with itself.
    ForgetServer(serverId);
    // No record means the server was not in the library's list. It is still offered as a node,
    // labelled "unknown", but takes no part in the naming.
    if (device.m_dlnaServer) {
        m_named.push_back({*device.m_dlnaServer, device.m_label});
        // The new server is already in the list, so it counts among the sharers. It is exempt from
        // the rename call because its node does not exist yet; its label is read back from the
        // list instead.
        NameSharers(device.m_dlnaServer->friendlyName, serverId);
        device.m_label = m_named.back().name;
    }
    // If the node is not taken, the record is still owned here and is freed. Forgetting the server
    // also lets the others drop a suffix they got because of it.
    if (!m_addNode || !m_addNode(device)) {
        delete device.m_dlnaServer;
        ForgetServer(serverId);
    }
}

void DLNAManager::RemoveServer(const std::string& serverId)
{
    --m_serverCount;
    if (m_removeNode)
        m_removeNode(wxString::FromUTF8(serverId.c_str()));
    ForgetServer(serverId);
}

void DLNAManager::ForgetServer(const std::string& serverId)
{
    const auto named = std::find_if(m_named.begin(), m_named.end(),
                                    [&](const Named& each) { return serverId == each.record.serverId; });
    if (named == m_named.end())
        return;
    // Copied because erasing the entry destroys the record the name is read from.
    const std::string friendlyName = named->record.friendlyName;
    m_named.erase(named);
    // The remaining servers are named afresh: if only "Media (nas1)" is left, it becomes plain
    // "Media".
    NameSharers(friendlyName, std::string());
}

// Works out the labels of all listed servers with this friendly name and stores those that
// changed. Only a changed label leads to a rename call, and the server whose id is in except gets
// none.
void DLNAManager::NameSharers(const std::string& friendlyName, const std::string& except)
{
    std::vector<Named*> sharers;
    std::vector<const DlnaServerRecord*> records;
    for (Named& each : m_named) {
        if (friendlyName == each.record.friendlyName) {
            sharers.push_back(&each);
            records.push_back(&each.record);
        }
    }
    // sharers, records and names run in parallel, so one index means the same server in all three.
    const std::vector<wxString> names = NameDlnaServers(records);
    for (size_t i = 0; i < sharers.size(); ++i) {
        if (sharers[i]->name == names[i])
            continue;
        sharers[i]->name = names[i];
        if (except != sharers[i]->record.serverId && m_renameNode)
            m_renameNode(wxString::FromUTF8(sharers[i]->record.serverId), names[i]);
    }
}

// Asks the library for its servers and picks the one with this id. The caller owns the copy put in
// record; if the server is not listed, record is null and the name is "unknown".
wxString DLNAManager::GetServerInfo(const std::string& serverId, DlnaServerRecord** record)
{
    *record = nullptr;
    // One place more than the servers counted, and at least one even if the count has dropped
    // below zero: a count of 3 gives room for 4.
    const int32_t capacity = std::max(m_serverCount, 0) + 1;
    std::vector<DlnaServerRecord> servers(static_cast<size_t>(capacity));
    const int32_t count = DlnaListServers(servers.data(), capacity);
    // Bounded by the buffer whatever number comes back; zero or a negative number means no pass at
    // all.
    for (int32_t i = 0; i < std::min(count, capacity); ++i) {
        if (serverId == servers[size_t(i)].serverId) {
            *record = new DlnaServerRecord(servers[size_t(i)]);
            return wxString::FromUTF8(servers[size_t(i)].friendlyName);
        }
    }
    return wxS("unknown");
}
