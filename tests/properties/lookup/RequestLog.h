#pragma once
// The log the service stand-ins keep: one JSON object a line, one line a
// request received.

#include "core/JsonValue.h"

#include <wx/string.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The requests logged at path, oldest first; none while there is no log.
// The stand-in appends while the test reads, so only whole lines count: a
// line still being written has no end yet.
inline std::vector<std::unique_ptr<JsonValue>> ReadRequestLog(const wxString& path)
{
    std::vector<std::unique_ptr<JsonValue>> requests;
    std::ifstream file(path.fn_str(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        if (JsonValue* value = JsonValue::Parse(wxString::FromUTF8(text.data() + begin, end - begin)))
            requests.emplace_back(value);
    return requests;
}

} // namespace test
