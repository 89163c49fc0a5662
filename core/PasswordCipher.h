#pragma once
// The cipher of passwords that the user lets the program remember in
// Config.txt: Blowfish with the program's own initial tables and
// little-endian blocks, written in a printable six-bit form.
//
// Stored form (web-service "Password" and SMTP "password" entries): the
// password's UTF-8 bytes and at least one zero byte, zero-padded to 16 bytes
// (or to the next multiple of 8 for passwords of 16 bytes and more), are
// enciphered block by block, EncodeSixBit turns them into 22 characters (more
// for long passwords), and HexEncode into 44 lower-case hexadecimal digits.
// An empty password is stored as the empty value. The key lives in the setting
// kPasswordKeyEntry; only its first 7 bytes count.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern const wxString kPasswordKeyEntry;  // "/Security/PasswordKey"

struct BlowfishState
{
    uint32_t p[18];
    uint32_t s[4][256];
};

// The key schedule, cycling through length bytes of key (length > 0).
void BlowfishInit(BlowfishState& state, const unsigned char* key, size_t length);
void BlowfishEncryptBlock(const BlowfishState& state, uint32_t& left, uint32_t& right);
void BlowfishDecryptBlock(const BlowfishState& state, uint32_t& left, uint32_t& right);
// ECB over length bytes (a multiple of 8); each block's first four bytes form
// the left word, least significant byte first.
void BlowfishCryptBuffer(const BlowfishState& state, const unsigned char* source, unsigned char* destination,
                         size_t length, bool encrypt);

// Three bytes become four characters between space and underscore: their low
// six bits each, then their top two bits together; a remainder of one or two
// bytes gives two or three characters.
std::string EncodeSixBit(const std::string& bytes);
// The reverse; a trailing single character gives nothing.
std::string DecodeSixBit(const std::string& text);

// The six-bit cipher text of a password under key (first 7 bytes used); empty
// for the empty password or an empty key.
std::string BlowfishEncryptString(const std::string& password, const std::string& key);
// The password back; empty for the empty text, an empty key or a text that
// is not a whole number of blocks, holds no terminator or anything but zeros
// after it (what another key gives).
std::string BlowfishDecryptString(const std::string& text, const std::string& key);

// The stored form of password under the key in the setting keyEntry; false
// (and nothing to store) when no key is configured or the password is not
// valid text.
bool EncodeSavedPassword(const wxString& password, wxString& stored,
                         const wxString& keyEntry = kPasswordKeyEntry);
// The password of a stored value; false when no key is configured or the
// value was not stored under it.
bool DecodeSavedPassword(const wxString& stored, wxString& password,
                         const wxString& keyEntry = kPasswordKeyEntry);
