// SHA-1 and HMAC-SHA1 against FIPS 180-1, RFC 2202 and the openssl tool, and
// the nonces of OAuth requests.

#include "core/Sha1.h"

#include "core/TextEncoding.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Expects a full digest of kSha1DigestSize bytes. The length is passed explicitly because a digest
// may contain zero bytes, which would end a plain C string early.
std::string Hex(const unsigned char* digest)
{
    return HexEncode(std::string(reinterpret_cast<const char*>(digest), kSha1DigestSize));
}

std::string Sha1Text(const std::string& data)
{
    return Sha1Hex(data.data(), data.size());
}

TEST(Sha1, FipsVectors)
{
    EXPECT_EQ(Sha1Text("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Text(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // These 56 bytes leave no room in one 64-byte block for the end marker and the 8-byte length
    // (56 + 1 + 8 = 65), so the padding runs into a second block.
    EXPECT_EQ(Sha1Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes are exactly 15625 blocks of 64, so the padding forms a block of its own.
    EXPECT_EQ(Sha1Text(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // Leading zero bytes of a digest are written too.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Sha1Text(std::to_string(i)).size(), 40u);
}

TEST(Sha1, PiecewiseUpdatesGiveTheSameDigest)
{
    std::string data;
    // The step of 31 is odd, so the bytes run through all 256 values, zero and those above 127
    // included.
    for (int i = 0; i < 1000; ++i)
        data += static_cast<char>(i * 31 + 7);
    const std::string whole = Sha1Text(data);
    // The sizes lie around the two limits of the algorithm: 55 bytes is the most that still pads
    // within one block, and 64 is the block itself. The others make pieces start and end at
    // shifting places inside a block.
    const size_t pieces[] = {1, 3, 55, 56, 63, 64, 65, 127, 200};
    Sha1Context context;  // reused: Sha1Final starts it afresh
    for (size_t piece : pieces) {
        // The last piece is cut to what is left: pieces of 127 cover 889 bytes in seven rounds and
        // leave 111.
        for (size_t offset = 0; offset < data.size(); offset += piece)
            Sha1Update(context, data.data() + offset, std::min(piece, data.size() - offset));
        unsigned char digest[kSha1DigestSize];
        ASSERT_TRUE(Sha1Final(context, digest));
        EXPECT_EQ(Hex(digest), whole) << "pieces of " << piece;
    }
    // The context has finished nine messages by now, so this digest is right only if nothing of
    // them was carried over.
    Sha1Update(context, "ab", 2);
    Sha1Update(context, "c", 1);
    unsigned char digest[kSha1DigestSize];
    ASSERT_TRUE(Sha1Final(context, digest));
    EXPECT_EQ(Hex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha1, HmacRfc2202Cases)
{
    struct Case
    {
        std::string key;
        std::string data;
        const char* digest;
    };
    // Keys are strings with a length because they hold raw bytes. The two of 80 bytes exceed the
    // 64-byte block, and HMAC replaces such keys by their own digest first.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {HexDecode("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) {
        unsigned char digest[kSha1DigestSize];
        ASSERT_TRUE(HmacSha1(c.key.data(), c.key.size(), c.data.data(), c.data.size(), digest));
        EXPECT_EQ(Hex(digest), c.digest) << c.data;

        // The same message again through the incremental calls, where the plain Sha1Update feeds
        // the HMAC context one byte at a time.
        HmacSha1Context context;
        ASSERT_TRUE(HmacSha1Init(context, c.key.data(), c.key.size()));
        for (char byte : c.data)
            Sha1Update(context, &byte, 1);
        ASSERT_TRUE(HmacSha1Final(context, digest));
        EXPECT_EQ(Hex(digest), c.digest) << "bytewise: " << c.data;
    }
}

TEST(Sha1, HmacMatchesTheOpensslToolForKeysAroundTheBlockSize)
{
    test::TempDir dir;
    const wxString dataPath = dir.File(wxS("data.txt"));
    // The data goes to the tool through a file, without a line end, so that both sides hash the
    // same bytes.
    const std::string data = "GET&https%3A%2F%2Fexample.com%2Fphotos&oauth_nonce%3DABC";
    FILE* file = std::fopen(dataPath.utf8_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
    // A key of 64 bytes is still used as it is, one of 65 is hashed first; 0 checks the empty key.
    for (size_t length : {0, 1, 63, 64, 65, 100}) {
        std::string key;
        // Plain letters only, so the key can stand between single quotes in the shell command.
        for (size_t i = 0; i < length; ++i)
            key += static_cast<char>('a' + i % 26);
        const wxString expected = test::CaptureShell(
            wxString::Format("openssl dgst -sha1 -hmac '%s' < '%s' | sed 's/.*= //'", key, dataPath));
        unsigned char digest[kSha1DigestSize];
        ASSERT_TRUE(HmacSha1(key.data(), key.size(), data.data(), data.size(), digest));
        EXPECT_EQ(wxString::FromAscii(Hex(digest).c_str()), expected) << "key of " << length;

        const std::string base64 = HmacSha1Base64(key.data(), key.size(), data.data(), data.size());
        // 20 bytes give 28 characters: 18 bytes make 24, and the last two make three more and one
        // '='.
        EXPECT_EQ(base64.size(), 28u);
        EXPECT_EQ(base64.back(), '=');
        EXPECT_EQ(base64, Base64Encode(digest, sizeof digest));
    }
}

TEST(Sha1, NoncesMadeTogetherDifferAndUseTheirAlphabet)
{
    const size_t kLength = 32;
    std::set<std::string> seen;
    int counts[36] = {};
    for (int i = 0; i < 1000; ++i) {
        // One character more than asked for, filled with a sign outside the alphabet, so a place
        // left unwritten or a write past the end shows.
        std::string nonce(kLength + 1, '#');
        ASSERT_TRUE(GenerateNonce(&nonce[0], kLength));
        EXPECT_EQ(nonce[kLength], '#');  // no terminator written
        nonce.resize(kLength);
        for (char c : nonce) {
            const bool digit = c >= '0' && c <= '9';
            const bool letter = c >= 'A' && c <= 'Z';
            ASSERT_TRUE(digit || letter) << nonce;
            // Digits count in places 0 to 9 and letters in 10 to 35, so 'A' lands in 10 and 'Z' in
            // 35.
            ++counts[digit ? c - '0' : 10 + c - 'A'];
        }
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // 32000 draws: every character turns up, none dominates.
    for (int count : counts) {
        // An even spread gives 32000 / 36, about 889 each, with a standard deviation near 30. Both
        // bounds are some ten deviations away, so chance will not fail the test.
        EXPECT_GT(count, 600);
        EXPECT_LT(count, 1200);
    }
}

} // namespace
