#pragma once
// Helpers of the decoder tests: files as bytes and media made by real tools.

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace test {

std::vector<uint8_t> ReadBytes(const wxString& path);
bool WriteBytes(const wxString& path, const std::vector<uint8_t>& bytes);
// Runs a shell command that must succeed; fails the current test otherwise.
void MustRun(const wxString& command);

} // namespace test
