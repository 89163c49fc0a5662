#pragma once
// What the fuzz targets of the file-based parsers share: the input written to
// a file (the tag handlers read files, not memory) and a walk over everything
// a read handler answers, so that lazily parsed items are parsed too.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MultiMediaFile;

// A file named name in a folder private to this process, removed at exit.
std::wstring FuzzFilePath(const wchar_t* name);
// Writes the bytes to FuzzFilePath(name) and returns that path.
std::wstring WriteFuzzFile(const wchar_t* name, const uint8_t* data, size_t size);
// Calls every getter of a handler.
void ExerciseGetters(MultiMediaFile& file);
// Reads the bytes, written to a file of the given name, with a Handler and
// asks it everything.
template <typename Handler>
void FuzzTagHandler(const wchar_t* name, const uint8_t* data, size_t size)
{
    Handler handler(WriteFuzzFile(name, data, size).c_str());
    if (handler.Read(true))
        ExerciseGetters(handler);
}
// The bytes as text: UTF-8 when they are valid UTF-8, otherwise one character per byte.
wxString FuzzText(const uint8_t* data, size_t size);
