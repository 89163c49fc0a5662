#pragma once
// The 8-bit file name handed to the decoding libraries (FFmpeg, libFLAC),
// which open files by narrow name. On Linux a file name is a byte string: the
// name is the file system's bytes of the path as the toolkit's file-name
// conversion gives them back (bytes that are no UTF-8 included), and no
// temporary copy is ever needed. Callers may rely on: GetName() opens the same
// file as the wxString path, for as long as this object lives.

#include <wx/string.h>

#include <string>

class AnsiFilePath
{
public:
    explicit AnsiFilePath(const wxString& path);
    AnsiFilePath(const AnsiFilePath&) = delete;
    AnsiFilePath& operator=(const AnsiFilePath&) = delete;

    // NUL-terminated; valid for this object's lifetime.
    const char* GetName() const { return m_name.c_str(); }

private:
    std::string m_name;
};
