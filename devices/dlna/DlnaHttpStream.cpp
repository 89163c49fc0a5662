/*
 * Turns a libcurl transfer, which pushes its data, into a stream that blocks and is pulled. Open
 * sets up an easy handle inside a multi handle and lets Pump run it until body bytes wait or the
 * transfer has ended; Read hands those bytes out and pumps again once they are used up. OnData and
 * Read meet in m_pending and m_pendingStart: bytes wait as long as the start lies below the size.
 * Read and ReadWhole need an Open that succeeded, while Abandon only leaves a flag for Pump to
 * find.
 */
#include "devices/dlna/DlnaHttpStream.h"

#include "core/CurlGlobal.h"
#include "core/CurlSetup.h"
#include "core/RedirectGuard.h"

#include <upnp/upnp.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr long kConnectTimeoutSeconds = 15;
// A server that sends nothing for this long has stalled.
constexpr long kLowSpeedSeconds = 30;
// A wait for the server looks this often whether its worker is asked to
// stop: the program's end stops its workers one after the other.
constexpr int kPollMilliseconds = 100;

} // namespace

DlnaHttpStream::DlnaHttpStream() = default;

DlnaHttpStream::~DlnaHttpStream()
{
    // libcurl wants the easy handle out of the multi handle before either is cleaned up. The
    // header list goes last because the transfer refers to it. An Open that returned early may
    // have left some of these null.
    if (m_multi && m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_headers);
}

size_t DlnaHttpStream::OnData(char* bytes, size_t size, size_t count, void* stream)
{
    auto* self = static_cast<DlnaHttpStream*>(stream);
    // Hold the transfer until the reader took what waits.
    if (self->m_pendingStart < self->m_pending.size())
        return CURL_WRITEFUNC_PAUSE;
    // Everything held before has been read by now, so it can be overwritten. A block refused with
    // a pause is not lost: libcurl keeps it and delivers it again after Read resumes the transfer.
    self->m_pending.assign(bytes, size * count);
    self->m_pendingStart = 0;
    return size * count;
}

int DlnaHttpStream::Open(const std::string& url, long timeLimit, const DlnaHttpPost* post)
{
    if (!CurlGlobal::Ensure())
        return UPNP_E_INIT_FAILED;
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0)
        return UPNP_E_INVALID_URL;
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_easy || !m_multi)
        return UPNP_E_OUTOF_MEMORY;
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (post)
    {
        // Sent whole at once: a server that knows no "100 Continue" would
        // leave the body waiting.
        m_headers = curl_slist_append(nullptr, "Expect:");
        for (const std::string& line : post->headers)
            if (curl_slist* longer = m_headers ? curl_slist_append(m_headers, line.c_str()) : nullptr)
                m_headers = longer;
            else
                return UPNP_E_OUTOF_MEMORY;
        // libcurl keeps only a pointer to the body, so it gets a copy that lives as long as the
        // stream. The size is given explicitly because the body may contain NUL bytes.
        m_body = post->body;
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.data());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
    }
    else
    {
        // Without a post, a status of 400 or above fails the transfer. A POST leaves this off so
        // that the body of an error answer can still be read.
        RedirectGuard::Follow(m_easy);
        curl_easy_setopt(m_easy, CURLOPT_FAILONERROR, 1L);
    }
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    if (timeLimit > 0)
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, timeLimit);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &DlnaHttpStream::OnData);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    EndCurlWhenWorkerStops(m_easy);
    m_redirects.Apply(m_easy);
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return UPNP_E_OUTOF_MEMORY;
    // The head has come when the first bytes wait or the transfer ended.
    const bool opened = Pump();
    m_redirects.TellRefusal(wxString::FromUTF8(url.c_str()));
    if (!opened)
        return m_result == CURLE_HTTP_RETURNED_ERROR ? UPNP_E_FILE_NOT_FOUND : UPNP_E_SOCKET_CONNECT;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_status);
    // libcurl reports -1 for an unknown length, and m_contentLength then keeps its own -1.
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        m_contentLength = int64_t(length);
    const char* type = nullptr;
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        m_contentType = type;
    return 0;
}

bool DlnaHttpStream::Pump()
{
    while (m_pendingStart >= m_pending.size() && !m_done)
    {
        // Looked at before each step, so an Abandon that came before Open also ends the first
        // round. Setting m_done makes the failure last: later calls skip the loop and find the
        // same result.
        if (m_abandoned)
        {
            m_done = true;
            m_result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK)
        {
            m_done = true;
            m_result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued))
            if (message->msg == CURLMSG_DONE)
            {
                m_done = true;
                m_result = message->data.result;
            }
        // Leaves before the poll, which could otherwise wait while bytes are already there.
        if (m_pendingStart < m_pending.size() || m_done)
            break;
        curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Bytes that came before a failure still count as success; the failure shows once they are
    // read. A transfer that ended well with nothing waiting is also true, which Read turns into 0.
    return m_pendingStart < m_pending.size() || m_result == CURLE_OK;
}

void DlnaHttpStream::Abandon()
{
    // The flag is set before the wake-up, so that the woken Pump sees it.
    m_abandoned = true;
    curl_multi_wakeup(m_multi);
}

int DlnaHttpStream::Read(void* buffer, size_t size)
{
    if (m_pendingStart >= m_pending.size())
    {
        // Resuming may call OnData before it returns; Pump then finds bytes waiting and does not
        // run the transfer.
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
        if (!Pump())
            return UPNP_E_SOCKET_READ;
    }
    const size_t count = std::min(size, m_pending.size() - m_pendingStart);
    std::memcpy(buffer, m_pending.data() + m_pendingStart, count);
    m_pendingStart += count;
    return int(count);
}

int DlnaHttpStream::ReadWhole(std::string& text, size_t limit)
{
    text.clear();
    if (m_contentLength > int64_t(limit))
        return UPNP_E_OUTOF_BOUNDS;
    char block[16384];
    for (;;)
    {
        const int read = Read(block, sizeof block);
        if (read == 0)
            return UPNP_E_SUCCESS;
        if (read < 0)
            return UPNP_E_SOCKET_READ;
        // Checked before appending, so text never grows past limit; a body of exactly limit bytes
        // passes. This also covers a server that gave no length.
        if (text.size() + size_t(read) > limit)
        {
            text.clear();
            return UPNP_E_OUTOF_BOUNDS;
        }
        text.append(block, size_t(read));
    }
}
