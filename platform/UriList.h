#pragma once
// The desktop's file-list drag format (text/uri-list): one URI a line, each
// line ended by CR LF. The program's own drags carry more than paths in it
// (a header and one description line per item), so every string is written
// as a "file:" URI: an absolute path as the standard "file:///..." form that
// file managers understand, any other string as "file:" followed by its
// percent-encoded bytes.
//
// Callers may rely on: DecodeUriList(EncodeUriList(strings)) gives the same
// strings in the same order, whatever characters they hold (empty strings
// and strings with line breaks excepted, which no list carries). The file
// URIs of other programs decode to local paths; lines that are no file URI
// (web links, comments starting with "#", bad escapes) are skipped.
// Stateless; any thread.

#include <wx/arrstr.h>

#include <string>

namespace platform {

std::string EncodeUriList(const wxArrayString& strings);
// A file URI ("file:///..." or "file://localhost/...") as a local path, its
// escapes decoded as the file system's bytes (see wxConvFileName); any other
// text as it stands.
wxString FileUriToPath(const std::string& location);
// The "file:///..." URI of an absolute path, of the file system's bytes;
// empty for any other.
std::string PathToFileUri(const wxString& path);
// data need not end in a NUL; size counts its bytes (a NUL ends it early).
wxArrayString DecodeUriList(const char* data, size_t size);

} // namespace platform
