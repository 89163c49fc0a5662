/*
 * Runs a DLNA control point over libupnp and serves browsing, metadata and item streams to
 * callers. DlnaStart launches the kit thread and waits for BringUp; libupnp's callback then queues
 * sightings, which RunLoop turns into changes of g_servers and reports to the registered callback.
 * Browsing calls copy a server's control URL from that list and send SOAP actions on the calling
 * thread. The list's lock is released before a request goes out or a change is reported. DlnaStop
 * abandons transfers under way and joins the kit thread, whose Teardown empties the shared state
 * and closes the streams.
 */
#include "devices/dlna/DlnaGlue.h"

#include "core/DownloadBuffer.h"
#include "devices/dlna/DidlLite.h"
#include "devices/dlna/DlnaDescription.h"
#include "devices/dlna/DlnaHttpStream.h"
#include "devices/dlna/DlnaRecords.h"
#include "devices/dlna/DlnaSoap.h"

#include <wx/config.h>

#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Searches name version 1, while OnUpnpEvent matches answers and announcements on the prefix
// alone, so a MediaServer:2 is taken as well.
const char* const kMediaServerType = "urn:schemas-upnp-org:device:MediaServer:1";
const char* const kMediaServerPrefix = "urn:schemas-upnp-org:device:MediaServer:";
// Actions go out as version 1: later versions answer them unchanged.
const char* const kContentDirectoryType = "urn:schemas-upnp-org:service:ContentDirectory:1";
const char* const kContentDirectoryPrefix = "urn:schemas-upnp-org:service:ContentDirectory:";
// What a listing of children asks for; DlnaBrowseMetadata asks for "*" instead. A server may leave
// out properties that are not named here.
const char* const kBrowseFilter = "@id,@parentID,upnp:class,dc:title,res,res@protocolInfo";
const char* const kInterfaceEntry = "/DLNA/Interface";
const char* const kModule = "dlna";
// Also the longest RunLoop sleeps, since its wait ends at the next search at the latest.
constexpr auto kSearchInterval = std::chrono::seconds(60);
// Seconds a server stays known without a new announcement when it names no max-age.
constexpr int kDefaultMaxAge = 1800;
// Handed to libupnp as the time within which devices spread their answers to a search.
constexpr int kSearchWaitSeconds = 3;
// How long a server's old place is given to take a connection.
constexpr long kMoveProbeMs = 1000;
// A Browse result larger than this is refused rather than parsed.
constexpr size_t kMaxResultBytes = 16 * 1024 * 1024;
// Room for the SOAP envelope around a result: an answer is read up to 16 MiB plus 64 KiB, 16842752
// bytes in all.
constexpr size_t kEnvelopeBytes = 64 * 1024;
// The most an action may take, its answer read whole: a live server slow to
// answer a large Browse is given half a minute.
constexpr long kActionSeconds = 30;
const uint8_t kDefaultDevicePrefs[kDlnaDevicePrefsSize] = {0, 20, 5, 2, 1, 10, 1};

// --- options ---------------------------------------------------------------

struct Options
{
    // Sent as SortCriteria when children are listed; empty until DLNA_OPT_SET_SORT gives one.
    std::string sort;
    DlnaServerCallback serverCallback = nullptr;
    void* serverContext = nullptr;
    int port = kDlnaDefaultHttpPort;
    // Tells a list set to an empty text from no list at all: only without one does
    // SelectionContext fall back to the built-in types.
    bool hasMimeList = false;
    std::string mimeList;
    bool hasMimeList2 = false;
    std::string mimeList2;
    uint8_t devicePrefs[kDlnaDevicePrefsSize];
    int32_t urlMode = 0;

    Options() { std::memcpy(devicePrefs, kDefaultDevicePrefs, sizeof devicePrefs); }
};

// Where this lock and g_logMutex are both held, this one is taken first (DlnaSetOption,
// DlnaReadOptions). Taking them the other way round could deadlock.
std::mutex g_optionsMutex;
Options g_options;
// Held while the log callback runs, so that callback must not log through DlnaLogSink or set or
// read the options.
std::mutex g_logMutex;
DlnaLogCallback g_logCallback = nullptr;

// --- servers ---------------------------------------------------------------

// The children a server answered beyond the records a call could take (a
// server may ignore RequestedCount and send thousands at once): the calls
// that go on from there take them instead of asking again.
struct Surplus
{
    // The index of the first object in its container.
    long start = 0;
    // Not empty while stored: DlnaBrowseChildren keeps a surplus only when objects are left over,
    // and TakeSurplus erases the entry with its last object.
    std::vector<DidlObject> objects;
    // Kept with the update id so that a call served wholly from the surplus can still return both.
    long total = 0;
    unsigned long updateId = 0;
};

// Filled by DescribeServer before it is listed. Once in g_servers, only its expiry and surplus
// change; a server that moved is erased and described anew.
struct Server
{
    std::string udn;
    // The UDN without its prefix, see ServerIdOfUdn. Callers name a server by this, while
    // sightings are matched by the full UDN.
    std::string id;
    std::string friendlyName;
    std::string modelName;
    std::string location;
    std::string controlUrl;
    std::string searchCaps;
    std::string sortCaps;
    Clock::time_point expiry;
    // By container id; gone with the server.
    std::map<std::string, Surplus> surplus;
};

// Guards g_servers with all they hold, and g_client. Iterators and references into the list are
// good only while it is held.
std::mutex g_serversMutex;
std::vector<Server> g_servers;
// The control point's handle; -1 while discovery is off.
UpnpClient_Handle g_client = -1;

// --- the kit thread --------------------------------------------------------

struct Sighting
{
    // When set, the UDN alone matters; place and age are read only for a server that is there.
    bool gone;
    std::string udn;
    std::string location;
    int maxAge;
};

// Guards the queue, the stop request and the outcome of the bring-up. DlnaStart and the kit thread
// wait on the one condition variable, so it is notified with notify_all and each wait tests its
// own condition.
std::mutex g_kitMutex;
std::condition_variable g_kitWake;
std::deque<Sighting> g_sightings;
bool g_stopRequested = false;
bool g_bringUpEnded = false;
int g_bringUpStatus = 0;

std::mutex g_lifeMutex; // orders start and stop
bool g_started = false;
std::thread g_kitThread;

// --- streams ---------------------------------------------------------------

struct OpenStream
{
    DlnaStreamHandle* handle;
    // Calls now using the handle outside the lock. The handle may be freed only at 0.
    int readers;
};

std::mutex g_streamsMutex;
std::condition_variable g_streamsIdle;
// True from BringUp until CloseAllStreams; while it is false, opening and reading are refused.
bool g_streamListExists = false;
std::list<OpenStream> g_streams;

std::list<OpenStream>::iterator FindStream(const DlnaStreamHandle* handle)
{
    return std::find_if(g_streams.begin(), g_streams.end(),
                        [handle](const OpenStream& open) { return open.handle == handle; });
}

// The handle must be off the list, or never have been on it, before it comes here: another thread
// could otherwise still find it.
void FreeStreamHandle(DlnaStreamHandle* handle)
{
    delete handle->stream;
    std::memset(handle, 0, sizeof *handle);
    delete handle;
}

// Ends the list, the readers abandoned, once every reader has returned, then
// closes what was open.
void CloseAllStreams()
{
    std::list<OpenStream> open;
    {
        std::unique_lock<std::mutex> lock(g_streamsMutex);
        // Cleared before the wait, so that no new reader can join; those already counted step down
        // under this same lock and notify.
        g_streamListExists = false;
        // A reader waiting on a stalled or vanished server would hold the
        // end up for as long as the stall may last.
        for (OpenStream& stream : g_streams)
            stream.handle->stream->Abandon();
        g_streamsIdle.wait(lock, [] {
            return std::all_of(g_streams.begin(), g_streams.end(), [](const OpenStream& s) { return s.readers == 0; });
        });
        // Taken out under the lock and freed outside it. A DlnaCloseItemStream waiting for one of
        // these handles then finds its entry gone and does not free it a second time.
        open.swap(g_streams);
    }
    for (OpenStream& stream : open)
        FreeStreamHandle(stream.handle);
}

// --- transfers -------------------------------------------------------------

// The actions and descriptions under way, on any thread: the end abandons
// them instead of waiting out a server that is slow or stopped answering.
std::mutex g_transfersMutex;
bool g_transfersOpen = false;
// Points at streams on the stacks of SendAction and DescribeServer, so each must be delisted
// before its function returns.
std::vector<DlnaHttpStream*> g_transfers;

// Lists a stream not yet opened until DelistTransfer; false once the end
// began (or before the start), the stream then left unused.
bool EnlistTransfer(DlnaHttpStream* stream)
{
    // The test and the listing share one hold of the lock: a stream is either listed in time for
    // AbandonTransfers to reach it, or refused.
    std::lock_guard<std::mutex> lock(g_transfersMutex);
    if (g_transfersOpen)
        g_transfers.push_back(stream);
    return g_transfersOpen;
}

void DelistTransfer(DlnaHttpStream* stream)
{
    std::lock_guard<std::mutex> lock(g_transfersMutex);
    g_transfers.erase(std::remove(g_transfers.begin(), g_transfers.end(), stream), g_transfers.end());
}

// Runs twice in a normal stop, from DlnaStop and again from Teardown. The entries stay listed,
// because each owner delists its own stream when its call returns.
void AbandonTransfers()
{
    std::lock_guard<std::mutex> lock(g_transfersMutex);
    g_transfersOpen = false;
    for (DlnaHttpStream* stream : g_transfers)
        stream->Abandon();
}

// --- helpers ---------------------------------------------------------------

std::string ServerIdOfUdn(const std::string& udn)
{
    // "uuid:1234" becomes "1234"; a UDN with neither prefix is its own id.
    for (const char* prefix : {"xmbms://", "uuid:"})
        if (udn.compare(0, std::strlen(prefix), prefix) == 0)
            return udn.substr(std::strlen(prefix));
    return udn;
}

// The text of the first element of that name, its text nodes joined.
std::string ElementText(IXML_Document* document, const char* name)
{
    std::string text;
    IXML_NodeList* nodes = ixmlDocument_getElementsByTagName(document, name);
    if (!nodes)
        return text;
    // The first in document order, at any depth: where a description holds embedded devices, the
    // name written first counts. A missing element and an empty one both give an empty text, so
    // callers cannot tell them apart.
    if (IXML_Node* element = ixmlNodeList_item(nodes, 0))
        for (IXML_Node* child = ixmlNode_getFirstChild(element); child; child = ixmlNode_getNextSibling(child))
            if (const char* value = ixmlNode_getNodeValue(child))
                text += value;
    ixmlNodeList_free(nodes);
    return text;
}

// Looks at direct children only, unlike ElementText, so that a serviceType and a controlURL come
// from the same service element. Of the child's content the first node alone is read.
std::string ChildText(IXML_Node* parent, const char* name)
{
    for (IXML_Node* child = ixmlNode_getFirstChild(parent); child; child = ixmlNode_getNextSibling(child))
        if (ixmlNode_getNodeType(child) == eELEMENT_NODE && std::strcmp(ixmlNode_getNodeName(child), name) == 0)
        {
            IXML_Node* text = ixmlNode_getFirstChild(child);
            const char* value = text ? ixmlNode_getNodeValue(text) : nullptr;
            return value ? value : "";
        }
    return std::string();
}

// Sends one ContentDirectory action; a SOAP fault becomes UPNP_E_BAD_RESPONSE.
int SendAction(const std::string& controlUrl, const char* action, const DlnaActionArguments& arguments,
               IXML_Document** response)
{
    *response = nullptr;
    const DlnaHttpPost post = MakeDlnaActionPost(action, kContentDirectoryType, arguments);
    DlnaHttpStream stream;
    // Listed before it connects, so that a stop can cut short the connecting as well as the
    // reading. Once the end began, the action fails as if the server were unknown.
    if (!EnlistTransfer(&stream))
        return DLNA_ERR_NOT_FOUND;
    std::string answer;
    int status = stream.Open(controlUrl, kActionSeconds, &post);
    if (status == UPNP_E_SUCCESS)
        status = stream.ReadWhole(answer, kMaxResultBytes + kEnvelopeBytes);
    // Ahead of the early return below, since the stream dies with this function.
    DelistTransfer(&stream);
    if (status != UPNP_E_SUCCESS)
    {
        DlnaLogSink(kModule, DLNA_LOG_WARN, "%s got no answer: %d", action, status);
        return status;
    }
    int fault = 0;
    status = ReadDlnaActionAnswer(action, stream.GetStatus(), answer, response, fault);
    if (fault != 0)
        DlnaLogSink(kModule, DLNA_LOG_WARN, "%s answered fault %d", action, fault);
    else if (status != UPNP_E_SUCCESS)
        DlnaLogSink(kModule, DLNA_LOG_WARN, "%s answered status %ld without its response", action,
                    stream.GetStatus());
    return status;
}

// A failed action gives an empty text, the same as a server that names no capabilities, so such a
// server is still listed.
std::string ReadCapability(const std::string& controlUrl, const char* action, const char* name)
{
    IXML_Document* response = nullptr;
    if (SendAction(controlUrl, action, {}, &response) != UPNP_E_SUCCESS)
        return std::string();
    std::string value = ElementText(response, name);
    ixmlDocument_free(response);
    return value;
}

struct BrowseResult
{
    std::vector<DidlObject> objects;
    long total = 0;
    unsigned long updateId = 0;
};

int Browse(const std::string& controlUrl, const std::string& objectId, const char* flag, const char* filter,
           long start, long count, const std::string& sort, BrowseResult& result)
{
    IXML_Document* response = nullptr;
    const int status = SendAction(controlUrl, "Browse",
                                  {{"ObjectID", objectId},
                                   {"BrowseFlag", flag},
                                   {"Filter", filter},
                                   {"StartingIndex", std::to_string(start)},
                                   {"RequestedCount", std::to_string(count)},
                                   {"SortCriteria", sort}},
                                  &response);
    if (status != UPNP_E_SUCCESS)
        return status;
    const std::string didl = ElementText(response, "Result");
    // A missing or unreadable number becomes 0, which DlnaBrowseChildren takes as an unknown
    // total.
    result.total = std::strtol(ElementText(response, "TotalMatches").c_str(), nullptr, 10);
    result.updateId = std::strtoul(ElementText(response, "UpdateID").c_str(), nullptr, 10);
    ixmlDocument_free(response);
    // DlnaBrowseChildren passes the same result for every request, and ParseDidlLite appends to
    // what is there.
    result.objects.clear();
    // An empty Result is a valid answer without objects. The size is tested before parsing, which
    // also keeps it within the int length that expat is given.
    if (didl.size() > kMaxResultBytes || (!didl.empty() && !ParseDidlLite(didl, result.objects)))
    {
        DlnaLogSink(kModule, DLNA_LOG_WARN, "unusable Browse result of %zu bytes", didl.size());
        return UPNP_E_BAD_RESPONSE;
    }
    return UPNP_E_SUCCESS;
}

// Moves up to count objects of the surplus of the server's container into
// gathered when it starts at index start, with its total and update id; a
// surplus starting elsewhere is dropped. False when there is none to take.
bool TakeSurplus(const char* serverId, const std::string& objectId, long start, size_t count,
                 std::vector<DidlObject>& gathered, BrowseResult& result)
{
    std::lock_guard<std::mutex> lock(g_serversMutex);
    for (Server& server : g_servers)
    {
        if (server.id != serverId)
            continue;
        const auto found = server.surplus.find(objectId);
        if (found == server.surplus.end())
            return false;
        Surplus& surplus = found->second;
        // Say 10 children were asked for at index 0 and 25 came: the surplus starts at 10 with 15
        // objects. A call at 10 for 10 more takes them and leaves a surplus starting at 20 with 5.
        // A caller beginning again at 0 does not match, so the surplus is dropped and the server
        // asked.
        if (surplus.start != start)
        {
            server.surplus.erase(found);
            return false;
        }
        // May be fewer than asked for; the caller's loop then requests the rest.
        const size_t taken = std::min(count, surplus.objects.size());
        std::move(surplus.objects.begin(), surplus.objects.begin() + long(taken), std::back_inserter(gathered));
        surplus.objects.erase(surplus.objects.begin(), surplus.objects.begin() + long(taken));
        surplus.start += long(taken);
        result.total = surplus.total;
        result.updateId = surplus.updateId;
        if (surplus.objects.empty())
            server.surplus.erase(found);
        return true;
    }
    return false;
}

// Replaces an earlier surplus of the same container. When the server has vanished in the meantime,
// the objects are simply dropped.
void KeepSurplus(const char* serverId, const std::string& objectId, Surplus surplus)
{
    std::lock_guard<std::mutex> lock(g_serversMutex);
    for (Server& server : g_servers)
        if (server.id == serverId)
            server.surplus[objectId] = std::move(surplus);
}

// Hands out a copy, so that the request can run without the lock and even while the server is
// being removed.
bool ControlUrlOf(const char* serverId, std::string& url)
{
    std::lock_guard<std::mutex> lock(g_serversMutex);
    for (const Server& server : g_servers)
        if (server.id == serverId)
        {
            url = server.controlUrl;
            return true;
        }
    return false;
}

Clock::time_point ExpiryOf(int maxAge)
{
    return Clock::now() + std::chrono::seconds(maxAge > 0 ? maxAge : kDefaultMaxAge);
}

// Descriptions refused for their size, nesting or slowness, by device and
// place, until their announcement expires: a server answers every search,
// and each answer would be read again. Kit thread only.
std::map<std::string, Clock::time_point> g_refused;

std::string RefusalKey(const Sighting& sighting)
{
    // The line break keeps the two parts from running together. A device seen at another place has
    // another key and is read afresh.
    return sighting.udn + '\n' + sighting.location;
}

// A ContentDirectory of version 1 or later.
bool IsContentDirectoryType(const std::string& type)
{
    // The version must be a whole number of at least 1: "...ContentDirectory:3" passes, while a
    // type ending in ":", ":0" or ":1a" does not.
    const size_t prefix = std::strlen(kContentDirectoryPrefix);
    if (type.compare(0, prefix, kContentDirectoryPrefix) != 0 || type.size() == prefix)
        return false;
    const std::string version = type.substr(prefix);
    return version.find_first_not_of("0123456789") == std::string::npos &&
           std::strtoul(version.c_str(), nullptr, 10) >= 1;
}

// Reads the description of a server seen for the first time; false when it
// offers no ContentDirectory.
bool DescribeServer(const Sighting& sighting, Server& server)
{
    IXML_Document* description = nullptr;
    std::string reason;
    DlnaHttpStream stream;
    if (!EnlistTransfer(&stream))
        return false;
    const int read = ReadDlnaDescription(stream, sighting.location, &description, reason);
    DelistTransfer(&stream);
    if (read != UPNP_E_SUCCESS)
    {
        DlnaLogSink(kModule, DLNA_LOG_WARN, "description at %s refused: %s", sighting.location.c_str(),
                    reason.c_str());
        // Excess size and nesting come back as UPNP_E_OUTOF_BOUNDS; they and a failed read are
        // remembered. After other failures, such as a text that is no XML, the next sighting tries
        // again.
        if (read == UPNP_E_OUTOF_BOUNDS || read == UPNP_E_SOCKET_READ)
            g_refused[RefusalKey(sighting)] = ExpiryOf(sighting.maxAge);
        return false;
    }
    // URLBase is optional. Without it the description's own address is the base, so a controlURL
    // of "/ctl" resolves to the host and port the description came from.
    std::string base = ElementText(description, "URLBase");
    if (base.empty())
        base = sighting.location;
    std::string control;
    IXML_NodeList* services = ixmlDocument_getElementsByTagName(description, "service");
    // Ends at the first ContentDirectory that has a control URL; one without is passed over in
    // favour of a later one.
    for (unsigned long i = 0; services && i < ixmlNodeList_length(services) && control.empty(); ++i)
    {
        IXML_Node* service = ixmlNodeList_item(services, i);
        if (IsContentDirectoryType(ChildText(service, "serviceType")))
            control = ChildText(service, "controlURL");
    }
    if (services)
        ixmlNodeList_free(services);
    server.udn = sighting.udn;
    server.id = ServerIdOfUdn(sighting.udn);
    server.friendlyName = ElementText(description, "friendlyName");
    server.modelName = ElementText(description, "modelName");
    server.location = sighting.location;
    // Only after the last text has been copied out of it.
    ixmlDocument_free(description);
    // UpnpResolveURL2 allocates the result, which is released below with free.
    char* absolute = nullptr;
    if (control.empty() || UpnpResolveURL2(base.c_str(), control.c_str(), &absolute) != UPNP_E_SUCCESS)
    {
        DlnaLogSink(kModule, DLNA_LOG_WARN, "%s has no ContentDirectory", sighting.udn.c_str());
        return false;
    }
    server.controlUrl = absolute;
    std::free(absolute);
    // Both requests run on the kit thread before the server is listed, so it is reported with its
    // capabilities already known. Further sightings wait in the queue meanwhile.
    server.searchCaps = ReadCapability(server.controlUrl, "GetSearchCapabilities", "SearchCaps");
    server.sortCaps = ReadCapability(server.controlUrl, "GetSortCapabilities", "SortCaps");
    return true;
}

// Called on the kit thread with no lock held, so the callback may call DlnaListServers. It must
// not wait for DlnaStop to return: that joins this very thread. The callback and its context are
// copied under one lock, so they belong together.
void ReportServer(const std::string& id, bool appeared)
{
    DlnaServerCallback callback;
    void* context;
    {
        std::lock_guard<std::mutex> lock(g_optionsMutex);
        callback = g_options.serverCallback;
        context = g_options.serverContext;
    }
    DlnaLogSink(kModule, DLNA_LOG_INFO, "server %s %s", id.c_str(), appeared ? "appeared" : "vanished");
    if (callback)
        callback(context, id.c_str(), appeared ? 1 : 0);
}

// The known server of that UDN, or the end. Under g_serversMutex.
std::vector<Server>::iterator FindServerOfUdn(const std::string& udn)
{
    return std::find_if(g_servers.begin(), g_servers.end(), [&](const Server& server) { return server.udn == udn; });
}

// Whether the sighting only renews what is known: the server is known and
// stays, at its place, or at another while its old place still takes a
// connection (a server that serves on two interfaces). Then its expiry is
// renewed.
bool RenewServer(const Sighting& sighting)
{
    std::string oldLocation;
    {
        std::lock_guard<std::mutex> lock(g_serversMutex);
        const auto known = FindServerOfUdn(sighting.udn);
        // A server that says goodbye is not renewed even at its known place; HandleSighting then
        // removes it.
        if (known == g_servers.end() || sighting.gone)
            return false;
        if (known->location == sighting.location)
        {
            known->expiry = ExpiryOf(sighting.maxAge);
            return true;
        }
        oldLocation = known->location;
    }
    // Not under the lock: the probe may take its whole time.
    if (!DownloadBuffer::CanConnect(wxString::FromUTF8(oldLocation), kMoveProbeMs))
        return false;
    // Looked up again, since the iterator found above belongs to an earlier hold of the lock. The
    // place stays the old one, which still answers; only the expiry moves.
    std::lock_guard<std::mutex> lock(g_serversMutex);
    const auto known = FindServerOfUdn(sighting.udn);
    if (known != g_servers.end())
        known->expiry = ExpiryOf(sighting.maxAge);
    return true;
}

void HandleSighting(const Sighting& sighting)
{
    if (RenewServer(sighting))
        return;
    std::string vanished;
    {
        // Gone, or started again elsewhere: its URLs are the old place's.
        std::lock_guard<std::mutex> lock(g_serversMutex);
        // Reached for a new server, a departing one, and a known one whose old place no longer
        // answers. The last is reported as vanished and, once described anew, as appeared under
        // the same id.
        const auto known = FindServerOfUdn(sighting.udn);
        if (known != g_servers.end())
        {
            vanished = known->id;
            g_servers.erase(known);
        }
    }
    // Before the new description is read, so that nobody keeps using the dead place while that
    // takes its time.
    if (!vanished.empty())
        ReportServer(vanished, false);
    if (sighting.gone)
        return;
    const auto refused = g_refused.find(RefusalKey(sighting));
    if (refused != g_refused.end())
    {
        // Still in force. With a max-age of 1800, a refused description is not read again for half
        // an hour, however often the server answers a search.
        if (refused->second > Clock::now())
            return;
        g_refused.erase(refused);
    }
    Server server;
    if (!DescribeServer(sighting, server))
        return;
    // Counted from now, after the description and capabilities were read, so a slow server does
    // not lose part of its lifetime to that.
    server.expiry = ExpiryOf(sighting.maxAge);
    // Copied because the server is moved into the list before it is reported.
    const std::string id = server.id;
    {
        std::lock_guard<std::mutex> lock(g_serversMutex);
        g_servers.push_back(std::move(server));
    }
    ReportServer(id, true);
}

void ExpireServers()
{
    // Collected first and reported after the lock is released: a callback that lists the servers
    // would otherwise wait for the lock its own thread holds.
    std::vector<std::string> gone;
    {
        std::lock_guard<std::mutex> lock(g_serversMutex);
        const Clock::time_point now = Clock::now();
        for (auto server = g_servers.begin(); server != g_servers.end();)
            if (server->expiry <= now)
            {
                gone.push_back(server->id);
                server = g_servers.erase(server);
            }
            else
                ++server;
    }
    for (const std::string& id : gone)
        ReportServer(id, false);
}

// When RunLoop should wake at the latest. With the next search 40 seconds away and one server
// expiring in 15, the wait ends after 15.
Clock::time_point EarliestExpiry(Clock::time_point limit)
{
    std::lock_guard<std::mutex> lock(g_serversMutex);
    for (const Server& server : g_servers)
        limit = std::min(limit, server.expiry);
    return limit;
}

// libupnp's callback, on one of its threads: the kit thread does the work.
int OnUpnpEvent(Upnp_EventType type, const void* event, void*)
{
    if (type != UPNP_DISCOVERY_ADVERTISEMENT_ALIVE && type != UPNP_DISCOVERY_SEARCH_RESULT &&
        type != UPNP_DISCOVERY_ADVERTISEMENT_BYEBYE)
        return 0;
    const auto* discovery = static_cast<const UpnpDiscovery*>(event);
    DlnaLogSink(kModule, DLNA_LOG_DBG0, "event %d from %s (%s) at %s", int(type),
                UpnpDiscovery_get_DeviceID_cstr(discovery), UpnpDiscovery_get_DeviceType_cstr(discovery),
                UpnpDiscovery_get_Location_cstr(discovery));
    if (UpnpDiscovery_get_ErrCode(discovery) != UPNP_E_SUCCESS)
        return 0;
    const bool gone = type == UPNP_DISCOVERY_ADVERTISEMENT_BYEBYE;
    const char* deviceType = UpnpDiscovery_get_DeviceType_cstr(discovery);
    // A farewell passes whatever its device type; HandleSighting does nothing for a UDN it does
    // not know.
    if (!gone && std::strncmp(deviceType, kMediaServerPrefix, std::strlen(kMediaServerPrefix)) != 0)
        return 0;
    // The texts are copied, since the kit thread reads them after this call has returned and the
    // event belongs to libupnp.
    Sighting sighting{gone, UpnpDiscovery_get_DeviceID_cstr(discovery), UpnpDiscovery_get_Location_cstr(discovery),
                      UpnpDiscovery_get_Expires(discovery)};
    if (sighting.udn.empty())
        return 0;
    {
        std::lock_guard<std::mutex> lock(g_kitMutex);
        g_sightings.push_back(std::move(sighting));
    }
    g_kitWake.notify_all();
    return 0;
}

int BringUp(const std::string& interfaceName, int port)
{
    {
        // Opened before anything touches the network and even without an interface, so streams and
        // actions are admitted when discovery is off.
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        g_streamListExists = true;
    }
    {
        std::lock_guard<std::mutex> lock(g_transfersMutex);
        g_transfersOpen = true;
    }
    // ChooseInterface gives an empty name for the setting "none". g_client then stays -1, and
    // neither the periodic search nor Teardown calls libupnp.
    if (interfaceName.empty())
        return UPNP_E_SUCCESS;
    int status = UpnpInit2(interfaceName.c_str(), static_cast<unsigned short>(port));
    if (status != UPNP_E_SUCCESS)
        return status;
    // Nothing is served from here, so libupnp's own web server stays off.
    UpnpEnableWebserver(0);
    UpnpClient_Handle client = -1;
    status = UpnpRegisterClient(OnUpnpEvent, nullptr, &client);
    if (status != UPNP_E_SUCCESS)
    {
        // Undone here because g_client is not set yet: Teardown, which KitMain calls next,
        // finishes libupnp only for a valid handle.
        UpnpFinish();
        return status;
    }
    {
        std::lock_guard<std::mutex> lock(g_serversMutex);
        g_client = client;
    }
    // A failed search is logged but does not fail the bring-up; RunLoop searches again after
    // kSearchInterval.
    const int searched = UpnpSearchAsync(client, kSearchWaitSeconds, kMediaServerType, nullptr);
    DlnaLogSink(kModule, DLNA_LOG_INFO, "searching on %s (%s:%u): %d", interfaceName.c_str(),
                UpnpGetServerIpAddress(), unsigned(UpnpGetServerPort()), searched);
    return UPNP_E_SUCCESS;
}

// Undoes BringUp on the kit thread, after a failed start as well as at the end. Servers are
// dropped without being reported as vanished. The options go back to their defaults, so the server
// callback, sort order and MIME lists must be set again before another start; the log callback is
// kept apart and stays.
void Teardown()
{
    AbandonTransfers();
    UpnpClient_Handle client;
    {
        std::lock_guard<std::mutex> lock(g_serversMutex);
        client = g_client;
        g_client = -1;
        g_servers.clear();
    }
    if (client >= 0)
    {
        UpnpUnRegisterClient(client);
        UpnpFinish();
    }
    {
        // After UpnpFinish, since until then libupnp's threads may still queue sightings that
        // would turn up in the next run.
        std::lock_guard<std::mutex> lock(g_kitMutex);
        g_sightings.clear();
    }
    g_refused.clear();
    {
        std::lock_guard<std::mutex> lock(g_optionsMutex);
        g_options = Options();
    }
    // Blocks until every reader has returned, which is why the streams are abandoned there first.
    CloseAllStreams();
}

// Sleeps until a sighting, a stop, the next search or the earliest expiry, whichever comes first,
// then handles the queue, drops expired servers and searches when due.
void RunLoop()
{
    Clock::time_point nextSearch = Clock::now() + kSearchInterval;
    for (;;)
    {
        std::deque<Sighting> sightings;
        {
            std::unique_lock<std::mutex> lock(g_kitMutex);
            // EarliestExpiry takes g_serversMutex while g_kitMutex is held, so nothing may take
            // g_kitMutex while holding g_serversMutex.
            g_kitWake.wait_until(lock, EarliestExpiry(nextSearch),
                                 [] { return g_stopRequested || !g_sightings.empty(); });
            // A stop goes before the queue: sightings still waiting are left for Teardown to
            // discard.
            if (g_stopRequested)
                return;
            // Swapped out so that libupnp's threads can go on queueing during the slow work of
            // describing servers.
            sightings.swap(g_sightings);
        }
        for (const Sighting& sighting : sightings)
            HandleSighting(sighting);
        // After the sightings, so that an announcement already queued renews its server before the
        // age is judged.
        ExpireServers();
        if (Clock::now() >= nextSearch)
        {
            UpnpClient_Handle client;
            {
                std::lock_guard<std::mutex> lock(g_serversMutex);
                client = g_client;
            }
            if (client >= 0)
                UpnpSearchAsync(client, kSearchWaitSeconds, kMediaServerType, nullptr);
            // Counted from now and not from the time planned, so that a long round is not followed
            // by a burst of searches.
            nextSearch = Clock::now() + kSearchInterval;
        }
    }
}

// Thread body. Its parameters are copies, independent of DlnaStart's variables.
void KitMain(std::string interfaceName, int port)
{
    // DlnaLogSink writes this name into the lines logged from this thread.
    pthread_setname_np(pthread_self(), "main");
    const int status = BringUp(interfaceName, port);
    // Done before the outcome is published: when DlnaStart hears of a failure, everything is
    // already undone.
    if (status != UPNP_E_SUCCESS)
        Teardown();
    {
        std::lock_guard<std::mutex> lock(g_kitMutex);
        g_bringUpStatus = status;
        g_bringUpEnded = true;
    }
    g_kitWake.notify_all();
    if (status != UPNP_E_SUCCESS)
        return;
    RunLoop();
    Teardown();
}

// The interface to search on: the setting's, or the first one that is up,
// not loopback, with an IPv4 address; empty for none. Fails when the named
// interface is missing or has no IPv4 address.
int ChooseInterface(std::string& name)
{
    wxString setting;
    // False keeps wxWidgets from creating a configuration here; without one the setting counts as
    // empty and the interface is chosen automatically.
    if (wxConfigBase* config = wxConfigBase::Get(false))
        setting = config->Read(kInterfaceEntry, wxString());
    name = setting.ToStdString(wxConvUTF8);
    if (name == "none")
    {
        name.clear();
        return UPNP_E_SUCCESS;
    }
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0)
        return UPNP_E_INVALID_INTERFACE;
    std::string found;
    for (ifaddrs* entry = addresses; entry && found.empty(); entry = entry->ifa_next)
    {
        // getifaddrs gives one entry per address, some with no address at all, so an interface
        // with both IPv4 and IPv6 is found by its IPv4 entry.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        // Loopback is left out of the automatic choice only; naming it in the setting selects it.
        if (name.empty() ? !(entry->ifa_flags & IFF_LOOPBACK) : name == entry->ifa_name)
            found = entry->ifa_name;
    }
    // The name found is a copy and outlives the list.
    freeifaddrs(addresses);
    if (found.empty())
        return UPNP_E_INVALID_INTERFACE;
    name = found;
    return UPNP_E_SUCCESS;
}

void AppendFormat(char* buffer, size_t size, size_t& used, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void AppendFormat(char* buffer, size_t size, size_t& used, const char* format, ...)
{
    if (used >= size)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer + used, size - used, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length it wanted, not what it wrote, hence the cap at the closing
    // null. With a size of 4096 and 4090 used, a text of 20 characters is cut to 5 and used
    // becomes 4095, not 4110.
    if (written > 0)
        used = std::min(size - 1, used + size_t(written));
}

const char* LevelName(int32_t level)
{
    switch (level)
    {
    case 1: return "CRIT";
    case 2: return "ERR ";
    case 8: return "WARN";
    case 32: return "MSG ";
    case 128: return "INFO";
    case 256: return "DBG0";
    case 512: return "DBG1";
    case 1024: return "DBG2";
    case 2048: return "DBG3";
    case 4096: return "DBG4";
    case 8192: return "DBG5";
    default: return "UNKNOWN-LEVEL";
    }
}

DlnaSelectionContext SelectionContext(const char* serverId)
{
    std::lock_guard<std::mutex> lock(g_optionsMutex);
    DlnaSelectionContext context;
    // The first list replaces the built-in types, while the second is added after whichever of the
    // two applies. With only the second set, the result is the built-in types followed by its own.
    context.mimeTypes = g_options.hasMimeList ? SplitDlnaMimeList(g_options.mimeList) : BuiltInDlnaMimeTypes();
    if (g_options.hasMimeList2)
        for (std::string& type : SplitDlnaMimeList(g_options.mimeList2))
            context.mimeTypes.push_back(std::move(type));
    context.kitUrls = g_options.urlMode != 0;
    context.serverId = serverId;
    return context;
}

} // namespace

// What value means depends on the code: a pointer to read from or write to, the number itself
// (port, URL mode) or a function (log callback). Texts and structures are copied, so the caller's
// memory is not needed afterwards. The port is read by DlnaStart, so a change takes effect with
// the next start.
int32_t DlnaSetOption(int32_t code, void* value)
{
    const intptr_t number = reinterpret_cast<intptr_t>(value);
    std::lock_guard<std::mutex> lock(g_optionsMutex);
    switch (code)
    {
    case DLNA_OPT_VERSION:
        if (!value)
            return DLNA_ERR_NULL_ARG;
        // Writes two numbers, so the caller's buffer must hold both.
        static_cast<int32_t*>(value)[0] = 1;
        static_cast<int32_t*>(value)[1] = 0;
        return 0;
    case DLNA_OPT_SET_SORT:
    {
        if (!value)
            return DLNA_ERR_NULL_ARG;
        const char* sort = static_cast<const char*>(value);
        // An empty text is refused here too, so a sort order once set stays until it is replaced
        // or the glue stops.
        if (sort[0] != '+' && sort[0] != '-')
            return DLNA_ERR_STATE;
        // Cut to what DLNA_OPT_GET_SORT can hand back in a buffer of kDlnaTextSize with its
        // closing null.
        g_options.sort.assign(sort, strnlen(sort, kDlnaTextSize - 1));
        return 0;
    }
    case DLNA_OPT_GET_SORT:
        if (!value)
            return DLNA_ERR_NULL_ARG;
        CopyDlnaText(static_cast<char*>(value), kDlnaTextSize, g_options.sort);
        return 0;
    case DLNA_OPT_SERVER_CALLBACK:
    {
        const auto* option = static_cast<const DlnaServerCallbackOption*>(value);
        // A null option takes the callback away.
        g_options.serverCallback = option ? option->callback : nullptr;
        g_options.serverContext = option ? option->context : nullptr;
        return 0;
    }
    case DLNA_OPT_HTTP_PORT:
        if (number <= 0 || number > 65535)
            return DLNA_ERR_STATE;
        g_options.port = int(number);
        return 0;
    case DLNA_OPT_LOG_CALLBACK:
    {
        // Waits for a line being logged, so once this returns the former callback is no longer
        // running.
        std::lock_guard<std::mutex> logLock(g_logMutex);
        g_logCallback = reinterpret_cast<DlnaLogCallback>(value);
        return 0;
    }
    case DLNA_OPT_MIME_LIST:
    case DLNA_OPT_MIME_LIST2:
    {
        // Null removes the list, whereas an empty text sets an empty one; the flag keeps the two
        // apart.
        const bool first = code == DLNA_OPT_MIME_LIST;
        (first ? g_options.hasMimeList : g_options.hasMimeList2) = value != nullptr;
        (first ? g_options.mimeList : g_options.mimeList2) = value ? static_cast<const char*>(value) : "";
        return 0;
    }
    case DLNA_OPT_DEVICE_PREFS:
        if (!value)
            return DLNA_ERR_NULL_ARG;
        // Reads exactly kDlnaDevicePrefsSize bytes, so value must point to that many.
        std::memcpy(g_options.devicePrefs, value, kDlnaDevicePrefsSize);
        return 0;
    case DLNA_OPT_SET_URL_MODE:
        g_options.urlMode = int32_t(number);
        return 0;
    case DLNA_OPT_GET_URL_MODE:
        if (!value)
            return DLNA_ERR_NULL_ARG;
        *static_cast<int32_t*>(value) = g_options.urlMode;
        return 0;
    default:
        return DLNA_ERR_BAD_OPTION;
    }
}

void DlnaReadOptions(DlnaOptionValues* values)
{
    std::lock_guard<std::mutex> lock(g_optionsMutex);
    values->httpPort = g_options.port;
    std::memcpy(values->devicePrefs, g_options.devicePrefs, sizeof values->devicePrefs);
    values->serverCallback = g_options.serverCallback;
    values->serverContext = g_options.serverContext;
    values->hasMimeList = g_options.hasMimeList;
    values->hasMimeList2 = g_options.hasMimeList2;
    // Second, as in DlnaSetOption; see g_optionsMutex.
    std::lock_guard<std::mutex> logLock(g_logMutex);
    values->logCallback = g_logCallback;
}

int32_t DlnaStart()
{
    std::lock_guard<std::mutex> life(g_lifeMutex);
    // Refused while running: a second kit thread would share every global here with the first.
    if (g_started)
        return DLNA_ERR_STATE;
    std::string interfaceName;
    const int chosen = ChooseInterface(interfaceName);
    if (chosen != UPNP_E_SUCCESS)
    {
        DlnaLogSink(kModule, DLNA_LOG_ERR, "no usable network interface");
        return chosen;
    }
    int port;
    {
        std::lock_guard<std::mutex> lock(g_optionsMutex);
        port = g_options.port;
    }
    {
        std::lock_guard<std::mutex> lock(g_kitMutex);
        // Reset before the thread exists. A stop request left from an earlier run would end
        // RunLoop at once, and an old g_bringUpEnded would end the wait below before this bring-up
        // is done.
        g_stopRequested = false;
        g_bringUpEnded = false;
    }
    try
    {
        g_kitThread = std::thread(KitMain, interfaceName, port);
    }
    catch (const std::system_error&)
    {
        return UPNP_E_OUTOF_MEMORY;
    }
    int status;
    {
        std::unique_lock<std::mutex> lock(g_kitMutex);
        g_kitWake.wait(lock, [] { return g_bringUpEnded; });
        status = g_bringUpStatus;
    }
    if (status != UPNP_E_SUCCESS)
    {
        // KitMain has already torn everything down and is returning. The join is still needed,
        // since assigning to a joinable std::thread on the next start would terminate the program.
        g_kitThread.join();
        DlnaLogSink(kModule, DLNA_LOG_ERR, "bring-up failed: %d", status);
        return status;
    }
    g_started = true;
    return 0;
}

int32_t DlnaStop()
{
    std::lock_guard<std::mutex> life(g_lifeMutex);
    if (!g_started)
        return DLNA_ERR_STATE;
    {
        std::lock_guard<std::mutex> lock(g_kitMutex);
        // Set under the lock that RunLoop tests it under; otherwise the wake-up could fall between
        // its test and its sleep and be lost.
        g_stopRequested = true;
    }
    // The kit thread may itself be reading a description or asking a server.
    AbandonTransfers();
    g_kitWake.notify_all();
    // Returns once Teardown is through, which includes waiting for open streams to lose their
    // readers.
    g_kitThread.join();
    g_started = false;
    return 0;
}

int32_t DlnaListServers(DlnaServerRecord* records, int32_t capacity)
{
    if (!records || capacity <= 0)
        return DLNA_ERR_STATE;
    std::lock_guard<std::mutex> lock(g_serversMutex);
    if (g_servers.empty())
        return DLNA_ERR_NOT_FOUND;
    // The result is the number of servers known, not of records filled: with 5 servers and a
    // capacity of 3, three records are written and 5 is returned, which tells the caller how much
    // room it needs.
    const size_t filled = std::min(g_servers.size(), size_t(capacity));
    for (size_t i = 0; i < filled; ++i)
    {
        DlnaServerRecord& record = records[i];
        // Also sets nextRootIndex to 0, so browsing with a fresh record begins at the first root
        // child.
        std::memset(&record, 0, sizeof record);
        CopyDlnaText(record.friendlyName, g_servers[i].friendlyName);
        CopyDlnaText(record.serverId, g_servers[i].id);
        CopyDlnaText(record.searchCapabilities, g_servers[i].searchCaps);
        CopyDlnaText(record.sortCapabilities, g_servers[i].sortCaps);
        CopyDlnaText(record.modelName, g_servers[i].modelName);
        CopyDlnaText(record.location, g_servers[i].location);
    }
    return int32_t(g_servers.size());
}

// Fills up to count records with the next children of the parent, or of the root when it is null.
// The position lives in the record the caller passes, so calling again with the same record goes
// on where the last call ended.
int32_t DlnaBrowseChildren(DlnaServerRecord* server, DlnaObjectRecord* parent, DlnaObjectRecord* records,
                           int32_t count, char* updateText)
{
    if (!server || !records)
        return DLNA_ERR_NULL_ARG;
    if (count <= 0 || (parent && !parent->isContainer))
        return DLNA_ERR_STATE;
    std::string controlUrl;
    if (!ControlUrlOf(server->serverId, controlUrl))
        return DLNA_ERR_NOT_FOUND;
    // "0" is the id that ContentDirectory gives the root container.
    const std::string objectId = parent ? parent->objectId : "0";
    // A reference into the caller's record; it is moved only after everything succeeded.
    int32_t& next = parent ? parent->nextChildIndex : server->nextRootIndex;
    std::string sort;
    {
        std::lock_guard<std::mutex> lock(g_optionsMutex);
        sort = g_options.sort;
    }
    std::vector<DidlObject> gathered;
    BrowseResult result;
    // Every object a request brings is taken: the next request asks from the
    // index after the last one.
    TakeSurplus(server->serverId, objectId, next, size_t(count), gathered, result);
    while (gathered.size() < size_t(count))
    {
        // A total of 0 beside objects means the server does not know it
        // (a server still reading its media answers so): ask on until a
        // request returns none.
        if (result.total > 0 && long(next) + long(gathered.size()) >= result.total)
            break;
        // A server may send fewer than requested. With count 50 from index 0 and 20 per answer,
        // the requests ask for 50 at 0, 30 at 20 and 10 at 40. Starting at 100 of 120 children,
        // the loop stops after 20.
        const long start = long(next) + long(gathered.size());
        const int status = Browse(controlUrl, objectId, "BrowseDirectChildren", kBrowseFilter, start,
                                  long(count) - long(gathered.size()), sort, result);
        // The objects gathered so far are lost, but the index has not moved, so the same call can
        // be made again. A surplus that was partly taken no longer matches that index and is
        // dropped then.
        if (status != UPNP_E_SUCCESS)
            return status;
        // Even when the total promises more: without progress the loop would never end.
        if (result.objects.empty())
            break;
        const size_t fits = std::min(result.objects.size(), size_t(count) - gathered.size());
        std::move(result.objects.begin(), result.objects.begin() + long(fits), std::back_inserter(gathered));
        if (fits < result.objects.size())
        {
            Surplus surplus;
            // What fitted is already counted in gathered, so this is the index of the first object
            // left over. From index 0 with 10 wanted and 25 received it is 10.
            surplus.start = long(next) + long(gathered.size());
            surplus.objects.assign(std::make_move_iterator(result.objects.begin() + long(fits)),
                                   std::make_move_iterator(result.objects.end()));
            surplus.total = result.total;
            surplus.updateId = result.updateId;
            KeepSurplus(server->serverId, objectId, std::move(surplus));
        }
    }
    // Read once, so all records of this call are filled by the same settings even if an option
    // changes meanwhile.
    const DlnaSelectionContext context = SelectionContext(server->serverId);
    for (size_t i = 0; i < gathered.size(); ++i)
        FillDlnaObjectRecord(gathered[i], context, records[i]);
    // The caller learns how many records were filled from how far this moves; the records beyond
    // them are left untouched.
    next += int32_t(gathered.size());
    // The remainder has at most ten digits, which with the closing null fills the 11 bytes that
    // updateText must offer.
    if (updateText)
        std::snprintf(updateText, 11, "%lu", result.updateId % 10000000000UL);
    // The size of the container, not of this batch: the first 50 of 120 children return 120 with
    // the index at 50.
    if (result.total > 0)
        return int32_t(std::min<long>(result.total, INT32_MAX));
    // An unknown total: as many children as are known so far.
    return gathered.empty() ? DLNA_ERR_NOT_FOUND : next;
}

// Asks for one object with all its properties and passes them on one by one, on the calling
// thread. The texts given to the callbacks belong to the local result and are gone when this
// returns, so a callback must copy what it wants to keep.
int32_t DlnaBrowseMetadata(const DlnaServerRecord* server, const DlnaObjectRecord* object,
                           DlnaPropertyCallback propertyCallback, DlnaResourceCallback resourceCallback,
                           void* context)
{
    if (!server || !object || (!propertyCallback && !resourceCallback))
        return DLNA_ERR_STATE;
    std::string controlUrl;
    if (!ControlUrlOf(server->serverId, controlUrl))
        return DLNA_ERR_NOT_FOUND;
    BrowseResult result;
    const int status = Browse(controlUrl, object->objectId, "BrowseMetadata", "*", 0, 0, std::string(), result);
    if (status != UPNP_E_SUCCESS)
        return status;
    if (result.objects.empty())
        return DLNA_ERR_NOT_FOUND;
    const DidlObject& found = result.objects.front();
    if (propertyCallback)
    {
        // The properties that the parser stores in fields of their own come first, in this order,
        // then the others as the document has them. Empty ones are skipped.
        const std::pair<const char*, const std::string*> fixed[] = {
            {"id", &found.id},
            {"parentID", &found.parentId},
            {"dc:title", &found.title},
            {"upnp:class", &found.upnpClass},
            {"upnp:searchClass", &found.searchClass},
            {"upnp:createClass", &found.createClass},
            {"refID", &found.refId}};
        for (const auto& property : fixed)
            if (!property.second->empty())
                propertyCallback(property.first, property.second->c_str(), context);
        for (const auto& property : found.properties)
            if (!property.first.empty() && !property.second.empty())
                propertyCallback(property.first.c_str(), property.second.c_str(), context);
    }
    if (resourceCallback)
    {
        // Counts the resources that have a URL: if the second of three has none, the other two get
        // 0 and 1. The callback runs once per attribute, and equal indexes belong to the same
        // resource.
        int32_t index = 0;
        for (const DidlResource& resource : found.resources)
        {
            if (resource.url.empty())
                continue;
            if (!resource.protocolInfo.empty())
                resourceCallback(index, resource.url.c_str(), "protocolInfo", resource.protocolInfo.c_str(), context);
            for (const auto& attribute : resource.attributes)
                if (!attribute.first.empty() && !attribute.second.empty())
                    resourceCallback(index, resource.url.c_str(), attribute.first.c_str(), attribute.second.c_str(),
                                     context);
            ++index;
        }
    }
    return 0;
}

int32_t DlnaGetSystemUpdateId(const DlnaServerRecord* server, uint32_t* id)
{
    if (!server || !id)
        return DLNA_ERR_NULL_ARG;
    std::string controlUrl;
    if (!ControlUrlOf(server->serverId, controlUrl))
        return DLNA_ERR_NOT_FOUND;
    IXML_Document* response = nullptr;
    const int status = SendAction(controlUrl, "GetSystemUpdateID", {}, &response);
    if (status != UPNP_E_SUCCESS)
        return status;
    const std::string text = ElementText(response, "Id");
    ixmlDocument_free(response);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The whole text must be a number that fits 32 bits: "12x" and "4294967296" both fail, and id
    // then keeps its old value.
    if (text.empty() || *end != '\0' || value > UINT32_MAX)
        return UPNP_E_BAD_RESPONSE;
    *id = uint32_t(value);
    return 0;
}

int32_t DlnaUpdateObject(const DlnaServerRecord* server, const char* objectId, const char* currentTagValue,
                         const char* newTagValue)
{
    if (!server || !objectId || !currentTagValue || !newTagValue)
        return DLNA_ERR_NULL_ARG;
    std::string controlUrl;
    if (!ControlUrlOf(server->serverId, controlUrl))
        return DLNA_ERR_BAD_OPTION;
    IXML_Document* response = nullptr;
    const int status = SendAction(controlUrl, "UpdateObject",
                                  {{"ObjectID", objectId},
                                   {"CurrentTagValue", currentTagValue},
                                   {"NewTagValue", newTagValue}},
                                  &response);
    // Nothing in the answer is needed; it is only released.
    if (response)
        ixmlDocument_free(response);
    return status == UPNP_E_SUCCESS ? 0 : status;
}

int32_t DlnaOpenItemStream(const DlnaObjectRecord* object, DlnaStreamHandle** handle)
{
    if (!object || !handle)
        return DLNA_ERR_NULL_ARG;
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        // The handle passed in is read, so it must be null or hold an earlier handle. One that is
        // still open is refused, as overwriting it would lose the stream.
        if (!g_streamListExists || (*handle && FindStream(*handle) != g_streams.end()))
            return DLNA_ERR_STATE;
    }
    auto* opened = new (std::nothrow) DlnaStreamHandle{};
    if (!opened)
        return DLNA_ERR_NO_MEMORY;
    opened->stream = new (std::nothrow) DlnaHttpStream;
    if (!opened->stream)
    {
        delete opened;
        return DLNA_ERR_NO_MEMORY;
    }
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        // Tested again, because the lock was free during the allocations and the end may have
        // begun since.
        if (!g_streamListExists)
        {
            FreeStreamHandle(opened);
            return DLNA_ERR_STATE;
        }
        // Listed while it opens, as its own reader: the end abandons a
        // server that is slow to connect or to answer, and waits for this.
        g_streams.push_back({opened, 1});
    }
    // Outside the lock, so a slow server holds up neither the other streams nor the end.
    const int status = opened->stream->Open(object->resourceUrl);
    if (status == 0)
    {
        opened->contentLength = opened->stream->GetContentLength();
        CopyDlnaText(opened->text, opened->stream->GetContentType());
    }
    bool ending;
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        auto open = FindStream(opened);
        // The entry is certain to be there: CloseAllStreams waits for this reader, and no other
        // caller knows the handle yet.
        --open->readers;
        // Once the end began, it frees what is listed.
        ending = !g_streamListExists;
        // Taken off in the same hold of the lock that saw the end had not begun, so the handle is
        // freed either here or by CloseAllStreams, not by both.
        if (!ending && status != 0)
            g_streams.erase(open);
    }
    g_streamsIdle.notify_all();
    // From here on the kit thread may already have freed the handle, so it must not be touched,
    // not even to log the failure.
    if (ending)
        return DLNA_ERR_STATE;
    if (status != 0)
    {
        DlnaLogSink(kModule, DLNA_LOG_WARN, "cannot open %s: %d", object->resourceUrl, status);
        FreeStreamHandle(opened);
        return status;
    }
    *handle = opened;
    return 0;
}

int32_t DlnaReadItemStream(DlnaStreamHandle* handle, void* buffer, int32_t size)
{
    if (!handle || !buffer)
        return DLNA_ERR_NULL_ARG;
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        // Found by comparing addresses, before anything is read through the pointer, so a handle
        // that was closed is turned away without being followed.
        auto open = FindStream(handle);
        if (!g_streamListExists || open == g_streams.end())
            return DLNA_ERR_STATE;
        if (!handle->stream)
            return DLNA_ERR_NULL_ARG;
        // Keeps the handle alive while it is read outside the lock: closing it and ending the glue
        // both wait for the count to reach 0.
        ++open->readers;
    }
    const int32_t read = size > 0 ? handle->stream->Read(buffer, size_t(size)) : 0;
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        // Looked up without a test, since an entry with a reader is not removed.
        --FindStream(handle)->readers;
    }
    g_streamsIdle.notify_all();
    return read;
}

int32_t DlnaCloseItemStream(DlnaStreamHandle* handle)
{
    if (!handle)
        return DLNA_ERR_NULL_ARG;
    {
        std::unique_lock<std::mutex> lock(g_streamsMutex);
        auto open = FindStream(handle);
        if (open == g_streams.end())
            return DLNA_ERR_STATE;
        // The wait gives up the lock, and another close or the end may take the entry meanwhile.
        // It is therefore searched for at every wake-up, and once gone the handle belongs to
        // someone else. A read under way is waited for, not broken off.
        g_streamsIdle.wait(lock, [&] {
            open = FindStream(handle);
            return open == g_streams.end() || open->readers == 0;
        });
        if (open == g_streams.end())
            return DLNA_ERR_STATE;
        g_streams.erase(open);
    }
    // Off the list and without readers, the handle can no longer be reached by another call, so it
    // is freed without the lock.
    FreeStreamHandle(handle);
    return 0;
}

// Builds one line, made of UTC time, module, level, thread name and thread id, then the message,
// and passes it to the log callback on the calling thread.
void DlnaLogSink(const char* module, int32_t level, const char* format, ...)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_logCallback)
        return;
    // One buffer for all threads, guarded by g_logMutex. The callback gets a pointer into it and
    // must copy the text if it needs it later.
    static char buffer[4096];
    size_t used = 0;
    timeval now;
    gettimeofday(&now, nullptr);
    tm utc;
    gmtime_r(&now.tv_sec, &utc);
    AppendFormat(buffer, sizeof buffer, used, "[%02d:%02d:%02d:%06d] ", utc.tm_hour, utc.tm_min, utc.tm_sec,
                 int(now.tv_usec));
    if (module)
        AppendFormat(buffer, sizeof buffer, used, "%s-", module);
    char threadName[16] = "";
    pthread_getname_np(pthread_self(), threadName, sizeof threadName);
    AppendFormat(buffer, sizeof buffer, used, "%s[%s:%d]: ", LevelName(level), threadName, int(gettid()));
    va_list arguments;
    va_start(arguments, format);
    if (used < sizeof buffer - 1)
    {
        // Given one byte less than is free, to leave room for the line break. A message that is
        // too long is cut so that used ends at 4094, the break goes there and the closing null to
        // 4095, the last byte.
        const int written = std::vsnprintf(buffer + used, sizeof buffer - 1 - used, format, arguments);
        if (written > 0)
            used = std::min(sizeof buffer - 2, used + size_t(written));
    }
    va_end(arguments);
    buffer[used] = '\n';
    buffer[used + 1] = '\0';
    g_logCallback(buffer);
}
