#pragma once
// Base of the web nodes that sign in with the OAuth 2 flow for installed
// applications: the authorisation page in the sign-in browser, whose
// approval page carries the code in its title, the code traded for an access
// and a refresh token ("/ServiceURLs" "GoogleAuth" and "GoogleToken"), and
// requests that carry the bearer token, renewing it once on a 401.
//
// The client pair is "/APIKeys" "GoogleClientID" and "GoogleClientSecret";
// when either is empty both come from "GoogleDefaultClientID" and
// "GoogleDefaultClientSecret". Tokens and codes live in the node under its
// request lock and reach no log.

#include "ui/ReloadEventCallbackClass.h"
#include "web/NodeInternet.h"

#include <string>
#include <vector>

class NodeGoogle;
class wxXmlDocument;

// Watches the sign-in pages for the approval page and the code in its title.
class GoogleLoadCallback : public ReloadEventCallbackClass
{
public:
    // state: the value the authorisation request sent, which the approval
    // must carry back.
    GoogleLoadCallback(NodeGoogle* node, const wxString& state) : m_node(node), m_state(state) {}

    bool OnBeforeNavigate(const wxString& url) override;
    // False (the dialog ends) on the approval page once the code is known.
    bool OnNavigated(const wxString& url) override;
    // "Success state=<state>&code=<code>" on the approval page gives the node
    // its code; from any other page, or with another state, it is ignored
    // (another page could hand the program a code of its own choosing).
    void OnTitleChange(const wxString& title, const wxString& pageUrl) override;

private:
    NodeGoogle* m_node;
    wxString m_state;
    bool m_approvalShown = false;
};

class NodeGoogle : public NodeInternet
{
public:
    static const char kRedirectUri[];

    const wxString& GetClientId() const { return m_clientId; }
    const wxString& GetClientSecret() const { return m_clientSecret; }

    // "<auth host>/o/oauth2/approval"; empty without the host.
    static wxString GetApprovalPrefix();
    // Whether url is the approval page (or below it) of the auth host.
    static bool IsApprovalPage(const wxString& url);
    // The authorisation page's address for scope, with the state the answer
    // must carry back; empty without host or id.
    wxString GetAuthorizationUrl(const wxString& scope, const wxString& state) const;

    // The browser sign-in for scope: true when signed in afterwards. Without
    // interactive no window opens.
    bool SignIn(const wxString& scope, wxWindow* parent, bool interactive);
    void SetAuthorizationCode(const std::string& code);
    bool HasAuthorizationCode();
    // Trades the code for the tokens; the node is signed in only once the
    // whole answer is valid.
    bool ExchangeCode(const std::string& code);

    // "GData-Version: 2" and the bearer line; the caller frees the list.
    curl_slist* CreateAuthenticationHeader();
    // A GET; the body appended to response. True for status 200 or 201 with
    // a body.
    bool SendGetRequest(const wxString& url, wxString& response);
    // POSTs an Atom entry; true for status 200 or 201 whose answer (when a
    // document is given) is XML.
    bool PostAtomEntry(const wxString& url, const wxString& body, wxXmlDocument* document);

protected:
    NodeGoogle();

    // One request with the bearer header and the extra header lines, on a
    // handle of its own: a POST of body, a GET without one. A 401 renews the
    // access token once and repeats the request. The status, the body and
    // the response's header lines go where given; false only when no answer
    // came. An upload (abortable) breaks off when the transfer is stopped.
    bool SendAuthorized(const wxString& url, const std::string* body, const std::vector<std::string>& extraHeaders,
                        wxString* response, long* status, wxString* headerText = nullptr, bool abortable = false);
    // Performs handle (set up by the caller, defaults applied here) with the
    // header lines; as SendAuthorized, without the renewal. An upload as
    // PerformRequest has it when upload is set.
    bool PerformOn(CURL* handle, const char* method, const wxString& url, curl_slist* headers, wxString* response,
                   long* status, wxString* headerText, bool upload = false);

    std::vector<wxString> GetRequiredSettings() const override;

private:
    // The token endpoint with form, into the tokens; false leaves them.
    bool RequestTokens(const std::string& form, bool renewing);
    // Trades the refresh token for a new access token; on failure the node
    // is signed out.
    bool RenewAccessToken();

    wxString m_clientId;
    wxString m_clientSecret;
    std::string m_code;
    std::string m_accessToken;
    std::string m_refreshToken;
};
