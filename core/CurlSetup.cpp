#include "core/CurlSetup.h"

#include "core/DownloadBuffer.h"
#include "core/SharedSettings.h"
#include "core/VDThread.h"

namespace {

const long kConnectTimeoutSeconds = 30;
// A transfer slower than this many bytes per second for this long is given up.
const long kLowSpeedBytes = 1;
const long kLowSpeedSeconds = 60;

int AbortWhenStopRequested(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* worker = dynamic_cast<VDThread*>(wxThread::This());
    return worker && worker->IsStopRequested() ? 1 : 0;
}

} // namespace

void ApplyCurlDefaults(CURL* handle)
{
    // Any other scheme would read local files or talk to other services.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // A server trickling bytes just fast enough would otherwise never end.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, ExchangeLimits::Read().timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    wxString authority;
    SharedSettings::Read(kCertificateAuthorityEntry, &authority);
    // libcurl copies the text.
    if (!authority.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, static_cast<const char*>(authority.fn_str()));
}

void EndCurlWhenWorkerStops(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopRequested);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

wxString DescribeUrlForLog(const wxString& url)
{
    wxString rest = url.BeforeFirst('?').BeforeFirst('#');
    const int scheme = rest.Find(wxS("://"));
    wxString prefix;
    if (scheme != wxNOT_FOUND) {
        prefix = rest.Left(scheme + 3);
        rest = rest.Mid(scheme + 3);
    }
    wxString authority = rest.BeforeFirst('/');
    const wxString path = rest.Mid(authority.length());
    if (authority.Find('@') != wxNOT_FOUND)
        authority = authority.AfterLast('@');
    return prefix + authority + path;
}
