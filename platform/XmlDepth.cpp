/*
 * Scans a document with expat only to count how deep its elements nest, building nothing. Start
 * and end tags move a counter in the shared state, and the first start past the limit sets a flag
 * and stops the parse. The answer rests on that flag, so broken markup ends the scan without
 * failing it.
 */
#include "platform/XmlDepth.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {

namespace {

struct DepthState
{
    XML_Parser parser;
    int depth = 0;
    int maxDepth = 0;
    bool tooDeep = false;
};

void OnStart(void* data, const XML_Char*, const XML_Char**)
{
    auto* state = static_cast<DepthState*>(data);
    // The root counts as 1, so with a limit of 256 the 257th element open at once trips this.
    if (++state->depth > state->maxDepth) {
        state->tooDeep = true;
        XML_StopParser(state->parser, XML_FALSE);
    }
}

void OnEnd(void* data, const XML_Char*)
{
    --static_cast<DepthState*>(data)->depth;
}

// Readers such as the toolkit's take any encoding they know; the markup that
// decides the depth is ASCII in all of them.
int OnUnknownEncoding(void*, const XML_Char*, XML_Encoding* info)
{
    for (int byte = 0; byte < 256; ++byte)
        info->map[byte] = byte;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

bool IsXmlDepthWithin(const char* bytes, size_t size, int maxDepth)
{
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    // With no parser nothing can be checked, so the document is refused as if too deep.
    if (!parser)
        return false;
    DepthState state;
    state.parser = parser.get();
    state.maxDepth = maxDepth;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetUnknownEncodingHandler(parser.get(), &OnUnknownEncoding, nullptr);
    // XML_Parse takes its length as an int, so a larger document goes in pieces.
    const size_t chunk = INT_MAX / 2;
    size_t offset = 0;
    do {
        const size_t length = std::min(chunk, size - offset);
        const bool last = offset + length == size;
        if (XML_Parse(parser.get(), bytes + offset, int(length), last) != XML_STATUS_OK)
            break;
        offset += length;
    } while (offset < size);
    return !state.tooDeep;
}

} // namespace platform
