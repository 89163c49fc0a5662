/*
 * Binds an encoder library at run time and feeds it 16-bit PCM in chunks, writing the MP3 bytes it
 * returns to a file. The constructor loads the library and looks up its entry points, and
 * EncodeMp3 refuses to work unless that succeeded. An encode goes in a fixed order: configure,
 * open the stream, encode the chunks, collect the encoder's last bytes, commit the file. EncodeMp3
 * and Fail report to the receiver that TranscodeTrack stored last, so that receiver must still
 * exist when EncodeMp3 is called directly.
 */
#include "cd/AudioTranscoder.h"

#include "core/ProgramFolders.h"
#include "core/ProgressCallback.h"
#include "core/ReplacingFileStream.h"
#include "core/VDThread.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One path shared by all transcoders and read only in the constructor, so a change leaves those
// already built as they are.
wxString& EncoderLibraryPath()
{
    static wxString path;
    return path;
}

// Closes the encoder's stream on every way out.
class EncoderStream
{
public:
    EncoderStream(LameCloseStream close) : m_close(close) {}
    ~EncoderStream()
    {
        if (m_open)
            m_close(m_handle);
    }
    LameStream* Receive()
    {
        m_open = true;
        return &m_handle;
    }
    LameStream Get() const { return m_handle; }

private:
    LameCloseStream m_close;
    LameStream m_handle = 0;
    bool m_open = false;
};

} // namespace

AudioTranscoder::AudioTranscoder()
{
    const wxString path = EncoderLibraryPath().empty()
        ? GetProgramFolderPath(wxS("lame_enc") + wxDynamicLibrary::GetDllExt(wxDL_MODULE))
        : EncoderLibraryPath();
    wxLogNull quiet;  // a missing encoder is reported when a rip needs it
    // wxDL_NOW resolves the library's symbols at once, so one with missing dependencies fails here
    // and not in the middle of an encode.
    if (!m_library.Load(path, wxDL_NOW))
        return;
    const auto find = [&](const char* name) { return m_library.GetSymbol(wxString::FromAscii(name)); };
    m_initStream = reinterpret_cast<LameInitStream>(find("beInitStream"));
    m_encodeChunk = reinterpret_cast<LameEncodeChunk>(find("beEncodeChunk"));
    m_deinitStream = reinterpret_cast<LameDeinitStream>(find("beDeinitStream"));
    m_closeStream = reinterpret_cast<LameCloseStream>(find("beCloseStream"));
    // Not called, but a library without them is not the encoder we know.
    const bool complete = find("beVersion") && find("beWriteVBRHeader");
    // Unloading makes IsEncoderLoaded false, and EncodeMp3 tests that before it touches the
    // pointers, which may still hold addresses from the unloaded library.
    if (!m_initStream || !m_encodeChunk || !m_deinitStream || !m_closeStream || !complete)
        m_library.Unload();
}

AudioTranscoder::~AudioTranscoder() = default;

void AudioTranscoder::SetEncoderLibraryPath(const wxString& path)
{
    EncoderLibraryPath() = path;
}

int AudioTranscoder::ChooseBitRate(int requested)
{
    // The first rate that fits wins, so the list must stay in ascending order. A request of 130
    // gives 160, 0 or less gives 32, and 400 falls through to 320.
    static const int rates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    for (int rate : rates) {
        if (requested <= rate)
            return rate;
    }
    return 320;
}

bool AudioTranscoder::TranscodeTrack(WaveBuffer* pcm, const wxString& path, int bitRate, ProgressCallback* progress)
{
    m_encoderProgress = progress;
    return EncodeMp3(pcm, path, 0, bitRate, LAME_MODE_STEREO, 0);
}

bool AudioTranscoder::Fail(const wxString& message)
{
    if (m_encoderProgress)
        m_encoderProgress->Fail(message.wc_str());
    // The result is false with or without a receiver, so a caller can report and leave in one
    // statement.
    return false;
}

bool AudioTranscoder::EncodeMp3(WaveBuffer* pcm, const wxString& path, int outputRate, int bitRate, int mode,
                                int preset)
{
    if (!pcm)
        return false;
    if (!IsEncoderLoaded())
        return Fail(_("LAME encoder not installed"));
    ProgressCallback* progress = m_encoderProgress;
    const int totalBytes = static_cast<int>(pcm->GetUsed());
    if (progress)
        progress->Start(totalBytes, _("Transcoding").wc_str());

    LameEncoderConfig config = {};
    config.kind = LAME_CONFIG_KIND;
    config.structVersion = 1;
    config.structSize = sizeof config;
    config.sampleRate = static_cast<uint32_t>(pcm->GetSampleRate());
    config.outputSampleRate = static_cast<uint32_t>(outputRate);
    // Mono samples read as stereo would play at twice the speed.
    config.mode = pcm->GetChannels() == 1 ? LAME_MODE_MONO : mode;
    config.bitRate = static_cast<uint32_t>(ChooseBitRate(bitRate));
    config.preset = preset;
    config.mpegVersion = 1;
    config.original = 1;

    // This tests the rate the file will have: outputRate when given, else the PCM's own. An
    // outputRate of 44100 therefore lets 8000 Hz PCM through.
    switch (outputRate ? outputRate : pcm->GetSampleRate()) {
    case 16000: case 22050: case 24000: case 32000: case 44100: case 48000:
        break;
    case 8000: case 11025: case 12000:
        return Fail(_("Incompatible bitrate and samplerate"));
    default:
        return Fail(_("Invalid samplerate"));
    }

    uint32_t samplesPerChunk = 0;
    uint32_t bufferSize = 0;
    EncoderStream stream(m_closeStream);
    // A chunk size of 0 counts as a failure, because the loop below would then never advance.
    if (m_initStream(&config, &samplesPerChunk, &bufferSize, stream.Receive()) != LAME_OK || !samplesPerChunk)
        return Fail(_("Could not initialize output stream"));
    std::vector<uint8_t> output(bufferSize);

    // The file is opened only once the encoder has accepted the settings, so a refused
    // configuration does not touch the path.
    ReplacingFileStream file(path);
    if (!file.IsOk())
        return Fail(wxString::Format(_("Could not open file:\n%s"), path));

    const int16_t* samples = reinterpret_cast<const int16_t*>(pcm->GetData());
    // Samples are counted across channels, 2 bytes each: one second of stereo at 44100 Hz is
    // 176400 bytes, or 88200 samples.
    const uint32_t sampleCount = pcm->GetUsed() / 2;
    uint32_t done = 0;
    while (done < sampleCount) {
        if (ProgressCallback::IsCancelled(progress))
            break;
        // The last chunk may be short: with chunks of 2304, 5000 samples go in as 2304, 2304 and
        // 392.
        const uint32_t count = std::min(samplesPerChunk, sampleCount - done);
        uint32_t produced = 0;
        if (m_encodeChunk(stream.Get(), count, samples + done, output.data(), &produced) != LAME_OK)
            return Fail(_("Error decoding chunk"));
        if (m_cancelSource && m_cancelSource->IsStopRequested())
            return false;
        if (file.Write(output.data(), produced).LastWrite() != produced)
            return Fail(_("Error writing to output file"));
        done += count;
        // Start was given bytes, so the sample count is doubled back into bytes.
        if (progress)
            progress->SetProgress(static_cast<int>(done * 2));
    }

    uint32_t produced = 0;
    // The encoder can still hold encoded data after the last chunk; it comes out here, before the
    // stream closes, and has to reach the file ahead of Commit.
    if (m_deinitStream(stream.Get(), output.data(), &produced) != LAME_OK)
        return Fail(_("Error closing output stream"));
    if (!ProgressCallback::IsCancelled(progress) && file.Write(output.data(), produced).LastWrite() != produced)
        return Fail(_("Error writing to output file"));
    if (progress)
        progress->SetProgress(totalBytes);
    if (!file.Commit())
        return Fail(_("Error writing to output file"));
    if (progress)
        progress->Finish();
    return true;
}
