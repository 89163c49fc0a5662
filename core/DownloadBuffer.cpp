/*
 * Downloads append to one growing heap block through libcurl's write callback, and the decoding
 * calls then read back just the bytes the latest download added. Download sets the callback's
 * limit and clears its over-limit flag before the transfer starts; afterwards it turns the curl
 * result, the status and that flag into the failure reason. The image calls hand a small loader to
 * one shared template, which assigns the caller's image only when both transfer and decoding
 * succeed. A curl handle lives for one call and is released by its owner on return.
 */
#include "core/DownloadBuffer.h"

#include "core/CurlGlobal.h"
#include "core/CurlSetup.h"
#include "core/JPEGFile.h"
#include "core/MediaFileTypes.h"
#include "core/PictureHeader.h"
#include "core/RedirectGuard.h"

#include <curl/curl.h>

#include <wx/config.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

const wxString kCertificateAuthorityEntry = wxS("/Network/CertificateAuthority");
const wxString kDownloadTimeoutEntry = wxS("/Network/DownloadTimeout");
const wxString kDownloadMaxBytesEntry = wxS("/Network/DownloadMaxBytes");

namespace {

// Growth beyond the incoming chunk, so that small replies need no second step.
const uint32_t kGrowthSlack = 2048;

using CurlHandle = std::unique_ptr<CURL, void (*)(CURL*)>;

// A handle aimed at url with the program's defaults; null when there is no
// address or libcurl cannot start.
CurlHandle OpenHandle(const wxString& url)
{
    // The deleter is not run for a null pointer, so the empty handle can be returned as it is.
    CurlHandle curl(nullptr, curl_easy_cleanup);
    if (!CurlGlobal::Ensure() || url.empty())
        return curl;
    curl.reset(curl_easy_init());
    if (curl) {
        // libcurl keeps its own copy of the address.
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.utf8_str().data());
        ApplyCurlDefaults(curl.get());
    }
    return curl;
}

} // namespace

// When malloc fails the capacity is 0, so the first chunk takes the growth path, where realloc of
// a null pointer allocates.
DownloadBuffer::DownloadBuffer()
    : m_data(static_cast<char*>(std::malloc(kInitialCapacity)))
    , m_size(0)
    , m_capacity(m_data ? kInitialCapacity : 0)
{
}

DownloadBuffer::~DownloadBuffer()
{
    std::free(m_data);
}

size_t DownloadBuffer::WriteCallback(char* bytes, size_t size, size_t count, void* buffer)
{
    auto* self = static_cast<DownloadBuffer*>(buffer);
    // Dividing avoids the wrap that size * count could make. Returning 0 for a chunk that is not
    // empty makes libcurl end the transfer.
    if (size && count > std::numeric_limits<size_t>::max() / size)
        return 0;
    const size_t n = size * count;
    if (!self || n == 0)
        return n;
    const uint64_t needed = uint64_t(self->m_size) + n;
    if (needed > self->m_limit) {
        self->m_overLimit = true;
        return 0;  // aborts the transfer
    }
    // The test keeps two bytes free: with 5120 allocated, a total of 5118 still fits, while 5119
    // grows the block.
    if (needed + 1 >= self->m_capacity) {
        // Summed in 64 bits so that passing the 32-bit capacity field is noticed. A first chunk of
        // 16384 bytes gives 5120 + 16384 + 2048 = 23552.
        const uint64_t capacity = uint64_t(self->m_capacity) + n + kGrowthSlack;
        if (capacity > std::numeric_limits<uint32_t>::max())
            return 0;  // aborts the transfer
        // A failed realloc leaves the old block valid, so m_data is replaced only after the check
        // and the destructor still frees it.
        char* grown = static_cast<char*>(std::realloc(self->m_data, size_t(capacity)));
        if (!grown)
            return 0;
        self->m_data = grown;
        self->m_capacity = uint32_t(capacity);
    }
    std::memcpy(self->m_data + self->m_size, bytes, n);
    self->m_size += uint32_t(n);
    return n;
}

bool DownloadBuffer::Download(const wxString& url, const char* user, const char* password)
{
    // Set before anything can return early, so that a missing handle already counts as a failure.
    m_failure = ExchangeFailure::Other;
    CurlHandle curl = OpenHandle(url);
    if (!curl)
        return false;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &DownloadBuffer::WriteCallback);
    RedirectGuard::Follow(handle);
    RedirectGuard guard;
    guard.Apply(handle);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    EndCurlWhenWorkerStops(handle);
    const long maxBytes = ExchangeLimits::Read().downloadMaxBytes;
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    // The limit includes what the buffer already holds: with 1000 bytes in it and a maximum of
    // 5000, the callback stops the transfer above 6000.
    m_limit = uint64_t(m_size) + uint64_t(maxBytes);
    m_overLimit = false;
    if (user && *user && password && *password) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user);
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password);
    }

    const uint32_t before = m_size;
    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Comparing with the earlier size makes an empty body a failure even when previous downloads
    // left bytes in the buffer.
    const bool ok = result == CURLE_OK && status < 400 && m_size > before;
    // When the callback stops at the limit, libcurl reports a write error, so the flag is needed
    // beside CURLE_FILESIZE_EXCEEDED to tell that case.
    if (ok)
        m_failure = ExchangeFailure::None;
    else if (result == CURLE_OPERATION_TIMEDOUT)
        m_failure = ExchangeFailure::TimedOut;
    else if (m_overLimit || result == CURLE_FILESIZE_EXCEEDED)
        m_failure = ExchangeFailure::TooLarge;
    else if (result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST)
        m_failure = ExchangeFailure::Unreachable;
    guard.TellRefusal(url);
    return ok;
}

bool DownloadBuffer::CanConnect(const wxString& url, long waitMs)
{
    CurlHandle curl = OpenHandle(url);
    if (!curl)
        return false;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    // Set after OpenHandle has applied the defaults, so that waitMs is the value that holds for
    // this probe.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, waitMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, waitMs);
    return curl_easy_perform(handle) == CURLE_OK;
}

template <typename Load>
bool DownloadBuffer::DownloadAndDecode(const wxString& url, wxImage& image, Load load)
{
    const uint32_t before = m_size;
    if (!Download(url))
        return false;
    // Made after the transfer because growth may move the block; the offset skips what earlier
    // downloads left.
    wxMemoryInputStream stream(m_data + before, m_size - before);
    wxImage decoded;
    if (!load(decoded, stream))
        return false;
    image = decoded;
    return true;
}

bool DownloadBuffer::DownloadJpeg(const wxString& url, wxImage& image)
{
    return DownloadImageAs(url, image, wxS("image/jpeg"));
}

bool DownloadBuffer::DownloadImage(const wxString& url, wxImage& image)
{
    // A service may name another type than it sends: the bytes decide, and no
    // error box tells the user (this runs on loaders) unless the picture is
    // past the decoding ceilings.
    return DownloadAndDecode(url, image, [&url](wxImage& decoded, wxInputStream& stream) {
        return LoadPicture(decoded, stream, url, false);
    });
}

bool DownloadBuffer::DownloadImageAs(const wxString& url, wxImage& image, const wxString& mimeType)
{
    // Through the photo reader, held to its ceilings; bytes of another type
    // than the one asked for are refused.
    return DownloadAndDecode(url, image, [&url, &mimeType](wxImage& decoded, wxInputStream& stream) {
        PictureHeader header;
        // With an empty type the header is not read here, and LoadPicture alone decides.
        if (!mimeType.empty() &&
            (!ReadPictureHeader(stream, header) || header.type != GetImageTypeFromMimeType(mimeType)))
            return false;
        return LoadPicture(decoded, stream, url, false);
    });
}
