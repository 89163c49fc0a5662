#pragma once
// Encodes PCM held in a WaveBuffer into a constant-bit-rate MP3 file through
// the encoder library "lame_enc", loaded at run time from the program folder.
// Without the library (or one of its entry points) nothing is encoded and
// the receiver is told "LAME encoder not installed".

#include "cd/AudioDecoder.h"
#include "platform/lame_enc/LameEncoder.h"

#include <wx/dynlib.h>
#include <wx/string.h>

class AudioTranscoder : public AudioDecoder
{
public:
    AudioTranscoder();
    ~AudioTranscoder();

    // Which library file the next transcoders load; empty restores
    // "lame_enc" in the program folder. For tests.
    static void SetEncoderLibraryPath(const wxString& path);

    // The bit rate an encode uses for the one asked: the next MPEG-1 Layer
    // III rate at or above it, at most 320.
    static int ChooseBitRate(int requested);

    bool IsEncoderLoaded() const { return m_library.IsLoaded(); }

    // Encodes pcm into path at the bit rate, at the PCM's own rate, stereo.
    bool TranscodeTrack(WaveBuffer* pcm, const wxString& path, int bitRate, ProgressCallback* progress);
    // Encodes pcm into the file at path. outputRate 0 keeps the PCM's rate;
    // mode is the encoder's (0 stereo; mono PCM is always encoded as mono).
    // Failures go to the progress receiver's Fail with their message; a stop
    // of the cancel source fails silently. The file is whole or absent.
    bool EncodeMp3(WaveBuffer* pcm, const wxString& path, int outputRate, int bitRate, int mode, int preset);

private:
    bool Fail(const wxString& message);

    ProgressCallback* m_encoderProgress = nullptr;
    wxDynamicLibrary m_library;
    LameInitStream m_initStream = nullptr;
    LameEncodeChunk m_encodeChunk = nullptr;
    LameDeinitStream m_deinitStream = nullptr;
    LameCloseStream m_closeStream = nullptr;
};
