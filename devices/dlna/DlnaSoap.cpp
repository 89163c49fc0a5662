/*
 * Turns an action call into SOAP text and takes the response element back out of the answer.
 * MakeDlnaActionPost joins strings into headers and envelope, while ReadDlnaActionAnswer parses
 * with ixml and cuts the wrapping away, so its caller gets a document holding just the response.
 * The two share no state; what ties them is the action name, which the request sends and the
 * answer must repeat with Response added.
 */
#include "devices/dlna/DlnaSoap.h"

#include <upnp/upnp.h>

#include <cstdlib>
#include <cstring>

namespace {

const char* const kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// Works in one pass over the value, so the ampersands it adds are not escaped again: a<b&c becomes
// a&lt;b&amp;c.
void AppendEscaped(std::string& text, const std::string& value)
{
    for (const char c : value)
        switch (c)
        {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        case '\'': text += "&apos;"; break;
        default: text += c;
        }
}

bool IsElement(IXML_Node* node, const char* localName)
{
    if (!node || ixmlNode_getNodeType(node) != eELEMENT_NODE)
        return false;
    // The local name leaves the prefix out, and servers choose their own: s:Body and SOAP-ENV:Body
    // both count as Body.
    const char* name = ixmlNode_getLocalName(node);
    if (!name)
        name = ixmlNode_getNodeName(node);
    return name && std::strcmp(name, localName) == 0;
}

// Steps over white space and comments between tags. Null in gives null out, so lookups can be
// chained without checks between them.
IXML_Node* FirstElement(IXML_Node* parent)
{
    IXML_Node* child = parent ? ixmlNode_getFirstChild(parent) : nullptr;
    while (child && ixmlNode_getNodeType(child) != eELEMENT_NODE)
        child = ixmlNode_getNextSibling(child);
    return child;
}

// The UPnP error code a fault names, else 0.
int FaultCode(IXML_Node* fault)
{
    // The search covers the whole fault, since UPnP puts the code some levels down in its detail
    // element.
    IXML_NodeList* codes = ixmlElement_getElementsByTagName(reinterpret_cast<IXML_Element*>(fault), "errorCode");
    IXML_Node* code = codes ? ixmlNodeList_item(codes, 0) : nullptr;
    IXML_Node* text = code ? ixmlNode_getFirstChild(code) : nullptr;
    const char* value = text ? ixmlNode_getNodeValue(text) : nullptr;
    const int found = value ? int(std::strtol(value, nullptr, 10)) : 0;
    if (codes)
        ixmlNodeList_free(codes);
    return found;
}

} // namespace

DlnaHttpPost MakeDlnaActionPost(const char* action, const char* serviceType, const DlnaActionArguments& arguments)
{
    DlnaHttpPost post;
    post.headers = {"Content-Type: text/xml; charset=\"utf-8\"",
                    std::string("SOAPACTION: \"") + serviceType + '#' + action + '"'};
    std::string& body = post.body;
    body = std::string("<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"") + kEnvelopeNamespace +
           "\" s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n<s:Body><u:" + action +
           " xmlns:u=\"" + serviceType + "\">";
    for (const auto& argument : arguments)
    {
        // Only the value is escaped; the argument's name goes in as it is and has to be a valid
        // element name.
        body += std::string("<") + argument.first + '>';
        AppendEscaped(body, argument.second);
        body += std::string("</") + argument.first + '>';
    }
    body += std::string("</u:") + action + "></s:Body>\r\n</s:Envelope>\r\n";
    return post;
}

int ReadDlnaActionAnswer(const char* action, long status, const std::string& answer, IXML_Document** response,
                         int& faultCode)
{
    *response = nullptr;
    faultCode = 0;
    IXML_Document* document = nullptr;
    if (answer.empty() || ixmlParseBufferEx(answer.c_str(), &document) != IXML_SUCCESS || !document)
        return UPNP_E_BAD_RESPONSE;
    IXML_Node* root = reinterpret_cast<IXML_Node*>(document);
    IXML_Node* envelope = FirstElement(root);
    IXML_Node* body = IsElement(envelope, "Envelope") ? FirstElement(envelope) : nullptr;
    // A header may come before the body.
    while (body && !IsElement(body, "Body"))
        body = ixmlNode_getNextSibling(body);
    IXML_Node* found = FirstElement(body);
    // The fault is looked for before the status, because it normally comes with HTTP 500 and its
    // code is still wanted.
    if (IsElement(found, "Fault"))
    {
        faultCode = FaultCode(found);
        found = nullptr;
    }
    else if (status != 200 || !IsElement(found, (std::string(action) + "Response").c_str()))
        found = nullptr;
    // The response element alone makes the caller's document.
    IXML_Node* removed = nullptr;
    // The response leaves the body first, so that dropping the envelope does not take it along.
    // Passing removed makes ixml hand the node over instead of freeing it.
    if (!found || ixmlNode_removeChild(body, found, &removed) != IXML_SUCCESS ||
        ixmlNode_removeChild(root, envelope, &removed) != IXML_SUCCESS)
    {
        ixmlDocument_free(document);
        return UPNP_E_BAD_RESPONSE;
    }
    ixmlNode_free(envelope);
    if (ixmlNode_appendChild(root, found) != IXML_SUCCESS)
    {
        // The node belongs to no tree at this point, so freeing the document would not free it.
        ixmlNode_free(found);
        ixmlDocument_free(document);
        return UPNP_E_BAD_RESPONSE;
    }
    *response = document;
    return UPNP_E_SUCCESS;
}
