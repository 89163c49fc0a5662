#include "metadata/AudioMetaData.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

// Read, change a text, save to a new file and read that again: a save that
// reports success must leave a file that reads back with the new text.
ZM_FUZZ_TARGET(roundtrip)
{
    // The name ends in "3" so that a leading ID3v2 tag picks the MP3 handler;
    // every other format is told by its first bytes.
    const std::wstring path = WriteFuzzFile(L"fuzz.mp3", data, size);
    const std::wstring saved = FuzzFilePath(L"saved.mp3");
    std::error_code ignored;
    std::filesystem::remove(saved, ignored);

    const wchar_t title[] = L"Changed title";
    {
        AudioMetaData song(path.c_str());
        if (!song.Read(true))
            return;
        song.SetTitle(title);
        if (!song.Save(saved.c_str()))
            return;
    }
    AudioMetaData copy(saved.c_str());
    if (!copy.Read(true))
        std::abort();
    const wchar_t* text = copy.GetTitle();
    if (!text || std::wcscmp(text, title) != 0)
        std::abort();
}
