#pragma once
// Conversions between the toolkit's wide strings and the bytes that
// protocols, libraries and stored secrets want: Base64, hexadecimal, percent
// encodings, UTF-8 and the locale's character set, and HTML entities.
// Every function is stateless and may run on any thread.

#include <wx/string.h>

#include <cstddef>
#include <string>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks):
// 4 * ceil(count / 3) characters.
std::string Base64Encode(const void* bytes, size_t count);

// Each byte as two lower-case hexadecimal digits, high nibble first.
std::string HexEncode(const std::string& bytes);
// Each pair of hexadecimal digits (either case) as one byte; an odd last
// character is ignored. A pair that is not hexadecimal makes the whole result
// empty.
std::string HexDecode(const std::string& hex);

// Percent-encodes bytes (usually UTF-8 text) for OAuth parameters and query
// strings. Kept: 0-9 A-Z a-z $ - _ . ! * ' ( ) , and, with keepPlus, "+";
// every other byte becomes "%XX" with upper-case digits ("~" too).
std::string UrlEncodeStd(const std::string& bytes, bool keepPlus = false);
// Percent-encodes a whole URL: besides letters and digits, ? = & $ - % _ . ! * ' : / ( ) ,
// and the backslash are kept. Characters up to U+00FF become "%XX" of their code,
// characters above it "%XX" of each of their UTF-8 bytes.
wxString EscapeUrl(const wxString& url);
// Percent-encodes a query value: letters, digits and "+" are kept (a space
// becomes %20); other characters as in EscapeUrl.
wxString UrlEncodeWx(const wxString& value);
// Each "%" followed by two hexadecimal digits becomes the character of that
// code (%C3%A9 gives U+00C3 U+00A9); everything else, "+" included, is copied.
wxString UrlDecodeWx(const wxString& text);
// The same on bytes.
std::string UrlDecodeStd(const std::string& text);

// Size in bytes of the UTF-8 form without terminator; 0 for null, empty or
// unconvertible text.
unsigned GetUtf8Length(const wchar_t* text);
// Converts text into buffer, which must hold size + 1 bytes (callers pass
// GetUtf8Length as size); writes a NUL at index size and returns the number of
// bytes converted. buffer[0] is 0 for size 0, null or empty text.
unsigned WideToUtf8(char* buffer, const wchar_t* text, unsigned size);
// The same two through the locale's character set (what libraries' narrow
// file names and URLs expect).
unsigned GetAnsiLength(const wchar_t* text);
unsigned WideToAnsi(char* buffer, const wchar_t* text, unsigned size);

// target becomes the decoded text; empty for null or empty input.
void Utf8ToWxString(wxString& target, const char* utf8);
// Between the toolkit's strings and the byte strings of libraries, through
// the locale's converter.
wxString StdStringToWxString(const std::string& bytes);
std::string WxStringToStdString(const wxString& text);

// Decodes the entity at the start of text into out and returns how many
// characters it took. Named entities come from HtmlEntityTable; &#ddd; and
// &#xhh; give the character of that code. Text that is not a known entity
// gives its first character (the "&" included), so it is kept as it stands.
size_t DecodeHtmlEntity(const wxString& text, wxChar& out);
// A copy of text with every entity decoded.
wxString DecodeHtmlEntities(const wxString& text);
// A copy of text safe inside HTML text and quoted attribute values: & < > " '
// become entities, everything else is copied.
wxString EscapeHtml(const wxString& text);
