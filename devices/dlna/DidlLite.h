#pragma once
// The objects of a DIDL-Lite document (a ContentDirectory Browse result).
// Names are kept as the server wrote them ("dc:title", "upnp:artist").

#include <string>
#include <utility>
#include <vector>

struct DidlResource
{
    std::string url;
    std::string protocolInfo;
    // The other attributes of the res element ("size", "duration", ...).
    std::vector<std::pair<std::string, std::string>> attributes;
};

struct DidlObject
{
    bool isContainer = false;
    std::string id;
    std::string parentId;
    std::string refId;
    std::string title;
    std::string upnpClass;
    std::string searchClass;
    std::string createClass;
    // Every other child element with its text, in document order.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<DidlResource> resources;
};

// Appends the document's items and containers to objects; false (objects as
// they were) when the text is no well-formed DIDL-Lite. Entity declarations
// are refused, so no document can expand or fetch anything.
bool ParseDidlLite(const std::string& xml, std::vector<DidlObject>& objects);
