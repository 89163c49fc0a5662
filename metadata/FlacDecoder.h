#pragma once
// A FLAC file opened through the libFLAC stream decoder: its stream
// properties, and its samples decoded into a WaveBuffer as 16-bit stereo PCM.
// Used by one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include <FLAC/stream_decoder.h>
#include <wx/string.h>

class AnsiFilePath;
class ProgressCallback;
class WaveBuffer;

class FlacDecoder
{
public:
    FlacDecoder();
    ~FlacDecoder();
    FlacDecoder(const FlacDecoder&) = delete;
    FlacDecoder& operator=(const FlacDecoder&) = delete;

    // True once the file's stream information has been read; a file that is
    // not FLAC does not open.
    bool Open(const wxString& path);
    // Decodes the first seconds of the file (the whole file when seconds is
    // below 1) into target as 16-bit stereo at the file's rate: mono is
    // doubled, other depths are scaled to 16 bits, channels past the second
    // are dropped. A cancel or the seconds limit stops early and still
    // succeeds; callers tell a cancel apart by the callback's flag. False on
    // a decoding error or a file that ends before its stated length.
    bool DecodeToWave(WaveBuffer* target, int seconds, ProgressCallback* progress, bool showProgress);
    void Close();

    int GetSampleRate() const { return m_sampleRate; }
    int GetChannels() const { return m_channels; }
    int GetBitsPerSample() const { return m_bitsPerSample; }
    uint64_t GetTotalSamples() const { return m_totalSamples; }

private:
    bool WriteBlock(const FLAC__Frame* frame, const FLAC__int32* const buffer[]);
    static FLAC__StreamDecoderWriteStatus OnWrite(const FLAC__StreamDecoder* decoder, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* client);
    static void OnMetadata(const FLAC__StreamDecoder* decoder, const FLAC__StreamMetadata* metadata,
                           void* client);
    static void OnError(const FLAC__StreamDecoder* decoder, FLAC__StreamDecoderErrorStatus status,
                        void* client);

    FLAC__StreamDecoder* m_decoder = nullptr;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_bitsPerSample = 0;
    uint64_t m_totalSamples = 0;
    WaveBuffer* m_target = nullptr;
    std::unique_ptr<AnsiFilePath> m_fileName;
    int m_secondsLimit = 0;
    ProgressCallback* m_progress = nullptr;
    bool m_ok = true;
    bool m_showProgress = false;
    int64_t m_byteTotal = 0;
    // Samples of one block brought to 16 bits, reused between blocks.
    std::vector<int32_t> m_left;
    std::vector<int32_t> m_right;
};
