#pragma once
// Audio files made by the real tools (sox, lame, ffmpeg, AtomicParsley,
// id3v2, eyeD3, ...) for the tag tests, and the independent readers that
// check them (mutagen, ffprobe).

#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

namespace media {

// The path of a shared fixture (tests/fixtures/README.md), or of a file made
// once per test process by its recipe in MediaFiles.cpp; the test fails and
// the path is empty when a tool failed. Never change these files: copy them.
wxString Made(const wxString& name);
// A private copy of a made file, named as given (the made file's name by default).
wxString CopyTo(const test::TempDir& dir, const wxString& name, const wxString& as = wxString());

// Whether the folder of path holds no temporary file of a tag save.
bool NoSaveLeftovers(const wxString& path);

// Big-endian 32-bit number at offset.
uint32_t BE32(const std::vector<uint8_t>& bytes, size_t offset);

// Runs a Python script with mutagen available; argument 1 is path. Returns what it printed.
wxString Python(const std::string& script, const wxString& path);
// The wide text as UTF-8 (for comparing with the readers' output).
std::string Utf8(const wchar_t* text);

} // namespace media
