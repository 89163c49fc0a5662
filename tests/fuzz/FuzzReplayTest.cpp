// Replays every fuzz target's seeds (fixture files named in seeds.txt, the
// files of seeds/<target>/) and its regression inputs (regressions/<target>/)
// through the target's entry point, without libFuzzer. Any crash, hang or
// sanitizer report of a once-found input shows up here in the normal test run.

#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A function-local static exists from its first use, so registrations running during static
// initialization can fill it whatever the order of the source files.
std::map<std::string, FuzzEntry>& Targets()
{
    static std::map<std::string, FuzzEntry> targets;
    return targets;
}

// Called when GoogleTest expands the parameterized suite, after static initialization, so the
// registrations are already in the map. The map's order keeps the names sorted.
std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const auto& target : Targets())
        names.push_back(target.first);
    return names;
}

fs::path FuzzSourceDir()
{
    return fs::path(test::SourceDir().utf8_string()) / "tests" / "fuzz";
}

// seeds.txt: the fixture extensions of each target.
std::map<std::string, std::set<std::string>> FixtureExtensions()
{
    std::map<std::string, std::set<std::string>> extensions;
    std::ifstream list(FuzzSourceDir() / "seeds.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string target, extension;
        // Blank lines and lines whose first word starts with # are skipped.
        if (!(words >> target) || target[0] == '#')
            continue;
        // The dot matches what path.extension() returns: a line "abc x y" gives abc the set .x and
        // .y. Repeated lines for a target add to its set.
        while (words >> extension)
            extensions[target].insert("." + extension);
    }
    return extensions;
}

// Takes regular files directly in the folder, not in subfolders; null extensions accept every one.
// A folder that can't be opened adds nothing, because the error_code overload yields an end
// iterator.
void AddFiles(const fs::path& folder, const std::set<std::string>* extensions, std::vector<fs::path>& files)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && (!extensions || extensions->count(entry.path().extension().string())))
            files.push_back(entry.path());
    }
}

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    // Binary mode and stream-buffer iterators keep every byte, including whitespace and line ends.
    // A file that fails to open reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public testing::TestWithParam<std::string>
{
};

// Catches a misspelled or removed target in seeds.txt, which the replay would otherwise never look
// up.
TEST(FuzzSeedList, NamesOnlyRegisteredTargets)
{
    for (const auto& target : FixtureExtensions())
        EXPECT_EQ(Targets().count(target.first), 1u) << target.first;
}

TEST_P(FuzzReplay, SeedsAndRegressionsRunClean)
{
    const std::string& name = GetParam();
    const auto extensions = FixtureExtensions();
    std::vector<fs::path> inputs;
    const auto own = extensions.find(name);
    if (own != extensions.end())
        AddFiles(fs::path(test::FixturePath(wxString()).utf8_string()), &own->second, inputs);
    AddFiles(FuzzSourceDir() / "seeds" / name, nullptr, inputs);
    AddFiles(FuzzSourceDir() / "regressions" / name, nullptr, inputs);
    // Without this check, a target whose folders are absent or empty would pass without running
    // anything.
    ASSERT_FALSE(inputs.empty()) << "no seed for " << name;

    const FuzzEntry entry = Targets().at(name);
    for (const fs::path& input : inputs) {
        // Names the input file in any assertion failure raised while it is replayed.
        SCOPED_TRACE(input.string());
        const std::vector<uint8_t> bytes = ReadFile(input);
        entry(bytes.data(), bytes.size());
    }
}

// GoogleTest allows only letters, digits and underscores in these suffixes; target names qualify
// because the macro also builds identifiers from them.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace

FuzzRegistration::FuzzRegistration(const char* name, FuzzEntry entry)
{
    // Registering a name twice keeps the later entry.
    Targets()[name] = entry;
}
