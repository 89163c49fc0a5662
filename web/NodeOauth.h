#pragma once
// Base of the web nodes whose service signs in with three-legged OAuth 1.0a
// (HMAC-SHA1): the request signing of RFC 5849, a runner for signed requests
// on the node's handle, and the sign-in through the browser, which watches
// the sign-in dialog for the service's callback page.
//
// Signing follows the RFC, which the services verify: every parameter,
// given in its wire form (values RFC 3986-encoded by the caller), is decoded
// and encoded again with the RFC 3986 unreserved set; parameters sort by
// encoded name, then value; a query in the URL joins them and leaves the base
// URI (scheme and host in lower case, default port dropped); the key is the
// encoded consumer secret, "&", the encoded token secret.
//
// Tokens, secrets and verifiers live only in the node; nothing of them
// reaches the log. Signing and requests hold the node's request lock, so a
// scan and an upload may sign on one node at once.

#include "ui/ReloadEventCallbackClass.h"
#include "web/NodeInternet.h"

#include <functional>
#include <list>
#include <string>

// name=value entries in their wire form.
typedef std::list<std::string> ParameterList;

// The value of the field name in text: a name=value text (after "?" or "&",
// or at the start) or an XML element (<name>value<). False, value unchanged,
// when the field is absent. Not decoded.
bool GetUrlParameter(const wxString& text, const wxString& name, std::string& value);

class NodeOauth : public NodeInternet, public ReloadEventCallbackClass
{
public:
    // Percent-encoding with the RFC 3986 unreserved set (A-Z a-z 0-9 - . _ ~).
    static std::string EncodeRfc3986(const std::string& bytes);

    // The signature base string of the request: method, base URI and the
    // normalised parameters (the list and the URL's query).
    static std::string BuildBaseString(const std::string& method, const std::string& url, ParameterList params);

    // A fresh nonce (32 characters from the system's random source) and the
    // time in seconds, unless a test set their sources.
    void GenerateNonceAndTimestamp();
    // HMAC-SHA1 of the base string under the consumer and token secrets,
    // base64, percent-encoded when asked.
    std::string ComputeSignature(const std::string& method, const std::string& url, const ParameterList& params,
                                 bool percentEncode);
    // params with the oauth_ entries and their signature, joined in wire form.
    std::string BuildSignedParameters(const std::string& method, const std::string& url, ParameterList params,
                                      bool encodeSignature);
    // Appends the "Authorization: OAuth ..." line of a POST of params to url.
    void AddAuthorizationHeader(const std::string& url, curl_slist** headers, ParameterList params);
    // A signed request on the node's handle (POST: in the body; else in the
    // query, sent with that method). True for status 200 or 201; the
    // answer's text goes to response.
    bool RunSignedRequest(const std::string& method, const std::string& url, ParameterList params,
                          wxString* response);
    // Takes the verifier from the service's callback address: only one that
    // begins with the callback URL and names the request token counts.
    void ParseCallbackUrl(const wxString& url);

    // The browser's pages during sign-in.
    bool OnBeforeNavigate(const wxString& url) override;
    bool OnNavigated(const wxString& url) override;

    // For tests: fixed clock and nonce.
    void SetSigningSources(std::function<long()> clock, std::function<std::string()> nonce);

    const std::string& GetToken() const { return m_token; }
    const std::string& GetTokenSecret() const { return m_tokenSecret; }
    const std::string& GetScreenName() const { return m_screenName; }
    const wxString& GetCallbackUrl() const { return m_callbackUrl; }

protected:
    NodeOauth();

    // What a service's sign-in needs; paths are whole addresses.
    struct Endpoints
    {
        std::string requestTokenUrl;
        ParameterList requestTokenParams;
        // One "%s" for the request token.
        wxString authorizeFormat;
        std::string accessTokenUrl;
        // The verifier goes in the access-token URL's query, else among the
        // signed parameters.
        bool verifierInQuery = false;
    };

    // The sign-in sequence (NodeInternet::Login of the services): request
    // token, the authorise page in the browser, access token. Fails before
    // any request without a callback URL or a consumer key.
    bool SignIn(const Endpoints& endpoints, wxWindow* parent, bool interactive);
    // The service's own fields of the access-token answer.
    virtual void ReadAccessAnswer(const wxString& answer);

    std::string m_token;
    std::string m_tokenSecret;
    std::string m_screenName;
    std::string m_consumerKey;
    std::string m_consumerSecret;
    wxString m_callbackUrl;
    std::string m_nonce;
    std::string m_timestamp;
    std::string m_signature;
    std::string m_verifier;

private:
    void ClearTokens();

    std::function<long()> m_clock;
    std::function<std::string()> m_nonceSource;
};
