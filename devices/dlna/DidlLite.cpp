/*
 * Turns a DIDL-Lite text into DidlObject values with expat, in one pass. ParseDidlLite keeps a
 * ParseState on its stack and hands it to expat as user data; the start, text and end handlers
 * share it and fill the last object of its list. An item or container tag opens an object, its
 * direct children become fields, resources or properties, and elements nested deeper are passed
 * over. The caller's vector is touched only once the whole text has parsed.
 */
#include "devices/dlna/DidlLite.h"

#include <expat.h>

#include <cstring>

namespace {

struct ParseState
{
    XML_Parser parser;
    std::vector<DidlObject> objects;
    bool inObject = false;
    // 0 between the object's own tags, 1 inside a direct child. Each start tag raises it and the
    // matching end tag lowers it, so the object's own end tag is the one that finds 0.
    int depth = 0; // element depth inside the current object
    bool collecting = false;
    std::string text;
    bool refused = false;
};

const char* Attribute(const XML_Char** attributes, const char* name)
{
    // Expat lists names and values in turn, ended by a null, hence the step of two.
    for (int i = 0; attributes[i]; i += 2)
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    return nullptr;
}

std::string AttributeText(const XML_Char** attributes, const char* name)
{
    const char* value = Attribute(attributes, name);
    return value ? value : "";
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(data);
    if (!state->inObject)
    {
        const bool container = std::strcmp(name, "container") == 0;
        if (container || std::strcmp(name, "item") == 0)
        {
            DidlObject object;
            object.isContainer = container;
            object.id = AttributeText(attributes, "id");
            object.parentId = AttributeText(attributes, "parentID");
            object.refId = AttributeText(attributes, "refID");
            state->objects.push_back(std::move(object));
            state->inObject = true;
            state->depth = 0;
        }
        return;
    }
    ++state->depth;
    if (state->depth != 1)
        return;
    if (std::strcmp(name, "res") == 0)
    {
        // The URL is the element's text, so it is filled in by OnEnd, which relies on this
        // resource being the last one.
        DidlResource resource;
        for (int i = 0; attributes[i]; i += 2)
        {
            if (std::strcmp(attributes[i], "protocolInfo") == 0)
                resource.protocolInfo = attributes[i + 1];
            else
                resource.attributes.emplace_back(attributes[i], attributes[i + 1]);
        }
        state->objects.back().resources.push_back(std::move(resource));
    }
    state->collecting = true;
    state->text.clear();
}

void XMLCALL OnEnd(void* data, const XML_Char* name)
{
    auto* state = static_cast<ParseState*>(data);
    if (!state->inObject)
        return;
    if (state->depth == 0)
    {
        state->inObject = false;
        return;
    }
    // Compared before it is lowered: the end of a direct child (1) goes on to store its text, the
    // end of anything deeper only steps back up.
    if (state->depth-- != 1)
        return;
    state->collecting = false;
    DidlObject& object = state->objects.back();
    std::string& text = state->text;
    if (std::strcmp(name, "res") == 0)
        object.resources.back().url = text;
    else if (std::strcmp(name, "dc:title") == 0)
        object.title = text;
    else if (std::strcmp(name, "upnp:class") == 0)
        object.upnpClass = text;
    else if (std::strcmp(name, "upnp:searchClass") == 0)
        object.searchClass = text;
    else if (std::strcmp(name, "upnp:createClass") == 0)
        object.createClass = text;
    else
        object.properties.emplace_back(name, text);
}

// Expat may hand over one element's text in pieces, so they are appended. Text of deeper elements
// is left out: "<a>x<b>y</b>z</a>" as a direct child gives "xz".
void XMLCALL OnText(void* data, const XML_Char* text, int length)
{
    auto* state = static_cast<ParseState*>(data);
    if (state->collecting && state->depth == 1)
        state->text.append(text, size_t(length));
}

void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(data);
    state->refused = true;
    // Makes XML_Parse return an error, with no way to resume.
    XML_StopParser(state->parser, XML_FALSE);
}

} // namespace

bool ParseDidlLite(const std::string& xml, std::vector<DidlObject>& objects)
{
    ParseState state;
    state.parser = XML_ParserCreate("UTF-8");
    if (!state.parser)
        return false;
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(state.parser, OnText);
    XML_SetEntityDeclHandler(state.parser, OnEntityDeclaration);
    XML_SetParamEntityParsing(state.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const bool parsed = XML_Parse(state.parser, xml.data(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(state.parser);
    if (!parsed || state.refused)
        return false;
    for (DidlObject& object : state.objects)
        objects.push_back(std::move(object));
    return true;
}
