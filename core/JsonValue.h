#pragma once
// The program's JSON document model and parser for web-service replies.
// Besides RFC 4627 the words true, false and null are accepted in any letter
// case. A value owns its elements and member values.

#include <wx/string.h>

#include <map>
#include <vector>

class JsonValue
{
public:
    enum Type
    {
        TypeNull = 0,
        TypeString = 1,
        TypeBool = 2,
        TypeNumber = 3,
        TypeArray = 4,
        TypeObject = 5
    };

    using Array = std::vector<JsonValue*>;
    using Object = std::map<wxString, JsonValue*>;

    // Arrays and objects nested deeper than this are refused by Parse.
    static constexpr int kMaxDepth = 512;

    JsonValue();
    explicit JsonValue(const wxString& string);
    explicit JsonValue(const wchar_t* string);
    JsonValue(const char*) = delete;  // would silently become a bool
    explicit JsonValue(bool value);
    explicit JsonValue(double number);
    // The new value takes ownership of the elements / member values.
    explicit JsonValue(const Array& array);
    explicit JsonValue(const Object& object);
    ~JsonValue();

    JsonValue(const JsonValue&) = delete;
    JsonValue& operator=(const JsonValue&) = delete;

    // A new tree owned by the caller, or null when text is not one JSON value
    // (surrounded by optional whitespace) or nests too deeply.
    static JsonValue* Parse(const wxString& text);

    int GetType() const { return m_type; }
    bool IsObject() const { return m_type == TypeObject; }
    // Each accessor returns its field whatever the type: the empty string,
    // true, 0.0 and empty containers for values of another type.
    const wxString& GetString() const { return m_string; }
    bool GetBool() const { return m_bool; }
    double GetNumber() const { return m_number; }
    const Array& GetArray() const { return m_array; }
    const Object& GetObject() const { return m_object; }

private:
    int m_type;
    wxString m_string;
    bool m_bool = true;
    double m_number = 0.0;
    Array m_array;
    Object m_object;
};

// The value of the member named key (exact, case-sensitive) or null; it still
// belongs to its object.
JsonValue* FindJsonMember(const JsonValue::Object& members, const wxString& key);

// text as a JSON string literal, quotes included: the quote, the backslash
// and control characters escaped.
wxString QuoteJsonString(const wxString& text);
