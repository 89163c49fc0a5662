#include "core/Version.h"

wxString GetVersionString()
{
    return wxString::Format(wxS("%s.%s"), wxS("1.9"), wxS("44"));
}
