/*
 * Counts holders under a mutex so the first initialises libcurl and the last cleans it up; a
 * failed start is not counted, so the next holder tries again.
 */
#include "core/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace {

std::mutex g_mutex;
int g_holders = 0;

} // namespace

CurlGlobal::CurlGlobal()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    m_started = g_holders > 0 || curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (m_started)
        ++g_holders;
}

CurlGlobal::~CurlGlobal()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (m_started && --g_holders == 0)
        curl_global_cleanup();
}

bool CurlGlobal::Ensure()
{
    static const CurlGlobal holder;
    return holder.IsStarted();
}
