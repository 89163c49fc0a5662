/*
 * Turns lists of strings into text/uri-list bytes and back, and single paths into file URIs and
 * back. A list entry takes one of two forms: GLib's standard URI for an absolute path, or the bare
 * scheme and escaped bytes for other text. Decoding tries the standard form first and the second
 * only when that fails.
 */
#include "platform/UriList.h"

#include <wx/strconv.h>

#include <glib.h>

#include <cstring>

namespace platform {

namespace {

const char kFileScheme[] = "file:";

std::string EncodeOne(const wxString& text)
{
    const wxCharBuffer bytes = text.fn_str();
    gchar* uri = nullptr;
    if (g_path_is_absolute(bytes.data()))
        uri = g_filename_to_uri(bytes.data(), nullptr, nullptr);
    if (!uri) {
        gchar* escaped = g_uri_escape_string(bytes.data(), nullptr, FALSE);
        // The escaping covers slashes too, so no slash follows the scheme here, which is how
        // DecodeOne tells this form from a broken path URI: "a/b c" becomes "file:a%2Fb%20c".
        uri = g_strconcat(kFileScheme, escaped, nullptr);
        g_free(escaped);
    }
    std::string line(uri);
    g_free(uri);
    return line;
}

// False for a line that is no file URI.
bool DecodeOne(const std::string& line, wxString& text)
{
    gchar* bytes = g_filename_from_uri(line.c_str(), nullptr, nullptr);
    if (!bytes) {
        // Our own strings that are no absolute path: "file:" and the escaped bytes.
        const size_t schemeLength = std::strlen(kFileScheme);
        // The prefix test comes first because compare throws when its start lies past the end of a
        // shorter line.
        if (line.compare(0, schemeLength, kFileScheme) != 0 || line.compare(schemeLength, 1, "/") == 0)
            return false;
        bytes = g_uri_unescape_string(line.c_str() + schemeLength, nullptr);
        if (!bytes)
            return false;
    }
    // Bytes the file-name encoding cannot read give an empty text.
    text = wxString(bytes, *wxConvFileName);
    g_free(bytes);
    return !text.empty();
}

} // namespace

std::string EncodeUriList(const wxArrayString& strings)
{
    std::string list;
    for (const wxString& text : strings)
        list += EncodeOne(text) + "\r\n";
    return list;
}

wxString FileUriToPath(const std::string& location)
{
    if (location.compare(0, std::strlen(kFileScheme), kFileScheme) == 0) {
        if (gchar* bytes = g_filename_from_uri(location.c_str(), nullptr, nullptr)) {
            const wxString path(bytes, *wxConvFileName);
            g_free(bytes);
            // A URI whose bytes the file-name encoding cannot read is given back as it stands, not
            // as an empty path.
            if (!path.empty())
                return path;
        }
    }
    return wxString::FromUTF8(location);
}

std::string PathToFileUri(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    gchar* uri = bytes.data() ? g_filename_to_uri(bytes.data(), nullptr, nullptr) : nullptr;
    if (!uri)
        return std::string();
    std::string location(uri);
    g_free(uri);
    return location;
}

wxArrayString DecodeUriList(const char* data, size_t size)
{
    wxArrayString strings;
    const std::string all(data, strnlen(data, size));
    size_t start = 0;
    while (start < all.size()) {
        // CR and LF each end a line, so a CR LF pair leaves an empty line between them, which
        // DecodeOne refuses.
        size_t end = all.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        wxString text;
        if (DecodeOne(line, text))
            strings.Add(text);
        start = end + 1;
    }
    return strings;
}

} // namespace platform
