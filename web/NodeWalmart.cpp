#include "web/NodeWalmart.h"

#include "core/UserInterface.h"

#include <wx/config.h>

NodeWalmart::NodeWalmart()
{
    AddKindBits(KIND_WALMART);
    SetIconName(wxS("icon_walmart.png"));
}

void NodeWalmart::OpenPrintSelector(int)
{
    wxString site = wxConfigBase::Get()->Read(wxS("/ServiceURLs/WalmartPhotoSite"), wxString());
    if (site.empty())
        return;
    if (site.EndsWith(wxS("/")))
        site.RemoveLast();
    OpenLink(site + wxS("/reprintsphotoselector/"));
}
