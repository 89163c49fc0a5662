// OAuth 1.0a: the published signature vectors, the base string as
// python3-oauthlib builds it, the header form, and the sign-in and signed
// requests against a stand-in provider that checks every signature with
// oauthlib.

#include "core/ApiKeys.h"
#include "core/SharedSettings.h"
#include "core/TextEncoding.h"
#include "core/ThreadRegistry.h"
#include <gtest/gtest.h>

#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "ui/WebBrowserDialog.h"
#include "web/NodeOauth.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <set>
#include <thread>

namespace {

// Opens the signing state of the node to the tests and signs in at addresses built from "base",
// either with a real browser or by following the pages itself.
class TestOauthNode : public NodeOauth
{
public:
    TestOauthNode() { SetName(wxS("OAuth Service")); }

    // Puts the keys straight into the node, so that signing can be tested without a sign-in.
    // Leaving out the token gives the state before sign-in, where the signing key ends in "&".
    void SetCredentials(const std::string& key, const std::string& secret, const std::string& token = "",
                        const std::string& tokenSecret = "")
    {
        m_consumerKey = key;
        m_consumerSecret = secret;
        m_token = token;
        m_tokenSecret = tokenSecret;
    }

    // The fake's endpoints under base; the callback page on the brand site.
    bool Login(wxWindow* parent, bool interactive) override
    {
        m_callbackUrl = GetBrandCallbackUrl();
        Endpoints endpoints;
        endpoints.requestTokenUrl = base + "/oauth/request_token";
        // Parameters are handed over as "name=value" with the value already encoded, hence the
        // encoding here. The address below keeps its %s for the request token.
        endpoints.requestTokenParams = {"oauth_callback=" + EncodeRfc3986(std::string(m_callbackUrl.utf8_str()))};
        endpoints.authorizeFormat = wxString::FromUTF8(base.c_str()) + wxS("/oauth/authorize?oauth_token=%s");
        endpoints.accessTokenUrl = base + "/oauth/access_token";
        // Decides whether the verifier travels in the address or with the other parameters; the
        // sign-in test runs both ways.
        endpoints.verifierInQuery = verifierInQuery;
        return SignIn(endpoints, parent, interactive);
    }

    // Without the real browser: follows the pages' redirects as it would,
    // telling the watcher of each address and of the page it ends on.
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow* parent) override
    {
        if (!standIn)
            return NodeOauth::ShowLoginBrowser(url, callback, parent);
        // The callback watches each address as it would in the browser, and that is how the
        // verifier is found. The false returned below is therefore no sign of failure.
        test::FollowSignInPages(url, callback, authority);
        return false;
    }

    std::string base;
    std::string authority;
    bool standIn = true;
    bool verifierInQuery = false;
};

// Converts the output to UTF-8, so it can be compared byte for byte with what the node returns.
std::string Shell(const wxString& command)
{
    return std::string(test::CaptureShell(command).utf8_str());
}

// HMAC-SHA1 in base64 as openssl computes it.
std::string OpensslSignature(const std::string& key, const std::string& text)
{
    // The text goes through printf %s because a newline at its end would be signed with it. Both
    // values are quoted for the shell, since base strings are full of "&" and "%".
    return Shell(wxS("printf %s ") + test::ShellQuote(wxString::FromUTF8(text.c_str())) +
                 wxS(" | openssl dgst -sha1 -binary -hmac ") + test::ShellQuote(wxString::FromUTF8(key.c_str())) +
                 wxS(" | base64 | tr -d '\\n'"));
}

// Runs the script in Python and drops line ends from its output. A script that fails prints no
// result, so callers first assert that the answer is not empty.
std::string Oauthlib(const std::string& script)
{
    return Shell(wxS("/usr/bin/python3 -c ") + test::ShellQuote(wxString::FromUTF8(script.c_str())) +
                 wxS(" | tr -d '\\n'"));
}

class OauthTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        // Login() builds its callback address from the brand site, so this has to be in the
        // settings before a test signs in.
        m_service.WriteServiceUrls(m_config.Get(), {"BrandSite"});
        m_node.base = std::string(m_service.Base().utf8_str());
        m_node.authority = std::string(m_authority.authority.fn_str());
        m_node.SetCredentials("CK", "CS");
    }

    std::string Url(const char* path) const { return std::string(m_service.Url(path).utf8_str()); }

    TestOauthNode m_node;
};

} // namespace

TEST(OauthSigning, PublishedVectorsSignAlikeHereInOpensslAndInRfc5849)
{
    TestOauthNode node;
    node.SetCredentials("dpx95u4j0o4d8s18", "kd24iq12o263ja94", "nnpp935s01sl7vtp", "pfsferu6ol9j7j98");
    const std::string url = "http://photos.example.net/photos";
    const ParameterList params = {"file=vacation.jpg",        "size=original",
                                  "oauth_consumer_key=dpx95u4j0o4d8s18", "oauth_token=nnpp935s01sl7vtp",
                                  "oauth_signature_method=HMAC-SHA1",  "oauth_timestamp=137131202",
                                  "oauth_nonce=chapoH"};
    EXPECT_EQ(node.ComputeSignature("GET", url, params, false), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
    // The same signature in its encoded form: "/" becomes %2F and the closing "=" becomes %3D. The
    // plain form above is the base64 text itself.
    EXPECT_EQ(node.ComputeSignature("GET", url, params, true), "MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D");
    // openssl gets the consumer secret and the token secret joined by "&" as its key. Because it
    // signs our base string, a mismatch here points at the HMAC and not at the way the string is
    // built.
    EXPECT_EQ(OpensslSignature("kd24iq12o263ja94&pfsferu6ol9j7j98", NodeOauth::BuildBaseString("GET", url, params)),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");

    // A fixed time and nonce make the signature repeatable; with the real sources each call would
    // give another one.
    node.SetSigningSources([] { return 1191242096L; }, [] { return std::string("kllo9940pd9333jh"); });
    const std::string signedParams = node.BuildSignedParameters("GET", url, {"file=vacation.jpg", "size=original"}, true);
    // The signature is sorted in among the other names, so "file" comes before the oauth_
    // parameters and "size" after them.
    EXPECT_EQ(signedParams, "file=vacation.jpg&oauth_consumer_key=dpx95u4j0o4d8s18&oauth_nonce=kllo9940pd9333jh&"
                            "oauth_signature=tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D&oauth_signature_method=HMAC-SHA1&"
                            "oauth_timestamp=1191242096&oauth_token=nnpp935s01sl7vtp&oauth_version=1.0&"
                            "size=original");
}

TEST(OauthSigning, BaseStringsAndSignaturesAreOauthlibs)
{
    // RFC 5849 section 3.4.1.1: a query and a body that need decoding.
    const ParameterList params = {"c2", "a3=2+q", "oauth_consumer_key=9djdj82h48djs9d2",
                                  "oauth_token=kkg2d1bg8f75shh5", "oauth_signature_method=HMAC-SHA1",
                                  "oauth_timestamp=137131201", "oauth_nonce=7d8f3e4a"};
    // The address itself holds parameters, and they have to be merged with those in the list. Here
    // a3 occurs in both, "c2" has no value, and "2+q" means "2 q".
    const std::string url = "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b";
    const std::string ours = NodeOauth::BuildBaseString("POST", url, params);
    // oauthlib gets the same input in separate parts, query, body and OAuth parameters, and does
    // its own decoding and sorting, so equal strings show that both follow the same rules.
    const std::string theirs = Oauthlib(
        "from oauthlib.oauth1.rfc5849 import signature as s\n"
        "uri = 'http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b'\n"
        "p = s.collect_parameters(uri_query='b5=%3D%253D&a3=a&c%40=&a2=r%20b', body='c2&a3=2+q')\n"
        "p += [('oauth_consumer_key','9djdj82h48djs9d2'),('oauth_token','kkg2d1bg8f75shh5'),"
        "('oauth_signature_method','HMAC-SHA1'),('oauth_timestamp','137131201'),('oauth_nonce','7d8f3e4a')]\n"
        "print(s.signature_base_string('POST', s.base_string_uri(uri), s.normalize_parameters(p)))");
    // Tells a Python run that failed from a real difference between the two strings.
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours, theirs);
    // The URI keeps a non-default port and loses a default one, in lower case.
    EXPECT_EQ(NodeOauth::BuildBaseString("GET", "HTTPS://Api.Example.COM:443/a/B?x=1", {}),
              "GET&https%3A%2F%2Fapi.example.com%2Fa%2FB&x%3D1");
    // Equal names are sorted by the text of their values and not as numbers, so a=10 comes before
    // a=2.
    EXPECT_EQ(NodeOauth::BuildBaseString("GET", "http://h.example:8080/p", {"b=2", "a=2", "a=10"}),
              "GET&http%3A%2F%2Fh.example%3A8080%2Fp&a%3D10%26a%3D2%26b%3D2");

    TestOauthNode node;
    node.SetCredentials("xvz1evFS4wEEPTGEFPHBog", "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc",
                        "370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb",
                        "LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV");
    // The same time and nonce are given to oauthlib below; the two signatures could not agree
    // otherwise.
    node.SetSigningSources([] { return 1318622958L; },
                           [] { return std::string("kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"); });
    const std::string status = "Hello Ladies + Gentlemen, a signed OAuth request!";
    const std::string statusUrl = "https://api.example.com/1.1/statuses/update.json";
    // The status is encoded beforehand, while oauthlib below gets it as plain text and encodes it
    // itself. Its "+", commas and "!" must come out the same on both sides.
    const std::string signedParams = node.BuildSignedParameters(
        "POST", statusUrl, {"include_entities=true", "status=" + NodeOauth::EncodeRfc3986(status)}, true);
    const std::string expected = Oauthlib(
        "from oauthlib.oauth1 import Client\n"
        "c = Client('xvz1evFS4wEEPTGEFPHBog', client_secret='kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc',"
        " resource_owner_key='370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb',"
        " resource_owner_secret='LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV',"
        " nonce='kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg', timestamp='1318622958')\n"
        "u, h, b = c.sign('" + statusUrl + "', http_method='POST', body={'include_entities': 'true', 'status': "
        "'Hello Ladies + Gentlemen, a signed OAuth request!'},"
        " headers={'Content-Type': 'application/x-www-form-urlencoded'})\n"
        "import re\nprint(re.search('oauth_signature=\"([^\"]*)\"', h['Authorization']).group(1))");
    ASSERT_FALSE(expected.empty());
    // The "&" after the expected value makes sure that the whole signature is compared and not
    // only its start. Both sides hold it in encoded form.
    EXPECT_NE(signedParams.find("oauth_signature=" + expected + "&"), std::string::npos)
        << signedParams << " / " << expected;
}

TEST(OauthSigning, TheHeaderLineIsExact)
{
    TestOauthNode node;
    node.SetCredentials("CK", "C&S");
    node.SetSigningSources([] { return 1300000000L; }, [] { return std::string("N0NCE"); });
    const std::string url = "https://up.example.com/upload";
    // Starts as null, an empty list to curl. The node gets the address of the pointer because
    // adding the first entry changes it.
    curl_slist* headers = nullptr;
    node.AddAuthorizationHeader(url, &headers, {"title=A%20B"});
    ASSERT_NE(headers, nullptr);
    // The title is signed along with the rest but must not appear in the header, which carries
    // only oauth_ parameters.
    const ParameterList signedList = {"title=A%20B", "oauth_consumer_key=CK", "oauth_nonce=N0NCE",
                                      "oauth_signature_method=HMAC-SHA1", "oauth_timestamp=1300000000",
                                      "oauth_version=1.0"};
    // Before sign-in the key is the encoded consumer secret and "&".
    const std::string signature =
        NodeOauth::EncodeRfc3986(OpensslSignature("C%26S&", NodeOauth::BuildBaseString("POST", url, signedList)));
    EXPECT_EQ(std::string(headers->data),
              "Authorization: OAuth oauth_consumer_key=\"CK\",oauth_nonce=\"N0NCE\",oauth_signature=\"" + signature +
                  "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"1300000000\",oauth_version=\"1.0\"");
    EXPECT_EQ(headers->next, nullptr);

    node.SetCredentials("CK", "C&S", "T 1", "TS");
    // The second header is appended to the same list, so it is the next entry and not the first
    // one. Now that there is a token, it stands between the timestamp and the version, with its
    // space encoded.
    node.AddAuthorizationHeader(url, &headers, {});
    ASSERT_NE(headers->next, nullptr);
    const std::string second = headers->next->data;
    EXPECT_NE(second.find("\",oauth_timestamp=\"1300000000\",oauth_token=\"T%201\",oauth_version=\"1.0\""),
              std::string::npos)
        << second;
    curl_slist_free_all(headers);
}

TEST(OauthSigning, UrlParametersAreFoundOnlyAsWholeNames)
{
    // A name counts only where it starts a parameter, so "oauth_token" is found neither in
    // "oauth_token_secret" nor in "myoauth_token". An XML element of that name is read too. Values
    // come back still encoded, such as "V%201".
    const struct
    {
        const wxChar* text;
        const wxChar* name;
        bool found;
        std::string value;
    } cases[] = {
        {wxS("a=1&b=2"), wxS("b"), true, "2"},
        {wxS("a=1&b=2"), wxS("a"), true, "1"},
        {wxS("a=1&b=2"), wxS("c"), false, "unchanged"},
        {wxS("oauth_token_secret=S&oauth_token=T"), wxS("oauth_token"), true, "T"},
        {wxS("oauth_token_secret=S"), wxS("oauth_token"), false, "unchanged"},
        {wxS("https://h/cb?x=1&oauth_verifier=V%201"), wxS("oauth_verifier"), true, "V%201"},
        {wxS("<r><oauth_token>XT</oauth_token></r>"), wxS("oauth_token"), true, "XT"},
        {wxS("myoauth_token=Z"), wxS("oauth_token"), false, "unchanged"},
        {wxS("v=tail"), wxS("v"), true, "tail"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that a name that is not found leaves the caller's value as it
        // was.
        std::string value = "unchanged";
        EXPECT_EQ(GetUrlParameter(c.text, c.name, value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(OauthTest, SignedRequestsWithAwkwardValuesPassTheProvidersCheck)
{
    m_node.SetCredentials("CK", "CS", "AT1", "AS1");
    // Each value strains the encoding in its own way: a space, a letter of two bytes, "~", which
    // has to stay as it is, marks that must be encoded, and "x=y&z", which would fall apart into
    // two parameters.
    const std::string values[] = {"a b", "\xC3\xA9", "~", "!", "+", "@", "x=y&z", "plain"};
    for (const char* method : {"POST", "GET"}) {
        for (const std::string& value : values) {
            wxString answer;
            ASSERT_TRUE(m_node.RunSignedRequest(method, Url("/api/echo"), {"v=" + NodeOauth::EncodeRfc3986(value)},
                                                &answer))
                << method << " " << value << ": " << answer;
            const int at = answer.Find(wxS("\"v\": \""));
            ASSERT_NE(at, wxNOT_FOUND) << answer;
            // The text searched for is six characters long, so at + 6 is the first character of
            // the value. None of the values holds a quote, so the next quote ends it.
            const std::string echoed(answer.Mid(at + 6).BeforeFirst('"').utf8_str());
            // The answer is JSON and writes the letter as an escape, which is compared as text and
            // not decoded.
            if (value == "\xC3\xA9")
                EXPECT_EQ(echoed, "\\u00e9");
            else
                EXPECT_EQ(echoed, value) << method;
        }
    }
    // A query in the address is signed with the parameters.
    wxString answer;
    // The "q" stays in the address and is not passed as a parameter. The provider accepts the
    // signature only if the node has signed it as well.
    EXPECT_TRUE(m_node.RunSignedRequest("GET", Url("/api/echo?q=%21x"), {"v=1"}, &answer)) << answer;
    EXPECT_TRUE(m_node.RunSignedRequest("POST", Url("/api/created"), {}, &answer));

    // A wrong secret: 401, a failure whose log names no token.
    wxLog::SetLogLevel(wxLOG_Max);
    // Collects messages of every level in one text, so that a token in a mere debug line would be
    // noticed too.
    struct Recorder : wxLog
    {
        wxString text;
        void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + "\n"; }
    } recorder;
    wxLog* previous = wxLog::SetActiveTarget(&recorder);
    m_node.SetCredentials("CK", "CS", "AT1", "WRONG");
    answer.clear();
    EXPECT_FALSE(m_node.RunSignedRequest("POST", Url("/api/echo"), {"v=1"}, &answer));
    // The provider's reason reaches the caller even though the request counts as failed.
    EXPECT_NE(answer.Find(wxS("signature_invalid")), wxNOT_FOUND);
    // The recorder is a local object, so the former target has to be back before this body ends.
    wxLog::SetActiveTarget(previous);
    // Shows that the failure was logged at all; with an empty log the search for secrets below
    // would prove nothing.
    EXPECT_NE(recorder.text.Find(wxS("/api/echo")), wxNOT_FOUND) << recorder.text;
    for (const wxChar* secret : {wxS("AT1"), wxS("WRONG"), wxS("oauth_signature"), wxS("CK")})
        EXPECT_EQ(recorder.text.Find(secret), wxNOT_FOUND) << secret << " in " << recorder.text;

    std::set<std::string> nonces;
    TestOauthNode fresh;
    fresh.SetCredentials("CK", "CS");
    // The time stands still while the null leaves the node its own nonce source, so nonces made
    // from the clock alone would repeat.
    fresh.SetSigningSources([] { return 1000L; }, nullptr);
    for (int i = 0; i < 1000; ++i) {
        const std::string signedParams = fresh.BuildSignedParameters("GET", "https://h.example/", {}, true);
        // "oauth_nonce=" is 12 characters long, so this is where the nonce starts. The next "&"
        // ends it, since the signature follows it in sorted order.
        const size_t at = signedParams.find("oauth_nonce=") + 12;
        const std::string nonce = signedParams.substr(at, signedParams.find('&', at) - at);
        EXPECT_EQ(nonce.size(), 32u);
        nonces.insert(nonce);
    }
    EXPECT_EQ(nonces.size(), 1000u);
}

TEST_F(OauthTest, TheSignInTradesTheVerifierForTheAccessTokenOnce)
{
    for (bool inQuery : {false, true}) {
        // A new node for each way of sending the verifier, since a node that is signed in would
        // not ask again.
        TestOauthNode node;
        node.base = m_node.base;
        node.authority = m_node.authority;
        node.SetCredentials("CK", "CS");
        node.verifierInQuery = inQuery;
        ASSERT_TRUE(node.Login(nullptr, true));
        EXPECT_TRUE(node.IsReady());
        EXPECT_EQ(node.GetToken(), "AT1");
        EXPECT_EQ(node.GetTokenSecret(), "AS1");
        EXPECT_EQ(node.GetScreenName(), "tester");
        const int requests = int(m_service.Requests().size());
        EXPECT_TRUE(node.Login(nullptr, true));
        EXPECT_EQ(int(m_service.Requests().size()), requests) << "a signed-in node sends nothing";
        wxString answer;
        EXPECT_TRUE(node.RunSignedRequest("GET", Url("/api/echo"), {}, &answer)) << answer;
    }
    // One trade for each of the two nodes. The repeated Login() calls add none.
    EXPECT_EQ(m_service.CountRequests("\"/oauth/access_token\""), 2);
}

TEST_F(OauthTest, ForeignCallbacksAndIncompleteAnswersLeaveTheNodeSignedOut)
{
    // Each mode spoils the sign-in at another point: a callback for a different token, an answer
    // without the token secret, and a callback that appears only in encoded form.
    for (const char* mode : {"other-token", "no-secret", "encoded-callback"}) {
        ASSERT_NO_FATAL_FAILURE(m_service.SetMode(mode));
        TestOauthNode node;
        node.base = m_node.base;
        node.authority = m_node.authority;
        node.SetCredentials("CK", "CS");
        EXPECT_FALSE(node.Login(nullptr, true)) << mode;
        EXPECT_FALSE(node.IsReady()) << mode;
        // The half that did arrive must not be kept either: in "no-secret" there is a token, but
        // the node has to stay empty.
        EXPECT_EQ(node.GetToken(), "") << mode;
        EXPECT_EQ(node.GetTokenSecret(), "") << mode;
    }
    // The other two modes fail at the callback, before there is a verifier to trade, so they never
    // get as far as this address.
    EXPECT_EQ(m_service.CountRequests("\"/oauth/access_token\""), 1) << "only the answer without a secret";

    // Without the brand site nothing is sent at all.
    m_config.Get().Write(wxS("/ServiceURLs/BrandSite"), wxString());
    const size_t before = m_service.Requests().size();
    EXPECT_FALSE(m_node.Login(nullptr, true));
    EXPECT_EQ(m_service.Requests().size(), before);
}

TEST_F(OauthTest, ScanAndUploadSignOnOneNodeAtOnce)
{
    m_node.SetCredentials("CK", "CS", "AT1", "AS1");
    // Both threads count into it, so it has to be atomic. The checks are left to the main thread.
    std::atomic<int> failures{0};
    auto loop = [&](const char* method) {
        for (int i = 0; i < 15; ++i) {
            // Each request has its own answer; the node is the only thing here that both threads
            // use at once.
            wxString answer;
            if (!m_node.RunSignedRequest(method, Url("/api/echo"), {"i=" + std::to_string(i)}, &answer))
                ++failures;
        }
    };
    // As the GUI thread does when it starts a worker.
    SharedSettings::Publish();
    std::thread scan(loop, "GET");
    std::thread upload(loop, "POST");
    // Both threads must have ended before the count is read, and before the loop and the node they
    // refer to go away.
    scan.join();
    upload.join();
    EXPECT_EQ(failures, 0);
}

// --- The real browser, over plain http ---

using OauthLoginGui = test::BrowserStandInTest;

TEST_F(OauthLoginGui, TheBrowserFollowsTheAuthorisePageToTheCallbackAndCloses)
{
    m_service.WriteServiceUrls(m_config.Get(), {"BrandSite"});
    TestOauthNode node;
    node.base = std::string(m_service.Base().utf8_str());
    // Sends ShowLoginBrowser() to the real dialog. No authority is set, because this service
    // answers over plain http.
    node.standIn = false;
    node.SetCredentials("CK", "CS");
    // Has to exist before Login(), which blocks while the browser is open.
    test::LoginBrowserGuard guard(node);
    EXPECT_TRUE(node.Login(nullptr, true));
    EXPECT_EQ(node.GetToken(), "AT1");
    ASSERT_NE(node.GetLoginBrowser(), nullptr);
    // No one closes the window in this test, so it can only have been the callback address that
    // ended it. The dialog itself still exists and is destroyed below.
    EXPECT_FALSE(node.GetLoginBrowser()->IsModal());
    node.GetLoginBrowser()->Destroy();
}
