#pragma once
// Keys and secrets that identify the program to the web services. An
// installation may replace them in Config.txt, group "/APIKeys"; a caller that
// gets an empty text falls back to its compiled-in value where it has one.

#include <wx/arrstr.h>
#include <wx/string.h>

// The trimmed value of "/APIKeys/<name>" in the process configuration, or
// empty. Leaves the configuration's current group as it was and writes nothing.
wxString GetApiKey(const wxString& name);

// The trimmed value of "/ServiceURLs/<name>": the address of one of a web
// service's hosts (no trailing "/"), or empty when none is configured, in which
// case the service does not sign in.
wxString GetServiceUrl(const wxString& name);

// The user's settings file, in which "/APIKeys" and "/ServiceURLs" are set.
wxString GetSettingsFilePath();

// What the user is told when a service cannot be used: service names it
// ("Facebook"); settings are the empty entries it needs, in full
// ("/ServiceURLs/FacebookGraph"), at least one. Translated.
wxString DescribeServiceNotSetUp(const wxString& service, const wxArrayString& settings);
// The same for a service that gave no answer at the address of its entry
// urlName of "/ServiceURLs" ("RecognitionLookup").
wxString DescribeServiceUnreachable(const wxString& service, const wxString& urlName);
