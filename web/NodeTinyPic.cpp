/*
 * Signs a user in to a web API by e-mail and password and keeps the key from the XML answer for
 * uploads. Login builds a signed address, SendApiRequest posts it and checks the answer, and
 * GetUploadSession later hands out m_userKey. The album and photo loading methods send no request
 * of their own.
 */
#include "web/NodeTinyPic.h"

#include "core/ApiKeys.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/Md5Digest.h"
#include "core/TextEncoding.h"

#include <wx/xml/xml.h>

namespace {

std::string Utf8(const wxString& text)
{
    // The buffer is named so that its bytes last while the string copies them by length.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace

NodeTinyPic::NodeTinyPic()
    : m_apiKey(Utf8(GetApiKey(wxS("TinyPicApiKey")))), m_apiSecret(Utf8(GetApiKey(wxS("TinyPicSecret"))))
{
    AddKindBits(KIND_TINYPIC);
    SetIconName(wxS("icon_tinypic.png"));
}

NodeTinyPic::~NodeTinyPic() = default;

bool NodeTinyPic::HasVideos()
{
    return false;
}

bool NodeTinyPic::HasMusic()
{
    return false;
}

bool NodeTinyPic::SupportsPhotoAlbums()
{
    return true;
}

std::string NodeTinyPic::MakeSignature(const std::string& action)
{
    Md5Digest digest;
    // The parts are joined without separators: action "userauth", key "k" and secret "s" are
    // hashed as "userauthks". The action must be the one named in the address.
    return digest.DigestString(action + m_apiKey + m_apiSecret);
}

bool NodeTinyPic::SendApiRequest(const std::string& url, wxString& response, CURL* handle)
{
    // Declared out here so that a lock taken by PrepareRequestHandle lasts until the request is
    // done.
    std::unique_lock<std::recursive_mutex> lock;
    handle = PrepareRequestHandle(handle, lock);
    if (!handle)
        return false;
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // The parameters all travel in the address, so the POST has an empty body.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
    // Parsed on its own, because response may already hold earlier text; it is appended even when
    // the request fails.
    wxString answer;
    const bool sent = PerformRequest(handle, "POST", wxString::FromUTF8(url.c_str()), &answer);
    response += answer;
    return sent && ParseAnswer(answer) != nullptr;
}

bool NodeTinyPic::Login(wxWindow*, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    const wxString api = GetServiceUrl(wxS("TinyPicApi"));
    wxString email, password;
    if (api.empty() || !AskForLogin(nullptr, interactive, wxS("TinyPic"), wxString(), wxString(), email, password)) {
        NotifyProgressEnd();
        return false;
    }
    bool signedIn = false;
    {
        // Covers the request and the storing of m_userKey, which GetUploadSession reads under the
        // same lock.
        auto lock = LockRequests();
        // E-mail and password are encoded, so "a&b" cannot split into two parameters.
        const std::string url = Utf8(api) + "?responsetype=xml&action=userauth&tpid=" + UrlEncodeStd(m_apiKey) +
                                "&sig=" + MakeSignature("userauth") + "&email=" + UrlEncodeStd(Utf8(email)) +
                                "&pass=" + UrlEncodeStd(Utf8(password));
        wxString text;
        if (SendApiRequest(url, text)) {
            std::unique_ptr<wxXmlDocument> answer = ParseAnswer(text);
            m_userKey = answer ? Utf8(NodeText(AnswerChild(*answer, 1))) : std::string();
            // An answer without a key signs nobody in.
            signedIn = !m_userKey.empty();
        }
    }
    SetReady(signedIn);
    NotifyProgressEnd();
    return signedIn;
}

bool NodeTinyPic::LoadAlbumsAndPhotos(wxEvtHandler*, ContentList**)
{
    // Start and end are still announced as a pair, though nothing is loaded between them.
    NotifyLoadingStart();
    NotifyProgressEnd();
    return true;
}

ContentList* NodeTinyPic::LoadPhotos(wxEvtHandler* sink)
{
    return LoadAlbumContent(sink, ContentItem::MEDIA_PHOTO);
}

bool NodeTinyPic::LoadPhotoAlbums()
{
    NotifyLoadingStart();
    NotifyProgressEnd();
    return true;
}

bool NodeTinyPic::GetNextPhotoAlbumName(wxString&)
{
    return false;
}

ContentList* NodeTinyPic::SelectPhotoAlbum(const wxString& name)
{
    return SelectAlbumByTarget(this, name);
}

bool NodeTinyPic::CreatePhotoAlbum(const wxString&)
{
    return true;
}

bool NodeTinyPic::DeletePhotoAlbum(const wxString&)
{
    return true;
}

wxString NodeTinyPic::GetPhotoUrl(const wxString&)
{
    return wxString();
}

std::string NodeTinyPic::GetUploadSession()
{
    auto lock = LockRequests();
    return m_userKey;
}

std::string NodeTinyPic::GetUploadType(ContentItem* item)
{
    // "image/jpeg" is handed over as the fallback type.
    return GetUploadMimeType(item, "image/jpeg");
}

void NodeTinyPic::ChooseUploadAlbum(ContentItem*, std::string&)
{
}

std::vector<wxString> NodeTinyPic::GetRequiredSettings() const
{
    return {wxS("/ServiceURLs/TinyPicApi")};
}
