// Sending mail: through a real SMTP server (Debian's aiosmtpd on a loopback
// address, with STARTTLS or implicit TLS from a test authority made by
// openssl), and through a recording stand-in of the desktop's mail program.

#include "core/DownloadBuffer.h"
#include "core/JsonValue.h"
#include "phototools/email/SendCdoMessage.h"
#include "phototools/email/SendMapiMessage.h"
#include "platform/ChildProcess.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"
#include "tests/phototools/email/EmailPhotoSupport.h"
#include "tests/phototools/email/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

namespace {

// Keeps the order of the braced list, which matters because the arrays become option and value
// pairs on the server's command line.
wxArrayString Words(std::initializer_list<wxString> words)
{
    wxArrayString array;
    for (const wxString& word : words)
        array.Add(word);
    return array;
}

// Returns an empty string for a missing key, so an expectation on an absent field fails as a plain
// comparison instead of dereferencing null. The parent object itself must be there.
wxString Member(const JsonValue& object, const wxString& key)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), key);
    return value ? value->GetString() : wxString();
}

// Each test gets a fresh fixture, and so its own folder, configuration, certificates and
// attachments. The tests start their own SmtpTestServer in m_dir, send to it with Provider's
// settings and then read the server's log.
class SmtpSendTest : public ::testing::Test
{
protected:
    SmtpSendTest() : m_certificates(m_dir)
    {
        // Makes the sender accept certificates signed by the test authority. FailuresSendNothing
        // deletes this entry and expects an otherwise good send to fail.
        m_config.Get().Write(kCertificateAuthorityEntry, m_certificates.authority);
        for (const wxString name : {wxS("a.jpg"), wxS("b.jpg")}) {
            const wxString path = m_dir.File(name);
            // Random contents make the two files differ, so swapped, cut or altered attachments
            // would show up in the hash comparison.
            test::RunShell(wxS("head -c 30000 /dev/urandom > ") + test::ShellQuote(path));
            m_attachments.Add(path);
        }
    }

    // The options for a server that offers STARTTLS; with withLogin the account that Provider uses
    // is added, so both sides agree.
    wxArrayString StartTlsOptions(bool withLogin = true) const
    {
        wxArrayString options = Words({wxS("--cert"), m_certificates.certificate, wxS("--key"), m_certificates.key});
        if (withLogin)
            WX_APPEND_ARRAY(options, LoginOptions());
        return options;
    }

    // Shared by LoginOptions and Provider, so that the server expects exactly what the sender
    // presents.
    static wxString Password() { return wxS("a-24-character-password!"); }
    static wxArrayString LoginOptions()
    {
        return Words({wxS("--login"), wxS("me@example.test"), wxS("--password"), Password()});
    }

    // Describes the loopback server to the sender. The address has to be one of those named in the
    // test certificate, and ssl keeps its default here; the port 465 test sets it.
    static EmailProvider Provider(int port)
    {
        EmailProvider provider;
        provider.description = wxS("Loop");
        provider.smtpServer = wxS("127.0.0.1");
        provider.port = port;
        provider.authentication = true;
        provider.login = wxS("me@example.test");
        provider.password = Password();
        return provider;
    }

    // sha256sum prints the hash and then the file name; the cut keeps the 64 hex digits of the 256
    // bits.
    wxString Sha256(const wxString& path) const
    {
        return test::CaptureShell(wxS("sha256sum ") + test::ShellQuote(path) + wxS(" | cut -c1-64"));
    }

    // Has to stay ahead of m_certificates: members are built in the order of declaration, and the
    // certificates are written into this folder. It is also destroyed after them.
    test::TempDir m_dir;
    test::ScopedTestConfig m_config;
    test::Certificates m_certificates;
    wxArrayString m_attachments;
};

} // namespace

TEST_F(SmtpSendTest, AMessageGoesOutOverStartTlsWithItsLoginAndAttachments)
{
    // Checked first, so that an openssl failure is reported as such and not as a failed send.
    ASSERT_TRUE(m_certificates.made);
    test::SmtpTestServer server(m_dir, StartTlsOptions());
    // The port stays 0 when the server did not start or never reported one.
    ASSERT_GT(server.GetPort(), 0);
    ASSERT_TRUE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), m_attachments, wxS("l1\nl2\nl3"),
                               Provider(server.GetPort())));

    const auto auths = server.Events(wxS("auth"));
    ASSERT_EQ(auths.size(), 1u);
    EXPECT_EQ(Member(*auths[0], wxS("login")), wxS("me@example.test"));
    EXPECT_EQ(Member(*auths[0], wxS("password")), Password());
    const auto mails = server.Events(wxS("mail"));
    ASSERT_EQ(mails.size(), 1u);
    const JsonValue& mail = *mails[0];
    EXPECT_EQ(Member(mail, wxS("from")), wxS("me@example.test"));
    const JsonValue* recipients = FindJsonMember(mail.GetObject(), wxS("rcpt"));
    ASSERT_NE(recipients, nullptr);
    ASSERT_EQ(recipients->GetArray().size(), 1u);
    EXPECT_EQ(recipients->GetArray()[0]->GetString(), wxS("to@example.test"));
    const JsonValue& headers = *FindJsonMember(mail.GetObject(), wxS("headers"));
    EXPECT_EQ(Member(headers, wxS("From")), wxS("me@example.test"));
    EXPECT_EQ(Member(headers, wxS("Reply-To")), wxS("me@example.test"));
    EXPECT_EQ(Member(headers, wxS("Subject")), wxS("Hi"));

    // The body comes first and then one part for each attachment, in the order given: 1 + 2 = 3.
    const JsonValue::Array& parts = FindJsonMember(mail.GetObject(), wxS("parts"))->GetArray();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(Member(*parts[0], wxS("type")), wxS("text/plain"));
    // The bare newlines of the body given above arrive as CRLF, the line end that mail uses.
    EXPECT_EQ(Member(*parts[0], wxS("text")), wxS("l1\r\nl2\r\nl3"));
    EXPECT_EQ(Member(*parts[1], wxS("file")), wxS("a.jpg"));
    EXPECT_EQ(Member(*parts[1], wxS("sha256")), Sha256(m_attachments[0]));
    EXPECT_EQ(Member(*parts[2], wxS("file")), wxS("b.jpg"));
    EXPECT_EQ(Member(*parts[2], wxS("sha256")), Sha256(m_attachments[1]));
}

TEST_F(SmtpSendTest, ASubjectBeyondAsciiArrivesEncoded)
{
    test::SmtpTestServer server(m_dir, StartTlsOptions());
    ASSERT_GT(server.GetPort(), 0);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the final "e" would be read as part of \x9f.
    const wxString subject = wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e");
    ASSERT_TRUE(SendCdoMessage(wxS("to@example.test"), subject, wxArrayString(), wxS("body"), Provider(server.GetPort())));
    const auto mails = server.Events(wxS("mail"));
    ASSERT_EQ(mails.size(), 1u);
    const JsonValue& headers = *FindJsonMember(mails[0]->GetObject(), wxS("headers"));
    // The decoded header has to equal the original text, while the raw one must begin as a Base64
    // encoded word in UTF-8.
    EXPECT_EQ(Member(headers, wxS("Subject")), subject);
    EXPECT_TRUE(Member(headers, wxS("RawSubject")).StartsWith(wxS("=?UTF-8?B?")));
}

// All refusals but the last go to one server, whose log adds up over its lifetime, so the two
// counts further down cover them together.
TEST_F(SmtpSendTest, FailuresSendNothing)
{
    test::SmtpTestServer server(m_dir, StartTlsOptions());
    ASSERT_GT(server.GetPort(), 0);
    EmailProvider wrongPassword = Provider(server.GetPort());
    wrongPassword.password = wxS("wrong");
    EXPECT_FALSE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), m_attachments, wxS("x"), wrongPassword));

    // A single unreadable attachment among good ones fails the whole message, and does so before
    // the login, as the AUTH count below shows.
    wxArrayString unreadable = m_attachments;
    unreadable.Add(m_dir.File(wxS("missing.jpg")));
    EXPECT_FALSE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), unreadable, wxS("x"), Provider(server.GetPort())));

    // Sent as it stands, the line break would end the RCPT command and start a second one with
    // another recipient.
    EXPECT_FALSE(SendCdoMessage(wxS("a@b.c\r\nRCPT TO:<x@y.z>"), wxS("Hi"), wxArrayString(), wxS("x"),
                                Provider(server.GetPort())));
    // A list, an address in angle brackets and one with a space are each refused: the recipient
    // has to be one bare address.
    for (const wxString recipient : {wxS("a@b.c, x@y.z"), wxS("<a@b.c>"), wxS("a b@c.d")})
        EXPECT_FALSE(SendCdoMessage(recipient, wxS("Hi"), wxArrayString(), wxS("x"), Provider(server.GetPort())));

    // Without this entry the server's certificate has no known issuer, so the send ends before
    // AUTH. It comes after the cases above because they need the entry.
    m_config.Get().DeleteEntry(kCertificateAuthorityEntry);
    EXPECT_FALSE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), wxArrayString(), wxS("x"), Provider(server.GetPort())));

    EXPECT_TRUE(server.Events(wxS("mail")).empty());
    EXPECT_EQ(server.Events(wxS("auth")).size(), 1u) << "only the wrong password got as far as AUTH";

    // A port nobody listens on.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel to pick a free one at bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Reads back the port that was picked. Closing the socket then leaves that port without a
    // listener, so the connection is refused.
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    EXPECT_FALSE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), wxArrayString(), wxS("x"),
                                Provider(ntohs(address.sin_port))));
}

// The same server is used twice: with a login the send has to fail before any AUTH, and without
// one it has to succeed. This shows that the login, and not the unencrypted connection alone,
// causes the refusal.
TEST_F(SmtpSendTest, ALoginNeverTravelsWithoutTls)
{
    // The server offers AUTH in the clear but no STARTTLS.
    test::SmtpTestServer server(m_dir, LoginOptions());
    ASSERT_GT(server.GetPort(), 0);
    EXPECT_FALSE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), wxArrayString(), wxS("x"), Provider(server.GetPort())));
    EXPECT_TRUE(server.Events(wxS("auth")).empty());
    EXPECT_TRUE(server.Events(wxS("mail")).empty());

    // Without authentication the same server takes the message, and no AUTH is sent.
    EmailProvider open = Provider(server.GetPort());
    // Only this flag changes; login and password stay filled in, and still no AUTH may appear in
    // the log.
    open.authentication = false;
    EXPECT_TRUE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), wxArrayString(), wxS("x"), open));
    EXPECT_TRUE(server.Events(wxS("auth")).empty());
    EXPECT_EQ(server.Events(wxS("mail")).size(), 1u);
}

TEST_F(SmtpSendTest, AnSslProviderOnPort465UsesTlsFromTheStart)
{
    wxArrayString options = StartTlsOptions();
    WX_APPEND_ARRAY(options, Words({wxS("--implicit"), wxS("--host"), wxS("127.0.0.3"), wxS("--port"), wxS("465")}));
    if (geteuid() != 0)
        GTEST_SKIP() << "port 465 needs root";
    test::SmtpTestServer server(m_dir, options);
    ASSERT_EQ(server.GetPort(), 465);
    EmailProvider provider = Provider(465);
    provider.smtpServer = wxS("127.0.0.3");
    // Port 465 expects the TLS handshake at once, with no STARTTLS command before it.
    provider.ssl = true;
    EXPECT_TRUE(SendCdoMessage(wxS("to@example.test"), wxS("Hi"), m_attachments, wxS("x"), provider));
    EXPECT_EQ(server.Events(wxS("mail")).size(), 1u);
}

TEST(SendMapiMessage, TheMailProgramGetsOnlyWhatIsGivenAsWholeArguments)
{
    test::MailComposerStub stub;
    const wxString a = stub.Dir().File(wxS("a.jpg"));
    // The space and the semicolon would split this name if the command passed through a shell; it
    // has to arrive as one argument.
    const wxString b = stub.Dir().File(wxS("my photo; b.jpg"));
    wxArrayString attachments;
    attachments.Add(a);
    attachments.Add(b);
    ASSERT_TRUE(SendMapiMessage(wxString(), wxString(), attachments, wxString()));
    // Empty recipient, subject and body add no arguments, which leaves four: two pairs of --attach
    // and path. The 0 turns off wxSplit's escape character.
    EXPECT_EQ(stub.Arguments(), wxSplit(wxS("--attach|") + a + wxS("|--attach|") + b, wxS('|'), 0));

    ASSERT_TRUE(SendMapiMessage(wxS("support@x.test"), wxString(), wxArrayString(), wxS("body")));
    // The recipient comes last and without an option name, and the empty subject leaves no trace.
    EXPECT_EQ(stub.Arguments(), wxSplit(wxS("--body|body|support@x.test"), wxS('|'), 0));

    wxSetEnv(wxS("ZM_STUB_EXIT"), wxS("1"));
    EXPECT_FALSE(SendMapiMessage(wxS("support@x.test"), wxS("s"), wxArrayString(), wxS("body")));
}

// PATH points to an empty folder for the length of the call, so a lookup by name finds no mail
// program.
TEST(SendMapiMessage, WithoutAMailProgramNothingIsSent)
{
    // Copied into a wxString, since the pointer from wxGetenv need not stay valid once PATH is
    // changed.
    const wxString path = wxGetenv(wxS("PATH"));
    test::TempDir empty;
    wxSetEnv(wxS("PATH"), empty.Path());
    EXPECT_FALSE(SendMapiMessage(wxS("support@x.test"), wxS("s"), wxArrayString(), wxS("body")));
    // Later tests in this process need the old value. The check above is an EXPECT, so a failure
    // there still reaches this line.
    wxSetEnv(wxS("PATH"), path);
}
