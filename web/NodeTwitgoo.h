#pragma once
// A Twitgoo account: pictures posted to Twitter through Twitgoo. Kind bit
// 0x200000 besides the web bit; not ready until signed in. Host "/ServiceURLs"
// "TwitgooSite", home page "TwitgooHome" (named in the sign-in notice). Its
// listing pages are "rsp" documents of "media" elements; a page answered
// with status 500 is read too, and an "err" element signs the node out.

#include "web/NodeTwitterPictures.h"

class NodeTwitgoo : public NodeTwitterPictures
{
public:
    NodeTwitgoo();

    // The picture of one "media" element, or null without "imageurl".
    static CIPhoto* MakeListedPhoto(wxXmlNode* media);

protected:
    wxString GetListingPath(const wxString& encodedUser) const override;
    PageResult ReadListingPage(wxXmlNode* root, int& added) override;
    CIPhoto* ReadUploadAnswer(wxXmlNode* root, ContentItem* item, const wxString& message) override;
    bool IsCredentialError(const wxString& code, const wxString& text) const override;
};
