#pragma once
// A Twitpic account: pictures posted to Twitter through Twitpic. Kind bit
// 0x100000 besides the web bit; not ready until signed in. Host "/ServiceURLs"
// "TwitpicSite" (listing feed and the pictures under "/show/full/" and
// "/show/thumb/"), home page "TwitpicHome". An unknown user (404) signs the
// node out.

#include "web/NodeTwitterPictures.h"

class NodeTwitpic : public NodeTwitterPictures
{
public:
    NodeTwitpic();

    // The picture of one feed "item" (its "guid", "description" and
    // "pubDate"), or null without "guid".
    CIPhoto* MakeListedPhoto(wxXmlNode* item) const;
    // The key of the picture a description shows: before its last double
    // quote, after the last "/" there.
    static wxString GetPictureKey(const wxString& description);
    // An RFC 822 date; a two-digit year lies in this century. Invalid when
    // it does not parse.
    static wxDateTime ParsePubDate(const wxString& text);

protected:
    wxString GetListingPath(const wxString& encodedUser) const override;
    PageResult ReadListingPage(wxXmlNode* root, int& added) override;
    CIPhoto* ReadUploadAnswer(wxXmlNode* root, ContentItem* item, const wxString& message) override;
    bool IsCredentialError(const wxString& code, const wxString& text) const override;
};
