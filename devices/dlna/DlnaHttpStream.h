#pragma once
// One resource read over HTTP(S) as a stream the caller pulls from: the
// transfer advances only while the caller reads, and at most one block waits
// in memory. Only http: and https: are fetched, redirects included.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include <curl/curl.h>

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
    // whole transfer, head and body, once it has passed.
    int Open(const std::string& url, long timeLimit = 0);
    // Up to size bytes; 0 at the end, negative on a failed transfer.
    int Read(void* buffer, size_t size);
    // Any thread, also while Open waits: an Open or a Read waiting for a
    // server that is slow or stalled fails at once instead of waiting out
    // the connect time-out or the stall, and so does every later call.
    void Abandon();

    // The body's length; -1 when the server does not say.
    int64_t GetContentLength() const { return m_contentLength; }
    const std::string& GetContentType() const { return m_contentType; }

private:
    static size_t OnData(char* bytes, size_t size, size_t count, void* stream);
    // Runs the transfer until bytes wait or it ended; false when it failed.
    bool Pump();

    CURL* m_easy = nullptr;
    // Abandon wakes it from another thread.
    std::atomic<CURLM*> m_multi{nullptr};
    std::string m_pending;
    size_t m_pendingStart = 0;
    bool m_done = false;
    std::atomic<bool> m_abandoned{false};
    CURLcode m_result = CURLE_OK;
    int64_t m_contentLength = -1;
    std::string m_contentType;
};
