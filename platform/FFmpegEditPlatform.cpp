/*
 * Probes media files, lists the encoders at hand and renders a timeline of clips into an AVI
 * written to a wx stream. Rendering goes picture by picture: the source on screen is decoded and
 * fitted to the frame, the result is converted and encoded, and then sound is read and encoded
 * until it has caught up. Readers open when their source is first needed, decode forward without
 * turning back and are dropped once the timeline has passed them, so times must be asked for in
 * rising order. Packets from both encoders go through one muxer, whose bytes reach the stream by
 * way of two callbacks. Library objects sit in unique_ptr types with matching deleters, so an
 * early return on failure frees what was opened.
 */
#include "platform/FFmpegEditPlatform.h"

#include "platform/AnsiFilePath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// Closes the file as well as freeing the context, which avformat_free_context alone would not do.
// The library call wants the address of the pointer so that it can null it; here that is just the
// by-value parameter. unique_ptr does not call a deleter for null.
struct InputDeleter
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;

struct CodecDeleter
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct PacketDeleter
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// Unlike its neighbours this call takes the pointer itself, not its address.
struct ScalerDeleter
{
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;

struct ResamplerDeleter
{
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;

// For an output whose I/O context was made by OpenIo. The muxer context does not own such a pb, so
// it has to be released here, before the context that points to it.
struct OutputDeleter
{
    void operator()(AVFormatContext* context) const
    {
        if (context->pb) {
            // The buffer is freed through pb and not through the pointer first handed over,
            // because libavformat may have replaced it meanwhile. It has to go before
            // avio_context_free, which leaves the buffer alone.
            av_freep(&context->pb->buffer);
            avio_context_free(&context->pb);
        }
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

// The sound is mixed as interleaved stereo floats.
constexpr AVSampleFormat MIX_FORMAT = AV_SAMPLE_FMT_FLT;
// A sample count times this gives the number of floats: 1024 samples are 2048 floats. Buffer sizes
// and offsets below mix both units, so check which one is meant.
constexpr int MIX_CHANNELS = 2;
// Fills silence when an encoder takes frames of any size.
constexpr int DEFAULT_AUDIO_FRAME = 1024;
// A decoded frame this close after the wanted time still counts as on time.
constexpr double TIME_TOLERANCE = 1e-3;

// A null text gives an empty string.
wxString MakeString(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

// The file protocol is named so that no part of a file name reads as another one.
InputPtr OpenInput(const wxString& file)
{
    // The name is built into a string of its own, as the AnsiFilePath is a temporary that is gone
    // after this statement.
    const std::string name = std::string("file:") + AnsiFilePath(file).GetName();
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, name.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    // Ownership is taken before the streams are examined, so a failure there closes the file. When
    // the open itself fails, the library has already freed the context and nothing is left to
    // release.
    InputPtr input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return nullptr;
    return input;
}

// Serves both pictures and sound. Returns null when no decoder exists for the stream's codec or
// when it cannot be set up from the stream's parameters; the readers treat that as a failure to
// open.
CodecPtr OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

// Seconds at which the stream's own clock begins, 0 when it is unknown. Timestamps in a file need
// not start at 0, so this is added when seeking and taken off again when a frame's time is worked
// out; both sides must agree or the in point shifts.
double StreamStart(const AVStream* stream)
{
    return stream->start_time == AV_NOPTS_VALUE ? 0.0 : stream->start_time * av_q2d(stream->time_base);
}

// Positions the input a little before media seconds into the stream; the
// decoders then pass over what lies before.
void SeekTo(AVFormatContext* input, const AVStream* stream, double media)
{
    if (media <= 0)
        return;
    // The target is in the stream's time base. With a time base of 1/25, a start of 0 and media
    // 2.0 it is 50. The backward flag picks a key frame at or before it, so decoding can begin
    // cleanly and nothing from the in point on is missed.
    const int64_t target = static_cast<int64_t>((StreamStart(stream) + media) / av_q2d(stream->time_base));
    av_seek_frame(input, stream->index, target, AVSEEK_FLAG_BACKWARD);
}

// Where a picture of size goes in frame, keeping its shape, centred.
wxRect FitRect(const wxSize& size, const wxSize& frame)
{
    // An empty size has no shape to keep and would divide by zero below.
    if (size.x <= 0 || size.y <= 0)
        return wxRect();
    // The smaller ratio makes both sides fit. For 1920x1080 in 640x480 the ratios are 0.333 and
    // 0.444, so the picture becomes 640x360 and is placed at (0, 60).
    const double scale = std::min(double(frame.x) / size.x, double(frame.y) / size.y);
    // The lower bound of 1 keeps very thin pictures visible: 4000x1 in 640x480 scales by 0.16,
    // which would round the height to 0. The upper bound keeps rounding from passing the frame, on
    // which the drawing code relies as it writes straight into the canvas.
    const int width = std::clamp(static_cast<int>(std::lround(size.x * scale)), 1, frame.x);
    const int height = std::clamp(static_cast<int>(std::lround(size.y * scale)), 1, frame.y);
    return wxRect((frame.x - width) / 2, (frame.y - height) / 2, width, height);
}

// Reads the next decoded frame of one stream of input; false at its end or
// on an error (which sets failed).
class StreamDecoder
{
public:
    // Input and decoder are borrowed and must outlive this object. It reads packets from the input
    // for itself and drops those of other streams, so two of them cannot share one input.
    StreamDecoder(AVFormatContext* input, int stream, AVCodecContext* decoder)
        : m_input(input), m_stream(stream), m_decoder(decoder), m_packet(av_packet_alloc())
    {
    }

    // Asks the decoder first and feeds it a packet only when it wants more, since one packet may
    // give no frame or several. The flag failed is set on errors but never cleared, so the caller
    // starts it at false; that is how an error is told from a plain end.
    bool Next(AVFrame* frame, bool& failed)
    {
        for (;;) {
            const int received = avcodec_receive_frame(m_decoder, frame);
            if (received == 0)
                return true;
            // After the drain request nothing more can be fed, so a decoder still asking for input
            // counts as finished. Without the m_drained test the loop would go on reading at the
            // end of the file.
            if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && m_drained))
                return false;
            if (received != AVERROR(EAGAIN) || !m_packet) {
                failed = true;
                return false;
            }
            const int read = av_read_frame(m_input, m_packet.get());
            if (read == AVERROR_EOF) {
                // A null packet tells the decoder that the input is over, and it then hands out
                // the frames it held back for reordering or delay. Without it the last pictures of
                // many clips would be lost.
                avcodec_send_packet(m_decoder, nullptr);
                m_drained = true;
                continue;
            }
            if (read < 0) {
                failed = true;
                return false;
            }
            // A packet of another stream counts as sent with success and is dropped just below.
            const int sent = m_packet->stream_index == m_stream ? avcodec_send_packet(m_decoder, m_packet.get()) : 0;
            // The decoder keeps its own reference to the data, so ours is released whether or not
            // sending worked. The packet is then free for the next read.
            av_packet_unref(m_packet.get());
            // A damaged packet is passed over, as players do.
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                failed = true;
                return false;
            }
        }
    }

private:
    AVFormatContext* m_input;
    int m_stream;
    AVCodecContext* m_decoder;
    PacketPtr m_packet;
    bool m_drained = false;
};

// The pictures of one video source, drawn fitted into an RGB canvas.
class VideoReader
{
public:
    VideoReader(const EditSource& source, const wxSize& frame, const FFmpegEditPlatform::PictureReader& readPicture)
        : m_source(source), m_frame(frame), m_readPicture(readPicture)
    {
    }

    bool IsStill() const { return m_source.still; }

    // Must succeed before Draw is called. A file without a video stream also succeeds, but leaves
    // m_reader null, and Draw takes that as black.
    bool Open()
    {
        if (m_source.still)
            return OpenStill();
        m_input = OpenInput(m_source.file);
        if (!m_input)
            return false;
        const int index = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A clip without pictures draws black.
        if (index < 0)
            return true;
        m_stream = m_input->streams[index];
        m_decoder = OpenDecoder(m_stream);
        if (!m_decoder)
            return false;
        // The seek comes before the first packet is read, so the new decoder holds nothing from
        // another position. Pictures between the key frame and the in point are decoded and passed
        // over in Advance.
        SeekTo(m_input.get(), m_stream, m_source.mediaStart);
        m_reader = std::make_unique<StreamDecoder>(m_input.get(), index, m_decoder.get());
        m_current.reset(av_frame_alloc());
        m_pending.reset(av_frame_alloc());
        return m_current && m_pending;
    }

    // Draws the picture at media seconds into canvas (RGB24, frame size, black).
    bool Draw(double media, AVFrame* canvas)
    {
        if (m_source.still) {
            DrawStill(canvas);
            return true;
        }
        // The canvas is already black, so a clip without pictures, or one that has not yielded
        // any, simply leaves it as it is.
        if (!m_reader)
            return true;
        if (!Advance(media))
            return false;
        if (!m_haveCurrent)
            return true;
        const wxRect place = FitRect(wxSize(m_current->width, m_current->height), m_frame);
        // The cached context is reused while sizes and format stay the same, and freed and
        // replaced when a clip changes them midway. The pointer has to be released first: the
        // library may free it, and reset would then free it a second time.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), m_current->width, m_current->height,
                                            static_cast<AVPixelFormat>(m_current->format), place.width,
                                            place.height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr,
                                            nullptr));
        if (!m_scaler)
            return false;
        // Points at the top left corner of the fitted picture inside the canvas, at 3 bytes a
        // pixel. A place at (0, 60) starts 60 * linesize bytes in. The stride remains that of the
        // whole canvas, so the black margins are not touched.
        uint8_t* target[4] = {canvas->data[0] + place.y * canvas->linesize[0] + place.x * 3, nullptr, nullptr,
                              nullptr};
        const int strides[4] = {canvas->linesize[0], 0, 0, 0};
        sws_scale(m_scaler.get(), m_current->data, m_current->linesize, 0, m_current->height, target, strides);
        return true;
    }

private:
    // Does the costly work once: the picture is scaled to its final size and blended, and
    // DrawStill then only copies rows.
    bool OpenStill()
    {
        wxImage image;
        if (!m_readPicture(m_source.file, image) || !image.IsOk())
            return false;
        m_place = FitRect(image.GetSize(), m_frame);
        if (m_place.GetSize() != image.GetSize())
            image.Rescale(m_place.width, m_place.height, wxIMAGE_QUALITY_HIGH);
        // Transparent parts show the black behind.
        if (image.HasAlpha()) {
            // Blends over black by scaling each channel with its alpha: 200 at alpha 128 becomes
            // 200 * 128 / 255 = 100. This comes after the rescale, so the alpha values match the
            // final pixels one to one.
            unsigned char* rgb = image.GetData();
            const unsigned char* alpha = image.GetAlpha();
            for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + c] = static_cast<unsigned char>(rgb[i * 3 + c] * alpha[i] / 255);
        }
        m_still = image;
        return true;
    }

    // Copies row by row because the canvas lines may be padded beyond width * 3, while wxImage
    // rows are packed.
    void DrawStill(AVFrame* canvas) const
    {
        const unsigned char* rows = m_still.GetData();
        const size_t rowBytes = static_cast<size_t>(m_place.width) * 3;
        for (int y = 0; y < m_place.height; ++y)
            std::memcpy(canvas->data[0] + (m_place.y + y) * canvas->linesize[0] + m_place.x * 3,
                        rows + y * rowBytes, rowBytes);
    }

    // Seconds since the stream's start, comparable with the media times Draw gets. A frame without
    // a timestamp takes the time of the picture before it, so it follows that one without a wait.
    double FrameTime(const AVFrame* frame) const
    {
        const int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE)
            return m_lastTime;
        return stamp * av_q2d(m_stream->time_base) - StreamStart(m_stream);
    }

    // Makes the current picture the last one due at media seconds.
    bool Advance(double media)
    {
        bool failed = false;
        while (!m_ended) {
            if (!m_havePending) {
                if (!m_reader->Next(m_pending.get(), failed)) {
                    m_ended = true;
                    break;
                }
                m_havePending = true;
            }
            const double time = FrameTime(m_pending.get());
            // The first picture is shown even when it starts a little late.
            if (m_haveCurrent && time > media + TIME_TOLERANCE)
                break;
            m_lastTime = time;
            // Swapping moves the picture without copying pixels. What was current is now in
            // m_pending and is let go on the next line, which leaves an empty frame for the
            // decoder.
            std::swap(m_current, m_pending);
            av_frame_unref(m_pending.get());
            m_haveCurrent = true;
            m_havePending = false;
        }
        // A plain end is no failure; only a read or decode error makes Draw fail.
        return !failed;
    }

    EditSource m_source;
    wxSize m_frame;
    // A reference to the platform's own reader function, which must outlive this object. It does,
    // as rendering finishes within the platform's call.
    const FFmpegEditPlatform::PictureReader& m_readPicture;
    InputPtr m_input;
    // Belongs to m_input and is valid as long as that is.
    const AVStream* m_stream = nullptr;
    CodecPtr m_decoder;
    // Borrows m_input and m_decoder. It is declared after them so that it is destroyed first.
    std::unique_ptr<StreamDecoder> m_reader;
    FramePtr m_current;
    FramePtr m_pending;
    ScalerPtr m_scaler;
    bool m_haveCurrent = false;
    bool m_havePending = false;
    // Set only when nothing is pending, so no decoded picture is lost by it.
    bool m_ended = false;
    double m_lastTime = 0;
    wxImage m_still;
    wxRect m_place;
};

// The sound of one source from its in point, as interleaved stereo floats at
// the movie's rate.
class AudioReader
{
public:
    explicit AudioReader(const EditSource& source) : m_source(source) {}

    bool Open()
    {
        m_input = OpenInput(m_source.file);
        if (!m_input)
            return false;
        const int index = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // A file without sound is no failure. With m_reader left null, Decode reports the end at
        // once and Read gives silence.
        if (index < 0)
            return true;
        const AVStream* stream = m_input->streams[index];
        m_decoder = OpenDecoder(stream);
        if (!m_decoder)
            return false;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* raw = nullptr;
        // The output side comes first in this call, then the input side. Rate, sample format and
        // channels are converted in one go, so the rest of the class deals in samples at the
        // output rate.
        if (swr_alloc_set_opts2(&raw, &stereo, MIX_FORMAT, FFmpegEditPlatform::SAMPLE_RATE, &m_decoder->ch_layout,
                                m_decoder->sample_fmt, m_decoder->sample_rate, 0, nullptr) < 0)
            return false;
        m_resampler.reset(raw);
        if (swr_init(raw) < 0)
            return false;
        SeekTo(m_input.get(), stream, m_source.mediaStart);
        m_stream = stream;
        m_reader = std::make_unique<StreamDecoder>(m_input.get(), index, m_decoder.get());
        m_frame.reset(av_frame_alloc());
        return m_frame != nullptr;
    }

    // Fills count stereo samples, silence after the sound's end.
    bool Read(float* samples, int count)
    {
        while (static_cast<int>(m_buffer.size() - m_used) < count * MIX_CHANNELS && !m_ended) {
            if (!Decode())
                return false;
        }
        const size_t available = std::min(m_buffer.size() - m_used, static_cast<size_t>(count) * MIX_CHANNELS);
        std::copy_n(m_buffer.begin() + static_cast<ptrdiff_t>(m_used), available, samples);
        std::fill(samples + available, samples + static_cast<size_t>(count) * MIX_CHANNELS, 0.0f);
        m_used += available;
        // Used floats are cut off only once more than 65536 have gathered, about 0.74 seconds of
        // stereo. Doing so on each call would move the remaining data every time.
        if (m_used > 1 << 16) {
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<ptrdiff_t>(m_used));
            m_used = 0;
        }
        return true;
    }

private:
    // Takes one frame into m_buffer, or marks the end. A true result does not mean that samples
    // were added; Read loops on until it has enough or m_ended is set.
    bool Decode()
    {
        if (!m_reader) {
            m_ended = true;
            return true;
        }
        bool failed = false;
        const bool got = m_reader->Next(m_frame.get(), failed);
        if (failed)
            return false;
        if (!got) {
            m_ended = true;
            // The resampler holds back a few samples between calls. A null input makes it give out
            // this tail.
            return Convert(nullptr, 0);
        }
        // The seek lands at or before the in point, so the first frame tells how much to drop.
        // With an in point of 2.0 and a first frame at 1.9, that is 0.1 * 44100 = 4410 samples. A
        // frame at or after the in point drops nothing.
        if (m_first) {
            m_first = false;
            if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE) {
                const double time =
                    m_frame->best_effort_timestamp * av_q2d(m_stream->time_base) - StreamStart(m_stream);
                m_skip = std::max<int64_t>(
                    0, std::llround((m_source.mediaStart - time) * FFmpegEditPlatform::SAMPLE_RATE));
            }
        }
        const bool converted = Convert(const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
        av_frame_unref(m_frame.get());
        return converted;
    }

    bool Convert(const uint8_t** input, int count)
    {
        // An upper bound that includes what the resampler still holds. The real number comes from
        // swr_convert, and only that many samples are kept.
        const int room = swr_get_out_samples(m_resampler.get(), count);
        if (room < 0)
            return false;
        if (room == 0)
            return true;
        std::vector<float> converted(static_cast<size_t>(room) * MIX_CHANNELS);
        uint8_t* output = reinterpret_cast<uint8_t*>(converted.data());
        const int made = swr_convert(m_resampler.get(), &output, room, input, count);
        if (made < 0)
            return false;
        // The skip may span several frames. With 4410 to drop and 1024 made each time, four calls
        // lose everything, and the fifth drops the last 314 and keeps 710. It is counted after
        // resampling, so it is in output samples.
        const int64_t skipped = std::min<int64_t>(m_skip, made);
        m_skip -= skipped;
        m_buffer.insert(m_buffer.end(), converted.begin() + skipped * MIX_CHANNELS,
                        converted.begin() + static_cast<ptrdiff_t>(made) * MIX_CHANNELS);
        return true;
    }

    EditSource m_source;
    InputPtr m_input;
    const AVStream* m_stream = nullptr;
    CodecPtr m_decoder;
    ResamplerPtr m_resampler;
    std::unique_ptr<StreamDecoder> m_reader;
    FramePtr m_frame;
    std::vector<float> m_buffer;
    // Floats, not stereo samples, already taken from the front of m_buffer.
    size_t m_used = 0;
    int64_t m_skip = 0;
    bool m_first = true;
    bool m_ended = false;
};

// Called by libavformat when its buffer is full or flushed; opaque is the stream given in OpenIo.
// A short write is reported as an error, so a full disk ends the rendering.
int WriteToStream(void* opaque, uint8_t* buffer, int size)
{
    wxOutputStream* out = static_cast<wxOutputStream*>(opaque);
    out->Write(buffer, static_cast<size_t>(size));
    return out->LastWrite() == static_cast<size_t>(size) ? size : AVERROR(EIO);
}

// The AVI muxer goes back to fill in sizes and counts it did not know when it wrote the header, so
// the stream has to be able to seek.
int64_t SeekInStream(void* opaque, int64_t offset, int whence)
{
    wxOutputStream* out = static_cast<wxOutputStream*>(opaque);
    // The force flag is merged into whence and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    // This value asks for the total size instead of a move. The answer is that it is not
    // supported.
    if (whence == AVSEEK_SIZE)
        return AVERROR(ENOSYS);
    const wxSeekMode mode = whence == SEEK_CUR ? wxFromCurrent : whence == SEEK_END ? wxFromEnd : wxFromStart;
    const wxFileOffset position = out->SeekO(offset, mode);
    return position == wxInvalidOffset ? AVERROR(EIO) : position;
}

// A source's stretch of the timeline in units (frames or samples) of rate.
struct Span
{
    int64_t first;
    int64_t end;
};

// The end is exclusive. Both edges are rounded by the same rule, so two sources that meet at one
// time also meet at one frame, with no gap or overlap. From 1.0 to 2.5 seconds at 25 gives 25 and
// 63, that is frames 25 to 62.
Span SpanOf(const EditSource& source, int rate)
{
    return {std::llround(source.timelineStart * rate), std::llround(source.timelineStop * rate)};
}

class AviWriter
{
public:
    // Keeps pointers into the timeline, which must outlive the writer. The two lists are filled
    // only here, so the address of an entry stays good for m_lastShown. Their order matters for
    // pictures, where a later entry covers an earlier one.
    AviWriter(const EditTimeline& timeline, wxOutputStream& out, const wxSize& frame,
              const FFmpegEditPlatform::PictureReader& readPicture)
        : m_timeline(timeline), m_out(out), m_frame(frame), m_readPicture(readPicture)
    {
        for (const EditGroup& group : timeline.groups)
            for (const EditTrack& track : group.tracks)
                for (const EditSource& source : track.sources)
                    (group.video ? m_videoSources : m_audioSources).push_back(Source{&source, nullptr, nullptr});
    }

    // The order is fixed: encoders add their streams to the output, the header needs both streams,
    // and the trailer needs everything written before it. The result names the stage that failed.
    // To be called once per object, as the sample count and readers are not set back.
    EditRenderResult Run(const wxString& videoEncoder, const wxString& audioEncoder)
    {
        AVFormatContext* raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "avi", nullptr) < 0)
            return EditRenderResult::HEADER_FAILED;
        m_output.reset(raw);
        // The sound encoder's first packets come before 0; shifting every
        // stream after them would put gaps into the pictures.
        m_output->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
        if (!OpenVideoEncoder(videoEncoder))
            return EditRenderResult::VIDEO_ENCODER_FAILED;
        if (!OpenAudioEncoder(audioEncoder))
            return EditRenderResult::AUDIO_ENCODER_FAILED;
        if (!OpenIo() || avformat_write_header(m_output.get(), nullptr) < 0)
            return EditRenderResult::HEADER_FAILED;
        if (!WriteStreams())
            return EditRenderResult::STREAM_FAILED;
        if (av_write_trailer(m_output.get()) < 0)
            return EditRenderResult::TRAILER_FAILED;
        return EditRenderResult::DONE;
    }

private:
    // A timeline entry with its reader, which is null before the source is first needed and again
    // after its end. Which of the two readers is used depends on the list the entry is in.
    struct Source
    {
        const EditSource* source;
        std::unique_ptr<VideoReader> video;
        std::unique_ptr<AudioReader> audio;
    };

    bool OpenVideoEncoder(const wxString& name)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name(name.utf8_str());
        // The name may belong to an encoder of the other kind, which would not fit the fields set
        // below.
        if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
            return false;
        m_videoEncoder.reset(avcodec_alloc_context3(codec));
        if (!m_videoEncoder)
            return false;
        AVCodecContext* encoder = m_videoEncoder.get();
        encoder->width = m_frame.x;
        encoder->height = m_frame.y;
        // One tick is one picture, so the frame index serves directly as the timestamp.
        encoder->time_base = AVRational{1, FFmpegEditPlatform::FRAME_RATE};
        encoder->framerate = AVRational{FFmpegEditPlatform::FRAME_RATE, 1};
        // The first format the encoder lists is used; one that lists none gets planar YUV.
        encoder->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        // Some containers keep codec setup data in the header instead of the packets. The encoder
        // has to know before it is opened.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, codec, nullptr) < 0)
            return false;
        m_videoStream = avformat_new_stream(m_output.get(), nullptr);
        if (!m_videoStream || avcodec_parameters_from_context(m_videoStream->codecpar, encoder) < 0)
            return false;
        m_videoStream->time_base = encoder->time_base;

        // Each picture is first put together on the RGB canvas and then turned into the encoder's
        // format in m_picture. Both have the size of the output frame, so this converter does not
        // resize.
        m_canvas.reset(MakePicture(AV_PIX_FMT_RGB24));
        m_picture.reset(MakePicture(encoder->pix_fmt));
        m_converter.reset(sws_getContext(m_frame.x, m_frame.y, AV_PIX_FMT_RGB24, m_frame.x, m_frame.y,
                                         encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr));
        return m_canvas && m_picture && m_converter;
    }

    AVFrame* MakePicture(AVPixelFormat format) const
    {
        AVFrame* picture = av_frame_alloc();
        if (!picture)
            return nullptr;
        picture->format = format;
        picture->width = m_frame.x;
        picture->height = m_frame.y;
        // On failure av_frame_free also sets picture to null, so the return below gives null.
        if (av_frame_get_buffer(picture, 0) < 0)
            av_frame_free(&picture);
        return picture;
    }

    bool OpenAudioEncoder(const wxString& name)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name(name.utf8_str());
        if (!codec || codec->type != AVMEDIA_TYPE_AUDIO)
            return false;
        m_audioEncoder.reset(avcodec_alloc_context3(codec));
        if (!m_audioEncoder)
            return false;
        AVCodecContext* encoder = m_audioEncoder.get();
        encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = FFmpegEditPlatform::SAMPLE_RATE;
        encoder->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        encoder->bit_rate = FFmpegEditPlatform::AUDIO_BIT_RATE;
        encoder->time_base = AVRational{1, FFmpegEditPlatform::SAMPLE_RATE};
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, codec, nullptr) < 0)
            return false;
        m_audioStream = avformat_new_stream(m_output.get(), nullptr);
        if (!m_audioStream || avcodec_parameters_from_context(m_audioStream->codecpar, encoder) < 0)
            return false;
        m_audioStream->time_base = encoder->time_base;
        // The frame size is known only after the encoder is opened. Encoders that take any size
        // report 0 and get the default.
        m_audioFrameSize = encoder->frame_size > 0 ? encoder->frame_size : DEFAULT_AUDIO_FRAME;

        // Goes from the stereo floats to the encoder's sample format. Rate and channels are the
        // same on both sides, so it gives out as many samples as it takes in, which WriteSound
        // checks.
        SwrContext* raw = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&raw, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate, &stereo,
                                MIX_FORMAT, FFmpegEditPlatform::SAMPLE_RATE, 0, nullptr) < 0)
            return false;
        m_sampleConverter.reset(raw);
        m_sound.reset(av_frame_alloc());
        return m_sound && swr_init(raw) >= 0;
    }

    bool OpenIo()
    {
        constexpr int BUFFER_SIZE = 1 << 16;
        // libavformat may free or resize this buffer itself, so it has to come from av_malloc.
        // Once the I/O context exists, OutputDeleter looks after it; until then a failure must
        // free it here.
        unsigned char* buffer = static_cast<unsigned char*>(av_malloc(BUFFER_SIZE));
        if (!buffer)
            return false;
        m_output->pb = avio_alloc_context(buffer, BUFFER_SIZE, 1, &m_out, nullptr, WriteToStream, SeekInStream);
        if (!m_output->pb) {
            av_free(buffer);
            return false;
        }
        // Tells libavformat that pb belongs to the caller and is not to be closed by it.
        m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
        return true;
    }

    // Pictures lead and sound follows closely, so that the muxer need not hold back many packets
    // of one stream while it waits for the other.
    bool WriteStreams()
    {
        const double length = m_timeline.GetLength();
        const int64_t frames = std::llround(length * FFmpegEditPlatform::FRAME_RATE);
        const int64_t samples = std::llround(length * FFmpegEditPlatform::SAMPLE_RATE);
        for (int64_t index = 0; index < frames; ++index) {
            if (!WritePicture(index))
                return false;
            // Sound is due up to the end of the picture just written, 1764 samples each. With 1024
            // to a frame, picture 0 is followed by two frames, reaching 2048, and picture 1, due
            // at 3528, by two more, reaching 4096.
            const int64_t due = std::min(samples, (index + 1) * FFmpegEditPlatform::SAMPLE_RATE /
                                                      FFmpegEditPlatform::FRAME_RATE);
            while (m_samplesDone < due)
                if (!WriteSound(samples))
                    return false;
        }
        // The picture count is rounded, so the last picture may end before the sound does.
        while (m_samplesDone < samples)
            if (!WriteSound(samples))
                return false;
        // A null frame drains each encoder of the packets it still holds. This has to come before
        // the trailer.
        return Encode(m_videoEncoder.get(), m_videoStream, nullptr) &&
               Encode(m_audioEncoder.get(), m_audioStream, nullptr);
    }

    bool WritePicture(int64_t index)
    {
        Source* shown = nullptr;
        // Goes through every source without stopping early, so the last match wins and those
        // already over are closed. One that is covered keeps its reader and catches up when it
        // shows again.
        for (Source& candidate : m_videoSources) {
            const Span span = SpanOf(*candidate.source, FFmpegEditPlatform::FRAME_RATE);
            if (index >= span.end)
                candidate.video.reset();
            else if (index >= span.first)
                shown = &candidate;
        }
        // A picture that stays on screen is converted once.
        const bool same = shown && shown->video && shown == m_lastShown && shown->video->IsStill();
        if (!same && !DrawPicture(shown, index))
            return false;
        m_lastShown = shown;
        m_picture->pts = index;
        return Encode(m_videoEncoder.get(), m_videoStream, m_picture.get());
    }

    bool DrawPicture(Source* shown, int64_t index)
    {
        // The encoder may still hold a reference to the picture sent last. Drawing into shared
        // data would change a picture not yet encoded, so this makes a private copy when needed.
        if (av_frame_make_writable(m_canvas.get()) < 0 || av_frame_make_writable(m_picture.get()) < 0)
            return false;
        // Clears the padding too. Zero is black in RGB, and this is what shows beside a fitted
        // picture or where no source is on screen.
        std::memset(m_canvas->data[0], 0, static_cast<size_t>(m_canvas->linesize[0]) * m_frame.y);
        if (shown) {
            if (!shown->video) {
                shown->video = std::make_unique<VideoReader>(*shown->source, m_frame, m_readPicture);
                if (!shown->video->Open())
                    return false;
            }
            const Span span = SpanOf(*shown->source, FFmpegEditPlatform::FRAME_RATE);
            // Time in the media follows from the distance to the source's first frame. With an in
            // point of 3.0, a span from frame 50 and index 60 it is 3.0 + 10 / 25 = 3.4.
            const double media =
                shown->source->mediaStart + double(index - span.first) / FFmpegEditPlatform::FRAME_RATE;
            if (!shown->video->Draw(media, m_canvas.get()))
                return false;
        }
        sws_scale(m_converter.get(), m_canvas->data, m_canvas->linesize, 0, m_frame.y, m_picture->data,
                  m_picture->linesize);
        return true;
    }

    // One encoder frame of sound from m_samplesDone on.
    bool WriteSound(int64_t total)
    {
        // A full encoder frame, except at the very end: 44100 samples make 43 frames of 1024 and a
        // last one of 68. Only the final frame may be short for encoders with a fixed size.
        const int count = static_cast<int>(std::min<int64_t>(m_audioFrameSize, total - m_samplesDone));
        const int64_t first = m_samplesDone;
        const int64_t end = first + count;
        // Starts from silence, which remains wherever no source reaches.
        m_mix.assign(static_cast<size_t>(count) * MIX_CHANNELS, 0.0f);
        for (Source& candidate : m_audioSources) {
            const Span span = SpanOf(*candidate.source, FFmpegEditPlatform::SAMPLE_RATE);
            // The part of this source that falls into the frame. For a frame from 1024 to 2048 and
            // a source starting at 1500, it is 1500 to 2048: 548 samples, placed 476 samples or
            // 952 floats into m_mix. Later frames carry on without a gap, so the reader stays in
            // step.
            const int64_t from = std::max(span.first, first);
            const int64_t to = std::min(span.end, end);
            if (from < to) {
                if (!candidate.audio) {
                    candidate.audio = std::make_unique<AudioReader>(*candidate.source);
                    if (!candidate.audio->Open())
                        return false;
                }
                if (!candidate.audio->Read(m_mix.data() + (from - first) * MIX_CHANNELS, static_cast<int>(to - from)))
                    return false;
            }
            if (span.end <= end)
                candidate.audio.reset();
        }

        // The encoder may still use the old samples through its own reference, so new buffers are
        // taken each time. The unref also resets the fields, and format, count and layout must be
        // set again before av_frame_get_buffer can size them.
        av_frame_unref(m_sound.get());
        m_sound->format = m_audioEncoder->sample_fmt;
        m_sound->sample_rate = m_audioEncoder->sample_rate;
        m_sound->nb_samples = count;
        if (av_channel_layout_copy(&m_sound->ch_layout, &m_audioEncoder->ch_layout) < 0 ||
            av_frame_get_buffer(m_sound.get(), 0) < 0)
            return false;
        const uint8_t* input = reinterpret_cast<const uint8_t*>(m_mix.data());
        if (swr_convert(m_sampleConverter.get(), m_sound->extended_data, count, &input, count) != count)
            return false;
        // In ticks of 1/44100 second, so the sample position is the timestamp.
        m_sound->pts = first;
        m_samplesDone = end;
        return Encode(m_audioEncoder.get(), m_audioStream, m_sound.get());
    }

    // Sends one frame and fetches each packet that is ready, so the encoder has room for the next
    // frame. A null frame starts the drain, which ends with AVERROR_EOF; in normal running
    // AVERROR(EAGAIN) ends the loop, and that is no error.
    bool Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame)
    {
        if (avcodec_send_frame(encoder, frame) < 0)
            return false;
        for (;;) {
            const int received = avcodec_receive_packet(encoder, m_packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return false;
            // The muxer may have chosen another time base for the stream when the header was
            // written, so the encoder's ticks are converted.
            av_packet_rescale_ts(m_packet.get(), encoder->time_base, stream->time_base);
            m_packet->stream_index = stream->index;
            // Takes over the packet's data and leaves m_packet blank, ready for the next round.
            if (av_interleaved_write_frame(m_output.get(), m_packet.get()) < 0)
                return false;
        }
    }

    const EditTimeline& m_timeline;
    wxOutputStream& m_out;
    const wxSize m_frame;
    const FFmpegEditPlatform::PictureReader& m_readPicture;
    std::vector<Source> m_videoSources;
    std::vector<Source> m_audioSources;
    OutputPtr m_output;
    CodecPtr m_videoEncoder;
    CodecPtr m_audioEncoder;
    // Both streams belong to m_output and are freed with it.
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    FramePtr m_canvas;
    FramePtr m_picture;
    ScalerPtr m_converter;
    FramePtr m_sound;
    ResamplerPtr m_sampleConverter;
    PacketPtr m_packet{av_packet_alloc()};
    std::vector<float> m_mix;
    int m_audioFrameSize = DEFAULT_AUDIO_FRAME;
    // Samples sent to the sound encoder so far, and at the same time the position of the next
    // frame on the timeline.
    int64_t m_samplesDone = 0;
    Source* m_lastShown = nullptr;
};

} // namespace

FFmpegEditPlatform::FFmpegEditPlatform(PictureReader readPicture) : m_readPicture(std::move(readPicture)) {}

// Fills info only when it returns true. The file is opened and examined here but no reader is
// kept, so rendering opens it again.
bool FFmpegEditPlatform::ProbeMedia(const wxString& file, bool still, EditMediaInfo& info)
{
    // The picture is really read, so one that cannot be decoded is turned down now. A still has no
    // length of its own and counts as one stream.
    if (still) {
        wxImage image;
        if (!m_readPicture(file, image) || !image.IsOk())
            return false;
        info.length = 0;
        info.streams = 1;
        return true;
    }
    InputPtr input = OpenInput(file);
    if (!input || input->nb_streams == 0)
        return false;
    // The first stream's duration is preferred, in its own time base: 250 ticks of 1/25 are 10
    // seconds. Failing that, the container's is used, in millionths of a second, so 12500000 gives
    // 12.5. If neither is known the length is 0.
    const AVStream* first = input->streams[0];
    if (first->duration != AV_NOPTS_VALUE && first->duration > 0)
        info.length = first->duration * av_q2d(first->time_base);
    else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        info.length = double(input->duration) / AV_TIME_BASE;
    else
        info.length = 0;
    bool video = false;
    bool audio = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        // Counts kinds, not streams: two sound tracks and one video track give 2. Cover art is
        // stored as a video stream but does not make the file a video.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            audio = true;
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                 !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = true;
    }
    info.streams = int(video) + int(audio);
    return true;
}

// Each entry holds a label to show and the encoder's name. RenderAvi looks encoders up by that
// name, so it is the second string that has to be passed on.
std::vector<EditCompressor> FFmpegEditPlatform::ListCompressors(EditCategory category)
{
    const bool video = category == EditCategory::VIDEO;
    const AVMediaType type = video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    const char* known = video ? "msvideo1" : "wmav2";
    std::vector<EditCompressor> compressors;
    // The preferred encoder is listed only when this build of the library has it. The loop below
    // leaves it out, so it does not appear twice.
    if (avcodec_find_encoder_by_name(known))
        compressors.push_back({video ? wxS("Microsoft Video 1") : wxS("WMAudio Encoder DMO"), wxString(known)});
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        if (!av_codec_is_encoder(codec) || codec->type != type || std::strcmp(codec->name, known) == 0)
            continue;
        compressors.push_back({MakeString(codec->long_name ? codec->long_name : codec->name), MakeString(codec->name)});
    }
    return compressors;
}

EditRenderResult FFmpegEditPlatform::RenderAvi(const EditTimeline& timeline, wxOutputStream& out,
                                               const wxString& videoEncoder, const wxString& audioEncoder,
                                               const wxSize& frameSize)
{
    // Integer division rounds each side down to a multiple of 4, so 642x361 becomes 640x360.
    // Microsoft Video 1 codes blocks of 4 by 4 pixels and needs such sizes.
    const wxSize frame(frameSize.x / 4 * 4, frameSize.y / 4 * 4);
    AviWriter writer(timeline, out, frame, m_readPicture);
    return writer.Run(videoEncoder, audioEncoder);
}

} // namespace platform
