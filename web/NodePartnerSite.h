#pragma once
// What the Kodak Gallery and TinyPic nodes share: the partner XML API, whose
// every request is one XML document sent as the form field "ofoto_xml" of a
// multipart POST and answered with an XML document whose first child is the
// status ("success"), and the partner upload of one photo with it.
//
// Endpoints and partner values are "/APIKeys" entries: "KGSecureServer" and
// "KGUploadServer" (whole addresses), "KGSourceID", "KGUploadSource". Texts
// in a request are XML-escaped; nothing of a request reaches the log.

#include "web/NodeInternet.h"

#include <wx/datetime.h>

#include <memory>
#include <utility>
#include <vector>

class wxXmlDocument;
class wxXmlNode;

class NodePartnerSite : public NodeInternet
{
public:
    // Element name and text, in document order.
    typedef std::vector<std::pair<std::string, std::string>> Elements;

    ~NodePartnerSite() override;

    // Uploads one photo of another node into its target album.
    bool TransferItem(ContentItem* item) override;

    // `<?xml version="1.0" ?><root action=".." version="3.0">` and the
    // elements, texts escaped, with no white space anywhere.
    static std::string BuildDocument(const char* root, const char* action, const Elements& elements);
    // "<month>M</month><day>D</day><year>Y</year>" of date: a text that
    // BuildDocument takes as it is.
    static std::string DateElements(const wxDateTime& date);
    // The answer's document; null when it is no XML.
    static std::unique_ptr<wxXmlDocument> ParseAnswer(const wxString& text);
    // The root's element children in document order: 0 is the status.
    static wxXmlNode* AnswerChild(const wxXmlDocument& answer, int index);
    // Text of the node's first text or CDATA child; empty when none.
    static wxString NodeText(const wxXmlNode* node);

    // For tests: the date requests carry instead of today.
    void SetRequestDate(const wxDateTime& date) { m_requestDate = date; }

    // Sends document to url on handle (the node's m_curl, reset and under
    // the request lock, when null). True only when the answer is XML whose
    // status is "success"; the answer is appended to response.
    bool PostPartnerRequest(const std::string& url, const std::string& document, wxString& response,
                            CURL* handle = nullptr);

protected:
    // The handle of a request, following redirects: handle when given, else
    // the node's own, taken under lock, which the caller holds until the
    // request is done. Null when libcurl cannot start.
    CURL* PrepareRequestHandle(CURL* handle, std::unique_lock<std::recursive_mutex>& lock);
    NodePartnerSite();

    // The date requests carry.
    wxDateTime GetRequestDate() const;

    // The partner upload: the photo's file (a private copy for items of
    // non-local nodes) with the upload document. An answer whose status is
    // not "success" shows its second child's text (when there is one). The
    // new picture is registered once: from "content"/"url" (and "thumb")
    // when the answer has them, else from the third child's photo id through
    // GetPhotoUrl.
    bool UploadPhoto(ContentItem* item);

    // What the services do differently in an upload.
    virtual std::string GetUploadSession() = 0;
    // The item's content type.
    virtual std::string GetUploadType(ContentItem* item) = 0;
    // The album the photo goes into (the item's target album may be set
    // here) and its collection id.
    virtual void ChooseUploadAlbum(ContentItem* item, std::string& collectionId) = 0;
    // The full picture of a photo id; empty when there is none.
    virtual wxString GetPhotoUrl(const wxString& photoId) = 0;
    // After a registered upload into the item's target album.
    virtual void OnPhotoUploaded(ContentItem* item);

    std::string m_secureUrl;
    std::string m_sourceId;
    std::string m_uploadUrl;
    std::string m_uploadSource;

private:
    wxDateTime m_requestDate;
};
