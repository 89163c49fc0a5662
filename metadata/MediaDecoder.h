#pragma once
// One media file opened for decoding: through FFmpeg (one audio and one video
// decoder over the container), or, for FLAC files, through FlacDecoder. It
// answers the file's duration, stream properties and container tags, and
// grabs a video frame as an RGB image. No lock is taken: an object is used by
// one thread at a time, and InitLibrary runs at start-up before any worker.

#include <cstdint>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

class AnsiFilePath;
class FlacDecoder;
class wxImage;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

class MediaDecoder
{
public:
    // Start-up hook of the decoding libraries; call once on the GUI thread.
    static void InitLibrary();

    MediaDecoder();
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Closes any open file first. True once the container is open and its
    // streams are known, even when no decoder could be opened.
    bool Open(const wxString& path);
    // Safe to call more than once.
    void Close();

    // Grabs one frame at position ms (-1: 60 s into videos longer than ten
    // minutes, else the start; 0 or less does not seek, so repeated calls
    // continue through the file). With skipDark, frames that are mostly black
    // are passed over, up to 100 of them.
    bool GetVideoFrame(wxImage& image, int64_t position, bool skipDark);
    // The frame GetVideoFrame (-1, skipDark) would give, scaled in one step
    // straight from the decoded picture to fit box, never enlarged: RGB
    // bytes (3 a pixel, rows top down) allocated with malloc, for
    // ContentItem::SetThumbnailData, and their size; null when none.
    unsigned char* GetVideoThumbnail(const wxSize& box, wxSize& size);

    // Zero, empty or 0 x 0 when the source is absent.
    int GetDuration() const;
    int GetChannels() const;
    int GetSampleRate() const;
    int GetBitsPerSample() const;
    int GetBitRate() const;
    int GetFrameRate() const;
    wxSize GetVideoSize() const;
    int64_t GetFileSize() const;
    int GetYear() const;
    int GetTrackNumber() const;
    wxString GetTitle() const;
    wxString GetAuthor() const;
    wxString GetAlbum() const;
    wxString GetComment() const;
    wxString GetGenre() const;

    const wxString& GetAudioCodecName() const { return m_audioCodecName; }
    const wxString& GetVideoCodecName() const { return m_videoCodecName; }
    bool IsAudioOpened() const { return m_audioOpened; }
    bool IsVideoOpened() const { return m_videoOpened; }

    // Text of the decoding libraries, which is UTF-8; empty for null.
    static wxString MakeString(const char* text);

protected:
    // Finds and opens the decoder of the context's codec; name receives the
    // decoder's long name once it is found, even when opening then fails.
    static bool OpenCodec(AVCodecContext* context, wxString* name);

    // Read directly by the audio decoder that extends this class.
    AVFormatContext* m_container = nullptr;
    AVCodecContext* m_audioDecoder = nullptr;
    int m_audioStream = -1;
    AVCodecContext* m_videoDecoder = nullptr;
    int m_videoStream = -1;
    wxString m_audioCodecName;
    wxString m_videoCodecName;
    bool m_audioOpened = false;
    bool m_videoOpened = false;
    std::unique_ptr<AnsiFilePath> m_fileName;
    wxString m_path;
    std::unique_ptr<FlacDecoder> m_flacDecoder;

private:
    struct PacketDeleter
    {
        void operator()(AVPacket* packet) const;
    };

    const char* FindTag(const char* key) const;
    // Whether the video has a frame size within the photo reader's pixel
    // ceiling (PictureHeader.h); one past it is refused, and logged.
    bool HasFrameWithinCeiling() const;
    bool DecodeNextPicture(AVFrame* picture);
    // The first picture of a video decoder just opened or flushed, from its
    // first packet when that is a key one, drained out alone.
    bool DecodeKeyPicture(AVFrame* picture);
    // Decodes pictures from position on (as GetVideoFrame) into rgb, scaled
    // to width x height, until one is not dark (or the first, without
    // skipDark).
    bool GrabPicture(int64_t position, bool skipDark, int width, int height, uint8_t* rgb);

    // No packet was given to the video decoder since it was opened or flushed.
    bool m_videoFresh = false;
    // The key packet the video decoder was drained after (DecodeKeyPicture),
    // which it takes again before the packets that follow it; and whether
    // the picture it gave has been handed out.
    std::unique_ptr<AVPacket, PacketDeleter> m_keyPacket;
    bool m_keyPictureGiven = false;
};
