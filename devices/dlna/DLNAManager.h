#pragma once
// The one object through which the application uses DLNA media servers: it
// runs the DLNA client glue while it lives, hears on the kit's thread that a
// server appeared or vanished, and on the GUI thread has the node of a new
// server added (a DeviceInfo of kind DEVICE_DLNA_SERVER carrying a copy of
// the server's record) or the node of a vanished one removed.
//
// Additions are dropped once the application is closing
// (NodeControllerServices::IsClosing); removals are always carried out.

#include <wx/event.h>

#include <functional>
#include <string>

struct DeviceInfo;
struct DlnaServerRecord;
class ZoltNode;

class DLNAManager : public wxEvtHandler
{
public:
    // Makes and registers the node of a server; null when none was made (the
    // record's server copy is then freed here).
    typedef std::function<ZoltNode*(const DeviceInfo&)> AddNode;
    // Removes the node whose root path is the server id.
    typedef std::function<void(const wxString&)> RemoveNode;

    // Starts the glue (children sorted by ascending title); when that fails
    // no server is ever added and nothing is reported.
    DLNAManager(AddNode addNode, RemoveNode removeNode);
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

    AddNode m_addNode;
    RemoveNode m_removeNode;
    // Servers added minus servers removed; sizes the look-up.
    int m_serverCount = 0;
    bool m_started = false;

    wxDECLARE_EVENT_TABLE();
};
