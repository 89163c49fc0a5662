#pragma once
// The log the service stand-ins keep: one JSON object a line, one line a
// request received.

#include "core/JsonValue.h"

#include <wx/filefn.h>
#include <wx/textfile.h>

#include <memory>
#include <vector>

namespace test {

// The requests logged at path, oldest first; none while there is no log.
inline std::vector<std::unique_ptr<JsonValue>> ReadRequestLog(const wxString& path)
{
    std::vector<std::unique_ptr<JsonValue>> requests;
    wxTextFile file;
    if (!wxFileExists(path) || !file.Open(path, wxConvUTF8))
        return requests;
    for (size_t n = 0; n < file.GetLineCount(); ++n)
        if (JsonValue* value = JsonValue::Parse(file.GetLine(n)))
            requests.emplace_back(value);
    return requests;
}

} // namespace test
