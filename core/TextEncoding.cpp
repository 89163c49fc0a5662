/*
 * Converts between wide strings and the byte or escaped forms used outside the program. The
 * percent encoders for wide strings share PercentEncode and differ only in what they keep, while
 * UrlEncodeStd works on bytes directly. The UTF-8 and locale functions share ConvertedLength,
 * which measures, and ConvertInto, which fills a buffer the caller sized from that measure. Entity
 * decoding goes through DecodeEntityAt, which reports how many characters it used so that a caller
 * can step through the text.
 */
#include "core/TextEncoding.h"

#include "core/HtmlEntityTable.h"
#include "platform/HexDigit.h"

#include <openssl/evp.h>

#include <wx/strconv.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const char kHexDigits[] = "0123456789abcdef";
const char kUpperHexDigits[] = "0123456789ABCDEF";

// The callers here take a negative result as "not a hexadecimal digit".
int HexValue(wxUniChar c)
{
    return HexDigit(c.GetValue());
}

bool IsAsciiAlphanumeric(unsigned long c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void AppendPercentByte(wxString& out, unsigned char byte)
{
    out += wxUniChar('%');
    out += wxUniChar(kUpperHexDigits[byte >> 4]);
    out += wxUniChar(kUpperHexDigits[byte & 0x0F]);
}

// Copies what keep() accepts and percent-encodes the rest; characters beyond
// one byte are encoded as their UTF-8 bytes.
template <typename Keep>
wxString PercentEncode(const wxString& text, Keep keep)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        const unsigned long v = c.GetValue();
        if (keep(v)) {
            out += c;
        } else if (v < 0x100) {
            // U+00E9 gives the single %E9, not its UTF-8 bytes; U+20AC does not fit one byte and
            // gives %E2%82%AC in the branch below.
            AppendPercentByte(out, static_cast<unsigned char>(v));
        } else {
            const wxString single(c);  // owns the converted bytes below
            const wxScopedCharBuffer utf8 = single.utf8_str();
            for (size_t i = 0; i < utf8.length(); ++i)
                AppendPercentByte(out, static_cast<unsigned char>(utf8.data()[i]));
        }
    }
    return out;
}

unsigned ConvertedLength(const wxMBConv& conv, const wchar_t* text)
{
    if (!text || !*text)
        return 0;
    // Without an output buffer the converter only measures: "abc" gives 4, so 3 is returned.
    const size_t length = conv.FromWChar(nullptr, 0, text);
    // The count includes the terminator.
    if (length == wxCONV_FAILED || length == 0 || length - 1 > UINT_MAX)
        return 0;
    return static_cast<unsigned>(length - 1);
}

unsigned ConvertInto(const wxMBConv& conv, char* buffer, const wchar_t* text, unsigned size)
{
    // Written before any check, so the buffer needs room for one byte even when size is 0.
    buffer[0] = '\0';
    if (size == 0 || !text || !*text)
        return 0;
    const wxCharBuffer converted = conv.cWC2MB(text);
    // A failed conversion has no data and length 0, which leaves an empty string in the buffer.
    const size_t length = std::min<size_t>(converted.length(), size);
    if (converted.data())
        std::memcpy(buffer, converted.data(), length);
    // This NUL ends the text when it came out shorter than size; both writes hit the same byte
    // when size was measured with the same converter.
    buffer[length] = '\0';
    buffer[size] = '\0';
    return static_cast<unsigned>(length);
}

// The code of a numeric entity body such as "#169" or "#xA9", or 0 when it
// is not one or names no character.
int NumericEntityCode(const wxString& name)
{
    if (name.length() < 2 || name[0] != '#')
        return 0;
    size_t start = 1;
    int base = 10;
    if (name[1] == 'x' || name[1] == 'X') {
        start = 2;
        base = 16;
    }
    if (start >= name.length())
        return 0;
    long code = 0;
    for (size_t i = start; i < name.length(); ++i) {
        // HexValue accepts a to f in either base, so the check against base is what rejects "#1A"
        // as a decimal number. For "#xA9" the loop computes 10 * 16 + 9 = 169.
        const int digit = HexValue(name[i]);
        if (digit < 0 || digit >= base)
            return 0;
        code = code * base + digit;
        // Checked after each digit, so code stays small enough for a long however many digits
        // follow.
        if (code > 0x10FFFF)
            return 0;
    }
    // UTF-16 surrogate halves, which are no characters on their own.
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    return static_cast<int>(code);
}

// Entity names are short; a ";" further away does not close one.
const size_t kMaxEntityLength = 32;

// Returns 0 only at or past the end of the text and at least 1 before it, so a loop that adds the
// result to its position always advances. For "&amp;x" at 0 the semicolon is at 4, the name is
// "amp" and the result is 5.
size_t DecodeEntityAt(const wxString& text, size_t pos, wxChar& out)
{
    out = 0;
    if (pos >= text.length())
        return 0;
    // Set first, so that each "return 1" below hands back the plain character.
    out = text[pos];
    if (out != '&')
        return 1;
    // The semicolon may stand at most 31 characters after the "&", which allows names of up to 30
    // characters and bounds the search in text with many lone "&".
    const size_t limit = std::min(text.length(), pos + kMaxEntityLength);
    size_t semicolon = pos + 1;
    while (semicolon < limit && text[semicolon] != ';')
        ++semicolon;
    if (semicolon >= limit)
        return 1;
    const wxString name = text.substr(pos + 1, semicolon - pos - 1);
    const int code = name.StartsWith(wxS("#")) ? NumericEntityCode(name) : FindHtmlEntity(name);
    if (code == 0)
        return 1;
    out = static_cast<wxChar>(code);
    return semicolon - pos + 1;
}

} // namespace

std::string Base64Encode(const void* bytes, size_t count)
{
    std::string out;
    const auto* in = static_cast<const unsigned char*>(bytes);
    // EVP_EncodeBlock takes an int count; whole groups of three keep chunks seamless.
    const size_t chunk = 3 * (1 << 20);
    for (size_t offset = 0; offset < count; offset += chunk) {
        const size_t n = std::min(chunk, count - offset);
        const size_t start = out.size();
        // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte, which the second
        // resize drops: 4 input bytes reserve 4 * 2 + 1 = 9 and keep 8.
        out.resize(start + 4 * ((n + 2) / 3) + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[start]), in + offset, int(n));
        out.resize(start + size_t(written));
    }
    return out;
}

std::string HexEncode(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
    return out;
}

std::string HexDecode(const std::string& hex)
{
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexValue(wxUniChar(static_cast<unsigned char>(hex[i])));
        const int low = HexValue(wxUniChar(static_cast<unsigned char>(hex[i + 1])));
        if (high < 0 || low < 0)
            return std::string();
        out += static_cast<char>((high << 4) | low);
    }
    return out;
}

std::string UrlEncodeStd(const std::string& bytes, bool keepPlus)
{
    static const char kKept[] = "$-_.!*'(),";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char byte : bytes) {
        // strchr also finds the terminator of kKept, so without the test for a nonzero byte a NUL
        // would be copied instead of becoming %00.
        if (IsAsciiAlphanumeric(byte) || (byte && std::strchr(kKept, byte)) || (keepPlus && byte == '+')) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += kUpperHexDigits[byte >> 4];
            out += kUpperHexDigits[byte & 0x0F];
        }
    }
    return out;
}

wxString EscapeUrl(const wxString& url)
{
    // "%" is kept so that parts already encoded are not encoded twice: "a%20b c" becomes
    // "a%20b%20c".
    static const char kKept[] = "?=&$-%_.!*':/(),\\";
    return PercentEncode(url, [](unsigned long c) {
        // strchr cuts its argument to a char, so without the upper bound U+0124 would be taken for
        // "$" (0x24).
        return IsAsciiAlphanumeric(c) || (c > 0 && c < 0x80 && std::strchr(kKept, int(c)));
    });
}

wxString UrlEncodeWx(const wxString& value)
{
    // Here "%" is encoded, since the value is taken as raw text: "50%" becomes "50%25".
    return PercentEncode(value, [](unsigned long c) { return IsAsciiAlphanumeric(c) || c == '+'; });
}

wxString UrlDecodeWx(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '%' && i + 2 < text.length() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += wxUniChar(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits. The decoded character is not looked at again, so "%2541" gives
            // "%41" and not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string UrlDecodeStd(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const auto digit = [&text](size_t i) { return HexValue(wxUniChar(static_cast<unsigned char>(text[i]))); };
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound is tested before digit() reads ahead; a cut-off "%4" at the end is copied as
        // it stands.
        if (text[i] == '%' && i + 2 < text.size() && digit(i + 1) >= 0 && digit(i + 2) >= 0) {
            out += static_cast<char>(digit(i + 1) * 16 + digit(i + 2));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

unsigned GetUtf8Length(const wchar_t* text)
{
    return ConvertedLength(wxConvUTF8, text);
}

unsigned WideToUtf8(char* buffer, const wchar_t* text, unsigned size)
{
    return ConvertInto(wxConvUTF8, buffer, text, size);
}

unsigned GetAnsiLength(const wchar_t* text)
{
    // The current converter is looked up at each call, so it must not change between measuring
    // here and converting in WideToAnsi.
    return ConvertedLength(*wxConvCurrent, text);
}

unsigned WideToAnsi(char* buffer, const wchar_t* text, unsigned size)
{
    return ConvertInto(*wxConvCurrent, buffer, text, size);
}

void Utf8ToWxString(wxString& target, const char* utf8)
{
    // FromUTF8 gives an empty string for invalid UTF-8, so the caller cannot tell bad input from
    // empty input.
    target = utf8 && *utf8 ? wxString::FromUTF8(utf8) : wxString();
}

wxString StdStringToWxString(const std::string& bytes)
{
    return bytes.empty() ? wxString() : wxString(bytes.data(), wxConvLocal, bytes.size());
}

std::string WxStringToStdString(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxScopedCharBuffer bytes = text.mb_str(wxConvLocal);
    return std::string(bytes.data(), bytes.length());
}

size_t DecodeHtmlEntity(const wxString& text, wxChar& out)
{
    return DecodeEntityAt(text, 0, out);
}

wxString DecodeHtmlEntities(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    wxChar c;
    // Decoded output is not scanned again: "&amp;lt;" gives "&lt;", not "<".
    for (size_t pos = 0; pos < text.length();) {
        pos += DecodeEntityAt(text, pos, c);
        out += c;
    }
    return out;
}

wxString EscapeHtml(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    // A single pass over the source, so the "&" of an inserted entity is not escaped in turn.
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&': out += wxS("&amp;"); break;
        case '<': out += wxS("&lt;"); break;
        case '>': out += wxS("&gt;"); break;
        case '"': out += wxS("&quot;"); break;
        case '\'': out += wxS("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}
