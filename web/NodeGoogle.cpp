/*
 * Signs a web node in with OAuth 2 and sends its requests with the bearer token. SignIn opens the
 * browser with a GoogleLoadCallback, which leaves the authorisation code in the node; ExchangeCode
 * then has RequestTokens turn that code into tokens. Later requests pass from SendGetRequest or
 * PostAtomEntry through SendAuthorized to PerformOn, and a 401 leads through RenewAccessToken back
 * to RequestTokens. The code and the tokens are shared state: they are copied or replaced under
 * LockRequests, which is released before network traffic starts.
 */
#include "web/NodeGoogle.h"

#include "core/ApiKeys.h"
#include "core/CurlSetup.h"
#include "core/JsonValue.h"
#include "core/TextEncoding.h"
#include "ui/WebBrowserDialog.h"

#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <memory>
#include <random>

// Goes into both the authorisation address and the code exchange; OAuth 2 requires the two values
// to be identical, so both must keep using this constant.
const char NodeGoogle::kRedirectUri[] = "urn:ietf:wg:oauth:2.0:oob:auto";

namespace {

std::string Encode(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return UrlEncodeStd(std::string(utf8.data(), utf8.length()));
}

// 128 random bits in hex, new for each sign-in.
wxString NewSignInState()
{
    // Each of the four draws fills eight digits, zero-padded (0x1f becomes "0000001f"), so the
    // state always has 32 characters.
    std::random_device random;
    wxString state;
    for (int i = 0; i < 4; ++i)
        state += wxString::Format("%08x", static_cast<unsigned>(random()));
    return state;
}

// A missing member and one of another type both give an empty string, so callers test only for
// empty. The value passed in must already be known to be an object.
wxString StringMember(const JsonValue& object, const wxChar* name)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), name);
    return value && value->GetType() == JsonValue::TypeString ? value->GetString() : wxString();
}

} // namespace

// --- Sign-in pages ---

bool GoogleLoadCallback::OnBeforeNavigate(const wxString&)
{
    return true;
}

bool GoogleLoadCallback::OnNavigated(const wxString& url)
{
    if (!NodeGoogle::IsApprovalPage(url))
        return true;
    // Page and title can arrive in either order. If the code is already stored, returning false
    // here ends the dialog; if not, this flag lets OnTitleChange end it.
    m_approvalShown = true;
    // The title may come after the page: then it ends the dialog.
    return !m_node->HasAuthorizationCode();
}

void GoogleLoadCallback::OnTitleChange(const wxString& title, const wxString& pageUrl)
{
    if (!title.Contains(wxS("Success")) || !NodeGoogle::IsApprovalPage(pageUrl))
        return;
    // The answer's parameters follow the word, joined by "&".
    wxString code, state;
    // "Success state=ab&code=x" is cut at the first space and split into "state=ab" and "code=x",
    // in whichever order they come. The '\0' switches off wxSplit's escape character, so a
    // backslash in a value stays as it is.
    for (const wxString& part : wxSplit(title.AfterFirst(' '), '&', '\0')) {
        wxString value;
        if (part.StartsWith(wxS("code="), &value))
            code = value;
        else if (part.StartsWith(wxS("state="), &value))
            state = value;
    }
    // An empty m_state is refused too, otherwise a title without any state would match it.
    if (code.empty() || m_state.empty() || state != m_state)
        return;
    m_node->SetAuthorizationCode(std::string(code.utf8_str()));
    if (m_approvalShown && m_ownerDialog && m_ownerDialog->IsModal())
        m_ownerDialog->EndModal(wxID_OK);
}

// --- Node ---

NodeGoogle::NodeGoogle()
{
    m_clientId = GetApiKey(wxS("GoogleClientID"));
    m_clientSecret = GetApiKey(wxS("GoogleClientSecret"));
    // Half a pair is no pair.
    if (m_clientId.empty() || m_clientSecret.empty()) {
        // Both values are replaced even if one was found, since an id works only with its own
        // secret.
        m_clientId = GetApiKey(wxS("GoogleDefaultClientID"));
        m_clientSecret = GetApiKey(wxS("GoogleDefaultClientSecret"));
    }
}

wxString NodeGoogle::GetApprovalPrefix()
{
    const wxString host = GetServiceUrl(wxS("GoogleAuth"));
    return host.empty() ? wxString() : host + wxS("/o/oauth2/approval");
}

bool NodeGoogle::IsApprovalPage(const wxString& url)
{
    const wxString approval = GetApprovalPrefix();
    wxString rest;
    // The empty test comes first because every address starts with an empty prefix. The character
    // after the prefix must end the path segment: "/approval?x=1" passes, "/approvals" does not.
    return !approval.empty() && url.StartsWith(approval, &rest) &&
           (rest.empty() || rest[0] == '?' || rest[0] == '/' || rest[0] == '#');
}

wxString NodeGoogle::GetAuthorizationUrl(const wxString& scope, const wxString& state) const
{
    const wxString host = GetServiceUrl(wxS("GoogleAuth"));
    if (host.empty() || m_clientId.empty())
        return wxString();
    const std::string query = "?scope=" + Encode(scope) + "&redirect_uri=" + kRedirectUri +
                              "&response_type=code&client_id=" + Encode(m_clientId) + "&state=" + Encode(state);
    return host + wxS("/o/oauth2/auth") + wxString::FromUTF8(query.c_str());
}

void NodeGoogle::SetAuthorizationCode(const std::string& code)
{
    auto lock = LockRequests();
    m_code = code;
}

bool NodeGoogle::HasAuthorizationCode()
{
    auto lock = LockRequests();
    return !m_code.empty();
}

bool NodeGoogle::SignIn(const wxString& scope, wxWindow* parent, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    const wxString state = NewSignInState();
    const wxString url = GetAuthorizationUrl(scope, state);
    // The token host is checked before the browser opens, because without it a code could not be
    // traded.
    if (url.empty() || GetServiceUrl(wxS("GoogleToken")).empty()) {
        wxLogDebug("%s: no authorisation or token host, or no client id is configured", GetName());
    } else if (interactive) {
        // A code of an earlier attempt was used or refused already.
        SetAuthorizationCode(std::string());
        GoogleLoadCallback callback(this, state);
        ShowLoginBrowser(url, &callback, parent);
        std::string code;
        {
            // Only the copy is made under the lock; ExchangeCode waits on the network and
            // RequestTokens takes the lock itself.
            auto lock = LockRequests();
            code = m_code;
        }
        if (!code.empty())
            ExchangeCode(code);
    }
    NotifyProgressEnd();
    return IsReady();
}

bool NodeGoogle::ExchangeCode(const std::string& code)
{
    // A node that is already signed in keeps its tokens, and no request is sent.
    if (IsReady())
        return true;
    return RequestTokens("code=" + UrlEncodeStd(code) + "&client_id=" + Encode(m_clientId) +
                             "&client_secret=" + Encode(m_clientSecret) +
                             "&grant_type=authorization_code&redirect_uri=" + UrlEncodeStd(kRedirectUri),
                         false);
}

bool NodeGoogle::RequestTokens(const std::string& form, bool renewing)
{
    const wxString host = GetServiceUrl(wxS("GoogleToken"));
    if (host.empty())
        return false;
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    // The size must be set before CURLOPT_COPYPOSTFIELDS, which uses it to know how many bytes to
    // copy.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(form.size()));
    curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, form.c_str());
    wxString answer;
    long status = 0;
    // Calls PerformOn directly, without a bearer header: through SendAuthorized, a 401 from the
    // token host would start another renewal.
    const bool answered = PerformOn(handle, "POST", host + wxS("/oauth2/v3/token"), nullptr, &answer, &status, nullptr);
    curl_easy_cleanup(handle);
    if (!answered || (status != 200 && status != 201))
        return false;
    std::unique_ptr<JsonValue> json(JsonValue::Parse(answer));
    if (!json || !json->IsObject())
        return false;
    const wxString access = StringMember(*json, wxS("access_token"));
    wxString refresh = StringMember(*json, wxS("refresh_token"));
    // Held to the end, so both tokens and the ready state change together. A first sign-in whose
    // answer lacks a refresh token fails, while a renewal falls back on the stored one.
    auto lock = LockRequests();
    // A renewal may keep the refresh token it used.
    if (renewing && refresh.empty())
        refresh = wxString::FromUTF8(m_refreshToken.c_str());
    if (access.empty() || refresh.empty())
        return false;
    m_accessToken = std::string(access.utf8_str());
    m_refreshToken = std::string(refresh.utf8_str());
    SetReady(true);
    return true;
}

// Any failure signs the node out, be it no stored refresh token, a failed transfer or an unusable
// answer.
bool NodeGoogle::RenewAccessToken()
{
    std::string refresh;
    {
        auto lock = LockRequests();
        refresh = m_refreshToken;
    }
    if (!refresh.empty() &&
        RequestTokens("client_id=" + Encode(m_clientId) + "&client_secret=" + Encode(m_clientSecret) +
                          "&refresh_token=" + UrlEncodeStd(refresh) + "&grant_type=refresh_token",
                      true))
        return true;
    auto lock = LockRequests();
    m_accessToken.clear();
    m_refreshToken.clear();
    SetReady(false);
    return false;
}

curl_slist* NodeGoogle::CreateAuthenticationHeader()
{
    std::string bearer;
    {
        auto lock = LockRequests();
        bearer = "Authorization: Bearer " + m_accessToken;
    }
    // curl_slist_append copies each string, so the local bearer line may go out of scope.
    curl_slist* headers = curl_slist_append(nullptr, "GData-Version: 2");
    return curl_slist_append(headers, bearer.c_str());
}

bool NodeGoogle::PerformOn(CURL* handle, const char* method, const wxString& url, curl_slist* headers,
                           wxString* response, long* status, wxString* headerText, bool upload)
{
    ApplyCurlDefaults(handle);
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    wxString ignored;
    CurlTextTarget headerTarget(headerText ? headerText : &ignored);
    if (headerText) {
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CurlWriteToString);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headerTarget);
    }
    long code = 0;
    const bool ok = PerformRequest(handle, method, url, response, &code, upload);
    headerTarget.Finish();
    if (status)
        *status = code;
    // An error status still answers; only a failed transfer is no answer.
    return ok || code >= 400;
}

bool NodeGoogle::SendAuthorized(const wxString& url, const std::string* body,
                                const std::vector<std::string>& extraHeaders, wxString* response, long* status,
                                wxString* headerText, bool abortable)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        CURL* handle = curl_easy_init();
        if (!handle)
            return false;
        // Built anew for each attempt, so that the second one carries the renewed token.
        curl_slist* headers = CreateAuthenticationHeader();
        for (const std::string& line : extraHeaders)
            headers = curl_slist_append(headers, line.c_str());
        if (body) {
            // libcurl does not copy CURLOPT_POSTFIELDS data, so body must outlive the transfer.
            // The explicit size lets it contain zero bytes.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
        }
        // Fresh per attempt, so the text of a 401 that gets repeated never reaches the caller's
        // response.
        wxString text, lines;
        long code = 0;
        const bool answered =
            PerformOn(handle, body ? "POST" : "GET", url, headers, &text, &code, &lines, abortable);
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
        // A second 401, or a failed renewal, falls through and is handed to the caller as an
        // answer with that status.
        if (answered && code == 401 && attempt == 0 && RenewAccessToken())
            continue;
        if (response)
            *response += text;
        if (status)
            *status = code;
        if (headerText)
            *headerText = lines;
        return answered;
    }
    return false;
}

bool NodeGoogle::SendGetRequest(const wxString& url, wxString& response)
{
    wxString text;
    long status = 0;
    // The text is collected apart, so response stays untouched on failure.
    if (!SendAuthorized(url, nullptr, {}, &text, &status) || (status != 200 && status != 201) || text.empty())
        return false;
    response += text;
    return true;
}

bool NodeGoogle::PostAtomEntry(const wxString& url, const wxString& body, wxXmlDocument* document)
{
    const wxScopedCharBuffer utf8 = body.utf8_str();
    const std::string bytes(utf8.data(), utf8.length());
    wxString answer;
    long status = 0;
    // An empty answer counts as failure even when no document is wanted.
    if (!SendAuthorized(url, &bytes, {"Content-Type: application/atom+xml"}, &answer, &status) ||
        (status != 200 && status != 201) || answer.empty())
        return false;
    return !document || ParseXmlAnswer(answer, *document);
}

std::vector<wxString> NodeGoogle::GetRequiredSettings() const
{
    std::vector<wxString> settings = {wxS("/ServiceURLs/GoogleAuth"), wxS("/ServiceURLs/GoogleToken")};
    // The installation's own client, else the built-in one.
    if (m_clientId.empty())
        settings.push_back(wxS("/APIKeys/GoogleClientID"));
    return settings;
}
