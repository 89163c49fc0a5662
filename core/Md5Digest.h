#pragma once
// MD5 (RFC 1321) of a byte string or a file's contents, as 32 lower-case
// hexadecimal digits.

#include <string>

struct evp_md_ctx_st;

class Md5Digest
{
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    // Hashes all bytes of text, zero bytes included.
    std::string DigestString(std::string text);
    // "-1" when the file cannot be opened or read to its end.
    std::string DigestFile(std::string path);

private:
    evp_md_ctx_st* m_engine;
};
