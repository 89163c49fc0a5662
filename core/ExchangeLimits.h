#pragma once
// What one exchange with a server may take, and how the user hears of one
// that took too much. Every exchange of the program keeps these limits:
// libcurl's requests (core/CurlSetup.h) and the recognition service's.

#include <wx/string.h>

extern const wxString kAnswerMaxBytesEntry;  // "/Network/AnswerMaxBytes"
extern const wxString kDownloadTimeoutEntry;  // "/Network/DownloadTimeout"
extern const wxString kDownloadMaxBytesEntry; // "/Network/DownloadMaxBytes"

// What one exchange with a server may take, from the settings; a missing or
// non-positive setting gives the default. The time counts from the start to
// the answer's last byte (kDownloadTimeoutEntry, seconds); an answer read as
// text or records (service replies, recognition answers) may hold
// answerMaxBytes (kAnswerMaxBytesEntry), a file fetched whole (a picture, a
// cover) downloadMaxBytes (kDownloadMaxBytesEntry). The defaults hold the
// largest real answers many times over: a page of a photo feed is a few
// megabytes, a cover or photo tens of them.
struct ExchangeLimits
{
    static constexpr long kDefaultTimeoutSeconds = 300;
    static constexpr long kDefaultAnswerMaxBytes = 32L * 1024 * 1024;
    static constexpr long kDefaultDownloadMaxBytes = 256L * 1024 * 1024;

    static ExchangeLimits Read();

    long timeoutSeconds = kDefaultTimeoutSeconds;
    long answerMaxBytes = kDefaultAnswerMaxBytes;
    long downloadMaxBytes = kDefaultDownloadMaxBytes;
};

// How an exchange failed, as far as the user is told of it.
enum class ExchangeFailure
{
    None,
    // Past the total time-out.
    TimedOut,
    // An answer past its size limit.
    TooLarge,
    // No connection: the server refused it, did not answer it or has no
    // address.
    Unreachable,
    // Anything else (no connection, an error status): the callers' own affair.
    Other
};

// The message telling the user that service (its name as the user knows it)
// timed out or answered too much; empty for the other failures.
wxString DescribeExchangeFailure(ExchangeFailure failure, const wxString& service);
