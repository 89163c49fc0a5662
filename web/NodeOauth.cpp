/*
 * Signs web requests with OAuth 1.0a and runs the browser sign-in that obtains the tokens. A
 * signed request goes from RunSignedRequest through BuildSignedParameters, which adds the oauth_
 * entries and has ComputeSignature hash the text made by BuildBaseString. SignIn does this twice,
 * for the request token and for the access token; between the two, the browser callbacks leave the
 * verifier in m_verifier through ParseCallbackUrl. m_token and m_tokenSecret hold first the
 * request pair, then the access pair, and signing uses whichever is current. These methods call
 * each other with the request lock held, so that lock must let the same thread enter again.
 */
#include "web/NodeOauth.h"

#include "core/ApiKeys.h"
#include "core/CurlSetup.h"
#include "core/Sha1.h"
#include "core/TextEncoding.h"

#include <wx/log.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace {

const char kSignatureMethod[] = "HMAC-SHA1";
const char kVersion[] = "1.0";
const size_t kNonceLength = 32;

// Form decoding: "+" is a blank, then the percent escapes.
std::string FormDecode(std::string text)
{
    // Pluses must go first: in "a%2Bb+c" the escape decodes to a real plus, which a later
    // replacement would turn into a blank.
    std::replace(text.begin(), text.end(), '+', ' ');
    return UrlDecodeStd(text);
}

// Port and query stay empty when absent, and the path is then "/". The fragment and any user name
// before "@" are dropped.
struct SplitUrl
{
    std::string scheme, host, port, path, query;
};

SplitUrl Split(const std::string& url)
{
    SplitUrl parts;
    std::string rest = url.substr(0, url.find('#'));
    const size_t query = rest.find('?');
    if (query != std::string::npos) {
        parts.query = rest.substr(query + 1);
        rest.resize(query);
    }
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        parts.scheme = rest.substr(0, scheme);
        rest = rest.substr(scheme + 3);
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    parts.path = slash == std::string::npos ? "/" : rest.substr(slash);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    // A colon marks a port only if no "]" follows it: "[::1]" stays whole, while "[::1]:8080"
    // yields port 8080.
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        parts.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    parts.host = authority;
    for (std::string* text : {&parts.scheme, &parts.host})
        std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return parts;
}

// The port is dropped only when it fits its scheme: "https" with 443 loses it, "http" with 443
// keeps ":443".
std::string BaseUri(const SplitUrl& url)
{
    const bool defaultPort = url.port.empty() || (url.scheme == "http" && url.port == "80") ||
                             (url.scheme == "https" && url.port == "443");
    return url.scheme + "://" + url.host + (defaultPort ? "" : ":" + url.port) + url.path;
}

} // namespace

// Tries each occurrence of name until one stands as a whole field. For "oauth_token" in
// "oauth_token_secret=x&oauth_token=y", the first hit is followed by "_" and skipped, the second
// gives "y". A field that is present but empty returns true with an empty value, so callers that
// need content must test for it.
bool GetUrlParameter(const wxString& text, const wxString& name, std::string& value)
{
    if (name.empty())
        return false;
    for (size_t pos = text.find(name); pos != wxString::npos; pos = text.find(name, pos + 1)) {
        const bool starts = pos == 0 || wxString(wxS("&?<")).Find(text[pos - 1]) != wxNOT_FOUND;
        const size_t after = pos + name.length();
        if (!starts || after >= text.length() || (text[after] != '=' && text[after] != '>'))
            continue;
        const wxString stops = text[after] == '=' ? wxS("&#") : wxS("<&");
        size_t end = after + 1;
        while (end < text.length() && stops.Find(text[end]) == wxNOT_FOUND)
            ++end;
        value = std::string(text.Mid(after + 1, end - after - 1).utf8_str());
        return true;
    }
    return false;
}

NodeOauth::NodeOauth() = default;

std::string NodeOauth::EncodeRfc3986(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps both hex indexes within 0 to 15 for bytes above 127: 0xC3 becomes
    // "%C3".
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string NodeOauth::BuildBaseString(const std::string& method, const std::string& url, ParameterList params)
{
    const SplitUrl parts = Split(url);
    size_t start = 0;
    while (!parts.query.empty() && start <= parts.query.size()) {
        // Without a further "&", end is the query's size and start then passes it, which ends the
        // loop. Empty pieces, as in "a=1&&b=2", are skipped.
        const size_t end = std::min(parts.query.find('&', start), parts.query.size());
        if (end > start)
            params.push_back(parts.query.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const std::string& param : params) {
        const size_t equals = param.find('=');
        const std::string name = param.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : param.substr(equals + 1);
        // Decoding first brings different spellings together: "+" and "%20" both end as "%20". An
        // entry without "=" counts as a name with an empty value.
        encoded.emplace_back(EncodeRfc3986(FormDecode(name)), EncodeRfc3986(FormDecode(value)));
    }
    // Sorting has to follow the encoding, since the order is defined on encoded text; the pairs
    // compare by name, then value.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& entry : encoded) {
        if (!normalized.empty())
            normalized += '&';
        normalized += entry.first + "=" + entry.second;
    }
    std::string upper = method;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper + "&" + EncodeRfc3986(BaseUri(parts)) + "&" + EncodeRfc3986(normalized);
}

// An empty function brings back the system clock or the random nonce.
void NodeOauth::SetSigningSources(std::function<long()> clock, std::function<std::string()> nonce)
{
    auto lock = LockRequests();
    m_clock = std::move(clock);
    m_nonceSource = std::move(nonce);
}

void NodeOauth::GenerateNonceAndTimestamp()
{
    auto lock = LockRequests();
    m_timestamp = std::to_string(m_clock ? m_clock() : long(std::time(nullptr)));
    if (m_nonceSource) {
        m_nonce = m_nonceSource();
    } else {
        char buffer[kNonceLength];
        m_nonce = GenerateNonce(buffer, kNonceLength) ? std::string(buffer, kNonceLength) : std::string();
    }
}

std::string NodeOauth::ComputeSignature(const std::string& method, const std::string& url,
                                        const ParameterList& params, bool percentEncode)
{
    auto lock = LockRequests();
    const std::string base = BuildBaseString(method, url, params);
    // The "&" stays even with no token secret, as when the request token is fetched.
    const std::string key = EncodeRfc3986(m_consumerSecret) + "&" + EncodeRfc3986(m_tokenSecret);
    const std::string signature = HmacSha1Base64(key.data(), key.size(), base.data(), base.size());
    m_signature = percentEncode ? EncodeRfc3986(signature) : signature;
    return m_signature;
}

std::string NodeOauth::BuildSignedParameters(const std::string& method, const std::string& url, ParameterList params,
                                             bool encodeSignature)
{
    // Held from the nonce to the signature, so another thread cannot replace m_nonce or
    // m_timestamp between their use as parameters and the signing.
    auto lock = LockRequests();
    params.push_back("oauth_consumer_key=" + EncodeRfc3986(m_consumerKey));
    params.push_back(std::string("oauth_signature_method=") + kSignatureMethod);
    params.push_back(std::string("oauth_version=") + kVersion);
    if (!m_token.empty())
        params.push_back("oauth_token=" + EncodeRfc3986(m_token));
    GenerateNonceAndTimestamp();
    params.push_back("oauth_nonce=" + EncodeRfc3986(m_nonce));
    params.push_back("oauth_timestamp=" + m_timestamp);
    // Comes last because the signature covers every entry already in the list; anything added
    // later would be unsigned.
    params.push_back("oauth_signature=" + ComputeSignature(method, url, params, encodeSignature));
    return JoinParameters(params, true, true);
}

void NodeOauth::AddAuthorizationHeader(const std::string& url, curl_slist** headers, ParameterList params)
{
    auto lock = LockRequests();
    GenerateNonceAndTimestamp();
    // The signature's slot is empty until it is computed. The loop below skips empty values, so
    // neither the signature nor a missing token enters the signed text.
    const std::pair<std::string, std::string> oauth[] = {
        {"oauth_consumer_key", EncodeRfc3986(m_consumerKey)},
        {"oauth_nonce", EncodeRfc3986(m_nonce)},
        {"oauth_signature", std::string()},
        {"oauth_signature_method", kSignatureMethod},
        {"oauth_timestamp", m_timestamp},
        {"oauth_token", m_token.empty() ? std::string() : EncodeRfc3986(m_token)},
        {"oauth_version", kVersion},
    };
    for (const auto& entry : oauth) {
        if (!entry.second.empty())
            params.push_back(entry.first + "=" + entry.second);
    }
    // The signature covers the caller's params too, but the header carries only the oauth_
    // entries, so the caller must send the same params with the POST.
    const std::string signature = ComputeSignature("POST", url, params, true);
    std::string line;
    for (const auto& entry : oauth) {
        const std::string value = entry.first == "oauth_signature" ? signature : entry.second;
        if (value.empty())
            continue;
        if (!line.empty())
            line += ',';
        line += entry.first + "=\"" + value + "\"";
    }
    *headers = curl_slist_append(*headers, ("Authorization: OAuth " + line).c_str());
}

// The lock spans the whole exchange, because the handle and the signing fields belong to the node.
bool NodeOauth::RunSignedRequest(const std::string& method, const std::string& url, ParameterList params,
                                 wxString* response)
{
    auto lock = LockRequests();
    CURL* handle = PrepareCurl();
    if (!handle)
        return false;
    const std::string signedParams = BuildSignedParameters(method, url, std::move(params), true);
    std::string address = url;
    if (method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, signedParams.c_str());
    } else {
        // A query already in url needs no extra care: BuildBaseString signs its entries along with
        // the list.
        address += (url.find('?') == std::string::npos ? "?" : "&") + signedParams;
        if (method != "GET")
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    long status = 0;
    const wxString target = wxString::FromUTF8(address.c_str());
    if (!PerformRequest(handle, method.c_str(), target, response, &status))
        return false;
    if (status != 200 && status != 201) {
        // For methods other than POST the address contains the token and signature, so it is not
        // logged as it stands.
        wxLogDebug("%s: %s %s answered status %ld", GetName(), method, DescribeUrlForLog(target), status);
        return false;
    }
    return true;
}

void NodeOauth::ClearTokens()
{
    auto lock = LockRequests();
    m_token.clear();
    m_tokenSecret.clear();
}

void NodeOauth::ParseCallbackUrl(const wxString& url)
{
    auto lock = LockRequests();
    // The first accepted verifier stands. The empty check matters because every address starts
    // with an empty prefix.
    if ((!m_token.empty() && !m_verifier.empty()) || m_callbackUrl.empty() || !url.StartsWith(m_callbackUrl))
        return;
    const wxString query = url.AfterFirst('?');
    std::string token, verifier;
    // Ties the callback to this sign-in: an address naming another request token is ignored.
    if (!GetUrlParameter(query, wxS("oauth_token"), token) || FormDecode(token) != m_token)
        return;
    if (GetUrlParameter(query, wxS("oauth_verifier"), verifier))
        m_verifier = FormDecode(verifier);
}

bool NodeOauth::OnBeforeNavigate(const wxString& url)
{
    ParseCallbackUrl(url);
    return true;
}

bool NodeOauth::OnNavigated(const wxString& url)
{
    // False answers only the callback page. If OnBeforeNavigate has already taken the verifier,
    // the second parse returns at once.
    if (m_callbackUrl.empty() || !url.StartsWith(m_callbackUrl))
        return true;
    ParseCallbackUrl(url);
    return false;
}

// Called once the access tokens are stored and before the node is ready, so an override can
// already sign requests with them.
void NodeOauth::ReadAccessAnswer(const wxString&)
{
}

bool NodeOauth::SignIn(const Endpoints& endpoints, wxWindow* parent, bool interactive)
{
    if (NotifyLoginStart())
        return true;
    // Each failure after NotifyLoginStart leaves through here, so the progress is ended and no
    // half-finished request token stays behind.
    auto fail = [this] {
        ClearTokens();
        NotifyProgressEnd();
        return false;
    };
    if (m_callbackUrl.empty() || m_consumerKey.empty() || endpoints.requestTokenUrl.empty()) {
        wxLogDebug("%s: no callback page, consumer key or service address is configured", GetName());
        return fail();
    }
    // The service's pages are the only way in.
    if (!interactive)
        return fail();
    {
        // Old tokens would otherwise sign the new token request, and an old verifier could be
        // exchanged for the wrong token.
        auto lock = LockRequests();
        m_token.clear();
        m_tokenSecret.clear();
        m_verifier.clear();
    }
    wxString answer;
    if (!RunSignedRequest("POST", endpoints.requestTokenUrl, endpoints.requestTokenParams, &answer))
        return fail();
    std::string token, secret;
    if (!GetUrlParameter(answer, wxS("oauth_token"), token) || !GetUrlParameter(answer, wxS("oauth_token_secret"), secret) ||
        token.empty() || secret.empty())
        return fail();
    {
        auto lock = LockRequests();
        m_token = FormDecode(token);
        m_tokenSecret = FormDecode(secret);
    }
    wxString authorize = endpoints.authorizeFormat;
    authorize.Replace(wxS("%s"), wxString::FromUTF8(EncodeRfc3986(m_token).c_str()));
    // No lock is held here, so the browser callbacks can take it. m_verifier is read right
    // afterwards, so the call must not return before the user is done.
    ShowLoginBrowser(authorize, this, parent);

    std::string accessUrl = endpoints.accessTokenUrl;
    ParameterList accessParams;
    {
        auto lock = LockRequests();
        // No verifier came back for this request token: nothing to exchange.
        if (m_verifier.empty())
            return fail();
        const std::string verifier = "oauth_verifier=" + EncodeRfc3986(m_verifier);
        if (endpoints.verifierInQuery)
            accessUrl += "?" + verifier;
        else
            accessParams.push_back(verifier);
    }
    answer.clear();
    if (!RunSignedRequest("POST", accessUrl, accessParams, &answer))
        return fail();
    token.clear();
    secret.clear();
    if (!GetUrlParameter(answer, wxS("oauth_token"), token) || !GetUrlParameter(answer, wxS("oauth_token_secret"), secret) ||
        token.empty() || secret.empty())
        return fail();
    {
        auto lock = LockRequests();
        // The access pair replaces the request pair, and later requests are signed with it.
        m_token = FormDecode(token);
        m_tokenSecret = FormDecode(secret);
        std::string screenName;
        if (GetUrlParameter(answer, wxS("screen_name"), screenName))
            m_screenName = FormDecode(screenName);
    }
    ReadAccessAnswer(answer);
    SetReady(true);
    NotifyProgressEnd();
    return true;
}
