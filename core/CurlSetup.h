#pragma once
// The options every libcurl request of the program starts from: only http:
// and https: (redirects included), the peer's certificate and host name
// checked against the system's authorities plus the PEM file named by
// "/Network/CertificateAuthority", connection and stall time-outs without
// signals (workers make requests too), the total time-out of the exchange,
// and no verbose output.

#include "core/ExchangeLimits.h"

#include <curl/curl.h>

#include <wx/string.h>

// Resets nothing: callers reset a reused handle first.
void ApplyCurlDefaults(CURL* handle);

// A transfer of the handle made on a VDThread that is asked to stop ends
// within about a second, failed with CURLE_ABORTED_BY_CALLBACK: libcurl asks
// its progress callback that often even while the server sends nothing, so
// a stalled server does not hold the worker's owner (the program's end) for
// the whole time-out.
void EndCurlWhenWorkerStops(CURL* handle);

// What a log line may say of an address: scheme, host, port and path, never
// the user part, the query or the fragment (they carry tokens and signatures).
wxString DescribeUrlForLog(const wxString& url);
