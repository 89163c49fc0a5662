#include "web/NodeTwitterPictures.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/CurlSetup.h"
#include "core/RedirectGuard.h"
#include "core/TextEncoding.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/window.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

const int kThumbnailSize = 320;
const int kMaxPages = 100;

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace

NodeTwitterPictures::NodeTwitterPictures(const Service& service) : m_service(service)
{
}

NodeTwitterPictures::~NodeTwitterPictures() = default;

bool NodeTwitterPictures::HasVideos()
{
    return false;
}

bool NodeTwitterPictures::HasMusic()
{
    return false;
}

bool NodeTwitterPictures::CanCreateAlbums()
{
    return false;
}

wxString NodeTwitterPictures::GetSite() const
{
    return GetServiceUrl(m_service.siteEntry);
}

bool NodeTwitterPictures::Login(wxWindow* parent, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    const wxString name = wxString::FromUTF8(m_service.name);
    // The catalogue keys are the whole sentences, one per service.
    const wxString format =
        name == wxS("Twitgoo")
            ? wxGetTranslation(wxS("You have to have activated the Twitgoo service at least once before you can "
                                   "login. If you have not done so, please go to "))
            : wxGetTranslation(wxS("You have to have activated the Twitpic service at least once before you can "
                                   "login. If you have not done so, please go to "));
    const wxString notice = format + GetServiceUrl(m_service.homeEntry) +
                            wxGetTranslation(wxS(", log in with your Twitter username and password and follow the "
                                                 "instructions."));
    if (interactive)
        SetLoginFailed(false);
    wxString login, password;
    bool cancelled = false;
    const bool signedIn =
        AskForLogin(parent, interactive, wxS("Twitter"), name, notice, login, password, &cancelled);
    if (signedIn) {
        auto lock = LockRequests();
        m_userName = Utf8(login);
        m_password = Utf8(password);
        SetReady(true);
    } else if (cancelled) {
        SetLoginFailed(true);
    }
    NotifyProgressEnd();
    return signedIn;
}

int NodeTwitterPictures::HttpGet(const std::string& url, wxString* answer, CURL* handle)
{
    auto lock = LockRequests();
    if (!handle) {
        handle = PrepareCurl();
    } else {
        curl_easy_reset(handle);
        ApplyCurlDefaults(handle);
    }
    if (!handle)
        return CURLE_FAILED_INIT;
    RedirectGuard::Follow(handle);
    long status = 0;
    PerformRequest(handle, "GET", wxString::FromUTF8(url.c_str()), answer, &status);
    if (status == 0)
        return CURLE_COULDNT_CONNECT;
    if (status == 200 || (status == 500 && m_service.listsOnError))
        return 0;
    return int(status);
}

bool NodeTwitterPictures::AddPhoto(CIPhoto* photo)
{
    if (m_photoList && m_photoList->Add(photo, true))
        return true;
    delete photo;
    return false;
}

void NodeTwitterPictures::ReadChildTexts(wxXmlNode* element, std::initializer_list<const wxChar*> names,
                                         std::vector<wxString>& texts)
{
    texts.assign(names.size(), wxString());
    for (wxXmlNode* child = element ? element->GetChildren() : nullptr; child; child = child->GetNext()) {
        size_t index = 0;
        for (const wxChar* name : names) {
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
                texts[index] = child->GetNodeContent();
            ++index;
        }
    }
}

ContentList* NodeTwitterPictures::LoadPhotos(wxEvtHandler* sink)
{
    if (m_photoList)
        m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    if (!Login(dynamic_cast<wxWindow*>(sink)))
        return nullptr;
    const wxString site = GetSite();
    if (site.empty() || !m_photoList)
        return nullptr;
    const wxString user = wxString::FromUTF8(UrlEncodeStd(GetUserName()).c_str());
    const wxString base = site + GetListingPath(user);
    bool ended = false;
    for (int page = 1; page <= kMaxPages && !ended; ++page) {
        wxString answer;
        const int result = HttpGet(Utf8(base + wxString::Format(wxS("?page=%d"), page)), &answer);
        if (result == 404 && m_service.namesUnknownUsers) {
            ShowMessageBox(wxGetTranslation(wxS("User not found.")), wxS("Message"), wxOK | wxCENTRE);
            SetReady(false);
            return nullptr;
        }
        if (result != 0)
            return nullptr;
        std::unique_ptr<wxXmlDocument> document = ParseXmlAnswer(answer);
        if (!document)
            return nullptr;
        int added = 0;
        const PageResult read = ReadListingPage(document->GetRoot(), added);
        if (read == PAGE_FAILED)
            return nullptr;
        // A service that ignores the page number repeats itself.
        ended = read == PAGE_LAST || added == 0;
    }
    NotifyProgressEnd();
    if (sink)
        m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    return m_photoList;
}

bool NodeTwitterPictures::TransferItem(ContentItem* item)
{
    if (!item || item->GetMediaType() != ContentItem::MEDIA_PHOTO || item->GetOwner() == this)
        return false;
    if (!Login(nullptr))
        return false;
    return UploadPhoto(item, wxString());
}

bool NodeTwitterPictures::UploadPhoto(ContentItem* item, const wxString& message)
{
    const wxString site = GetSite();
    if (!item || site.empty())
        return false;
    UploadSource file(this, item);
    if (!file.IsOk())
        return false;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
    if (!handle)
        return false;
    std::vector<FormPart> parts;
    {
        auto lock = LockRequests();
        parts = {{"media", std::string(), file.GetPath(), GetUploadMimeType(item)},
                 {"username", m_userName, wxString(), std::string()},
                 {"password", m_password, wxString(), std::string()}};
    }
    if (m_service.sendsSource)
        parts.push_back({"source", "vemdaro", wxString(), std::string()});
    if (!message.empty())
        parts.push_back({"message", Utf8(message), wxString(), std::string()});
    wxString answer;
    // The service answers its errors in the body, whatever the status.
    long status = 0;
    PostForm(handle.get(), site + wxS("/api/uploadAndPost"), parts, nullptr, true, &answer, &status);
    if (status == 0)
        return false;
    std::unique_ptr<wxXmlDocument> document = ParseXmlAnswer(answer);
    wxXmlNode* root = document ? document->GetRoot() : nullptr;
    wxXmlNode* first = FirstXmlElement(root);
    if (!root || root->GetName() != wxS("rsp") || !first)
        return false;
    if (first->GetName() == wxS("err")) {
        const wxString code = first->GetAttribute(wxS("code"));
        const wxString text = first->GetAttribute(wxS("msg"));
        ShowMessageBox(text, wxS("Error ") + code, wxOK | wxCENTRE);
        if (IsCredentialError(code, text))
            SetReady(false);
        return false;
    }
    CIPhoto* photo = ReadUploadAnswer(root, item, message);
    if (!photo)
        return false;
    photo->SetDateTaken(wxDateTime::Today());
    AddPhoto(photo);
    PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    return true;
}

std::vector<wxString> NodeTwitterPictures::GetRequiredSettings() const
{
    return {wxString(wxS("/ServiceURLs/")) + m_service.siteEntry};
}
