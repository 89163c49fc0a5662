#pragma once
// The SOAP exchange of one UPnP action as a control point makes it: the
// POST that asks (the envelope, its Content-Type and SOAPACTION), and the
// reading of the answer into the action's response element.

#include "devices/dlna/DlnaHttpStream.h"

#include <upnp/ixml.h>

#include <string>
#include <utility>
#include <vector>

using DlnaActionArguments = std::vector<std::pair<const char*, std::string>>;

// The request for the action of that service type, its arguments in order
// (the values XML-escaped).
DlnaHttpPost MakeDlnaActionPost(const char* action, const char* serviceType, const DlnaActionArguments& arguments);

// Reads an answer of that HTTP status to the action: UPNP_E_SUCCESS with a
// document whose element is the action's response ("BrowseResponse"),
// which the caller frees with ixmlDocument_free; UPNP_E_BAD_RESPONSE for a
// SOAP fault (the UPnP error code it names into faultCode, else 0 there),
// and for any other answer.
int ReadDlnaActionAnswer(const char* action, long status, const std::string& answer, IXML_Document** response,
                         int& faultCode);
