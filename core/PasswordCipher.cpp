/*
 * Turns a password into the text kept in the settings and back, under a key that is itself read
 * from the settings. EncodeSavedPassword and DecodeSavedPassword fetch the key, convert between
 * wxString and UTF-8 and add the hexadecimal layer; the two string functions below them pad or
 * check the bytes and apply the six-bit form around the block cipher. BlowfishInit must fill a
 * state before a block goes through it, which ScopedState does for one call. Changing the tables,
 * padding, byte order or key length makes stored passwords unreadable.
 */
#include "core/PasswordCipher.h"

#include "core/SharedSettings.h"
#include "core/TextEncoding.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <memory>

const wxString kPasswordKeyEntry = wxS("/Security/PasswordKey");

namespace {

#include "core/PasswordCipherTables.inc"

// Only this many key bytes have ever counted; stored passwords depend on it.
const size_t kKeyBytes = 7;
// A password of up to 15 bytes fills one 16-byte plain text with its terminator.
const size_t kShortPlainSize = 16;
const unsigned char kSixBitBase = 0x20;

// The additions wrap modulo 2^32, and the order add, xor, add is part of the cipher. Decryption
// calls F as it is and never inverts it.
uint32_t F(const BlowfishState& state, uint32_t x)
{
    return ((state.s[0][x >> 24] + state.s[1][(x >> 16) & 0xFF]) ^ state.s[2][(x >> 8) & 0xFF])
           + state.s[3][x & 0xFF];
}

uint32_t ReadLittleEndian(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void WriteLittleEndian(uint32_t word, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

unsigned char SixBitChar(unsigned bits)
{
    return static_cast<unsigned char>((bits & 0x3F) + kSixBitBase);
}

// The key state is sizable and holds key material: on the heap, wiped after use.
struct ScopedState
{
    explicit ScopedState(const std::string& key) : state(new BlowfishState)
    {
        // The key must not be empty, since BlowfishInit takes a remainder by its length; both
        // string functions return earlier for an empty key.
        BlowfishInit(*state, reinterpret_cast<const unsigned char*>(key.data()), std::min(key.size(), kKeyBytes));
    }
    // Unlike a plain memset before a free, OPENSSL_cleanse is not optimised away. This body runs
    // before the unique_ptr member releases the memory.
    ~ScopedState() { OPENSSL_cleanse(state.get(), sizeof(BlowfishState)); }
    std::unique_ptr<BlowfishState> state;
};

bool ReadConfiguredKey(const wxString& keyEntry, std::string& key)
{
    wxString value;
    if (!SharedSettings::Read(keyEntry, &value) || value.empty())
        return false;
    key = std::string(value.utf8_str());
    return true;
}

} // namespace

void BlowfishInit(BlowfishState& state, const unsigned char* key, size_t length)
{
    std::copy(&kInitialS[0][0], &kInitialS[0][0] + 4 * 256, &state.s[0][0]);
    size_t next = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            // The position runs on from word to word: with a 7-byte key the first word takes bytes
            // 0 to 3, the second 4, 5, 6 and 0.
            word = (word << 8) | key[next];
            next = (next + 1) % length;
        }
        state.p[i] = kInitialP[i] ^ word;
    }
    // Each result is the input of the next encryption, which already uses the entries replaced so
    // far. So the order is fixed, p before the boxes, with 9 + 512 block encryptions in all.
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        BlowfishEncryptBlock(state, left, right);
        state.p[i] = left;
        state.p[i + 1] = right;
    }
    for (auto& box : state.s) {
        for (int i = 0; i < 256; i += 2) {
            BlowfishEncryptBlock(state, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void BlowfishEncryptBlock(const BlowfishState& state, uint32_t& left, uint32_t& right)
{
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        const uint32_t x = l ^ state.p[i];
        l = F(state, x) ^ r;
        r = x;
    }
    // A round leaves its halves exchanged; taking left from r and right from l undoes the last
    // exchange.
    left = r ^ state.p[17];
    right = l ^ state.p[16];
}

void BlowfishDecryptBlock(const BlowfishState& state, uint32_t& left, uint32_t& right)
{
    uint32_t l = left, r = right;
    for (int i = 17; i > 1; --i) {
        const uint32_t x = l ^ state.p[i];
        l = F(state, x) ^ r;
        r = x;
    }
    left = r ^ state.p[0];
    right = l ^ state.p[1];
}

void BlowfishCryptBuffer(const BlowfishState& state, const unsigned char* source, unsigned char* destination,
                         size_t length, bool encrypt)
{
    // Both words are read before either is written, so source and destination may be the same
    // buffer.
    for (size_t offset = 0; offset + 8 <= length; offset += 8) {
        uint32_t left = ReadLittleEndian(source + offset);
        uint32_t right = ReadLittleEndian(source + offset + 4);
        if (encrypt)
            BlowfishEncryptBlock(state, left, right);
        else
            BlowfishDecryptBlock(state, left, right);
        WriteLittleEndian(left, destination + offset);
        WriteLittleEndian(right, destination + offset + 4);
    }
}

std::string EncodeSixBit(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() / 3 * 4 + 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        unsigned top = 0;
        for (size_t k = 0; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            out += static_cast<char>(SixBitChar(b));
            // The top bits of the three bytes land in bits 5-4, 3-2 and 1-0. The single byte 0x41
            // gives 0x21 for its low bits and 0x40 >> 2 = 0x10, written as 0x30, for its top:
            // "!0".
            top |= (b & 0xC0u) >> (2 + 2 * k);
        }
        out += static_cast<char>(SixBitChar(top));
    }
    return out;
}

std::string DecodeSixBit(const std::string& text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    for (size_t i = 0; i < text.size(); i += 4) {
        const size_t n = std::min<size_t>(4, text.size() - i);
        if (n < 2)
            break;
        // The shared character is the last of its group, also in a short one. For "!0" top is 0x10
        // and low is 1; 0x10 << 2 gives 0x40, so the byte is 0x41 again.
        const unsigned top = static_cast<unsigned char>(text[i + n - 1]) - kSixBitBase;
        for (size_t k = 0; k + 1 < n; ++k) {
            const unsigned low = static_cast<unsigned char>(text[i + k]) - kSixBitBase;
            out += static_cast<char>((low | ((top << (2 + 2 * k)) & 0xC0u)) & 0xFF);
        }
    }
    return out;
}

std::string BlowfishEncryptString(const std::string& password, const std::string& key)
{
    if (password.empty() || key.empty())
        return std::string();
    // Room for the terminator, rounded up to whole blocks.
    const size_t size = std::max(kShortPlainSize, (password.size() + 1 + 7) / 8 * 8);
    // 15 bytes give (15 + 8) / 8 * 8 = 16 and 16 bytes give 24, so at least one zero follows the
    // password.
    std::string plain(size, '\0');
    std::copy(password.begin(), password.end(), plain.begin());
    std::string cipher(size, '\0');
    ScopedState scoped(key);
    BlowfishCryptBuffer(*scoped.state, reinterpret_cast<const unsigned char*>(plain.data()),
                        reinterpret_cast<unsigned char*>(&cipher[0]), size, true);
    OPENSSL_cleanse(&plain[0], plain.size());
    return EncodeSixBit(cipher);
}

std::string BlowfishDecryptString(const std::string& text, const std::string& key)
{
    if (text.empty() || key.empty())
        return std::string();
    // Keeps the subtraction of kSixBitBase in DecodeSixBit within 0 to 0x3F.
    for (unsigned char c : text) {
        if (c < kSixBitBase || c > kSixBitBase + 0x3F)
            return std::string();
    }
    const std::string cipher = DecodeSixBit(text);
    if (cipher.size() < kShortPlainSize || cipher.size() % 8 != 0)
        return std::string();
    std::string plain(cipher.size(), '\0');
    ScopedState scoped(key);
    BlowfishCryptBuffer(*scoped.state, reinterpret_cast<const unsigned char*>(cipher.data()),
                        reinterpret_cast<unsigned char*>(&plain[0]), plain.size(), false);
    const size_t end = plain.find('\0');
    // Under another key the padding after the terminator comes out as noise.
    if (end == std::string::npos || plain.find_first_not_of('\0', end) != std::string::npos)
        return std::string();
    plain.resize(end);
    return plain;
}

bool EncodeSavedPassword(const wxString& password, wxString& stored, const wxString& keyEntry)
{
    stored.clear();
    std::string key;
    if (!ReadConfiguredKey(keyEntry, key))
        return false;
    if (password.empty())
        return true;
    // The password is not empty here, so no bytes means that the conversion failed.
    const wxScopedCharBuffer utf8 = password.utf8_str();
    if (utf8.length() == 0)
        return false;
    stored = wxString::FromAscii(HexEncode(BlowfishEncryptString(std::string(utf8.data(), utf8.length()), key)).c_str());
    return true;
}

bool DecodeSavedPassword(const wxString& stored, wxString& password, const wxString& keyEntry)
{
    password.clear();
    std::string key;
    if (!ReadConfiguredKey(keyEntry, key))
        return false;
    if (stored.empty())
        return true;
    const std::string plain = BlowfishDecryptString(HexDecode(std::string(stored.ToAscii())), key);
    // An empty stored value was answered above, so an empty result here means a damaged value or
    // another key.
    if (plain.empty())
        return false;
    password = wxString::FromUTF8(plain.data(), plain.size());
    // FromUTF8 gives an empty string for invalid UTF-8, which counts as failure too.
    return !password.empty();
}
