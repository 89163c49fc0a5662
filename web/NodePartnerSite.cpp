/*
 * Builds the partner API's XML requests, sends them, checks the answers, and carries a photo
 * upload through to a registered copy. A request goes from BuildDocument into a form field; the
 * answer goes through ParseAnswer, and AnswerChild and NodeText then read it by position.
 * PostPartnerRequest works on the node's own handle under the request lock, or on one the caller
 * passes, while UploadPhoto opens a handle for itself. Derived classes supply session, content
 * type, album and picture address through the virtual hooks. Endpoints and partner values are read
 * once, at construction.
 */
#include "web/NodePartnerSite.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/RedirectGuard.h"
#include "core/TextEncoding.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

std::string Utf8(const wxString& text)
{
    // The buffer is named so that data() stays valid while the string copies it.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxXmlNode* FindElement(wxXmlNode* parent, const wxString& name)
{
    // A null parent simply finds nothing. The search covers direct children, not deeper levels.
    for (wxXmlNode* child = parent ? parent->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    }
    return nullptr;
}

} // namespace

NodePartnerSite::NodePartnerSite()
    : m_secureUrl(Utf8(GetApiKey(wxS("KGSecureServer")))),
      m_sourceId(Utf8(GetApiKey(wxS("KGSourceID")))),
      m_uploadUrl(Utf8(GetApiKey(wxS("KGUploadServer")))),
      m_uploadSource(Utf8(GetApiKey(wxS("KGUploadSource"))))
{
}

NodePartnerSite::~NodePartnerSite() = default;

std::string NodePartnerSite::BuildDocument(const char* root, const char* action, const Elements& elements)
{
    std::string document = std::string("<?xml version=\"1.0\" ?><") + root + " action=\"" + action +
                           "\" version=\"3.0\">";
    for (const auto& element : elements) {
        // The date elements are markup of their own.
        const bool markup = element.second.compare(0, 7, "<month>") == 0;
        // The markup test compares the text's first seven characters, so DateElements has to keep
        // starting with the month element; escaping its text would turn the tags into plain
        // characters.
        document += "<" + element.first + ">" +
                    (markup ? element.second : Utf8(EscapeHtml(wxString::FromUTF8(element.second.c_str())))) +
                    "</" + element.first + ">";
    }
    return document + "</" + root + ">";
}

std::string NodePartnerSite::DateElements(const wxDateTime& date)
{
    // wxDateTime counts months from 0, hence the 1 added: 5 March 2024 gives month 3, day 5, year
    // 2024, without leading zeros.
    return wxString::Format("<month>%d</month><day>%d</day><year>%d</year>", int(date.GetMonth()) + 1,
                            int(date.GetDay()), date.GetYear())
        .ToStdString();
}

std::unique_ptr<wxXmlDocument> NodePartnerSite::ParseAnswer(const wxString& text)
{
    // Silences wx log output until the function returns, so an answer that is no XML shows up as
    // the null result alone.
    wxLogNull quiet;
    auto document = std::make_unique<wxXmlDocument>();
    if (!LoadXmlText(*document, text))
        return nullptr;
    return document;
}

wxXmlNode* NodePartnerSite::AnswerChild(const wxXmlDocument& answer, int index)
{
    // The answer must have a root. The index is lowered for elements alone, since the type test
    // comes first: for index 1, white space is skipped, the status lowers it to 0 and the next
    // element is returned.
    for (wxXmlNode* child = answer.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && index-- == 0)
            return child;
    }
    return nullptr;
}

wxString NodePartnerSite::NodeText(const wxXmlNode* node)
{
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    return wxString();
}

wxDateTime NodePartnerSite::GetRequestDate() const
{
    return m_requestDate.IsValid() ? m_requestDate : wxDateTime::Today();
}

CURL* NodePartnerSite::PrepareRequestHandle(CURL* handle, std::unique_lock<std::recursive_mutex>& lock)
{
    // The lock belongs to the caller because the shared handle is still in use after this function
    // returns. A handle passed in leaves the lock untaken.
    if (!handle) {
        lock = LockRequests();
        handle = PrepareCurl();
    }
    if (handle)
        RedirectGuard::Follow(handle);
    return handle;
}

bool NodePartnerSite::PostPartnerRequest(const std::string& url, const std::string& document, wxString& response,
                                         CURL* handle)
{
    if (url.empty())
        return false;
    std::unique_lock<std::recursive_mutex> lock;
    handle = PrepareRequestHandle(handle, lock);
    if (!handle)
        return false;
    wxString answer;
    const bool sent = PostForm(handle, wxString::FromUTF8(url.c_str()), {{"ofoto_xml", document, wxString(), std::string()}},
                               nullptr, false, &answer);
    // Appended even when sending failed. The check below parses this call's answer alone, so text
    // already in response cannot disturb it.
    response += answer;
    if (!sent)
        return false;
    std::unique_ptr<wxXmlDocument> parsed = ParseAnswer(answer);
    wxXmlNode* status = parsed ? AnswerChild(*parsed, 0) : nullptr;
    return status && status->GetName() == wxS("status") && NodeText(status) == wxS("success");
}

bool NodePartnerSite::TransferItem(ContentItem* item)
{
    if (!item || !Login(nullptr) || item->GetOwner() == this)
        return false;
    return UploadPhoto(item);
}

void NodePartnerSite::OnPhotoUploaded(ContentItem*)
{
}

bool NodePartnerSite::UploadPhoto(ContentItem* item)
{
    if (m_uploadUrl.empty())
        return false;
    UploadSource file(this, item);
    if (!file.IsOk())
        return false;
    std::string collectionId;
    // Has to run before the document is built: it may change the item's target album, which is
    // read below as the collection name.
    ChooseUploadAlbum(item, collectionId);
    const std::string type = GetUploadType(item);
    const std::string document =
        BuildDocument("partner_upload", "upload_photo",
                      {{"sessionid", GetUploadSession()},
                       {"auto_submit", "false"},
                       {"upload_source", m_uploadSource},
                       {"caption", Utf8(item->GetTitle())},
                       {"sequence", "0"},
                       {"collectionid", collectionId},
                       {"collection_name", Utf8(item->GetTargetAlbum())},
                       {"collection_date", DateElements(GetRequestDate())},
                       {"filetype", type}});
    // A handle of its own, freed on every return path, so this function need not hold the request
    // lock during a long transfer.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return false;
    RedirectGuard::Follow(handle.get());
    wxString text;
    if (!PostForm(handle.get(), wxString::FromUTF8(m_uploadUrl.c_str()),
                  {{"ofoto_xml", document, wxString(), std::string()}, {"image_file", std::string(), file.GetPath(), type}},
                  nullptr, true, &text))
        return false;
    std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
    if (!answer)
        return false;
    // The status is checked here and not through PostPartnerRequest, because the message and the
    // picture's address come from later children of the same answer.
    wxXmlNode* status = AnswerChild(*answer, 0);
    if (!status || status->GetName() != wxS("status") || NodeText(status) != wxS("success")) {
        const wxString message = NodeText(AnswerChild(*answer, 1));
        if (!message.empty())
            ShowMessageBox(message, wxS("Message"), wxOK | wxCENTRE);
        return false;
    }
    wxString url, thumb;
    if (wxXmlNode* content = FindElement(answer->GetRoot(), wxS("content"))) {
        url = NodeText(FindElement(content, wxS("url")));
        thumb = NodeText(FindElement(content, wxS("thumb")));
    } else if (wxXmlNode* id = AnswerChild(*answer, 2)) {
        url = GetPhotoUrl(NodeText(id));
        thumb = url;
    }
    // Without an address there is nothing to register, so the upload counts as failed although the
    // status was "success".
    if (url.empty())
        return false;
    if (!thumb.empty())
        item->SetThumbnailSource(thumb);
    item->SetPath(url, false);
    if (!AddItemCopy(item, url))
        return false;
    // The hook runs before the notice, so what a derived class changes is in place when listeners
    // look at the list.
    OnPhotoUploaded(item);
    PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    return true;
}
