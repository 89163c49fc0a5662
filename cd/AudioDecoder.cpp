/*
 * Decodes the audio that MediaDecoder has opened into 16-bit PCM held in m_wave, and writes that
 * wave to disk on request. DecodeToWave picks the path: m_flacDecoder when there is one, else a
 * loop that pulls FFmpeg packets through DecodePacket and a SampleConverter. DecodePacket hands
 * its samples over in m_samples, and m_endOfInput tells it when only leftovers remain. A fixed
 * output format has to be set before the decode, since both paths read it as they begin.
 */
#include "cd/AudioDecoder.h"

#include "cd/SampleConverter.h"
#include "core/ProgressCallback.h"
#include "core/ReplacingFileStream.h"
#include "core/VDThread.h"
#include "metadata/FlacDecoder.h"

#include <wx/intl.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace {

// One packet's samples rarely exceed this; the buffer grows when they do.
constexpr size_t SAMPLE_BUFFER_BYTES = 786432;

} // namespace

void AudioDecoder::FrameDeleter::operator()(AVFrame* frame) const
{
    // The FFmpeg call takes the pointer's address and nulls it; here that is only the parameter,
    // as the owning unique_ptr drops its own copy.
    av_frame_free(&frame);
}

void AudioDecoder::PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder() = default;

void AudioDecoder::SetOutputFormat(int sampleRate, int channels)
{
    m_outputRate = sampleRate;
    m_outputChannels = channels;
}

bool AudioDecoder::IsCancelSourceStopping() const
{
    return m_cancelSource && m_cancelSource->IsStopRequested();
}

bool AudioDecoder::DecodeToWave(int seconds, ProgressCallback* progress, bool showProgress)
{
    m_progress = progress;
    if (m_flacDecoder)
        return DecodeFlac(seconds, progress, showProgress);
    if (!m_audioOpened)
        return false;
    return DecodeStream(seconds, progress, showProgress);
}

bool AudioDecoder::DecodeFlac(int seconds, ProgressCallback* progress, bool showProgress)
{
    // The FLAC output is taken as 16-bit stereo. With 44100 and 2 fixed, a 44100 Hz file goes
    // straight into m_wave, while a 48000 Hz one is decoded into a local wave first and then
    // resampled. A fixed rate of 0 skips the conversion whatever the channel count.
    const bool fixed = m_outputRate && (m_outputRate != m_flacDecoder->GetSampleRate() || m_outputChannels != 2);
    if (!fixed)
        return m_flacDecoder->DecodeToWave(&m_wave, seconds, progress, showProgress) &&
               !ProgressCallback::IsCancelled(progress);

    WaveBuffer native;
    if (!m_flacDecoder->DecodeToWave(&native, seconds, progress, showProgress) ||
        ProgressCallback::IsCancelled(progress))
        return false;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    SampleConverter converter;
    if (!converter.Init(stereo, AV_SAMPLE_FMT_S16, native.GetSampleRate(), m_outputChannels, m_outputRate))
        return false;
    const uint8_t* input = native.GetData();
    std::vector<uint8_t> converted;
    // A stereo frame of 16-bit samples is 4 bytes, so 176400 bytes are 44100 frames. Flush must
    // follow, or the samples the resampler holds back would be missing from the end.
    if (!converter.Convert(&input, static_cast<int>(native.GetUsed() / 4), converted) || !converter.Flush(converted))
        return false;
    m_wave.SetChannels(m_outputChannels);
    m_wave.SetSampleRate(m_outputRate);
    m_wave.SetBitsPerSample(16);
    m_wave.Allocate(0);
    return m_wave.Append(converted.data(), static_cast<int>(converted.size()));
}

bool AudioDecoder::DecodeStream(int seconds, ProgressCallback* progress, bool showProgress)
{
    const int channels = m_outputChannels ? m_outputChannels : m_audioDecoder->ch_layout.nb_channels;
    const int rate = m_outputRate ? m_outputRate : m_audioDecoder->sample_rate;
    SampleConverter converter;
    if (channels <= 0 || rate <= 0 ||
        !converter.Init(m_audioDecoder->ch_layout, m_audioDecoder->sample_fmt, m_audioDecoder->sample_rate, channels,
                        rate))
        return false;
    m_wave.SetChannels(channels);
    m_wave.SetSampleRate(rate);
    m_wave.SetBitsPerSample(16);

    // A whole-file decode runs to the end of the audio: the container's
    // duration only sizes the buffer, as it can be short (a VBR MP3 without
    // a header) and must never cut a song that is burned.
    const bool wholeFile = seconds < 1;
    const int sizedSeconds = wholeFile ? GetDuration() : seconds;
    m_wave.Allocate(sizedSeconds);
    // One second beyond the size asked: 10 seconds of 16-bit stereo at 44100 Hz give 176400 * 11 =
    // 1940400 bytes. The cast comes first so that the product is worked out in 64 bits.
    const uint64_t total = static_cast<uint64_t>(m_wave.GetBytesPerSecond()) * (sizedSeconds + 1);
    const bool reporting = progress && showProgress;
    if (reporting)
        progress->Start(static_cast<int>(total), _("Decoding").wc_str());

    m_samples.reserve(SAMPLE_BUFFER_BYTES);
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_frame || !m_packet)
        return false;
    m_endOfInput = false;
    bool result = true;
    uint64_t decoded = 0;
    while (DecodePacket(converter)) {
        if (ProgressCallback::IsCancelled(progress))
            break;
        if (IsCancelSourceStopping()) {
            result = false;
            break;
        }
        m_wave.Append(m_samples.data(), static_cast<int>(m_samples.size()));
        decoded += m_samples.size();
        if (reporting)
            progress->SetProgress(static_cast<int>(std::min<uint64_t>(decoded, INT32_MAX)));
        // The limit is tested after the append, so the wave can pass total by part of a packet's
        // samples.
        if (!wholeFile && decoded >= total)
            break;
    }
    // Assigning a new vector gives the memory back; clear would keep the capacity.
    m_samples = std::vector<uint8_t>();
    m_frame.reset();
    m_packet.reset();

    if (decoded == 0)
        result = false;
    if (ProgressCallback::IsCancelled(progress))
        result = false;
    else if (reporting)
        progress->Finish();
    return result;
}

bool AudioDecoder::DecodePacket(SampleConverter& converter)
{
    m_samples.clear();
    AVFrame* frame = m_frame.get();
    AVPacket* packet = m_packet.get();
    for (;;) {
        // Frames the decoder already holds come first.
        while (avcodec_receive_frame(m_audioDecoder, frame) == 0) {
            converter.Convert(frame->extended_data, frame->nb_samples, m_samples);
            av_frame_unref(frame);
        }
        if (!m_samples.empty())
            return true;
        // The decoder is drained by now, so what is left is the converter's tail. It goes out as
        // one last batch, and the call after it finds nothing and ends the loop.
        if (m_endOfInput)
            return converter.Flush(m_samples) && !m_samples.empty();

        const int read = av_read_frame(m_container, packet);
        if (read < 0) {
            // The end of the file (or a cut in it): drain the decoder.
            m_endOfInput = true;
            // A null packet puts the decoder into draining mode; the next turn then collects the
            // frames it kept back.
            avcodec_send_packet(m_audioDecoder, nullptr);
            continue;
        }
        if (packet->stream_index == m_audioStream)
            avcodec_send_packet(m_audioDecoder, packet);  // a broken packet is skipped
        // av_read_frame gives a reference with each packet, so packets of other streams have to be
        // released too.
        av_packet_unref(packet);
    }
}

bool AudioDecoder::SaveWaveFile(const wxString& path)
{
    ReplacingFileStream file(path);
    if (!file.IsOk())
        return false;
    file.Write(m_wave.GetHeader(), WaveBuffer::HeaderSize);
    if (m_wave.GetUsed())
        file.Write(m_wave.GetData(), m_wave.GetUsed());
    return file.IsOk() && file.Commit();
}
