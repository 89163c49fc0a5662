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

wxString Quoted(const wxString& path)
{
    return "'" + path + "'";
}

void MustRun(const wxString& command)
{
    ASSERT_EQ(0, RunShell(command)) << command;
}

} // namespace test
