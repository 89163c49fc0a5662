// Settings read and changed by workers while the GUI thread uses the
// configuration: downloads over TLS trust the configured authority, service
// addresses, keys and limits read whole, and a worker's change lands on the
// GUI thread.

#include "core/ApiKeys.h"
#include "core/DownloadBuffer.h"
#include "core/ExchangeLimits.h"
#include "core/SharedSettings.h"
#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <wx/config.h>

#include <atomic>
#include <functional>
#include <string>

namespace {

class BodyThread : public VDThread
{
public:
    BodyThread(std::function<void()> body, std::atomic<int>& ended) : m_body(std::move(body)), m_ended(ended) {}

protected:
    ExitCode Entry() override
    {
        m_body();
        return nullptr;
    }
    void OnExit() override
    {
        LeaveRegistry();
        ++m_ended;
    }

private:
    std::function<void()> m_body;
    std::atomic<int>& m_ended;
};

class SharedSettingsTest : public testing::Test
{
protected:
    wxConfigBase& Config() { return m_config.Get(); }

    test::ScopedTestConfig m_config;
    ThreadRegistry m_threads;
};

// Several workers download over TLS and read their service's settings while
// the GUI thread reads and writes settings of its own.
TEST_F(SharedSettingsTest, WorkersReadWholeSettingsWhileTheGuiThreadUsesTheConfiguration)
{
    test::TempDir dir;
    const wxString cert = dir.File(wxS("cert.pem")), key = dir.File(wxS("key.pem"));
    ASSERT_TRUE(test::MakeSelfSignedCertificate(cert, key));
    test::LoopbackServer server(dir.Path(), cert, key);
    ASSERT_TRUE(server.IsRunning());
    Config().Write(kCertificateAuthorityEntry, cert);
    Config().Write(wxS("/ServiceURLs/FlickrApi"), wxS("https://api.example/ "));
    Config().Write(wxS("/APIKeys/FlickrApiKey"), wxS(" CK"));
    Config().Write(kDownloadTimeoutEntry, 42L);

    const int kWorkers = 4, kRounds = 40;
    std::atomic<int> ended{0}, refused{0}, misread{0};
    const wxString url = server.Url("/bytes/20");
    for (int i = 0; i < kWorkers; ++i) {
        auto* worker = new BodyThread(
            [&] {
                for (int round = 0; round < kRounds; ++round) {
                    DownloadBuffer buffer;
                    if (!buffer.Download(url))
                        ++refused;
                    for (int read = 0; read < 20; ++read) {
                        if (GetServiceUrl(wxS("FlickrApi")) != wxS("https://api.example") ||
                            GetApiKey(wxS("FlickrApiKey")) != wxS("CK") || ExchangeLimits::Read().timeoutSeconds != 42)
                            ++misread;
                    }
                }
            },
            ended);
        ASSERT_TRUE(worker->Start());
    }
    wxString shown;
    for (long n = 0; ended < kWorkers; ++n) {
        Config().Write(wxS("/Tutorial/Shown"), n);
        Config().Read(wxS("/Tutorial/Shown"), &shown);
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(misread, 0);
}

// A worker sees what the settings held when it started and writes no default
// back; its own change is made on the GUI thread and reaches the workers
// started after it.
TEST_F(SharedSettingsTest, AWorkersChangeIsMadeOnTheGuiThread)
{
    Config().SetRecordDefaults(true);
    Config().Write(wxS("/Network/Proxy"), wxS("first"));
    std::atomic<int> ended{0};
    wxString seen;
    long number = 0;
    auto* changer = new BodyThread(
        [&] {
            SharedSettings::Read(wxS("/Network/Proxy"), &seen);
            number = SharedSettings::ReadLong(wxS("/Network/Missing"), 7);
            SharedSettings::Change([](wxConfigBase& config) { config.Write(wxS("/Network/Proxy"), wxS("second")); });
        },
        ended);
    ASSERT_TRUE(changer->Start());
    ASSERT_TRUE(test::PumpUntil([&] { return ended == 1; }));
    EXPECT_EQ(seen, wxS("first"));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(Config().HasEntry(wxS("/Network/Missing")));
    ASSERT_TRUE(test::PumpUntil([&] { return Config().Read(wxS("/Network/Proxy"), wxString()) == wxS("second"); }));

    auto* reader = new BodyThread([&] { seen = SharedSettings::Read(wxS("/Network/Proxy"), wxString()); }, ended);
    ASSERT_TRUE(reader->Start());
    ASSERT_TRUE(test::PumpUntil([&] { return ended == 2; }));
    EXPECT_EQ(seen, wxS("second"));
}

} // namespace
