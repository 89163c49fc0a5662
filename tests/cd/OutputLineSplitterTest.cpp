// Cutting tool output into lines: every line end the CD tools use, also when
// a read ends between the CR and the LF of one line end.

#include "cd/OutputLineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines are drained after each read, before the next one is appended, so a line end cut in two
// really has to be remembered between reads. TakeRest then gives what is left without a line end.
std::vector<wxString> Split(const std::vector<std::string>& reads)
{
    OutputLineSplitter splitter;
    std::vector<wxString> lines;
    wxString line;
    for (const std::string& read : reads) {
        splitter.Append(read.data(), read.size());
        while (splitter.TakeLine(line))
            lines.push_back(line);
    }
    while (splitter.TakeRest(line))
        lines.push_back(line);
    return lines;
}

struct Case
{
    const char* name;
    std::vector<std::string> reads;
    std::vector<wxString> lines;
};

} // namespace

TEST(OutputLineSplitter, CutsAtEveryLineEnd)
{
    // In the second case "a" is complete at the CR. The LF that opens the next read belongs to
    // that CR and must not produce an empty line before "b".
    const Case cases[] = {
        {"lf, cr and cr lf", {"a\rb\r\nc\n"}, {"a", "b", "c"}},
        {"cr lf split over two reads", {"a\r", "\nb\n"}, {"a", "b"}},
        {"lone cr at the end of a read, text next", {"a\r", "b\n"}, {"a", "b"}},
        {"empty lines stay", {"\n\r\n\r"}, {"", "", ""}},
        {"line split over reads", {"Track 01: ", "  12 of  600 MB written\r"}, {"Track 01:   12 of  600 MB written"}},
        {"unended last line", {"a\nrest"}, {"a", "rest"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.reads), c.lines) << c.name;
}

TEST(OutputLineSplitter, DecodesUtf8AndFallsBackToLatin1)
{
    EXPECT_EQ(Split({"Caf\xc3\xa9\n"}), std::vector<wxString>{wxString::FromUTF8("Caf\xc3\xa9")});
    // A lone E9 byte is not valid UTF-8, so the line is read as Latin-1, where E9 is the same
    // letter as C3 A9 in UTF-8.
    EXPECT_EQ(Split({"Caf\xe9\n"}), std::vector<wxString>{wxString::FromUTF8("Caf\xc3\xa9")});
}
