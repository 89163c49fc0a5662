// The saved-password cipher: its known answers (which pin the tables, the key
// schedule and the byte order for good), round trips of every length, and the
// stored form under the configured key.

#include "core/PasswordCipher.h"

#include "core/TextEncoding.h"

#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <wx/filefn.h>

#include <random>
#include <string>

namespace {

// The key of the installed Config.txt.
const char kInstalledKey[] = "CFLUIPMKCFBTUAUZ";

// Computed by an independent model of the cipher; stored passwords depend on
// them, so they must never change.
struct KnownAnswer
{
    // Raw bytes, in UTF-8 where the password is not ASCII.
    std::string password;
    // The hex digits of the six-bit text, which is the form that gets saved.
    const char* storedHex;
};

const KnownAnswer kKnownAnswers[] = {
    {"a", "345f3c223d253d31422b3c4a5128404029343e522b20"},
    {"secret", "2dbab1ada754f79b3e45dbb51a1653bfca43c50aaaa8"},
    {"fifteen-bytes!!", "552448233943414b53585b47365c265e2f2d2c483040"},
    {"p\xC3\xA4ssw\xC3\xB6rd", "39ed3feb7c016d04c802d4cc30ac5f1b04622cc3b2e5"},
    {std::string(40, 'a'),
     "244755452c3d51203549245e47552c343d51352349244759552c3d305135492f244755452c3d51203549245e47552c343d"
     "513523493c515a28402923343e2b28"},
};

// The generator is passed by reference so that successive calls go on in its sequence instead of
// repeating the same bytes.
std::string RandomBytes(std::mt19937& random, size_t length)
{
    std::uniform_int_distribution<int> byte(1, 255);  // a zero byte would end the password
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += static_cast<char>(byte(random));
    return out;
}

// The range 0x20 to 0x5F holds 64 characters, one for each six-bit value.
bool IsSixBitText(const std::string& text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x5F)
            return false;
    }
    return true;
}

TEST(PasswordCipher, KnownAnswers)
{
    for (const KnownAnswer& k : kKnownAnswers) {
        const std::string text = BlowfishEncryptString(k.password, kInstalledKey);
        EXPECT_EQ(HexEncode(text), k.storedHex) << k.password;
        // Decrypting starts from the stored constant and not from text, so an error made equally
        // in both directions cannot cancel itself out.
        EXPECT_EQ(BlowfishDecryptString(HexDecode(k.storedHex), kInstalledKey), k.password);
    }
    EXPECT_EQ(HexEncode(BlowfishEncryptString("secret", "ABCDEFG")), "2353302353205643503431"
                                                                      "2e4b2b57275f4a59505820");

    // One block: the first four bytes form the left word, least significant first.
    BlowfishState state;
    BlowfishInit(state, reinterpret_cast<const unsigned char*>("ABCDEFG"), 7);
    uint32_t left = 0x03020100, right = 0x07060504;
    BlowfishEncryptBlock(state, left, right);
    EXPECT_EQ(left, 0xc86567f9u);
    EXPECT_EQ(right, 0x3d3934bbu);
    const unsigned char plain[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    unsigned char cipher[8];
    BlowfishCryptBuffer(state, plain, cipher, 8, true);
    // The buffer form works on bytes: the left word 0xc86567f9 is written lowest byte first as f9
    // 67 65 c8, and the right word follows in the same way.
    EXPECT_EQ(HexEncode(std::string(reinterpret_cast<char*>(cipher), 8)), "f96765c8bb34393d");
    BlowfishDecryptBlock(state, left, right);
    EXPECT_EQ(left, 0x03020100u);
    EXPECT_EQ(right, 0x07060504u);
}

// BlowfishInit is left out on purpose: the state is filled from OpenSSL's tables, so a mismatch
// here points to the block function and not to the key schedule.
TEST(PasswordCipher, RoundsAreThoseOfBlowfish)
{
    // With the published key schedule's result loaded, the block function must
    // agree with OpenSSL's Blowfish.
    BF_KEY reference;
    const unsigned char key[] = "independent key";
    // The minus one drops the literal's terminating zero from the key.
    BF_set_key(&reference, sizeof key - 1, key);
    BlowfishState state;
    std::copy(reference.P, reference.P + 18, state.p);
    // OpenSSL keeps the four boxes of 256 words in one flat array; they are copied in one go into
    // the two-dimensional table.
    std::copy(reference.S, reference.S + 1024, &state.s[0][0]);
    std::mt19937 random(7);
    for (int i = 0; i < 100; ++i) {
        BF_LONG data[2] = {static_cast<BF_LONG>(random()), static_cast<BF_LONG>(random())};
        // Copied before BF_encrypt, which overwrites data in place.
        uint32_t left = data[0], right = data[1];
        BF_encrypt(data, &reference);
        BlowfishEncryptBlock(state, left, right);
        ASSERT_EQ(left, data[0]);
        ASSERT_EQ(right, data[1]);
        BF_decrypt(data, &reference);
        BlowfishDecryptBlock(state, left, right);
        ASSERT_EQ(left, data[0]);
        ASSERT_EQ(right, data[1]);
    }
}

// A password and its ending zero are filled up to whole 8-byte blocks, with two blocks as the
// least. Up to 15 characters thus give 16 bytes: five groups of three make 20 characters and the
// last byte makes 2, so 22 tells nothing about the length.
TEST(PasswordCipher, EveryShortPasswordRoundTripsIn22PrintableCharacters)
{
    std::mt19937 random(1);
    for (size_t length = 1; length <= 15; ++length) {
        for (int round = 0; round < 20; ++round) {
            const std::string password = RandomBytes(random, length);
            const std::string text = BlowfishEncryptString(password, kInstalledKey);
            ASSERT_EQ(text.size(), 22u) << length;
            ASSERT_TRUE(IsSixBitText(text)) << text;
            ASSERT_EQ(BlowfishEncryptString(password, kInstalledKey), text);  // no salt
            ASSERT_EQ(BlowfishDecryptString(text, kInstalledKey), password);
        }
    }
}

TEST(PasswordCipher, LongPasswordsAreEncipheredWhole)
{
    std::mt19937 random(2);
    // Lengths on both sides of a block boundary. 23 bytes and the ending zero fill 24 bytes, which
    // make 32 characters. One byte more needs 32 bytes: ten groups of three give 40 characters and
    // the two bytes left give 3, so 43.
    const struct
    {
        size_t length;
        size_t textLength;
    } cases[] = {{16, 32}, {23, 32}, {24, 43}, {40, 64}, {200, 278}};
    for (const auto& c : cases) {
        const std::string password = RandomBytes(random, c.length);
        const std::string text = BlowfishEncryptString(password, kInstalledKey);
        EXPECT_EQ(text.size(), c.textLength) << c.length;
        EXPECT_TRUE(IsSixBitText(text));
        EXPECT_EQ(BlowfishDecryptString(text, kInstalledKey), password) << c.length;
    }
}

TEST(PasswordCipher, KeysAndEmptyValues)
{
    EXPECT_EQ(BlowfishEncryptString("", kInstalledKey), "");
    EXPECT_EQ(BlowfishDecryptString("", kInstalledKey), "");
    // Without a key the result is empty, never the password in the clear.
    EXPECT_EQ(BlowfishEncryptString("secret", ""), "");
    // Only the first seven key bytes count.
    EXPECT_EQ(BlowfishEncryptString("secret", "ABCDEFGHIJ"), BlowfishEncryptString("secret", "ABCDEFGXYZ"));
    const std::string text = BlowfishEncryptString("secret", "ABCDEFG");
    // The keys differ in the seventh byte, the last one that counts.
    EXPECT_NE(BlowfishEncryptString("secret", "ABCDEFH"), text);
    EXPECT_NE(BlowfishDecryptString(text, "ABCDEFH"), "secret");
    // Texts the cipher never makes.
    EXPECT_EQ(BlowfishDecryptString(text.substr(0, 21), "ABCDEFG"), "");
    // The length is right, but '~' is 0x7E and lies above the range, so the characters alone are
    // the reason for the empty result.
    EXPECT_EQ(BlowfishDecryptString(std::string(22, '~'), "ABCDEFG"), "");
}

TEST(PasswordCipher, SixBitForm)
{
    EXPECT_EQ(EncodeSixBit("\x01").size(), 2u);
    EXPECT_EQ(EncodeSixBit("\x01\x02").size(), 3u);
    EXPECT_EQ(EncodeSixBit("\x01\x02\x03").size(), 4u);
    // Low six bits first, then the top bits of the group.
    EXPECT_EQ(EncodeSixBit("\xC1\x42\x83"), "!\"#V");
    // 0xFF has the low six bits 0x3F, which plus 0x20 is '_'. Its top two bits, 3, go to the upper
    // end of the closing character: 0x30 plus 0x20 is 'P'. In the group above, the top bits 3, 1
    // and 2 combine to 0x36, which gives 'V'.
    EXPECT_EQ(EncodeSixBit("\xFF"), "_P");
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t length : {1, 2, 3, 4, 5, 256}) {
        // Takes the last bytes of the table, for example FE FF for length 2, so high bits are set
        // in the short cases. Length 256 covers each byte value, zero included.
        const std::string bytes = all.substr(256 - length);
        const std::string text = EncodeSixBit(bytes);
        EXPECT_TRUE(IsSixBitText(text));
        EXPECT_EQ(DecodeSixBit(text), bytes) << length;
    }
    EXPECT_EQ(DecodeSixBit("!\"#V!"), "\xC1\x42\x83");  // a single trailing character gives nothing
}

// Failure and an empty password are kept apart: without a key encoding returns false and clears
// the output, while an empty password succeeds and is stored as empty text.
TEST(PasswordCipher, StoredFormNeedsTheConfiguredKey)
{
    test::ScopedTestConfig config;
    wxString stored = wxS("left over");
    EXPECT_FALSE(EncodeSavedPassword(wxS("secret"), stored));
    EXPECT_TRUE(stored.empty());
    wxString password;
    EXPECT_FALSE(DecodeSavedPassword(wxS("2dbab1ada754f79b3e45dbb51a1653bfca43c50aaaa8"), password));

    config.Get().Write(kPasswordKeyEntry, wxString(kInstalledKey));
    const wxString unicode(L"gr\u00FC\u00DFe \u4E2D\u6587 and a long tail");
    ASSERT_TRUE(EncodeSavedPassword(unicode, stored));
    EXPECT_EQ(stored.length() % 2, 0u);
    // 44 digits are the stored length of a password of up to 15 bytes, so this one is longer than
    // that in its encoded form.
    EXPECT_GT(stored.length(), 44u);
    EXPECT_TRUE(stored.IsAscii());
    ASSERT_TRUE(DecodeSavedPassword(stored, password));
    EXPECT_EQ(password, unicode);

    ASSERT_TRUE(EncodeSavedPassword(wxS("secret"), stored));
    EXPECT_EQ(stored, wxS("2dbab1ada754f79b3e45dbb51a1653bfca43c50aaaa8"));
    ASSERT_TRUE(EncodeSavedPassword(wxString(), stored));
    EXPECT_TRUE(stored.empty());
    ASSERT_TRUE(DecodeSavedPassword(wxString(), password));
    EXPECT_TRUE(password.empty());

    EXPECT_FALSE(DecodeSavedPassword(wxS("not hex at all"), password));
    // Valid hex, but its two characters decode to a single byte, which is no whole block.
    EXPECT_FALSE(DecodeSavedPassword(wxS("2d21"), password));
}

// Reads the key from the installed Config.txt instead of setting it, so this fails if that file's
// key no longer opens passwords stored under kInstalledKey.
TEST(PasswordCipher, InstalledConfigurationReadsStoredPasswords)
{
    test::TempDir dir;
    const wxString copy = dir.File(wxS("Config.txt"));
    // Works on a copy so that the test cannot write to the installed file.
    ASSERT_TRUE(wxCopyFile(test::RuntimeDir() + wxS("/Config.txt"), copy));
    test::ScopedTestConfig config(copy);
    wxString password;
    ASSERT_TRUE(DecodeSavedPassword(wxS("39ed3feb7c016d04c802d4cc30ac5f1b04622cc3b2e5"), password));
    EXPECT_EQ(password, wxString(L"p\u00E4ssw\u00F6rd"));
}

} // namespace
