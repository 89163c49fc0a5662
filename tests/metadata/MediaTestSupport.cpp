/*
 * Moves whole files between disk and memory byte for byte, and turns a failed shell command into a
 * test failure.
 */
#include "tests/metadata/MediaTestSupport.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace test {

std::vector<uint8_t> ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const wxString& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so an error that shows only then still reaches the result.
    out.close();
    return bool(out);
}

void MustRun(const wxString& command)
{
    ASSERT_EQ(0, RunShell(command)) << command;
}

} // namespace test
