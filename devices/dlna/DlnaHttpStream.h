#pragma once
// One resource read over HTTP(S) as a stream the caller pulls from: the
// transfer advances only while the caller reads, and at most one block waits
// in memory. Only http: and https: are fetched, redirects included under
// the program's redirect policy (a POST follows none). A transfer on a
// VDThread asked to stop fails within about a second.

#include "core/RedirectGuard.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <curl/curl.h>

// A request that sends a body: its header lines ("Name: value") and bytes.
struct DlnaHttpPost
{
    std::vector<std::string> headers;
    std::string body;
};

struct DlnaHttpStream
{
public:
    DlnaHttpStream();
    ~DlnaHttpStream();
    DlnaHttpStream(const DlnaHttpStream&) = delete;
    DlnaHttpStream& operator=(const DlnaHttpStream&) = delete;

    // Starts the transfer and waits for the response's head; 0, or a
    // negative code when the URL is refused, the server is unreachable or
    // answers with an error status. A time limit above 0 (seconds) ends the
    // whole transfer, head and body, once it has passed. With a post the
    // request is a POST of it, and an answer of any status opens (a SOAP
    // fault comes with status 500): GetStatus tells which it was.
    int Open(const std::string& url, long timeLimit = 0, const DlnaHttpPost* post = nullptr);
    // Up to size bytes; 0 at the end, negative on a failed transfer.
    int Read(void* buffer, size_t size);
    // The rest of the body into text: 0, UPNP_E_OUTOF_BOUNDS when it says
    // or turns out to be longer than limit (text left empty), or
    // UPNP_E_SOCKET_READ when the transfer failed.
    int ReadWhole(std::string& text, size_t limit);
    // Any thread, also while Open waits: an Open or a Read waiting for a
    // server that is slow or stalled fails at once instead of waiting out
    // the connect time-out or the stall, and so does every later call.
    void Abandon();

    // The body's length; -1 when the server does not say.
    int64_t GetContentLength() const { return m_contentLength; }
    const std::string& GetContentType() const { return m_contentType; }
    // The status of the response, once opened.
    long GetStatus() const { return m_status; }

private:
    static size_t OnData(char* bytes, size_t size, size_t count, void* stream);
    // Runs the transfer until bytes wait or it ended; false when it failed.
    bool Pump();

    CURL* m_easy = nullptr;
    // Outlives the transfers of m_easy.
    RedirectGuard m_redirects;
    // What a POST sends; libcurl reads them during the transfer.
    std::string m_body;
    curl_slist* m_headers = nullptr;
    // Abandon wakes it from another thread.
    std::atomic<CURLM*> m_multi{nullptr};
    std::string m_pending;
    size_t m_pendingStart = 0;
    bool m_done = false;
    std::atomic<bool> m_abandoned{false};
    CURLcode m_result = CURLE_OK;
    int64_t m_contentLength = -1;
    long m_status = 0;
    std::string m_contentType;
};
