// The JSON parser: the values it builds, the texts it refuses and replies
// that try to exhaust it.

#include "core/JsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using JsonPtr = std::unique_ptr<JsonValue>;

// The parser returns a value that the caller must delete, or null for refused text. The smart
// pointer takes over the deletion and lets tests check for refusal as a condition.
JsonPtr Parse(const wchar_t* text)
{
    return JsonPtr(JsonValue::Parse(text));
}

TEST(JsonValue, ParsesACompositeDocument)
{
    JsonPtr root = Parse(L" {\"a\" : [1, 2.5, -3e2, true, NULL, \"x\\u0041\"], \"s\":\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\","
                         L" \"o\":{}, \"e\":[] ,\"f\":False} \r\n");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->IsObject());
    const JsonValue::Object& members = root->GetObject();
    EXPECT_EQ(members.size(), 5u);

    // The pointer found leads into the tree that root owns, so root must outlive it.
    const JsonValue* a = FindJsonMember(members, wxS("a"));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->GetType(), JsonValue::TypeArray);
    const JsonValue::Array& items = a->GetArray();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]->GetType(), JsonValue::TypeNumber);
    EXPECT_EQ(items[0]->GetNumber(), 1.0);
    EXPECT_EQ(items[1]->GetNumber(), 2.5);
    EXPECT_EQ(items[2]->GetNumber(), -300.0);
    EXPECT_EQ(items[3]->GetType(), JsonValue::TypeBool);
    EXPECT_TRUE(items[3]->GetBool());
    EXPECT_EQ(items[4]->GetType(), JsonValue::TypeNull);
    EXPECT_EQ(items[5]->GetType(), JsonValue::TypeString);
    EXPECT_EQ(items[5]->GetString(), wxS("xA"));

    EXPECT_EQ(FindJsonMember(members, wxS("s"))->GetString(), wxString(L"q\"\\/\b\f\n\r\t"));
    EXPECT_TRUE(FindJsonMember(members, wxS("o"))->IsObject());
    EXPECT_TRUE(FindJsonMember(members, wxS("o"))->GetObject().empty());
    EXPECT_EQ(FindJsonMember(members, wxS("e"))->GetType(), JsonValue::TypeArray);
    EXPECT_FALSE(FindJsonMember(members, wxS("f"))->GetBool());
    // Member names are matched by exact case, unlike the words true, false and null, and a name
    // that is absent gives null.
    EXPECT_EQ(FindJsonMember(members, wxS("A")), nullptr);
}

TEST(JsonValue, RefusesTextOutsideTheGrammar)
{
    // Covers empty text, stray commas, cut-off words and numbers, wrong quotes, bad escapes,
    // unclosed brackets and text after the value. The last entry ends right after a backslash,
    // where the parser must not look for another character.
    const wchar_t* bad[] = {
        L"", L"   ", L"[1,]", L"{\"a\":1,}", L"[,1]", L"tru", L"nul", L"012", L"-", L"1.", L".5", L"+1", L"1e",
        L"1e+", L"{a:1}", L"{'a':1}", L"['a']", L"[1 2]", L"{\"a\" 1}", L"\"abc", L"\"a\nb\"", L"\"\\x\"",
        L"\"\\u12G4\"", L"\"\\u12\"", L"[", L"{", L"[1,", L"{\"a\":", L"1 2", L"truex", L"[true false]", L"0x10",
        L"{\"a\":1}}", L"\"\\",
    };
    for (const wchar_t* text : bad)
        EXPECT_FALSE(Parse(text)) << wxString(text);
}

TEST(JsonValue, WordsInAnyCaseAndTopLevelScalars)
{
    JsonPtr t = Parse(L"TRUE");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetType(), JsonValue::TypeBool);
    EXPECT_TRUE(t->GetBool());
    JsonPtr n = Parse(L" nUlL ");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetType(), JsonValue::TypeNull);
    // This is a raw tab, not an escape. The parser accepts it inside a string, although it refuses
    // a raw line feed.
    JsonPtr s = Parse(L"\"tab\there\"");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetString(), wxString(L"tab\there"));
}

// Compared for equality, so each result must be the very double that the compiler makes of the
// same literal. 1e-400 is too small for a double and becomes 0.
TEST(JsonValue, NumbersConvertExactly)
{
    struct Case
    {
        const wchar_t* text;
        double value;
    };
    const Case cases[] = {
        {L"0", 0.0}, {L"-0.5", -0.5}, {L"0.3", 0.3}, {L"123456789012", 123456789012.0}, {L"1E3", 1000.0},
        {L"2.5e-3", 0.0025}, {L"1e+2", 100.0}, {L"0.1", 0.1}, {L"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        JsonPtr v = Parse(c.text);
        ASSERT_TRUE(v) << wxString(c.text);
        EXPECT_EQ(v->GetNumber(), c.value) << wxString(c.text);
    }
    // A number too large for a double is not refused but becomes infinity with its sign.
    JsonPtr huge = Parse(L"-1e400");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isinf(huge->GetNumber()) && huge->GetNumber() < 0);
}

TEST(JsonValue, RepeatedMemberKeepsTheLastValue)
{
    JsonPtr root = Parse(L"{\"k\":1,\"k\":[2]}");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetObject().size(), 1u);
    const JsonValue* k = FindJsonMember(root->GetObject(), wxS("k"));
    ASSERT_EQ(k->GetType(), JsonValue::TypeArray);
    EXPECT_EQ(k->GetArray()[0]->GetNumber(), 2.0);
}

TEST(JsonValue, EscapedSurrogatePairsBecomeOneCharacter)
{
    // The halves join as 10000 + (D83D - D800) x 400 + (DE00 - DC00) = 1F600, all in hex.
    JsonPtr pair = Parse(L"\"\\ud83d\\ude00!\"");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->GetString(), wxString(L"\U0001F600!"));
    // A lone half cannot be held in a wide string: it is replaced.
    JsonPtr lone = Parse(L"\"\\ud83dx\\ude00\"");
    ASSERT_TRUE(lone);
    EXPECT_EQ(lone->GetString(), wxString(L"\uFFFDx\uFFFD"));
}

TEST(JsonValue, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    const wxString deep(wxS('['), 100000);
    EXPECT_FALSE(JsonValue::Parse(deep));
    // Well formed with its closing brackets, so only the depth can be the reason for refusing it.
    // A parser that recursed without a limit would need a stack frame for each of the 100000
    // levels.
    const wxString closed = wxString(wxS('['), 100000) + wxString(wxS(']'), 100000);
    EXPECT_FALSE(JsonValue::Parse(closed));
    wxString objects;
    for (int i = 0; i < 100000; ++i)
        objects += wxS("{\"a\":");
    EXPECT_FALSE(JsonValue::Parse(objects));

    // Nesting within the limit parses.
    const int depth = JsonValue::kMaxDepth;
    JsonPtr ok(JsonValue::Parse(wxString(wxS('['), depth) + wxString(wxS(']'), depth)));
    ASSERT_TRUE(ok);
    JsonPtr over(JsonValue::Parse(wxString(wxS('['), depth + 1) + wxString(wxS(']'), depth + 1)));
    EXPECT_FALSE(over);
}

TEST(JsonValue, BuiltValuesOwnTheirChildren)
{
    // Nothing here deletes these children; that is left to the values built from them.
    JsonValue::Array elements{new JsonValue(1.0), new JsonValue(L"two")};
    JsonValue::Object members{{wxS("list"), new JsonValue(elements)}, {wxS("flag"), new JsonValue(false)}};
    JsonValue object(members);
    EXPECT_TRUE(object.IsObject());
    // A wide literal converts to bool more readily than to wxString, so this also shows that a
    // string was built.
    EXPECT_EQ(FindJsonMember(object.GetObject(), wxS("list"))->GetArray()[1]->GetString(), wxS("two"));
    // Accessors of another type give their neutral values.
    EXPECT_TRUE(object.GetBool());
    EXPECT_EQ(object.GetNumber(), 0.0);
    EXPECT_TRUE(object.GetString().empty());
}

} // namespace
