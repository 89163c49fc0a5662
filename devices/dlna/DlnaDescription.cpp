/*
 * Fetches a device description and parses it only when its size, reading time and nesting are
 * within limits. ReadDlnaDescription goes through three steps: FetchDlnaDescription reads the
 * text, IsXmlNestingWithin scans it without building a tree, and ixml parses what passed. A failed
 * step ends the reading with a negative code and a phrase in reason that the caller can log.
 */
#include "devices/dlna/DlnaDescription.h"

#include "devices/dlna/DlnaHttpStream.h"

#include <upnp/upnp.h>

#include <cstring>

namespace {

// The end of what starts at from, past the closing text; npos when missing.
size_t SkipPast(const std::string& text, size_t from, const char* closing)
{
    const size_t found = text.find(closing, from);
    return found == std::string::npos ? found : found + std::strlen(closing);
}

// The end of a tag that starts at from, past its '>', quoted values
// skipped; npos when it does not end.
size_t SkipTag(const std::string& text, size_t from)
{
    // The quote that opened the value, so that the other kind inside it does not end it: the tag
    // <a b="it's > 1"> ends at its last '>'.
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// A document type declaration may hold an internal subset in brackets.
size_t SkipDeclaration(const std::string& text, size_t from)
{
    // In "<!DOCTYPE r [<!ELEMENT r ANY>]>" the first '>' is met with one bracket open and skipped;
    // the second one ends the declaration.
    int brackets = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '[')
            ++brackets;
        else if (text[i] == ']' && brackets > 0)
            --brackets;
        else if (text[i] == '>' && brackets == 0)
            return i + 1;
    }
    return std::string::npos;
}

} // namespace

// Hops from one '<' to the next, past whatever starts there. Comments and CDATA sections are
// tested before the plain "<!", which would match them too. With a limit of 2, "<a><b/><c>" passes
// and leaves depth at 2; one more element inside c would be level 3 and fail.
bool IsXmlNestingWithin(const std::string& text, int limit)
{
    int depth = 0;
    size_t at = text.find('<');
    while (at != std::string::npos && at < text.size()) {
        size_t end;
        if (text.compare(at, 4, "<!--") == 0)
            end = SkipPast(text, at + 4, "-->");
        else if (text.compare(at, 9, "<![CDATA[") == 0)
            end = SkipPast(text, at + 9, "]]>");
        else if (text.compare(at, 2, "<?") == 0)
            end = SkipPast(text, at + 2, "?>");
        else if (text.compare(at, 2, "<!") == 0)
            end = SkipDeclaration(text, at + 2);
        else if (text.compare(at, 2, "</") == 0) {
            end = SkipTag(text, at + 2);
            --depth;
        } else {
            end = SkipTag(text, at + 1);
            // Tested before the empty form is told apart, so "<a/>" counts at its own level too.
            if (depth + 1 > limit)
                return false;
            // An empty element ("<a/>") opens no level for what follows.
            if (end != std::string::npos && text[end - 2] != '/')
                ++depth;
        }
        // Something that never ends leaves no further tags to count. This function judges depth
        // alone; whether the text is well formed is for the parser to say.
        if (end == std::string::npos)
            break;
        at = text.find('<', end);
    }
    return true;
}

int FetchDlnaDescription(DlnaHttpStream& stream, const std::string& url, std::string& text, std::string& reason)
{
    text.clear();
    const int opened = stream.Open(url, kDlnaDescriptionSeconds);
    if (opened != 0) {
        reason = "it cannot be read";
        return opened;
    }
    const int read = stream.ReadWhole(text, kMaxDlnaDescriptionBytes);
    if (read == UPNP_E_OUTOF_BOUNDS)
        reason = "it is larger than " + std::to_string(kMaxDlnaDescriptionBytes) + " bytes";
    else if (read != UPNP_E_SUCCESS)
        reason = "it did not come whole within " + std::to_string(kDlnaDescriptionSeconds) + " seconds";
    return read;
}

int ReadDlnaDescription(DlnaHttpStream& stream, const std::string& url, IXML_Document** document,
                        std::string& reason)
{
    *document = nullptr;
    std::string text;
    const int fetched = FetchDlnaDescription(stream, url, text, reason);
    if (fetched != UPNP_E_SUCCESS)
        return fetched;
    if (!IsXmlNestingWithin(text, kMaxDlnaDescriptionDepth)) {
        reason = "it is nested deeper than " + std::to_string(kMaxDlnaDescriptionDepth) + " levels";
        // The same code as for a text that is too large, so a caller can treat both as a broken
        // limit.
        return UPNP_E_OUTOF_BOUNDS;
    }
    if (ixmlParseBufferEx(text.c_str(), document) != IXML_SUCCESS || !*document) {
        reason = "it is no XML document";
        *document = nullptr;
        return UPNP_E_BAD_RESPONSE;
    }
    return UPNP_E_SUCCESS;
}
