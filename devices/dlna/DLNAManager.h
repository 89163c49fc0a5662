#pragma once
// The one object through which the application uses DLNA media servers: it
// runs the DLNA client glue while it lives, hears on the kit's thread that a
// server appeared or vanished, and on the GUI thread has the node of a new
// server added (a DeviceInfo of kind DEVICE_DLNA_SERVER carrying a copy of
// the server's record) or the node of a vanished one removed.
//
// Additions are dropped once the application is closing
// (NodeControllerServices::IsClosing); removals are always carried out.
//
// A node is named after its server's friendly name. Where servers share one,
// each of their nodes adds what tells it apart (see NameDlnaServers), and is
// named again as such servers come and go.

#include "core/DlnaRecordTypes.h"

#include <wx/event.h>

#include <functional>
#include <string>
#include <vector>

struct DeviceInfo;
class ZoltNode;

// The names of servers that share one friendly name, in their order: the
// friendly name alone for one server; for more, each followed by what tells
// them apart, in parentheses: their model names when those differ, else
// their hosts, else host and port, else their ids.
std::vector<wxString> NameDlnaServers(const std::vector<const DlnaServerRecord*>& servers);

class DLNAManager : public wxEvtHandler
{
public:
    // Makes and registers the node of a server; null when none was made (the
    // record's server copy is then freed here).
    typedef std::function<ZoltNode*(const DeviceInfo&)> AddNode;
    // Removes the node whose root path is the server id.
    typedef std::function<void(const wxString&)> RemoveNode;
    // Gives the node whose root path is the server id (first) a new name.
    typedef std::function<void(const wxString&, const wxString&)> RenameNode;

    // Starts the glue (children sorted by ascending title); when that fails
    // no server is ever added and nothing is reported.
    DLNAManager(AddNode addNode, RemoveNode removeNode, RenameNode renameNode = RenameNode());
    // Stops the glue, which waits for its thread.
    ~DLNAManager() override;
    DLNAManager(const DLNAManager&) = delete;
    DLNAManager& operator=(const DLNAManager&) = delete;

    // The glue's server callback (kit thread): queues the change on the manager.
    static void OnServerChange(void* context, const char* serverId, int32_t appeared);

    void AddServer(const std::string& serverId);
    void RemoveServer(const std::string& serverId);
    // The server's friendly name and a new heap copy of its record (the
    // caller's); "unknown" and null when the glue does not list that id
    // (compared exactly).
    wxString GetServerInfo(const std::string& serverId, DlnaServerRecord** record);

private:
    void OnServerAddedEvent(wxCommandEvent& event);
    void OnServerRemovedEvent(wxCommandEvent& event);
    // Names again the servers with nodes that share the friendly name; the
    // nodes among them other than the one of except are renamed when their
    // names change.
    void NameSharers(const std::string& friendlyName, const std::string& except);
    // Drops the server from those with nodes, naming again those that
    // shared its friendly name.
    void ForgetServer(const std::string& serverId);

    AddNode m_addNode;
    RemoveNode m_removeNode;
    RenameNode m_renameNode;
    // The servers that have nodes, as the glue listed them, in the order
    // they came, and the name each node has.
    struct Named
    {
        DlnaServerRecord record;
        wxString name;
    };
    std::vector<Named> m_named;
    // Servers added minus servers removed; sizes the look-up.
    int m_serverCount = 0;
    bool m_started = false;

    wxDECLARE_EVENT_TABLE();
};
