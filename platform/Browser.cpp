#include "platform/Browser.h"

#include <wx/utils.h>

#include <cstdlib>

namespace platform {

bool IsBrowserLink(const wxString& url)
{
    const wxString lower = url.Lower();
    if (!lower.StartsWith(wxS("http://")) && !lower.StartsWith(wxS("https://")) && !lower.StartsWith(wxS("mailto:")))
        return false;
    for (wxUniChar c : url)
        if (c.GetValue() <= 0x20 || c.GetValue() == 0x7F)
            return false;
    return true;
}

bool OpenInBrowser(const wxString& url)
{
    return IsBrowserLink(url) && wxLaunchDefaultBrowser(url, wxBROWSER_NOBUSYCURSOR);
}

void PrepareEmbeddedBrowser()
{
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

} // namespace platform
