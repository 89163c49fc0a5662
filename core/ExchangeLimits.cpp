/*
 * Reads the limits from the shared settings on each call and words the two failures that concern
 * them. Nothing is kept here between calls, so the seconds named in a message are those set when
 * it is written, which may differ from what the transfer ran under.
 */
#include "core/ExchangeLimits.h"

#include "core/SharedSettings.h"

#include <wx/intl.h>

const wxString kAnswerMaxBytesEntry = wxS("/Network/AnswerMaxBytes");

namespace {

// A positive number from the settings, else the default.
long ConfiguredLimit(const wxString& entry, long fallback)
{
    const long value = SharedSettings::ReadLong(entry, fallback);
    // Both 0 and -5 give the default, so a setting cannot switch a limit off.
    return value > 0 ? value : fallback;
}

} // namespace

ExchangeLimits ExchangeLimits::Read()
{
    ExchangeLimits limits;
    limits.timeoutSeconds = ConfiguredLimit(kDownloadTimeoutEntry, kDefaultTimeoutSeconds);
    limits.answerMaxBytes = ConfiguredLimit(kAnswerMaxBytesEntry, kDefaultAnswerMaxBytes);
    limits.downloadMaxBytes = ConfiguredLimit(kDownloadMaxBytesEntry, kDefaultDownloadMaxBytes);
    return limits;
}

wxString DescribeExchangeFailure(ExchangeFailure failure, const wxString& service)
{
    const ExchangeLimits limits = ExchangeLimits::Read();
    switch (failure) {
    case ExchangeFailure::TimedOut:
        return wxString::Format(_("%s did not finish its answer within %ld seconds; the request was given up."),
                                service, limits.timeoutSeconds);
    case ExchangeFailure::TooLarge:
        return wxString::Format(_("%s sent a larger answer than the program takes; the request was given up."),
                                service);
    default:
        return wxString();
    }
}
