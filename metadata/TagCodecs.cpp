/*
 * Converts between the raw bytes of tags and numbers or text, in stateless functions that keep
 * nothing between calls apart from one constant table for base64. Multi-byte numbers are put
 * together byte by byte, so the host's byte order and the alignment of the pointer don't matter.
 * Text of undeclared 8-bit encoding goes through TextFrom8Bit, which tries the strict UTF-8
 * converter and falls back to one unit per byte; the ID3v2 decoder and the UTF-16LE widening both
 * rely on it. The number readers and writers check neither length nor null, so callers must supply
 * enough bytes, while many of the text functions accept null.
 */
#include "metadata/TagCodecs.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

// A const at namespace scope is private to its file by default; the extern declarations in the
// header, included above, are what let other files link to these two.
const wchar_t kNullValue[] = L"NULL_VALUE_RETURNED";
const char16_t kNullValue16[] = u"NULL_VALUE_RETURNED";

uint16_t ReadLE16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t ReadLE32(const uint8_t* p)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as a plain
    // int would run into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t ReadLE64(const uint8_t* p)
{
    return uint64_t(ReadLE32(p)) | (uint64_t(ReadLE32(p + 4)) << 32);
}

uint16_t ReadBE16(const uint8_t* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t ReadBE24(const uint8_t* p)
{
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

uint32_t ReadBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | ReadBE24(p + 1);
}

uint64_t ReadBE64(const uint8_t* p)
{
    return uint64_t(ReadBE32(p)) << 32 | ReadBE32(p + 4);
}

void WriteBE16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

void WriteBE32(uint8_t* p, uint32_t value)
{
    WriteBE16(p, uint16_t(value >> 16));
    WriteBE16(p + 2, uint16_t(value));
}

void WriteBE64(uint8_t* p, uint64_t value)
{
    WriteBE32(p, uint32_t(value >> 32));
    WriteBE32(p + 4, uint32_t(value));
}

// ---- GUIDs ----

ByteHolder GuidToText(const uint8_t* bytes)
{
    char text[40];
    // The first three groups are little-endian numbers and the last eight bytes are printed in
    // stored order: leading bytes 01 02 03 04 come out as "04030201".
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", unsigned(ReadLE32(bytes)),
                  unsigned(ReadLE16(bytes + 4)), unsigned(ReadLE16(bytes + 6)), bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return ByteHolder(text, 37);
}

// Lower-case digits give -1 as well, so GuidFromText refuses a GUID written in lower case.
static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

ByteHolder GuidFromText(const char* text)
{
    // The highest offset read below is 35, so 36 characters before the terminator are enough. The
    // characters at the hyphen positions are not looked at, and text after the 36th is ignored.
    if (!text || BoundedLength(reinterpret_cast<const uint8_t*>(text), 36) < 36)
        return ByteHolder();
    // Byte i of the GUID is written at these text offsets (the first three
    // groups are little-endian numbers).
    static const int at[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        const int high = HexDigit(text[at[i]]);
        const int low = HexDigit(text[at[i] + 1]);
        if (high < 0 || low < 0)
            return ByteHolder();
        bytes[i] = uint8_t(high << 4 | low);
    }
    return ByteHolder(bytes, 16);
}

// ---- ID3v2 ----

uint32_t SyncsafeEncode(uint32_t value)
{
    // Each group of 7 bits moves up so that the top bit of every byte stays clear: 255 (0xFF)
    // becomes 0x17F, the bytes 00 00 01 7F. Bits above the 28th are lost.
    return (value & 0x7F) | ((value & 0x3F80) << 1) | ((value & 0x1FC000) << 2) | ((value & 0xFE00000) << 3);
}

uint32_t SyncsafeDecode(uint32_t value)
{
    // The reverse shifts, with masks that drop the top bit of each byte: 0x17F gives 0x7F from the
    // low byte and 0x80 from the next, together 255.
    return (value & 0x7F) | ((value >> 1) & 0x3F80) | ((value >> 2) & 0x1FC000) | ((value >> 3) & 0xFE00000);
}

ByteHolder RemoveUnsynchronisation(const uint8_t* bytes, uint32_t count)
{
    ByteHolder out(count);
    uint8_t* to = out.Data();
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        to[n++] = bytes[i];
        // Skips a single zero per 0xFF, so FF 00 00 becomes FF 00. A 0xFF at the very end is kept,
        // and the output can't outgrow the input, which is why a buffer of count bytes is enough.
        if (bytes[i] == 0xFF && i + 1 < count && bytes[i + 1] == 0x00)
            ++i;
    }
    out.SetLength(n);
    return out;
}

Utf16String DecodeId3Text(const uint8_t* payload, uint32_t length)
{
    if (!payload || length < 1 || payload[0] > 3)
        return Utf16String(kNullValue16);
    const uint8_t encoding = payload[0];
    Utf16String text;
    // Encodings 0 and 3 share one path, so bytes declared as 0 that happen to be well-formed UTF-8
    // are read as UTF-8.
    if (encoding == 0 || encoding == 3) {
        text = TextFrom8Bit(payload + 1, length - 1);
    } else {
        const uint8_t* units = payload + 1;
        // The division drops an odd last byte, so the loops below read whole units only.
        const uint32_t count = (length - 1) / 2;
        uint32_t end = 0;
        while (end < count && (units[2 * end] || units[2 * end + 1]))
            ++end;
        // Without a byte order mark, encoding 1 is read as little-endian and encoding 2 as
        // big-endian. The first mark found before the terminator overrides this for the whole
        // text, including units ahead of the mark.
        bool littleEndian = encoding == 1;
        for (uint32_t i = 0; i < end; ++i) {
            if (units[2 * i] == 0xFF && units[2 * i + 1] == 0xFE) {
                littleEndian = true;
                break;
            }
            if (units[2 * i] == 0xFE && units[2 * i + 1] == 0xFF) {
                littleEndian = false;
                break;
            }
        }
        text = Utf16String(u"");
        for (uint32_t i = 0; i < end; ++i) {
            const uint8_t a = units[2 * i], b = units[2 * i + 1];
            // Marks are dropped wherever they occur, not just at the start, so the payload 01 FF
            // FE 41 00 gives "A".
            if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF))
                continue;
            const char16_t unit = littleEndian ? char16_t(a | b << 8) : char16_t(a << 8 | b);
            text.Append(&unit, 1);
        }
    }
    if (text.IsEmpty())
        return Utf16String(kNullValue16);
    return text;
}

ByteHolder BuildId3Utf16Payload(const char16_t* text, uint32_t byteCount)
{
    ByteHolder out(byteCount + 3);
    const uint8_t head[3] = {0x01, 0xFF, 0xFE};
    out.Append(head, 3);
    // Even positions take the low byte of a unit and odd ones the high byte: "A" with byteCount 2
    // gives 01 FF FE 41 00. The text must hold byteCount bytes, and a terminator is written only
    // if byteCount covers it. Null text leaves just the three head bytes.
    for (uint32_t i = 0; text && i < byteCount; ++i)
        out.AppendByte(uint8_t(i % 2 ? text[i / 2] >> 8 : text[i / 2]));
    return out;
}

// ---- searches and lengths ----

int FindUnit(const char16_t* units, char16_t value, int count)
{
    for (int i = 0; units && i < count; ++i)
        if (units[i] == value)
            return i;
    return -1;
}

int FindByte(const uint8_t* bytes, uint8_t value, int length)
{
    // A negative length has to stop here, because the cast to size_t would turn it into a huge
    // one.
    if (!bytes || length < 1)
        return -1;
    const void* hit = std::memchr(bytes, value, size_t(length));
    return hit ? int(static_cast<const uint8_t*>(hit) - bytes) : -1;
}

uint32_t Utf16ByteLength(const uint8_t* bytes, uint32_t max)
{
    uint32_t n = 0;
    while (bytes && n < max && !(n + 1 < max && bytes[n] == 0 && bytes[n + 1] == 0))
        n += 2;
    // With an odd max the loop steps one past it: for max 5 and no zero unit, n goes 0, 2, 4, 6
    // and the result is cut to 5.
    return n < max ? n : max;
}

uint32_t BoundedLength(const uint8_t* bytes, uint32_t max)
{
    uint32_t n = 0;
    while (bytes && n < max && bytes[n])
        ++n;
    return n;
}

// ---- Unicode ----

static void AppendUnit(Utf16String& out, char16_t unit)
{
    out.Append(&unit, 1);
}

static void AppendCodePoint(Utf16String& out, uint32_t cp)
{
    // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
    // upper bits give D83D and lower ten bits DE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        AppendUnit(out, char16_t(0xD800 + (cp >> 10)));
        AppendUnit(out, char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        AppendUnit(out, char16_t(cp));
    }
}

UnicodeResult ConvertUtf8ToUtf16(const uint8_t* bytes, uint32_t count, Utf16String& out)
{
    out = Utf16String(u"");
    uint32_t i = 0;
    // Zero bytes are converted like any other character, so callers that want the text to end at a
    // zero must cut count first, as TextFrom8Bit does.
    while (i < count) {
        const uint8_t lead = bytes[i];
        uint32_t cp, extra, minimum;
        if (lead < 0x80) {
            cp = lead, extra = 0, minimum = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F, extra = 1, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F, extra = 2, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07, extra = 3, minimum = 0x10000;
        } else {
            return kSourceIllegal;
        }
        // The sequence runs past the end. E2 82 is reported as exhausted, but E2 41 as illegal,
        // because 41 can't continue a sequence.
        if (i + extra >= count && extra > 0) {
            // Check what is there first: an illegal byte outranks a short tail.
            for (uint32_t k = 1; i + k < count; ++k)
                if ((bytes[i + k] & 0xC0) != 0x80)
                    return kSourceIllegal;
            return kSourceExhausted;
        }
        for (uint32_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return kSourceIllegal;
            cp = cp << 6 | (bytes[i + k] & 0x3F);
        }
        // The minimum catches overlong forms that the lead byte doesn't reveal, such as E0 80 80,
        // which decodes to 0. ED A0 80 decodes to the surrogate D800 and is refused too.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return kSourceIllegal;
        AppendCodePoint(out, cp);
        i += extra + 1;
    }
    return kConversionOk;
}

// Expects a valid code point; the callers refuse or replace surrogates and values that are too
// large beforehand. U+20AC takes the three-byte branch and gives E2 82 AC.
static void AppendUtf8(ByteHolder& out, uint32_t cp)
{
    uint8_t b[4];
    uint32_t n;
    if (cp < 0x80) {
        b[0] = uint8_t(cp), n = 1;
    } else if (cp < 0x800) {
        b[0] = uint8_t(0xC0 | cp >> 6), b[1] = uint8_t(0x80 | (cp & 0x3F)), n = 2;
    } else if (cp < 0x10000) {
        b[0] = uint8_t(0xE0 | cp >> 12), b[1] = uint8_t(0x80 | ((cp >> 6) & 0x3F)), b[2] = uint8_t(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = uint8_t(0xF0 | cp >> 18), b[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
        b[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F)), b[3] = uint8_t(0x80 | (cp & 0x3F)), n = 4;
    }
    out.Append(b, n);
}

// Appends to out without clearing it, unlike ConvertUtf8ToUtf16, so a caller that wants only this
// text must pass an empty holder.
UnicodeResult ConvertUtf16ToUtf8(const char16_t* units, uint32_t count, ByteHolder& out)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= count)
                return kSourceExhausted;
            if (units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return kSourceIllegal;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return kSourceIllegal;
        }
        AppendUtf8(out, cp);
    }
    return kConversionOk;
}

Utf16String TextFrom8Bit(const uint8_t* bytes, uint32_t count)
{
    if (!bytes)
        return Utf16String(kNullValue16);
    count = BoundedLength(bytes, count);
    Utf16String text;
    if (ConvertUtf8ToUtf16(bytes, count, text) == kConversionOk)
        return text;
    // The failed attempt may have left a converted prefix in text, so it is cleared before all
    // bytes are widened one by one. A lone E9 thus becomes U+00E9, whereas C3 A9 gives the same
    // character by the UTF-8 route.
    text = Utf16String(u"");
    for (uint32_t i = 0; i < count; ++i)
        AppendUnit(text, char16_t(bytes[i]));
    return text;
}

ByteHolder Utf16LEFrom8Bit(const uint8_t* bytes, uint32_t count)
{
    if (!bytes)
        return ByteHolder();
    const void* zero = std::memchr(bytes, 0, count);
    if (zero)
        count = uint32_t(static_cast<const uint8_t*>(zero) - bytes);
    // Plain ASCII, the common case and that of base64, is widened in one
    // pass; any other text takes the general way.
    for (uint32_t i = 0; i < count; ++i)
        if (bytes[i] >= 0x80)
            return Utf16ToLE(TextFrom8Bit(bytes, count), true);
    ByteHolder out(2 * count + 2); // zero-filled: the high bytes and the terminator
    uint8_t* to = out.Data();
    for (uint32_t i = 0; i < count; ++i)
        to[2 * i] = bytes[i];
    // The length includes the terminator: "AB" gives the six bytes 41 00 42 00 00 00, and an empty
    // text gives two zeros.
    out.SetLength(2 * count + 2);
    return out;
}

ByteHolder Utf16ToUtf8Bytes(const char16_t* text)
{
    ByteHolder out;
    // The result code can be ignored, since the holder already contains everything before the
    // failure.
    ConvertUtf16ToUtf8(text, Utf16String::CountUnits(text), out);
    return out;
}

static bool IsCodePoint(uint32_t cp)
{
    // Where wchar_t is signed, a negative value becomes a huge one in the callers' cast and fails
    // the first test, so it is replaced by U+FFFD.
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

NarrowString WideToUtf8String(const wchar_t* text)
{
    ByteHolder bytes;
    for (const wchar_t* p = text; p && *p; ++p)
        AppendUtf8(bytes, IsCodePoint(uint32_t(*p)) ? uint32_t(*p) : 0xFFFD);
    // Nothing may have been appended for an empty or null text, so a missing buffer is replaced by
    // an empty string of length 0.
    return NarrowString(reinterpret_cast<const char*>(bytes.Data() ? bytes.Data() : reinterpret_cast<const uint8_t*>("")),
                        bytes.Length());
}

Utf16String WideToUtf16(const wchar_t* text)
{
    Utf16String out(u"");
    for (const wchar_t* p = text; p && *p; ++p)
        AppendCodePoint(out, IsCodePoint(uint32_t(*p)) ? uint32_t(*p) : 0xFFFD);
    return out;
}

WideString Utf16ToWide(const char16_t* units, uint32_t count)
{
    WideString out(L"");
    for (uint32_t i = 0; units && i < count && units[i]; ++i) {
        uint32_t cp = units[i];
        // The bound is tested before the next unit is read, so a high surrogate in the last place
        // counts as unpaired and isn't matched with a unit beyond count.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        const wchar_t wide = wchar_t(cp);
        out.Append(&wide, 1);
    }
    return out;
}

Utf16String Utf16FromLE(const uint8_t* bytes, uint32_t byteCount)
{
    Utf16String out(u"");
    // Stops before an odd last byte, which can't form a unit.
    for (uint32_t i = 0; bytes && i + 1 < byteCount; i += 2) {
        const char16_t unit = ReadLE16(bytes + i);
        if (!unit)
            break;
        AppendUnit(out, unit);
    }
    return out;
}

ByteHolder Utf16ToLE(const Utf16String& text, bool withTerminator)
{
    const uint32_t length = text.Length();
    ByteHolder out(2 * length + 2); // zero-filled: the terminator is there
    uint8_t* to = out.Data();
    const char16_t* units = text.Data();
    for (uint32_t i = 0; i < length; ++i) {
        to[2 * i] = uint8_t(units[i]);
        to[2 * i + 1] = uint8_t(units[i] >> 8);
    }
    out.SetLength(2 * length + (withTerminator ? 2 : 0));
    return out;
}

Utf16String M4aItemName(const char* three)
{
    Utf16String name(u"\u00A9");
    for (int i = 0; i < 3 && three && three[i]; ++i)
        AppendUnit(name, char16_t(uint8_t(three[i])));
    return name;
}

WideString DecimalText(uint32_t value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%u", unsigned(value));
    return WideString(text);
}

WideString TrackText(uint32_t number, const wchar_t* old)
{
    // The same number keeps its text as it was ("01/08" stays).
    wchar_t* end = nullptr;
    // The digit test comes first because wcstoul would also accept leading spaces and a sign. The
    // number must be followed by the end or a slash, so "7abc" with 7 isn't kept and gives "7".
    if (old && *old >= L'0' && *old <= L'9' && std::wcstoul(old, &end, 10) == number && (!*end || *end == L'/'))
        return WideString(old);
    WideString text = DecimalText(number);
    const wchar_t* total = old ? std::wcschr(old, L'/') : nullptr;
    // A slash with nothing after it is not a total: "3/" and 5 give "5".
    if (total && total[1])
        text.Append(total, uint32_t(std::wcslen(total)));
    return text;
}

// ---- base64 ----

static const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

ByteHolder DecodeBase64Bytes(const char* text, uint32_t length)
{
    // The value of each character, 0xFF outside the alphabet.
    static const struct Values
    {
        uint8_t of[256];
        Values()
        {
            std::memset(of, 0xFF, sizeof of);
            for (uint8_t i = 0; i < 64; ++i)
                of[uint8_t(kBase64Alphabet[i])] = i;
        }
    } values;
    // Written straight into the buffer: a picture in base64 runs to megabytes.
    ByteHolder out(length / 4 * 3 + 3);
    uint8_t* to = out.Data();
    uint32_t written = 0, group = 0;
    int filled = 0;
    for (uint32_t i = 0; text && i < length; ++i) {
        const uint8_t v = values.of[uint8_t(text[i])];
        // Decoding ends at the first character outside the alphabet, which includes '=' padding
        // but also a line break or space.
        if (v == 0xFF)
            break;
        group = group << 6 | v;
        if (++filled == 4) {
            to[written++] = uint8_t(group >> 16);
            to[written++] = uint8_t(group >> 8);
            to[written++] = uint8_t(group);
            group = 0;
            filled = 0;
        }
    }
    // Two leftover characters carry one byte and three carry two; a single one holds only 6 bits
    // and is dropped. The shift aligns the group as if it were full: "TWE=" leaves three
    // characters, the group becomes 0x4D6100, and 4D 61 are written.
    if (filled > 1) {
        group <<= 6 * (4 - filled);
        for (int k = 0; k < filled - 1; ++k)
            to[written++] = uint8_t(group >> (16 - 8 * k));
    }
    out.SetLength(written);
    return out;
}

ByteHolder EncodeBase64Bytes(const uint8_t* bytes, uint32_t count)
{
    ByteHolder out((count + 2) / 3 * 4);
    for (uint32_t i = 0; bytes && i < count; i += 3) {
        const uint32_t left = count - i;
        // Bytes missing from the last group count as zero, and their characters are replaced by
        // '=' below: the single byte 4D gives the group 0x4D0000 and the text "TQ==".
        const uint32_t group = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        const char chars[4] = {kBase64Alphabet[group >> 18], kBase64Alphabet[(group >> 12) & 63],
                               left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=',
                               left > 2 ? kBase64Alphabet[group & 63] : '='};
        out.Append(chars, 4);
    }
    return out;
}

// ---- Vorbis comments ----

bool SplitVorbisComment(const uint8_t* bytes, uint32_t count, Utf16String& name, uint32_t& consumed,
                        uint32_t& valueOffset)
{
    const int equals = FindByte(bytes, '=', int(count));
    // A value that starts with a zero byte counts as absent, just like one of no length, so "A="
    // gets the marker as its name.
    const bool valueFollows = equals >= 0 && uint32_t(equals) + 1 < count && bytes[equals + 1] != 0;
    if (equals >= 1 && valueFollows) {
        name = Utf16String(u"");
        for (int i = 0; i < equals; ++i) {
            const uint8_t c = bytes[i];
            // Only ASCII letters change case; other bytes, even those of a UTF-8 sequence, become
            // one unit each.
            AppendUnit(name, char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        }
    } else {
        name = Utf16String(kNullValue16);
    }
    valueOffset = equals >= 0 ? uint32_t(equals) + 1 : 0;
    consumed = equals >= 0 && !valueFollows ? count - uint32_t(equals) : count;
    return true;
}
