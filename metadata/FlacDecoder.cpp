#include "metadata/FlacDecoder.h"

#include "core/ProgressCallback.h"
#include "metadata/WaveBuffer.h"
#include "platform/AnsiFilePath.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cstdint>

FlacDecoder::FlacDecoder() = default;

FlacDecoder::~FlacDecoder()
{
    Close();
}

bool FlacDecoder::Open(const wxString& path)
{
    Close();
    m_decoder = FLAC__stream_decoder_new();
    if (!m_decoder)
        return false;
    FLAC__stream_decoder_set_md5_checking(m_decoder, true);

    m_fileName = std::make_unique<AnsiFilePath>(path);
    if (FLAC__stream_decoder_init_file(m_decoder, m_fileName->GetName(), OnWrite, OnMetadata, OnError, this) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return false;
    FLAC__stream_decoder_process_until_end_of_metadata(m_decoder);
    // Without stream information the file is not FLAC and nothing can be decoded.
    return m_sampleRate != 0;
}

bool FlacDecoder::DecodeToWave(WaveBuffer* target, int seconds, ProgressCallback* progress, bool showProgress)
{
    if (!m_decoder || !target || m_sampleRate == 0)
        return false;

    // A decoder that already ran to the end (or was stopped) starts again
    // from the top, so a second decode does not come back empty.
    const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(m_decoder);
    if ((state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED) &&
        !FLAC__stream_decoder_reset(m_decoder))
        return false;

    // Every block is written as 16-bit stereo, so the header must say so.
    m_target = target;
    target->SetChannels(2);
    target->SetBitsPerSample(16);
    target->SetSampleRate(m_sampleRate);

    const bool wholeFile = seconds < 1;
    m_secondsLimit = wholeFile ? static_cast<int>((m_totalSamples + m_sampleRate) / m_sampleRate) : seconds;
    target->Allocate(m_secondsLimit);

    m_progress = progress;
    m_showProgress = showProgress;
    // A stream that does not state its length is decoded to its end.
    m_byteTotal = wholeFile && m_totalSamples == 0
                      ? INT64_MAX
                      : static_cast<int64_t>(target->GetBytesPerSecond()) * (m_secondsLimit + 1);

    const bool report = progress && showProgress;
    if (report)
        progress->Start(static_cast<int>(std::min<int64_t>(m_byteTotal, INT_MAX)),
                        wxGetTranslation("Decoding").wc_str());
    const bool processed = FLAC__stream_decoder_process_until_end_of_stream(m_decoder);
    // Only our write callback aborts: a cancel or the byte limit, not a failure.
    const bool stopped = FLAC__stream_decoder_get_state(m_decoder) == FLAC__STREAM_DECODER_ABORTED;
    if (report)
        progress->Finish();

    // A stream that ends before its stated length is cut off, not decoded.
    const bool complete = stopped || m_totalSamples == 0 || target->GetUsed() / 4 >= m_totalSamples;
    m_target = nullptr;
    m_progress = nullptr;
    return m_ok && (processed || stopped) && complete;
}

bool FlacDecoder::WriteBlock(const FLAC__Frame* frame, const FLAC__int32* const buffer[])
{
    if (ProgressCallback::IsCancelled(m_progress))
        return false;
    const uint32_t held = m_target->GetUsed();
    if (held > m_byteTotal)
        return false;
    if (m_progress && m_showProgress)
        m_progress->SetProgress(static_cast<int>(std::min<uint32_t>(held, INT_MAX)));

    const unsigned count = frame->header.blocksize;
    const int bits = static_cast<int>(frame->header.bits_per_sample);
    const FLAC__int32* left = buffer[0];
    const FLAC__int32* right = frame->header.channels > 1 ? buffer[1] : buffer[0];
    if (bits != 16) {
        m_left.resize(count);
        m_right.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            m_left[i] = bits > 16 ? left[i] >> (bits - 16) : left[i] * (1 << (16 - bits));
            m_right[i] = bits > 16 ? right[i] >> (bits - 16) : right[i] * (1 << (16 - bits));
        }
        left = m_left.data();
        right = m_right.data();
    }

    m_target->AppendStereo16(left, right, static_cast<int>(count));
    if (count > 0 && m_target->GetUsed() == held) {
        // The buffer could not grow: stop rather than hand back a file with a hole.
        m_ok = false;
        return false;
    }
    return true;
}

FLAC__StreamDecoderWriteStatus FlacDecoder::OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                    const FLAC__int32* const buffer[], void* client)
{
    return static_cast<FlacDecoder*>(client)->WriteBlock(frame, buffer)
               ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
               : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

void FlacDecoder::OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client)
{
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    auto* self = static_cast<FlacDecoder*>(client);
    const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
    self->m_sampleRate = static_cast<int>(info.sample_rate);
    self->m_channels = static_cast<int>(info.channels);
    self->m_bitsPerSample = static_cast<int>(info.bits_per_sample);
    self->m_totalSamples = info.total_samples;
}

void FlacDecoder::OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* client)
{
    static_cast<FlacDecoder*>(client)->m_ok = false;
    wxLogTrace(wxS("flac"), "FLAC error: %s", FLAC__StreamDecoderErrorStatusString[status]);
}

void FlacDecoder::Close()
{
    if (m_decoder)
        FLAC__stream_decoder_delete(m_decoder);
    m_decoder = nullptr;
    m_fileName.reset();
    m_sampleRate = 0;
    m_channels = 0;
    m_bitsPerSample = 0;
    m_totalSamples = 0;
    m_target = nullptr;
    m_secondsLimit = 0;
    m_progress = nullptr;
    m_showProgress = false;
    m_byteTotal = 0;
    m_ok = true;
}
