#pragma once
// What the Twitgoo and Twitpic nodes share: pictures posted to Twitter
// through a picture service, signed in with the Twitter name and password
// (kept for the run and sent with every upload; the service is not asked at
// sign-in), listed from the service's public pages one page after the other,
// and uploaded with "/api/uploadAndPost". Photos only: no albums.
//
// A listing ends at a page that adds no new picture, at a page without
// picture elements, at the service's own end mark, and after 100 pages.
// Messages go through ShowMessageBox and sign-in windows open on the GUI
// thread, so the transfer thread may raise both.

#include "web/NodeInternet.h"

#include <wx/datetime.h>

class CIPhoto;
class wxXmlNode;

class NodeTwitterPictures : public NodeInternet
{
public:
    ~NodeTwitterPictures() override;

    bool HasVideos() override;
    bool HasMusic() override;
    bool CanCreateAlbums() override;
    // Uploads one photo; false for videos, and for items of this node.
    bool TransferItem(ContentItem* item) override;
    // The user's pictures, page by page; null on a failed page (what was
    // listed stays listed).
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // One GET on handle (m_curl when null): 0 on success, else the HTTP
    // status or libcurl's error.
    int HttpGet(const std::string& url, wxString* answer, CURL* handle = nullptr);
    // The upload of one photo with its message; registers the new picture.
    bool UploadPhoto(ContentItem* item, const wxString& message);

    const std::string& GetUserName() const { return m_userName; }

    // The differences between the services.
    struct Service
    {
        const char* name;         // "Twitgoo", the second login group
        const wxChar* siteEntry;  // "/ServiceURLs" entry of the host
        const wxChar* homeEntry;  // "/ServiceURLs" entry of the home page
        bool listsOnError;        // status 500 answers a listing page too
        bool sendsSource;         // "source" goes with uploads
        bool namesUnknownUsers;   // a 404 listing means no such user
    };

protected:
    explicit NodeTwitterPictures(const Service& service);

    // What a listing page gave.
    enum PageResult
    {
        PAGE_MORE,   // go on with the next page
        PAGE_LAST,   // the listing ends after this page
        PAGE_FAILED  // the listing fails (null)
    };
    // The listing path of the user (already encoded), without the page.
    virtual wxString GetListingPath(const wxString& encodedUser) const = 0;
    // Reads one page into the photo list; added counts new pictures.
    virtual PageResult ReadListingPage(wxXmlNode* root, int& added) = 0;
    // The picture an upload answer describes (children of "rsp"), or null.
    virtual CIPhoto* ReadUploadAnswer(wxXmlNode* root, ContentItem* item, const wxString& message) = 0;
    // Whether an upload error names the credentials (the node signs out).
    virtual bool IsCredentialError(const wxString& code, const wxString& text) const = 0;

    // The host's address ("" when not configured).
    wxString GetSite() const;
    // Adds photo to the list (owned then); false, photo deleted, when its
    // path is listed already.
    bool AddPhoto(CIPhoto* photo);
    // The texts of the element's children named in names (a later child of
    // a name replaces an earlier one).
    static void ReadChildTexts(wxXmlNode* element, std::initializer_list<const wxChar*> names,
                               std::vector<wxString>& texts);

    std::vector<wxString> GetRequiredSettings() const override;

private:
    Service m_service;
    std::string m_userName;
    std::string m_password;
};
