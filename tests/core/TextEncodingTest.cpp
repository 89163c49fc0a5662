// Byte encodings, percent encodings, character-set conversions and HTML
// entities.

#include "core/HtmlEntityTable.h"
#include "core/TextEncoding.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Takes unsigned values so that bytes above 0x7F need no cast, and builds from a range, so zero
// bytes count towards the length.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(TextEncoding, Base64MatchesTheRfcAlphabetAndPadding)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // One leftover byte gives two pad characters, two give one, and a full group of three gives
    // none. FB FF BF splits into the six-bit values 62, 63, 62, 63, which covers the last two
    // letters of the alphabet.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"abc", "YWJj"},
        {"foobar", "Zm9vYmFy"},
        {Bytes({0xFB, 0xFF, 0xBF}), "+/+/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64Encode(c.in.data(), c.in.size()), c.out) << c.in;

    // 20 bytes are six full groups and two bytes over: 7 * 4 = 28 characters with a single pad at
    // index 27, so index 26 must still hold data.
    const std::string twenty(20, '\x5A');
    const std::string encoded = Base64Encode(twenty.data(), twenty.size());
    EXPECT_EQ(encoded.size(), 28u);
    EXPECT_EQ(encoded.substr(26, 1).find('='), std::string::npos);
    EXPECT_EQ(encoded.back(), '=');
}

TEST(TextEncoding, Base64AgreesWithTheBase64ToolOnBinaryData)
{
    test::TempDir dir;
    std::string bytes;
    // 73 is odd, so the low byte runs through all 256 values before it repeats. 1000 bytes leave
    // one over after 333 groups, so padding is compared too.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 73 + 11) & 0xFF);
    const wxString path = dir.File(wxS("data.bin"));
    FILE* file = std::fopen(path.utf8_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the data, which must be on disk before the shell command reads it.
    std::fclose(file);
    // -w0 turns off the tool's line wrapping, since the encoder's result is compared as one
    // unbroken line.
    const wxString expected = test::CaptureShell(wxString::Format("base64 -w0 '%s'", path));
    EXPECT_EQ(wxString::FromAscii(Base64Encode(bytes.data(), bytes.size()).c_str()), expected);
}

TEST(TextEncoding, HexRoundTripsAndDecodesEitherCase)
{
    EXPECT_EQ(HexEncode(Bytes({0x00, 0x4A, 0xFF, 0x10})), "004aff10");
    EXPECT_EQ(HexDecode("4a4B"), Bytes({0x4A, 0x4B}));
    EXPECT_EQ(HexDecode("abc"), Bytes({0xAB}));  // an odd last digit is ignored
    // One bad digit empties the result, unlike a missing digit, which costs only the unfinished
    // byte.
    EXPECT_EQ(HexDecode("4g"), "");
    // Holds every byte value, including zero, so the round trip fails if either direction stops at
    // a terminator.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(HexDecode(HexEncode(all)), all);
}

TEST(TextEncoding, UrlEncodeStdKeepsOnlyItsSafeSet)
{
    struct Case
    {
        std::string in;
        bool keepPlus;
        std::string out;
    };
    // Escapes use upper-case digits, one per UTF-8 byte, and keepPlus decides whether '+' passes
    // through. The last case gives its length explicitly because a plain literal would end at the
    // zero byte.
    const Case cases[] = {
        {"\xC3\xA9", false, "%C3%A9"},
        {" ", false, "%20"},
        {"a+b", false, "a%2Bb"},
        {"a+b", true, "a+b"},
        {"~", false, "%7E"},
        {"$-_.!*'(),", false, "$-_.!*'(),"},
        {"a=b&c/d?", false, "a%3Db%26c%2Fd%3F"},
        {std::string("x\0y", 3), false, "x%00y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlEncodeStd(c.in, c.keepPlus), c.out) << c.in;
}

TEST(TextEncoding, UrlEncodeStdOfUtf8TextRoundTripsThroughUrlDecodeStd)
{
    // The literal '%' matters here: unless it is escaped itself, decoding could not tell it from
    // the start of an escape. The string copies the UTF-8 buffer before that temporary goes away.
    const std::string text = wxString::FromUTF8("Zoë & Łukasz: 100% ~ok~").utf8_str().data();
    EXPECT_EQ(UrlDecodeStd(UrlEncodeStd(text)), text);
}

TEST(TextEncoding, WideUrlEncodings)
{
    // The URL already contains %41 and must come back unchanged, so existing escapes are not
    // escaped twice.
    const wxString url = wxS("http://example.com/a/b.cgi?x=1&y=(2)*3,$!'_-.:%41\\");
    EXPECT_EQ(EscapeUrl(url), url);
    EXPECT_EQ(EscapeUrl(wxS("http://h/a b")), wxS("http://h/a%20b"));
    // U+00E9 becomes one escape with its character value, not its two UTF-8 bytes, while U+4E2D,
    // too large for one byte, is written as its three UTF-8 bytes.
    EXPECT_EQ(EscapeUrl(wxString::FromUTF8("\xC3\xA9")), wxS("%E9"));
    EXPECT_EQ(EscapeUrl(wxString::FromUTF8("\xE4\xB8\xAD")), wxS("%E4%B8%AD"));

    // Unlike EscapeUrl, this one escapes '/', but it too leaves '+' alone.
    EXPECT_EQ(UrlEncodeWx(wxS("a b+c/d")), wxS("a%20b+c%2Fd"));
    EXPECT_EQ(UrlEncodeWx(wxS("~")), wxS("%7E"));
}

TEST(TextEncoding, UrlDecodeGivesOneCharacterPerEscapedByte)
{
    // The wide decoder turns C3 and A9 into two characters rather than joining them into one "é".
    // The std version below yields the same two values as raw bytes.
    EXPECT_EQ(UrlDecodeWx(wxS("%C3%A9")), wxString(wxS("\u00C3\u00A9")));
    // '+' is not read as a space, and an escape cut off by the end of the text stays as written.
    EXPECT_EQ(UrlDecodeWx(wxS("a+b%20c%2")), wxS("a+b c%2"));
    EXPECT_EQ(UrlDecodeWx(wxS("100%zz%4a")), wxS("100%zzJ"));
    EXPECT_EQ(UrlDecodeStd("%C3%A9%"), "\xC3\xA9%");
}

TEST(TextEncoding, Utf8LengthAndConversionWriteTheTerminatorAtSize)
{
    const wchar_t* text = L"h\u00E9\u4E2D\U0001F600";
    const unsigned length = GetUtf8Length(text);
    EXPECT_EQ(length, 1u + 2u + 3u + 4u);
    EXPECT_EQ(GetUtf8Length(nullptr), 0u);
    EXPECT_EQ(GetUtf8Length(L""), 0u);

    char buffer[32];
    // The filler makes a missing terminator show up, as the buffer would otherwise hold chance
    // values.
    std::memset(buffer, 'x', sizeof buffer);
    // The returned count leaves out the terminator, so a buffer needs size + 1 bytes.
    EXPECT_EQ(WideToUtf8(buffer, text, length), length);
    EXPECT_STREQ(buffer, "h\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");

    // A size beyond the text still gets its terminator at index size.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(WideToUtf8(buffer, L"ab", 5), 2u);
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_STREQ(buffer, "ab");

    // Even size 0 writes one byte, the terminator.
    buffer[0] = 'x';
    EXPECT_EQ(WideToUtf8(buffer, L"ab", 0), 0u);
    EXPECT_EQ(buffer[0], '\0');

    wxString decoded = wxS("old");
    Utf8ToWxString(decoded, "h\xC3\xA9");
    EXPECT_EQ(decoded, wxString(L"h\u00E9"));
    // A null source clears the target instead of leaving "old" in it.
    Utf8ToWxString(decoded, nullptr);
    EXPECT_TRUE(decoded.empty());
}

TEST(TextEncoding, LocaleConversionsRoundTrip)
{
    // Tests run under a UTF-8 locale.
    const wxString text(L"Caf\u00E9 \u4E2D");
    EXPECT_EQ(WxStringToStdString(text), "Caf\xC3\xA9 \xE4\xB8\xAD");
    EXPECT_EQ(StdStringToWxString(WxStringToStdString(text)), text);
    EXPECT_EQ(StdStringToWxString(""), wxString());
    // Three ASCII letters, two bytes for "é", a space and three bytes for U+4E2D make 9.
    EXPECT_EQ(GetAnsiLength(text.wc_str()), 9u);
    char buffer[16];
    EXPECT_EQ(WideToAnsi(buffer, text.wc_str(), 9), 9u);
    EXPECT_STREQ(buffer, "Caf\xC3\xA9 \xE4\xB8\xAD");
}

TEST(TextEncoding, HtmlEntitiesDecodeAndUnknownOnesStayAsWritten)
{
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
    };
    // Names are case-sensitive, but the hex marker may be x or X. Malformed numbers, the surrogate
    // D800 and code 0 stay as written. The last case shows a single pass: the "&amp;" that results
    // is not decoded again.
    const Case cases[] = {
        {L"Tom &amp; Jerry", L"Tom & Jerry"},
        {L"&quot;q&quot; &lt;b&gt; it&apos;s", L"\"q\" <b> it's"},
        {L"&copy;&#169;&#xA9;&#XA9;", L"\u00A9\u00A9\u00A9\u00A9"},
        {L"a&nbsp;b", L"a b"},
        {L"&euro;5 &trade;", L"\u20AC5 \u2122"},
        {L"a & b; c", L"a & b; c"},
        {L"&bogus; &AMP; &#; &#x; &#12a; &#xD800; &#0;", L"&bogus; &AMP; &#; &#x; &#12a; &#xD800; &#0;"},
        {L"&#x1F600;", L"\U0001F600"},
        {L"no entity at all &", L"no entity at all &"},
        {L"&amp;amp;", L"&amp;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeHtmlEntities(c.in), wxString(c.out)) << wxString(c.in);
}

TEST(TextEncoding, EscapedHtmlDecodesBackToTheText)
{
    // The text already contains "&amp;", whose ampersand must be escaped again, or decoding would
    // return a bare "&" and lose the original.
    const wxString text = wxString::FromUTF8("/home/u/a<b&c> \"q\" it's &amp; caf\xC3\xA9.jpg");
    const wxString escaped = EscapeHtml(text);
    EXPECT_EQ(escaped, wxString::FromUTF8("/home/u/a&lt;b&amp;c&gt; &quot;q&quot; it&#39;s &amp;amp; caf\xC3\xA9.jpg"));
    EXPECT_EQ(DecodeHtmlEntities(escaped), text);
    EXPECT_EQ(EscapeHtml(wxString()), wxString());
}

TEST(TextEncoding, DecodeHtmlEntityReportsWhatItConsumed)
{
    wxChar c = 0;
    EXPECT_EQ(DecodeHtmlEntity(wxS("&lt;rest"), c), 4u);
    EXPECT_EQ(c, wxChar('<'));
    // A failed match consumes just the '&' and hands it back as text, so a caller looping over the
    // input still moves forward. Only empty input reports 0.
    EXPECT_EQ(DecodeHtmlEntity(wxS("&unknown;"), c), 1u);
    EXPECT_EQ(c, wxChar('&'));
    EXPECT_EQ(DecodeHtmlEntity(wxS("xyz"), c), 1u);
    EXPECT_EQ(c, wxChar('x'));
    EXPECT_EQ(DecodeHtmlEntity(wxString(), c), 0u);
}

TEST(TextEncoding, EntityTableEndsWithAnEmptyNameAndKeepsPlainSpaceForNbsp)
{
    EXPECT_EQ(FindHtmlEntity(wxS("nbsp")), 32);
    EXPECT_EQ(FindHtmlEntity(wxS("amp")), 38);
    EXPECT_EQ(FindHtmlEntity(wxS("Amp")), 0);
    // 0 means not found; the empty name gives the same answer, in line with the end entry's code.
    EXPECT_EQ(FindHtmlEntity(wxString()), 0);
    // The empty name is what ends this walk, so it must stay last in the table. Adding or removing
    // an entity changes the expected 14.
    size_t count = 0;
    while (!HtmlEntityTable[count].name.empty())
        ++count;
    EXPECT_EQ(HtmlEntityTable[count].code, 0);
    EXPECT_EQ(count, 14u);
}

} // namespace
