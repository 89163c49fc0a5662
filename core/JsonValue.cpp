/*
 * Turns JSON text into a tree of heap-allocated values, and plain text into JSON string literals.
 * Parse hands a character range to a parser whose functions share one read position and, on
 * success, leave it just behind what they consumed. Arrays and objects call back into ParseValue
 * with a growing depth. Until a container is complete its parts are held by unique_ptr, so a
 * failure at any level returns null and frees what was built; after that the parent value's
 * destructor deletes them.
 */
#include "core/JsonValue.h"

#include "platform/HexDigit.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <locale.h>

namespace {

using JsonPtr = std::unique_ptr<JsonValue>;

bool IsJsonSpace(wchar_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(wchar_t c)
{
    return c >= '0' && c <= '9';
}

wchar_t LowerAscii(wchar_t c)
{
    return c >= 'A' && c <= 'Z' ? wchar_t(c - 'A' + 'a') : c;
}

// Number text is converted in the C locale whatever the program's locale is.
double ParseCDouble(const std::string& text)
{
    // Created on first use and kept for later calls. With it "1.5" is read in full even where the
    // program's locale has a comma as decimal sign.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// Recursive descent over [m_pos, m_end); every read is checked against m_end.
class JsonParser
{
public:
    JsonParser(const wchar_t* begin, const wchar_t* end) : m_pos(begin), m_end(end) {}

    JsonPtr ParseDocument()
    {
        SkipSpace();
        if (AtEnd())
            return nullptr;
        JsonPtr value = ParseValue(0);
        if (!value)
            return nullptr;
        // Text left behind the value, as in "1 2", makes the whole document invalid.
        SkipSpace();
        return AtEnd() ? std::move(value) : nullptr;
    }

private:
    bool AtEnd() const { return m_pos >= m_end; }
    size_t Left() const { return size_t(m_end - m_pos); }

    void SkipSpace()
    {
        while (!AtEnd() && IsJsonSpace(*m_pos))
            ++m_pos;
    }

    // Ignores ASCII case in the text, but word itself must be given in lower case. The position
    // moves only on a full match, so the caller can try another word from the same place. What
    // follows the word is not looked at: in "truex" the x is left for the caller, which refuses
    // it.
    bool MatchWord(const wchar_t* word, size_t length)
    {
        if (Left() < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (LowerAscii(m_pos[i]) != word[i])
                return false;
        }
        m_pos += length;
        return true;
    }

    JsonPtr ParseValue(int depth)
    {
        if (AtEnd())
            return nullptr;
        const wchar_t c = *m_pos;
        if (c == '"') {
            ++m_pos;
            wxString text;
            return ParseString(text) ? JsonPtr(new JsonValue(text)) : nullptr;
        }
        if (MatchWord(L"true", 4))
            return JsonPtr(new JsonValue(true));
        if (MatchWord(L"false", 5))
            return JsonPtr(new JsonValue(false));
        if (MatchWord(L"null", 4))
            return JsonPtr(new JsonValue());
        if (c == '-' || IsDigit(c))
            return ParseNumber();
        if (c == '[' || c == '{') {
            // depth counts the containers already open: with a limit of 512 the 512th nested
            // bracket arrives at depth 511 and is accepted, the 513th is refused. This bounds the
            // recursion, and so the stack a hostile or broken text can use up.
            if (depth >= JsonValue::kMaxDepth)
                return nullptr;
            ++m_pos;
            return c == '[' ? ParseArray(depth + 1) : ParseObject(depth + 1);
        }
        return nullptr;
    }

    // Four hexadecimal digits after "\u".
    bool ParseCodeUnit(unsigned& unit)
    {
        if (Left() < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(m_pos[i]);
            if (digit < 0)
                return false;
            // For the digits 00e9 unit goes 0, 0, 14 and then 14 * 16 + 9 = 233.
            unit = unit * 16 + unsigned(digit);
        }
        m_pos += 4;
        return true;
    }

    // After the opening quote, up to and including the closing one.
    bool ParseString(wxString& text)
    {
        std::wstring out;
        while (!AtEnd()) {
            const wchar_t c = *m_pos++;
            if (c == '"') {
                text = out;
                return true;
            }
            // A raw line break or other control character inside a string fails the parse; only
            // the tab is let through unescaped.
            if (c < 32 && c != '\t')
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd())
                return false;
            switch (*m_pos++) {
            case '"': out += L'"'; break;
            case '/': out += L'/'; break;
            case '\\': out += L'\\'; break;
            case 'b': out += L'\b'; break;
            case 'f': out += L'\f'; break;
            case 'n': out += L'\n'; break;
            case 'r': out += L'\r'; break;
            case 't': out += L'\t'; break;
            case 'u': {
                unsigned unit;
                if (!ParseCodeUnit(unit))
                    return false;
                out += DecodeSurrogates(unit);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Wide strings hold whole code points here, so an escaped surrogate pair
    // becomes one character; a lone surrogate cannot be held and is replaced.
    wchar_t DecodeSurrogates(unsigned unit)
    {
        if (unit < 0xD800 || unit > 0xDFFF)
            return wchar_t(unit);
        if (unit <= 0xDBFF && Left() >= 6 && m_pos[0] == '\\' && m_pos[1] == 'u') {
            const wchar_t* const saved = m_pos;
            m_pos += 2;
            unsigned low;
            // The escapes d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (ParseCodeUnit(low) && low >= 0xDC00 && low <= 0xDFFF)
                return wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // No low surrogate followed, so the second escape is given back: ParseString reads it
            // again as a character of its own, or fails there if its digits are malformed.
            m_pos = saved;
        }
        return wchar_t(0xFFFD);
    }

    // Checks the number against the JSON grammar while collecting it, so forms that strtod_l would
    // also take, such as hexadecimal or "inf", do not reach the conversion. Only ASCII characters
    // are collected, so narrowing them to char loses nothing.
    JsonPtr ParseNumber()
    {
        std::string text;
        if (*m_pos == '-')
            text += char(*m_pos++);
        if (AtEnd() || !IsDigit(*m_pos))
            return nullptr;
        // A leading zero stands alone: "012" ends as a number after the 0, and the caller then
        // refuses the 1 it finds where a delimiter or the end should be.
        if (*m_pos == '0') {
            text += char(*m_pos++);
        } else {
            while (!AtEnd() && IsDigit(*m_pos))
                text += char(*m_pos++);
        }
        if (!AtEnd() && *m_pos == '.') {
            text += char(*m_pos++);
            if (!ReadDigits(text))
                return nullptr;
        }
        if (!AtEnd() && (*m_pos == 'e' || *m_pos == 'E')) {
            text += char(*m_pos++);
            if (!AtEnd() && (*m_pos == '+' || *m_pos == '-'))
                text += char(*m_pos++);
            if (!ReadDigits(text))
                return nullptr;
        }
        return JsonPtr(new JsonValue(ParseCDouble(text)));
    }

    // One or more digits.
    bool ReadDigits(std::string& text)
    {
        // This refuses a point or exponent without digits, such as "1." or "1e+".
        if (AtEnd() || !IsDigit(*m_pos))
            return false;
        while (!AtEnd() && IsDigit(*m_pos))
            text += char(*m_pos++);
        return true;
    }

    // Skips whitespace and tells whether text remains.
    bool SkipSpaceToMore()
    {
        SkipSpace();
        return !AtEnd();
    }

    JsonPtr ParseArray(int depth)
    {
        // Elements are owned here until the array takes them.
        std::vector<JsonPtr> owned;
        if (!SkipSpaceToMore())
            return nullptr;
        if (*m_pos == ']') {
            ++m_pos;
            return JsonPtr(new JsonValue(JsonValue::Array()));
        }
        // The empty array has been dealt with, so a value must follow here and after each comma:
        // "[1,]" fails because ParseValue finds the closing bracket.
        for (;;) {
            if (!SkipSpaceToMore())
                return nullptr;
            JsonPtr element = ParseValue(depth);
            if (!element)
                return nullptr;
            owned.push_back(std::move(element));
            if (!SkipSpaceToMore())
                return nullptr;
            const wchar_t c = *m_pos++;
            if (c == ']')
                break;
            if (c != ',')
                return nullptr;
        }
        JsonValue::Array elements;
        // From here the elements are raw pointers, which the new JsonValue takes over and its
        // destructor deletes.
        for (JsonPtr& element : owned)
            elements.push_back(element.release());
        return JsonPtr(new JsonValue(elements));
    }

    JsonPtr ParseObject(int depth)
    {
        std::map<wxString, JsonPtr> owned;
        if (!SkipSpaceToMore())
            return nullptr;
        if (*m_pos == '}') {
            ++m_pos;
            return JsonPtr(new JsonValue(JsonValue::Object()));
        }
        for (;;) {
            // A quoted name is required after a comma too, so a trailing comma before the closing
            // brace is refused.
            if (!SkipSpaceToMore() || *m_pos != '"')
                return nullptr;
            ++m_pos;
            wxString name;
            if (!ParseString(name))
                return nullptr;
            if (!SkipSpaceToMore() || *m_pos != ':')
                return nullptr;
            ++m_pos;
            if (!SkipSpaceToMore())
                return nullptr;
            JsonPtr value = ParseValue(depth);
            if (!value)
                return nullptr;
            owned[name] = std::move(value);  // a repeated name keeps its last value
            if (!SkipSpaceToMore())
                return nullptr;
            const wchar_t c = *m_pos++;
            if (c == '}')
                break;
            if (c != ',')
                return nullptr;
        }
        JsonValue::Object members;
        for (auto& member : owned)
            members[member.first] = member.second.release();
        return JsonPtr(new JsonValue(members));
    }

    const wchar_t* m_pos;
    const wchar_t* const m_end;
};

} // namespace

JsonValue::JsonValue() : m_type(TypeNull) {}

JsonValue::JsonValue(const wxString& string) : m_type(TypeString), m_string(string) {}

// Without this overload a wide literal would pick the bool constructor, since a pointer converts
// to bool more readily than to wxString.
JsonValue::JsonValue(const wchar_t* string) : m_type(TypeString), m_string(string) {}

JsonValue::JsonValue(bool value) : m_type(TypeBool), m_bool(value) {}

JsonValue::JsonValue(double number) : m_type(TypeNumber), m_number(number) {}

JsonValue::JsonValue(const Array& array) : m_type(TypeArray), m_array(array) {}

JsonValue::JsonValue(const Object& object) : m_type(TypeObject), m_object(object) {}

// Deleting a child deletes its own children in turn; for a parsed tree kMaxDepth limits how deep
// this recursion goes. Pointers taken from GetArray, GetObject or FindJsonMember dangle
// afterwards.
JsonValue::~JsonValue()
{
    for (JsonValue* element : m_array)
        delete element;
    for (auto& member : m_object)
        delete member.second;
}

JsonValue* JsonValue::Parse(const wxString& text)
{
    // The parser reads the characters in place, and the tree keeps copies, so text need not
    // outlive the call. The end comes from the length: a null character within the text does not
    // cut it short but is refused like other control characters.
    const wchar_t* begin = text.wc_str();
    return JsonParser(begin, begin + text.length()).ParseDocument().release();
}

JsonValue* FindJsonMember(const JsonValue::Object& members, const wxString& key)
{
    const auto found = members.find(key);
    return found == members.end() ? nullptr : found->second;
}

wxString QuoteJsonString(const wxString& text)
{
    wxString quoted(wxS("\""));
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        case '"':
            quoted += wxS("\\\"");
            break;
        case '\\':
            quoted += wxS("\\\\");
            break;
        case '\n':
            quoted += wxS("\\n");
            break;
        case '\r':
            quoted += wxS("\\r");
            break;
        case '\t':
            quoted += wxS("\\t");
            break;
        default:
            if (c.GetValue() < 0x20)
                quoted += wxString::Format(wxS("\\u%04x"), unsigned(c.GetValue()));
            else
                quoted += c;
        }
    }
    return quoted + wxS("\"");
}
