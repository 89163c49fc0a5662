#pragma once
// The surroundings of the web-node tests: a home of the test's own, a
// configuration trusting a certificate authority made for the test, and the
// stand-in service (tests/web/fake_service.py) over HTTPS with a certificate
// from that authority, recording every request it receives. StandInTest is
// the fixture that holds them all; BrowserStandInTest the same over plain http
// for sign-in pages in the real browser.

#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/core/ScopedTestConfig.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/WebTestSupport.h"
#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/DownloadBuffer.h"
#include "core/JsonValue.h"
#include "ui/ReloadEventCallbackClass.h"
#include "ui/WebBrowserDialog.h"
#include "web/LoginDialog.h"
#include "web/NodeInternet.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace test {

// A certificate authority and a server certificate for 127.0.0.1 signed by it.
struct TestAuthority
{
    explicit TestAuthority(const wxString& folder)
        : authority(folder + wxS("/ca.pem")), cert(folder + wxS("/server.pem")), key(folder + wxS("/server.key"))
    {
        const wxString f = folder;
        made = RunShell(wxString::Format(
                   "cd '%s' && "
                   "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                   "-subj /CN=ZoltTestCA -keyout ca.key -out ca.pem 2>/dev/null && "
                   "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                   "-subj /CN=127.0.0.1 -keyout server.key -out server.csr 2>/dev/null && "
                   "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
                   "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                   "-extfile san.ext -out server.pem 2>/dev/null",
                   f)) == 0;
    }

    wxString authority, cert, key;
    bool made = false;
};

class FakeService
{
public:
    // https: with the authority's certificate; else plain http (for the browser).
    // callback: where the OAuth authorise page sends the browser.
    FakeService(const wxString& root, const TestAuthority* tls, const wxString& callback = wxString())
        : m_log(root + wxS("/requests.log")),
          m_server(Args(root, tls, m_log, callback), tls != nullptr)
    {
    }

    bool IsRunning() const { return m_server.IsRunning(); }
    wxString Url(const char* path) const { return m_server.Url(path); }
    wxString Base() const { return m_server.Url(""); }

    // The request lines recorded so far, one JSON text each; a line the
    // service is still writing is not one yet.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::ifstream file(std::string(m_log.fn_str()));
        std::string line;
        // A line cut off by the end of the file has not been written whole.
        while (std::getline(file, line) && !file.eof())
            lines.push_back(line);
        return lines;
    }
    // How many recorded requests mention text (a path, say).
    int CountRequests(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Requests())
            count += line.find(text) != std::string::npos;
        return count;
    }
    // The recorded requests whose path starts with path (is path, when
    // whole), in order.
    std::vector<std::string> RequestsTo(const std::string& path, bool whole = false) const
    {
        const std::string field = "\"path\": \"" + path + (whole ? "\"" : "");
        std::vector<std::string> found;
        for (const std::string& line : Requests()) {
            if (line.find(field) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
    // The recorded requests of one method ("UPLOAD", "YTSTART", ...), parsed.
    std::vector<std::unique_ptr<JsonValue>> RequestsOfMethod(const wxString& method) const
    {
        std::vector<std::unique_ptr<JsonValue>> found;
        for (const std::string& line : Requests()) {
            std::unique_ptr<JsonValue> entry(JsonValue::Parse(wxString::FromUTF8(line.c_str())));
            const JsonValue* given =
                entry && entry->IsObject() ? FindJsonMember(entry->GetObject(), "method") : nullptr;
            if (given && given->GetString() == method)
                found.push_back(std::move(entry));
        }
        return found;
    }
    // Names the service's base address in each "/ServiceURLs" entry given.
    void WriteServiceUrls(wxConfigBase& config, std::initializer_list<const char*> entries) const
    {
        for (const char* entry : entries)
            config.Write(wxString(wxS("/ServiceURLs/")) + entry, Base());
    }
    // What the service answers from now on: one of the modes of its
    // "/control/" page.
    void SetMode(const char* mode) const
    {
        DownloadBuffer control;
        ASSERT_TRUE(control.Download(Url("/control/") + mode)) << mode;
    }

private:
    static std::vector<std::string> Args(const wxString& root, const TestAuthority* tls, const wxString& log,
                                         const wxString& callback)
    {
        std::vector<std::string> args = LoopbackServer::ServerArgs(
            SourceDir() + wxS("/tests/web/fake_service.py"), root, tls ? tls->cert : wxString(),
            tls ? tls->key : wxString());
        // Debian's interpreter, which has Debian's oauthlib.
        args[0] = "/usr/bin/python3";
        args.insert(args.end(), {"--log", std::string(log.fn_str())});
        if (!callback.empty())
            args.insert(args.end(), {"--callback", std::string(callback.utf8_str())});
        return args;
    }

    wxString m_log;
    LoopbackServer m_server;
};

// A home and a folder of the test's own, the stand-in service over HTTPS
// serving that folder, and a configuration trusting the test's authority.
// Fixtures of their own add their settings after SetUp.
class StandInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        m_config.Get().Write(kCertificateAuthorityEntry, m_authority.authority);
    }

    HomeSandbox m_home;
    TempDir m_dir;
    TestAuthority m_authority{m_dir.Path()};
    FakeService m_service{m_dir.Path(), &m_authority};
    ScopedTestConfig m_config;
};

// The stand-in service over plain http, for sign-in pages in the real
// browser, with a running event loop and a configuration of the test's own.
class BrowserStandInTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_service.IsRunning()); }

    ActiveEventLoop m_loop;
    TempDir m_dir;
    FakeService m_service{m_dir.Path(), nullptr};
    ScopedTestConfig m_config;
};

// Ends the node's sign-in window with -1 when it still runs after the page
// time-out, so that a test fails instead of hanging.
class LoginBrowserGuard : public RepeatUntil
{
public:
    explicit LoginBrowserGuard(NodeInternet& node)
        : RepeatUntil([&node, end = wxGetLocalTimeMillis() + PAGE_TIMEOUT_MS] {
              if (wxGetLocalTimeMillis() < end)
                  return false;
              if (node.GetLoginBrowser() && node.GetLoginBrowser()->IsModal())
                  node.GetLoginBrowser()->EndModal(-1);
              return true;
          })
    {
    }
};

// An upload broken off by the stop of its transfer: whether it ended by the
// stop's return, whether it still said it went up, and how long it took to
// end after the stop.
struct StoppedUpload
{
    bool ended = false;
    bool uploaded = true;
    std::chrono::milliseconds stoppedAfter{0};
};

// Runs upload on the node's transfer thread (registry's), waits until it has
// begun and sent() tells that the service sees it, runs beforeStop when
// given, then stops the transfer, which waits for the upload's end. False
// when the upload was not seen within ceilingMs.
inline bool StopUploadMidway(NodeRegistry& registry, ZoltNode* node, const std::function<bool()>& upload,
                             const std::function<bool()>& sent, StoppedUpload& outcome,
                             const std::function<void()>& beforeStop = {}, int ceilingMs = 10000)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> started{false}, uploaded{true};
    std::atomic<long long> endedMs{0};
    registry.SetTransferThreadFactory([&](ZoltNode* target) -> VDThread* {
        return new FakeTransferThread(target, [&](FakeTransferThread&) {
            started = true;
            uploaded = upload();
            endedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
            return 0;
        });
    });
    node->StartTransfer();
    if (!PumpUntil([&] { return started.load() && sent(); }, ceilingMs)) {
        node->StopTransfer();
        return false;
    }
    if (beforeStop)
        beforeStop();
    const auto stopAt = Clock::now();
    node->StopTransfer();
    outcome.ended = endedMs.load() != 0;
    outcome.uploaded = uploaded;
    outcome.stoppedAfter = std::chrono::milliseconds(endedMs.load()) -
                           std::chrono::duration_cast<std::chrono::milliseconds>(stopAt.time_since_epoch());
    return true;
}

// A photo file made by ImageMagick at path, in the owner's photo list.
inline CIPhoto* AddPhotoFile(ZoltNode& owner, const wxString& path, int width = 64)
{
    EXPECT_TRUE(MakePhotoFile(path, width, 48));
    auto* photo = new CIPhoto(path);
    owner.GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
    return photo;
}

// A photo of 4 MiB of noise at path in the owner's photo list, which a
// slowed stand-in takes some 25 seconds to receive; none when the noise
// could not be written.
inline CIPhoto* AddLargePhoto(ZoltNode& owner, const wxString& path)
{
    if (RunShell(wxS("head -c 4194304 /dev/urandom > ") + ShellQuote(path)) != 0)
        return nullptr;
    auto* photo = new CIPhoto(path);
    owner.GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
    return photo;
}

// Runs answer on the sign-in dialog once it is shown.
inline void AnswerLoginDialog(std::function<void(LoginDialog&)> answer)
{
    wxTheApp->CallAfter([answer] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<LoginDialog*>(window)) {
                answer(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no sign-in dialog";
    });
}

// Counts the content-list notices the application receives (once its
// pending events are processed), with their media types.
class ListNoticeCounter
{
public:
    ListNoticeCounter() { wxAppConsole::GetInstance()->Bind(wxEVT_CONTENT_LIST_UPDATED, &ListNoticeCounter::On, this); }
    ~ListNoticeCounter()
    {
        wxAppConsole::GetInstance()->Unbind(wxEVT_CONTENT_LIST_UPDATED, &ListNoticeCounter::On, this);
    }
    ListNoticeCounter(const ListNoticeCounter&) = delete;
    ListNoticeCounter& operator=(const ListNoticeCounter&) = delete;

    std::vector<int> mediaTypes;

private:
    void On(wxCommandEvent& event)
    {
        mediaTypes.push_back(event.GetInt());
        event.Skip();
    }
};

} // namespace test
