// Each outside library links and does one real thing.

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/wxsqlite3.h>

#include <FLAC/stream_decoder.h>
#include <Magick++.h>
#include <curl/curl.h>
#include <exiv2/exiv2.hpp>
#include <upnp/upnp.h>
#include <vlc/vlc.h>

extern "C" {
#include <libavformat/avformat.h>
}


namespace {

TEST(DependencySmoke, SqliteRunsAQueryInMemory)
{
    wxSQLite3Database db;
    // The special name keeps the database in memory, so no file is left behind.
    db.Open(wxS(":memory:"));
    db.ExecuteUpdate("CREATE TABLE t (v INTEGER)");
    db.ExecuteUpdate("INSERT INTO t VALUES (41)");
    EXPECT_EQ(db.ExecuteScalar("SELECT v + 1 FROM t"), 42);
}

TEST(DependencySmoke, Exiv2ReadsAJpegMadeByImageMagick)
{
    test::TempDir dir;
    const wxString jpeg = dir.File(wxS("red.jpg"));
    // Unequal sides let the checks below notice width and height being swapped.
    ASSERT_EQ(test::RunShell(wxString::Format("convert -size 40x30 xc:red '%s'", jpeg)), 0);
    auto image = Exiv2::ImageFactory::open(std::string(jpeg.utf8_str()));
    ASSERT_TRUE(image.get());
    // The pixel sizes are filled in by this call, so it must come before they are read.
    image->readMetadata();
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 30);
}

TEST(DependencySmoke, FfmpegOpensAWavMadeByFfmpeg)
{
    test::TempDir dir;
    const wxString wav = dir.File(wxS("tone.wav"));
    ASSERT_EQ(test::RunShell(wxString::Format("ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ar 44100 '%s'", wav)), 0);
    AVFormatContext* ctx = nullptr;
    // Given a null context, the call allocates one, which avformat_close_input later frees.
    ASSERT_EQ(avformat_open_input(&ctx, wav.utf8_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(ctx, nullptr), 0);
    ASSERT_EQ(ctx->nb_streams, 1u);
    EXPECT_EQ(ctx->streams[0]->codecpar->sample_rate, 44100);
    // Duration counts in units of AV_TIME_BASE, a million to the second, so 1000000 becomes 1.0;
    // 50 ms either way is accepted.
    EXPECT_NEAR(ctx->duration / double(AV_TIME_BASE), 1.0, 0.05);
    avformat_close_input(&ctx);
}

TEST(DependencySmoke, FlacMakesADecoder)
{
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    ASSERT_NE(decoder, nullptr);
    // A new decoder stays in this state until one of the init functions is called on it.
    EXPECT_EQ(FLAC__stream_decoder_get_state(decoder), FLAC__STREAM_DECODER_UNINITIALIZED);
    FLAC__stream_decoder_delete(decoder);
}

TEST(DependencySmoke, CurlReportsItsVersionWithTls)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    // One byte each for major, minor and patch: 0x07, 0x58, 0x00 is 7.88.0, the oldest version
    // accepted.
    EXPECT_GE(info->version_num, 0x075800u);
    ASSERT_NE(info->ssl_version, nullptr);
    // A curl built on another TLS library fails here even though it supports TLS.
    EXPECT_NE(std::string(info->ssl_version).find("OpenSSL"), std::string::npos);
}

TEST(DependencySmoke, MagickResizesAnImage)
{
    Magick::InitializeMagick(nullptr);
    Magick::Image image(Magick::Geometry(200, 100), Magick::Color("blue"));
    // The geometry is a box to fit within, keeping proportions: 200x100 is scaled by 0.25, the
    // smaller of 50/200 and 50/100, giving 50x25.
    image.resize(Magick::Geometry(50, 50));
    EXPECT_EQ(image.columns(), 50u);
    EXPECT_EQ(image.rows(), 25u);
}

TEST(DependencySmoke, VlcCreatesAnInstance)
{
    const char* args[] = {"--intf=dummy", "--no-video-title-show", "--quiet"};
    // The count must match the number of entries in args.
    libvlc_instance_t* vlc = libvlc_new(3, args);
    ASSERT_NE(vlc, nullptr);
    libvlc_release(vlc);
}

TEST(DependencySmoke, UpnpInitialisesAndFinishes)
{
    // Null and 0 leave the interface and port to the library, so the test can only expect some
    // positive port.
    ASSERT_EQ(UpnpInit2(nullptr, 0), UPNP_E_SUCCESS);
    EXPECT_GT(UpnpGetServerPort(), 0);
    EXPECT_EQ(UpnpFinish(), UPNP_E_SUCCESS);
}

} // namespace
