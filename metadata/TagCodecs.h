#pragma once
// Conversions shared by the audio tag handlers: numbers in tag bytes, the GUID
// text form of ASF objects, ID3v2 syncsafe integers and unsynchronisation, the
// ID3v2 text encodings, UTF-8 and UTF-16, decimal text, base64 and the split of
// a Vorbis comment. Nothing here throws; failures are results or the marker
// text below.

#include "metadata/ByteHolder.h"
#include "metadata/VDString.h"

#include <cstdint>

// The handlers' answer for an absent value.
extern const wchar_t kNullValue[];
extern const char16_t kNullValue16[];

// ---- numbers in bytes ----
uint16_t ReadLE16(const uint8_t* p);
uint32_t ReadLE32(const uint8_t* p);
uint64_t ReadLE64(const uint8_t* p);
uint16_t ReadBE16(const uint8_t* p);
uint32_t ReadBE24(const uint8_t* p);
uint32_t ReadBE32(const uint8_t* p);
uint64_t ReadBE64(const uint8_t* p);
void WriteBE16(uint8_t* p, uint16_t value);
void WriteBE32(uint8_t* p, uint32_t value);
void WriteBE64(uint8_t* p, uint64_t value);

// ---- GUIDs ----
// The 36-character upper-case text of 16 GUID bytes, with its terminator (37 bytes).
ByteHolder GuidToText(const uint8_t* bytes);
// The 16 bytes of a GUID text; empty when a digit is not 0-9 or A-F.
ByteHolder GuidFromText(const char* text);

// ---- ID3v2 ----
// The 4 syncsafe bytes of the low 28 bits, as one big-endian number.
uint32_t SyncsafeEncode(uint32_t value);
uint32_t SyncsafeDecode(uint32_t value);
// Every 0x00 that follows 0xFF is dropped.
ByteHolder RemoveUnsynchronisation(const uint8_t* bytes, uint32_t count);
// The text of an ID3v2 text payload (encoding byte first); kNullValue16 for an
// unknown encoding or an empty text.
Utf16String DecodeId3Text(const uint8_t* payload, uint32_t length);
// 01 FF FE followed by byteCount bytes of the text, little-endian.
ByteHolder BuildId3Utf16Payload(const char16_t* text, uint32_t byteCount);

// ---- searches ----
// Index of the first unit (byte) equal to value among count units, or -1.
int FindUnit(const char16_t* units, char16_t value, int count);
int FindByte(const uint8_t* bytes, uint8_t value, int length);

// ---- lengths ----
// Bytes before the first zero 16-bit unit (on an even offset), at most max.
uint32_t Utf16ByteLength(const uint8_t* bytes, uint32_t max);
// Bytes before the first zero byte, at most max.
uint32_t BoundedLength(const uint8_t* bytes, uint32_t max);

// ---- Unicode ----
enum UnicodeResult
{
    kConversionOk = 0,
    kSourceExhausted = 1,
    kSourceIllegal = 3,
};
// Strict conversions: ill-formed UTF-8, unpaired surrogates and code points
// above U+10FFFF are refused. out receives what was converted before a failure.
UnicodeResult ConvertUtf8ToUtf16(const uint8_t* bytes, uint32_t count, Utf16String& out);
UnicodeResult ConvertUtf16ToUtf8(const char16_t* units, uint32_t count, ByteHolder& out);

// Text of 8-bit tag bytes of undeclared encoding: UTF-8 when the bytes are
// well-formed UTF-8, else ISO-8859-1; the text ends at its first zero.
// kNullValue16 for null bytes.
Utf16String TextFrom8Bit(const uint8_t* bytes, uint32_t count);
// The same text as UTF-16LE bytes with a terminator, written once into its
// buffer (a large value, such as a picture in base64, is not built a unit at
// a time); empty for null bytes.
ByteHolder Utf16LEFrom8Bit(const uint8_t* bytes, uint32_t count);
// UTF-8 of a UTF-16 text up to its terminator, without terminator; stops at an
// unpaired surrogate.
ByteHolder Utf16ToUtf8Bytes(const char16_t* text);
// UTF-8 of a wide text, one code point at a time.
NarrowString WideToUtf8String(const wchar_t* text);

// Between wide text (code points) and UTF-16. An unpaired surrogate becomes U+FFFD.
Utf16String WideToUtf16(const wchar_t* text);
// At most count units, ending at the first zero unit.
WideString Utf16ToWide(const char16_t* units, uint32_t count);
// UTF-16LE bytes: at most byteCount bytes, ending at the first zero unit.
Utf16String Utf16FromLE(const uint8_t* bytes, uint32_t byteCount);
ByteHolder Utf16ToLE(const Utf16String& text, bool withTerminator);

// The M4A item name of U+00A9 followed by three 8-bit characters.
Utf16String M4aItemName(const char* three);
// "0" for 0.
WideString DecimalText(uint32_t value);
// A track number as the text that replaces old: the total that old holds
// after its number stays ("3/12" and 5 give "5/12"), and old itself when it
// holds that number already ("07/12" and 7); just the number when old holds
// no total or is null.
WideString TrackText(uint32_t number, const wchar_t* old);

// ---- base64 ----
ByteHolder DecodeBase64Bytes(const char* text, uint32_t length);
ByteHolder EncodeBase64Bytes(const uint8_t* bytes, uint32_t count);

// ---- Vorbis comments ----
// Splits NAME=value at the first '='. name is upper-cased, or kNullValue16 when
// the entry has no usable name or no value; the value is the bytes from
// valueOffset on: those after '=' (all bytes when there is none).
bool SplitVorbisComment(const uint8_t* bytes, uint32_t count, Utf16String& name, uint32_t& consumed,
                        uint32_t& valueOffset);
