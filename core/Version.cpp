/*
 * Builds the version texts from fixed literals; GetVersionLine holds its own copies of both
 * numbers, so a new version or build must be entered there too.
 */
#include "core/Version.h"

#include <wx/intl.h>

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

wxString GetVersionLine()
{
    return wxString::Format(wxS("%s %s (%s %s)"), wxGetTranslation(wxS("Product version:")), wxS("1.9"),
                            wxGetTranslation(wxS("build")), wxS("44"));
}
