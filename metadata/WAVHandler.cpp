#include "metadata/WAVHandler.h"

#include "metadata/MediaDecoder.h"

#include <wx/string.h>

WAVHandler::WAVHandler(const wchar_t* path) : MultiMediaFile(path)
{
}

bool WAVHandler::Read(bool)
{
    MediaDecoder decoder;
    if (!decoder.Open(wxString(m_path.Data())))
        return false;
    m_duration = uint32_t(decoder.GetDuration());
    m_bitrate = uint32_t(decoder.GetBitRate());
    m_channels = uint16_t(decoder.GetChannels());
    m_sampleRate = uint32_t(decoder.GetSampleRate());
    m_bitsPerSample = uint16_t(decoder.GetBitsPerSample());
    m_isRead = true;
    return true;
}

int WAVHandler::GetBitrate() { return int(m_bitrate); }
int16_t WAVHandler::GetChannels() { return int16_t(m_channels); }
int WAVHandler::GetSampleRate() { return int(m_sampleRate); }
int64_t WAVHandler::GetDuration() { return int64_t(m_duration); }
int16_t WAVHandler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
