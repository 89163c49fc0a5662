/*
 * Reads a mountinfo file line by line into MountEntry records. Fields are split at white space
 * first and unescaped afterwards, so a decoded space cannot break a path in two.
 */
#include "platform/MountTable.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

// Paths in the table have space, tab, newline and backslash as \ooo.
wxString Unescape(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte: \040 gives 0*64 + 4*8 + 0 =
        // 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

bool ReadMountTable(const wxString& path, std::vector<MountEntry>& entries)
{
    entries.clear();
    std::ifstream in(path.fn_str());
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, options, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint >> options))
            continue;
        // The number of optional fields varies, so they are skipped up to the "-". A line that
        // ends before it leaves something else in field and is dropped below.
        while (fields >> field && field != "-") {
        }
        std::string fsType, source;
        if (field != "-" || !(fields >> fsType >> source))
            continue;
        entries.push_back({wxString::FromUTF8(device), Unescape(root), Unescape(mountPoint),
                           Unescape(fsType), Unescape(source)});
    }
    return true;
}

} // namespace platform
