#include "metadata/MediaDecoder.h"

#include "core/MediaFileTypes.h"
#include "core/PictureHeader.h"
#include "core/PictureSizing.h"
#include "core/RegularFile.h"
#include "metadata/FlacDecoder.h"
#include "metadata/TagCodecs.h"
#include "platform/AnsiFilePath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const int64_t LongVideoMs = 600000;   // videos longer than this are grabbed further in
const int64_t LongVideoGrabMs = 60000;
const int MaxTries = 100;             // pictures tried before giving up on dark ones
const int DarkSamples = 100;
const int DarkLimit = 75;
const int DarkLevel = 20;
const int FlacAudioType = 8;

// Decoder context for one stream, or null.
AVCodecContext* MakeContext(const AVStream* stream)
{
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    if (context && avcodec_parameters_to_context(context, stream->codecpar) < 0)
        avcodec_free_context(&context);
    if (context)
        context->pkt_timebase = stream->time_base;
    return context;
}

// Whether the container's header already tells what the decoders and the
// properties need of a clip: its length, and of each stream its codec, of a
// video its size and frame rate, of a sound its rate, channels and bit rate
// (MP4 and QuickTime clips do). The probe would then only decode the first
// picture, which the thumbnail decodes again; files without a video keep it.
bool HeaderTellsEnough(const AVFormatContext* container)
{
    if ((container->ctx_flags & AVFMTCTX_NOHEADER) || container->duration == AV_NOPTS_VALUE)
        return false;
    bool video = false;
    for (unsigned i = 0; i < container->nb_streams; ++i) {
        const AVStream* stream = container->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (parameters->codec_id == AV_CODEC_ID_NONE || parameters->width <= 0 || parameters->height <= 0 ||
                stream->r_frame_rate.num <= 0 || stream->r_frame_rate.den <= 0)
                return false;
            video = true;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (parameters->codec_id == AV_CODEC_ID_NONE || parameters->sample_rate <= 0 ||
                parameters->ch_layout.nb_channels <= 0 || parameters->bit_rate <= 0)
                return false;
        }
    }
    return video;
}

// Video pictures are held to the photo reader's pixel ceiling: a frame past
// it is refused before a buffer is allocated for it. The probe's decoders,
// which decode a picture of a stream whose container does not tell its pixel
// format, are held to it too; a size past it that they drop is the one the
// container told, for the video's properties.
bool FindStreamInfo(AVFormatContext* container)
{
    const unsigned count = container->nb_streams;
    std::vector<AVDictionary*> options(count, nullptr);
    std::vector<std::pair<int, int>> told(count);
    for (unsigned i = 0; i < count; ++i) {
        av_dict_set_int(&options[i], "max_pixels", int64_t(MAX_PICTURE_PIXELS), 0);
        told[i] = {container->streams[i]->codecpar->width, container->streams[i]->codecpar->height};
    }
    const int found = avformat_find_stream_info(container, options.empty() ? nullptr : options.data());
    for (unsigned i = 0; i < count; ++i) {
        av_dict_free(&options[i]);
        AVCodecParameters* parameters = container->streams[i]->codecpar;
        if (parameters->width == 0 && parameters->height == 0)
            std::tie(parameters->width, parameters->height) = told[i];
    }
    return found >= 0;
}

// A picture is dark when most sampled pixels have all of red, green and blue
// at 20 or less.
bool IsDark(const uint8_t* rgb, size_t pixels, std::minstd_rand& random)
{
    int dark = 0;
    for (int sample = 0; sample < DarkSamples; ++sample) {
        const uint8_t* pixel = rgb + 3 * (random() % pixels);
        if (pixel[0] <= DarkLevel && pixel[1] <= DarkLevel && pixel[2] <= DarkLevel && ++dark >= DarkLimit)
            return true;
    }
    return false;
}

// What a frame grab holds, released on every way out.
struct GrabResources
{
    AVFrame* picture = nullptr;

    ~GrabResources() { av_frame_free(&picture); }
};

// The scaler of a thread's last grab: grabs of same-sized videos (an import
// of many clips from one camera) make it once.
struct ThreadScaler
{
    SwsContext* context = nullptr;

    ~ThreadScaler() { sws_freeContext(context); }
};

ThreadScaler& CurrentThreadScaler()
{
    thread_local ThreadScaler scaler;
    return scaler;
}

// A source named by a scheme ("http://") is a stream; anything else is a file.
bool IsLocalPath(const wxString& path)
{
    const size_t scheme = path.find(wxS("://"));
    if (scheme == wxString::npos || scheme == 0)
        return true;
    for (size_t i = 0; i < scheme; ++i) {
        const wxUniChar c = path[i];
        if (!(wxIsalnum(c) || c == '+' || c == '-' || c == '.'))
            return true;
    }
    return false;
}

// FFmpeg reads the INFO list of a RIFF file (WAV, AVI) by the sizes it
// claims, allocating each entry at its claimed size, bounded only by the
// list's: a list claiming more than the file holds lets a file of kilobytes
// take gigabytes. Walks the chunk headers as FFmpeg does (into the lists of
// an AVI's header, over its frames); true when every INFO list lies within
// the file, or the file is no RIFF file.
bool InfoListsFitFile(int fd)
{
    struct stat info;
    uint8_t head[12];
    if (::fstat(fd, &info) != 0 || ::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head))
        return true;
    const bool bigEndian = std::memcmp(head, "RIFX", 4) == 0;
    if (!bigEndian && std::memcmp(head, "RIFF", 4) != 0 && std::memcmp(head, "RF64", 4) != 0)
        return true;
    const int64_t size = info.st_size;
    uint64_t dataSize = 0; // an RF64 file's, from its ds64 chunk
    for (int64_t at = 12; at + 8 <= size;) {
        uint8_t chunk[12];
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
        if (got < 8)
            break;
        uint64_t length = bigEndian ? ReadBE32(chunk + 4) : ReadLE32(chunk + 4);
        uint8_t ds64[8];
        if (std::memcmp(chunk, "ds64", 4) == 0 && length >= 24 && ::pread(fd, ds64, 8, at + 16) == 8)
            dataSize = ReadLE64(ds64);
        if (std::memcmp(chunk, "data", 4) == 0 && length == 0xFFFFFFFF && dataSize)
            length = dataSize;
        const bool list = got == 12 && std::memcmp(chunk, "LIST", 4) == 0;
        if (list && std::memcmp(chunk + 8, "INFO", 4) == 0 && uint64_t(size - at - 8) < length)
            return false;
        if (list && std::memcmp(chunk + 8, "movi", 4) != 0 && length >= 4) {
            at += 12;
            continue;
        }
        if (uint64_t(size - at - 8) < length)
            break;
        at += 8 + int64_t(length) + int64_t(length & 1);
    }
    return true;
}

// A local source must be a regular file (a FIFO would hold the opening for
// good) whose INFO lists lie within it; says why not.
bool IsOpenableFile(const wxString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        if (errno == EINVAL)
            wxLogError(_("'%s' is not a regular file; it is not opened."), path);
        return false;
    }
    const bool fits = InfoListsFitFile(fd);
    ::close(fd);
    if (!fits)
        wxLogError(_("The file '%s' is damaged: its INFO list claims more bytes than the file holds."), path);
    return fits;
}

} // namespace

void MediaDecoder::PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void MediaDecoder::InitLibrary()
{
    // Codecs and formats register themselves; only the library's own chatter
    // on standard error is kept down to real errors.
    av_log_set_level(AV_LOG_ERROR);
}

MediaDecoder::MediaDecoder() = default;

MediaDecoder::~MediaDecoder()
{
    Close();
}

bool MediaDecoder::Open(const wxString& path)
{
    Close();
    if (IsLocalPath(path) && !IsOpenableFile(path))
        return false;
    if (GetAudioFileType(path) == FlacAudioType) {
        m_flacDecoder = std::make_unique<FlacDecoder>();
        return m_flacDecoder->Open(path);
    }

    m_fileName = std::make_unique<AnsiFilePath>(path);
    m_path = path;
    if (avformat_open_input(&m_container, m_fileName->GetName(), nullptr, nullptr) < 0)
        return false;
    if (!HeaderTellsEnough(m_container) && !FindStreamInfo(m_container))
        return false;

    // The last stream of each kind wins. Cover pictures that the library
    // shows as video streams are not the file's video.
    for (unsigned i = 0; i < m_container->nb_streams; ++i) {
        const AVStream* stream = m_container->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_audioStream = static_cast<int>(i);
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                 !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_videoStream = static_cast<int>(i);
    }

    if (m_audioStream >= 0) {
        m_audioDecoder = MakeContext(m_container->streams[m_audioStream]);
        m_audioOpened = m_audioDecoder && OpenCodec(m_audioDecoder, &m_audioCodecName);
    }
    if (m_videoStream >= 0) {
        m_videoDecoder = MakeContext(m_container->streams[m_videoStream]);
        m_videoOpened = m_videoDecoder && OpenCodec(m_videoDecoder, &m_videoCodecName);
        // Once open: opening forgets a size past the ceiling, which the
        // video's properties still tell.
        if (m_videoOpened)
            m_videoDecoder->max_pixels = int64_t(MAX_PICTURE_PIXELS);
        m_videoFresh = m_videoOpened;
    }
    return true;
}

bool MediaDecoder::OpenCodec(AVCodecContext* context, wxString* name)
{
    const AVCodec* codec = avcodec_find_decoder(context->codec_id);
    if (!codec)
        return false;
    *name = MakeString(codec->long_name);
    return avcodec_open2(context, codec, nullptr) >= 0;
}

void MediaDecoder::Close()
{
    avcodec_free_context(&m_audioDecoder);
    avcodec_free_context(&m_videoDecoder);
    avformat_close_input(&m_container);
    m_fileName.reset();
    m_path.clear();
    m_flacDecoder.reset();
    m_audioStream = -1;
    m_videoStream = -1;
    m_audioCodecName.clear();
    m_videoCodecName.clear();
    m_audioOpened = false;
    m_videoOpened = false;
    m_videoFresh = false;
    m_keyPacket.reset();
    m_keyPictureGiven = false;
}

int MediaDecoder::GetDuration() const
{
    if (m_container) {
        const int64_t duration = m_container->duration;
        if (duration == AV_NOPTS_VALUE || duration < 0)
            return 0;
        return static_cast<int>((duration + AV_TIME_BASE / 2) / AV_TIME_BASE);
    }
    if (m_flacDecoder && m_flacDecoder->GetSampleRate() != 0) {
        const uint64_t rate = static_cast<uint64_t>(m_flacDecoder->GetSampleRate());
        return static_cast<int>((m_flacDecoder->GetTotalSamples() + rate) / rate);
    }
    return 0;
}

int MediaDecoder::GetChannels() const
{
    if (m_audioDecoder)
        return m_audioDecoder->ch_layout.nb_channels;
    return m_flacDecoder ? m_flacDecoder->GetChannels() : 0;
}

int MediaDecoder::GetSampleRate() const
{
    if (m_audioDecoder)
        return m_audioDecoder->sample_rate;
    return m_flacDecoder ? m_flacDecoder->GetSampleRate() : 0;
}

int MediaDecoder::GetBitsPerSample() const
{
    if (m_audioDecoder)
        return m_audioDecoder->bits_per_coded_sample;
    return m_flacDecoder ? m_flacDecoder->GetBitsPerSample() : 0;
}

int MediaDecoder::GetBitRate() const
{
    return m_audioDecoder ? static_cast<int>(m_audioDecoder->bit_rate) : 0;
}

int MediaDecoder::GetFrameRate() const
{
    if (!m_videoOpened)
        return 0;
    const AVRational rate = m_container->streams[m_videoStream]->r_frame_rate;
    return rate.den != 0 ? rate.num / rate.den : 0;
}

wxSize MediaDecoder::GetVideoSize() const
{
    return m_videoOpened ? wxSize(m_videoDecoder->width, m_videoDecoder->height) : wxSize(0, 0);
}

int64_t MediaDecoder::GetFileSize() const
{
    if (!m_container || !m_container->pb)
        return 0;
    const int64_t size = avio_size(m_container->pb);
    return size > 0 ? size : 0;
}

// The container's tags; formats that keep them on the stream (Ogg) are read
// from the chosen audio, then video stream.
const char* MediaDecoder::FindTag(const char* key) const
{
    if (!m_container)
        return nullptr;
    const AVDictionary* sources[] = {
        m_container->metadata,
        m_audioStream >= 0 ? m_container->streams[m_audioStream]->metadata : nullptr,
        m_videoStream >= 0 ? m_container->streams[m_videoStream]->metadata : nullptr,
    };
    for (const AVDictionary* source : sources)
        if (const AVDictionaryEntry* entry = av_dict_get(source, key, nullptr, 0))
            return entry->value;
    return nullptr;
}

int MediaDecoder::GetYear() const
{
    const char* year = FindTag("date");
    if (!year)
        year = FindTag("WM/Year");  // the ASF reader leaves this one unmapped
    return year ? std::atoi(year) : 0;
}

int MediaDecoder::GetTrackNumber() const
{
    const char* track = FindTag("track");
    return track ? std::atoi(track) : 0;
}

wxString MediaDecoder::GetTitle() const { return MakeString(FindTag("title")); }
wxString MediaDecoder::GetAuthor() const { return MakeString(FindTag("artist")); }
wxString MediaDecoder::GetAlbum() const { return MakeString(FindTag("album")); }
wxString MediaDecoder::GetComment() const { return MakeString(FindTag("comment")); }
wxString MediaDecoder::GetGenre() const { return MakeString(FindTag("genre")); }

wxString MediaDecoder::MakeString(const char* text)
{
    return text && *text ? wxString::FromUTF8(text) : wxString();
}

bool MediaDecoder::HasFrameWithinCeiling() const
{
    if (!m_videoOpened || m_videoDecoder->width <= 0 || m_videoDecoder->height <= 0)
        return false;
    const int width = m_videoDecoder->width, height = m_videoDecoder->height;
    if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <= MAX_PICTURE_PIXELS)
        return true;
    wxLogError(_("The video '%s' is too large to show: %d x %d pixels a frame."), m_path, width, height);
    return false;
}

bool MediaDecoder::GetVideoFrame(wxImage& image, int64_t position, bool skipDark)
{
    if (!HasFrameWithinCeiling())
        return false;
    wxImage grabbed(m_videoDecoder->width, m_videoDecoder->height, false);
    if (!grabbed.IsOk() || !GrabPicture(position, skipDark, grabbed.GetWidth(), grabbed.GetHeight(), grabbed.GetData()))
        return false;
    image = grabbed;
    return true;
}

unsigned char* MediaDecoder::GetVideoThumbnail(const wxSize& box, wxSize& size)
{
    if (!HasFrameWithinCeiling())
        return nullptr;
    size = FitSizeToBox(m_videoDecoder->width, m_videoDecoder->height, box.x, box.y, true);
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    auto* rgb = static_cast<unsigned char*>(std::malloc(size_t(size.x) * size_t(size.y) * 3));
    if (rgb && GrabPicture(-1, true, size.x, size.y, rgb))
        return rgb;
    std::free(rgb);
    return nullptr;
}

bool MediaDecoder::GrabPicture(int64_t position, bool skipDark, int width, int height, uint8_t* rgb)
{
    GrabResources grab;
    grab.picture = av_frame_alloc();
    if (!grab.picture)
        return false;
    uint8_t* planes[4] = {rgb, nullptr, nullptr, nullptr};
    const int linesizes[4] = {width * 3, 0, 0, 0};

    // Seeded by the decoded frame's size so a grab of the same file samples the same pixels.
    std::minstd_rand random(static_cast<unsigned>(
        av_image_get_buffer_size(AV_PIX_FMT_RGB24, m_videoDecoder->width, m_videoDecoder->height, 1)));

    if (position == -1)
        position = GetDuration() * int64_t(1000) > LongVideoMs ? LongVideoGrabMs : 0;
    if (position > 0) {
        if (position > INT64_MAX / 1000)
            return false;
        const AVStream* stream = m_container->streams[m_videoStream];
        int64_t target = av_rescale_q(position * 1000, AV_TIME_BASE_Q, stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE)
            target += stream->start_time;
        if (av_seek_frame(m_container, m_videoStream, target, 0) < 0)
            return false;
        avcodec_flush_buffers(m_videoDecoder);
        m_videoFresh = true;
        if (m_keyPacket)
            av_packet_unref(m_keyPacket.get());
    }

    // A frame of the stream's size is copied as it is; a smaller target is
    // scaled down with an area average, which keeps fine detail.
    const bool fullSize = width == m_videoDecoder->width && height == m_videoDecoder->height;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        if (!(attempt == 0 && m_videoFresh ? DecodeKeyPicture(grab.picture) : DecodeNextPicture(grab.picture)))
            return false;
        // The scaler of this thread's previous grab serves again when the sizes match.
        ThreadScaler& scaler = CurrentThreadScaler();
        scaler.context = sws_getCachedContext(scaler.context, grab.picture->width, grab.picture->height,
                                              static_cast<AVPixelFormat>(grab.picture->format), width, height,
                                              AV_PIX_FMT_RGB24, fullSize ? SWS_BILINEAR : SWS_AREA, nullptr,
                                              nullptr, nullptr);
        if (!scaler.context)
            return false;
        sws_scale(scaler.context, grab.picture->data, grab.picture->linesize, 0, grab.picture->height, planes,
                  linesizes);
        av_frame_unref(grab.picture);

        if (!skipDark || !IsDark(rgb, pixels, random))
            return true;
    }
    return false;
}

// Reads and decodes packets until the video decoder gives a whole picture.
// At the end of the file the pictures the decoder still holds are drained.
// A decoder drained after its key picture starts again from that packet,
// and the picture it gives first is the one handed out already.
bool MediaDecoder::DecodeNextPicture(AVFrame* picture)
{
    bool skipKeyPicture = false;
    if (m_keyPacket && m_keyPacket->data) {
        avcodec_flush_buffers(m_videoDecoder);
        const int resent = avcodec_send_packet(m_videoDecoder, m_keyPacket.get());
        av_packet_unref(m_keyPacket.get());
        if (resent < 0)
            return false;
        skipKeyPicture = m_keyPictureGiven;
    }
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
        return false;
    for (;;) {
        const int received = avcodec_receive_frame(m_videoDecoder, picture);
        if (received == 0 && skipKeyPicture) {
            skipKeyPicture = false;
            av_frame_unref(picture);
            continue;
        }
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN))
            return false;

        const int read = av_read_frame(m_container, packet.get());
        if (read == AVERROR_EOF) {
            if (avcodec_send_packet(m_videoDecoder, nullptr) < 0)
                return false;
            continue;
        }
        if (read < 0)
            return false;
        const int sent = packet->stream_index == m_videoStream ? avcodec_send_packet(m_videoDecoder, packet.get()) : 0;
        av_packet_unref(packet.get());
        if (sent < 0)
            return false;
    }
}

// A decoder that puts pictures in display order holds a key picture back
// until it has decoded those after it (two more of a camera's H.264 clip,
// each costing as much), so the key picture is drained out alone; the
// decoder keeps its packet to take it again when a later picture is asked
// for. A first packet that is no key one is decoded the usual way.
bool MediaDecoder::DecodeKeyPicture(AVFrame* picture)
{
    if (!m_keyPacket)
        m_keyPacket.reset(av_packet_alloc());
    AVPacket* key = m_keyPacket.get();
    if (!key)
        return false;
    do {
        av_packet_unref(key);
        if (av_read_frame(m_container, key) < 0)
            return false;
    } while (key->stream_index != m_videoStream);
    m_videoFresh = false;
    m_keyPictureGiven = false;
    if (!(key->flags & AV_PKT_FLAG_KEY)) {
        const int sent = avcodec_send_packet(m_videoDecoder, key);
        av_packet_unref(key);
        return sent >= 0 && DecodeNextPicture(picture);
    }
    if (avcodec_send_packet(m_videoDecoder, key) < 0 || avcodec_send_packet(m_videoDecoder, nullptr) < 0) {
        av_packet_unref(key);
        return false;
    }
    m_keyPictureGiven = avcodec_receive_frame(m_videoDecoder, picture) == 0;
    return m_keyPictureGiven || DecodeNextPicture(picture);
}
