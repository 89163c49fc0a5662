// MD5 of strings and files, checked against RFC 1321 and md5sum.

#include "core/Md5Digest.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Md5Digest, Rfc1321TestSuite)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    Md5Digest md5;  // one object serves every digest
    for (const Case& c : cases)
        EXPECT_EQ(md5.DigestString(c.text), c.digest) << c.text;
}

// A digest that stopped at the zero byte would equal that of "a" alone, which the last check rules
// out.
TEST(Md5Digest, ZeroBytesInsideTheStringAreHashed)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("zero.bin"));
    // The doubled backslash leaves \000 for the shell's printf, which writes one zero byte, so the
    // file holds three bytes.
    ASSERT_EQ(test::RunShell(wxString::Format("printf 'a\\000b' > '%s'", path)), 0);
    const wxString expected = test::CaptureShell(wxString::Format("md5sum < '%s' | cut -c1-32", path));
    Md5Digest md5;
    // The explicit length 3 is needed: a std::string built from the bare literal would end at the
    // zero byte and hold only "a".
    EXPECT_EQ(wxString::FromAscii(md5.DigestString(std::string("a\0b", 3)).c_str()), expected);
    EXPECT_NE(md5.DigestString(std::string("a\0b", 3)), md5.DigestString("a"));
}

TEST(Md5Digest, FileDigestMatchesMd5sum)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("random.bin"));
    // 1048577 is 1024 * 1024 + 1, so reading in blocks of any power of two above one ends with a
    // partial block.
    ASSERT_EQ(test::RunShell(wxString::Format("head -c 1048577 /dev/urandom > '%s'", path)), 0);
    // Feeding the file through stdin keeps its name out of the output, and cut keeps only the 32
    // hex digits.
    const wxString expected = test::CaptureShell(wxString::Format("md5sum < '%s' | cut -c1-32", path));
    // Stops here if the shell pipeline gave no proper digest, rather than comparing against a
    // useless value.
    ASSERT_EQ(expected.length(), 32u);
    Md5Digest md5;
    EXPECT_EQ(wxString::FromAscii(md5.DigestFile(std::string(path.fn_str())).c_str()), expected);

    const wxString empty = dir.File(wxS("empty.bin"));
    ASSERT_EQ(test::RunShell(wxString::Format(": > '%s'", empty)), 0);
    // An empty file is a valid input with the digest of the empty string, and the object carries
    // nothing over from the large file before it.
    EXPECT_EQ(md5.DigestFile(std::string(empty.fn_str())), "d41d8cd98f00b204e9800998ecf8427e");
}

// Failure comes back as the text "-1", which cannot be mistaken for a digest of 32 hex digits.
TEST(Md5Digest, UnreadableFilesGiveMinusOne)
{
    test::TempDir dir;
    Md5Digest md5;
    EXPECT_EQ(md5.DigestFile(std::string(dir.File(wxS("missing.bin")).fn_str())), "-1");
    // A folder opens but cannot be read: no digest of nothing.
    EXPECT_EQ(md5.DigestFile(std::string(dir.Path().fn_str())), "-1");
}

} // namespace
