#pragma once
// The movie-search service's stand-in (fake_movie_search.py) over HTTPS with
// a certificate of a test authority: the answer it gives, the requests it
// received, and the settings that point the program at it.

#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/properties/lookup/RequestLog.h"
#include "tests/phototools/email/SmtpTestServer.h"

#include <wx/config.h>
#include <wx/ffile.h>

#include <memory>
#include <vector>

namespace test {

class FakeMovieSearch
{
public:
    FakeMovieSearch()
        : m_certificates(m_dir),
          m_log(m_dir.File(wxS("requests.jsonl"))),
          m_answer(m_dir.File(wxS("answer"))),
          m_server(Args(), true)
    {
    }

    bool IsRunning() const { return m_certificates.made && m_server.IsRunning(); }

    // The service's address, trusted certificate authority and credentials.
    void Configure(wxConfigBase& config) const
    {
        config.Write(wxS("/ServiceURLs/MovieSearch"), m_server.Url(""));
        config.Write(wxS("/Network/CertificateAuthority"), m_certificates.authority);
        config.Write(wxS("/APIKeys/MovieSearchUser"), wxS("searcher"));
        config.Write(wxS("/APIKeys/MovieSearchPassword"), wxS("pa:ss word"));
    }

    // What every request gets: the status and the body as UTF-8.
    void SetAnswer(int status, const wxString& body) const
    {
        wxFFile(m_answer, wxS("wb")).Write(wxString::Format(wxS("%d\n"), status) + body, wxConvUTF8);
    }

    // {"path", "user", "password"} of each request, oldest first.
    std::vector<std::unique_ptr<JsonValue>> Requests() const
    {
        return ReadRequestLog(m_log);
    }

    static wxString Member(const JsonValue& request, const wxString& key)
    {
        const JsonValue* value = FindJsonMember(request.GetObject(), key);
        return value ? value->GetString() : wxString();
    }

private:
    std::vector<std::string> Args()
    {
        SetAnswer(200, wxS("[]"));
        return {"python3",
                std::string((SourceDir() + wxS("/tests/properties/lookup/fake_movie_search.py")).fn_str()),
                "--log", std::string(m_log.fn_str()), "--answer", std::string(m_answer.fn_str()),
                "--cert", std::string(m_certificates.certificate.fn_str()),
                "--key", std::string(m_certificates.key.fn_str())};
    }

    TempDir m_dir;
    Certificates m_certificates;
    wxString m_log, m_answer;
    LoopbackServer m_server;
};

} // namespace test
