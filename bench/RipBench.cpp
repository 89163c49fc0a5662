// The CD code's audio work: songs decoded to 16-bit PCM for a burn, beside a
// plain libavcodec decode-and-convert loop over the same files, and a minute
// of PCM encoded to MP3 through the encoder library, beside libmp3lame called
// directly with the same settings.

#include "bench/BenchCorpus.h"
#include "cd/AudioDecoder.h"
#include "cd/AudioTranscoder.h"
#include "metadata/WaveBuffer.h"
#include "tests/common/TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Compares the program's audio decoding and MP3 encoding with direct use of the underlying
// libraries. The decode pair runs over the same corpus files, one through AudioDecoder and the
// other through DecodeWithLibavcodec(). The encode pair shares the PCM that MinuteOfPcm() builds
// once, fetched before either loop so that making it is not timed. Both encoders write to a
// temporary folder at 160 kbit/s.
void BM_DecodeToWave(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("audio"));
    for (auto _ : state) {
        for (const wxString& path : files) {
            AudioDecoder decoder;
            if (decoder.Open(path) && decoder.DecodeToWave(0, nullptr, false))
                benchmark::DoNotOptimize(decoder.GetWave().GetUsed());
        }
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_DecodeToWave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: open, decode every audio packet and convert it to interleaved
// 16-bit, keeping the bytes, with nothing else around it.
size_t DecodeWithLibavcodec(const wxString& path, std::vector<uint8_t>& pcm)
{
    AVFormatContext* container = nullptr;
    // On failure avformat_open_input() frees the context itself, so nothing is left to release
    // here.
    if (avformat_open_input(&container, path.utf8_str(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(container, nullptr);
    const int stream = av_find_best_stream(container, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    pcm.clear();
    if (stream >= 0) {
        const AVCodecParameters* parameters = container->streams[stream]->codecpar;
        codec = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
        avcodec_parameters_to_context(codec, parameters);
        // The order matters: the converter is set up from the codec's layout, format and rate,
        // which opening the decoder may fill in or change. Layout and rate are the same on both
        // sides, so the conversion changes the sample format alone.
        if (avcodec_open2(codec, nullptr, nullptr) >= 0 &&
            swr_alloc_set_opts2(&swr, &codec->ch_layout, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                                codec->sample_fmt, codec->sample_rate, 0, nullptr) >= 0 &&
            swr_init(swr) >= 0) {
            AVPacket* packet = av_packet_alloc();
            AVFrame* frame = av_frame_alloc();
            const size_t frameBytes = static_cast<size_t>(codec->ch_layout.nb_channels) * 2;
            // True while the container still has packets. At its end one null packet puts the
            // decoder into draining, and the loop stops once draining yields no more frames. A
            // pass without frames before that is normal, as a packet may belong to another stream
            // or the decoder may need more data.
            bool input = true;
            while (true) {
                if (input && av_read_frame(container, packet) >= 0) {
                    if (packet->stream_index == stream)
                        avcodec_send_packet(codec, packet);
                    av_packet_unref(packet);
                } else if (input) {
                    input = false;
                    avcodec_send_packet(codec, nullptr);
                }
                int received = 0;
                // Takes every ready frame before the next packet is sent; a full decoder would
                // refuse that packet, which is unreferenced straight after sending and so would be
                // lost.
                while (avcodec_receive_frame(codec, frame) == 0) {
                    const size_t start = pcm.size();
                    // Makes room for the frame plus 32 spare samples, then trims to what was
                    // converted. A stereo frame of 1152 samples reserves 1184 * 4 = 4736 bytes and
                    // keeps 4608. The target pointer is taken after the resize, which may move the
                    // buffer, and a negative result from the converter adds nothing.
                    pcm.resize(start + (static_cast<size_t>(frame->nb_samples) + 32) * frameBytes);
                    uint8_t* target = pcm.data() + start;
                    const int converted = swr_convert(swr, &target, frame->nb_samples + 32,
                                                      const_cast<const uint8_t**>(frame->extended_data),
                                                      frame->nb_samples);
                    pcm.resize(start + static_cast<size_t>(std::max(converted, 0)) * frameBytes);
                    ++received;
                }
                if (!input && received == 0)
                    break;
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
    }
    // These calls accept null pointers, so one clean-up serves every path that got past opening
    // the container.
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&container);
    return pcm.size();
}

void BM_DecodePeerLibavcodec(benchmark::State& state)
{
    const std::vector<wxString>& files = BenchCorpus::GetFiles(wxS("audio"));
    // Shared by all files: clearing a vector keeps its capacity, so later decodes seldom have to
    // allocate.
    std::vector<uint8_t> pcm;
    for (auto _ : state) {
        for (const wxString& path : files)
            benchmark::DoNotOptimize(DecodeWithLibavcodec(path, pcm));
    }
    BenchCorpus::SetFileCounters(state, files.size());
}
BENCHMARK(BM_DecodePeerLibavcodec)->Unit(benchmark::kMillisecond)->UseRealTime();

// A minute of CD audio: a chord, so the encoder has work to do.
const WaveBuffer& MinuteOfPcm()
{
    static WaveBuffer wave;
    if (!wave.GetUsed()) {
        std::vector<int16_t> samples(44100 * 60 * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Both samples of a stereo pair get the same time: indexes 2 and 3 both give 1/44100
            // s. Even indexes are the left channel, with 330 Hz as its third tone, and odd ones
            // the right, with 659 Hz. Three sines of amplitude 6000 peak at 18000 at most, which
            // fits 16 bits.
            const double t = static_cast<double>(i / 2) / 44100;
            samples[i] = static_cast<int16_t>(6000 * (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 554 * t) +
                                                      std::sin(2 * M_PI * (i % 2 ? 659 : 330) * t)));
        }
        wave.Append(samples.data(), static_cast<int>(samples.size() * 2));
    }
    return wave;
}

void BM_EncodeMp3(benchmark::State& state)
{
    // The transcoder takes a non-const buffer, but this one is shared with the peer benchmark and
    // must keep its contents.
    WaveBuffer& pcm = const_cast<WaveBuffer&>(MinuteOfPcm());
    test::TempDir dir;
    AudioTranscoder transcoder;
    if (!transcoder.IsEncoderLoaded()) {
        state.SkipWithError("the encoder library is not beside the benchmark");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(transcoder.TranscodeTrack(&pcm, dir.File(wxS("minute.mp3")), 160, nullptr));
}
BENCHMARK(BM_EncodeMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePeerLibmp3lame(benchmark::State& state)
{
    const WaveBuffer& pcm = MinuteOfPcm();
    test::TempDir dir;
    // Four bytes make one stereo frame, so the minute's 10,584,000 bytes are 2,646,000 frames. The
    // output buffer follows LAME's worst-case rule of 1.25 times the frames plus 7200 bytes, here
    // 3,314,700, so the whole minute can be encoded in one call.
    const int frames = static_cast<int>(pcm.GetUsed() / 4);
    std::vector<unsigned char> output(static_cast<size_t>(frames) * 5 / 4 + 7200);
    for (auto _ : state) {
        lame_global_flags* lame = lame_init();
        lame_set_in_samplerate(lame, 44100);
        lame_set_num_channels(lame, 2);
        lame_set_mode(lame, STEREO);
        lame_set_brate(lame, 160);
        lame_set_VBR(lame, vbr_off);
        lame_set_bWriteVbrTag(lame, 0);
        // Applies the settings above, so it must follow them and precede the encoding.
        lame_init_params(lame);
        FILE* file = std::fopen(dir.File(wxS("peer.mp3")).utf8_str(), "wb");
        auto* samples = reinterpret_cast<short*>(const_cast<uint8_t*>(pcm.GetData()));
        int written = lame_encode_buffer_interleaved(lame, samples, frames, output.data(), static_cast<int>(output.size()));
        std::fwrite(output.data(), 1, static_cast<size_t>(std::max(written, 0)), file);
        // The encoder holds back its last samples until flushed, so this must come before
        // lame_close(). The output buffer can be reused because its first contents are already
        // written.
        written = lame_encode_flush(lame, output.data(), static_cast<int>(output.size()));
        std::fwrite(output.data(), 1, static_cast<size_t>(std::max(written, 0)), file);
        std::fclose(file);
        lame_close(lame);
    }
}
BENCHMARK(BM_EncodePeerLibmp3lame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
