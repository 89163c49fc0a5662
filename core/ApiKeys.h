#pragma once
// Keys and secrets that identify the program to the web services. An
// installation may replace them in Config.txt, group "/APIKeys"; a caller that
// gets an empty text falls back to its compiled-in value where it has one.

#include <wx/string.h>

// The trimmed value of "/APIKeys/<name>" in the process configuration, or
// empty. Leaves the configuration's current group as it was and writes nothing.
wxString GetApiKey(const wxString& name);

// The trimmed value of "/ServiceURLs/<name>": the address of one of a web
// service's hosts (no trailing "/"), or empty when none is configured, in which
// case the service does not sign in.
wxString GetServiceUrl(const wxString& name);
