#pragma once
// A media server's device description, read with limits before it is
// parsed: the XML parser's time grows with the square of the nesting, so a
// server could otherwise hold discovery for minutes with one document.

#include <upnp/ixml.h>

#include <cstddef>
#include <string>

struct DlnaHttpStream;

// Real descriptions take a few kilobytes and a dozen levels.
constexpr size_t kMaxDlnaDescriptionBytes = 256 * 1024;
constexpr int kMaxDlnaDescriptionDepth = 64;
constexpr long kDlnaDescriptionSeconds = 10;

// Whether no element of the text is nested deeper than limit (the document
// element is level 1). Comments, CDATA sections, declarations and quoted
// attribute values do not count.
bool IsXmlNestingWithin(const std::string& text, int limit);

// Fetches the description at the URL into text over the stream, which is
// not yet open (the caller may abandon it meanwhile): 0, or a negative UPnP
// code when it cannot be read, is larger than kMaxDlnaDescriptionBytes or
// takes longer than kDlnaDescriptionSeconds; what went wrong goes into
// reason.
int FetchDlnaDescription(DlnaHttpStream& stream, const std::string& url, std::string& text, std::string& reason);

// Fetches, checks the nesting, then parses: 0 with the document (the
// caller frees it with ixmlDocument_free), or a negative UPnP code.
int ReadDlnaDescription(DlnaHttpStream& stream, const std::string& url, IXML_Document** document,
                        std::string& reason);
