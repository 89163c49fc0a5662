// Rendering a movie project of 60 photos (640 x 480 JPEGs, 2 s each) to an
// AVI file through the movie renderer, beside the same encode (the JPEGs
// decoded, Microsoft Video 1 pictures at 25 frames/s and silent WMA sound
// muxed into an AVI) done directly with libavformat and libavcodec in the
// same process. Goal: at most 1.5 times the direct encode.

#include "bench/BenchCorpus.h"
#include "core/CIPhoto.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMProjectRenderer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <wx/filename.h>
#include <wx/image.h>

#include <memory>
#include <vector>

namespace {

// Together these give a film of 60 x 2 = 120 s, or 3,000 pictures at 25 frames per second. Both
// benchmarks use them, so a change keeps the two comparable.
constexpr int PHOTOS = 60;
constexpr int SECONDS_EACH = 2;
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int FPS = 25;

// The photos, made once per process in a folder of their own.
const std::vector<wxString>& Photos()
{
    // As the program sets it at start.
    av_log_set_level(AV_LOG_ERROR);
    // Static, so the folder outlives each benchmark and the paths in files stay usable for the
    // whole process.
    static test::TempDir folder;
    static std::vector<wxString> files;
    if (files.empty()) {
        for (int i = 0; i < PHOTOS; ++i) {
            wxImage image(WIDTH, HEIGHT);
            unsigned char* data = image.GetData();
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    unsigned char* pixel = data + (y * WIDTH + x) * 3;
                    // Red grows from left to right and green from top to bottom: x = 320 gives 320
                    // * 255 / 640 = 127. Blue sets the photos apart and reaches 59 * 4 = 236,
                    // which still fits a byte.
                    pixel[0] = static_cast<unsigned char>(x * 255 / WIDTH);
                    pixel[1] = static_cast<unsigned char>(y * 255 / HEIGHT);
                    pixel[2] = static_cast<unsigned char>(i * 4);
                }
            const wxString file = folder.File(wxString::Format("photo%02d.jpg", i));
            image.SaveFile(file, wxBITMAP_TYPE_JPEG);
            files.push_back(file);
        }
    }
    return files;
}

void BM_MovieRender(benchmark::State& state)
{
    test::HomeSandbox home;
    test::TempDir out;
    MMProject project;
    for (const wxString& file : Photos()) {
        auto* photo = new MMCIPhoto(new CIPhoto(file));
        photo->SetDuration(SECONDS_EACH);
        project.GetItems().Insert(photo, -1);
        project.GetItems().Insert(new MMCITransition, -1);
    }
    std::unique_ptr<MMProjectRenderer> renderer(MMProjectRenderer::Create());
    for (auto _ : state) {
        // A failed render becomes a benchmark error with the renderer's own message; uncaught, the
        // exception would end the whole run.
        try {
            renderer->RenderProject(&project, out.File(wxS("movie.avi")));
        } catch (const MMProjectRenderer::MMProjectRendererException& e) {
            state.SkipWithError(e.GetMessage().utf8_str());
            break;
        }
    }
    BenchCorpus::SetFileCounters(state, PHOTOS);
}
// Processor time is taken for the whole process, so that work done on other threads counts as well
// as this one's.
BENCHMARK(BM_MovieRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The peer: each JPEG decoded by libavcodec, converted once, encoded for its
// 50 frames; silence encoded alongside; written by the AVI muxer.
bool RenderDirect(const wxString& path)
{
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "avi", path.utf8_str()) < 0)
        return false;
    const AVCodec* videoCodec = avcodec_find_encoder_by_name("msvideo1");
    const AVCodec* audioCodec = avcodec_find_encoder_by_name("wmav2");
    AVCodecContext* video = avcodec_alloc_context3(videoCodec);
    video->width = WIDTH;
    video->height = HEIGHT;
    // One tick is one picture, so a picture's timestamp is simply its number. The sound's time
    // base below likewise makes its timestamps sample numbers.
    video->time_base = AVRational{1, FPS};
    video->pix_fmt = AV_PIX_FMT_RGB555;
    AVCodecContext* audio = avcodec_alloc_context3(audioCodec);
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = 44100;
    audio->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    audio->bit_rate = 128000;
    audio->time_base = AVRational{1, 44100};
    // From here ok carries the first failure: later steps are skipped once it is false, and
    // control still reaches the releases at the end.
    bool ok = avcodec_open2(video, videoCodec, nullptr) >= 0 && avcodec_open2(audio, audioCodec, nullptr) >= 0;
    AVStream* videoStream = avformat_new_stream(output, nullptr);
    AVStream* audioStream = avformat_new_stream(output, nullptr);
    ok = ok && avcodec_parameters_from_context(videoStream->codecpar, video) >= 0 &&
         avcodec_parameters_from_context(audioStream->codecpar, audio) >= 0;
    // These are only requests. The muxer may choose other time bases when the header is written,
    // which is why encode rescales every packet to the stream's value.
    videoStream->time_base = video->time_base;
    audioStream->time_base = audio->time_base;
    ok = ok && avio_open(&output->pb, path.utf8_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(output, nullptr) >= 0;

    AVPacket* packet = av_packet_alloc();
    // Sends one frame, or null to flush the encoder, then writes every packet that is ready. An
    // encoder may return none or several per frame, so the loop runs until it has no more to give.
    // The write takes over the packet's data and leaves it blank, so one packet serves throughout.
    auto encode = [&](AVCodecContext* encoder, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(encoder, frame) < 0)
            return false;
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(output, packet) < 0)
                return false;
        }
        return true;
    };

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_RGB555;
    picture->width = WIDTH;
    picture->height = HEIGHT;
    AVFrame* sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    // The encoder sets its frame size when it is opened, so this has to follow avcodec_open2.
    sound->nb_samples = audio->frame_size;
    sound->sample_rate = 44100;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    ok = ok && av_frame_get_buffer(picture, 0) >= 0 && av_frame_get_buffer(sound, 0) >= 0;
    int64_t frames = 0;
    int64_t samples = 0;
    for (const wxString& file : Photos()) {
        if (!ok)
            break;
        AVFormatContext* input = nullptr;
        // A JPEG opens as an input with a single picture stream, hence stream 0 and one packet
        // read below.
        ok = avformat_open_input(&input, file.utf8_str(), nullptr, nullptr) >= 0 &&
             avformat_find_stream_info(input, nullptr) >= 0;
        const AVCodec* jpeg = ok ? avcodec_find_decoder(input->streams[0]->codecpar->codec_id) : nullptr;
        AVCodecContext* decoder = jpeg ? avcodec_alloc_context3(jpeg) : nullptr;
        ok = decoder && avcodec_parameters_to_context(decoder, input->streams[0]->codecpar) >= 0 &&
             avcodec_open2(decoder, jpeg, nullptr) >= 0 && av_read_frame(input, packet) >= 0 &&
             avcodec_send_packet(decoder, packet) >= 0;
        // The decoder keeps its own reference to what it needs; the packet must be empty again
        // before encode reuses it.
        av_packet_unref(packet);
        AVFrame* decoded = av_frame_alloc();
        // The encoder may still hold the buffer of the previous photo's picture; making it
        // writable gives this photo a separate buffer in that case.
        ok = ok && avcodec_receive_frame(decoder, decoded) >= 0 && av_frame_make_writable(picture) >= 0;
        if (ok) {
            // The conversion runs once per photo; the loop below then sends the same picture 50
            // times with only the timestamp changed.
            SwsContext* scaler = sws_getContext(decoded->width, decoded->height,
                                                static_cast<AVPixelFormat>(decoded->format), WIDTH, HEIGHT,
                                                AV_PIX_FMT_RGB555, SWS_BICUBIC, nullptr, nullptr, nullptr);
            sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, picture->data, picture->linesize);
            sws_freeContext(scaler);
        }
        av_frame_free(&decoded);
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        for (int i = 0; ok && i < SECONDS_EACH * FPS; ++i) {
            picture->pts = frames++;
            ok = encode(video, videoStream, picture);
            // Sound is sent until it reaches the end of the pictures so far, 44100 / 25 = 1764
            // samples each. If a sound frame holds 2048 samples, pictures 1 to 7 each bring one,
            // 14336 samples in all; picture 8 needs only 14112 and brings none.
            while (ok && samples < frames * 44100 / FPS) {
                ok = av_frame_make_writable(sound) >= 0;
                // The format is planar: each of the two channels has its own array of nb_samples
                // floats.
                for (int c = 0; ok && c < 2; ++c)
                    std::fill_n(reinterpret_cast<float*>(sound->data[c]), sound->nb_samples, 0.0f);
                sound->pts = samples;
                samples += sound->nb_samples;
                ok = ok && encode(audio, audioStream, sound);
            }
        }
    }
    // Null frames flush what the encoders still hold; this has to be done before the trailer,
    // which completes the file.
    ok = ok && encode(video, videoStream, nullptr) && encode(audio, audioStream, nullptr) &&
         av_write_trailer(output) >= 0;
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // Freeing the format context does not close the file opened with avio_open, so it is closed
    // first.
    avio_closep(&output->pb);
    avformat_free_context(output);
    return ok;
}

void BM_MovieRenderDirect(benchmark::State& state)
{
    test::TempDir out;
    // Makes the photos before the clock starts; otherwise the first iteration would pay for
    // writing them.
    Photos();
    for (auto _ : state) {
        if (!RenderDirect(out.File(wxS("direct.avi")))) {
            state.SkipWithError("the direct encode failed");
            break;
        }
    }
    BenchCorpus::SetFileCounters(state, PHOTOS);
}
BENCHMARK(BM_MovieRenderDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
