#pragma once
// Fetches one URL over HTTP(S) into memory with libcurl and optionally decodes
// the bytes as an image: thumbnails and cover art, device profiles, small
// service replies. Each call uses its own connection, so buffers may be filled
// on several threads at once.
//
// The peer's certificate and host name are checked against the system's
// authorities, plus the PEM file named by the setting kCertificateAuthorityEntry
// when it is set. Only http: and https: addresses are fetched, redirects
// included. Redirects are followed; a status of 400 or more, an empty body, a
// stalled or unreachable server, a transfer longer than the setting
// kDownloadTimeoutEntry (seconds, default kDefaultTimeoutSeconds) and a body
// larger than kDownloadMaxBytesEntry (default kDefaultMaxBytes) all fail
// (see ExchangeLimits in core/CurlSetup.h). A download on a VDThread that is
// asked to stop ends within about a second, failed.

#include "core/ExchangeLimits.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxImage;

extern const wxString kCertificateAuthorityEntry;  // "/Network/CertificateAuthority"

class DownloadBuffer
{
public:
    static constexpr uint32_t kInitialCapacity = 5120;
    static constexpr long kDefaultTimeoutSeconds = ExchangeLimits::kDefaultTimeoutSeconds;
    static constexpr long kDefaultMaxBytes = ExchangeLimits::kDefaultDownloadMaxBytes;

    DownloadBuffer();
    ~DownloadBuffer();
    DownloadBuffer(const DownloadBuffer&) = delete;
    DownloadBuffer& operator=(const DownloadBuffer&) = delete;

    // Appends the body of url to the buffer; true when the transfer succeeded
    // and brought at least one byte. Basic authentication is sent only when
    // both user and password are given. A failed call may leave part of a body.
    bool Download(const wxString& url, const char* user = nullptr, const char* password = nullptr);

    // Why the last Download failed: past the time-out or the size, no
    // connection, or otherwise; ExchangeFailure::None after a success.
    ExchangeFailure GetFailure() const { return m_failure; }

    // Whether the server of an http(s) url takes a connection within waitMs;
    // nothing is requested of it.
    static bool CanConnect(const wxString& url, long waitMs);

    // libcurl's write callback; buffer is the DownloadBuffer.
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* buffer);

    // Download and decode what this call received; the image is left as it was
    // on failure.
    bool DownloadJpeg(const wxString& url, wxImage& image);
    // A photo of any type, decoded as what its bytes are and turned as it is
    // to be seen (see LoadPicture).
    bool DownloadImage(const wxString& url, wxImage& image);
    // An empty MIME type means any.
    bool DownloadImageAs(const wxString& url, wxImage& image, const wxString& mimeType);

    // The bytes received so far; the block always has two free bytes after them.
    const char* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    template <typename Load>
    bool DownloadAndDecode(const wxString& url, wxImage& image, Load load);

    char* m_data;
    uint32_t m_size;
    uint32_t m_capacity;
    // The most the buffer may hold during the current download.
    uint64_t m_limit = 0;
    bool m_overLimit = false;
    ExchangeFailure m_failure = ExchangeFailure::None;
};
