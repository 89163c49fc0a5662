// Downloads from a loopback HTTP(S) server started by each test.

#include "core/DownloadBuffer.h"

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"

#include "tests/app/RecordingLog.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::LoopbackServer;

// Takes the length from GetSize rather than from a terminating NUL. Pattern puts a zero byte at
// position 0 and again every 256 bytes, so a plain C string would compare as empty.
std::string Received(const DownloadBuffer& buffer)
{
    return std::string(buffer.GetData(), buffer.GetSize());
}

// Rebuilds the body expected from /bytes/N: byte i holds i modulo 256, so byte 255 is 0xFF and
// byte 256 is 0 again. As a value follows from its position, a gap or a repeat in the received
// data breaks the comparison.
std::string Pattern(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += static_cast<char>(i & 0xFF);
    return out;
}

class DownloadBufferTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reports download
    // errors that only mean the server did not start.
    void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }

    // Must stay declared before m_server: members are initialised in declaration order and the
    // server's initialiser reads m_dir.Path(). Destruction runs the other way, so the server goes
    // before its folder does.
    test::TempDir m_dir;
    LoopbackServer m_server{m_dir.Path()};
};

TEST_F(DownloadBufferTest, BufferGrowsOnlyWhenTwoFreeBytesWouldNotRemain)
{
    DownloadBuffer fits;
    EXPECT_EQ(fits.GetCapacity(), DownloadBuffer::kInitialCapacity);
    // 5118 bytes plus the two that must stay free make exactly 5120, the initial capacity, so the
    // buffer keeps its size.
    ASSERT_TRUE(fits.Download(m_server.Url("/bytes/5118")));
    EXPECT_EQ(fits.GetSize(), 5118u);
    EXPECT_EQ(fits.GetCapacity(), 5120u);
    EXPECT_EQ(Received(fits), Pattern(5118));

    DownloadBuffer grows;
    // One byte more needs 5119 + 2 = 5121 and forces growth. The checks leave the new capacity
    // open and ask only that two bytes remain free.
    ASSERT_TRUE(grows.Download(m_server.Url("/bytes/5119")));
    EXPECT_EQ(grows.GetSize(), 5119u);
    EXPECT_GT(grows.GetCapacity(), 5120u);
    EXPECT_GE(grows.GetCapacity(), grows.GetSize() + 2);
    EXPECT_EQ(Received(grows), Pattern(5119));

    // A second download appends.
    ASSERT_TRUE(grows.Download(m_server.Url("/bytes/300000")));
    // The second body starts again at value 0. The last byte of the first is 5118 modulo 256 =
    // 254, so the join reads 254, 0 and the whole differs from a single Pattern(305119).
    EXPECT_EQ(Received(grows), Pattern(5119) + Pattern(300000));
    EXPECT_GE(grows.GetCapacity(), grows.GetSize() + 2);
}

TEST_F(DownloadBufferTest, EmptyBodiesErrorStatusesAndDeadServersFail)
{
    // One buffer goes through all these failures, so GetFailure has to describe the latest call:
    // Other after the error status, then Unreachable after the refused connection.
    DownloadBuffer buffer;
    EXPECT_FALSE(buffer.Download(m_server.Url("/empty")));
    EXPECT_FALSE(buffer.Download(m_server.Url("/missing")));
    EXPECT_EQ(buffer.GetSize(), 0u);  // the error page is not taken for content
    EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::Other);
    // Relies on nothing listening on port 1 of the loopback address.
    EXPECT_FALSE(buffer.Download(wxS("http://127.0.0.1:1/nothing")));
    EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::Unreachable);
    EXPECT_FALSE(buffer.Download(wxString()));

    // An empty reply after earlier content is still a failure.
    ASSERT_TRUE(buffer.Download(m_server.Url("/bytes/10")));
    EXPECT_FALSE(buffer.Download(m_server.Url("/empty")));
    // The ten bytes of the earlier download survive. Success therefore cannot be judged by the
    // buffer holding something, only by what the latest call brought.
    EXPECT_EQ(buffer.GetSize(), 10u);
}

TEST_F(DownloadBufferTest, AConnectionIsTakenOnlyByALiveServer)
{
    // The body behind /trickle does not end by itself, so a true answer shows that CanConnect does
    // not wait for a complete reply.
    EXPECT_TRUE(DownloadBuffer::CanConnect(m_server.Url("/trickle"), 5000));
    EXPECT_FALSE(DownloadBuffer::CanConnect(wxS("http://127.0.0.1:1/nothing"), 5000));
    EXPECT_FALSE(DownloadBuffer::CanConnect(wxString(), 5000));
}

TEST_F(DownloadBufferTest, RedirectsAreFollowed)
{
    DownloadBuffer buffer;
    ASSERT_TRUE(buffer.Download(m_server.Url("/redirect/bytes/77")));
    EXPECT_EQ(Received(buffer), Pattern(77));
    DownloadBuffer broken;
    // The first reply is a valid redirect; it is the failure of its target that makes the download
    // fail.
    EXPECT_FALSE(broken.Download(m_server.Url("/redirect/missing")));
}

TEST_F(DownloadBufferTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    const wxString secret = m_dir.File("secret.txt");
    ASSERT_TRUE(test::RunShell("printf 'private' > '" + secret + "'") == 0);
    // The same file is asked for directly and as the target of a redirect from an http address,
    // because checking only the first address would let the second case through.
    const wxString refused[] = {
        wxS("file://") + secret,
        m_server.Url("/goto/file://") + secret,
        wxS("dict://127.0.0.1:1/word"),
        wxS("gopher://127.0.0.1:1/"),
    };
    for (const wxString& url : refused) {
        DownloadBuffer buffer;
        EXPECT_FALSE(buffer.Download(url)) << url;
        EXPECT_EQ(Received(buffer), std::string()) << url;
    }
    // The counterpart of the refused redirect: /goto/ with an http target works, so the refusal
    // above comes from the scheme and not from the /goto/ route.
    DownloadBuffer buffer;
    EXPECT_TRUE(buffer.Download(m_server.Url("/goto/") + m_server.Url("/bytes/5")));
}

TEST_F(DownloadBufferTest, RedirectsAreNotFollowedIntoLinkLocalOrPrivateAddresses)
{
    // The loopback server stands for a server out there; the redirect
    // target is never connected to, and the user is told.
    for (const char* target : {"http://169.254.169.254/latest/meta-data/", "http://10.0.0.1/", "http://[fe80::1]/"}) {
        SCOPED_TRACE(target);
        // Made anew for each target, so a warning logged for one cannot satisfy the check for the
        // next.
        test::RecordingLog log;
        DownloadBuffer buffer;
        EXPECT_FALSE(buffer.Download(m_server.Url("/goto/") + target));
        EXPECT_EQ(Received(buffer), std::string());
        // The warning has to name the address that was asked for, which here carries the redirect
        // target at its end.
        EXPECT_TRUE(log.Texts(wxLOG_Warning).Contains(m_server.Url("/goto/") + target)) << log.Texts(wxLOG_Warning);
    }
}

TEST_F(DownloadBufferTest, PicturesPastTheCeilingsAreNotDecoded)
{
    // 26000 x 26000 pixels in 82 KB.
    ASSERT_TRUE(wxCopyFile(test::FixturePath("bomb_cover.png"), m_dir.File(wxS("bomb.png"))));
    // The picture is asked for once without a type and once as a PNG, so the ceiling has to hold
    // whether or not the caller names the format.
    for (const wxString& type : {wxString(), wxString(wxS("image/png"))}) {
        test::RecordingLog log;
        DownloadBuffer buffer;
        wxImage image;
        // 26000 x 26000 is 676 million pixels, about 2 GB at the three bytes per pixel wxImage
        // uses, so the refusal has to come before the pixels are allocated.
        EXPECT_FALSE(buffer.DownloadImageAs(m_server.Url("/file/bomb.png"), image, type)) << type;
        EXPECT_FALSE(image.IsOk());
        EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("is too large to open: 26000 x 26000 pixels.")) << type;
    }
    DownloadBuffer buffer;
    wxImage image;
    // This fails whatever the picture's size, since the bytes are PNG; it does not exercise the
    // size ceiling.
    EXPECT_FALSE(buffer.DownloadJpeg(m_server.Url("/file/bomb.png"), image)) << "not a JPEG";
}

TEST_F(DownloadBufferTest, SizeCapAndTotalTimeoutComeFromTheSettings)
{
    test::ScopedTestConfig config;
    config.Get().Write(kDownloadMaxBytesEntry, 1000L);
    config.Get().Write(kDownloadTimeoutEntry, 1L);
    {
        DownloadBuffer buffer;
        // Exactly the cap of 1000 bytes is still accepted; 1001, further down, is the first size
        // refused.
        ASSERT_TRUE(buffer.Download(m_server.Url("/bytes/1000")));
        // A second download has the cap of its own.
        EXPECT_TRUE(buffer.Download(m_server.Url("/bytes/900")));
        EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::None);
        EXPECT_FALSE(buffer.Download(m_server.Url("/bytes/1001")));
        EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::TooLarge);
        // 1000 + 900 = 1900 bytes are held from the two good downloads, and the refused one may
        // leave at most its own cap of 1000 behind: 2900.
        EXPECT_LE(buffer.GetSize(), 2900u);
    }
    {
        // A body without a length that never ends is cut at the cap.
        DownloadBuffer buffer;
        EXPECT_FALSE(buffer.Download(m_server.Url("/endless")));
        EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::TooLarge);
        EXPECT_LE(buffer.GetSize(), 1000u);
    }
    {
        // A server sending a byte now and then never ends by itself.
        DownloadBuffer buffer;
        EXPECT_FALSE(buffer.Download(m_server.Url("/trickle")));
        EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::TimedOut);
        // The same buffer now fails for another reason, and the TimedOut of the previous call must
        // not linger.
        EXPECT_FALSE(buffer.Download(m_server.Url("/missing")));
        EXPECT_EQ(buffer.GetFailure(), ExchangeFailure::Other);
    }
    // Values that make no sense give the defaults.
    config.Get().Write(kDownloadMaxBytesEntry, -5L);
    config.Get().Write(kDownloadTimeoutEntry, 0L);
    DownloadBuffer buffer;
    // 300000 bytes are far beyond the cap of 1000 set earlier, so this passes only if the negative
    // value is replaced by a larger default and the zero time-out does not cut the transfer off.
    EXPECT_TRUE(buffer.Download(m_server.Url("/bytes/300000")));
}

// A worker downloading from a server that sends a byte now and then.
class TrickleThread : public VDThread
{
public:
    // Keeps a reference to the caller's variable, which must outlive the thread. The test below
    // sees to that by stopping the worker before the variable goes out of scope.
    TrickleThread(const wxString& url, ExchangeFailure& failure) : m_url(url), m_failure(failure) {}
    ExitCode Entry() override
    {
        DownloadBuffer buffer;
        buffer.Download(m_url);
        // Stored before Entry returns, so the value is in place once the thread has ended. The
        // result of Download itself is not needed.
        m_failure = buffer.GetFailure();
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    wxString m_url;
    ExchangeFailure& m_failure;
};

// The program's end asks its workers to stop and waits for them: a download
// does not hold that wait for its whole time-out.
TEST_F(DownloadBufferTest, AWorkerAskedToStopEndsItsDownload)
{
    test::ScopedTestConfig config;
    // Far above the five seconds allowed below, so a stop that sat out the time-out could not
    // pass.
    config.Get().Write(kDownloadTimeoutEntry, 30L);
    ThreadRegistry registry;
    ExchangeFailure failure = ExchangeFailure::None;
    auto* worker = new TrickleThread(m_server.Url("/trickle"), failure);
    ASSERT_TRUE(worker->Start());
    // Gives the worker time to get into the transfer. Stopped earlier, it might never reach the
    // download this test is about.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(registry.StopAllThreads(false));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "the stop waited for the download";
    // Other and not TimedOut: the request to stop ended the transfer, not the time-out. Reading
    // the variable here relies on StopAllThreads having waited for the worker.
    EXPECT_EQ(failure, ExchangeFailure::Other);
}

TEST_F(DownloadBufferTest, CredentialsAreSentOnlyAsAPair)
{
    struct Case
    {
        const char* user;
        const char* password;
        std::string header;
    };
    // The server answers /auth with the credentials header it received, or "none". The first value
    // is the Base64 form of joe:s3cret:x, so the colon inside the password has to be passed on
    // unchanged.
    const Case cases[] = {
        {"joe", "s3cret:x", "Basic am9lOnMzY3JldDp4"},
        {"joe", nullptr, "none"},
        {nullptr, "s3cret", "none"},
        {nullptr, nullptr, "none"},
    };
    for (const Case& c : cases) {
        DownloadBuffer buffer;
        ASSERT_TRUE(buffer.Download(m_server.Url("/auth"), c.user, c.password));
        EXPECT_EQ(Received(buffer), c.header) << (c.user ? c.user : "-") << (c.password ? c.password : "-");
    }
}

TEST_F(DownloadBufferTest, BuffersFillOnSeveralThreadsAtOnce)
{
    const size_t kThreads = 6;
    std::vector<std::thread> threads;
    std::vector<std::string> received(kThreads);
    // Elements of type char, not bool: std::vector<bool> packs several flags into one byte, and
    // threads setting neighbouring flags would race.
    std::vector<char> ok(kThreads, 0);
    for (size_t i = 0; i < kThreads; ++i) {
        // Each thread asks for a different length, 20000 to 20005 bytes, so data landing in
        // another thread's buffer would show.
        const wxString url = m_server.Url(("/bytes/" + std::to_string(20000 + i)).c_str());
        // The index and address are copied because both change or end with the loop pass. The
        // result vectors are shared by reference, which works because they have their full size
        // already and each thread writes only its own element.
        threads.emplace_back([&, i, url] {
            DownloadBuffer buffer;
            ok[i] = buffer.Download(url);
            received[i] = Received(buffer);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Results are read only after all the joins, when no thread writes to them any more.
    for (size_t i = 0; i < kThreads; ++i) {
        EXPECT_TRUE(ok[i]);
        EXPECT_EQ(received[i], Pattern(20000 + i));
    }
}

TEST_F(DownloadBufferTest, DownloadImageDecodesAPng)
{
    // Needs ImageMagick's convert on the path.
    ASSERT_EQ(test::RunShell(wxString::Format("convert -size 7x5 xc:'#ff0000' '%s'", m_dir.File(wxS("red.png")))), 0);
    DownloadBuffer buffer;
    wxImage image;
    ASSERT_TRUE(buffer.DownloadImage(m_server.Url("/file/red.png"), image));
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 5);
    EXPECT_EQ(image.GetRed(3, 2), 255);
    EXPECT_EQ(image.GetGreen(3, 2), 0);

    // Named a JPEG by its service, the PNG still decodes, with no log line
    // (which would be an error box in the program).
    ASSERT_TRUE(wxCopyFile(m_dir.File(wxS("red.png")), m_dir.File(wxS("red.jpg"))));
    struct Counter : wxLog
    {
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
        int count = 0;
    };
    // The counter lives on the stack, so the previous target has to be restored before it goes out
    // of scope. The checks in between are EXPECT, not ASSERT, so that a failure cannot leave the
    // function early with the counter still active.
    Counter counter;
    wxLog* previous = wxLog::SetActiveTarget(&counter);
    wxImage misnamed;
    DownloadBuffer third;
    EXPECT_TRUE(third.DownloadImage(m_server.Url("/file/red.jpg"), misnamed));
    EXPECT_EQ(misnamed.GetWidth(), 7);
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(counter.count, 0);

    // Bytes that are no picture leave the image as it was.
    wxLogNull quiet;
    DownloadBuffer text;
    // The image still holds the red picture from the first download; its width of 7 afterwards
    // shows that the failed decoding did not touch it.
    EXPECT_FALSE(text.DownloadImageAs(m_server.Url("/bytes/500"), image, wxS("image/png")));
    EXPECT_EQ(image.GetWidth(), 7);
}

TEST_F(DownloadBufferTest, DownloadJpegDecodesAJpeg)
{
    ASSERT_EQ(test::RunShell(wxString::Format("convert -size 16x8 xc:'#0000ff' '%s'", m_dir.File(wxS("blue.jpg")))), 0);
    DownloadBuffer buffer;
    wxImage image;
    ASSERT_TRUE(buffer.DownloadJpeg(m_server.Url("/file/blue.jpg"), image));
    EXPECT_EQ(image.GetWidth(), 16);
    // JPEG is lossy, so the blue value is compared with a margin rather than with 255.
    EXPECT_GT(image.GetBlue(8, 4), 200);
}

TEST(DownloadBufferTls, SelfSignedCertificateNeedsTheConfiguredAuthority)
{
    test::TempDir dir;
    const wxString cert = dir.File(wxS("cert.pem")), key = dir.File(wxS("key.pem"));
    ASSERT_TRUE(test::MakeSelfSignedCertificate(cert, key));
    // Uses a server of its own, since the fixture's one is started without a certificate.
    LoopbackServer server(dir.Path(), cert, key);
    ASSERT_TRUE(server.IsRunning());
    test::ScopedTestConfig config;

    // No authority is configured yet, so the handshake must fail and no body bytes may reach the
    // buffer.
    DownloadBuffer refused;
    EXPECT_FALSE(refused.Download(server.Url("/bytes/20")));
    EXPECT_EQ(refused.GetSize(), 0u);

    config.Get().Write(kCertificateAuthorityEntry, cert);
    DownloadBuffer accepted;
    ASSERT_TRUE(accepted.Download(server.Url("/bytes/20")));
    EXPECT_EQ(Received(accepted), Pattern(20));

    // The authority vouches for 127.0.0.1, not for another name of the same host.
    wxString url = server.Url("/bytes/20");
    // Only the host name changes; port, path and configured authority stay the same as in the
    // download that has just succeeded.
    url.Replace(wxS("127.0.0.1"), wxS("localhost"));
    DownloadBuffer wrongHost;
    EXPECT_FALSE(wrongHost.Download(url));
}

} // namespace
