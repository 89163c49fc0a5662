#pragma once
// A whole audio file, or its first seconds, decoded into PCM held in memory
// and saved as a WAV file: the songs of an audio-CD burn and the start of a
// song for recognition. FLAC files go through FlacDecoder, everything else
// through FFmpeg; samples come out as interleaved 16-bit at the file's own
// rate and channels, or at a format the caller fixes.
//
// Usage: Open (MediaDecoder), DecodeToWave, then read GetWave or SaveWaveFile.
// One thread uses a decoder at a time.

#include "metadata/MediaDecoder.h"
#include "metadata/WaveBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVFrame;
struct AVPacket;
class ProgressCallback;
class SampleConverter;
class VDThread;

class AudioDecoder : public MediaDecoder
{
public:
    AudioDecoder();
    ~AudioDecoder();

    // A thread whose stop request aborts a decode; not owned.
    void SetCancelSource(VDThread* thread) { m_cancelSource = thread; }
    // Every decode gives this rate and channel count (0, 0: the file's own).
    void SetOutputFormat(int sampleRate, int channels);

    // Decodes the first seconds (below 1: the whole file) plus one second
    // into the wave. False when there is no audio, when the receiver was
    // cancelled or the cancel source asked to stop (the wave then holds what
    // was decoded), or when nothing could be decoded. A file that ends early
    // keeps what it had and succeeds. With showProgress the receiver gets
    // Start ("Decoding"), the byte counts and Finish; without, it can still
    // cancel.
    bool DecodeToWave(int seconds, ProgressCallback* progress, bool showProgress);
    // Writes the wave as a WAV file, whole or not at all.
    bool SaveWaveFile(const wxString& path);

    WaveBuffer& GetWave() { return m_wave; }

protected:
    VDThread* m_cancelSource = nullptr;

private:
    bool DecodeFlac(int seconds, ProgressCallback* progress, bool showProgress);
    bool DecodeStream(int seconds, ProgressCallback* progress, bool showProgress);
    // Decodes packets until one gives samples; false at the end of the file.
    bool DecodePacket(SampleConverter& converter);
    bool IsCancelSourceStopping() const;

    struct FrameDeleter
    {
        void operator()(AVFrame* frame) const;
    };
    struct PacketDeleter
    {
        void operator()(AVPacket* packet) const;
    };

    ProgressCallback* m_progress = nullptr;
    WaveBuffer m_wave;
    std::vector<uint8_t> m_samples;  // the last packet's samples
    // Allocated once per decode.
    std::unique_ptr<AVFrame, FrameDeleter> m_frame;
    std::unique_ptr<AVPacket, PacketDeleter> m_packet;
    bool m_endOfInput = false;
    int m_outputRate = 0;
    int m_outputChannels = 0;
};
