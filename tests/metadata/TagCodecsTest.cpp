/*
 * Checks the conversions between raw tag bytes and text, and the string and buffer types that
 * carry the results. Most tests pass literal bytes or text to one function and compare the answer
 * by value, after two helpers have copied it into standard containers. Round trips stand beside
 * fixed literals, because an encoder and a decoder that are wrong in the same way would still
 * agree with each other. The buffer tests pin down when memory is shared and when it is copied.
 * The text converter test needs a UTF-8 locale to be in force beforehand; it switches LC_CTYPE for
 * the whole process and puts it back.
 */
#include "metadata/ByteHolder.h"
#include "metadata/TagCodecs.h"
#include "metadata/TagTextConverter.h"
#include "metadata/VDString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies exactly Length() bytes, embedded and closing zeros included. The const reference matters:
// it selects the const Data(), which leaves a shared buffer shared, whereas the writable one makes
// a copy first.
Bytes ToVector(const ByteHolder& holder)
{
    return Bytes(holder.Data(), holder.Data() + holder.Length());
}

// A null Data() becomes an empty string because std::u16string cannot be built from a null
// pointer. The result therefore no longer tells "no text" from empty text.
std::u16string ToU16(const Utf16String& text)
{
    return text.Data() ? std::u16string(text.Data(), text.Length()) : std::u16string();
}

TEST(TagCodecs, GuidTextFormBothWays)
{
    // The first three groups are stored little-endian and the last eight bytes in reading order:
    // 30 26 B2 75 prints as 75B22630 and 8E 66 as 668E, but A6 D9 stays A6D9.
    const Bytes guid = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    const ByteHolder text = GuidToText(guid.data());
    // 32 hex digits, 4 hyphens and the closing zero, which Length() counts here. The C string
    // comparison below relies on that zero.
    ASSERT_EQ(37u, text.Length());
    EXPECT_STREQ("75B22630-668E-11CF-A6D9-00AA0062CE6C", reinterpret_cast<const char*>(text.Data()));
    EXPECT_EQ(guid, ToVector(GuidFromText("75B22630-668E-11CF-A6D9-00AA0062CE6C")));
    // Not a GUID: no bytes rather than made-up ones.
    EXPECT_EQ(0u, GuidFromText("75B22630-668E-11CF-A6D9-00AA0062CEXX").Length());
    EXPECT_EQ(0u, GuidFromText("75B22630").Length());
}

TEST(TagCodecs, SyncsafeIntegers)
{
    // Each byte carries seven bits, so 02 01 is 2 * 128 + 1 = 257.
    EXPECT_EQ(257u, SyncsafeDecode(0x00000201));
    EXPECT_EQ(0x00000201u, SyncsafeEncode(257));
    EXPECT_EQ(0x0FFFFFFFu, SyncsafeDecode(0x7F7F7F7F));
    // The values sit on both sides of the seven-bit steps: 127 fills one byte, 128 becomes 0x0100,
    // 0x3FFF becomes 0x7F7F. Four bytes hold 28 bits, which makes 0x0FFFFFFF the largest value.
    for (uint32_t value : {0u, 127u, 128u, 0x3FFFu, 0x4000u, 123456789u, 0x0FFFFFFFu})
        EXPECT_EQ(value, SyncsafeDecode(SyncsafeEncode(value))) << value;
}

TEST(TagCodecs, RemoveUnsynchronisation)
{
    struct Case { Bytes in, out; };
    const Case cases[] = {
        {{0xFF, 0x00, 0xE0}, {0xFF, 0xE0}},
        {{0xFF, 0x00, 0x00}, {0xFF, 0x00}},      // only the 00 right after FF goes
        {{0x41, 0xFF, 0x00}, {0x41, 0xFF}},      // a final 00 after FF is dropped
        {{0xFF, 0xFF, 0x00, 0x42}, {0xFF, 0xFF, 0x42}},
        {{0x00, 0xFF}, {0x00, 0xFF}},
    };
    // The last case ends in FF with nothing behind it, so the look ahead for a 00 must stop at the
    // given size.
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ToVector(RemoveUnsynchronisation(c.in.data(), uint32_t(c.in.size()))));
}

TEST(TagCodecs, Base64)
{
    EXPECT_EQ((Bytes{0x41, 0x42, 0x43}), ToVector(DecodeBase64Bytes("QUJD", 4)));
    EXPECT_EQ((Bytes{0x41}), ToVector(DecodeBase64Bytes("QQ==", 4)));
    EXPECT_EQ((Bytes{0x41, 0x42}), ToVector(DecodeBase64Bytes("QUI=", 4)));
    // Decoding stops at the first character outside the alphabet.
    EXPECT_EQ((Bytes{0x41, 0x42, 0x43}), ToVector(DecodeBase64Bytes("QUJD\nQUJD", 9)));

    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = uint8_t(i);
    // Lengths 0 to 3 cover empty input and each padding form; 256 leaves one byte over after 85
    // full groups.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(256)}) {
        const ByteHolder encoded = EncodeBase64Bytes(all.data(), uint32_t(n));
        // Every started group of three bytes gives four characters, so 256 bytes give 86 * 4 =
        // 344. Length() counts no closing zero here, unlike the GUID text.
        EXPECT_EQ((n + 2) / 3 * 4, encoded.Length());
        const Bytes back = ToVector(DecodeBase64Bytes(reinterpret_cast<const char*>(encoded.Data()), encoded.Length()));
        EXPECT_EQ(Bytes(all.begin(), all.begin() + n), back) << n;
    }
    const ByteHolder abc = EncodeBase64Bytes(reinterpret_cast<const uint8_t*>("ABCD"), 4);
    EXPECT_EQ("QUJDRA==", std::string(reinterpret_cast<const char*>(abc.Data()), abc.Length()));
}

TEST(TagCodecs, Id3TextEncodings)
{
    // The first payload byte names the encoding and the text follows it.
    struct Case { Bytes payload; std::u16string text; };
    // The answer for an unknown encoding byte, for nothing after the encoding byte or the mark,
    // and for a payload of no bytes at all.
    const std::u16string null = kNullValue16;
    const Case cases[] = {
        {{0x01, 0xFF, 0xFE, 0x41, 0x00}, u"A"},
        {{0x02, 0x00, 0x41}, u"A"},
        {{0x02, 0xFF, 0xFE, 0x41, 0x00}, u"A"},           // a mark overrules the declared order
        {{0x01, 0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}, u"AB"},
        {{0x01, 0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, u"A"}, // only the first string
        {{0x01, 0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600"},
        {{0x00, 0xE9, 0x74, 0xE9}, u"\u00E9t\u00E9"},     // ISO-8859-1
        {{0x03, 0xC3, 0xA9}, u"\u00E9"},                  // UTF-8
        {{0x00, 0x41, 0x00, 0xFF}, u"A"},                 // text ends at its zero
        {{0x05, 0x41}, null},                             // unknown encoding
        {{0x01, 0xFF, 0xFE}, null},                       // empty text
        {{0x03}, null},
        {{}, null},
    };
    // For the empty payload data() may be null, so the size has to be checked before the encoding
    // byte is read.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ToU16(DecodeId3Text(c.payload.data(), uint32_t(c.payload.size()))))
            << "payload of " << c.payload.size() << " bytes starting " << (c.payload.empty() ? -1 : c.payload[0]);
    // The 4 counts bytes, not units: 'A' and its zero, two bytes each. With the encoding byte and
    // the FF FE mark in front that makes seven.
    EXPECT_EQ((Bytes{0x01, 0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00}), ToVector(BuildId3Utf16Payload(u"A", 4)));
}

TEST(TagCodecs, TextFrom8BitPrefersUtf8)
{
    const uint8_t latin[] = {0xE9};
    const uint8_t utf8[] = {0xC3, 0xA9};
    const uint8_t emoji[] = {0xF0, 0x9F, 0x98, 0x80};
    // E9 alone opens a UTF-8 sequence that never finishes, so it is read as ISO-8859-1 and gives
    // the same letter as C3 A9 does in UTF-8.
    EXPECT_EQ(u"\u00E9", ToU16(TextFrom8Bit(latin, 1)));
    EXPECT_EQ(u"\u00E9", ToU16(TextFrom8Bit(utf8, 2)));
    EXPECT_EQ(u"\U0001F600", ToU16(TextFrom8Bit(emoji, 4)));
    EXPECT_EQ(std::u16string(kNullValue16), ToU16(TextFrom8Bit(nullptr, 3)));
    // Ill-formed UTF-8 of every kind falls back to ISO-8859-1.
    const Bytes illFormed[] = {{0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xF4, 0x90, 0x80, 0x80}, {0xC3}, {0x80}};
    // In order: an overlong zero, an encoded surrogate, a code point above U+10FFFF, a sequence
    // cut short and a lone continuation byte.
    for (const Bytes& bytes : illFormed) {
        Utf16String text;
        EXPECT_NE(kConversionOk, ConvertUtf8ToUtf16(bytes.data(), uint32_t(bytes.size()), text));
        // ISO-8859-1 maps each byte to one unit, so equal counts show that the whole text fell
        // back and no byte was dropped or merged.
        EXPECT_EQ(size_t(bytes.size()), ToU16(TextFrom8Bit(bytes.data(), uint32_t(bytes.size()))).size());
    }
    // The UTF-16LE form, made in one pass for ASCII, holds the same text.
    const std::string texts[] = {"", "plain ASCII", std::string("cut\0here", 8), "\xC3\xA9t\xC3\xA9", "caf\xE9",
                                 "\xF0\x9F\x98\x80", std::string(70000, 'Q')};
    // "caf\xE9" looks like ASCII until its last byte, so the one-pass form must still get the text
    // right after it has begun. The embedded zero must not end the text, and 70000 characters
    // exceed a 16-bit count.
    for (const std::string& text : texts) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        const uint32_t count = uint32_t(text.size());
        EXPECT_EQ(ToVector(Utf16ToLE(TextFrom8Bit(bytes, count), true)), ToVector(Utf16LEFrom8Bit(bytes, count)))
            << text.substr(0, 20);
    }
    EXPECT_EQ(0u, Utf16LEFrom8Bit(nullptr, 3).Length());
}

TEST(TagCodecs, WideTextIsWholeCodePoints)
{
    const wchar_t smile[] = L"a\U0001F600\u00E9";
    const Utf16String utf16 = WideToUtf16(smile);
    EXPECT_EQ(u"a\U0001F600\u00E9", ToU16(utf16));
    EXPECT_EQ(4u, utf16.Length()); // the smile is a surrogate pair
    const WideString back = Utf16ToWide(utf16.Data(), utf16.Length());
    // One wchar_t per code point, which holds where wchar_t is 32 bits wide.
    EXPECT_EQ(3u, back.Length());
    EXPECT_EQ(std::wstring(smile), std::wstring(back.Data()));

    const NarrowString utf8 = WideToUtf8String(smile);
    EXPECT_EQ(std::string("a\xF0\x9F\x98\x80\xC3\xA9"), std::string(utf8.Data(), utf8.Length()));
    const ByteHolder fromUtf16 = Utf16ToUtf8Bytes(utf16.Data());
    EXPECT_EQ(std::string("a\xF0\x9F\x98\x80\xC3\xA9"),
              std::string(reinterpret_cast<const char*>(fromUtf16.Data()), fromUtf16.Length()));

    // An unpaired surrogate in UTF-16 ends the strict conversion; in wide text it becomes U+FFFD.
    const char16_t broken[] = {u'x', 0xD800, u'y', 0};
    // Only 'x' comes before the unpaired unit, hence one byte. This call gets no length, so the
    // array needs its closing 0; Utf16ToWide is given 3 and leaves that 0 out.
    EXPECT_EQ(1u, Utf16ToUtf8Bytes(broken).Length());
    EXPECT_EQ(std::wstring(L"x\uFFFDy"), std::wstring(Utf16ToWide(broken, 3).Data()));
}

TEST(TagCodecs, SmallHelpers)
{
    EXPECT_EQ(std::wstring(L"0"), std::wstring(DecimalText(0).Data()));
    EXPECT_EQ(std::wstring(L"12"), std::wstring(DecimalText(12).Data()));
    EXPECT_EQ(std::wstring(L"4294967295"), std::wstring(DecimalText(4294967295u).Data()));
    EXPECT_EQ(u"\u00A9nam", ToU16(M4aItemName("nam")));

    // A track number keeps the total of the text it replaces, and the text itself for the same number.
    const struct
    {
        uint32_t number;
        const wchar_t* old;
        const wchar_t* text;
    } tracks[] = {
        {5, L"3/12", L"5/12"}, {7, L"07/12", L"07/12"}, {8, L"07/12", L"8/12"}, {4, L"3", L"4"},
        {3, L"03", L"03"},     {4, nullptr, L"4"},      {4, L"3/", L"4"},       {2, L"A1/5", L"2/5"},
        {0, L"0/5", L"0/5"},   {9, L"", L"9"},
    };
    // The old number is compared by value: 7 equals "07", so "07/12" keeps its leading zero, while
    // 8 rewrites it as "8/12". "3/" has no total after the slash, so the slash goes too. "A1/5"
    // still passes on its total although its number does not match.
    for (const auto& track : tracks)
        EXPECT_EQ(std::wstring(track.text), std::wstring(TrackText(track.number, track.old).Data()))
            << track.number << " over " << (track.old ? track.old : L"null");

    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    EXPECT_EQ(0x3412u, ReadLE16(bytes));
    EXPECT_EQ(0x78563412u, ReadLE32(bytes));
    EXPECT_EQ(0xF0DEBC9A78563412ull, ReadLE64(bytes));
    EXPECT_EQ(0x1234u, ReadBE16(bytes));
    EXPECT_EQ(0x123456u, ReadBE24(bytes));
    EXPECT_EQ(0x12345678u, ReadBE32(bytes));

    const uint8_t text[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
    // The zero unit is looked for at even offsets only. Bytes 3 and 4 are both zero but belong to
    // different units, so the answer is 4 and not 3.
    EXPECT_EQ(4u, Utf16ByteLength(text, 8));
    // No zero unit lies within three bytes, so the limit itself comes back, odd as it is.
    EXPECT_EQ(3u, Utf16ByteLength(text, 3));
    EXPECT_EQ(1u, BoundedLength(text, 8));
    EXPECT_EQ(0u, BoundedLength(text, 0));
    const char16_t units[] = {u'a', u'(', u'b'};
    EXPECT_EQ(1, FindUnit(units, u'(', 3));
    // The limit counts elements: with 1 only index 0 is searched, and the match at index 1 stays
    // unseen.
    EXPECT_EQ(-1, FindUnit(units, u'(', 1));
    EXPECT_EQ(-1, FindUnit(units, u'(', 0));
    EXPECT_EQ(2, FindByte(text, 'b', 8));
    EXPECT_EQ(-1, FindByte(text, 'c', 6));
    EXPECT_EQ(-1, FindByte(text, 'a', 0));
}

TEST(TagCodecs, SplitVorbisComment)
{
    struct Case { std::string entry; std::u16string name; std::string value; uint32_t consumed; };
    const std::u16string null = kNullValue16;
    const Case cases[] = {
        {"artist=X", u"ARTIST", "X", 8},
        {"Title=a=b", u"TITLE", "a=b", 9},
        {"=X", null, "X", 2},
        {"X", null, "X", 1},
        {"GENRE=", null, "", 1},
    };
    // The entry splits at its first '=', so "Title=a=b" keeps "a=b" as its value, and the name
    // comes back in upper case. An entry without a name, without '=' or without a value reports
    // kNullValue16 as its name.
    for (const Case& c : cases) {
        Utf16String name;
        uint32_t consumed = 0, valueOffset = 0;
        EXPECT_TRUE(SplitVorbisComment(reinterpret_cast<const uint8_t*>(c.entry.data()), uint32_t(c.entry.size()),
                                       name, consumed, valueOffset));
        EXPECT_EQ(c.name, ToU16(name)) << c.entry;
        // substr throws when the offset lies past the end, so valueOffset may at most equal the
        // entry's size, as it does for "GENRE=".
        EXPECT_EQ(c.value, c.entry.substr(valueOffset)) << c.entry;
        EXPECT_EQ(c.consumed, consumed) << c.entry;
    }
}

TEST(TagStrings, EqualsTellsNoTextFromEmptyText)
{
    const VDString<char> none1, none2;
    const VDString<char> empty("");
    EXPECT_TRUE(none1.Equals(none2));
    EXPECT_TRUE(none1.Equals(""));       // a length-0 string equals any empty text
    // Equals is therefore not symmetric, and swapping its operands can change the answer.
    EXPECT_FALSE(empty.Equals(none1));   // ... but not a string without text
    // Comparing only the first three characters would wrongly accept the longer text.
    EXPECT_FALSE(VDString<char>("abc").Equals("abcd"));
    EXPECT_TRUE(VDString<char>("abc").Equals("abc"));
    EXPECT_TRUE(VDString<char>("abc").NotEquals("abd"));
    EXPECT_FALSE(empty.Equals(nullptr));

    // Counted construction keeps zero units; assignment and append copy deeply.
    const char16_t withZero[] = {u'a', 0, u'b'};
    Utf16String counted(withZero, 3);
    EXPECT_EQ(3u, counted.Length());
    EXPECT_EQ(u'b', counted.At(2));
    // The terminator just past the text may be read, but nothing beyond it. A string without text
    // has no terminator either, so there even index 0 throws.
    EXPECT_EQ(0, counted.At(3));
    EXPECT_THROW(counted.At(4), OutOfRangeException);
    EXPECT_THROW(Utf16String().At(0), OutOfRangeException);
    Utf16String copy;
    copy = counted;
    // Changing the source after the assignment shows that the copy has memory of its own.
    counted = u"zz";
    EXPECT_EQ(u'b', copy.At(2));
    VDString<wchar_t> wide(L"ab");
    wide.Append(L"cdef", 2);
    wide.Append(nullptr, 3);
    EXPECT_TRUE(wide.Equals(L"abcd"));
}

TEST(TagStrings, ByteHolderGrowsAndKeepsOrder)
{
    ByteHolder holder(4);
    const uint8_t three[] = {1, 2, 3};
    const uint8_t two[] = {4, 5};
    ASSERT_TRUE(holder.Append(three, 3));
    ASSERT_TRUE(holder.Append(two, 2));
    // Three bytes fit the initial 4 but five do not, so the second Append grows the buffer, and to
    // more than the five bytes it needs.
    EXPECT_EQ(10u, holder.Capacity());
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5}), ToVector(holder));
    EXPECT_FALSE(holder.Append(nullptr, 2));
    EXPECT_EQ(5u, holder.Length());

    ByteHolder numbers;
    // Integers go in lowest byte first, whatever their width.
    numbers.AppendU32(0x01020304);
    numbers.AppendU16(0x0506);
    numbers.AppendU64(0x0708090A0B0C0D0Eull);
    numbers.AppendByte(0xFF);
    EXPECT_EQ((Bytes{4, 3, 2, 1, 6, 5, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A, 9, 8, 7, 0xFF}), ToVector(numbers));

    holder.SetLength(2);
    EXPECT_EQ(2u, holder.Length());
    holder.SetLength(11); // above the capacity: ignored
    EXPECT_EQ(2u, holder.Length());
    ByteHolder copy(holder);
    copy.Data()[0] = 9;
    EXPECT_EQ(1, holder.Data()[0]);
    holder.TerminateAt(1);
    EXPECT_EQ(0, holder.Data()[1]);
}

// A shared part reads the same memory until either side changes: then the
// one that changes takes a copy, and the other keeps its bytes.
TEST(TagStrings, ByteHolderSharedPartCopiesBeforeAChange)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    ByteHolder whole(bytes, 6);
    ByteHolder part = whole.Share(2, 3);
    EXPECT_EQ((Bytes{3, 4, 5}), ToVector(part));
    // Both sides are read as const because the writable Data() would detach the shared memory
    // first, and the addresses would differ.
    EXPECT_EQ(static_cast<const ByteHolder&>(whole).Data() + 2, static_cast<const ByteHolder&>(part).Data());
    // The capacity ends with the part, so an append cannot run on into the bytes of the whole that
    // follow it.
    EXPECT_EQ(3u, part.Capacity());
    EXPECT_EQ((Bytes{5, 6}), ToVector(whole.Share(4, 10)));  // cut at the length
    EXPECT_EQ(0u, whole.Share(6, 1).Length());

    // Asking for writable Data() already takes the copy, before the 9 is stored.
    part.Data()[0] = 9;
    EXPECT_EQ((Bytes{9, 4, 5}), ToVector(part));
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6}), ToVector(whole));

    ByteHolder tail = whole.Share(3, 3);
    // Index 3 of the whole is the first byte of the tail. Written in place, the zero would turn
    // the tail into 0, 5, 6.
    whole.TerminateAt(3);
    EXPECT_EQ(0, whole.Data()[3]);
    EXPECT_EQ((Bytes{4, 5, 6}), ToVector(tail));
    const uint8_t more[] = {7};
    ByteHolder grown = tail.Share(0, 2);
    // A part of a part follows the same rule: the 7 would land on the tail's 6 if it were appended
    // in place.
    ASSERT_TRUE(grown.Append(more, 1));
    EXPECT_EQ((Bytes{4, 5, 7}), ToVector(grown));
    EXPECT_EQ((Bytes{4, 5, 6}), ToVector(tail));

    // An assignment into a holder whose memory is shared leaves the sharer alone.
    ByteHolder source(bytes, 2);
    ByteHolder sharer = tail.Share(0, 3);
    // Reusing the old memory for the two new bytes would overwrite the 4 and 5 that the sharer
    // still reads.
    tail = source;
    EXPECT_EQ((Bytes{1, 2}), ToVector(tail));
    EXPECT_EQ((Bytes{4, 5, 6}), ToVector(sharer));
    // The part outlives the holder it came from.
    ByteHolder survivor;
    {
        ByteHolder gone(bytes, 6);
        // The memory must live as long as its last user: the holder that allocated it is destroyed
        // at the end of this block.
        survivor = gone.Share(5, 1);
    }
    EXPECT_EQ((Bytes{6}), ToVector(survivor));
}

TEST(TagStrings, TextConverter)
{
    // The cast picks the narrow constructor; a bare nullptr would fit the wide one equally well.
    TagTextConverter none(static_cast<const char*>(nullptr));
    EXPECT_EQ(nullptr, none.GetWide());
    EXPECT_EQ(0u, none.ToUtf16String().Length());

    TagTextConverter wide(L"caf\u00E9 \U0001F600");
    ASSERT_NE(nullptr, wide.GetNarrow()); // the tests run in a UTF-8 locale
    EXPECT_EQ(std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"), wide.GetNarrow());
    EXPECT_EQ(u"caf\u00E9 \U0001F600", ToU16(wide.ToUtf16String()));

    TagTextConverter narrow("12");
    EXPECT_EQ(std::wstring(L"12"), narrow.GetWide());

    // A character the locale cannot represent fails the conversion for good.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // The old name was copied into a std::string because a later setlocale call may overwrite the
    // text that the earlier one returned.
    std::setlocale(LC_CTYPE, "C");
    TagTextConverter unrepresentable(L"caf\u00E9");
    EXPECT_EQ(nullptr, unrepresentable.GetNarrow());
    EXPECT_FALSE(unrepresentable.IsValid());
    // The UTF-8 locale has to be back before the next case, where E9 opens a three-byte sequence
    // that 't' cannot continue. Tests that run later in this process depend on it as well.
    std::setlocale(LC_CTYPE, saved.c_str());
    TagTextConverter badBytes("\xE9t\xE9"); // not UTF-8
    EXPECT_EQ(nullptr, badBytes.GetWide());
}

} // namespace
