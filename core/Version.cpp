#include "core/Version.h"

wxString GetVersionString()
{
    return wxString::Format(wxS("%s.%s"), GetProductVersion(), GetBuildNumber());
}

wxString GetProductVersion()
{
    return wxS("1.9");
}

wxString GetBuildNumber()
{
    return wxS("44");
}
