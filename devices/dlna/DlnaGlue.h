#pragma once
// The DLNA client glue: a C-style interface over the UPnP control point
// (libupnp) that finds the media servers of the home network, browses their
// ContentDirectory page by page into fixed-size records and streams their
// resources (libcurl). Module-level state, one set per process.
//
// Every call answers 0 or a count on success, and a negative code on failure:
// one of the DLNA_ERR_ codes, or libupnp's own (UPNP_E_*) passed through.
//
// The kit runs on a thread of its own named "main": it brings libupnp up on
// the interface named by the setting "/DLNA/Interface" (empty: the first
// interface that is up, not loopback, with IPv4; "none": no discovery),
// searches for media servers about every minute and reports a server's first
// sight and its end (byebye or expiry) through the server callback, on that
// thread. A known server announced at another place, where the old one no
// longer takes a connection, was started again there: it is reported gone,
// then seen anew from its new description. Browsing, listing and the stream calls run on the caller's thread.

#include "core/DlnaRecordTypes.h"

#include <cstdint>

enum : int32_t
{
    DLNA_ERR_STATE = -16777219,      // wrong state or invalid argument value
    DLNA_ERR_NOT_FOUND = -16777220,  // nothing found or returned
    DLNA_ERR_NULL_ARG = -16777255,   // a required pointer is null
    DLNA_ERR_BAD_OPTION = -16777256, // unknown option code
    DLNA_ERR_NO_MEMORY = -16777230,  // a buffer or handle could not be allocated
};

enum DlnaOption : int32_t
{
    DLNA_OPT_VERSION = 0,         // int32_t[2]: writes 1, 0
    DLNA_OPT_SET_SORT = 1,        // text starting with '+' or '-'
    DLNA_OPT_GET_SORT = 2,        // char[1024]
    DLNA_OPT_SERVER_CALLBACK = 3, // DlnaServerCallbackOption* or null
    DLNA_OPT_HTTP_PORT = 4,       // integer 1..65535, the control point's port
    DLNA_OPT_LOG_CALLBACK = 5,    // DlnaLogCallback or null
    DLNA_OPT_MIME_LIST = 6,       // comma-separated MIME types or null
    DLNA_OPT_MIME_LIST2 = 7,      // the same, second list
    DLNA_OPT_DEVICE_PREFS = 8,    // uint8_t[7]
    DLNA_OPT_SET_URL_MODE = 9,    // integer
    DLNA_OPT_GET_URL_MODE = 10,   // int32_t*
};

constexpr int kDlnaDefaultHttpPort = 8888;
constexpr int kDlnaDevicePrefsSize = 7;

struct DlnaHttpStream;

struct DlnaStreamHandle
{
    // The Content-Type the server sent with the stream.
    char text[kDlnaTextSize];
    // Length of the resource in bytes; -1 when the server does not say.
    int64_t contentLength;
    DlnaHttpStream* stream;
};

typedef void (*DlnaServerCallback)(void* context, const char* serverId, int32_t appeared);
typedef void (*DlnaLogCallback)(const char* line);
typedef void (*DlnaPropertyCallback)(const char* name, const char* value, void* context);
typedef void (*DlnaResourceCallback)(int32_t resourceIndex, const char* resourceUrl, const char* name,
                                     const char* value, void* context);

struct DlnaServerCallbackOption
{
    DlnaServerCallback callback;
    void* context;
};

// Log levels of DlnaLogSink.
enum : int32_t
{
    DLNA_LOG_CRIT = 1,
    DLNA_LOG_ERR = 2,
    DLNA_LOG_WARN = 8,
    DLNA_LOG_MSG = 32,
    DLNA_LOG_INFO = 128,
    DLNA_LOG_DBG0 = 256,
};

// The options that have no getter of their own, as they stand.
struct DlnaOptionValues
{
    int32_t httpPort;
    uint8_t devicePrefs[kDlnaDevicePrefsSize];
    DlnaServerCallback serverCallback;
    void* serverContext;
    int32_t hasMimeList;
    int32_t hasMimeList2;
    DlnaLogCallback logCallback;
};
void DlnaReadOptions(DlnaOptionValues* values);

// value is a pointer, or an integer carried as one (DlnaIntValue).
int32_t DlnaSetOption(int32_t code, void* value);
inline void* DlnaIntValue(intptr_t value) { return reinterpret_cast<void*>(value); }

// Brings the kit up and answers the bring-up's status: 0, DLNA_ERR_STATE when
// already started, or libupnp's code (UPNP_E_INVALID_INTERFACE for an
// interface that is missing or has no IPv4 address, nothing opened then).
int32_t DlnaStart();
// Stops the kit and waits for its thread: the requests under way on any
// thread (actions such as a Browse, descriptions) fail at once, open streams
// are closed once their readers have returned and the options go back to
// their defaults.
int32_t DlnaStop();

// The media servers seen, in the order they appeared; fills at most capacity
// records and answers how many there are.
int32_t DlnaListServers(DlnaServerRecord* records, int32_t capacity);
// The next up to count children of parent (null: the server's root) into
// records; answers the container's total and advances the parent's (or the
// server's) next index by the number filled. A server that answers a total
// of 0 beside children does not know its total: then the answer is the
// number of children known so far (the new next index), and the end is a
// call that fills none (DLNA_ERR_NOT_FOUND).
int32_t DlnaBrowseChildren(DlnaServerRecord* server, DlnaObjectRecord* parent, DlnaObjectRecord* records,
                           int32_t count, char* updateText);
int32_t DlnaBrowseMetadata(const DlnaServerRecord* server, const DlnaObjectRecord* object,
                           DlnaPropertyCallback propertyCallback, DlnaResourceCallback resourceCallback,
                           void* context);

// ContentDirectory's GetSystemUpdateID into id: the number a server changes
// whenever its content changes. 0 on success, DLNA_ERR_NOT_FOUND when the
// glue knows no such server, else the failure's code.
int32_t DlnaGetSystemUpdateId(const DlnaServerRecord* server, uint32_t* id);

// ContentDirectory's UpdateObject on the server's control URL with the two
// tag value lists as given; 0 when the server answered with status 200 and
// no error code, DLNA_ERR_BAD_OPTION when the glue knows no ContentDirectory
// of the server, else the failure's code.
int32_t DlnaUpdateObject(const DlnaServerRecord* server, const char* objectId, const char* currentTagValue,
                         const char* newTagValue);

int32_t DlnaOpenItemStream(const DlnaObjectRecord* object, DlnaStreamHandle** handle);
int32_t DlnaReadItemStream(DlnaStreamHandle* handle, void* buffer, int32_t size);
int32_t DlnaCloseItemStream(DlnaStreamHandle* handle);

// Formats one log line and hands it to the log callback, when one is set:
// "[hh:mm:ss:micros] module-LEVEL[thread:id]: message\n".
void DlnaLogSink(const char* module, int32_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
