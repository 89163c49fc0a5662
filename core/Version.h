#pragma once

#include <wx/string.h>

// The program's version text, compared with the configuration's "/Version",
// sent to the update check and shown in the about and update dialogs.
wxString GetVersionString();
// Its two parts: the product's version ("1.9") and the build ("44").
wxString GetProductVersion();
wxString GetBuildNumber();
// "Product version: 1.9 (build 44)", its words translated.
wxString GetVersionLine();
