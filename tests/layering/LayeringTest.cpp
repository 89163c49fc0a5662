// The folders' layering: every #include "folder/..." of the program's sources
// points to its own folder or one below it in tests/layering/order.txt, and
// the README's Layout table lists the folders in that order. And pictures are
// decoded only by the photo reader, which holds them to its ceilings.

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders that are not the program: tests, benchmarks, build trees.
const std::set<std::string> NOT_PRODUCT = {"tests", "bench", "cmake", "scripts", "resources"};

fs::path Root()
{
    return fs::path(test::SourceDir().utf8_string());
}

std::vector<std::string> ReadOrder()
{
    std::vector<std::string> order;
    std::ifstream in(Root() / "tests/layering/order.txt");
    for (std::string line; std::getline(in, line);) {
        line.erase(std::find_if(line.rbegin(), line.rend(), [](char c) { return !std::isspace(c); }).base(),
                   line.end());
        if (!line.empty() && line[0] != '#')
            order.push_back(line);
    }
    return order;
}

// The level of a path inside the tree: the longest listed folder it lies in;
// -1 when it lies in none.
int LevelOf(const std::vector<std::string>& order, const std::string& path)
{
    int level = -1;
    size_t longest = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& folder = order[i];
        if (path.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > longest) {
            level = static_cast<int>(i);
            longest = folder.size();
        }
    }
    return level;
}

bool IsSource(const fs::path& path)
{
    static const std::set<std::string> extensions = {".h", ".hpp", ".c", ".cpp", ".inc"};
    return extensions.count(path.extension().string()) > 0;
}

// The product's source files, relative to the root, in a stable order.
std::vector<std::string> ProductSources()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& top : fs::directory_iterator(Root())) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name[0] == '.' || NOT_PRODUCT.count(name) || name.rfind("build", 0) == 0)
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path()))
            if (entry.is_regular_file() && IsSource(entry.path()))
                files.push_back(fs::relative(entry.path(), Root()).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Layering, IncludesPointOnlyDownTheOrder)
{
    const std::vector<std::string> order = ReadOrder();
    ASSERT_FALSE(order.empty()) << "tests/layering/order.txt lists no folder";
    const std::vector<std::string> files = ProductSources();
    ASSERT_FALSE(files.empty());
    const std::regex include(R"(^\s*#\s*include\s*"([^"/]+/[^"]*)\")");
    int checked = 0;
    for (const std::string& file : files) {
        const int level = LevelOf(order, file);
        if (level < 0) {
            ADD_FAILURE() << file << ": its folder is not in tests/layering/order.txt";
            continue;
        }
        std::ifstream in(Root() / file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            ++checked;
            const std::string target = match[1];
            const int targetLevel = LevelOf(order, target);
            if (targetLevel < 0)
                ADD_FAILURE() << file << ":" << lineNumber << ": includes \"" << target
                              << "\", from no folder of tests/layering/order.txt";
            else if (targetLevel > level)
                ADD_FAILURE() << file << ":" << lineNumber << ": includes \"" << target << "\" of "
                              << order[targetLevel] << "/, which stands above " << order[level]
                              << "/ in tests/layering/order.txt";
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(Layering, TheReadmeTableListsTheFoldersInTheSameOrder)
{
    const std::vector<std::string> order = ReadOrder();
    std::ifstream in(Root() / "README.md");
    std::vector<std::string> listed;
    const std::regex folder("`([a-z_/]+)/`");
    bool inLayout = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inLayout = line == "## Layout";
        if (!inLayout || line.rfind("| `", 0) != 0)
            continue;
        // The first cell names the folder and its sub-folder targets.
        const std::string cell = line.substr(0, line.find('|', 1));
        for (std::sregex_iterator it(cell.begin(), cell.end(), folder), end; it != end; ++it)
            listed.push_back((*it)[1]);
    }
    std::vector<std::string> mirrored;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(mirrored),
                 [&](const std::string& name) { return std::find(order.begin(), order.end(), name) != order.end(); });
    EXPECT_EQ(mirrored, order) << "README.md's Layout table and tests/layering/order.txt disagree";
}

// Every picture file or stream is decoded by the photo reader of
// core/JPEGFile.cpp (LoadPicture, JPEGFile, LoadImageThumbnail), never by the
// toolkit's loaders directly, which take any size a header claims.
TEST(Layering, PicturesAreDecodedOnlyByThePhotoReader)
{
    const std::string reader = "core/JPEGFile.cpp";
    const std::regex loads[] = {
        // image.LoadFile(...), bitmap.LoadFile(...); rich text is no picture.
        std::regex(R"(\bLoadFile\s*\((?![^;]*wxRICHTEXT_TYPE_))"),
        // wxImage(path, type), wxBitmap bitmap(stream, type), wxIcon(...).
        std::regex(R"(\bwx(Image|Bitmap|Icon)\b\s*(\w+\s*)?[({][^;]*wxBITMAP_TYPE_(?!INVALID))"),
        // wxImage image(path), wxImage(file.GetFullPath()).
        std::regex(R"(\bwx(Image|Bitmap)\b\s*(\w+\s*)?[({]\s*[\w.>-]*(path|Path|file|File|stream|Stream)\b)"),
    };
    int checked = 0;
    for (const std::string& file : ProductSources()) {
        if (file == reader)
            continue;
        std::ifstream in(Root() / file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            ++checked;
            for (const std::regex& load : loads)
                if (std::regex_search(line, load))
                    ADD_FAILURE() << file << ":" << lineNumber << ": decodes a picture outside " << reader
                                  << " (use LoadPicture): " << line;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
