/*
 * Builds a MIME mail and hands it to an SMTP server in one blocking libcurl transfer.
 * SendSmtpMessage checks the addresses, host and attachments before it creates a handle, then sets
 * the connection, login, envelope, headers and parts on that handle and performs it. The small
 * helpers turn wxString text into the UTF-8, header and line forms the message needs. Lists and
 * parts that libcurl refers to by pointer belong to locals that live until the transfer is over.
 */
#include "platform/SmtpClient.h"

#include <wx/base64.h>
#include <wx/filename.h>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

namespace {

struct CurlDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        // Control characters fail the test too, so a subject holding a line break gets encoded and
        // cannot start a new header line.
        if (c >= 0x80 || c < 0x20)
            return false;
    }
    return true;
}

// A header value: plain when it is printable ASCII, else RFC 2047 base64.
std::string HeaderText(const wxString& text)
{
    const std::string bytes = Utf8(text);
    if (IsAscii(bytes))
        return bytes;
    // For example, "é" is the bytes C3 A9 and becomes =?UTF-8?B?w6k=?=.
    return "=?UTF-8?B?" + std::string(wxBase64Encode(bytes.data(), bytes.size()).utf8_str()) + "?=";
}

// Lines of the body end in CR LF, as the message format wants.
std::string BodyText(const wxString& body)
{
    std::string text;
    for (char c : Utf8(body)) {
        // Dropping each CR and adding one before each LF makes "a\r\nb" and "a\nb" both come out
        // as "a\r\nb"; a lone CR vanishes.
        if (c == '\r')
            continue;
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

void Fail(wxString* error, const wxString& text)
{
    if (error)
        *error = text;
}

// libcurl's progress hook: a non-zero answer aborts the transfer.
int StopWhenAsked(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return (*static_cast<const std::function<bool()>*>(data))() ? 1 : 0;
}

} // namespace

bool IsPlainMailAddress(const wxString& text)
{
    // An angle bracket would end the envelope's <...> early, and a comma would make the To header
    // a list. Beyond the barred characters only an @ somewhere is asked for, not full address
    // syntax.
    return !text.empty() && text.find_first_of(wxS("\r\n<>, \t")) == wxString::npos && text.find('@') != wxString::npos;
}

bool SendSmtpMessage(const SmtpServer& server, const SmtpMessage& message, wxString* error,
                     const std::function<bool()>& shouldStop)
{
    if (!IsPlainMailAddress(message.to) || !IsPlainMailAddress(message.from)) {
        Fail(error, wxS("not a plain mail address"));
        return false;
    }
    // These characters would change how the URL built below is split: a slash starts a path, a
    // colon a port, and an @ ends a login. An IPv6 literal is refused with them because of its
    // colons.
    if (server.host.empty() || server.host.find_first_of(wxS("/:@ \r\n")) != wxString::npos) {
        Fail(error, wxS("not a server name"));
        return false;
    }
    for (const wxString& path : message.attachments) {
        if (!wxFileName::IsFileReadable(path)) {
            Fail(error, wxS("cannot read ") + path);
            return false;
        }
    }

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* handle = curl.get();
    const std::string url = std::string(server.implicitTls ? "smtps://" : "smtp://") + Utf8(server.host) + ":" +
                            std::to_string(server.port);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 60L);
    // Keeps libcurl from using signals for time-outs, which would act on the whole process when
    // the send runs on a worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = Utf8(server.caFile);
    if (!caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    // A login alone forces TLS: with authenticate set and requireTls clear, CURLUSESSL_ALL still
    // fails the transfer when the server lacks STARTTLS. With all three clear, CURLUSESSL_TRY goes
    // on in plain text.
    const bool tlsRequired = server.implicitTls || server.requireTls || server.authenticate;
    curl_easy_setopt(handle, CURLOPT_USE_SSL, tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    const std::string user = Utf8(server.user);
    const std::string password = Utf8(server.password);
    if (server.authenticate) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
    }

    const std::string from = "<" + Utf8(message.from) + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl keeps the pointer and does not copy the list, so recipients must outlive the
    // transfer; the same holds for headers below.
    std::unique_ptr<curl_slist, CurlDeleter> recipients(curl_slist_append(nullptr, ("<" + Utf8(message.to) + ">").c_str()));
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headerList = nullptr;
    for (const std::string& header : {"From: " + Utf8(message.from), "Reply-To: " + Utf8(message.from),
                                      "To: " + Utf8(message.to), "Subject: " + HeaderText(message.subject)})
        headerList = curl_slist_append(headerList, header.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> headers(headerList);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(handle));
    const std::string body = BodyText(message.body);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.data(), body.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const wxString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Only the path is taken here; the contents are read while the transfer runs, so large
        // files are not loaded whole.
        if (curl_mime_filedata(part, path.fn_str()) != CURLE_OK) {
            Fail(error, wxS("cannot read ") + path);
            return false;
        }
        curl_mime_filename(part, Utf8(wxFileName(path).GetFullName()).c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    if (shouldStop) {
        // Progress calls are off by default, and the hook stays silent unless this is cleared.
        // Passing the address of shouldStop works because the transfer ends within this call.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &StopWhenAsked);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &shouldStop);
    }

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // errorText holds the detailed reason; when libcurl left it empty, the general text for
        // the result code stands in.
        Fail(error, wxString::FromUTF8(errorText[0] ? errorText : curl_easy_strerror(result)));
        return false;
    }
    return true;
}

} // namespace platform
