#include "core/Utf8Locale.h"

#include <wx/strconv.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>

namespace {

bool SetUtf8(const char* name)
{
    return std::setlocale(LC_ALL, name) && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The caller's language ("fr_FR" of "fr_FR.ISO-8859-1@euro"), as the C
// library would pick it from the variables.
std::string CallerLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string name(value);
            return name.substr(0, name.find_first_of(".@"));
        }
    }
    return std::string();
}

} // namespace

void UseUtf8Locale()
{
    if (!SetUtf8("")) {
        const std::string language = CallerLanguage();
        const std::string own = language.empty() || language == "C" || language == "POSIX" ? std::string()
                                                                                              : language + ".UTF-8";
        const std::string chosen = !own.empty() && SetUtf8(own.c_str()) ? own : "C.UTF-8";
        SetUtf8(chosen.c_str());
        setenv("LC_ALL", chosen.c_str(), 1);
    }
    // The toolkit made its locale converter when it loaded, under the
    // caller's locale; it makes it again under this one.
    wxConvLocal = wxCSConv(wxFONTENCODING_SYSTEM);
}
